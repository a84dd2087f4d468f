#pragma once
// A client session of the automation service on a session bus of its own: the shell lines that start the
// service and call it, and reading what the session printed (each call writes "== name" and then the first
// line of its reply, so a test asks for the reply of a call by its name).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ide/tests/shell_run.h"

namespace zantro::automationtest {

// The tools of a session: dbus-run-session and gdbus, and dbus-daemon for a test that makes its own bus.
inline bool haveBusTools(bool withDaemon = false) {
  std::string check = "command -v dbus-run-session >/dev/null 2>&1 && command -v gdbus >/dev/null 2>&1";
  if (withDaemon) check += " && command -v dbus-daemon >/dev/null 2>&1";
  return std::system(check.c_str()) == 0;
}

// The shell functions of a client: `call name method args...` calls a method of the compiler's interface
// and prints "== name" and the first line of the reply (`callAny` the same for a method named in full, of
// any interface of the object); `waitForName` waits (up to 30 seconds) until the service holds its name, and
// fails when it never did.
inline std::string clientFunctions() {
  return "callAny() { name=$1; shift; echo \"== $name\"; gdbus call --session --dest org.zantro.Zantro "
         "--object-path /Compiler --method \"$@\" 2>&1 | head -1; }\n"
         "call() { name=$1; method=$2; shift 2; callAny \"$name\" org.zantro.Compiler.\"$method\" \"$@\"; }\n"
         "waitForName() { for i in $(seq 1 300); do gdbus call --session --dest org.freedesktop.DBus "
         "--object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner org.zantro.Zantro "
         "| grep -q true && return 0; sleep 0.1; done; return 1; }\n";
}

// Starts `server` with its arguments (shell words) in the background, its standard error into `errors`, and
// waits for its name.
inline std::string startServerLines(const std::filesystem::path& server, const std::string& args,
                                    const std::filesystem::path& errors) {
  return shelltest::quote(server.string()) + " " + args + " 2>" + shelltest::quote(errors.string()) +
         " &\nserver=$!\nwaitForName\n";
}

// Ends the service started by startServerLines with exitZantro and prints how it ended after "== server".
inline std::string endServerLines() {
  return "call exit exitZantro\n"
         "wait $server; status=$?; echo \"== server\"; echo \"exit $status\"\n";
}

// The command that runs a client script on a session bus of its own (ended after five minutes at most).
inline std::string onOwnBus(const std::filesystem::path& script) {
  return "timeout 300 dbus-run-session -- sh " + shelltest::quote(script.string());
}

// The reply after the "== name" marker of the transcript; "(no call name)" when the call never ran.
inline std::string answerOf(const std::string& transcript, const std::string& name) {
  const std::string marker = "== " + name + "\n";
  size_t at = transcript.find(marker);
  if (at == std::string::npos) return "(no call " + name + ")";
  at += marker.size();
  size_t end = transcript.find('\n', at);
  return transcript.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace zantro::automationtest
