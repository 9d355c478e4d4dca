// "KRV Divadevo Dorezid OZ" through the test host: its 75 rows with the stored identifiers and
// descriptions on both hosts, the answers, the "Motion Blur" items, the supervision, the
// overlays, the tracker's items; the record list at 24 frames per second (the printed line, the
// batches, every field at its birth time, the sub-step, the empty cases, the prestart); damaged
// and extreme values; odd layers; the mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/particle/ParticleFilterHarness.h"
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZFilter.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "image/BuildPixel.h"
#include "params/ParamDescription.h"
#include "shell/host/StCallHost.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "tracker/MTParamGroup.h"
#include "tracker/MotionTrackerAE.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace {

using namespace KRVDivadevoDorezidOZFilterNS;
using distorttest::OwnRow;
using filtertest::HostedFilter;
using Setting = std::function<void(HostedFilter&)>;
using R = distorttest::Range;

class DivadevoDorezidOZFilterTest : public filtertest::FilterHostTest {};

constexpr uint8_t kSlider = 0, kAngle = 1, kPoint = 2, kColour = 12, kCheckbox = 17, kPopup = 18, kGroup = 23,
                  kGroupEnd = 24, kPercent = 39;

// Each row starts with its place in the table, its identifier and the identifier under which a
// host stores it; the last two differ for many controls. The argument changes nothing but the
// "Motion Blur" default.
std::vector<OwnRow> Rows(bool limited) {
  return {
      {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
      {3, 0x7B0072, 0x7B0072, "Producer", kGroup, {}, {}, {}, 0, 0, 0},
      {4, 0x7B0004, 3, "Position", kPoint, R{0, 1}, R{0, 1}, R{0, 1}, 0.5f, 0, 2, 0x20, 0.5f},
      {5, 0x7B0001, 1, "Radius X", kSlider, R{0, 1024}, R{0, 100}, R{0, 200}, 3, 0, 1},
      {6, 0x7B0002, 2, "Radius Y", kSlider, R{0, 1024}, R{0, 100}, R{0, 200}, 3, 0, 1},
      {7, 0x7B0003, 0x7B0003, "Radius Scale", kSlider, R{0, 1000}, R{0, 500}, R{0, 1000}, 100, 0, 1},
      {8, 0x7B0073, 0x7B0073, "", kGroupEnd, {}, {}, {}, 0, 0, 0},
      {9, 0x7B0060, 0x7B0060, "Animation", kGroup, {}, {}, {}, 0, 0, 0},
      {10, 0x7B000D, 6, "Animation System", kPopup, {}, {}, {}, 0, 0, 14},
      {11, 0x7B0008, 4, "Birth Rate", kSlider, R{0, 1024}, R{0, 20}, R{0, 200}, 4, 0, 3},
      {12, 0x7B0009, 5, "Longevity (secs)", kSlider, R{0, 3000}, R{0, 4}, R{0, 10}, 2, 0, 2, 0x02},
      {13, 0x7B0015, 0x7B0015, "Prestart (secs)", kSlider, R{-3000, 3000}, R{0, 12}, R{-20, 20}, 0, 0, 2, 0x02},
      {14, 0x7B0007, 7, "Velocity", kSlider, R{-1024, 1024}, R{0, 5}, R{-5, 5}, 1, 0, 3},
      {15, 0x7B000A, 8, "Gravity", kSlider, R{-1024, 1024}, R{-2, 2}, R{-5, 5}, 1, 0, 3},
      {16, 0x7B0088, 9, "Air Resistance", kSlider, R{-1024, 1024}, R{0, 1}, R{-5, 5}, 0, 0, 2},
      {17, 0x7B0006, 10, "Direction", kAngle, R{-35999, 35999}, R{-360, 360}, R{-360, 360}, 360, 0, 1},
      {18, 0x7B000C, 11, "Extra", kSlider, R{-1024, 1024}, R{0, 2}, R{-100, 100}, 1, 0, 3},
      {19, 0x7B0061, 0x7B0061, "", kGroupEnd, {}, {}, {}, 0, 0, 0},
      {20, 0x7B0089, 0x7B0089, "Particle Properties", kGroup, {}, {}, {}, 0, 0, 0},
      {21, 0x7B002B, 12, "Particle Objects", kPopup, {}, {}, {}, 0, 1, 27},
      {22, 0x8B001F, 0x8B001F, "Opacity Shape", kPopup, {}, {}, {}, 0, 0, 5},
      {23, 0x8B0021, 0x8B0021, "Light Style", kPopup, {}, {}, {}, 0, 3, 4},
      {24, 0x8B0022, 0x8B0022, "Light Intensity", kSlider, R{0, 100}, R{0, 100}, R{0, 100}, 75, 0, 2},
      {25, 0x7B0010, 18, "Birth Size", kSlider, R{0, 1024}, R{0, 4}, R{0, 10}, 0.0625f, 0, 2},
      {26, 0x7B0011, 19, "Death Size", kSlider, R{0, 1024}, R{0, 4}, R{0, 10}, 1, 0, 2},
      {27, 0x7B008A, 0x7B008A, "Size Randomization", kSlider, R{0, 100}, R{0, 100}, R{0, 100}, 25, 0, 1},
      {28, 0x7B0028, 17, "Color Map", kPopup, {}, {}, {}, 0, 0, 4},
      {29, 0x7B0029, 15, "Birth Color", kColour, {}, {}, {}, 0, 0x00F0F0FF, 0},
      {30, 0x7B002A, 16, "Death Color", kColour, {}, {}, {}, 0, 0x0000C8FF, 0},
      {31, 0x7B0071, 14, "Opacity Map", kPopup, {}, {}, {}, 0, 0, 7},
      {32, 0x7B0027, 13, "Max Opacity", kPercent, R{0, 1}, R{0, 1}, R{0, 1}, 0.75f, 0, 1},
      {33, 0x7B008B, 0x7B008B, "", kGroupEnd, {}, {}, {}, 0, 0, 0},
      // Final Cut blurs no motion of its own: "Motion Blur" defaults to "Off" there.
      {34, 0x7B001E, 0x7B001E, "Motion Blur", kPopup, {}, {}, {}, 0, limited ? 1u : 2u, 3},
      {35, 0x7A0070, 0x7A0070, "Shutter Angle", kSlider, R{0, 360}, R{0, 360}, R{0, 360}, 180, 0, 1},
      {36, 0x84001B, 0x84001B, "Random Seed", kSlider, R{0, 32000}, R{0, 32000}, R{0, 32000}, 0, 0, 1},
      // The standard description, not the filter's own percentage.
      {37, 0x74, 0x74, "Mix with Original", kSlider, R{0, 100}, R{0, 100}, R{0, 100}, 0, 0, 1},
  };
}

TEST_F(DivadevoDorezidOZFilterTest, TablesAndDescriptionsOnBothHosts) {
  distorttest::ForEachDescribingHost(kFilterID, [&](HostedFilter& hosted, FilterShell& shell,
                                                    const ParamDescription& map, bool limited) {
    // Rows 0 to 37 are the header and the filter's own, and the 37 rows of the tracker follow from
    // 38, which makes 75.
    EXPECT_EQ(shell.GetNumberOfParams(), 75);
    const std::vector<OwnRow> rows = Rows(limited);
    distorttest::ExpectHeaderAndOwnRows(shell, hosted.effect.Params(), map, "KRV Divadevo Dorezid OZ", rows, limited);
    const AEParamInfo* table = shell.GetAEParamInfoArray();
    // The "(-" separators take a number like any other item, so "Directional" is 7 and "Jet" is
    // 12. Removing one would shift the meaning of stored values and of the numbers the engine
    // switches on.
    EXPECT_STREQ(table[10].mText,
                 "Explosive|Fractal Explosive|Twirl|Twirly|Vortex|Fire|(-|Directional|Directional Normalized|"
                 "Bi-Directional|Bi-Directional Normalized|(-|Jet|Jet Sideways");
    EXPECT_STREQ(table[21].mText,
                 "Pixel|Antialiased Pixel|Star|(-|Drop|Shaded Sphere|Faded Sphere|Shaded-Faded Sphere|Bubble|(-|"
                 "Motion Polygon|3D Polygon|3D Squares|Cuby|TetraHedrons|KR|Textured Poly|Textured Square|(-|"
                 "Lens Convex|Lens Concave|Lens Fade|Lens Darken Fade|Lens Bubble|(-|Advanced Sphere|Advanced Lens");
    EXPECT_STREQ(table[22].mText, "Flat|Fade In|Fade In Sharper|Fade Out|Fade Out Softer");
    EXPECT_STREQ(table[23].mText, "None|Lighten|Darken|Standard");
    EXPECT_STREQ(table[28].mText, "Birth to Death|Original to Death|Birth to Original|Original to Original");
    EXPECT_STREQ(table[31].mText, "Fade Out|Fade In|Fade In-Out|Fade Out-In|Oscillate|Fade Out Fast|Constant");
    EXPECT_STREQ(table[34].mText, "On|Off|Use Host Settings");
    // The tracker's 37 rows with this filter's flags close the table.
    const std::vector<particletest::SharedRow> shared = particletest::TrackerAndChooserRows(false);
    // The shared list is longer than needed here, so its first 37 rows are taken.
    const std::vector<particletest::SharedRow> tracker(shared.begin(), shared.begin() + 37);
    particletest::ExpectSharedRows(std::span<const AEParamInfo>(table, 75), 38, tracker);
    // Described without a control: the point's second coordinate, the light group with this
    // filter's defaults, and nothing of the light is declared.
    distorttest::ExpectDescription(map, 0x7B0005, 3, R{0, 1}, R{0, 1}, 0.5f);
    // "Position" is one point control that covers both coordinates. The second has its own
    // identifier in the description but no control in the host.
    EXPECT_FALSE(hosted.Has(0x7B0005));
    struct Light {
      uint32_t id;
      float value;
    };
    for (const Light l : {Light{0x840004, 45}, Light{0x84000C, 20}, Light{0x84000D, 100}, Light{0x84000E, 40},
                          Light{0x84000F, 0.02f}, Light{0x840010, 25}}) {
      const std::optional<ParamDescriptor> d = map.Find(l.id);
      // An absent description would make the dereference below undefined, so the lambda is left at
      // once and the identifier is printed in hex.
      ASSERT_TRUE(d.has_value()) << std::hex << l.id;
      EXPECT_FLOAT_EQ(d->mDefaultValue.Float(), l.value) << std::hex << l.id;
      EXPECT_FALSE(hosted.Has(l.id));
    }
    EXPECT_NE(hosted.Declared(0x84002E).flags & PF_ParamFlag_CANNOT_TIME_VARY, 0);
  });
}

TEST_F(DivadevoDorezidOZFilterTest, MotionBlurFollowsTheHostsOwnBlur) {
  struct Case {
    testhost::HostProfile profile;
    const char* items;
    int count, dephault;
  };
  // The third item appears on version 13.2 and is absent on 12.9. The host counts items from 1, so
  // the defaults 3 and 2 mean "Use Host Settings" and "Off", while the table counts from 0.
  const Case cases[] = {{testhost::HostProfile::AfterEffects(13, 2), "On|Off|Use Host Settings", 3, 3},
                        {testhost::HostProfile::AfterEffects(12, 9), "On|Off", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    HostedFilter hosted(uint32_t(kFilterID), c.profile);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const PF_ParamDef blur = hosted.Declared(0x7B001E);
    EXPECT_STREQ(blur.u.pd.namesptr, c.items);
    EXPECT_EQ(blur.u.pd.num_choices, c.count);
    EXPECT_EQ(blur.u.pd.dephault, c.dephault);
    hosted.Finish();
  }
}

TEST_F(DivadevoDorezidOZFilterTest, FrameAnswers) {
  HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x80006));
    EXPECT_EQ(shell.GetOutFlags2(), PF_OutFlags2(0x1000));
    EXPECT_EQ(shell.GetFilterNameStringID(), 271);
    EXPECT_STREQ(shell.GetFilterCategory(), "KRV Particle");
    EXPECT_STREQ(shell.GetFilterName(), "KRV Divadevo Dorezid OZ");
    EXPECT_STREQ(shell.GetPresetMatchName(), "KRV Divadevo Dorezid OZ");
    EXPECT_EQ(shell.GetThumbnailId(), 9000);
    EXPECT_TRUE(shell.HasMotionTracker());
    EXPECT_TRUE(shell.HasAudioReactor());
    EXPECT_TRUE(shell.NeedsTransparentDestImage());
    EXPECT_EQ(shell.GetFieldRenderDefaultValue(), 1);
    EXPECT_EQ(shell.GetFieldRenderPopupContent(), 2);
    // The list of controls to check out is empty: its first entry is already the -1 that ends it.
    EXPECT_EQ(shell.GetCheckOutControls()[0], -1);
    const int* ez = shell.GetEZModeControls();
    std::vector<int> list;
    while (*ez != -1) list.push_back(*ez++);
    // Rows 3 to 37 make 35 entries. Row 2, the overlay checkbox, is left out, hence the offset of
    // 3 in the comparison below.
    ASSERT_EQ(list.size(), 35u);
    // Every own control in table order but "Show Overlay Controls".
    const AEParamInfo* table = shell.GetAEParamInfoArray();
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(uint32_t(list[i]), table[i + 3].mParamID) << i;
    struct Stored {
      short control;
      int32_t id;
    };
    // Controls with an older short number are stored under that number, and the others under their
    // own identifier: 10 maps to 6, but 13 stays 0x7B0015.
    for (const Stored s : {Stored{1, 0x840013}, Stored{2, 0x84002E}, Stored{4, 3}, Stored{5, 1}, Stored{6, 2},
                           Stored{10, 6}, Stored{11, 4}, Stored{12, 5}, Stored{13, 0x7B0015}, Stored{14, 7},
                           Stored{17, 10}, Stored{21, 12}, Stored{25, 18}, Stored{28, 17}, Stored{29, 15},
                           Stored{31, 14}, Stored{32, 13}, Stored{40, 0x400084}, Stored{33, 0x7B008B}})
      EXPECT_EQ(shell.MapControlIDForHostStorage(s.control), s.id) << s.control;
    // The row count itself is one past the last index and must answer 0, while 74 is the last row.
    EXPECT_EQ(shell.MapControlID(75), 0);
    EXPECT_EQ(shell.MapControlID(74), 0x400829);
    bool first = true, second = true;
    shell.HasAVXPreGeometrics(first, second);
    EXPECT_FALSE(first || second);
    EXPECT_FALSE(shell.HasSplitScreenAuto());
  });
  hosted.Finish();
  distorttest::ExpectTrackerDrives(uint32_t(kFilterID), "None|Position", {0, 0x7B0004});
}

TEST_F(DivadevoDorezidOZFilterTest, Supervision) {
  HostedFilter hosted{uint32_t(kFilterID)};
  // With this on, the host counts a suite that is acquired and not released as a problem, and the
  // total at the end of the test must be zero.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  struct Case {
    int kind, style, blur, map;
    bool shape, shading, intensity, motionBlur, shutter, birth, death;
  };
  // The colour map decides the two colours: 0 enables both, 1 death, 2 birth, 3 neither, as long
  // as the kind has colours. The shutter angle needs a point kind and "Motion Blur" at 0, and the
  // light intensity needs a lit kind and a style other than 0.
  const Case cases[] = {
      {1, 3, 0, 0, false, false, false, true, true, true, true},
      {0, 3, 1, 1, false, false, false, true, false, false, true},
      {0, 3, 2, 2, false, false, false, true, false, true, false},
      {2, 3, 0, 3, false, false, false, false, false, false, false},
      {19, 3, 0, 0, false, false, false, false, false, false, false},  // Lens Convex: no colours
      {20, 0, 0, 2, false, false, false, false, false, false, false},
      {16, 3, 0, 0, false, false, false, false, false, false, false},
      {17, 3, 0, 1, false, false, false, false, false, false, false},
      {25, 3, 0, 0, true, true, true, false, false, true, true},       // Advanced Sphere keeps its colours
      {25, 0, 0, 0, true, true, false, false, false, true, true},
      {26, 3, 0, 0, true, true, true, false, false, false, false},     // Advanced Lens
      {26, 0, 0, 1, true, true, false, false, false, false, false},
      {13, 1, 0, 1, false, false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " style " << c.style << " blur " << c.blur << " map "
                                    << c.map);
    hosted.SetPopup(kLightStyleID, c.style);
    hosted.SetPopup(kMotionBlurID, c.blur);
    hosted.SetPopup(kColorMapID, c.map);
    // The kind is changed last, after the other three popups have their values, so the states read
    // below belong to the whole combination and not to a half-set one.
    stylizetest::ChangePopup(hosted, kParticleObjectsID, c.kind);
    EXPECT_EQ(hosted.Enabled(kOpacityShapeID), c.shape);
    EXPECT_EQ(hosted.Enabled(kLightStyleID), c.shading);
    EXPECT_EQ(hosted.Enabled(kLightIntensityID), c.intensity);
    EXPECT_EQ(hosted.Enabled(kMotionBlurID), c.motionBlur);
    EXPECT_EQ(hosted.Enabled(kShutterAngleID), c.shutter);
    EXPECT_EQ(hosted.Enabled(kBirthColorID), c.birth);
    EXPECT_EQ(hosted.Enabled(kDeathColorID), c.death);
  }
  // Checked once after all the cases, so an unbalanced suite in any of them shows up here with its
  // description.
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  hosted.Finish();
}

TEST_F(DivadevoDorezidOZFilterTest, SupervisionWithoutTheParameterUtilitiesChangesNothing) {
  HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  // Kind 19 would disable the birth colour if the change could be carried out, as the table of the
  // previous test shows. The state must instead stay as it was.
  const bool before = hosted.Enabled(kBirthColorID);
  hosted.host.Suites().WithdrawAll("PF Param Utils Suite");
  stylizetest::ChangePopup(hosted, kParticleObjectsID, 19);
  EXPECT_EQ(hosted.Enabled(kBirthColorID), before);
  hosted.Finish();
  // A second, fresh filter is used because the first one has lost its suite, which would hide
  // whether the missing effect alone stops the call.
  HostedFilter other{uint32_t(kFilterID)};
  ASSERT_EQ(other.dispatcher.Setup(), 0);
  stylizetest::ExpectNothingReachesTheHostWithoutAnEffect(
      other, [](FilterShell& shell) { return shell.HandleUserChangedSupervisorParameter(); });
  other.Finish();
}

TEST_F(DivadevoDorezidOZFilterTest, OverlaysAboutThePosition) {
  struct Call {
    int form, param, x, y, centre;
    Pix32 colour;
    float angle;
  };
  // Takes the place of the real container and notes the calls, so nothing is drawn. It inherits
  // the constructors, and the anchor and the second angle are checked inside the overrides because
  // Call does not hold them.
  class Recorder : public ContainerOverlay {
   public:
    using ContainerOverlay::ContainerOverlay;
    void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2 anchor) override {
      EXPECT_EQ(anchor.x, 0.5f);
      EXPECT_EQ(anchor.y, 0.5f);
      // This form has a single control for both axes, so x and y are recorded as 0.
      calls.push_back({1, param, 0, 0, centre, colour, angle});
    }
    void AddXYMasterOverlay(int master, int x, int y, Pix32 colour, float angle, float second, int centre) override {
      EXPECT_EQ(second, 0.0f);
      calls.push_back({2, master, x, y, centre, colour, angle});
    }
    std::vector<Call> calls;
  };
  HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The recorder lives just for the host call, so its list is copied out before the lambda
  // returns.
  auto widgets = [&hosted] {
    std::vector<Call> calls;
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      Recorder recorder(nullptr, shell);
      shell.RegisterGenericWidgets(nullptr, recorder);
      calls = recorder.calls;
    });
    return calls;
  };
  const std::vector<Call> calls = widgets();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].form, 1);
  EXPECT_EQ(calls[0].param, 0x7B0003);
  EXPECT_EQ(calls[0].centre, 0x7B0004);
  EXPECT_EQ(calls[0].angle, 15.0f);
  EXPECT_EQ(std::memcmp(&calls[0].colour, &kOverlayColorGreen, sizeof(Pix32)), 0);
  EXPECT_EQ(calls[1].form, 2);
  // The second overlay has no master: -1 stands in its place, and the two radii are given as
  // separate axes. Its angle mirrors the first one, -15 against 15, about the same centre.
  EXPECT_EQ(calls[1].param, -1);
  EXPECT_EQ(calls[1].x, 0x7B0001);
  EXPECT_EQ(calls[1].y, 0x7B0002);
  EXPECT_EQ(calls[1].centre, 0x7B0004);
  EXPECT_EQ(calls[1].angle, -15.0f);
  EXPECT_EQ(std::memcmp(&calls[1].colour, &kOverlayColorBlue, sizeof(Pix32)), 0);
  // With the checkbox off, the filter must register nothing at all.
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(widgets().empty());
  hosted.Finish();
}

// The snapshot of the last render that reached the renderer's door, copied out.
struct Seen {
  // Stays false when a render ends before the snapshot is handed over, which tells an early stop
  // from a snapshot with no batches.
  bool reached = false;
  int32_t count = 0, emitterTime = 0, randomTime = 0, step = 0, scale = 0;
  float life = 0, shutter = 0, subStep = 0;
  std::vector<EmissionBatch> batches;
};
// A global, because the registry builds the filter through a plain function pointer and the test
// has no other way to reach the object. RenderAt clears it before each render and copies it
// afterwards.
Seen gSeen;

// Behaves as the real filter and adds one hook, which copies the snapshot out on its way to the
// renderer.
class Watched : public DivadevoDorezidOZFilter {
 protected:
  void InspectSnapshot(const DivadevoDorezidOZParams& p) override {
    gSeen.reached = true;
    gSeen.count = p.mBatchCount;
    gSeen.emitterTime = p.mEmitterTime, gSeen.randomTime = p.mBatchRandomTime;
    gSeen.step = p.mStep, gSeen.scale = p.mTimeScale;
    gSeen.life = p.mLife, gSeen.shutter = p.mShutterFraction, gSeen.subStep = p.mSubStep;
    gSeen.batches.clear();
    // The batches are copied one by one because the array belongs to the snapshot; a kept pointer
    // would outlive it.
    for (int32_t i = 0; i < p.mBatchCount; ++i) gSeen.batches.push_back(p.mBatches[size_t(i)]);
  }
};
// The registry takes a function of this shape and the caller owns the new object.
FilterShell* CreateWatched() { return new Watched(); }

struct Rendered {
  PF_Err err = 0;
  std::vector<Pix> pixels;
  Seen seen;
  std::string out;
};

constexpr int kW = 64, kH = 48;

// Renders one frame with the watched filter in place of the real one. The order matters: the
// registry entry has to exist before it can be copied, the swap has to come before the hosted
// filter is built, and the real entry goes back at the end.
Rendered RenderAt(int32_t now, const Setting& set, const testhost::LayerSource& layer = particletest::GradientLayer(kW, kH)) {
  {
    // A first set-up and finish with the real filter, done so that the lookup below finds its
    // entry; at() throws for a missing key.
    HostedFilter first{uint32_t(kFilterID)};
    EXPECT_EQ(first.dispatcher.Setup(), 0);
    first.Finish();
  }
  // Held by value, so the original create function is still known after the entry has been
  // replaced.
  const AEFilterFunctions real = AERegistry::sAEFilterMap().at(kFilterID);
  // The callbacks are passed on unchanged; the create function alone is swapped.
  AERegistry::RegisterFilter(kFilterID, &CreateWatched, real.callbacks);
  gSeen = Seen{};
  Rendered r;
  {
    HostedFilter hosted{uint32_t(kFilterID)};
    hosted.BindSource(layer);
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    testhost::EffectSettings& s = hosted.effect.Settings();
    // 2400 ticks a second and 100 ticks a frame give 24 frames per second, so the time 4800 is
    // frame 48.
    s.mTimeScale = 2400;
    s.mTimeStep = 100;
    s.mLocalTimeStep = 100;
    s.mTotalTime = 100 * 2400;
    // The test's own settings are applied after this, so they can override any of the times above.
    s.mCurrentTime = now;
    set(hosted);
    testhost::OwnedWorld out;
    // Capturing starts just before the render and must be ended by the matching Get call below,
    // since a second capture cannot begin while one is open.
    testing::internal::CaptureStdout();
    r.err = hosted.dispatcher.Render(now, &out);
    r.out = testing::internal::GetCapturedStdout();
    // The pixels are copied before the world is released, as they are gone afterwards.
    r.pixels = particletest::ReadPixels(out.World());
    out.Release();
    hosted.Finish();
  }
  // Puts the real filter back, or the tests that follow would create the watched one.
  AERegistry::RegisterFilter(kFilterID, real.create, real.callbacks);
  r.seen = gSeen;
  return r;
}
void Plain(HostedFilter&) {}

// The size is compared first, which also keeps memcmp inside both buffers. The comparison is by
// bytes, so a difference of one level in one channel counts.
bool SamePixels(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pix)) == 0;
}
// Counts the pixels with any opacity, a measure of how much was drawn.
int Covered(const std::vector<Pix>& pixels) {
  int n = 0;
  for (const Pix& p : pixels) n += p.alpha != 0;
  return n;
}

TEST_F(DivadevoDorezidOZFilterTest, RecordListPrintsItsTimesAndMakesABatchPerStepOfAge) {
  const Rendered r = RenderAt(4800, Plain);
  EXPECT_EQ(r.err, 0);
  EXPECT_EQ(r.out, "TimeNow    4800 RandTime    4800 TScale    2400 TStep     100\n");
  ASSERT_TRUE(r.seen.reached);
  EXPECT_FLOAT_EQ(r.seen.life, 48.0f);
  // A life of 2 seconds is 48 steps. The batches have the ages 1 to 47.
  EXPECT_EQ(r.seen.count, 47);
  EXPECT_EQ(r.seen.emitterTime, 4800);
  EXPECT_EQ(r.seen.randomTime, 4800);
  EXPECT_EQ(r.seen.subStep, 0.0f);
  // "Use Host Settings" with the test host's closed shutter: a full frame.
  EXPECT_EQ(r.seen.shutter, 1.0f);
  for (const EmissionBatch& b : r.seen.batches) EXPECT_EQ(b.empty, 0);
  EXPECT_GT(Covered(r.pixels), 100);
}

TEST_F(DivadevoDorezidOZFilterTest, EveryBatchFieldIsItsParameterAtItsBirthTime) {
  const double D = std::sqrt(double(kW * kW + kH * kH));
  // Linear between the keys at 0 and 2 s, held before the first.
  auto keyed = [](double at0, double at2s, int32_t t) {
    return at0 + (at2s - at0) * double(std::max(t, 0)) / 4800.0;
  };
  // 4850 lies half a step past 4800. The sub-step of 0.5 adds to every age, so the births fall on
  // the same ticks in both cases: 4850 - 1.5 × 100 = 4700 for batch 1.
  for (int32_t now : {4800, 4850}) {
    SCOPED_TRACE(now);
    const Rendered r = RenderAt(now, [](HostedFilter& h) {
      auto& params = h.effect.Params();
      // Sets two keys, at 0 and at 4800 ticks, which is the span that keyed assumes.
      auto key = [&](uint32_t id, double a, double b) {
        params.SetFixed(h.IndexOf(id), a, 0);
        params.SetFixed(h.IndexOf(id), b, 4800);
      };
      key(kBirthRateID, 2, 6);
      key(kRadiusXID, 0, 100);
      key(kVelocityID, 1, 3);
      key(kDirectionID, 0, 90);
      key(kExtraID, 0.5, 1.5);
      params.SetPoint(h.IndexOf(kPositionID), 8, 12, 0);
      params.SetPoint(h.IndexOf(kPositionID), 56, 36, 4800);
      h.SetSlider(kRadiusYID, 5);
      h.SetSlider(kRadiusScaleID, 50);
      h.SetSlider(kGravityID, 0.5);
      h.SetSlider(kAirResistanceID, 1);
      h.SetSlider(kMaxOpacityID, 0.5);
      h.SetSlider(kBirthSizeID, 0.5);
      h.SetSlider(kDeathSizeID, 2);
      h.SetSlider(kSizeRandomizationID, 50);
      h.SetSlider(kLightIntensityID, 40);
      h.SetPopup(kAnimationSystemID, 2);
      h.SetPopup(kParticleObjectsID, 5);
      h.SetPopup(kOpacityMapID, 3);
      h.SetPopup(kColorMapID, 1);
      h.SetPopup(kOpacityShapeID, 4);
      h.SetPopup(kLightStyleID, 2);
      params.SetColor(h.IndexOf(kBirthColorID), PF_Pixel{255, 10, 20, 30});
      params.SetColor(h.IndexOf(kDeathColorID), PF_Pixel{255, 40, 50, 60});
    });
    // The loop below indexes up to 46, so the test must stop here when the count is wrong.
    ASSERT_EQ(r.seen.count, 47);
    EXPECT_FLOAT_EQ(r.seen.subStep, now == 4850 ? 0.5f : 0.0f);
    for (int i = 1; i <= 47; ++i) {
      SCOPED_TRACE(i);
      const EmissionBatch& b = r.seen.batches[size_t(i - 1)];
      const int32_t t = int32_t(std::trunc(double(now) - (i + double(r.seen.subStep)) * 100.0));
      EXPECT_EQ(t, 4800 - 100 * i);
      const double tol = 2e-4;
      EXPECT_NEAR(b.birthRate, keyed(2, 6, t) * 256, 256 * tol);
      // A radius of 100 is half the diagonal, so D / 200 is one unit, 0.4 pixels here. The factor
      // 0.5 is "Radius Scale" at 50 percent.
      EXPECT_NEAR(b.radiusX, keyed(0, 100, t) * D / 200 * 0.5, tol * D);
      EXPECT_NEAR(b.radiusY, 5 * D / 200 * 0.5, tol);
      EXPECT_NEAR(b.velocity, keyed(1, 3, t) * D / 60, tol * D);
      EXPECT_NEAR(b.gravity, 0.5 * D / 2000, tol);
      // The engine turns the other way and counts 512 to the turn, so 45 degrees becomes -64.
      EXPECT_NEAR(b.direction, -keyed(0, 90, t) * 512 / 360, 1e-2);
      EXPECT_NEAR(b.previousDirection, -keyed(0, 90, t - 100) * 512 / 360, 1e-2);
      EXPECT_NEAR(b.extra, keyed(0.5, 1.5, t), tol);
      EXPECT_NEAR(b.positionX, keyed(8, 56, t), 1e-3);
      EXPECT_NEAR(b.positionY, keyed(12, 36, t), 1e-3);
      // The earlier positions are read one and two steps before the birth and kept as fractions of
      // the layer, unlike the present position, which is in pixels.
      EXPECT_NEAR(b.previousX, keyed(8, 56, t - 100) / kW, 1e-5);
      EXPECT_NEAR(b.previousY, keyed(12, 36, t - 100) / kH, 1e-5);
      EXPECT_NEAR(b.secondPreviousX, keyed(8, 56, t - 200) / kW, 1e-5);
      EXPECT_NEAR(b.secondPreviousY, keyed(12, 36, t - 200) / kH, 1e-5);
      EXPECT_EQ(b.animationSystem, 2);
      // Popup values reach the batch as they are, counted from 0 with the separators included.
      EXPECT_EQ(b.particleKind, 5);
      EXPECT_EQ(b.opacityMap, 3);
      EXPECT_EQ(b.colourMap, 1);
      EXPECT_EQ(b.opacityShape, 4);
      EXPECT_EQ(b.lightStyle, 2);
      EXPECT_NEAR(b.maxOpacity, 0.5, tol);
      EXPECT_NEAR(b.birthSize, 0.5, tol);
      EXPECT_NEAR(b.deathSize, 2, tol);
      EXPECT_NEAR(b.sizeRandomization, 0.5, tol);
      // The control's value is divided by four on its way to the engine: 1 becomes 0.25.
      EXPECT_NEAR(b.airResistance, 0.25, tol);
      EXPECT_NEAR(b.lightIntensity, 0.4, tol);
      EXPECT_EQ(b.birthColour.alpha, 1.0f);
      // The host's pixel lists alpha first, so the three numbers after 255 are red, green and
      // blue.
      EXPECT_FLOAT_EQ(b.birthColour.red, 10 / 255.0f);
      EXPECT_FLOAT_EQ(b.birthColour.green, 20 / 255.0f);
      EXPECT_FLOAT_EQ(b.birthColour.blue, 30 / 255.0f);
      EXPECT_FLOAT_EQ(b.deathColour.red, 40 / 255.0f);
      EXPECT_FLOAT_EQ(b.deathColour.blue, 60 / 255.0f);
    }
  }
}

TEST_F(DivadevoDorezidOZFilterTest, NoBatchWithoutALifeOrBeforeTheFirstBirth) {
  struct Case {
    const char* what;
    int32_t now;
    double longevity;
  };
  // A life of 1/24 second is exactly one step. The youngest batch is already one step old, so none
  // is still alive. At frame 0 nothing has been born yet.
  for (const Case& c : {Case{"no life", 4800, 0}, Case{"a life of one step", 4800, 1.0 / 24.0},
                        Case{"frame 0", 0, 2}}) {
    SCOPED_TRACE(c.what);
    const Rendered r = RenderAt(c.now, [&](HostedFilter& h) { h.SetSlider(kLongevityID, c.longevity); });
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(Covered(r.pixels), 0);
    // At frame 0 the count is left unchecked; the empty image above is what that case has to show.
    if (c.now != 0) EXPECT_EQ(r.seen.count, 0);
  }
  // At frame 0 "Mix with Original" still brings the source back.
  const Rendered mixed = RenderAt(0, [](HostedFilter& h) { h.SetSlider(0x74, 100); });
  // With a birth rate of 0 nothing can be drawn, so this render at a full mix serves as the plain
  // source to compare with.
  const Rendered source = RenderAt(0, [](HostedFilter& h) {
    h.SetSlider(0x74, 100);
    h.SetSlider(kBirthRateID, 0);
  });
  ASSERT_EQ(mixed.pixels.size(), size_t(kW * kH));
  EXPECT_EQ(Covered(mixed.pixels), kW * kH);
  EXPECT_TRUE(SamePixels(mixed.pixels, source.pixels));
}

TEST_F(DivadevoDorezidOZFilterTest, PrestartShowsTheLaterFrame) {
  for (int kind : {1, 2, 13, 16}) {
    SCOPED_TRACE(kind);
    const Rendered early = RenderAt(0, [&](HostedFilter& h) {
      // Two seconds are 4800 ticks, added to the emitter's time and to the random time alike. The
      // second matters as much as the first: the seeds come from it, and without it the particles
      // would differ from those of the later frame.
      h.SetSlider(kPrestartID, 2);
      h.SetPopup(kParticleObjectsID, kind);
    });
    const Rendered later = RenderAt(4800, [&](HostedFilter& h) { h.SetPopup(kParticleObjectsID, kind); });
    // The printed line shows the times before the prestart is added, so both read 0 here while the
    // snapshot below holds 4800.
    EXPECT_EQ(early.out, "TimeNow       0 RandTime       0 TScale    2400 TStep     100\n");
    EXPECT_EQ(early.seen.emitterTime, 4800);
    EXPECT_EQ(early.seen.randomTime, 4800);
    EXPECT_GT(Covered(early.pixels), 0);
    EXPECT_TRUE(SamePixels(early.pixels, later.pixels));
  }
}

TEST_F(DivadevoDorezidOZFilterTest, ShutterFractions) {
  struct Case {
    uint32_t blur;
    float host, angle, want;
  };
  // "On" takes the angle over 360 and ignores the host, so 180 gives 0.5. "Off" is a full frame.
  // The host's value is used as it is, except that 0 counts as a full frame; very small values
  // rise to 0.00001.
  for (const Case c : {Case{0, 0, 180, 0.5f}, Case{0, 0.25f, 0, 0.00001f}, Case{1, 0.5f, 90, 1.0f},
                       Case{2, 0.25f, 90, 0.25f}, Case{2, 0, 90, 1.0f}, Case{2, 1e-9f, 90, 0.00001f}})
    EXPECT_FLOAT_EQ(ShutterFraction(c.blur, c.host, c.angle), c.want) << c.blur << " " << c.host;
  // Through the host: "On" with "Shutter Angle" 90 draws a quarter-frame trail.
  const Rendered on = RenderAt(4800, [](HostedFilter& h) {
    h.SetPopup(kMotionBlurID, 0);
    h.SetSlider(kShutterAngleID, 90);
  });
  EXPECT_FLOAT_EQ(on.seen.shutter, 0.25f);
  // 0x8000 is one half in 16.16 fixed point, and it must arrive as a fraction of 0.5.
  const Rendered host = RenderAt(4800, [](HostedFilter& h) { h.effect.Settings().mShutterAngle = 0x8000; });
  EXPECT_FLOAT_EQ(host.seen.shutter, 0.5f);
}

TEST_F(DivadevoDorezidOZFilterTest, DamagedLivesAndPrestartsGiveNoBatch) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    float longevity, prestart;
    bool batches;
  };
  // A comparison with NaN is false, and an infinity passes a simple lower bound, so both need
  // cases of their own. The largest prestart is still accepted.
  for (const Case c : {Case{nan, 0, false}, Case{inf, 0, false}, Case{-inf, 0, false}, Case{2, nan, false},
                       Case{2, inf, false}, Case{2, -inf, false}, Case{-1, 0, false}, Case{2, 0, true},
                       Case{2, 3000, true}}) {
    SCOPED_TRACE(testing::Message() << c.longevity << " " << c.prestart);
    RecordClock clock;
    clock.step = 100, clock.current = 4800, clock.timeScale = 2400;
    clock.longevity = c.longevity, clock.prestart = c.prestart;
    DivadevoDorezidOZParams p(nullptr);
    float steps = -1;
    EXPECT_EQ(FillTiming(clock, p, steps), c.batches);
    // 48 steps of life ask for 49 batches, and the prestart does not change that number.
    if (c.batches) EXPECT_EQ(AllocateBatches(p, steps), 49);
  }
  // A frame rate in the millions: the count does not wrap; the array cannot be had.
  RecordClock fast;
  // 3000 seconds at 2 billion steps a second are 6e12 steps, far more than 32 bits can count. A
  // wrapped count could look small enough to allocate.
  fast.step = 1, fast.current = 4800, fast.timeScale = 2000000000, fast.longevity = 3000;
  DivadevoDorezidOZParams p(nullptr);
  float steps = 0;
  EXPECT_TRUE(FillTiming(fast, p, steps));
  EXPECT_GT(double(steps), 5e12);
  // The failure arrives as a thrown int, which gtest would report as an unknown exception.
  // Catching it lets the code 4 be checked, and reaching the line after the call is itself a
  // failure.
  try {
    AllocateBatches(p, steps);
    ADD_FAILURE() << "allocated";
  } catch (int code) {
    EXPECT_EQ(code, 4);
  }
}

TEST_F(DivadevoDorezidOZFilterTest, ExtremeValuesRenderCleanAndInBoundedTime) {
  struct Case {
    const char* what;
    Setting set;
  };
  // Each case pushes one control, or a few that act together, to the end of its range. The checks
  // are that the render returns without an error and with an image of the right size.
  const Case cases[] = {
      {"velocity 1024 for 3000 s",
       [](HostedFilter& h) {
         h.SetSlider(kVelocityID, 1024);
         h.SetSlider(kLongevityID, 3000);
       }},
      {"air resistance -1024", [](HostedFilter& h) { h.SetSlider(kAirResistanceID, -1024); }},
      {"air resistance -1024 as drops", [](HostedFilter& h) {
         h.SetSlider(kAirResistanceID, -1024);
         h.SetPopup(kParticleObjectsID, 4);
         h.SetSlider(kBirthRateID, 50);
       }},
      {"birth rate 1024 for a second",
       [](HostedFilter& h) {
         h.SetSlider(kBirthRateID, 1024);
         h.SetSlider(kLongevityID, 1);
         h.SetPopup(kParticleObjectsID, 0);
       }},
      {"gravity and extra at their ends", [](HostedFilter& h) {
         h.SetSlider(kGravityID, -1024);
         h.SetSlider(kExtraID, -1024);
         h.SetPopup(kAnimationSystemID, 2);
       }},
      {"fractal with extreme direction", [](HostedFilter& h) {
         h.SetSlider(kDirectionID, 35999);
         h.SetPopup(kAnimationSystemID, 1);
         h.SetSlider(kVelocityID, -1024);
       }},
  };
  // The cases run on one processor. Between this call and the one with 0 there are EXPECT checks
  // alone, which do not leave the test, so a failing case still reaches the second call.
  MPSetProcessorsForTesting(1);
  for (const Case& c : cases) {
    const Rendered r = RenderAt(4800, c.set, particletest::GradientLayer(16, 12));
    EXPECT_EQ(r.err, 0) << c.what;
    EXPECT_EQ(r.pixels.size(), size_t(16 * 12)) << c.what;
  }
  MPSetProcessorsForTesting(0);
  // The birth rate counts as 1024 at most.
  const Rendered many = RenderAt(4800, [](HostedFilter& h) { h.SetSlider(kBirthRateID, 1024); },
                                 particletest::GradientLayer(16, 12));
  // In engine units the limit is 1024 × 256 = 262144.
  for (const EmissionBatch& b : many.seen.batches) EXPECT_LE(b.birthRate, 1024.0f * 256.0f);
}

TEST_F(DivadevoDorezidOZFilterTest, OddLayersRender) {
  // A layer one pixel wide or high is the edge case for anything that takes a neighbour or divides
  // by size - 1.
  for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 300}, std::pair{300, 1}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const Rendered r = RenderAt(4800, [](HostedFilter& hf) { hf.SetPopup(kParticleObjectsID, 25); },
                                particletest::GradientLayer(w, h));
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(r.pixels.size(), size_t(w * h));
  }
}

// Tracked records written straight into the tracker data of the call, along a path that
// moves with the record, and the tracker applied to "Position" or not.
void TrackAlongAPath(HostedFilter& hosted, int applyItem) {
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    auto& filter = dynamic_cast<AEMotionTrackerFilter&>(shell);
    StCallHost host(filter);
    ASSERT_EQ(filter.DoInitKeyFrame(), 0);
    filter.InitTrimSettings();
    filter.RestoreMTSequenceData(true);
    MotionTrackerAE* data = filter.GetTrackerSequenceData();
    ASSERT_NE(data, nullptr);
    // Makes room for all the parts before the blocks are fetched in the loop below.
    data->ExpandTrackerArray(data->mNumParts);
    // Binds the tracker's first part to the two coordinates of "Position"; the second has the
    // identifier after the first.
    data->AddApplyParamGroup(0, MTParamGroup{kPositionID, kPositionID + 1});
    // One record for each frame from 0 to 47, timed at 24 a second, which covers the births of all
    // 47 batches at frame 48.
    for (int record = 0; record <= 47; ++record) {
      MotionTrackData* r = data->GetDataBlock(0, record);
      ASSERT_NE(r, nullptr) << record;
      // A straight path in fractions of the layer, from (0.3, 0.2) at record 0 to (0.535, 0.67) at
      // record 47. Each record differs from the one before, so neighbouring batches can be told
      // apart.
      const Vector2 at{0.3f + 0.005f * float(record), 0.2f + 0.01f * float(record)};
      r->mAccumulatedMotion = Vector2{0.0f, 0.0f};
      r->mPosition = at;
      r->mUserPosition = at;
      r->SetTime(float(record) / 24.0f);
      r->SetTargetTime(0.0f);
      r->mTracked = true;
    }
  });
  // Item 0 is "None" and item 1 is "Position", so the same records can be present with or without
  // effect.
  hosted.SetPopup(AEMotionTrackerFilter::kApplyID, applyItem);
}

TEST_F(DivadevoDorezidOZFilterTest, ATrackerAppliedToPositionMovesTheEmitterAtEachBirth) {
  // The records are there but not applied, so the emitter must stay at its default, the middle of
  // the layer: 0.5 × 64 = 32 and 0.5 × 48 = 24.
  const Rendered none = RenderAt(4800, [](HostedFilter& h) { TrackAlongAPath(h, 0); });
  ASSERT_EQ(none.seen.count, 47);
  for (const EmissionBatch& b : none.seen.batches) {
    EXPECT_DOUBLE_EQ(b.positionX, 32.0);
    EXPECT_DOUBLE_EQ(b.positionY, 24.0);
  }
  const Rendered tracked = RenderAt(4800, [](HostedFilter& h) { TrackAlongAPath(h, 1); });
  // The loop and the front and back comparisons need the batches to exist, so a wrong count ends
  // the test.
  ASSERT_EQ(tracked.seen.count, 47);
  // Born later, nearer the path's end: every step of age moves the emitter back along it.
  int moved = 0;
  for (size_t i = 1; i < tracked.seen.batches.size(); ++i) {
    const EmissionBatch& younger = tracked.seen.batches[i - 1];
    const EmissionBatch& older = tracked.seen.batches[i];
    // Counts a pair when either coordinate differs. 47 batches make 46 neighbouring pairs.
    moved += younger.positionX != older.positionX || younger.positionY != older.positionY;
  }
  EXPECT_GT(moved, 40);
  // Two seconds of the path apart: 0.47 of the layer's width, 0.235 of its height.
  EXPECT_GT(std::fabs(tracked.seen.batches.front().positionX - tracked.seen.batches.back().positionX), 20.0);
  EXPECT_GT(std::fabs(tracked.seen.batches.front().positionY - tracked.seen.batches.back().positionY), 8.0);
  EXPECT_FALSE(SamePixels(none.pixels, tracked.pixels));
}

TEST_F(DivadevoDorezidOZFilterTest, StopsBeforeAnythingIsDrawn) {
  // The host answers its first abort query with a stop. The error must come back as a cancel, and
  // the snapshot must not have been handed on; RenderAt cleared the flag beforehand, so an earlier
  // test cannot have set it.
  const Rendered first = RenderAt(4800, [](HostedFilter& h) { h.host.Abort().AtCall(1); });
  EXPECT_EQ(first.err, PF_Interrupt_CANCEL);
  EXPECT_FALSE(first.seen.reached);
}

}  // namespace
