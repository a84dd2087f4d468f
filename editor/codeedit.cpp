#include "editor/codeedit.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>

#include <QApplication>
#include <QDate>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "classfile/registry.h"
#include "compiler/driver/codeassist.h"
#include "compiler/context/context.h"
#include "compiler/driver/compiler.h"
#include "designer/controltypes.h"
#include "designer/guiobject.h"
#include "editor/completion.h"
#include "editor/completioncontexts.h"
#include "editor/objectbar.h"
#include "editor/finddialog.h"
#include "editor/windowfront.h"
#include "editor/gotodefinition.h"
#include "editor/procedures.h"
#include "editor/scinheader.h"
#include "foundation/strings.h"
#include "project/project.h"
#include "project/source_file.h"

namespace zantro::editor {

using editorcontrol::Scin;

namespace {

// The component's message that drops the undo history of the shown document.
constexpr int SCI_EMPTYUNDOBUFFER = 2175;
// Lines examined above the caret for the procedure header.
constexpr int kHeaderSearchLines = 120;
// Lines below the caret searched for the procedure the documentation template belongs to.
constexpr int kDocumentationSearchLines = 50;
// Bookmarks on this line or later are never found by Next Bookmark.
constexpr int kNoFlagLine = 99999;
// What the status bar says of a key held back from the code (see Scin::setTypingHeld).
constexpr const char* kTypingHeldWords =
    "Typing is held for the program: click into the code or press an arrow key to type into it";
// The same while the program runs and the code is read-only: neither a click nor a caret key would help.
constexpr const char* kTypingHeldWhileRunningWords =
    "Typing is held for the program while it runs: the code takes typing again when it stops or ends";

const char* const kKeywords =
    "byjava and as boolean byref byte byval call case compare import stackcount char "
    "const currency date declare dim do double each in else elseif end enum erase error "
    "event exit explicit strict false for friend function get goto if implements integer winapi "
    "is let lib like long loop me mod new sync next not nothing null object "
    "on off option optional or preserve global private property native public raiseevent "
    "redim resume return select set single static step stop string sub then time to ubound lbound "
    "true type until variant wend while with withevents xor cast isclass throw synchronized with paramarray ";

struct BlockRow {
  const char* opening;
  const char* closing;
};
constexpr BlockRow kBlocks[] = {{"sub ", "End Sub"}, {"function ", "End Function"}, {"property ", "End Property"}};

QString qs(const std::string& text) { return QString::fromStdString(text); }

std::string lowerText(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string trimBlanks(const std::string& text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

std::string flagKey(const zFlagItem& item) { return "Mod:" + item.ModuleName + ";ID:" + std::to_string(item.FlagID); }

std::string accountName() {
  if (const char* user = std::getenv("USER"); user && *user) return user;
  char buffer[256] = {};
  if (getlogin_r(buffer, sizeof buffer) == 0) return buffer;
  return {};
}

}  // namespace

namespace {
bool isDeclared(jSourceFile& file) {
  cSrcHandler* context = theCompiler().contextOf(file);
  return context && context->Class();
}
}  // namespace

CodeEdit::CodeEdit(ide::IShellCallbacks& shell, QWidget* parent)
    : QWidget(parent), shell_(shell), scin_(new Scin), bar_(new CodeEditCombo), userName_(accountName()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The bar keeps the height of its combo boxes; the editor takes all the rest.
  bar_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  layout->addWidget(bar_);
  layout->addWidget(scin_, 1);
  connect(bar_, &CodeEditCombo::gotoProcedure, this, [this](int line) { setLineAndVisible(line, line + 1); });
  connect(bar_, &CodeEditCombo::createProcedure, this, [this](const QString& object, const QString& desc) {
    addMethodDefinition(object.toStdString(), desc.toStdString());
  });
  // A choice in the bar gives the editor the focus back. The bar's own choices take nothing from
  // elsewhere: the refill after a declaration pass run from the designer, or the procedure the bar
  // selects a moment after a click in the project tree showed the file, whose keys stay in the tree.
  connect(bar_, &CodeEditCombo::selected, this, [this] {
    if (isVisible() && bar_->isAncestorOf(QApplication::focusWidget())) setFocus();
  });
  connect(bar_, &CodeEditCombo::pinMethod, this,
          [this](bool pin, const QString& procedure) { pinMethod(pin, procedure.toStdString()); });
  connect(scin_, &Scin::ChangeHiddenMode, this, &CodeEdit::onHiddenModeChanged);
  installInterfaceOffer();
  scin_->setZantroMode();
  scin_->setKeyWords(0, kKeywords);
  scin_->setLineNumberMargin(true);

  tmrModified_.setSingleShot(true);
  tmrModified_.setInterval(15);
  tmrCharAdd_.setSingleShot(true);
  tmrCharAdd_.setInterval(10);
  connect(&tmrModified_, &QTimer::timeout, this, [this] {
    syncText();
    shell_.textSynchronised();
    Q_EMIT changeText();
  });
  connect(&tmrCharAdd_, &QTimer::timeout, this, &CodeEdit::onCharTimer);
  tmrDWell_.setInterval(5);
  connect(&tmrDWell_, &QTimer::timeout, this, &CodeEdit::onDwellTimer);
  connect(scin_, &Scin::Modified, this, [this](int) { onModified(); });
  connect(scin_, &Scin::TextChanged, this, &CodeEdit::onTextChanged);
  connect(scin_, &Scin::CharAdded, this, &CodeEdit::onCharAdded);
  connect(scin_, &Scin::OpenAutoCompletion, this, &CodeEdit::onCompletionRequest);
  connect(scin_, &Scin::ChangeLine, this, &CodeEdit::onChangeLine);
  connect(scin_, &Scin::ChangeDocument, this, &CodeEdit::onChangeDocument);
  connect(scin_, &Scin::MarginClick, this, &CodeEdit::marginClick);
  connect(scin_, &Scin::ChangeCurrentDebugLine, this, [this](int) { setCurrentDebugLineMEM(); });
  connect(scin_, &Scin::DWellEvent, this, &CodeEdit::onDwell);
  // Keys held back for the program are never lost without a word: the status bar says where they went
  // and how to type into the code, until it takes typing again.
  connect(scin_, &Scin::HeldKeyDropped, this, [this] { showTypingHeld(); });
  connect(scin_, &Scin::TypingHeldChanged, this, [this](bool held) {
    if (!held) shell_.showTypingNote({});
  });
  shell_.setWindowFront([](QWidget& front) { bringWindowToFront(front); });
  shell_.setKeyboardOnClick([](QWidget& window) { takeKeyboardOnClick(window); });
}

CodeEdit::~CodeEdit() { removeInterfaceOffer(); }

void CodeEdit::setDebugger(IDebuggerLink* debugger) { debugger_ = debugger ? debugger : &noDebugger_; }

bool CodeEdit::locked() { return scin_->Locked(); }
void CodeEdit::setLocked(bool locked) { scin_->setLocked(locked); }

void CodeEdit::showTypingHeld() {
  shell_.showTypingNote(scin_->Locked() ? kTypingHeldWhileRunningWords : kTypingHeldWords);
}

bool CodeEdit::holdsCommandKey() {
  // The key was typed as the keys before it: for the program. A command chosen with the mouse is the
  // user's own act and is not asked here.
  if (!scin_->typingHeld() && !scin_->Locked()) return false;
  showTypingHeld();
  return true;
}
void CodeEdit::setRedraw(bool redraw) { scin_->setRedraw(redraw); }

void CodeEdit::setFocus() {
  scin_->setFocus();
  scin_->setFocusToScintilla();
}

// ---------------------------------------------------------------- documents

void CodeEdit::showSourceFile(jSourceFile* file, bool fromExplorer) {
  if (!file || file == current_) return;
  if (debugLine_ > 0) setCurrentDebugLine(-1);
  if (!fromExplorer) {
    if (requesting_) return;
    requesting_ = true;
    shell_.sourceFileRequested(file);
    requesting_ = false;
    return;
  }
  if (binding_) return;
  binding_ = true;
  file->LastSelTimeStamp = getTickCountAbs();
  if (current_) {
    current_->LastSelPosStart = scin_->getSelStart();
    current_->LastSelPosEnd = scin_->getSelEnd();
    current_->LastScrollPos = scin_->getFirstVisibileLine();
  }
  current_ = file;
  sourceInStep_ = false;
  const QString name = qs(file->NameInternal());
  const bool loaded = scin_->addDocument(name) != 0;
  if (loaded) loadText(*file);
  std::string project = isProjectLoaded() ? getProject()->Name() : std::string();
  caption_ = project + " [" + file->Name() + "]";
  projectServices().window->setCaption(caption_);
  scin_->setDocument(name);
  // From here on the file's text follows each edit of its document.
  if (loaded) {
    sourceInStep_ = true;
  } else {
    syncText();
  }
  scin_->setSel(file->LastSelPosStart, file->LastSelPosEnd - file->LastSelPosStart);
  scin_->setFirstVisibileLine(file->LastScrollPos);
  // The bar reads objects and procedures from the class model: a file not yet declared is declared now.
  if (isProjectLoaded() && !isDeclared(*file)) theCompiler().PreCompile(false, 0, 3);
  bar_->setSourceFile(file);
  if (debugger_->jvmState() == ide::VMSuspend && debugger_->lastDebugClassName() == file->Name()) {
    setCurrentDebugLine(debugger_->lastDebugLine(), 0);
  }
  binding_ = false;
}

void CodeEdit::onChangeDocument(const QString& name) {
  if (!isProjectLoaded()) return;
  jSourceFile* file = getProject()->getSourceFileByNameInternal(name.toStdString());
  if (file) showSourceFile(file, false);
}

void CodeEdit::removeDocument(jSourceFile* file) {
  if (!file) return;
  // The project deletes a removed file: a pending synchronisation or a later view-state save must not
  // write into it.
  if (file == current_) forgetCurrentFile();
  scin_->removeDocument(qs(file->NameInternal()));
}

void CodeEdit::clearAll() {
  forgetCurrentFile();
  scin_->clearDocuments();
  Q_EMIT documentsCleared();
}

void CodeEdit::forgetCurrentFile() {
  sourceInStep_ = false;
  tmrModified_.stop();
  tmrCharAdd_.stop();
  current_ = nullptr;
  bar_->setSourceFile(nullptr);
  bar_->clear();
}

void CodeEdit::refreshSourceFileText(jSourceFile* file) {
  if (!file) return;
  if (file == current_) {
    loadText(*file);
    return;
  }
  // A document not shown now would give its old text back to the file when shown again: it goes, and
  // the next showing loads the new text.
  scin_->removeDocument(qs(file->NameInternal()));
}

void CodeEdit::loadText(jSourceFile& file) {
  scin_->setCanUndo(false);
  loading_ = true;
  scin_->setText(qs(file.Source));
  loading_ = false;
  scin_->setCanUndo(true);
  // Loading is no edit; and after a reload Undo would otherwise replay the edits made to the old text
  // into the new one.
  scin_->SendMsg(SCI_EMPTYUNDOBUFFER, 0, 0);
  if (&file == current_) sourceInStep_ = scin_->getCurrentDocumentName() == qs(file.NameInternal());
  // The text follows every key from now on; room for the typing of a session is made while loading, or
  // the first key typed into a big module moved all of it into a larger buffer.
  const size_t size = file.Source.size();
  file.Source.reserve(size + size / 8 + 4096);
}

std::optional<std::string> CodeEdit::textOf(const std::string& nameInternal) {
  // The shown file's text follows every edit: a save or a search takes it as it is, whatever its size.
  if (current_ && nameInternal == current_->NameInternal() && sourceFollowsDocument() &&
      scin_->getCurrentDocumentName() == qs(nameInternal)) {
    return current_->Source;
  }
  std::optional<QString> text = scin_->getTextByRef(qs(nameInternal));
  if (!text) return std::nullopt;
  return text->toStdString();
}

template <typename Reader>
auto CodeEdit::readInDocument(const std::string& name, Reader reader) {
  const QString wanted = qs(name);
  const QString shown = scin_->getCurrentDocumentName();
  if (shown == wanted || !scin_->isDocKey(wanted) || shown.isEmpty()) return reader();
  // The control forgets the selection and scroll position of a document it stops showing, and a
  // document change would make the whole IDE follow; neither may happen for a mere read.
  const int start = scin_->getSelStart(), end = scin_->getSelEnd(), caret = scin_->getCurrentPos();
  const int first = scin_->getFirstVisibileLine();
  const bool redraw = scin_->Redraw();
  QSignalBlocker block(scin_);
  scin_->setRedraw(false);
  scin_->setDocument(wanted);
  auto result = reader();
  scin_->setDocument(shown);
  if (caret == start) {
    scin_->setSel(end, start - end);
  } else {
    scin_->setSel(start, end - start);
  }
  scin_->setFirstVisibileLine(first);
  scin_->setRedraw(redraw);
  return result;
}

int32_t CodeEdit::lineOfBreakpoint(const std::string& nameInternal, int32_t handle) {
  if (!scin_->isDocKey(qs(nameInternal))) return 0;
  return readInDocument(nameInternal, [&] { return scin_->getLineFromFlagHandle(handle) + 1; });
}

bool CodeEdit::sourceFollowsDocument() {
  // A change the view did not see (its signals blocked) leaves a text of another length behind.
  return sourceInStep_ && current_->Source.size() == static_cast<size_t>(scin_->getTextLen().toLongLong());
}

void CodeEdit::syncText() {
  if (!current_ || sourceFollowsDocument()) return;
  std::string text = scin_->getText().toStdString();
  sourceInStep_ = scin_->getCurrentDocumentName() == qs(current_->NameInternal());
  // Only an edit marks the file changed (a save may have taken this text already).
  if (text == current_->Source) return;
  current_->Source = std::move(text);
  current_->setInternalChanged(true);
}

void CodeEdit::onTextChanged(int type, int position, int length, const char* text) {
  if (!current_ || loading_) return;
  const bool insert = type & 1;
  const bool remove = !insert && (type & 2);
  if (!insert && !remove) return;
  // Only the shown file's own document is followed edit by edit; another document edited while shown for
  // a moment is taken whole when it is needed.
  if (scin_->getCurrentDocumentName() != qs(current_->NameInternal())) {
    sourceInStep_ = false;
    return;
  }
  std::string& source = current_->Source;
  const auto at = static_cast<size_t>(position);
  if (position < 0 || length < 0 || at > source.size() ||
      (remove && static_cast<size_t>(length) > source.size() - at) || (insert && !text && length > 0)) {
    sourceInStep_ = false;
  }
  if (sourceInStep_ && insert) source.insert(at, text, static_cast<size_t>(length));
  if (sourceInStep_ && remove) source.erase(at, static_cast<size_t>(length));
  // An edit marks the file changed (and its declaration out of date) at once: the Save command must be
  // there for the very next key, before any timer has run; a save takes the text whole when it is not
  // in step.
  current_->setInternalChanged(true);
}

void CodeEdit::onModified() {
  if (scin_->Locked() || loading_) return;
  tmrModified_.start(15);
}

void CodeEdit::onCharAdded(int character) {
  lastChar_ = character;
  tmrCharAdd_.start(10);
}

void CodeEdit::onCharTimer() {
  if (scin_->Locked()) return;
  tmrModified_.stop();
  syncText();
  if (lastChar_ == 10) {
    insertBlockEnd();
    return;
  }
  analyseTypedCharacter(lastChar_);
}

void CodeEdit::showList(const std::string& text, int delay) {
  lastList_ = qs(text);
  scin_->showListbox(lastList_, delay);
  Q_EMIT listShown(lastList_);
}

void CodeEdit::showCallTip(int parameter) {
  if (!current_) return;
  jMethodPoolPtr pool = getMethodPoolFromChar(*current_, scin_->getCurrentPos(), scin_->getCurrentLine(), 2);
  if (!pool) {
    showArrayIndexTip(parameter < 0);
    return;
  }
  QStringList pages;
  for (const std::string& text : pool->getMetDescAsString()) pages << qs(text);
  if (pages.isEmpty()) return;
  // After a comma the argument the caret stands in decides; after "(" or a blank the first one.
  const int argument = parameter < 0 ? pool->ParamID : parameter;
  lastTip_ = pages;
  scin_->showToolTipAry(pages, pool->getMethodIDWithMinParam(parameter));
  scin_->setTooltipPos(argument);
  if (jClassPtr values = pool->getEnumClassByParamID(parameter)) {
    std::string list = enumList(*values);
    if (!list.empty()) showList(list, 1);
  }
}

void CodeEdit::showArrayIndexTip(bool afterComma) {
  const int index = lastCodeAssist(*current_).FoundArrayIndex;
  if (index < 0) return;
  const int current = afterComma ? index : 0;
  QString text = qs(lastCodeAssist(*current_).FoundArrayName) + " (";
  if (!afterComma) text += "#Index#";
  for (int i = 0; afterComma && i <= current; ++i) text += (i ? ", #Index" : "#Index") + QString::number(i + 1) + "#";
  text += ")";
  lastTip_ = QStringList{text};
  scin_->showToolTipAry(lastTip_, 0);
  scin_->setTooltipPos(current);
}

editorcontrol::WordBounds CodeEdit::getWordRangeAt(int pos) {
  // The dot is no delimiter: a member access is one word and its value is asked as a whole.
  return scin_->getCurrentCharStartEnd(pos, QStringLiteral(" x(x)x,x=x-x+x*x^x/x\\x\""));
}

void CodeEdit::hideDwellTipSoon() {
  if (!hoverShown_) return;
  tmrDWell_.stop();
  tmrDWell_.start();
}

void CodeEdit::onDwellTimer() {
  tmrDWell_.stop();
  scin_->hideTooltip();
  // Only the first hide waits the longer delay.
  tmrDWell_.setInterval(1);
  hoverWord_.clear();
  hoverShown_ = false;
}

void CodeEdit::onDwell(bool start, int pos) {
  if (hoverShown_ && (pos < 0 || scin_->getLineFromPos(pos) != scin_->getLineFromPos(hoverStart_))) hideDwellTipSoon();
  if (!start) {
    if (hoverShown_ && (pos == -1 || getWordRangeAt(pos).WordStart != hoverStart_)) hideDwellTipSoon();
    return;
  }
  // Values exist only while the debugged program is suspended.
  if (pos < 0 || debugger_->jvmState() != ide::VMSuspend) return;
  const auto hoverable = [this](int at) {
    const int style = scin_->getStyleAt(at);
    return style == editorcontrol::SCE_B_IDENTIFIER || style == editorcontrol::SCE_B_DEFAULT;
  };
  if (!hoverable(pos + 1) && !hoverable(pos)) return;
  const editorcontrol::WordBounds range = getWordRangeAt(pos);
  const int length = range.WordEnd - range.WordStart;
  if (length <= 0) return;
  QString word = scin_->getCharsFrom(range.WordStart, length - 1);
  // The mouse on the object of a member access (al of al.add) asks for the object: the member after it
  // may be a call, which has no value to show.
  const QByteArray bytes = word.toUtf8();
  const qsizetype dot = bytes.indexOf('.', std::max(0, pos - range.WordStart));
  if (dot > 0) word = QString::fromUtf8(bytes.left(dot));
  if (word.isEmpty()) return;
  std::optional<std::string> value = debugger_->valueOf(word.toStdString());
  if (!value || value->empty()) {
    hideDwellTipSoon();
    return;
  }
  QString text = qs(*value);
  // The same value at the same word keeps the shown tip (no flicker) and cancels a pending hide.
  if (hoverShown_ && word == hoverWord_ && QString(text).remove('#') == QString(hoverText_).remove('#')) {
    tmrDWell_.stop();
    return;
  }
  hoverWord_ = word;
  hoverStart_ = range.WordStart;
  hoverAt_ = pos;
  tmrDWell_.stop();
  hoverText_ = text.remove('\r');
  scin_->showTooltip(hoverText_, hoverStart_, QStringLiteral(" "));
  if (hoverText_.toUtf8().size() < 64) scin_->setTooltipPos(0);
  hoverShown_ = true;
}

void CodeEdit::hideHoverTipNow() {
  if (!hoverShown_) return;
  tmrDWell_.stop();
  onDwellTimer();
}

void CodeEdit::refreshToolTip() {
  if (!scin_->isTooltipActive() || hoverStart_ <= 0) return;
  QApplication::processEvents();
  onDwell(true, hoverAt_);
}

bool CodeEdit::setSourceFileByClass(const jClassPtr& cls) {
  if (!cls || !isProjectLoaded()) return false;
  jSourceFile* file = getProject()->getSourceFile(cls->CPName());
  if (!file) return false;
  showSourceFile(file, false);
  return true;
}

void CodeEdit::gotoDefinition() { editor::gotoDefinition(*this); }

int32_t CodeEdit::classHashAtCaret(int tolerance) {
  if (!current_ || !isProjectLoaded()) return 0;
  return getPropertyList(*current_, scin_->getCurrentPos(), scin_->getCurrentLine(), tolerance);
}

void CodeEdit::analyseTypedCharacter(int character) {
  if (!current_ || !isProjectLoaded() || !getProject()->registry()) return;
  jClassRegistry& registry = *getProject()->registry();
  const int p = scin_->getCurrentPos();
  auto textAt = [&](int from, int to) { return lowerText(scin_->getCharsFrom(from, to - from).toStdString()); };
  auto showIfAny = [&](const std::string& list) {
    if (!list.empty()) showList(list, 1);
  };
  if (character == '#') {
    if (!hashStartsClassName(*scin_)) return;
    showIfAny(classPathList(*scin_, registry, getProject()->ClassPathHandler(), true, false));
    return;
  }
  if (character == '.') {
    jClassPtr cls = registry.getClassByHash(classHashAtCaret(2), false, true, true);
    if (cls) showList(memberList(*cls), 50);
    return;
  }
  if (character == ',') {
    showCallTip(-1);
    return;
  }
  const auto identifierBefore = [&] {
    const int style = scin_->getStyleAt(p - 2);
    return style == editorcontrol::SCE_B_STRINGEOL || style == editorcontrol::SCE_B_IDENTIFIER;
  };
  if (character == '(') {
    if (identifierBefore()) showCallTip(0);
    return;
  }
  if (character != ' ') return;
  if (textAt(p - 7, p - 2) == "import") {
    showIfAny(classPathList(*scin_, registry, getProject()->ClassPathHandler(), false, false));
    return;
  }
  if (scin_->getStyleAt(p - 3) == editorcontrol::SCE_B_KEYWORD) {
    if (textAt(p - 3, p - 2) == "as") {
      showList(typeList(registry, false, &getProject()->ClassPathHandler()), 1);
      return;
    }
    if (textAt(p - 4, p - 2) == "new") {
      showList(typeList(registry, true, &getProject()->ClassPathHandler()), 1);
      return;
    }
  }
  if (scin_->getStyleAt(p - 10) == editorcontrol::SCE_B_KEYWORD) {
    if (textAt(p - 11, p - 2) == "raiseevent") {
      cSrcHandler* context = theCompiler().contextOf(*current_);
      // Shown also when the class has no events: the list is then empty.
      if (context && context->Class()) showList(eventList(*context->Class()), 1);
      return;
    }
    if (textAt(p - 11, p - 2) == "implements") {
      showIfAny(interfaceList(registry, getProject()->ClassPathHandler()));
      return;
    }
  }
  if (scin_->getStyleAt(p - 2) == editorcontrol::SCE_B_OPERATOR && trimBlanks(textAt(p - 2, p - 2)) == "=") {
    jClassPtr cls = registry.getClassByHash(classHashAtCaret(4), false, true, true);
    if (!cls) return;
    if (cls->CPName() == "java/lang/Boolean") {
      showList(booleanList(), 1);
      return;
    }
    std::string values = enumList(*cls);
    if (!values.empty()) showList(values, 1);
    return;
  }
  // A procedure called without parentheses: its tip after the blank behind its name.
  if (identifierBefore()) showCallTip(0);
}

void CodeEdit::onCompletionRequest() {
  if (!current_ || !isProjectLoaded() || !getProject()->registry()) return;
  jClassRegistry& registry = *getProject()->registry();
  const editorcontrol::WordBounds word = scin_->getCurrentCharStartEnd();
  jClassPtr cls;
  // A long word before the caret is no member being typed.
  if (std::abs(scin_->getCurrentPos() - word.WordStart) < 15) {
    cls = registry.getClassByHash(getPropertyList(*current_, word.WordStart, scin_->getCurrentLine(), 2), false,
                                  true, true);
  }
  if (cls) {
    showList(memberList(*cls), 50);
    return;
  }
  const std::string list = classPathList(*scin_, registry, getProject()->ClassPathHandler(), false, true);
  if (!list.empty()) showList(list, 1);
}

void CodeEdit::onChangeLine(int line) {
  shell_.caretLineChanged(line + 1);
  bar_->setSelection(currentProcedureHeader());
  Q_EMIT changeLine(line);
}

std::string CodeEdit::currentProcedureHeader() {
  const int caret = scin_->getCurrentLine();
  for (int line = caret; line >= std::max(0, caret - kHeaderSearchLines); --line) {
    std::string text = scin_->getLineText(line).toStdString();
    std::string key = procedureHeadKey(text);
    if (key.rfind("sub", 0) == 0 || key.rfind("function", 0) == 0 || key.rfind("property", 0) == 0) {
      return procedureHeaderOf(text);
    }
  }
  return {};
}

// ---------------------------------------------------------------- editing commands

void CodeEdit::undo() { scin_->Undo(); }
void CodeEdit::redo() { scin_->Redo(); }
bool CodeEdit::canUndo() { return scin_->canUndo(); }
bool CodeEdit::canRedo() { return scin_->canRedo(); }
void CodeEdit::cutText() { scin_->CutText(); }
void CodeEdit::copyText() { scin_->CopyText(); }
void CodeEdit::pasteText() { scin_->PasteText(); }
void CodeEdit::deleteText() { scin_->ClearText(); }
void CodeEdit::printText() { scin_->printToDevice(1, 0, 0, 1); }

void CodeEdit::setSel(int pos, int length, bool scroll) {
  if (scroll) scin_->setFirstVisibileLine(scin_->getLineFromPos(pos));
  QApplication::processEvents();
  scin_->setSel(pos, length);
}

void CodeEdit::setLineAndVisible(int firstLine, int caretLine) {
  scin_->setFirstVisibileLine(firstLine);
  scin_->setSel(scin_->getPosFromLine(caretLine), 0);
}

void CodeEdit::setLineErr(int line, int offset, int length) {
  if (offset != 0) {
    scin_->setSelAndMakeVisible(offset, length);
    return;
  }
  if (line > scin_->getLineCount()) --line;
  const int pos = scin_->getPosFromLine(line - 1);
  int len = scin_->getLineTextLen(line - 1);
  if (len == 0) len = 1;
  scin_->setSelAndMakeVisible(pos, len);
}

void CodeEdit::comment() {
  int s = scin_->getSelStart(), e = scin_->getSelEnd();
  const int first = scin_->getLineFromPos(s), last = scin_->getLineFromPos(e);
  bool atLineStart = false;
  scin_->BeginUndoAction();
  for (int k = first; k <= last; ++k) {
    const int p = scin_->getPosFromLine(k);
    if (k == first) {
      atLineStart = p == s;
    } else {
      ++e;
    }
    scin_->addText("'", p);
  }
  if (atLineStart) {
    scin_->setSel(s, e - s + 1);
  } else {
    scin_->setSel(s + 1, e - s);
  }
  scin_->EndUndoAction();
}

void CodeEdit::unComment() {
  const int first = scin_->getLineFromPos(scin_->getSelStart()), last = scin_->getLineFromPos(scin_->getSelEnd());
  scin_->BeginUndoAction();
  for (int k = first; k <= last; ++k) {
    const int from = scin_->getPosFromLine(k), to = from + scin_->getLineTextLen(k);
    for (int p = from; p < to; ++p) {
      if (scin_->getCharAt(p) != '\'') continue;
      scin_->removeChars(p, p + 1);
      break;
    }
  }
  scin_->EndUndoAction();
}

std::string CodeEdit::wordBySelection() {
  const int s = scin_->getSelStart(), e = scin_->getSelEnd();
  const QString text = std::abs(e - s) < 2 ? scin_->getCurrentWord() : scin_->getCharsFrom(s, e - s - 1);
  // A single character is no search term (the caret beside an operator or a one-letter name).
  if (text.toUtf8().size() < 2) return {};
  return text.toStdString();
}

// ---------------------------------------------------------------- bookmarks

int CodeEdit::addFlagCount() {
  if (!current_ || !isProjectLoaded() || scin_->isFlagLine(scin_->getCurrentLine())) return 0;
  zFlagItem item;
  item.ModuleName = current_->NameInternal();
  item.TimeStamp = std::time(nullptr);
  item.FlagID = scin_->setFlagPoint(scin_->getCurrentLine());
  auto& flags = getProject()->FlagListCollection();
  flags.emplace_back(flagKey(item), item);
  return static_cast<int>(flags.size());
}

zFlagItem* CodeEdit::flagAtLine(int line) {
  for (auto& [key, item] : getProject()->FlagListCollection()) {
    if (item.ModuleName == current_->NameInternal() && scin_->getLineFromFlagHandle(item.FlagID) == line) return &item;
  }
  return nullptr;
}

void CodeEdit::removeFlag() {
  if (!current_ || !isProjectLoaded()) return;
  const int line = scin_->getCurrentLine();
  if (!scin_->isFlagLine(line)) return;
  if (zFlagItem* item = flagAtLine(line)) {
    auto& flags = getProject()->FlagListCollection();
    const std::string key = flagKey(*item);
    flags.erase(std::find_if(flags.begin(), flags.end(), [&](const auto& entry) { return entry.first == key; }));
  }
  scin_->setFlagPoint(line);
}

int CodeEdit::toggleFlagCount() {
  if (current_ && scin_->isFlagLine(scin_->getCurrentLine())) {
    removeFlag();
    return -1;
  }
  return addFlagCount();
}

void CodeEdit::addFlag() { addFlagCount(); }
void CodeEdit::toggleFlag() { toggleFlagCount(); }

zFlagItem* CodeEdit::nextFlagInModule(int afterLine, const std::string& moduleName) {
  return readInDocument(moduleName, [&]() -> zFlagItem* {
    zFlagItem* found = nullptr;
    int best = kNoFlagLine;
    for (auto& [key, item] : getProject()->FlagListCollection()) {
      if (item.ModuleName != moduleName) continue;
      const int line = scin_->getLineFromFlagHandle(item.FlagID);
      if (line > afterLine && line < best) {
        best = line;
        found = &item;
      }
    }
    return found;
  });
}

jSourceFile* CodeEdit::nextSourceFileWithFlags(const std::string& afterName) {
  jProject& project = *getProject();
  bool after = afterName.empty();
  for (int i = 1; i <= project.getSourceFileCount(); ++i) {
    jSourceFile* file = project.getSourceFileIDX(i);
    if (!after) {
      after = file->NameInternal() == afterName;
      continue;
    }
    for (const auto& [key, item] : project.FlagListCollection()) {
      if (item.ModuleName == file->NameInternal()) return file;
    }
  }
  return nullptr;
}

void CodeEdit::gotoFlag(const zFlagItem& item) {
  jSourceFile* file = getProject()->getSourceFileByNameInternal(item.ModuleName);
  if (!file) return;
  if (file != current_) shell_.sourceFileRequested(file);
  if (file == current_) scin_->gotoLine(scin_->getLineFromFlagHandle(item.FlagID));
}

void CodeEdit::gotoNextFlag() {
  if (!current_ || !isProjectLoaded()) return;
  const std::string name = current_->NameInternal();
  if (zFlagItem* item = nextFlagInModule(scin_->getCurrentLine(), name)) {
    gotoFlag(*item);
    return;
  }
  jSourceFile* next = nextSourceFileWithFlags(name);
  if (!next) next = nextSourceFileWithFlags({});
  if (!next) return;
  if (zFlagItem* item = nextFlagInModule(-1, next->NameInternal())) {
    const zFlagItem copy = *item;
    gotoFlag(copy);
  }
}

// ---------------------------------------------------------------- breakpoints and the debug line

void CodeEdit::marginClick(int line) {
  if (!current_) return;
  const int n = line + 1;
  int32_t handle = 0;
  const bool hadMarker = scin_->isMarkLine(line);
  if (hadMarker) {
    handle = current_->getMarkerFromLine(n);
    current_->setBreakpoint(handle, false);
    scin_->setMarkLine(line);
  } else {
    handle = scin_->setMarkLine(line);
    current_->setBreakpoint(handle, true);
  }
  if (!debugger_->isConnected()) return;
  const std::string className = current_->PackageName() + current_->Name();
  const bool accepted = hadMarker ? debugger_->removeBreakpoint(className, n) : debugger_->addBreakpoint(className, n);
  if (accepted) return;
  // A refused change goes back in the margin and in the file's list together, so that the list never
  // names a marker that is gone or misses one that is shown.
  const int32_t restored = scin_->setMarkLine(line);
  if (hadMarker) {
    current_->setBreakpoint(restored, true);
  } else {
    current_->setBreakpoint(handle, false);
  }
}

void CodeEdit::toggleBreakpoint() {
  if (!current_) return;
  // The command takes the same road as a click in the margin, so the debugger and the file's list
  // learn of the breakpoint as well.
  marginClick(scin_->getCurrentLine());
}

void CodeEdit::setCurrentDebugLine(int line, int offset) {
  debugLine_ = line;
  if (line == -1) {
    scin_->clearCurrentDebugLine();
    // The program runs on or has ended: a hover value was that of the stop and is no longer true.
    hideHoverTipNow();
    return;
  }
  if (line < 1) return;
  if (!scin_->isLineVisible(line - 1)) scin_->setFirstVisibileLine(line - 10);
  if (offset != 0 && current_) {
    // The offset is one within its procedure: another procedure's Stop may stand at the same one, and the
    // stop's line tells them apart.
    const std::vector<StopPointStruct> points = current_->getStopPoints();
    const StopPointStruct* found = nullptr;
    for (const StopPointStruct& point : points) {
      if (point.offset != offset) continue;
      if (!found) found = &point;
      if (scin_->getLineFromPos(point.SrcOffset) == line - 1) {
        found = &point;
        break;
      }
    }
    scin_->setCurrentDebugLineByOffset(found ? found->SrcOffset : 0);
    return;
  }
  scin_->setCurrentDebugLine(line - 1);
}

void CodeEdit::putCaretOnDebugLine() {
  const int line = scin_->getCurrentDebugLine();
  if (line < 0) return;
  constexpr int SCI_GETLINEINDENTPOSITION = 2128;
  scin_->gotoPos(static_cast<int>(scin_->SendMsg(SCI_GETLINEINDENTPOSITION, line, 0)));
}

// ---------------------------------------------------------------- generated code

int CodeEdit::findBlockKeyword(int start, const std::string& text, const std::string& keyword) {
  while (true) {
    const size_t s = static_cast<size_t>(std::max(start, 1));
    const size_t found = text.find(keyword, s - 1);
    if (found == std::string::npos) return 0;
    const int p = static_cast<int>(found) + 1;
    if (scin_->getStyleAt(p) != editorcontrol::SCE_B_KEYWORD) {
      start = p + 1;
      continue;
    }
    if (p >= 5) {
      std::string piece = trimBlanks(lowerText(text.substr(p - 5, keyword.size() + 3)));
      if (piece == trimBlanks("xit " + keyword) || piece == trimBlanks("end " + keyword)) {
        start = p + 5;
        continue;
      }
    }
    return p;
  }
}

void CodeEdit::insertBlockEnd() {
  if (!current_) return;
  const int header = scin_->getCurrentLine() - 1;
  if (header >= 0) {
    const int a = scin_->getPosFromLine(header);
    const int b = a + scin_->getLineTextLen(header);
    const std::string text = lowerText(scin_->getText().toStdString());
    for (const BlockRow& row : kBlocks) {
      int f = findBlockKeyword(a, text, row.opening);
      if (f > 7) {
        const std::string before = text.substr(f - 8, 6);
        if (before == "winapi" || before == "native") f = 0;
      }
      if (f == 0 || f > b) continue;
      const int next = findBlockKeyword(b, text, row.opening);
      const int close = findBlockKeyword(b, text, lowerText(row.closing));
      if ((next != 0 && close > next) || close == 0) scin_->addText(QStringLiteral("\r\n") + row.closing, b);
      break;
    }
  }
  syncText();
  // The method at the caret is analysed again (no declaration pass), so its code-assist data follow
  // the new line.
  if (isProjectLoaded()) resolveMethod(*current_, scin_->getCurrentPos(), scin_->getCurrentLine(), false);
}

bool CodeEdit::addMethodDefinition(const std::string& objectName, const std::string& methodAndDesc,
                                   const std::string& kind, bool preCompile) {
  std::string head = "Public " + kind + " " + objectName + cleanMethodDesc(methodAndDesc) + "\r\n";
  const std::string key = lowerText(procedureHeadKey(head));
  const int n = scin_->getLineCount();
  int last = 0;
  for (int i = 0; i <= n; ++i) {
    const std::string k = lowerText(procedureHeadKey(i < n ? scin_->getLineText(i).toStdString() : std::string()));
    if (!k.empty() && k == key) {
      setLineAndVisible(i, i + 1);
      return false;
    }
    if (k.size() > 2) last = i;
  }
  scin_->BeginUndoAction();
  const int insertLine = last + 1;
  const int pos = scin_->getPosFromLine(insertLine) + scin_->getLineTextLen(insertLine);
  const QString lastText = scin_->getLineText(last);
  if (!lastText.endsWith(QStringLiteral("\r\n"))) head = "\r\n" + head;
  const std::string text = "\r\n" + head + "   \r\n" + endLineOf(kind) + "\r\n";
  scin_->addText(qs(text), pos);
  scin_->setFirstVisibileLine(last);
  scin_->setSel(pos + static_cast<int>(head.size()) + 5, 0);
  scin_->EndUndoAction();
  syncText();
  if (preCompile && current_ && isProjectLoaded()) {
    theCompiler().PreCompile(false, 0, 3);
    // The bar shows the new procedure in bold once its own notification has been handled.
    QTimer::singleShot(0, bar_, [bar = bar_] { bar->refresh(true); });
  }
  return true;
}

void CodeEdit::gotoFirstObjEvent(cGUIObject* object) {
  if (!object) return;
  const TObject type = object->GetTObject();
  const DefaultEvent event = defaultEventOf(type.OName, type.OBaseObject, object->Name(), object->hasIndex());
  if (event.found) addMethodDefinition(event.objectName, event.methodAndDesc, "Sub", true);
}

void CodeEdit::addDocumentation() {
  if (!current_) return;
  const int caret = scin_->getCurrentLine();
  const int lines = scin_->getLineCount();
  int headLine = -1;
  // The procedure around the caret: its header above, unless an end line comes first.
  for (int i = caret; i >= 0; --i) {
    const std::string key = procedureHeadKey(scin_->getLineText(i).toStdString());
    if (key.rfind("end", 0) == 0 && i != caret) break;
    if (key.rfind("sub", 0) == 0 || key.rfind("function", 0) == 0 || key.rfind("property", 0) == 0) {
      headLine = i;
      break;
    }
  }
  // Or the first procedure below, separated from the caret only by lines without words.
  for (int i = 0; headLine < 0 && i <= kDocumentationSearchLines && caret + i < lines; ++i) {
    const std::string text = scin_->getLineText(caret + i).toStdString();
    if (parseProcedureHead(text).found && procedureHeadKey(text).rfind("end", 0) != 0) {
      headLine = caret + i;
      break;
    }
    if (text.find_first_not_of(" \t\r\n") != std::string::npos) break;
  }
  const std::string date = QDate::currentDate().toString(Qt::ISODate).toStdString();
  if (headLine < 0) {
    scin_->addText(qs(documentationText({}, date, userName_)), 0);
    scin_->setSel(2, 13);
    return;
  }
  const ProcedureHead head = parseProcedureHead(scin_->getLineText(headLine).toStdString());
  const int pos = scin_->getPosFromLine(headLine);
  scin_->addText(qs(documentationText(head, date, userName_)), pos);
  scin_->setSel(pos + 2, 13);
}

namespace {

FindDialog* makeFindDialog(ide::IShellCallbacks& shell, CodeEdit& code) {
  auto* dialog = new FindDialog(code, shell.shellWindow());
  dialog->setLanguage();
  QObject::connect(&code, &CodeEdit::languageChanged, dialog, &FindDialog::setLanguage);
  // Hits of the project closed are no hits of the next one.
  QObject::connect(&code, &CodeEdit::documentsCleared, dialog, &FindDialog::forgetResults);
  return dialog;
}

// Routes Find, Find Next and Replace to the dialog `dialog` gives; none drops the command.
void routeFind(ide::IShellCallbacks& shell, std::function<FindDialog*()> dialog) {
  using FindCommand = ide::IShellCallbacks::FindCommand;
  shell.setFindHandler([dialog = std::move(dialog)](FindCommand command, const std::string& word) {
    FindDialog* shown = dialog();
    if (!shown) return;
    if (command == FindCommand::FindNext) {
      shown->showNext(word, true);
      return;
    }
    shown->showFor(word, command == FindCommand::Replace);
  });
}

}  // namespace

std::unique_ptr<ide::ICodeView> makeCodeView(ide::IShellCallbacks& shell) {
  auto code = std::make_unique<CodeEdit>(shell);
  if (QWidget* window = shell.shellWindow()) {
    // The find window is made at the first search: made with the code view, it was a fiftieth of the IDE's
    // start.
    QPointer<CodeEdit> editor(code.get());
    auto made = std::make_shared<std::optional<QPointer<FindDialog>>>();
    routeFind(shell, [&shell, editor, made]() -> FindDialog* {
      if (!made->has_value() && editor) *made = QPointer<FindDialog>(makeFindDialog(shell, *editor));
      return made->has_value() ? made->value().data() : nullptr;
    });
    // The editor's context menu is the shell's popup 402 (Cut, Copy, Paste, ..., Find).
    QObject::connect(&code->scintilla(), &Scin::ContextMenu, window, [&shell] { shell.popupContextMenu(402); });
  }
  return code;
}

FindDialog* installFindDialog(ide::IShellCallbacks& shell, CodeEdit& code) {
  FindDialog* dialog = makeFindDialog(shell, code);
  routeFind(shell, [guard = QPointer<FindDialog>(dialog)] { return guard.data(); });
  return dialog;
}

}  // namespace zantro::editor
