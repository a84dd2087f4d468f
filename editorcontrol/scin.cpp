// The frame of the code-editor control: start-up, notification dispatch, raw messages, redraw, focus,
// and the text, selection and undo members, which mostly forward one component message.

#include "editorcontrol/scin_p.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <cmath>
#include <cstring>

namespace zantro::editorcontrol {

// --- component ---

namespace {
// An interface that reads the text counts the characters from the start of the document to the caret at
// every caret move, once made, and it is made as soon as the component first takes the focus, screen
// reader or not: a third of a second a key at the end of a module of 50 MB. Without a screen reader the
// control answers with the plain interface of an editable widget; with one, with the control's own text
// interface (the component's own dies on the offset of the text's end, which a reader asks at Ctrl+End).
QAccessibleInterface *componentAccessible(const QString &className, QObject *object) {
  if (className != QLatin1String(Component::staticMetaObject.className())) return nullptr;
  auto *component = qobject_cast<Component *>(object);
  if (!component) return nullptr;
  if (QAccessible::isActive()) return makeAccessibleText(component);
  return new QAccessibleWidget(component, QAccessible::EditableText);
}
}  // namespace

Component::Component(ScinPrivate &owner, QWidget *parent) : QsciScintillaBase(parent), owner_(owner) {
  static const bool installed = [] {
    QAccessible::installFactory(componentAccessible);
    return true;
  }();
  (void)installed;
}

void Component::changeMadeFromOutside() { owner_.reportPendingChange(); }

void Component::focusInEvent(QFocusEvent *e) {
  Notification n;
  n.code = SCEN_SETFOCUS;
  owner_.dispatchNotification(n);
  QsciScintillaBase::focusInEvent(e);
}

void Component::focusOutEvent(QFocusEvent *e) {
  // The user took the keyboard to another widget: coming back is a move of their own into the text.
  const Qt::FocusReason reason = e->reason();
  if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
      reason == Qt::ShortcutFocusReason)
    owner_.holdTyping(false);
  QsciScintillaBase::focusOutEvent(e);
}

namespace {

// A key that only moves the caret (with Shift, the selection).
bool movesTheCaret(const QKeyEvent *e) {
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

// A key that changes nothing in the text: a modifier, a function key, Escape, Copy and Select All.
bool leavesTheTextAlone(const QKeyEvent *e) {
  const int key = e->key();
  if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return true;
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Escape:
    case Qt::Key_Menu:
      return true;
    default:
      break;
  }
  const bool control = e->modifiers() & Qt::ControlModifier;
  return control && (key == Qt::Key_C || key == Qt::Key_A || key == Qt::Key_Insert);
}

}  // namespace

void Component::contextMenuEvent(QContextMenuEvent *e) {
  Notification n;
  n.code = SCEN_CONTEXTMENU;
  n.x = e->pos().x();
  n.y = e->pos().y();
  owner_.dispatchNotification(n);
  e->accept();
}

void Component::keyPressEvent(QKeyEvent *e) {
  // Keys typed for another window (the program's, until a stop took the keyboard from it) edit nothing
  // here; a caret move is the user's own step into the text.
  if (owner_.typingHeld) {
    if (movesTheCaret(e)) {
      owner_.holdTyping(false);
    } else if (!leavesTheTextAlone(e)) {
      // Never silently: the host tells the user where the keys went and how to edit.
      e->accept();
      emit owner_.q.HeldKeyDropped();
      return;
    }
  }
  // Read-only (the program runs), a key that would edit goes nowhere: the user hears so, and it is no
  // work of theirs in the text (a caret move is).
  if (owner_.lockedState && !movesTheCaret(e) && !leavesTheTextAlone(e)) {
    e->accept();
    emit owner_.q.HeldKeyDropped();
    return;
  }
  if (!leavesTheTextAlone(e)) owner_.countTouch();
  // Alt with a character is a menu or command key, never text. One that reaches the component (its window
  // has not got the keyboard back, so no shortcut took it) would be typed into the code.
  const Qt::KeyboardModifiers mods = e->modifiers();
  if ((mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier)) && !e->text().isEmpty() &&
      e->text().at(0).isPrint()) {
    e->ignore();
    return;
  }
  // Ctrl+Space asks the host for a completion list; the component itself has no binding for it.
  if (e->key() == Qt::Key_Space && (e->modifiers() & Qt::ControlModifier)) {
    Notification n;
    n.code = SCN_OPENAUTOCOMPLETE;
    owner_.dispatchNotification(n);
    e->accept();
    return;
  }
  // Enter is one of the list's fill-up characters: it takes the chosen item and then makes the new line,
  // as it does when the list is not open. The component alone would only take the item, so whether a
  // line is broken would depend on whether the list had opened yet.
  const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier);
  // The list opens with its first item marked before the user has chosen anything: a fill-up typed then
  // ("As " followed by "#", or "Print #" followed by ",") would put that item in place of the typed text.
  if (isUntouchedListFillUp(e)) SendScintilla(SCI_AUTOCCANCEL);
  const bool listOpen = enter && SendScintilla(SCI_AUTOCACTIVE) != 0;
  QsciScintillaBase::keyPressEvent(e);
  if (listOpen && SendScintilla(SCI_AUTOCACTIVE) == 0) QsciScintillaBase::keyPressEvent(e);
  // The component merges all typing at adjacent places into one undo step, however many lines it spans.
  // A Return closes the step, so Undo takes typing back a line at a time; an empty group is the
  // component's way to close a step without adding one (inside an open group it changes nothing).
  if (enter) {
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_ENDUNDOACTION);
  }
}

bool Component::isUntouchedListFillUp(const QKeyEvent *e) {
  if (SendScintilla(SCI_AUTOCACTIVE) == 0) return false;
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  const QString text = e->text();
  const bool fillUp = text.size() == 1 && text[0].unicode() > 0 && text[0].unicode() < 128 &&
                      std::strchr(kListFillUps, text[0].toLatin1());
  if (!enter && !fillUp) return false;
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  // The list of an object's members, opened by the dot the user typed, was asked for: Enter there takes
  // the marked member, as nothing but a member can follow the dot.
  if (enter && owner_.listOpenedStart > 0 && SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(owner_.listOpenedStart - 1)) == '.')
    return false;
  return SendScintilla(SCI_GETCURRENTPOS) <= owner_.listOpenedStart &&
         SendScintilla(SCI_AUTOCGETCURRENT) == owner_.listOpenedItem;
}

bool Component::event(QEvent *e) {
  // The component's call tip is a popup window, and a popup takes the keyboard when it opens: keys
  // typed while it appears went to it and were lost ("MsgBox " followed quickly by text). Made a
  // tool-tip window that never takes the focus before it is first shown, it leaves every key to the
  // text, as the completion list does.
  if (e->type() == QEvent::ChildPolished) {
    auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(e)->child());
    if (child && child->isWindow() && (child->windowFlags() & Qt::Popup) == Qt::Popup && !child->isVisible()) {
      child->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
      child->setAttribute(Qt::WA_ShowWithoutActivating);
    }
  }
  // Text an input method composed from keys typed for another window, or while the text is read-only,
  // edits nothing either.
  if ((owner_.typingHeld || owner_.lockedState) && e->type() == QEvent::InputMethod) {
    if (!static_cast<QInputMethodEvent *>(e)->commitString().isEmpty()) emit owner_.q.HeldKeyDropped();
    e->accept();
    return true;
  }
  const bool handled = QsciScintillaBase::event(e);
  // A key, a drop or a paste changes the text inside the event: its report follows at once.
  owner_.reportPendingChange();
  return handled;
}

bool Component::viewportEvent(QEvent *e) {
  if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
    owner_.holdTyping(false);
    owner_.countTouch();
  }
  const bool handled = QsciScintillaBase::viewportEvent(e);
  owner_.reportPendingChange();
  return handled;
}

// --- start-up ---

ScinPrivate::ScinPrivate(Scin &owner) : q(owner) {}

long ScinPrivate::sendBytes(unsigned int msg, unsigned long w, const QByteArray &bytes) const {
  const long result = sci->SendScintilla(msg, static_cast<uintptr_t>(w), bytes.constData());
  afterSend();
  return result;
}

long ScinPrivate::sendText(unsigned int msg, unsigned long w, const QString &text) const {
  return sendBytes(msg, w, text.toUtf8());
}

void ScinPrivate::start() {
  sci = new Component(*this, &q);
  sci->setGeometry(0, 0, q.width(), q.height());
  q.setFocusProxy(sci);

  for (QTimer *t : {&tmrDelaySelect, &tmrDelayShowList, &tmrContext, &tmrUnstyle, &tmrDebugLine})
    t->setSingleShot(true);
  tmrDelaySelect.setInterval(1);
  tmrDelayShowList.setInterval(50);
  tmrContext.setInterval(50);
  tmrUnstyle.setInterval(10);
  tmrDebugLine.setInterval(0);

  QObject::connect(&tmrContext, &QTimer::timeout, &q, [this] { emit q.ContextMenu(); });
  QObject::connect(&tmrUnstyle, &QTimer::timeout, &q, [this] { q.clearDocumentStyle(); });
  QObject::connect(&tmrDelayShowList, &QTimer::timeout, &q, [this] { showPendingList(); });
  QObject::connect(&tmrDelaySelect, &QTimer::timeout, &q, [this] { selectPendingListItem(); });

  // Each typed signal of the component becomes one notification record for the dispatcher.
  QObject::connect(sci, &QsciScintillaBase::SCN_CHARADDED, &q, [this](int ch) {
    Notification n;
    n.code = SCN_CHARADDED;
    n.ch = ch;
    dispatchNotification(n);
  });
  // An item chosen from the list that differs from the typed word only in letter case: the component would
  // take the word out and put the item in as an undo step of its own, one that shows nothing on a keyword
  // (it is shown capitalised anyway). The letters are put right outside the undo history instead (their
  // positions stay as recorded), and the component inserts nothing. Inside a group the host opened the
  // component's own way is taken: it joins the group, and switching the history off there would end it.
  QObject::connect(sci, qOverload<const char *, int, int, int>(&QsciScintillaBase::SCN_AUTOCSELECTION), &q,
                   [this](const char *selection, int position, int, int) {
                     const int caret = static_cast<int>(send(Sci::SCI_GETCURRENTPOS));
                     const QByteArray chosen(selection ? selection : "");
                     const QByteArray typed = textRange(position, caret);
                     if (openUndoGroups != 0 || typed.isEmpty() || typed.size() != chosen.size() || typed == chosen ||
                         QString::fromUtf8(typed).compare(QString::fromUtf8(chosen), Qt::CaseInsensitive) != 0) {
                       return;
                     }
                     const long anchor = send(Sci::SCI_GETANCHOR);
                     send(Sci::SCI_AUTOCCANCEL);
                     send(Sci::SCI_SETUNDOCOLLECTION, 0);
                     send(Sci::SCI_SETTARGETSTART, static_cast<unsigned long>(position));
                     send(Sci::SCI_SETTARGETEND, static_cast<unsigned long>(caret));
                     sendBytes(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(chosen.size()), chosen);
                     send(Sci::SCI_SETUNDOCOLLECTION, 1);
                     send(Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
                   });
  QObject::connect(sci, &QsciScintillaBase::SCN_UPDATEUI, &q, [this](int) {
    Notification n;
    n.code = SCN_UPDATEUI;
    dispatchNotification(n);
  });
  // Insertions and deletions are taken from the component's notes before the change and reported once it
  // is made: after the message of the control or the event of the component that made it, or when the
  // component says anything else. Its notes after a change are not asked for: on each of them its
  // accessibility layer counts the characters from the start of the document to the change, a third of a
  // second a key at the end of a module of 50 MB.
  QObject::connect(sci, &QsciScintillaBase::SCN_MODIFIED, &q,
                   [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                     announceChange(type, position, length);
                   });
  QObject::connect(sci, &QsciScintillaBase::SCN_MARGINCLICK, &q, [this](int position, int, int margin) {
    Notification n;
    n.code = SCN_MARGINCLICK;
    n.position = position;
    n.margin = margin;
    dispatchNotification(n);
  });
  const auto dwell = [this](int code) {
    return [this, code](int position, int x, int y) {
      Notification n;
      n.code = code;
      n.position = position;
      n.x = x;
      n.y = y;
      dispatchNotification(n);
    };
  };
  QObject::connect(sci, &QsciScintillaBase::SCN_DWELLSTART, &q, dwell(SCN_DWELLSTART));
  QObject::connect(sci, &QsciScintillaBase::SCN_DWELLEND, &q, dwell(SCN_DWELLEND));
  QObject::connect(sci, &QsciScintillaBase::SCN_CALLTIPCLICK, &q, [this](int direction) {
    Notification n;
    n.code = SCN_CALLTIPCLICK;
    n.position = direction;
    dispatchNotification(n);
  });
  QObject::connect(&tmrDebugLine, &QTimer::timeout, &q, [this] {
    if (debugLine < 0 || debugDocument != q.getCurrentDocument()) return;
    const int line = static_cast<int>(send(Sci::SCI_MARKERLINEFROMHANDLE, debugHandle));
    if (line == debugLine) return;
    Notification n;
    n.code = SCN_DBGSTOPLINECHANGE;
    n.line = line;
    dispatchNotification(n);
  });

  // Per-document settings first, so that the initial document is UTF-8 with CR LF line ends.
  applyViewSettings(true);
  q.setRedraw(false);
  q.setRedraw(true);

  // The highlighted part of a call tip is drawn in dark blue: in black, as the rest, it would not show.
  constexpr unsigned long kTipHighlight = 0x800000;
  struct Setting {
    unsigned int msg;
    unsigned long w;
    long l;
  };
  static constexpr Setting settings[] = {
      {Sci::SCI_SETMARGINLEFT, 0, 11},     {Sci::SCI_SETVSCROLLBAR, 1, 1},     {Sci::SCI_SETHSCROLLBAR, 1, 1},
      {Sci::SCI_USEPOPUP, 0, 0},           {Sci::SCI_AUTOCSETIGNORECASE, 1, 0}, {Sci::SCI_AUTOCSETAUTOHIDE, 0, 0},
  };
  for (const Setting &s : settings) send(s.msg, s.w, s.l);
  registerImages();
  static constexpr Setting more[] = {
      {Sci::SCI_SETMARGINSENSITIVEN, 1, 1}, {Sci::SCI_SETMARGINWIDTHN, 1, 20},  {Sci::SCI_INDICSETFORE, 0, 0x0000FA},
      {Sci::SCI_SETMOUSEDWELLTIME, 90, 0},  {Sci::SCI_SETFOLDLEVEL, 0, 1},      {Sci::SCI_CALLTIPUSESTYLE, 4, 0},
      {Sci::SCI_CALLTIPSETFORE, 0, 0},      {Sci::SCI_CALLTIPSETFOREHLT, kTipHighlight, 0},
      {Sci::SCI_SETMODEVENTMASK, kBeforeInsert | kBeforeDelete, 0},
  };
  for (const Setting &s : more) send(s.msg, s.w, s.l);
  sendBytes(Sci::SCI_AUTOCSETFILLUPS, 0, QByteArray(kListFillUps));
  send(Sci::SCI_SETFOLDFLAGS, 1, 0);

  q.setDefaultColor(0, 0x8C8C8C, 0xFFFFFF, 0, 0x6A240A, 0xFFFFFF);
  q.setFont(QStringLiteral("Arial"), 10, QStringLiteral("Courier New"), 10);
  reapplySettings(true);
  q.setZantroMode(0, 0x008000, 0, 0x820C0C, 0x0040C0, 0, 0, 0, 0);
}

// --- notification dispatcher ---

void ScinPrivate::announceChange(int type, int position, int length) {
  // A note of its own is never left behind: what the component did before it is done by now.
  reportPendingChange();
  if (!(type & (kBeforeInsert | kBeforeDelete)) || length <= 0) return;
  PendingChange &c = pendingChange;
  c.insert = (type & kBeforeInsert) != 0;
  c.type = (type & ~(kBeforeInsert | kBeforeDelete)) | (c.insert ? 1 : 2);
  c.position = position;
  c.length = length;
  c.linesAdded = c.insert ? 0
                          : static_cast<int>(send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position))) -
                                static_cast<int>(send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position + length)));
  c.active = true;
  // A reader hears what a deletion took; it is gone once the report is made.
  c.readerText.clear();
  if (QAccessible::isActive() && !c.insert) {
    c.readerOffset = codeUnitsBefore(position);
    c.readerText = QString::fromUtf8(textRange(position, position + length));
  }
  // Whatever made the change without a message of the control or an event of the component (the
  // completion list's own choice) hears of it at the next turn of the event loop at the latest.
  if (!reportQueued) {
    reportQueued = true;
    QMetaObject::invokeMethod(
        &q,
        [this] {
          reportQueued = false;
          reportPendingChange();
        },
        Qt::QueuedConnection);
  }
}

void ScinPrivate::reportPendingChange() {
  if (!pendingChange.active) return;
  const PendingChange c = pendingChange;
  pendingChange.active = false;
  Notification n;
  n.code = SCN_MODIFIED;
  n.position = c.position;
  n.modificationType = c.type;
  n.length = c.length;
  n.linesAdded = c.linesAdded;
  // The inserted text, read back from where the component put it.
  const QByteArray inserted = c.insert ? textRange(c.position, c.position + c.length) : QByteArray();
  if (c.insert) {
    n.text = inserted.constData();
    n.linesAdded = static_cast<int>(inserted.count('\n') + inserted.count('\r') - inserted.count("\r\n"));
  }
  n.line = static_cast<int>(send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(c.position)));
  if (QAccessible::isActive()) {
    if (c.insert) {
      QAccessibleTextInsertEvent event(sci, codeUnitsBefore(c.position), QString::fromUtf8(inserted));
      QAccessible::updateAccessibility(&event);
    } else if (!c.readerText.isEmpty()) {
      QAccessibleTextRemoveEvent event(sci, c.readerOffset, c.readerText);
      QAccessible::updateAccessibility(&event);
    }
  }
  dispatchNotification(n);
}

int ScinPrivate::codeUnitsBefore(long position) const {
  return static_cast<int>(sci->SendScintilla(Sci::SCI_COUNTCODEUNITS, 0UL, position));
}

void ScinPrivate::tellReaderOfTheCaret() {
  const long caret = sci->SendScintilla(Sci::SCI_GETCURRENTPOS);
  const long anchor = sci->SendScintilla(Sci::SCI_GETANCHOR);
  if (caret == readerCaret && anchor == readerAnchor) return;
  // A selection that was and stays empty did not change.
  const bool selectionChanged = anchor != caret || readerAnchor != readerCaret;
  readerCaret = caret;
  readerAnchor = anchor;
  const int caretOffset = codeUnitsBefore(caret);
  if (selectionChanged) {
    const int anchorOffset = anchor == caret ? caretOffset : codeUnitsBefore(anchor);
    QAccessibleTextSelectionEvent selection(sci, std::min(anchorOffset, caretOffset), std::max(anchorOffset, caretOffset));
    selection.setCursorPosition(caretOffset);
    QAccessible::updateAccessibility(&selection);
  }
  QAccessibleTextCursorEvent event(sci, caretOffset);
  QAccessible::updateAccessibility(&event);
}

void ScinPrivate::dispatchNotification(const Notification &n) {
  // Whatever the component says after a change (a typed character, the caret moved) comes after the
  // change's own report.
  if (n.code != SCN_MODIFIED) reportPendingChange();
  using Handler = void (ScinPrivate::*)(const Notification &);
  struct Entry {
    int code;
    Handler handler;
  };
  static constexpr Entry table[] = {
      {SCEN_CONTEXTMENU, &ScinPrivate::onContextMenu},   {SCEN_SETFOCUS, &ScinPrivate::onFocus},
      {SCN_CHARADDED, &ScinPrivate::onCharAdded},        {SCN_UPDATEUI, &ScinPrivate::onUpdateUi},
      {SCN_MODIFIED, &ScinPrivate::onModified},          {SCN_MARGINCLICK, &ScinPrivate::onMarginClick},
      {SCN_DWELLSTART, &ScinPrivate::onDwellStart},      {SCN_DWELLEND, &ScinPrivate::onDwellEnd},
      {SCN_CALLTIPCLICK, &ScinPrivate::onCallTipClick},  {SCN_DBGSTOPLINECHANGE, &ScinPrivate::onDebugLineMoved},
      {SCN_OPENAUTOCOMPLETE, &ScinPrivate::onOpenAutoComplete},
  };
  for (const Entry &e : table) {
    if (e.code == n.code) {
      (this->*e.handler)(n);
      return;
    }
  }
}

void ScinPrivate::onContextMenu(const Notification &n) {
  const int p = q.getPosFromPoint(n.x, n.y);
  if (!q.isSel(p)) q.setSel(p, 0);
  tmrContext.start();
}

void ScinPrivate::onFocus(const Notification &n) { emit q.OnSetFocusEvent(n.wParam, n.lParam); }

void ScinPrivate::onCharAdded(const Notification &n) {
  if (n.ch == 13) {
    const auto width = static_cast<int16_t>(q.getLenStartSpace(q.getCurrentLine() - 1).toInt());
    if (width > 0) {
      q.addText(QString(width, QLatin1Char(' ')), -1);
      q.setSel(q.getCurrentPos() + width, 0);
    }
  }
  emit q.CharAdded(n.ch);
}

void ScinPrivate::onUpdateUi(const Notification &) {
  if (QAccessible::isActive()) tellReaderOfTheCaret();
  const int line = q.getCurrentLine();
  if (line == lastCaretLine) return;
  lastCaretLine = line;
  emit q.ChangeLine(line);
}

void ScinPrivate::onModified(const Notification &n) {
  if (q.Styled()) tmrUnstyle.start();
  // The stop line is checked after the component has finished the modification, never inside it.
  if (n.linesAdded != 0 && debugLine >= 0) tmrDebugLine.start();
  emit q.TextChanged(n.modificationType, n.position, n.length, n.text);
  emit q.Modified(n.modificationType);
}

void ScinPrivate::onMarginClick(const Notification &n) { emit q.MarginClick(q.getLineFromPos(n.position)); }

void ScinPrivate::onDwellStart(const Notification &n) {
  if (n.position >= 0) {
    if (dwellActive || n.position == dwellPos) return;
    dwellActive = true;
    dwellPos = n.position;
    emit q.DWellEvent(true, n.position);
    return;
  }
  if (n.position == dwellPos) return;
  dwellActive = false;
  dwellPos = n.position;
  emit q.DWellEvent(false, -1);
}

void ScinPrivate::onDwellEnd(const Notification &n) {
  if (!dwellActive) return;
  dwellActive = false;
  emit q.DWellEvent(false, n.position);
}

void ScinPrivate::onCallTipClick(const Notification &n) {
  emit q.ToolTipClick(n.position);
  if (n.position == 1) {
    ++tipPageIndex;
    q.showTooltipAryNr();
  } else if (n.position == 2) {
    --tipPageIndex;
    q.showTooltipAryNr();
  }
}

void ScinPrivate::onDebugLineMoved(const Notification &n) {
  debugLine = n.line;
  emit q.ChangeCurrentDebugLine(debugLine);
}

void ScinPrivate::onOpenAutoComplete(const Notification &) { emit q.OpenAutoCompletion(); }

// --- the control ---

Scin::Scin(QWidget *parent) : QWidget(parent), d(std::make_unique<ScinPrivate>(*this)) { d->start(); }

Scin::~Scin() {
  // The component goes first, while the state its signals reach still exists; the control's own
  // references on documents are given back before it.
  QObject::disconnect(d->sci, nullptr, this, nullptr);
  d->pendingChange.active = false;  // nobody is told of a change while the control goes
  for (const DocEntry &entry : d->docs) d->releaseDocument(entry.record->DocPointer);
  if (d->initialHeld) d->releaseDocument(d->initialDocument.record->DocPointer);
  delete d->sci;
  d->sci = nullptr;
}

void Scin::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  if (d->sci) d->sci->setGeometry(0, 0, width(), height());
}

long Scin::SendMsg(int Msg, long p1, long p2) { return d->send(Msg, static_cast<unsigned long>(p1), p2); }

long Scin::SendMsgI(SCI_STYLE Msg, SCE_BASIC p1, long p2) { return SendMsg(Msg, p1, p2); }

long Scin::SendMsgStringString(int Msg, QString &p1, QString &p2) {
  // Buffers keep a spare terminator so that a message that fills its output in place cannot run over.
  QByteArray a = p1.toUtf8(), b = p2.toUtf8();
  a.append('\0');
  b.append('\0');
  const long r = d->sci->SendScintilla(Msg, a.constData(), b.constData());
  p1 = QString::fromUtf8(a.constData());
  p2 = QString::fromUtf8(b.constData());
  return r;
}

QsciScintillaBase *Scin::hWndSCI() const { return d->sci; }
QWidget *Scin::hWndCtrl() { return this; }
QsciScintillaBase *Scin::getSCIHandle() const { return d->sci; }

bool Scin::Redraw() const { return d->redrawState; }

void Scin::setRedraw(bool v) {
  if (v != d->redrawState && d->sci) {
    d->sci->setUpdatesEnabled(v);
    d->sci->viewport()->setUpdatesEnabled(v);
    if (v) d->sci->viewport()->repaint();
  }
  d->redrawState = v;
}

void Scin::setTypingHeld(bool held) { d->holdTyping(held); }
bool Scin::typingHeld() const { return d->typingHeld; }
int Scin::userTouches() const { return d->userTouches; }

int Scin::userTouchesAtLastInShownDocument() const {
  const DocEntry *entry = d->entryOfPointer(getCurrentDocument());
  return entry ? entry->lastTouch : 0;
}

void ScinPrivate::countTouch() {
  ++userTouches;
  if (DocEntry *entry = entryOfPointer(q.getCurrentDocument())) entry->lastTouch = userTouches;
}

void ScinPrivate::holdTyping(bool held) {
  if (typingHeld == held) return;
  typingHeld = held;
  emit q.TypingHeldChanged(held);
}

void Scin::setFocusToScintilla() { d->send(Sci::SCI_SETFOCUS, 1, 0); }
void Scin::grabFocus() { d->send(Sci::SCI_GETFOCUS, 0, 0); }

void Scin::requestAutoCompletion() {
  Notification n;
  n.code = SCN_OPENAUTOCOMPLETE;
  d->dispatchNotification(n);
}

// --- text, selection, positions, undo, clipboard ---

QByteArray ScinPrivate::textBytes() const {
  const int n = textLength();
  QByteArray buffer(n + 1, '\0');
  const long r = sci->SendScintilla(Sci::SCI_GETTEXT, static_cast<unsigned long>(n + 1),
                                    static_cast<void *>(buffer.data()));
  buffer.truncate(static_cast<int>(std::min<long>(r, n)));
  return buffer;
}

QByteArray ScinPrivate::textRange(int from, int to) const {
  if (to <= from) return {};
  QByteArray buffer(to - from + 1, '\0');
  sci->SendScintilla(Sci::SCI_GETTEXTRANGE, from, to, buffer.data());
  buffer.truncate(to - from);
  return buffer;
}

int ScinPrivate::textLength() const { return static_cast<int>(send(Sci::SCI_GETLENGTH)); }

int Scin::getCharAt(int pos) { return static_cast<int>(d->send(Sci::SCI_GETCHARAT, pos)) & 0xFF; }
int Scin::getStyleAt(int pos) {
  // The component styles lazily, when it paints; a style asked for before that is styled first.
  const long styledTo = d->send(Sci::SCI_GETENDSTYLED);
  if (pos >= styledTo) {
    // Whole lines, so that a word is never cut at the end of the styled range.
    const int line = getLineFromPos(pos);
    const long end = line + 1 < getLineCount() ? getPosFromLine(line + 1) : -1;
    d->send(Sci::SCI_COLOURISE, static_cast<unsigned long>(styledTo), end);
  }
  return static_cast<int>(d->send(Sci::SCI_GETSTYLEAT, pos));
}
int Scin::getLineTextLen(int line) { return static_cast<int>(d->send(Sci::SCI_LINELENGTH, line)); }
int Scin::getLineCount() { return static_cast<int>(d->send(Sci::SCI_GETLINECOUNT)); }
int Scin::getCurrentPos() { return static_cast<int>(d->send(Sci::SCI_GETCURRENTPOS)); }
void Scin::gotoPos(int pos) { d->send(Sci::SCI_GOTOPOS, pos); }
void Scin::gotoLine(int line) { d->send(Sci::SCI_GOTOLINE, line); }
int Scin::getLineFromPos(int pos) { return static_cast<int>(d->send(Sci::SCI_LINEFROMPOSITION, pos)); }
int Scin::getPosFromLine(int line) { return static_cast<int>(d->send(Sci::SCI_POSITIONFROMLINE, line)); }
int Scin::getPosFromPoint(int x, int y) { return static_cast<int>(d->send(Sci::SCI_POSITIONFROMPOINT, x, y)); }
int Scin::getPointXFromPos(int pos) { return static_cast<int>(d->send(Sci::SCI_POINTXFROMPOSITION, pos, pos)); }
int Scin::getPointYFromPos(int pos) { return static_cast<int>(d->send(Sci::SCI_POINTYFROMPOSITION, pos, pos)); }
int Scin::getSelStart() { return static_cast<int>(d->send(Sci::SCI_GETSELECTIONSTART)); }
int Scin::getSelEnd() { return static_cast<int>(d->send(Sci::SCI_GETSELECTIONEND)); }
void Scin::setSel(int pos, int length) { d->send(Sci::SCI_SETSEL, pos, static_cast<long>(pos) + length); }
int Scin::getFirstVisibileLine() { return static_cast<int>(d->send(Sci::SCI_GETFIRSTVISIBLELINE)); }
int Scin::getLinesOnScreen() { return static_cast<int>(d->send(Sci::SCI_LINESONSCREEN)); }
void Scin::scrollRelative(int x, int y) { d->send(Sci::SCI_LINESCROLL, static_cast<unsigned long>(x), y); }
void Scin::setSavePoint() { d->send(Sci::SCI_SETSAVEPOINT); }
bool Scin::isModified() { return d->send(Sci::SCI_GETMODIFY) != 0; }
void Scin::Undo() { d->send(Sci::SCI_UNDO); }
void Scin::Redo() { d->send(Sci::SCI_REDO); }
bool Scin::canUndo() { return d->send(Sci::SCI_CANUNDO) != 0; }
bool Scin::canRedo() { return d->send(Sci::SCI_CANREDO) != 0; }
void Scin::setCanUndo(bool b) { d->send(Sci::SCI_SETUNDOCOLLECTION, b ? 1 : 0); }
void Scin::CutText() { d->send(Sci::SCI_CUT); }
void Scin::ClearText() { d->send(Sci::SCI_CLEAR); }
void Scin::CopyText() { d->send(Sci::SCI_COPYRANGE, getSelStart(), getSelEnd()); }

void Scin::PasteText() {
  d->send(Sci::SCI_PASTE);
  if (isAutolistActive()) selectListItemCurrentWord(getCurrentCharStartEnd(-1, QStringLiteral(".x x(x)x,x#")));
}

void Scin::setText(const QString &s) {
  const QByteArray bytes = s.toUtf8();
  // The component makes room for exactly the text it is given; the eighth key typed then moved the whole
  // document into a larger buffer (a third of a second for 50 MB). An eighth more leaves room for the
  // typing of a session; beyond it the component grows its buffer by a sixth of the text at a time.
  const qsizetype room = bytes.size() + bytes.size() / 8 + 4096;
  d->send(Sci::SCI_ALLOCATE, static_cast<unsigned long>(room));
  d->sendBytes(Sci::SCI_SETTEXT, 0, bytes);
}
void Scin::replaceSel(const QString &Text) { d->sendText(Sci::SCI_REPLACESEL, 0, Text); }

void Scin::addText(const QString &s, int pos) {
  d->sendText(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(static_cast<long>(pos)), s);
}

QString Scin::getText() { return QString::fromUtf8(d->textBytes()); }

QString Scin::getLineText(int line) {
  const int n = getLineTextLen(line);
  if (n <= 0) return {};
  QByteArray buffer(n + 1, '\0');
  d->sci->SendScintilla(Sci::SCI_GETLINE, static_cast<unsigned long>(line), static_cast<void *>(buffer.data()));
  buffer.truncate(n);
  return QString::fromUtf8(buffer);
}

QString Scin::getTextLen() { return QString::number(d->textLength()); }

QString Scin::getLenStartSpace(int line) {
  const QString t = getLineText(line);
  int w = 0;
  for (QChar c : t) {
    if (c == QLatin1Char(' '))
      w += 1;
    else if (c == QLatin1Char('\t'))
      w = (w / kIndentWidth + 1) * kIndentWidth;  // to the next tab stop, as the tab is drawn
    else
      break;
  }
  return QString::number(w);
}

QString Scin::getCharsFrom(int pos, int length) {
  if (length < 0) return {};
  QByteArray bytes;
  bytes.reserve(length + 1);
  for (long p = pos; p <= static_cast<long>(pos) + length; ++p) bytes.append(static_cast<char>(getCharAt(static_cast<int>(p))));
  return QString::fromUtf8(bytes);
}

int Scin::getCurrentLine() { return getLineFromPos(getCurrentPos()); }
void Scin::setCurrentPos(int pos) { setSel(pos, 0); }

bool Scin::isSel(int pos) { return getSelStart() <= pos && pos <= getSelEnd(); }

bool Scin::isLineVisible(int line) {
  const int f = getFirstVisibileLine();
  return f <= line && line < f + getLinesOnScreen();
}

void Scin::setFirstVisibileLine(int l) { scrollRelative(0, l - getFirstVisibileLine()); }

void Scin::setSelAndMakeVisible(int pos, int length) {
  const int f = getFirstVisibileLine();
  const int n = getLinesOnScreen();
  const int l = getLineFromPos(pos);
  if (l < f || l >= f + n) setFirstVisibileLine(static_cast<int>(std::lrint(l - n / 2.0)));
  setSel(pos, length);
}

void Scin::replaceChars(int fromPos, int length, const QString &Text) {
  setRedraw(false);
  const int s0 = getSelStart();
  const int s1 = getSelEnd();
  setSel(fromPos, length);
  replaceSel(Text);
  setSel(s0, s1 - s0);
  setRedraw(true);
}

void Scin::removeChars(int fromPos, int ToPos) {
  int s0 = getSelStart();
  int s1 = getSelEnd();
  if (ToPos < fromPos) std::swap(fromPos, ToPos);
  if (fromPos < s0) {
    const int n = ToPos - fromPos;
    s0 -= n;
    s1 -= n;
  }
  if ((s0 < fromPos && fromPos < s1) || (s0 < ToPos && ToPos < s1))
    s1 -= std::min(ToPos, s1) - std::max(fromPos, s0);
  setSel(fromPos, ToPos - fromPos);
  replaceSel(QString());
  setSel(s0, s1 - s0);
}

void Scin::BeginUndoAction() {
  ++d->openUndoGroups;
  d->send(Sci::SCI_BEGINUNDOACTION);
}

void Scin::EndUndoAction() {
  // The component aborts the program on an unmatched end, so only a group the control opened is closed;
  // the count still goes below zero, as callers that balance their own calls expect.
  if (d->openUndoGroups > 0) d->send(Sci::SCI_ENDUNDOACTION);
  --d->openUndoGroups;
}

int Scin::getUndoActions() const { return d->openUndoGroups; }

}  // namespace zantro::editorcontrol
