// Recorded overlay drawings written as pictures a person can look at: a hovered and labelled
// point, a box with a selected corner and a hovered divider in After Effects, and the same
// point and box with Avid's crosshair.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "image/BuildPixel.h"
#include "ui/OverlayFixture.h"
#include "ui/OverlayWidgets.h"
#include "shell/render/SplitScreenFilter.h"
#include "ui/SplitScreenOverlay.h"

namespace overlaytest {
namespace {

constexpr PF_LRect kArea{0, 0, 320, 200};
constexpr DRAWBOT_ColorRGBA kBackground{0.25f, 0.25f, 0.3f, 1.0f};

// Draws a point, a box and the divider, in the order the overlay root would.
class Scene : public AEOverlay {
 public:
  Scene(PF_EventExtra* event, FilterShell& shell) : AEOverlay(event, shell) {}
  void Draw() override {
    SplitScreenOverlay divider(mEvent, mShell);
    divider.Draw();
    FixedBox box(mEvent, mShell, 40, 40, 200, 150);
    box.SetMouseOverState(BoxWidget::kCorner3);
    box.Draw();
    FixedPointWidget point(mEvent, mShell, mPoint);
    point.SetName(reinterpret_cast<const unsigned char*>("\006Center"));
    point.SetMouseOverState(PointWidget::kCentre);
    point.Draw();
  }
  void ClearMouseOverState() override {}

 private:
  Vector2 mPoint{95.0f, 120.0f};
};

std::string Suffix() { return "_" + std::to_string(kBuildBitsPerPixel); }

TEST_F(OverlayTest, SnapshotOfPointBoxAndDivider) {
  HostedOverlay hosted(testhost::HostProfile::AfterEffects());
  hosted.effect.Settings().mWidth = 320;
  hosted.effect.Settings().mHeight = 200;
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetPopup(kModeIndex, 1 + compare::kCompare);
  hosted.effect.Params().SetFixed(kWipeIndex, 75.0);
  SplitScreenOverlay::mSplitScreenMouseOverState = 1;
  Knob().widget = [](FilterShell& shell, PF_EventExtra* event) { return std::make_unique<Scene>(event, shell); };
  PF_EventExtra draw = hosted.events.Draw();
  ASSERT_EQ(hosted.Send(draw), 0);
  // The divider, twelve box parts, two labels with shadows.
  EXPECT_EQ(hosted.recorder.Calls().size(), 1u + 12u + 4u);
  EXPECT_EQ(hosted.recorder.LiveObjects(), 0);
  const auto path = hosted.recorder.WritePng("overlay_point_box_divider" + Suffix(), kArea, kBackground);
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(OverlayTest, SnapshotOfAvidCrosshairAndBox) {
  HostedOverlay hosted(testhost::HostProfile::Application(PF_APPL_ID_AVID, 13, 2));
  hosted.effect.Settings().mWidth = 320;
  hosted.effect.Settings().mHeight = 200;
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The shell hands Avid no overlay events: the scene is drawn on the event's call.
  Knob().action = [](FilterShell& shell) {
    if (shell.GetCommand() != PF_Cmd_EVENT) return;
    shell.SetupDrawContext();
    Scene(shell.GetEventExtra(), shell).Draw();
    shell.SetDownDrawContext();
  };
  PF_EventExtra draw = hosted.events.Draw();
  ASSERT_EQ(hosted.Send(draw), 0);
  // No divider in mode Off; twelve box parts, the crosshair's five strokes, two labels.
  EXPECT_EQ(hosted.recorder.Calls().size(), 12u + 5u + 4u);
  const auto path = hosted.recorder.WritePng("overlay_avid_crosshair" + Suffix(), kArea, kBackground);
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace overlaytest
