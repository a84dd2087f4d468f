#pragma once
// The temporary files and folders a build makes beside its outputs (".zt<pid>-xxxxxx") go with the build
// when it is interrupted: a build that is told to stop (Ctrl+C, kill, a closed terminal) removes its own
// before it ends, so only a hard kill leaves any (the next build into the folder clears those).
#include <string>

namespace zantro {

// Remembers a folder the process makes temporaries in (called by temporaryNameIn and its kin).
void noteTemporaryFolder(const std::string& folder);
// From now on SIGINT, SIGTERM and SIGHUP first remove this process's temporaries in the noted folders,
// then end the process as the signal would have. Signals the process ignores stay ignored.
void removeTemporariesOnStopSignals();

}  // namespace zantro
