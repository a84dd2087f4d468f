#pragma once
// The compiler's automation interface on the D-Bus session bus: service "org.zantro.Zantro", object
// "/Compiler", interface "org.zantro.Compiler". Each member hands its call to CompilerAutomation.
#include <QObject>
#include <QString>

#include "automation/compilerautomation.h"

namespace zantro::automation {

inline constexpr const char* kServiceName = "org.zantro.Zantro";
inline constexpr const char* kObjectPath = "/Compiler";

class CompilerService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.zantro.Compiler")

 public:
  explicit CompilerService(CompilerAutomation& automation, QObject* parent = nullptr)
      : QObject(parent), automation_(automation) {}

  // Registers the object and claims the service name on the session bus; false (with the reason in
  // error) when the bus is not there or another instance holds the name.
  bool registerOnSessionBus(QString* error);

 public Q_SLOTS:
  Q_SCRIPTABLE bool isIDELoaded();
  Q_SCRIPTABLE bool loadProjectExt(const QString& path);
  Q_SCRIPTABLE QString getProject();
  // writeType: 0 class files into the folder path, 1 a jar, 2 an executable, 3 documentation XML.
  Q_SCRIPTABLE bool compile(const QString& path, int writeType, bool withoutCaching);
  Q_SCRIPTABLE bool compileToPackage();
  Q_SCRIPTABLE bool compileToPackagePath(const QString& path);
  Q_SCRIPTABLE bool compileToDocumentationExt(const QString& path);
  // Opens the IDE's class path dialog once the reply is sent (the windowless service has none: see
  // getLastError).
  Q_SCRIPTABLE void openReferences();
  Q_SCRIPTABLE QString getLastError();
  Q_SCRIPTABLE bool PreCompile(bool withoutCaching);
  Q_SCRIPTABLE bool compileSourceFile(const QString& name);
  // Ends the instance once the reply is sent.
  Q_SCRIPTABLE void exitZantro();

 private:
  CompilerAutomation& automation_;
};

}  // namespace zantro::automation
