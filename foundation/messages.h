#pragma once
// The message routine: a message box in the IDE, a dated build-log line in command-line build mode.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ui.h"

namespace zantro {

// Shows the prompt (style: MessageStyle buttons + icon) or, in build mode, logs it and answers ID_OK.
int showMessage(std::string_view prompt, int style = MB_OK, std::string_view title = {});
// The build-log line for a prompt: "YYYY-MM-DD " + text with LF removed and CR written as " => ".
// Other control characters (a name read from a hostile file) are written visibly as "\x1B": raw, they
// steered the terminal the line was printed on and hid what was wrong with the name.
std::string buildLogLine(std::string_view prompt);
// Appends the character, or "\xNN" for a control character other than a tab.
void appendVisibly(std::string& text, char c);
// Appends the message's text with LF removed, CR written as " => " and every control character written
// visibly: the C0 ones and DEL as with appendVisibly, the C1 ones (U+0080 to U+009F, which a cp1252 file
// gives for its bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D; U+009D starts a terminal command) as "\x9D".
void appendLogText(std::string& text, std::string_view message);
// Appends the log line of the prompt to the session's build log; false when it could not be written.
bool writeBuildLog(std::string_view prompt);
// Holds the build log's lines from now on instead of writing them (standard error still gets each one at
// once): a build that learns only later whether its output may be written where the log goes writes no
// log there when it is refused.
void holdBuildLog();
// Ends the hold. With `write`, an old log of that name goes and the held lines are written; without,
// they are dropped, nothing is written or removed and the build has no log from here on.
void releaseBuildLog(bool write);
// While a list is set, every message of the routine and every build-log line goes into it instead of
// the log, the screen or standard error, and status texts are dropped: a worker of the build hands its
// messages to the build. nullptr ends that.
void setMessageCapture(std::vector<std::string>* captured);
// The list set by setMessageCapture (nullptr: none).
std::vector<std::string>* messageCapture();
// "ERROR ZANTRO (a-b)" CR LF + description: the report of an unexpected failure, shown critical.
void reportError(int module, int place, std::string_view description);

}  // namespace zantro
