// The family frame on "KRV Channel Blur": supervision of "Link Vertical" through the host's
// parameter utilities, and the on-screen amount controls it registers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/channelblur/ChannelBlurFilter.h"
#include "ui/ContainerOverlay.h"

using namespace ChannelBlurFilterNS;

namespace {

// Runs the filter inside a test host and checks it from three sides: which amount controls are
// enabled as "Link Vertical" changes, which overlay calls it makes when asked for its widgets, and
// which pixels it renders. Each test builds its own HostedFilter, runs Setup before it touches
// parameters and ends each host with Finish. The overlay calls land in a RecordingContainer, which
// Widgets passes to the shell during a host call and empties into a plain list that outlives the
// shell reference.
class ChannelBlurFrame : public filtertest::FilterHostTest {};

// These arrays run in parallel, red, green, blue, alpha: one loop index reads the same channel
// from each, and from the colours and angles further down. Reordering one means reordering them
// all.
constexpr uint32_t kVerticals[] = {kRedVerticalID, kGreenVerticalID, kBlueVerticalID, kAlphaVerticalID};
constexpr uint32_t kHorizontals[] = {kRedHorizontalID, kGreenHorizontalID, kBlueHorizontalID, kAlphaHorizontalID};
const char* const kVerticalNames[] = {"Red Vertical", "Green Vertical", "Blue Vertical", "Alpha Vertical"};

// Names are compared in both states, so a vertical control that is relabelled when disabled fails
// here. The horizontals must stay enabled whichever state is expected.
void ExpectVerticals(const filtertest::HostedFilter& hosted, bool enabled) {
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(hosted.Enabled(kVerticals[i]), enabled) << kVerticalNames[i];
    EXPECT_STREQ(hosted.Declared(kVerticals[i]).name, kVerticalNames[i]);
    EXPECT_TRUE(hosted.Enabled(kHorizontals[i]));
  }
}

TEST_F(ChannelBlurFrame, LinkVerticalDisablesTheVerticalAmountsWithoutRenamingThem) {
  filtertest::HostedFilter hosted(kFilterID);
  // Every acquisition of the parameter utilities is released within its command.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  ExpectVerticals(hosted, false);  // linked by default
  hosted.ChangeCheckbox(kLinkVerticalID, false);
  ExpectVerticals(hosted, true);
  hosted.ChangeCheckbox(kLinkVerticalID, true);
  ExpectVerticals(hosted, false);
  // Repeated changes leave the controls following the last one.
  for (bool on : {false, true, false}) hosted.ChangeCheckbox(kLinkVerticalID, on);
  ExpectVerticals(hosted, true);
  hosted.Finish();
}

// Records what a filter registers instead of building the widgets.
class RecordingContainer : public ContainerOverlay {
 public:
  // One record serves both overloads. The pushes below are positional, so the field order here
  // must match their brace lists.
  struct Call {
    int master, x, y, centre;
    Pix32 colour;
    float angle;
    // The initializer lets the pair overload stop its list at the angle; its records then hold a
    // value-initialized centre, which no test reads.
    Vector2 defaultCentre{};
  };
  using ContainerOverlay::ContainerOverlay;
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2 defaultCentre) override {
    // The -2 in master and y marks the single-value form. The pair form passes -1 as master in
    // these tests, so the two can be told apart.
    calls.push_back({-2, param, -2, centre, colour, angle, defaultCentre});
  }
  // The unnamed float is dropped, so a change to it goes unnoticed by these tests.
  void AddXYMasterOverlay(int master, int x, int y, Pix32 colour, float angle, float, int centre) override {
    calls.push_back({master, x, y, centre, colour, angle});
  }
  std::vector<Call> calls;
};

std::vector<RecordingContainer::Call> Widgets(filtertest::HostedFilter& hosted) {
  std::vector<RecordingContainer::Call> calls;
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    RecordingContainer container(nullptr, shell);
    shell.RegisterGenericWidgets(nullptr, container);
    // The container lives no longer than this lambda, so its records are copied out before it is
    // destroyed.
    calls = container.calls;
  });
  return calls;
}

bool SameColour(Pix32 a, Pix32 b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST_F(ChannelBlurFrame, RegistersOneAmountControlPerChannel) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const Pix32 colours[] = {{{255, 230, 32, 32}}, {{255, 32, 192, 32}}, {{255, 32, 32, 230}}, {{255, 230, 230, 32}}};
  // Entry 0 of both tables belongs to "Red Horizontal": its handle must come with 15 degrees.
  const float angles[] = {15.0f, -15.0f, 45.0f, -45.0f};

  std::vector<RecordingContainer::Call> linked = Widgets(hosted);
  ASSERT_EQ(linked.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(linked[i].master, -2);  // the single-value form
    EXPECT_EQ(uint32_t(linked[i].x), kHorizontals[i]);
    EXPECT_EQ(linked[i].centre, -1);
    EXPECT_EQ(linked[i].defaultCentre.x, 0.5f);
    EXPECT_EQ(linked[i].defaultCentre.y, 0.5f);
    EXPECT_TRUE(SameColour(linked[i].colour, colours[i]));
    EXPECT_EQ(linked[i].angle, angles[i]);
  }

  // Widgets queries the filter afresh on each call, so clearing the box is enough to turn four
  // single handles into four horizontal and vertical pairs.
  hosted.SetCheckbox(kLinkVerticalID, false);
  std::vector<RecordingContainer::Call> pairs = Widgets(hosted);
  ASSERT_EQ(pairs.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pairs[i].master, -1);
    EXPECT_EQ(uint32_t(pairs[i].x), kHorizontals[i]);
    EXPECT_EQ(uint32_t(pairs[i].y), kVerticals[i]);
    EXPECT_EQ(pairs[i].centre, -1);
    EXPECT_TRUE(SameColour(pairs[i].colour, colours[i]));
    EXPECT_EQ(pairs[i].angle, angles[i]);
  }

  // With this checkbox off the filter must register nothing at all, though the unlinked state set
  // above still holds.
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(Widgets(hosted).empty());
  hosted.Finish();
}

// The filter renders through the road with its own renderer: blurring red alone leaves green,
// blue and alpha exactly as the source has them, and all amounts below 0.01 copy the source.
TEST_F(ChannelBlurFrame, RendersTheChannelsItIsAskedTo) {
  constexpr int kW = 20, kH = 12;
  testhost::LayerSource picture;
  picture.mWidth = kW;
  picture.mHeight = kH;
  picture.mPixel = [](int32_t, int32_t x, int32_t y) {
    // Red steps by 7 modulo 5 from column to column, so horizontal neighbours differ: in row 0 it
    // runs 0, 0.5, 1, 0.25. A blur of red therefore has something to change. The first three
    // columns are half transparent, which lets a stray premultiply show.
    return PF_PixelFloat{x < 3 ? 0.5f : 1.0f, (x * 7 + y * 3) % 5 * 0.25f, float(y) / kH, float(x) / kW};
  };
  auto render = [&](double redAmount, double greenAmount, bool premultiply) {
    filtertest::HostedFilter hosted(kFilterID);
    hosted.BindSource(picture);
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    // Item 0 is the first blur type, not the default, which is the third.
    hosted.SetPopup(kBlurTypeID, 0);
    hosted.SetCheckbox(kPremultiplyAlphaID, premultiply);
    hosted.SetSlider(kRedHorizontalID, redAmount);
    hosted.SetSlider(kGreenHorizontalID, greenAmount);
    testhost::OwnedWorld out;
    EXPECT_EQ(hosted.Render(out), 0);
    std::vector<Pix> pixels;
    const PF_LayerDef& w = out.World();
    for (int y = 0; y < w.height; ++y) {
      // Rows are rowbytes apart, which may exceed the width in pixels, so the step is taken in
      // bytes. The cast comes before the product to keep it out of int arithmetic.
      const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
      pixels.insert(pixels.end(), row, row + w.width);
    }
    out.Release();
    hosted.Finish();
    return pixels;
  };
  // Amounts below 0.01 copy the source, whatever "Premultiply Alpha" says.
  const std::vector<Pix> copy = render(0.0, 0.0, false);
  const std::vector<Pix> premultipliedCopy = render(0.005, 0.009, true);
  ASSERT_EQ(copy.size(), size_t(kW * kH));
  // Comparing bytes leaves no room for rounding: a multiply and divide by alpha in the second
  // render could show in the half-transparent columns.
  EXPECT_EQ(std::memcmp(copy.data(), premultipliedCopy.data(), copy.size() * sizeof(Pix)), 0);
  const std::vector<Pix> red = render(4.0, 0.0, false);
  ASSERT_EQ(red.size(), copy.size());
  bool redChanged = false;
  for (size_t i = 0; i < red.size(); ++i) {
    ASSERT_EQ(red[i].alpha, copy[i].alpha) << i;
    ASSERT_EQ(red[i].green, copy[i].green) << i;
    ASSERT_EQ(red[i].blue, copy[i].blue) << i;
    // One differing pixel is enough; flat areas may keep their red.
    redChanged = redChanged || red[i].red != copy[i].red;
  }
  EXPECT_TRUE(redChanged);
}

}  // namespace
