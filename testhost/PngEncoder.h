// PNG files a person can open, from 8-bit RGBA rows (stored deflate blocks: no compression
// library needed). Header-only so image tests of every depth and the test host share it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testhost::png {

inline uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

inline void Chunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
  Put32(file, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  file.insert(file.end(), body.begin(), body.end());
  Put32(file, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

// The file bytes of a w x h picture; rgba holds w * h * 4 bytes, top row first.
inline std::vector<uint8_t> EncodeRgba(uint32_t w, uint32_t h, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> raw;
  raw.reserve((size_t{w} * 4 + 1) * h);
  for (uint32_t y = 0; y < h; ++y) {
    raw.push_back(0);
    const auto row = rgba.begin() + static_cast<long>(size_t{y} * w * 4);
    raw.insert(raw.end(), row, row + static_cast<long>(size_t{w} * 4));
  }
  std::vector<uint8_t> z{0x78, 0x01};
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  for (size_t pos = 0; pos < raw.size() || pos == 0;) {
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    z.push_back(pos + n >= raw.size() ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
    pos += n;
    if (n == 0) break;
  }
  Put32(z, (b << 16) | a);
  std::vector<uint8_t> file{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> header;
  Put32(header, w);
  Put32(header, h);
  header.insert(header.end(), {8, 6, 0, 0, 0});
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", z);
  Chunk(file, "IEND", {});
  return file;
}

// The snapshots folder beside the running test program.
inline std::filesystem::path SnapshotFolder() {
  std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "snapshots";
  std::filesystem::create_directories(dir);
  return dir;
}

// Writes NAME.png into the snapshots folder and answers its path.
inline std::filesystem::path WriteSnapshot(const std::string& name, uint32_t w, uint32_t h,
                                           const std::vector<uint8_t>& rgba) {
  const std::vector<uint8_t> file = EncodeRgba(w, h, rgba);
  const std::filesystem::path path = SnapshotFolder() / (name + ".png");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
  return path;
}

// build/golden, where pictures for a person to look at go; test programs live in
// build/tests/<label>.
inline std::filesystem::path GoldenFolder() {
  std::filesystem::path dir =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "golden";
  std::filesystem::create_directories(dir);
  return dir;
}

// Writes NAME.png into the golden folder and answers its path.
inline std::filesystem::path WriteGolden(const std::string& name, uint32_t w, uint32_t h,
                                         const std::vector<uint8_t>& rgba) {
  const std::vector<uint8_t> file = EncodeRgba(w, h, rgba);
  const std::filesystem::path path = GoldenFolder() / (name + ".png");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
  return path;
}

}  // namespace testhost::png
