// "KRV Zururiviva" through the built krvhost: a sparse picture scattered with "Amount" keyed
// over one frame at best quality, the 8-bit and 16-bit depths against the float one, and the
// rows as published.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliRows.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

// One opaque pixel in about forty, in 8-bit colours; the rest clear.
std::vector<float> SparsePicture(int width, int height) {
  std::vector<float> samples(size_t(width * height * 4), 0.0f);
  for (int i = 0; i < width * height; ++i) {
    const uint32_t k = uint32_t(i) * 2654435761u;
    if ((k >> 8) % 40 != 0) continue;
    for (int c = 0; c < 3; ++c) samples[size_t(i * 4 + c)] = float((k >> (c * 8)) & 0xFF) / 255.0f;
    samples[size_t(i * 4 + 3)] = 1.0f;
  }
  return samples;
}

// The mean of a's levels less b's over the samples either render covers, colour counted by
// its alpha as LargestAlphaWeightedDifference counts it: a depth that loses a fraction of a
// level at every faint streak pixel lies low on average.
double MeanAlphaWeightedDifference(const std::vector<long>& a, const std::vector<long>& b) {
  double sum = 0.0;
  long count = 0;
  for (size_t i = 0; i + 3 < a.size() && a.size() == b.size(); i += 4) {
    if (a[i + 3] == 0 && b[i + 3] == 0) continue;
    for (size_t c = 0; c < 4; ++c) {
      const double wa = c == 3 ? 1.0 : double(a[i + 3]) / 255.0, wb = c == 3 ? 1.0 : double(b[i + 3]) / 255.0;
      sum += double(a[i + c]) * wa - double(b[i + c]) * wb;
      ++count;
    }
  }
  return count > 0 ? sum / double(count) : 0.0;
}

TEST(KrvhostZururiviva, EachDepthScattersAlike) {
  TempFolder temp;
  const std::string input = temp / "sparse.png";
  ASSERT_TRUE(WriteTestImage(input, 160, 120, 4, OIIO::TypeDesc::UINT8, SparsePicture(160, 120)));
  const std::vector<std::vector<std::string>> cases = {
      {"Amount@0f=20", "Amount@1f=60"},
      {"Amount@0f=20", "Amount@1f=60", "Right Twist=90", "Left Twist=-45"},
  };
  for (const std::vector<std::string>& settings : cases) {
    SCOPED_TRACE(settings.back());
    std::vector<std::vector<long>> renders;
    for (const char* depth : {"8", "16", "float"})
      renders.push_back(RenderLevels(temp, "KRV Zururiviva", input, settings, depth));
    ASSERT_FALSE(renders[2].empty());
    // Each 8-bit composite of a faint streak pixel rounds to a whole level, so where many
    // overlap the rounding adds up to a level or two either way, but not in one direction.
    EXPECT_LE(LargestAlphaWeightedDifference(renders[0], renders[2]), 2.0);
    EXPECT_LE(std::fabs(MeanAlphaWeightedDifference(renders[0], renders[2])), 0.1);
    EXPECT_LE(LargestAlphaWeightedDifference(renders[1], renders[2]), 1.0);
  }
}

TEST(KrvhostZururiviva, InfoListsTheRowsAsPublished) {
  TempFolder temp;
  const std::vector<double> none;
  const std::vector<InfoRow> rows = {
      {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
      {3, 1, "Amount", "slider", {-1024, 1024}, {0, 100}, {0}, 1, {}},
      {4, 2, "Right Twist", "angle", none, none, {0}, -1, {}},
      {5, 3, "Left Twist", "angle", none, none, {0}, -1, {}},
      {6, 0x7A006E, "Random Seed", "slider", {0, 32767}, {0, 200}, {1}, 0, {}},
      {7, 0x7A006F, "Motion Blur On", "checkbox", none, none, {1}, -1, {}},
      {8, 0x7A0070, "Shutter Angle", "slider", {0, 3600}, {0, 720}, {360}, 1, {}},
      {9, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
  };
  JsonValue listed;
  ExpectInfoRows(temp, "KRV Zururiviva", "KRV Zururiviva", 78, rows, &listed, true, 31);
  ASSERT_EQ(listed.mArray.size(), 78u);
  EXPECT_EQ(listed.mArray[48]["name"].mString, "Apply PixelChooser");
  std::vector<std::string> items;
  for (const JsonValue& item : listed.mArray[48]["items"].mArray) items.push_back(item.mString);
  EXPECT_EQ(items, (std::vector<std::string>{"Post-Effect", "Pre-Effect", "Both"}));
}

}  // namespace
}  // namespace krvhost_test
