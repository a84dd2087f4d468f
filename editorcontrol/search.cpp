// The text search engine: one search step with its state kept between calls (start, wrap-around, walk
// through the other documents), replace, replace all, and the list of every hit.
//
// The component's own search-next and search-previous anchor at the selection start and cannot be given
// an anchor, so the control keeps the anchor itself and searches a target range from it: forward to the
// end of the text, backward to position 0.

#include "editorcontrol/scin_p.h"

namespace zantro::editorcontrol {

namespace {

bool isNewOrder(int order) { return order == SEARCHORDER_INTARGET || order == SEARCHORDER_NEXT ||
                                    order == SEARCHORDER_DOWN || order == SEARCHORDER_UP; }

}  // namespace

// Searches the target [from, to] (backward when from > to); the hit's length is kept for the callers.
static int searchInTarget(ScinPrivate &d, const QByteArray &text, int from, int to) {
  d.send(Sci::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
  d.send(Sci::SCI_SETTARGETEND, static_cast<unsigned long>(to));
  d.send(Sci::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(d.searchFlags));
  const int pos = static_cast<int>(d.sendBytes(Sci::SCI_SEARCHINTARGET, static_cast<unsigned long>(text.size()), text));
  if (pos >= 0) {
    d.foundLength = static_cast<int>(d.send(Sci::SCI_GETTARGETEND) - d.send(Sci::SCI_GETTARGETSTART));
    d.foundDocument = d.q.getCurrentDocument();
  }
  return pos;
}

int ScinPrivate::searchFrom(const QByteArray &text, int anchor, bool forward) {
  const int pos = searchInTarget(*this, text, anchor, forward ? textLength() : 0);
  if (pos >= 0) {
    // Selected as the component's own search does: caret at the hit's start, without scrolling.
    send(Sci::SCI_SETCURRENTPOS, static_cast<unsigned long>(pos));
    send(Sci::SCI_SETANCHOR, static_cast<unsigned long>(pos + foundLength));
  }
  return pos;
}

bool ScinPrivate::selectionIsLastHit(const QByteArray &text) {
  if (foundPos < 0 || foundDocument != q.getCurrentDocument()) return false;
  const int s0 = q.getSelStart(), s1 = q.getSelEnd();
  if (s0 != foundPos || s1 - s0 != foundLength) return false;
  const int length = foundLength;
  const bool matches = searchInTarget(*this, text, s0, s1) == s0 && foundLength == length;
  foundLength = length;
  return matches;
}

int ScinPrivate::replaceAllFrom(const QByteArray &text, const QByteArray &replacement, int posType,
                                int firstHit) {
  const bool inRange = posType == SEARCHPOS_RANGE || posType == SEARCHPOS_SELECTION;
  int rangeEnd = inRange ? targetEnd : textLength();
  int hit = firstHit;
  if (inRange && hit >= 0 && (hit < targetStart || hit + foundLength > rangeEnd)) hit = -1;
  const int startIndex = startDocIndex;
  int count = 0;
  size_t visited = 0;
  for (;;) {
    while (hit >= 0) {
      q.setSelAndMakeVisible(hit, foundLength);
      sendBytes(Sci::SCI_REPLACESEL, 0, replacement);
      ++count;
      if (inRange) rangeEnd += static_cast<int>(replacement.size()) - foundLength;
      else rangeEnd = textLength();
      // Go on behind the inserted text, so that a replacement that contains the search text is never
      // searched again.
      int from = hit + static_cast<int>(replacement.size());
      if (replacement.isEmpty() && foundLength == 0) ++from;
      hit = from <= rangeEnd ? searchInTarget(*this, text, from, rangeEnd) : -1;
    }
    if (posType != SEARCHPOS_ALLDOCUMENTS) break;
    // One pass over the other documents, whatever became of the start document's index.
    const int next = q.getNextDocument();
    if (next == startIndex || ++visited >= docs.size()) break;
    setDocumentByIndex(next);
    rangeEnd = textLength();
    hit = searchInTarget(*this, text, 0, rangeEnd);
  }
  if (posType == SEARCHPOS_ALLDOCUMENTS && startIndex >= 1 && startIndex <= static_cast<int>(docs.size()) &&
      q.getCurrentDocumentIndex() != startIndex)
    setDocumentByIndex(startIndex);
  return count == 0 ? -1 : count;
}

int ScinPrivate::searchStep(const QString &SearchText, const QString &ReplaceText, int PosType, int fromPos,
                            int ToPos, int SearchType, int SearchAction, int &SearchOrder,
                            bool RefBackToTheLine) {
  const QByteArray text = SearchText.toUtf8();
  const int order = SearchOrder;
  if (!RefBackToTheLine && order != SEARCHORDER_NEXT) {
    savedSelStart = q.getSelStart();
    savedSelEnd = q.getSelEnd();
  }
  const bool forward = order <= SEARCHORDER_DOWNAGAIN;

  if (SearchAction == SEARCHACTION_REPLACE) {
    // Only the hit the last search selected is replaced; any other selection is searched from first.
    searchFlags = SearchType;
    if (!text.isEmpty() && selectionIsLastHit(text)) {
      sendBytes(Sci::SCI_REPLACESEL, 0, ReplaceText.toUtf8());
      return foundPos;
    }
    int newOrder = forward ? SEARCHORDER_DOWN : SEARCHORDER_UP;
    return searchStep(SearchText, ReplaceText, PosType, fromPos, ToPos, SearchType, SEARCHACTION_SELECT,
                      newOrder, RefBackToTheLine);
  }

  int anchor = 0;
  if (isNewOrder(order)) {
    // A new search starts at the caret side of the selection, so a hit right there is not skipped.
    const int s0 = q.getSelStart(), s1 = q.getSelEnd();
    anchor = forward ? s1 : s0;
    if (order != SEARCHORDER_NEXT) {
      wrapped = RefBackToTheLine;
      if (!wrapped) {
        startDocIndex = q.getCurrentDocumentIndex();
        startPos = order == SEARCHORDER_INTARGET ? s0 - 1 : anchor;
      }
    }
    switch (PosType) {
      case SEARCHPOS_RANGE: targetStart = fromPos; targetEnd = ToPos; break;
      case SEARCHPOS_SELECTION: targetStart = s0; targetEnd = s1; break;
      default: targetStart = 0; targetEnd = textLength(); break;
    }
    searchFlags = SearchType;
  } else {
    anchor = forward ? foundPos + 1 : foundPos;
  }

  foundPos = -1;
  if (!text.isEmpty()) {
    if (order == SEARCHORDER_INTARGET) {
      foundPos = searchInTarget(*this, text, targetStart, targetEnd);
    } else {
      foundPos = searchFrom(text, std::max(anchor, 0), forward);
      if (PosType == SEARCHPOS_SELECTION && !forward && foundPos >= 0 && foundPos < startPos) foundPos = -1;
    }
  }

  if (wrapped && ((forward && foundPos >= startPos) || (!forward && foundPos < startPos))) {
    q.setSelAndMakeVisible(savedSelStart, savedSelEnd - savedSelStart);
    foundPos = -1;
    return -1;
  }

  if (foundPos >= 0) {
    if (SearchAction == SEARCHACTION_SELECT) q.setSelAndMakeVisible(foundPos, foundLength);
    if (SearchAction == SEARCHACTION_REPLACEALL) {
      foundPos = replaceAllFrom(text, ReplaceText.toUtf8(), PosType, foundPos);
      return foundPos;
    }
  }
  if (SearchAction == SEARCHACTION_REPLACEALL) {
    if (PosType == SEARCHPOS_ALLDOCUMENTS) foundPos = replaceAllFrom(text, ReplaceText.toUtf8(), PosType, -1);
    return foundPos;
  }

  if (PosType == SEARCHPOS_ALLDOCUMENTS && foundPos == -1 && !wrapped) {
    const int next = forward ? q.getNextDocument() : q.getPrevDocument();
    // The walk ends after one pass, even when the start document's index no longer exists.
    if (next == startDocIndex || walkDepth + 1 >= static_cast<int>(docs.size())) {
      setDocumentByIndex(startDocIndex);
    } else {
      setDocumentByIndex(next);
      if (forward) {
        q.setSel(0, 0);
        foundPos = -1;  // the again search below anchors at position 0
      } else {
        const int len = textLength();
        q.setSel(len, 0);
        foundPos = len;
      }
      SearchOrder = order == SEARCHORDER_DOWN ? SEARCHORDER_DOWNAGAIN
                  : order == SEARCHORDER_UP ? SEARCHORDER_UPAGAIN
                  : order == SEARCHORDER_INTARGET ? SEARCHORDER_NEXT : order;
      int nextOrder = SearchOrder;
      ++walkDepth;
      foundPos = searchStep(SearchText, ReplaceText, PosType, fromPos, ToPos, SearchType, SearchAction, nextOrder,
                            false);
      --walkDepth;
    }
  }

  if ((PosType == SEARCHPOS_DOCUMENT || PosType == SEARCHPOS_ALLDOCUMENTS) && foundPos == -1 && !wrapped) {
    wrapped = true;
    int wrapOrder = forward ? SEARCHORDER_DOWN : SEARCHORDER_UP;
    if (forward) {
      q.setSel(0, 0);
    } else {
      const int len = textLength();
      q.setSel(len, 0);
      foundPos = len;
    }
    foundPos = searchStep(SearchText, ReplaceText, PosType, fromPos, ToPos, SearchType, SearchAction, wrapOrder,
                          true);
  }
  return foundPos;
}

int Scin::SearchTxt(const QString &SearchText, const QString &ReplaceText, int PosType, int fromPos, int ToPos,
                    int SearchType, int SearchAction, int &SearchOrder, bool RefBackToTheLine) {
  const bool saved = d->suppressDocEvent;
  d->suppressDocEvent = true;
  const int result = d->searchStep(SearchText, ReplaceText, PosType, fromPos, ToPos, SearchType, SearchAction,
                                   SearchOrder, RefBackToTheLine);
  d->suppressDocEvent = saved;
  return result;
}

QList<SearchHit> Scin::SearchTxtToList(const QString &SearchText, const QString &ReplaceText, int PosType,
                                       int fromPos, int ToPos, int SearchType, int SearchAction,
                                       int &SearchOrder, bool) {
  QList<SearchHit> hits;
  const DocPtr savedDoc = getCurrentDocument();
  const int s0 = getSelStart(), s1 = getSelEnd();
  const int firstLine = getFirstVisibileLine();
  setSel(0, 0);
  int following = SEARCHORDER_DOWNAGAIN;
  if (SearchOrder == SEARCHORDER_UP)
    following = SEARCHORDER_UPAGAIN;
  else if (SearchOrder != SEARCHORDER_DOWN)
    SearchOrder = SEARCHORDER_DOWN;

  int order = SearchOrder;
  int r = SearchTxt(SearchText, ReplaceText, PosType, fromPos, ToPos, SearchType, SearchAction, order, false);
  while (r != -1) {
    SearchHit hit;
    hit.DocumentName = getCurrentDocumentName();
    hit.LineNumber = getLineFromPos(r);
    hit.Position = r;
    hit.LineText = getLineText(hit.LineNumber);
    hit.Column = r - getPosFromLine(hit.LineNumber);
    hits.append(hit);
    int again = following;
    r = SearchTxt(SearchText, ReplaceText, PosType, fromPos, ToPos, SearchType, SEARCHACTION_NONE, again, false);
  }

  const bool saved = d->suppressDocEvent;
  d->suppressDocEvent = true;
  d->switchToPointer(savedDoc);
  d->suppressDocEvent = saved;
  setLocked(Locked());
  setSel(s0, s1 - s0);
  setFirstVisibileLine(firstLine);
  return hits;
}

}  // namespace zantro::editorcontrol
