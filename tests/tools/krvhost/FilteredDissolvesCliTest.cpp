// "KRV Dazazived Overazuv", "KRV Glow Dissolve", "KRV Water Waves Dissolve" and "KRV Vector
// Blur Dissolve" through the built krvhost: the parameters `info` lists row by row against the
// published tables, and renders in the three depths, the integer ones within two 8-bit levels
// of float.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"
#include "DistortCliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Adds nothing to the fixture; GoogleTest takes the suite's name from the class, so this groups
// and filters these tests apart from others on the same base.
class KrvhostFilteredDissolves : public KrvhostDistortFixture {};

// Passed after --layer by both depth tests, so that the dissolves have a second picture to reveal.
const std::string kReveal = "Layer to Reveal=@reveal";

// Rows 2 to 15, alike in the four.
const std::vector<double> kHead = {0x84002e, 0x710038, 0x7100b0, 0x7100af, 0x7100ab, 0x7100ac, 0x7100ad,
                                   0x7100ae, 0x7100b1, 0x710039, 0x71003f, 0x7100ba, 0x7100bb, 0x71010c};
// The pixel chooser's 30 rows at the end of every table.
const std::vector<double> kChooser = {0x610021, 0x610001, 0x610002, 0x61001d, 0x610003, 0x610023, 0x610004, 0x610005,
                                      0x610007, 0x610009, 0x61000a, 0x61001f, 0x61000c, 0x61000b, 0x61000d, 0x61002f,
                                      0x61000e, 0x61000f, 0x610010, 0x610011, 0x610012, 0x610013, 0x610014, 0x610015,
                                      0x610016, 0x610017, 0x610018, 0x610019, 0x61001a, 0x61001c};

// Puts a filter's whole table together in parameter order, so that an index into the result is the
// row number used in Filters(). With the 12 middle ids of the first filter the length is 2 + 14 +
// 12 + 30 = 58: the head fills rows 2 to 15, the middle 16 to 27 and the chooser 28 to 57.
std::vector<double> Table(const std::vector<double>& middle) {
  // Rows 0 and 1 are placeholders. Their ids are not compared, but they must be here to keep the
  // later indices and the total length right.
  std::vector<double> ids = {0, 1};
  ids.insert(ids.end(), kHead.begin(), kHead.end());
  ids.insert(ids.end(), middle.begin(), middle.end());
  ids.insert(ids.end(), kChooser.begin(), kChooser.end());
  return ids;
}

// One filter's expectations at two levels of detail: the id of each row from 2 on, and the full
// description of selected rows.
struct Filter {
  const char* name;
  double id;
  // The whole table as Table() builds it; its length is also the number of parameters expected.
  std::vector<double> ids;
  // Each entry's index points into the same table, so inserting an id in the middle shifts the
  // index of the entries after it.
  std::vector<InfoRow> rows;
};

// Popup defaults are the host's item numbers, counted from 1.
std::vector<Filter> Filters() {
  // Stands for the ranges that popups and colors do not have; the test skips the range checks when
  // it meets an empty one.
  const std::vector<double> none;
  // An entry reads: row, id, name, kind, valid range, slider range, default, precision, popup
  // items and, where given, the supervised flag. A precision of -1 means that it is not compared,
  // as for the easing sliders.
  return {
      {"KRV Dazazived Overazuv",
       459,
       Table({0x710113, 0x920043, 0x920044, 0x920045, 0x920046, 0x920047, 0x920048, 0x920049, 0x710114, 0x710112,
              0x7100bf, 0x7100c0}),
       {
           {13, 0x7100BA, "Filter Image", "popup", none, none, {1}, -1,
            {"Dissolve", "Source Layer", "Reveal Layer", "Source and Reveal", "Off"}, true},
           {16, 0x710113, "Filter Animation", "popup", none, none, {1}, -1,
            {"Amplitude", "Vortex Size", "Amplitude and Size"}},
           {17, 0x920043, "Complexity", "slider", {0, 1000}, {1, 100}, {60}, 0, {}},
           {18, 0x920044, "Distortion Amplitude", "slider", {0, 2000}, {0, 100}, {60}, 1, {}},
           {19, 0x920045, "Vortex Size", "slider", {0, 2000}, {0, 100}, {50}, 1, {}},
           {21, 0x920047, "Direction Spread", "slider", {0, 360}, {0, 360}, {45}, 1, {}},
           {22, 0x920048, "Speed", "slider", {0, 2000}, {0, 200}, {50}, 1, {}},
           {23, 0x920049, "Random Seed", "slider", {0, 32000}, {1, 32000}, {1}, 0, {}},
       }},
      {"KRV Glow Dissolve",
       460,
       Table({0x7a0093, 0x7a00ab, 0x7a0094, 0x84002c, 0x7a0095, 0x7a0096, 0x7a0097, 0x840028, 0x7100bf, 0x7100c0,
              0x7100bc, 0x7a0098, 0x7a0092, 0x7a0099, 0x7a009a, 0x7a009b, 0x7a009c, 0x7a009d, 0x7a009e, 0x74,
              0x7100bd}),
       {
           {8, 0x7100AD, "Ease In", "slider", {-100, 100}, {-100, 100}, {20}, -1, {}},
           {14, 0x7100BB, "Filter Delay", "slider", {-100, 100}, {-100, 100}, {-50}, 1, {}},
           {15, 0x71010C, "Filter Acceleration", "slider", {1, 10000}, {25, 400}, {150}, 1, {}},
           {17, 0x7A00AB, "Glow Boost", "slider", {1, 10000}, {10, 1000}, {100}, 1, {}},
           {20, 0x7A0095, "Glow Intensity", "slider", {0, 255}, {0, 4}, {1}, 2, {}},
           {21, 0x7A0096, "Composite Glow", "popup", none, none, {1}, -1, {"On Top", "Behind", "None"}},
           {23, 0x840028, "Operation Mix", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
           {30, 0x7A009A, "Color Loops", "slider", {1, 127}, {1, 10}, {1}, 2, {}},
           {33, 0x7A009D, "Color A", "color", none, none, {255, 255, 255, 255}, -1, {}},
           {34, 0x7A009E, "Color B", "color", none, none, {0, 0, 0, 255}, -1, {}},
           {35, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
       }},
      {"KRV Water Waves Dissolve",
       461,
       Table({0x8e002e, 0x8e002f, 0x8e0030, 0x8e0031, 0x8e0032, 0x8e0033, 0x8e0034, 0x8e0044, 0x8e00b1, 0x8e0035,
              0x8e0037, 0x8e0038, 0x8e003a, 0x8e0039, 0x8e003b, 0x7100bf, 0x7100c0, 0x7100bc, 0x8e003c, 0x8e003d,
              0x8e003e, 0x8e003f, 0x8e0040, 0x8e0042, 0x7a0008, 0x7100bd}),
       {
           {8, 0x7100AD, "Ease In", "slider", {-100, 100}, {-100, 100}, {30}, -1, {}},
           {16, 0x8E002E, "Number of Waves", "slider", {0, 100}, {1, 10}, {5}, 0, {}},
           {17, 0x8E002F, "Amplitude", "slider", {-10000, 10000}, {0, 100}, {30}, 1, {}},
           {18, 0x8E0030, "Speed of Waves", "slider", {-1000, 10000}, {0, 100}, {20}, 1, {}},
           {24, 0x8E00B1, "View Texture", "popup", none, none, {1}, -1, {"Off", "X Y Combined", "X Y Independent"}},
           {26, 0x8E0037, "Spotlight Color", "color", none, none, {150, 255, 255, 255}, -1, {}},
           {27, 0x8E0038, "Spotlight Intensity", "slider", {0, 2000}, {0, 300}, {100}, 1, {}},
           {36, 0x8E003E, "Left Color", "color", none, none, {0, 192, 0, 255}, -1, {}},
           {39, 0x8E0042, "Random Seed", "slider", {0, 32767}, {0, 200}, {1}, 0, {}},
       }},
      {"KRV Vector Blur Dissolve",
       462,
       Table({0x8f0010, 0x8f0011, 0x8f0015, 0x8f002e, 0x8f000f, 0x8f0012, 0x8f0013, 0x8f0014, 0x7100bf, 0x7100c0,
              0x7100bc, 0x710112, 0x710114, 0x840027, 0x840028, 0x74, 0x7100bd}),
       {
           {16, 0x8F0010, "Vector Type", "popup", none, none, {5}, -1,
            {"Natural", "Constant Length", "Perpendicular", "Direction Center", "Direction Fading",
             "Natural with Offset", "Constant with Offset"},
            true},
           {18, 0x8F0015, "Texture", "slider", {-100, 100}, {0, 10}, {1}, 1, {}},
           {20, 0x8F000F, "Blur length", "slider", {-500, 500}, {-100, 100}, {30}, 1, {}},
           {22, 0x8F0013, "Base Map on", "popup", none, none, {5}, -1,
            {"Red", "Green", "Blue", "Alpha", "Luminance", "Lightness", "Hue", "Saturation"}},
           {23, 0x8F0014, "Map Softness", "slider", {0, 1000}, {4, 50}, {15}, 2, {}},
           {30, 0x840028, "Filter Apply Mix", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
       }},
  };
}

TEST_F(KrvhostFilteredDissolves, InfoListsTheRowsAsPublished)
{
  for (const Filter& f : Filters()) {
    SCOPED_TRACE(f.name);
    // The real modules are read here, not the test module, so the rows are those the built filters
    // declare.
    const RunResult run = RunKrvhost(mTemp, {"info", f.name, "--json", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const JsonValue doc = Document(run);
    EXPECT_EQ(doc["result"]["id"].mNumber, f.id);
    const JsonValue& params = doc["result"]["params"];
    // Must stop the test on a mismatch, because the loops below index the array by row without
    // checking again.
    ASSERT_EQ(params.mArray.size(), f.ids.size());
    // Comparing the ids in order catches a parameter that moved, even where no detailed row
    // describes it.
    for (std::size_t i = 2; i < f.ids.size(); ++i) EXPECT_EQ(params.mArray[i]["id"].mNumber, f.ids[i]) << i;
    for (const InfoRow& r : f.rows) {
      SCOPED_TRACE(std::to_string(r.index) + " " + r.name);
      // Reached by position and not by name, so the id and name checked next also prove the row's
      // place.
      const JsonValue& p = params.mArray[std::size_t(r.index)];
      EXPECT_EQ(p["id"].mNumber, r.id);
      EXPECT_EQ(p["name"].mString, r.name);
      EXPECT_EQ(p["kind"].mString, r.kind);
      // A single default is read as a plain number, and the tolerance of 1e-4 allows for values
      // stored with limited precision.
      if (r.dephault.size() == 1) {
        EXPECT_NEAR(p["default"].mNumber, r.dephault[0], 1e-4);
      }
      // Longer defaults are read as arrays: a color such as {150, 255, 255, 255} is compared in
      // four passes. The size test in the condition keeps single values, handled above, from
      // entering the loop at all.
      for (std::size_t c = 0; r.dephault.size() > 1 && c < r.dephault.size(); ++c)
        EXPECT_EQ(p["default"].mArray.at(c).mNumber, r.dephault[c]) << c;
      // A row with a valid range also needs a slider range of two values, because both are read
      // under this one test.
      if (!r.valid.empty()) {
        EXPECT_NEAR(p["valid"].mArray.at(0).mNumber, r.valid[0], 1e-4);
        EXPECT_NEAR(p["valid"].mArray.at(1).mNumber, r.valid[1], 1e-4);
        EXPECT_NEAR(p["slider"].mArray.at(0).mNumber, r.slider[0], 1e-4);
        EXPECT_NEAR(p["slider"].mArray.at(1).mNumber, r.slider[1], 1e-4);
      }
      if (r.precision >= 0) {
        EXPECT_EQ(p["precision"].mNumber, r.precision);
      }
      // Compared as a whole list, so a missing, extra or reordered item fails. A slider row
      // expects an empty list and so fails if items are reported for it.
      std::vector<std::string> items;
      for (const JsonValue& item : p["items"].mArray) items.push_back(item.mString);
      EXPECT_EQ(items, r.items);
      // The flags are gathered over the whole list first, so their order does not matter.
      bool supervised = false, cannotVary = false;
      for (const JsonValue& flag : p["flags"].mArray) {
        supervised |= flag.mString == "supervised";
        cannotVary |= flag.mString == "cannot-vary";
      }
      // Checked one way only: a row not marked as supervised may still report the flag.
      // cannot-vary below is compared both ways on each detailed row.
      if (r.supervised) {
        EXPECT_TRUE(supervised);
      }
      // The two ids are those of Complexity, row 17 of the first filter, and of Ease In, row 8,
      // which the four tables share through kHead.
      EXPECT_EQ(cannotVary, r.id == 0x920043 || r.id == 0x7100AD) << "only Complexity and the easing cannot vary";
    }
  }
}

// Within two levels, but where the reused vector blur's own depths differ further: it follows
// directions taken from a map of the picture in each depth ("KRV Vector Blur" itself differs by
// 14 levels on this picture).
TEST_F(KrvhostFilteredDissolves, EachDepthDissolvesAlike)
{
  struct Case {
    const char* filter;
    std::vector<std::string> settings;
    // Largest difference allowed, in 8-bit levels.
    long tolerance;
  };
  // Each filter is tried at different points of the dissolve. The blur's rows get 14 levels while
  // the blur takes part; with Filter Image off the same filter is held to 2 again, so the wide
  // limit cannot hide an error in the dissolve itself.
  const Case cases[] = {
      {"KRV Dazazived Overazuv", {"Percent Done=40"}, 2},
      {"KRV Dazazived Overazuv", {"Percent Done=70", "Filter Image=Source and Reveal", "Filter Animation=Amplitude and Size"}, 2},
      {"KRV Water Waves Dissolve", {"Percent Done=40"}, 2},
      {"KRV Water Waves Dissolve", {"Percent Done=60", "Filter Image=Source and Reveal", "View Texture=X Y Combined"}, 2},
      {"KRV Vector Blur Dissolve", {"Percent Done=45"}, 14},
      {"KRV Vector Blur Dissolve", {"Percent Done=35", "Filter Image=Source and Reveal", "Vector Type=Natural",
                                    "Filter Apply Mode=Screen", "Mix with Original=20"}, 14},
      {"KRV Vector Blur Dissolve", {"Percent Done=20", "Filter Image=Off"}, 2},
  };
  for (const Case& c : cases) {
    // The last setting tells apart the rows of one filter, for example "Percent Done=40" and
    // "Filter Animation=Amplitude and Size".
    SCOPED_TRACE(std::string(c.filter) + " " + c.settings.back());
    ExpectDepthsAgree(c.filter, c.settings, {"--layer", kReveal}, c.tolerance);
  }
}

// The glow as "KRV Glow"'s own check has it, on the built-in picture: within one level times
// the threshold window's slope (8 at threshold 60 and boost 100), alpha-weighted; "Add" left out,
// where the float build carries sums above full that the integer builds clamp.
TEST_F(KrvhostFilteredDissolves, EachDepthGlowsAlike)
{
  // The three cases differ in progress, in the layer the glow is taken from and in its colors. The
  // operations are set by name in each, so none depends on the filter's default.
  const std::vector<std::vector<std::string>> cases = {
      {"Percent Done=50", "Glow Operation=Normal"},
      {"Percent Done=30", "Glow Operation=Normal", "Glow Colors=A & B Colors", "Filter Image=Source and Reveal"},
      {"Percent Done=65", "Glow Operation=Screen", "Filter Image=Reveal Layer"},
  };
  for (const std::vector<std::string>& settings : cases) {
    SCOPED_TRACE(settings.back());
    // Filled in the order 8, 16, float: index 2 is the reference and indices 0 and 1 are measured
    // against it.
    std::vector<std::vector<long>> renders;
    for (const char* depth : {"8", "16", "float"})
      renders.push_back(RenderLevels(mTemp, "KRV Glow Dissolve", "", settings, depth,
                                     {"--size", "160x120", "--layer", kReveal}));
    // An empty reference would leave nothing to compare with, so the test stops here.
    ASSERT_FALSE(renders[2].empty());
    // One level times the slope of 8 is 8, and the limit of 9 leaves one level above that. Alpha
    // weighting makes a color difference count for less where the pixel is nearly transparent.
    for (int k : {0, 1}) EXPECT_LE(LargestAlphaWeightedDifference(renders[size_t(k)], renders[2]), 9.0) << k;
  }
}

} // namespace
} // namespace krvhost_test
