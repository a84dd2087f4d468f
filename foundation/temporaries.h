#pragma once
// The temporary files and folders a build makes beside its outputs (".zt<pid>-xxxxxx") go with the build
// when it is interrupted: a build that is told to stop (Ctrl+C, kill, a closed terminal) removes its own
// before it ends, so only a hard kill leaves any (the next build into the folder clears those). The same
// signal removes the folders the process made for itself alone (the IDE's working folder, the pictures of
// a converted Visual Basic 6 project), the files that mark what it holds (an open project's marker) and the
// programs it started to debug.
#include <functional>
#include <string>

namespace zantro {

// Remembers a folder the process makes temporaries in (called by temporaryNameIn and its kin).
void noteTemporaryFolder(const std::string& folder);
// From now on SIGINT, SIGTERM and SIGHUP first remove this process's temporaries in the noted folders
// and its own folders and files and kill its own process groups, then end the process as the signal would
// have. Signals the process ignores stay ignored. The own files and groups also go when the process ends
// through exit().
void removeTemporariesOnStopSignals();
// Remembers a folder that belongs to this process alone (a private working or picture folder, made with
// mkdtemp): a stop signal removes it whole. forgetOwnFolder drops it again once the process removed it.
void noteOwnFolder(const std::string& folder);
void forgetOwnFolder(const std::string& folder);
// Remembers a file that says this process holds something (the marker beside an open project): a stop
// signal, or the process ending through exit() without removing it (as the window system's library ends
// it when the display is lost), removes it. forgetOwnFile drops it before the process removes it itself.
void noteOwnFile(const std::string& path);
// Runs `make`, which makes such a file and notes it, so that a stop signal in between cannot leave the file
// behind: the signal's removal waits until `make` has returned. Keeps the errno `make` left.
bool makeOwnFile(const std::function<bool()>& make);
void forgetOwnFile(const std::string& path);
// Remembers the process group of a program this process started and leads (a debugged program): a stop
// signal, or the process ending through exit(), kills the group. forgetOwnProcessGroup drops it once the
// program has ended or was ended.
void noteOwnProcessGroup(int group);
void forgetOwnProcessGroup(int group);

}  // namespace zantro
