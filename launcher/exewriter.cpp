/*
 * Builds an executable by patching a launcher template in memory and appending the jar to it.
 * finishExecutable fills in the defaults of a request, loads the icon and calls
 * cFileWriterExe::CreateExeFile, which reads template and jar whole, overwrites the configuration
 * block and the icon image in place and hands the bytes to replaceFile. Patching in place keeps
 * the template's length, so the jar starts right where the template ended. The jar is deleted
 * last, because until the rename succeeds no finished executable holds its content.
 */
#include "launcher/exewriter.h"

#include "launcher/iconfile.h"
#include "launcher/stub/javasearch.h"
#include "launcher/stub/launchconfig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zantro {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The process's umask is taken off before use: 022 leaves 0755, 077 leaves 0700.
constexpr mode_t kExecutableMode = 0755;

// stat follows symbolic links, so a link to a regular file counts. An empty path gives false,
// which lets finishExecutable pass on an unset iconPath.
bool isRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The checks use fstat on the open descriptor, so they hold for the very file that is then read.
// Each failure after the open closes the descriptor.
bool readFile(const std::string& path, Bytes& out, std::string& error) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path + ": not a regular file";
    close(fd);
    return false;
  }
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (static_cast<std::uint64_t>(st.st_size) > kMaxExePartBytes) {
    error = path + ": larger than " + std::to_string(kMaxExePartBytes) + " bytes";
    close(fd);
    return false;
  }
  out.assign(static_cast<std::size_t>(st.st_size), 0);
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t n = read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path + ": " + std::strerror(errno);
      close(fd);
      return false;
    }
    // The file ended earlier than its size said; the resize below drops the bytes that were not
    // filled.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  out.resize(done);
  return true;
}

// One write may take fewer bytes than asked, so the loop goes on from where it stopped. A result
// of 0 sets no errno and is reported as EIO. The error carries no path; replaceFile puts it in
// front.
bool writeAll(int fd, const Bytes& bytes, std::string& error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::strerror(n < 0 ? errno : EIO);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes the bytes to a fresh file beside path and renames it over path when complete.
bool replaceFile(const std::string& path, const Bytes& bytes, std::string& error) {
  // A short name in the same folder: the executable's own name may already be as long as names can be.
  std::size_t slash = path.find_last_of('/');
  // It has to be the same folder because rename does not work across file systems. mkstemp fills
  // in the X's in this very string, which rename and unlink use later.
  std::string temp = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".zt" +
                     std::to_string(getpid()) + "-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // The umask can only be read by setting it, so it is set to 0 and put back at once. mkstemp
  // creates the file for its owner alone, hence the fchmod below.
  mode_t mask = umask(0);
  umask(mask);
  std::string writeError;
  // On the disk before the rename publishes it: a crash right after must not leave an empty executable.
  bool ok = fchmod(fd, kExecutableMode & ~mask) == 0 && writeAll(fd, bytes, writeError) && fsync(fd) == 0;
  // An empty writeError means fchmod or fsync failed; errno must be read before close can change
  // it.
  if (!ok && writeError.empty()) writeError = std::strerror(errno);
  // A close error counts only when nothing failed before it, so the first reason is the one
  // reported.
  if (close(fd) != 0 && ok) {
    ok = false;
    writeError = std::strerror(errno);
  }
  if (ok && rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    writeError = std::strerror(errno);
  }
  if (!ok) {
    unlink(temp.c_str());
    error = path + ": " + writeError;
  }
  return ok;
}

// Gives the haystack's size when the needle is not found; callers compare with that.
std::size_t findBytes(const Bytes& haystack, const std::uint8_t* needle, std::size_t length) {
  auto at = std::search(haystack.begin(), haystack.end(), needle, needle + length);
  return at == haystack.end() ? haystack.size() : static_cast<std::size_t>(at - haystack.begin());
}

// Overwrites and never grows the bytes: the caller must have checked that the text fits behind at.
void putText(Bytes& bytes, std::size_t at, const std::string& text) {
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Device and inode tell that two spellings or a link mean one file. When either cannot be looked
// up, such as an executable not built yet, the texts are compared.
bool samePath(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return a == b;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

// With n = 5 and "abcé" (5 bytes), keep starts at 4, where the second byte of é stands, and steps
// back to 3: the result is "abc", a NUL and one blank.
std::string padWithNul(std::string_view text, std::size_t n) {
  if (n == 0) return "";
  std::size_t keep = std::min(text.size(), n - 1);
  while (keep > 0 && keep < text.size() && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  std::string out(n, ' ');
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(keep), out.begin());
  out[keep] = '\0';
  return out;
}

cFileWriterExe::cFileWriterExe(std::string consoleTemplatePath, std::string windowedTemplatePath)
    : consoleTemplate_(std::move(consoleTemplatePath)), windowedTemplate_(std::move(windowedTemplatePath)) {}

// Sizes are compared as the directory stores them, so 256 is asked for as 0. data is left as it
// was when nothing matches.
bool cFileWriterExe::ReadIconImageData(const std::string& path, std::uint8_t width, std::uint8_t height,
                                       std::vector<std::uint8_t>& data) {
  cIcon icon;
  if (!icon.LoadIcon(path)) return false;
  for (long i = 1; i <= icon.ImageCount(); ++i) {
    const IconDirEntry& e = *icon.Entry(i);
    if (e.bWidth != width || e.bHeight != height || e.wBitCount != 24) continue;
    data = *icon.ImageBytes(i);
    return true;
  }
  return false;
}

bool cFileWriterExe::fail(std::string message) {
  lastError_ = std::move(message);
  return false;
}

bool cFileWriterExe::CreateExeFile(std::string& outputFolder, const std::string& jarName, const std::string& exePath,
                                   const std::string& minVersion, const cIcon* icon, bool console) {
  using namespace launcher;
  lastError_.clear();
  // Changes the caller's string too.
  if (outputFolder.empty() || (outputFolder.back() != '/' && outputFolder.back() != '\\')) outputFolder += '/';
  const std::string jarPath = outputFolder + jarName;
  const std::string& templatePath = console ? consoleTemplate_ : windowedTemplate_;
  if (templatePath.empty() || !isRegularFile(templatePath)) return fail(kTemplateMissingMessage);
  // With one path for both, the rename would put the executable over the jar and the unlink at the
  // end would then delete it.
  if (samePath(jarPath, exePath)) return fail("The executable " + exePath + " would replace its own jar.");

  Bytes exe;
  Bytes jar;
  std::string error;
  if (!readFile(templatePath, exe, error)) return fail("Cannot read the launcher template " + error);
  if (!readFile(jarPath, jar, error)) return fail("Cannot read the jar " + error);

  const auto* marker = reinterpret_cast<const std::uint8_t*>(kConfigMarker);
  // Both places are looked up before anything is written, so a patched-in name cannot influence
  // the search.
  std::size_t block = findBytes(exe, marker, kConfigMarkerLength);
  std::size_t iconAt = findBytes(exe, kIconPattern, sizeof kIconPattern);
  if (block == exe.size() || block + kConfigBlockSize > exe.size())
    return fail("The launcher template " + templatePath + " holds no configuration block.");

  putText(exe, block + kJarFileNameOffset, padWithNul(jarName, kJarFileNameSize));
  putText(exe, block + kMinJavaVersionOffset, padWithNul(minVersion, kMinJavaVersionSize));
  exe[block + kDeleteJarAfterRunOffset] = '0';  // the launcher removes its private copy itself
  exe[block + kAcceptHigherVersionOffset] = '1';
  exe[block + kConsoleModeOffset] = console ? '1' : '0';

  Bytes image;
  // GetIconBytes gives exactly kIconImageSize bytes, so the range checked here is the range the
  // copy fills.
  if (icon && icon->GetIconBytes(image)) {
    if (iconAt == exe.size() || iconAt + kIconImageSize > exe.size())
      return fail("The launcher template " + templatePath + " holds no icon image.");
    std::copy(image.begin(), image.end(), exe.begin() + static_cast<std::ptrdiff_t>(iconAt));
  }

  exe.insert(exe.end(), jar.begin(), jar.end());
  if (!replaceFile(exePath, exe, error)) return fail("Cannot write the executable " + error);
  // The executable is already in place, so this failure is only a note and the result stays true.
  // A jar that is already gone is no failure.
  if (unlink(jarPath.c_str()) != 0 && errno != ENOENT)
    lastError_ = "The jar " + jarPath + " could not be removed: " + std::strerror(errno);
  return true;
}

bool finishExecutable(const ExeBuildRequest& request, std::string& error) {
  const std::string& exe = request.exePath;
  std::size_t slash = exe.find_last_of("/\\");
  // "/out/Prog" gives the folder "/out/" and the jar "Prog.jar"; a bare "Prog" gives "./" and
  // "Prog.jar".
  std::string folder = slash == std::string::npos ? "./" : exe.substr(0, slash + 1);
  if (!request.jarFolder.empty()) folder = request.jarFolder;
  std::string jarName = request.jarName.empty() ? (slash == std::string::npos ? exe : exe.substr(slash + 1)) + ".jar"
                                                : request.jarName;
  std::string programDir = request.programDir;
  if (!programDir.empty() && programDir.back() != '/') programDir += '/';

  cIcon icon;
  std::string iconPath = isRegularFile(request.iconPath) ? request.iconPath : programDir + "Template.icx";
  bool haveIcon = icon.LoadIcon(iconPath);
  // LoadIcon fails with number 0 when the file could not be opened or is no regular file: the
  // build then goes on with the launcher's own icon. A set number means the content was refused,
  // which ends the build.
  if (!haveIcon && icon.getLastError().number != 0) {
    error = iconPath + ": " + icon.getLastError().description;
    return false;
  }
  cFileWriterExe writer(programDir + "TemplateC.app", programDir + "TemplateW.app");
  std::string minimum = request.minJavaVersion;
  if (launcher::compareVersions(minimum, kRuntimeJavaVersion) < 0) minimum = kRuntimeJavaVersion;
  bool ok = writer.CreateExeFile(folder, jarName, exe, minimum, haveIcon ? &icon : nullptr, request.console);
  // Copied after a success as well, to pass on the note about a jar that was not removed.
  error = writer.getLastError();
  return ok;
}

}  // namespace zantro
