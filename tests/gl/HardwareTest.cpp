/*
 * Checks what is derived from the driver's strings: card, vendor and driver names, card series,
 * supported features and the information text. Some tests ask the real driver and expect llvmpipe;
 * the others feed made-up strings through FedStrings and look at the rules alone. A feed is in
 * force for the whole process while its object lives, so each one sits in its own block and ends
 * before the next begins.
 */
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "compat/gl/SystemVersion.h"
#include "gl/GLDriverStrings.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/Hardware.h"

using namespace OGL_KRV6_AE;

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops the line ends and gives no extra entry for a final one, so "a\nb\n" makes two
  // lines, while empty lines in between are kept.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

using gltest::FedStrings;

// FedStrings cannot be copied and its callback holds this, so the result is built directly in the
// caller's variable. The caller must name it: an unnamed one would end at once and bring the
// driver's strings back.
FedStrings Renderer(const std::string& renderer, const std::string& version = "2.1 NVIDIA-1.6.36") {
  return FedStrings({{GL_RENDERER, renderer}, {GL_VERSION, version}, {GL_VENDOR, "Vendor"},
                     {GL_EXTENSIONS, "GL_ARB_depth_texture GL_ARB_texture_float_extra"}});
}

}  // namespace

TEST(GLHardware, ThisMachinesRenderer) {
  EXPECT_EQ(GetCard().rfind("llvmpipe", 0), 0u) << GetCard();
  EXPECT_FALSE(IsATI());
  EXPECT_FALSE(IsMacATI());
  EXPECT_FALSE(IsQuadro());
  EXPECT_FALSE(IsBasicQuadro());
  EXPECT_TRUE(IsLumaSupported());
  EXPECT_NE(GetVersion(), "Unknown");
  EXPECT_NE(GetVendor(), "Unknown");
  // The driver is whatever follows the first space of the version string.
  EXPECT_EQ(GetDriver(), GetVersion().substr(GetVersion().find(' ') + 1));
  EXPECT_NE(GetCardSeries(), 0);  // the LLVM version in the renderer string
  EXPECT_EQ(GetCardMemorySize(), 134217728);
  for (const char* name : {"GL_EXT_framebuffer_object", "GL_EXT_framebuffer_blit", "GL_EXT_framebuffer_multisample",
                           "GL_ARB_texture_rectangle", "GL_ARB_texture_float", "GL_ARB_half_float_pixel",
                           "GL_ARB_depth_texture"})
    EXPECT_TRUE(IsExtensionSupported(name)) << name;
  EXPECT_TRUE(IsExtensionSupported("GL_EXT_framebuffer"));  // a prefix counts
  EXPECT_FALSE(IsExtensionSupported("GL_KRV_nothing"));
  EXPECT_FALSE(IsExtensionSupported(nullptr));
  EXPECT_TRUE(IsFrameBufferSupported());
  EXPECT_TRUE(IsHalfFloatSupported());
  EXPECT_TRUE(IsFloatSupported());
  EXPECT_TRUE(IsDepthTextureSupported());
  EXPECT_TRUE(IsShortSupported());
  EXPECT_TRUE(IsCard("llvmpipe"));
  EXPECT_FALSE(IsCard("LLVMPIPE"));
}

TEST(GLHardware, InformationText) {
  GLint maxSize = 0;
  // maxSize is captured by reference and read right after the call, so the work must be finished
  // when RunOnWorker returns.
  gltest::RunOnWorker([&maxSize] { glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize); });
  const std::string text = HardwareInfoString();
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 7u) << text;
  EXPECT_EQ(lines[0], "Graphics Card:     " + GetCard());
  EXPECT_EQ(lines[1], "OpenGL Version:    " + GetVersion());
  EXPECT_EQ(lines[2], "Driver Version:    " + GetDriver());
  EXPECT_EQ(lines[3], "Texture Rectangle: 1");
  // The 134217728 bytes of GetCardMemorySize are 128 x 1024 x 1024.
  EXPECT_EQ(lines[4], "Texture Memory:    128 MB");
  EXPECT_EQ(lines[5], "Texture Dimension: " + std::to_string(maxSize) + " x " + std::to_string(maxSize));
  // The code packs four numbers of 4 bits each, the highest first, so 0x610F prints as 6.1.0.15.
  const unsigned v = krvgl::SystemVersionCode();
  EXPECT_EQ(lines[6], "Mac OS Version:    " + std::to_string(v >> 12 & 15) + "." + std::to_string(v >> 8 & 15) + "." +
                          std::to_string(v >> 4 & 15) + "." + std::to_string(v & 15));
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(HardwareInfoString(), text);
}

TEST(GLHardware, SystemVersionDigits) {
  // Each number takes one hex digit and stops at 15: the 18 becomes F, as does the 15 in "5.15".
  // Numbers not given count as 0.
  EXPECT_EQ(krvgl::SystemVersionCodeOf("6.1.0-18-amd64"), 0x610Fu);
  EXPECT_EQ(krvgl::SystemVersionCodeOf("1.0.6.8"), 0x1068u);
  EXPECT_EQ(krvgl::SystemVersionCodeOf("5.15"), 0x5F00u);
  EXPECT_EQ(krvgl::SystemVersionCodeOf("99999999999999999999.2"), 0xF200u);
  EXPECT_EQ(krvgl::SystemVersionCodeOf(""), 0u);
  EXPECT_EQ(krvgl::SystemVersionCodeOf(nullptr), 0u);
}

TEST(GLHardware, CardRulesOnRendererStrings) {
  {
    const auto fed = Renderer("NVIDIA GeForce 8800 GT OpenGL Engine");
    EXPECT_EQ(GetCardSeries(), 8800);
    EXPECT_FALSE(IsQuadro());
    EXPECT_FALSE(IsATI());
    EXPECT_EQ(GetDriver(), "NVIDIA-1.6.36");
    EXPECT_TRUE(IsDepthTextureSupported());
    // A plain substring test: the start of a longer name counts.
    EXPECT_TRUE(IsFloatSupported());
    EXPECT_FALSE(IsHalfFloatSupported());
    EXPECT_FALSE(IsFrameBufferSupported());
  }
  {
    const auto fed = Renderer("ATI Radeon HD 4870 OpenGL Engine");
    EXPECT_EQ(GetCardSeries(), 4870);
    EXPECT_TRUE(IsATI());
    EXPECT_TRUE(IsMacATI());
    // The fed extension list does name GL_ARB_depth_texture, so the refusal comes from the card
    // and not from the list.
    EXPECT_FALSE(IsDepthTextureSupported());
    EXPECT_FALSE(IsLumaSupported());
  }
  {
    // The ATI rule goes by the name in the string, so a Radeon under the AMD name does not count.
    // The letter after the digits does not disturb the series.
    const auto fed = Renderer("AMD Radeon HD 6750M");
    EXPECT_FALSE(IsATI());
    EXPECT_EQ(GetCardSeries(), 6750);
  }
  {
    const auto fed = Renderer("NVIDIA Quadro FX 4500");
    EXPECT_TRUE(IsQuadro());
    EXPECT_TRUE(IsBasicQuadro());
  }
  {
    const auto fed = Renderer("NVIDIA Quadro FX 5600");
    EXPECT_TRUE(IsQuadro());
    EXPECT_FALSE(IsBasicQuadro());
  }
  {
    // The same number as the basic Quadro above: a low series is not enough without the Quadro
    // name.
    const auto fed = Renderer("NVIDIA GeForce 4500");
    EXPECT_FALSE(IsBasicQuadro());
  }
  {
    // A long run of digits saturates instead of overflowing.
    const auto fed = Renderer("Card 99999999999999999999999", "2.1");
    // The largest 32-bit int.
    EXPECT_EQ(GetCardSeries(), 2147483647);
    // A version without a space has no driver part, which gives an empty text; "Unknown" is kept
    // for a missing version string.
    EXPECT_EQ(GetDriver(), "");
  }
  {
    const auto fed = Renderer("No digits", " lead");
    EXPECT_EQ(GetCardSeries(), 0);
    EXPECT_EQ(GetDriver(), "lead");
  }
  {
    // With an empty map each lookup answers null, as if the driver gave no strings. Features that
    // need an extension are then off, while luma stays on because only the card name can rule it
    // out.
    const auto fed = FedStrings({});
    EXPECT_EQ(GetCard(), "Unknown");
    EXPECT_EQ(GetDriver(), "Unknown");
    EXPECT_EQ(GetCardSeries(), 0);
    EXPECT_FALSE(IsFrameBufferSupported());
    EXPECT_TRUE(IsLumaSupported());
  }
  {
    const std::string longName(3000, 'n');
    const auto fed = Renderer(longName);
    // The card name is cut at 1023 characters.
    EXPECT_EQ(GetCard(), std::string(1023, 'n'));
  }
}

TEST(GLHardware, TheNoticeFollowsTheCaseSensitiveCardName) {
  {
    const auto fed = Renderer("NVIDIA geforce2 MX");
    const std::string text = HardwareInfoString();
    // The notice must be the very end of the text, so the tail of the same length is compared.
    const std::string notice = std::string("\n\n") + INITIAL_LAUNCH_INFO_1 + "\n";
    ASSERT_GE(text.size(), notice.size());
    EXPECT_EQ(text.substr(text.size() - notice.size()), notice);
    EXPECT_EQ(text.find(INITIAL_LAUNCH_INFO_2), std::string::npos);
  }
  {
    const auto fed = Renderer("NVIDIA GeForce2 MX");
    // Seven lines are the plain text without a notice: the capitals in GeForce2 keep it from
    // matching.
    EXPECT_EQ(Lines(HardwareInfoString()).size(), 7u);
  }
}
