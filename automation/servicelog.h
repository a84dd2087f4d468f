#pragma once
// Where the windowless automation service writes its messages when no log file is named: a file of the
// user's own, never a fixed name in the shared temporary folder (a link planted there made the service
// append to another file; a file planted by another user received the log).
#include <string>

namespace zantro::automation {

// Makes the service's log file under the user's state folder ($XDG_STATE_HOME, else ~/.local/state), else
// the runtime folder ($XDG_RUNTIME_DIR), in a folder "zantro" of the user's own (0700): created 0600
// without following a link. Returns its path, or "" with the reason in error.
std::string makeServiceLog(std::string& error);

}  // namespace zantro::automation
