#pragma once
// What the links share about their owner: the socket-mode flag of the transport and the one "link
// closed" notification, which becomes `disconnected` only while the transport is in socket mode.
namespace zantro {
class Connection;
}

namespace zantro::transport {

// Set by connectRemote, cleared by connect; read on the owner's thread only.
bool socketMode();
void setSocketMode(bool on);
// Queues the "link closed" notification to the target; thread-safe.
void postLinkClosed(Connection* target);

}  // namespace zantro::transport
