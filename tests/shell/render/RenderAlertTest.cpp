// Alert frames: undimmed bands and side strips, the middle dimmed over black, only the
// overlapping rows and columns copied, the font sizes by message, and the UI provider told of
// each frame.
#include <gtest/gtest.h>

#include "compat/ui/ScriptedUi.h"
#include "image/PixWorld.h"
#include "image/PixelTraits.h"
#include "shell/render/RenderAlert.h"

namespace {

constexpr unsigned kNoText = 9999;  // a message the alert list does not hold: nothing drawn

Pix Grey() {
  Pix p = Pix::White;
  p.red = p.green = p.blue = static_cast<PixelTraits<Pix>::Channel>(PixelTraits<Pix>::kWhite / 2);
  return p;
}

double Red(const PixWorld& w, int x, int y) {
  return static_cast<double>(w.Line(y).pixels[x].red) / static_cast<double>(PixelTraits<Pix>::kWhite);
}

TEST(RenderAlert, BandsAndStripsStayAndTheMiddleIsDimmed) {
  PixWorld source(360, 480);
  source.Fill(source.Box(), Grey());
  PixWorld destination(360, 480);
  RenderAlert(source, destination, 160.0f, kNoText);
  // Integer composites may round down by a step.
  const double tol = 2.5 / static_cast<double>(PixelTraits<Pix>::kWhite);
  // Bands of 120 rows and strips of 10 columns show the source; the middle 0.5 × 160/256.
  struct Probe { int x, y; double red; };
  for (const Probe& p : {Probe{180, 0, 0.5}, Probe{180, 119, 0.5}, Probe{180, 360, 0.5}, Probe{0, 200, 0.5},
                         Probe{9, 200, 0.5}, Probe{350, 200, 0.5}, Probe{10, 200, 0.5 * 160 / 256},
                         Probe{349, 200, 0.5 * 160 / 256}, Probe{180, 120, 0.5 * 160 / 256},
                         Probe{180, 359, 0.5 * 160 / 256}}) {
    EXPECT_NEAR(Red(destination, p.x, p.y), p.red, tol) << p.x << "," << p.y;
  }
}

TEST(RenderAlert, LargerSourcesCopyOnlyTheOverlap) {
  PixWorld source(400, 500);
  source.Fill(source.Box(), Grey());
  PixWorld destination(360, 480);
  RenderAlert(source, destination, 160.0f, kNoText);
  const double tol = 1.5 / static_cast<double>(PixelTraits<Pix>::kWhite);
  EXPECT_NEAR(Red(destination, 359, 0), 0.5, tol);
  EXPECT_NEAR(Red(destination, 359, 479), 0.5, tol);
}

TEST(RenderAlert, FontSizesByMessage) {
  EXPECT_EQ(AlertFontSize(115), 32);
  EXPECT_EQ(AlertFontSize(89), 28);
  EXPECT_EQ(AlertFontSize(78), 14);
  EXPECT_EQ(AlertFontSize(84), 30);
  EXPECT_EQ(AlertFontSize(125), 18);
}

// The render answers success; the provider hears of the alert frame with its text, so a host
// that can tell the user (or fail the frame) does.
TEST(RenderAlert, TheProviderHearsOfEveryAlertFrame) {
  ui::ScriptedUi scripted;
  ui::StInstallUi install(scripted);
  PixWorld source(90, 60), destination(90, 60);
  RenderAlert(source, destination, 160.0f, 89);
  RenderAlert(source, destination, 160.0f, kNoText);
  const std::vector<ui::UiRequest> frames = scripted.RequestsOf(ui::UiRequest::kAlertFrame);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].mText, "Unexpected Motion Tracker Error");
  EXPECT_EQ(frames[1].mText, "");
  EXPECT_EQ(scripted.Requests().size(), 2u);  // nothing else: no modal alert
}

}  // namespace
