#pragma once
// Test fakes of the views the shell hosts, installed by the window tests (gui_fixture.h) where the program
// installs the real editor host and debugger: a plain-text code view, and a debugger front end that runs
// the compiled program as a child process without a debug connection.
#include <functional>
#include <map>
#include <memory>

#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>

#include "shell/views.h"

class QTextBlock;
class QTextDocument;

namespace zantro::ide {

// A plain-text editor with a line-number margin.
class NumberedEdit : public QPlainTextEdit {
 public:
  NumberedEdit();
  int marginWidth() const;
  void fitMargin() { setViewportMargins(marginWidth(), 0, 0, 0); }
  void paintMargin(QPaintEvent* event);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* margin_;
};

class PlainCodeView : public QObject, public ICodeView {
  Q_OBJECT
 public:
  explicit PlainCodeView(IShellCallbacks& shell);
  ~PlainCodeView() override;
  QWidget* widget() override { return edit_; }
  QPlainTextEdit* editor() { return edit_; }

  // CodeEditorService
  bool locked() override { return edit_->isReadOnly(); }
  void setSourceFile(jSourceFile* file) override { showSourceFile(file, true); }
  jSourceFile* currentSourceFile() override { return current_; }
  void removeDocument(jSourceFile* file) override;
  void clearAll() override;
  void setFocus() override { edit_->setFocus(); }
  std::optional<std::string> textOf(const std::string& nameInternal) override;

  // ICodeView
  void showSourceFile(jSourceFile* file, bool fromExplorer) override;
  void setLineErr(int line, int offset, int length) override;
  void undo() override { edit_->undo(); }
  void redo() override { edit_->redo(); }
  bool canUndo() override;
  bool canRedo() override;
  void cutText() override { edit_->cut(); }
  void copyText() override { edit_->copy(); }
  void pasteText() override { edit_->paste(); }
  void deleteText() override { edit_->textCursor().removeSelectedText(); }
  void comment() override;
  void unComment() override;
  std::string wordBySelection() override;
  void setLocked(bool locked) override { edit_->setReadOnly(locked); }
  // While holdKeys is set the view holds the keys of commands that change the code, counting them.
  bool holdsCommandKey() override {
    if (holdKeys) ++heldCommandKeys;
    return holdKeys;
  }
  bool holdKeys = false;
  int heldCommandKeys = 0;

 private:
  QTextDocument* documentOf(jSourceFile* file);
  void forEachSelectedLine(const std::function<void(QTextBlock&)>& change);

  IShellCallbacks& shell_;
  QPointer<QPlainTextEdit> edit_;
  std::map<jSourceFile*, QTextDocument*> documents_;
  jSourceFile* current_ = nullptr;
  bool switching_ = false;
};

// Runs the compiled program with the Java launcher, its output going to the Console pane. Without a debug
// connection there is no step to stop at: Stop and Cancel both end the program.
class ProgramRunner : public QObject, public IDebuggerFrontEnd {
  Q_OBJECT
 public:
  explicit ProgramRunner(IShellCallbacks& shell);
  ~ProgramRunner() override;
  int jvmState() override;
  bool isConnected() override { return false; }
  void startVM(jProject& project, const std::string& executionFolder) override;
  void resumeVM() override {}
  void suspendVM() override { exitVM(); }
  void exitVM() override;
  // The command line of the last start (launcher first).
  QStringList lastCommand() const { return lastCommand_; }

 private:
  void drain(QProcess::ProcessChannel channel, bool flush);

  IShellCallbacks& shell_;
  QPointer<QProcess> process_;
  QByteArray pending_[2];
  QStringList lastCommand_;
};

}  // namespace zantro::ide
