#include "compiler/driver/package.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "classfile/registry.h"
#include "classpath/classpathhandler.h"
#include "compiler/driver/compiler.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "foundation/messages.h"
#include "foundation/session.h"
#include "project/project.h"

namespace zantro {

namespace fs = std::filesystem;

namespace {

constexpr char kManifestEntry[] = "META-INF/MANIFEST.MF";
constexpr char kCrLf[] = "\r\n";

ExePackager& executablePackager() {
  static ExePackager packager;
  return packager;
}

bool fail(std::string& error, const std::string& text) {
  error = text;
  return false;
}

// The folder of an output file, "" for a bare name (the current folder).
std::string folderOf(const std::string& path) {
  std::string parent = getParentPath(toDiskPath(path));
  return parent;
}

// A short name beside the target that no other build uses: the target's own name may be as long as a
// file name can be, so the temporary one does not grow from it.
std::string temporaryNameBeside(const std::string& target) { return temporaryNameIn(folderOf(target)); }

// An executable's jar is made in a private folder beside the target, so that a file of the user's that
// happens to carry the jar's name (a "Hello.jar" next to "Hello") is never overwritten or removed.
std::string privateFolderBeside(const std::string& target, std::string& why) {
  std::string folder = temporaryNameBeside(target);
  if (::mkdir(folder.c_str(), 0700) != 0) {
    why = std::strerror(errno);
    return {};
  }
  return folder;
}

// The jar's name inside the executable: the executable's name with ".jar" when that is plain ASCII of a
// modest length, else a fixed name (the launcher must be able to hand the name to Java in any locale).
std::string executableJarName(const std::string& target) {
  const std::string name = getFileName(target);
  bool plain = !name.empty() && name.size() <= 100;
  for (char c : name) {
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '-' || c == '_');
  }
  return plain ? name + ".jar" : std::string("program.jar");
}

bool writeClassesToPackage(cFileWriter& writer, std::string& error) {
  jClassRegistry* registry = currentRegistry();
  if (!registry) return fail(error, "The project has no classes to write.");
  for (const jClassPtr& cls : registry->getProjectClasses().items()) {
    if (!cls) continue;
    // Every class goes into the archive, also one whose class file a former build left on disk.
    if (!cls->WriteFile(writer)) return fail(error, "The class '" + cls->CPName() + "' could not be written.");
    // A command-line build holds every class until the end: a written pool gives back its spare room.
    if (session().bBuildMode && cls->ConstantPool) cls->ConstantPool->compact();
    cls->Compiled = true;
  }
  return true;
}

// Writes the archive's whole content through a writer already set to its output; false at the first
// step that fails.
bool fillArchive(jProject& project, cFileWriter& writer, std::string& error) {
  if (!writeManifest(project, writer)) return fail(error, "The manifest could not be written.");
  if (!addResourcesToPackage(project, writer, error)) return false;
  // The project's classes before the referenced libraries: a library holding a class of the same name
  // (a "Main" of its own) is hidden by the project's, as on the class path, instead of failing the jar.
  if (!writeClassesToPackage(writer, error)) return false;
  // A project file without the parameter packs as its default does: with the references (the framework
  // among them), without which the program cannot start.
  const std::string packed = project.getProperties().Value("Package");
  return (!packed.empty() && packed != "References") || addReferencesToPackage(project, writer, error);
}

// Records the reason and shows it through the message routine (a build-log line in build mode).
bool failShown(std::string& error, const std::string& text) {
  error = text;
  showMessage(text, MB_ICONCRITICAL);
  return false;
}

// A property of a source file: from its property bag, else from its stored Param element (the size of a
// designed window is kept there).
std::string sourceParam(jSourceFile& file, const char* name) {
  std::string value = file.getProperties().Value(name);
  if (!value.empty()) return value;
  for (pugi::xml_node param : file.XMLMem().children("Param")) {
    if (std::string(param.attribute("Name").value()) == name) return param.attribute("Value").value();
  }
  return {};
}

}  // namespace

void setExecutablePackager(ExePackager packager) { executablePackager() = std::move(packager); }
bool hasExecutablePackager() { return static_cast<bool>(executablePackager()); }

// A manifest line "name: value": past 72 bytes it goes on in lines that begin with a space, as the JVM reads
// them; a UTF-8 character is never cut. Line breaks in the value become spaces.
static std::string manifestLine(const std::string& name, std::string value) {
  for (char& c : value) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  const std::string whole = name + ": " + value;
  std::string text;
  size_t at = 0;
  size_t room = 72;
  while (whole.size() - at > room) {
    size_t end = at + room;
    while (end > at && (static_cast<unsigned char>(whole[end]) & 0xC0) == 0x80) --end;
    text += whole.substr(at, end - at) + kCrLf + " ";
    at = end;
    room = 71;
  }
  return text + whole.substr(at) + kCrLf;
}

std::string manifestText(const std::string& mainClass, const std::string& title, int major, int minor,
                         int revision) {
  std::string text = std::string("Manifest-Version: 1.0") + kCrLf;
  text += "Created-By: " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision) +
          " Zantro Compiler" + kCrLf;
  if (!mainClass.empty()) text += "Main-Class: " + mainClass + kCrLf;
  if (!title.empty()) text += manifestLine("Zantro-Title", title);
  text += kCrLf;
  return text;
}

std::string appletPageText(const std::string& archiveName, const std::string& mainApplet, const std::string& width,
                           const std::string& height) {
  const std::string q = "\"";
  std::string applet = "\t\t<APPLET ";
  if (!archiveName.empty()) applet += "ARCHIVE=" + q + archiveName + q + " ";
  applet += "CODE=" + q + mainApplet + ".class" + q + " WIDTH=" + q + width + q + " HEIGHT=" + q + height + q + ">";
  const std::string lines[] = {
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">",
      "<html>",
      "\t<head>",
      "\t\t<title>",
      "\t\t\tZantro-Applet",
      "\t\t</title>",
      "\t</head>",
      "\t<body>",
      applet,
      "\t\t\t<PARAM NAME=\"Compiler\" VALUE=\"Zantro\">",
      "\t\t</APPLET>",
      "\t</body>",
      "</html>",
  };
  std::string text;
  for (const std::string& line : lines) text += line + kCrLf;
  return text;
}

bool writeManifest(jProject& RefProject, cFileWriter& MasterWriter) {
  const ProgramVersion& version = session().programVersion;
  std::string text = manifestText(RefProject.MainClass, RefProject.Name(), version.major, version.minor, version.revision);
  cFileWriter bytes;
  bytes.addBufferStringUTF8(text, cFileWriter::getBufferStringLengthUTF8(text));
  return bytes.WriteFile(kManifestEntry, MasterWriter);
}

bool addReferencesToPackage(jProject& RefProject, cFileWriter& MasterWriter, std::string& error) {
  platform::zZipLib* zip = MasterWriter.getZIPTool();
  if (!zip) return fail(error, "The archive is not open for the referenced libraries.");
  std::string why;
  if (!RefProject.ClassPathHandler().packReferences(*zip, &why))
    return fail(error, "The referenced libraries could not be packed: " + why);
  return true;
}

bool addResourcesToPackage(jProject& RefProject, cFileWriter& MasterWriter, std::string& error) {
  platform::zZipLib* zip = MasterWriter.getZIPTool();
  if (!zip) return fail(error, "The archive is not open for the resources.");
  // Two keys may name one file: the archive holds it once (a second entry of one name is refused).
  std::set<std::string> packed;
  for (const auto& resource : RefProject.getResources()) {
    if (!resource) continue;
    const std::string path = resource->FullPathName();
    std::error_code ec;
    // Any size the jar holds (zip64 past 4 GB): the file is streamed into the archive as it is closed. An
    // empty file is packed too: the program finds it by the path its key gives.
    if (!fs::is_regular_file(path, ec) || ec) continue;  // a missing resource is refused before the build
    if (!packed.insert(resource->DeployPath()).second) continue;
    if (!zip->addDiskFileToZip(resource->DeployPath(), path, platform::dosDateTimeNow()))
      return fail(error, "The resource '" + resource->DeployPath() + "' could not be packed: " + zip->lastError());
  }
  return true;
}

namespace {

// Whether both paths lead to one file (links followed), as the system knows files: device and inode.
bool sameFileOnDisk(const std::string& a, const std::string& b) {
  struct stat left {};
  struct stat right {};
  return ::stat(a.c_str(), &left) == 0 && ::stat(b.c_str(), &right) == 0 && left.st_dev == right.st_dev &&
         left.st_ino == right.st_ino;
}

}  // namespace

bool writeResourcesToFolder(jProject& RefProject, const std::string& folder, std::string& error) {
  std::set<std::string> written;
  for (const auto& resource : RefProject.getResources()) {
    if (!resource) continue;
    const std::string path = resource->FullPathName();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || ec) continue;  // a missing resource is refused before the build
    if (!written.insert(resource->DeployPath()).second) continue;
    const fs::path target = fs::path(toDiskPath(folder)) / resource->DeployPath();
    // Where res/ leads to the project's own resource folder the resource is there already: it is the
    // file itself. A copy renamed into place would put a plain file where the project may keep a link.
    if (sameFileOnDisk(path, target.string())) continue;
    fs::create_directories(target.parent_path(), ec);
    // Copied under a name of its own and renamed into place: a link standing where the resource goes is
    // replaced, never written through.
    const std::string temporary = temporaryNameIn(target.parent_path().string());
    if (!fs::copy_file(path, temporary, ec) || ec) {
      fs::remove(temporary, ec);
      return fail(error, "The resource '" + target.string() + "' could not be written: " + ec.message() + ".");
    }
    fs::rename(temporary, target, ec);
    if (ec) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return fail(error, "The resource '" + target.string() + "' could not be written: " + ec.message() + ".");
    }
  }
  return true;
}

void writeAppletPage(jProject& RefProject, const std::string& outputPath, FWWriteType writeType) {
  if (RefProject.MainApplet.empty()) return;
  jSourceFile* applet = RefProject.getSourceFile(RefProject.MainApplet);
  if (!applet) return;
  std::string folder = folderOf(outputPath);
  std::string name = outputPath.empty() ? std::string("Test.html") : getFileBaseName(getFileName(outputPath)) + ".html";
  std::string archive = writeType == FW_WRITE_CLASS ? std::string() : getFileName(outputPath);
  std::string text =
      appletPageText(archive, RefProject.MainApplet, sourceParam(*applet, "Width"), sourceParam(*applet, "Height"));
  // The page is single-byte text where every character allows it (the browsers' default for such pages).
  cFileWriter bytes;
  if (!bytes.addBufferStringASCII(text)) bytes.addBufferStringUTF8(text, text.size());
  writeFileBytes(folder + name, bytes.getBuffer());
}

std::vector<std::string> getClassPathList(jProject& RefProject, bool FileNamesOnly) {
  std::vector<std::string> list;
  zClassPathHandler& classPath = RefProject.ClassPathHandler();
  const std::string runtime = toDiskPath(session().sRuntimeLibPath);
  for (int32_t i = 1; i <= classPath.getClassPathCount(); ++i) {
    zClasspath* entry = classPath.getClassPathByID(i);
    if (!entry || toDiskPath(entry->Name) == runtime) continue;
    list.push_back(FileNamesOnly ? getFileName(entry->Name) : entry->Name);
  }
  return list;
}

bool writePackage(jProject& RefProject, const std::string& Filename, FWWriteType writeType, std::string& error) {
  error.clear();
  if (writeType != FW_WRITE_JAR && writeType != FW_WRITE_EXE)
    return failShown(error, "Unknown package kind.");
  const std::string target = toDiskPath(Filename);
  std::error_code ec;
  if (target.empty() || target.back() == '/' || fs::is_directory(target, ec))
    return failShown(error, "The output '" + Filename + "' is no file name.");
  if (writeType == FW_WRITE_EXE && !hasExecutablePackager())
    return failShown(error, "Executables cannot be made: the launcher templates are not installed.");
  std::string folder = folderOf(target);
  if (!folder.empty() && !createFolderPath(folder))
    return failShown(error, "The folder '" + folder + "' cannot be made.");
  removeStaleTemporaries(folder);

  // A jar is written under a temporary name; an executable's jar is made under the name the launcher
  // configuration carries, in a private folder, and only the finished executable replaces the old one.
  const bool exe = writeType == FW_WRITE_EXE;
  std::string jarFolder;
  if (exe) {
    std::string why;
    jarFolder = privateFolderBeside(target, why);
    if (jarFolder.empty()) return failShown(error, "The folder beside '" + target + "' cannot be written: " + why);
  }
  const std::string jarName = exe ? executableJarName(target) : getFileName(target) + ".jar";
  const std::string jarPath = exe ? jarFolder + "/" + jarName : temporaryNameBeside(target);
  auto dropPrivateFolder = [&] {
    if (exe) fs::remove_all(jarFolder, ec);
  };
  bool filled = false;
  bool closed = false;
  {
    cFileWriter writer;
    if (!exe) writer.setShownArchiveName(target);
    if (!writer.setMode(writeType, exe ? jarPath.substr(0, jarPath.size() - 4) : jarPath)) {
      error = "The archive '" + (exe ? jarPath : target) + "' cannot be written.";  // already reported by the writer
      fs::remove(jarPath, ec);
      dropPrivateFolder();
      return false;
    }
    filled = fillArchive(RefProject, writer, error);
    if (filled) closed = writer.finishFile();
  }
  if (!filled || !closed) {
    fs::remove(jarPath, ec);
    dropPrivateFolder();
    if (filled) error = "The archive '" + (exe ? jarPath : target) + "' could not be written.";  // reported by the writer
    if (!filled) showMessage(error, MB_ICONCRITICAL);
    return false;
  }
  if (!exe) {
    // On the disk before it takes the target's name: a crash right after must not leave an empty jar.
    std::string why;
    if (!syncFileToDisk(jarPath, &why)) {
      fs::remove(jarPath, ec);
      return failShown(error, "The jar '" + target + "' could not be written: " + why);
    }
    fs::rename(jarPath, target, ec);
    if (ec) {
      fs::remove(jarPath, ec);
      return failShown(error, "The jar '" + target + "' could not be written.");
    }
  } else if (!executablePackager()(jarFolder, jarName, target)) {
    // The packager has shown why. Its jar stays for the user beside the target when that name is free
    // (a rename in the same folder needs no room on a full disk), and the user is told where; otherwise it
    // goes with the private folder, which nobody would look into.
    const std::string kept = target + ".jar";
    struct stat taken {};
    const bool free = ::lstat(kept.c_str(), &taken) != 0 && errno == ENOENT;
    if (free && (fs::rename(jarPath, kept, ec), !ec)) showMessage("The jar is kept as '" + kept + "'.", MB_ICONINFORMATION);
    dropPrivateFolder();
    error = "The executable '" + target + "' could not be made.";
    return false;
  } else {
    dropPrivateFolder();
  }
  writeAppletPage(RefProject, target, writeType);
  return true;
}

FWWriteType packageKindForPath(const std::string& path, const std::string& filetypeProperty) {
  const std::string name = getFileName(toDiskPath(path));
  const std::string extension = name.find('.') == std::string::npos ? std::string() : toLower(getFileExtension(name));
  if (extension == "exe") return FW_WRITE_EXE;
  if (extension == "jar") return FW_WRITE_JAR;
  if (extension == "class") return FW_WRITE_CLASS;
  const std::string kind = toLower(filetypeProperty);
  if (kind == "exe") return FW_WRITE_EXE;
  if (kind == "class") return FW_WRITE_CLASS;
  return FW_WRITE_JAR;
}

std::string defaultPackagePath(jProject& project) {
  const std::string file = project.getSourcePath(false);
  std::string base = getFileBaseName(file);
  if (base.empty()) base = project.Name();
  std::string folder = getParentPath(file);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + base + (project.MainApplet.empty() ? ".exe" : ".jar");
}

bool compileToPackagePath(jCompiler& compiler, jProject& project, const std::string& path) {
  project.CompiledFilename = path;
  FWWriteType kind = packageKindForPath(path, project.getProperties().Value("Filetype"));
  return compiler.compile(project, path, kind, true, false);
}

}  // namespace zantro
