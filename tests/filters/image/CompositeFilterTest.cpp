// "KRV Composite" through the test host: its table, the identifiers projects store, its
// answers and handle, the greying of "Transfer Alpha", and each transfer mode's render of a
// soft "Mix Layer" over a soft source against the layered composite of the menu's block,
// with the mix back, damaged values and the worker count.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/image/composite/CompositeFilter.h"
#include "filters/image/composite/CompositeTransfer.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "pixelops/maputil/PixMapMix.h"
#include "pixelops/rgbmix/LayeredComposite.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

namespace {

using filtertest::HostedFilter;
using lighttest::RenderFilter;
using namespace KRVCompositeFilterNS;

constexpr uint32_t kMixID = 0x74, kShowOverlayID = 0x84002E;
constexpr int kW = 24, kH = 16;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Adds nothing to the host fixture; it gives the tests their own suite name and a newly built
// fixture for each.
class CompositeFilterTest : public filtertest::FilterHostTest {};

// The menu as its table gives it: blend mode, and whether the composite's own alpha is kept.
struct MenuRow {
  // Cast to PixelApplyMode by MenuBlock. Items 0 and 1 share mode 0 and differ by which opacity is
  // set.
  int mode;
  // Where true, the "Transfer Alpha" setting has no say in the block and the control is greyed.
  bool fixedAlpha;
};
// Indexed by the item counted from 0; the popup's stored value is one higher.
constexpr MenuRow kMenu[35] = {{0, false},  {0, false},  {35, true},  {12, false}, {3, false},  {4, false},
                               {14, false}, {15, false}, {16, false}, {2, false},  {1, false},  {5, false},
                               {17, false}, {18, false}, {19, false}, {20, false}, {37, true},  {38, true},
                               {39, true},  {40, true},  {42, true},  {41, true},  {6, false},  {7, false},
                               {8, false},  {9, false},  {10, false}, {11, false}, {13, false}, {29, false},
                               {30, false}, {31, false}, {32, false}, {33, false}, {34, false}};

// Builds the expected block from a menu row. Opacity is a fraction from 0 to 1, not the slider's 0
// .. 255.
LayeredCompositeDataBlock MenuBlock(int item, double opacity, bool transferAlpha) {
  LayeredCompositeDataBlock block;
  // Gives the fields not named below their values; it has to run first, as the assignments after
  // it override its mode, opacities and alpha rule.
  block.InitForKrvIceModes(KrvIceApplyMode(0), 100.0f, kLayeredAlphaComposite);
  block.composite.firstMode = PixelApplyMode(kMenu[item].mode);
  // Full opacity is 256 in the block, so slider value 128 becomes 256 x 128 / 255, about 128.5.
  // Item 0 puts this on the opacity behind and leaves the one in front at 0.
  block.layerOpacity = item == 0 ? 0.0f : float(256.0 * opacity);
  block.behindOpacity = item == 0 ? float(256.0 * opacity) : 0.0f;
  // The row's own rule is tested first, so a fixed alpha wins whatever transferAlpha says.
  block.alphaMode = kMenu[item].fixedAlpha ? kLayeredAlphaDissolve
                    : transferAlpha        ? kLayeredAlphaComposite
                                           : kLayeredAlphaSource;
  return block;
}

// A repeatable test layer whose pixels depend on position and seed. Two seeds give two different
// pictures of the same size, so swapping source and layer shows in the result.
testhost::LayerSource Soft(int seed) {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [seed](int32_t, int32_t x, int32_t y) {
    const int k = x * 7 + y * 13 + seed;
    // Alpha runs from 0.15 to 1 and never reaches 0, so each pixel's colour keeps some weight. The
    // channels follow in the order alpha, red, green, blue, all within 0 .. 1.
    return PF_PixelFloat{0.15f + 0.85f * float((k * 5) % 11) / 10.0f, float((k * 3) % 17) / 16.0f,
                         float(x) / float(kW - 1), float((y * 5 + seed) % kH) / float(kH - 1)};
  };
  return layer;
}

// Copies row by row; pixels must hold at least w x h entries. PixelsOf reads back in the same
// order, so the two undo each other.
PixWorld WorldOf(const std::vector<Pix>& pixels, int w, int h) {
  PixWorld world(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) world.Line(y).pixels[x] = pixels[size_t(y * w + x)];
  return world;
}

// Walks the world through Line, so any padding between rows stays out of the list and it can be
// compared with a render index by index.
std::vector<Pix> PixelsOf(const PixWorld& world) {
  std::vector<Pix> pixels;
  for (int y = 0; y < world.GetHeight(); ++y)
    for (int x = 0; x < world.GetWidth(); ++x) pixels.push_back(world.Line(y).pixels[x]);
  return pixels;
}

// Wraps a setting so that the "Mix Layer" is bound before it runs. Both arguments are captured by
// value because the returned setting is called later, once the render has its host.
lighttest::Setting WithLayer(const testhost::LayerSource& layer, const lighttest::Setting& then) {
  return [layer, then](HostedFilter& h) {
    // The host receives a shared copy of its own, so one layer can serve many renders.
    h.effect.Params().BindLayer(h.IndexOf(kMixLayerID), std::make_shared<testhost::LayerSource>(layer));
    then(h);
  };
}

// Sets the four other controls in their own units: item from 0, opacity 0 .. 255, mix in percent.
// The defaults leave the effect unmixed.
lighttest::Setting Transfer(int item, double opacity, bool transferAlpha = true, double mix = 0) {
  return [=](HostedFilter& h) {
    h.SetPopup(kTransferModeID, item);
    h.SetSlider(kOpacityID, opacity);
    h.SetCheckbox(kTransferAlphaID, transferAlpha);
    h.SetSlider(kMixID, mix);
  };
}

TEST_F(CompositeFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // Stops here on a wrong length, as the rows up to index 80 are read below.
  ASSERT_EQ(table.size(), 81u);
  EXPECT_STREQ(table[1].mName, "KRV Composite");
  EXPECT_EQ(table[2].mParamID, 0x9B0005u);
  EXPECT_EQ(table[7].mParamID, 0x9B0006u);
  EXPECT_EQ(table[8].mParamID, kShowOverlayID);
  EXPECT_EQ(table[8].mFlags, 0x02);
  const stylizetest::OwnRowExpectation own[] = {{kMixLayerID, "Mix Layer", 0, nullptr},
                                                {kOpacityID, "Opacity", 1, nullptr},
                                                {kTransferModeID, "Transfer Mode", 35, kTransferModeItems},
                                                {kTransferAlphaID, "Transfer Alpha", 2, ""},
                                                {kMixID, "Mix with Original", 1, nullptr}};
  for (size_t i = 0; i < 5; ++i) {
    // The filter's own controls take rows 9 to 13, between the overlay checkbox at 8 and id
    // 0x400828 at 14. An inserted row would shift them and fail here.
    const AEParamInfo& row = table[9 + i];
    SCOPED_TRACE(own[i].name);
    EXPECT_EQ(row.mParamID, own[i].id);
    EXPECT_STREQ(row.mName, own[i].name);
    EXPECT_EQ(row.mNumber, own[i].number);
    EXPECT_EQ(row.mFlags, 0x20);
    // A null items entry leaves the row's text unchecked, as for the layer and the two sliders.
    if (own[i].items != nullptr) EXPECT_EQ(stylizetest::Text(row.mText), own[i].items);
  }
  EXPECT_EQ(table[9].mHasDefault, 1);
  EXPECT_EQ(table[9].mDefault, 0xFFFFFFFFu);
  EXPECT_EQ(table[14].mParamID, 0x400828u);
  EXPECT_EQ(table[50].mParamID, 0x400829u);
  EXPECT_EQ(table[51].mParamID, 0x610021u);
  EXPECT_EQ(table[80].mParamID, 0x61001Cu);
}

TEST_F(CompositeFilterTest, StorageAnswersAndHandle) {
  HostedFilter hosted(static_cast<uint32_t>(kFilterID));
  // The declared parameters and stored identifiers are read after setup, so a failure there ends
  // the test.
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  EXPECT_EQ(hosted.StoredID(1), 0x840013u);
  EXPECT_EQ(hosted.StoredID(kMixLayerID), kMixLayerID);
  // Opacity, mode and transfer alpha are stored as 1, 2 and 3 and not under their table ids, while
  // the layer and the mix keep theirs. Changing any of these would keep saved projects from
  // finding their values.
  EXPECT_EQ(hosted.StoredID(kOpacityID), 1u);
  EXPECT_EQ(hosted.StoredID(kTransferModeID), 2u);
  EXPECT_EQ(hosted.StoredID(kTransferAlphaID), 3u);
  EXPECT_EQ(hosted.StoredID(kMixID), kMixID);
  // The slider is 16.16 fixed point, so 255 is held as 255 x 65536 = 16711680, which is both the
  // limit and the default.
  EXPECT_EQ(hosted.Declared(kOpacityID).u.fd.valid_max, 255 * 65536);
  EXPECT_EQ(hosted.Declared(kOpacityID).u.fd.dephault, 255 * 65536);
  EXPECT_EQ(hosted.Declared(kTransferModeID).u.pd.num_choices, 35);
  // Popup values count from 1, so this default is item 0.
  EXPECT_EQ(hosted.Declared(kTransferModeID).u.pd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kTransferAlphaID).u.bd.dephault, 1);
  const auto calls = centredtest::Widgets(hosted);
  // One widget is drawn, for the opacity; the count is asserted before calls[0] is read.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].param, int(kOpacityID));
  EXPECT_EQ(calls[0].angle, 0.0f);
  EXPECT_EQ(calls[0].centre, -1);
  EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorRed));
  // Unticking the overlay checkbox must take the widget away again.
  hosted.SetCheckbox(kShowOverlayID, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());
  hosted.Finish();

  // Selects this filter's parameter description before a filter is built directly, without the
  // host in between.
  SetCurrentParamDesciption(unsigned(kFilterID), true, true);
  const CompositeFilter filter;
  EXPECT_EQ(filter.GetNumberOfParams(), 81);
  EXPECT_EQ(filter.GetMyOutFlags(), 0);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_STREQ(filter.GetFilterCategory(), "KRV Image");
}

TEST_F(CompositeFilterTest, TransferAlphaIsGreyedExactlyWhereTheCompositeMakesItsOwnAlpha) {
  HostedFilter hosted(static_cast<uint32_t>(kFilterID));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (int item = 0; item < 35; ++item) {
    // One hosted filter goes through all items in turn, so the control must also come back: item 2
    // greys it and item 3 enables it again.
    stylizetest::ChangePopup(hosted, kTransferModeID, item);
    EXPECT_EQ(hosted.Enabled(kTransferAlphaID), !kMenu[item].fixedAlpha) << item;
  }
  hosted.Finish();
}

TEST_F(CompositeFilterTest, EachItemIsTheLayeredCompositeOfItsMenuRow) {
  const testhost::LayerSource source = Soft(0), layer = Soft(5);
  // The expected composite starts from the source as the build's depth holds it, so both sides
  // share the same rounding and can be compared exactly.
  const PixWorld sourceWorld = WorldOf(lighttest::SourcePixels(source), kW, kH);
  const PixWorld layerWorld = WorldOf(lighttest::SourcePixels(layer), kW, kH);
  for (int item = 0; item < 35; ++item)
    for (double opacity : {255.0, 128.0})
      for (bool transferAlpha : {true, false}) {
        const std::vector<Pix> have =
            RenderFilter(uint32_t(kFilterID), WithLayer(layer, Transfer(item, opacity, transferAlpha)), 0, source).pixels;
        PixWorld want(kW, kH);
        // Composites the same two pictures directly, past the host and the filter; the slider's 0
        // .. 255 becomes the fraction MenuBlock takes.
        LayeredComposite(sourceWorld, layerWorld, want, MenuBlock(item, opacity / 255.0, transferAlpha)).Render(nullptr);
        EXPECT_TRUE(lighttest::Same(have, PixelsOf(want)))
            << "item " << item << " at " << opacity << ", transfer alpha " << transferAlpha;
      }
}

// Without a "Mix Layer" the layer is composited with itself: by default behind itself at full
// opacity.
TEST_F(CompositeFilterTest, WithoutAMixLayerTheSourceIsTheLayer) {
  const testhost::LayerSource source = Soft(3);
  const PixWorld sourceWorld = WorldOf(lighttest::SourcePixels(source), kW, kH);
  // Item 0 is rendered with no setting at all, so it also pins the defaults: opacity 255, transfer
  // alpha on and no mix.
  for (int item : {0, 4, 16}) {
    const std::vector<Pix> have =
        RenderFilter(uint32_t(kFilterID), item == 0 ? lighttest::Setting([](HostedFilter&) {}) : Transfer(item, 255.0), 0,
                     source).pixels;
    PixWorld want(kW, kH);
    // The source stands in both places, as source and as layer.
    LayeredComposite(sourceWorld, sourceWorld, want, MenuBlock(item, 1.0, true)).Render(nullptr);
    EXPECT_TRUE(lighttest::Same(have, PixelsOf(want))) << item;
  }
}

TEST_F(CompositeFilterTest, MixWithTheSource) {
  const testhost::LayerSource source = Soft(1), layer = Soft(9);
  const std::vector<Pix> sourcePixels = lighttest::SourcePixels(source);
  const uint32_t id = uint32_t(kFilterID);
  // 100 % gives the source (in float up to the rounding of colour x alpha / alpha).
  EXPECT_LE(centredtest::Largest(RenderFilter(id, WithLayer(layer, Transfer(5, 255.0, true, 100)), 0, source).pixels,
                                 sourcePixels),
            BuildTraits::kIsInteger ? 0.0 : 1e-6);
  // 37 % mixes alpha-aware: the effect's pixels mixed toward the source.
  const std::vector<Pix> effect = RenderFilter(id, WithLayer(layer, Transfer(5, 255.0)), 0, source).pixels;
  const std::vector<Pix> mixed = RenderFilter(id, WithLayer(layer, Transfer(5, 255.0, true, 37)), 0, source).pixels;
  // Starts as the effect's pixels; the mix below works on this world in place.
  const PixWorld want = WorldOf(effect, kW, kH);
  // The amount runs to 256, so 37 % is 94.72.
  MixPixMapsAlphaAware(WorldOf(sourcePixels, kW, kH), want, 37.0f / 100.0f * 256.0f);
  EXPECT_TRUE(lighttest::Same(mixed, PixelsOf(want)));
  // The chooser over a rectangle: inside the effect, outside the source, through the
  // alpha-aware mix.
  const std::vector<Pix> chosen =
      RenderFilter(id, WithLayer(layer, [](HostedFilter& h) {
        // The effect's settings go in first and the rectangle is chosen on top of them.
        Transfer(5, 255.0)(h);
        lighttest::ChooseRectangle(h);
      }), 0, source).pixels;
  int inside = 0, outside = 0;
  for (size_t i = 0; i < chosen.size(); ++i) {
    // A pixel counts when it equals one picture and differs from the other; where effect and
    // source agree it would prove nothing.
    inside += lighttest::Distance(chosen[i], effect[i]) == 0.0 && lighttest::Distance(chosen[i], sourcePixels[i]) != 0.0;
    outside += lighttest::Distance(chosen[i], sourcePixels[i]) == 0.0 && lighttest::Distance(chosen[i], effect[i]) != 0.0;
  }
  // The exact area is left open: it is enough that both sides of the rectangle occur.
  EXPECT_GT(inside, 0);
  EXPECT_GT(outside, 0);
}

// A value as a damaged project stores it, past what the host's controls would let through.
void SetStored(HostedFilter& h, uint32_t id, const std::function<void(PF_ParamDef&)>& change) {
  // Works on a copy of the current record, so the fields that change does not touch keep their
  // values.
  PF_ParamDef record = h.effect.Params().ValueAt(h.IndexOf(id), h.dispatcher.Time());
  change(record);
  h.effect.Params().SetRecord(h.IndexOf(id), record);
}

TEST_F(CompositeFilterTest, DamagedValuesRenderAsTheirLimits) {
  const testhost::LayerSource source = Soft(2), layer = Soft(7);
  const uint32_t id = uint32_t(kFilterID);
  // The damage is applied after the ordinary settings, so the stored value replaces the one the
  // control set.
  auto render = [&](int item, double opacity, const lighttest::Setting& damage = [](HostedFilter&) {}) {
    return RenderFilter(id, WithLayer(layer, [&](HostedFilter& h) {
      Transfer(item, opacity)(h);
      damage(h);
    }), 0, source);
  };
  const std::vector<Pix> full = render(4, 255).pixels, none = render(4, 0).pixels;
  // Full and no opacity must look different, or the comparisons with them below would pass for any
  // value.
  ASSERT_FALSE(lighttest::Same(full, none));
  auto opacity = [](double v) {
    // Converts to 16.16 fixed point, where 30000 becomes 1966080000 and still fits 32 bits; 32768
    // would not.
    return [v](HostedFilter& h) { SetStored(h, kOpacityID, [v](PF_ParamDef& r) { r.u.fd.value = PF_Fixed(v * 65536); }); };
  };
  EXPECT_TRUE(lighttest::Same(render(4, 255, opacity(1000)).pixels, full));
  EXPECT_TRUE(lighttest::Same(render(4, 255, opacity(30000)).pixels, full));
  EXPECT_TRUE(lighttest::Same(render(4, 255, opacity(-500)).pixels, none));
  // Items beyond the menu composite nothing: the source, mixed as usual.
  const std::vector<Pix> sourcePixels = lighttest::SourcePixels(source);
  // Steps of 22 go from 35, the first item past the menu, to exactly 255.
  for (int item = 35; item <= 255; item += 22) {
    const lighttest::Rendered r = render(4, 255, [item](HostedFilter& h) {
      // The record counts from 1, so item 35 is written as 36, one more than the 35 choices.
      SetStored(h, kTransferModeID, [item](PF_ParamDef& rec) { rec.u.pd.value = item + 1; });
    });
    EXPECT_EQ(r.err, 0);
    EXPECT_TRUE(lighttest::Same(r.pixels, sourcePixels)) << item;
  }
}

TEST_F(CompositeFilterTest, OneAndSixteenWorkersAgree) {
  const testhost::LayerSource source = Soft(4), layer = Soft(8);
  for (int item : {2, 5, 0, 33}) {
    std::vector<std::vector<Pix>> renders;
    for (unsigned workers : {1u, 16u}) {
      // The worker count is shared by the whole process, so it is put back to 0 straight after
      // each render.
      MPSetProcessorsForTesting(workers);
      renders.push_back(RenderFilter(uint32_t(kFilterID), WithLayer(layer, Transfer(item, 200.0)), 0, source).pixels);
      MPSetProcessorsForTesting(0);
    }
    // The pixels must not depend on how the rows are shared out, for the dissolve of item 2 as
    // much as for the plain blends.
    EXPECT_TRUE(lighttest::Same(renders[0], renders[1])) << item;
  }
}

}  // namespace
