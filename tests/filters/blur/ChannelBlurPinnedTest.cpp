/*
 * Renders a fixed 8 x 3 image through the blur in the integer builds and compares its middle row
 * with stored levels, exactly. A table gives each case its kind, amounts and expected row; the
 * straight cases are also held to the brute-force model. The stored numbers follow from the
 * fixture's formula, so changing that formula makes the lists stale.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ChannelBlurTestSupport.h"

// The integer builds' exact levels on a small fixture, premultiplied, one kind per channel
// amount pattern: what their channel buffers store between passes, rounded at each pass. The
// pinned levels also lie within the model's tolerance.
namespace {

using namespace channelblurtest;

// Remainders of 97 run from 0 to 96, so dividing by 96 can span zero to full scale: row 1, pixel 0
// has red 101 % 97 = 4, and 4/96 of 255 rounds to 11. Alpha's remainders here stay within 1 to 94,
// so no pixel starts fully transparent or opaque.
PixWorld Fixture() {
  PixWorld image(8, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x)
      for (int c = 0; c < 4; ++c) Sample(image.Line(y).pixels[x], c) = Level(double((x * 37 + y * 101 + c * 53) % 97) / 96.0);
  return image;
}

struct Pinned {
  int kind;
  std::array<float, 8> amount;
  bool premultiply;
  std::vector<int> levels;  // row 1: red, green, blue, alpha of each pixel
};

// The middle of three rows, so vertical passes mix in a real neighbour from each side.
std::vector<int> Row1(const PixWorld& image) {
  std::vector<int> out;
  for (int x = 0; x < image.GetWidth(); ++x)
    for (int c = 0; c < 4; ++c) out.push_back(int(Sample(image.Line(1).pixels[x], c)));
  return out;
}

TEST(ChannelBlurPinned, IntegerLevels) {
  // GTEST_SKIP returns from the test, but the code after it must still compile in the float build.
  if constexpr (!kInteger) GTEST_SKIP() << "the float build is held to the model within 1e-5";
  const PixWorld source = Fixture();
  // Any other integer depth takes the second list, which fits a white of 32768: blue of pixel 2
  // has remainder 87, and 87/96 of 32768 is the 29696 in the box case.
  constexpr bool kEight = kWhite == 255.0;
  const Pinned cases[] = {
      {kBlurBox, {1.7f, 0.6f, 3.0f, 3.0f, 0.0f, 2.2f, 0.9f, 0.0f}, false,
       kEight ? std::vector<int>{54, 140, 35, 129, 97, 140, 133, 89, 115, 123, 231, 115, 140, 123, 72, 139, 146, 130, 170, 127, 152, 123, 11, 152, 170, 105, 109, 176, 160, 105, 207, 136}
              : std::vector<int>{6843, 18060, 4437, 16663, 12452, 18058, 17066, 11530, 14756, 15727, 29696, 14677, 18012, 15707, 9216, 17825, 18773, 16703, 21845, 16309, 19535, 15843, 1365, 19456, 21839, 13513, 13995, 22603, 20568, 13509, 26624, 17470}},
      {kBlurFast, {2.5f, 2.5f, 0.4f, 6.0f, 9.0f, 0.0f, 1.2f, 1.2f}, false,
       kEight ? std::vector<int>{68, 148, 99, 122, 92, 135, 104, 104, 114, 116, 111, 115, 133, 143, 117, 132, 146, 76, 125, 130, 154, 128, 131, 132, 159, 178, 138, 132, 158, 96, 143, 119}
              : std::vector<int>{8828, 19145, 12727, 15602, 11840, 17384, 13398, 13325, 14646, 14875, 14188, 14702, 17025, 18455, 15072, 16861, 18675, 9745, 15989, 16555, 19784, 16384, 16873, 16844, 20353, 22883, 17663, 16968, 20227, 12326, 18334, 15268}},
      {kBlurGaussian, {1.5f, 1.5f, 4.0f, 0.5f, 0.0f, 7.0f, 2.0f, 2.0f}, false,
       kEight ? std::vector<int>{31, 164, 35, 131, 106, 159, 133, 85, 157, 147, 231, 114, 96, 134, 72, 144, 146, 125, 170, 117, 194, 123, 11, 135, 132, 121, 109, 146, 165, 115, 207, 115}
              : std::vector<int>{4068, 21192, 4437, 16944, 13731, 20539, 17066, 11070, 20388, 18930, 29696, 14677, 12378, 17310, 9216, 18681, 18773, 16200, 21845, 15178, 25167, 15857, 1365, 17479, 16994, 15499, 13995, 18929, 21274, 14822, 26624, 14939}},
      {kBlurGaussian, {2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 3.0f, 1.0f}, true,
       kEight ? std::vector<int>{25, 145, 48, 123, 68, 123, 89, 112, 107, 137, 131, 117, 108, 153, 116, 128, 125, 136, 75, 133, 147, 138, 63, 142, 137, 146, 91, 145, 125, 123, 130, 133}
              : std::vector<int>{3283, 18758, 6329, 15900, 8970, 15941, 11744, 14375, 13978, 17790, 16988, 14982, 14097, 19683, 15005, 16485, 16234, 17464, 9849, 17290, 18959, 17861, 8365, 18438, 17664, 18693, 11915, 18783, 16098, 15779, 16627, 17349}},
  };
  RenderHost host;
  for (const Pinned& p : cases) {
    Settings s;
    s.kind = p.kind;
    s.amount = p.amount;
    s.premultiply = p.premultiply;
    const PixWorld out = Render(host, source, s);
    EXPECT_EQ(Row1(out), p.levels) << "kind " << p.kind << (p.premultiply ? ", premultiplied" : "");
    // The premultiplied case rests on its pinned row alone, because the model premultiplies in
    // float without rounding to levels.
    if (!p.premultiply) ExpectMatches(out, Reference(PlanesOf(source), p.kind, p.amount, false), "pinned");
  }
}

}  // namespace
