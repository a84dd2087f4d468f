// Completion list, words around the caret, and call tips with highlighted parts and pages.

#include "editorcontrol/scin_p.h"

#include <QFont>
#include <QFontMetricsF>
#include <QListWidget>

namespace zantro::editorcontrol {

namespace {

const QString kDefaultDelimiters = QStringLiteral(".x x(x)x,x#");
// Blank ( ) , = - + * ^ / \ " $ . joined by "x".
const QString kWordByPosDelimiters = QStringLiteral(" x(x)x,x=x-x+x*x^x/x\\x\"x$x.");

// Call tips are wrapped by the width of the control's own font.
QFont tipFont() {
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(9.75);
  return f;
}

int lastIndexAtOrBefore(const QByteArray &t, char c, int p) {
  // 0-based index of the last c among the bytes 0 … p - 1, -1 when none.
  if (p <= 0) return -1;
  return t.lastIndexOf(c, std::min<qsizetype>(p, t.size()) - 1);
}

}  // namespace

void Scin::showListbox(const QString &s, int lShowDelay) {
  d->pendingListText = s;
  d->pendingListDocument = getCurrentDocument();
  d->pendingListCaret = getCurrentPos();
  d->pendingListWordStart = getCurrentCharStartEnd(-1, kDefaultDelimiters).WordStart;
  d->tmrDelayShowList.setInterval(lShowDelay);
  d->tmrDelayShowList.start();
}

void ScinPrivate::showPendingList() {
  // The list belongs to the text it was asked for; another document shown meanwhile is no place for it.
  if (pendingListDocument != q.getCurrentDocument()) return;
  const int p = q.getCurrentPos();
  const bool afterComma = p > 0 && q.getCharAt(p - 1) == ',' && q.getCharAt(p) == ' ';
  const WordBounds r = q.getCurrentCharStartEnd(afterComma ? p + 1 : -1, kDefaultDelimiters);
  // Nor is another word: typed on past the word the list was asked for, the user would have the list's
  // item put in place of the next word at its first fill-up key ("Me.Tag & Me." became "... & MenuBar.").
  // The word may have grown at its end, or start one blank on (the blank after a comma is skipped).
  if (r.WordStart < pendingListWordStart || r.WordStart > pendingListCaret + 1) return;
  if (afterComma) q.setCurrentPos(p + 1);
  const QString w = q.getCurrentWord();
  if (pendingListText.toLower().toUtf8().contains((w.toLower() + QLatin1Char(' ')).toUtf8()))
    q.setCurrentPos(r.WordEnd);
  const long n = std::labs(static_cast<long>(q.getCurrentPos()) - r.WordStart);
  sendText(Sci::SCI_AUTOCSHOW, static_cast<unsigned long>(n), pendingListText);
  // The component gives its list the default style's font, which is the editor's (for the tab's width):
  // the list reads in the default font, as before.
  for (QListWidget *list : sci->findChildren<QListWidget *>()) {
    if (!list->isVisible()) continue;
    list->setFont(QFont(defaultFont, defaultFontSize));
    list->resize(list->sizeHint());
  }
  listOpenedItem = send(Sci::SCI_AUTOCGETCURRENT);
  // A word already typed before the caret chose the item the list opened with.
  listOpenedStart = n == 0 ? send(Sci::SCI_AUTOCPOSSTART) : -1;
  q.selectListItemCurrentWord(r);
}

void Scin::selectListItem(const QString &s) {
  d->pendingSelectText = s;
  d->tmrDelaySelect.start();
}

void ScinPrivate::selectPendingListItem() {
  if (pendingSelectText.isEmpty()) return;
  // A key typed or Escape pressed since the select was asked for may have closed the list: the
  // component selects in its list widget without asking whether one is open, and that widget is gone.
  if (send(Sci::SCI_AUTOCACTIVE) == 0) return;
  sendText(Sci::SCI_AUTOCSELECT, 0, pendingSelectText);
}

void Scin::selectListItemCurrentWord(const WordBounds &) { selectListItem(getCurrentWord()); }

bool Scin::isAutolistActive() { return d->send(Sci::SCI_AUTOCACTIVE) == 1; }

WordBounds Scin::getCurrentCharStartEnd(int RefStartPos, const QString &DelimiterList) {
  const int p = RefStartPos == -1 ? getCurrentPos() : RefStartPos;
  if (p <= 0 || d->textLength() == 0) return {0, 0};
  const QStringList delimiters = DelimiterList.split(QLatin1Char('x'));
  // A word never crosses a line end, so only the line before p and the line of p are read.
  const int lo = getPosFromLine(getLineFromPos(p - 1));
  const int line = getLineFromPos(p);
  const int hi = line + 1 < getLineCount() ? getPosFromLine(line + 1) : d->textLength();
  const QByteArray t = d->textRange(lo, hi);
  const int lp = p - lo;

  // A word starts after the nearest delimiter or line end before p. The line end is CR LF, so the line
  // feed counts as well: a word at the start of a line never includes it.
  int start = std::max(lastIndexAtOrBefore(t, '\r', lp), lastIndexAtOrBefore(t, '\n', lp)) + 1;
  for (const QString &delim : delimiters) {
    const QByteArray dl = delim.toUtf8();
    if (dl.isEmpty()) continue;
    const qsizetype at = t.lastIndexOf(dl, lp - 1);
    if (at >= 0) start = std::max(start, static_cast<int>(at) + 1);
  }

  // It ends at the next delimiter or at the line end; without a line end after p (the last line of a
  // text without a final line end) the end is -1, whatever follows.
  const qsizetype cr = t.indexOf('\r', lp);
  const int e = cr < 0 ? -1 : static_cast<int>(cr);
  int end = e;
  for (const QString &delim : delimiters) {
    const QByteArray dl = delim.toUtf8();
    if (dl.isEmpty()) continue;
    const qsizetype at = t.indexOf(dl, lp);
    int ed = at < 0 ? lp + 99 : static_cast<int>(at);
    if (ed > e) ed = e;
    end = std::min(end, ed);
  }
  return {lo + start, end < 0 ? end : lo + end};
}

QString Scin::getCurrentWord() {
  const WordBounds r = getCurrentCharStartEnd(-1, kDefaultDelimiters);
  return getCharsFrom(r.WordStart, r.WordEnd - r.WordStart - 1);
}

QString Scin::getBeforeCurrentWord() {
  const WordBounds r = getCurrentCharStartEnd(getCurrentPos() - 1, kDefaultDelimiters);
  return getCharsFrom(r.WordStart, r.WordEnd - r.WordStart - 1);
}

QString Scin::getWordByPos(int pos) {
  const WordBounds r = getCurrentCharStartEnd(pos, kWordByPosDelimiters);
  return getCharsFrom(r.WordStart, r.WordEnd - r.WordStart - 1);
}

int ScinPrivate::measureTipLine(const QString &text, int start, int count, int offset) const {
  const QFontMetricsF metrics(tipFont());
  const double limit = q.width() - offset;
  int m = count;
  while (m < text.size() && metrics.horizontalAdvance(text.mid(start - 1, m)) < limit) ++m;
  return std::min<int>(m, std::max<int>(count, text.size()));
}

QString ScinPrivate::wrapTipText(QString text, int start, int offset, const QString &delimiter,
                                 int depth) const {
  // Positions are 1-based, as the wrapping rule counts them.
  for (;;) {
    const int n = measureTipLine(text, start, 23, offset);
    if (n >= text.size()) return text;
    const qsizetype blank = text.indexOf(QLatin1Char(' '), start + n - 2);
    // The line breaks after a blank a few characters past where it is full at the most; without one there
    // (a long word, a text of no blanks) where it is full.
    int g = blank < 0 ? start + n : static_cast<int>(blank) + 1;
    if (g > start + n + 5 || depth == 10) g = start + n;
    if (g <= 0) return text;
    if (depth >= 10) return text.left(g) + QStringLiteral(" [...]");
    text = text.left(g) + delimiter + QStringLiteral("\r\n") + text.mid(g);
    start = g + static_cast<int>(delimiter.size()) + 3;
    ++depth;
  }
}

void Scin::showTooltip(const QString &sIn, int pos, const QString &LineDelimiter) {
  QString s = sIn;
  if (pos == -1) pos = getCurrentPos();
  if (!LineDelimiter.isEmpty()) s = d->wrapTipText(s, 1, getPointXFromPos(pos) - d->tipWidthOffset, LineDelimiter, 1);

  const auto k = static_cast<int>(s.count(QLatin1Char('#')));
  if (!(k % 2 == 1 && k != 1)) {
    d->tipRanges.assign(static_cast<size_t>(k) + 1, {-1, -1});
    // Offsets are bytes of the shown (UTF-8) text, in which each "{~}" becomes one "#".
    int offset = 0;
    size_t i = 0;
    for (qsizetype c = 0; c < s.size(); ++c) {
      if (s[c] == QLatin1Char('#')) {
        auto &range = d->tipRanges[i];
        if (range.first != -1 && range.second != -1 && i + 1 < d->tipRanges.size()) ++i;
        auto &current = d->tipRanges[i];
        if (current.first == -1)
          current.first = offset;
        else if (current.second == -1)
          current.second = offset;
        continue;
      }
      if (s.mid(c, 3) == QLatin1String("{~}")) {
        offset += 1;
        c += 2;
        continue;
      }
      offset += static_cast<int>(QString(s[c]).toUtf8().size());
    }
  }
  s.remove(QLatin1Char('#'));
  s.replace(QLatin1String("{~}"), QLatin1String("#"));
  if (s.isEmpty()) return;
  hideTooltip();
  d->shownTip = s;
  d->shownHighlight = {-1, -1};
  d->sendText(Sci::SCI_CALLTIPSHOW, static_cast<unsigned long>(pos), s);
}

void Scin::showToolTipAry(const QStringList &s, int nr) {
  d->tipPages = s;
  d->tipPageIndex = nr;
  showTooltipAryNr();
}

void Scin::showTooltipAryNr() {
  const int upper = static_cast<int>(d->tipPages.size()) - 1;
  if (d->tipPageIndex > upper) d->tipPageIndex = 0;
  if (d->tipPageIndex < 0) d->tipPageIndex = upper;
  closeToolTip();
  if (upper < 0) return;
  const QString text = QStringLiteral("\x01 %1/%2 \x02 ").arg(d->tipPageIndex + 1).arg(upper + 1) +
                       d->tipPages[d->tipPageIndex];
  showTooltip(text, -1, QStringLiteral("_"));
  setTooltipPos(d->tipHighlight);
}

void Scin::setTooltipPos(int i) {
  d->tipHighlight = i;
  if (i == -1) {
    d->send(Sci::SCI_CALLTIPSETHLT, 0, 0);
    d->shownHighlight = {-1, -1};
    return;
  }
  if (i < 0 || i >= static_cast<int>(d->tipRanges.size())) return;
  const auto [start, end] = d->tipRanges[i];
  d->send(Sci::SCI_CALLTIPSETHLT, static_cast<unsigned long>(start), end);
  d->shownHighlight = {start, end};
}

void Scin::hideTooltip() { d->send(Sci::SCI_CALLTIPCANCEL); }
void Scin::closeToolTip() { d->send(Sci::SCI_CALLTIPCANCEL); }
bool Scin::isTooltipActive() { return d->send(Sci::SCI_CALLTIPACTIVE) == 1; }
void Scin::setToolTipWidthOffset(int v) { d->tipWidthOffset = v; }
QString Scin::shownToolTipText() const { return d->shownTip; }
WordBounds Scin::shownToolTipHighlight() const { return d->shownHighlight; }

}  // namespace zantro::editorcontrol
