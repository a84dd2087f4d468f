#pragma once
// Inside of the code-editor control: the component subclass, the notification record and the state.

#include "editorcontrol/scin.h"

#include <Qsci/qsciscintillabase.h>
#include <QAccessible>
#include <QByteArray>
#include <QTimer>
#include <array>
#include <vector>

namespace zantro::editorcontrol {

class Component;
// The interface a screen reader reads the component's text through.
QAccessibleInterface *makeAccessibleText(Component *component);

// The component's own table of message, notification and constant numbers.
using Sci = QsciScintillaBase;

// The stop line is held by a marker of its own, drawn as a line background, beyond the markers the host
// uses (1 breakpoint, 2 bookmark).
constexpr int kDebugMarker = 24;

// One notification of the component or of the control, in one record whatever signal carried it.
struct Notification {
  int code = 0;
  int position = 0;
  int ch = 0;
  int modificationType = 0;
  int length = 0;
  const char *text = nullptr;
  int linesAdded = 0;
  int line = 0;
  int margin = 0;
  int x = 0;
  int y = 0;
  int wParam = 0;
  int lParam = 0;
};

// The editing component. QScintilla reports focus, context menus and keys through virtual functions,
// not signals; this subclass turns them into notification records.
class Component : public QsciScintillaBase {
  // Its own class name, which the accessibility factory of the control answers for (see scin.cpp).
  Q_OBJECT

 public:
  explicit Component(ScinPrivate &owner, QWidget *parent);
  // Text changed by a message of no key or control (a screen reader's edit) is reported as any other.
  void changeMadeFromOutside();

 protected:
  void focusInEvent(QFocusEvent *e) override;
  void focusOutEvent(QFocusEvent *e) override;
  void contextMenuEvent(QContextMenuEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  bool event(QEvent *e) override;
  bool viewportEvent(QEvent *e) override;

 private:
  // A fill-up character typed into an open list that the user has not touched yet (nothing typed since it
  // opened, no other item chosen) is text, not a choice.
  bool isUntouchedListFillUp(const QKeyEvent *e);

  ScinPrivate &owner_;
};

// The component's notes before an insertion and before a deletion (its SC_MOD_BEFOREINSERT and
// SC_MOD_BEFOREDELETE).
inline constexpr int kBeforeInsert = 0x400;
inline constexpr int kBeforeDelete = 0x800;

// The characters that take the chosen item of an open completion list before they are inserted.
inline constexpr char kListFillUps[] = "=(# .,+-*/\r";

// Settings that the component keeps per document but the control offers for the whole view. They are
// cached here and sent to a document whenever it is shown with an older generation of them.
struct ViewSettings {
  int lexer = 8;
  std::array<QByteArray, 9> keywords;
  int generation = 1;
};

struct DocEntry {
  std::unique_ptr<cDocument> record;
  int settingsGeneration = 0;
  int lastTouch = 0;  // the control's count of the user's touches at the last one in this document (0: none)
};

class ScinPrivate {
 public:
  explicit ScinPrivate(Scin &q);

  Scin &q;
  Component *sci = nullptr;

  // documents
  std::vector<DocEntry> docs;  // in creation order; index + 1 is the document index
  DocEntry initialDocument;    // the component's own first document
  bool initialHeld = false;    // the control holds one reference on the initial document
  bool suppressDocEvent = false;
  bool lockedState = false;
  ViewSettings view;

  // frame
  bool redrawState = false;
  int lastCaretLine = 0;
  bool dwellActive = false;
  int dwellPos = 0;
  int openUndoGroups = 0;
  bool typingHeld = false;     // keys that edit wait for a click into the text or a caret move
  void holdTyping(bool held);  // sets typingHeld, telling the host of a change
  int userTouches = 0;         // the user's clicks into the text and keys that reached it, counted
  void countTouch();           // counts one, for the document shown

  // styling
  QString defaultFont, editorFont;
  int defaultFontSize = 0, editorFontSize = 0;
  long marginBackColor = 0, marginForeColor = 0, defaultBackColor = 0, defaultForeColor = 0;
  long selBackColor = 0, selForeColor = 0;

  // markers, hidden lines, debug line
  int hiddenFrom1 = -1, hiddenTo1 = -1, hiddenFrom2 = -1, hiddenTo2 = -1;
  int debugLine = -1;
  int debugHandle = -1;
  DocPtr debugDocument = 0;

  // completion list and call tips
  QString pendingListText, pendingSelectText;
  // The item the open list showed chosen when it opened, and the caret then (-1 when a word was already
  // typed before it): while the caret and the item stay there, the user has chosen nothing.
  long listOpenedItem = -1;
  long listOpenedStart = -1;
  // The document a pending list was asked for: the list opens only while that document is shown.
  DocPtr pendingListDocument = 0;
  // The caret and the start of its word when the list was asked for: it opens only in that word.
  int pendingListCaret = 0;
  int pendingListWordStart = 0;
  std::vector<std::pair<int, int>> tipRanges;
  QStringList tipPages;
  int tipPageIndex = 0;
  int tipHighlight = 0;
  int tipWidthOffset = 150;
  QString shownTip;
  WordBounds shownHighlight{-1, -1};

  // search state
  int foundPos = -1;
  int foundLength = 0;
  DocPtr foundDocument = 0;
  int startDocIndex = 1;
  int startPos = 0;
  bool wrapped = false;
  int savedSelStart = 0, savedSelEnd = 0;
  int targetStart = 0, targetEnd = 0;
  int searchFlags = 0;
  int walkDepth = 0;  // documents entered by the running walk over all documents

  QTimer tmrDelaySelect, tmrDelayShowList, tmrContext, tmrUnstyle, tmrDebugLine;

  // An insertion or deletion announced by the component and not yet reported: it is reported once the
  // component has made it (see start()).
  struct PendingChange {
    bool active = false;
    bool insert = false;
    int type = 0;  // as an after-change note: insert 1 or delete 2, with the component's other flags
    int position = 0;
    int length = 0;
    int linesAdded = 0;  // for a deletion, known only before it
    int readerOffset = 0;  // for a deletion with a screen reader: where and what it took
    QString readerText;
  } pendingChange;
  // The caret and anchor a screen reader was last told of.
  long readerCaret = -1, readerAnchor = -1;
  int codeUnitsBefore(long position) const;
  void tellReaderOfTheCaret();
  bool reportQueued = false;  // a report is asked for at the next turn of the event loop
  void announceChange(int type, int position, int length);
  void reportPendingChange();
  // A message the control sent may have changed the text: the change is reported before the message
  // returns to the caller, as the component would report it.
  void afterSend() const {
    if (pendingChange.active) q.d->reportPendingChange();
  }

  long send(unsigned int msg, unsigned long w = 0, long l = 0) const {
    const long result = sci->SendScintilla(msg, w, l);
    afterSend();
    return result;
  }
  long sendText(unsigned int msg, unsigned long w, const QString &text) const;
  long sendBytes(unsigned int msg, unsigned long w, const QByteArray &bytes) const;

  void start();
  void dispatchNotification(const Notification &n);
  void onCharAdded(const Notification &n);
  void onUpdateUi(const Notification &n);
  void onModified(const Notification &n);
  void onMarginClick(const Notification &n);
  void onDwellStart(const Notification &n);
  void onDwellEnd(const Notification &n);
  void onCallTipClick(const Notification &n);
  void onContextMenu(const Notification &n);
  void onFocus(const Notification &n);
  void onDebugLineMoved(const Notification &n);
  void onOpenAutoComplete(const Notification &n);

  // documents
  int indexOfName(const QString &name) const;   // 0-based, -1 when none
  int indexOfPointer(DocPtr p) const;            // 0-based, -1 when none
  DocEntry *entryOfPointer(DocPtr p);
  QString nameOfPointer(DocPtr p) const;
  void releaseDocument(DocPtr p) const;
  void switchToPointer(DocPtr p);
  void setDocumentByIndex(int i);                // i from 1
  void applyViewSettings(bool force);            // sends the cached settings to the current document
  void setLexer(int lexer);                      // the styling mode's lexer, for every document

  // styling
  void reapplySettings(bool withBasicMode);
  void clearAllStyles() const;

  // images and markers
  void registerImages() const;
  void deleteDebugMarker() const;  // takes the debug stop line's marker off the current document

  // completion list and call tips
  void showPendingList();
  void selectPendingListItem();
  QString wrapTipText(QString text, int start, int offset, const QString &delimiter, int depth) const;
  int measureTipLine(const QString &text, int start, int count, int offset) const;

  // text
  QByteArray textBytes() const;
  QByteArray textRange(int from, int to) const;  // the bytes from … to - 1
  int textLength() const;

  // search
  int searchFrom(const QByteArray &text, int anchor, bool forward);
  bool selectionIsLastHit(const QByteArray &text);
  int replaceAllFrom(const QByteArray &text, const QByteArray &replacement, int posType, int firstHit);
  int searchStep(const QString &SearchText, const QString &ReplaceText, int PosType, int fromPos, int ToPos,
                 int SearchType, int SearchAction, int &SearchOrder, bool RefBackToTheLine);
};

}  // namespace zantro::editorcontrol
