// The "Compare" group: its descriptions, the enabling of its controls by mode, the compare
// renderings through the test host's render (checked against a direct column-selection loop
// over the source the filter saw), and the divider in the composition window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "image/PixelTraits.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "testhost/LayerSource.h"
#include "ui/OverlayFixture.h"
#include "shell/render/SplitScreenFilter.h"
#include "ui/SplitScreenOverlay.h"

namespace overlaytest {
namespace {

using testhost::DrawCall;

class SplitScreen : public OverlayTest {
 protected:
  // A fresh description map for the next filter object.
  static void FreshMap() {
    // Descriptions collect in the current map, so without a new one the next filter would find
    // those of the filter before it and the test could not tell who added them.
    SetCurrentParamDesciption(kOverlayFilterId, true, true);
  }
};

TEST_F(SplitScreen, TheShellAddsTheGroupsDescriptionsTheFilterLacks) {
  { OverlayFilter filter; }
  // The filter is already destroyed here; the descriptions its construction added live on in the
  // current map.
  ParamDescription& map = *GetCurrentParamDescription();
  // Parallel arrays: kinds[i] is the type expected for ids[i], so both must keep the same order.
  const uint32_t ids[] = {0x9b0001, 0x9b0002, 0x9b0003, 0x9b0004, 0x9b0005, 0x9b0006, 0x9b0007};
  const uint8_t kinds[] = {18, 18, 0, 0, 23, 24, 19};
  for (size_t i = 0; i < 7; ++i) {
    ASSERT_TRUE(map.exists(ids[i])) << std::hex << ids[i];
    EXPECT_EQ(map.Find(ids[i])->mParameterType, kinds[i]) << std::hex << ids[i];
  }
  const ParamDescriptor wipe = *map.Find(compare::kWipeID);
  EXPECT_EQ(wipe.mMinFloat, 0.0f);
  EXPECT_EQ(wipe.mMaxFloat, 100.0f);
  EXPECT_EQ(wipe.mMaxSliderFloat, 100.0f);
  EXPECT_EQ(map.DefaultValue(compare::kWipeID).Float(), 50.0f);
  // The offset is signed, with 0 as its default, so the right side can be moved either way; the
  // wipe runs from 0 to 100.
  const ParamDescriptor offset = *map.Find(compare::kRightOffsetID);
  EXPECT_EQ(offset.mMinFloat, -100.0f);
  EXPECT_EQ(offset.mMinSliderFloat, -100.0f);
  EXPECT_EQ(map.DefaultValue(compare::kRightOffsetID).Float(), 0.0f);

  // A filter's own description of 0x9b0003 keeps its range and default.
  FreshMap();
  Knob().ownWipeDescription = true;
  { OverlayFilter filter; }
  const ParamDescriptor own = *GetCurrentParamDescription()->Find(compare::kWipeID);
  EXPECT_EQ(own.mMinFloat, 10.0f);
  EXPECT_EQ(own.mMaxFloat, 90.0f);
  EXPECT_EQ(GetCurrentParamDescription()->DefaultValue(compare::kWipeID).Float(), 25.0f);
  // Bringing one description of its own does not keep the rest of the group out.
  EXPECT_TRUE(GetCurrentParamDescription()->exists(compare::kHostLayerID));

  // Without the split screen nothing is added.
  FreshMap();
  Knob().splitScreen = false;
  { OverlayFilter filter; }
  EXPECT_FALSE(GetCurrentParamDescription()->exists(compare::kModeID));
}

// Reads the flags as the host holds them now, so it shows what the last supervision call changed.
bool Disabled(const testhost::Effect& effect, int index) {
  return (effect.Params().Declared(index).ui_flags & PF_PUI_DISABLED) != 0;
}

TEST_F(SplitScreen, SupervisionFollowsTheMode) {
  HostedOverlay hosted(testhost::HostProfile::Premiere(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  testhost::ParamStore& params = hosted.effect.Params();

  // The host's popups count from 1, while the mode constants are one lower, hence the added 1 here
  // and in the other tests.
  params.SetPopup(kModeIndex, 1 + compare::kSideBySide);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(kModeIndex), 0);
  // The same control serves two purposes: it slides the picture in Side By Side and moves the
  // split in Compare, and its displayed name follows the mode.
  EXPECT_STREQ(params.Declared(kWipeIndex).name, "Slide");
  EXPECT_FALSE(Disabled(hosted.effect, kWipeIndex));
  EXPECT_FALSE(Disabled(hosted.effect, kOffsetIndex));
  EXPECT_TRUE(Disabled(hosted.effect, kHostLayerIndex));

  // The modes run on one effect, so each step also checks that supervision undoes what the step
  // before it enabled.
  params.SetPopup(kModeIndex, 1 + compare::kCompare);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(kModeIndex), 0);
  EXPECT_STREQ(params.Declared(kWipeIndex).name, "Wipe");
  EXPECT_TRUE(Disabled(hosted.effect, kOffsetIndex));
  EXPECT_TRUE(Disabled(hosted.effect, kHostLayerIndex));

  // Of the modes tried here, this is the one that enables the layer choice.
  params.SetPopup(kModeIndex, 1 + compare::kCompareWithLayer);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(kModeIndex), 0);
  EXPECT_FALSE(Disabled(hosted.effect, kHostLayerIndex));

  params.SetPopup(kModeIndex, 1 + compare::kOff);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(kModeIndex), 0);
  EXPECT_TRUE(Disabled(hosted.effect, kWipeIndex));
  // The test host keeps a tally of problems it noticed; the parameter updates above must not have
  // caused any.
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
}

// ---- renderings ----

// Distinct pixels per column and row, opaque.
testhost::LayerSource PatternLayer(int32_t width, int32_t height) {
  testhost::LayerSource layer;
  layer.mWidth = width;
  layer.mHeight = height;
  // The fields are alpha, red, green and blue. Red tells columns apart up to 256, more than the
  // widest case uses, and green rows: 37 is odd, so the values 0, 37, 74, 111, 148 and so on
  // repeat only after 256 rows. A shifted column or row therefore changes the pixel.
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{1.0f, float(x % 256) / 255.0f, float((y * 37) % 256) / 255.0f, 0.5f};
  };
  return layer;
}

// One rendering to check. The mode is a compare constant without the popup's 1, wipe and offset
// are percentages, and the width is in pixels.
struct CompareCase {
  const char* what;
  int mode;
  double wipe;
  double offset;
  int width;
};

// Opaque black, unlike Pix{}, whose zero alpha makes it transparent. Both occur as expected
// results and must not be mixed up.
Pix Black() {
  Pix p{};
  p.alpha = PixelTraits<Pix>::kWhite;
  return p;
}

// The direct column selection: which source or effect column (or transparent, or black)
// each output column shows.
Pix Expected(const CompareCase& c, int x, int y) {
  const int w = c.width;
  // The pixels the filter received, stored row after row with w pixels each. They have to be
  // recorded by a render of the same width before this is called.
  const auto source = [&](long column) { return Knob().source[size_t(y) * size_t(w) + size_t(column)]; };
  // The number of columns left of the split: 37.5 percent of 200 gives 75, so columns 0 to 74 are
  // on the left. The clamp keeps it within the image.
  const long split = std::clamp(long(std::round(c.wipe * w / 100.0)), 0L, long(w));
  switch (c.mode) {
    case compare::kOff: return Effected(source(x));
    case compare::kCompare:
    case compare::kCompareWithLayer: return x < split ? source(x) : Effected(source(x));
    case compare::kCompareWithBelow: return x < split ? Pix{} : Effected(source(x));
    case compare::kSideBySide: {
      // Integer division gives the extra column of an odd width to the right side: a width of 101
      // makes 50 on the left and 51 on the right.
      const int half = w / 2;
      // The first source column on the left. At width 100 a slide of 50 gives 25, a slide of 100
      // gives 0, and a slide of 0 gives 50, the last start that still fills the left half.
      const long start = std::min(long(std::round((100.0 - c.wipe) * w * 0.005)), long(half));
      if (x < half) return source(start + x);
      // The right side starts at the same column as the left, moved by a percentage of half the
      // width. With width 101, slide 30 and offset -40, start is 35 and the shift is 20 columns,
      // so x = 50 shows column 55 and x = 96 would need column 101, which does not exist and turns
      // black.
      const long column = start - long(std::trunc(c.offset * half * 0.01)) + (x - half);
      return column >= 0 && column < w ? Effected(source(column)) : Black();
    }
    default: return Pix{};
  }
}

// Returns nothing because the ASSERT macros need a void function; a failure ends just this call,
// and the caller has to look for it.
void RenderAndCompare(const CompareCase& c, bool smart) {
  const int height = 5;
  testhost::HostProfile profile = testhost::HostProfile::AfterEffects();
  profile.mSmartRender = smart;
  HostedOverlay hosted(profile);
  hosted.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(PatternLayer(c.width, height)));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetPopup(kModeIndex, 1 + c.mode);
  hosted.effect.Params().SetFixed(kWipeIndex, c.wipe);
  hosted.effect.Params().SetFixed(kOffsetIndex, c.offset);
  testhost::OwnedWorld out;
  ASSERT_EQ(hosted.dispatcher.Render(0, &out), 0) << c.what;
  // Expected reads the source recorded in Knob(), so it has to come from this one render and have
  // the width used for indexing; otherwise the comparison below would mean nothing.
  ASSERT_EQ(Knob().renders, 1);
  ASSERT_EQ(Knob().sourceWidth, c.width);
  ASSERT_EQ(out.World().width, c.width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const Pix got = ReadPix(out.World(), x, y);
      const Pix want = Expected(c, x, y);
      // Compares the bytes, so the result must match exactly in each channel, with no tolerance
      // even at float depth.
      ASSERT_EQ(std::memcmp(&got, &want, sizeof(Pix)), 0)
          << c.what << (smart ? " (smart)" : " (legacy)") << " column " << x << " row " << y;
    }
  }
}

// The values sit at the edges of the arithmetic: a split at column 0 and at the full width, a
// fractional percentage, a right side pushed out entirely, and an odd width with a negative
// offset.
const CompareCase kCases[] = {
    {"Off renders the plain effect", compare::kOff, 50, 0, 100},
    {"Compare with Wipe 0 shows the effect", compare::kCompare, 0, 0, 200},
    {"Compare with Wipe 100 shows the source", compare::kCompare, 100, 0, 200},
    {"Compare with Wipe 37.5 shows 75 source columns", compare::kCompare, 37.5, 0, 200},
    {"Compare with Below makes the left transparent", compare::kCompareWithBelow, 50, 0, 100},
    {"Side By Side at the default slide", compare::kSideBySide, 50, 0, 100},
    {"Side By Side slid fully with the right offset", compare::kSideBySide, 100, 100, 100},
    {"Side By Side on an odd width", compare::kSideBySide, 30, -40, 101},
    {"Compare with Layer without a layer compares the source", compare::kCompareWithLayer, 40, 0, 100},
};

TEST_F(SplitScreen, CompareRendersMatchTheDirectColumnSelection) {
  for (const bool smart : {false, true}) {
    for (const CompareCase& c : kCases) {
      // RenderAndCompare expects the counter to be exactly 1 afterwards, so it starts from zero
      // for each case.
      Knob().renders = 0;
      RenderAndCompare(c, smart);
      // A failed ASSERT in the helper returns from the helper alone; this stops the loops as well,
      // instead of reporting further cases.
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(SplitScreen, TheCaseTableMeansWhatItsNamesSay) {
  // Spot checks of the direct loop against the cases' descriptions.
  Knob().source.assign(200, Pix{});
  // Red is the column number plus one, starting over after 100, so no column has red 0 and each
  // value fits into 8 bits.
  for (int x = 0; x < 200; ++x) Knob().source[size_t(x)].red = PixelTraits<Pix>::Channel(x % 100 + 1);
  const CompareCase wipe{"", compare::kCompare, 37.5, 0, 200};
  EXPECT_EQ(Expected(wipe, 74, 0).red, 75);  // source column 74
  EXPECT_EQ(Expected(wipe, 75, 0).blue, 76 % 100);  // effect: red and blue swapped
  const CompareCase below{"", compare::kCompareWithBelow, 50, 0, 100};
  EXPECT_EQ(Expected(below, 49, 0).alpha, 0);
  const CompareCase side{"", compare::kSideBySide, 50, 0, 100};
  EXPECT_EQ(Expected(side, 0, 0).red, 26);   // source column 25
  EXPECT_EQ(Expected(side, 50, 0).blue, 26); // effect column 25
  // The start is 0 and the offset moves the right side by 50, so columns 50 to 99 ask for source
  // columns -50 to -1, which are all outside.
  const CompareCase slid{"", compare::kSideBySide, 100, 100, 100};
  const Pix black = Black();
  for (int x = 50; x < 100; ++x) {
    const Pix p = Expected(slid, x, 0);
    EXPECT_EQ(std::memcmp(&p, &black, sizeof p), 0) << x;
  }
}

TEST_F(SplitScreen, PreviewsOfOffAndUnknownModesWriteNothing) {
  HostedOverlay hosted(testhost::HostProfile::AfterEffects());
  hosted.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(PatternLayer(20, 4)));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetPopup(kModeIndex, 1 + compare::kCompare);
  // Neither expected answer is 0, so the test also fails if the hook never runs.
  int offAnswer = 0, unknownAnswer = 0;
  bool untouched = true;
  // Works inside a real render, where the shell and its source image are available; the sizes
  // match the 20 x 4 layer bound above.
  Knob().duringRender = [&](FilterShell& shell, const PixWorld& source, const PixWorld&) {
    PixWorld effect(20, 4), output(20, 4);
    const Pix marker = Black();
    // Fills the output with a known pixel, so that any write by the previews shows up in the
    // comparison below.
    output.Fill(output.Box(), marker);
    SplitScreenFilter split(&shell, 0);
    shell.SetOption(compare::kModeID, compare::kOff);
    offAnswer = split.RenderComparePreview(source, effect, output, nullptr);
    shell.SetOption(compare::kModeID, 5);
    unknownAnswer = split.RenderComparePreview(source, effect, output, nullptr);
    // The surrounding render carries on after this hook, so its own mode is put back first.
    shell.SetOption(compare::kModeID, compare::kCompare);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 20; ++x) untouched = untouched && std::memcmp(&output.Line(y).pixels[x], &marker, sizeof marker) == 0;
    }
  };
  testhost::OwnedWorld out;
  ASSERT_EQ(hosted.dispatcher.Render(0, &out), 0);
  EXPECT_EQ(offAnswer, -1);
  EXPECT_EQ(unknownAnswer, 5);
  EXPECT_TRUE(untouched);
}

TEST_F(SplitScreen, RenderingsOfOtherSizesStayInsideEveryImage) {
  OverlayFilter filter;  // no key frame: the descriptions' defaults, wipe and slide 50
  SplitScreenFilter split(&filter, 0);
  // Blue names the image a pixel came from (1 source, 2 effect, 3 untouched output) and red its
  // column. Red is at least 1, so a red of 0 can only be the black fill.
  const auto pattern = [](int width, int height, int tag) {
    PixWorld world(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        Pix& p = world.Line(y).pixels[x];
        p = Black();
        p.red = PixelTraits<Pix>::Channel(x % 200 + 1);
        p.blue = PixelTraits<Pix>::Channel(tag);
      }
    }
    return world;
  };
  struct Sizes {
    const char* what;
    int outWidth, outHeight;
  };
  for (const Sizes& s : {Sizes{"wider", 60, 8}, Sizes{"narrower", 24, 8}, Sizes{"taller", 40, 13}}) {
    const PixWorld source = pattern(40, 8, 1), effect = pattern(40, 8, 2);
    // The inputs have 8 rows, and no more than that may be written: the taller output of 13 rows
    // still yields 8.
    const int rows = std::min(8, s.outHeight);
    for (int rendering = 0; rendering < 3; ++rendering) {
      // Built anew for each rendering, so that pixels left by the one before cannot pass for
      // untouched ones.
      PixWorld output = pattern(s.outWidth, s.outHeight, 3);
      const int written = rendering == 0   ? split.RenderCompareWipe(source, effect, output)
                          : rendering == 1 ? split.RenderCompareSideBySide(source, effect, output)
                                           : split.RenderCompareWipeTransparent(effect, output, nullptr);
      EXPECT_EQ(written, rows) << s.what << " " << rendering;
      // Columns no input has are black; rows below the inputs keep the output's own pixels.
      const Pix beyond = output.Line(0).pixels[s.outWidth - 1];
      if (s.outWidth > 40) {
        EXPECT_EQ(beyond.red, 0) << s.what << " " << rendering;
        EXPECT_EQ(beyond.alpha, PixelTraits<Pix>::kWhite) << s.what << " " << rendering;
      }
      if (s.outHeight > 8) EXPECT_EQ(output.Line(s.outHeight - 1).pixels[0].blue, 3) << s.what << " " << rendering;
    }
  }
}

// ---- the divider ----

double WipeValue(const testhost::Effect& effect) {
  // The slider may be declared as fixed or as floating point, and the union field to read depends
  // on that. Fixed values carry 16 fraction bits, hence the division by 65536.
  const PF_ParamDef def = effect.Params().ValueAt(kWipeIndex, 0);
  return def.param_type == PF_Param_FIX_SLIDER ? def.u.fd.value / 65536.0 : def.u.fs_d.value;
}

class Divider : public SplitScreen {
 protected:
  void SetUp() override {
    SplitScreen::SetUp();
    // The overlay is created from the event it handles, so the hover that has to outlast an event
    // is kept in a static member.
    Knob().widget = [](FilterShell& shell, PF_EventExtra* event) {
      return std::make_unique<SplitScreenOverlay>(event, shell);
    };
  }
  // A 100 x 60 layer in the given mode with the wipe at 50: the divider at frame x 50.
  std::unique_ptr<HostedOverlay> Hosted(int mode) {
    auto hosted = std::make_unique<HostedOverlay>(testhost::HostProfile::AfterEffects());
    hosted->effect.Settings().mWidth = 100;
    hosted->effect.Settings().mHeight = 60;
    // EXPECT, because ASSERT returns without a value and cannot be used in a function that returns
    // one.
    EXPECT_EQ(hosted->dispatcher.Setup(), 0);
    hosted->effect.Params().SetPopup(kModeIndex, 1 + mode);
    hosted->effect.Params().SetFixed(kWipeIndex, 50.0);
    return hosted;
  }
};

TEST_F(Divider, DraggingPastTheLayersEdgesWritesZeroOrAHundred) {
  auto hosted = Hosted(compare::kCompare);
  // The press at x = 52 is 2 pixels from the divider at 50, close enough to grab it. The last
  // position lies left of the layer, and the value stops at 0.
  auto steps = hosted->events.PlayGesture(hosted->Sender(), {{52, 30}, {30, 30}, {-40, 30}});
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_TRUE(steps[1].mSendDrag);
  EXPECT_EQ(steps[1].mRefcon[0], 1);
  // The release clears the drag request, the continuation values and the hover.
  EXPECT_FALSE(steps[3].mSendDrag);
  EXPECT_EQ(steps[3].mRefcon[0], 0);
  EXPECT_EQ(WipeValue(hosted->effect), 0.0);
  EXPECT_EQ(SplitScreenOverlay::mSplitScreenMouseOverState, 0);

  // Each gesture starts where the one before left the divider, here at 0 and then at 73, so their
  // order cannot change. The layer is 100 pixels wide, so a pixel equals a percent.
  steps = hosted->events.PlayGesture(hosted->Sender(), {{1, 10}, {73, 10}});
  EXPECT_DOUBLE_EQ(WipeValue(hosted->effect), 73.0);
  hosted->events.PlayGesture(hosted->Sender(), {{73, 50}, {500, 50}});
  EXPECT_EQ(WipeValue(hosted->effect), 100.0);
}

TEST_F(Divider, OffAndSideBySideHaveNoDividerAndLetTheMousePass) {
  for (const int mode : {compare::kOff, compare::kSideBySide}) {
    auto hosted = Hosted(mode);
    // The difference from this count shows that both mouse events, hover and click, were passed on
    // to the chooser. It is checked before the draw event, which is therefore not part of it.
    const int chooser = Knob().chooserCalls;
    PF_EventExtra hover = hosted->events.AdjustCursor({50, 30});
    ASSERT_EQ(hosted->Send(hover), 0);
    EXPECT_EQ(hover.evt_out_flags, 0) << mode;
    PF_EventExtra click = hosted->events.Click({50, 30});
    ASSERT_EQ(hosted->Send(click), 0);
    EXPECT_FALSE(click.u.do_click.send_drag) << mode;
    EXPECT_EQ(Knob().chooserCalls, chooser + 2) << mode;
    PF_EventExtra draw = hosted->events.Draw();
    ASSERT_EQ(hosted->Send(draw), 0);
    EXPECT_TRUE(hosted->recorder.Calls().empty()) << mode;
  }
}

TEST_F(Divider, TheDividerIsAVerticalLineSelectedWhileHovered) {
  for (const int mode : {compare::kCompare, compare::kCompareWithBelow, compare::kCompareWithLayer}) {
    auto hosted = Hosted(mode);
    // The hover is static and may survive from an earlier host; the first draw needs it off.
    SplitScreenOverlay::mSplitScreenMouseOverState = 0;
    PF_EventExtra draw = hosted->events.Draw();
    ASSERT_EQ(hosted->Send(draw), 0);
    // Four pixels from the divider still counts as over it; the check at 55 below shows that five
    // does not.
    PF_EventExtra hover = hosted->events.AdjustCursor({54, 30});
    ASSERT_EQ(hosted->Send(hover), 0);
    EXPECT_NE(hover.evt_out_flags & PF_EO_HANDLED_EVENT, 0);
    draw = hosted->events.Draw();
    ASSERT_EQ(hosted->Send(draw), 0);
    // The recorder is not cleared between the draws, so the first call is the plain divider and
    // the second the hovered one, told apart by colour.
    const std::vector<DrawCall> calls = hosted->recorder.Calls();
    ASSERT_EQ(calls.size(), 2u) << mode;
    EXPECT_EQ(calls[0].mColour.red, 230 / 255.0f);
    EXPECT_EQ(calls[1].mColour.red, 64 / 255.0f);
    // One straight line over the full height of the layer, from (50, 0) to (50, 60).
    ASSERT_EQ(calls[1].mPath.size(), 2u);
    EXPECT_EQ(calls[1].mPath[0].mX, 50.0f);
    EXPECT_EQ(calls[1].mPath[0].mY, 0.0f);
    EXPECT_EQ(calls[1].mPath[1].mX, 50.0f);
    EXPECT_EQ(calls[1].mPath[1].mY, 60.0f);
    // Five pixels away is no longer over it.
    PF_EventExtra away = hosted->events.AdjustCursor({55, 30});
    ASSERT_EQ(hosted->Send(away), 0);
    EXPECT_EQ(SplitScreenOverlay::mSplitScreenMouseOverState, 0);
  }
}

}  // namespace
}  // namespace overlaytest
