#include "ide/unexpectederror.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>

#include "foundation/messages.h"
#include "foundation/session.h"

namespace zantro::ide {

namespace {

// The dialect's run-time error numbers for what C++ throws: out of memory, a file access error, and an
// internal error for anything else.
int errorNumberOf(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e)) return 7;
  if (dynamic_cast<const std::filesystem::filesystem_error*>(&e)) return 75;
  return 51;
}

void report(int number, const std::string& description) {
  const std::string text = unexpectedErrorText(number, description);
  showMessage(text, MB_ICONCRITICAL);
  // A build has printed the line on standard error already (it came twice, the second time in two lines).
  if (!session().bBuildMode) std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace

std::string unexpectedErrorText(int number, const std::string& description) {
  return "ERROR ZANTRO (38-1)\r\n" + std::to_string(number) + " - " + description;
}

int runGuarded(const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    report(errorNumberOf(e), e.what());
  } catch (...) {
    report(51, "unknown error");
  }
  return kExitUnexpectedError;
}

}  // namespace zantro::ide
