// Markers, completion-list images, hidden lines, the debug stop line and text heights.

#include "editorcontrol/images.h"
#include "editorcontrol/scin_p.h"

#include <QImage>
#include <QPixmap>

namespace zantro::editorcontrol {

namespace {

constexpr int kBreakpointMarker = 1;
constexpr int kFlagMarker = 2;
constexpr long kDebugLineColour = 0x00FFFF;  // yellow

QPixmap pixmapOf(const char *xpm) {
  QImage image;
  image.loadFromData(QByteArray(xpm), "XPM");
  return QPixmap::fromImage(image);
}

}  // namespace

void ScinPrivate::registerImages() const {
  const char *const images[] = {LIST_IMAGE_1_XPM, LIST_IMAGE_2_XPM, LIST_IMAGE_3_XPM, LIST_IMAGE_4_XPM,
                                LIST_IMAGE_5_XPM, LIST_IMAGE_6_XPM, LIST_IMAGE_7_XPM};
  for (int i = 0; i < 7; ++i) sci->SendScintilla(Sci::SCI_REGISTERIMAGE, static_cast<unsigned long>(i + 1), pixmapOf(images[i]));
  sci->SendScintilla(Sci::SCI_MARKERDEFINEPIXMAP, static_cast<unsigned long>(kBreakpointMarker), pixmapOf(BREAKPOINT_XPM));
  sci->SendScintilla(Sci::SCI_MARKERDEFINEPIXMAP, static_cast<unsigned long>(kFlagMarker), pixmapOf(FLAG_XPM));
  send(Sci::SCI_MARKERDEFINE, kDebugMarker, Sci::SC_MARK_BACKGROUND);
  send(Sci::SCI_MARKERSETBACK, kDebugMarker, kDebugLineColour);
}

// The marker is taken off by its line, not by its handle: a removal by handle tells the view no line, and
// the view then repaints all of its text (the marker colours the line's background), where a removal by
// line repaints that one line. A step from one line to the next thus repaints two lines.
void ScinPrivate::deleteDebugMarker() const {
  if (debugHandle < 0) return;
  const long line = send(Sci::SCI_MARKERLINEFROMHANDLE, static_cast<unsigned long>(debugHandle));
  if (line >= 0) send(Sci::SCI_MARKERDELETE, static_cast<unsigned long>(line), kDebugMarker);
}

int Scin::getLineMarkNum(int line) { return static_cast<int>(d->send(Sci::SCI_MARKERGET, line)); }
bool Scin::isMarkLine(int line) { return (getLineMarkNum(line) & (1 << kBreakpointMarker)) != 0; }
bool Scin::isFlagLine(int line) { return (getLineMarkNum(line) & (1 << kFlagMarker)) != 0; }

int Scin::setMarkLine(int line) {
  if (isMarkLine(line)) return static_cast<int>(d->send(Sci::SCI_MARKERDELETE, line, kBreakpointMarker));
  return static_cast<int>(d->send(Sci::SCI_MARKERADD, line, kBreakpointMarker));
}

int Scin::setFlagPoint(int line) {
  if (isFlagLine(line)) return static_cast<int>(d->send(Sci::SCI_MARKERDELETE, line, kFlagMarker));
  return static_cast<int>(d->send(Sci::SCI_MARKERADD, line, kFlagMarker));
}

int Scin::getLineFromFlagHandle(int FlagHandle) {
  return static_cast<int>(d->send(Sci::SCI_MARKERLINEFROMHANDLE, static_cast<unsigned long>(FlagHandle)));
}

bool Scin::isHiddenLineMode() const {
  return d->hiddenFrom1 == -1 && d->hiddenTo1 == -1 && d->hiddenFrom2 == -1 && d->hiddenTo2 == -1;
}

void Scin::hideLines(int fromLine1, int toLine1, int fromLine2, int toLine2) {
  if (isHiddenLineMode()) emit ChangeHiddenMode(true);
  showHiddenLines();
  d->hiddenFrom1 = fromLine1;
  d->hiddenTo1 = toLine1;
  d->hiddenFrom2 = fromLine2;
  d->hiddenTo2 = toLine2;
  // The component never hides line 0. A range from line 0 hides the lines after it, and the view is
  // scrolled so that line 0 is out of sight above the first line after the range.
  int scrollTo = -1;
  for (auto [from, to] : {std::pair{fromLine1, toLine1}, std::pair{fromLine2, toLine2}}) {
    if (from < 0 || to < 0) continue;
    if (from == 0) {
      scrollTo = to + 1;
      from = 1;
    }
    if (from <= to) d->send(Sci::SCI_HIDELINES, from, to);
  }
  if (scrollTo >= 0 && scrollTo < getLineCount())
    d->send(Sci::SCI_SETFIRSTVISIBLELINE, d->send(Sci::SCI_VISIBLEFROMDOCLINE, scrollTo));
}

void Scin::showHiddenLines() {
  if (!isHiddenLineMode()) emit ChangeHiddenMode(false);
  if (d->hiddenFrom1 != -1 && d->hiddenTo1 != -1) d->send(Sci::SCI_SHOWLINES, d->hiddenFrom1, d->hiddenTo1);
  d->hiddenFrom1 = d->hiddenTo1 = -1;
  if (d->hiddenFrom2 != -1 && d->hiddenTo2 != -1) d->send(Sci::SCI_SHOWLINES, d->hiddenFrom2, d->hiddenTo2);
  d->hiddenFrom2 = d->hiddenTo2 = -1;
}

int Scin::getCurrentDebugLine() const { return d->debugLine; }

int Scin::setCurrentDebugLine(int iLine) { return setCurrentDebugLineByOffset(getPosFromLine(iLine)); }

int Scin::setCurrentDebugLineByOffset(int iPosition) {
  const int line = getLineFromPos(iPosition);
  // A stop on the line already marked changes nothing: no delete and add (each repaints the text area).
  if (d->debugDocument == getCurrentDocument() && d->debugHandle >= 0 && d->debugLine == line &&
      d->send(Sci::SCI_MARKERLINEFROMHANDLE, static_cast<unsigned long>(d->debugHandle)) == line)
    return d->debugLine;
  if (d->debugDocument == getCurrentDocument()) d->deleteDebugMarker();
  d->debugHandle = static_cast<int>(d->send(Sci::SCI_MARKERADD, line, kDebugMarker));
  d->debugDocument = getCurrentDocument();
  d->debugLine = line;
  return d->debugLine;
}

void Scin::clearCurrentDebugLine() {
  if (d->debugLine == -1) return;
  if (d->debugDocument == getCurrentDocument()) d->deleteDebugMarker();
  d->debugDocument = 0;
  d->debugHandle = -1;
  d->debugLine = -1;
}

int Scin::getTextHeight() {
  const int n = static_cast<int>(d->send(Sci::SCI_GETLINECOUNT));
  int sum = 0;
  for (int i = 1; i <= n; ++i) sum += getTextHeightLine(i);
  return sum;
}

int Scin::getTextHeightLine(int line) { return static_cast<int>(d->send(Sci::SCI_TEXTHEIGHT, line)); }

}  // namespace zantro::editorcontrol
