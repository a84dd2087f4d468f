#pragma once
// The checks a build's output (and the inputs it packs) must pass before anything is written. Every road to the compiler (the
// command line, the IDE's Compile command, the automation service) asks these, so each refuses the same
// outputs with the same words: an output must not be one of the build's own inputs (project file,
// sources, resources, class path, framework and class library, the program's own files), nor a device,
// pipe or socket, nor go into the root folder or the system's folder of devices.
//
// Each check answers why the output cannot be used, or "" when it can. A build claims its output first
// (OutputClaim: the place checked, a class folder made and held) and asks what the output would write
// over once the project is read (a class folder: once it is declared).
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "classfile/filewriter.h"
#include "foundation/files.h"

namespace zantro {

class jProject;

// The files every build reads beside the project's own: the running program and its neighbours, its
// settings, the launcher templates and default icon, the files a project conversion read. Start-up
// installs the list once for the project file given.
using OutsideBuildInputs = std::function<std::vector<std::string>(const std::string& projectPath)>;
void setOutsideBuildInputs(OutsideBuildInputs inputs);

// The files a build of the project (loaded from projectPath) reads, in the order a refusal names them.
std::vector<std::string> buildInputs(jProject& project, const std::string& projectPath);

// The folder a package file is written into (its parent; "./" for a bare file name).
std::string packageFolderOf(const std::string& path);

// The root folder takes no output: the build would write classes into it (and a build log beside them).
std::string rootFolderRefusal(const std::string& folder);
// Nor does the system's folder of devices: its entries are the system's.
std::string deviceFolderRefusal(const std::string& folder);
// Makes the folder of a build into class files with its missing parents; the reason when it cannot be.
std::string makeOutputFolder(const std::string& folder);
// A jar, executable or documentation file over one of the build's inputs would destroy it; over a
// device, pipe or socket its rename would leave a plain file where the system's node was.
std::string packageFileRefusal(jProject& project, const std::string& projectPath, const std::string& path);
// A build log (-log=) named over one of the build's inputs: the log would go beside it, as if the input
// were a log.
std::string logFileRefusal(jProject& project, const std::string& projectPath, const std::string& log);
// A relative path from a caller whose working folder is not known here (an automation client) would be
// taken in the wrong folder.
std::string relativePathRefusal(const std::string& path);

// Why a path is no file that can be read (missing, a folder, a device, pipe or socket); "" when it is one.
std::string whyNoFile(const std::string& path);
// Why the project at path cannot be loaded when something is there that is no file to read (a folder, a
// device or pipe, a link to one); "" when nothing is there (the caller says it is not found) or a file is.
std::string projectFileRefusal(const std::string& path);
// Why a project whose file lists source files that could not all be read (missing, or no source file)
// cannot be built, without the sentence's end: "The project '<path>' lists 3 source files, but only 2
// could be read". "" when every listed file was read.
std::string unreadSourcesRefusal(const jProject& project, const std::string& projectPath);
// What the build of the project cannot read, one sentence each: a resource that is no readable file of
// the project's folder tree, a class path entry that cannot be read (or a built-in one that is not what it
// stands for). The command line and the automation service refuse the build on any of them.
std::vector<std::string> inputRefusals(jProject& project);

// The files a build into class files writes into the folder: a class file for every class the project's
// declaration made, and every resource under res/.
std::vector<std::string> classFolderOutputs(jProject& project, const std::string& folder);
// A build log (the session's, when there is one) where the build writes one of the outputs, or in a
// folder made in its place: the build would fail on the log, or write over it.
std::string logOverOutputRefusal(const std::string& log, const std::vector<std::string>& outputs);

// The checks of an output's place, which need no project: its folder (the class folder, or the folder of
// a package file) is neither the root folder nor the system's folder of devices.
std::string outputPlaceRefusal(const std::string& path, FWWriteType kind);
// The checks of what an output writes over, in the loaded project: path is the class folder
// (FW_WRITE_CLASS) or the file (jar, executable, documentation). The files of a class folder are those of
// the project as last declared: a build asks after its declaration pass.
std::string outputFilesRefusal(jProject& project, const std::string& path, FWWriteType kind);
// Both: every check of an output of the loaded project.
std::string outputRefusal(jProject& project, const std::string& path, FWWriteType kind);

// The output of a build, claimed for it before anything is written: the one step every road to a build
// passes once (the command line, the IDE's commands, the automation service; jCompiler::claimOutput).
// The output's place is checked, and a class folder is made with its missing parents and held for this
// process alone until the claim ends, so that two builds never write classes into one folder at once.
class OutputClaim {
 public:
  enum class Outcome {
    Claimed,
    Refused,        // the place is no place for an output: no build may write there
    NotWritable,    // the class folder cannot be made, or cannot be held against other builds
    HeldByAnother,  // another build holds the class folder (asked without waiting)
  };
  // Claims path (of that kind) for this build, letting go of an earlier claim first. When another build
  // holds the class folder: with `waiting`, that is called once and the holder waited for; without it the
  // claim ends at once. refusal() says why an outcome is not Claimed.
  Outcome claim(const std::string& path, FWWriteType kind, const std::function<void()>& waiting = {});
  const std::string& refusal() const { return refusal_; }
  // Whether the claim holds this output: the same class folder under any of its names, or the same path.
  bool holds(const std::string& path, FWWriteType kind) const;
  // Whether the claim made the class folder, which was not there before.
  bool madeFolder() const { return madeFolder_; }
  void release();

 private:
  FolderLock lock_;
  bool claimed_ = false;
  bool madeFolder_ = false;
  std::string path_;
  FWWriteType kind_ = FW_WRITE_CLASS;
  dev_t device_ = 0;  // the class folder held, as the system knows it
  ino_t inode_ = 0;
  std::string refusal_;
};

}  // namespace zantro
