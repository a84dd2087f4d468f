#pragma once
// The resources of a Windows executable or library (a PE file), read from the file without Windows:
// the resource directory's three levels (type, name, language) down to each resource's bytes. Every
// offset and count is checked against the file; a damaged file is an error, never a read outside it.
#include <cstdint>
#include <string>
#include <vector>

namespace zantro {

// Resource types the icon reader asks for.
inline constexpr std::uint16_t kResourceTypeIcon = 3;
inline constexpr std::uint16_t kResourceTypeGroupIcon = 14;
// Largest executable that is read.
inline constexpr std::size_t kMaxPeFileBytes = std::size_t{256} * 1024 * 1024;

class PeResources {
 public:
  // Reads the file and finds its resource directory; false with error() when it is no PE file, is
  // damaged or has no resources.
  bool open(const std::string& path);
  // The bytes of the resource of that type and name: "#" followed by a number names a numeric
  // identifier, any other text a name (letter case ignored). The first language wins. False when there
  // is no such resource or its data lies outside the file.
  bool find(std::uint16_t type, const std::string& name, std::vector<std::uint8_t>& bytes) const;
  const std::string& error() const { return error_; }

 private:
  struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t virtualSize = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
  };
  bool fail(const std::string& text);
  // File offset of an address of the loaded image, checked to hold `size` bytes; false when outside.
  bool fileOffset(std::uint32_t rva, std::uint32_t size, std::size_t& offset) const;
  // The entry of a directory (at an offset inside the resource section) that matches the name; the
  // first entry when name is empty. Answers its OffsetToData field.
  bool findEntry(std::uint32_t directory, const std::string& name, std::uint32_t& target) const;
  bool entryName(std::uint32_t nameField, std::string& name) const;
  bool read16(std::size_t at, std::uint16_t& v) const;
  bool read32(std::size_t at, std::uint32_t& v) const;

  std::vector<std::uint8_t> file_;
  std::vector<Section> sections_;
  std::size_t resourceStart_ = 0;  // file offset of the resource directory
  std::uint32_t resourceSize_ = 0;
  std::string error_;
};

}  // namespace zantro
