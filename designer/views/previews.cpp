#include "designer/views/previews.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QHeaderView>
#include <QSpinBox>
#include <QSplitter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "designer/designtools.h"
#include "foundation/strings.h"

namespace zantro::designer {

namespace {
// The widget property of a preview whose drawn size is its content's, not its designed box.
constexpr const char* kFitsTextProperty = "zantroFitsText";
}  // namespace

QColor oleColorOf(const std::string& text, const QColor& fallback) {
  if (trim(text).empty()) return fallback;
  const int32_t rgb = oleColorToRGB(colorTextValue(text));
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QFont defaultControlFont() {
  QFont f(QStringLiteral("Sans Serif"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(kDefaultFontPoints);
  return f;
}

QString shownCaption(const QString& caption) {
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 >= caption.size()) continue;
      ++i;
    }
    shown += caption[i];
  }
  return shown;
}

struct CaptionMeasure::Letters {
  QRawFont raw;
  std::map<char16_t, int> widths;
};

CaptionMeasure::CaptionMeasure(const QFont& font, double pixelSize) {
  // Made once for each font and size: a frame of a form with many controls measures their captions anew.
  static std::map<std::pair<QString, double>, std::shared_ptr<Letters>> made;
  std::shared_ptr<Letters>& letters = made[{font.key(), pixelSize}];
  if (!letters) {
    letters = std::make_shared<Letters>();
    letters->raw = QRawFont::fromFont(font);
    if (letters->raw.isValid() && pixelSize > 0) letters->raw.setPixelSize(pixelSize);
  }
  letters_ = letters;
}

namespace {
// The size in pixels a widget shows its font at: a size in points is taken at the widget's resolution.
double pixelSizeOf(const QWidget* widget) {
  const QFont f = widget->font();
  if (f.pixelSize() > 0) return f.pixelSize();
  return f.pointSizeF() * (widget->logicalDpiY() > 0 ? widget->logicalDpiY() : 96) / 72.0;
}
}  // namespace

CaptionMeasure::CaptionMeasure(const QWidget* widget) : CaptionMeasure(widget->font(), pixelSizeOf(widget)) {}

int CaptionMeasure::letter(QChar c) const {
  auto found = letters_->widths.find(c.unicode());
  if (found != letters_->widths.end()) return found->second;
  int width = 0;
  const QRawFont& raw = letters_->raw;
  if (raw.isValid()) {
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString(c));
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    double sum = 0;
    for (const QPointF& a : advances) sum += a.x();
    width = qRound(sum);
  }
  letters_->widths.emplace(c.unicode(), width);
  return width;
}

int CaptionMeasure::ascent() const {
  return letters_->raw.isValid() ? int(0.95 + letters_->raw.ascent()) : 0;
}

int CaptionMeasure::lineHeight() const {
  if (!letters_->raw.isValid()) return 0;
  const QRawFont& raw = letters_->raw;
  const int descent = int(0.95 + raw.descent());
  const int leading = int(0.95 + raw.descent() + raw.leading()) - descent;
  return ascent() + descent + leading;
}

int CaptionMeasure::width(const QString& text) const {
  int width = 0;
  for (QChar c : text) width += letter(c);
  return width;
}

QString clippedCaption(const QString& caption, const CaptionMeasure& measure, int width) {
  // The letters shown, and which of them is the access key's.
  QString shown;
  qsizetype key = -1;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 >= caption.size()) continue;
      ++i;
      if (caption[i] != '&' && key < 0) key = shown.size();
    }
    shown += caption[i];
  }
  if (measure.width(shown) <= width) return caption;
  const QString dots = QStringLiteral("...");
  const int room = width - measure.width(dots);
  if (room <= 0) return dots;
  qsizetype kept = 0;
  for (int used = 0; kept < shown.size(); ++kept) {
    used += measure.letter(shown[kept]);
    if (used > room) break;
  }
  QString out;
  for (qsizetype i = 0; i < kept; ++i) {
    if (i == key) out += '&';
    out += shown[i] == '&' ? QStringLiteral("&&") : QString(shown[i]);
  }
  return out + dots;
}

std::vector<std::pair<qsizetype, qsizetype>> wrappedLines(const QString& text, const CaptionMeasure& measure, int width) {
  std::vector<std::pair<qsizetype, qsizetype>> lines;
  const qsizetype n = text.size();
  auto add = [&](qsizetype start, qsizetype end) {
    while (end > start && text[end - 1] == ' ') --end;
    lines.emplace_back(start, end - start);
  };
  qsizetype at = 0;
  for (;;) {
    qsizetype end = at, lastSpace = -1;
    int used = 0;
    for (; end < n && text[end] != '\n' && text[end] != '\r'; ++end) {
      const int w = measure.letter(text[end]);
      if (text[end] == ' ')
        lastSpace = end;
      else if (used + w > width && end > at)
        break;
      used += w;
    }
    if (end >= n || text[end] == '\n' || text[end] == '\r') {
      add(at, end);
      if (end >= n) return lines;
      at = end + (text.mid(end, 2) == QStringLiteral("\r\n") ? 2 : 1);
      continue;
    }
    if (lastSpace > at) end = lastSpace;
    add(at, end);
    for (at = end; at < n && text[at] == ' ';) ++at;
    if (at >= n) return lines;
  }
}

PreviewControl::PreviewControl(QWidget* widget, std::map<std::string, Apply> properties)
    : widget_(widget), properties_(std::move(properties)) {}

PreviewControl::~PreviewControl() {
  if (widget_) widget_->deleteLater();
}

int32_t PreviewControl::getGeometry(std::string_view name) {
  if (name == "Left") return left_;
  if (name == "Top") return top_;
  if (name == "Width") return width_;
  if (name == "Height") return height_;
  return 0;
}

void PreviewControl::setGeometry(std::string_view name, int32_t value) {
  if (name == "Left") left_ = value;
  if (name == "Top") top_ = value;
  if (name == "Width") width_ = std::max(0, value);
  if (name == "Height") height_ = std::max(0, value);
  if (widget_) widget_->resize(width_, height_);
}

bool PreviewControl::setProperty(std::string_view name, std::string_view value) {
  auto found = properties_.find(std::string(name));
  if (found == properties_.end() || !widget_) return false;
  if (!found->second(widget_, std::string(value))) return false;
  values_[found->first] = std::string(value);
  return true;
}

bool PreviewControl::getProperty(std::string_view name, std::string& value) {
  if (!knows(name)) return false;
  auto found = values_.find(std::string(name));
  value = found == values_.end() ? std::string() : found->second;
  return true;
}

bool PreviewControl::render(QPainter& painter, const QPoint& at) {
  if (!widget_ || width_ <= 0 || height_ <= 0) return false;
  widget_->ensurePolished();
  // A control sized by its content (a label with AutoSize) shows at that size, as it runs.
  widget_->resize(widget_->property(kFitsTextProperty).toBool() ? widget_->sizeHint() : QSize(width_, height_));
  // A hidden widget lays out its children only when asked.
  if (QLayout* layout = widget_->layout()) layout->activate();
  // A preview is a window of its own, whose background is drawn unless it has none (a transparent label).
  QWidget::RenderFlags flags = QWidget::DrawChildren;
  if (!widget_->testAttribute(Qt::WA_NoSystemBackground)) flags |= QWidget::DrawWindowBackground;
  widget_->render(&painter, at, QRegion(), flags);
  return true;
}

namespace {

using Map = std::map<std::string, PreviewControl::Apply>;

bool toBool(const std::string& v) {
  std::string low = toLower(trim(v));
  if (low == "true") return true;
  if (low == "false" || low.empty()) return false;
  return leadingNumber(low) != 0;
}

// The widget property of a preview whose Text is a field's typed letters (a text box's, a spinner's number),
// which a disabled control writes in the look's blue-grey, not in the grey of its other letters.
constexpr const char* kFieldLettersProperty = "zantroFieldLetters";

// The colour a disabled control writes its letters in, whatever its ForeColor, as the running look does:
// grey, and a field's typed letters blue-grey; the style's for any other part.
QColor disabledColour(const QWidget* w, QPalette::ColorRole role) {
  if (role == QPalette::Text && w->property(kFieldLettersProperty).toBool()) return {0xB8, 0xCF, 0xE5};
  if (role == QPalette::WindowText || role == QPalette::ButtonText || role == QPalette::Text) return {0x99, 0x99, 0x99};
  return QApplication::palette(w).color(QPalette::Disabled, role);
}

void setColorRole(QWidget* w, QPalette::ColorRole role, const std::string& v) {
  QPalette p = w->palette();
  if (trim(v).empty()) {
    // No colour of its own: the style's, in each state. Taken from the widget's current colour it would be
    // the greyed one whenever the control is made while the window is disabled (a project loading), and
    // kept for good.
    const QPalette own = QApplication::palette(w);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
      p.setColor(g, role, own.color(g, role));
    p.setColor(QPalette::Disabled, role, disabledColour(w, role));
  } else {
    p.setColor(role, oleColorOf(v, p.color(QPalette::Active, role)));
  }
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

// A ForeColor in the roles a kind writes its letters in; a disabled control writes in the look's grey
// whatever its ForeColor, as it runs.
void textColour(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, const std::string& v) {
  QPalette p = w->palette();
  const QPalette own = QApplication::palette(w);
  for (QPalette::ColorRole role : roles) {
    if (trim(v).empty()) {
      for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        p.setColor(g, role, own.color(g, role));
    } else {
      p.setColor(role, oleColorOf(v, p.color(QPalette::Active, role)));
    }
    p.setColor(QPalette::Disabled, role, disabledColour(w, role));
  }
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

// A size in points as the running program gives it: at 96 pixels an inch, whatever the screen's own.
void setPoints(QFont& f, double points, const QWidget* w) {
  const int dpi = w ? w->logicalDpiY() : 0;
  f.setPointSizeF(points * 96.0 / (dpi > 0 ? dpi : 96));
}

int number(const std::string& v) { return static_cast<int>(leadingNumber(v)); }

// A whole-number property of a widget kind; empty, it is the kind's default, as a control runs that was
// given none.
template <class W>
void whole(Map& m, const char* name, void (W::*set)(int), int byDefault) {
  m[name] = [set, byDefault](QWidget* w, const std::string& v) {
    auto* typed = qobject_cast<W*>(w);
    if (!typed) return false;
    (typed->*set)(trim(v).empty() ? byDefault : number(v));
    return true;
  };
}

// The widget property that holds a designed Value that stands in a range (a slider's, a progress bar's): kept
// as written, and put back into the range each time Min or Max changes, whatever order the form holds the
// three in, as the program sets the Value after them.
constexpr const char* kDesignedValueProperty = "zantroDesignedValue";

int designedValueOr(const QWidget* w, int current) {
  const QVariant held = w->property(kDesignedValueProperty);
  return held.isValid() ? held.toInt() : current;
}

void holdDesignedValue(QWidget* w, const std::string& v) {
  w->setProperty(kDesignedValueProperty, trim(v).empty() ? QVariant() : QVariant(number(v)));
}

// The BackColor of a kind whose colour is that of its field alone (a text box's, a spinner's without its
// arrows): the frame round it and the arrows keep the look's colours, as they run.
bool fieldColour(QWidget* w, const std::string& v) {
  setColorRole(w, QPalette::Base, v);
  return true;
}

// The BackColor of a check box or option button: the ground round its box, not the box it is checked in.
bool groundColour(QWidget* w, const std::string& v) {
  setColorRole(w, QPalette::Window, v);
  setColorRole(w, QPalette::Button, v);
  return true;
}

// Properties every kind shares: colours, font and the enabled state.
Map common() {
  Map m;
  m["BackColor"] = [](QWidget* w, const std::string& v) {
    setColorRole(w, QPalette::Window, v);
    setColorRole(w, QPalette::Base, v);
    setColorRole(w, QPalette::Button, v);
    return true;
  };
  m["ForeColor"] = [](QWidget* w, const std::string& v) {
    textColour(w, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, v);
    return true;
  };
  // An empty name or size is the default font's, as a control without a font of its own runs.
  m["FontName"] = [](QWidget* w, const std::string& v) {
    QFont f = w->font();
    f.setFamily(trim(v).empty() ? defaultControlFont().family() : QString::fromStdString(v));
    w->setFont(f);
    return true;
  };
  m["FontSize"] = [](QWidget* w, const std::string& v) {
    const double size = trim(v).empty() ? kDefaultFontPoints : readPropertyNumber(v);
    if (size <= 0 || size > 500) return false;
    QFont f = w->font();
    setPoints(f, size, w);
    w->setFont(f);
    return true;
  };
  // The style flags of the font.
  auto flag = [](void (QFont::*set)(bool)) {
    return [set](QWidget* w, const std::string& v) {
      QFont f = w->font();
      (f.*set)(toBool(v));
      w->setFont(f);
      return true;
    };
  };
  m["FontBold"] = flag(&QFont::setBold);
  m["FontItalic"] = flag(&QFont::setItalic);
  m["FontUnderline"] = flag(&QFont::setUnderline);
  m["FontStrikethru"] = flag(&QFont::setStrikeOut);
  m["Enabled"] = [](QWidget* w, const std::string& v) {
    w->setEnabled(toBool(v));
    return true;
  };
  return m;
}

template <class W, class F>
void text(Map& m, const char* name, F setter) {
  m[name] = [setter](QWidget* w, const std::string& v) {
    auto* typed = qobject_cast<W*>(w);
    if (!typed) return false;
    setter(typed, QString::fromStdString(v));
    return true;
  };
}

// A frame's colours: the widget's properties BackColor and ForeColor (as "#rrggbb") where it has its own.
void frameStyle(QWidget* frame) { frame->update(); }

// A frame as the running look's titled border draws it: its ground in its BackColor (the look's grey without
// one); its line, one pixel of the look's light blue-grey 2 pixels inside, running through the middle of the
// title's line at the top, where the title breaks it 2 pixels before and after; the title 7 pixels in, cut
// short with "..." where it is wider than the frame leaves it (7 pixels a side), in the ForeColor (grey when
// disabled).
class PreviewFrame : public QGroupBox {
 public:
  void setCaption(const QString& caption) {
    caption_ = caption;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QString back = property("BackColor").toString(), fore = property("ForeColor").toString();
    const int w = width(), h = height();
    p.fillRect(rect(), back.isEmpty() ? palette().color(QPalette::Window) : QColor(back));
    const CaptionMeasure measure(this);
    const QString shown = shownCaption(caption_);
    constexpr int kEdge = 2, kTextInset = 5, kTextSpacing = 2;
    if (shown.isEmpty()) {
      p.setPen(kLine);
      p.drawRect(kEdge, kEdge, w - 2 * kEdge - 1, h - 2 * kEdge - 1);
      return;
    }
    const int titleHeight = measure.lineHeight();
    int lineY = kEdge, lineH = h - 2 * kEdge;
    // Where the title's line would put the line's top: the line's own inset of one pixel counts half, none.
    const int top = kEdge - titleHeight / 2;
    if (top < kEdge) {
      lineY -= top;
      lineH += top;
    }
    const int titleY = top < kEdge ? 0 : top;
    const int titleX = kEdge + kTextInset;
    const int titleW = std::min(w - 2 * (kEdge + kTextInset), measure.width(shown));
    p.save();
    QRegion around(QRect(kEdge, 0, w - 2 * kEdge, h));
    around -= QRegion(QRect(titleX - kTextSpacing, titleY, std::max(0, titleW) + 2 * kTextSpacing, titleHeight));
    p.setClipRegion(around);
    p.setPen(kLine);
    if (lineH > 0) p.drawRect(kEdge, lineY, w - 2 * kEdge - 1, lineH - 1);
    p.restore();
    if (titleW <= 0) return;
    p.setClipRect(QRect(titleX, titleY, titleW, titleHeight));
    p.setFont(font());
    p.setPen(!isEnabled() ? QColor(0x99, 0x99, 0x99) : fore.isEmpty() ? palette().color(QPalette::WindowText) : QColor(fore));
    const QString title = clippedCaption(QString(shown).replace("&", "&&"), measure, titleW);
    const QFontMetrics metrics(font());
    p.drawText(QRect(titleX, titleY + measure.ascent() - metrics.ascent(), titleW * 2 + 20, metrics.height()),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, title);
  }

 private:
  static inline const QColor kLine{0xB8, 0xCF, 0xE5};
  QString caption_;
};

// A password box's letters as the running one hides them: each as the first character of its
// PasswordChar, or, without one, as the look's black circle (the preview's own password echo).
void hideLetters(QLineEdit* box) {
  const QString text = box->property("Text").toString(), hiding = box->property("PasswordChar").toString();
  if (hiding.isEmpty()) {
    box->setEchoMode(QLineEdit::Password);
    box->setText(text);
    box->setCursorPosition(0);
    return;
  }
  box->setEchoMode(QLineEdit::Normal);
  box->setText(QString(text.size(), hiding[0]));
  box->setCursorPosition(0);
}

// A plain panel with a sunken border (none with BorderStyle 0), as a picture box runs, for the kinds
// without a closer Qt widget.
class Panel : public QFrame {
 public:
  Panel() {
    setFrameStyle(QFrame::NoFrame);
    setBorder(true);
  }
  void setBorder(bool sunken) {
    sunken_ = sunken;
    setContentsMargins(sunken ? 2 : 0, sunken ? 2 : 0, sunken ? 2 : 0, sunken ? 2 : 0);
    update();
  }
  void setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    QPainter painter(this);
    if (sunken_) paintSunkenBorder(painter);
    if (picture_.isNull()) return;
    painter.drawPixmap(contentsRect().topLeft(), picture_);
  }

 private:
  // Two lines each side in shades of the ground, darker above and to the left, as the running box's
  // lowered bevel derives them from its BackColor (a shade is 0.7 of the colour, or the colour over 0.7).
  void paintSunkenBorder(QPainter& painter) {
    const QColor ground = palette().color(QPalette::Window);
    auto darker = [](const QColor& c) { return QColor(int(c.red() * 0.7), int(c.green() * 0.7), int(c.blue() * 0.7)); };
    auto brighter = [](const QColor& c) {
      int r = c.red(), g = c.green(), b = c.blue();
      if (r == 0 && g == 0 && b == 0) return QColor(3, 3, 3);
      auto up = [](int v) { return std::min(int((v > 0 && v < 3 ? 3 : v) / 0.7), 255); };
      return QColor(up(r), up(g), up(b));
    };
    const int w = width(), h = height();
    painter.setPen(darker(ground));
    painter.drawLine(0, 0, 0, h - 1);
    painter.drawLine(1, 0, w - 1, 0);
    painter.setPen(darker(darker(ground)));
    painter.drawLine(1, 1, 1, h - 2);
    painter.drawLine(2, 1, w - 2, 1);
    painter.setPen(brighter(brighter(ground)));
    painter.drawLine(1, h - 1, w - 1, h - 1);
    painter.drawLine(w - 1, 1, w - 1, h - 2);
    painter.setPen(brighter(ground));
    painter.drawLine(2, h - 2, w - 2, h - 2);
    painter.drawLine(w - 2, 2, w - 2, h - 3);
  }

  bool sunken_ = true;
  QPixmap picture_;
};

// A label as the running one draws it: with BorderStyle 1 a grey line of one pixel round it, the text
// inside it; with AutoSize the size of its text on one line, whatever the designed box. A caption wider
// than the label shows in lines from the top, broken as classic breaks it (wrappedLines).
class PreviewLabel : public QLabel {
 public:
  void setBorder(bool line) {
    border_ = line;
    setContentsMargins(line ? 1 : 0, line ? 1 : 0, line ? 1 : 0, line ? 1 : 0);
    update();
  }
  void setAutoSize(bool fit) {
    autoSize_ = fit;
    setProperty(kFitsTextProperty, fit);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (autoSize_ || !paintWrapped()) QLabel::paintEvent(e);
    if (!border_) return;
    QPainter painter(this);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  // Draws a caption wider than the label line by line; false when it fits on one line, which the label
  // draws itself.
  bool paintWrapped() {
    QString shown;
    qsizetype key = -1;
    const QString caption = text();
    for (qsizetype i = 0; i < caption.size(); ++i) {
      if (caption[i] == '&') {
        if (i + 1 >= caption.size()) continue;
        ++i;
        if (caption[i] != '&' && caption[i] != ' ' && key < 0) key = shown.size();
      }
      shown += caption[i];
    }
    const CaptionMeasure measure(this);
    const QRect room = contentsRect();
    if (measure.width(shown) <= room.width()) return false;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    int top = room.top();
    for (const auto& [start, length] : wrappedLines(shown, measure, room.width())) {
      if (top >= height()) break;
      QString line;
      for (qsizetype i = start; i < start + length; ++i) {
        if (i == key) line += '&';
        line += shown[i] == '&' ? QStringLiteral("&&") : QString(shown[i]);
      }
      const int width = measure.width(shown.mid(start, length));
      const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
      const int x = room.left() + (h & Qt::AlignRight ? room.width() - width : h & Qt::AlignHCenter ? (room.width() - width) / 2 : 0);
      // On the baseline the running label writes it on: its ascent below the line's top.
      const QFontMetrics metrics(font());
      painter.drawText(QRect(x, top + measure.ascent() - metrics.ascent(), std::max(width, room.width()) * 2,
                             metrics.height()),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, line);
      top += measure.lineHeight();
    }
    return true;
  }

  bool border_ = false;
  bool autoSize_ = false;
};

// The look's grey-blue line round a button, a split pane's panes and a grid's cells.
const QColor kLookLine(0x7A, 0x8A, 0x99);

// A colour property held by the widget, invalid without one ("" in the grid).
QColor heldColour(const QWidget* w, const char* name) { return w->property(name).value<QColor>(); }

void holdColour(QWidget* w, const char* name, const std::string& v) {
  w->setProperty(name, trim(v).empty() ? QVariant() : QVariant(oleColorOf(v, QColor())));
  w->update();
}

// The running look's grey of a disabled control's lines (and letters).
const QColor kLookDisabledLine(0x99, 0x99, 0x99);

// The running look's shaded face of a push button, from top to bottom: from a light blue-grey up to white
// over the first three tenths, back over as many pixels, then down to a darker blue-grey.
void paintLookFace(QPainter& p, const QRect& place) {
  const QColor light(0xDD, 0xE8, 0xF3), dark(0xB8, 0xCF, 0xE5), white(Qt::white);
  const int top = place.top(), height = place.height(), rise = height * 3 / 10;
  auto band = [&](int from, int to, const QColor& a, const QColor& b) {
    if (to <= from) return;
    QLinearGradient shade(0, from, 0, to);
    shade.setColorAt(0, a);
    shade.setColorAt(1, b);
    p.fillRect(QRect(place.left(), from, place.width(), to - from), shade);
  };
  band(top, top + rise, light, white);
  band(top + rise, top + 2 * rise, white, light);
  band(top + 2 * rise, top + height, light, dark);
}

// A push or toggle button as the running one draws it with a BackColor of its own: its face flat in that
// colour inside a line of the look's grey-blue, pressed dimmed by a third of grey; without one, in the
// look's shaded face (flat grey when disabled), a pressed toggle button in the look's select colour. The default button (Default True, which Enter presses) has its line twice; disabled,
// the lines are grey.
class PreviewButton : public QPushButton {
  // The running button's border leaves its caption all but 3 pixels a side; a caption wider is cut short
  // with "..." as the look does.
  static constexpr int kTextInset = 3;

 protected:
  void paintEvent(QPaintEvent* e) override {
    const QColor face = heldColour(this, "BackColor");
    // Pressed, a toggle button without a BackColor shows the look's select colour, flat.
    const QColor select(0xB8, 0xCF, 0xE5);
    const bool pressedInTheLook = !face.isValid() && isCheckable() && isChecked();
    QPainter painter(this);
    if (pressedInTheLook)
      painter.fillRect(rect(), select);
    else if (!face.isValid())
      isEnabled() ? paintLookFace(painter, rect()) : painter.fillRect(rect(), QColor(0xEE, 0xEE, 0xEE));
    else
      painter.fillRect(rect(), isChecked() ? QColor((face.red() * 2 + 184) / 3, (face.green() * 2 + 184) / 3,
                                                    (face.blue() * 2 + 184) / 3)
                                           : face);
    painter.setPen(isEnabled() ? kLookLine : kLookDisabledLine);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (isDefault()) painter.drawRect(rect().adjusted(1, 1, -2, -2));
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_HasFocus);
    option.text = clippedCaption(option.text, CaptionMeasure(this), width() - 2 * kTextInset);
    // Pressed and disabled, the look writes the caption in the button's BackColor, the look's grey without one.
    if (isChecked() && !isEnabled())
      option.palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                              pressedInTheLook ? QColor(0xEE, 0xEE, 0xEE) : face);
    style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, this);
  }
};

// What the running look leaves beside the caption of a check box or option button: its box of 13 pixels
// between 4 pixels before and 4 after it, and 2 after the caption.
constexpr int kBoxedCaptionMargins = 4 + 13 + 4 + 2;

// An option button as the running look draws it: its circle of 12 pixels 4 from the left, in the middle of
// the height, shaded inside a grey-blue line, the caption 4 pixels after the circle's room of 13, cut short
// with "..." where it is wider than its room; chosen, a dark dot in the middle. Disabled, the circle is not
// filled and its line and dot are the light blue-grey.
class PreviewRadioButton : public QRadioButton {
 protected:
  void paintEvent(QPaintEvent*) override {
    constexpr int kCircle = 12, kLeft = 4;
    // Each row of the circle: where its line starts, and the shade inside it.
    static const struct {
      int inset;
      QRgb shade;
    } kRows[kCircle] = {{4, 0}, {2, 0xE3ECF5}, {1, 0xEEF4F9}, {1, 0xF9FBFD}, {0, 0xF9FBFD}, {0, 0xEEF4F9},
                        {0, 0xE3ECF5}, {0, 0xD9E5F1}, {1, 0xCFDFEE}, {1, 0xC6D9EA}, {2, 0xBDD2E7}, {4, 0}};
    QPainter p(this);
    const int top = (height() - kCircle) / 2;
    const bool enabled = isEnabled();
    const QColor line = enabled ? kLookLine : kLookDisabledLine;
    // Disabled, the inside is flat grey, a pixel clear of the line on the rows where the line turns or runs
    // upright, and nothing on the rows next to the top and the bottom.
    static const int kDisabledGap[kCircle] = {0, -1, 1, 0, 1, 1, 1, 1, 0, 1, -1, 0};
    for (int row = 0; row < kCircle; ++row) {
      const int inset = kRows[row].inset, y = top + row;
      if (row == 0 || row == kCircle - 1) {
        p.fillRect(kLeft + inset, y, kCircle - 2 * inset, 1, line);
        continue;
      }
      // The ends of the row: two pixels of line where the circle turns, one where it runs upright.
      const int ends = inset == 2 ? 2 : 1;
      p.fillRect(kLeft + inset, y, ends, 1, line);
      p.fillRect(kLeft + kCircle - inset - ends, y, ends, 1, line);
      const int from = kLeft + inset + ends, span = kCircle - 2 * (inset + ends);
      if (enabled)
        p.fillRect(from, y, span, 1, QColor(kRows[row].shade));
      else if (kDisabledGap[row] >= 0)
        p.fillRect(from + kDisabledGap[row], y, span - 2 * kDisabledGap[row], 1, QColor(0xEE, 0xEE, 0xEE));
    }
    if (isChecked()) {
      const QColor dot = enabled ? QColor(0x33, 0x33, 0x33) : line;
      p.fillRect(kLeft + 4, top + 3, 4, 6, dot);
      p.fillRect(kLeft + 3, top + 4, 6, 4, dot);
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    option.rect = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    option.rect.setLeft(kLeft + 13 + 4);
    option.text = clippedCaption(option.text, CaptionMeasure(this), width() - kBoxedCaptionMargins);
    style()->drawControl(QStyle::CE_RadioButtonLabel, &option, &p, this);
  }
};

// A check box of Value 2 (vbGrayed): checked, under a veil of half grey.
constexpr const char* kGreyedProperty = "zantroGreyed";
const QColor kGreyedVeil(0xC0, 0xC0, 0xC0, 0x80);

// A check box as the running look draws it: its box of 13 pixels 4 from the left, in the middle of the
// height inside the margins of 4, shaded inside a grey-blue line, and the caption 4 pixels after it. The
// mark is the look's near-black whatever the ForeColor, which colours the caption alone; disabled, the box
// is not filled and its line and mark are the grey-blue.
class PreviewCheckBox : public QCheckBox {
 protected:
  void paintEvent(QPaintEvent*) override {
    constexpr int kBox = 13, kLeft = 4;
    // The rows of the box's shading inside its line, which the look draws alike at this size.
    static const QRgb kRows[kBox - 2] = {0xEEF4F9, 0xF9FBFD, 0xF9FBFD, 0xEEF4F9, 0xE3ECF5, 0xDAE6F2,
                                         0xD5E3F0, 0xD0DFEE, 0xCBDCEC, 0xC5D8EA, 0xC0D5E8};
    QPainter p(this);
    const int top = 4 + (height() - 8) / 2 - kBox / 2;
    const bool enabled = isEnabled();
    if (enabled)
      for (int row = 0; row < kBox - 2; ++row) p.fillRect(kLeft + 1, top + 1 + row, kBox - 2, 1, QColor(kRows[row]));
    p.setPen(kLookLine);
    p.setBrush(Qt::NoBrush);
    p.drawRect(kLeft, top, kBox - 1, kBox - 1);
    if (isChecked()) {
      const QColor mark = enabled ? QColor(0x33, 0x33, 0x33) : kLookLine;
      p.fillRect(kLeft + 3, top + 5, 2, kBox - 8, mark);
      p.setPen(mark);
      p.drawLine(kLeft + kBox - 4, top + 3, kLeft + 5, top + kBox - 6);
      p.drawLine(kLeft + kBox - 4, top + 4, kLeft + 5, top + kBox - 5);
      // Greyed (Value 2): the inside of the box, mark and all, under a veil of grey, as the running box.
      if (property(kGreyedProperty).toBool()) p.fillRect(kLeft + 1, top + 1, kBox - 2, kBox - 2, kGreyedVeil);
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    option.rect = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    option.rect.setLeft(kLeft + kBox + 4);
    option.text = clippedCaption(option.text, CaptionMeasure(this), width() - kBoxedCaptionMargins);
    style()->drawControl(QStyle::CE_CheckBoxLabel, &option, &p, this);
  }
};

// A progress bar as the running look draws it: a grey-blue line round its groove (the BackColor, else the
// look's grey), filled from the left in its ForeColor (else the look's blue-grey) for the share its Value
// has come from Min to Max, with a darker line along the top and the left of the filled part and a light
// one along the rest. Disabled it looks the same.
class PreviewProgressBar : public QProgressBar {
 public:
  // Min, Max and Value as the running bar takes them, in any order: a new end takes the other end and the
  // Value with it where they fall outside, a Value is kept between Min and Max.
  void setEnds(int low, int high, int at) {
    high = std::max(high, low);
    at = std::clamp(at, low, high);
    // The range first: the bar forgets a Value outside the range it has.
    setRange(low, high);
    setValue(at);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const int width = this->width(), height = this->height();
    if (width < 2 || height < 2) return;
    QPainter p(this);
    const QColor ground = heldColour(this, "BackColor"), bar = heldColour(this, "ForeColor");
    p.fillRect(rect(), ground.isValid() ? ground : QColor(0xEE, 0xEE, 0xEE));
    const int inner = width - 2, range = maximum() - minimum();
    const int filled =
        range == 0 ? 0 : int(std::lround(inner * (double(value()) - minimum()) / double(range)));
    p.fillRect(1, 1, filled, height - 2, bar.isValid() ? bar : QColor(0xA3, 0xB8, 0xCC));
    const QColor light(0xB8, 0xCF, 0xE5), darker(0x63, 0x82, 0xBF);
    p.setPen(light);
    p.drawLine(1, 1, inner, 1);
    p.setPen(filled > 0 ? darker : light);
    if (filled > 0) p.drawLine(1, 1, filled, 1);
    p.drawLine(1, 1, 1, height - 2);
    p.setPen(kLookLine);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, width - 1, height - 1);
  }
};

// A scroll bar as the running look draws it: arrow buttons of 17 pixels at its ends, a thumb as long as an
// arrow that goes from end to end of the groove as the Value goes from Min to Max, in the look's colours
// whatever the bar's own; a BackColor of its own fills the groove alone. Drawn along x; a vertical bar is drawn
// mirrored across the diagonal.
class PreviewScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;
  // The Value designed, kept in the range as Min and Max change; none when the form gives it none.
  std::optional<int> designedValue;
  // Min and Max as designed. As in classic Visual Basic Min may lie above Max: the Value then falls from the
  // left (top) end to the other, the bar's range runs from the lower to the higher and the place of the
  // Value is mirrored, as the running bar does.
  int designedMin = 0, designedMax = 100;
  void placeValue() {
    const int low = std::min(designedMin, designedMax), high = std::max(designedMin, designedMax);
    setRange(low, high);
    const int v = std::clamp(designedValue.value_or(0), low, high);
    setValue(designedMin > designedMax ? designedMin + designedMax - v : v);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QColor dark = kLookLine, shadow(0xB8, 0xCF, 0xE5), face(0xEE, 0xEE, 0xEE), arrow(0x33, 0x33, 0x33),
                 thumbLine(0x63, 0x82, 0xBF), white(Qt::white);
    const bool vertical = orientation() == Qt::Vertical;
    const int length = vertical ? height() : width(), thick = vertical ? width() : height();
    if (length <= 0 || thick <= 1) return;
    QPainter p(this);
    if (vertical) p.setTransform(QTransform(0, 1, 1, 0, 0, 0));
    auto line = [&p](const QColor& c, int x1, int y1, int x2, int y2) {
      p.setPen(c);
      p.drawLine(x1, y1, x2, y2);
    };
    const QColor groove = heldColour(this, "BackColor");
    p.fillRect(0, 0, length, thick, groove.isValid() ? groove : face);
    const int button = std::min(17, length / 2);
    if (!isEnabled()) {
      // Disabled: no thumb, the lines and arrows in the light blue-grey.
      p.setPen(shadow);
      p.setBrush(Qt::NoBrush);
      p.drawRect(0, 0, length - 1, thick - 1);
      for (int at : {0, length - button}) {
        const int right = at == 0 ? button - 2 : length - 1;
        p.fillRect(at + 1, 1, right - at - 1, thick - 2, face);
        line(shadow, at, 0, at, thick - 1);
        line(shadow, right, 0, right, thick - 1);
        const int top = (thick - 8) / 2 + 1;
        for (int row = 0; row < 8; ++row) {
          const int width = row < 4 ? row + 1 : 8 - row;
          if (at == 0)
            line(shadow, 10 - width, top + row, 9, top + row);
          else
            line(shadow, at + 6, top + row, at + 5 + width, top + row);
        }
      }
      return;
    }
    line(dark, 0, 0, length - 1, 0);
    line(shadow, 0, 1, length - 1, 1);
    line(dark, 0, thick - 2, length - 1, thick - 2);
    line(shadow, 0, thick - 1, length - 1, thick - 1);
    // The buttons, each with its arrow of 8 pixels pointing out.
    for (int at : {0, length - button}) {
      p.fillRect(at, 0, button, thick, face);
      line(dark, at, 0, at + button - 2, 0);
      line(dark, at, 0, at, thick - 2);
      line(dark, at + button - 2, 0, at + button - 2, thick - 2);
      line(dark, at, thick - 2, at + button - 2, thick - 2);
      line(white, at + 1, 1, at + button - 3, 1);
      line(white, at + 1, 1, at + 1, thick - 3);
      line(white, at + button - 1, 1, at + button - 1, thick - 1);
      line(white, at + 1, thick - 1, at + button - 1, thick - 1);
      const int top = (thick - 8) / 2 + 1;
      for (int row = 0; row < 8; ++row) {
        const int width = row < 4 ? row + 1 : 8 - row;
        if (at == 0)
          line(arrow, 10 - width, top + row, 9, top + row);
        else
          line(arrow, at + 6, top + row, at + 5 + width, top + row);
      }
    }
    // The thumb, with its three grip lines.
    const int track = length - 2 * button;
    const int range = std::max(1, maximum() - minimum());
    const int thumb = std::min(track, 17);
    const int room = std::max(0, track - thumb);
    const int x = button - 2 + int(int64_t(std::clamp(value() - minimum(), 0, range)) * room / range);
    if (track <= 0) return;
    QLinearGradient shade(0, 2, 0, thick - 3);
    shade.setColorAt(0, QColor(0xE1, 0xEB, 0xF5));
    shade.setColorAt(0.15, QColor(0xF2, 0xF6, 0xFB));
    shade.setColorAt(0.45, QColor(0xEA, 0xF1, 0xF8));
    shade.setColorAt(1, QColor(0xC1, 0xD5, 0xE9));
    p.fillRect(x + 1, 1, thumb - 2, thick - 3, shade);
    line(shadow, x + 1, 1, x + thumb - 2, 1);
    line(shadow, x + 1, 1, x + 1, thick - 3);
    line(shadow, x + thumb, 1, x + thumb, thick - 1);
    p.setPen(thumbLine);
    p.setBrush(Qt::NoBrush);
    p.drawRect(x, 0, thumb - 1, thick - 2);
    const int middle = x + thumb / 2;
    for (int grip : {middle - 2, middle, middle + 2}) {
      line(thumbLine, grip, 4, grip, thick - 5);
      line(white, grip + 1, 5, grip + 1, thick - 4);
    }
  }
};

// The frame of a text field as the running look draws it round a text box or a spinner: a dark line with
// a white one inside it to the lower right; disabled, one line of the look's light blue-grey.
void paintFieldFrame(QPainter& p, const QWidget* w) {
  const int width = w->width(), height = w->height();
  p.setBrush(Qt::NoBrush);
  if (!w->isEnabled()) {
    p.setPen(w->palette().color(QPalette::Disabled, QPalette::Base));
    p.drawRect(1, 1, width - 3, height - 3);
    p.setPen(QColor(0xB8, 0xCF, 0xE5));
    p.drawRect(0, 0, width - 1, height - 1);
    return;
  }
  p.setPen(Qt::white);
  p.drawRect(1, 1, width - 2, height - 2);
  p.setPen(kLookLine);
  p.drawRect(0, 0, width - 2, height - 2);
  p.setPen(QColor(0xEE, 0xEE, 0xEE));
  p.drawLine(0, height - 1, 1, height - 2);
  p.drawLine(width - 1, 0, width - 2, 1);
}

// A text or password box in the running look's frame.
class PreviewLineEdit : public QLineEdit {
 protected:
  void paintEvent(QPaintEvent* e) override {
    QLineEdit::paintEvent(e);
    QPainter p(this);
    paintFieldFrame(p, this);
  }
};

// A spinner as the running look draws it: its field in the text field's frame, the two arrow buttons of 16
// pixels at its right, each half its height, flat in the look's grey with a small arrow; disabled, their
// frames grey and their arrows light, with a white shadow.
class PreviewSpinBox : public QSpinBox {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int width = this->width(), height = this->height(), button = 16;
    p.fillRect(rect(), palette().color(QPalette::Base));
    paintFieldFrame(p, this);
    const bool enabled = isEnabled();
    const QColor face(0xEE, 0xEE, 0xEE), light(0xB8, 0xCF, 0xE5);
    const auto line = [&p](const QColor& c, int x1, int y1, int x2, int y2) {
      p.setPen(c);
      p.drawLine(x1, y1, x2, y2);
    };
    for (int half = 0; half < 2; ++half) {
      const int x = width - button, y = half == 0 ? 0 : height / 2, h = half == 0 ? height / 2 : height - height / 2;
      p.fillRect(x, y, button, h, face);
      p.setPen(enabled ? kLookLine : QColor(0x99, 0x99, 0x99));
      p.drawRect(x, y, button - 1, h - 1);
      const int size = std::max(2, std::min((h - 4) / 3, (button - 4) / 3));
      const int ax = x + (button - size) / 2, ay = y + (h - size) / 2, mid = size / 2 - 1;
      const QColor arrow = enabled ? kLookLine : light;
      if (half == 0) {
        for (int i = 0; i < size; ++i) line(arrow, ax + mid - i, ay + i, ax + mid + i, ay + i);
        if (!enabled) line(Qt::white, ax + mid - size + 2, ay + size, ax + mid + size, ay + size);
      } else {
        if (!enabled)
          for (int i = size - 1, j = 0; i >= 0; --i, ++j) line(Qt::white, ax + 1 + mid - i, ay + 1 + j, ax + 1 + mid + i, ay + 1 + j);
        for (int i = size - 1, j = 0; i >= 0; --i, ++j) line(arrow, ax + mid - i, ay + j, ax + mid + i, ay + j);
      }
    }
  }
};

// A rich text box as the running pane lays out its text: wrapped at the words while its view is as wide as
// the widest word, else not wrapped at all, each paragraph on one line that scrolls sideways; a word is
// never broken.
class PreviewRichText : public QTextEdit {
  // The running pane's scroll bars: the look's, 17 pixels thick.
  class Bar : public PreviewScrollBar {
   public:
    using PreviewScrollBar::PreviewScrollBar;
    QSize sizeHint() const override { return orientation() == Qt::Vertical ? QSize(17, 34) : QSize(34, 17); }
  };

 public:
  PreviewRichText() {
    setWordWrapMode(QTextOption::WordWrap);
    // The running pane's text stands 3 pixels in.
    document()->setDocumentMargin(3);
    setVerticalScrollBar(new Bar(Qt::Vertical));
    setHorizontalScrollBar(new Bar(Qt::Horizontal));
  }
  void fitWrap() {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& word : toPlainText().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
      widest = std::max(widest, metrics.horizontalAdvance(word));
    const int needed = widest + 2 * int(document()->documentMargin());
    const LineWrapMode mode = viewport()->width() >= needed ? WidgetWidth : NoWrap;
    if (mode != lineWrapMode()) setLineWrapMode(mode);
    // The running pane shows its text from the top left, however little of it fits.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QTextEdit::resizeEvent(e);
    fitWrap();
  }
};

// A tab strip as the running look draws it: with no tabs, a box in the window's grey; else a row of tabs
// along the top, 2 pixels in, each as wide as its caption (by the caption's measure) and 21 pixels, one
// line high and 3; the first chosen, in the look's light blue with a white line inside its dark blue one,
// the others grey in a grey-blue line, each with its top left corner cut; under them the box, framed in the
// dark blue with a band of the light blue round its grey inside.
class PreviewTabs : public QWidget {
 public:
  void setTabs(int tabs) {
    tabs_ = tabs;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QColor grey(0xEE, 0xEE, 0xEE), chosen(0xC8, 0xDD, 0xF2), dark(0x63, 0x82, 0xBF), line(0x7A, 0x8A, 0x99);
    const int w = width(), h = height();
    if (tabs_ == 0) {
      // Without tabs, a box in its BackColor or the window's.
      p.fillRect(rect(), palette().color(QPalette::Window));
      return;
    }
    const CaptionMeasure measure(this);
    const int tabHeight = measure.lineHeight() + 3, top = 2, body = top + tabHeight;
    // The box: dark blue above and to the left, grey-blue below and to the right.
    p.fillRect(0, body, w, h - body, chosen);
    p.fillRect(2, body + 4, w - 5, h - body - 7, grey);
    p.setPen(dark);
    p.drawLine(0, body, w - 2, body);
    p.drawLine(0, body, 0, h - 2);
    p.setPen(line);
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, body, w - 1, h - 1);
    p.setPen(Qt::white);
    p.drawLine(1, body + 1, w - 2, body + 1);
    // The tabs, the first last so that it stands over the box's line.
    std::vector<QRect> places;
    for (int i = 0, x = 2; i < tabs_; ++i) {
      const int tabWidth = 21 + measure.width(QStringLiteral("Tab%1").arg(i + 1));
      places.emplace_back(x, top, tabWidth, tabHeight);
      x += tabWidth;
    }
    p.setFont(font());
    for (int i = tabs_ - 1; i >= 0; --i) {
      const QRect t = places[size_t(i)];
      const bool first = i == 0;
      const int cut = first ? 6 : 5, x = t.x(), y = t.y(), right = t.right(), bottom = body - 1;
      QPolygon face;
      face << QPoint(x, y + cut) << QPoint(x + cut, y) << QPoint(right, y) << QPoint(right, bottom) << QPoint(x, bottom);
      p.setPen(Qt::NoPen);
      p.setBrush(first ? chosen : grey);
      p.drawPolygon(face);
      p.setBrush(Qt::NoBrush);
      p.setPen(first ? dark : line);
      p.drawLine(x, y + cut, x + cut, y);
      p.drawLine(x + cut, y, right, y);
      p.drawLine(right, y, right, bottom - 1);
      if (first) {
        p.drawLine(x, y + cut, x, bottom);
        p.setPen(Qt::white);
        p.drawLine(x + 1, y + cut, x + cut, y + 1);
        p.drawLine(x + cut + 1, y + 1, right - 1, y + 1);
        p.drawLine(x + 1, y + cut, x + 1, bottom);
        // The chosen tab opens into the box.
        if (right - 1 >= x + 2) p.fillRect(x + 2, body, right - 1 - (x + 2) + 1, 2, chosen);
      }
      const QString caption = QStringLiteral("Tab%1").arg(i + 1);
      const int textX = x + (t.width() - measure.width(caption)) / 2;
      const int baseline = y + (t.height() - measure.lineHeight()) / 2 + measure.ascent() + 1;
      p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
      p.drawText(textX, baseline, caption);
    }
  }

 private:
  int tabs_ = 0;
};

// A combo box's field shows its Text from the start, as the running one shows the text it is made with.
void showText(QComboBox* combo) {
  combo->setEditText(combo->property("Text").toString());
  if (QLineEdit* field = combo->lineEdit()) field->setCursorPosition(0);
}

// A combo box whose field, when it is a list to choose from (Style 2) and has a BackColor of its own,
// shows that colour, as the running one does; the arrow keeps the look's colours.
class PreviewCombo : public QComboBox {
 protected:
  void paintEvent(QPaintEvent* e) override {
    QComboBox::paintEvent(e);
    const QColor field = heldColour(this, "BackColor");
    if (isEditable() || !field.isValid()) return;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QPainter painter(this);
    const QRect place = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.fillRect(place, field);
    // Disabled, the look paints the chosen item's place in its own grey, which leaves a line of the colour
    // above it and two below.
    if (!isEnabled()) painter.fillRect(place.adjusted(0, 1, 0, -2), QColor(0xEE, 0xEE, 0xEE));
    style()->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, this);
  }
};

// A slider as the running look draws it, along x: a track of 6 pixels with its thumb of 15 by 16 pointing
// down at the value, the ticks of its TickFrequency below in its ForeColor; disabled, the lines, the
// thumb's frame and the ticks in the look's blue-greys and the thumb flat.
class PreviewSlider : public QSlider {
 public:
  PreviewSlider() : QSlider(Qt::Horizontal) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    const bool enabled = isEnabled();
    const QColor dark(0x7A, 0x8A, 0x99), darkPrimary(0x63, 0x82, 0xBF), shadow(0xB8, 0xCF, 0xE5),
        shadowPrimary(0xA3, 0xB8, 0xCC), altTrack(0xD2, 0xE2, 0xEF), face(0xEE, 0xEE, 0xEE);
    QPainter p(this);
    const int thumbWidth = 15, thumbHeight = 16, buffer = thumbWidth / 2;
    const bool ticks = tickPosition() != NoTicks && tickInterval() > 0;
    const int tickLength = ticks ? 11 : 0;
    const int trackX = buffer, trackWidth = width() - 2 * buffer;
    const int trackY = (height() - (thumbHeight + tickLength) - 1) / 2;
    // Where a value stands, as the look places it: rounded, kept inside the track.
    const auto at = [&](int64_t value) {
      const double range = double(maximum()) - minimum();
      const double step = range > 0 ? trackWidth / range : 0;
      const int64_t x = trackX + int64_t(std::floor(step * (double(value) - minimum()) + 0.5));
      return int(std::clamp<int64_t>(x, trackX, trackX + trackWidth - 1));
    };
    const auto line = [&p](const QColor& c, int x1, int y1, int x2, int y2) {
      p.setPen(c);
      p.drawLine(x1, y1, x2, y2);
    };
    const int thumbX = at(value()) - buffer;
    // The track: 6 pixels high, 4 above the thumb's bottom.
    const int x = trackX, y = trackY + (thumbHeight - 1 - 4) - 5, w = trackWidth - 1, h = 6;
    const int middle = thumbX + buffer - x;
    p.setBrush(Qt::NoBrush);
    if (enabled) {
      if (middle > 0) {
        p.setPen(darkPrimary);
        p.drawRect(x, y, middle - 1, h - 1);
      }
      if (middle < w) {
        p.setPen(dark);
        p.drawRect(x + middle, y, w - middle - 1, h - 1);
      }
      line(shadowPrimary, x + middle, y + 1, x + w - 1, y + 1);
      if (middle >= 1) {
        line(Qt::white, x + 1, y + 1, x + middle, y + 1);
        line(altTrack, x + 1, y + 2, x + middle, y + 2);
        line(shadow, x + 1, y + 3, x + middle, y + 3);
        line(shadowPrimary, x + 1, y + 4, x + middle, y + 4);
      }
    } else {
      if (middle > 0) p.fillRect(x, y, middle - 1, h - 1, shadow);
      if (middle < w) {
        p.setPen(shadow);
        p.drawRect(x + middle, y, w - middle - 1, h - 1);
      }
    }
    if (ticks) {
      const int top = trackY + thumbHeight + 4;
      // The ForeColor, or without one the look's own blue-grey.
      const QColor fore = heldColour(this, "ForeColor");
      const QColor tick = !enabled ? shadow : fore.isValid() ? fore : shadowPrimary;
      for (int64_t v = minimum(); v <= maximum(); v += tickInterval()) line(tick, at(v), top, at(v), top + 5);
    }
    // The thumb: rows of its gradient, or flat when disabled, inside its frame.
    static const QRgb kRows[] = {0xCFE1F4, 0xDDEAF7, 0xEAF2FA, 0xF8FBFD, 0xFFFFFF, 0xFFFFFF, 0xF8FBFD,
                                 0xEAF2FA, 0xDDEAF7, 0xCFE1F4, 0xC6DBF0, 0xC2D8ED, 0xBED4EA, 0xBAD1E7};
    p.translate(thumbX, trackY);
    for (int row = 1; row <= 14; ++row) {
      const int inset = row <= 8 ? 1 : row - 7;
      if (14 - inset < inset) break;
      line(enabled ? QColor(kRows[row - 1]) : face, inset, row, 14 - inset, row);
    }
    const QColor frame = enabled ? QColor(0x33, 0x33, 0x33) : dark;
    line(frame, 1, 0, 13, 0);
    line(frame, 0, 1, 0, 8);
    line(frame, 14, 1, 14, 8);
    line(frame, 1, 9, 7, 15);
    line(frame, 7, 15, 14, 8);
  }
};

// A split pane's divider where the running pane puts it: at its DividerLocation (the pixels before it),
// else in the middle of the room the divider leaves, wherever its size changes.
class PreviewSplitter : public QSplitter {
 public:
  PreviewSplitter() : QSplitter(Qt::Horizontal) {}
  void setDividerLocation(int pixels) {
    location_ = pixels;
    placeDivider();
  }
  void placeDivider() {
    if (count() != 2) return;
    const int room = std::max(0, (orientation() == Qt::Horizontal ? width() : height()) - handleWidth());
    const int first = location_ < 0 ? room / 2 : std::clamp(location_, 0, room);
    setSizes({first, room - first});
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QSplitter::resizeEvent(e);
    placeDivider();
  }

 private:
  int location_ = -1;
};

// The cells of a grid on their ground (white, or the grid's BackColor) and their lines, as the running
// table paints them: the room beyond the last row and column shows the look's grey.
class CellGround : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QColor own = option.widget ? heldColour(option.widget, "BackColor") : QColor();
    painter->fillRect(option.rect, own.isValid() ? own : QApplication::palette().color(QPalette::Base));
    QStyledItemDelegate::paint(painter, option, index);
    // The running table's grid lines, to the right of and below each cell.
    painter->save();
    painter->setPen(kLookLine);
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
  }
};

}  // namespace

std::shared_ptr<IPreviewControl> createPreviewControl(const TObject& type, const std::string& name, QWidget* host,
                                                      bool mdiForm) {
  if (type.OComID.empty()) return nullptr;
  if (mdiForm && !type.OBaseObject) return nullptr;
  Map m = common();
  QWidget* w = nullptr;
  const std::string& kind = type.OName;
  // What a new control's Value is: whether a button is down, or, for the kinds whose Value is a number (a
  // check box's state, a bar's, slider's or spinner's position), 0, as classic Visual Basic starts them.
  std::string newValue = "False";
  if (type.OBaseObject) {
    auto* form = new QWidget;
    form->setAutoFillBackground(true);
    w = form;
  } else if (kind == "Command" || kind == "ToggleButton") {
    auto* b = new PreviewButton;
    b->setCheckable(kind == "ToggleButton");
    m["BackColor"] = [](QWidget* x, const std::string& v) {
      holdColour(x, "BackColor", v);
      return true;
    };
    // "&" marks the access key, underlined as the running button shows it.
    text<QAbstractButton>(m, "Caption", [](QAbstractButton* x, const QString& t) { x->setText(t); });
    m["Value"] = [](QWidget* x, const std::string& v) {
      static_cast<QPushButton*>(x)->setChecked(toBool(v));
      return true;
    };
    if (kind == "Command") {
      m["Default"] = [](QWidget* x, const std::string& v) {
        static_cast<QPushButton*>(x)->setDefault(toBool(v));
        return true;
      };
    }
    w = b;
  } else if (kind == "Password") {
    // Each letter hidden behind the PasswordChar's first character, or the look's black circle without one.
    auto* e = new PreviewLineEdit;
    e->setEchoMode(QLineEdit::Password);
    m["BackColor"] = fieldColour;
    text<QLineEdit>(m, "Text", [](QLineEdit* x, const QString& t) {
      x->setProperty("Text", t);
      hideLetters(x);
    });
    text<QLineEdit>(m, "PasswordChar", [](QLineEdit* x, const QString& t) {
      x->setProperty("PasswordChar", t);
      hideLetters(x);
    });
    w = e;
  } else if (kind == "Text") {
    auto* e = new PreviewLineEdit;
    m["BackColor"] = fieldColour;
    // The start of a text wider than the box shows, as the running box shows the text it is made with.
    text<QLineEdit>(m, "Text", [](QLineEdit* x, const QString& t) {
      x->setText(t);
      x->setCursorPosition(0);
    });
    m["Alignment"] = [](QWidget* x, const std::string& v) {
      const int a = static_cast<int>(leadingNumber(v));
      static_cast<QLineEdit*>(x)->setAlignment(a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
      return true;
    };
    w = e;
  } else if (kind == "Spinner") {
    // A number with its arrows, right-aligned, from the lowest to the highest whole number, at 0.
    newValue = "0";
    auto* s = new PreviewSpinBox;
    s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    s->setValue(0);
    s->setAlignment(Qt::AlignRight);
    // Thousands apart, as the running number shows them.
    s->setGroupSeparatorShown(true);
    m["BackColor"] = fieldColour;
    whole<QSpinBox>(m, "Value", &QSpinBox::setValue, 0);
    whole<QSpinBox>(m, "Min", &QSpinBox::setMinimum, std::numeric_limits<int>::min());
    whole<QSpinBox>(m, "Max", &QSpinBox::setMaximum, std::numeric_limits<int>::max());
    whole<QSpinBox>(m, "Increment", &QSpinBox::setSingleStep, 1);
    w = s;
  } else if (kind == "RichTextBox" || kind == "Tree") {
    if (kind == "Tree") {
      auto* t = new QTreeWidget;
      t->setHeaderHidden(true);
      // The designed tree holds no nodes, and the running tree's scroll pane shows no bar for nothing: the
      // tree's one column takes no width of its own beyond the view's, however small.
      t->header()->setMinimumSectionSize(0);
      t->header()->setStretchLastSection(true);
      t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      w = t;
    } else {
      auto* e = new PreviewRichText;
      m["BackColor"] = fieldColour;
      text<QTextEdit>(m, "Text", [](QTextEdit* x, const QString& t) {
        x->setPlainText(t);
        static_cast<PreviewRichText*>(x)->fitWrap();
      });
      w = e;
    }
  } else if (kind == "ZTGrid") {
    // Two rows of two columns under headers A and B, as the grid starts.
    // The columns share the width and the rows are one line high, as the running table lays them out.
    auto* t = new QTableWidget(2, 2);
    t->setHorizontalHeaderLabels({"A", "B"});
    // The running table's columns always share its width, so it never scrolls sideways, however small.
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->horizontalHeader()->setMinimumSectionSize(0);
    // The header keeps the look's colours and takes the grid's font; the BackColor is the cells' ground,
    // the ForeColor their letters'.
    t->setItemDelegate(new CellGround(t));
    t->setShowGrid(false);
    QPalette room = t->palette();
    room.setColor(QPalette::Base, QApplication::palette(t).color(QPalette::Window));
    t->setPalette(room);
    m["BackColor"] = [](QWidget* x, const std::string& v) {
      holdColour(x, "BackColor", v);
      static_cast<QTableWidget*>(x)->viewport()->update();
      return true;
    };
    m["ForeColor"] = [](QWidget* x, const std::string& v) {
      textColour(x, {QPalette::Text}, v);
      return true;
    };
    // The running header writes its letters black, the grid disabled too.
    QPalette header = t->horizontalHeader()->palette();
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
      header.setColor(QPalette::Disabled, role, header.color(QPalette::Active, role));
    t->horizontalHeader()->setPalette(header);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->verticalHeader()->hide();
    t->verticalHeader()->setMinimumSectionSize(1);
    t->verticalHeader()->setDefaultSectionSize(16);
    whole<QTableWidget>(m, "Rows", &QTableWidget::setRowCount, 2);
    m["Cols"] = [](QWidget* x, const std::string& v) {
      auto* t = static_cast<QTableWidget*>(x);
      const int cols = trim(v).empty() ? 2 : std::max(0, number(v));
      t->setColumnCount(cols);
      // Spreadsheet names: A to Z, then AA ...
      QStringList names;
      for (int c = 0; c < cols; ++c) {
        QString name;
        for (int n = c; n >= 0; n = n / 26 - 1) name.prepend(QChar('A' + n % 26));
        names << name;
      }
      t->setHorizontalHeaderLabels(names);
      return true;
    };
    w = t;
  } else if (kind == "Label") {
    auto* l = new PreviewLabel;
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label is its own buddy so that its access key shows underlined; the key of a hidden preview
    // reaches nothing.
    l->setBuddy(l);
    text<QLabel>(m, "Caption", [](QLabel* x, const QString& t) { x->setText(t); });
    m["Alignment"] = [](QWidget* x, const std::string& v) {
      const int a = static_cast<int>(leadingNumber(v));
      static_cast<QLabel*>(x)->setAlignment(Qt::AlignTop | (a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft));
      return true;
    };
    // Transparent, showing the form, until it has a BackColor of its own.
    l->setAttribute(Qt::WA_NoSystemBackground);
    m["BackColor"] = [](QWidget* x, const std::string& v) {
      setColorRole(x, QPalette::Window, v);
      x->setAutoFillBackground(!trim(v).empty());
      x->setAttribute(Qt::WA_NoSystemBackground, trim(v).empty());
      return true;
    };
    m["BorderStyle"] = [](QWidget* x, const std::string& v) {
      static_cast<PreviewLabel*>(x)->setBorder(number(v) != 0);
      return true;
    };
    m["AutoSize"] = [](QWidget* x, const std::string& v) {
      static_cast<PreviewLabel*>(x)->setAutoSize(toBool(v));
      return true;
    };
    w = l;
  } else if (kind == "CheckBox" || kind == "OptionBox") {
    QAbstractButton* b = kind == "CheckBox" ? static_cast<QAbstractButton*>(new PreviewCheckBox) : new PreviewRadioButton;
    if (kind == "CheckBox") newValue = "0";  // unchecked; 1 checked, 2 greyed
    m["BackColor"] = groundColour;
    text<QAbstractButton>(m, "Caption", [](QAbstractButton* x, const QString& t) { x->setText(t); });
    m["Value"] = [](QWidget* x, const std::string& v) {
      static_cast<QAbstractButton*>(x)->setChecked(toBool(v));
      x->setProperty(kGreyedProperty, trim(v) == "2");
      return true;
    };
    w = b;
  } else if (kind == "Frame") {
    // A frame's title shows no access key at run time, so none here either. Its line runs round the
    // frame two pixels inside, broken at the top by the title, as the running frame draws it.
    auto* g = new PreviewFrame;
    frameStyle(g);
    m["Caption"] = [](QWidget* x, const std::string& v) {
      static_cast<PreviewFrame*>(x)->setCaption(shownCaption(QString::fromStdString(v)).replace("&", "&&"));
      return true;
    };
    // A BackColor fills the whole box, title row too; the ForeColor is the title's colour.
    for (const char* colour : {"BackColor", "ForeColor"}) {
      m[colour] = [colour](QWidget* x, const std::string& v) {
        x->setProperty(colour, trim(v).empty() ? QVariant() : QVariant(oleColorOf(v, QColor()).name()));
        frameStyle(x);
        return true;
      };
    }
    w = g;
  } else if (kind == "List") {
    auto* l = new QListWidget;
    m["BackColor"] = fieldColour;
    m["List"] = [](QWidget* x, const std::string& v) {
      auto* list = static_cast<QListWidget*>(x);
      list->clear();
      for (const QString& item : QString::fromStdString(v).split('|', Qt::SkipEmptyParts)) list->addItem(item);
      return true;
    };
    w = l;
  } else if (kind == "ComboBox") {
    auto* c = new PreviewCombo;
    c->setEditable(true);
    // Its colours are the field's; the arrow keeps the look's, as it runs.
    m["BackColor"] = [](QWidget* x, const std::string& v) {
      holdColour(x, "BackColor", v);
      return fieldColour(x, v);
    };
    m["ForeColor"] = [](QWidget* x, const std::string& v) {
      textColour(x, {QPalette::Text}, v);
      return true;
    };
    text<QComboBox>(m, "Text", [](QComboBox* x, const QString& t) {
      x->setProperty("Text", t);
      if (x->isEditable()) showText(x);
    });
    // Style 2 is a list to choose from, without a field to type in: it shows no text until the program
    // gives it items. Style 1, the simple combo, runs as Style 0 does: a field over a list that drops down.
    m["Style"] = [](QWidget* x, const std::string& v) {
      auto* c = static_cast<QComboBox*>(x);
      c->setEditable(trim(v).empty() || number(v) != 2);
      if (c->isEditable()) showText(c);
      return true;
    };
    w = c;
  } else if (kind == "ProgressBar") {
    // From 0 to 100 at 0, without a percentage: the running bar writes none.
    newValue = "0";
    auto* p = new PreviewProgressBar;
    p->setRange(0, 100);
    p->setValue(0);
    p->setTextVisible(false);
    for (const char* colour : {"BackColor", "ForeColor"}) {
      m[colour] = [colour](QWidget* x, const std::string& v) {
        holdColour(x, colour, v);
        return true;
      };
    }
    m["Value"] = [](QWidget* x, const std::string& v) {
      auto* bar = static_cast<PreviewProgressBar*>(x);
      holdDesignedValue(bar, v);
      bar->setEnds(bar->minimum(), bar->maximum(), trim(v).empty() ? 0 : number(v));
      return true;
    };
    m["Min"] = [](QWidget* x, const std::string& v) {
      auto* bar = static_cast<PreviewProgressBar*>(x);
      const int low = trim(v).empty() ? 0 : number(v);
      bar->setEnds(low, std::max(low, bar->maximum()), designedValueOr(bar, bar->value()));
      return true;
    };
    m["Max"] = [](QWidget* x, const std::string& v) {
      auto* bar = static_cast<PreviewProgressBar*>(x);
      const int high = trim(v).empty() ? 100 : number(v);
      bar->setEnds(std::min(high, bar->minimum()), high, designedValueOr(bar, bar->value()));
      return true;
    };
    w = p;
  } else if (kind == "Slider") {
    // From 0 to 10 with the thumb at 0, as a new slider runs.
    newValue = "0";
    auto* s = new PreviewSlider;
    s->setRange(0, 10);
    s->setValue(0);
    // The ForeColor is the ticks'.
    m["ForeColor"] = [](QWidget* x, const std::string& v) {
      holdColour(x, "ForeColor", v);
      return true;
    };
    m["Value"] = [](QWidget* x, const std::string& v) {
      holdDesignedValue(x, v);
      static_cast<QSlider*>(x)->setValue(trim(v).empty() ? 0 : number(v));
      return true;
    };
    for (const char* end : {"Min", "Max"}) {
      const bool isMin = end == std::string_view("Min");
      m[end] = [isMin](QWidget* x, const std::string& v) {
        auto* s = static_cast<QSlider*>(x);
        const int bound = trim(v).empty() ? (isMin ? 0 : 10) : number(v);
        if (isMin)
          s->setMinimum(bound);
        else
          s->setMaximum(bound);
        s->setValue(designedValueOr(s, s->value()));
        return true;
      };
    }
    m["TickFrequency"] = [](QWidget* x, const std::string& v) {
      auto* s = static_cast<QSlider*>(x);
      s->setTickInterval(std::max(0, number(v)));
      s->setTickPosition(number(v) > 0 ? QSlider::TicksBelow : QSlider::NoTicks);
      return true;
    };
    w = s;
  } else if (kind == "ScrollBar") {
    // Horizontal unless Orientation is a number other than 0, as the program reads it.
    newValue = "0";
    auto* s = new PreviewScrollBar(Qt::Horizontal);
    s->setRange(0, 100);
    s->setPageStep(10);
    m["BackColor"] = [](QWidget* x, const std::string& v) {
      holdColour(x, "BackColor", v);
      return true;
    };
    // Its arrows are the look's black whatever the ForeColor, as it runs.
    m["ForeColor"] = [](QWidget*, const std::string&) { return true; };
    m["Orientation"] = [](QWidget* x, const std::string& v) {
      static_cast<QScrollBar*>(x)->setOrientation(number(v) != 0 ? Qt::Vertical : Qt::Horizontal);
      return true;
    };
    // The designed Value stands in the range of the designed Min and Max, whichever of the three the form
    // holds first, as the running bar takes them: each change of the range puts the Value designed back
    // into it.
    m["Value"] = [](QWidget* x, const std::string& v) {
      auto* s = static_cast<PreviewScrollBar*>(x);
      s->designedValue = trim(v).empty() ? std::nullopt : std::optional<int>(number(v));
      s->placeValue();
      return true;
    };
    for (const char* end : {"Min", "Max"}) {
      const bool isMin = end == std::string_view("Min");
      m[end] = [isMin](QWidget* x, const std::string& v) {
        auto* s = static_cast<PreviewScrollBar*>(x);
        (isMin ? s->designedMin : s->designedMax) = trim(v).empty() ? (isMin ? 0 : 100) : number(v);
        s->placeValue();
        return true;
      };
    }
    whole<QScrollBar>(m, "LargeChange", &QScrollBar::setPageStep, 10);
    whole<QScrollBar>(m, "SmallChange", &QScrollBar::setSingleStep, 1);
    w = s;
  } else if (kind == "TabStrip") {
    // The box of the tabs; a new strip has none until it is given Tabs or the program adds them. The
    // designed tabs are captioned Tab1, Tab2 ..., as the running strip captions them.
    auto* t = new PreviewTabs;
    // Beside and above its tabs the strip shows the form.
    t->setAttribute(Qt::WA_NoSystemBackground);
    m["Tabs"] = [](QWidget* x, const std::string& v) {
      static_cast<PreviewTabs*>(x)->setTabs(std::clamp(trim(v).empty() ? 0 : number(v), 0, 100));
      return true;
    };
    w = t;
  } else if (kind == "SplitPane") {
    // Two empty framed panes, a divider of 10 pixels in the middle, as the running pane draws them;
    // Orientation 1 puts one above the other.
    auto* s = new PreviewSplitter;
    s->setChildrenCollapsible(false);
    s->setHandleWidth(10);
    for (int i = 0; i < 2; ++i) {
      auto* pane = new QFrame;
      pane->setFrameStyle(QFrame::Box | QFrame::Plain);
      // The running pane's grey-blue line, not black.
      QPalette line = pane->palette();
      line.setColor(QPalette::WindowText, kLookLine);
      pane->setPalette(line);
      s->addWidget(pane);
    }
    // The panes show the BackColor; the divider keeps the look's grey.
    QSplitterHandle* divider = s->handle(1);
    QPalette grey = divider->palette();
    grey.setColor(QPalette::Window, QApplication::palette(divider).color(QPalette::Window));
    divider->setPalette(grey);
    divider->setAutoFillBackground(true);
    m["Orientation"] = [](QWidget* x, const std::string& v) {
      static_cast<PreviewSplitter*>(x)->setOrientation(number(v) != 0 ? Qt::Vertical : Qt::Horizontal);
      static_cast<PreviewSplitter*>(x)->placeDivider();
      return true;
    };
    m["DividerLocation"] = [](QWidget* x, const std::string& v) {
      static_cast<PreviewSplitter*>(x)->setDividerLocation(trim(v).empty() ? -1 : number(v));
      return true;
    };
    w = s;
  } else {
    auto* p = new Panel;
    if (kind == "Picture") {
      // As the built picture box draws it: the picture unscaled at the top-left corner inside the border,
      // nothing when the file cannot be read.
      m["Picture"] = [](QWidget* x, const std::string& v) {
        static_cast<Panel*>(x)->setPicture(QPixmap(QString::fromStdString(v)));
        return true;
      };
    }
    m["BorderStyle"] = [](QWidget* x, const std::string& v) {
      static_cast<Panel*>(x)->setBorder(trim(v).empty() || number(v) != 0);
      return true;
    };
    w = p;
  }
  w->setObjectName(QString::fromStdString(name));
  w->setAttribute(Qt::WA_DontShowOnScreen);
  // Disabled, the letters are the look's, as the running control writes them.
  w->setProperty(kFieldLettersProperty, kind == "Text" || kind == "Password" || kind == "Spinner" ||
                                            kind == "RichTextBox" || kind == "ComboBox");
  QPalette letters = w->palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    letters.setColor(QPalette::Disabled, role, disabledColour(w, role));
  w->setPalette(letters);
  if (host) {
    // Owned by the host, but a window of its own: rendering a hidden widget first lays out every widget of
    // its window, and as a plain child of the surface each preview drawn walked all the others, so a frame
    // of a form with thousands of controls cost the square of their number. Palette and font still come
    // from the host, as for a child.
    w->setParent(host, w->windowFlags() | Qt::Window);
    w->setAttribute(Qt::WA_WindowPropagation);
    w->hide();
  }
  // The font of a control without one of its own, whatever font the IDE itself shows.
  QFont font = defaultControlFont();
  setPoints(font, kDefaultFontPoints, w);
  w->setFont(font);
  auto preview = std::make_shared<PreviewControl>(w, std::move(m));
  // What a new object reads as its defaults: the widget's own state, never a made-up False. It has no
  // font of its own: it takes its form's (the designed object asks its form first).
  preview->seed("Enabled", "True");
  preview->seed("FontName", "");
  preview->seed("FontSize", "");
  preview->seed("FontBold", font.bold() ? "True" : "False");
  preview->seed("FontItalic", font.italic() ? "True" : "False");
  preview->seed("FontUnderline", font.underline() ? "True" : "False");
  preview->seed("FontStrikethru", font.strikeOut() ? "True" : "False");
  preview->seed("Value", newValue);
  return preview;
}

}  // namespace zantro::designer
