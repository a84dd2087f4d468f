#include "compiler/driver/codeassist.h"

#include <map>

#include "classfile/environment.h"
#include "compiler/context/context.h"
#include "compiler/context/source.h"
#include "compiler/driver/compiler.h"
#include "project/source_file.h"

namespace zantro {

namespace {

// The line of the previous property-list request per file: a request on the same line reuses the
// declaration pass made for it.
std::map<jSourceFile*, int32_t>& lastPropertyListLine() {
  static std::map<jSourceFile*, int32_t> lines;
  return lines;
}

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

}  // namespace

int32_t getPropertyList(jSourceFile& file, int32_t charPos, int32_t srcLine, int32_t tolerance) {
  jCompiler& compiler = theCompiler();
  cSrcHandler* context = compiler.contextOf(file);
  if (context && context->SourceFile) {
    context->SourceFile->CodeAssist.FoundArrayIndex = -1;
    context->SourceFile->CodeAssist.PropertyListClass = 0;
    context->SourceFile->CodeAssist.MethodPoolClass = nullptr;
  }
  AnalysisMode analysis;
  auto last = lastPropertyListLine().find(&file);
  if (!context || last == lastPropertyListLine().end() || last->second != srcLine) {
    lastPropertyListLine()[&file] = srcLine;
    compiler.PreCompile(false, charPos, tolerance);
    context = compiler.contextOf(file);
  }
  if (!context || !context->src || !context->SourceFile) return 0;
  context->SourceFile->CodeAssist = CodeAssistFindings{};
  context->src->setSource(file.Source, file.getFilename(), charPos, tolerance);
  jClassPtr cls = context->Class();
  if (!cls) return 0;
  jMethodPtr method = cls->getMethodByLine(srcLine);
  cSrcHandler* own = method ? contextOf(*method) : nullptr;
  if (!own) return 0;
  compiler.markAnalysed(file);
  compiler.Expression().initMethod(*own, true);
  return context->SourceFile->CodeAssist.PropertyListClass;
}

CodeAssistFindings lastCodeAssist(jSourceFile& file) {
  cSrcHandler* context = theCompiler().contextOf(file);
  if (!context || !context->SourceFile) return {};
  return context->SourceFile->CodeAssist;
}

}  // namespace zantro
