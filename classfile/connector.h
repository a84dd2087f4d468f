// The fields of a WithEvents connector class, which the class registry makes and the event dispatch reads.
#pragma once

namespace zantro {

// Which control of an array raised the event, the number its source gave it, and the object that hears it.
// "$" keeps them apart from the source's members the program reaches through the connector (a Public Id,
// Index or Owner of its class).
inline constexpr const char* kConnectorIndexField = "$Index";
inline constexpr const char* kConnectorIdField = "$ID";
inline constexpr const char* kConnectorOwnerField = "$Owner";

}  // namespace zantro
