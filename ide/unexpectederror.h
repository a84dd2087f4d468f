#pragma once
// The start-up's handler of unexpected errors: whatever escapes the program's main road is reported as
// "ERROR ZANTRO (38-1)" with an error number and the description (a build-log line in build mode), and
// the program ends with kExitUnexpectedError.
#include <functional>
#include <string>

namespace zantro::ide {

inline constexpr int kExitUnexpectedError = 70;

// The message text for an error number and description.
std::string unexpectedErrorText(int number, const std::string& description);

// Runs body; an exception that leaves it is reported and answers kExitUnexpectedError.
int runGuarded(const std::function<int()>& body);

}  // namespace zantro::ide
