#include "compiler/driver/codeassist.h"

#include <map>

#include "classfile/environment.h"
#include "compiler/context/context.h"
#include "compiler/context/keywords.h"
#include "compiler/context/source.h"
#include "compiler/driver/compiler.h"
#include "compiler/driver/creator.h"
#include "project/source_file.h"

namespace zantro {

namespace {

// The compiler's analysis flags for the time of one lookup; a build or the next lookup starts from
// the ordinary state again.
class AnalysisMode {
 public:
  AnalysisMode() { set(true); }
  ~AnalysisMode() { set(false); }

 private:
  static void set(bool on) {
    jCompiler& compiler = theCompiler();
    compiler.DebugMode = on;
    compiler.MemDebugMode = on;
    classfileEnvironment().editorAnalysis = on;
  }
};

// How a lookup runs: which last line it keeps (nullptr: the declaration pass always runs), whether
// the pass runs at all, the translation mode of the method, and whether a module-level declaration
// line is parsed (its initialiser holds calls and names too).
struct Lookup {
  std::map<jSourceFile*, int32_t>* lastLines = nullptr;
  bool declarationPass = true;
  bool debugMode = true;
  bool declarationLine = false;
};

// Runs the declaration pass (unless the line is that of the previous request of the same kind) and
// translates the method of the line with the watch position; the findings stay in the file's context.
const CodeAssistFindings* analyse(const Lookup& lookup, jSourceFile& file, int32_t charPos, int32_t srcLine,
                                  int32_t tolerance) {
  jCompiler& compiler = theCompiler();
  cSrcHandler* context = compiler.contextOf(file);
  AnalysisMode analysis;
  std::map<jSourceFile*, int32_t>* lastLines = lookup.lastLines;
  if (lookup.declarationPass &&
      (!lastLines || !context || !lastLines->count(&file) || lastLines->at(&file) != srcLine)) {
    if (lastLines) (*lastLines)[&file] = srcLine;
    compiler.PreCompile(false, charPos, tolerance);
    context = compiler.contextOf(file);
  }
  if (!context || !context->src || !context->SourceFile) return nullptr;
  context->SourceFile->codeAssist() = CodeAssistFindings{};
  context->src->setSource(file.Source, file.getFilename(), charPos, tolerance);
  jClassPtr cls = context->Class();
  if (!cls) return nullptr;
  jMethodPtr method = cls->getMethodByLine(srcLine);
  if (!method) {
    if (!lookup.declarationLine) return nullptr;
    // A module-level line: the declaration without its first word (Dim, Public …).
    compiler.markAnalysed(file);
    context->src->setLineIndex(srcLine);
    context->src->reduceWord(1);
    // "Public Const k" and "Private Static n": the name follows those words too.
    cSrc& src = *context->src;
    while (src.getKeyWord() == BK_CONST || src.getKeyWord() == BK_STATIC) src.reduceWord(1);
    compiler.Creator().createVariable(*context, JPrivate, false, false, false);
    return &context->SourceFile->codeAssist();
  }
  cSrcHandler* own = contextOf(*method);
  if (!own) return nullptr;
  compiler.markAnalysed(file);
  compiler.Expression().initMethod(*own, lookup.debugMode);
  return &context->SourceFile->codeAssist();
}

}  // namespace

int32_t getPropertyList(jSourceFile& file, int32_t charPos, int32_t srcLine, int32_t tolerance) {
  static std::map<jSourceFile*, int32_t> lastLines;
  const CodeAssistFindings* found = analyse({&lastLines, true, true, false}, file, charPos, srcLine, tolerance);
  return found ? found->PropertyListClass : 0;
}

jMethodPoolPtr getMethodPoolFromChar(jSourceFile& file, int32_t charPos, int32_t srcLine, int32_t tolerance) {
  static std::map<jSourceFile*, int32_t> lastLines;
  const CodeAssistFindings* found = analyse({&lastLines, true, true, true}, file, charPos, srcLine, tolerance);
  return found ? found->MethodPoolClass : nullptr;
}

void resolveMethod(jSourceFile& file, int32_t charPos, int32_t srcLine, bool declarationPass) {
  static std::map<jSourceFile*, int32_t> lastLines;
  analyse({&lastLines, declarationPass, true, false}, file, charPos, srcLine, 0);
}

FoundVariable getVariableFromChar(jSourceFile& file, int32_t charPos, int32_t srcLine, int32_t tolerance) {
  const CodeAssistFindings* found = analyse({nullptr, true, false, true}, file, charPos, srcLine, tolerance);
  if (!found) return {};
  FoundVariable answer{found->FindVariable, found->FindPropertyLet, found->FindPropertyGet};
  // The record holds class-model objects: it is given away, not kept for the next request.
  if (cSrcHandler* context = theCompiler().contextOf(file); context && context->SourceFile) {
    CodeAssistFindings& kept = context->SourceFile->codeAssist();
    kept.FindVariable = nullptr;
    kept.FindPropertyLet = nullptr;
    kept.FindPropertyGet = nullptr;
  }
  return answer;
}

CodeAssistFindings lastCodeAssist(jSourceFile& file) {
  cSrcHandler* context = theCompiler().contextOf(file);
  if (!context || !context->SourceFile) return {};
  return context->SourceFile->codeAssist();
}

}  // namespace zantro
