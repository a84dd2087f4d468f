#pragma once
// The compiler's automation interface on the D-Bus session bus: service "org.zantro.Zantro", object
// "/Compiler", interface "org.zantro.Compiler". Each member hands its call to CompilerAutomation.
#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "automation/compilerautomation.h"

namespace zantro::automation {

inline constexpr const char* kServiceName = "org.zantro.Zantro";
inline constexpr const char* kObjectPath = "/Compiler";
inline constexpr const char* kInterfaceName = "org.zantro.Compiler";

class CompilerService;

// The object's org.freedesktop.DBus.Properties, answered by the service. The bus library's own answer
// cannot refuse a write: it turned any text into true, answered an array with an internal error and said
// nothing of a write refused while a build runs.
class FlagProperties : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.Properties")
  // The bus library describes the Properties interface of every object itself.
  Q_CLASSINFO("D-Bus Introspection", "")

 public:
  explicit FlagProperties(CompilerService& service);

 public Q_SLOTS:
  QDBusVariant Get(const QString& interface, const QString& name);
  void Set(const QString& interface, const QString& name, const QDBusVariant& value);
  QVariantMap GetAll(const QString& interface);

 private:
  CompilerService& service_;
};

class CompilerService : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.zantro.Compiler")
  // The compiler's flags (see jCompiler), described as properties of the interface; they are read and
  // written through FlagProperties, which takes Booleans only and answers a refused write with an error.
  Q_PROPERTY(bool ErrorRaised READ ErrorRaised WRITE setErrorRaised)
  Q_PROPERTY(bool DebugMode READ DebugMode WRITE setDebugMode)
  Q_PROPERTY(bool MemDebugMode READ MemDebugMode WRITE setMemDebugMode)
  Q_PROPERTY(bool IdeMode READ IdeMode WRITE setIdeMode)
  Q_PROPERTY(bool CompileProcess READ CompileProcess WRITE setCompileProcess)

 public:
  explicit CompilerService(CompilerAutomation& automation, QObject* parent = nullptr);

  // Registers the object and claims the service name on the session bus; false (with the reason in
  // error) when the bus is not there or another instance holds the name.
  bool registerOnSessionBus(QString* error);

  bool ErrorRaised() const { return automation_.flag(Flag::ErrorRaised); }
  void setErrorRaised(bool value) { automation_.setFlag(Flag::ErrorRaised, value); }
  bool DebugMode() const { return automation_.flag(Flag::DebugMode); }
  void setDebugMode(bool value) { automation_.setFlag(Flag::DebugMode, value); }
  bool MemDebugMode() const { return automation_.flag(Flag::MemDebugMode); }
  void setMemDebugMode(bool value) { automation_.setFlag(Flag::MemDebugMode, value); }
  bool IdeMode() const { return automation_.flag(Flag::IdeMode); }
  void setIdeMode(bool value) { automation_.setFlag(Flag::IdeMode, value); }
  bool CompileProcess() const { return automation_.flag(Flag::CompileProcess); }
  void setCompileProcess(bool value) { automation_.setFlag(Flag::CompileProcess, value); }

  // The Properties calls (the bus library hands the call's context to this object, not to the
  // adaptor). A flag of an unknown interface or name, a value that is no Boolean and a write while a
  // build runs are answered with an error, and the flags stay as they were.
  QDBusVariant readFlag(const QString& interface, const QString& name);
  void writeFlag(const QString& interface, const QString& name, const QDBusVariant& value);
  QVariantMap readFlags(const QString& interface);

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
  using Flag = CompilerAutomation::Flag;
  // False, with the error sent, when the interface is not the compiler's (none named means any).
  bool interfaceKnown(const QString& interface);
  // The flag of a property name; false, with the error sent, when there is none.
  bool flagOf(const QString& interface, const QString& name, Flag& which);

  CompilerAutomation& automation_;
};

}  // namespace zantro::automation
