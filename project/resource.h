#pragma once
// One resource file of the project (a picture, a sound, any file the compiled program carries). The
// project keeps a copy of each in the folder "Res/" below the project folder; the compiler packs it
// into the output under "res/".
#include <cstdint>
#include <string>

namespace zantro {

class jProject;

// Images of the project tree for a resource.
inline constexpr int kResourceImageInFolder = 10;
inline constexpr int kResourceImageMissing = 11;
inline constexpr int kResourceImageOutside = 22;

class jResource {
 public:
  explicit jResource(jProject* project) : project_(project) {}

  // Sets the file and the key (a key is made when rKey is empty), then saves.
  void setFilePath(const std::string& path, const std::string& key = {});
  // Copies the file into the resource folder when it is not there yet and the project has a folder.
  void save();

  // The file name of the file path.
  std::string Name() const;
  // "res/" + Name: the entry name inside the output.
  std::string DeployPath() const;
  // The absolute path: a bare name lies in the resource folder.
  std::string FullPathName() const;
  std::string DisplayName() const { return key_; }
  int Icon() const;
  const std::string& Key() const { return key_; }
  const std::string& filePath() const { return filePath_; }
  // The line of the project file that lists the resource (1-based); 0 when it was not read from one.
  int projectFileLine() const { return projectFileLine_; }
  void setProjectFileLine(int line) { projectFileLine_ = line; }
  // True when the file lies in the project's resource folder or a sub-folder of it (letter case ignored).
  bool isInResourceFolder() const;
  // Opens the file in the desktop's viewer.
  void OpenViewer() const;
  // Before the project moves to another folder: a bare name becomes the full path in the old resource
  // folder, so that the next save copies the file into the new one.
  void relocateFrom(const std::string& oldResourceFolder);
  // Deletes the file, but only when it lies in the resource folder.
  void removeMySelf();

 private:
  std::string makeKey() const;
  // The file lies right in the resource folder, as the file system names it (a bare name reaches it).
  bool liesDirectlyInResourceFolder() const;
  std::string freeFileName(const std::string& folder) const;

  jProject* project_;
  std::string filePath_;
  std::string key_;
  int projectFileLine_ = 0;
};

}  // namespace zantro
