// zantro-automation: a Zantro instance without a window that offers the compiler's automation interface
// on the D-Bus session bus until a client calls exitZantro. Messages go to its log file ("-log=<file>",
// else zantro-automation.log in the temporary folder), as in a command-line build.
#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <string>

#include "automation/compilerautomation.h"
#include "automation/dbusservice.h"
#include "foundation/session.h"
#include "ide/buildroad.h"
#include "ide/packagebuild.h"
#include "ide/programpaths.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  using namespace zantro;
  std::string logPath;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("-log=", 0) == 0) {
      logPath = arg.substr(5);
    } else {
      std::fprintf(stderr, "zantro-automation: unknown option '%s' (only -log=<file>)\n", arg.c_str());
      return 2;
    }
  }
  ide::ProgramPaths& paths = ide::programPaths();
  ide::detectFolders(paths, ide::executableFolder());
  const std::string missing = ide::firstMissingProgramFile(paths);
  if (!missing.empty()) {
    std::fprintf(stderr, "zantro-automation: %s\n", missing.c_str());
    return 2;
  }
  session().bBuildMode = true;
  session().sBuildLogPath = logPath.empty() ? paths.TempFolder + "zantro-automation.log" : logPath;
  ide::startHeadlessCompiler(paths);
  ide::installExecutablePackaging(paths);

  automation::CompilerAutomation automation;
  automation::CompilerService service(automation);
  QString error;
  if (!service.registerOnSessionBus(&error)) {
    std::fprintf(stderr, "zantro-automation: %s\n", error.toStdString().c_str());
    return 1;
  }
  automation.setIDELoaded(true);
  return app.exec();
}
