#include "automation/compilerautomation.h"

#include "classfile/environment.h"
#include "compiler/driver/compiler.h"
#include "compiler/driver/docexport.h"
#include "compiler/driver/outputchecks.h"
#include "compiler/driver/package.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "project/project.h"
#include "project/services.h"
#include "project/source_file.h"

namespace zantro::automation {

namespace {

// The current project when one is loaded; the accessor would make an empty one.
jProject* loadedProject() { return isProjectLoaded() ? getProject() : nullptr; }

// Each flag of the interface, its name there and the driver's field that holds it.
struct FlagField {
  CompilerAutomation::Flag flag;
  const char* name;
  bool jCompiler::*field;
};
constexpr FlagField kFlagFields[] = {
    {CompilerAutomation::Flag::ErrorRaised, "ErrorRaised", &jCompiler::ErrorRaised},
    {CompilerAutomation::Flag::DebugMode, "DebugMode", &jCompiler::DebugMode},
    {CompilerAutomation::Flag::MemDebugMode, "MemDebugMode", &jCompiler::MemDebugMode},
    {CompilerAutomation::Flag::IdeMode, "IdeMode", &jCompiler::IdeMode},
    {CompilerAutomation::Flag::CompileProcess, "CompileProcess", &jCompiler::CompileProcess},
};

const FlagField* rowOf(CompilerAutomation::Flag flag) {
  for (const FlagField& f : kFlagFields) {
    if (f.flag == flag) return &f;
  }
  return nullptr;
}

bool jCompiler::*fieldOf(CompilerAutomation::Flag flag) {
  const FlagField* row = rowOf(flag);
  return row ? row->field : nullptr;
}

}  // namespace

std::vector<CompilerAutomation::Flag> CompilerAutomation::flags() {
  std::vector<Flag> all;
  for (const FlagField& f : kFlagFields) all.push_back(f.flag);
  return all;
}

std::string CompilerAutomation::flagName(Flag which) {
  const FlagField* row = rowOf(which);
  return row ? row->name : std::string();
}

bool CompilerAutomation::flagNamed(const std::string& name, Flag& which) {
  for (const FlagField& f : kFlagFields) {
    if (name != f.name) continue;
    which = f.flag;
    return true;
  }
  return false;
}

bool CompilerAutomation::fail(const std::string& text) {
  lastError_ = text;
  return false;
}

bool CompilerAutomation::busy() {
  if (!theCompiler().CompileProcess) return false;
  lastError_ = "A build is under way; call again when it has finished.";
  return true;
}

bool CompilerAutomation::flag(Flag which) const {
  bool jCompiler::*field = fieldOf(which);
  return field && theCompiler().*field;
}

bool CompilerAutomation::setFlag(Flag which, bool value) {
  lastError_.clear();
  jCompiler& compiler = theCompiler();
  if (compiler.buildUnderWay()) return fail("A build is under way; its flags cannot be changed until it has finished.");
  bool jCompiler::*field = fieldOf(which);
  if (!field) return fail("Unknown flag.");
  compiler.*field = value;
  // The class model reads the editor's analysis from its own switch, which PreCompile sets with the flag.
  if (which == Flag::DebugMode) classfileEnvironment().editorAnalysis = value;
  return true;
}

bool CompilerAutomation::compileToDocumentation(std::function<void(bool written)> answer) {
  lastError_.clear();
  if (!compileToDocumentationHook) {
    return fail("This instance has no window for the file dialog; use compileToDocumentationExt with the file's path.");
  }
  if (!loadedProject()) return fail("No project is loaded.");
  if (busy()) return false;
  if (documentationAsked_) return fail("The documentation's file dialog is already open; call again when it has closed.");
  documentationAsked_ = true;
  compileToDocumentationHook([this, answer = std::move(answer)](const std::string& refusal) {
    documentationAsked_ = false;
    lastError_ = refusal;
    answer(refusal.empty());
  });
  return true;
}

bool CompilerAutomation::openReferences() {
  lastError_.clear();
  if (!openReferencesHook) return fail("This instance has no window for the class path dialog.");
  openReferencesHook();
  return true;
}

// A caller's relative path would be taken in the service's working folder, which the caller does not
// know. (The outputs the command line refuses the compiler refuses on every road.)
bool CompilerAutomation::relativeRefused(const std::string& path) {
  lastError_ = relativePathRefusal(path);
  return !lastError_.empty();
}

// What the command line refuses to build from (an unreadable resource or class path entry) is refused
// here with the same words, all of them on their lines.
bool CompilerAutomation::inputsRefused(jProject& project) {
  const std::vector<std::string> refusals = inputRefusals(project);
  if (refusals.empty()) return false;
  lastError_.clear();
  for (const std::string& refusal : refusals) lastError_ += (lastError_.empty() ? "" : "\n") + refusal;
  return true;
}

bool CompilerAutomation::loadProjectExt(const std::string& path) {
  lastError_.clear();
  if (busy()) return false;
  // Closing the open project would ask the user first (to save, to end the program); a client is answered
  // at once instead, and the project stays as it is.
  if (jProject* open = loadedProject(); open && open->isChanged()) {
    return fail("The open project '" + getProject() + "' has unsaved changes; save or close it first.");
  }
  if (projectServices().debugger->jvmState() != 0) return fail("The open project's program runs; end it first.");
  // The current project is closed first, on its own, as the IDE closes it before it loads another: a
  // close the user cancels keeps it loaded, while a load that fails, for whatever reason, leaves no
  // project loaded (a later build must not build the project the client meant to replace).
  if (loadedProject() && !closeProject()) {
    return fail("The project loaded now was kept open; the project '" + path + "' was not loaded.");
  }
  if (relativeRefused(path)) return false;
  if (!fileExists(path)) {
    const std::string refusal = projectFileRefusal(path);
    return fail(refusal.empty() ? "The project '" + path + "' does not exist." : refusal);
  }
  if (!openProjectDialog(false, path)) {
    const std::string why = loadedProject() ? loadedProject()->lastLoadError() : std::string();
    // What the failed load made is no project: every later call answers as with none loaded.
    if (loadedProject()) closeProject();
    return fail("The project '" + path + "' could not be loaded." + (why.empty() ? "" : " " + why));
  }
  // The IDE would ask whether to go on without the files it could not read; the command line refuses to
  // build such a project. Without a person to ask, the load is refused in the command line's words.
  if (const std::string refusal = unreadSourcesRefusal(*loadedProject(), path); !refusal.empty()) {
    closeProject();
    return fail(refusal + "; it was not loaded.");
  }
  return true;
}

std::string CompilerAutomation::getProject() const {
  jProject* project = loadedProject();
  if (!project) return {};
  // A converted project has no file of its own until it is saved: it is the project it came from.
  const std::string path = project->getSourcePath(false);
  return path.empty() ? project->conversion().from : path;
}

bool CompilerAutomation::compile(const std::string& path, FWWriteType writeType, bool withoutCaching) {
  lastError_.clear();
  if (busy()) return false;
  jProject* project = loadedProject();
  if (!project) return fail("No project is loaded.");
  if (path.empty()) return fail("No output path was given.");
  if (writeType == FW_WRITE_DOC) return compileToDocumentationExt(path);
  if (writeType != FW_WRITE_CLASS && writeType != FW_WRITE_JAR && writeType != FW_WRITE_EXE) {
    return fail("Unknown output kind " + std::to_string(static_cast<int>(writeType)) + ".");
  }
  if (relativeRefused(path) || inputsRefused(*project)) return false;
  // The build claims its output (the place checked as the caller named it, so that the words are those of
  // the command line; a class folder made and held): a folder another build is writing into is answered
  // at once.
  jCompiler& compiler = theCompiler();
  if (compiler.compile(*project, path, writeType, withoutCaching, false)) return true;
  return fail(compiler.getLastError().empty() ? "The build failed." : compiler.getLastError());
}

bool CompilerAutomation::compileToPackage() {
  jProject* project = loadedProject();
  if (!project) return fail("No project is loaded.");
  return compileToPackagePath(defaultPackagePath(*project));
}

bool CompilerAutomation::compileToPackagePath(const std::string& path) {
  jProject* project = loadedProject();
  if (!project) return fail("No project is loaded.");
  lastError_.clear();
  if (busy() || relativeRefused(path) || inputsRefused(*project)) return false;
  jCompiler& compiler = theCompiler();
  if (zantro::compileToPackagePath(compiler, *project, path)) return true;
  return fail(compiler.getLastError().empty() ? "The build failed." : compiler.getLastError());
}

bool CompilerAutomation::compileToDocumentationExt(const std::string& path) {
  lastError_.clear();
  if (!loadedProject()) return fail("No project is loaded.");
  if (busy() || relativeRefused(path)) return false;
  std::string error;
  if (zantro::compileToDocumentationExt(theCompiler(), path, error)) return true;
  return fail(error.empty() ? "The documentation could not be written." : error);
}

bool CompilerAutomation::PreCompile(bool withoutCaching) {
  lastError_.clear();
  if (busy()) return false;
  if (!loadedProject()) return fail("No project is loaded.");
  theCompiler().PreCompile(withoutCaching, 0, 3);
  return true;
}

bool CompilerAutomation::compileSourceFile(const std::string& name) {
  lastError_.clear();
  if (busy()) return false;
  jProject* project = loadedProject();
  if (!project) return fail("No project is loaded.");
  jSourceFile* file = project->getSourceFile(name);
  if (!file) return fail("The project has no source file '" + name + "'.");
  if (theCompiler().compileSourceFile(*file)) return true;
  return fail("The source file '" + name + "' did not compile.");
}

}  // namespace zantro::automation
