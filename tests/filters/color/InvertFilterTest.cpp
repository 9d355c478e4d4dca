// "KRV Invert" and its obsolete twin through the test host: the twin renders its old choices
// as the current filter renders the translated ones, "Blend with Original" and "Mix with
// Original" give the source back, and which choices would keep the host's opacity.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/color/invert/KRVInvertFilter.h"
#include "filters/color/invert/KRVInvertFilterObs.h"
#include "filters/color/invert/KRVInvertRenderer.h"
#include "shell/common/HostIdentification.h"

namespace {

using namespace colortest;

class InvertFilter : public filtertest::FilterHostTest {};

constexpr int kW = 40, kH = 24;

Pix PictureAt(int x, int y) {
  const double white = double(kBuildWhiteLevel);
  Pix p{};
  p.alpha = Channel(x % 4 == 0 ? white / 2 : white);
  p.red = Channel(white * x / (kW - 1));
  p.green = Channel(white * y / (kH - 1));
  p.blue = Channel(white * ((x + 2 * y) % 7) / 6);
  return p;
}

// One render of filter id over the picture with the popup `channelID` on `choice` and the mix
// parameter `mixID` at `mix`.
std::vector<Pix> RenderWith(int32_t id, uint32_t channelID, int choice, uint32_t mixID, double mix) {
  filtertest::HostedFilter hosted(id);
  hosted.host.SetRequireBalancedSuites(true);
  hosted.BindSource(LayerOf(MakePicture(kW, kH, PictureAt)));
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(channelID, choice);
  hosted.SetSlider(mixID, mix);
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.Render(out), 0);
  std::vector<Pix> pixels = PixelsOf(out);
  out.Release();
  hosted.Finish();
  return pixels;
}

std::vector<Pix> Current(int choice, double blend = 0) {
  return RenderWith(KRVInvertFilterNS::kFilterID, KRVInvertFilterNS::kChannelID, choice, 116, blend);
}

bool SamePictures(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!Same(a[i], b[i])) return false;
  return true;
}

TEST_F(InvertFilter, TwinRendersEachOldChoiceAsTheCurrentChoiceItMapsTo) {
  const int current[] = {0, 2, 3, 4, 6, 7, 8, 9, 10, 6, 12, 13, 14, 15, 6, 5};
  for (int old = 0; old < 16; ++old) {
    SCOPED_TRACE(old);
    const std::vector<Pix> twin =
        RenderWith(KRVInvertFilterObsNS::kFilterID, KRVInvertFilterObsNS::kChannelID, old, KRVInvertFilterObsNS::kMixID, 0);
    EXPECT_TRUE(SamePictures(twin, Current(current[old])));
  }
}

TEST_F(InvertFilter, SeparatorsCopyAndFullMixGivesTheSource) {
  const std::vector<Pix> source = MakePicture(kW, kH, PictureAt).pixels;
  EXPECT_TRUE(SamePictures(Current(6), source));
  EXPECT_TRUE(SamePictures(Current(11), source));
  EXPECT_FALSE(SamePictures(Current(0), source));
  EXPECT_TRUE(SamePictures(Current(7, 100.0), source));
  EXPECT_TRUE(SamePictures(Current(1, 100.0), source));
  EXPECT_TRUE(SamePictures(
      RenderWith(KRVInvertFilterObsNS::kFilterID, KRVInvertFilterObsNS::kChannelID, 5, KRVInvertFilterObsNS::kMixID, 100.0),
      source));
  // Half way: the twin's percentage slider is divided by 100 like the current filter's.
  EXPECT_TRUE(SamePictures(
      RenderWith(KRVInvertFilterObsNS::kFilterID, KRVInvertFilterObsNS::kChannelID, 0, KRVInvertFilterObsNS::kMixID, 50.0),
      Current(0, 50.0)));
}

TEST_F(InvertFilter, OpacityIsKeptUnlessAlphaIsInverted) {
  struct Case {
    int32_t id;
    uint32_t channelID;
    std::vector<int> invertingAlpha;
  };
  const Case cases[] = {{KRVInvertFilterNS::kFilterID, KRVInvertFilterNS::kChannelID, {1, 5}},
                        {KRVInvertFilterObsNS::kFilterID, KRVInvertFilterObsNS::kChannelID, {15}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    filtertest::HostedFilter hosted(c.id);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    for (int choice = 0; choice < 16; ++choice) {
      hosted.SetPopup(c.channelID, choice);
      const bool alpha = std::find(c.invertingAlpha.begin(), c.invertingAlpha.end(), choice) != c.invertingAlpha.end();
      filtertest::InCall(hosted, [&](FilterShell& f) {
        EXPECT_EQ(static_cast<ColorCorrectionFilter&>(f).WouldPreserveOpacity(), !alpha) << choice;
      });
    }
    EXPECT_FALSE(HostSupportsPreservesOpacity());
    hosted.Finish();
  }
}

}  // namespace
