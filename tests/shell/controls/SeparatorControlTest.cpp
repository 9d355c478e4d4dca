// Separators, panes and the picture button control: their sizes from construction or
// picture, what each draws per host, drawing without a draw context, and the control image
// the filter renders.
#include <gtest/gtest.h>

#include <cstring>

#include "aesdk/drawbot.h"
#include "image/BuildPixel.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/DynamicPixMapSeparatorControl.h"
#include "shell/controls/ECWPopup.h"
#include "shell/controls/ECWStaticWidgets.h"
#include "shell/controls/WidgetFixture.h"

namespace widgettest {
namespace {

using testhost::DrawCall;

// Adds one-call drawing to the widget fixture and keeps the outcome of the latest draw, so a test
// can check the recorded calls, the error and the event flags separately.
class SeparatorControl : public WidgetFixture {
 protected:
  // Clears the recorder first, so the returned calls come from this draw alone. The event is a
  // local, which is why its out flags are copied to a member before it goes away.
  std::vector<DrawCall> DrawWith(const Build& build) {
    mRecorder.Clear();
    PF_EventExtra draw = Events().Draw();
    mLastResult = Send(draw, build);
    mLastFlags = draw.evt_out_flags;
    return mRecorder.Calls();
  }
  // Overwritten by each DrawWith, so check them before drawing again.
  PF_Err mLastResult = 0;
  int32_t mLastFlags = 0;
};

// Ignores alpha. The tolerance absorbs float rounding but not a real difference: a 16-bit channel
// step is about 0.000015, so a channel that is seven steps off already fails.
bool SameColour(const DRAWBOT_ColorRGBA& c, float r, float g, float b) {
  return std::abs(c.red - r) < 1e-4f && std::abs(c.green - g) < 1e-4f && std::abs(c.blue - b) < 1e-4f;
}

TEST_F(SeparatorControl, SizesFromConstructionOrPicture) {
  struct Case {
    const char* name;
    uint32_t applId;
    short picture;
    int height;
    long width;
    long expectedHeight;
    bool collapsed;
  };
  // A picture's own size wins over the given height: 50 is passed, yet the 64 x 12 picture
  // decides. Without a picture a positive height is used as it is, while 0 and -4 both fall back
  // to 37.
  const Case cases[] = {
      {"strip", kAfterEffects, -1, 0, 300, 37, false},
      {"strip of given height", kAfterEffects, -1, 20, 300, 20, false},
      {"negative height", kAfterEffects, -1, -4, 300, 37, false},
      {"strip in Final Cut", kFinalCut, -1, 0, 9999, 37, false},
      {"picture", kAfterEffects, kStrip, 50, 64, 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The host has to be chosen before the control is built, because the size is read right after
    // construction and its width depends on the host: 9999 in Final Cut, 300 in After Effects.
    UseHost(c.applId, 13, 2);
    AEPixSeparatorControl separator(1, "Sep", c.picture, 0x600001, kPixSepStartOpen, c.height);
    EXPECT_EQ(separator.GetWidth(), c.width);
    EXPECT_EQ(separator.GetHeight(), c.expectedHeight);
    EXPECT_EQ((separator.OwnRecord().flags & PF_ParamFlag_START_COLLAPSED) != 0, c.collapsed);
    EXPECT_TRUE(separator.IsPictureSeparator());
    EXPECT_EQ(separator.OwnRecord().param_type, PF_Param_NO_DATA);
  }
  // The table covers only controls that start open; this is the opposite start option, and the
  // flag must follow it.
  AEPixSeparatorControl collapsed(1, "Sep", -1, 0x600001, kPixSepStartCollapsed, 0);
  EXPECT_NE(collapsed.OwnRecord().flags & PF_ParamFlag_START_COLLAPSED, 0);
  AEDynamicPixMapSeparatorControl dynamic(1, "Sep", 7, 0x600001, kPixSepStartOpen);
  // The control image strip has a default height of its own, 15, whereas a pane given height 0
  // takes the 37 of a plain separator.
  EXPECT_EQ(dynamic.GetHeight(), 15);
  ECWPaneControl pane(1, "Pane", 0x600001, 0, kPixSepStartOpen);
  EXPECT_EQ(pane.GetHeight(), 37);

  // While slow interface work is skipped the size stays unknown.
  AEControl::sSkipSlowUI = true;
  AEPixSeparatorControl unknown(1, "Sep", -1, 0x600001, kPixSepStartOpen, 20);
  // The height of 20 passed above is ignored too, so a zero size here means not measured rather
  // than missing.
  EXPECT_EQ(unknown.GetWidth(), 0);
  EXPECT_EQ(unknown.GetHeight(), 0);
  // The switch is static and shared by all controls; left on, it would give later tests zero
  // sizes.
  AEControl::sSkipSlowUI = false;
}

TEST_F(SeparatorControl, MissingPictureGivesAZeroSizeCollapsedControl) {
  // The file goes first and the cache is renewed afterwards, before the control is built;
  // otherwise a picture loaded earlier could still be found.
  std::filesystem::remove(Folder() / "strip.png");
  StResPicture::DisposeCache();
  StResPicture::CreateCache();
  AEPixSeparatorControl separator(1, "Sep", kStrip, 0x600001, kPixSepStartOpen, 0);
  EXPECT_EQ(separator.GetWidth(), 0);
  EXPECT_EQ(separator.GetHeight(), 0);
  // Collapsed although kPixSepStartOpen was asked for: the missing picture overrides the start
  // option.
  EXPECT_NE(separator.OwnRecord().flags & PF_ParamFlag_START_COLLAPSED, 0);

  // An identifier that yields no picture ends the same way as a deleted file: zero size and
  // collapsed.
  AENativeGraffitiControl missing(2, "Button", 4242, -1, -1);
  EXPECT_EQ(missing.GetWidth(), 0);
  EXPECT_EQ(missing.GetHeight(), 0);
  EXPECT_NE(missing.OwnRecord().flags & PF_ParamFlag_START_COLLAPSED, 0);

  // Only the up picture is needed for the size; a down picture of -1 does not make the control
  // count as missing.
  AENativeGraffitiControl button(3, "Button", kButtonUp, -1, kButtonOff);
  EXPECT_EQ(button.GetWidth(), 20);
  EXPECT_EQ(button.GetHeight(), 10);
  // Compared whole rather than masked, so a stray collapsed flag would fail as well.
  EXPECT_EQ(button.OwnRecord().flags, PF_ParamFlag_CANNOT_TIME_VARY | PF_ParamFlag_SUPERVISE);
}

TEST_F(SeparatorControl, ParamSetupDeclaresTheSizeAndTheSelfDrawnArea) {
  AENativeGraffitiControl button(3, "Button", kButtonUp, kButtonDown, -1);
  EXPECT_EQ(button.Param_Setup(), 0);
  const PF_ParamDef& record = button.OwnRecord();
  EXPECT_NE(record.ui_flags & PF_PUI_CONTROL, 0);
  EXPECT_EQ(record.ui_width, 20);
  EXPECT_EQ(record.ui_height, 10);
  // Zeroed first, so the event mask can only come from CustomUI_Setup. The exact comparison also
  // rules out events for other windows.
  PF_CustomUIInfo info{};
  EXPECT_TRUE(button.CustomUI_Setup(&info));
  EXPECT_EQ(info.events, PF_CustomEFlag_EFFECT);
}

TEST_F(SeparatorControl, StripIsPaintedOnlyOutsideAfterEffects) {
  // A factory rather than a finished control, so each DrawWith can build it under the host chosen
  // just before. The size and colours depend on that host.
  const Build strip = [](WidgetFilter&) {
    return std::make_unique<AEPixSeparatorControl>(1, "Sep", -1, 0x600001, kPixSepStartOpen, 20);
  };
  UseHost(kAfterEffects, 13, 2);
  EXPECT_TRUE(DrawWith(strip).empty());
  // Nothing drawn also means not handled: the event goes back to After Effects unmarked.
  EXPECT_EQ(mLastFlags & PF_EO_HANDLED_EVENT, 0);

  UseHost(kPremiere, 12, 4);
  std::vector<DrawCall> calls = DrawWith(strip);
  ASSERT_EQ(calls.size(), 5u) << "the strip and its four edges";
  // Host colours have 16 bits per channel and drawing colours run from 0 to 1, so 22784 becomes
  // about 0.348.
  EXPECT_TRUE(SameColour(calls[0].mColour, 22784 / 65535.0f, 22784 / 65535.0f, 22784 / 65535.0f));
  // Cut to the visible frame (300 x 37) and the control's height.
  EXPECT_FLOAT_EQ(calls[0].mRect.left, float(kFrame.left));
  EXPECT_FLOAT_EQ(calls[0].mRect.top, float(kFrame.top));
  EXPECT_FLOAT_EQ(calls[0].mRect.width, 300.0f);
  // The control's height of 20 is the smaller limit here; the frame would allow 37.
  EXPECT_FLOAT_EQ(calls[0].mRect.height, 20.0f);
  for (size_t i = 1; i < 5; ++i) EXPECT_TRUE(SameColour(calls[i].mColour, 7680 / 65535.0f, 7680 / 65535.0f, 7680 / 65535.0f));
  mRecorder.WritePng("separator_premiere_" + std::to_string(kBuildBitsPerPixel), kFrame, {0.8f, 0.8f, 0.8f, 1.0f});

  UseHost(kFinalCut, 1, 0);
  // Three different channel values, so that swapped channels would show. In Final Cut the strip
  // takes this colour instead of the fixed grey used in Premiere.
  mHost.SetBackgroundColor({1000, 2000, 3000});
  calls = DrawWith(strip);
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_TRUE(SameColour(calls[0].mColour, 1000 / 65535.0f, 2000 / 65535.0f, 3000 / 65535.0f));
  EXPECT_FLOAT_EQ(calls[0].mRect.width, 300.0f) << "Final Cut's 9999 is cut to the frame";
  // Without the application suite the background is black.
  mHost.Suites().WithdrawAll(kPFAppSuite);
  calls = DrawWith(strip);
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_TRUE(SameColour(calls[0].mColour, 0, 0, 0));
}

TEST_F(SeparatorControl, PictureSeparatorDrawsItsPictureAtItsOwnWidth) {
  const Build picture = [](WidgetFilter&) {
    return std::make_unique<AEPixSeparatorControl>(1, "Sep", kStrip, 0x600001, kPixSepStartOpen, 0);
  };
  const std::vector<DrawCall> calls = DrawWith(picture);
  // A single call: with a picture, neither the grey strip nor its edges are painted.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].mKind, DrawCall::Kind::kDrawImage);
  EXPECT_EQ(calls[0].mImageWidth, 64);
  EXPECT_EQ(calls[0].mLayout, kDRAWBOT_PixelLayout_32BGRA_Straight);
  // The picture's red, green, blue and alpha bytes reach the host in that order: yellow.
  EXPECT_EQ(calls[0].mRgba[0], 255);
  // Yellow is a useful probe for channel order: with red and blue swapped it would arrive as 0,
  // 255, 255.
  EXPECT_EQ(calls[0].mRgba[1], 255);
  EXPECT_EQ(calls[0].mRgba[2], 0);
  EXPECT_EQ(calls[0].mRgba[3], 255);
  EXPECT_EQ(mLastFlags & PF_EO_HANDLED_EVENT, PF_EO_HANDLED_EVENT);
  mRecorder.WritePng("picture_separator_" + std::to_string(kBuildBitsPerPixel), kFrame, {0.5f, 0.5f, 0.5f, 1.0f});
}

TEST_F(SeparatorControl, WithoutADrawContextNothingIsDrawnAndNoErrorReachesTheHost) {
  // Captures the fixture because the pane and its widgets report to mDeliveries.
  const Build pane = [this](WidgetFilter& filter) {
    auto control = std::make_unique<TestPane>(mDeliveries);
    control->AddButton(7, &filter, {4, 10}, kButtonUp, kButtonDown, -1);
    control->AddMessage(8, &filter, {2, 40, 18, 160});
    return control;
  };
  UseHost(kPremiere, 12, 4);
  // Each suite is withdrawn alone and offered again at the end of the round, so the second round
  // fails for the lack of its own suite and not because of the first.
  for (const char* suite : {kDRAWBOT_SurfaceSuite, kPFEffectCustomUISuite}) {
    SCOPED_TRACE(suite);
    mHost.Suites().WithdrawAll(suite);
    EXPECT_TRUE(DrawWith(pane).empty());
    // The drawing failure is swallowed on the way through the event path; the direct call further
    // down shows the error itself.
    EXPECT_EQ(mLastResult, 0);
    // The pane and the button's picture still count the event as handled.
    EXPECT_EQ(mLastFlags & PF_EO_HANDLED_EVENT, PF_EO_HANDLED_EVENT);
    testhost::OfferDrawingSuites(mHost.Suites());
  }
  // Called straight, the separator answers 512 without a context.
  WidgetFilter filter(mDeliveries);
  PF_EventExtra draw = Events().Draw();
  filter.Initialize(PF_Cmd_EVENT, &mCall->in, &mCall->out, mCall->params, &mCall->output, &draw);
  AEPixSeparatorControl separator(1, "Sep", -1, 0x600001, kPixSepStartOpen, 0);
  // The control is used outside a filter's own list, so its owner must be set by hand. The filter
  // is declared before both controls and therefore outlives them.
  separator.SetOwner(&filter);
  bool handled = true;
  EXPECT_EQ(separator.DrawCustomControl(&draw, &handled), PF_Err_INTERNAL_STRUCT_DAMAGED);
  AEDynamicPixMapSeparatorControl dynamic(1, "Sep", 7, 0x600001, kPixSepStartOpen);
  dynamic.SetOwner(&filter);
  // Cleared because the separator call used the same event; the handled bit checked below can then
  // only come from the dynamic control.
  draw.evt_out_flags = 0;
  // Unlike the plain separator, this one answers 0 without a context and still marks the event
  // handled.
  EXPECT_EQ(dynamic.DrawCustomControl(&draw, &handled), 0);
  EXPECT_EQ(draw.evt_out_flags & PF_EO_HANDLED_EVENT, PF_EO_HANDLED_EVENT);
  EXPECT_EQ(mDeliveries.renderedDepth, 0) << "nothing rendered without a context";
}

TEST_F(SeparatorControl, ControlImageIsRenderedAtTheBuildDepthAndDrawnInsideTheBorder) {
  const Build dynamic = [](WidgetFilter&) {
    return std::make_unique<AEDynamicPixMapSeparatorControl>(1, "Sep", 7, 0x600001, kPixSepStartOpen);
  };
  const std::vector<DrawCall> calls = DrawWith(dynamic);
  // The depth is noted when the filter renders, so this proves both that rendering happened and
  // that it used the depth of this build.
  EXPECT_EQ(mDeliveries.renderedDepth, kBuildBitsPerPixel);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].mKind, DrawCall::Kind::kPaintRect);
  ASSERT_EQ(calls[1].mKind, DrawCall::Kind::kDrawImage);
  const int w = kFrame.right - kFrame.left;
  const int h = kFrame.bottom - kFrame.top;
  // The frame is 300 x 37, which leaves a 298 x 35 image starting one pixel in from the left and
  // top.
  EXPECT_EQ(calls[1].mImageWidth, w - 2);
  EXPECT_EQ(calls[1].mImageHeight, h - 2);
  EXPECT_FLOAT_EQ(calls[1].mOrigin.x, float(kFrame.left + 1));
  EXPECT_FLOAT_EQ(calls[1].mOrigin.y, float(kFrame.top + 1));
  // Every pixel the filter wrote arrives as opaque red.
  const std::vector<uint8_t>& rgba = calls[1].mRgba;
  // Steps one pixel of four bytes at a time. The assertions stop at the first wrong byte, since
  // more than ten thousand pixels could otherwise each report a failure.
  for (size_t i = 0; i < rgba.size(); i += 4) {
    ASSERT_EQ(rgba[i], 255) << i;
    ASSERT_EQ(rgba[i + 1], 0) << i;
    ASSERT_EQ(rgba[i + 2], 0) << i;
    ASSERT_EQ(rgba[i + 3], 255) << i;
  }
  EXPECT_EQ(mLastFlags & PF_EO_HANDLED_EVENT, PF_EO_HANDLED_EVENT);
  mRecorder.WritePng("dynamic_separator_" + std::to_string(kBuildBitsPerPixel), kFrame, {0.8f, 0.8f, 0.8f, 1.0f});
}

TEST_F(SeparatorControl, PaneDrawsItsWidgetsWithBoxesAndTexts) {
  // Set before drawing, because this value decides which of the two check box pictures is shown.
  mDeliveries.checkboxValue = 1;
  const Build pane = [this](WidgetFilter& filter) {
    auto control = std::make_unique<TestPane>(mDeliveries);
    control->AddButton(7, &filter, {4, 4}, kButtonUp, kButtonDown, kButtonOff);
    control->AddCheckbox(8, &filter, {4, 28}, kBoxOn, kBoxOff);
    control->AddPopup(9, &filter, {2, 50, 18, 170}, nullptr, 0, static_cast<AEEventType>(0));
    control->AddMessage(10, &filter, {20, 50, 35, 290});
    control->AddGraphic(11, &filter, {22, 4}, kBoxOff);
    // Added last and so drawn first; where widgets overlap, the one added earlier ends up on top.
    control->AddDragControl(12, &filter, {26, 180}, kHandle, 1.0f);
    return control;
  };
  UseHost(kPremiere, 12, 4);
  const std::vector<DrawCall> calls = DrawWith(pane);
  // The strip and its frame first, then the widgets from the last added to the first.
  std::vector<DrawCall::Kind> kinds;
  for (const DrawCall& call : calls) kinds.push_back(call.mKind);
  using K = DrawCall::Kind;
  const std::vector<K> expected = {K::kPaintRect, K::kPaintRect, K::kPaintRect, K::kPaintRect, K::kPaintRect,
                                   K::kDrawImage,                                                      // handle
                                   K::kDrawImage,                                                      // graphic
                                   K::kPaintRect, K::kPaintRect, K::kPaintRect, K::kPaintRect, K::kPaintRect,
                                   K::kDrawString,                                                     // message
                                   K::kPaintRect, K::kPaintRect, K::kPaintRect, K::kPaintRect, K::kPaintRect,
                                   K::kDrawString,                                                     // popup
                                   K::kDrawImage,                                                      // check box
                                   K::kDrawImage};                                                     // button
  EXPECT_EQ(kinds, expected);
  // Guards the fixed indices below. Calls 0 to 4 are the strip, 5 and 6 the two pictures, 7 to 11
  // the message box with its text at 12, 13 to 17 the popup box with its text at 18, then the
  // check box at 19 and the button at 20.
  ASSERT_EQ(calls.size(), expected.size());
  EXPECT_EQ(calls[12].mText, u"3 points tracked");
  // Rectangles are given as top, left, bottom, right, and text starts 4 right of the left edge and
  // 3 above the bottom. The message's 20, 50, 35, 290 gives 54 and 32; the popup's 2, 50, 18, 170
  // gives 54 and 15.
  EXPECT_FLOAT_EQ(calls[12].mOrigin.x, float(kFrame.left + 54));
  EXPECT_FLOAT_EQ(calls[12].mOrigin.y, float(kFrame.top + 32));
  EXPECT_EQ(calls[18].mText, u"Warm Glow");
  EXPECT_FLOAT_EQ(calls[18].mOrigin.x, float(kFrame.left + 54));
  EXPECT_FLOAT_EQ(calls[18].mOrigin.y, float(kFrame.top + 15));
  // The box is white with grey one-pixel edges.
  EXPECT_TRUE(SameColour(calls[13].mColour, 1, 1, 1));
  EXPECT_FLOAT_EQ(calls[14].mRect.width, 1.0f);
  EXPECT_EQ(calls[19].mRgba[1], 255) << "the check box is on: green";

  const PF_LRect area = kFrame;
  const std::vector<uint8_t> raster = mRecorder.Rasterize(area, {0.5f, 0.5f, 0.5f, 1.0f});
  // Coordinates are relative to the frame. With a width of 300, pixel(10, 8) starts at byte (8 *
  // 300 + 10) * 4 = 9640. The result points into raster, which must stay alive and unchanged.
  const auto pixel = [&](int x, int y) { return &raster[(size_t(y) * size_t(area.right - area.left) + size_t(x)) * 4]; };
  // The button sits at 4, 4 and is 20 x 10, so this point is well inside it.
  EXPECT_EQ(pixel(10, 8)[0], 255) << "the red button";
  EXPECT_EQ(pixel(10, 8)[1], 0);
  EXPECT_EQ(pixel(160, 10)[0], 255) << "inside the popup's white box, right of its text";
  // Red and blue both full rule out the half-grey backdrop and the red button.
  EXPECT_EQ(pixel(160, 10)[2], 255);
  const std::filesystem::path png =
      mRecorder.WritePng("widget_pane_" + std::to_string(kBuildBitsPerPixel), area, {0.5f, 0.5f, 0.5f, 1.0f});
  EXPECT_TRUE(std::filesystem::exists(png));
  // The bound is the raw pixel size, 44400 bytes, so a writer that compressed this mostly flat
  // picture would fail here.
  EXPECT_GT(std::filesystem::file_size(png), 300 * 37 * 4u);
}

TEST_F(SeparatorControl, PictureButtonControlSendsItsCodeOnRelease) {
  const Build graffiti = [](WidgetFilter&) {
    return std::make_unique<AENativeGraffitiControl>(1, "Button", kButtonUp, -1, kButtonOff);
  };
  const testhost::EffectWindowEvents events = Events();
  const auto steps = events.PlayGesture(SenderFor(graffiti), {events.InFrame(3, 3)});
  ASSERT_EQ(steps.size(), 2u);
  // The press only stores the button's identifier in the event; the code is delivered by the
  // release.
  EXPECT_EQ(steps[0].mRefcon[3], AENativeGraffitiControl::kButtonID);
  // Comparing the whole list shows the code was sent exactly once, not on both press and release.
  EXPECT_EQ(mDeliveries.buttonCodes, std::vector<unsigned short>{AENativeGraffitiControl::kButtonID});
  // Pressed, it shows the up picture again (no down picture was given).
  PF_EventExtra click = events.Click(events.InFrame(3, 3));
  Send(click, graffiti);
  const std::vector<DrawCall> calls = DrawWith(graffiti);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].mRgba[0], 255);
  mRecorder.WritePng("picture_button_" + std::to_string(kBuildBitsPerPixel), kFrame, {0.5f, 0.5f, 0.5f, 1.0f});
}

// Three separators; the middle one holds a button and marks the parameter of its refresh
// identifier changed (the controls' identifiers are their numbers).
class RefreshingFilter : public WidgetFilter {
 public:
  RefreshingFilter(Deliveries& deliveries, uint32_t refreshParam) : WidgetFilter(deliveries), mRefresh(refreshParam) {}
  // Must match the indices filled in InitParamObjects, 0 to 2.
  int GetNumberOfParams() const override { return 3; }
  // The controls are created here and handed over through SetControl; nothing in this class
  // deletes them.
  PF_Err InitParamObjects() override {
    SetControl(0, new AEPixSeparatorControl(0, "First", -1, 0, kPixSepStartOpen, 0));
    auto* pane = new ButtonPixSeparatorControl(1, "Pane", -1, 1, mRefresh, kPixSepStartOpen, 0);
    // At the pane's corner, so a click at 3, 3 in the frame hits the button.
    pane->AddButton(4, this, {0, 0}, kButtonUp, kButtonDown, -1);
    SetControl(1, pane);
    SetControl(2, new AEPixSeparatorControl(2, "Third", -1, 2, kPixSepStartOpen, 0));
    return 0;
  }

 private:
  uint32_t mRefresh;
};

TEST_F(SeparatorControl, ButtonSeparatorMarksItsRefreshParameterChanged) {
  // With 2 the third parameter is to be marked. With 0 nothing is, although the first separator
  // has identifier 0: zero stands for no refresh.
  for (const uint32_t refresh : {0u, 2u}) {
    SCOPED_TRACE(refresh);
    // Fresh zeroed records in each round, so a mark set in one cannot show up in the next.
    PF_ParamDef records[3]{};
    PF_ParamDef* params[3] = {&records[0], &records[1], &records[2]};
    // Has to agree with the length of the params array passed to Initialize.
    mCall->in.num_params = 3;
    PF_EventExtra click = Events().Click(Events().InFrame(3, 3));
    RefreshingFilter filter(mDeliveries, refresh);
    filter.Initialize(PF_Cmd_EVENT, &mCall->in, &mCall->out, params, &mCall->output, &click);
    AEControl* pane = filter.GetControlByHostIndex(1);
    ASSERT_NE(pane, nullptr);
    pane->HandleEvent(&click);
    // The identifier given to AddButton, which shows the click reached the button in both rounds,
    // including the one that marks nothing.
    EXPECT_EQ(click.u.do_click.continue_refcon[3], 4);
    EXPECT_EQ(records[2].uu.change_flags, refresh == 2 ? PF_ChangeFlag_CHANGED_VALUE : 0);
    EXPECT_EQ(records[0].uu.change_flags, 0);
    // The pane that was clicked does not mark its own parameter, only the one it was told to
    // refresh.
    EXPECT_EQ(records[1].uu.change_flags, 0);
  }
}

}  // namespace
}  // namespace widgettest
