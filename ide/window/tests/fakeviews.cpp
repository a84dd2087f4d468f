/*
 * Feeds a shell interface from a text editor and from a child process. The editor holds one
 * QTextDocument per source file, made when the file is first shown, and swaps them; typing
 * synchronises the current file and then tells the shell, except while switching_ marks a swap.
 * The runner starts a QProcess, cuts its output into lines for the shell's console and sets the
 * run state back to 0 when the process ends. Both destructors disconnect signals first, since the
 * shell may be gone by then.
 */
#include "ide/window/tests/fakeviews.h"

#include <QFontDatabase>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

#include "foundation/session.h"
#include "foundation/strings.h"
#include "project/project.h"
#include "shell/programpaths.h"

namespace zantro::ide {

namespace {

// The editor's side uses \n alone: "A\r\nB" becomes "A\nB" here, and toSource makes it "A\r\nB"
// again on the way out.
QString fromSource(const std::string& text) {
  QString result = QString::fromStdString(text);
  result.replace("\r\n", "\n");
  return result;
}

std::string toSource(const QString& text) {
  QString result = text;
  result.replace("\n", "\r\n");
  return result.toStdString();
}

}  // namespace

// ---------------------------------------------------------------- code view

namespace {

class Margin : public QWidget {
 public:
  explicit Margin(NumberedEdit* edit) : QWidget(edit), edit_(edit) {}
  QSize sizeHint() const override { return {edit_->marginWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { edit_->paintMargin(event); }

 private:
  NumberedEdit* edit_;
};

}  // namespace

NumberedEdit::NumberedEdit() : margin_(new Margin(this)) {
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(marginWidth(), 0, 0, 0); });
  // A non-zero dy means the text was scrolled by that many pixels, so the margin's pixels move
  // along; otherwise only the strip beside the changed rectangle is repainted.
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    if (dy) {
      margin_->scroll(0, dy);
    } else {
      margin_->update(0, rect.y(), margin_->width(), rect.height());
    }
  });
  setViewportMargins(marginWidth(), 0, 0, 0);
}

int NumberedEdit::marginWidth() const {
  // Room for at least three digits keeps the text from shifting in short files: 42 lines reserve
  // three digits, 1200 lines four.
  int digits = QString::number(std::max(1, blockCount())).size();
  return 18 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(3, digits);
}

void NumberedEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  QRect area = contentsRect();
  margin_->setGeometry(QRect(area.left(), area.top(), marginWidth(), area.height()));
}

// Walks down from the first visible block, adding up heights, and stops below the rectangle to be
// painted. Blocks ending above it are not drawn but still advance top.
void NumberedEdit::paintMargin(QPaintEvent* event) {
  QPainter painter(margin_);
  painter.fillRect(event->rect(), palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(margin_->width() - 1, event->rect().top(), margin_->width() - 1, event->rect().bottom());
  painter.setFont(font());
  int current = textCursor().blockNumber();
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  while (block.isValid() && top <= event->rect().bottom()) {
    int height = qRound(blockBoundingRect(block).height());
    if (block.isVisible() && top + height >= event->rect().top()) {
      painter.setPen(block.blockNumber() == current ? palette().color(QPalette::Text) : palette().color(QPalette::Dark));
      painter.drawText(0, top, margin_->width() - 8, height, Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(block.blockNumber() + 1));
    }
    block = block.next();
    top += height;
  }
}

PlainCodeView::PlainCodeView(IShellCallbacks& shell) : shell_(shell), edit_(new NumberedEdit) {
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPointSize(10);
  edit_->setFont(mono);
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit_->setTabStopDistance(QFontMetricsF(mono).horizontalAdvance(' ') * 4);
  edit_->setFrameShape(QFrame::NoFrame);
  // The shell's context menu of the code editor, as the real code view asks for it.
  edit_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(edit_, &QWidget::customContextMenuRequested, this, [this] { shell_.popupContextMenu(402); });
  connect(edit_, &QPlainTextEdit::cursorPositionChanged, this,
          [this] { shell_.caretLineChanged(edit_->textCursor().blockNumber() + 1); });
  // switching_ keeps signals raised while documents are swapped from being taken for typing. After
  // a real edit the file is synchronised first, then the shell is told.
  connect(edit_, &QPlainTextEdit::textChanged, this, [this] {
    if (switching_ || !current_) return;
    current_->syncWithScintilla();
    shell_.textSynchronised();
  });
}

PlainCodeView::~PlainCodeView() {
  // The window is gone by now and its test took the editor out of it first (gui_fixture.h): the editor is
  // this view's own, and tells no shell about the change of document.
  if (edit_) {
    edit_->disconnect(this);
    edit_->setDocument(nullptr);
  }
  for (auto& [file, document] : documents_) delete document;
  delete edit_;
}

// Keeps each document after its first use, so a file's text and undo history survive switching
// away and back. The map is keyed by address and textOf calls the file through it, so
// removeDocument must run before a file is destroyed.
QTextDocument* PlainCodeView::documentOf(jSourceFile* file) {
  auto found = documents_.find(file);
  if (found != documents_.end()) return found->second;
  auto* document = new QTextDocument(this);
  document->setDocumentLayout(new QPlainTextDocumentLayout(document));
  document->setDefaultFont(edit_->font());
  document->setPlainText(fromSource(file->Source));
  document->clearUndoRedoStacks();
  documents_[file] = document;
  return document;
}

// With fromExplorer false nothing is shown here: the request goes to the shell, and only a call
// with true switches the document. A null file then leaves the current one in place.
void PlainCodeView::showSourceFile(jSourceFile* file, bool fromExplorer) {
  if (!fromExplorer) {
    shell_.sourceFileRequested(file);
    return;
  }
  if (!file) return;
  switching_ = true;
  edit_->setDocument(documentOf(file));
  static_cast<NumberedEdit*>(edit_.data())->fitMargin();
  switching_ = false;
  current_ = file;
  file->LastSelTimeStamp = getTickCountAbs();
}

void PlainCodeView::removeDocument(jSourceFile* file) {
  auto found = documents_.find(file);
  if (found == documents_.end()) return;
  // The editor gets a fresh document of its own before the shown one is deleted, or it would go on
  // using a deleted object.
  if (current_ == file) {
    current_ = nullptr;
    switching_ = true;
    edit_->setDocument(nullptr);
    edit_->setPlainText({});
    switching_ = false;
  }
  found->second->deleteLater();
  documents_.erase(found);
}

void PlainCodeView::clearAll() {
  while (!documents_.empty()) removeDocument(documents_.begin()->first);
}

// Searches the files that have a document, hidden ones included; nullopt means there is no editor
// text under that name.
std::optional<std::string> PlainCodeView::textOf(const std::string& nameInternal) {
  for (auto& [file, document] : documents_) {
    if (file->NameInternal() == nameInternal) return toSource(document->toPlainText());
  }
  return std::nullopt;
}

// Selects the place of an error; line counts from 1, offset from 0. block.length() includes the
// paragraph separator, so length() - 1 is the end of the text. In "Foo = 1" (block length 8),
// offset 2 and length 3 select 2 to 5, while offset 6 and length 0 select from 6 to the end at 7.
// A line past the last changes nothing.
void PlainCodeView::setLineErr(int line, int offset, int length) {
  QTextBlock block = edit_->document()->findBlockByNumber(std::max(0, line - 1));
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  int start = std::clamp(offset, 0, block.length() - 1);
  cursor.setPosition(block.position() + start);
  int end = std::clamp(start + std::max(length, 0), start, block.length() - 1);
  cursor.setPosition(block.position() + (end > start ? end : block.length() - 1), QTextCursor::KeepAnchor);
  edit_->setTextCursor(cursor);
  edit_->centerCursor();
}

bool PlainCodeView::canUndo() { return edit_->document() && edit_->document()->isUndoAvailable(); }
bool PlainCodeView::canRedo() { return edit_->document() && edit_->document()->isRedoAvailable(); }

void PlainCodeView::forEachSelectedLine(const std::function<void(QTextBlock&)>& change) {
  QTextCursor cursor = edit_->textCursor();
  QTextBlock first = edit_->document()->findBlock(cursor.selectionStart());
  QTextBlock last = edit_->document()->findBlock(cursor.selectionEnd());
  cursor.beginEditBlock();  // one undo step for the whole selection
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    change(block);
    if (block == last) break;
  }
  cursor.endEditBlock();
}

void PlainCodeView::comment() {
  forEachSelectedLine([](QTextBlock& block) { QTextCursor(block).insertText("'"); });
}

void PlainCodeView::unComment() {
  forEachSelectedLine([](QTextBlock& block) {
    int mark = block.text().indexOf('\'');
    // Only an apostrophe with nothing but blanks before it marks a commented line: "  'x = 1"
    // becomes "  x = 1", while "a = 1 'note" stays.
    if (mark < 0 || !block.text().left(mark).trimmed().isEmpty()) return;
    QTextCursor at(block);
    at.setPosition(block.position() + mark);
    at.deleteChar();
  });
}

std::string PlainCodeView::wordBySelection() {
  QTextCursor cursor = edit_->textCursor();
  // textCursor() returns a copy, so selecting the word here leaves the editor's own selection
  // alone.
  if (!cursor.hasSelection()) cursor.select(QTextCursor::WordUnderCursor);
  return cursor.selectedText().toStdString();
}

// ---------------------------------------------------------------- program runner

ProgramRunner::ProgramRunner(IShellCallbacks& shell) : shell_(shell) {}

ProgramRunner::~ProgramRunner() {
  if (process_) {
    // Disconnected before the kill, or the finished handler would call shell_, whose window may
    // already be gone.
    process_->disconnect(this);
    process_->kill();
    process_->waitForFinished(2000);
  }
}

int ProgramRunner::jvmState() {
  if (!process_) return VMDead;
  return process_->state() == QProcess::Running ? VMRunning : process_->state() == QProcess::Starting ? VMLoading : VMDead;
}

// Prints the complete lines that have arrived on one channel and keeps the rest for the next call:
// "ab\ncd" prints "ab" and leaves "cd". Separate buffers keep half lines of output and error
// apart. flush prints an unfinished last line.
void ProgramRunner::drain(QProcess::ProcessChannel channel, bool flush) {
  if (!process_) return;
  process_->setReadChannel(channel);
  QByteArray& pending = pending_[channel == QProcess::StandardOutput ? 0 : 1];
  pending += process_->readAll();
  int end;
  while ((end = pending.indexOf('\n')) >= 0) {
    QByteArray line = pending.left(end);
    if (line.endsWith('\r')) line.chop(1);
    pending.remove(0, end + 1);
    // An empty line still counts: the console shows the program's output as it was written.
    shell_.printConsole(line.isEmpty() ? std::string(" ") : line.toStdString(), false);
  }
  if (flush && !pending.isEmpty()) {
    shell_.printConsole(pending.toStdString(), false);
    pending.clear();
  }
}

void ProgramRunner::startVM(jProject& project, const std::string& executionFolder) {
  if (process_ && process_->state() != QProcess::NotRunning) return;
  const ProgramPaths& paths = programPaths();
  std::string launcher = paths.JavaLauncher.empty() ? std::string("java") : paths.JavaLauncher;
  // The launcher wants dots between package names: "demo/Main" is passed as "demo.Main".
  QString mainClass = QString::fromStdString(project.MainClass).replace('/', '.');
  if (mainClass.isEmpty()) {
    shell_.printConsole(" *** The project has no start class to run.", true);
    return;
  }
  QStringList arguments;
  for (const QString& option : QString::fromStdString(project.getProperties().Value("JVM Options")).split(' ', Qt::SkipEmptyParts)) {
    arguments << option;
  }
  // The output folder stands before the framework jar, so its classes win where both hold the same
  // name.
  arguments << "-cp" << QString::fromStdString(executionFolder + ":" + session().sFrameworkJarPath) << mainClass;
  lastCommand_ = QStringList{QString::fromStdString(launcher)} + arguments;
  pending_[0].clear();
  pending_[1].clear();
  auto* process = new QProcess(this);
  process_ = process;
  process->setWorkingDirectory(QString::fromStdString(executionFolder));
  connect(process, &QProcess::readyReadStandardOutput, this, [this] { drain(QProcess::StandardOutput, false); });
  connect(process, &QProcess::readyReadStandardError, this, [this] { drain(QProcess::StandardError, false); });
  connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
    // The remaining output goes out before the closing message, so a last line without a line feed
    // is not lost.
    drain(QProcess::StandardOutput, true);
    drain(QProcess::StandardError, true);
    shell_.printConsole(status == QProcess::NormalExit ? " *** Program ended with exit code " + std::to_string(code)
                                                       : std::string(" *** Program was ended"),
                        true);
    process->deleteLater();
    shell_.setRunState(0);
  });
  connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
    // QProcess emits no finished signal when it fails to start, so this handler does the ending; a
    // crash is followed by finished and is left to that handler.
    if (error != QProcess::FailedToStart) return;
    shell_.printConsole(" *** The Java runtime could not be started: " + process->errorString().toStdString(), true);
    process->deleteLater();
    shell_.setRunState(0);
  });
  shell_.printConsole(" *** Start " + lastCommand_.join(' ').toStdString(), true);
  process->start(QString::fromStdString(launcher), arguments);
  shell_.setRunState(2);
}

void ProgramRunner::exitVM() {
  if (!process_ || process_->state() == QProcess::NotRunning) return;
  process_->terminate();
  // A program still alive 1.5 seconds after terminate is killed. Waiting can run the finished
  // handler, so process_ is checked again first.
  if (!process_->waitForFinished(1500) && process_) process_->kill();
}

}  // namespace zantro::ide
