// The list box's item store, properties, persisted set and colour members.
#include "listbox/brevlinbox.h"

#include <QApplication>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <limits>

#include "listbox/boxdetail.h"

namespace zantro::listbox {

using namespace detail;

// One persisted property: its name, its default, and how the bag reads and stores it.
struct BrevlinBox::Persisted {
  // The key in the bag: WriteProperties inserts under it and ReadProperties looks it up, so after
  // a rename a stored value is no longer found and the default is used.
  QString name;
  // An invalid variant marks a default that cannot be a constant. Only the font uses it: the
  // constructor skips that entry, and the two bag methods put ambientFont() in its place.
  QVariant defaultValue;
  QVariant (*get)(const BrevlinBox&);
  // Writes the bare field, with no signal, layout or repaint. Whoever calls it must bring the
  // widget, the scroll bars and the surface up to date afterwards.
  void (*store)(BrevlinBox&, const QVariant&);
};

// ---------------------------------------------------------------------------------------------------------
// Life cycle

BrevlinBox::BrevlinBox(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt delivers mouse moves only while a button is held.
  setMouseTracking(true);
  // Qt no longer clears the background before a paint event, so paintEvent has to cover every
  // pixel of the widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The persisted set's defaults are the defaults of a new instance; the font is the container's.
  for (const Persisted& p : persistedProperties())
    if (p.defaultValue.isValid()) p.store(*this, p.defaultValue);
  // The loop above skipped the font because its default is invalid, so the field and the widget
  // font are set here together.
  mFont = ambientFont();
  QWidget::setFont(mFont);

  mBar = new QScrollBar(Qt::Vertical, this);
  // Keeps the keyboard focus in the list when the bar is clicked.
  mBar->setFocusPolicy(Qt::NoFocus);
  mBar->hide();
  mBar->installEventFilter(this);
  connect(mBar, &QAbstractSlider::actionTriggered, this, &BrevlinBox::onScrollBarAction);
  // Releasing the thumb is passed on as two scroll messages, the final position first and the end
  // of scrolling second.
  connect(mBar, &QAbstractSlider::sliderReleased, this, [this] {
    hookMessage(WM_VSCROLL, SB_THUMBPOSITION);
    hookMessage(WM_VSCROLL, SB_ENDSCROLL);
  });
  mFlatRepeat = new QTimer(this);
  connect(mFlatRepeat, &QTimer::timeout, this, &BrevlinBox::flatBarRepeat);

  // Then the frame and background through their setters, the standard bars, the attachment, and the
  // Refresh every creation ends with.
  setBorderStyle(Border_FixedSingle);
  setAppearance(Appearance_3D);
  setBackColor(kWhite);
  // The service's regular mode is the inverse of the flat flag. It is set before AttachWindow, an
  // order ReadProperties and setFlatScrollBar keep too.
  mScroll.setRegularMode(!mFlatScrollBar);
  AttachWindow();
  Refresh();
}

BrevlinBox::~BrevlinBox() {
  mItems.clear();
  mSelection.clear();
  mScroll.detach();
}

// Evaluated at each call and never cached, so the font's default follows the container. A font
// equal to the container's is left out of the bag, and a later load takes whatever font the
// container has then.
QFont BrevlinBox::ambientFont() const {
  return parentWidget() ? parentWidget()->font() : QApplication::font();
}

// Can be called repeatedly: the constructor attaches first, and the call in ReadProperties returns
// at once if the service is still attached. The tip is created only once, even if a detach lets
// the rest run again.
void BrevlinBox::AttachWindow() {
  if (mScroll.attached()) return;
  mScroll.attach();
  if (!PicComplete) {
    PicComplete = new CompleteTextTip(this);
    PicComplete->hide();
  }
}

// ---------------------------------------------------------------------------------------------------------
// Items

int32_t BrevlinBox::ListCount() const { return static_cast<int32_t>(mItems.size()); }

// An item is one string of four fields in fixed order: text, colour, bold flag, data.
// AddItem("Red", -1, 255, true, 7) joins Red, 255, kTrue and 7 with kSeparator. The other
// accessors address these fields by position 0 to 3. Nothing is sorted here, so a caller can add
// many items and call Refresh once.
bool BrevlinBox::AddItem(const QString& vText, int32_t vIndex, int32_t vColor, bool vBold, int32_t vData) {
  const QString item = vText + kSeparator + QString::number(vColor) + kSeparator + (vBold ? kTrue : kFalse) +
                       kSeparator + QString::number(vData);
  if (vIndex == -1) {
    mItems.append(item);
    return true;
  }
  // An index equal to the count is refused as well, so only -1 appends; in an empty list every
  // other index fails.
  if (vIndex < 0 || vIndex >= ListCount()) return false;
  mItems.insert(vIndex, item);
  return true;
}

bool BrevlinBox::Remove(int32_t vIndex) {
  const int32_t index = vIndex == -1 ? mListIndex : vIndex;
  // Also catches -1 passed while there is no current item, since mListIndex is then -1 itself.
  if (index < 0 || index >= ListCount()) return false;
  mItems.removeAt(index);
  sortItems();
  Refresh();
  return true;
}

void BrevlinBox::Clear() {
  mItems.clear();
  mSelection.clear();
  mSurface.fill(qcolor(mBackColor));
  Refresh();
}

QString BrevlinBox::List(int32_t vIndex) const {
  if (vIndex < 0 || vIndex >= ListCount()) return QString();
  return fieldsOf(mItems[vIndex]).value(0);
}

// Only field 0 changes; colour, bold flag and data are joined back as they were. No sort or signal
// follows either, so call Refresh when the edits are done.
bool BrevlinBox::setList(int32_t vIndex, const QString& text) {
  if (vIndex < 0 || vIndex >= ListCount()) return false;
  QStringList fields = fieldsOf(mItems[vIndex]);
  fields[0] = text;
  mItems[vIndex] = fields.join(kSeparator);
  return true;
}

bool BrevlinBox::ListBold(int32_t vIndex) const {
  if (vIndex < 0 || vIndex >= ListCount()) return false;
  return fieldsOf(mItems[vIndex]).value(2) == kTrue;
}

bool BrevlinBox::setListBold(int32_t vIndex, bool value) {
  if (vIndex < 0 || vIndex >= ListCount()) return false;
  QStringList fields = fieldsOf(mItems[vIndex]);
  while (fields.size() < 3) fields.append(QString());
  // The padding above guarantees that position 2 exists, even for an item stored with fewer
  // fields.
  fields[2] = value ? kTrue : kFalse;
  mItems[vIndex] = fields.join(kSeparator);
  // Emitted after the item is stored, so a slot that calls ListBold reads the new value.
  emit PropertyChanged(QStringLiteral("ListBold"));
  Redraw();
  return true;
}

// A result of 0 is ambiguous: it can be the stored value, a bad index, a missing field, or text
// that is no number in range.
int32_t BrevlinBox::ListData(int32_t vIndex) const {
  if (vIndex < 0 || vIndex >= ListCount()) return 0;
  const QStringList fields = fieldsOf(mItems[vIndex]);
  if (fields.size() < 4) return 0;
  bool ok = false;
  // Parsed as a double, so "1e3" is accepted and gives 1000.
  const double v = fields[3].trimmed().toDouble(&ok);
  // The limits leave half a unit for rounding: 2147483647.4 passes, 2147483647.5 gives 0. The
  // comparisons are negated so that NaN, which fails every comparison, is rejected too instead of
  // reaching the integer conversion.
  if (!ok || !(v >= std::numeric_limits<int32_t>::min() - 0.5) || !(v < std::numeric_limits<int32_t>::max() + 0.5))
    return 0;
  return roundEven(v);
}

// Both bounds are checked because Clear and Remove shorten the list without assigning mListIndex
// themselves.
QString BrevlinBox::Text() const {
  if (mItems.isEmpty() || mListIndex < 0 || mListIndex >= ListCount()) return QString();
  return fieldsOf(mItems[mListIndex]).value(0);
}

// The value returned is an entry of the selection and can be -1, because setMultiSelect stores
// mListIndex there even when no item is current.
std::optional<int32_t> BrevlinBox::SelItem(int32_t vSelIndex) const {
  if (vSelIndex < 0 || vSelIndex >= SelCount()) return std::nullopt;
  return mSelection[vSelIndex];
}

// Since whole strings compare, items with equal text are ordered by their colour digits as text:
// colour 10 comes before 9 when ascending. Sort_None must return early, because with order 0 the
// comparator would call equal items "less", which std::stable_sort does not allow.
void BrevlinBox::sortItems() {
  if (mSortOrder == Sort_None) return;
  // The order is the one of inserting each item, in stored order, in front of the first placed entry it
  // compares to as the order asks (-1 less, 1 greater), which is exactly a stable sort by that
  // comparison: equal items keep their order. The whole stored strings compare, letter case ignored.
  const int32_t order = mSortOrder;
  std::stable_sort(mItems.begin(), mItems.end(), [order](const QString& a, const QString& b) {
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    // The compare result is reduced to its sign because its size is unspecified. With ascending
    // (-1), "apple" against "Pear" gives -1, which matches, so "apple" goes first. For an order
    // other than -1 or 1 nothing matches and the items stay as they are.
    return (c < 0 ? -1 : c > 0 ? 1 : 0) == order;
  });
}

// ---------------------------------------------------------------------------------------------------------
// Properties

QFont BrevlinBox::Font() const { return mFont; }

void BrevlinBox::setFont(const QFont& font) {
  mFont = font;
  emit PropertyChanged(QStringLiteral("Font"));
  QWidget::setFont(font);
  const int h = textHeight(QStringLiteral("A"));
  // The height only grows here: a text height of 20 lifts a row height of 15 to 20, and a smaller
  // font set later leaves it at 20. Use setRowHeight to shrink it.
  if (h > mRowHeight) mRowHeight = h;
  Refresh();
}

// Like the other setters built on letAndRedraw, this neither checks the value nor compares it with
// the old one, so setting the same colour again still notifies and repaints.
void BrevlinBox::setForeColor(int32_t value) { letAndRedraw(mForeColor, value, "ForeColor"); }

void BrevlinBox::setBackColor(int32_t value) { letAndRedraw(mBackColor, value, "BackColor"); }

void BrevlinBox::setSelColor(int32_t value) { letAndRedraw(mSelColor, value, "SelColor"); }

void BrevlinBox::setSelForeColor(int32_t value) { letAndRedraw(mSelForeColor, value, "SelForeColor"); }

// Does not use letAndRedraw because the children must be laid out before the repaint.
void BrevlinBox::setAppearance(int32_t value) {
  mAppearance = value;
  emit PropertyChanged(QStringLiteral("Appearance"));
  layoutChildren();
  Redraw();
}

void BrevlinBox::setBorderStyle(int32_t value) {
  mBorderStyle = value;
  emit PropertyChanged(QStringLiteral("BorderStyle"));
  layoutChildren();
  Redraw();
}

void BrevlinBox::setFullRowSelect(bool value) { letAndRedraw(mFullRowSelect, value, "FullRowSelect"); }

void BrevlinBox::setMultiSelect(bool value) {
  mMultiSelect = value;
  emit PropertyChanged(QStringLiteral("MultiSelect"));
  // Runs whether the flag is turned on or off. Without a current item the selection becomes the
  // single entry -1, so SelCount() is 1, not 0.
  mSelection = {mListIndex};
  Redraw();
}

void BrevlinBox::setFocusRectangle(bool value) { letAndRedraw(mFocusRectangle, value, "FocusRectangle"); }

void BrevlinBox::setShowIcon(bool value) { letAndRedraw(mShowIcon, value, "ShowIcon"); }

void BrevlinBox::setSortOrder(int32_t value) {
  mSortOrder = value;
  emit PropertyChanged(QStringLiteral("SortOrder"));
  // Slots of the signal above still see the old arrangement. Switching to Sort_None keeps the
  // present order, as the order of insertion is not recorded.
  sortItems();
  Redraw();
}

void BrevlinBox::setIconFocus(bool value) { letAndRedraw(mIconFocus, value, "IconFocus"); }

void BrevlinBox::setTextAlignment(int32_t value) { letAndRedraw(mTextAlignment, value, "TextAlignment"); }

void BrevlinBox::setGridLines(bool value) { letAndRedraw(mGridLines, value, "GridLines"); }

void BrevlinBox::setGridColor(int32_t value) { letAndRedraw(mGridColor, value, "GridColor"); }

void BrevlinBox::setRowHeight(int32_t value) {
  // With a text height of 16, a request for 10 gives 16 and a request for 30 gives 30.
  mRowHeight = std::max(value, textHeight(QStringLiteral("A")));
  emit PropertyChanged(QStringLiteral("RowHeight"));
  Refresh();
}

void BrevlinBox::setBackGradient(int32_t value) { letAndRedraw(mBackGradient, value, "BackGradient"); }

void BrevlinBox::setSelGradient(int32_t value) { letAndRedraw(mSelGradient, value, "SelGradient"); }

void BrevlinBox::setBackGradientCol(int32_t value) { letAndRedraw(mBackGradientCol, value, "BackGradientCol"); }

void BrevlinBox::setSelGradientCol(int32_t value) { letAndRedraw(mSelGradientCol, value, "SelGradientCol"); }

void BrevlinBox::setSelectionStyle(int32_t value) { letAndRedraw(mSelectionStyle, value, "SelectionStyle"); }

void BrevlinBox::setAutoHideScrollBars(bool value) {
  mAutoHideScrollBars = value;
  emit PropertyChanged(QStringLiteral("AutoHideScrollBars"));
  // Refresh rather than Redraw, because the scroll bar has to be worked out again.
  Refresh();
}

void BrevlinBox::setFlatScrollBar(bool value) {
  mFlatScrollBar = value;
  // The mode is changed only between detach and attach; keep these three calls in this order.
  mScroll.detach();
  mScroll.setRegularMode(!value);
  mScroll.attach();
  syncScrollBar();
  emit PropertyChanged(QStringLiteral("FlatScrollBar"));
  // On false the method leaves at once without touching a member again, so put no member access
  // between this check and the return.
  if (!pumpMessages()) return;
  Refresh();
}

// Belongs to the container, so it raises no PropertyChanged and has no entry in the persisted
// table.
void BrevlinBox::setUserMode(bool value) {
  mUserMode = value;
  Redraw();
}

// ---------------------------------------------------------------------------------------------------------
// Persistence

const QList<BrevlinBox::Persisted>& BrevlinBox::persistedProperties() {
  // In the order the bag writes them; each stores the field only, Refresh runs once at the end of a load.
  static const QList<Persisted> table = {
      {"Font", QVariant(), [](const BrevlinBox& b) { return QVariant(b.mFont); },
       [](BrevlinBox& b, const QVariant& v) { b.mFont = v.value<QFont>(); }},
      {"BackColor", kWhite, [](const BrevlinBox& b) { return QVariant(b.mBackColor); },
       [](BrevlinBox& b, const QVariant& v) { b.mBackColor = v.toInt(); }},
      {"ForeColor", kSysButtonText, [](const BrevlinBox& b) { return QVariant(b.mForeColor); },
       [](BrevlinBox& b, const QVariant& v) { b.mForeColor = v.toInt(); }},
      {"SelColor", 16747546, [](const BrevlinBox& b) { return QVariant(b.mSelColor); },
       [](BrevlinBox& b, const QVariant& v) { b.mSelColor = v.toInt(); }},
      {"SelForeColor", kWhite, [](const BrevlinBox& b) { return QVariant(b.mSelForeColor); },
       [](BrevlinBox& b, const QVariant& v) { b.mSelForeColor = v.toInt(); }},
      {"Appearance", 1, [](const BrevlinBox& b) { return QVariant(b.mAppearance); },
       [](BrevlinBox& b, const QVariant& v) { b.mAppearance = v.toInt(); }},
      {"BorderStyle", 1, [](const BrevlinBox& b) { return QVariant(b.mBorderStyle); },
       [](BrevlinBox& b, const QVariant& v) { b.mBorderStyle = v.toInt(); }},
      {"FullRowSelect", false, [](const BrevlinBox& b) { return QVariant(b.mFullRowSelect); },
       [](BrevlinBox& b, const QVariant& v) { b.mFullRowSelect = v.toBool(); }},
      {"SortOrder", 0, [](const BrevlinBox& b) { return QVariant(b.mSortOrder); },
       [](BrevlinBox& b, const QVariant& v) { b.mSortOrder = v.toInt(); }},
      {"IconFocus", true, [](const BrevlinBox& b) { return QVariant(b.mIconFocus); },
       [](BrevlinBox& b, const QVariant& v) { b.mIconFocus = v.toBool(); }},
      {"TextAlignment", 0, [](const BrevlinBox& b) { return QVariant(b.mTextAlignment); },
       [](BrevlinBox& b, const QVariant& v) { b.mTextAlignment = v.toInt(); }},
      {"RowHeight", 15, [](const BrevlinBox& b) { return QVariant(b.mRowHeight); },
       [](BrevlinBox& b, const QVariant& v) { b.mRowHeight = v.toInt(); }},
      {"GridLines", false, [](const BrevlinBox& b) { return QVariant(b.mGridLines); },
       [](BrevlinBox& b, const QVariant& v) { b.mGridLines = v.toBool(); }},
      {"GridColor", kSysButtonFace, [](const BrevlinBox& b) { return QVariant(b.mGridColor); },
       [](BrevlinBox& b, const QVariant& v) { b.mGridColor = v.toInt(); }},
      {"BackGradient", 0, [](const BrevlinBox& b) { return QVariant(b.mBackGradient); },
       [](BrevlinBox& b, const QVariant& v) { b.mBackGradient = v.toInt(); }},
      {"SelGradient", 0, [](const BrevlinBox& b) { return QVariant(b.mSelGradient); },
       [](BrevlinBox& b, const QVariant& v) { b.mSelGradient = v.toInt(); }},
      {"BackGradientCol", 12632256, [](const BrevlinBox& b) { return QVariant(b.mBackGradientCol); },
       [](BrevlinBox& b, const QVariant& v) { b.mBackGradientCol = v.toInt(); }},
      {"SelGradientCol", kWhite, [](const BrevlinBox& b) { return QVariant(b.mSelGradientCol); },
       [](BrevlinBox& b, const QVariant& v) { b.mSelGradientCol = v.toInt(); }},
      {"MultiSelect", false, [](const BrevlinBox& b) { return QVariant(b.mMultiSelect); },
       [](BrevlinBox& b, const QVariant& v) { b.mMultiSelect = v.toBool(); }},
      {"FocusRectangle", true, [](const BrevlinBox& b) { return QVariant(b.mFocusRectangle); },
       [](BrevlinBox& b, const QVariant& v) { b.mFocusRectangle = v.toBool(); }},
      {"ShowIcon", false, [](const BrevlinBox& b) { return QVariant(b.mShowIcon); },
       [](BrevlinBox& b, const QVariant& v) { b.mShowIcon = v.toBool(); }},
      {"SelectionStyle", 1, [](const BrevlinBox& b) { return QVariant(b.mSelectionStyle); },
       [](BrevlinBox& b, const QVariant& v) { b.mSelectionStyle = v.toInt(); }},
      {"FlatScrollBar", false, [](const BrevlinBox& b) { return QVariant(b.mFlatScrollBar); },
       [](BrevlinBox& b, const QVariant& v) { b.mFlatScrollBar = v.toBool(); }},
      {"AutoHideScrollBars", false, [](const BrevlinBox& b) { return QVariant(b.mAutoHideScrollBars); },
       [](BrevlinBox& b, const QVariant& v) { b.mAutoHideScrollBars = v.toBool(); }},
  };
  // Built on the first call and shared by all instances, so an entry can hold no per-instance
  // value. A new row here is enough to give a property its constructor default, its saving and its
  // loading.
  return table;
}

QVariantMap BrevlinBox::WriteProperties() const {
  QVariantMap bag;
  for (const Persisted& p : persistedProperties()) {
    const QVariant value = p.get(*this);
    const QVariant def = p.defaultValue.isValid() ? p.defaultValue : QVariant(ambientFont());
    // A RowHeight of 15 is left out, 20 is written. As a missing name means "default", changing a
    // default in the table also changes what existing bags load as.
    if (value != def) bag.insert(p.name, value);
  }
  return bag;
}

void BrevlinBox::ReadProperties(const QVariantMap& bag) {
  mListIndex = -1;
  for (const Persisted& p : persistedProperties()) {
    const QVariant def = p.defaultValue.isValid() ? p.defaultValue : QVariant(ambientFont());
    // A missing name yields the default, not the current value, so a load replaces the whole
    // persisted state instead of merging into it.
    const QVariant value = bag.value(p.name, def);
    // A value of the wrong kind is a damaged bag: the property keeps its default.
    p.store(*this, value.canConvert(def.metaType()) ? value : def);
  }
  // The store functions bypass setFont, so the widget gets the font here, before the text height
  // is measured for the row height.
  QWidget::setFont(mFont);
  // The bag may hold a row height too small for its font; this restores the minimum that
  // setRowHeight enforces.
  mRowHeight = std::max(mRowHeight, textHeight(QStringLiteral("A")));
  layoutChildren();
  // mFlatScrollBar was also stored directly, without its setter, so the service is told the mode
  // here.
  mScroll.setRegularMode(!mFlatScrollBar);
  AttachWindow();
  syncScrollBar();
  Refresh();
}

// ---------------------------------------------------------------------------------------------------------
// Colours

int32_t BrevlinBox::TranslateColor(int32_t oClr, int32_t) { return translateOleColor(oClr); }

// Alpha is the weight of oColorFrom out of 255. Red 0x0000FF over black with Alpha 128 gives 127 *
// 0 / 255 + 128 * 255 / 255 = 128, so 0x000080. System colours are resolved first; a colour that
// translates to -1 has all bits set and blends as white.
int32_t BrevlinBox::BlendColor(int32_t oColorFrom, int32_t oColorTo, int32_t Alpha) {
  const uint32_t from = static_cast<uint32_t>(TranslateColor(oColorFrom));
  const uint32_t to = static_cast<uint32_t>(TranslateColor(oColorTo));
  int32_t result = 0;
  for (int shift : {0, 8, 16}) {
    const double f = (from >> shift) & 0xFF;
    const double t = (to >> shift) & 0xFF;
    const int32_t channel = roundEven((255.0 - Alpha) * t / 255.0 + Alpha * f / 255.0);
    // An Alpha outside 0 to 255 can overshoot: 300 with channels 255 and 0 gives 300, cut to 255.
    // Unclamped, the excess bits would spill into the next channel.
    result |= (std::clamp(channel, 0, 255)) << shift;
  }
  return result;
}

}  // namespace zantro::listbox
