#pragma once
// The preview of a designed object: a hidden Qt widget of the matching kind (a push button for a
// command button, a line edit for a text box, ...) that takes the object's properties by name and
// renders itself into the designer's back buffer. Only the names of the kind's property map are
// applied; any other name is refused, so a name read from a file or a pasted clipboard never reaches
// the widget's own properties.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <utility>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "designer/guiobject.h"

class QPainter;

class QFontMetrics;
class QRawFont;

namespace zantro::designer {

class PreviewControl : public IPreviewControl {
 public:
  using Apply = std::function<bool(QWidget*, const std::string& value)>;

  PreviewControl(QWidget* widget, std::map<std::string, Apply> properties);
  ~PreviewControl() override;

  bool isAlive() override { return !widget_.isNull(); }
  int32_t getGeometry(std::string_view name) override;
  void setGeometry(std::string_view name, int32_t value) override;
  bool setProperty(std::string_view name, std::string_view value) override;
  bool getProperty(std::string_view name, std::string& value) override;

  // Draws the widget at its size into the rectangle's top-left corner.
  bool render(QPainter& painter, const QPoint& at);
  QWidget* widget() const { return widget_; }
  bool knows(std::string_view name) const { return properties_.count(std::string(name)) != 0; }
  // The value a known property answers before it is first set (the widget's own state).
  void seed(const std::string& name, const std::string& value) {
    if (knows(name)) values_[name] = value;
  }

 private:
  QPointer<QWidget> widget_;
  std::map<std::string, Apply> properties_;
  std::map<std::string, std::string> values_;
  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

// The preview of a type: none without a preview identifier or for controls of an MDI form; the
// widget is parked, hidden, under `host`.
std::shared_ptr<IPreviewControl> createPreviewControl(const TObject& type, const std::string& name, QWidget* host,
                                                      bool mdiForm);

// The font of a control that has none of its own, as the running program's look gives it: a sans-serif
// face of 9 points, 12 pixels high.
inline constexpr double kDefaultFontPoints = 9;
QFont defaultControlFont();

// A caption as a control without an underlined access key shows it: the "&" of the key left out, "&&" as
// one ampersand.
QString shownCaption(const QString& caption);

// The one measure of a caption's width that decides where it is cut short or wrapped, the running
// controls' too: each letter as wide as its advance in the font's design at the font's size in pixels,
// rounded to whole pixels, with no kerning.
class CaptionMeasure {
 public:
  CaptionMeasure(const QFont& font, double pixelSize);
  // A widget's font at the size the widget shows it.
  explicit CaptionMeasure(const QWidget* widget);
  int letter(QChar c) const;
  int width(const QString& text) const;
  // The font's ascent and the height of its lines as the running look reads them from the font's design:
  // ascent and descent each rounded up unless within a twentieth of a pixel below a whole one.
  int ascent() const;
  int lineHeight() const;

 private:
  // The font's design and the widths of its letters measured so far, shared by every measure of that font
  // at that size.
  struct Letters;
  std::shared_ptr<Letters> letters_;
};

// A caption ("&" marking the access key) in the width the running look gives its text: whole when it fits;
// else the letters that fit, each at its own width, before "...", which takes its width first, or "..."
// alone. The access key stays marked when its letter is kept.
QString clippedCaption(const QString& caption, const CaptionMeasure& measure, int width);

// The lines a label shows its caption in within a width, as classic does: broken at the spaces between
// words (and at line breaks), a word wider than the width where its letters run out, at least one letter a
// line; each as where it starts in the text and how long it is, the spaces it was broken at left out.
std::vector<std::pair<qsizetype, qsizetype>> wrappedLines(const QString& text, const CaptionMeasure& measure, int width);

// An OLE colour text (decimal or "&H" hexadecimal, system colours with the top bit) as a QColor.
QColor oleColorOf(const std::string& text, const QColor& fallback);

}  // namespace zantro::designer
