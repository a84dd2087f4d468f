// zantro-automation: a Zantro instance without a window that offers the compiler's automation interface
// on the D-Bus session bus until a client calls exitZantro or the bus ends. Messages go to its log file
// ("-log=<file>", else zantro-automation.log in a folder of the user's own, see servicelog.h), as in a
// command-line build.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QString>

#include <cstdio>
#include <string>

#include "automation/compilerautomation.h"
#include "automation/dbusservice.h"
#include "automation/servicelog.h"
#include "foundation/session.h"
#include "shell/buildroad.h"
#include "shell/packagebuild.h"
#include "shell/programpaths.h"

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
  if (logPath.empty()) {
    std::string why;
    logPath = automation::makeServiceLog(why);
    if (logPath.empty()) {
      std::fprintf(stderr, "zantro-automation: no log file: %s; give one with -log=<file>\n", why.c_str());
      return 2;
    }
  }
  session().bBuildMode = true;
  session().sBuildLogPath = logPath;
  // The messages (compile errors among them) in the command line's words, not as their keys.
  ide::loadConfiguredLanguage(paths);
  ide::startHeadlessCompiler(paths);
  ide::installExecutablePackaging(paths);

  automation::CompilerAutomation automation;
  automation::CompilerService service(automation);
  QString error;
  if (!service.registerOnSessionBus(&error)) {
    std::fprintf(stderr, "zantro-automation: %s\n", error.toStdString().c_str());
    return 1;
  }
  // The service lives as long as its bus: once the bus is gone no client can reach it again.
  QDBusConnection::sessionBus().connect(QString(), "/org/freedesktop/DBus/Local", "org.freedesktop.DBus.Local",
                                        "Disconnected", &app, SLOT(quit()));
  return app.exec();
}
