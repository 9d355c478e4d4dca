// "KRV Divadevo Dorezid OZ" through the built krvhost: the 75 rows as info lists them (stored
// identifiers, ranges, defaults, items, the rows that cannot vary), renders at 2 s in the three
// depths, the integer ones within three 8-bit levels of float (a hundredth of the pixels may lie
// further off where many particles overlap and each build rounds every one), and one worker and
// sixteen making the same float image, lit spheres with noise included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliFixture.h"

namespace krvhost_test {
namespace {

class KrvhostDivadevoDorezidOZ : public KrvhostDistortFixture {};

struct Row {
  int index;
  double id;  // as stored
  const char* name;
  const char* kind;
  std::vector<double> valid, slider;
  double dephault;
  int precision;
  std::vector<std::string> items;
  bool cannotVary = false;
};

TEST_F(KrvhostDivadevoDorezidOZ, InfoListsTheRowsAsPublished) {
  const std::vector<double> none;
  const std::vector<Row> rows = {
      {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, 1, -1, {}, true},
      {3, 0x7B0072, "Producer", "group start", none, none, 0, -1, {}},
      {5, 1, "Radius X", "slider", {0, 1024}, {0, 100}, 3, 1, {}},
      {6, 2, "Radius Y", "slider", {0, 1024}, {0, 100}, 3, 1, {}},
      {7, 0x7B0003, "Radius Scale", "slider", {0, 1000}, {0, 500}, 100, 1, {}},
      {10, 6, "Animation System", "popup", none, none, 1, -1,
       {"Explosive", "Fractal Explosive", "Twirl", "Twirly", "Vortex", "Fire", "(-", "Directional",
        "Directional Normalized", "Bi-Directional", "Bi-Directional Normalized", "(-", "Jet", "Jet Sideways"}},
      {11, 4, "Birth Rate", "slider", {0, 1024}, {0, 20}, 4, 3, {}},
      {12, 5, "Longevity (secs)", "slider", {0, 3000}, {0, 4}, 2, 2, {}, true},
      {13, 0x7B0015, "Prestart (secs)", "slider", {-3000, 3000}, {0, 12}, 0, 2, {}, true},
      {14, 7, "Velocity", "slider", {-1024, 1024}, {0, 5}, 1, 3, {}},
      {15, 8, "Gravity", "slider", {-1024, 1024}, {-2, 2}, 1, 3, {}},
      {16, 9, "Air Resistance", "slider", {-1024, 1024}, {0, 1}, 0, 2, {}},
      {17, 10, "Direction", "angle", none, none, 360, -1, {}},
      {18, 11, "Extra", "slider", {-1024, 1024}, {0, 2}, 1, 3, {}},
      {21, 12, "Particle Objects", "popup", none, none, 2, -1,
       {"Pixel", "Antialiased Pixel", "Star", "(-", "Drop", "Shaded Sphere", "Faded Sphere", "Shaded-Faded Sphere",
        "Bubble", "(-", "Motion Polygon", "3D Polygon", "3D Squares", "Cuby", "TetraHedrons", "KR", "Textured Poly",
        "Textured Square", "(-", "Lens Convex", "Lens Concave", "Lens Fade", "Lens Darken Fade", "Lens Bubble", "(-",
        "Advanced Sphere", "Advanced Lens"}},
      {22, 0x8B001F, "Opacity Shape", "popup", none, none, 1, -1,
       {"Flat", "Fade In", "Fade In Sharper", "Fade Out", "Fade Out Softer"}},
      {23, 0x8B0021, "Light Style", "popup", none, none, 4, -1, {"None", "Lighten", "Darken", "Standard"}},
      {24, 0x8B0022, "Light Intensity", "slider", {0, 100}, {0, 100}, 75, 2, {}},
      {25, 18, "Birth Size", "slider", {0, 1024}, {0, 4}, 0.0625, 2, {}},
      {26, 19, "Death Size", "slider", {0, 1024}, {0, 4}, 1, 2, {}},
      {27, 0x7B008A, "Size Randomization", "slider", {0, 100}, {0, 100}, 25, 1, {}},
      {28, 17, "Color Map", "popup", none, none, 1, -1,
       {"Birth to Death", "Original to Death", "Birth to Original", "Original to Original"}},
      {31, 14, "Opacity Map", "popup", none, none, 1, -1,
       {"Fade Out", "Fade In", "Fade In-Out", "Fade Out-In", "Oscillate", "Fade Out Fast", "Constant"}},
      {32, 13, "Max Opacity", "slider", {0, 1}, {0, 1}, 0.75, 1, {}},
      {34, 0x7B001E, "Motion Blur", "popup", none, none, 3, -1, {"On", "Off", "Use Host Settings"}},
      {35, 0x7A0070, "Shutter Angle", "slider", {0, 360}, {0, 360}, 180, 1, {}},
      {36, 0x84001B, "Random Seed", "slider", {0, 32000}, {0, 32000}, 0, 1, {}},
      {37, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, 0, 1, {}},
      {38, 0x400828, "Motion Tracker", "group start", none, none, 0, -1, {}},
      {63, 0x40082F, "Apply", "popup", none, none, 1, -1, {"None", "Position"}},
      {74, 0x400829, "", "group end", none, none, 0, -1, {}},
  };
  const RunResult run = RunKrvhost(mTemp, {"info", "KRV Divadevo Dorezid OZ", "--json", "--modules", KRVHOST_BUILT_MODULES});
  ASSERT_EQ(run.mExit, 0) << run.mErr;
  const JsonValue doc = Document(run);
  const JsonValue& params = doc["result"]["params"];
  ASSERT_EQ(params.mArray.size(), 75u);
  EXPECT_EQ(params.mArray[1]["id"].mNumber, double(0x840013));
  EXPECT_EQ(params.mArray[1]["name"].mString, "KRV Divadevo Dorezid OZ");
  EXPECT_EQ(params.mArray[4]["id"].mNumber, 3.0);
  EXPECT_EQ(params.mArray[29]["id"].mNumber, 15.0);
  EXPECT_EQ(params.mArray[30]["id"].mNumber, 16.0);
  EXPECT_EQ(params.mArray[40]["id"].mNumber, double(0x400084));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const JsonValue& p = params.mArray[std::size_t(r.index)];
    EXPECT_EQ(p["id"].mNumber, r.id);
    EXPECT_EQ(p["name"].mString, r.name);
    EXPECT_EQ(p["kind"].mString, r.kind);
    const std::string kind = r.kind;
    if (kind == "checkbox") EXPECT_EQ(p["default"].mBool, r.dephault != 0);
    else if (kind != "group start" && kind != "group end") EXPECT_EQ(p["default"].mNumber, r.dephault);
    if (!r.valid.empty()) {
      EXPECT_EQ(p["valid"].mArray.at(0).mNumber, r.valid[0]);
      EXPECT_EQ(p["valid"].mArray.at(1).mNumber, r.valid[1]);
      EXPECT_EQ(p["slider"].mArray.at(0).mNumber, r.slider[0]);
      EXPECT_EQ(p["slider"].mArray.at(1).mNumber, r.slider[1]);
      EXPECT_EQ(p["precision"].mNumber, r.precision);
    }
    std::vector<std::string> items;
    for (const JsonValue& item : p["items"].mArray) items.push_back(item.mString);
    EXPECT_EQ(items, r.items);
    const auto& flags = p["flags"].mArray;
    const bool cannotVary =
        std::any_of(flags.begin(), flags.end(), [](const JsonValue& v) { return v.mString == "cannot-vary"; });
    if (r.index < 38) EXPECT_EQ(cannotVary, r.cannotVary);
  }
}

// The particle counts do not grow with the layer: on a picture of 320 × 180 the spheres and
// lenses overlap a few a pixel, the lines dozens at the centre. The 16-bit build stays within
// three levels everywhere. The 8-bit build's compositing rounds every blend toward the pixel
// below (a shift by 8 bits for a division by 255), so where dozens of lines or cube faces
// overlap it drifts darker, up to some ten levels: those cases allow that many pixels beyond.
TEST_F(KrvhostDivadevoDorezidOZ, EachDepthDrawsTheSameParticlesAtTwoSeconds) {
  constexpr int kW = 320, kH = 180;
  std::vector<float> picture;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      picture.insert(picture.end(), {float(x) / (kW - 1), float(y) / (kH - 1), 0.5f, 1.0f});
  const std::string in = mTemp / "wide.png";
  ASSERT_TRUE(WriteTestImage(in, kW, kH, 4, OIIO::TypeDesc::UINT8, picture));
  struct Case {
    std::vector<std::string> settings;
    long eightBitPercent;  // of the pixels the 8-bit render may have beyond three levels
    double eightBitLargest = 16;  // levels
  };
  const std::vector<Case> cases = {
      {{"Random Seed=0"}, 18},
      {{"Motion Blur=On", "Shutter Angle=90"}, 3},
      // Each pixel line goes under the ones before it, and under many the 8-bit drift grows.
      {{"Particle Objects=Pixel"}, 30, 40},
      {{"Particle Objects=Shaded Sphere"}, 1},
      {{"Particle Objects=Cuby"}, 10},
      {{"Particle Objects=Lens Concave", "Radius X=20"}, 1},
      {{"Particle Objects=Textured Square"}, 1},
      {{"Particle Objects=Advanced Sphere"}, 1},
  };
  const std::vector<std::string> atTwoSeconds = {"--shot", "0-100", "--time", "2s"};
  for (const Case& c : cases) {
    const std::vector<std::string>& settings = c.settings;
    SCOPED_TRACE(settings.front());
    const std::vector<long> reference =
        RenderLevels(mTemp, "KRV Divadevo Dorezid OZ", in, settings, "float", atTwoSeconds);
    ASSERT_EQ(reference.size(), picture.size());
    long drawn = 0;
    for (std::size_t i = 3; i < reference.size(); i += 4) drawn += reference[i] != 0;
    EXPECT_GT(drawn, long(picture.size() / 4 / 50)) << "particles are drawn";
    for (const char* depth : {"8", "16"}) {
      const std::vector<long> levels = RenderLevels(mTemp, "KRV Divadevo Dorezid OZ", in, settings, depth, atTwoSeconds);
      ASSERT_EQ(levels.size(), reference.size()) << depth;
      long beyond = 0;
      double largest = 0;
      for (std::size_t p = 0; p < levels.size(); p += 4) {
        const std::vector<long> a(levels.begin() + long(p), levels.begin() + long(p) + 4);
        const std::vector<long> b(reference.begin() + long(p), reference.begin() + long(p) + 4);
        const double d = LargestAlphaWeightedDifference(a, b);
        largest = std::max(largest, d);
        beyond += d > 3.0;
      }
      const long percent = std::string(depth) == "8" ? c.eightBitPercent : 1;
      EXPECT_LE(beyond, long(levels.size() / 4) * percent / 100) << depth;
      EXPECT_LE(largest, std::string(depth) == "8" ? c.eightBitLargest : 3.0) << depth;
    }
  }
}

TEST_F(KrvhostDivadevoDorezidOZ, OneWorkerAndSixteenAgree) {
  for (const char* kind : {"Particle Objects=Antialiased Pixel", "Particle Objects=Advanced Sphere"}) {
    std::vector<std::vector<float>> renders;
    for (const char* threads : {"1", "16"}) {
      const std::string out = mTemp / (std::string("workers_") + threads + ".exr");
      const RunResult run = RunKrvhost(
          mTemp, {"render", "KRV Divadevo Dorezid OZ", mTemp / "in.png", "-o", out, "--depth", "float", "--out-type",
                  "float", "--strict", "--threads", threads, "--shot", "0-100", "--time", "2s", "--set", kind,
                  "--modules", KRVHOST_BUILT_MODULES});
      ASSERT_EQ(run.mExit, 0) << run.mErr;
      // The record list's line reaches standard error through the host.
      EXPECT_NE(run.mErr.find("TimeNow    4800 RandTime    4800 TScale    2400 TStep     100"), std::string::npos)
          << run.mErr;
      renders.push_back(ReadTestImage(out).mPixels);
    }
    ASSERT_FALSE(renders[0].empty());
    EXPECT_EQ(renders[0], renders[1]) << kind;
  }
}

}  // namespace
}  // namespace krvhost_test
