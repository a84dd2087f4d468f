#include "editor/gotodefinition.h"

#include <QApplication>

#include "compiler/driver/codeassist.h"
#include "editor/codeedit.h"
#include "editor/scinheader.h"
#include "foundation/ui.h"
#include "project/project.h"
#include "project/source_file.h"

namespace zantro::editor {

namespace {

// The documentation of a method that no project file shows: its class's page at the member.
void openMethodDocumentation(const jMethod& method) {
  jClassPtr owner = method.OwnerClass();
  if (owner) openClassDocumentation(owner->CPName(), method.CPName(), method.CPDesc());
}

void gotoMethod(CodeEdit& code, const jMethod& method) {
  const bool switched = code.setSourceFileByClass(method.OwnerClass());
  if (!switched || method.StartRealSrcLine <= 0) {
    openMethodDocumentation(method);
    return;
  }
  editorcontrol::Scin& scin = code.scintilla();
  code.setSel(scin.getPosFromLine(method.StartRealSrcLine), 0, true);
}

void gotoVariable(CodeEdit& code, jVariable& var) {
  if (jClassPtr owner = var.OwnerClass()) {
    if (!code.setSourceFileByClass(owner)) {
      // Declared outside the project: the page of the variable's type, at the variable's name.
      if (jClassPtr type = var.objRefClass()) openClassDocumentation(type->CPName(), var.CPName(), "");
      return;
    }
    // The file just shown is laid out before its text is selected.
    QApplication::processEvents();
  }
  if (var.SourceOffset > 0) {
    code.setSel(var.SourceOffset, static_cast<int>(var.CPName().size()), true);
  } else if (jClassPtr type = var.objRefClass()) {
    openClassDocumentation(type->CPName(), var.CPName(), "");
  }
}

}  // namespace

void gotoDefinition(CodeEdit& code) {
  jSourceFile* file = code.currentSourceFile();
  if (!file || !isProjectLoaded()) return;
  editorcontrol::Scin& scin = code.scintilla();
  const int line = scin.getCurrentLine();
  const FoundVariable found = getVariableFromChar(*file, scin.getCurrentCharStartEnd().WordStart, line, 1);
  jMethodPtr method = found.propertyLet ? found.propertyLet : found.propertyGet;
  if (!method && !found.var) {
    // Not a variable: the procedure called with this name, found just after the word.
    const editorcontrol::WordBounds word = scin.getCurrentCharStartEnd();
    const int end = word.WordEnd >= 0 ? word.WordEnd : static_cast<int>(scin.getText().toUtf8().size()) - 1;
    jMethodPoolPtr pool = getMethodPoolFromChar(*file, end + 1, line, 2);
    method = pool ? pool->Item(1) : nullptr;
  }
  if (method) {
    gotoMethod(code, *method);
  } else if (found.var) {
    gotoVariable(code, *found.var);
  }
}

}  // namespace zantro::editor
