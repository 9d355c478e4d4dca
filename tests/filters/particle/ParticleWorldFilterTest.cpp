// "KRV Vevazidi Radev" through the test host: its 95 rows against a transcribed table (stored
// identifier, name, kind, both range sets, default, precision and flags) on After Effects and
// Final Cut, the host-dependent popups, the class's answers, the EZ and storage lists, the
// supervision of the colour, guide, floor, depth-cue and motion-blur controls, and the widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/particle/vevazidiradev/ParticleWorldFilter.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace {

using namespace ParticleWorldFilterNS;
using distorttest::OwnRow;
using filtertest::HostedFilter;
using R = distorttest::Range;

// Reads the filter's own parameter array while the test's globals are being set up, so this test
// refers directly to the filter's code. The size itself is not used by the tests.
[[maybe_unused]] const size_t kLinked = sParamArray().size();

class ParticleWorldFilterTest : public filtertest::FilterHostTest {};

// Kinds as the description reports them in mParameterType. kGroup and kEnd rows come in pairs that
// bracket the controls between them, as rows 3 and 11 bracket the Producer and Radius sliders.
constexpr uint8_t kSlider = 0, kAngle = 1, kColour = 12, kCheckbox = 17, kPopup = 18, kGroup = 23, kEnd = 24,
                  kCurve = 40, kPercent = 39;
// The same bit as PF_ParamFlag_CANNOT_TIME_VARY, which the declared-flags check masks for. A row
// that names it holds a value that cannot be keyframed, such as the random-looking but constant
// "Divisions".
constexpr int64_t kFixed = 0x02;
// A colour default as the description packs it, alpha 255.
constexpr uint32_t Colour(uint32_t r, uint32_t g, uint32_t b) { return b << 24 | g << 16 | r << 8 | 0xFF; }
// The default word is an integer column, so a float default is carried there as its bit pattern:
// exponent field 131 less the bias of 127 gives 2 to the power 4, with a mantissa of zero.
constexpr uint32_t k16Bits = 0x41800000;  // 16.0f: preset curve 16
// Ranges shared by many rows: kU bounds each component of the direction vectors, kA is the valid
// range of an angle, one degree short of 100 turns either way, and kD is the one turn either way
// that its dial shows.
const R kU{-1, 1}, kA{-35999, 35999}, kD{-360, 360};

// Row 36 ("Opacity Map") and 53 ("Motion Blur") follow the host: checked on their own.
const OwnRow kRows[] = {
    {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, kFixed},
    {3, 0x7B0072, 0x7B0072, "Producer", kGroup, {}, {}, {}, 0, 0, 0},
    {4, 0x7B0004, 2, "Producer X", kSlider, R{-10000, 10000}, R{-2, 2}, R{-5, 5}, 0, 0, 3},
    {5, 0x7B0005, 3, "Producer Y", kSlider, R{-10000, 10000}, R{-2, 2}, R{-5, 5}, 0, 0, 3},
    {6, 0x7B0025, 4, "Producer Z", kSlider, R{-10000, 10000}, R{-2, 2}, R{-5, 5}, 0, 0, 3},
    {7, 0x7B0001, 5, "Radius X", kSlider, R{0, 10000}, R{0, 1}, R{0, 3}, 0.0234375f, 0, 3},
    {8, 0x7B0002, 6, "Radius Y", kSlider, R{0, 10000}, R{0, 1}, R{0, 3}, 0.0234375f, 0, 3},
    {9, 0x7B0024, 7, "Radius Z", kSlider, R{0, 10000}, R{0, 1}, R{0, 3}, 0.0234375f, 0, 3},
    {10, 0x7B0003, 0x7B0003, "Radius Scale", kSlider, R{0, 1000}, R{0, 500}, R{0, 1000}, 100, 0, 1},
    {11, 0x7B0073, 0x7B0073, "", kEnd, {}, {}, {}, 0, 0, 0},
    {12, 0x7B0060, 0x7B0060, "Animation", kGroup, {}, {}, {}, 0, 0, 0},
    {13, 0x7B000D, 8, "Animation System", kPopup, {}, {}, {}, 0, 0, 15},
    {14, 0x7B0008, 10, "Birth Rate", kSlider, R{0, 10000}, R{0, 20}, R{0, 200}, 2, 0, 2},
    {15, 0x7B0009, 11, "Longevity (secs)", kSlider, R{0, 3000}, R{0, 4}, R{0, 10}, 1, 0, 2, kFixed},
    {16, 0x7B0015, 0x7B0015, "Prestart (secs)", kSlider, R{-3000, 3000}, R{0, 12}, R{-20, 20}, 0, 0, 2, kFixed},
    {17, 0x7B0007, 9, "Velocity", kSlider, R{-1024, 1024}, R{0, 5}, R{-5, 5}, 1, 0, 2},
    {18, 0x7B000A, 12, "Gravity", kSlider, R{-1024, 1024}, R{-2, 2}, R{-5, 5}, 0.5f, 0, 2},
    {19, 0x7B000C, 13, "Extra", kSlider, R{-1024, 1024}, R{-2, 2}, R{-20, 20}, 0.5f, 0, 2},
    {20, 0x7B0026, 14, "Extra Angle", kAngle, kA, kD, kD, 360, 0, 0},
    {21, 0x7B0061, 0x7B0061, "", kEnd, {}, {}, {}, 0, 0, 0},
    {22, 0x7B0089, 0x7B0089, "Particle Properties", kGroup, {}, {}, {}, 0, 0, 0},
    {23, 0x7B002B, 19, "Particle Objects", kPopup, {}, {}, {}, 0, 1, 23},
    {24, 0x7B0010, 20, "Birth Size", kSlider, R{0, 1024}, R{0, 4}, R{0, 10}, 0.25f, 0, 3},
    {25, 0x7B0011, 21, "Death Size", kSlider, R{0, 1024}, R{0, 4}, R{0, 10}, 0.25f, 0, 3},
    {26, 0x7B008A, 0x7B008A, "Size Randomization", kSlider, R{0, 100}, R{0, 100}, R{0, 100}, 25, 0, 1},
    {27, 0x7B0034, 0x7B0034, "Use Custom Colors", kCheckbox, {}, {}, {}, 0, 0, 0},
    {28, 0x7B0028, 16, "Color Map", kPopup, {}, {}, {}, 0, 0, 4},
    {29, 0x7B0029, 17, "Birth Color", kColour, {}, {}, {}, 0, Colour(240, 240, 0), 0},
    {30, 0x7B002A, 18, "Death Color", kColour, {}, {}, {}, 0, Colour(200, 0, 0), 0},
    {31, 0x7B0035, 0x7B0035, "Custom Color 1", kColour, {}, {}, {}, 0, Colour(255, 255, 0), 0},
    {32, 0x7B0036, 0x7B0036, "Custom Color 2", kColour, {}, {}, {}, 0, Colour(255, 190, 0), 0},
    {33, 0x7B0037, 0x7B0037, "Custom Color 3", kColour, {}, {}, {}, 0, Colour(255, 127, 0), 0},
    {34, 0x7B0038, 0x7B0038, "Custom Color 4", kColour, {}, {}, {}, 0, Colour(255, 63, 0), 0},
    {35, 0x7B0039, 0x7B0039, "Custom Color 5", kColour, {}, {}, {}, 0, Colour(255, 0, 0), 0},
    {37, 0x7B0033, 0x7B0033, "Opacity Birth-Death", kCurve, {}, {}, {}, 0, k16Bits, 0},
    {38, 0x7B0027, 15, "Max Opacity", kPercent, R{0, 1}, R{0, 1}, R{0, 1}, 0.75f, 0, 1},
    {39, 0x7B008B, 0x7B008B, "", kEnd, {}, {}, {}, 0, 0, 0},
    {40, 0x7B0068, 0x7B0068, "Render", kGroup, {}, {}, {}, 0, 0, 0},
    {41, 0x7B0048, 0x7B0048, "Render Particles", kPopup, {}, {}, {}, 0, 0, 3},
    {42, 0x7B0049, 0x7B0049, "Render Animation", kPopup, {}, {}, {}, 0, 0, 3},
    {43, 0x7B004A, 0x7B004A, "Depth Cue", kPopup, {}, {}, {}, 0, 0, 3},
    {44, 0x7B004C, 0x7B004C, "Depth", kSlider, R{1, 1000}, R{1, 20}, R{1, 20}, 4, 0, 2},
    {45, 0x7B004B, 0x7B004B, "Fog Color", kColour, {}, {}, {}, 0, Colour(192, 192, 255), 0},
    {46, 0x7B004D, 0x7B004D, "Floor Interaction", kPopup, {}, {}, {}, 0, 0, 4},
    {47, 0x7B0032, 28, "Floor", kSlider, R{-1024, 1024}, R{0, 1}, R{0, 1}, 0.2f, 0, 3},
    {48, 0x7B004E, 0x7B004E, "Bounce Amount", kSlider, R{0, 100}, R{0, 100}, R{0, 100}, 65, 0, 1},
    {49, 0x7B004F, 0x7B004F, "Bounce Random", kSlider, R{0, 100}, R{0, 100}, R{0, 100}, 0, 0, 1},
    {50, 0x7B0050, 0x7B0050, "Bounce Spread", kSlider, R{0, 100}, R{0, 100}, R{0, 100}, 0, 0, 1},
    {51, 0x7B0051, 0x7B0051, "Delay Particle Release", kSlider, R{0, 100}, R{0, 100}, R{0, 100}, 0, 0, 1},
    {52, 0x7B0052, 0x7B0052, "Composite with Original", kCheckbox, {}, {}, {}, 0, 0, 0},
    {54, 0x7A0070, 0x7A0070, "Shutter Angle", kSlider, R{0, 360}, R{0, 360}, R{0, 360}, 180, 0, 1},
    {55, 0x7B0069, 0x7B0069, "", kEnd, {}, {}, {}, 0, 0, 0},
    {56, 0x7B0062, 0x7B0062, "Camera", kGroup, {}, {}, {}, 0, 0, 0},
    {57, 0x7B002C, 22, "Distance", kSlider, R{-1024, 1024}, R{0, 4}, R{0, 4}, 1, 0, 3},
    {58, 0x7B002D, 23, "X Rotation", kAngle, kA, kD, kD, 0, 0, 0},
    {59, 0x7B002E, 24, "Y Rotation", kAngle, kA, kD, kD, 0, 0, 0},
    {60, 0x7B002F, 25, "Z Rotation", kAngle, kA, kD, kD, 0, 0, 0},
    {61, 0x7B0030, 26, "Lens Angle", kSlider, R{0, 179}, R{0, 90}, R{0, 90}, 45, 0, 1},
    {62, 0x7B0063, 0x7B0063, "", kEnd, {}, {}, {}, 0, 0, 0},
    {63, 0x7B0031, 27, "Grid", kPopup, {}, {}, {}, 0, 4, 6},
    {64, 0x7B0064, 0x7B0064, "Grid", kGroup, {}, {}, {}, 0, 0, 0},
    {65, 0x7B003B, 0x7B003B, "Horizon On", kCheckbox, {}, {}, {}, 0, 1, 0},
    {66, 0x7B003F, 0x7B003F, "Horizon Color", kColour, {}, {}, {}, 0, Colour(192, 192, 192), 0},
    {67, 0x7B003C, 0x7B003C, "Position On", kCheckbox, {}, {}, {}, 0, 1, 0},
    {68, 0x7B0040, 0x7B0040, "Position Color", kColour, {}, {}, {}, 0, Colour(255, 255, 0), 0},
    {69, 0x7B003D, 0x7B003D, "Motion Path On", kCheckbox, {}, {}, {}, 0, 1, 0},
    {70, 0x7B0041, 0x7B0041, "Motion Path Color", kColour, {}, {}, {}, 0, Colour(0, 255, 0), 0},
    {71, 0x7B0043, 0x7B0043, "Motion Path Frames", kSlider, R{2, 200}, R{2, 200}, R{2, 200}, 30, 0, 0, kFixed},
    {72, 0x7B003E, 0x7B003E, "Grid On", kCheckbox, {}, {}, {}, 0, 1, 0},
    {73, 0x7B0042, 0x7B0042, "Grid Color", kColour, {}, {}, {}, 0, Colour(0, 102, 152), 0},
    {74, 0x7B0045, 0x7B0045, "Divisions", kSlider, R{2, 64}, R{2, 64}, R{2, 64}, 16, 0, 0, kFixed},
    {75, 0x7B0046, 0x7B0046, "Grid Size", kSlider, R{0.01f, 20}, R{0.01f, 20}, R{0.01f, 20}, 0.4f, 0, 2, kFixed},
    {76, 0x7B0044, 0x7B0044, "View Axis", kPopup, {}, {}, {}, 0, 1, 3},
    {77, 0x7B0047, 0x7B0047, "Axis Box On", kCheckbox, {}, {}, {}, 0, 0, 0},
    {78, 0x7B0065, 0x7B0065, "", kEnd, {}, {}, {}, 0, 0, 0},
    {79, 0x7B006C, 0x7B006C, "Directions", kGroup, {}, {}, {}, 0, 0, 0},
    {80, 0x7B0054, 0x7B0054, "Gravity X", kSlider, kU, kU, kU, 0, 0, 3},
    {81, 0x7B0055, 0x7B0055, "Gravity Y", kSlider, kU, kU, kU, 1, 0, 3},
    {82, 0x7B0056, 0x7B0056, "Gravity Z", kSlider, kU, kU, kU, 0, 0, 3},
    {83, 0x7B0057, 0x7B0057, "Axis Direction X", kSlider, kU, kU, kU, 0, 0, 3},
    {84, 0x7B0058, 0x7B0058, "Axis Direction Y", kSlider, kU, kU, kU, 1, 0, 3},
    {85, 0x7B0059, 0x7B0059, "Axis Direction Z", kSlider, kU, kU, kU, 0, 0, 3},
    {86, 0x7B005A, 0x7B005A, "Light X", kSlider, kU, kU, kU, 0.577f, 0, 3},
    {87, 0x7B005B, 0x7B005B, "Light Y", kSlider, kU, kU, kU, -0.577f, 0, 3},
    {88, 0x7B005C, 0x7B005C, "Light Z", kSlider, kU, kU, kU, -0.577f, 0, 3},
    {89, 0x7B005D, 0x7B005D, "Rot X Distribution", kSlider, kU, kU, kU, 0.577f, 0, 3},
    {90, 0x7B005E, 0x7B005E, "Rot Y Distribution", kSlider, kU, kU, kU, 0.577f, 0, 3},
    {91, 0x7B005F, 0x7B005F, "Rot Z Distribution", kSlider, kU, kU, kU, 0.577f, 0, 3},
    {92, 0x7B006D, 0x7B006D, "", kEnd, {}, {}, {}, 0, 0, 0},
    {93, 0x84001B, 0x84001B, "Random Seed", kSlider, R{0, 32000}, R{0, 32000}, R{0, 32000}, 0, 0, 1},
    {94, 0x74, 0x74, "Mix with Original", kSlider, R{0, 100}, R{0, 100}, R{0, 100}, 0, 0, 1},
};

// Walks kRows, which holds 91 of the 95 rows: 0 and 1 are checked by hand below, and 36 and 53
// have their own block after the loop. A new row has to be added to kRows, and it shifts the
// counts and row numbers used throughout this test.
TEST_F(ParticleWorldFilterTest, TableAndDescriptionsOnBothHosts) {
  // The body runs once for each host. limited selects what differs on Final Cut: the number of
  // declared parameters, the position of those after the curve, and the slider range.
  distorttest::ForEachDescribingHost(kFilterID, [&](HostedFilter& hosted, FilterShell& shell,
                                                    const ParamDescription& map, bool limited) {
    // Fatal on a mismatch, because the checks below index the table up to row 94. The class
    // reports 95 on both hosts even where one fewer is declared.
    ASSERT_EQ(shell.GetNumberOfParams(), 95);
    // Final Cut keeps no arbitrary data: the curve is not declared there.
    ASSERT_EQ(hosted.effect.Params().Count(), limited ? 94 : 95);
    const AEParamInfo* rows = shell.GetAEParamInfoArray();
    EXPECT_EQ(rows[0].mParamID, 0u);
    EXPECT_EQ(rows[1].mParamID, 1u);
    EXPECT_STREQ(rows[1].mName, "KRV Vevazidi Radev");
    // Row 1 has two identifiers: the table calls it 1, while the host is given 0x840013. The loop
    // below checks the same split for the other rows.
    EXPECT_EQ(uint32_t(hosted.effect.Params().Declared(1).uu.id), 0x840013u);
    for (const OwnRow& r : kRows) {
      distorttest::ExpectTableRow(rows, r);
      SCOPED_TRACE(r.name);
      // Two mappings from a row number must stay apart. For row 4, "Producer X", storage gives
      // 0x7B0004 and the control identifier is 2; where a row has no separate short identifier,
      // both columns of kRows hold the same value.
      EXPECT_EQ(shell.MapControlIDForHostStorage(short(r.row)), int32_t(r.stored));
      EXPECT_EQ(shell.MapControlID(short(r.row)), int32_t(r.id));
      if (!limited) {
        // On After Effects nothing is left out, so the declared index is the row number.
        EXPECT_EQ(uint32_t(hosted.effect.Params().Declared(r.row).uu.id), r.stored);
        // "Producer" and "Animation" start open, and the curve is no group; Final Cut is given
        // no collapsed groups.
        const bool open = r.row == 3 || r.row == 12 || r.row == 37;
        // Just these two bits are compared, since the declared flags also carry the supervision
        // bit, which is checked separately at the end.
        EXPECT_EQ(hosted.effect.Params().Declared(r.row).flags &
                      (PF_ParamFlag_CANNOT_TIME_VARY | PF_ParamFlag_START_COLLAPSED),
                  open ? 0 : r.flags);
      } else if (r.row != 37) {
        // Without the curve at row 37, later rows move down by one: "Max Opacity", row 38, is
        // declared at index 37, and "Mix with Original", row 94, at index 93.
        EXPECT_EQ(uint32_t(hosted.effect.Params().Declared(r.row < 37 ? r.row : r.row - 1).uu.id), r.stored);
      }
      // The description is looked up by control identifier, not by row, so the shift above does
      // not matter here. The valid range is the same on both hosts; the slider range is chosen by
      // host.
      distorttest::ExpectDescription(map, r.id, r.type, r.valid, limited ? r.limitedSlider : r.slider, r.dephault,
                                     r.word);
    }
    // For the two host-dependent popups this checks what stays the same on both hosts. Their
    // declared items and defaults are left to OpacityMapAndMotionBlurFollowTheHost.
    for (int row : {36, 53}) {
      EXPECT_EQ(rows[row].mFlags, 0x20);
      EXPECT_EQ(map.Find(rows[row].mParamID)->mParameterType, kPopup);
    }
    EXPECT_EQ(rows[36].mParamID, 0x7B0071u);
    EXPECT_STREQ(rows[36].mName, "Opacity Map");
    EXPECT_EQ(rows[53].mParamID, 0x7B001Eu);
    EXPECT_STREQ(rows[53].mName, "Motion Blur");
    // The table keeps all three items whatever the host. The declared popup can be shorter, as the
    // After Effects 12.9 case of the next test shows.
    EXPECT_STREQ(rows[53].mText, "On|Off|Use Host Settings");
    // Row numbers outside 0 to 94 map to 0 instead of reading past the table: 95 is one beyond the
    // last row and -1 is below the first.
    EXPECT_EQ(shell.MapControlID(95), 0);
    EXPECT_EQ(shell.MapControlID(-1), 0);
    EXPECT_EQ(shell.MapControlIDForHostStorage(95), 0);
    // Every control is supervised.
    for (int row = 2; row < hosted.effect.Params().Count(); ++row)
      EXPECT_NE(hosted.effect.Params().Declared(row).flags & PF_ParamFlag_SUPERVISE, 0) << row;
  });
}

TEST_F(ParticleWorldFilterTest, OpacityMapAndMotionBlurFollowTheHost) {
  struct Case {
    testhost::HostProfile profile;
    const char* opacityLast;
    int opacityItems, opacityDefault;  // 1-based, as the host counts
    const char* blur;
    int blurItems, blurDefault;
  };
  // The newer host gets "Custom" as a tenth item and has it as default; the older one stops at
  // "Constant", so the default has to be another item, the third. Motion blur likewise defaults to
  // "Use Host Settings" where that item exists and to "Off" where it does not.
  const Case cases[] = {
      {testhost::HostProfile::AfterEffects(13, 2), "Constant|Custom", 10, 10, "On|Off|Use Host Settings", 3, 3},
      {testhost::HostProfile::AfterEffects(12, 9), "Fade Out Round|Constant", 9, 3, "On|Off", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blur);
    // A new instance for each profile, because the popups take their form during Setup.
    HostedFilter hosted(uint32_t(kFilterID), c.profile);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const PF_ParamDef opacity = hosted.Declared(kOpacityMapID);
    const std::string items = opacity.u.pd.namesptr;
    // Compares the tail of the item string, which is where the hosts differ. With the start
    // checked on the next line and the number of items after it, the names in between are not
    // pinned.
    EXPECT_EQ(items.substr(items.size() - std::strlen(c.opacityLast)), c.opacityLast);
    // rfind with position 0 can match at the very start alone, so this is a starts-with check.
    EXPECT_EQ(items.rfind("Fade In-Out|Fade In-Out Soft|", 0), 0u);
    EXPECT_EQ(opacity.u.pd.num_choices, c.opacityItems);
    EXPECT_EQ(opacity.u.pd.dephault, c.opacityDefault);
    const PF_ParamDef blur = hosted.Declared(kMotionBlurID);
    EXPECT_STREQ(blur.u.pd.namesptr, c.blur);
    EXPECT_EQ(blur.u.pd.num_choices, c.blurItems);
    EXPECT_EQ(blur.u.pd.dephault, c.blurDefault);
    hosted.Finish();
  }
}

TEST_F(ParticleWorldFilterTest, ClassAnswers) {
  HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The class is questioned from inside a host call, since InCall is what supplies the shell.
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x80006));
    EXPECT_EQ(shell.GetOutFlags2(), PF_OutFlags2(0x1000));
    EXPECT_EQ(shell.GetFilterNameStringID(), 272);
    EXPECT_STREQ(shell.GetFilterCategory(), "KRV Particle");
    EXPECT_STREQ(shell.GetFilterName(), "KRV Vevazidi Radev");
    EXPECT_STREQ(shell.GetPresetMatchName(), "KRV Vevazidi Radev");
    EXPECT_EQ(shell.GetThumbnailId(), 9000);
    EXPECT_FALSE(shell.HasMotionTracker());
    EXPECT_FALSE(shell.DiscardLegacySequenceData());
    EXPECT_FALSE(shell.CanReadVersion1SequenceData());
    EXPECT_TRUE(shell.ReallySuperviseAllControls());
    EXPECT_TRUE(shell.HasAudioReactor());
    EXPECT_TRUE(shell.NeedsTransparentDestImage());
    EXPECT_EQ(shell.GetFieldRenderDefaultValue(), 1);
    EXPECT_EQ(shell.GetFieldRenderPopupContent(), 2);
    // The list opens with -1, the value that also ends the EZ list below, so it names no control.
    EXPECT_EQ(shell.GetCheckOutControls()[0], -1);
    EXPECT_NE(shell.GetStaticHostIndexToControlIndexMap(), nullptr);
    // Both start as true, so the check below fails if the call leaves either one untouched.
    bool first = true, second = true;
    shell.HasAVXPreGeometrics(first, second);
    EXPECT_FALSE(first || second);
    // Old sequence data is recognised by its exact size. The neighbours of 1444 and 1456, one byte
    // either side, are refused, which rules out a range or a minimum; so is an empty block.
    for (unsigned size : {0u, 1044u, 1443u, 1445u, 1455u, 1457u}) EXPECT_FALSE(shell.HasLegacySeqData(size)) << size;
    EXPECT_TRUE(shell.HasLegacySeqData(1444));
    EXPECT_TRUE(shell.HasLegacySeqData(1456));

    // EZ mode: controls 3 to 94 less the curve and the "Grid" group with what it holds.
    const int* ez = shell.GetEZModeControls();
    std::vector<int> listed;
    // The list has no length of its own and is read up to its -1, so that terminator must stay at
    // the end.
    for (int i = 0; ez[i] != -1; ++i) listed.push_back(ez[i]);
    // Rows 3 to 94 are 92; taking away the curve and the 15 rows from 64 to 78 leaves 76.
    EXPECT_EQ(listed.size(), 76u);
    const AEParamInfo* rows = shell.GetAEParamInfoArray();
    std::vector<int> want;
    // The expected list is built from the table and holds identifiers, not row numbers: row 4
    // contributes 2. The vectors are compared in order, so the EZ list must follow table order as
    // well.
    for (int row = 3; row < 95; ++row)
      if (row != 37 && (row < 64 || row > 78)) want.push_back(int(rows[row].mParamID));
    EXPECT_EQ(listed, want);
    auto shows = [&](uint32_t id) { return std::find(listed.begin(), listed.end(), int(id)) != listed.end(); };
    // The "Grid" popup at row 63 shares its name with the group at row 64 but stays in the list.
    EXPECT_TRUE(shows(kGridPopupID));
    // Names some of the excluded controls directly, so a table whose rows had moved could not hide
    // a guide control in the list. The overlay switch is absent because it is row 2, before the
    // listed range.
    for (uint32_t id : {kHorizonOnID, kHorizonColorID, kPositionOnID, kGridOnID, kGridColorID, kAxisBoxOnID,
                        kMotionPathColorID, kShowOverlayControlsID, kOpacityCurveID})
      EXPECT_FALSE(shows(id)) << std::hex << id;
  });
  hosted.Finish();
}

// ---- supervision ----

struct Supervised {
  HostedFilter hosted{uint32_t(kFilterID)};
  Supervised() {
    // Set before Setup, so that suites acquired from the first call on are included in the balance
    // that the destructor checks.
    hosted.host.SetRequireBalancedSuites(true);
    // EXPECT and not ASSERT, because the fatal form returns from the function and cannot be used
    // in a constructor.
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    // Brings the enabled states in line with the default values before a test changes anything.
    EXPECT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  }
  // Changes the value and lets the supervision react, unlike a plain SetPopup, which just stores
  // it. Items count from 0 here, so item 0 of "Motion Blur" is "On".
  void Popup(uint32_t id, int item) { stylizetest::ChangePopup(hosted, id, item); }
  void Check(uint32_t id, bool on) { hosted.ChangeCheckbox(id, on); }
  bool On(uint32_t id) const { return hosted.Enabled(id); }
  ~Supervised() {
    // Runs for each instance a test creates, so every step of that test is covered, and comes
    // before Finish while the host's record is still at hand.
    EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
    hosted.Finish();
  }
};

// The five custom colours have consecutive identifiers, 0x7B0035 to 0x7B0039, so the later ones
// are reached by adding to the first. They occupy indices 2 to 6, which the colour test loops
// over.
constexpr uint32_t kColourIDs[] = {kBirthColorID,       kDeathColorID,       kCustomColor1ID,    kCustomColor1ID + 1,
                                   kCustomColor1ID + 2, kCustomColor1ID + 3, kCustomColor1ID + 4};

TEST_F(ParticleWorldFilterTest, ColourControlsFollowTheObjectTheSwitchAndTheMap) {
  struct Case {
    int object;
    bool custom;
    int map;
    bool customSwitch, colorMap, birth, death, customs;
  };
  // The cases follow an order of precedence. Objects 13, 18 and 22 disable every colour control,
  // whatever the switch says. Otherwise the switch stays enabled; when set, it gives the five
  // custom colours and disables the map. When clear, the map decides: 0 enables birth and death, 1
  // death, 2 birth, and 3 neither.
  const Case cases[] = {
      {22, false, 0, false, false, false, false, false},  // "Lens Bubble": from the layer
      {22, true, 0, false, false, false, false, false},
      {13, true, 0, false, false, false, false, false},   // "Textured Polygon"
      {18, false, 1, false, false, false, false, false},  // "Lens Convex"
      {1, true, 0, true, false, false, false, true},
      {1, false, 0, true, true, true, true, false},
      {12, false, 1, true, true, false, true, false},
      {15, false, 2, true, true, true, false, false},
      {4, false, 3, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.object << " " << c.custom << " " << c.map);
    Supervised s;
    // The switch and the map are stored without a report to the filter, so nothing is updated yet.
    s.hosted.SetCheckbox(kUseCustomColorsID, c.custom);
    s.hosted.SetPopup(kColorMapID, c.map);
    // The object comes last because this is the change that runs the supervision, which must then
    // see all three values of the case.
    s.Popup(kParticleObjectsID, c.object);
    EXPECT_EQ(s.On(kUseCustomColorsID), c.customSwitch);
    EXPECT_EQ(s.On(kColorMapID), c.colorMap);
    EXPECT_EQ(s.On(kBirthColorID), c.birth);
    EXPECT_EQ(s.On(kDeathColorID), c.death);
    for (int i = 2; i < 7; ++i) EXPECT_EQ(s.On(kColourIDs[i]), c.customs) << i;
  }
}

TEST_F(ParticleWorldFilterTest, GuidesFollowTheGridChoiceAndTheirSwitches) {
  // The group's start and end markers are listed with the switches, as both must be enabled and
  // disabled along with what they enclose.
  constexpr uint32_t kSwitches[] = {kGridGroupID, kHorizonOnID, kPositionOnID, kMotionPathOnID,
                                    kGridOnID,    kAxisBoxOnID, kGridGroupEndID};
  constexpr uint32_t kDependents[] = {kHorizonColorID, kPositionColorID, kMotionPathColorID, kMotionPathFramesID,
                                      kGridColorID,    kDivisionsID,     kGridSizeID,        kViewAxisID};
  {
    Supervised s;
    // Turning the grid off reaches the dependents too, although their own switches are still set.
    s.Popup(kGridPopupID, kGridOff);
    for (uint32_t id : kSwitches) EXPECT_FALSE(s.On(id)) << std::hex << id;
    for (uint32_t id : kDependents) EXPECT_FALSE(s.On(id)) << std::hex << id;
    // Back on: the group and its switches again.
    s.Popup(kGridPopupID, kGridWorld);
    for (uint32_t id : kSwitches) EXPECT_TRUE(s.On(id)) << std::hex << id;
    // The dependents come back because the horizon, position, path and grid switches are set by
    // default. "Axis Box On" is clear by default and is still enabled, since it governs no other
    // control.
    for (uint32_t id : kDependents) EXPECT_TRUE(s.On(id)) << std::hex << id;
  }
  {
    Supervised s;
    s.Popup(kGridPopupID, kGridFloor);
    EXPECT_TRUE(s.On(kGridColorID));
    EXPECT_TRUE(s.On(kDivisionsID));
    EXPECT_TRUE(s.On(kGridSizeID));
    // The view axis needs more than the grid switch: the two floor choices disable it while
    // colour, divisions and size stay enabled, and the producer choice enables it again.
    EXPECT_FALSE(s.On(kViewAxisID));
    s.Popup(kGridPopupID, kGridFloorNoParticles);
    EXPECT_FALSE(s.On(kViewAxisID));
    s.Popup(kGridPopupID, kGridProducerNoParticles);
    EXPECT_TRUE(s.On(kViewAxisID));
    // Each switch governs its own colour (and the path its frames, the grid its three).
    s.Check(kGridOnID, false);
    for (uint32_t id : {kGridColorID, kDivisionsID, kGridSizeID, kViewAxisID}) EXPECT_FALSE(s.On(id));
    EXPECT_TRUE(s.On(kHorizonColorID));
    s.Check(kHorizonOnID, false);
    EXPECT_FALSE(s.On(kHorizonColorID));
    s.Check(kMotionPathOnID, false);
    EXPECT_FALSE(s.On(kMotionPathColorID));
    EXPECT_FALSE(s.On(kMotionPathFramesID));
    // Three of the four switches are clear by now, and the position colour still follows its own.
    EXPECT_TRUE(s.On(kPositionColorID));
    s.Check(kPositionOnID, false);
    EXPECT_FALSE(s.On(kPositionColorID));
  }
}

TEST_F(ParticleWorldFilterTest, FloorDepthCueAndMotionBlurControls) {
  Supervised s;
  constexpr uint32_t kBounce[] = {kBounceAmountID, kBounceRandomID, kBounceSpreadID};
  // The choice 2 is entered twice, from 1 and then from 3, so its result cannot depend on the
  // choice before it. The release delay stays enabled throughout.
  for (int floor : {0, 1, 2, 3, 2}) {
    s.Popup(kFloorInteractionID, floor);
    for (uint32_t id : kBounce) EXPECT_EQ(s.On(id), floor == kFloorBounce) << floor;
    EXPECT_TRUE(s.On(kDelayReleaseID)) << floor;
  }
  // The sequence ends back at 0 to show that controls enabled by a cue are disabled again. Depth
  // serves every cue except none, while the fog colour needs the fog cue.
  for (int cue : {0, 1, 2, 0}) {
    s.Popup(kDepthCueID, cue);
    EXPECT_EQ(s.On(kDepthID), cue != kDepthCueNone) << cue;
    EXPECT_EQ(s.On(kFogColorID), cue == kDepthCueFog) << cue;
  }
  // Just "On" uses the angle; both "Off" and "Use Host Settings" disable it.
  for (int blur : {0, 1, 2, 0}) {
    s.Popup(kMotionBlurID, blur);
    EXPECT_EQ(s.On(kShutterAngleID), blur == 0) << blur;
  }
}

TEST_F(ParticleWorldFilterTest, WithoutTheParameterUtilitiesNothingChanges) {
  HostedFilter hosted{uint32_t(kFilterID)};
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Withdrawn after Setup, so the parameters are declared normally and the suite is missing when
  // the supervision needs it.
  hosted.host.Suites().WithdrawAll(kPFParamUtilsSuite);
  // With the suite present these two values would disable the guides and the colour controls, as
  // the tests above show. That makes the enabled states below evidence that nothing was changed.
  hosted.SetPopup(kGridPopupID, kGridOff);
  hosted.SetPopup(kParticleObjectsID, 22);
  // The report must still succeed: a missing suite leaves the controls as they are and is not
  // returned to the host as an error.
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kGridPopupID)), 0);
  for (uint32_t id : {kGridGroupID, kHorizonOnID, kUseCustomColorsID, kBirthColorID, kShutterAngleID})
    EXPECT_TRUE(hosted.Enabled(id)) << std::hex << id;
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  // Passes the supervision handler itself to the shared check, so it is called directly and not by
  // way of the dispatcher.
  stylizetest::ExpectNothingReachesTheHostWithoutAnEffect(
      hosted, [](FilterShell& shell) { return shell.HandleUserChangedSupervisorParameter(); });
  hosted.Finish();
}

// ---- widgets ----

TEST_F(ParticleWorldFilterTest, RadiusHandlesOnlyWithOverlaysShown) {
  // One record for both kinds of handle, told apart by kind: 0 for a handle on a single parameter,
  // 3 for one that drives an x and y pair. Values that an overload does not receive are stored as
  // 0.
  struct Call {
    int kind, master, x, y, centre;
    Pix32 colour;
    float angle, second;
  };
  // Stands in for the overlay container and keeps the arguments of each call, so the order and
  // settings of the handles can be compared.
  class Recorder : public ContainerOverlay {
   public:
    using ContainerOverlay::ContainerOverlay;
    void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2 anchor) override {
      // The anchor is checked on arrival because Call has no field for it; it must be the middle
      // in both directions.
      EXPECT_EQ(anchor.x, 0.5f);
      EXPECT_EQ(anchor.y, 0.5f);
      calls.push_back({0, 0, param, 0, centre, colour, angle, 0});
    }
    void AddXYMasterOverlay(int master, int x, int y, Pix32 colour, float angle, float second, int centre) override {
      calls.push_back({3, master, x, y, centre, colour, angle, second});
    }
    std::vector<Call> calls;
  };
  HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Registers the widgets anew at each call, so the result reflects the parameter values of that
  // moment. The recorder lives inside the host call with its shell, and its list is copied out
  // before both go.
  auto widgets = [&hosted] {
    std::vector<Call> calls;
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      Recorder recorder(nullptr, shell);
      shell.RegisterGenericWidgets(nullptr, recorder);
      calls = recorder.calls;
    });
    return calls;
  };
  // In order of registration: the scale alone, X and Y together on one handle, then Z alone. The
  // single handles have opposite angles, 15 and -15, and -1 stands for no master and no centre.
  const Call want[] = {{0, 0, int(kRadiusScaleID), 0, -1, kOverlayColorRed, 15, 0},
                       {3, -1, int(kRadiusXID), int(kRadiusYID), -1, kOverlayColorBlue, -1000, 0},
                       {0, 0, int(kRadiusZID), 0, -1, kOverlayColorGreen, -15, 0}};
  const std::vector<Call> calls = widgets();
  // Fatal on a mismatch, because the loop runs over calls and indexes want with the same number.
  ASSERT_EQ(calls.size(), std::size(want));
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].kind, want[i].kind);
    EXPECT_EQ(calls[i].master, want[i].master);
    EXPECT_EQ(calls[i].x, want[i].x);
    EXPECT_EQ(calls[i].y, want[i].y);
    EXPECT_EQ(calls[i].centre, -1);
    EXPECT_EQ(calls[i].angle, want[i].angle);
    EXPECT_EQ(calls[i].second, 0.0f);
    // The colours are compared byte by byte, which covers all of their channels at once.
    EXPECT_EQ(std::memcmp(&calls[i].colour, &want[i].colour, sizeof(Pix32)), 0);
  }
  // The switch is set by default, which is why the handles appeared above. Clearing it removes all
  // three, and storing the value is enough, since it is read when the widgets are registered.
  hosted.SetCheckbox(kShowOverlayControlsID, false);
  EXPECT_TRUE(widgets().empty());
  hosted.Finish();
}

}  // namespace
