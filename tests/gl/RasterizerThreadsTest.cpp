// The image operations read back the same bytes whatever number of rasterizer threads Mesa's
// software renderer runs: the test renders a set of operations in two child processes of
// itself, started with LP_NUM_THREADS 1 and 16 (set before their GL context is made), and
// compares the bytes they wrote.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gl/GLPixelImage.h"
#include "gl/draw/BlendOp.h"
#include "gl/draw/Convolution.h"
#include "gl/draw/Formats.h"
#include "gl/draw/ImageOperations.h"
#include "gl/draw/ImageTransform.h"
#include "gl/runtime/Shared.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

using namespace OGL_KRV6_AE;

namespace {

using gltest::PixelImage;
constexpr long kRGBA = PixelFormatCode("RGBA");
// Its presence turns the test into the child's role, and its value is the path of the file to
// write.
constexpr const char* kDumpVariable = "KRV_GL_READBACK_DUMP";

// Four 32-bit floats a pixel with white at 1, rows stored from the bottom up.
std::unique_ptr<PixelImage> Float(long w, long h) { return std::make_unique<PixelImage>(w, h, 128, kRGBA, 1, true); }

std::unique_ptr<PixelImage> Random(long w, long h, unsigned seed) {
  auto image = Float(w, h);
  // A fixed seed gives both children the same input, as they run the same binary; a different seed
  // for each image keeps front and back apart.
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0, 1);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) image->At<float>(x, y, c) = unit(random);
  return image;
}

// Every operation's output, appended to the file; a failed operation fails the child.
void RenderAll(const char* path) {
  std::ofstream file(path, std::ios::binary);
  // The pixels are written one after another with no header, so a byte offset means the same
  // operation in both files only while the order of calls is fixed.
  auto keep = [&](const PixelImage& image) {
    EXPECT_TRUE(Shared::LastRequestSucceeded());
    file.write(reinterpret_cast<const char*>(image.mPixels.data()), std::streamsize(image.mPixels.size()));
  };
  const long w = 260, h = 130;
  auto front = Random(w, h, 1), back = Random(w, h, 2);
  for (int mode = 0; mode <= 49; ++mode) {
    // A new image for each mode, so no output can carry over from the mode before.
    auto out = Float(w, h);
    ApplyModeTheaded(front.get(), back.get(), nullptr, out.get(), PixelApplyMode(mode), 0.5f);
    keep(*out);
  }
  {
    // Integer outputs add a rounding step: 8 bits with white at 255 and 16 bits with white at
    // 32768.
    PixelImage bytes(w, h, 32, 32, 255, true), words(w, h, 64, 32, 32768, true);
    Copy(front.get(), &bytes);
    keep(bytes);
    Copy(front.get(), &words);
    keep(words);
    // 260 x 130 to 397 x 211 is an uneven scale, about 1.53 by 1.62, so most samples fall between
    // pixels.
    auto larger = Float(397, 211);
    Resize(front.get(), larger.get());
    keep(*larger);
    auto fitted = Float(200, 200);
    FitInto(front.get(), fitted.get());
    keep(*fitted);
    auto premultiplied = Float(w, h);
    Premultiply(front.get(), premultiplied.get());
    keep(*premultiplied);
    auto composite = Float(w, h);
    Composite(front.get(), back.get(), nullptr, composite.get(), 0.7f, BlendOp::Screen);
    keep(*composite);
    auto turned = Float(w, h);
    // (130, 65) is the middle of the 260 x 130 image.
    Transform(front.get(), back.get(), nullptr, turned.get(), kApplyNormal, p3f(130, 65, 0), p3f(0.7f, 1.3f, 1),
              p3f(0, 0, 33), XYZ, TransformInterpolationFilterType(2), TransformDecimationFilterType(1));
    keep(*turned);
  }
  // Convolutions and blurred layers across a tile border.
  const long cw = 2100, ch = 90;
  auto wide = Random(cw, ch, 3), wideBack = Random(cw, ch, 4);
  auto blurred = Float(cw, ch);
  Blur(wide.get(), blurred.get(), 9, 5, 1.0f / 3);
  keep(*blurred);
  // The output image is used again, which is fine because keep has already written the earlier
  // result.
  BoxBlur(wide.get(), blurred.get(), 4.5f, 3);
  keep(*blurred);
  // The count of 2 passed below covers layers and blurs alike, so the two arrays must stay equally
  // long.
  const XIImage* layers[] = {wide.get(), wideBack.get()};
  const p2f blurs[] = {p2f(5, 3), p2f(0.5f, 7)};
  CompositeBlurredImages(layers, wideBack.get(), blurred.get(), blurs, 2, BlendOp::Composite, true);
  keep(*blurred);
}

// This program again, with only this test, under the given rasterizer thread count.
bool RunChild(const char* threads, const std::string& dump) {
  // Copies the environment without the two variables set below. Leaving an inherited
  // LP_NUM_THREADS in would give the child two entries of that name, and which one counts is not
  // defined. The 15 is the length of the prefix with its equals sign.
  std::vector<std::string> variables;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "LP_NUM_THREADS=", 15) != 0 && std::strncmp(*e, kDumpVariable, std::strlen(kDumpVariable)) != 0)
      variables.emplace_back(*e);
  variables.push_back(std::string("LP_NUM_THREADS=") + threads);
  variables.push_back(std::string(kDumpVariable) + "=" + dump);
  std::vector<char*> env;
  // Takes pointers into the strings, so variables must not grow after this.
  for (std::string& v : variables) env.push_back(v.data());
  env.push_back(nullptr);
  // On Linux this names the running binary whatever the working directory is.
  std::string program = "/proc/self/exe";
  // The full name of the running test keeps the child from running the others.
  std::string filter = std::string("--gtest_filter=") + testing::UnitTest::GetInstance()->current_test_suite()->name() +
                       "." + testing::UnitTest::GetInstance()->current_test_info()->name();
  char* argv[] = {program.data(), filter.data(), nullptr};
  pid_t child = 0;
  // posix_spawn returns an error number, not -1, so anything but 0 is a failure.
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, env.data()) != 0) return false;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  // A child killed by a signal, such as a crash in the driver, counts as failed as well.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<char> ReadAll(const std::string& path) {
  // A file that cannot be opened gives an empty vector, which the test catches with its check for
  // emptiness.
  std::ifstream file(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(GLRasterizerThreads, OneAndSixteenThreadsReadBackTheSameBytes) {
  // Has to come before anything else: a child that went on would start children of its own.
  if (const char* dump = std::getenv(kDumpVariable)) {
    RenderAll(dump);
    return;
  }
  // The process id keeps runs that share the temporary directory apart.
  const std::string base = testing::TempDir() + "krv_gl_threads_" + std::to_string(getpid());
  const std::string one = base + "_1", sixteen = base + "_16";
  ASSERT_TRUE(RunChild("1", one));
  ASSERT_TRUE(RunChild("16", sixteen));
  const std::vector<char> a = ReadAll(one), b = ReadAll(sixteen);
  // Removed before the comparison, so differing output leaves no files behind.
  std::remove(one.c_str());
  std::remove(sixteen.c_str());
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  // Counts every difference but notes only the first position, since differing is 0 just once
  // before its increment.
  std::size_t differing = 0, first = a.size();
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && differing++ == 0) first = i;
  EXPECT_EQ(differing, 0u) << "first differing byte at " << first;
}
