#pragma once
// Reading what a gdbus client session printed: each call writes "== name" and then the first line of its
// reply, so a test asks for the reply of a call by its name.
#include <string>

namespace zantro::automationtest {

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
