/*
 * Loads a whole PE file into memory and looks up resource bytes in it by type and name. open must
 * succeed before find is used: it walks the headers, collects the section table and fixes the file
 * range of the resource directory. find then descends that directory through findEntry, which
 * relies on entryName to compare names, and turns the address it reaches into a file position with
 * fileOffset. Offsets inside the directory are relative to its start and are checked against its
 * size, while the data itself is located through the sections.
 */
#include "launcher/peresources.h"

#include <cctype>
#include <fstream>

namespace zantro {

namespace {

// In an entry's name field this bit marks an offset to a string instead of a number; in its data
// field it marks a subdirectory instead of a data entry.
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::size_t kDirectoryBytes = 16;
constexpr std::size_t kEntryBytes = 8;
constexpr std::size_t kDataEntryBytes = 16;

std::string upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool PeResources::fail(const std::string& text) {
  error_ = text;
  return false;
}

bool PeResources::read16(std::size_t at, std::uint16_t& v) const {
  // The first test keeps the subtraction from wrapping, and subtracting instead of adding to at
  // means a huge offset cannot overflow past the check.
  if (at > file_.size() || file_.size() - at < 2) return false;
  v = static_cast<std::uint16_t>(file_[at] | (file_[at + 1] << 8));
  return true;
}

bool PeResources::read32(std::size_t at, std::uint32_t& v) const {
  if (at > file_.size() || file_.size() - at < 4) return false;
  v = static_cast<std::uint32_t>(file_[at]) | (static_cast<std::uint32_t>(file_[at + 1]) << 8) |
      (static_cast<std::uint32_t>(file_[at + 2]) << 16) | (static_cast<std::uint32_t>(file_[at + 3]) << 24);
  return true;
}

bool PeResources::open(const std::string& path) {
  file_.clear();
  sections_.clear();
  error_.clear();
  // Opening at the end lets tellg give the size, which is checked before any memory is allocated
  // for it.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return fail("The file cannot be read.");
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxPeFileBytes) return fail("The file is too large.");
  file_.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(file_.data()), size)) return fail("The file cannot be read.");

  std::uint32_t peOffset = 0;
  if (file_.size() < 64 || file_[0] != 'M' || file_[1] != 'Z' || !read32(0x3C, peOffset)) {
    return fail("The file is no Windows executable.");
  }
  std::uint32_t signature = 0;
  if (!read32(peOffset, signature) || signature != 0x00004550) return fail("The file is no Windows executable.");
  const std::size_t coff = static_cast<std::size_t>(peOffset) + 4;
  std::uint16_t sectionCount = 0, optionalSize = 0, magic = 0;
  if (!read16(coff + 2, sectionCount) || !read16(coff + 16, optionalSize)) return fail("The file header is damaged.");
  const std::size_t optional = coff + 20;
  if (!read16(optional, magic) || (magic != 0x10B && magic != 0x20B)) return fail("The optional header is damaged.");
  // The data directories follow the fixed part of the optional header (96 bytes, 112 for PE32+).
  const std::size_t directories = optional + (magic == 0x20B ? 112 : 96);
  std::uint32_t directoryCount = 0, resourceRva = 0;
  // The resource directory is the third data directory, so at least 3 must exist, and its address
  // and size lie 2 * 8 = 16 bytes into the table.
  if (!read32(directories - 4, directoryCount) || directoryCount < 3 ||
      directories + 3 * 8 > optional + optionalSize || !read32(directories + 16, resourceRva) ||
      !read32(directories + 20, resourceSize_)) {
    return fail("The file has no resources.");
  }
  // The section headers, 40 bytes each, start where the optional header ends by its stated size,
  // not by its fixed part.
  const std::size_t table = optional + optionalSize;
  for (std::uint16_t i = 0; i < sectionCount; ++i) {
    const std::size_t at = table + std::size_t{i} * 40;
    Section s;
    if (!read32(at + 8, s.virtualSize) || !read32(at + 12, s.virtualAddress) || !read32(at + 16, s.rawSize) ||
        !read32(at + 20, s.rawOffset)) {
      return fail("The section table is damaged.");
    }
    sections_.push_back(s);
  }
  // This has to follow the section loop because fileOffset searches sections_. Once it succeeds,
  // the whole resource range lies inside the file, so a later check against resourceSize_ is
  // enough to make a read valid.
  if (resourceRva == 0 || resourceSize_ < kDirectoryBytes || !fileOffset(resourceRva, resourceSize_, resourceStart_)) {
    return fail("The file has no resources.");
  }
  return true;
}

bool PeResources::fileOffset(std::uint32_t rva, std::uint32_t size, std::size_t& offset) const {
  for (const Section& s : sections_) {
    if (rva < s.virtualAddress) continue;
    // With a section at address 0x3000 and raw offset 0x1200, rva 0x3010 gives 0x10 here and file
    // offset 0x1210. The sums are 64-bit so that large 32-bit fields cannot wrap.
    const std::uint64_t inSection = std::uint64_t{rva} - s.virtualAddress;
    // Compared with the raw size, since bytes beyond it exist only in the loaded image and not in
    // the file.
    if (inSection + size > s.rawSize) continue;
    const std::uint64_t at = std::uint64_t{s.rawOffset} + inSection;
    if (at + size > file_.size()) return false;
    offset = static_cast<std::size_t>(at);
    return true;
  }
  return false;
}

bool PeResources::entryName(std::uint32_t nameField, std::string& name) const {
  if (!(nameField & kHighBit)) {
    // Numeric identifiers take the same "#14" form that callers pass, so one string comparison
    // serves both kinds.
    name = "#" + std::to_string(nameField & 0xFFFF);
    return true;
  }
  // A counted UTF-16 string inside the resource section; names are compared as upper-case ASCII.
  const std::uint32_t at = nameField & ~kHighBit;
  std::uint16_t length = 0;
  if (at > resourceSize_ || !read16(resourceStart_ + at, length)) return false;
  if (std::uint64_t{at} + 2 + std::uint64_t{length} * 2 > resourceSize_) return false;
  name.clear();
  for (std::uint16_t i = 0; i < length; ++i) {
    std::uint16_t c = 0;
    read16(resourceStart_ + at + 2 + std::size_t{i} * 2, c);
    name += c < 0x80 ? static_cast<char>(c) : '?';
  }
  name = upper(name);
  return true;
}

bool PeResources::findEntry(std::uint32_t directory, const std::string& name, std::uint32_t& target) const {
  std::uint16_t named = 0, numbered = 0;
  if (std::uint64_t{directory} + kDirectoryBytes > resourceSize_) return false;
  if (!read16(resourceStart_ + directory + 12, named) || !read16(resourceStart_ + directory + 14, numbered)) return false;
  const std::uint32_t count = std::uint32_t{named} + numbered;
  // The whole entry table is checked once, so the reads in the loop need no test: 2 named and 3
  // numbered entries need 16 + 5 * 8 = 56 bytes.
  if (std::uint64_t{directory} + kDirectoryBytes + std::uint64_t{count} * kEntryBytes > resourceSize_) return false;
  const std::string wanted = upper(name);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = resourceStart_ + directory + kDirectoryBytes + std::size_t{i} * kEntryBytes;
    std::uint32_t nameField = 0, data = 0;
    read32(at, nameField);
    read32(at + 4, data);
    std::string entry;
    // An entry whose name cannot be read is skipped, not treated as a failure of the search. An
    // empty name accepts the first entry without looking at its name field.
    if (!name.empty() && (!entryName(nameField, entry) || entry != wanted)) continue;
    target = data;
    return true;
  }
  return false;
}

bool PeResources::find(std::uint16_t type, const std::string& name, std::vector<std::uint8_t>& bytes) const {
  if (file_.empty() || name.empty()) return false;
  // Three levels, each a subdirectory but the last: type, name, language (the first one).
  std::uint32_t typeDir = 0, nameDir = 0, dataEntry = 0;
  // The high bit must be set on the first two levels and clear on the third; a tree of another
  // depth is rejected. Masking it off leaves the offset of the next directory.
  if (!findEntry(0, "#" + std::to_string(type), typeDir) || !(typeDir & kHighBit)) return false;
  if (!findEntry(typeDir & ~kHighBit, name, nameDir) || !(nameDir & kHighBit)) return false;
  if (!findEntry(nameDir & ~kHighBit, "", dataEntry) || (dataEntry & kHighBit)) return false;
  if (std::uint64_t{dataEntry} + kDataEntryBytes > resourceSize_) return false;
  std::uint32_t rva = 0, size = 0;
  read32(resourceStart_ + dataEntry, rva);
  read32(resourceStart_ + dataEntry + 4, size);
  std::size_t at = 0;
  // The data entry holds an image address, not an offset into the resource directory, so it goes
  // through the sections. bytes is left untouched unless this succeeds.
  if (!fileOffset(rva, size, at)) return false;
  bytes.assign(file_.begin() + static_cast<std::ptrdiff_t>(at), file_.begin() + static_cast<std::ptrdiff_t>(at + size));
  return true;
}

}  // namespace zantro
