/*
 * Gives each widget test its own picture folder, a simulated host and an open event command, and
 * checks on the way out that drawing and the host were left in order. SetUp ends by choosing a
 * host, and UseHost can swap it between calls. Send builds filter and control anew for one event,
 * while SendTo reuses a control that the test keeps. What they report gathers in mDeliveries,
 * which outlives them.
 */
#include "shell/controls/WidgetFixture.h"

#include <array>

#include "platform/strings/PStrings.h"
#include "shell/common/HostIdentification.h"
#include "testhost/Callbacks.h"

namespace widgettest {

namespace {

// Pixels are packed four bytes each with no row padding, so a 20 x 10 picture takes 800 bytes.
void WriteSolidPicture(const std::filesystem::path& folder, const std::string& name,
                  uint32_t width, uint32_t height, std::array<uint8_t, 4> rgba) {
  std::vector<uint8_t> pixels;
  for (uint32_t i = 0; i < width * height; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
  picturetest::WriteFile(folder / name, picturetest::EncodePng(width, height, PNG_FORMAT_RGBA, pixels));
}

}  // namespace

bool WidgetFilter::CustomControlEventFilter(PF_EventExtra&, unsigned short code, bool*, AEControl*) {
  mDeliveries.buttonCodes.push_back(code);
  return true;
}

bool WidgetFilter::HandlePresetPopupEvent(PF_EventExtra&, ECWPopup*, bool*, int item) {
  mDeliveries.popupItems.push_back(item);
  return true;
}

bool WidgetFilter::GetPresetName(int, unsigned char* name) {
  C2PString("Warm Glow", name);
  return true;
}

void WidgetFilter::GetMessage(int, unsigned char* text) { C2PString("3 points tracked", text); }

PF_Err WidgetFilter::RenderControlPixMap(const PixWorld& image, int) {
  mDeliveries.renderedDepth = image.ImageBitDepth();
  Pix red{};
  red.alpha = PixelTraits<Pix>::kWhite;
  red.red = PixelTraits<Pix>::kWhite;
  image.Fill(image.Box(), red);
  return 0;
}

void WidgetFixture::SetUp() {
  PictureFixture::SetUp();
  WriteNameMap({{"5101", "up.png"},
                {"5102", "down.png"},
                {"5103", "disabled.png"},
                {"5104", "on.png"},
                {"5105", "off.png"},
                {"5110", "handle.png"},
                {"5129", "strip.png"}});
  // The colours differ from picture to picture, so a recorded draw call tells which one was shown.
  WriteSolidPicture(Folder(), "up.png", 20, 10, {255, 0, 0, 255});
  WriteSolidPicture(Folder(), "down.png", 20, 10, {0, 0, 255, 255});
  WriteSolidPicture(Folder(), "disabled.png", 20, 10, {128, 128, 128, 255});
  WriteSolidPicture(Folder(), "on.png", 12, 12, {0, 255, 0, 255});
  WriteSolidPicture(Folder(), "off.png", 12, 12, {0, 0, 0, 255});
  WriteSolidPicture(Folder(), "handle.png", 40, 8, {255, 255, 255, 255});
  WriteSolidPicture(Folder(), "strip.png", 64, 12, {255, 255, 0, 255});
  // These two are static and outlive a fixture, so a value left by an earlier test would leak into
  // this one.
  AEControl::sSkipSlowUI = false;
  ECWButton::sDownButtonID = -1;
  mScope = std::make_unique<testhost::CommandScope>(mHost, nullptr, PF_Cmd_EVENT, nullptr);
  mInstalledUi = std::make_unique<ui::StInstallUi>(mUi);
  UseHost(kAfterEffects, 13, 2);
}

// Undoes SetUp in reverse order and reads the counts only after the interface and the command
// scope are gone.
void WidgetFixture::TearDown() {
  mInstalledUi.reset();
  mScope.reset();
  EXPECT_EQ(mRecorder.LiveObjects(), 0) << "drawing objects left unreleased";
  EXPECT_EQ(mRecorder.Misuses(), 0);
  EXPECT_EQ(mHost.Problems().Total(), 0u) << mHost.Problems().Describe();
  ECWButton::sDownButtonID = -1;
  ResetHostIdentification();
  PictureFixture::TearDown();
}

void WidgetFixture::UseHost(uint32_t applId, int16_t major, int16_t minor) {
  mCall = std::make_unique<shelltest::TestCall>(applId, major, minor);
  mCall->in.pica_basicP = testhost::BasicSuite();
  // The previous identification has to go before GetHostType looks at the new record.
  ResetHostIdentification();
  GetHostType(&mCall->in);
}

PF_Err WidgetFixture::SendTo(PF_EventExtra& event, AECustomControl& control, WidgetFilter& filter) {
  filter.Initialize(PF_Cmd_EVENT, &mCall->in, &mCall->out, mCall->params, &mCall->output, &event);
  // Unlike Send, this doesn't call InitializeSelf, so state from earlier calls stays in the
  // control. The filter is pointed at mCall again each time because UseHost replaces that object.
  control.SetOwner(&filter);
  control.SetHostIndex(kHostIndex);
  return static_cast<PF_Err>(control.HandleEvent(&event));
}

PF_Err WidgetFixture::Send(PF_EventExtra& event, const Build& build) {
  // Declared before the control, so it is destroyed after the control that points to it.
  WidgetFilter filter(mDeliveries);
  filter.Initialize(PF_Cmd_EVENT, &mCall->in, &mCall->out, mCall->params, &mCall->output, &event);
  std::unique_ptr<AECustomControl> control = build(filter);
  control->SetOwner(&filter);
  control->SetHostIndex(kHostIndex);
  control->InitializeSelf();
  return static_cast<PF_Err>(control->HandleEvent(&event));
}

}  // namespace widgettest
