#include "listbox/brevlinbox.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "listbox/systemcolors.h"

namespace zantro::listbox {

namespace {

// Fields of a stored item: text, swatch colour (-1 none), "True"/"False" bold flag, data value.
const QString kSeparator = QStringLiteral("%SPLITER%");
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");
constexpr int32_t kNoTip = -100;
constexpr int32_t kWhite = 0x00FFFFFF;

QStringList fieldsOf(const QString& item) { return item.split(kSeparator); }

// Halves go to the even neighbour, as the control's arithmetic has always rounded.
int32_t roundEven(double v) {
  const double r = std::nearbyint(v);
  if (!(r >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

// The numeric value at the start of a text (blanks skipped, optional sign, digits, a decimal part);
// 0 when the text starts with no number.
double leadingNumber(const QString& text) {
  int i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  const int start = i;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  while (i < text.size() && text[i].isDigit()) ++i;
  if (i < text.size() && text[i] == u'.') {
    ++i;
    while (i < text.size() && text[i].isDigit()) ++i;
  }
  bool ok = false;
  const double v = text.mid(start, i - start).toDouble(&ok);
  return ok ? v : 0.0;
}

// A colour of the control (OLE colour) as Qt's colour; a colour that names nothing is white.
QColor qcolor(int32_t ole) {
  const uint32_t rgb = static_cast<uint32_t>(translateOleColor(ole)) & 0x00FFFFFFu;
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// A rectangle with a one-pixel border of `pen` filled with `fill`; right and bottom exclusive.
void win32Rectangle(QPainter& p, int left, int top, int right, int bottom, const QColor& pen,
                    const QColor& fill) {
  if (right <= left || bottom <= top) return;
  p.fillRect(QRect(left, top, right - left, bottom - top), fill);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

short vbButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return 1;
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 4;
    default:
      return 0;
  }
}

short vbShift(Qt::KeyboardModifiers mods) {
  short s = 0;
  if (mods & Qt::ShiftModifier) s |= 1;
  if (mods & Qt::ControlModifier) s |= 2;
  if (mods & Qt::AltModifier) s |= 4;
  return s;
}

// Key codes of the navigation keys, as the key handler knows them.
enum VirtualKey : int { VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_UP = 38, VK_DOWN = 40 };
constexpr std::pair<int, int> kNavigationKeys[] = {
    {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},    {Qt::Key_Up, VK_UP},         {Qt::Key_Down, VK_DOWN},
};

int virtualKey(int qtKey) {
  for (const auto& [key, code] : kNavigationKeys)
    if (key == qtKey) return code;
  return 0;
}

// Scroll request codes of the scroll messages.
enum ScrollCode : int32_t {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
};
constexpr int32_t MK_CONTROL = 0x8;

// The standard bar's actions as the scroll requests the window would receive for them.
constexpr std::pair<int, int32_t> kBarActions[] = {
    {QAbstractSlider::SliderSingleStepSub, SB_LINEUP}, {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN},
    {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},   {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
    {QAbstractSlider::SliderMove, SB_THUMBTRACK},      {QAbstractSlider::SliderToMinimum, SB_TOP},
    {QAbstractSlider::SliderToMaximum, SB_BOTTOM},
};

}  // namespace

// The floating tip that shows the complete text of a row cut off at the right edge.
class CompleteTextTip : public QWidget {
 public:
  explicit CompleteTextTip(QWidget* owner)
      : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("PicComplete"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setEnabled(false);
  }

  void setContent(const QString& text, int top) {
    text_ = text;
    top_ = top;
    update();
  }
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), qcolor(kSysTooltipBack));
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(font());
    p.drawText(QRect(5, top_, width() - 5, height() - top_), Qt::AlignLeft | Qt::AlignTop, text_);
  }

 private:
  QString text_;
  int top_ = 0;
};

// One persisted property: its name, its default, and how the bag reads and stores it.
struct BrevlinBox::Persisted {
  QString name;
  QVariant defaultValue;
  QVariant (*get)(const BrevlinBox&);
  void (*store)(BrevlinBox&, const QVariant&);
};

// ---------------------------------------------------------------------------------------------------------
// Life cycle

BrevlinBox::BrevlinBox(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  mFont = ambientFont();
  QWidget::setFont(mFont);

  mBar = new QScrollBar(Qt::Vertical, this);
  mBar->setFocusPolicy(Qt::NoFocus);
  mBar->hide();
  mBar->installEventFilter(this);
  connect(mBar, &QAbstractSlider::actionTriggered, this, &BrevlinBox::onScrollBarAction);
  connect(mBar, &QAbstractSlider::sliderReleased, this, [this] {
    sendScroll(ScrollBarService::kVertical, SB_THUMBPOSITION);
    sendScroll(ScrollBarService::kVertical, SB_ENDSCROLL);
  });
  mFlatRepeat = new QTimer(this);
  connect(mFlatRepeat, &QTimer::timeout, this, &BrevlinBox::flatBarRepeat);

  // A new instance: the defaults above, the frame and background through their setters, the standard
  // bars, the attachment, and the Refresh every creation ends with.
  setBorderStyle(Border_FixedSingle);
  setAppearance(Appearance_3D);
  setBackColor(kWhite);
  mScroll.setRegularMode(!mFlatScrollBar);
  AttachWindow();
  Refresh();
}

BrevlinBox::~BrevlinBox() {
  mItems.clear();
  mSelection.clear();
  mScroll.detach();
}

QFont BrevlinBox::ambientFont() const {
  return parentWidget() ? parentWidget()->font() : QApplication::font();
}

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

bool BrevlinBox::AddItem(const QString& vText, int32_t vIndex, int32_t vColor, bool vBold, int32_t vData) {
  const QString item = vText + kSeparator + QString::number(vColor) + kSeparator + (vBold ? kTrue : kFalse) +
                       kSeparator + QString::number(vData);
  if (vIndex == -1) {
    mItems.append(item);
    return true;
  }
  if (vIndex < 0 || vIndex >= ListCount()) return false;
  mItems.insert(vIndex, item);
  return true;
}

bool BrevlinBox::Remove(int32_t vIndex) {
  const int32_t index = vIndex == -1 ? mListIndex : vIndex;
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
  fields[2] = value ? kTrue : kFalse;
  mItems[vIndex] = fields.join(kSeparator);
  emit PropertyChanged(QStringLiteral("ListBold"));
  Redraw();
  return true;
}

int32_t BrevlinBox::ListData(int32_t vIndex) const {
  if (vIndex < 0 || vIndex >= ListCount()) return 0;
  const QStringList fields = fieldsOf(mItems[vIndex]);
  if (fields.size() < 4) return 0;
  bool ok = false;
  const double v = fields[3].trimmed().toDouble(&ok);
  if (!ok || !(v >= std::numeric_limits<int32_t>::min() - 0.5) || !(v < std::numeric_limits<int32_t>::max() + 0.5))
    return 0;
  return roundEven(v);
}

QString BrevlinBox::Text() const {
  if (mItems.isEmpty() || mListIndex < 0 || mListIndex >= ListCount()) return QString();
  return fieldsOf(mItems[mListIndex]).value(0);
}

std::optional<int32_t> BrevlinBox::SelItem(int32_t vSelIndex) const {
  if (vSelIndex < 0 || vSelIndex >= SelCount()) return std::nullopt;
  return mSelection[vSelIndex];
}

void BrevlinBox::sortItems() {
  if (mSortOrder == Sort_None) return;
  // Insertion in front of the first placed entry the item compares to as the order asks; equal items
  // therefore keep their order. The whole stored strings compare, letter case ignored.
  QStringList sorted;
  for (const QString& item : std::as_const(mItems)) {
    qsizetype at = sorted.size();
    for (qsizetype j = 0; j < sorted.size(); ++j) {
      const int c = QString::compare(item, sorted[j], Qt::CaseInsensitive);
      if ((c < 0 ? -1 : c > 0 ? 1 : 0) == mSortOrder) {
        at = j;
        break;
      }
    }
    sorted.insert(at, item);
  }
  mItems = sorted;
}

// ---------------------------------------------------------------------------------------------------------
// Properties

QFont BrevlinBox::Font() const { return mFont; }

void BrevlinBox::setFont(const QFont& font) {
  mFont = font;
  emit PropertyChanged(QStringLiteral("Font"));
  QWidget::setFont(font);
  const int h = textHeight(QStringLiteral("A"));
  if (h > mRowHeight) mRowHeight = h;
  Refresh();
}

void BrevlinBox::setForeColor(int32_t value) { letAndRedraw(mForeColor, value, "ForeColor"); }

void BrevlinBox::setBackColor(int32_t value) { letAndRedraw(mBackColor, value, "BackColor"); }

void BrevlinBox::setSelColor(int32_t value) { letAndRedraw(mSelColor, value, "SelColor"); }

void BrevlinBox::setSelForeColor(int32_t value) { letAndRedraw(mSelForeColor, value, "SelForeColor"); }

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
  mSelection = {mListIndex};
  Redraw();
}

void BrevlinBox::setFocusRectangle(bool value) { letAndRedraw(mFocusRectangle, value, "FocusRectangle"); }

void BrevlinBox::setShowIcon(bool value) { letAndRedraw(mShowIcon, value, "ShowIcon"); }

void BrevlinBox::setSortOrder(int32_t value) {
  mSortOrder = value;
  emit PropertyChanged(QStringLiteral("SortOrder"));
  sortItems();
  Redraw();
}

void BrevlinBox::setIconFocus(bool value) { letAndRedraw(mIconFocus, value, "IconFocus"); }

void BrevlinBox::setTextAlignment(int32_t value) { letAndRedraw(mTextAlignment, value, "TextAlignment"); }

void BrevlinBox::setGridLines(bool value) { letAndRedraw(mGridLines, value, "GridLines"); }

void BrevlinBox::setGridColor(int32_t value) { letAndRedraw(mGridColor, value, "GridColor"); }

void BrevlinBox::setRowHeight(int32_t value) {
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
  Refresh();
}

void BrevlinBox::setFlatScrollBar(bool value) {
  mFlatScrollBar = value;
  mScroll.detach();
  mScroll.setRegularMode(!value);
  mScroll.attach();
  syncScrollBar();
  emit PropertyChanged(QStringLiteral("FlatScrollBar"));
  if (!pumpMessages()) return;
  Refresh();
}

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
  return table;
}

QVariantMap BrevlinBox::WriteProperties() const {
  QVariantMap bag;
  for (const Persisted& p : persistedProperties()) {
    const QVariant value = p.get(*this);
    const QVariant def = p.defaultValue.isValid() ? p.defaultValue : QVariant(ambientFont());
    if (value != def) bag.insert(p.name, value);
  }
  return bag;
}

void BrevlinBox::ReadProperties(const QVariantMap& bag) {
  mListIndex = -1;
  for (const Persisted& p : persistedProperties()) {
    const QVariant def = p.defaultValue.isValid() ? p.defaultValue : QVariant(ambientFont());
    const QVariant value = bag.value(p.name, def);
    // A value of the wrong kind is a damaged bag: the property keeps its default.
    p.store(*this, value.canConvert(def.metaType()) ? value : def);
  }
  QWidget::setFont(mFont);
  mRowHeight = std::max(mRowHeight, textHeight(QStringLiteral("A")));
  layoutChildren();
  mScroll.setRegularMode(!mFlatScrollBar);
  AttachWindow();
  syncScrollBar();
  Refresh();
}

// ---------------------------------------------------------------------------------------------------------
// Colours

int32_t BrevlinBox::TranslateColor(int32_t oClr, int32_t) { return translateOleColor(oClr); }

int32_t BrevlinBox::BlendColor(int32_t oColorFrom, int32_t oColorTo, int32_t Alpha) {
  const uint32_t from = static_cast<uint32_t>(TranslateColor(oColorFrom));
  const uint32_t to = static_cast<uint32_t>(TranslateColor(oColorTo));
  int32_t result = 0;
  for (int shift : {0, 8, 16}) {
    const double f = (from >> shift) & 0xFF;
    const double t = (to >> shift) & 0xFF;
    const int32_t channel = roundEven((255.0 - Alpha) * t / 255.0 + Alpha * f / 255.0);
    result |= (std::clamp(channel, 0, 255)) << shift;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------------------
// Word wrap for the tip

bool BrevlinBox::IsDelim(const QString& Char) {
  if (Char.isEmpty()) return true;
  const char16_t c = Char[0].unicode();
  return !((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_');
}

QStringList BrevlinBox::SplitToLines(const QString& sText, int32_t lLength, bool bFilterLines) const {
  if (sText.isEmpty()) return {};
  const QString text = bFilterLines ? QString(sText).remove(QStringLiteral("\r\n")) : sText;
  auto trimBlanks = [](const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
  };
  QStringList lines;
  QString pending;
  qsizetype breakAt = 0;
  for (const QChar ch : text) {
    if (IsDelim(QString(ch))) breakAt = pending.size();
    if (textWidth(pending + ch) >= lLength) {
      const qsizetype at = breakAt == 0 ? pending.size() : breakAt;
      lines.append(trimBlanks(pending.left(at)));
      pending = pending.mid(at);
      breakAt = 0;
    }
    pending += ch;
  }
  lines.append(trimBlanks(pending));
  return lines;
}

// ---------------------------------------------------------------------------------------------------------
// Surface

int BrevlinBox::frameWidth() const {
  if (mBorderStyle != Border_FixedSingle) return 0;
  return mAppearance == Appearance_3D ? 2 : 1;
}

QRect BrevlinBox::scrollBarRect() const {
  if (!mScroll.visible(ScrollBarService::kVertical)) return QRect();
  const int fw = frameWidth();
  return QRect(width() - fw - kScrollBarWidth, fw, kScrollBarWidth, std::max(0, height() - 2 * fw));
}

QRect BrevlinBox::innerRect() const {
  const int fw = frameWidth();
  const int bar = mScroll.visible(ScrollBarService::kVertical) ? kScrollBarWidth : 0;
  return QRect(fw, fw, std::max(0, width() - 2 * fw - bar), std::max(0, height() - 2 * fw));
}

int BrevlinBox::innerWidth() const { return innerRect().width(); }
int BrevlinBox::innerHeight() const { return innerRect().height(); }

QFont BrevlinBox::surfaceFont() const {
  QFont f = mFont;
  f.setBold(mSurfaceBold);
  return f;
}

int BrevlinBox::textHeight(const QString& text) const {
  const QFontMetrics fm(surfaceFont());
  const qsizetype lines = QString(text).remove(u'\r').count(u'\n') + 1;
  return static_cast<int>(lines) * fm.height();
}

int BrevlinBox::textWidth(const QString& text) const {
  return QFontMetrics(surfaceFont()).horizontalAdvance(text);
}

double BrevlinBox::rowPitch() const {
  return mVisibleRows > 0 ? static_cast<double>(innerHeight()) / mVisibleRows : 0.0;
}

QWidget* BrevlinBox::completeTextTip() const { return PicComplete; }

void BrevlinBox::Redraw() {
  const int w = innerWidth();
  const int h = innerHeight();
  if (w <= 0 || h <= 0) {
    mSurface = QImage();
  } else {
    if (mSurface.size() != QSize(w, h)) mSurface = QImage(w, h, QImage::Format_RGB32);
    mSurface.fill(qcolor(mBackColor));
  }
  mTextLeft = 0;
  const int32_t count = ListCount();
  if (mListIndex > count - 1) mListIndex = count - 1;
  if (mListIndex < 0) mListIndex = 0;
  const int32_t top = topIndex();
  if (mVisibleRows <= 0 || mSurface.isNull()) {
    update();
    return;
  }
  const double pitch = static_cast<double>(h) / mVisibleRows;
  mTextLeft = 20;
  if (mItems.isEmpty() && !mUserMode) {
    mItems.append(QStringLiteral("BrevlinBox") + kSeparator + QStringLiteral("-1") + kSeparator + kFalse);
    mSelection.append(0);
    OrderSelection();
  }

  QPainter p(&mSurface);
  if (mBackGradient != Fill_None) fillGradient(p, 0, 0, w, h, mBackColor, mBackGradientCol, mBackGradient, true);

  int32_t frameColor = mSelColor;
  int32_t currentFill = mSelColor;
  int32_t otherFill = mSelColor;
  if (mSelectionStyle == Style_XP) {
    frameColor = BlendColor(mSelColor, 0, 250);
    currentFill = BlendColor(mSelColor, kWhite, mHasFocus ? 150 : 75);
    otherFill = BlendColor(mSelColor, kWhite, mHasFocus ? 100 : 75);
  }

  // One row more than fits is painted: it lies at the bottom edge.
  bool everyRow = true;
  int lastY = 0;
  for (int64_t f = top; f <= int64_t{top} + mVisibleRows; ++f) {
    if (f < 0 || f >= count) {
      everyRow = false;
      break;
    }
    lastY = roundEven(static_cast<double>(f - top) * pitch);
    paintRow(p, static_cast<int32_t>(f), lastY, pitch, frameColor, currentFill, otherFill);
  }
  if (everyRow) {
    p.setPen(qcolor(mPenColor));
    p.drawLine(0, lastY, w - 1, lastY);
  }
  p.end();
  update();
}

void BrevlinBox::paintRow(QPainter& p, int32_t f, int y, double pitch, int32_t frameColor,
                          int32_t currentFill, int32_t otherFill) {
  const int w = mSurface.width();
  const QStringList fields = fieldsOf(mItems[f]);
  const QString text = fields.value(0);
  int32_t textColor = mForeColor;
  // The selection is kept ascending (ranges, OrderSelection, single entries).
  if (std::binary_search(mSelection.cbegin(), mSelection.cend(), f)) {
    if (mSelGradient == Fill_None) {
      mPenColor = frameColor;
      const int left = mFullRowSelect ? 1 : mTextLeft + 1;
      win32Rectangle(p, left, y + 1, w, roundEven(y + pitch), qcolor(frameColor),
                     qcolor(f == mListIndex ? currentFill : otherFill));
    } else if (mFullRowSelect) {
      fillGradient(p, 0, y + 1, w, roundEven(pitch), mSelColor, mSelGradientCol, mSelGradient, true);
    } else {
      fillGradient(p, mTextLeft, y + 1, roundEven(w - mTextLeft), roundEven(pitch), mSelColor, mSelGradientCol,
                   mSelGradient, true);
    }
    if (mIconFocus && !mFullRowSelect && mShowIcon && mHasFocus)
      drawFocusRect(p, 1, y + 1, roundEven(pitch), roundEven(y + pitch));
    textColor = mSelForeColor;
  }

  mSurfaceBold = fields.value(2) == kTrue;
  p.setFont(surfaceFont());
  const int textTop = roundEven(y + 1 + (mRowHeight - textHeight(QStringLiteral("A"))) / 2.0);
  const int textBottom = y + 1 + mRowHeight;
  const QRect textRect(mTextLeft + 5, textTop, w - (mTextLeft + 5), textBottom - textTop);
  Qt::Alignment align = Qt::AlignLeft;
  if (mTextAlignment == 1) align = Qt::AlignHCenter;
  if (mTextAlignment == 2) align = Qt::AlignRight;
  p.setPen(qcolor(textColor));
  if (textRect.width() > 0 && textRect.height() > 0) p.drawText(textRect, align | Qt::AlignTop, text);

  const double swatch = leadingNumber(fields.value(1));
  if (mShowIcon && swatch != -1) {
    const int hh = roundEven(pitch - 4);
    p.fillRect(QRect(QPoint(3, y + 4), QPoint(20, y + hh)), Qt::black);
    p.fillRect(QRect(QPoint(4, y + 5), QPoint(19, y + hh - 1)), qcolor(roundEven(swatch)));
  }

  if (mGridLines) {
    p.setPen(qcolor(mGridColor));
    p.drawLine(0, y, w - 1, y);
  }

  if (f == mListIndex && mFocusRectangle) {
    const int x0 = (!mFullRowSelect && mShowIcon) ? mTextLeft : -1;
    drawFocusRect(p, x0, y, roundEven(w + 1), roundEven(y + pitch + 1));
  }
}

void BrevlinBox::drawFocusRect(QPainter& p, int left, int top, int right, int bottom) const {
  if (right <= left || bottom <= top) return;
  // The platform's focus frame: every other pixel of a one-pixel border inverted, so drawing it twice
  // restores the picture.
  p.save();
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.setPen(Qt::white);
  auto dot = [&](int x, int y) {
    if (((x + y) & 1) == 0) p.drawPoint(x, y);
  };
  for (int x = left; x < right; ++x) {
    dot(x, top);
    if (bottom - 1 > top) dot(x, bottom - 1);
  }
  for (int y = top + 1; y < bottom - 1; ++y) {
    dot(left, y);
    if (right - 1 > left) dot(right - 1, y);
  }
  p.restore();
}

void BrevlinBox::fillGradient(QPainter& p, int x, int y, int w, int h, int32_t c1, int32_t c2,
                              int32_t direction, bool swap) const {
  if (direction == Fill_None) return;
  if (swap) std::swap(c1, c2);
  if (c1 < 0) c1 = TranslateColor(c1);
  if (c2 < 0) c2 = TranslateColor(c2);
  if (direction == Fill_HorizontalMiddleOut) {
    const int hw = roundEven(w / 2.0);
    bitmapGradient(p, x, y, hw, h, c1, c2, Fill_Horizontal);
    bitmapGradient(p, roundEven(x + w / 2.0 - 1), y, hw, h, c2, c1, Fill_Horizontal);
    return;
  }
  if (direction == Fill_VerticalMiddleOut) {
    const int hh = roundEven(h / 2.0);
    bitmapGradient(p, x, y, w, hh, c1, c2, Fill_Vertical);
    bitmapGradient(p, x, roundEven(y + h / 2.0 - 1), w, hh, c2, c1, Fill_Vertical);
    return;
  }
  bitmapGradient(p, x, y, w, h, c1, c2, direction);
}

void BrevlinBox::bitmapGradient(QPainter& p, int x, int y, int w, int h, int32_t c1, int32_t c2,
                                int32_t direction) const {
  if (w <= 0 || h <= 0) return;
  const int from[3] = {c1 & 0xFF, (c1 >> 8) & 0xFF, (c1 >> 16) & 0xFF};
  const int to[3] = {c2 & 0xFF, (c2 >> 8) & 0xFF, (c2 >> 16) & 0xFF};
  int64_t n = int64_t{w} + h - 2;
  if (direction == Fill_Horizontal) n = w - 1;
  if (direction == Fill_Vertical) n = h - 1;
  std::vector<QRgb> ramp(static_cast<size_t>(n + 1));
  for (int64_t i = 0; i <= n; ++i) {
    int c[3];
    for (int k = 0; k < 3; ++k)
      c[k] = n > 0 ? static_cast<int>(from[k] + (i * (to[k] - from[k])) / n) : to[k] / 2 + from[k] / 2;
    ramp[static_cast<size_t>(i)] = qRgb(c[0], c[1], c[2]);
  }
  QImage buffer(w, h, QImage::Format_RGB32);
  buffer.fill(qRgb(0, 0, 0));
  for (int row = 0; row < h; ++row) {
    auto* line = reinterpret_cast<QRgb*>(buffer.scanLine(row));
    for (int col = 0; col < w; ++col) {
      switch (direction) {
        case Fill_Horizontal:
          line[col] = ramp[col];
          break;
        case Fill_Vertical:
          line[col] = ramp[row];
          break;
        case Fill_DownwardDiagonal:
          line[col] = ramp[row + col];
          break;
        case Fill_UpwardDiagonal:
          line[col] = ramp[(h - 1 - row) + col];
          break;
        default:
          break;
      }
    }
  }
  p.drawImage(x, y, buffer);
}

// ---------------------------------------------------------------------------------------------------------
// Refresh and the vertical bar

void BrevlinBox::Refresh() {
  mVisibleRows = mRowHeight > 0 ? innerHeight() / mRowHeight : 0;
  configureVerticalBar();
  sortItems();
  Redraw();
}

void BrevlinBox::configureVerticalBar() {
  constexpr int bar = ScrollBarService::kVertical;
  const int32_t count = ListCount();
  if (mVisibleRows < count) {
    setBarVisible(bar, true);
    mScroll.setEnabled(bar, true);
    mScroll.setMax(bar, count - mVisibleRows);
    // With the page of 5 this leaves nMax = count - rows + 4: the last position shows the last item in
    // the last full row.
    mScroll.setMax(bar, mScroll.max(bar) - 6);
    mScroll.setSmallChange(bar, 1);
    mScroll.setLargeChange(bar, 5);
  } else {
    mScroll.setValue(bar, 0);
    mScroll.setSmallChange(bar, 1);
    mScroll.setLargeChange(bar, 5);
    setBarVisible(bar, !mAutoHideScrollBars);
    mScroll.setEnabled(bar, mAutoHideScrollBars);
  }
  syncScrollBar();
}

void BrevlinBox::setBarVisible(int bar, bool v) {
  if (mScroll.visible(bar) == v) return;
  mScroll.setVisible(bar, v);
  layoutChildren();
}

int32_t BrevlinBox::topIndex() const { return mScroll.value(ScrollBarService::kVertical); }

bool BrevlinBox::flatBarShown() const {
  return !mScroll.regularMode() && mScroll.visible(ScrollBarService::kVertical);
}

void BrevlinBox::syncScrollBar() {
  constexpr int bar = ScrollBarService::kVertical;
  const ScrollInfo& si = mScroll.info(bar);
  {
    const QSignalBlocker block(mBar);
    mBar->setRange(si.min, mScroll.highestPosition(bar));
    mBar->setPageStep(si.page);
    mBar->setSingleStep(std::max(1, mScroll.smallChange(bar)));
    mBar->setValue(si.pos);
    mBar->setEnabled(mScroll.enabled(bar));
  }
  mBar->setVisible(mScroll.regularMode() && mScroll.visible(bar));
  update();
}

void BrevlinBox::layoutChildren() {
  if (mBar) mBar->setGeometry(scrollBarRect());
  update();
}

void BrevlinBox::sendScroll(int bar, int code) {
  bool handled = false;
  int32_t result = 0;
  zSubclass_Proc(true, handled, result, 0, bar == ScrollBarService::kHorizontal ? WM_HSCROLL : WM_VSCROLL, code,
                 0);
}

void BrevlinBox::onScrollBarAction(int action) {
  constexpr int bar = ScrollBarService::kVertical;
  const auto* entry = std::find_if(std::begin(kBarActions), std::end(kBarActions),
                                   [action](const auto& e) { return e.first == action; });
  if (entry == std::end(kBarActions)) return;
  const int32_t code = entry->second;
  mScroll.setTrackPosition(bar, mBar->sliderPosition());
  sendScroll(bar, code);
  // The service decides the position; the bar only shows it.
  mBar->setSliderPosition(mScroll.value(bar));
}

void BrevlinBox::zSubclass_Proc(bool bBefore, bool& bHandled, int32_t& lReturn, int32_t lng_hWnd, int32_t uMsg,
                                int32_t wParam, int32_t lParam) {
  const int32_t old = mScroll.value(ScrollBarService::kVertical);
  if (uMsg == WM_HSCROLL || uMsg == WM_VSCROLL || uMsg == WM_MOUSEWHEEL) {
    int bar = uMsg == WM_HSCROLL ? ScrollBarService::kHorizontal : ScrollBarService::kVertical;
    int32_t code = wParam & 0xFFFF;
    if (uMsg == WM_MOUSEWHEEL) {
      bar = (wParam & 0xFFFF) & MK_CONTROL ? ScrollBarService::kHorizontal : ScrollBarService::kVertical;
      const auto distance = static_cast<int16_t>(static_cast<uint32_t>(wParam) >> 16);
      code = distance < 0 ? SB_LINEDOWN : SB_LINEUP;
    }
    // A disabled bar (all rows fit) keeps its position: its range is left over from a longer list, and
    // moving it would scroll items out of a list that has room for all of them.
    if (mScroll.enabled(bar)) {
      const int64_t value = mScroll.value(bar);
      std::optional<int64_t> next;
      switch (code) {
        case SB_LINEUP:
          if (mScroll.visible(bar)) next = std::max<int64_t>(value - mScroll.smallChange(bar), mScroll.min(bar));
          break;
        case SB_LINEDOWN:
          if (mScroll.visible(bar)) next = std::min<int64_t>(value + mScroll.smallChange(bar), mScroll.max(bar));
          break;
        case SB_PAGEUP:
          next = value - mScroll.largeChange(bar);
          break;
        case SB_PAGEDOWN:
          next = value + mScroll.largeChange(bar);
          break;
        case SB_THUMBTRACK:
          next = mScroll.trackPosition(bar);
          break;
        case SB_TOP:
          next = mScroll.min(bar);
          break;
        case SB_BOTTOM:
          next = mScroll.max(bar);
          break;
        default:
          break;
      }
      if (next) {
        mScroll.setValue(bar, static_cast<int32_t>(std::clamp<int64_t>(*next, std::numeric_limits<int32_t>::min(),
                                                                       std::numeric_limits<int32_t>::max())));
        syncScrollBar();
      }
    }
    if (mScroll.value(ScrollBarService::kVertical) != old) Redraw();
  }
  switch (uMsg) {
    case WM_MOUSEMOVE:
      if (!mMouseInside) {
        mMouseInside = true;
        emit MouseEnter();
      }
      break;
    case WM_MOUSEWHEEL:
      hideTip();
      break;
    case WM_MOUSELEAVE:
      mMouseInside = false;
      hideTip();
      emit MouseLeave();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------------------
// The tip

void BrevlinBox::hideTip() {
  if (PicComplete) PicComplete->hide();
  mTipRow = kNoTip;
}

void BrevlinBox::ShowCompleteText(int32_t row) {
  const int64_t index = int64_t{topIndex()} + row - 1;
  if (!PicComplete || mVisibleRows <= 0 || index < 0 || index >= ListCount()) {
    hideTip();
    return;
  }
  const QStringList fields = fieldsOf(mItems[static_cast<qsizetype>(index)]);
  const QString text = fields.value(0);
  mSurfaceBold = fields.value(2) == kTrue;
  const int w = textWidth(text);
  if (innerWidth() - mTextLeft > w) {
    hideTip();
    return;
  }
  if (row == mTipRow) return;

  PicComplete->setFont(mFont);
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  const QRect screenArea = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
  const int avail = roundEven(screenArea.x() + screenArea.width() - (origin.x() + mTextLeft));
  const double pitch = rowPitch();
  const QPoint at(origin.x() + mTextLeft + 2, roundEven(origin.y() + 3 + (row - 1) * pitch));
  QString shown = text;
  int tipWidth = w + 12;
  int tipHeight = roundEven(pitch - 1);
  int top = roundEven((pitch - textHeight(QStringLiteral("A"))) / 2.0 - 2);
  if (avail < w) {
    shown = SplitToLines(text, avail - 15, true).join(u'\n');
    const int s = textHeight(shown);
    tipWidth = avail - 10;
    tipHeight = s + 10;
    top = s >= pitch ? 5 : roundEven((pitch - s) / 2.0 - 2);
  }
  PicComplete->setGeometry(QRect(at, QSize(std::max(tipWidth, 1), std::max(tipHeight, 1))));
  PicComplete->setContent(shown, top);
  PicComplete->show();
  PicComplete->raise();
  mTipRow = row;
}

// ---------------------------------------------------------------------------------------------------------
// Selection

void BrevlinBox::setListIndex(int32_t value) {
  mListIndex = value;
  scrollIntoView(value);
  mSelection = {value};
  emit PropertyChanged(QStringLiteral("ListIndex"));
  const int32_t count = ListCount();
  if (mListIndex > count - 1) mListIndex = count - 1;
  if (mListIndex < 0) mListIndex = 0;
  Redraw();
  emit SelChange();
}

int32_t BrevlinBox::ListIndex() const { return mItems.isEmpty() ? -1 : mListIndex; }

void BrevlinBox::ClearSelection() {
  mSelection = {mListIndex};
  Redraw();
}

void BrevlinBox::SelectAll() {
  mSelection.clear();
  for (int32_t i = 0; i < ListCount(); ++i) mSelection.append(i);
  Redraw();
}

void BrevlinBox::scrollIntoView(int32_t v) {
  constexpr int bar = ScrollBarService::kVertical;
  if (!mScroll.visible(bar) || mRowHeight <= 0) return;
  const int32_t top = topIndex();
  if (v < top) {
    mScroll.setValue(bar, v);
  } else if (int64_t{v} >= int64_t{top} + innerHeight() / mRowHeight) {
    mScroll.setValue(bar, v - mVisibleRows + 1);
  }
  syncScrollBar();
}

bool BrevlinBox::SelectIndexAt(int32_t a) {
  const int32_t count = ListCount();
  if (a > count - 1) {
    mListIndex = count - 1;
    return false;
  }
  if (a < 0) {
    mListIndex = 0;
    return false;
  }
  mListIndex = a;
  return true;
}

void BrevlinBox::OrderSelection() {
  // The control uses the selection as a set; keeping it ascending makes SelItem enumerate in item order.
  std::sort(mSelection.begin(), mSelection.end());
}

void BrevlinBox::selectRange() {
  mSelection.clear();
  const int32_t from = std::min(mAnchor, mListIndex);
  const int32_t to = std::max(mAnchor, mListIndex);
  for (int32_t i = std::max(from, 0); i <= to; ++i) mSelection.append(i);
  OrderSelection();
}

bool BrevlinBox::pumpMessages(int waitMs) {
  const QPointer<BrevlinBox> self(this);
  if (waitMs > 0) {
    QEventLoop loop;
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    loop.exec();
  } else {
    QCoreApplication::processEvents();
  }
  return !self.isNull();
}

void BrevlinBox::handleMouseDown(short button, short shift, double x, double y, Qt::KeyboardModifiers keys) {
  const int32_t count = ListCount();
  if (mListIndex < 0 || mListIndex > count - 1) return;
  // A surface lower than one row has no rows to click.
  if (mVisibleRows <= 0) return;
  double next = x;
  if (button != kKeyboardButton) {
    const double pitch = rowPitch();
    if (y / pitch >= count) return;
    next = std::floor(y / pitch) + topIndex();
  }
  mListIndex = roundEven(next);
  const bool ctrl = keys & Qt::ControlModifier;
  const bool shiftDown = keys & Qt::ShiftModifier;
  if (button == 1 && ctrl && mMultiSelect) {
    const qsizetype at = mSelection.indexOf(mListIndex);
    if (at >= 0) {
      mSelection.removeAt(at);
    } else {
      mSelection.append(mListIndex);
      OrderSelection();
    }
    mAnchor = mListIndex;
  } else if (shiftDown && mMultiSelect) {
    selectRange();
  } else {
    mAnchor = mListIndex;
    mSelection = {mListIndex};
  }
  if (!pumpMessages()) return;
  Redraw();
  emit SelChange();
  emit MouseDown(button, shift, static_cast<float>(x), static_cast<float>(y));
}

void BrevlinBox::handleKeyDown(int keyCode, Qt::KeyboardModifiers keys) {
  const int32_t count = ListCount();
  int64_t next = 0;
  switch (keyCode) {
    case VK_UP:
      next = int64_t{mListIndex} - 1;
      break;
    case VK_DOWN:
      next = int64_t{mListIndex} + 1;
      break;
    case VK_END:
      next = count - 1;
      break;
    case VK_HOME:
      next = 0;
      break;
    case VK_NEXT:
      next = int64_t{mListIndex} + mVisibleRows;
      break;
    case VK_PRIOR:
      next = int64_t{mListIndex} - mVisibleRows;
      break;
    default:
      return;
  }
  next = std::max<int64_t>(std::min<int64_t>(next, count - 1), 0);
  if (next == mListIndex) return;
  scrollIntoView(static_cast<int32_t>(next));
  handleMouseDown(kKeyboardButton, 0, static_cast<double>(next), 0, keys);
}

void BrevlinBox::handleMouseUp(short button, short shift, double x, double y) {
  if (mListIndex < 0 || mListIndex > ListCount() - 1) return;
  if (mMultiSelect) emit SelChange();
  emit MouseUp(button, shift, static_cast<float>(x), static_cast<float>(y));
}

void BrevlinBox::handleMouseMove(short button, short shift, double x, double y, Qt::MouseButtons buttons,
                                 Qt::KeyboardModifiers keys) {
  constexpr int bar = ScrollBarService::kVertical;
  const QPointer<BrevlinBox> self(this);
  mPointerInsideY = y >= 0 && y <= innerHeight();
  if (mVisibleRows > 0) {
    const int32_t r = static_cast<int32_t>(std::floor(y / rowPitch()));
    ShowCompleteText(r + 1);
    const bool leftDown = buttons & Qt::LeftButton;
    const bool ctrl = keys & Qt::ControlModifier;
    const bool shiftDown = keys & Qt::ShiftModifier;
    if (leftDown && mMultiSelect && !ctrl && !shiftDown) {
      const int64_t next = int64_t{r} + topIndex();
      if (!SelectIndexAt(static_cast<int32_t>(std::clamp<int64_t>(next, -1, std::numeric_limits<int32_t>::max()))) ||
          mListIndex == mLastMoveIndex)
        return;
      if (mScroll.visible(bar)) {
        if (mListIndex < topIndex()) {
          mScroll.setValue(bar, topIndex() - 1);
        } else if (mListIndex >= topIndex() + innerHeight() / mRowHeight) {
          mScroll.setValue(bar, topIndex() + 1);
        }
        syncScrollBar();
      }
      selectRange();
      Redraw();
    }
    // While the button is held with the pointer above or below the list, each pass moves one row on and
    // scrolls it into view.
    bool held = leftDown;
    while (held && !mMultiSelect) {
      const double next = std::floor(y / rowPitch()) + topIndex();
      if (!SelectIndexAt(roundEven(next))) return;
      if (mListIndex >= ListCount() || mListIndex < 0) break;
      if (mListIndex != mLastMoveIndex) {
        mLastMoveIndex = mListIndex;
        mSelection = {mListIndex};
        scrollIntoView(mListIndex);
        Redraw();
        emit SelChange();
      }
      if (!pumpMessages(mPointerInsideY ? 0 : 30)) return;
      if (mPointerInsideY) break;
      held = QGuiApplication::mouseButtons() & Qt::LeftButton;
    }
  }
  if (self.isNull()) return;
  mLastMoveIndex = mListIndex;
  emit MouseMove(button, shift, static_cast<float>(x), static_cast<float>(y));
}

// ---------------------------------------------------------------------------------------------------------
// Qt events

void BrevlinBox::resizeEvent(QResizeEvent*) {
  layoutChildren();
  Refresh();
}

void BrevlinBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect inner = innerRect();
  p.fillRect(rect(), qcolor(mBackColor));
  if (!mSurface.isNull()) p.drawImage(inner.topLeft(), mSurface);
  drawFrame(p);
  if (flatBarShown()) drawFlatScrollBar(p);
}

void BrevlinBox::drawFrame(QPainter& p) const {
  const int fw = frameWidth();
  if (fw == 0) return;
  const QRect r = rect();
  auto edge = [&p](const QRect& box, const QColor& topLeft, const QColor& bottomRight) {
    p.setPen(topLeft);
    p.drawLine(box.left(), box.top(), box.right() - 1, box.top());
    p.drawLine(box.left(), box.top(), box.left(), box.bottom() - 1);
    p.setPen(bottomRight);
    p.drawLine(box.left(), box.bottom(), box.right(), box.bottom());
    p.drawLine(box.right(), box.top(), box.right(), box.bottom());
  };
  if (fw == 1) {
    p.setPen(qcolor(kSysWindowFrame));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    return;
  }
  // The sunken client edge: shadow over highlight outside, dark shadow over light inside.
  edge(r, qcolor(kSysButtonShadow), qcolor(kSysButtonHighlight));
  edge(r.adjusted(1, 1, -1, -1), qcolor(kSys3DDarkShadow), qcolor(kSys3DLight));
}

void BrevlinBox::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (flatBarShown() && scrollBarRect().contains(pos)) {
    if (event->button() == Qt::LeftButton) flatBarPress(pos);
    return;
  }
  const QRect inner = innerRect();
  if (!inner.contains(pos)) return;
  mPressInList = true;
  handleMouseDown(vbButton(event->button()), vbShift(event->modifiers()), pos.x() - inner.x(), pos.y() - inner.y(),
                  event->modifiers());
}

void BrevlinBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (mFlatPressed == 5) {
    flatBarDrag(pos);
    return;
  }
  const QRect inner = innerRect();
  if (!mPressInList && !inner.contains(pos)) return;
  bool handled = false;
  int32_t result = 0;
  zSubclass_Proc(true, handled, result, 0, WM_MOUSEMOVE, 0, 0);
  short button = 0;
  if (event->buttons() & Qt::LeftButton) button |= 1;
  if (event->buttons() & Qt::RightButton) button |= 2;
  if (event->buttons() & Qt::MiddleButton) button |= 4;
  handleMouseMove(button, vbShift(event->modifiers()), pos.x() - inner.x(), pos.y() - inner.y(), event->buttons(),
                  event->modifiers());
}

void BrevlinBox::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (mFlatPressed != 0) {
    const bool thumb = mFlatPressed == 5;
    mFlatPressed = 0;
    mFlatRepeat->stop();
    if (thumb) sendScroll(ScrollBarService::kVertical, SB_THUMBPOSITION);
    sendScroll(ScrollBarService::kVertical, SB_ENDSCROLL);
    update();
    return;
  }
  if (!mPressInList) return;
  mPressInList = false;
  const QRect inner = innerRect();
  const QPointer<BrevlinBox> self(this);
  handleMouseUp(vbButton(event->button()), vbShift(event->modifiers()), pos.x() - inner.x(), pos.y() - inner.y());
  if (!self.isNull() && event->button() == Qt::LeftButton && inner.contains(pos)) emit MouseClick();
}

void BrevlinBox::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (flatBarShown() && scrollBarRect().contains(pos)) {
    if (event->button() == Qt::LeftButton) flatBarPress(pos);
    return;
  }
  if (!innerRect().contains(pos)) return;
  mPressInList = true;
  emit DbClick();
}

void BrevlinBox::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  int32_t keys = 0;
  if (event->buttons() & Qt::LeftButton) keys |= 0x1;
  if (event->buttons() & Qt::RightButton) keys |= 0x2;
  if (event->modifiers() & Qt::ShiftModifier) keys |= 0x4;
  if (event->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  if (event->buttons() & Qt::MiddleButton) keys |= 0x10;
  const auto distance = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(delta, -32768, 32767)));
  bool handled = false;
  int32_t result = 0;
  zSubclass_Proc(true, handled, result, 0, WM_MOUSEWHEEL, static_cast<int32_t>((uint32_t{distance} << 16) | keys), 0);
  event->accept();
}

void BrevlinBox::keyPressEvent(QKeyEvent* event) {
  const int key = virtualKey(event->key());
  if (key == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  handleKeyDown(key, event->modifiers());
}

void BrevlinBox::focusInEvent(QFocusEvent*) { mHasFocus = true; }

void BrevlinBox::focusOutEvent(QFocusEvent*) {
  mHasFocus = false;
  Redraw();
}

void BrevlinBox::leaveEvent(QEvent*) {
  bool handled = false;
  int32_t result = 0;
  zSubclass_Proc(true, handled, result, 0, WM_MOUSELEAVE, 0, 0);
}

bool BrevlinBox::eventFilter(QObject* watched, QEvent* event) {
  // The wheel over the bar scrolls the list the same way as over the items.
  if (watched == mBar && event->type() == QEvent::Wheel) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------------
// The flat scroll bar, drawn by the control

struct BrevlinBox::FlatBarParts {
  QRect bar, up, down, track, thumb;
};

BrevlinBox::FlatBarParts BrevlinBox::flatBarParts() const {
  constexpr int barIndex = ScrollBarService::kVertical;
  FlatBarParts parts;
  parts.bar = scrollBarRect();
  if (parts.bar.isEmpty()) return parts;
  const int arrow = std::min(kScrollBarWidth, parts.bar.height() / 2);
  parts.up = QRect(parts.bar.x(), parts.bar.y(), parts.bar.width(), arrow);
  parts.down = QRect(parts.bar.x(), parts.bar.bottom() - arrow + 1, parts.bar.width(), arrow);
  parts.track = QRect(parts.bar.x(), parts.up.bottom() + 1, parts.bar.width(), parts.down.top() - parts.up.bottom() - 1);
  const ScrollInfo& si = mScroll.info(barIndex);
  const int64_t range = int64_t{si.max} - si.min + 1;
  if (!mScroll.enabled(barIndex) || range <= 0 || parts.track.height() <= 0) return parts;
  const int trackLength = parts.track.height();
  int thumbLength = si.page > 0 ? static_cast<int>(int64_t{trackLength} * si.page / range) : kScrollBarWidth;
  thumbLength = std::max(thumbLength, 8);
  if (thumbLength > trackLength) return parts;
  const int64_t span = int64_t{mScroll.highestPosition(barIndex)} - si.min;
  const int offset = span > 0 ? static_cast<int>((int64_t{si.pos} - si.min) * (trackLength - thumbLength) / span) : 0;
  parts.thumb = QRect(parts.track.x(), parts.track.y() + offset, parts.track.width(), thumbLength);
  return parts;
}

void BrevlinBox::drawFlatScrollBar(QPainter& p) const {
  const FlatBarParts parts = flatBarParts();
  if (parts.bar.isEmpty()) return;
  const bool enabled = mScroll.enabled(ScrollBarService::kVertical);
  const QColor face = qcolor(kSysButtonFace);
  const QColor shadow = qcolor(kSysButtonShadow);
  const QColor glyph = enabled ? qcolor(kSysButtonText) : qcolor(kSysGrayText);
  p.save();
  p.fillRect(parts.bar, qcolor(BlendColor(kSysButtonFace, kWhite, 128)));
  auto button = [&](const QRect& r, bool pointsUp, bool pressed) {
    p.fillRect(r, pressed ? shadow : face);
    p.setPen(shadow);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const int cx = r.center().x();
    const int cy = r.center().y();
    QPolygon triangle;
    if (pointsUp)
      triangle << QPoint(cx - 4, cy + 2) << QPoint(cx + 4, cy + 2) << QPoint(cx, cy - 2);
    else
      triangle << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 2);
    p.setPen(Qt::NoPen);
    p.setBrush(pressed ? face : glyph);
    p.drawPolygon(triangle);
    p.setBrush(Qt::NoBrush);
  };
  button(parts.up, true, mFlatPressed == 1);
  button(parts.down, false, mFlatPressed == 2);
  if (!parts.thumb.isEmpty()) {
    p.fillRect(parts.thumb, mFlatPressed == 5 ? shadow : face);
    p.setPen(shadow);
    p.drawRect(parts.thumb.adjusted(0, 0, -1, -1));
  }
  p.restore();
}

void BrevlinBox::flatBarPress(const QPoint& pos) {
  if (!mScroll.enabled(ScrollBarService::kVertical)) return;
  const FlatBarParts parts = flatBarParts();
  mFlatPressPos = pos;
  if (parts.up.contains(pos)) {
    mFlatPressed = 1;
  } else if (parts.down.contains(pos)) {
    mFlatPressed = 2;
  } else if (!parts.thumb.isEmpty() && parts.thumb.contains(pos)) {
    mFlatPressed = 5;
    mFlatDragOffset = pos.y() - parts.thumb.top();
    mScroll.setTrackPosition(ScrollBarService::kVertical, mScroll.value(ScrollBarService::kVertical));
    update();
    return;
  } else if (parts.track.contains(pos)) {
    mFlatPressed = parts.thumb.isEmpty() || pos.y() < parts.thumb.top() ? 3 : 4;
  } else {
    return;
  }
  flatBarRepeat();
  mFlatRepeat->start(350);
}

void BrevlinBox::flatBarRepeat() {
  static constexpr int kCodes[] = {-1, SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN};
  if (mFlatPressed < 1 || mFlatPressed > 4) {
    mFlatRepeat->stop();
    return;
  }
  // Paging stops once the thumb has reached the pointer.
  const FlatBarParts parts = flatBarParts();
  if ((mFlatPressed == 3 || mFlatPressed == 4) && parts.thumb.contains(mFlatPressPos)) {
    mFlatRepeat->stop();
    return;
  }
  sendScroll(ScrollBarService::kVertical, kCodes[mFlatPressed]);
  if (mFlatRepeat->isActive()) mFlatRepeat->setInterval(50);
  update();
}

void BrevlinBox::flatBarDrag(const QPoint& pos) {
  constexpr int bar = ScrollBarService::kVertical;
  const FlatBarParts parts = flatBarParts();
  if (parts.thumb.isEmpty()) return;
  const int room = parts.track.height() - parts.thumb.height();
  const int64_t span = int64_t{mScroll.highestPosition(bar)} - mScroll.min(bar);
  const int offset = std::clamp(pos.y() - mFlatDragOffset - parts.track.top(), 0, std::max(room, 0));
  const int32_t track = mScroll.min(bar) + (room > 0 ? roundEven(static_cast<double>(offset) * span / room) : 0);
  if (track == mScroll.trackPosition(bar)) return;
  mScroll.setTrackPosition(bar, track);
  sendScroll(bar, SB_THUMBTRACK);
  update();
}

}  // namespace zantro::listbox
