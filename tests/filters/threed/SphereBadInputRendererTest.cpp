// The sphere renderer on whatever a key frame or a caller hands it: every slider not a number
// or infinite, the valid ranges' extremes, "Render" values beyond its items, source pixels
// that are not numbers, a destination of another size than the source, a reflection image of
// yet another, and images of one pixel or none. Under the sanitizers nothing reads or writes
// outside its image and no conversion overflows; finite settings over a finite source give
// finite pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "SphereReference.h"
#include "filters/threed/sphere/KRVSphereRenderer.h"

namespace {

using namespace spheretest;
using KRVSphereFilterNS::KRVSphereRenderer;
using multipasstest::TapHost;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

const uint32_t kSliders[] = {ids::kRadiusID,    ids::kRotationXID,  ids::kRotationYID, ids::kRotationZID,
                             ids::kOffsetID,    ids::kOffsetID + 1, ids::kLightDirectionID, ids::kLightDepthID,
                             ids::kAmbientID,   ids::kDiffuseID,    ids::kSpecularID,  ids::kRoughnessID,
                             ids::kReflectiveID};

struct Setting {
  uint32_t id;
  float value;
};

PixWorld Render(TapHost& host, const SphereSettings& base, const std::vector<Setting>& extra, const PixWorld& source,
                int dstW, int dstH, const PixWorld* reflection, bool scalar, int render = 0) {
  KeyFrame key(&host);
  Apply(key, base);
  SetInt(key, ids::kRenderID, render);
  for (const Setting& s : extra) SetFloat(key, s.id, s.value);
  PixWorld dest(dstW, dstH);
  KRVSphereRenderer renderer(&host, key, source, dest, nullptr, reflection);
  if (scalar) renderer.mVectorFront = false;
  renderer.Render();
  return dest;
}

bool AllFinite(const PixWorld& out) {
  for (int y = 0; y < int(out.GetHeight()); ++y)
    for (int x = 0; x < int(out.GetWidth()); ++x) {
      const Pix& p = out.Line(y).pixels[x];
      for (double v : {double(p.alpha), double(p.red), double(p.green), double(p.blue)})
        if (!std::isfinite(v)) return false;
    }
  return true;
}

// Settings that use every step: the back through clear texels, its shadows, the falloff and
// the reflection.
const SphereSettings kBusy{.rotX = 20, .rotY = 40, .reflective = 0.5, .shadows = true, .falloff = true};

PixWorld Banded(long w, long h) {
  return multipasstest::MakeWorld(w, h, [w](long x, long y) {
    const double alpha = (x * 4 / std::max(w, 1L)) == 1 ? 0.0 : (x + y) % 3 == 0 ? 0.5 : 1.0;
    return Px{alpha, 0.3, 0.6, 0.9};
  });
}

TEST(SphereBadInput, SlidersNotNumbersInfiniteOrAtTheExtremes) {
  std::vector<std::pair<std::string, std::vector<Setting>>> cases;
  for (uint32_t id : kSliders)
    for (float v : {kNaN, kInf, -kInf}) cases.push_back({"slider " + std::to_string(id) + " = " + std::to_string(v), {{id, v}}});
  const std::vector<std::pair<std::string, std::vector<Setting>>> extremes = {
      {"radius 100", {{ids::kRadiusID, 100.0f}}},
      {"radius 0", {{ids::kRadiusID, 0.0f}}},
      {"light depth 20", {{ids::kLightDepthID, 20.0f}}},
      {"light depth -20", {{ids::kLightDepthID, -20.0f}}},
      {"rotations 35999", {{ids::kRotationXID, 35999.0f}, {ids::kRotationYID, 35999.0f}, {ids::kRotationZID, 35999.0f}}},
      {"rotations -35999", {{ids::kRotationXID, -35999.0f}, {ids::kRotationYID, -35999.0f}, {ids::kRotationZID, -35999.0f}}},
      {"roughness 0", {{ids::kRoughnessID, 0.0f}}},
      {"roughness 0.0039", {{ids::kRoughnessID, 0.0039f}}},
      {"reflective 1", {{ids::kReflectiveID, 1.0f}}},
  };
  TapHost host;
  const PixWorld source = Banded(37, 23), reflection = Banded(19, 41);
  for (const auto& [name, settings] : extremes) {
    for (int quality : {0, 2})
      for (bool scalar : {false, true}) {
        host.quality = quality;
        EXPECT_TRUE(AllFinite(Render(host, kBusy, settings, source, 37, 23, &reflection, scalar))) << name;
        EXPECT_TRUE(AllFinite(Render(host, kBusy, settings, source, 37, 23, nullptr, scalar))) << name;
      }
  }
  for (const auto& [name, settings] : cases)
    for (int quality : {0, 2}) {
      host.quality = quality;
      Render(host, kBusy, settings, source, 37, 23, &reflection, false);
      Render(host, kBusy, settings, source, 37, 23, nullptr, true);
    }
}

// Values beyond the items (damaged projects) draw both halves, as the first item does.
TEST(SphereBadInput, RenderValuesBeyondTheItemsActAsTheFirst) {
  TapHost host;
  const PixWorld source = Banded(37, 23);
  const PixWorld first = Render(host, kBusy, {}, source, 37, 23, nullptr, false, 0);
  for (int render : {3, 17, 255, -1})
    EXPECT_TRUE(multipasstest::SamePixels(first, Render(host, kBusy, {}, source, 37, 23, nullptr, false, render)))
        << render;
}

TEST(SphereBadInput, SourcePixelsNotNumbers) {
  if constexpr (kInteger) GTEST_SKIP() << "integer pixels are always numbers";
  PixWorld source = Banded(37, 23);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) {
      Pix& p = source.Line(y).pixels[x];
      const int k = (x * 7 + y) % 5;
      if (k == 0) p.alpha = kNaN;
      if (k == 1) p.red = kInf;
      if (k == 2) p.green = -kInf;
      if (k == 3) p.blue = kNaN;
    }
  TapHost host;
  for (int quality : {0, 2})
    for (bool scalar : {false, true}) {
      host.quality = quality;
      Render(host, kBusy, {}, source, 37, 23, &source, scalar);
      Render(host, kBusy, {}, source, 37, 23, nullptr, scalar);
    }
}

// The texture positions come from the destination's size; the lookups stay inside the source
// and the reflection image whatever their sizes.
TEST(SphereBadInput, ImagesOfOtherSizesOnePixelOrNone) {
  TapHost host;
  const std::vector<std::pair<int, int>> sizes = {{37, 23}, {1, 1}, {0, 0}, {5, 40}};
  for (const auto& [sw, sh] : sizes)
    for (const auto& [dw, dh] : sizes)
      for (int quality : {0, 2})
        for (bool scalar : {false, true}) {
          host.quality = quality;
          const PixWorld source = Banded(sw, sh), reflection = Banded(dh, dw);
          const SphereSettings s{.radius = 1.5, .rotY = 30, .reflective = 0.7, .shadows = true};
          EXPECT_TRUE(AllFinite(Render(host, s, {}, source, dw, dh, &reflection, scalar)))
              << sw << "x" << sh << " into " << dw << "x" << dh;
        }
}

}  // namespace
