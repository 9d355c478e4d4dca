// The six effect-dissolve tables row for row against their transcription: identifier, name,
// flags, count and items of the head and the own rows, the chooser block as the last 30 rows,
// every popup's count its number of items, and the layer row's default.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "DissolveTableRows.h"
#include "chooser/PixelChooserDescriptors.h"
#include "filters/transition/glowdissolve/GlowDissolveTable.h"
#include "filters/transition/spiralblurdissolve/SpiralBlurDissolveTable.h"
#include "filters/transition/thresholddissolve/ThresholdDissolveFilter.h"
#include "filters/transition/thresholdrgbdissolve/ThresholdRGBDissolveFilter.h"
#include "filters/transition/tonerdissolve/TonerDissolveTable.h"
#include "filters/transition/turbulentdissolve/TurbulentDissolveTable.h"
#include "filters/transition/vectorblurdissolve/VectorBlurDissolveTable.h"
#include "filters/transition/waterwavesdissolve/WaterWavesDissolveTable.h"
#include "shell/controls/AEControl.h"

namespace {

using dissolvetest::kModes;
using dissolvetest::Row;

// Compares each dissolve parameter table with a list typed out by hand, so that a changed
// identifier, name, flag, count or menu text shows up as a failure on its row. Every table test
// passes its table, the expected total and its own leading rows to ExpectTable, which has
// dissolvetest::ExpectRows compare those and then checks the 30 chooser rows behind them itself.
// The total is always the own rows plus 30. The tests share no state and can run in any order; a
// last check pins six filter identifiers.
void ExpectTable(std::span<const AEParamInfo> table, size_t count, const std::vector<Row>& rows) {
  // Must come first and must be an ASSERT: the indexing below relies on the size. A failure
  // returns from this function, and as the tests do nothing after calling it, it ends the test
  // too.
  ASSERT_EQ(table.size(), count);
  // Checks the transcription itself. For Toner Dissolve 32 typed rows plus 30 make 62. With both
  // sizes confirmed, rows.size() + i stays inside the table for i from 0 to 29.
  ASSERT_EQ(rows.size() + 30, count);
  // Compares the own rows in full, including the default: only a layer to reveal, 0x71003f here,
  // may carry one, and every other row must have mHasDefault 0 and mDefault 0.
  dissolvetest::ExpectRows(table, rows);
  const std::span<const AEParamInfo> block = pixelchooser::PixelChooserParamInfo(pixelchooser::PCVariant::A);
  ASSERT_EQ(block.size(), 30u);
  // Only identifier, flags and count are compared with the shared block. A chooser row whose name
  // or menu text differs passes this loop, apart from the one text checked below.
  for (size_t i = 0; i < 30; ++i) {
    const AEParamInfo& got = table[rows.size() + i];
    EXPECT_EQ(got.mParamID, block[i].mParamID) << i;
    EXPECT_EQ(got.mFlags, block[i].mFlags) << i;
    EXPECT_EQ(got.mNumber, block[i].mNumber) << i;
  }
  // The loop above compares two things that may come from the same source, so a change to the
  // shared block could alter both sides alike. The literals here and below pin its first row, one
  // menu and its last row independently.
  EXPECT_EQ(table[rows.size()].mParamID, 0x610021u);
  // Row 18 of the block, counted from 0; in a table with 32 own rows that is index 50. Building a
  // std::string makes this compare characters and not pointers. The trailing spaces in "Green ",
  // "Alpha " and "Hue " belong to the expected text, so trimming them in the table fails the test.
  EXPECT_EQ(table[rows.size() + 18].mText, std::string("None|Luma|Red|Green |Blue|Alpha |Saturation|Hue |Lightness|"
                                                       "RGB Diff|Legacy HSL Diff|Legacy Chroma Diff|Legacy Hue Diff|"
                                                       "HSL Diff|Chroma Diff|Hue Diff"));
  EXPECT_EQ(table.back().mParamID, 0x61001Cu);
  // Goes over the whole table, chooser rows included, so the 16 items of the menu above must also
  // come with a count of 16.
  for (const AEParamInfo& row : table) {
    // Rows with null or empty text are left out, because their count is no number of menu items:
    // "Show Overlay Controls" has empty text with a count of 0, and "View Ease Curve" empty text
    // with a count of 2.
    if (row.mText != nullptr && row.mText[0] != 0) {
      // For "Filter Image" the five items between the bars must match a count of 5. Adding an item
      // to a menu without raising the count fails here, even if the typed row was changed in the
      // same way.
      EXPECT_EQ(row.mNumber, NumMenuItems(row.mText)) << row.mName;
    }
  }
}

// The first 16 rows, up to "Filter Acceleration", are the same in all eight table tests except for
// the filter's name in the second row. A change to that common head therefore has to be made in
// every list. What sets this table apart starts at 0x710111. The identifier 0x7c0009 is "Reverse
// Colors" here but "Invert" in Threshold Dissolve, so a name cannot be derived from an identifier
// alone.
TEST(DissolveTables, TonerDissolve) {
  // The total is 32 own rows plus 30 chooser rows. DissolveFamilyAnswersTest expects the same
  // number from GetNumberOfParams, so a row added to the table changes both tests.
  ExpectTable(TonerDissolveFilterNS::sParamArray(), 62,
              {
                  {0x0, "", 32, 2, nullptr},
                  {0x1, "KRV Toner Dissolve", 32, 2, nullptr},
                  {0x84002e, "Show Overlay Controls", 2, 0, ""},
                  {0x710038, "Animation", 32, 2, "Auto|Pct. Done"},
                  {0x7100b0, "Animation Tuning", 32, 2, nullptr},
                  {0x7100af, "View Ease Curve", 32, 2, ""},
                  {0x7100ab, "Hold In", 2, 1, nullptr},
                  {0x7100ac, "Hold Out", 2, 1, nullptr},
                  {0x7100ad, "Ease In", 2, 1, nullptr},
                  {0x7100ae, "Ease Out", 2, 1, nullptr},
                  {0x7100b1, "", 32, 2, nullptr},
                  {0x710039, "Percent Done", 2048, 2, nullptr},
                  {0x71003f, "Layer to Reveal", 32, 0, nullptr},
                  {0x7100ba, "Filter Image", 32, 5, "Dissolve|Source Layer|Reveal Layer|Source and Reveal|Off"},
                  {0x7100bb, "Filter Delay", 32, 1, nullptr},
                  {0x71010c, "Filter Acceleration", 32, 1, nullptr},
                  {0x710111, "Filter Rendering", 32, 4, "Levels and Toner|Toner|Levels|Dissolve Only"},
                  {0x71010d, "Highlights", 32, 1, nullptr},
                  {0x71010e, "Midtones", 32, 1, nullptr},
                  {0x71010f, "Shadows", 32, 1, nullptr},
                  {0x710110, "Use Midtones Color", 32, 2, ""},
                  {0x7100bf, "Dissolve Apply Mode", 32, 27, kModes},
                  {0x7100c0, "Dissolve Apply Mix", 32, 1, nullptr},
                  {0x7100bc, "Filter Extras", 32, 2, nullptr},
                  {0x7100c3, "Input Black", 32, 1, nullptr},
                  {0x7100c4, "Input White", 32, 1, nullptr},
                  {0x7100c5, "Gamma", 32, 1, nullptr},
                  {0x7c0009, "Reverse Colors", 32, 2, ""},
                  {0x840027, "Filter Apply Mode", 32, 27, kModes},
                  {0x840028, "Filter Apply Mix", 32, 1, nullptr},
                  {0x74, "Mix with Original", 32, 1, nullptr},
                  {0x7100bd, "", 32, 2, nullptr},
              });
}

// Its own controls run from "Kind" to "Point Animation". Their identifiers do not ascend: 0x8f001f
// stands before 0x8f001e, and 0x710115 follows 0x8f0020. The list gives table order, which is what
// ExpectRows compares by index, so sorting it would break the test.
TEST(DissolveTables, SpiralBlurDissolve) {
  // 32 own rows plus 30, the same total as Toner Dissolve though the rows differ; the total alone
  // does not tell the two tables apart.
  ExpectTable(SpiralBlurDissolveFilterNS::sParamArray(), 62,
              {
                  {0x0, "", 32, 2, nullptr},
                  {0x1, "KRV Spiral Blur Dissolve", 32, 2, nullptr},
                  {0x84002e, "Show Overlay Controls", 2, 0, ""},
                  {0x710038, "Animation", 32, 2, "Auto|Pct. Done"},
                  {0x7100b0, "Animation Tuning", 32, 2, nullptr},
                  {0x7100af, "View Ease Curve", 32, 2, ""},
                  {0x7100ab, "Hold In", 2, 1, nullptr},
                  {0x7100ac, "Hold Out", 2, 1, nullptr},
                  {0x7100ad, "Ease In", 2, 1, nullptr},
                  {0x7100ae, "Ease Out", 2, 1, nullptr},
                  {0x7100b1, "", 32, 2, nullptr},
                  {0x710039, "Percent Done", 2048, 2, nullptr},
                  {0x71003f, "Layer to Reveal", 32, 0, nullptr},
                  {0x7100ba, "Filter Image", 32, 5, "Dissolve|Source Layer|Reveal Layer|Source and Reveal|Off"},
                  {0x7100bb, "Filter Delay", 32, 1, nullptr},
                  {0x71010c, "Filter Acceleration", 32, 1, nullptr},
                  {0x8f001b, "Kind", 32, 2, "Blur|Smear"},
                  {0x8f001f, "Zoom", 32, 2, nullptr},
                  {0x8f001e, "Spin Amount", 32, 2, nullptr},
                  {0x8f0022, "Falloff", 32, 1, nullptr},
                  {0x8f0020, "Center A", 32, 2, nullptr},
                  {0x710115, "Center B", 32, 2, nullptr},
                  {0x710117, "Point Animation", 32, 4, "A -> B|B -> A|Center A|Center B"},
                  {0x7100bf, "Dissolve Apply Mode", 32, 27, kModes},
                  {0x7100c0, "Dissolve Apply Mix", 32, 1, nullptr},
                  {0x7100bc, "Filter Extras", 32, 2, nullptr},
                  {0x710112, "Reverse Spin on Reveal", 32, 2, ""},
                  {0x710114, "Reverse Zoom on Reveal", 32, 2, ""},
                  {0x840027, "Filter Apply Mode", 32, 27, kModes},
                  {0x840028, "Filter Apply Mix", 32, 1, nullptr},
                  {0x74, "Mix with Original", 32, 1, nullptr},
                  {0x7100bd, "", 32, 2, nullptr},
              });
}

// This table has no "Filter Extras" group and no "Mix with Original": its own rows end at
// "Dissolve Apply Mix", and the chooser block follows directly at index 28. Here 0x710114 is
// "Independent Seeds" and stands before 0x710112, while in the Spiral Blur and Vector Blur tables
// it names a reverse option and comes after it.
TEST(DissolveTables, TurbulentDissolve) {
  // 28 own rows plus 30. "Complexity" is the one row outside the common head with flags 2, so it
  // should not be brought into line with its neighbours' 32.
  ExpectTable(TurbulentDissolveFilterNS::sParamArray(), 58,
              {
                  {0x0, "", 32, 2, nullptr},
                  {0x1, "KRV Dazazived Overazuv", 32, 2, nullptr},
                  {0x84002e, "Show Overlay Controls", 2, 0, ""},
                  {0x710038, "Animation", 32, 2, "Auto|Pct. Done"},
                  {0x7100b0, "Animation Tuning", 32, 2, nullptr},
                  {0x7100af, "View Ease Curve", 32, 2, ""},
                  {0x7100ab, "Hold In", 2, 1, nullptr},
                  {0x7100ac, "Hold Out", 2, 1, nullptr},
                  {0x7100ad, "Ease In", 2, 1, nullptr},
                  {0x7100ae, "Ease Out", 2, 1, nullptr},
                  {0x7100b1, "", 32, 2, nullptr},
                  {0x710039, "Percent Done", 2048, 2, nullptr},
                  {0x71003f, "Layer to Reveal", 32, 0, nullptr},
                  {0x7100ba, "Filter Image", 32, 5, "Dissolve|Source Layer|Reveal Layer|Source and Reveal|Off"},
                  {0x7100bb, "Filter Delay", 32, 1, nullptr},
                  {0x71010c, "Filter Acceleration", 32, 1, nullptr},
                  {0x710113, "Filter Animation", 32, 3, "Amplitude|Vortex Size|Amplitude and Size"},
                  {0x920043, "Complexity", 2, 0, nullptr},
                  {0x920044, "Distortion Amplitude", 32, 1, nullptr},
                  {0x920045, "Vortex Size", 32, 1, nullptr},
                  {0x920046, "Direction", 32, 2, nullptr},
                  {0x920047, "Direction Spread", 32, 1, nullptr},
                  {0x920048, "Speed", 32, 1, nullptr},
                  {0x920049, "Random Seed", 32, 0, nullptr},
                  {0x710114, "Independent Seeds", 32, 2, ""},
                  {0x710112, "Reverse Direction on Reveal", 32, 2, ""},
                  {0x7100bf, "Dissolve Apply Mode", 32, 27, kModes},
                  {0x7100c0, "Dissolve Apply Mix", 32, 1, nullptr},
              });
}

// The glow controls are split: those from "Glow Threshold" to "Operation Mix" stand before the
// dissolve's apply mode, those for colour inside "Filter Extras". The identifier 0x840028 is
// called "Operation Mix" here and follows the "Glow Operation" popup; in the tables that also have
// 0x840027 it is "Filter Apply Mix".
TEST(DissolveTables, GlowDissolve) {
  // 37 own rows plus 30. The "Glow Operation" text is split over two adjacent literals that the
  // compiler joins, so the space after XOR is needed to give "XOR [Obsolete]". The obsolete
  // entries count towards the 15 items; dropping them would shift the position of every later one.
  ExpectTable(
      GlowDissolveFilterNS::sParamArray(), 67,
      {
          {0x0, "", 32, 2, nullptr},
          {0x1, "KRV Glow Dissolve", 32, 2, nullptr},
          {0x84002e, "Show Overlay Controls", 2, 0, ""},
          {0x710038, "Animation", 32, 2, "Auto|Pct. Done"},
          {0x7100b0, "Animation Tuning", 32, 2, nullptr},
          {0x7100af, "View Ease Curve", 32, 2, ""},
          {0x7100ab, "Hold In", 2, 1, nullptr},
          {0x7100ac, "Hold Out", 2, 1, nullptr},
          {0x7100ad, "Ease In", 2, 1, nullptr},
          {0x7100ae, "Ease Out", 2, 1, nullptr},
          {0x7100b1, "", 32, 2, nullptr},
          {0x710039, "Percent Done", 2048, 2, nullptr},
          {0x71003f, "Layer to Reveal", 32, 0, nullptr},
          {0x7100ba, "Filter Image", 32, 5, "Dissolve|Source Layer|Reveal Layer|Source and Reveal|Off"},
          {0x7100bb, "Filter Delay", 32, 1, nullptr},
          {0x71010c, "Filter Acceleration", 32, 1, nullptr},
          {0x7a0093, "Glow Threshold", 32, 1, nullptr},
          {0x7a00ab, "Glow Boost", 32, 1, nullptr},
          {0x7a0094, "Glow Radius", 32, 1, nullptr},
          {0x84002c, "Glow Aspect", 32, 1, nullptr},
          {0x7a0095, "Glow Intensity", 32, 2, nullptr},
          {0x7a0096, "Composite Glow", 32, 3, "On Top|Behind|None"},
          {0x7a0097, "Glow Operation", 32, 15,
           "Normal|Add|Subtract|Multiply|Difference|AND [Obsolete]|OR [Obsolete]|XOR "
           "[Obsolete]|Lighter|Darker|Min|Max|Screen|Hard Light|Overlay"},
          {0x840028, "Operation Mix", 32, 1, nullptr},
          {0x7100bf, "Dissolve Apply Mode", 32, 27, kModes},
          {0x7100c0, "Dissolve Apply Mix", 32, 1, nullptr},
          {0x7100bc, "Filter Extras", 32, 2, nullptr},
          {0x7a0098, "Glow Colors", 32, 2, "Original Colors|A & B Colors"},
          {0x7a0092, "Glow Based On", 32, 7, "Alpha Channel|Color Channels|Lightness|Brightness|Red|Green|Blue"},
          {0x7a0099, "Color Looping", 32, 4, "Sawtooth A->B|Sawtooth B->A|Triangle A->B->A|Triangle B->A->B"},
          {0x7a009a, "Color Loops", 32, 2, nullptr},
          {0x7a009b, "Color Phase", 32, 1, nullptr},
          {0x7a009c, "A & B Midpoint", 32, 1, nullptr},
          {0x7a009d, "Color A", 32, 2, nullptr},
          {0x7a009e, "Color B", 32, 2, nullptr},
          {0x74, "Mix with Original", 32, 1, nullptr},
          {0x7100bd, "", 32, 2, nullptr},
      });
}

// The longest of the eight lists. Its extras close with "Undistort", and it has neither a "Mix
// with Original" row nor the filter's own apply mode and mix. Identifiers again follow the layout
// and not their value: 0x8e0044 and 0x8e00b1 sit between 0x8e0034 and 0x8e0035, and "Spotlight
// Focus", 0x8e003a, comes before "Manual Focus", 0x8e0039.
TEST(DissolveTables, WaterWavesDissolve) {
  // 42 own rows plus 30, so the chooser block starts at index 42.
  ExpectTable(WaterWavesDissolveFilterNS::sParamArray(), 72,
              {
                  {0x0, "", 32, 2, nullptr},
                  {0x1, "KRV Water Waves Dissolve", 32, 2, nullptr},
                  {0x84002e, "Show Overlay Controls", 2, 0, ""},
                  {0x710038, "Animation", 32, 2, "Auto|Pct. Done"},
                  {0x7100b0, "Animation Tuning", 32, 2, nullptr},
                  {0x7100af, "View Ease Curve", 32, 2, ""},
                  {0x7100ab, "Hold In", 2, 1, nullptr},
                  {0x7100ac, "Hold Out", 2, 1, nullptr},
                  {0x7100ad, "Ease In", 2, 1, nullptr},
                  {0x7100ae, "Ease Out", 2, 1, nullptr},
                  {0x7100b1, "", 32, 2, nullptr},
                  {0x710039, "Percent Done", 2048, 2, nullptr},
                  {0x71003f, "Layer to Reveal", 32, 0, nullptr},
                  {0x7100ba, "Filter Image", 32, 5, "Dissolve|Source Layer|Reveal Layer|Source and Reveal|Off"},
                  {0x7100bb, "Filter Delay", 32, 1, nullptr},
                  {0x71010c, "Filter Acceleration", 32, 1, nullptr},
                  {0x8e002e, "Number of Waves", 32, 0, nullptr},
                  {0x8e002f, "Amplitude", 32, 1, nullptr},
                  {0x8e0030, "Speed of Waves", 32, 1, nullptr},
                  {0x8e0031, "Average Direction", 32, 1, nullptr},
                  {0x8e0032, "Direction Spread", 32, 1, nullptr},
                  {0x8e0033, "Average Wavelength", 32, 1, nullptr},
                  {0x8e0034, "Wavelength Spread", 32, 1, nullptr},
                  {0x8e0044, "Edge Treatment", 32, 2, "Repeat|Reflect"},
                  {0x8e00b1, "View Texture", 32, 3, "Off|X Y Combined|X Y Independent"},
                  {0x8e0035, "Spotlight", 32, 2, nullptr},
                  {0x8e0037, "Spotlight Color", 32, 2, nullptr},
                  {0x8e0038, "Spotlight Intensity", 32, 1, nullptr},
                  {0x8e003a, "Spotlight Focus", 32, 6, "Hard Edge|Broad|Normal|Narrow|Laser|Manual"},
                  {0x8e0039, "Manual Focus", 32, 1, nullptr},
                  {0x8e003b, "Spotlight Width", 32, 1, nullptr},
                  {0x7100bf, "Dissolve Apply Mode", 32, 27, kModes},
                  {0x7100c0, "Dissolve Apply Mix", 32, 1, nullptr},
                  {0x7100bc, "Filter Extras", 32, 2, nullptr},
                  {0x8e003c, "Top Color", 32, 2, nullptr},
                  {0x8e003d, "Bottom Color", 32, 2, nullptr},
                  {0x8e003e, "Left Color", 32, 2, nullptr},
                  {0x8e003f, "Right Color", 32, 2, nullptr},
                  {0x8e0040, "Reflections", 32, 1, nullptr},
                  {0x8e0042, "Random Seed", 32, 0, nullptr},
                  {0x7a0008, "Undistort", 32, 1, nullptr},
                  {0x7100bd, "", 32, 2, nullptr},
              });
}

// Eight blur controls stand between the common head and the apply mode. Seven of them are also in
// kVectorBlurEZ of DissolveFamilyAnswersTest, in the same order; "Ignore Edge Pixels", 0x8f002e,
// is in the table only. "Vector Map Layer" is expected without a default, because ExpectRows
// grants one only to the layers to reveal and not to every layer row.
TEST(DissolveTables, VectorBlurDissolve) {
  // 33 own rows plus 30. The "Vector Type" text is joined from two literals as well, and its seven
  // items must match the count of 7.
  ExpectTable(VectorBlurDissolveFilterNS::sParamArray(), 63,
              {
                  {0x0, "", 32, 2, nullptr},
                  {0x1, "KRV Vector Blur Dissolve", 32, 2, nullptr},
                  {0x84002e, "Show Overlay Controls", 2, 0, ""},
                  {0x710038, "Animation", 32, 2, "Auto|Pct. Done"},
                  {0x7100b0, "Animation Tuning", 32, 2, nullptr},
                  {0x7100af, "View Ease Curve", 32, 2, ""},
                  {0x7100ab, "Hold In", 2, 1, nullptr},
                  {0x7100ac, "Hold Out", 2, 1, nullptr},
                  {0x7100ad, "Ease In", 2, 1, nullptr},
                  {0x7100ae, "Ease Out", 2, 1, nullptr},
                  {0x7100b1, "", 32, 2, nullptr},
                  {0x710039, "Percent Done", 2048, 2, nullptr},
                  {0x71003f, "Layer to Reveal", 32, 0, nullptr},
                  {0x7100ba, "Filter Image", 32, 5, "Dissolve|Source Layer|Reveal Layer|Source and Reveal|Off"},
                  {0x7100bb, "Filter Delay", 32, 1, nullptr},
                  {0x71010c, "Filter Acceleration", 32, 1, nullptr},
                  {0x8f0010, "Vector Type", 32, 7,
                   "Natural|Constant Length|Perpendicular|Direction Center|Direction Fading|Natural with "
                   "Offset|Constant with Offset"},
                  {0x8f0011, "Angular Offset", 32, 2, nullptr},
                  {0x8f0015, "Texture", 32, 1, nullptr},
                  {0x8f002e, "Ignore Edge Pixels", 32, 2, ""},
                  {0x8f000f, "Blur length", 32, 1, nullptr},
                  {0x8f0012, "Vector Map Layer", 32, 2, nullptr},
                  {0x8f0013, "Base Map on", 32, 8, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation"},
                  {0x8f0014, "Map Softness", 32, 2, nullptr},
                  {0x7100bf, "Dissolve Apply Mode", 32, 27, kModes},
                  {0x7100c0, "Dissolve Apply Mix", 32, 1, nullptr},
                  {0x7100bc, "Filter Extras", 32, 2, nullptr},
                  {0x710112, "Reverse Blur on Reveal", 32, 2, ""},
                  {0x710114, "Reverse Angle on Reveal", 32, 2, ""},
                  {0x840027, "Filter Apply Mode", 32, 27, kModes},
                  {0x840028, "Filter Apply Mix", 32, 1, nullptr},
                  {0x74, "Mix with Original", 32, 1, nullptr},
                  {0x7100bd, "", 32, 2, nullptr},
              });
}

// These numbers are the keys under which DissolveFamilyAnswersTest registers and builds the same
// filters, so a changed constant has to be changed there too. They are written as literals so that
// the check does not depend on another constant.
TEST(DissolveTables, TheFilterIdentifiers) {
  EXPECT_EQ(TonerDissolveFilterNS::kFilterID, 457);
  EXPECT_EQ(SpiralBlurDissolveFilterNS::kFilterID, 458);
  EXPECT_EQ(TurbulentDissolveFilterNS::kFilterID, 459);
  EXPECT_EQ(GlowDissolveFilterNS::kFilterID, 460);
  EXPECT_EQ(WaterWavesDissolveFilterNS::kFilterID, 461);
  EXPECT_EQ(VectorBlurDissolveFilterNS::kFilterID, 462);
}

// Two rows named "Threshold": the level slider and the measure popup.
TEST(DissolveTables, ThresholdDissolve) {
  // 28 own rows plus 30. The two rows of the same name differ in identifier and text: 0x7c0001
  // must have null text, 0x7c0008 the seven measures. Swapping them fails on identifier, count and
  // text but not on the name.
  ExpectTable(ThresholdDissolveFilterNS::sParamArray(), 58,
              {
                  {0x0, "", 32, 2, nullptr},
                  {0x1, "KRV Threshold Dissolve", 32, 2, nullptr},
                  {0x84002e, "Show Overlay Controls", 2, 0, ""},
                  {0x710038, "Animation", 32, 2, "Auto|Pct. Done"},
                  {0x7100b0, "Animation Tuning", 32, 2, nullptr},
                  {0x7100af, "View Ease Curve", 32, 2, ""},
                  {0x7100ab, "Hold In", 2, 1, nullptr},
                  {0x7100ac, "Hold Out", 2, 1, nullptr},
                  {0x7100ad, "Ease In", 2, 1, nullptr},
                  {0x7100ae, "Ease Out", 2, 1, nullptr},
                  {0x7100b1, "", 32, 2, nullptr},
                  {0x710039, "Percent Done", 2048, 2, nullptr},
                  {0x71003f, "Layer to Reveal", 32, 0, nullptr},
                  {0x7100ba, "Filter Image", 32, 5, "Dissolve|Source Layer|Reveal Layer|Source and Reveal|Off"},
                  {0x7100bb, "Filter Delay", 32, 1, nullptr},
                  {0x71010c, "Filter Acceleration", 32, 1, nullptr},
                  {0x7c0001, "Threshold", 32, 2, nullptr},
                  {0x7c0006, "Softness", 32, 1, nullptr},
                  {0x7100bf, "Dissolve Apply Mode", 32, 27, kModes},
                  {0x7100c0, "Dissolve Apply Mix", 32, 1, nullptr},
                  {0x7100bc, "Filter Extras", 32, 2, nullptr},
                  {0x7c0007, "Clamp Softness", 32, 2, ""},
                  {0x7c0008, "Threshold", 32, 7, "Luminance|Lightness|Saturation|R|G|B|RGB Channels"},
                  {0x7c0009, "Invert", 32, 2, ""},
                  {0x840027, "Filter Apply Mode", 32, 27, kModes},
                  {0x840028, "Filter Apply Mix", 32, 1, nullptr},
                  {0x74, "Mix with Original", 32, 1, nullptr},
                  {0x7100bd, "", 32, 2, nullptr},
              });
}

// Shares "Softness" and "Clamp Softness" with Threshold Dissolve under the same identifiers,
// 0x7c0006 and 0x7c0007. The single threshold becomes a lock and three channel thresholds, and the
// single "Invert" becomes three rows, 0x7c000a to 0x7c000c; there is no measure popup.
TEST(DissolveTables, ThresholdRGBDissolve) {
  // 32 own rows plus 30. Against Threshold Dissolve's 28 that is three more rows before the apply
  // mode, 5 instead of 2, and one more in the extras, where four rows replace three.
  ExpectTable(ThresholdRGBDissolveFilterNS::sParamArray(), 62,
              {
                  {0x0, "", 32, 2, nullptr},
                  {0x1, "KRV Threshold RGB Dissolve", 32, 2, nullptr},
                  {0x84002e, "Show Overlay Controls", 2, 0, ""},
                  {0x710038, "Animation", 32, 2, "Auto|Pct. Done"},
                  {0x7100b0, "Animation Tuning", 32, 2, nullptr},
                  {0x7100af, "View Ease Curve", 32, 2, ""},
                  {0x7100ab, "Hold In", 2, 1, nullptr},
                  {0x7100ac, "Hold Out", 2, 1, nullptr},
                  {0x7100ad, "Ease In", 2, 1, nullptr},
                  {0x7100ae, "Ease Out", 2, 1, nullptr},
                  {0x7100b1, "", 32, 2, nullptr},
                  {0x710039, "Percent Done", 2048, 2, nullptr},
                  {0x71003f, "Layer to Reveal", 32, 0, nullptr},
                  {0x7100ba, "Filter Image", 32, 5, "Dissolve|Source Layer|Reveal Layer|Source and Reveal|Off"},
                  {0x7100bb, "Filter Delay", 32, 1, nullptr},
                  {0x71010c, "Filter Acceleration", 32, 1, nullptr},
                  {0x7c0002, "Lock Thresholds", 32, 2, ""},
                  {0x7c0003, "Red Threshold", 32, 2, nullptr},
                  {0x7c0004, "Green Threshold", 32, 2, nullptr},
                  {0x7c0005, "Blue Threshold", 32, 2, nullptr},
                  {0x7c0006, "Softness", 32, 1, nullptr},
                  {0x7100bf, "Dissolve Apply Mode", 32, 27, kModes},
                  {0x7100c0, "Dissolve Apply Mix", 32, 1, nullptr},
                  {0x7100bc, "Filter Extras", 32, 2, nullptr},
                  {0x7c0007, "Clamp Softness", 32, 2, ""},
                  {0x7c000a, "Invert Red Channel", 32, 2, ""},
                  {0x7c000b, "Invert Green Channel", 32, 2, ""},
                  {0x7c000c, "Invert Blue Channel", 32, 2, ""},
                  {0x840027, "Filter Apply Mode", 32, 27, kModes},
                  {0x840028, "Filter Apply Mix", 32, 1, nullptr},
                  {0x74, "Mix with Original", 32, 1, nullptr},
                  {0x7100bd, "", 32, 2, nullptr},
              });
}

}  // namespace
