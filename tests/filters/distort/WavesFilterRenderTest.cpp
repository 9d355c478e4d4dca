// The three wave filters rendered through the host: each EZ filter at its defaults is Water
// Waves at the matching settings, sixteen workers give the image of one, and damaged or
// extreme values and images of one pixel or none render defined pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DistortHostRender.h"
#include "DistortReference.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/ezwaves/EZWavesFilter.h"
#include "filters/distort/waterwaves/WaterWavesFilter.h"
#include "filters/distort/waterwaves/WaterWavesRenderer.h"
#include "image/PixWorld.h"
#include "image/PixelTraits.h"
#include "params/KeyFrame.h"
#include "filters/common/FamilyFilter.h"
#include "shell/registry/AERegistry.h"

namespace {

using namespace WaterWavesFilterNS;

// Renders the filters through a test host and compares whole images, or checks that the pixels are
// defined. Settings travel as Setter functions, which Sliders and SetRawPopup help to build and
// which run on the hosted filter before it renders. The defaults test instead drives
// WaterWavesRenderer directly with key frames. The sum here is read by no test; it refers to each
// filter's parameter array and so ties this file to all three filters.
[[maybe_unused]] const size_t kLinked = WaterWavesFilterNS::sParamArray().size() +
                                        EZLazyWavesFilterNS::sParamArray().size() + EZRipplesFilterNS::sParamArray().size();

// The numbers by which the host and AERegistry::BuildFilter find each filter.
constexpr uint32_t kLazy = 226, kRipples = 227, kWater = 241;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using distorttest::Picture;
using distorttest::Rendered;
using distorttest::RenderFilter;
using distorttest::Same;
using distorttest::Setter;

// The same parameter ids serve the EZ filters and Water Waves, so one list type does for all
// three.
struct Value {
  uint32_t id;
  double value;
};

// The list is captured by value because the setter outlives the call: the damaged-values test
// stores its setters and runs them later.
Setter Sliders(std::vector<Value> values) {
  return [values](filtertest::HostedFilter& h) {
    for (const Value& v : values) h.SetSlider(v.id, v.value);
  };
}

class WavesRender : public filtertest::FilterHostTest {};

// On key frames of the filters' own descriptions: the host's sliders hold 16.16 fixed values,
// which would not carry Ripples' 55.9 as the float its description gives.
TEST_F(WavesRender, EachEZFilterAtItsDefaultsIsWaterWavesAtItsFixedValues) {
  // Only the parameters that an EZ filter fixes or defaults differently need a row entry; whatever
  // is not listed stays at Water Waves' own default on the other side of the comparison.
  const struct {
    uint32_t id;
    std::vector<Value> water;
  } cases[] = {
      {kLazy,
       {{kWaveCountID, 5}, {kAmplitudeID, 100}, {kSpeedID, 2}, {kDirectionID, 0}, {kDirectionSpreadID, 66},
        {kWavelengthID, 40}, {kWavelengthSpreadID, 50}, {kRandomSeedID, 1}, {kSpotIntensityID, 0}}},
      {kRipples,
       {{kWaveCountID, 3}, {kAmplitudeID, 40}, {kSpeedID, 15}, {kDirectionID, 81}, {kDirectionSpreadID, 30},
        {kWavelengthID, 14}, {kWavelengthSpreadID, 55.9}, {kRandomSeedID, 1}, {kSpotIntensityID, 0}}},
  };
  // The descriptions of a filter object built under the host.
  auto descriptions = [](uint32_t id) {
    // The filter is built after Setup and its descriptions are taken before Finish, while the host
    // is still set up for it.
    filtertest::HostedFilter hosted(id);
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    const std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(int32_t(id), false));
    EXPECT_NE(f, nullptr);
    // The cast is to a reference, so a filter that is not a FamilyFilter throws here instead of
    // yielding a null pointer.
    ParamDescriptionRef map = dynamic_cast<FamilyFilter&>(*f).GetParamDescriptionRef();
    hosted.Finish();
    return map;
  };
  const PixWorld source = distorttest::SmoothOpaque(96, 72);
  for (const auto& c : cases) {
      SCOPED_TRACE(c.id);
      multipasstest::TapHost host;
      KeyFrame ez(&host, descriptions(c.id));
      KeyFrame water(&host, descriptions(kWater));
      // The control: Water Waves with no waves at all. Without it the equality check would also
      // pass if both renders simply returned the source.
      KeyFrame still(&host, descriptions(kWater));
      // The narrowing to float matters for 55.9, which has no exact binary form: both sides must
      // hold the same rounded value for the images to match.
      for (const Value& v : c.water) distorttest::SetFloat(water, v.id, float(v.value));
      distorttest::SetFloat(still, kWaveCountID, 0);
      // The same renderer class runs on every key frame, so a difference between the images can
      // only come from the parameters each one carries.
      const PixWorld fromEZ = distorttest::RenderWith<WaterWavesRenderer>(host, ez, source);
      EXPECT_TRUE(distorttest::SameImages(fromEZ, distorttest::RenderWith<WaterWavesRenderer>(host, water, source)));
      EXPECT_FALSE(distorttest::SameImages(fromEZ, distorttest::RenderWith<WaterWavesRenderer>(host, still, source)))
          << "the waves move the picture";
    }
}

// Water Waves with the spotlight, reflections and alpha from the wave, and each EZ filter.
const struct {
  // Shared by the worker test and the small-image test. Values not listed stay at the filter's
  // defaults.
  const char* name;
  uint32_t id;
  std::vector<Value> values;
} kSettings[] = {
    {"Water Waves", kWater, {{kAmplitudeID, 60}, {kReflectionsID, 40}, {kWaveCountID, 12}}},
    {"EZ Lazy Waves", kLazy, {{kDirectionID, 120}}},
    {"EZ Ripples", kRipples, {{kSpeedID, 40}}},
};

// Neither 131 nor 97 divides by sixteen (97 = 6 * 16 + 1), so an even split among the workers
// leaves a remainder in either direction.
TEST_F(WavesRender, SixteenWorkersGiveTheImageOfOne) {
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
    for (const auto& s : kSettings) {
      SCOPED_TRACE(testing::Message() << s.name << " quality " << quality);
      distorttest::ExpectSameOnOneAndSixteenWorkers([&] {
        return RenderFilter(s.id, Picture(131, 97), [&](filtertest::HostedFilter& h) {
          h.effect.Settings().mQuality = quality;
          Sliders(s.values)(h);
          // Set apart from the list because Sliders only reaches slider parameters, and only for
          // Water Waves.
          if (s.id == kWater) h.SetCheckbox(kAlphaFromWaveID, true);
        });
      });
    }
}

TEST_F(WavesRender, OnePixelAndEmptyLayersRender) {
  for (const auto& s : kSettings)
    for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 9}, std::pair{0, 0}}) {
      SCOPED_TRACE(testing::Message() << s.name << " " << w << "x" << h);
      const Rendered r = RenderFilter(s.id, Picture(w, h), Sliders(s.values));
      EXPECT_EQ(r.err, 0);
      EXPECT_EQ(r.pixels.size(), size_t(r.width) * size_t(r.height));
    }
}

// A popup item the host's list does not have, as a damaged project stores it.
void SetRawPopup(filtertest::HostedFilter& h, uint32_t id, int item) {
  // Takes the current record and changes only the popup's value, so the rest of the record stays
  // as the host had it. Host popups count from 1 and item from 0, so item 3 is stored as 4.
  PF_ParamDef record = h.effect.Params().ValueAt(h.IndexOf(id), 0);
  record.u.pd.value = item + 1;
  h.effect.Params().SetRecord(h.IndexOf(id), record);
}

TEST_F(WavesRender, DamagedAndExtremeValuesRenderDefinedPixels) {
  struct Case {
    std::string name;
    uint32_t id;
    Setter set;
  };
  std::vector<Case> cases;
  // What is out of range depends on the popup: for the focus, item 3 is still one of the six that
  // the reference table holds, and 6 is the first beyond it.
  for (int item : {3, 6, 100, 255}) {
    for (uint32_t popup : {kEdgeTreatmentID, kViewTextureID, kSpotFocusID})
      cases.push_back({"Water Waves popup " + std::to_string(popup) + " item " + std::to_string(item), kWater,
                       [=](filtertest::HostedFilter& h) { SetRawPopup(h, popup, item); }});
    for (uint32_t ez : {kLazy, kRipples})
      cases.push_back({"EZ edge item " + std::to_string(item), ez,
                       [=](filtertest::HostedFilter& h) { SetRawPopup(h, kEdgeTreatmentID, item); }});
  }
  // A short wavelength under a huge amplitude makes the slopes extremely steep, and both signs are
  // tried because a negative amplitude turns the surface over.
  for (double amplitude : {-10000.0, 10000.0})
    cases.push_back({"amplitude " + std::to_string(amplitude), kWater,
                     Sliders({{kAmplitudeID, amplitude}, {kWavelengthID, 2}, {kReflectionsID, 100}})});
  // 100 is the highest count the reference accepts before clamping, and an intensity of 2000 is a
  // factor of 20.
  cases.push_back({"wave count 100", kWater, Sliders({{kWaveCountID, 100}, {kSpotIntensityID, 2000}})});
  // The wave count is left out on purpose of the list, so it keeps its default and the render is
  // not cut short by a count of zero.
  cases.push_back({"NaN sliders", kWater,
                   Sliders({{kAmplitudeID, kNaN}, {kSpeedID, kNaN}, {kDirectionID, kNaN}, {kWavelengthID, kNaN},
                            {kSpotIntensityID, kNaN}, {kManualFocusID, kNaN}, {kSpotWidthID, kNaN},
                            {kReflectionsID, kNaN}, {kRandomSeedID, kNaN}, {0x7A0008, kNaN}})});
  // A shorter list than for Water Waves, holding just the sliders set on the EZ filters here.
  for (uint32_t ez : {kLazy, kRipples})
    cases.push_back({"EZ NaN sliders", ez,
                     Sliders({{kSpeedID, kNaN}, {kDirectionID, kNaN}, {kRandomSeedID, kNaN}, {0x7A0008, kNaN}})});
  // The 26 cases at two qualities make 52 renders; the trace names the case and quality of any
  // that fails.
  for (const Case& c : cases)
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
      SCOPED_TRACE(testing::Message() << c.name << " quality " << quality);
      // The spotlight may light float pixels beyond white.
      distorttest::ExpectDefinedPixels(RenderFilter(c.id, Picture(41, 29),
                                                     [&](filtertest::HostedFilter& h) {
                                                       // The quality goes in before the case's own setter,
                                                       // so a setter that changed it would win.
                                                       h.effect.Settings().mQuality = quality;
                                                       c.set(h);
                                                     }),
                                        false);
    }
}

}  // namespace
