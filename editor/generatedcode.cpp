// Code the pane writes for the user besides event procedures: empty bodies for the methods of an
// implemented interface, and the declared spelling of a name written with other letter case.
#include <QApplication>

#include "classfile/class.h"
#include "classfile/environment.h"
#include "classfile/method.h"
#include "classfile/methodpool.h"
#include "classfile/variable.h"
#include "editor/codeedit.h"
#include "editor/scinheader.h"
#include "project/project.h"
#include "project/source_file.h"

namespace zantro::editor {

namespace {

bool returnsNothing(jMethod& method) {
  if (!method.hasReturnValue()) return true;
  const JVariableTypes type = method.returnTyp();
  return type == JUndefined || type == JVOID;
}

}  // namespace

bool CodeEdit::createInterfaceMethods(const std::vector<jMethodPoolPtr>& pools, jClass& iface) {
  if (pools.empty()) return false;
  try {
    const int32_t owner = iface.hash();
    for (const jMethodPoolPtr& pool : pools) {
      if (!pool || pool->isConstructor()) continue;
      for (int32_t j = 1; j <= pool->Count(); ++j) {
        jMethodPtr m = pool->Item(j);
        // Methods the interface inherits are its super interface's business.
        if (!m || m->OwnerClassHash() != owner) continue;
        const bool isVoid = returnsNothing(*m);
        std::string kind = isVoid ? (m->isProperty ? "Property Let" : "Sub") : (m->isProperty ? "Property Get" : "Function");
        addMethodDefinition("", m->getMetDescAsString(false, m->isProperty, false), kind, false);
      }
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void CodeEdit::replaceSense(const std::string& text, int32_t offset) {
  if (offset == 0 || text.empty()) return;
  const QString declared = QString::fromStdString(text.front() == '$' ? text.substr(1) : text);
  if (declared.isEmpty()) return;
  const int length = static_cast<int>(declared.toUtf8().size());
  const QString written = scin_->getCharsFrom(offset, length - 1);
  if (written.isEmpty() || written.compare(declared, Qt::CaseInsensitive) != 0 || written == declared) return;
  const int writtenLength = static_cast<int>(written.toUtf8().size());
  // A spelling corrected while the user types is no edit of the user's: as its own undo step it would take
  // an Undo that changes nothing to be seen (a keyword shows capitalised anyway) or undo only the letter
  // case. Of the same length, it leaves the positions of the recorded steps as they are. Inside an open
  // group it joins the group (switching the history off would end the group).
  const bool outsideHistory = writtenLength == length && scin_->getUndoActions() == 0;
  if (outsideHistory) scin_->setCanUndo(false);
  scin_->replaceChars(offset, writtenLength, declared);
  if (outsideHistory) scin_->setCanUndo(true);
}

void CodeEdit::installInterfaceOffer() {
  // The class model's interface check asks here when a class lacks methods of an interface it
  // implements and the user agreed to have them written.
  classfileEnvironment().offerInterfaceMethods = [this](jClass& cls, jClass& iface) {
    if (!isProjectLoaded()) return false;
    jSourceFile* file = getProject()->getSourceFile(cls.CPName());
    if (!file) return false;
    if (file != current_) shell_.sourceFileRequested(file);
    QApplication::processEvents();
    if (file != current_) return false;
    const bool done = createInterfaceMethods(iface.getMethodHive().items(), iface);
    syncText();
    return done;
  };
}

void CodeEdit::removeInterfaceOffer() { classfileEnvironment().offerInterfaceMethods = nullptr; }

}  // namespace zantro::editor
