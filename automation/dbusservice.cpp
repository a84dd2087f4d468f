#include "automation/dbusservice.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QMetaObject>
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
  // The properties are read and written through their adaptor, which answers a refused write with an
  // error (the bus library's own handling, still exported, describes them to introspection).
  if (!findChild<CompilerProperties*>()) new CompilerProperties(*this);
  if (!bus.registerObject(kObjectPath, this,
                          QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableProperties |
                              QDBusConnection::ExportAdaptors)) {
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

bool CompilerService::compileToDocumentation() {
  if (!calledFromDBus()) return automation_.compileToDocumentation([](bool) {});
  // The answer goes once the user has chosen; the call itself returns at once.
  setDelayedReply(true);
  QDBusMessage call = message();
  QDBusConnection bus = connection();
  const bool asking =
      automation_.compileToDocumentation([call, bus](bool written) mutable { bus.send(call.createReply(written)); });
  if (!asking) setDelayedReply(false);
  return false;
}

void CompilerService::openReferences() { automation_.openReferences(); }

QString CompilerService::getLastError() { return QString::fromStdString(automation_.getLastError()); }

bool CompilerService::PreCompile(bool withoutCaching) { return automation_.PreCompile(withoutCaching); }

bool CompilerService::compileSourceFile(const QString& name) { return automation_.compileSourceFile(text(name)); }

void CompilerService::exitZantro() {
  QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}

CompilerProperties::CompilerProperties(CompilerService& service) : QDBusAbstractAdaptor(&service), service_(service) {}

bool CompilerProperties::knownInterface(const QString& interfaceName) {
  if (interfaceName.isEmpty() || interfaceName == "org.zantro.Compiler") return true;
  service_.sendErrorReply(QDBusError::UnknownInterface, "The object has no interface '" + interfaceName + "'.");
  return false;
}

QMetaProperty CompilerProperties::property(const QString& interfaceName, const QString& name) {
  if (!knownInterface(interfaceName)) return {};
  const QMetaObject* meta = service_.metaObject();
  const int index = meta->indexOfProperty(name.toUtf8().constData());
  if (index >= meta->propertyOffset() && meta->property(index).isScriptable()) return meta->property(index);
  service_.sendErrorReply(QDBusError::UnknownProperty, "The interface has no property '" + name + "'.");
  return {};
}

QDBusVariant CompilerProperties::Get(const QString& interfaceName, const QString& name) {
  const QMetaProperty found = property(interfaceName, name);
  return found.isValid() ? QDBusVariant(found.read(&service_)) : QDBusVariant(QVariant(false));
}

QVariantMap CompilerProperties::GetAll(const QString& interfaceName) {
  QVariantMap all;
  if (!knownInterface(interfaceName)) return all;
  const QMetaObject* meta = service_.metaObject();
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
    if (meta->property(i).isScriptable()) all.insert(meta->property(i).name(), meta->property(i).read(&service_));
  }
  return all;
}

void CompilerProperties::Set(const QString& interfaceName, const QString& name, const QDBusVariant& value) {
  const QMetaProperty found = property(interfaceName, name);
  if (!found.isValid()) return;
  if (value.variant().metaType() != found.metaType()) {
    service_.sendErrorReply(QDBusError::InvalidArgs, "The property '" + name + "' takes a value of type " +
                                                          QString(found.metaType().name()) + ".");
    return;
  }
  // The setter answers a refused write with an error of its own.
  found.write(&service_, value.variant());
}

}  // namespace zantro::automation
