// The spot light's passes over a whole 720 x 486 frame on the line jobs: pass 2 against the
// row rules applied pixel by pixel to the light's values, passes 1 and 3 through attached
// maps, absent or mis-sized maps, and one worker against sixteen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SpotLightRenderFixture.h"
#include "pixelops/processmap/ProcessMap.h"
#include "resample/records/FixedDistortionMap.h"

namespace {

using namespace spotrender;

// The first differing pixel of each differing row, at most a few rows.
void ExpectRowsMatch(const std::vector<Pix>& got, const std::vector<Pix>& want, const std::string& what) {
  // A size mismatch ends this helper before the loops index either vector. ASSERT returns only
  // from the helper, so the calling test goes on to its next step.
  ASSERT_EQ(got.size(), want.size());
  // Integer builds must agree exactly. The float build allows 1e-5, absolute up to a wanted
  // magnitude of 1 and relative above it, so a wanted 4 may be off by 4e-5.
  const double tolerance = kInteger ? 0 : 1e-5;
  int reported = 0;
  // The count is of differing rows, since the inner loop breaks at the first bad pixel. After the
  // fourth the comparison stops, which keeps a wholly wrong image from flooding the log.
  for (int y = 0; y < kHeight && reported < 4; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Pix& g = got[size_t(y) * kWidth + x];
      const Pix& w = want[size_t(y) * kWidth + x];
      // A NaN on either side makes the comparison false, so it is reported as a difference and
      // cannot slip through.
      auto near = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b)); };
      if (near(g.alpha, w.alpha) && near(g.red, w.red) && near(g.green, w.green) && near(g.blue, w.blue)) continue;
      ADD_FAILURE() << what << ": row " << y << " column " << x << " got (" << double(g.alpha) << ", "
                    << double(g.red) << ", " << double(g.green) << ", " << double(g.blue) << ") want ("
                    << double(w.alpha) << ", " << double(w.red) << ", " << double(w.green) << ", "
                    << double(w.blue) << ")";
      ++reported;
      break;
    }
  }
}

TEST(SpotLightRender, Pass2MatchesTheRowRules) {
  // After the name the columns read: light source, second layer, edge mode, alpha from light,
  // ambient, ambient cut, mode and mix. The falloff bias and the gel quality follow where a case
  // gives them; otherwise the defaults of Case hold.
  const std::vector<Case> cases = {
      {"plain default path", 0, false, 0, false, 100, 0, 0, 256},
      {"default path, alpha from light", 0, false, 0, true, 100, 0, 3, 256},
      {"second layer, ambient 50", 0, true, 0, false, 50, 0, 4, 256},
      {"second layer, alpha from light, no darkening", 0, true, 0, true, 100, 0, 14, 256},
      {"edge light mode 2", 0, false, 2, false, 100, 0, 0, 256},
      {"edge light mode 1, second layer, cut 30", 0, true, 1, true, 50, 30, 14, 200},
      {"gel colours, ambient 0", 1, false, 0, false, 0, 0, 3, 256},
      {"gel colours, second layer, half mix", 1, true, 0, true, 50, 30, 16, 128},
      {"gel colours at best quality", 1, false, 0, false, 100, 0, 4, 256, 0, 0},
      {"matte colours, Add", 2, false, 0, false, 100, 30, 12, 256},
      {"matte colours, second layer", 2, true, 0, false, 0, 30, 8, 128},
      {"gel light", 3, false, 0, true, 100, 0, 1, 256},
      {"gel light, second layer, edge mode 2", 3, true, 2, false, 50, 0, 5, 256},
      {"matte light, edge mode 1", 4, false, 1, false, 100, 0, 0, 256},
      {"matte light, second layer, Hue", 4, true, 0, true, 0, 30, 17, 256},
      {"mode 21", 0, false, 0, false, 100, 0, 21, 256},
      {"mode 22, alpha from light", 0, false, 0, true, 50, 0, 22, 256},
      {"mode 21 turns gel colours into gel light", 1, false, 0, false, 100, 0, 21, 256},
      {"mode 22 turns matte colours into matte light", 2, true, 0, false, 100, 0, 22, 256},
      {"ring, mode 23 as Normal", 0, false, 0, false, 50, 0, 23, 256, -0.4f},
      {"negative mode as Normal", 0, false, 0, false, 100, 0, -3, 200},
  };
  for (const Case& c : cases) {
    // A new frame for each case keeps one light's maps and tables out of the next. The output is
    // cleared before the pass so that pixels it fails to write do not match by leftover content.
    Frame frame(c);
    frame.ClearOutput();
    frame.Render(2);
    ExpectRowsMatch(frame.Output(), frame.Reference(), c.name);
  }
}

// The default path at full mix with the light's colour, and the general path otherwise.
TEST(SpotLightRender, TheCasesTakeTheirPath) {
  // Both default-path cases have ambient 100, no cut, full mix and the light's own colour. The
  // second shows that taking the alpha from the light does not by itself force the general path.
  EXPECT_FALSE(Frame({"", 0, false, 0, false, 100, 0, 3, 256}).Light().mGeneralPath);
  EXPECT_FALSE(Frame({"", 0, false, 0, true, 100, 0, 21, 256}).Light().mGeneralPath);
  // Each case from here on changes a single field of the first one: second layer, edge mode,
  // ambient, mix, light source. Any one of them is enough to leave the default path. The temporary
  // Frame lives until the end of the statement, so reading its light is valid.
  EXPECT_TRUE(Frame({"", 0, true, 0, false, 100, 0, 3, 256}).Light().mGeneralPath);
  EXPECT_TRUE(Frame({"", 0, false, 1, false, 100, 0, 3, 256}).Light().mGeneralPath);
  EXPECT_TRUE(Frame({"", 0, false, 0, false, 50, 0, 3, 256}).Light().mGeneralPath);
  EXPECT_TRUE(Frame({"", 0, false, 0, false, 100, 0, 3, 200}).Light().mGeneralPath);
  EXPECT_TRUE(Frame({"", 2, false, 0, false, 100, 0, 3, 256}).Light().mGeneralPath);
}

std::vector<MapCell> Cells(const ProcessMap& map) {
  std::vector<MapCell> out;
  // Copying row by row takes exactly Columns() cells from each row, so the result does not depend
  // on how the map spaces its rows in memory.
  for (int y = 0; y < map.Rows(); ++y) out.insert(out.end(), map.Row(y), map.Row(y) + map.Columns());
  return out;
}

TEST(SpotLightRender, Pass1FillsTheLightMapAndPass3RendersItLikePass2) {
  // Ambient 50 also darkens the surroundings, so the cells outside the cone are checked at two
  // different levels.
  for (float ambient : {100.0f, 50.0f}) {
    Frame frame({"", 0, false, 0, false, ambient, 0, 3, 256});
    SpotLight& light = frame.Light();
    ProcessMap map(kHeight, kWidth, false, false);
    // The 7 marks cells that pass 1 has not written. The pass has to fill unlit rows and the
    // columns beside the cone too, not just the lit span.
    map.Fill(MapCell(7));
    light.SetLightMap(&map);
    frame.Render(1);
    int litRows = 0;
    for (int y = 0; y < kHeight; ++y) {
      std::vector<Value> want(kWidth, 0);
      const bool lit = light.LineLit(y);
      // The values are indexed by frame column, not from the start of the lit span, which is why
      // the buffer is a whole row wide and is read below as want[x].
      if (lit) light.MakeLightValues(y, want.data(), nullptr, nullptr);
      // An unlit row gets the empty span kWidth to kWidth, so each of its columns falls to the
      // ambient level in the test below.
      const int first = lit ? light.LineFirst(y) : kWidth, end = lit ? light.LineEnd(y) : kWidth;
      litRows += lit;
      for (int x = 0; x < kWidth; ++x) {
        const MapCell cell = map.Row(y)[x];
        const MapCell expected = x >= first && x < end ? MapCell(want[size_t(x)]) : MapCell(light.mAmbientLevel);
        ASSERT_EQ(cell, expected) << "row " << y << " column " << x << " ambient " << ambient;
      }
    }
    // These two bounds make sure the loop met both kinds of row; with no lit row the cone's values
    // would never have been compared.
    EXPECT_GT(litRows, 100);
    EXPECT_LT(litRows, kHeight);  // unlit rows too

    frame.ClearOutput();
    frame.Render(2);
    // This has to be a copy, because the frame's output is cleared and drawn again by pass 3
    // before the comparison.
    const std::vector<Pix> pass2 = frame.Output();
    // Pass 3 reads the map that pass 1 filled above, so pass 1 must have run on it first. Its
    // image must equal pass 2's, which works the light out directly.
    light.SetRenderMap(&map);
    frame.ClearOutput();
    frame.Render(3);
    ExpectRowsMatch(frame.Output(), pass2, "pass 3 against pass 2");
  }
}

TEST(SpotLightRender, PassesWithoutAFittingMapRenderNothing) {
  Frame frame({"", 0, false, 0, false, 100, 0, 3, 256});
  SpotLight& light = frame.Light();
  // Each map misses the frame's size by one, in one direction only, so the width check and the
  // height check are tested separately.
  ProcessMap narrow(kHeight, kWidth - 1, false, false), short_(kHeight - 1, kWidth, false, false);
  narrow.Fill(MapCell(3));
  short_.Fill(MapCell(3));
  const std::vector<MapCell> before = Cells(narrow), beforeShort = Cells(short_);
  frame.ClearOutput();
  // The cleared image is the reference: after each attempt the output must still be exactly this.
  const std::vector<Pix> untouched = frame.Output();
  // The cast gives the list a single element type; a bare nullptr beside ProcessMap pointers would
  // not let the compiler deduce one.
  for (ProcessMap* map : {static_cast<ProcessMap*>(nullptr), &narrow, &short_}) {
    light.SetLightMap(map);
    light.SetRenderMap(map);
    frame.Render(1);
    frame.Render(3);
    ExpectRowsMatch(frame.Output(), untouched, "pass 3 without a fitting map");
  }
  // Pass 1 would write into the map and not the image, so its effect can only be seen by comparing
  // the cells with the copies taken before the loop.
  EXPECT_EQ(Cells(narrow), before);
  EXPECT_EQ(Cells(short_), beforeShort);
  frame.Render(4);  // no such pass
  ExpectRowsMatch(frame.Output(), untouched, "pass 4");
}

// The light frees its gel map once the gel is projected; pass 0 is rerun into a new one.
void FreshGelMap(SpotLight& light) {
  // One column and one row more than the frame: the tests read kWidth + 1 points in a row and also
  // look at row kHeight.
  light.mGelMap = std::make_unique<FixedDistortionMap>(false, kWidth + 1, kHeight + 1, false, false, 0, false, true);
}

// Each job uses its own task's buffers: the images do not depend on how rows are shared out.
TEST(SpotLightRender, OneAndSixteenWorkersGiveTheSameImages) {
  const std::vector<Case> cases = {
      {"edge light, second layer", 0, true, 1, true, 50, 30, 14, 200},
      {"gel colours", 1, false, 0, false, 100, 0, 3, 256},
      {"gel light at best quality", 3, false, 0, false, 100, 0, 3, 256, 0, 0},
      {"matte light", 4, false, 2, false, 0, 0, 4, 256},
  };
  for (const Case& c : cases) {
    // Index 0 holds the one-worker results and index 1 those of sixteen workers.
    std::vector<Pix> images[2];
    std::vector<MapCell> maps[2];
    std::vector<Fixed24Point> gel[2];
    std::vector<bool> gelRows[2];
    for (int i = 0; i < 2; ++i) {
      const unsigned long workers = i == 0 ? 1 : 16;
      Frame frame(c);
      SpotLight& light = frame.Light();
      // Lights without a gel row table skip pass 0. Their gel vectors stay empty on both sides and
      // compare as equal.
      if (light.mGelRowTable) {
        FreshGelMap(light);
        frame.Render(0, workers);
        for (int y = 0; y < kHeight; ++y) {
          gelRows[i].push_back(light.mGelMap->FirstSpan(y).used);
          gel[i].insert(gel[i].end(), light.mGelMap->RowStart(y), light.mGelMap->RowStart(y) + kWidth + 1);
        }
      }
      frame.ClearOutput();
      frame.Render(2, workers);
      images[i] = frame.Output();
      ProcessMap map(kHeight, kWidth, false, false);
      light.SetLightMap(&map);
      light.SetRenderMap(&map);
      // Pass 1 fills the map that pass 3 then reads, so their order matters; both setters point at
      // the same map.
      frame.Render(1, workers);
      maps[i] = Cells(map);
      frame.Render(3, workers);
      const std::vector<Pix> pass3 = frame.Output();
      // The two images are stored end to end: pass 2 takes the first 720 x 486 = 349920 pixels and
      // pass 3 starts at index 349920.
      images[i].insert(images[i].end(), pass3.begin(), pass3.end());
    }
    // ExpectRowsMatch walks one frame only, so the joined images are cut apart again and each half
    // is compared with the one-worker half.
    ExpectRowsMatch(std::vector<Pix>(images[1].begin(), images[1].begin() + kWidth * kHeight),
                    std::vector<Pix>(images[0].begin(), images[0].begin() + kWidth * kHeight), c.name + " pass 2");
    ExpectRowsMatch(std::vector<Pix>(images[1].begin() + kWidth * kHeight, images[1].end()),
                    std::vector<Pix>(images[0].begin() + kWidth * kHeight, images[0].end()), c.name + " pass 3");
    EXPECT_EQ(maps[0], maps[1]) << c.name;
    EXPECT_EQ(gelRows[0], gelRows[1]) << c.name;
    // The loop indexes both vectors by the first one's size, so a difference in length has to stop
    // the test here.
    ASSERT_EQ(gel[0].size(), gel[1].size());
    for (size_t i = 0; i < gel[0].size(); ++i) {
      ASSERT_EQ(gel[0][i].v, gel[1][i].v) << c.name << " gel point " << i;
      ASSERT_EQ(gel[0][i].h, gel[1][i].h) << c.name << " gel point " << i;
    }
  }
}

// Pass 0 makes the gel map's row of every lit row and of the row just below one.
TEST(SpotLightRender, Pass0MakesTheGelRowsOfLitRowsAndTheRowBelow) {
  Frame frame({"", 3, false, 0, false, 100, 0, 3, 256, 0, 0});
  SpotLight& light = frame.Light();
  FreshGelMap(light);
  LongRect rows{};
  rows.top = 0;
  // The strip takes in row kHeight, which lies below the frame but exists in the gel map.
  rows.bottom = kHeight + 1;
  light.RenderStrip(rows, 0, nullptr);
  int below = 0;
  for (int y = 0; y <= kHeight; ++y) {
    // The bounds keep LineLit to rows 0 to kHeight - 1. Row kHeight can therefore be needed only
    // through the row above it.
    const bool lit = y < kHeight && light.LineLit(y);
    const bool above = y > 0 && light.LineLit(y - 1);
    // If rows 10 to 20 are the lit ones, gel rows 10 to 21 must be marked used and all others
    // unused.
    EXPECT_EQ(light.mGelMap->FirstSpan(y).used, lit || above) << "row " << y;
    below += !lit && above;
  }
  // A last lit row is always followed by an unlit one or by row kHeight, so a count of 0 would
  // mean that no row was lit and the loop proved nothing.
  EXPECT_GE(below, 1);
}

}  // namespace
