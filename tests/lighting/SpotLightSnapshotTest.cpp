// Snapshots of the spot light over the test picture for a person to look at (snapshots
// folder beside the test program): a ring, a gel, Multiply, Screen and darkened surroundings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SpotLightRenderFixture.h"
#include "image/text/PngSnapshot.h"

namespace {

using namespace spotrender;

const char* DepthName() { return kInteger ? (k8Bit ? "8bit" : "16bit") : "float"; }

TEST(SpotLightSnapshot, LightsOverTheTestPicture) {
  const Case cases[] = {
      {"ring", 0, false, 0, false, 40, 0, 0, 160, -0.5f},
      {"gel", 1, false, 0, false, 60, 0, 3, 256, 0, 0},
      {"multiply", 0, false, 0, false, 100, 0, 3, 256, 0, 2, 128},
      {"screen", 0, false, 0, false, 100, 0, 4, 256},
      {"darkened_surroundings", 0, false, 0, false, 25, 20, 0, 200},
  };
  for (const Case& c : cases) {
    Frame frame(c);
    frame.Render(2);
    const std::filesystem::path path =
        snapshot::Write(frame.GetScene().mDestination, "spot_light_" + c.name + "_" + DepthName());
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
}

}  // namespace
