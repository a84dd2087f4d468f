#include "automation/dbusservice.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QTimer>

namespace zantro::automation {

namespace {

std::string text(const QString& s) { return s.toStdString(); }

}  // namespace

bool CompilerService::registerOnSessionBus(QString* error) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    if (error) *error = "no D-Bus session bus: " + bus.lastError().message();
    return false;
  }
  if (!bus.registerObject(kObjectPath, this,
                          QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableProperties)) {
    if (error) *error = "the object " + QString(kObjectPath) + " cannot be registered";
    return false;
  }
  if (!bus.registerService(kServiceName)) {
    if (error) *error = "the name " + QString(kServiceName) + " is taken: " + bus.lastError().message();
    bus.unregisterObject(kObjectPath);
    return false;
  }
  return true;
}

void CompilerService::setFlag(Flag which, bool value) {
  if (automation_.setFlag(which, value) || !calledFromDBus()) return;
  sendErrorReply(QDBusError::AccessDenied, QString::fromStdString(automation_.getLastError()));
}

bool CompilerService::isIDELoaded() { return automation_.isIDELoaded(); }

bool CompilerService::loadProjectExt(const QString& path) { return automation_.loadProjectExt(text(path)); }

QString CompilerService::getProject() { return QString::fromStdString(automation_.getProject()); }

bool CompilerService::compile(const QString& path, int writeType, bool withoutCaching) {
  return automation_.compile(text(path), static_cast<FWWriteType>(writeType), withoutCaching);
}

bool CompilerService::compileToPackage() { return automation_.compileToPackage(); }

bool CompilerService::compileToPackagePath(const QString& path) { return automation_.compileToPackagePath(text(path)); }

bool CompilerService::compileToDocumentationExt(const QString& path) {
  return automation_.compileToDocumentationExt(text(path));
}

bool CompilerService::compileToDocumentation() { return automation_.compileToDocumentation(); }

void CompilerService::openReferences() { automation_.openReferences(); }

QString CompilerService::getLastError() { return QString::fromStdString(automation_.getLastError()); }

bool CompilerService::PreCompile(bool withoutCaching) { return automation_.PreCompile(withoutCaching); }

bool CompilerService::compileSourceFile(const QString& name) { return automation_.compileSourceFile(text(name)); }

void CompilerService::exitZantro() {
  QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}

}  // namespace zantro::automation
