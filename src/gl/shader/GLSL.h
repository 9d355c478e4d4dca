#pragma once

#include <cstdint>
#include <string>

#include "gl/GLExport.h"
#include "gl/runtime/Resource.h"

// Thin wrappers over GLSL shader and program objects. The GL objects are made lazily on the
// GL worker; failed compiles and links throw Error with the driver's log.
namespace OGL_KRV6_AE::GLSL {

// The program last made current through CurrentProgram::Apply.
KRV_GL_EXPORT extern std::uint32_t sCurrent;

// Longest file LoadFile reads.
inline constexpr std::size_t kMaxShaderFileBytes = 134217728;

class KRV_GL_EXPORT Shader : public Resource {
 public:
  Shader(unsigned int type, const char* source);
  ~Shader() override;

  // Compiles when there is no GL object yet.
  void Initialize() const;
  operator int() const;
  // Throws the compile error when the compile status is false.
  void CheckStatus() const;
  // Replaces the source with the file's text up to its first zero byte (at most
  // kMaxShaderFileBytes). False, source unchanged, for a file that cannot be opened or is
  // empty. A shader already compiled keeps its GL object until Finalize.
  bool LoadFile(const char* path);

  void Finalize() override;
  void Dump() override {}

  unsigned int Type() const { return mType; }
  const std::string& Source() const { return mSource; }
  unsigned int Name() const { return mShader; }

 private:
  unsigned int mType;
  std::string mSource;
  mutable unsigned int mShader = 0;
  mutable std::string mLastError;
};

// A program name that can be made current and remembered in sCurrent.
class KRV_GL_EXPORT CurrentProgram {
 public:
  explicit CurrentProgram(unsigned int program = 0) : mProgram(program) {}
  // Takes sCurrent; the driver is not asked.
  void Retrieve();
  void Apply() const;

 protected:
  mutable unsigned int mProgram;
};

class KRV_GL_EXPORT Program : public Resource, public CurrentProgram {
 public:
  Program() = default;
  ~Program() override;

  // Creates the GL program when there is none (arming a link); answers the name.
  unsigned int Initialize() const;
  void Attach(const Shader& shader);
  // Detaches from the current name; nothing is created and nothing thrown for name 0.
  void Detach(const Shader& shader);
  void Link() const;
  // Makes the program current, linking first when needed. sCurrent is left alone.
  void Apply() const;
  void CheckStatus() const;
  // Takes the driver's current program.
  void Retrieve();
  bool IsCurrent() const;
  operator int() const { return static_cast<int>(mProgram); }
  bool NeedsLink() const { return mNeedsLink; }
  static void UseProgram(int program);

  void Finalize() override;
  void Dump() override {}

 private:
  mutable bool mNeedsLink = false;
  mutable std::string mLastError;
};

// One uniform of a linked program; the location is a cache filled by Attach.
class KRV_GL_EXPORT Uniform {
 public:
  Uniform(const char* name, unsigned int type) : name(name), type(type) {}

  // Throws "No Program for Uniform Variable" for a program without GL object.
  void Attach(const Program& program) const;
  // True with a location; otherwise throws "No Location for Uniform Variable".
  bool Validate() const;

  std::string name;
  std::uint32_t type;
  mutable std::int32_t location = -1;
};

}  // namespace OGL_KRV6_AE::GLSL
