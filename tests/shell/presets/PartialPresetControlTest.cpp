// The partial preset header (parameter type 25) made by the shell's custom-control factory
// from a filter's table, drawn and clicked through the test host: its load and save buttons
// carry the group's base code + 5 and + 15, its help button opens the pixel chooser's page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "compat/ui/ScriptedUi.h"
#include "image/BuildPixel.h"
#include "platform/pictures/PictureFiles.h"
#include "platform/pictures/PictureNameMap.h"
#include "params/ParamDescriptionOwner.h"
#include "platform/pictures/StResPicture.h"
#include "shell/ShellCustomControls.h"
#include "ui/AECustomUILoadButton.h"
#include "ui/UiServices.h"
#include "shell/params/CustomControlFactory.h"
#include "shell/params/TableFilter.h"
#include "shell/presets/PartialPresetControl.h"
#include "support/TempFolder.h"
#include "testhost/DrawRecorder.h"
#include "testhost/EffectWindowEvents.h"

namespace fs = std::filesystem;
using namespace paramtest;

namespace {

// The header is the first table entry and so host parameter 1. kFrame lists left, top, right and
// bottom, which makes it 300 wide and 37 high, the same size the declared control must have.
constexpr int kPartialHeader = 1;
constexpr int64_t kBaseCode = 40;
constexpr PF_LRect kFrame{20, 100, 320, 137};

// Points the picture loader at a temporary folder of generated pictures and records UI requests
// through a scripted UI, so drawing and clicking can be checked without real resources.
class PartialPresetControl : public TableFilterTest {
 protected:
  void SetUp() override {
    TableFilterTest::SetUp();
    // Copied into a string because setenv may invalidate the pointer from getenv. The optional
    // keeps "was not set" apart from "was set to nothing", which TearDown needs to restore it
    // correctly.
    if (const char* value = std::getenv("KRV_RESOURCE_DIR")) mSavedResources = value;
    setenv("KRV_RESOURCE_DIR", mPictures.path().c_str(), 1);
    // Each picture a 20 x 14 block whose red level names it.
    std::vector<std::pair<std::string, std::string>> names;
    for (const auto& [number, red] : kPictureReds) {
      const std::string file = std::to_string(number) + ".png";
      names.emplace_back(std::to_string(number), file);
      std::vector<uint8_t> pixels;
      // Four bytes per pixel with full alpha, 280 pixels in all. Only red varies, so one byte is
      // enough to recognise a picture once it is drawn.
      for (int i = 0; i < 20 * 14; ++i) pixels.insert(pixels.end(), {red, 0, 0, 255});
      picturetest::WriteFile(mPictures.path() / file, picturetest::EncodePng(20, 14, PNG_FORMAT_RGBA, pixels));
    }
    picturetest::WriteFile(mPictures.path() / kPictureNameMapFile, picturetest::NameMapText(names));
    // The cache is rebuilt after the files are written and the folder is switched; otherwise
    // pictures loaded earlier could be drawn in their place.
    StResPicture::DisposeCache();
    StResPicture::CreateCache();
    Filter().descriptions = {{Id(1), Word(0, 25)}, {Id(2), Slider(0.0f, 100.0f, 0.0f)}};
    // Type 25 comes from the description of Id(1), while the base code 40 travels in the entry's
    // number.
    Filter().table = {Entry(Id(1), "Chooser Presets", kBaseCode), Entry(Id(2), "Amount")};
  }
  void TearDown() override {
    // Removed here and not at the end of the test, so a failed assertion does not leave the
    // document behind. A folder that was never created is no error for remove_all.
    fs::remove_all(HelpFolder());
    if (mSavedResources) {
      setenv("KRV_RESOURCE_DIR", mSavedResources->c_str(), 1);
    } else {
      unsetenv("KRV_RESOURCE_DIR");
    }
    // Rebuilt again once the variable is restored, so the generated pictures do not leak into
    // later tests.
    StResPicture::DisposeCache();
    StResPicture::CreateCache();
    TableFilterTest::TearDown();
  }

  // XDG_DATA_HOME must be set before these tests run, since a path cannot be built from a null
  // pointer. TearDown needs it as well.
  static fs::path HelpFolder() { return fs::path(std::getenv("XDG_DATA_HOME")) / "Tavrin/KRV AE 7/Documentation"; }

  // The red levels all differ. The drawing test expects 6111, 6112 and 6118; if one of the other
  // three is drawn instead, its red level gives it away.
  inline static const std::map<int, uint8_t> kPictureReds{{6111, 10}, {6114, 20}, {6112, 30},
                                                          {6115, 40}, {6118, 50}, {6119, 60}};
  krvtest::TempFolder mPictures;
  std::optional<std::string> mSavedResources;
  ui::ScriptedUi mUi;
  // Declared after mUi, which it refers to, so it is destroyed first and the scripted UI is
  // uninstalled while it still exists.
  ui::StInstallUi mInstall{mUi};
};

TEST_F(PartialPresetControl, DeclaresAHeaderStripDrawsItsButtonsAndPassesTheirCodes) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_EQ(GetCustomControlFactory(), &MakeShellCustomControl);  // installed at start-up
  const PF_ParamDef& declared = hosted.effect.Params().Declared(kPartialHeader);
  EXPECT_EQ(declared.param_type, PF_Param_NO_DATA);
  EXPECT_NE(declared.ui_flags & PF_PUI_CONTROL, 0);
  EXPECT_EQ(declared.ui_width, 300);
  EXPECT_EQ(declared.ui_height, 37);
  // The input layer, the header and the "Amount" slider.
  EXPECT_EQ(hosted.effect.Params().Count(), 3);

  // Drawn in After Effects: the three up pictures at their places, nothing else.
  testhost::DrawRecorder recorder;
  const testhost::EffectWindowEvents events(kPartialHeader, kFrame, recorder.Context());
  PF_EventExtra draw = events.Draw();
  EXPECT_EQ(hosted.dispatcher.Event(draw), 0);
  // Keyed by the position within the frame, so the order of drawing does not matter. An origin of
  // (24, 103) becomes (4, 3) once the frame's corner (20, 100) is taken off.
  std::map<std::pair<float, float>, uint8_t> drawn;
  for (const testhost::DrawCall& call : recorder.Calls()) {
    ASSERT_EQ(call.mKind, testhost::DrawCall::Kind::kDrawImage);
    drawn[{call.mOrigin.x - float(kFrame.left), call.mOrigin.y - float(kFrame.top)}] = call.mRgba.at(0);
  }
  const std::map<std::pair<float, float>, uint8_t> expected{
      {{4.0f, 3.0f}, kPictureReds.at(6111)}, {{4.0f, 19.0f}, kPictureReds.at(6112)}, {{45.0f, 3.0f}, kPictureReds.at(6118)}};
  EXPECT_EQ(drawn, expected);
  recorder.WritePng("partial_preset_header_" + std::to_string(kBuildBitsPerPixel), kFrame, {0.5f, 0.5f, 0.5f, 1.0f});

  // A press and release on each button: the button takes it under its code.
  const auto press = [&](int32_t h, int32_t v) {
    const auto steps = events.PlayGesture([&](PF_EventExtra& e) { return hosted.dispatcher.Event(e); },
                                          {events.InFrame(h, v)});
    return steps.empty() ? intptr_t{-1} : steps[0].mRefcon[3];
  };
  // The pictures are 20 x 14, so the upper one covers 4 to 24 across and 3 to 17 down, and the
  // lower one starts at 19. The points (10, 8) and (10, 25) fall inside them and give 45 and 55.
  EXPECT_EQ(press(10, 8), kBaseCode + 5);
  EXPECT_EQ(press(10, 25), kBaseCode + 15);
  // The document has to exist before the help button is pressed, because the test expects exactly
  // one request to open this very path. Its content does not matter.
  fs::create_directories(HelpFolder());
  std::ofstream(HelpFolder() / "KRV PixelChooser Group.pdf") << "x";
  EXPECT_EQ(press(50, 8), 28);
  const auto opened = mUi.RequestsOf(ui::UiRequest::kOpenDocument);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(fs::path(opened[0].mText), HelpFolder() / "KRV PixelChooser Group.pdf");
  // The expected value is 32 bits of ones held in a wider integer, so it differs from the -1 that
  // press answers when no step was played.
  EXPECT_EQ(press(200, 25), 4294967295);  // no widget there: the click stays unclaimed

  EXPECT_EQ(recorder.LiveObjects(), 0);
  EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
  // Leaks are checked after Teardown, when the effect has had its chance to release what it held,
  // and before the problems are counted.
  hosted.host.CheckLeaks();
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
}

// Asks the factory for all 256 possible type values. Thirteen must give a control: six headers,
// three load buttons and four from other subsystems.
TEST_F(PartialPresetControl, TheShellFactoryAnswersThePresetHeaderAndLoadButtonTypesAndNothingElse) {
  InstallUiServices();  // the overlay controls' types reach their room's factory
  TableFilter filter;
  const ParamDescriptionOwner owner;
  AEParamInfo entry = Entry(Id(1), "Group", kBaseCode);
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int type = 0; type < 256; ++type) {
    // The factory hands over a raw pointer; the unique_ptr frees the control at the end of each
    // round.
    std::unique_ptr<AEControl> control(MakeShellCustomControl(filter, static_cast<uint8_t>(type), entry, 3, owner));
    const bool header = type == 25 || type == 26 || type == 29 || type == 55 || type == 57 || type == 64;
    const bool loadButton = type == 60 || type == 61 || type == 62;
    // Made by the subsystems' factories.
    const bool curveGradientOrCorrector = type == 42 || type == 43 || type == 56 || type == 58;
    EXPECT_EQ(control != nullptr, header || loadButton || curveGradientOrCorrector) << type;
    // A dynamic_cast of a null pointer gives null, so this check also holds for the types that get
    // no control.
    EXPECT_EQ(dynamic_cast<AECustomUILoadButton*>(control.get()) != nullptr, loadButton) << type;
    if (type == 25) {
      const auto* partial = dynamic_cast<AEPartialPresetControl*>(control.get());
      ASSERT_NE(partial, nullptr);
      // The base code is the entry's number, 40. The control is not yet initialised at this point,
      // so the factory only creates it and leaves that step to its caller.
      EXPECT_EQ(partial->GetBaseCode(), kBaseCode);
      EXPECT_FALSE(partial->IsInitialized());
    }
  }
}

}  // namespace
