// Any bytes as a shader file: written to a temporary file and loaded with GLSL::Shader::LoadFile.
// The source must equal the bytes up to the first zero byte; an empty file leaves the source
// as it was. Nothing is compiled: the driver's compiler is not this project's code.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gl/shader/GLSL.h"

namespace {

const char* const kBefore = "void main() {}";

// One temporary file for the process, rewritten for every input.
const std::string& FilePath() {
  static const std::string path = [] {
    char name[] = "/tmp/krv_shader_fuzz_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  return path;
}

bool Write(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(FilePath().c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!Write(data, size)) return 0;
  OGL_KRV6_AE::GLSL::Shader shader(0x8B30, kBefore);
  const bool loaded = shader.LoadFile(FilePath().c_str());
  if (size == 0) {
    Check(!loaded);
    Check(shader.Source() == kBefore);
  } else {
    const void* zero = std::memchr(data, 0, size);
    const std::size_t length = zero != nullptr ? std::size_t(static_cast<const std::uint8_t*>(zero) - data) : size;
    Check(loaded);
    Check(shader.Source().size() == std::min(length, OGL_KRV6_AE::GLSL::kMaxShaderFileBytes));
    Check(std::memcmp(shader.Source().data(), data, shader.Source().size()) == 0);
  }
  // A file that cannot be opened leaves the source as it is.
  const std::string kept = shader.Source();
  Check(!shader.LoadFile("/nonexistent/krv/shader.glsl"));
  Check(shader.Source() == kept);
  return 0;
}
