// The list box's painting: the back image of rows, selections, swatches, grid lines and focus frames,
// the gradient filler, the frame, and the floating tip with its word wrap.
#include "listbox/brevlinbox.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <vector>

#include "listbox/boxdetail.h"

namespace zantro::listbox {

using namespace detail;

// ---------------------------------------------------------------------------------------------------------
// Word wrap for the tip

bool BrevlinBox::IsDelim(const QString& Char) {
  // Only ASCII letters and the underscore hold a word together. Digits, accented letters and
  // punctuation count as places to break, and so does an empty string.
  if (Char.isEmpty()) return true;
  const char16_t c = Char[0].unicode();
  return !((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_');
}

// Wraps greedily, character by character. Widths come from textWidth, which uses mSurfaceBold, so
// that flag must be set for the text beforehand.
QStringList BrevlinBox::SplitToLines(const QString& sText, int32_t lLength, bool bFilterLines) const {
  if (sText.isEmpty()) return {};
  // The line breaks are dropped without putting a blank in their place, so the words on both sides
  // join.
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
    // The break falls before the delimiter, which then starts the next line. A 0 means no break
    // was found, so a delimiter at the very start of a line doesn't count.
    if (IsDelim(QString(ch))) breakAt = pending.size();
    if (textWidth(pending + ch) >= lLength) {
      // When "one tw" gets too wide, breakAt is 3: "one" becomes a line and " t" is carried over,
      // its blank trimmed later. A word without any delimiter is cut where it stops fitting. The
      // character in hand is added afterwards in either case, so the loop advances even when
      // lLength is zero or negative.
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
  // scrollBarRect, innerRect and drawFrame all build on this width, so layout, hit tests and the
  // drawn border agree.
  if (mBorderStyle != Border_FixedSingle) return 0;
  return mAppearance == Appearance_3D ? 2 : 1;
}

// Empty while the bar is hidden; flatBarParts relies on that to report no parts.
QRect BrevlinBox::scrollBarRect() const {
  if (!mScroll.visible(ScrollBarService::kVertical)) return QRect();
  const int fw = frameWidth();
  return QRect(width() - fw - kScrollBarWidth, fw, kScrollBarWidth, std::max(0, height() - 2 * fw));
}

// The area for rows, inside the frame and left of the bar. A box of 200 by 100 with a 3D frame and
// no bar gives 196 by 96 at (2, 2). Very small boxes give zero sizes, not negative ones.
QRect BrevlinBox::innerRect() const {
  const int fw = frameWidth();
  const int bar = mScroll.visible(ScrollBarService::kVertical) ? kScrollBarWidth : 0;
  return QRect(fw, fw, std::max(0, width() - 2 * fw - bar), std::max(0, height() - 2 * fw));
}

int BrevlinBox::innerWidth() const { return innerRect().width(); }
int BrevlinBox::innerHeight() const { return innerRect().height(); }

// mSurfaceBold holds the weight of the row last painted or measured, so set it before using this
// font or the text measurements built on it.
QFont BrevlinBox::surfaceFont() const {
  QFont f = mFont;
  f.setBold(mSurfaceBold);
  return f;
}

int BrevlinBox::textHeight(const QString& text) const {
  const QFontMetrics fm(surfaceFont());
  // Counts explicit line breaks only: "a\nb" is two lines, and an empty string is still one.
  const qsizetype lines = QString(text).remove(u'\r').count(u'\n') + 1;
  return static_cast<int>(lines) * fm.height();
}

int BrevlinBox::textWidth(const QString& text) const {
  return QFontMetrics(surfaceFont()).horizontalAdvance(text);
}

// Spreads the leftover height over the full rows: 105 pixels with a row height of 20 hold 5 rows,
// each 21 high. The result is 0 when no row fits, so check mVisibleRows before dividing by it.
double BrevlinBox::rowPitch() const {
  return mVisibleRows > 0 ? static_cast<double>(innerHeight()) / mVisibleRows : 0.0;
}

QWidget* BrevlinBox::completeTextTip() const { return PicComplete; }

// Rebuilds the back image from the current state and schedules a paint. Anything that changes
// rows, selection, scroll position or colours has to come through here, since paintEvent only
// copies the image.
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
  // Items may have gone since the index was set, so it is limited again before any row is compared
  // with it.
  if (mListIndex > count - 1) mListIndex = count - 1;
  if (mListIndex < 0) mListIndex = 0;
  const int32_t top = topIndex();
  // With no room for a row only the cleared background is shown, and mTextLeft stays 0.
  if (mVisibleRows <= 0 || mSurface.isNull()) {
    update();
    return;
  }
  const double pitch = static_cast<double>(h) / mVisibleRows;
  mTextLeft = 20;
  // An empty list on a design surface gets a sample item. Its fields are the text, a -1 that
  // paintRow takes as no swatch, and the flag for plain type.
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
  // In this style the current row gets a different blend weight from the other selected rows, but
  // only while the box has focus (150 against 100); without it both use 75.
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
    // Each position is computed from the exact pitch so that rounding doesn't add up: 103 pixels
    // for 5 rows give 20.6, and row 3 lies at 62, where steps of a rounded 21 would reach 63.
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

// Paints one row in layers: selection, text, swatch, grid line, focus frame. Later layers lie over
// earlier ones, so their order matters.
void BrevlinBox::paintRow(QPainter& p, int32_t f, int y, double pitch, int32_t frameColor,
                          int32_t currentFill, int32_t otherFill) {
  const int w = mSurface.width();
  // The fields are text, swatch colour and bold flag. value() returns an empty string for a field
  // that is absent, so short items need no special case.
  const QStringList fields = fieldsOf(mItems[f]);
  const QString text = fields.value(0);
  int32_t textColor = mForeColor;
  // The selection is kept ascending (ranges, OrderSelection, single entries).
  if (std::binary_search(mSelection.cbegin(), mSelection.cend(), f)) {
    if (mSelGradient == Fill_None) {
      mPenColor = frameColor;
      // Without full row selection the fill starts right of the text column's edge and leaves the
      // swatch on the plain background.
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

  // Must come before surfaceFont and textHeight below, which both read it.
  mSurfaceBold = fields.value(2) == kTrue;
  p.setFont(surfaceFont());
  // Centres the text in mRowHeight, not in the pitch: y = 40, a row height of 20 and a text height
  // of 14 give 40 + 1 + 3 = 44.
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
    // A QRect made from two points includes both, so the coloured area one pixel further in leaves
    // a black border of one pixel. With a pitch of 21 and y = 0 the black runs from 4 to 17 and
    // the colour from 5 to 16.
    p.fillRect(QRect(QPoint(3, y + 4), QPoint(20, y + hh)), Qt::black);
    p.fillRect(QRect(QPoint(4, y + 5), QPoint(19, y + hh - 1)), qcolor(roundEven(swatch)));
  }

  if (mGridLines) {
    p.setPen(qcolor(mGridColor));
    p.drawLine(0, y, w - 1, y);
  }

  if (f == mListIndex && mFocusRectangle) {
    // From -1 to w + 1 the frame's vertical sides fall outside the surface, so only its top and
    // bottom show.
    const int x0 = (!mFullRowSelect && mShowIcon) ? mTextLeft : -1;
    drawFocusRect(p, x0, y, roundEven(w + 1), roundEven(y + pitch + 1));
  }
}

// right and bottom are exclusive. An empty rectangle draws nothing.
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
    // In a frame one pixel high a second dot would hit the same pixel and invert it back. The test
    // on the width below serves the same purpose.
    if (bottom - 1 > top) dot(x, bottom - 1);
  }
  // The corners were done by the horizontal edges, so they are left out here or they would cancel.
  for (int y = top + 1; y < bottom - 1; ++y) {
    dot(left, y);
    if (right - 1 > left) dot(right - 1, y);
  }
  // Brings back the normal composition mode; otherwise the following rows would be inverted into
  // the picture too.
  p.restore();
}

// Resolves the colours and splits the middle-out directions into two mirrored halves, so
// bitmapGradient only has to know straight runs. With swap set the run starts at c2 and ends at
// c1.
void BrevlinBox::fillGradient(QPainter& p, int x, int y, int w, int h, int32_t c1, int32_t c2,
                              int32_t direction, bool swap) const {
  if (direction == Fill_None) return;
  if (swap) std::swap(c1, c2);
  // A negative value isn't a plain colour and has to be translated before bitmapGradient takes its
  // bytes apart.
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

// Computes one colour for each step along the direction, then lets each pixel look its colour up
// by row, column or both.
void BrevlinBox::bitmapGradient(QPainter& p, int x, int y, int w, int h, int32_t c1, int32_t c2,
                                int32_t direction) const {
  if (w <= 0 || h <= 0) return;
  // Red is in the lowest byte, so 255 is pure red. This is the reverse of QRgb, which is why the
  // parts are put together again with qRgb.
  const int from[3] = {c1 & 0xFF, (c1 >> 8) & 0xFF, (c1 >> 16) & 0xFF};
  const int to[3] = {c2 & 0xFF, (c2 >> 8) & 0xFF, (c2 >> 16) & 0xFF};
  // The longest index on a diagonal: 4 by 3 pixels give n = 5, reached at column 3 of row 2.
  int64_t n = int64_t{w} + h - 2;
  if (direction == Fill_Horizontal) n = w - 1;
  if (direction == Fill_Vertical) n = h - 1;
  std::vector<QRgb> ramp(static_cast<size_t>(n + 1));
  for (int64_t i = 0; i <= n; ++i) {
    int c[3];
    // The part for n = 0 averages both colours and avoids a division by zero when the run is a
    // single pixel. Otherwise 0 to 255 with n = 4 gives 63 at step 1.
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
          // Starts at the lower left corner, where row h - 1 and column 0 give index 0.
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
// The tip

void BrevlinBox::hideTip() {
  if (PicComplete) PicComplete->hide();
  // Forgetting the row lets ShowCompleteText show the tip again for the same row later.
  mTipRow = kNoTip;
}

// Shows the full text of a row that is cut off at the right. row counts the visible rows from 1,
// so with top 10 row 1 is item 10; rows outside the list hide the tip.
void BrevlinBox::ShowCompleteText(int32_t row) {
  const int64_t index = int64_t{topIndex()} + row - 1;
  if (!PicComplete || mVisibleRows <= 0 || index < 0 || index >= ListCount()) {
    hideTip();
    return;
  }
  const QStringList fields = fieldsOf(mItems[static_cast<qsizetype>(index)]);
  const QString text = fields.value(0);
  // Bold text is wider, so the weight has to be set before measuring.
  mSurfaceBold = fields.value(2) == kTrue;
  const int w = textWidth(text);
  if (innerWidth() - mTextLeft > w) {
    hideTip();
    return;
  }
  // mTipRow is a visible row, not an item, so scrolling under a still pointer has to clear it; the
  // wheel handler does that through hideTip.
  if (row == mTipRow) return;

  PicComplete->setFont(mFont);
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  const QRect screenArea = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
  // Pixels from the text column to the right edge of the screen: an edge at 1920, a box at 1700
  // and a column at 20 leave 200.
  const int avail = roundEven(screenArea.x() + screenArea.width() - (origin.x() + mTextLeft));
  const double pitch = rowPitch();
  const QPoint at(origin.x() + mTextLeft + 2, roundEven(origin.y() + 3 + (row - 1) * pitch));
  QString shown = text;
  int tipWidth = w + 12;
  int tipHeight = roundEven(pitch - 1);
  int top = roundEven((pitch - textHeight(QStringLiteral("A"))) / 2.0 - 2);
  // The text would run off the screen, so it is wrapped. With 200 pixels available lines are kept
  // under 185 and the tip becomes 190 wide, its height following the number of lines.
  if (avail < w) {
    shown = SplitToLines(text, avail - 15, true).join(u'\n');
    const int s = textHeight(shown);
    tipWidth = avail - 10;
    tipHeight = s + 10;
    top = s >= pitch ? 5 : roundEven((pitch - s) / 2.0 - 2);
  }
  // Close to the screen's edge avail - 10 can drop below zero, hence the minimum of 1.
  PicComplete->setGeometry(QRect(at, QSize(std::max(tipWidth, 1), std::max(tipHeight, 1))));
  PicComplete->setContent(shown, top);
  PicComplete->show();  // a tool-tip window stays above the others by itself
  mTipRow = row;
}

// ---------------------------------------------------------------------------------------------------------
// Showing the surface

void BrevlinBox::resizeEvent(QResizeEvent*) {
  // The height decides how many rows fit, so a resize needs the whole Refresh and not just a
  // Redraw.
  layoutChildren();
  Refresh();
}

void BrevlinBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect inner = innerRect();
  // Covers what the surface doesn't, such as the area beside it, and the whole box when mSurface
  // is null.
  p.fillRect(rect(), qcolor(mBackColor));
  if (!mSurface.isNull()) p.drawImage(inner.topLeft(), mSurface);
  drawFrame(p);
  if (flatBarShown()) drawFlatScrollBar(p);
}

void BrevlinBox::drawFrame(QPainter& p) const {
  const int fw = frameWidth();
  if (fw == 0) return;
  const QRect r = rect();
  // The top and left lines stop one pixel short, so the top right and bottom left corners take the
  // second colour.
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
    // drawRect with a one-pixel pen reaches one pixel beyond the given size, so the rectangle is
    // reduced to stay inside the widget.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    return;
  }
  // The sunken client edge: shadow over highlight outside, dark shadow over light inside.
  edge(r, qcolor(kSysButtonShadow), qcolor(kSysButtonHighlight));
  edge(r.adjusted(1, 1, -1, -1), qcolor(kSys3DDarkShadow), qcolor(kSys3DLight));
}

}  // namespace zantro::listbox
