// The document registry of the control: named documents of the component, switching between them, and
// the settings the component keeps per document but the control offers for the whole view.

#include "editorcontrol/scin_p.h"

namespace zantro::editorcontrol {

namespace {

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

int ScinPrivate::indexOfName(const QString &name) const {
  for (size_t i = 0; i < docs.size(); ++i)
    if (sameName(docs[i].record->DocName, name)) return static_cast<int>(i);
  return -1;
}

int ScinPrivate::indexOfPointer(DocPtr p) const {
  for (size_t i = 0; i < docs.size(); ++i)
    if (docs[i].record->DocPointer == p) return static_cast<int>(i);
  return -1;
}

DocEntry *ScinPrivate::entryOfPointer(DocPtr p) {
  const int i = indexOfPointer(p);
  if (i >= 0) return &docs[i];
  if (initialDocument.record && initialDocument.record->DocPointer == p) return &initialDocument;
  return nullptr;
}

QString ScinPrivate::nameOfPointer(DocPtr p) const {
  const int i = indexOfPointer(p);
  return i < 0 ? QString() : docs[i].record->DocName;
}

void ScinPrivate::releaseDocument(DocPtr p) const {
  if (p != 0) send(Sci::SCI_RELEASEDOCUMENT, 0, static_cast<long>(p));
}

void ScinPrivate::applyViewSettings(bool force) {
  const DocPtr cur = q.getCurrentDocument();
  DocEntry *entry = entryOfPointer(cur);
  if (!entry && !initialDocument.record) {
    initialDocument.record = std::make_unique<cDocument>();
    initialDocument.record->DocPointer = cur;
    entry = &initialDocument;
  }
  if (!force && entry && entry->settingsGeneration == view.generation) return;
  send(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
  send(Sci::SCI_SETEOLMODE, Sci::SC_EOL_CRLF);
  send(Sci::SCI_SETREADONLY, lockedState ? 1 : 0);
  send(Sci::SCI_SETUSETABS, 0);
  send(Sci::SCI_SETINDENT, kIndentWidth);
  send(Sci::SCI_SETTABWIDTH, kIndentWidth);
  send(Sci::SCI_SETLEXER, static_cast<unsigned long>(view.lexer));
  for (size_t i = 0; i < view.keywords.size(); ++i) sendBytes(Sci::SCI_SETKEYWORDS, i, view.keywords[i]);
  send(Sci::SCI_COLOURISE, 0, -1);
  if (entry) entry->settingsGeneration = view.generation;
}

void ScinPrivate::setLexer(int lexer) {
  if (lexer == view.lexer) return;
  view.lexer = lexer;
  ++view.generation;
  applyViewSettings(false);
}

void ScinPrivate::switchToPointer(DocPtr p) {
  if (p == 0 || p == q.getCurrentDocument()) return;
  const bool groupOpen = openUndoGroups > 0;
  if (groupOpen) q.EndUndoAction();
  q.showHiddenLines();
  send(Sci::SCI_SETDOCPOINTER, 0, static_cast<long>(p));
  applyViewSettings(false);
  // The stop line belongs to one document; a stale marker elsewhere is dropped when it is shown.
  if (p != debugDocument) send(Sci::SCI_MARKERDELETEALL, kDebugMarker);
  if (groupOpen) q.BeginUndoAction();
  if (!suppressDocEvent) emit q.ChangeDocument(nameOfPointer(p));
}

void ScinPrivate::setDocumentByIndex(int i) {
  if (i < 1 || i > static_cast<int>(docs.size())) return;
  q.setDocument(docs[i - 1].record->DocName);
}

bool Scin::isDocKey(const QString &sName) const { return d->indexOfName(sName) >= 0; }

DocPtr Scin::addDocument(const QString &sName) {
  if (isDocKey(sName)) return 0;
  const DocPtr cur = getCurrentDocument();
  if (!d->initialDocument.record) {
    d->initialDocument.record = std::make_unique<cDocument>();
    d->initialDocument.record->DocPointer = cur;
  }
  // The control holds one reference on the component's initial document, so that it survives while
  // other documents are shown and can be fallen back to. Registered documents already carry the
  // control's reference; a further one here would never be released.
  if (!d->initialHeld && cur == d->initialDocument.record->DocPointer) {
    d->send(Sci::SCI_ADDREFDOCUMENT, 0, static_cast<long>(cur));
    d->initialHeld = true;
  }
  const auto p = static_cast<DocPtr>(d->send(Sci::SCI_CREATEDOCUMENT, 0, 0));
  if (p == 0) return 0;
  DocEntry entry;
  entry.record = std::make_unique<cDocument>();
  entry.record->DocName = sName;
  entry.record->DocPointer = p;
  entry.record->DocStyled = Styled();
  entry.record->DocLocked = d->lockedState;
  d->docs.push_back(std::move(entry));
  setDocument(sName);
  d->reapplySettings(true);
  return p;
}

void Scin::setDocument(const QString &s) {
  const int i = d->indexOfName(s);
  if (i < 0) return;
  const DocPtr cur = getCurrentDocument();
  const DocPtr p = d->docs[i].record->DocPointer;
  if (p == 0) return;
  d->send(Sci::SCI_ADDREFDOCUMENT, 0, static_cast<long>(cur));
  d->switchToPointer(p);
  d->releaseDocument(cur);
  setLocked(Locked());
}

DocPtr Scin::getCurrentDocument() const { return static_cast<DocPtr>(d->send(Sci::SCI_GETDOCPOINTER)); }

QString Scin::getCurrentDocumentName() const { return d->nameOfPointer(getCurrentDocument()); }

int Scin::getCurrentDocumentIndex() const { return d->indexOfPointer(getCurrentDocument()) + 1; }

cDocument *Scin::getCurrentDocumentCls() {
  const int i = d->indexOfPointer(getCurrentDocument());
  if (i >= 0) return d->docs[i].record.get();
  if (!d->initialDocument.record) d->initialDocument.record = std::make_unique<cDocument>();
  return d->initialDocument.record.get();
}

bool Scin::removeDocument(const QString &s) {
  const int i = d->indexOfName(s);
  if (i < 0) return false;
  return removeDocumentByDocPtr(d->docs[i].record->DocPointer);
}

bool Scin::removeDocumentByIndex(int i) {
  if (i < 1 || i > static_cast<int>(d->docs.size())) return false;
  return removeDocument(d->docs[i - 1].record->DocName);
}

bool Scin::removeDocumentByDocPtr(DocPtr p) {
  if (p == -1 || p == 0) return false;
  const int i = d->indexOfPointer(p);
  // Only documents the control registered carry a reference of the control.
  if (i < 0) return false;
  const int count = static_cast<int>(d->docs.size());
  if (p == getCurrentDocument()) {
    const DocPtr initial = d->initialDocument.record ? d->initialDocument.record->DocPointer : 0;
    if (count == 1)
      d->switchToPointer(initial);
    else if (i >= 1)
      setDocument(d->docs[i - 1].record->DocName);
    else
      d->setDocumentByIndex(2);
  }
  if (p == d->debugDocument) {
    d->debugDocument = 0;
    d->debugLine = -1;
    d->debugHandle = -1;
  }
  if (p == d->foundDocument) d->foundDocument = 0;
  // The component may hand the freed pointer to a later document: a list waiting for this one goes.
  if (p == d->pendingListDocument) {
    d->tmrDelayShowList.stop();
    d->pendingListDocument = 0;
  }
  d->releaseDocument(p);
  d->docs.erase(d->docs.begin() + i);
  return true;
}

void Scin::clearDocuments() {
  while (!d->docs.empty()) removeDocumentByIndex(1);
}

bool Scin::changeDocumentName(const QString &OldName, const QString &NewName) {
  const int i = d->indexOfName(OldName);
  if (i < 0) return false;
  const int j = d->indexOfName(NewName);
  if (j >= 0 && j != i) return false;
  if (j == i && OldName == NewName) return false;
  d->docs[i].record->DocName = NewName;
  return true;
}

int Scin::getPrevDocument() const {
  const int n = static_cast<int>(d->docs.size());
  if (n == 0) return 0;
  const int c = getCurrentDocumentIndex();
  return c >= 2 ? c - 1 : n;
}

int Scin::getNextDocument() const {
  const int n = static_cast<int>(d->docs.size());
  if (n == 0) return 0;
  const int c = getCurrentDocumentIndex();
  return c + 1 > n ? 1 : c + 1;
}

int Scin::GotoPrevDocument() {
  d->setDocumentByIndex(getPrevDocument());
  return 0;
}

int Scin::GotoNextDocument() {
  d->setDocumentByIndex(getNextDocument());
  return 0;
}

std::optional<QString> Scin::getTextByRef(const QString &InternalName) {
  const int i = d->indexOfName(InternalName);
  if (i < 0) return std::nullopt;
  const DocPtr cur = getCurrentDocument();
  const DocPtr p = d->docs[i].record->DocPointer;
  if (p == cur) return getText();
  // The shown document may be the unregistered initial one, so the way back goes by pointer. The
  // control's reference keeps it alive while the other document is read.
  // The component forgets the selection and scroll position of a document it stops showing; both are
  // put back, so that reading another document does not move the user's caret.
  const bool saved = d->suppressDocEvent;
  d->suppressDocEvent = true;
  const long anchor = d->send(Sci::SCI_GETANCHOR), caret = d->send(Sci::SCI_GETCURRENTPOS);
  const long firstLine = d->send(Sci::SCI_GETFIRSTVISIBLELINE);
  d->send(Sci::SCI_ADDREFDOCUMENT, 0, static_cast<long>(cur));
  d->switchToPointer(p);
  const QString text = getText();
  d->switchToPointer(cur);
  d->releaseDocument(cur);
  setLocked(Locked());
  d->send(Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
  d->send(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(firstLine));
  d->suppressDocEvent = saved;
  return text;
}

bool Scin::Locked() const { return d->lockedState; }

void Scin::setLocked(bool v) {
  d->send(Sci::SCI_SETREADONLY, v ? 1 : 0);
  d->lockedState = v;
}

bool Scin::Styled() { return getCurrentDocumentCls()->DocStyled; }

void Scin::setStyled(bool v) { getCurrentDocumentCls()->DocStyled = v; }

}  // namespace zantro::editorcontrol
