#pragma once
// Pieces the list box's source files share: the stored item format, the control's rounding and colour
// conversion, the platform's input and scroll codes, and the complete-text tip window.

#include <QColor>
#include <QPainter>
#include <QAbstractSlider>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "listbox/systemcolors.h"

namespace zantro::listbox {
namespace detail {

// Fields of a stored item: text, swatch colour (-1 none), "True"/"False" bold flag, data value.
inline const QString kSeparator = QStringLiteral("%SPLITER%");
inline const QString kTrue = QStringLiteral("True");
inline const QString kFalse = QStringLiteral("False");
constexpr int32_t kNoTip = -100;
constexpr int32_t kWhite = 0x00FFFFFF;

inline QStringList fieldsOf(const QString& item) { return item.split(kSeparator); }

// Halves go to the even neighbour, as the control's arithmetic has always rounded.
inline int32_t roundEven(double v) {
  const double r = std::nearbyint(v);
  if (!(r >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

// The numeric value at the start of a text (blanks skipped, optional sign, digits, a decimal part);
// 0 when the text starts with no number.
inline double leadingNumber(const QString& text) {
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
inline QColor qcolor(int32_t ole) {
  const uint32_t rgb = static_cast<uint32_t>(translateOleColor(ole)) & 0x00FFFFFFu;
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// A rectangle with a one-pixel border of `pen` filled with `fill`; right and bottom exclusive.
inline void win32Rectangle(QPainter& p, int left, int top, int right, int bottom, const QColor& pen,
                    const QColor& fill) {
  if (right <= left || bottom <= top) return;
  p.fillRect(QRect(left, top, right - left, bottom - top), fill);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

inline short vbButton(Qt::MouseButton button) {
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

inline short vbShift(Qt::KeyboardModifiers mods) {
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

inline int virtualKey(int qtKey) {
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

}  // namespace detail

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
    p.fillRect(rect(), detail::qcolor(kSysTooltipBack));
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(font());
    p.drawText(QRect(5, top_, width() - 5, height() - top_), Qt::AlignLeft | Qt::AlignTop, text_);
  }

 private:
  QString text_;
  int top_ = 0;
};

}  // namespace zantro::listbox
