// Custom controls made from a filter's parameter table and driven by the test host through
// the module's entry point: what they declare, what they draw and a click on the picture
// button control.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "image/BuildPixel.h"
#include "platform/pictures/PictureFiles.h"
#include "platform/pictures/PictureNameMap.h"
#include "platform/pictures/StResPicture.h"
#include "shell/params/TableFilter.h"
#include "support/TempFolder.h"
#include "testhost/DrawRecorder.h"
#include "testhost/EffectWindowEvents.h"

using namespace paramtest;

namespace {

// Gives each test its own picture folder: the KRV_RESOURCE_DIR variable points at a temporary
// directory with a name map and two small pictures. The variable belongs to the whole process, so
// TearDown has to put the old state back for the tests that follow.
class HostedCustomControl : public TableFilterTest {
 protected:
  void SetUp() override {
    TableFilterTest::SetUp();
    // Copied into a string before setenv, because the pointer from getenv need not survive a
    // change of the variable. mSaved stays empty when the variable was unset, and TearDown then
    // removes it instead of setting it.
    if (const char* value = std::getenv("KRV_RESOURCE_DIR")) mSaved = value;
    setenv("KRV_RESOURCE_DIR", mFolder.path().c_str(), 1);
    picturetest::WriteFile(mFolder.path() / kPictureNameMapFile,
                           picturetest::NameMapText({{"5101", "up.png"}, {"5102", "down.png"}}));
    for (const auto& [name, red] : {std::pair{"up.png", 255}, std::pair{"down.png", 0}}) {
      // Red is the byte that tells the pictures apart: up.png is 255, 0, 0 and down.png is 0, 0,
      // 255, both opaque.
      std::vector<uint8_t> pixels;
      for (int i = 0; i < 24 * 16; ++i) pixels.insert(pixels.end(), {uint8_t(red), 0, uint8_t(255 - red), 255});
      picturetest::WriteFile(mFolder.path() / name, picturetest::EncodePng(24, 16, PNG_FORMAT_RGBA, pixels));
    }
    // Renewed only after the variable and the files are in place, so that no picture cached
    // earlier can answer for these identifiers.
    StResPicture::DisposeCache();
    StResPicture::CreateCache();
  }
  void TearDown() override {
    if (mSaved) {
      setenv("KRV_RESOURCE_DIR", mSaved->c_str(), 1);
    } else {
      unsetenv("KRV_RESOURCE_DIR");
    }
    // Follows the restoring of the variable, so the next cache does not start from this test's
    // folder.
    StResPicture::DisposeCache();
    StResPicture::CreateCache();
    TableFilterTest::TearDown();
  }

  // Fills the shared filter table in place, so it comes before Setup, which declares the
  // parameters from it.
  static void ButtonAndImageTable() {
    TableSpec& s = Filter();
    ParamDescriptor button = Word(5101, 54);
    button.mDownResourceID = 5102;
    s.descriptions = {{Id(1), button}, {Id(2), Word(0, 27)}};
    s.table = {Entry(Id(1), "Apply"), Entry(Id(2), "Preview")};
  }

  krvtest::TempFolder mFolder;
  std::optional<std::string> mSaved;
};

TEST_F(HostedCustomControl, TableMakesThePictureButtonAndTheControlImageStrip) {
  ButtonAndImageTable();
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const testhost::ParamStore& params = hosted.effect.Params();
  // Two table entries give three parameters, since index 0 is the input layer; the button is 1 and
  // the strip 2.
  ASSERT_EQ(params.Count(), 3);
  const PF_ParamDef& button = params.Declared(1);
  EXPECT_EQ(button.param_type, PF_Param_NO_DATA);
  EXPECT_NE(button.ui_flags & PF_PUI_CONTROL, 0);
  EXPECT_EQ(button.ui_width, 24);
  EXPECT_EQ(button.ui_height, 16);
  // The mask demands both flags but lets others be set.
  EXPECT_EQ(button.flags & (PF_ParamFlag_CANNOT_TIME_VARY | PF_ParamFlag_SUPERVISE),
            PF_ParamFlag_CANNOT_TIME_VARY | PF_ParamFlag_SUPERVISE);
  const PF_ParamDef& strip = params.Declared(2);
  EXPECT_EQ(strip.param_type, PF_Param_NO_DATA);
  EXPECT_EQ(strip.ui_width, 300);
  EXPECT_EQ(strip.ui_height, 15);

  // The host draws the button's area: the up picture at the area's corner.
  testhost::DrawRecorder recorder;
  const PF_LRect frame{20, 100, 320, 116};
  const testhost::EffectWindowEvents buttonEvents(1, frame, recorder.Context());
  PF_EventExtra draw = buttonEvents.Draw();
  EXPECT_EQ(hosted.dispatcher.Event(draw), 0);
  std::vector<testhost::DrawCall> calls = recorder.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].mKind, testhost::DrawCall::Kind::kDrawImage);
  EXPECT_EQ(calls[0].mImageWidth, 24);
  EXPECT_FLOAT_EQ(calls[0].mOrigin.x, 20.0f);
  // Full red means the up picture; the down picture has 0 here.
  EXPECT_EQ(calls[0].mRgba[0], 255);
  EXPECT_EQ(draw.evt_out_flags & PF_EO_HANDLED_EVENT, PF_EO_HANDLED_EVENT);
  recorder.WritePng("hosted_picture_button_" + std::to_string(kBuildBitsPerPixel), frame, {0.5f, 0.5f, 0.5f, 1.0f});

  // A click and its release through the host: the button takes the press under its id.
  const auto steps = buttonEvents.PlayGesture([&](PF_EventExtra& e) { return hosted.dispatcher.Event(e); },
                                              {buttonEvents.InFrame(5, 5)});
  ASSERT_EQ(steps.size(), 2u);
  // The press leaves the button's identifier in the last refcon slot, which the release step still
  // follows.
  EXPECT_EQ(steps[0].mRefcon[3], 29);
  EXPECT_TRUE(steps[1].mLastTime);
  EXPECT_GT(hosted.host.Log().Invalidations(), 0);

  // The strip: a dark frame around the image the filter renders.
  recorder.Clear();
  const testhost::EffectWindowEvents stripEvents(2, {20, 130, 320, 145}, recorder.Context());
  PF_EventExtra stripDraw = stripEvents.Draw();
  EXPECT_EQ(hosted.dispatcher.Event(stripDraw), 0);
  calls = recorder.Calls();
  ASSERT_EQ(calls.size(), 2u);
  // One pixel of frame on each side: 300 - 2 by 15 - 2.
  EXPECT_EQ(calls[1].mImageWidth, 298);
  EXPECT_EQ(calls[1].mImageHeight, 13);

  EXPECT_EQ(recorder.LiveObjects(), 0);
  EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
  // Comes after Teardown, so that what the effect holds until then is not counted as leaked.
  hosted.host.CheckLeaks();
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
}

}  // namespace
