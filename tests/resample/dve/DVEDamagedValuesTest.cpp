#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "../PolygonTestSupport.h"
#include "../ResampleTestSupport.h"
#include "DVETestSupport.h"

using namespace resampletest;
using namespace dvetest;

// Key-frame values come from project data and may be damaged: numbers that are not finite
// read as 0, a negative border is none, and sizes no image can have are out of memory. None
// of them may reach an integer conversion.
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using SceneSetup = std::function<void(Scene&)>;

// The render of a 16 x 12 layer into a 32 x 24 frame after setup; the frame starts marked.
PixWorld Render(const SceneSetup& setup, bool keepFeather = false) {
  Scene s(32, 24);
  setup(s);
  PixWorld source(16, 12), dest(32, 24);
  FillRandom(source, 77);
  FillWith(dest, polygontest::Marker());
  DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
  dve.DrawDVE(source, keepFeather, kFaceFlipNone, nullptr);
  return dest;
}

bool SameImages(const PixWorld& a, const PixWorld& b) {
  for (int y = 0; y < int(a.GetHeight()); ++y)
    for (int x = 0; x < int(a.GetWidth()); ++x)
      if (!Same(At(a, x, y), At(b, x, y))) return false;
  return true;
}

struct DamagedCase {
  const char* name;
  SceneSetup damaged;
  SceneSetup sound;  // what the damaged values must render like
};

TEST(DVEDamagedValues, RenderLikeTheirSoundReading) {
  const auto set = [](uint32_t id, float v) { return [id, v](Scene& s) { s.SetFloat(id, v); }; };
  const auto both = [](SceneSetup a, SceneSetup b) { return [a, b](Scene& s) { a(s), b(s); }; };
  const SceneSetup nothing = [](Scene&) {};
  const SceneSetup border = both(set(DVE::kBorderWidth, 3), set(DVE::kBorderOpacity, 100));
  const DamagedCase cases[] = {
      {"crop not a number", set(BaseShapeRenderer::kCropLeft, kNaN), nothing},
      {"crop infinite", set(BaseShapeRenderer::kCropBottom, -kInf), nothing},
      {"feather not a number", set(DVE::kFeatherTop, kNaN), nothing},
      {"border width not a number", both(border, set(DVE::kBorderWidth, kNaN)), nothing},
      {"border width negative", both(border, set(DVE::kBorderWidth, -4)), nothing},
      {"border softness not a number", both(border, set(DVE::kBorderSoftness, kNaN)), border},
      {"border softness infinite", both(border, set(DVE::kBorderSoftness, kInf)), border},
      {"shadow distance not a number",
       both(set(DVE::kShadowDistance, kNaN), both(set(DVE::kShadowEnable, 1), set(DVE::kShadowOn, 1))), nothing},
      {"opacity not a number", set(DVE::kOpacity, kNaN), set(DVE::kOpacity, 0)},
      {"scale not a number", set(DVE::kScaleX, kNaN), set(DVE::kScaleX, 0)},
      {"shutter not a number", both(set(DVE::kShutterAngle, kNaN), [](Scene& s) { s.SetInt(DVE::kMotionBlurOn, 1); }),
       nothing},
      // A host without a frame size answers no aspect scale: the border is measured at 1.
      {"aspect scale infinite", both(border, [](Scene& s) { s.host.mAspectX = 0; }), border},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool keepFeather : {false, true}) {
      const PixWorld damaged = Render(c.damaged, keepFeather), sound = Render(c.sound, keepFeather);
      EXPECT_TRUE(SameImages(damaged, sound)) << "keepFeather " << keepFeather;
    }
  }
}

// Crops, borders and shadows far beyond any image saturate instead of overflowing: a crop that
// cuts everything away draws nothing, a border no image can hold is out of memory.
TEST(DVEDamagedValues, HugeSizesSaturate) {
  const PixWorld cropped = Render([](Scene& s) {
    s.SetFloat(BaseShapeRenderer::kCropLeft, 3e9f);
    s.SetFloat(BaseShapeRenderer::kCropTop, 1e30f);
  });
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      const Pix& p = At(cropped, x, y);
      ASSERT_TRUE(Same(p, polygontest::Marker()) || p.alpha == 0) << x << "," << y;
    }
  for (float width : {1e30f, kInf}) {
    try {
      Render([width](Scene& s) {
        s.SetFloat(DVE::kBorderWidth, 3);
        s.SetFloat(DVE::kBorderOpacity, 100);
        s.SetFloat(DVE::kBorderWidth, width);
      });
      EXPECT_TRUE(width == kInf) << "no error for " << width;  // infinite reads as no border
    } catch (int code) {
      EXPECT_EQ(code, kImageMemFullErr);
      EXPECT_NE(width, kInf);
    }
  }
}

}  // namespace
