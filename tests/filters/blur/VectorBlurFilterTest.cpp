// "KRV Vector Blur" as the host sees it: its 133 rows, the identifiers projects store, the
// supervision of its controls, and its render road (the map layer, the chooser acting only
// through length and direction, the apply-mode composite), in each depth.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ChannelBlurRows.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/vectorblur/VectorBlurFilter.h"
#include "image/BuildPixel.h"
#include "pixelops/blend/ApplyPixelLine.h"
#include "pixelops/blend/StdRand.h"
#include "reactor/ReactorParamIds.h"
#include "reactor/ReactorRows.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

using namespace VectorBlurFilterNS;

namespace {

class VectorBlurFilterTest : public filtertest::FilterHostTest {};

std::string Text(const char* s) { return s != nullptr ? s : ""; }

TEST_F(VectorBlurFilterTest, TheTableHoldsItsRowsInOrder) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 133u);
  EXPECT_EQ(Text(table[1].mName), "KRV Vector Blur");
  const std::vector<channelblurtest::DocumentedRow> channel = channelblurtest::DocumentedRows();
  // Nine shared rows are kept here. With the 15 own rows they fill 0 to 23, and the 67 tracker and
  // chooser rows complete the 91 before the reactor group.
  std::vector<channelblurtest::DocumentedRow> want(channel.begin(), channel.begin() + 9);
  const std::vector<channelblurtest::DocumentedRow> own = {
      {0x8F0010, "Vector Type", 0x20, 7,
       "Natural|Constant Length|Perpendicular|Direction Center|Direction Fading|Natural with Offset|"
       "Constant with Offset"},
      {0x8F0011, "Angular Offset", 0x20, 0},
      {0x8F0015, "Texture", 0x20, 1},
      {0x8F002E, "Ignore Edge Pixels", 0x20, 0},
      {0x8F000F, "Blur length", 0x20, 1},
      {0x8F0012, "Vector Map Layer", 0x20, 0},
      {0x8F0013, "Base Map on", 0x20, 8, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation"},
      {0x8F0014, "Map Softness", 0x20, 2},
      {0x840027, "Apply Mode", 0x20, 27,
       "Normal|Lighten|Darken|Multiply|Screen|Difference|Lighter|Darker|Scale Multiply|Scale Screen|"
       "Difference X 2|Difference X 4|Add|Subtract|Overlay|Soft Light|Hard Light|Hue|Saturation|Color|Lightness|"
       "Boost Expo 1|Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix"},
      {0x840028, "Apply Mix", 0x20, 1},
      {0x74, "Mix with Original", 0x20, 1},
      {0x840014, "Apply PixelChooser", 0x20, 0},
      {0x8F0017, "Scale Length", 0x20, 2},
      {0x8F0016, "Angular Shift", 0x20, 0},
      {0x840015, "", 0x20, 0},
  };
  want.insert(want.end(), own.begin(), own.end());
  // The tracker's rows, then the chooser's without its "Apply PixelChooser" popup.
  for (size_t k = 21; k < channel.size(); ++k)
    if (channel[k].id != 0x610022) want.push_back(channel[k]);
  ASSERT_EQ(want.size(), 91u);
  // Row 1 still carries the channel blur's name in the wanted list; its own name was checked
  // above, so the comparison starts at 2.
  for (size_t i = 2; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(uint32_t(table[i].mParamID), want[i].id);
    EXPECT_EQ(Text(table[i].mName), want[i].name);
    EXPECT_EQ(table[i].mFlags, want[i].flags);
    if (i >= 8 && i < 24) EXPECT_EQ(table[i].mNumber, want[i].number);
    if (want[i].items != nullptr) EXPECT_EQ(Text(table[i].mText), want[i].items);
  }
  // Row 14 is 9 shared rows plus the sixth own one, "Vector Map Layer".
  EXPECT_EQ(table[14].mHasDefault, 1);
  EXPECT_EQ(int32_t(table[14].mDefault), -1) << "the map layer defaults to the effect's own layer";
  // The one-slot Beat Reactor group ends the table; its popup names "Blur length".
  const std::vector<AEParamInfo> reactor = GEN2::MakeAudioReactorRows(1, GEN2::ReactorApplyItems({"Blur Length"}));
  ASSERT_EQ(reactor.size(), size_t(GEN2::kReactorRowsOneSlot));
  for (size_t k = 0; k < reactor.size(); ++k) {
    SCOPED_TRACE(91 + k);
    // The group is compared with what the shared builder makes for one slot, so a change there
    // reaches both sides and does not break this test.
    EXPECT_EQ(table[91 + k].mParamID, reactor[k].mParamID);
    EXPECT_EQ(Text(table[91 + k].mText), Text(reactor[k].mText));
  }
  // Exactly one popup is expected. Without the count, a table holding no such row would pass the
  // loop unnoticed.
  int applyPopups = 0;
  for (const AEParamInfo& row : table.subspan(91)) {
    if (row.mParamID == GEN2::kBRApplyParameter) {
      EXPECT_EQ(Text(row.mText), "Unused|Blur Length");
      ++applyPopups;
    }
  }
  EXPECT_EQ(applyPopups, 1);
  // The position in this array matches the item of the popup: 1 is "Blur Length" in both, and 0
  // belongs to "Unused". The two have to be changed together.
  EXPECT_EQ(std::size(s_ReactiveParamArray), 2u);
  EXPECT_EQ(s_ReactiveParamArray[1], 0x8F000Fu);
}

TEST_F(VectorBlurFilterTest, IsRegisteredWithItsCallbacksAndStoresEarlierIdentifiers) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  // The registry hands over a new object which the caller owns, hence the delete below.
  FilterCallbacks* callbacks = AERegistry::BuildCallbacks(kFilterID);
  EXPECT_NE(callbacks, nullptr);
  delete callbacks;
  // Controls 9 to 16 as earlier versions stored them; the rest under their identifiers.
  const uint32_t controls[] = {kVectorTypeID, kAngularOffsetID, kTextureID,  kIgnoreEdgePixelsID,
                               kBlurLengthID, kVectorMapLayerID, kBaseMapOnID, kMapSoftnessID};
  // Paired by position with the controls above: "Ignore Edge Pixels" is stored as 9 and "Blur
  // length" as 6. These numbers sit in saved projects and must not be renumbered to follow the
  // order on screen.
  const uint32_t stored[] = {1, 2, 5, 9, 6, 3, 4, 7};
  for (size_t i = 0; i < std::size(controls); ++i) EXPECT_EQ(hosted.StoredID(controls[i]), stored[i]) << i;
  for (uint32_t id : {kApplyModeID, kApplyMixID, uint32_t(0x74), kScaleLengthID, kAngularShiftID})
    EXPECT_EQ(hosted.StoredID(id), id);
  const PF_ParamDef length = hosted.Declared(kBlurLengthID);
  // Slider fields are 16.16 fixed point, so whole numbers are shifted by 16. The length may be
  // negative, down to -500.
  EXPECT_EQ(length.u.fd.valid_min, -500 << 16);
  EXPECT_EQ(length.u.fd.slider_max, 100 << 16);
  EXPECT_EQ(length.u.fd.dephault, 20 << 16);
  EXPECT_EQ(hosted.Declared(kVectorTypeID).u.pd.dephault, 5);  // 1-based: "Direction Fading"
  EXPECT_EQ(hosted.Declared(kBaseMapOnID).u.pd.dephault, 5);   // "Luminance"
  // New instances check "Ignore Edge Pixels"; projects saved before it read it unchecked.
  const PF_ParamDef ignore = hosted.Declared(kIgnoreEdgePixelsID);
  EXPECT_NE(ignore.flags & PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS, 0);
  EXPECT_EQ(ignore.u.bd.dephault, 1);
  EXPECT_EQ(ignore.u.bd.value, 0);
  hosted.Finish();
}

TEST_F(VectorBlurFilterTest, FinalCutWidensTheLengthAndSoftnessSliders) {
  filtertest::HostedFilter hosted(kFilterID, testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The length slider reaches equally far to both sides of 0 in this host.
  EXPECT_EQ(hosted.Declared(kBlurLengthID).u.fd.slider_min, -300 << 16);
  EXPECT_EQ(hosted.Declared(kBlurLengthID).u.fd.slider_max, 300 << 16);
  EXPECT_EQ(hosted.Declared(kMapSoftnessID).u.fd.slider_max, 100 << 16);
  // The softness slider shows 0 to 100 at most, but the valid range goes on to 1000.
  EXPECT_EQ(hosted.Declared(kMapSoftnessID).u.fd.valid_max, 1000 << 16);
  hosted.Finish();
}

// Sets the item first and then reports the change, so that the supervision reads the new value.
// The render tests call SetPopup alone, as they look at pixels and not at the state of the
// controls. Items count from 0.
void ChangePopup(filtertest::HostedFilter& hosted, uint32_t id, int item) {
  hosted.SetPopup(id, item);
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(id)), 0);
}

TEST_F(VectorBlurFilterTest, SupervisionFollowsTheModeTheTypeAndTheChooser) {
  filtertest::HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The order goes through the greyed state and back: Multiply enables the mix, "Normal" (0) greys
  // it, and the last of the 27 items, 26, must enable it again.
  for (int mode : {3, 0, 26}) {
    ChangePopup(hosted, kApplyModeID, mode);
    EXPECT_EQ(hosted.Enabled(kApplyMixID), mode != 0) << mode;
    EXPECT_STREQ(hosted.Declared(kApplyMixID).name, "Apply Mix");
  }
  struct TypeCase {
    int type;
    bool offset;
    const char* texture;
  };
  // The two direction types, 3 and 4, turn the texture control into "Increase Texture"; for the
  // other types tried it reads "Decrease Texture". The angular offset is grey for "Natural" and
  // "Perpendicular". The list mixes the types so that both changes are seen going each way.
  for (const TypeCase& c : {TypeCase{0, false, "Decrease Texture"}, TypeCase{3, true, "Increase Texture"},
                            TypeCase{4, true, "Increase Texture"}, TypeCase{2, false, "Decrease Texture"},
                            TypeCase{6, true, "Decrease Texture"}}) {
    ChangePopup(hosted, kVectorTypeID, c.type);
    EXPECT_EQ(hosted.Enabled(kAngularOffsetID), c.offset) << c.type;
    EXPECT_STREQ(hosted.Declared(kTextureID).name, c.texture) << c.type;
    EXPECT_TRUE(hosted.Enabled(kTextureID));
  }
  // View 0 switches the chooser off, which greys its group together with the filter's two
  // modulation sliders. It stands between two active views, so the return is tested as well.
  for (int view : {1, 0, 2}) {
    ChangePopup(hosted, pixelchooser::kViewModeID, view);
    for (uint32_t id : {kChooserGroupStartID, kScaleLengthID, kAngularShiftID})
      EXPECT_EQ(hosted.Enabled(id), view != 0) << view << " " << id;
  }
  hosted.Finish();
}

// The render road through the test host on an opaque picture.
constexpr int kW = 32, kH = 20;

// The flat variant is one grey all over and serves as a map without slope. The other has a
// different pattern in each colour: a slanted sine in red, a vertical ramp in green and seven
// steps in blue, where (1, 1) gives 8 % 7 = 1, so 1/6.
testhost::LayerSource Picture(bool flat = false) {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [flat](int32_t, int32_t x, int32_t y) {
    if (flat) return PF_PixelFloat{1.0f, 0.25f, 0.25f, 0.25f};
    return PF_PixelFloat{1.0f, float(0.5 + 0.45 * std::sin(x * 0.6 + y * 0.2)), float(y) / (kH - 1),
                         float((x * 5 + y * 3) % 7) / 6.0f};
  };
  return layer;
}

// Pixels are kept in the build's own levels, not as fractions of white, so the thresholds in the
// tests are multiplied by kBuildWhiteLevel.
std::vector<Pix> Pixels(const testhost::OwnedWorld& out) {
  std::vector<Pix> pixels;
  const PF_LayerDef& w = out.World();
  for (int y = 0; y < w.height; ++y) {
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    pixels.insert(pixels.end(), row, row + w.width);
  }
  return pixels;
}

// Returns the largest difference found in a single channel, so 0 means equal pictures. The
// channels are widened to double first, because a difference of unsigned levels could wrap. b must
// hold at least as many pixels as a.
double Distance(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  double d = 0;
  for (size_t i = 0; i < a.size(); ++i)
    d = std::max({d, std::fabs(double(a[i].alpha) - double(b[i].alpha)), std::fabs(double(a[i].red) - double(b[i].red)),
                  std::fabs(double(a[i].green) - double(b[i].green)), std::fabs(double(a[i].blue) - double(b[i].blue))});
  return d;
}

// One setting of a render. The popup flag chooses how the value is handed over, and an item number
// given without it would be set as a slider value.
struct Knob {
  uint32_t id;
  double value;
  bool popup = false;
};

// Renders the picture in a new host. Controls not named in knobs keep their defaults, among them
// "Blur length" 20 and "Direction Fading", so a test that needs another type has to say so.
std::vector<Pix> RenderWith(const std::vector<Knob>& knobs, const testhost::LayerSource* mapLayer = nullptr) {
  filtertest::HostedFilter hosted(kFilterID);
  hosted.BindSource(Picture());
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  // Without a layer given here the map control stays at its default, the effect's own layer.
  if (mapLayer != nullptr)
    hosted.effect.Params().BindLayer(hosted.IndexOf(kVectorMapLayerID), std::make_shared<testhost::LayerSource>(*mapLayer));
  for (const Knob& k : knobs) {
    if (k.popup) hosted.SetPopup(k.id, int(k.value));
    else hosted.SetSlider(k.id, k.value);
  }
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.Render(out), 0);
  std::vector<Pix> pixels = Pixels(out);
  out.Release();
  hosted.Finish();
  return pixels;
}

TEST_F(VectorBlurFilterTest, MultiplyAtFullMixIsTheBlendOfTheBlurOverTheSource) {
  // Length 0 leaves the picture unblurred, so this is the source after the same trip through the
  // host as the other renders.
  const std::vector<Pix> source = RenderWith({{kBlurLengthID, 0.0}});
  const std::vector<Pix> blurred = RenderWith({{kVectorTypeID, 1, true}, {kTextureID, 0.0}, {kBlurLengthID, 4.0}});
  const std::vector<Pix> multiplied =
      RenderWith({{kVectorTypeID, 1, true}, {kTextureID, 0.0}, {kBlurLengthID, 4.0}, {kApplyModeID, 3, true}, {kApplyMixID, 100.0}});
  // The blur has to move some channel by over 1 % of white, or the blend would be tested on two
  // equal pictures.
  ASSERT_GT(Distance(source, blurred), 0.01 * kBuildWhiteLevel);
  std::vector<Pix> want(source.size());
  StdRand rand;
  // The expected picture is blended line by line with the same pixel routine the library offers,
  // the source as its first input and the blur as its second.
  for (int y = 0; y < kH; ++y)
    ApplyPixelLineTo(&source[size_t(y * kW)], &blurred[size_t(y * kW)], &want[size_t(y * kW)], kW, kApplyMultiply, rand);
  // Where the blur stays opaque the composite is the mode's own result; near the border the
  // blur reads transparent outside and is laid over the source as well.
  std::vector<Pix> got, expected;
  for (size_t i = 0; i < want.size(); ++i) {
    // Pixels where the blur lost opacity are left out of both lists, which keeps them aligned.
    if (double(blurred[i].alpha) < double(kBuildWhiteLevel)) continue;
    got.push_back(multiplied[i]);
    expected.push_back(want[i]);
  }
  // Over a third of the 640 pixels must remain, at least 214, so that the comparison cannot pass
  // on a nearly empty list.
  ASSERT_GT(got.size(), want.size() / 3);
  EXPECT_LE(Distance(got, expected), BuildTraits::kIsInteger ? 1.0 : 1e-5);
}

TEST_F(VectorBlurFilterTest, TheMapComesFromTheChosenLayerElseFromTheSource) {
  const std::vector<Pix> source = RenderWith({{kBlurLengthID, 0.0}});
  // A flat layer has no slope: "Natural" keeps the picture.
  const testhost::LayerSource flat = Picture(true);
  const std::vector<Pix> fromFlat = RenderWith({{kVectorTypeID, 0, true}, {kTextureID, 0.0}}, &flat);
  // Equality is exact: where the map has no slope, not even rounding may touch the picture. The
  // length is still the default 20, so only the map can be holding the blur back.
  EXPECT_EQ(Distance(fromFlat, source), 0.0);
  // Without a layer the picture's own luminance steers the blur.
  const std::vector<Pix> fromSource = RenderWith({{kVectorTypeID, 0, true}, {kTextureID, 0.0}});
  EXPECT_GT(Distance(fromSource, source), 0.01 * kBuildWhiteLevel);
}

TEST_F(VectorBlurFilterTest, TheChooserActsOnlyThroughLengthAndDirection) {
  const std::vector<Knob> base = {{kVectorTypeID, 3, true}, {kMapSoftnessID, 2.0}};
  const std::vector<Pix> plain = RenderWith(base);
  // A rectangle chosen in the middle, with neither modulation: the render stays as it was,
  // and the weights never take part in the final mix.
  std::vector<Knob> chosen = base;
  chosen.push_back({pixelchooser::kViewModeID, 1, true});
  chosen.push_back({pixelchooser::kShapeID, 1, true});
  chosen.push_back({kScaleLengthID, 0.0});
  chosen.push_back({kAngularShiftID, 0.0});
  // No tolerance is given, since with both modulations at 0 the weights must not enter the
  // calculation at all.
  EXPECT_EQ(Distance(RenderWith(chosen), plain), 0.0);
  // "Scale Length" 100 keeps the source where the chooser's weight is 0.
  const std::vector<Pix> source = RenderWith({{kBlurLengthID, 0.0}});
  // Index 4 is the "Scale Length" knob: two entries come from base, then the view and the shape.
  // Adding a knob ahead of it would change another setting here.
  chosen[4].value = 100.0;
  const std::vector<Pix> scaled = RenderWith(chosen);
  // The first kW pixels are the top row, where the weight is 0 and the length scales down to
  // nothing.
  EXPECT_EQ(Distance(std::vector<Pix>(scaled.begin(), scaled.begin() + kW),
                     std::vector<Pix>(source.begin(), source.begin() + kW)),
            0.0)
      << "the top row lies outside the rectangle";
  // Inside the rectangle the blur must still act; otherwise a filter that only copied would pass
  // the check above.
  EXPECT_GT(Distance(scaled, source), 0.0);
}


// A sound layer whose left channel holds a 440 Hz sine.
testhost::LayerSource SoundLayer() {
  testhost::LayerSource layer = testhost::SolidLayer(8, 8, {1, 1, 1, 1});
  layer.mAudioChannels = 2;
  // t is in seconds and the amplitude is 0.5. The right channel is silent.
  layer.mAudio = [](double t, int channel) {
    return channel == 0 ? float(0.5 * std::sin(2.0 * M_PI * 440.0 * t)) : 0.0f;
  };
  return layer;
}

// With "Blur length" 0 the render copies the source; the Beat Reactor driving its one slot
// into "Blur length" makes it blur.
TEST_F(VectorBlurFilterTest, TheBeatReactorDrivesTheBlurLength) {
  // Indexed by the reactor switch: 0 holds the render with it off, 1 the one with it on. The sound
  // layer and the chosen item are the same in both, so the switch alone can account for a
  // difference.
  std::vector<Pix> renders[2];
  for (bool reactor : {false, true}) {
    filtertest::HostedFilter hosted(kFilterID, testhost::HostProfile::AfterEffects(13, 2));
    hosted.BindSource(Picture());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.effect.Params().BindLayer(hosted.IndexOf(GEN2::kBRHostSoundLayer),
                                     std::make_shared<testhost::LayerSource>(SoundLayer()));
    // The slider stays at 0 in both runs, so whatever length the second one blurs with comes from
    // the reactor.
    hosted.SetSlider(kBlurLengthID, 0.0);
    hosted.SetPopup(kVectorTypeID, kDirectionCenter);
    hosted.SetCheckbox(GEN2::kBREnable, reactor);
    hosted.SetPopup(GEN2::kBRApplyParameter, 1);  // "Blur Length"
    testhost::OwnedWorld out;
    ASSERT_EQ(hosted.dispatcher.Render(2400, &out), 0);
    renders[reactor] = Pixels(out);
    out.Release();
    hosted.Finish();
  }
  const std::vector<Pix> source = RenderWith({{kBlurLengthID, 0.0}});
  // The sound layer and the "Blur Length" item alone must have no effect while the reactor is off.
  EXPECT_EQ(Distance(renders[0], source), 0.0);
  EXPECT_GT(Distance(renders[1], source), 0.01 * kBuildWhiteLevel);
}


// The identifier-to-index map outlives the call that filled it at the first render.
TEST_F(VectorBlurFilterTest, ARenderFillsTheIdentifierToIndexMapOnce) {
  filtertest::HostedFilter hosted(kFilterID);
  hosted.BindSource(Picture());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  testhost::OwnedWorld out;
  ASSERT_EQ(hosted.Render(out), 0);
  out.Release();
  // The map belongs to the class and not to an instance, so it can be read here after the render
  // has returned.
  const std::map<uint32_t, long>& map = VectorBlurFilter::ParamIDToHostIDMap();
  for (uint32_t id : {kBlurLengthID, kVectorMapLayerID, kScaleLengthID}) {
    // The entry is asserted first because at() throws on a missing key, which would end the test
    // without naming the control.
    ASSERT_EQ(map.count(id), 1u) << id;
    EXPECT_EQ(map.at(id), hosted.IndexOf(id)) << id;
  }
  hosted.Finish();
}


// Records the one-parameter masters a filter registers.
class RecordingContainer : public ContainerOverlay {
 public:
  struct Call {
    int param;
    Pix32 colour;
    float angle;
    int centre;
    Vector2 defaultCentre;
  };
  using ContainerOverlay::ContainerOverlay;
  // Only notes the arguments and does not pass them on to the base class, so no overlay is created
  // while the test listens.
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2 defaultCentre) override {
    calls.push_back({param, colour, angle, centre, defaultCentre});
  }
  std::vector<Call> calls;
};

TEST_F(VectorBlurFilterTest, OverlaysDriveTheLengthAndTheSoftness) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  auto widgets = [&hosted] {
    std::vector<RecordingContainer::Call> calls;
    // The shell is reached inside the call, and the container lives no longer than the callback,
    // so the recorded calls are copied out. Each use builds a new container, which keeps the
    // second reading free of entries from the first.
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      RecordingContainer container(nullptr, shell);
      shell.RegisterGenericWidgets(nullptr, container);
      calls = container.calls;
    });
    return calls;
  };
  const std::vector<RecordingContainer::Call> calls = widgets();
  // The size is asserted before indexing. The order counts too: the length comes first, the
  // softness second.
  ASSERT_EQ(calls.size(), 2u);
  const uint32_t params[] = {kBlurLengthID, kMapSoftnessID};
  const Pix32 colours[] = {kOverlayColorRed, kOverlayColorBlue};
  const float angles[] = {15.0f, -15.0f};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(uint32_t(calls[i].param), params[i]);
    EXPECT_EQ(calls[i].colour.blue, colours[i].blue);
    EXPECT_EQ(calls[i].colour.red, colours[i].red);
    EXPECT_EQ(calls[i].angle, angles[i]);
    // No control supplies the centre, as -1 shows, so the overlay sits at the default, the middle
    // of the picture.
    EXPECT_EQ(calls[i].centre, -1);
    EXPECT_EQ(calls[i].defaultCentre.x, 0.5f);
    EXPECT_EQ(calls[i].defaultCentre.y, 0.5f);
  }
  // With "Show Overlay Controls" off the filter must register nothing, rather than register
  // overlays that stay hidden.
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(widgets().empty());
  hosted.Finish();
}

}  // namespace
