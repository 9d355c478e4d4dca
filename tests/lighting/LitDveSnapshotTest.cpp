// Snapshots of lit DVE renders for a person to look at (snapshots folder beside the test
// program): one, two and three lights, a ring, a strip, and darkened surroundings on a turned
// layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "LitDveSupport.h"
#include "image/text/PngSnapshot.h"

namespace {

using namespace litdve;
using namespace resampletest;

constexpr int kW = 240, kH = 180;

// Goes into the snapshot's file name, so builds of different pixel depth write to different files.
// An integer build counts as 8bit when its white is 255 and as 16bit otherwise.
const char* DepthName() {
  return BuildTraits::kIsInteger ? (BuildTraits::kWhite == 255 ? "8bit" : "16bit") : "float";
}

// A grey checkerboard with a faint colour gradient.
PixWorld Picture() {
  PixWorld p(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Squares of 20 pixels: at (25, 5) the indices 1 + 0 give an odd sum and the lighter grey
      // 0.55, at (25, 25) 1 + 1 is even and gives 0.35. On top of that red climbs from left to
      // right and blue from top to bottom, each by just under 0.1.
      const double g = ((x / 20 + y / 20) % 2) ? 0.55 : 0.35;
      At(p, x, y) = MakePixel(1, g + 0.1 * x / kW, g, g + 0.1 * y / kH);
    }
  return p;
}

constexpr uint32_t kRed = 0x0000FFFF, kGreen = 0x00FF00FF, kBlue = 0xFF0000FF;

// Light and aim share one position, so the light points straight down at an unturned layer and its
// pool is centred on (x, y).
LightSetup At(float x, float y, uint32_t colour = 0xFFFFFFFF) {
  LightSetup l;
  l.x = l.aimX = x;
  l.y = l.aimY = y;
  l.height = 0.4f;
  l.cone = 50;
  l.falloffWidth = 40;
  l.colour = colour;
  return l;
}

struct SnapshotCase {
  std::string name;
  float ambient;
  std::function<void(LitScene&)> setup;
};

TEST(LitDveSnapshot, LightsOnALayer) {
  const SnapshotCase cases[] = {
      {"one_light", 100, [](LitScene& s) { SetLight(s, 0, At(0.5f, 0.5f)); }},
      {"two_lights", 100,
       [](LitScene& s) {
         SetLight(s, 0, At(0.33f, 0.5f, kRed));
         SetLight(s, 1, At(0.67f, 0.5f, kBlue));
       }},
      {"three_lights", 100,
       [](LitScene& s) {
         SetLight(s, 0, At(0.3f, 0.35f, kRed));
         SetLight(s, 1, At(0.7f, 0.35f, kGreen));
         SetLight(s, 2, At(0.5f, 0.7f, kBlue));
       }},
      {"ring", 100,
       [](LitScene& s) {
         LightSetup l = At(0.5f, 0.5f);
         l.cone = 70;
         l.falloffBias = -50;
         l.falloffWidth = 20;
         SetLight(s, 0, l);
       }},
      {"strip", 100,
       [](LitScene& s) {
         LightSetup l = At(0.5f, 0.5f);
         l.type = 2;
         l.stripDirection = 30;
         l.stripWidth = 0.15f;
         SetLight(s, 0, l);
       }},
      {"darkened_surroundings_turned", 30,
       [](LitScene& s) {
         s.SetFloat(Matrix4::kRotationY, 30);
         s.SetFloat(Matrix4::kRotationX, -15);
         SetLight(s, 0, At(0.45f, 0.5f));
       }},
  };
  const PixWorld source = Picture();
  for (const SnapshotCase& c : cases) {
    // A fresh scene per case, so lights and rotations of the case before do not carry over.
    LitScene s(kW, kH, c.ambient);
    c.setup(s);
    const PixWorld lit = RenderLit(s, source);
    const std::filesystem::path path = snapshot::Write(lit, "lit_dve_" + c.name + "_" + DepthName());
    // Checks that the file was written; how the picture looks is left to the person viewing it.
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
}

}  // namespace
