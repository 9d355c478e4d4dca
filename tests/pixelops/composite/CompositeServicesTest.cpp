/*
 * Draws one semi-transparent pattern over another twice through the same Composite call, first
 * with the service table's composite pointers cleared, then after InstallCompositeServices has
 * filled them, and compares the results pixel by pixel. The table is reached by reference and
 * outlives the test, so each round puts the saved copy back.
 */
#include <gtest/gtest.h>

#include "../blend/BlendTestSupport.h"
#include "image/PixWorldServices.h"
#include "pixelops/composite/CompositePixMaps.h"

namespace {

using namespace BlendTest;

// Alpha steps from 0 to 1 by tenths as x + y grows, so clear, partial and opaque tops meet bottoms
// of differing alpha.
Pix TopAt(int x, int y) { return Make(0.1 * ((x + y) % 11), 0.05 * (x % 20), 0.3, 0.07 * (y % 14)); }
Pix BottomAt(int x, int y) { return Make(0.2 * ((x * y) % 6), 0.6, 0.04 * (y % 25), 0.1 * (x % 10)); }

// The image core's own "over" and the installed composites agree on whole images.
TEST(CompositeServicesTest, InstalledCompositeAgreesWithTheImageCoresOwn) {
  PixWorldServices& services = GetPixWorldServices();
  const PixWorldServices saved = services;
  for (float opacity : {256.0f, 128.0f}) {
    PixWorld top(17, 9), own(17, 9), installed(17, 9);
    FillWorld(top, TopAt);
    FillWorld(own, BottomAt);
    FillWorld(installed, BottomAt);
    services.compositePixMaps = nullptr;
    services.compositeOffsetPixMaps = nullptr;
    top.Composite(own, nullptr, top.Box(), top.Box(), opacity, nullptr);
    InstallCompositeServices();
    ASSERT_NE(services.compositePixMaps, nullptr);
    top.Composite(installed, nullptr, top.Box(), top.Box(), opacity, nullptr);
    // Restored ahead of the pixel comparisons, because a failing ASSERT_NEAR returns from the test
    // at once.
    services = saved;
    // The opacity table holds 8193 steps; the integer forms round where the core truncates.
    const double tol = kFloatBuild ? 1.0 / 8192 : 2.0 * double(BuildTraits::kWhiteLevel) / 255.0;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 17; ++x) {
        const Pix a = At(own, x, y), b = At(installed, x, y);
        ASSERT_NEAR(double(a.alpha), double(b.alpha), tol) << x << "," << y << " opacity " << opacity;
        ASSERT_NEAR(double(a.red), double(b.red), tol) << x << "," << y;
        ASSERT_NEAR(double(a.blue), double(b.blue), tol) << x << "," << y;
      }
  }
}

}  // namespace
