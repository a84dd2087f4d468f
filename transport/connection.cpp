#include "transport/connection.h"

#include <QTimer>

namespace zantro {

Connection::Connection(QObject* parent) : QObject(parent) {}
Connection::~Connection() = default;

void Connection::connect(const QString&) {}
void Connection::send(const QByteArray&) {}
bool Connection::isConnected() const { return false; }
void Connection::disconnect() {}
QString Connection::getLastError() const { return {}; }
void Connection::createProcess(const QString&, const QString&, bool, bool) {}
void Connection::closeProcess() {}
bool Connection::ProcessAlive() const { return false; }
qint64 Connection::hProcess() const { return 0; }
QByteArray Connection::getJDouble(const QByteArray&) const { return {}; }
qint64 Connection::ProcessID() const { return 0; }
void Connection::connectRemote(const QString&, int) {}
void Connection::setProcessState(bool) {}

}  // namespace zantro
