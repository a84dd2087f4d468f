#include "debugger/stacktrace.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "classfile/method.h"
#include "classfile/methodpool.h"
#include "classfile/registry.h"
#include "debugger/zdebugger.h"
#include "editor/codeedit.h"
#include "debugger/jdwpclient.h"
#include "platform/namehash.h"
#include "project/project.h"
#include "project/source_file.h"

namespace zantro::debugger {

namespace {

// A procedure the program wrote: read from its source, where it ends at an End line, as the compiler tells
// them from what it makes and imports.
bool isWrittenProcedure(const jMethod& method) {
  return method.EndSrcLine > 0 && !method.isImported && !method.isOptionalChild;
}

// The name a procedure of the program is filed under, as the program spells it: one kept apart from a method
// Java gives its class (a form's setSize) is written into the class file with "$" before its name, as many
// as it takes, which the program never wrote.
std::string_view spelledName(std::string_view name) {
  while (name.size() > 1 && name.front() == '$') name.remove_prefix(1);
  return name;
}

std::string dotted(std::string s) {
  std::replace(s.begin(), s.end(), '/', '.');
  return s;
}

}  // namespace

StackTraceWindow::StackTraceWindow(zDebugger& debugger, ide::IShellCallbacks& shell, editor::CodeEdit* code,
                                   QWidget* owner)
    : QDialog(owner), debugger_(debugger), shell_(shell), code_(code) {
  setWindowTitle("Stacktrace");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Class.Method(Signature)", this));
  list_ = new QListWidget(this);
  layout->addWidget(list_);
  auto* buttons = new QHBoxLayout;
  auto* show = new QPushButton("Show", this);
  auto* close = new QPushButton("Close", this);
  buttons->addStretch();
  buttons->addWidget(show);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  resize(520, 320);
  connect(show, &QPushButton::clicked, this, [this] { showItem(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { showItem(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  QTimer::singleShot(1, this, [this] { load(); });
}

void StackTraceWindow::load() {
  if (loaded_) return;
  loaded_ = true;
  if (jdwp::JXMachine* m = debugger_.getJDWPVM()) setBuffer(m->getStackTrace());
}

bool StackTraceWindow::setBuffer(const std::vector<std::vector<std::string>>& buf) {
  if (buf.empty()) return false;
  entries_.clear();
  list_->clear();
  for (const std::vector<std::string>& row : buf) {
    StackTraceEntry e;
    auto column = [&](size_t c) { return c < row.size() ? row[c] : std::string(); };
    e.CodeIndex = std::atoi(column(0).c_str());
    e.ClassName = column(1);
    e.MethodName = column(2);
    e.MethodSignature = column(3);
    e.DisplayText = dotted(e.MethodName + e.MethodSignature);
    e.LineNr = std::atoi(column(4).c_str());
    if (!isProjectLoaded() || e.ClassName == "???") continue;
    jProject& project = *getProject();
    e.RefClass = project.registry()->getProjectClassByName(e.ClassName);
    // The user reads the program's own procedures: the frames of the platform and the framework below
    // them (the event dispatch of the window toolkit, the runtime's calls) and the connectors the compiler
    // puts between RaiseEvent and a handler are nothing the program wrote.
    if (!e.RefClass || e.RefClass->bEventConnecterClass) continue;
    e.ClassName = e.RefClass->CPName();
    if (jMethodPoolPtr pool = e.RefClass->getMetPoolByHash(platform::hashCode(spelledName(e.MethodName)))) {
      for (int32_t k = 1; k <= pool->Count(); ++k) {
        jMethodPtr method = pool->Item(k);
        if (method && method->CPName() == e.MethodName && method->CPDesc() == e.MethodSignature) {
          e.RefMethod = method;
          // A Property Let or Set is shown with the value it is given, as the program declared it.
          e.DisplayText = method->getMetDescAsString(false, method->isProperty && method->bPropertyLET, false);
          // The program's own constructor is the procedure named as its class.
          if (method->isHandledConstructor && e.DisplayText.starts_with("<init>"))
            e.DisplayText.replace(0, 6, e.RefClass->CPNameSimple());
          break;
        }
      }
      e.DisplayText.erase(std::remove(e.DisplayText.begin(), e.DisplayText.end(), '#'), e.DisplayText.end());
      e.DisplayText.erase(0, e.DisplayText.find_first_not_of('$'));
    }
    // Code the compiler adds to a class (its constructor and static start, a form's set-up, the initialiser
    // of its variables, the overloads of optional parameters) is no procedure: only one read from the
    // program's source, which ends at its End line, is.
    if (!e.RefMethod || !isWrittenProcedure(*e.RefMethod)) continue;
    list_->addItem(QString::fromStdString(dotted(e.ClassName + "." + e.DisplayText)));
    entries_.push_back(std::move(e));
  }
  list_->setCurrentRow(0);
  return true;
}

std::vector<std::string> StackTraceWindow::lines() const {
  std::vector<std::string> out;
  for (int i = 0; i < list_->count(); ++i) out.push_back(list_->item(i)->text().toStdString());
  return out;
}

void StackTraceWindow::showItem() {
  int i = list_->currentRow();
  if (i < 0 || size_t(i) >= entries_.size() || !entries_[i].RefClass || !isProjectLoaded()) return;
  const StackTraceEntry& e = entries_[i];
  jSourceFile* file = getProject()->getSourceFile(e.ClassName);
  if (!file) return;
  file->LastViewMode = EDITMODE_TEXT;
  shell_.sourceFileRequested(file);
  if (code_) code_->setLineErr(e.LineNr, 0, 0);
  accept();
}

}  // namespace zantro::debugger
