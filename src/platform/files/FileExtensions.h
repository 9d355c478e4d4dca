#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// A set of file type codes, as the open panel offers them.
class FileExtensions {
 public:
  FileExtensions() = default;
  FileExtensions(std::initializer_list<uint32_t> codes) : mCodes(codes) {}

  // The still-image types this system can decode (the stand-in for the installed graphics
  // importers). Returns 0.
  int32_t FindAllGIComponents();

  int16_t GetCount() const { return static_cast<int16_t>(mCodes.size()); }
  uint32_t GetCode(int16_t index) const { return mCodes.at(static_cast<size_t>(index)); }
  bool Contains(uint32_t code) const;

  static const FileExtensions Images;
  static const FileExtensions Audio;

 private:
  std::vector<uint32_t> mCodes;
};

constexpr uint32_t MakeFourCharCode(const char (&code)[5]) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(code[3]));
}
