// The light group through the test host in each module: its descriptors and rows as declared,
// a filter's own descriptor kept, the undeclared tuning read by renders, and the enabling of
// its controls when a supervising parameter changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LitTestFilter.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "testhost/OwnedWorld.h"

using namespace littest;
using namespace lightgroup;

namespace {

// One expected descriptor. For the types IsWord accepts, only the type and the default are
// compared, so their range fields stay 0 and are not read.
struct Described {
  uint32_t id;
  uint8_t type;
  float min, max, sliderMin, sliderMax, dephault;  // a word default is given as its value
};

// The group's descriptors; the second set where fractions are asked for.
std::vector<Described> Expected(bool fractions) {
  // u is the top of the share sliders, 100 or 1. It scales ranges only: elevation runs to 5 x 100
  // = 500 or 5 x 1 = 5, while its default is 70 in both sets.
  const float u = fractions ? 1.0f : 100.0f;
  // The colour is left out because its default is four packed bytes, which the test checks
  // separately. Position has two entries, one for each coordinate, but a single row at the host.
  return {{kUseHostLightsID, 63, 0, 0, 0, 0, 0},
          {kLightOnID, 17, 0, 0, 0, 0, 1},
          {kGeometryGroupID, 23, 0, 0, 0, 0, 0},
          {kLightTypeID, 18, 0, 0, 0, 0, 0},
          {kElevationID, 0, 0, 5 * u, 0, u, 70},
          {kDirectionID, 1, -35999, 35999, -360, 360, -45},
          {kPositionID, 2, 0, 1, 0, 1, 0.25f},
          {kPositionYID, 3, 0, 1, 0, 1, 0.25f},
          {kGeometryGroupEndID, 24, 0, 0, 0, 0, 0},
          {kPropertiesGroupID, 23, 0, 0, 0, 0, 0},
          {kIntensityID, 0, 0, 1000, 0, 200, 100},
          {kAmbientID, 0, 0, u, 0, u, 100},
          {kDiffuseID, 0, 0, u, 0, u, 0},
          {kSpecularID, 0, 0, u, 0, u, 100},
          {kSpecularSpreadID, 0, 0.001f, 0.5f, 0.004f, 0.25f, 0.02f},
          {kMetallicID, 0, 0, 100, 0, 100, 50},
          {kNoiseID, 0, 0, 1000, 0, 100, 5},
          {kPropertiesGroupEndID, 24, 0, 0, 0, 0, 0},
          {kTuningFlagID, 17, 0, 0, 0, 0, 0},
          {kInnerConeShareID, 0, 1, 99, 1, 99, 18.5f},
          {kFeatherFloorID, 0, 0, 50, 0, 50, 0.7f},
          {kTuningChoiceID, 18, 0, 0, 0, 0, 1},
          {kOuterConeShrinkID, 0, 0, 100, 0, 100, 0},
          {kTuningScaleID, 0, 1, 1000, 20, 500, 100},
          {kFeatherSlopeID, 0, 0, 300, 0, 300, 100}};
}

// PF_Fixed is 16.16, so a stored 4587520 reads as 4587520 / 65536 = 70.
double Fixed(PF_Fixed v) { return double(v) / 65536.0; }

// Types whose default is stored as an integer word. A checkbox that is on holds the bits 1,
// whereas 1.0f would hold 0x3F800000, so these have to be compared through Bits and not Float.
bool IsWord(uint8_t type) { return type == 17 || type == 18 || type == 23 || type == 24 || type == 63; }

// Runs the group in a test host that is made on demand. A test first puts its settings into
// LitFilter(), then calls Hosted(), and the problem check follows when the host is finished. Tests
// with several cases call TearDown and SetUp themselves at the top of each pass, so that every
// case gets a host of its own.
class LightGroup : public LitFilterTest {
 protected:
  // The host is finished before the base fixture is taken down. Looping tests also call this on
  // their first pass, when there is no host yet, hence the check.
  void TearDown() override {
    if (mHosted) Finish();
    LitFilterTest::TearDown();
  }
  // Makes the host on the first call and returns the same one afterwards. The profile counts only
  // on that first call, so a test that needs another host must name it there; later calls can
  // leave it out.
  LitHost& Hosted(testhost::HostProfile profile = testhost::HostProfile::Premiere(13, 2)) {
    if (!mHosted) {
      mHosted = std::make_unique<LitHost>(std::move(profile));
      mHosted->host.SetRequireBalancedSuites(true);
    }
    return *mHosted;
  }
  // Tears the filter down before counting, so problems raised during teardown are included. Since
  // TearDown comes through here, each test that still has a host ends with this check.
  void Finish() {
    mHosted->TearDownIfSetUp();
    EXPECT_EQ(mHosted->host.Problems().Total(), 0u) << mHosted->host.Problems().Describe();
    mHosted.reset();
  }
  testhost::ParamStore& Params() { return Hosted().effect.Params(); }
  // Reads the flag from the host's own record, so it shows what took effect there and not merely
  // what the filter asked for.
  bool Disabled(uint32_t id) { return (Params().Declared(Hosted().IndexOf(id)).ui_flags & PF_PUI_DISABLED) != 0; }
  std::string NameOf(uint32_t id) { return Params().Declared(Hosted().IndexOf(id)).name; }
  // Changes a supervising parameter and answers the requests the filter made.
  std::vector<Request> Supervise() {
    // The light switch is reported as the changed parameter even where a test has altered another
    // one, such as the light type. The answer has to follow from the state of the whole group, not
    // from which control was touched.
    Hosted().EnsureSetUp();
    EXPECT_EQ(Hosted().dispatcher.UserChangedParam(Hosted().IndexOf(kLightOnID)), 0);
    return LitFilter().requests;
  }

  // Null until Hosted is first called, and null again after Finish.
  std::unique_ptr<LitHost> mHosted;
};

// Checks the declaration from both ends: the descriptor map as seen inside a filter call, then the
// records the host received. The undeclared tuning parameters appear only in the first.
TEST_F(LightGroup, DescriptorsAndRowsInBothRangeSets) {
  for (bool fractions : {false, true}) {
    SCOPED_TRACE(fractions);
    // Each range set needs a new host, and the init values have to be in place before that host
    // first calls the filter.
    TearDown();
    SetUp();
    LitFilter().init.mFractionRanges = fractions;
    LitFilter().init.mColor.red = 0;  // a colour default that shows the channel order
    Hosted(testhost::HostProfile::AfterEffects());
    mHosted->OnCall([&](FilterShell& f) {
      const ParamDescription& map = *GetCurrentParamDescription();
      for (const Described& d : Expected(fractions)) {
        SCOPED_TRACE(testing::Message() << std::hex << d.id);
        const auto got = map.Find(d.id);
        // A failure here leaves only the lambda; the checks of the host's records below still run.
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->mParameterType, d.type);
        if (IsWord(d.type)) {
          EXPECT_EQ(got->mDefaultValue.Bits(), uint32_t(d.dephault));
          continue;
        }
        EXPECT_EQ(got->mMinFloat, d.min);
        EXPECT_EQ(got->mMaxFloat, d.max);
        EXPECT_EQ(got->mMinSliderFloat, d.sliderMin);
        EXPECT_EQ(got->mMaxSliderFloat, d.sliderMax);
        EXPECT_EQ(got->mDefaultValue.Float(), d.dephault);
        EXPECT_EQ(got->mReservedByte, 0) << "precision";
      }
      // Alpha, red, green, blue from the lowest byte up.
      EXPECT_EQ(map.Find(kColorID)->mDefaultValue.Bits(), 0xFFFF00FFu);
      EXPECT_EQ(map.Find(kColorID)->mParameterType, kParamTypeColour);
    });
    // The host's records: the rows' names, kinds and ranges.
    const std::vector<AEParamInfo> rows = LightGroupRows();
    constexpr PF_ParamType kSlider = PF_Param_FIX_SLIDER;
    // Runs parallel to the rows and is indexed by row number up to rows.size(), so a row added,
    // removed or moved in the group needs the same change here.
    const PF_ParamType kinds[] = {PF_Param_CHECKBOX, PF_Param_CHECKBOX, PF_Param_GROUP_START, PF_Param_POPUP,
                                  kSlider,           PF_Param_ANGLE,    PF_Param_POINT,       PF_Param_GROUP_END,
                                  PF_Param_GROUP_START, kSlider,        PF_Param_COLOR,       kSlider,
                                  kSlider,           kSlider,           kSlider,              kSlider,
                                  kSlider,           PF_Param_GROUP_END};
    for (size_t i = 0; i < rows.size(); ++i) {
      const int index = Hosted().IndexOf(uint32_t(rows[i].mParamID));
      // Index 0 is the effect's input layer, so a declared control must come after it.
      ASSERT_GT(index, 0) << rows[i].mName;
      const PF_ParamDef def = Params().Declared(index);
      SCOPED_TRACE(rows[i].mName);
      EXPECT_EQ(def.param_type, kinds[i]);
      if (def.param_type != PF_Param_GROUP_END) EXPECT_STREQ(def.name, rows[i].mName);
    }
    const PF_ParamDef elevation = Params().Declared(Hosted().IndexOf(kElevationID));
    EXPECT_EQ(Fixed(elevation.u.fd.valid_max), fractions ? 5.0 : 500.0);
    EXPECT_EQ(Fixed(elevation.u.fd.slider_max), fractions ? 1.0 : 100.0);
    // Not scaled with the range: still 70 when the sliders run in fractions.
    EXPECT_EQ(Fixed(elevation.u.fd.dephault), 70.0);
    const PF_ParamDef type = Params().Declared(Hosted().IndexOf(kLightTypeID));
    EXPECT_EQ(type.u.pd.num_choices, 2);
    EXPECT_STREQ(type.u.pd.namesptr, "Distant|Point");
    const PF_ParamDef colour = Params().Declared(Hosted().IndexOf(kColorID));
    EXPECT_EQ(colour.u.cd.dephault.red, 0);
    EXPECT_EQ(colour.u.cd.dephault.green, 255);
  }
}

// The filter's own Ambient runs to 400 where the group's would end at 100, so the maximum tells
// which descriptor won. Diffuse, which the filter does not declare, must still get the group's.
TEST_F(LightGroup, AFilterDescriptorDeclaredFirstWins) {
  const ParamDescriptor own(0.0f, 400.0f, 0.0f, 200.0f, 30.0f, kParamTypeSlider, 0);
  LitFilter().ownDescriptions = {{kAmbientID, own}};
  Hosted().OnCall([&](FilterShell& f) {
    EXPECT_EQ(*GetCurrentParamDescription()->Find(kAmbientID), own);
    EXPECT_EQ(GetCurrentParamDescription()->Find(kDiffuseID)->mMaxFloat, 100.0f);
  });
  EXPECT_EQ(Fixed(Params().Declared(Hosted().IndexOf(kAmbientID)).u.fd.valid_max), 400.0);
}

// The tuning parameters have descriptors but no row at the host, so a render can only get their
// values from the descriptors' defaults.
TEST_F(LightGroup, RendersReadTheUndeclaredTuningDefaults) {
  testhost::HostProfile profile = testhost::HostProfile::AfterEffects();
  profile.mWorldFormat = ModuleFormat();
  Hosted(profile);
  mHosted->effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(
                                            testhost::SolidLayer(8, 4, PF_PixelFloat{1, 0.5f, 0.5f, 0.5f})));
  int renders = 0;
  // Lives outside the callback so that the values filled in during the render can be checked after
  // it.
  KRVLightParams settings;
  LitFilter().render = [&](FilterShell& f, const PixWorld& source, const PixWorld&) {
    ++renders;
    KeyFrame* keyFrame = f.GetKeyFrame();
    EXPECT_NE(keyFrame, nullptr);
    // Returns by hand because the ASSERT macros return nothing and cannot be used in a lambda that
    // yields a PF_Err.
    if (keyFrame == nullptr) return PF_Err(0);
    EXPECT_EQ(keyFrame->GetParamValue(kInnerConeShareID).Float(), 18.5f);
    EXPECT_EQ(keyFrame->GetParamValue(kFeatherFloorID).Float(), 0.7f);
    EXPECT_EQ(keyFrame->GetParamValue(kFeatherSlopeID).Float(), 100.0f);
    KRVLightUI::InitializeLightParams(settings, f, source, 1.0f, 1.0f, false);
    return PF_Err(0);
  };
  mHosted->EnsureSetUp();
  testhost::OwnedWorld out;
  ASSERT_EQ(mHosted->dispatcher.Render(1234, &out), 0);
  // Without this count, a render that never reached the callback would skip the expectations
  // inside it.
  EXPECT_EQ(renders, 1);
  // The defaults through the key frame, seeded by the render's time.
  EXPECT_EQ(settings.mSeed, 1234);
  EXPECT_TRUE(settings.mLightOn);
  EXPECT_EQ(settings.mLightType, 0);
  // The numbers match elevation 70 taken as a share: 0.7 up and 0.3 across, with length sqrt(0.49
  // + 0.09) = 0.7616. Then z = 0.7 / 0.7616 = 0.9191, and x has the size 0.3 x cos 45 / 0.7616 =
  // 0.2785.
  EXPECT_NEAR(settings.mLightVector.x, -0.2785f, 1e-4f);
  EXPECT_NEAR(settings.mLightVector.z, 0.9191f, 1e-4f);
  // 50 is 1 / 0.02, the default spread. In 16.16 that spread is 1310 or 1311 steps, which gives
  // 50.03 or 49.99, so the tolerance has to be wider than for the vector.
  EXPECT_NEAR(settings.mSpecularPower, 50.0f, 0.1f);  // the host keeps sliders in 16.16
}

// The enable and disable requests of one supervision, in order.
Request On(uint32_t id, const char* name = "(none)") { return {id, true, false, name}; }
// With hide false the control is only greyed; with hide true it is asked to disappear as well. A
// disabling request carries no name.
Request Off(uint32_t id, bool hide) { return {id, false, hide, "(none)"}; }

// The controls that go off with the light, in the order their requests are made. The order matters
// because whole request lists are compared. The switch itself and the host lights box are not
// among them.
const uint32_t kSixteen[] = {kGeometryGroupID,   kGeometryGroupEndID, kLightTypeID,   kElevationID,
                             kDirectionID,       kPositionID,         kPropertiesGroupID, kPropertiesGroupEndID,
                             kIntensityID,       kColorID,            kAmbientID,     kDiffuseID,
                             kSpecularID,        kSpecularSpreadID,   kMetallicID,    kNoiseID};

// Once the host's lights are chosen, the disabling mode no longer matters: one list of requests is
// expected for all three modes, including the one that forces the light off.
TEST_F(LightGroup, HostLightsKeepTheSurfaceTermsInAnyMode) {
  for (KRVLightDisabling mode : {kKRVLightFollowsCheckbox, kKRVLightForcedOff, kKRVLightForcedOn}) {
    SCOPED_TRACE(int(mode));
    TearDown();
    SetUp();
    LitFilter().mode = mode;
    Hosted(testhost::HostProfile::AfterEffects()).EnsureSetUp();  // a host with composition lights
    Params().SetCheckbox(Hosted().IndexOf(kUseHostLightsID), true);
    // The list is compared whole, so order and repeats count. The light type is asked off twice,
    // first hidden and near the end only greyed, and the light switch goes off last.
    const std::vector<Request> want = {
        Off(kGeometryGroupID, true), Off(kGeometryGroupEndID, true), Off(kLightTypeID, true),
        Off(kElevationID, true), Off(kDirectionID, true), Off(kPositionID, true), Off(kIntensityID, true),
        Off(kColorID, true), On(kUseHostLightsID), On(kPropertiesGroupID, "Light Properties"),
        On(kPropertiesGroupEndID, ""), On(kAmbientID, "Ambient"), On(kDiffuseID, "Diffuse"),
        On(kSpecularID, "Specular"), On(kSpecularSpreadID, "Specular Spread"), On(kMetallicID, "Metallic"),
        Off(kNoiseID, true), Off(kLightTypeID, false), Off(kLightOnID, false)};
    EXPECT_EQ(Supervise(), want);
    // What reached the host: the geometry, intensity, colour and noise greyed with the switch,
    // the surface terms enabled under their names.
    for (uint32_t id : {kGeometryGroupID, kLightTypeID, kElevationID, kDirectionID, kPositionID, kIntensityID,
                        kColorID, kNoiseID, kLightOnID})
      EXPECT_TRUE(Disabled(id)) << std::hex << id;
    for (uint32_t id : {kUseHostLightsID, kPropertiesGroupID, kAmbientID, kDiffuseID, kSpecularID,
                        kSpecularSpreadID, kMetallicID}) {
      EXPECT_FALSE(Disabled(id)) << std::hex << id;
      EXPECT_EQ(NameOf(id), KRVLightUI::NameOf(id));
    }
  }
}

// Both ways of naming are run because they change the requests: with unusedNaming the enabling
// ones carry names and the disabling one hides, without it there are no names and Direction is
// only greyed.
TEST_F(LightGroup, APointLightEnablesPositionAndHidesOrGreysDirection) {
  for (bool unusedNaming : {false, true}) {
    SCOPED_TRACE(unusedNaming);
    TearDown();
    SetUp();
    LitFilter().unusedNaming = unusedNaming;
    Hosted().EnsureSetUp();
    // The host counts popup choices from 1, so 2 is the second of "Distant|Point".
    Params().SetPopup(Hosted().IndexOf(kLightTypeID), 2);
    const std::vector<Request> got = Supervise();
    auto nameOf = [&](uint32_t id) { return unusedNaming ? KRVLightUI::NameOf(id) : "(none)"; };
    std::vector<Request> want = {On(kLightOnID)};
    // The host lights box is asked on only when unusedNaming is off.
    if (!unusedNaming) want.push_back(On(kUseHostLightsID));
    for (uint32_t id : {kGeometryGroupID, kGeometryGroupEndID, kLightTypeID, kElevationID})
      want.push_back(On(id, nameOf(id)));
    want.push_back(Off(kDirectionID, unusedNaming));
    want.push_back(On(kPositionID, nameOf(kPositionID)));
    for (uint32_t id : {kPropertiesGroupID, kPropertiesGroupEndID, kIntensityID, kColorID, kAmbientID, kDiffuseID,
                        kSpecularID, kSpecularSpreadID, kMetallicID, kNoiseID})
      want.push_back(On(id, nameOf(id)));
    EXPECT_EQ(got, want);
    // The host's record shows Direction disabled in both passes, whether the request hid it or
    // just greyed it.
    EXPECT_TRUE(Disabled(kDirectionID));
    EXPECT_FALSE(Disabled(kPositionID));
    EXPECT_FALSE(Disabled(kElevationID));
  }
}

// In the first three cases the mode goes against the checkbox: forced off with the box checked,
// under both namings, and forced on with it clear. In the last two the checkbox decides.
TEST_F(LightGroup, TheModeOverridesTheCheckbox) {
  struct Case {
    KRVLightDisabling mode;
    bool checked, unusedNaming, on;
  } cases[] = {{kKRVLightForcedOff, true, false, false}, {kKRVLightForcedOff, true, true, false},
               {kKRVLightForcedOn, false, false, true},  {kKRVLightFollowsCheckbox, false, false, false},
               {kKRVLightFollowsCheckbox, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.checked << " " << c.unusedNaming);
    TearDown();
    SetUp();
    LitFilter().mode = c.mode;
    LitFilter().unusedNaming = c.unusedNaming;
    Hosted().EnsureSetUp();
    // Set after the setup, which declares the parameter, and before the supervision that reads it.
    Params().SetCheckbox(Hosted().IndexOf(kLightOnID), c.checked);
    const std::vector<Request> got = Supervise();
    ASSERT_FALSE(got.empty());
    // The switch is asked on first in each case, even when the mode overrides what it says.
    EXPECT_EQ(got.front(), On(kLightOnID));
    if (!c.on) {
      // 17 requests in all: the switch, then the sixteen. Unlike the lit point light, an unlit
      // group makes no request for the host lights box, whichever naming is used.
      std::vector<Request> want = {On(kLightOnID)};
      for (uint32_t id : kSixteen) want.push_back(Off(id, c.unusedNaming));
      EXPECT_EQ(got, want);
    }
    for (uint32_t id : kSixteen) {
      // Direction is the one a distant light leaves enabled; Position the one it greys.
      const bool enabled = c.on && id != kPositionID;
      // Checked for the lit cases too, whose request lists are not compared here.
      EXPECT_EQ(Disabled(id), !enabled) << std::hex << id;
    }
    EXPECT_FALSE(Disabled(kLightOnID));
  }
}

TEST_F(LightGroup, AFilterWithoutLightTypeGetsADistantLight) {
  // Rows without "Light Type" or "Position": their requests change nothing at the host.
  LitFilter().rows = LightGroupRows();
  // Taken out before the setup, since that is when the rows are declared to the host.
  std::erase_if(LitFilter().rows, [](const AEParamInfo& r) {
    return r.mParamID == kLightTypeID || r.mParamID == kPositionID;
  });
  Hosted().EnsureSetUp();
  const std::vector<Request> got = Supervise();
  // Position going off is what marks a distant light; a point light would ask for it on and turn
  // Direction off instead.
  EXPECT_NE(std::find(got.begin(), got.end(), Off(kPositionID, false)), got.end()) << "a distant light";
  EXPECT_FALSE(Disabled(kDirectionID));
  // Requests for the two missing rows must not count as problems at the host either.
  EXPECT_EQ(Hosted().host.Problems().Total(), 0u);
}

}  // namespace
