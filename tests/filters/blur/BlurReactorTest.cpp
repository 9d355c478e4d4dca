// "KRV Blur" with its Beat Reactor through the test host, in each depth: a sound layer drives
// "Vertical" (also with "Link Vertical" on) while "Horizontal" stays, the graph is drawn after
// the final mix, and an external file that cannot be used leaves its warning as the frame. A
// render of the graph over a "Gaussian" 5 is written to build/golden/KRV_Blur_beat_reactor.png
// for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/blur/BlurFilter.h"
#include "filters/common/SharedParamIds.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixelTraits.h"
#include "params/KeyFrame.h"
#include "platform/files/FileDescriptor.h"
#include "reactor/ExternalFileManagerBase.h"
#include "reactor/ReactorParamIds.h"
#include "shell/ShellHooks.h"
#include "testhost/PngEncoder.h"
#include "testhost/TestPicture.h"

namespace {

using namespace KRVBlurFilterNS;
using namespace GEN2;

constexpr int32_t kW = 64, kH = 48;
constexpr int32_t kSecond = 2400;  // the test host's time scale
constexpr int kApplyVertical = 2;  // "Unused|Horizontal|Vertical"
constexpr int kShowGraphNo = 1;

// Silence for the first half second, then a 440 Hz tone of amplitude 0.5.
testhost::LayerSource SoundLayer() {
  testhost::LayerSource layer = testhost::SolidLayer(8, 8, {1, 1, 1, 1});
  layer.mAudio = [](double t, int) {
    return t < 0.5 ? 0.0f : float(0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * t));
  };
  return layer;
}

// An opaque picture of diagonal stripes: every blur direction changes it.
testhost::LayerSource Stripes(int32_t width, int32_t height) {
  testhost::LayerSource layer;
  layer.mWidth = width;
  layer.mHeight = height;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    const float v = float((x + 2 * y) % 9) / 8.0f;
    return PF_PixelFloat{1.0f, v, 1.0f - v, float(x % 5) / 4.0f};
  };
  return layer;
}

// The output's samples as fractions of white, alpha, red, green, blue per pixel.
std::vector<double> Samples(const testhost::OwnedWorld& out) {
  std::vector<double> samples;
  const PF_LayerDef& w = out.World();
  for (int y = 0; y < w.height; ++y) {
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    for (int x = 0; x < w.width; ++x) {
      for (double c : {double(row[x].alpha), double(row[x].red), double(row[x].green), double(row[x].blue)})
        samples.push_back(c / double(PixelTraits<Pix>::kWhite));
    }
  }
  return samples;
}

// The picture's samples as the layer gives them, in the same order.
std::vector<double> PictureSamples(const testhost::LayerSource& layer) {
  std::vector<double> samples;
  for (int y = 0; y < layer.mHeight; ++y) {
    for (int x = 0; x < layer.mWidth; ++x) {
      const PF_PixelFloat p = layer.mPixel(0, x, y);
      for (float c : {p.alpha, p.red, p.green, p.blue}) samples.push_back(double(c));
    }
  }
  return samples;
}

double LargestDifference(const std::vector<double>& a, const std::vector<double>& b, size_t from = 0,
                         size_t to = SIZE_MAX) {
  double largest = 0.0;
  for (size_t i = from; i < std::min({a.size(), b.size(), to}); ++i) {
    largest = std::max(largest, std::fabs(a[i] - b[i]));
  }
  return largest;
}

// What the reactor left in the filter's key frame and mix-in, read after each render.
struct Written {
  float horizontal = NAN, vertical = NAN, level = NAN;
};
Written& LastWritten() {
  static Written written;
  return written;
}
PF_Err (*sRender)(FilterShell&) = nullptr;
PF_Err RenderThenRead(FilterShell& shell) {
  const PF_Err err = sRender(shell);
  auto& blur = dynamic_cast<BlurFilter&>(shell);
  KeyFrame* keyFrame = blur.GetKeyFrame();
  if (keyFrame == nullptr) return err;
  LastWritten() = {keyFrame->GetParamValue(kHorizontalID).Float(), keyFrame->GetParamValue(kVerticalID).Float(),
                   blur.mSlotLevels[0]};
  return err;
}

class BlurReactor : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    ShellHooks hooks = GetShellHooks();
    sRender = hooks.render;
    hooks.render = &RenderThenRead;
    InstallShellHooks(hooks);
  }

  // "KRV Blur" on After Effects 13.2 over `picture`, the sound layer on "Host Sound Layer".
  struct Hosted : filtertest::HostedFilter {
    explicit Hosted(const testhost::LayerSource& picture) : HostedFilter(kFilterID) {
      BindSource(picture);
      EXPECT_EQ(dispatcher.Setup(), 0);
      effect.Params().BindLayer(IndexOf(kBRHostSoundLayer), std::make_shared<testhost::LayerSource>(SoundLayer()));
    }
    void DriveVertical() {
      SetCheckbox(kBREnable, true);
      SetPopup(kBRApplyParameter, kApplyVertical);
    }
    std::vector<double> RenderAt(int32_t time) {
      dispatcher.SetTime(time);
      testhost::OwnedWorld out;
      EXPECT_EQ(Render(out), 0);
      std::vector<double> samples = Samples(out);
      out.Release();
      return samples;
    }
  };

  // The same picture without the reactor, at the given amounts ("Link Vertical" off).
  static std::vector<double> PlainRender(const testhost::LayerSource& picture, int type, double horizontal,
                                         double vertical) {
    Hosted plain(picture);
    // New instances have the reactor on: it would draw its graph.
    plain.SetCheckbox(kBREnable, false);
    plain.SetPopup(kBlurTypeID, type);
    plain.SetCheckbox(kLinkVerticalID, false);
    plain.SetSlider(kHorizontalID, horizontal);
    plain.SetSlider(kVerticalID, vertical);
    std::vector<double> samples = plain.RenderAt(0);
    plain.Finish();
    return samples;
  }
};

// The renderer and the host's slider round amounts differently: one level apart at most.
double Tolerance() { return BuildTraits::kIsInteger ? 1.01 / double(PixelTraits<Pix>::kWhite) : 1e-4; }

// "Add to Value" with the custom range 0 to 100 at full strength: the slot's level times 100
// is added to the user's "Vertical"; "Horizontal" is left alone, and "Link Vertical" does not
// copy it over the reactor's value. The picture is rendered with the written amounts.
TEST_F(BlurReactor, TheVerticalAmountFollowsTheLevelWhileHorizontalStays) {
  const testhost::LayerSource picture = Stripes(kW, kH);
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "linked" : "not linked");
    Hosted hosted(picture);
    hosted.DriveVertical();
    hosted.SetPopup(kBlurTypeID, kBlurBox);
    hosted.SetCheckbox(kLinkVerticalID, linked);
    hosted.SetSlider(kHorizontalID, 3.0);
    hosted.SetSlider(kVerticalID, 2.0);
    // The graph, which holds the levels, is drawn outside the frame; slot A's sampler box
    // is its lower left quarter, as by default.
    testhost::ParamStore& params = hosted.effect.Params();
    params.SetPoint(hosted.IndexOf(kBRGraphTopLeft), 2.0 * kW, 2.0 * kH);
    params.SetPoint(hosted.IndexOf(kBRGraphBottomRight), 3.0 * kW, 3.0 * kH);
    params.SetPoint(hosted.IndexOf(kBRSamplerCorner1), 2.0 * kW, 2.5 * kH);
    params.SetPoint(hosted.IndexOf(kBRSamplerCorner2), 2.5 * kW, 3.0 * kH);

    hosted.RenderAt(0);
    const Written quiet = LastWritten();
    EXPECT_EQ(quiet.level, 0.0f);
    EXPECT_EQ(quiet.horizontal, 3.0f);
    EXPECT_EQ(quiet.vertical, 2.0f);

    const std::vector<double> loud = hosted.RenderAt(kSecond);
    const Written written = LastWritten();
    ASSERT_GT(written.level, 0.0f);
    EXPECT_EQ(written.horizontal, 3.0f);
    EXPECT_NEAR(written.vertical, 2.0f + 100.0f * written.level, 1e-4f);
    hosted.Finish();

    EXPECT_LE(LargestDifference(loud, PlainRender(picture, kBlurBox, 3.0, written.vertical)), Tolerance());
    EXPECT_GT(LargestDifference(loud, PlainRender(picture, kBlurBox, 3.0, 2.0)), 0.01);
  }
}

// At "Mix with Original" 100 the effect is gone; a graph drawn before the mix would be too.
TEST_F(BlurReactor, TheGraphIsDrawnAfterTheMix) {
  const testhost::LayerSource picture = Stripes(kW, kH);
  for (int show : {0, kShowGraphNo}) {
    Hosted hosted(picture);
    hosted.DriveVertical();
    hosted.SetPopup(kBRShowGraph, show);
    hosted.SetSlider(kHorizontalID, 5.0);
    hosted.SetSlider(familyparams::kMixWithOriginalID, 100.0);
    // The panel in the upper part of the frame, rows 4 to 21.
    hosted.effect.Params().SetPoint(hosted.IndexOf(kBRGraphTopLeft), 0.1 * kW, 0.1 * kH);
    hosted.effect.Params().SetPoint(hosted.IndexOf(kBRGraphBottomRight), 0.9 * kW, 0.45 * kH);
    const std::vector<double> out = hosted.RenderAt(kSecond);
    hosted.Finish();
    const std::vector<double> source = PictureSamples(picture);
    const size_t row = size_t(4 * kW);
    // The alpha-aware mix gives the source back within float rounding; the integer builds
    // hold it in whole levels.
    const double exact = BuildTraits::kIsInteger ? 0.501 / double(PixelTraits<Pix>::kWhite) : 1e-6;
    EXPECT_LE(LargestDifference(out, source, row * size_t(kH / 2)), exact) << "below the panel";
    if (show == 0) {
      EXPECT_GT(LargestDifference(out, source, 0, row * size_t(kH / 2)), 0.05) << "no panel drawn";
    } else {
      EXPECT_LE(LargestDifference(out, source), exact);
    }
  }
}

// Outside After Effects the sound comes from the external file. None chosen, or one that is
// gone: the frame is the warning alone and the render answers 0.
TEST_F(BlurReactor, AnExternalFileThatCannotBeUsedLeavesItsWarningAsTheFrame) {
  const std::string missing = (std::filesystem::temp_directory_path() / "krv-blur-no-such-sound.aif").string();
  for (const auto& [path, state] :
       {std::pair{std::string(), kQTWarningNoFile}, std::pair{missing, kQTWarningNotFound}}) {
    SCOPED_TRACE(path);
    filtertest::HostedFilter hosted(kFilterID, testhost::HostProfile::Premiere(8, 0));
    hosted.BindSource(Stripes(kW, kH));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetCheckbox(kBREnable, true);
    hosted.SetPopup(kBRApplyParameter, kApplyVertical);
    hosted.SetSlider(kHorizontalID, 10.0);
    if (!path.empty()) {
      filtertest::InCall(hosted, [&](FilterShell& shell) {
        FileDescriptor file(path.c_str());
        dynamic_cast<SupportsAudioReactor&>(shell).SetFileDescriptor(shell, file);
      });
    }
    testhost::OwnedWorld out;
    EXPECT_EQ(hosted.Render(out), 0);
    const std::vector<double> got = Samples(out);
    out.Release();
    hosted.Finish();

    PixWorld warning(kW, kH);
    const FileDescriptor file(path.c_str());
    ExternalFileManagerBase::DrawFileWarning(state, &file, warning);
    std::vector<double> want;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const Pix& p = warning.Line(y).pixels[x];
        for (double c : {double(p.alpha), double(p.red), double(p.green), double(p.blue)})
          want.push_back(c / double(PixelTraits<Pix>::kWhite));
      }
    }
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(LargestDifference(got, want), 0.0);
  }
}

// The reactor's graph over a "Gaussian" 5 of the test picture, for a person to look at.
TEST_F(BlurReactor, WritesTheGraphOverAGaussianBlurForPeopleToLookAt) {
  if (BuildTraits::kIsInteger) GTEST_SKIP() << "the float build writes the picture";
  constexpr int32_t kPictureW = 320, kPictureH = 180;
  Hosted hosted(testhost::TestPictureLayer(kPictureW, kPictureH));
  hosted.DriveVertical();
  hosted.SetSlider(kHorizontalID, 5.0);
  hosted.effect.Params().SetPoint(hosted.IndexOf(kBRGraphTopLeft), 0.05 * kPictureW, 0.55 * kPictureH);
  hosted.effect.Params().SetPoint(hosted.IndexOf(kBRGraphBottomRight), 0.95 * kPictureW, 0.95 * kPictureH);
  const std::vector<double> samples = hosted.RenderAt(kSecond);
  hosted.Finish();
  ASSERT_EQ(samples.size(), size_t(4 * kPictureW * kPictureH));
  std::vector<uint8_t> rgba;
  for (size_t i = 0; i < samples.size(); i += 4) {
    for (size_t k : {1, 2, 3, 0}) rgba.push_back(uint8_t(std::lround(std::clamp(samples[i + k], 0.0, 1.0) * 255.0)));
  }
  EXPECT_TRUE(std::filesystem::exists(testhost::png::WriteGolden("KRV_Blur_beat_reactor", kPictureW, kPictureH, rgba)));
}

}  // namespace
