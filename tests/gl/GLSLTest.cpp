// Checks the GLSL shader and program wrappers against a live driver, from compiling and linking
// through uniforms to reading source files. Tests that need GL pass their body to RunOnWorker,
// while the file loading tests that never compile stay on the test thread. Failures surface as
// Error exceptions, which ErrorOf turns into text so that a test can compare the message or its
// prefix. The current program is shared by the tests on the worker, so a test that changes it sets
// it back to 0 before it ends.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "gl/GLWorkerSupport.h"
#include "gl/runtime/Errors.h"
#include "gl/shader/GLSL.h"

using namespace OGL_KRV6_AE;

namespace {

const char* const kGood = "void main() { gl_FragColor = vec4(1.0); }";
// The semicolon missing before the closing brace is what makes this source fail to compile.
const char* const kBroken = "void main() { gl_FragColor = vec4(1.0) }";

// Answers the text of the Error the work throws, or "no error".
template <class Work>
std::string ErrorOf(Work work) {
  // Only Error is caught; an exception of another type passes through to the caller instead of
  // being reported as text.
  try {
    work();
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

GLint AttachedCount(unsigned program) {
  // A query that GL rejects writes nothing, so an invalid program answers -1 and cannot be
  // mistaken for one with 0 shaders.
  GLint count = -1;
  glGetProgramiv(program, GL_ATTACHED_SHADERS, &count);
  return count;
}

// A file of the given bytes, removed at scope end.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes) {
    // mkstemp replaces the X characters in place, so the name must be a writable array, and mPath
    // is copied only after the call.
    char name[] = "/tmp/krv_glsl_XXXXXX";
    const int fd = mkstemp(name);
    mPath = name;
    if (fd >= 0) {
      std::size_t done = 0;
      while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from done. The length comes
        // from size(), which keeps zero bytes inside the content.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += std::size_t(n);
      }
      close(fd);
    }
  }
  ~TempFile() { std::remove(mPath.c_str()); }
  const char* Path() const { return mPath.c_str(); }

 private:
  std::string mPath;
};

}  // namespace

TEST(GLSL, ABrokenShaderThrowsOnAttachThenLinksIntoAFailedProgram) {
  gltest::RunOnWorker([] {
    GLSL::Shader broken(GL_FRAGMENT_SHADER, kBroken);
    GLSL::Program program;
    const std::string compile = ErrorOf([&] { program.Attach(broken); });
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this prefix. The size check below then requires some text of the driver after it.
    EXPECT_EQ(compile.rfind("GLSL Compile Error:\n", 0), 0u) << compile;
    EXPECT_GT(compile.size(), std::string("GLSL Compile Error:\n").size());
    // The program was made, but nothing is attached yet.
    ASSERT_NE(int(program), 0);
    EXPECT_EQ(AttachedCount(program), 0);
    // The failed shader object stays: the second attach compiles nothing and throws nothing.
    EXPECT_EQ(ErrorOf([&] { program.Attach(broken); }), "no error");
    EXPECT_EQ(AttachedCount(program), 1);
    // The attach left the program needing a link, so Apply links first, and the uncompiled shader
    // makes that link fail.
    const std::string link = ErrorOf([&] { program.Apply(); });
    EXPECT_EQ(link.rfind("GLSL Link Error:\n", 0), 0u) << link;
    // Needs-link is cleared: the next Apply makes the failed program current quietly.
    EXPECT_FALSE(program.NeedsLink());
    EXPECT_EQ(ErrorOf([&] { program.Apply(); }), "no error");
    glUseProgram(0);
  });
}

TEST(GLSL, AShaderCompilesOnceUntilFinalized) {
  gltest::RunOnWorker([] {
    GLSL::Shader shader(GL_FRAGMENT_SHADER, kGood);
    shader.Initialize();
    const unsigned first = shader.Name();
    ASSERT_NE(first, 0u);
    shader.Initialize();
    EXPECT_EQ(shader.Name(), first);
    EXPECT_EQ(int(shader), int(first));
    shader.Finalize();
    EXPECT_EQ(shader.Name(), 0u);
    EXPECT_EQ(shader.Source(), kGood);  // the source stays
    // Keep the old name alive so the driver cannot hand it out again.
    const GLuint holder = glCreateShader(GL_FRAGMENT_SHADER);
    // Name only reports, and was 0 after Finalize; the conversion to int compiles the kept source
    // again and gives a new shader object.
    const int second = shader;
    EXPECT_NE(second, 0);
    EXPECT_NE(unsigned(second), holder);
    GLint status = 0;
    glGetShaderiv(GLuint(second), GL_COMPILE_STATUS, &status);
    EXPECT_EQ(status, GL_TRUE);
    glDeleteShader(holder);
  });
}

TEST(GLSL, CurrentProgramRemembersOnlyItsOwnApply) {
  gltest::RunOnWorker([] {
    GLSL::Shader shader(GL_FRAGMENT_SHADER, kGood);
    GLSL::Program a, b;
    a.Attach(shader);
    b.Attach(shader);
    a.Link();
    b.Link();
    GLSL::CurrentProgram(unsigned(int(a))).Apply();
    EXPECT_EQ(GLSL::sCurrent, unsigned(int(a)));
    b.Apply();  // current in the driver, but not remembered
    EXPECT_TRUE(b.IsCurrent());
    EXPECT_FALSE(a.IsCurrent());
    EXPECT_EQ(GLSL::sCurrent, unsigned(int(a)));
    // Built without a name, it takes the remembered one in Retrieve. That is a, although b is
    // current in the driver, so Apply switches back to a.
    GLSL::CurrentProgram remembered;
    remembered.Retrieve();
    remembered.Apply();
    EXPECT_TRUE(a.IsCurrent());
    // Retrieve takes whatever the driver has current.
    GLSL::Program other;
    other.Retrieve();
    EXPECT_EQ(int(other), int(a));
    EXPECT_TRUE(other.IsCurrent());
    GLSL::CurrentProgram(0).Apply();
    EXPECT_FALSE(a.IsCurrent());
    // Retrieve took a name it does not own; forget it before the destructor.
    other.Retrieve();
  });
}

TEST(GLSL, DetachWithoutProgramThrowsNothingAndMakesNothing) {
  gltest::RunOnWorker([] {
    GLSL::Shader shader(GL_FRAGMENT_SHADER, kGood);
    GLSL::Program program;
    EXPECT_EQ(ErrorOf([&] { program.Detach(shader); }), "no error");
    EXPECT_EQ(int(program), 0);
    EXPECT_FALSE(program.NeedsLink());
    // glGetError hands out one flag per call, so it is called until none is left; a leftover error
    // would otherwise show up in a later test on the same context.
    while (glGetError() != GL_NO_ERROR) {
    }
  });
}

TEST(GLSL, UniformsFindTheirLocationOrSayWhy) {
  gltest::RunOnWorker([] {
    GLSL::Shader shader(GL_FRAGMENT_SHADER, "uniform float gain; void main() { gl_FragColor = vec4(gain); }");
    GLSL::Program program;
    GLSL::Uniform gain("gain", GL_FLOAT), missing("nothing_here", GL_FLOAT);
    EXPECT_EQ(ErrorOf([&] { gain.Attach(program); }), "No Program for Uniform Variable");
    program.Attach(shader);
    program.Link();
    gain.Attach(program);
    // The shader's output depends on gain; a linker may drop an unused uniform, and its location
    // would then be -1.
    EXPECT_NE(gain.location, -1);
    EXPECT_TRUE(gain.Validate());
    // Attaching an unknown name is no error by itself: the location stays -1 and only Validate
    // throws.
    missing.Attach(program);
    EXPECT_EQ(missing.location, -1);
    EXPECT_EQ(ErrorOf([&] { missing.Validate(); }), "No Location for Uniform Variable");
  });
}

TEST(GLSL, LoadFileReplacesTheSourceUpToTheFirstZero) {
  GLSL::Shader shader(GL_FRAGMENT_SHADER, "original");
  struct Case {
    std::string bytes;
    bool answer;
    std::string source;  // after the load
  };
  // The cases share one shader, so their order matters: "abc" follows a longer text to show that
  // no old characters remain. Contents with a zero byte need the length constructor, as a plain
  // literal would end at the zero.
  const Case cases[] = {
      {"0123456789", true, "0123456789"},
      {"abc", true, "abc"},  // a shorter file leaves only its bytes
      {std::string("ab\0cd", 5), true, "ab"},
      {std::string("\0xyz", 4), true, ""},
      {"", false, ""},  // empty: false, source unchanged (still "")
  };
  for (const Case& c : cases) {
    TempFile file(c.bytes);
    EXPECT_EQ(shader.LoadFile(file.Path()), c.answer) << c.bytes.size();
    EXPECT_EQ(shader.Source(), c.source);
  }
  // The loop ended with an empty source, which cannot show whether a failed load changes it, so a
  // visible text is loaded first.
  TempFile text("kept");
  ASSERT_TRUE(shader.LoadFile(text.Path()));
  TempFile empty("");
  EXPECT_FALSE(shader.LoadFile(empty.Path()));
  EXPECT_EQ(shader.Source(), "kept");
  EXPECT_FALSE(shader.LoadFile("/nonexistent/dir/shader.glsl"));
  EXPECT_EQ(shader.Source(), "kept");
  EXPECT_FALSE(shader.LoadFile(nullptr));
}

TEST(GLSL, LoadFileOfTheLargestSizeWithoutZeroReadsNoFurther) {
  // The whole limit is read, and a longer file is cut at it.
  const std::string full(GLSL::kMaxShaderFileBytes, 'x');
  {
    TempFile file(full);
    GLSL::Shader shader(GL_FRAGMENT_SHADER, "");
    ASSERT_TRUE(shader.LoadFile(file.Path()));
    EXPECT_EQ(shader.Source().size(), GLSL::kMaxShaderFileBytes);
  }
  TempFile longer(full + "tail");
  GLSL::Shader shader(GL_FRAGMENT_SHADER, "");
  ASSERT_TRUE(shader.LoadFile(longer.Path()));
  EXPECT_EQ(shader.Source().size(), GLSL::kMaxShaderFileBytes);
  // Had the cut come any later, the last character would be from "tail" and not an 'x'.
  EXPECT_EQ(shader.Source().back(), 'x');
}

TEST(GLSL, LoadFileDoesNotRecompileALiveShader) {
  gltest::RunOnWorker([] {
    GLSL::Shader shader(GL_FRAGMENT_SHADER, kGood);
    shader.Initialize();
    const unsigned name = shader.Name();
    TempFile file(kBroken);
    ASSERT_TRUE(shader.LoadFile(file.Path()));
    EXPECT_EQ(shader.Name(), name);
    // The shader still has its name, so Initialize compiles nothing and the broken text goes
    // unnoticed. Only after Finalize is the new source compiled, and then it throws.
    EXPECT_EQ(ErrorOf([&] { shader.Initialize(); }), "no error");
    shader.Finalize();
    EXPECT_EQ(ErrorOf([&] { shader.Initialize(); }).rfind("GLSL Compile Error:\n", 0), 0u);
  });
}
