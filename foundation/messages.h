#pragma once
// The message routine: a message box in the IDE, a dated build-log line in command-line build mode.
#include <string>
#include <string_view>

#include "foundation/ui.h"

namespace zantro {

// Shows the prompt (style: MessageStyle buttons + icon) or, in build mode, logs it and answers ID_OK.
int showMessage(std::string_view prompt, int style = MB_OK, std::string_view title = {});
// The build-log line for a prompt: "YYYY-MM-DD " + text with LF removed and CR written as " => ".
std::string buildLogLine(std::string_view prompt);
// Appends the log line of the prompt to the session's build log; false when it could not be written.
bool writeBuildLog(std::string_view prompt);
// "ERROR ZANTRO (a-b)" CR LF + description: the report of an unexpected failure, shown critical.
void reportError(int module, int place, std::string_view description);

}  // namespace zantro
