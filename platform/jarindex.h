#pragma once
// The entry names of a jar, read once per process. A class library jar holds tens of thousands of
// entries and several parts of one run (the start-up check, every project's class path) want its
// directory; they share one reading here. A jar is known by its path, size and modification time,
// so a jar that was rewritten since is read again.
#include <memory>
#include <string>
#include <vector>

namespace zantro::platform {

// Every entry name of the jar in archive order (as zZipLib::entryNames answers them), or nullptr with
// *error set (as zZipLib::lastError answers it) when the jar cannot be opened. Failures are not kept.
std::shared_ptr<const std::vector<std::string>> jarEntryNames(const std::string& jar, std::string* error = nullptr);

}  // namespace zantro::platform
