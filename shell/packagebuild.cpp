/*
 * Turns the package options of a command line into one compiler run and its exit status. A
 * constant table ties each option field to an output kind, and the small query functions and
 * buildPackage all read the choice from it, so they agree on which option counts. buildPackage
 * sends documentation to the exporter and the other kinds to the compiler. Apart from that,
 * installExecutablePackaging hands the compiler driver a callback that gathers what the executable
 * writer needs from the current project.
 */
#include "shell/packagebuild.h"

#include "compiler/driver/compiler.h"
#include "compiler/driver/docexport.h"
#include "compiler/driver/outputchecks.h"
#include "compiler/driver/package.h"
#include "foundation/files.h"
#include "foundation/messages.h"
#include "launcher/exewriter.h"
#include "project/project.h"
#include "shell/buildroad.h"

namespace zantro::ide {

namespace {

// One row per package option: the field it fills and the output it asks for.
struct PackageRow {
  std::string CommandLineOptions::*field;
  FWWriteType kind;
};

// The order decides when several options are filled: givenPackageOption stops at the first, so
// -jar=a.jar with -exe=b yields the jar row. Only packageOptionCount shows that a second one was
// given.
constexpr PackageRow kPackageOptions[] = {
    {&CommandLineOptions::JarPath, FW_WRITE_JAR},
    {&CommandLineOptions::ExePath, FW_WRITE_EXE},
    {&CommandLineOptions::DocPath, FW_WRITE_DOC},
};

const PackageRow* givenPackageOption(const CommandLineOptions& options) {
  for (const PackageRow& row : kPackageOptions) {
    if (!(options.*row.field).empty()) return &row;
  }
  return nullptr;
}

// The project's icon file: the file of the resource whose key the property "Symbol" holds; "" (the
// default icon) when there is no such resource.
std::string projectIconPath(jProject& project) {
  std::string key = project.getProperties().Value("Symbol");
  jResource* resource = key.empty() ? nullptr : project.getResourceFileByKey(key);
  return resource ? resource->FullPathName() : std::string();
}

}  // namespace

int packageOptionCount(const CommandLineOptions& options) {
  int count = 0;
  for (const PackageRow& row : kPackageOptions) {
    if (!(options.*row.field).empty()) ++count;
  }
  return count;
}

std::string packageOutputPath(const CommandLineOptions& options) {
  const PackageRow* row = givenPackageOption(options);
  return row ? options.*row->field : std::string();
}

// Without a package option this also answers FW_WRITE_JAR, so the kind alone does not tell whether
// a package was asked for.
FWWriteType packageKind(const CommandLineOptions& options) {
  const PackageRow* row = givenPackageOption(options);
  return row ? row->kind : FW_WRITE_JAR;
}

std::string packageFolder(const CommandLineOptions& options) { return packageFolderOf(packageOutputPath(options)); }

void installExecutablePackaging(const ProgramPaths& paths) {
  // Copied so that the stored callback owns its text and does not depend on `paths` living on
  // after this call.
  const std::string programDir = paths.ProgramFolder;
  setExecutablePackager([programDir](const std::string& jarFolder, const std::string& jarName,
                                     const std::string& exePath) {
    // Looked up on each call, not at installation, so one callback serves whichever project is
    // current then. Without a project the version, icon and console fields keep their defaults.
    jProject* project = getProject();
    ExeBuildRequest request;
    request.exePath = exePath;
    request.jarFolder = jarFolder;
    request.jarName = jarName;
    request.programDir = programDir;
    if (project) {
      request.minJavaVersion = project->getProperties().Value("JRE (minimum)");
      request.iconPath = projectIconPath(*project);
      request.console = project->IsConsoleApp();
    }
    std::string error;
    bool made = finishExecutable(request, error);
    // The text has two meanings: after a failure it is the reason, after a success it is a
    // warning, and the result stays true.
    if (!made) showMessage(error.empty() ? "The executable " + exePath + " could not be made." : error, MB_ICONCRITICAL);
    else if (!error.empty()) showMessage(error, MB_ICONEXCLAMATION);
    return made;
  });
}

int buildPackage(jCompiler& compiler, jProject& project, const CommandLineOptions& options) {
  const PackageRow* row = givenPackageOption(options);
  if (!row) return EXIT_BAD_COMMAND_LINE;
  const std::string path = options.*row->field;
  if (row->kind == FW_WRITE_DOC) {
    std::string error;
    bool compileError = false;
    bool refused = false;
    if (compileToDocumentationExt(compiler, path, error, &compileError, &refused)) return EXIT_BUILT;
    reportBuildMessage(error);
    // A refusal is tested before compile errors, so it decides the status when both flags are set.
    if (refused) return EXIT_BAD_COMMAND_LINE;
    return compileError ? EXIT_COMPILE_ERRORS : EXIT_OUTPUT_NOT_WRITTEN;
  }
  project.CompiledFilename = path;
  if (compiler.compile(project, path, row->kind, true, false)) return EXIT_BUILT;
  // As with documentation, a refused output comes first; a failure that is neither refused nor a
  // failed write counts as compile errors.
  if (compiler.outputRefused()) return EXIT_BAD_COMMAND_LINE;
  return compiler.outputFailed() ? EXIT_OUTPUT_NOT_WRITTEN : EXIT_COMPILE_ERRORS;
}

}  // namespace zantro::ide
