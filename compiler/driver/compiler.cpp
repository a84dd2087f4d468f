// The compiler's build: preparing it, compiling the sources' bodies in order, and handing the classes on.
#include "compiler/driver/compiler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "classfile/code.h"
#include "classfile/environment.h"
#include "classfile/filequeue.h"
#include "classfile/mutf8.h"
#include "classfile/registry.h"
#include "classpath/classpathhandler.h"
#include "compiler/context/compileerror.h"
#include "compiler/context/context.h"
#include "compiler/context/keywords.h"
#include "compiler/context/opcodes.h"
#include "compiler/context/source.h"
#include "compiler/driver/eventdispatch.h"
#include "compiler/driver/formcode.h"
#include "compiler/driver/outputchecks.h"
#include "compiler/driver/framework.h"
#include "compiler/translator/events.h"
#include "compiler/driver/package.h"
#include "compiler/driver/resourceenum.h"
#include "compiler/driver/workerprocesses.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "platform/runtimejar.h"
#include "project/project.h"
#include "project/safe_names.h"
#include "project/services.h"

#include "compiler/driver/driverinternal.h"

namespace zantro {

namespace fs = std::filesystem;


namespace {

// The project model's view of the compiler.
class DriverCompilerService : public CompilerService {
 public:
  void preCompile(bool withoutCaching, int watchPos, int watchTolerance) override {
    // A build that ends the process declares the project itself. A declaration as the project loads was
    // a pass more, and what a pass says (a designed object's property, a class of the class path without
    // its base class) went into the build log a second time whenever the build could not go on from that
    // declaration (a compile error, a class the pass imported).
    if (theCompiler().oneShotBuild()) return;
    theCompiler().PreCompile(withoutCaching, watchPos, watchTolerance);
  }
  bool isCompiling() override { return theCompiler().CompileProcess; }
  void cacheFrameworkClasses() override {
    jProject* project = getProject();
    if (!project || !project->registry()) {
      clearFrameworkClasses();
      return;
    }
    zantro::cacheFrameworkClasses(*project->registry());
    project->setInternalChanged(false);
  }
  std::vector<std::string> designedValuesOfNoKind(jSourceFile& file) override {
    return zantro::designedValuesOfNoKind(file);
  }
};

}  // namespace

BuildTimings& buildTimings() {
  static BuildTimings timings;
  return timings;
}

jCompiler::jCompiler()
    : expression_(std::make_unique<jExpression>()),
      creator_(std::make_unique<jExpression_Creator>(*expression_)),
      outputClaim_(std::make_unique<OutputClaim>()) {
  expression_->myCreator = creator_.get();
  // The Stop statements' offsets go to their source files, where the debugger collects them at start.
  setStopPointSink([](const jClassSource* source, int32_t bytecode, int32_t srcOffset, const std::string& methodName) {
    if (const auto* link = dynamic_cast<const SourceFileLink*>(source))
      link->filePointer()->setStopPoint(bytecode, srcOffset, methodName);
  });
}

jCompiler::~jCompiler() { classfileEnvironment().makeDefaultConstructor = nullptr; }

jCompiler& theCompiler() {
  static jCompiler compiler;
  return compiler;
}

void installCompiler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  installCompilationContext();
  installTranslatorHooks(theCompiler().Expression());
  loadHashKeys();
  // Only the shown document holds this source's text: the offsets of another source mean nothing there.
  classfileEnvironment().correctNameCase = [](const jClassSource& source, const std::string& name, int32_t offset) {
    const auto* link = dynamic_cast<const SourceFileLink*>(&source);
    CodeEditorService* editor = projectServices().editor;
    if (link && editor->currentSourceFile() == link->filePointer()) editor->replaceSense(name, offset);
  };
  static DriverCompilerService service;
  ProjectServices services = projectServices();
  services.compiler = &service;
  setProjectServices(services);
}

cSrcHandler* jCompiler::contextOf(jSourceFile& SourceFile) {
  auto it = links_.find(&SourceFile);
  if (it == links_.end()) return nullptr;
  return it->second->context.get();
}

// ---------------------------------------------------------------------------------------------------
// The build
// ---------------------------------------------------------------------------------------------------

void jCompiler::PreCompile(bool WithoutCaching, int32_t SetWatchPos, int32_t SetWatchTolerance) {
  DebugMode = SetWatchPos >= 1;
  MemDebugMode = DebugMode;
  classfileEnvironment().editorAnalysis = DebugMode;
  declareProject(WithoutCaching, SetWatchPos, SetWatchTolerance);
}

bool jCompiler::compileSourceFile(jSourceFile& SourceFile) {
  cSrcHandler* context = contextOf(SourceFile);
  jClassPtr cls = context ? context->Class() : nullptr;
  if (!cls) return false;
  if (cls->Compiled) return true;
  // From here on the declaration holds bodies: a later build must declare again instead of compiling the
  // same bodies a second time into it (a build whose output could not be written leaves its classes
  // uncompiled, as if freshly declared).
  freshDeclaration_ = false;
  // Before anything of the body pass adds to the class's constant pool, as if made with the declarations.
  cls->makePendingDefaultConstructor();
  SourceFile.clearStopPoint();
  context->src->StartCompiler = true;
  creator_->makePendingLocals(*cls);
  cls->checkInterfaces();
  if (SourceFile.SuperClass() == "VB/Applet") {
    if (jProject* project = getProject()) project->MainApplet = SourceFile.Name();
  }
  expression_->stepAllMethods(*context);
  return !bCompileError;
}

// What the JVM would refuse to load is a compile error now, with the file and line, instead of a class
// file that fails later: each method is assembled while its source is still at hand, and the limits of the
// class file (code length, local slots, parameter slots, text length) are checked. The methods of the
// classes are assembled first (on the build's threads when there is enough work); the results are then
// stored and checked one by one in order, so that the first error is the one a build on one thread meets.
bool jCompiler::checkClassFileLimits(const std::vector<jClassPtr>& classes) {
  auto sourceOf = [](const jClassPtr& cls) -> cSrc* {
    if (!cls || cls->bEventConnecterClass) return nullptr;  // their dispatch methods are made after the sweep
    auto* own = dynamic_cast<cSrcHandler*>(cls->Handler.get());
    return own ? own->src.get() : nullptr;
  };
  MethodAssemblies assemblies;
  size_t methods = 0;
  for (const jClassPtr& cls : classes) methods += sourceOf(cls) ? cls->getMethodHiveSimple().size() : 0;
  assemblies.reserve(methods);
  for (const jClassPtr& cls : classes) {
    if (!sourceOf(cls)) continue;
    for (const jMethodPtr& method : cls->getMethodHiveSimple())
      if (method && !method->isImported) assemblies.add(*method);
  }
  assemblies.assemble();
  for (const jClassPtr& cls : classes) {
    cSrc* src = sourceOf(cls);
    if (!src) continue;
    for (const jMethodPtr& method : cls->getMethodHiveSimple()) {
      if (!method || method->isImported) continue;
      assemblies.store(*method);
      if (bCompileError) return false;
      if (parameterSlots(method->CPDesc(), method->bStatic) > kMaxParameterSlots) {
        reportAtMethod(*method, *src, "CLASSFILE::TOO_MANY_PARAMETERS", method->CPName(),
                       std::to_string(kMaxParameterSlots));
      } else if (method->VarCount > kMaxLocals) {
        reportAtMethod(*method, *src, "CLASSFILE::TOO_MANY_LOCALS", method->CPName(), cls->CPName());
      }
      if (bCompileError) return false;
    }
    if (cls->ConstantPool && cls->ConstantPool->longestTextBytes() > kMaxClassFileTextBytes) {
      src->setLineIndex(0);
      src->pushErr("CLASSFILE::CONSTANT_TOO_LONG", cls->CPName(), std::to_string(kMaxClassFileTextBytes));
      return false;
    }
  }
  return true;
}

void jCompiler::reportFirstError(jProject& project) {
  bool first = true;
  // The first error in project order; a source whose class never reached the registry (its name was
  // refused) is found this way too.
  for (int i = 1; i <= project.getSourceFileCount() && first; ++i) {
    jSourceFile* file = project.getSourceFileIDX(i);
    cSrcHandler* context = file ? contextOf(*file) : nullptr;
    if (!context || !context->src || context->src->sFirstErr.empty()) continue;
    firstErrorText_ = context->src->sFirstErr;
    showMessage(firstErrorText_, MB_ICONCRITICAL);
    file->setNotInCache(true);
    first = false;
  }
  std::vector<jClassPtr> classes = currentRegistry() ? currentRegistry()->getProjectClasses().items()
                                                     : std::vector<jClassPtr>{};
  for (const jClassPtr& cls : classes) {
    auto context = cls ? std::dynamic_pointer_cast<cSrcHandler>(cls->Handler) : nullptr;
    if (!context || !context->src) continue;
    if (!context->src->sFirstErr.empty()) {
      if (first) {
        firstErrorText_ = context->src->sFirstErr;
        showMessage(firstErrorText_, MB_ICONCRITICAL);
        first = false;
      }
      for (int i = 1; i <= project.getSourceFileCount(); ++i) {
        jSourceFile* file = project.getSourceFileIDX(i);
        if (file && contextOf(*file) && contextOf(*file)->src == context->src) file->setNotInCache(true);
      }
      cls->NotInCache = true;
      cls->Compiled = false;
    }
    // A class without an error is not marked compiled here: nothing was written, and a later build must
    // still write it (else an older class file of it would stay in the output).
  }
  // An error recorded outside every class's reader still fails the build with a message.
  if (first) {
    firstErrorText_ = "The build failed with a compile error.";
    showMessage(firstErrorText_, MB_ICONCRITICAL);
  }
}

// A source whose class is not compiled is compiled again, and so is a source whose pool names a project
// class that was not compiled when the sweep began.
void jCompiler::markDependants(jProject& RefProject) {
  // The classes that must be compiled again because of their own source come first; a source that uses
  // one of them follows it. Only sources that use such a class directly are marked: a source marked only
  // because it uses a changed class keeps its signatures, so its own users need not be compiled again.
  std::set<const jClass*> notCompiled;
  if (jClassRegistry* registry = currentRegistry()) {
    for (const jClassPtr& cls : registry->getProjectClasses().items()) {
      if (cls && !cls->Compiled) notCompiled.insert(cls.get());
    }
  }
  std::vector<jSourceFile*> marked;
  for (int i = 1; i <= RefProject.getSourceFileCount(); ++i) {
    jSourceFile* file = RefProject.getSourceFileIDX(i);
    cSrcHandler* context = file ? contextOf(*file) : nullptr;
    jClassPtr cls = context ? context->Class() : nullptr;
    if (!cls || file->NotInCache() || !cls->Compiled || !cls->ConstantPool) continue;
    for (const jClassPtr& used : cls->ConstantPool->getReferedLocalClassFiles()) {
      if (used && used.get() != cls.get() && notCompiled.count(used.get())) {
        marked.push_back(file);
        break;
      }
    }
  }
  for (int i = 1; i <= RefProject.getSourceFileCount(); ++i) {
    jSourceFile* file = RefProject.getSourceFileIDX(i);
    cSrcHandler* context = file ? contextOf(*file) : nullptr;
    jClassPtr cls = context ? context->Class() : nullptr;
    if (cls && !cls->Compiled) file->setNotInCache(true);
  }
  for (jSourceFile* file : marked) file->setNotInCache(true);
}

// A command-line build ends with this build: once a source's bodies are compiled its tokens are not read
// again (the classes are assembled without them), so they go at once and the build's peak stays lower.
// `classesByReader` holds the project classes by the reader of their own context (made once per build).
void jCompiler::releaseReader(jSourceFile& file, const ClassesByReader& classesByReader, bool writtenNext) {
  cSrcHandler* context = contextOf(file);
  if (!context || !context->src || !context->src->sFirstErr.empty()) return;
  std::shared_ptr<cSrc> reader = context->src;
  if (const std::vector<jClassPtr> classes = classesByReader.of(reader.get()); !classes.empty()) {
    for (const jClassPtr& cls : classes) {
      static_cast<cSrcHandler*>(cls->Handler.get())->src.reset();
      for (const jMethodPtr& method : cls->getMethodHiveSimple()) {
        if (cSrcHandler* m = method ? zantro::contextOf(*method) : nullptr; m && m->src == reader) m->src.reset();
        // Their code is assembled (the limits were checked with it) and nothing adds to it any more;
        // the dispatch methods of event connectors are made after the sweep and keep their state.
        if (method && !method->isImported && !cls->bEventConnecterClass) method->releaseCompileState();
      }
      // The pool stays (its class is written at the end), without its lookup table and spare room. A
      // class written right away keeps its table: the writing adds to the pool, which would otherwise
      // file every entry again, and the pool is given back once the file is written.
      if (cls->ConstantPool && !(writtenNext && stagedEarly(*cls))) cls->ConstantPool->compact();
      cls->releaseMethodIndex();
    }
  }
  context->src.reset();
  reader.reset();
  forgetReaderOfSourceFile(context->SourceFile.get());
}

std::vector<jClassPtr> jCompiler::classesOfReader(jSourceFile& file, const ClassesByReader& classesByReader) {
  cSrcHandler* context = contextOf(file);
  if (!context || !context->src) return {};
  return classesByReader.of(context->src.get());
}

namespace {

bool readerBefore(const cSrc* a, const cSrc* b) { return std::less<const cSrc*>()(a, b); }

}  // namespace

void jCompiler::ClassesByReader::sort() {
  std::stable_sort(rows_.begin(), rows_.end(),
                   [](const auto& a, const auto& b) { return readerBefore(a.first, b.first); });
}

std::vector<jClassPtr> jCompiler::ClassesByReader::of(const cSrc* reader) const {
  auto it = std::lower_bound(rows_.begin(), rows_.end(), reader,
                             [](const auto& row, const cSrc* key) { return readerBefore(row.first, key); });
  std::vector<jClassPtr> classes;
  for (; it != rows_.end() && it->first == reader; ++it) classes.push_back(it->second);
  return classes;
}

jCompiler::ClassesByReader jCompiler::projectClassesByReader() const {
  ClassesByReader byReader;
  if (jClassRegistry* registry = currentRegistry()) {
    for (const jClassPtr& cls : registry->getProjectClasses().items()) {
      auto* own = cls ? dynamic_cast<cSrcHandler*>(cls->Handler.get()) : nullptr;
      if (own && own->src) byReader.add(own->src.get(), cls);
    }
  }
  byReader.sort();
  return byReader;
}

// Each resource key becomes a field of the generated class of resources: it must be a name the JVM
// takes, and no key may come twice.
bool jCompiler::checkResourceKeys(jProject& project) {
  std::set<std::string> seen;
  for (const auto& resource : project.getResources()) {
    if (!resource) continue;
    const std::string key = resource->Key();
    const char* problem = !isValidIdentifier(key) ? "GLOBAL::RESOURCE_KEY_NAME"
                          : !seen.insert(key).second ? "GLOBAL::RESOURCE_KEY_TWICE"
                                                     : nullptr;
    if (!problem) continue;
    std::string text = replaceAll(compileMessageSource().compilerMessage(problem), "%1", key);
    // The line that lists the resource in the project file; one added in the IDE and not yet read back
    // from a file has none, and the message names the file's first line.
    const int line = resource->projectFileLine() > 0 ? resource->projectFileLine() : 1;
    firstErrorText_ =
        compileMessageSource().compilerErrorFrame(getFileName(project.getSourcePath()), std::to_string(line), text);
    showMessage(firstErrorText_, MB_ICONCRITICAL);
    return false;
  }
  return true;
}

// The generated class of resources has no source whose methods are checked against the class-file
// limits: its static initialiser, one object per key, is assembled here, so that too many keys are a
// compile error against the project file instead of a class written without code.
bool jCompiler::checkResourceClass(jProject& project) {
  if (!resourceEnum_) return true;
  for (const jMethodPtr& method : resourceEnum_->getMethodHiveSimple()) {
    if (!method || method->isImported) continue;
    method->getAssembledCode();
    if (!bCompileError) continue;
    std::string text = replaceAll(compileMessageSource().compilerMessage("GLOBAL::RESOURCES_TOO_MANY"), "%1",
                                  std::to_string(project.getResources().size()));
    firstErrorText_ = compileMessageSource().compilerErrorFrame(getFileName(project.getSourcePath()), "1", text);
    showMessage(firstErrorText_, MB_ICONCRITICAL);
    return false;
  }
  return true;
}

std::string jCompiler::claimOutput(const std::string& path, FWWriteType kind, const std::function<void()>& waiting) {
  outputRefused_ = false;
  outputFailed_ = false;
  switch (outputClaim_->claim(path, kind, waiting)) {
    case OutputClaim::Outcome::Claimed:
      return {};
    case OutputClaim::Outcome::Refused:
      outputRefused_ = true;
      break;
    case OutputClaim::Outcome::NotWritable:
      outputFailed_ = true;
      break;
    case OutputClaim::Outcome::HeldByAnother:
      break;
  }
  return outputClaim_->refusal();
}

void jCompiler::releaseOutput() { outputClaim_->release(); }

bool jCompiler::outputClaimed(const std::string& path, FWWriteType kind) const {
  return outputClaim_->holds(path, kind);
}

bool jCompiler::refuseOutput(jProject& project, const std::string& path, FWWriteType kind) {
  lastError_ = outputFilesRefusal(project, path, kind);
  if (lastError_.empty()) return false;
  showMessage(lastError_, MB_ICONCRITICAL);
  outputRefused_ = true;
  CompileProcess = false;
  projectServices().window->mousePointerWait(false);
  return true;
}

bool jCompiler::compile(jProject& RefProject, const std::string& Filename, FWWriteType writeType, bool WithoutCaching,
                        bool RefIdeMode) {
  struct UnderWay {
    bool& flag;
    explicit UnderWay(bool& f) : flag(f) { flag = true; }
    ~UnderWay() { flag = false; }
  } underWay(buildUnderWay_);
  projectServices().window->mousePointerWait(true);
  CompileProcess = true;
  lastError_.clear();
  firstErrorText_.clear();
  outputFailed_ = false;
  outputRefused_ = false;
  // Every build writes only an output claimed for it: claimed here unless its caller claimed it first (a
  // worker's run is part of the build that started it, which holds the output). A failed build leaves no
  // class folder where there was none.
  struct OwnClaim {
    jCompiler& compiler;
    const std::string& folder;
    bool own = false;
    bool built = false;
    ~OwnClaim() {
      if (!own) return;
      std::error_code ec;
      if (!built && compiler.outputClaim_->madeFolder()) fs::remove(folder, ec);
      compiler.releaseOutput();
    }
  } claim{*this, Filename};
  if (shareIndex_ == 0 && !outputClaimed(Filename, writeType)) {
    lastError_ = claimOutput(Filename, writeType);
    if (!lastError_.empty()) {
      showMessage(lastError_, MB_ICONCRITICAL);
      CompileProcess = false;
      projectServices().window->mousePointerWait(false);
      return false;
    }
    claim.own = true;
  }
  // What the output would write over: a package's file is known now, the files of a class folder once
  // the project is declared (asked below).
  if (writeType != FW_WRITE_CLASS && refuseOutput(RefProject, Filename, writeType)) return false;
  if (!checkResourceKeys(RefProject)) {
    CompileProcess = false;
    projectServices().window->mousePointerWait(false);
    return false;
  }
  projectServices().window->stepProgress(0);
  MemDebugMode = false;
  DebugMode = false;
  IdeMode = RefIdeMode;
  creator_->IdeMode = RefIdeMode;
  classfileEnvironment().editorAnalysis = false;
  classfileEnvironment().ideMode = RefIdeMode;
  int64_t start = nowMs();

  // The declaration made just before (when the project was opened, say) serves this build as long as
  // nothing changed since: the body pass goes straight on from it.
  // Classes declared for the other kind of build have (or lack) the methods' own error handlers: all
  // are declared again.
  if (declaredIdeMode_ != -1 && declaredIdeMode_ != (RefIdeMode ? 1 : 0)) {
    WithoutCaching = true;
    freshDeclaration_ = false;
  }
  ReusedDeclaration = declarationStillFresh(RefProject);
  freshDeclaration_ = false;
  if (ReusedDeclaration) {
    bCompileError = false;
    ErrorRaised = false;
    DeclaredSourceCount = 0;
  } else {
    if (!WithoutCaching) markDependants(RefProject);
    declareProject(WithoutCaching, 0, 3);
    // A command-line build holds every declared class until the end; each pool is filed again for
    // lookups only while its class is compiled and written.
    if (oneShotBuild_ && currentRegistry()) {
      for (const jClassPtr& cls : currentRegistry()->getProjectClasses().items()) {
        if (!cls) continue;
        if (cls->ConstantPool) cls->ConstantPool->compact();
        cls->releaseMethodIndex();
      }
    }
  }
  buildTimings().DissolveSourceTime += nowMs() - start;
  start = nowMs();
  // A worker's build is the build's own: the build refuses it, once.
  if (writeType == FW_WRITE_CLASS && shareIndex_ == 0 && refuseOutput(RefProject, Filename, writeType)) {
    projectServices().window->stepProgress(-1);
    return false;
  }

  bool ok = true;
  bool earlyFailed = false;  // a class staged early could not be written
  sharedProcesses_ = 0;
  if (!bCompileError) {
    // Only a build that ends its process (alone or shared out) lets go of what it compiled: the
    // automation service logs as a command-line build does, but builds again in the same process.
    const bool release = oneShotBuild_ || shareCount_ > 1;
    const ClassesByReader classesByReader = projectClassesByReader();
    // A build shared out over processes: this one compiles the first run of sources, each worker one of
    // the others.
    std::vector<SourceRun> runs;
    if (shareCount_ > 1 && release && writeType == FW_WRITE_CLASS) runs = sourceRuns(RefProject, classesByReader);
    if (shareIndex_ > 0) {
      // A worker's build ends with its run: the build writes everything else.
      if (static_cast<size_t>(shareIndex_) < runs.size()) {
        workerAnswer_ = compileWorkerRun(RefProject, runs[shareIndex_], classesByReader);
      }
      CompileProcess = false;
      return false;
    }
    if (runs.empty() && shareCount_ > 1) stopWorkers();
    int from = 1;
    int to = runs.empty() ? RefProject.getSourceFileCount() : runs[0].end - 1;
    bool collected = runs.empty();
    const std::string runtime = minimumRuntime();
    ImportJournal journal;
    JournalScope noting(journal, !collected);
    // A one-shot build into class files stages each class as soon as its bodies are done. A folder that
    // cannot be written is named by the writing at the end, once, as in every other build: compile
    // errors come first.
    const bool early = oneShotBuild_ && release && writeType == FW_WRITE_CLASS && runs.empty() &&
                       openClassStage(Filename, currentRegistry()->getProjectClasses().size(), true);
    while (true) {
      for (int i = from; i <= to; ++i) {
        jSourceFile* file = RefProject.getSourceFileIDX(i);
        // A class compiled by an earlier build passed the limits then, and kept its methods since.
        cSrcHandler* context = file ? contextOf(*file) : nullptr;
        const bool compiledBefore = context && context->Class() && context->Class()->Compiled;
        if (file && compileSourceFile(*file)) {
          projectServices().window->stepProgress(1);
          const std::vector<jClassPtr> own = classesOfReader(*file, classesByReader);
          if (compiledBefore || checkClassFileLimits(own)) {
            if (release) releaseReader(*file, classesByReader, early);
            if (early && !stageEarly(own)) {
              earlyFailed = true;
              break;
            }
            continue;
          }
        }
        if (!file) continue;
        // A source without a class would leave later classes without bodies: fail the build instead.
        bCompileError = true;
        break;
      }
      noting.end();
      if (bCompileError || collected || earlyFailed) break;
      collected = true;
      if (collectWorkers(RefProject, runs, runtime, journal)) break;
      // A worker did not finish its run cleanly: this process goes on with the sources after its own, as
      // if it had been alone from the start.
      from = to + 1;
      to = RefProject.getSourceFileCount();
    }
  }
  if (!bCompileError && !earlyFailed) createAllEventDispatchMethods(*expression_);
  buildTimings().ProcessMethodsTime += nowMs() - start;

  // The last-error text tells an automation client why the build failed.
  if (!bCompileError && !checkResourceClass(RefProject)) {
    lastError_ = firstErrorText_;
    ok = false;
  } else if (bCompileError) {
    reportFirstError(RefProject);
    lastError_ = firstErrorText_;
    ok = false;
  } else if (writeType == FW_WRITE_CLASS) {
    std::string resourceError;
    if (earlyFailed || !writeClasses(RefProject, Filename)) {
      outputFailed_ = true;
      lastError_ = "The class files could not be written to '" + Filename + "'.";
      ok = false;
    } else if (!RefIdeMode && !writeResourcesToFolder(RefProject, Filename, resourceError)) {
      // (The IDE's own run folder gets the resources before the build, with the files it keeps.)
      outputFailed_ = true;
      lastError_ = resourceError;
      showMessage(resourceError, MB_ICONCRITICAL);
      ok = false;
    }
  } else if (writeType == FW_WRITE_JAR || writeType == FW_WRITE_EXE) {
    std::string packageError;
    if (!writePackage(RefProject, Filename, writeType, packageError)) {
      outputFailed_ = true;
      lastError_ = packageError.empty() ? "The package '" + Filename + "' could not be written." : packageError;
      ok = false;
    }
  }
  // What was staged for a build that failed goes.
  dropClassStage();
  if (ok) RefProject.SomeFilesNotInCache = false;
  stopWorkers();

  CompileProcess = false;
  RefProject.refreshGUI(true);
  RefProject.LastCompileTimeStamp = static_cast<int32_t>(nowMs() & 0x7fffffff);
  projectServices().window->stepProgress(-1);
  projectServices().window->mousePointerWait(false);
  claim.built = ok;
  return ok;
}

}  // namespace zantro
