// Recorded drawings of the size overlays, the dial and a whole root, written as pictures a
// person can look at, with the colours, widths and labels that tell their states apart.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "image/BuildPixel.h"
#include "shell/FilterShell.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/WidgetFilter.h"

namespace widgettest {
namespace {

using testhost::DrawCall;

constexpr int kWidth = 320, kHeight = 200;  // centre (160, 100): radii 0.49 x 200 = 98 at full range
constexpr PF_LRect kArea{0, 0, kWidth, kHeight};
constexpr DRAWBOT_ColorRGBA kBackground{0.25f, 0.25f, 0.3f, 1.0f};
constexpr Pix32 kColour{{255, 20, 200, 240}};

// Ends each picture's name with the build's bits per pixel, so builds of different depths write
// different files.
std::string Suffix() { return "_" + std::to_string(kBuildBitsPerPixel); }
// Widens byte by byte, which is right for ASCII only; the expected labels here are all ASCII.
std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Keeps the text calls in drawing order, so a higher index means drawn later and on top; the tests
// below pick labels by that position.
std::vector<DrawCall> Strings(const std::vector<DrawCall>& calls) {
  std::vector<DrawCall> strings;
  for (const DrawCall& call : calls) {
    if (call.mKind == DrawCall::Kind::kDrawString) strings.push_back(call);
  }
  return strings;
}

// Sends the optional hover, then one draw, and returns the calls of that draw alone. Without a
// hover no cursor event is sent and nothing here resets the mouse-over state, so a test takes its
// idle picture before it hovers anything.
std::vector<DrawCall> DrawAfterHover(HostedWidgets& hosted, std::optional<PF_Point> hover, const std::string& png) {
  if (hover) {
    PF_EventExtra event = hosted.events.AdjustCursor(*hover);
    EXPECT_EQ(hosted.Send(event), 0);
  }
  // Clearing after the hover keeps earlier events' calls out of both the picture and the returned
  // list.
  hosted.recorder.Clear();
  PF_EventExtra draw = hosted.events.Draw();
  EXPECT_EQ(hosted.Send(draw), 0);
  // Every drawing object created during the event must be released by its end.
  EXPECT_EQ(hosted.recorder.LiveObjects(), 0);
  EXPECT_TRUE(std::filesystem::exists(hosted.recorder.WritePng(png + Suffix(), kArea, kBackground)));
  return hosted.recorder.Calls();
}

class Snapshot : public WidgetTest {
 protected:
  // Points out of the way, in the corner.
  static void Corner(HostedWidgets& hosted) {
    // The centre point is left out because the overlays are placed on it.
    for (const int index : {kPositionIndex, kReservedIndex, kLongNameIndex, kDisabledIndex}) {
      hosted.effect.Params().SetPoint(index, 5, 5);
    }
  }
};

TEST_F(Snapshot, SizeOverlayIdleAndHovered) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  Corner(hosted);
  hosted.effect.Params().SetFixed(kSizeXIndex, 80.0);   // rX 78.4
  hosted.effect.Params().SetFixed(kSizeYIndex, 50.0);   // rY 49
  // A master at the top of its slider range scales by 1, so the radii above hold unchanged.
  hosted.effect.Params().SetFixed(kMasterIndex, 100.0);
  Knobs().registerWidgets = [](FilterShell&, PF_EventExtra*, ContainerOverlay& container) {
    container.AddXYMasterOverlay(int(kMasterID), int(kSizeXID), int(kSizeYID), kColour, 30.0f, 0.0f,
                                 int(kCentreID));
  };
  std::vector<DrawCall> calls = DrawAfterHover(hosted, std::nullopt, "overlay_xy_idle");
  EXPECT_TRUE(Strings(calls).empty());

  // Hovering the outline at the lower left: selected colour, width 2, the master's label.
  calls = DrawAfterHover(hosted, PF_Point{105, 135}, "overlay_xy_oval_hovered");
  // The hover (105, 135) is 55 left of and 35 below the centre: (55/78.4)² + (35/49)² is about
  // 1.002, practically on the outline.
  bool wide = false;
  for (const DrawCall& call : calls) {
    // More than 100 path steps singles out the oval from the short paths. Each match overwrites
    // the result, so the last such stroke, the topmost, decides.
    if (call.mKind == DrawCall::Kind::kStrokePath && call.mPath.size() > 100) {
      wide = call.mPenSize == 2.0f && call.mColour.green == kOverlayColorSelect.green / 255.0f;
    }
  }
  EXPECT_TRUE(wide);
  std::vector<DrawCall> strings = Strings(calls);
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[1].mText, U16("Master: 100.00"));
  // The label starts 2 pixels right of and 2 above the mouse: 105 + 2, 135 - 2.
  EXPECT_EQ(strings[1].mOrigin.x, 107.0f);
  EXPECT_EQ(strings[1].mOrigin.y, 133.0f);

  // Hovering the X grip, 5 pixels right of the axis point: its label right of the grip.
  hosted.effect.Params().SetFixed(kSizeXIndex, 12.35);  // rX 12.103
  // The grip is at 160 + 12.103 + 5 = 177.103, so x = 177 hits it. The outline is only about 5
  // pixels away, and the grip has to win.
  calls = DrawAfterHover(hosted, PF_Point{160 + 17, 100}, "overlay_xy_grip_hovered");
  strings = Strings(calls);
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[1].mText, U16("Size X: 12.35"));
  const float gripX = 160.0f + 98.0f * 0.1235f + 5.0f;
  // 177.103 + 9 = 186.103, cut to the whole pixel 186.
  EXPECT_EQ(strings[1].mOrigin.x, float(int(gripX + 5.0f + 4.0f)));
  EXPECT_EQ(strings[1].mOrigin.y, 103.0f);
}

TEST_F(Snapshot, DialIdleAndHovered) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  Corner(hosted);
  hosted.effect.Params().SetFixed(kAngleIndex, 30.0);
  Knobs().registerWidgets = [](FilterShell&, PF_EventExtra*, ContainerOverlay& container) {
    container.AddRotationOverlay(int(kAngleID), 0.0f, kColour, kRotationRadiusNormal, int(kCentreID));
  };
  std::vector<DrawCall> calls = DrawAfterHover(hosted, std::nullopt, "overlay_dial_idle");
  EXPECT_TRUE(Strings(calls).empty());
  const double a = 30.0 * M_PI / 180.0;
  // Zero degrees points up and angles grow clockwise while y grows downwards, hence sine for x and
  // minus cosine for y: 30 degrees gives about (187.5, 52.4) before rounding.
  const PF_Point tip{int32_t(std::lround(160 + 55 * std::sin(a))), int32_t(std::lround(100 - 55 * std::cos(a)))};
  calls = DrawAfterHover(hosted, tip, "overlay_dial_hovered");
  const std::vector<DrawCall> strings = Strings(calls);
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[1].mText, U16("Rotation: 30.0"));
}

TEST_F(Snapshot, AWholeRootWithHandlesOnTop) {
  HostedWidgets hosted(testhost::HostProfile::AfterEffects(), kWidth, kHeight);
  hosted.effect.Params().SetFixed(kScaleIndex, 40.0);
  hosted.effect.Params().SetFixed(kAngleIndex, -60.0);
  // About 104 pixels from the centre, beyond the 98 of a full-range circle, so the hover meets the
  // handle and not the overlays.
  hosted.effect.Params().SetPoint(kPositionIndex, 60, 70);
  Knobs().registerWidgets = [](FilterShell&, PF_EventExtra*, ContainerOverlay& container) {
    container.AddXYMasterOverlay(int(kScaleID), kOverlayColorCyan, -1000.0f, int(kCentreID), Vector2{0.5f, 0.5f});
    container.AddRotationOverlay(int(kAngleID), 0.0f, kOverlayColorMagenta, kRotationRadiusSmall, int(kCentreID));
  };
  std::vector<DrawCall> calls = DrawAfterHover(hosted, PF_Point{60, 70}, "overlay_root_whole");
  // The hovered Position handle's labels come last, over everything else.
  const std::vector<DrawCall> strings = Strings(calls);
  ASSERT_FALSE(strings.empty());
  EXPECT_EQ(calls.back().mKind, DrawCall::Kind::kDrawString);
  // Two more text calls follow the one with the name, which makes it third from the end.
  EXPECT_EQ(strings[strings.size() - 3].mText, U16("Position"));
}

}  // namespace
}  // namespace widgettest
