/*
 * Carries calls from the D-Bus session bus to a CompilerAutomation object and its answers back,
 * converting between QString and std::string on the way. A method call that fails answers false
 * and leaves its reason for getLastError. Property calls arrive at FlagProperties, which passes
 * them to the service; there the interface and the name are checked before a flag is touched, and
 * a refusal goes out as a D-Bus error. Only the documentation export may answer later than the
 * call returns.
 */
#include "automation/dbusservice.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QTimer>

namespace zantro::automation {

namespace {

std::string text(const QString& s) { return s.toStdString(); }

// The bus's type of a value as it arrived (a container arrives still packed).
QString signatureOf(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
    return qvariant_cast<QDBusArgument>(value).currentSignature();
  }
  const char* signature = QDBusMetaType::typeToSignature(value.metaType());
  // typeToSignature gives null for a type the bus library has no signature for; the "?" keeps the
  // error text complete.
  return signature ? QString::fromLatin1(signature) : QString("?");
}

}  // namespace

// error may be null; the result alone then tells the failure.
bool CompilerService::registerOnSessionBus(QString* error) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    if (error) *error = "no D-Bus session bus: " + bus.lastError().message();
    return false;
  }
  // The properties are described by this object and read and written through its FlagProperties.
  if (!bus.registerObject(kObjectPath, this,
                          QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableProperties |
                              QDBusConnection::ExportAdaptors)) {
    if (error) *error = "the object " + QString(kObjectPath) + " cannot be registered";
    return false;
  }
  // The name is claimed after the object is in place, so a client that waits for the name finds
  // the object at once. If the name is refused, the object is taken off again and nothing stays
  // registered.
  if (!bus.registerService(kServiceName)) {
    if (error) *error = "the name " + QString(kServiceName) + " is taken: " + bus.lastError().message();
    bus.unregisterObject(kObjectPath);
    return false;
  }
  return true;
}

// The service is passed as the parent because ExportAdaptors looks for adaptors among the children
// of the registered object.
FlagProperties::FlagProperties(CompilerService& service) : QDBusAbstractAdaptor(&service), service_(service) {}

QDBusVariant FlagProperties::Get(const QString& interface, const QString& name) {
  return service_.readFlag(interface, name);
}

void FlagProperties::Set(const QString& interface, const QString& name, const QDBusVariant& value) {
  service_.writeFlag(interface, name, value);
}

QVariantMap FlagProperties::GetAll(const QString& interface) { return service_.readFlags(interface); }

CompilerService::CompilerService(CompilerAutomation& automation, QObject* parent)
    : QObject(parent), automation_(automation) {
  new FlagProperties(*this);  // a child: it lives as long as this object
}

bool CompilerService::interfaceKnown(const QString& interface) {
  if (interface.isEmpty() || interface == kInterfaceName) return true;
  // sendErrorReply also marks the call as answered, so whatever the slot returns afterwards is not
  // sent as a second reply.
  sendErrorReply(QDBusError::UnknownInterface,
                 "The object " + QString(kObjectPath) + " has no interface " + interface + ".");
  return false;
}

bool CompilerService::flagOf(const QString& interface, const QString& name, Flag& which) {
  if (!interfaceKnown(interface)) return false;
  if (CompilerAutomation::flagNamed(text(name), which)) return true;
  sendErrorReply(QDBusError::UnknownProperty,
                 "The interface " + QString(kInterfaceName) + " has no property " + name + ".");
  return false;
}

QDBusVariant CompilerService::readFlag(const QString& interface, const QString& name) {
  // Left unset here: flagOf fills it only when it returns true, so it must not be read after a
  // false.
  Flag which;
  if (!flagOf(interface, name, which)) return {};
  return QDBusVariant(automation_.flag(which));
}

QVariantMap CompilerService::readFlags(const QString& interface) {
  QVariantMap values;
  if (!interfaceKnown(interface)) return values;
  for (Flag which : CompilerAutomation::flags()) {
    values.insert(QString::fromStdString(CompilerAutomation::flagName(which)), automation_.flag(which));
  }
  return values;
}

void CompilerService::writeFlag(const QString& interface, const QString& name, const QDBusVariant& value) {
  Flag which;
  if (!flagOf(interface, name, which)) return;
  // A Boolean only: converted, a text such as 'no' or any number but 0 would stand for true.
  if (value.variant().metaType() != QMetaType::fromType<bool>()) {
    sendErrorReply(QDBusError::InvalidArgs, "The property " + name + " takes a Boolean (type b), not a value of type " +
                                                signatureOf(value.variant()) + "; it was left as it was.");
    return;
  }
  // The name was found in the same table that setFlag uses, so a refusal here means that a build
  // is under way. On success the bus library sends the empty reply itself.
  if (automation_.setFlag(which, value.variant().toBool())) return;
  sendErrorReply(QDBusError::AccessDenied, QString::fromStdString(automation_.getLastError()));
}

bool CompilerService::isIDELoaded() { return automation_.isIDELoaded(); }

bool CompilerService::loadProjectExt(const QString& path) { return automation_.loadProjectExt(text(path)); }

QString CompilerService::getProject() { return QString::fromStdString(automation_.getProject()); }

bool CompilerService::compile(const QString& path, int writeType, bool withoutCaching) {
  // The kind is compared in CompilerAutomation::compile, not here. A 3 is passed on to
  // compileToDocumentationExt, where withoutCaching plays no part.
  return automation_.compile(text(path), static_cast<FWWriteType>(writeType), withoutCaching);
}

bool CompilerService::compileToPackage() { return automation_.compileToPackage(); }

bool CompilerService::compileToPackagePath(const QString& path) { return automation_.compileToPackagePath(text(path)); }

bool CompilerService::compileToDocumentationExt(const QString& path) {
  return automation_.compileToDocumentationExt(text(path));
}

bool CompilerService::compileToDocumentation() {
  // A direct C++ call has no message to reply to, so its result only says whether the dialog was
  // started.
  if (!calledFromDBus()) return automation_.compileToDocumentation([](bool) {});
  // The answer goes once the user has chosen; the call itself returns at once.
  setDelayedReply(true);
  // The message and the connection belong to the current call and are gone when the user chooses,
  // so the callback holds copies of both.
  QDBusMessage call = message();
  QDBusConnection bus = connection();
  const bool asking =
      automation_.compileToDocumentation([call, bus](bool written) mutable { bus.send(call.createReply(written)); });
  // A refused start never runs the callback. Withdrawing the delay lets the false below go out as
  // the reply; otherwise the client would wait until its timeout. When the dialog was started,
  // that false is discarded.
  if (!asking) setDelayedReply(false);
  return false;
}

void CompilerService::openReferences() { automation_.openReferences(); }

QString CompilerService::getLastError() { return QString::fromStdString(automation_.getLastError()); }

bool CompilerService::PreCompile(bool withoutCaching) { return automation_.PreCompile(withoutCaching); }

bool CompilerService::compileSourceFile(const QString& name) { return automation_.compileSourceFile(text(name)); }

void CompilerService::exitZantro() {
  // The zero timer puts the exit off until control is back in the event loop, when this slot has
  // returned and its reply has been handed over.
  QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}

}  // namespace zantro::automation
