// The lit test filter rendered through the test host: one, three and sixteen workers give the
// same image with and without noise, each row's noise starts from the row's own seed, the popup
// picks the shader, and checked host lights of the composition replace the surface light.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BlobRIPReference.h"
#include "compat/Multiprocessing.h"
#include "lighting/LightGroupIDs.h"
#include "LitPass.h"
#include "LitTestFilter.h"
#include "testhost/Scene.h"

namespace {

using namespace littest;
using namespace lightgroup;

// A copy of the rendered pixels with the rows packed end to end, so it stays valid after the
// host's world is released.
struct Image {
  PF_Err err = 0;
  int width = 0, height = 0;
  std::vector<Pix> pixels;
  const Pix& At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Compares byte for byte, so even a float build gets no rounding allowance. The counts are
// compared first, which keeps memcmp within both buffers.
bool Same(const Image& a, const Image& b) {
  return a.pixels.size() == b.pixels.size() &&
         std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size() * sizeof(Pix)) == 0;
}

// The callback is captured by value because the layer outlives this call. The first argument the
// host hands to mPixel is ignored, so the picture depends on x and y alone.
testhost::LayerSource Layer(int width, int height, std::function<PF_PixelFloat(int, int)> pixel) {
  testhost::LayerSource layer;
  layer.mWidth = width;
  layer.mHeight = height;
  layer.mPixel = [pixel](int32_t, int32_t x, int32_t y) { return pixel(x, y); };
  return layer;
}

testhost::LayerSource Ripples(int width, int height) {
  return Layer(width, height, [](int x, int y) {
    // Red and green swing between 0.1 and 0.9 at different rates, and blue climbs in steps of 1/8
    // from 0 to 1 before it starts over. The uneven slopes give the refraction something to shift.
    return PF_PixelFloat{1.0f, 0.5f + 0.4f * std::sin(x * 0.4f + y * 0.1f), 0.5f + 0.4f * std::cos(y * 0.3f),
                         float((x * 3 + y) % 9) / 8.0f};
  });
}

// Parameters of the effect by identifier.
void SetSlider(LitHost& h, uint32_t id, double value) { h.effect.Params().SetFixed(h.IndexOf(id), value); }
void SetCheckbox(LitHost& h, uint32_t id, bool on) { h.effect.Params().SetCheckbox(h.IndexOf(id), on); }
// Items are counted from 0 here and from 1 in the host, so kCurrent (0) is set as 1 and
// kTransition (3) as 4.
void SetPopup(LitHost& h, uint32_t id, int item) { h.effect.Params().SetPopup(h.IndexOf(id), item + 1); }

using Settings = std::function<void(LitHost&)>;

// One frame of the effect; the scene is filled before the effect is set up.
Image Render(const testhost::LayerSource& layer, const Settings& settings, int32_t time = 0,
             const std::function<void(testhost::Scene&)>& scene = {}) {
  // Builds a new host and effect per call, so no parameter value survives from one render to the
  // next. The settings come after the set-up because finding a parameter's index needs a running
  // effect; the scene and the input layer are in place before it.
  LitHost hosted(LitProfile());
  if (scene) scene(hosted.host.GetScene());
  hosted.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(layer));
  hosted.EnsureSetUp();
  hosted.dispatcher.SetTime(time);
  if (settings) settings(hosted);
  testhost::OwnedWorld out;
  Image image;
  image.err = hosted.dispatcher.Render(hosted.dispatcher.Time(), &out);
  const PF_LayerDef& w = out.World();
  image.width = w.width;
  image.height = w.height;
  for (int y = 0; y < w.height; ++y) {
    // Rows are rowbytes apart, which can be more than width pixels, so the step is taken in bytes
    // and just the width is copied.
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    image.pixels.insert(image.pixels.end(), row, row + w.width);
  }
  // The pixels are copied by now. The world is released by hand because its own destructor would
  // run at the end of the scope, after the effect has been torn down.
  out.Release();
  hosted.TearDownIfSetUp();
  return image;
}

class LitFilterRender : public LitFilterTest {
 protected:
  // The base set-up replaces the whole filter configuration, so the pass has to add its rows and
  // render after it.
  void SetUp() override {
    LitFilterTest::SetUp();
    UseLitPass();
  }
  // Resets the worker count, since a test may have left it at sixteen and the setting is not tied
  // to one host.
  void TearDown() override {
    MPSetProcessorsForTesting(0);
    LitFilterTest::TearDown();
  }
};

TEST_F(LitFilterRender, AnySplitOfTheRowsGivesTheSameImage) {
  const testhost::LayerSource layer = Ripples(61, 47);
  for (int shader = kCurrent; shader <= kTransition; ++shader)
    for (float noise : {0.0f, 5.0f}) {
      const Settings settings = [&](LitHost& h) {
        SetPopup(h, kShaderID, shader);
        SetSlider(h, kNoiseID, noise);
        SetSlider(h, kDiffuseID, 60.0);
        SetSlider(h, kRefractionID, 12.0);
      };
      // The single worker's image is the reference. Both renders use time 250 because the noise
      // seed follows the time: another time would change the noise and hide what the split does.
      MPSetProcessorsForTesting(1);
      const Image one = Render(layer, settings, 250);
      ASSERT_EQ(one.err, 0);
      for (unsigned workers : {3u, 16u}) {
        MPSetProcessorsForTesting(workers);
        const Image many = Render(layer, settings, 250);
        EXPECT_TRUE(Same(one, many)) << "shader " << shader << ", noise " << noise << ", " << workers << " workers";
      }
      // LastRendered still holds the sixteen-worker render here. Without this check the images
      // would also match if the rows had never been divided.
      EXPECT_GT(LastRendered().jobs, 1) << "sixteen workers ran one job";
    }
}

#if defined(KRV_BUILD_FLOAT)
TEST_F(LitFilterRender, EachRowsNoiseStartsFromTheRowsSeed) {
  // A flat grey lit only by its ambient term: v = q (1 + z) + q z, so the noise z shows directly.
  const float q = 0.5f;
  const testhost::LayerSource layer = Layer(20, 33, [q](int, int) { return PF_PixelFloat{1.0f, q, q, q}; });
  const int32_t time = 4321;
  MPSetProcessorsForTesting(16);
  const Image image = Render(layer, [](LitHost& h) {
    SetSlider(h, kNoiseID, 50.0);
    // No highlight, so nothing but the ambient term and the noise reaches the pixel.
    SetSlider(h, kSpecularID, 0.0);
    SetSlider(h, kElevationID, 100.0);
  }, time);
  ASSERT_EQ(image.err, 0);
  ASSERT_EQ(LastRendered().params.mSeed, time);
  const double scale = 50.0 / 100.0 / 32767.0 * 0.08;
  for (int y = 0; y < image.height; ++y) {
    // The expected generator is rebuilt for each row: row 2 at time 4321 starts from 4321 + 16743
    // + 2000 = 23064. Noise carried on from the previous row would fail from the second row on.
    blobtest::Lcg lcg{uint32_t(time) + 16743u + 1000u * uint32_t(y)};
    // One draw per pixel, in order from the left edge, so the first three pixels show both the
    // start value and the sequence.
    for (int x = 0; x < 3; ++x) {
      const double z = lcg.Bits() * scale;
      EXPECT_NEAR(image.At(x, y).red, q * (1 + 2 * z), 1e-6) << x << "," << y;
    }
  }
}
#endif

TEST_F(LitFilterRender, ThePopupPicksTheShader) {
  const testhost::LayerSource layer = Ripples(30, 20);
  std::vector<Image> images;
  for (int shader = kCurrent; shader <= kTransition; ++shader) {
    images.push_back(Render(layer, [shader](LitHost& h) {
      SetPopup(h, kShaderID, shader);
      SetSlider(h, kRefractionID, 8.0);
      SetSlider(h, kAmbientID, 40.0);  // the older shaders' light would otherwise wash everything white
    }));
    ASSERT_EQ(images.back().err, 0);
  }
  // Compares each pair once: four shaders make six pairs. Two popup items leading to the same
  // shader would show up as equal images.
  for (size_t i = 0; i < images.size(); ++i)
    for (size_t j = i + 1; j < images.size(); ++j) EXPECT_FALSE(Same(images[i], images[j])) << i << " and " << j;
}

TEST_F(LitFilterRender, CheckedHostLightsReplaceTheSurfaceLight) {
  const testhost::LayerSource layer = Ripples(16, 12);
  // With the surface light off, this is the unlit picture that the host-light renders are measured
  // against.
  const Image reference = Render(layer, [](LitHost& h) { SetCheckbox(h, kLightOnID, false); });
  // The two flags vary separately: whether the composition holds a light, and whether the effect
  // is told to use it.
  const auto withLights = [&](bool ambientLight, bool checked) {
    return Render(
        layer,
        [checked](LitHost& h) {
          SetCheckbox(h, kUseHostLightsID, checked);
          SetSlider(h, kAmbientID, 50.0);
        },
        0,
        [ambientLight](testhost::Scene& scene) {
          if (!ambientLight) return;
          testhost::SceneLayer& light = scene.AddLayer(AEGP_ObjectType_LIGHT, "Fill");
          light.mLightType = AEGP_LightType_AMBIENT;
          light.SetNumber(AEGP_LayerStream_INTENSITY, 100.0);
          AEGP_StreamVal colour{};
          colour.color = {1.0, 1.0, 1.0, 1.0};
          light.SetStream(AEGP_LayerStream_COLOR, colour);
        });
  };
  // An ambient host light at full intensity with "Ambient" 50 halves every channel.
  const Image lit = withLights(true, true);
  ASSERT_EQ(lit.err, 0);
  EXPECT_EQ(LastRendered().hostLights, 1);
  for (int y = 0; y < lit.height - 1; ++y)
    for (int x = 0; x < lit.width - 1; ++x) {
      const double want = blobtest::Channel(reference.At(x, y), 1) * 0.5;
      // Halving an odd integer level lands between two levels, for example 101 to 50.5, so the
      // result may be half a step off whichever way it is rounded; 0.51 leaves a little room on
      // top.
      EXPECT_NEAR(blobtest::Channel(lit.At(x, y), 1), want, BuildTraits::kIsInteger ? 0.51 / kBuildWhiteLevel : 1e-6)
          << x << "," << y;
      EXPECT_EQ(lit.At(x, y).alpha, reference.At(x, y).alpha);
    }
  // With the box checked but no light in the composition the surface stays unlit.
  const Image none = withLights(false, true);
  // Zero differs from -1: the host's lights were asked for and none were found, so the surface
  // light must not step in.
  EXPECT_EQ(LastRendered().hostLights, 0);
  EXPECT_TRUE(Same(none, reference));
  // Unchecked, the surface light shines whatever the composition holds.
  const Image surface = withLights(true, false);
  EXPECT_EQ(LastRendered().hostLights, -1);
  EXPECT_FALSE(Same(surface, lit));
}

}  // namespace
