// The preserves-opacity bit: the filters that would ask the host to keep the source's
// opacity never get it set, since no host of this platform supports it.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "filters/FilterHostFixture.h"
#include "filters/blur/sharpensoften/SharpenSoftenFilter.h"
#include "filters/color/brightnesscontrast/BrightnessContrastFilter.h"
#include "filters/color/colorbalancergb/ColorBalanceRGBFilter.h"
#include "filters/image/minmax/MinMaxFilter.h"

namespace {

class PreservesOpacity : public filtertest::FilterHostTest {};

constexpr PF_OutFlags2 kPreservesOpacityBit = 0x20000000;

TEST_F(PreservesOpacity, NoHostProfileGetsTheBit) {
  struct Member {
    int32_t id;
    // Sharpen and Soften would ask for it only for a colour choice: "RGB".
    bool channelsRGB;
    // Naming the table links the filter's registrar into this program.
    std::span<const AEParamInfo> (*table)();
  };
  const Member members[] = {
      {SharpenFilterNS::kFilterID, true, &SharpenFilterNS::sParamArray},
      {SoftenFilterNS::kFilterID, true, &SoftenFilterNS::sParamArray},
      {BrightnessContrastFilterNS::kFilterID, false, &BrightnessContrastFilterNS::sParamArray},
      {ColorBalanceRGBFilterNS::kFilterID, false, &ColorBalanceRGBFilterNS::sParamArray},
      // MinMax would ask for it at its default "Channel", "RGB".
      {MinMaxFilterNS::kFilterID, false, &MinMaxFilterNS::sParamArray},
  };
  const testhost::HostProfile profiles[] = {
      testhost::HostProfile::AfterEffects(),
      testhost::HostProfile::AfterEffects(7, 0),
      testhost::HostProfile::Premiere(13, 0),
      testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2),
      testhost::HostProfile::Application(PF_APPL_ID_MOTION, 13, 2),
      testhost::HostProfile::Application(PF_APPL_ID_COMBUSTION, 13, 2),
      testhost::HostProfile::Application(PF_APPL_ID_AVID, 13, 2),
      testhost::HostProfile::Application(PF_APPL_ID_OFX, 13, 2),
  };
  for (const Member& m : members) {
    ASSERT_FALSE(m.table().empty());
    for (const testhost::HostProfile& profile : profiles) {
      SCOPED_TRACE(std::to_string(m.id) + " in " + profile.Describe());
      filtertest::HostedFilter hosted(uint32_t(m.id), profile);
      hosted.BindSource(testhost::SolidLayer(8, 6, PF_PixelFloat{1.0f, 0.5f, 0.25f, 0.75f}));
      ASSERT_EQ(hosted.dispatcher.Setup(), 0);
      if (m.channelsRGB) hosted.SetPopup(sharpensoften::kChannelsID, sharpensoften::kRGB);
      testhost::OwnedWorld out;
      ASSERT_EQ(hosted.Render(out), 0);
      EXPECT_EQ(hosted.dispatcher.LastOut().out_flags2 & kPreservesOpacityBit, 0);
      out.Release();
      hosted.Finish();
    }
  }
}

}  // namespace
