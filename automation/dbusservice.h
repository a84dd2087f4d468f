#pragma once
// The compiler's automation interface on the D-Bus session bus: service "org.zantro.Zantro", object
// "/Compiler", interface "org.zantro.Compiler". Each member hands its call to CompilerAutomation.
#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusVariant>
#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "automation/compilerautomation.h"

namespace zantro::automation {

inline constexpr const char* kServiceName = "org.zantro.Zantro";
inline constexpr const char* kObjectPath = "/Compiler";

class CompilerService : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.zantro.Compiler")
  // The compiler's flags (see jCompiler), read and written as properties of the interface. A write while
  // a build runs is answered with an error that says so.
  Q_PROPERTY(bool ErrorRaised READ ErrorRaised WRITE setErrorRaised)
  Q_PROPERTY(bool DebugMode READ DebugMode WRITE setDebugMode)
  Q_PROPERTY(bool MemDebugMode READ MemDebugMode WRITE setMemDebugMode)
  Q_PROPERTY(bool IdeMode READ IdeMode WRITE setIdeMode)
  Q_PROPERTY(bool CompileProcess READ CompileProcess WRITE setCompileProcess)

 public:
  explicit CompilerService(CompilerAutomation& automation, QObject* parent = nullptr)
      : QObject(parent), automation_(automation) {}

  // Registers the object and claims the service name on the session bus; false (with the reason in
  // error) when the bus is not there or another instance holds the name.
  bool registerOnSessionBus(QString* error);

  bool ErrorRaised() const { return automation_.flag(Flag::ErrorRaised); }
  void setErrorRaised(bool value) { setFlag(Flag::ErrorRaised, value); }
  bool DebugMode() const { return automation_.flag(Flag::DebugMode); }
  void setDebugMode(bool value) { setFlag(Flag::DebugMode, value); }
  bool MemDebugMode() const { return automation_.flag(Flag::MemDebugMode); }
  void setMemDebugMode(bool value) { setFlag(Flag::MemDebugMode, value); }
  bool IdeMode() const { return automation_.flag(Flag::IdeMode); }
  void setIdeMode(bool value) { setFlag(Flag::IdeMode, value); }
  bool CompileProcess() const { return automation_.flag(Flag::CompileProcess); }
  void setCompileProcess(bool value) { setFlag(Flag::CompileProcess, value); }

 public Q_SLOTS:
  Q_SCRIPTABLE bool isIDELoaded();
  Q_SCRIPTABLE bool loadProjectExt(const QString& path);
  Q_SCRIPTABLE QString getProject();
  // writeType: 0 class files into the folder path, 1 a jar, 2 an executable, 3 documentation XML.
  Q_SCRIPTABLE bool compile(const QString& path, int writeType, bool withoutCaching);
  Q_SCRIPTABLE bool compileToPackage();
  Q_SCRIPTABLE bool compileToPackagePath(const QString& path);
  Q_SCRIPTABLE bool compileToDocumentationExt(const QString& path);
  // The IDE asks for the file and answers once the user has chosen: true when the file was written, else
  // false (see getLastError); the windowless service answers false at once.
  Q_SCRIPTABLE bool compileToDocumentation();
  // Opens the IDE's class path dialog once the reply is sent (the windowless service has none: see
  // getLastError).
  Q_SCRIPTABLE void openReferences();
  Q_SCRIPTABLE QString getLastError();
  Q_SCRIPTABLE bool PreCompile(bool withoutCaching);
  Q_SCRIPTABLE bool compileSourceFile(const QString& name);
  // Ends the instance once the reply is sent.
  Q_SCRIPTABLE void exitZantro();

 private:
  friend class CompilerProperties;
  using Flag = CompilerAutomation::Flag;
  void setFlag(Flag which, bool value);

  CompilerAutomation& automation_;
};

// The properties of the compiler's object on the bus (org.freedesktop.DBus.Properties), in place of the
// bus library's own handling of them, which gives a setter no way to answer with an error: a write refused
// while a build ran was answered as done.
class CompilerProperties : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.Properties")

 public:
  explicit CompilerProperties(CompilerService& service);

 public Q_SLOTS:
  QDBusVariant Get(const QString& interfaceName, const QString& name);
  QVariantMap GetAll(const QString& interfaceName);
  void Set(const QString& interfaceName, const QString& name, const QDBusVariant& value);

 private:
  // The property of that name on the compiler's interface; an invalid one, the caller answered with an
  // error, when there is none.
  QMetaProperty property(const QString& interfaceName, const QString& name);
  bool knownInterface(const QString& interfaceName);

  CompilerService& service_;
};

}  // namespace zantro::automation
