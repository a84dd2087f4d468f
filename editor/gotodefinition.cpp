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

const char* primitiveName(char code) {
  switch (code) {
    case 'B': return "byte";
    case 'C': return "char";
    case 'D': return "double";
    case 'F': return "float";
    case 'I': return "int";
    case 'J': return "long";
    case 'S': return "short";
    case 'Z': return "boolean";
    case 'V': return "void";
    default: return nullptr;
  }
}

// The documentation of a method that no project file shows: its class's page at the member.
void openMethodDocumentation(const jMethod& method) {
  jClassPtr owner = method.OwnerClass();
  if (owner) openClassDocumentation(owner->CPName(), method.CPName(), javaParamList(method.CPDesc()));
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

std::string javaParamList(std::string_view descriptor) {
  std::string out;
  size_t i = descriptor.find('(');
  if (i == std::string_view::npos) return out;
  ++i;
  while (i < descriptor.size() && descriptor[i] != ')') {
    int dims = 0;
    while (i < descriptor.size() && descriptor[i] == '[') {
      ++dims;
      ++i;
    }
    if (i >= descriptor.size()) break;
    std::string name;
    if (descriptor[i] == 'L') {
      const size_t end = descriptor.find(';', i);
      if (end == std::string_view::npos) break;
      name = std::string(descriptor.substr(i + 1, end - i - 1));
      for (char& c : name) {
        if (c == '/') c = '.';
      }
      i = end + 1;
    } else if (const char* primitive = primitiveName(descriptor[i])) {
      name = primitive;
      ++i;
    } else {
      break;  // not a descriptor: what was read so far stands
    }
    for (int d = 0; d < dims; ++d) name += "[]";
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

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
