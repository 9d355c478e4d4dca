// "KRV Zavo Zoder" through the test host: its table and storage, trails over frames rendered
// in order against a model of the blend, the restarts (first frame, time 0, another size,
// "Clear Buffer", a flatten), "Mix with Original" of the output only, a command without the
// instance's record, and a second instance holding a byte copy of the first's record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "TimeBlurHostSupport.h"
#include "filters/time/timeblend/TimeBlendParams.h"
#include "filters/time/timeblendfilter/TimeBlendFilter.h"
#include "params/ParamDescriptionSlots.h"

namespace {

using namespace timeblurtest;
using namespace TimeBlendFilterNS;
using namespace timefamily;

constexpr uint32_t kMixID = 0x74;

class ZavoZoderFilterTest : public filtertest::FilterHostTest {};

// Frame f (time f x 100): opaque, red f / 8 rising along the row, green falling.
testhost::LayerSource FrameLayer(int32_t w = kW, int32_t h = kH) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  layer.mPixel = [](int32_t t, int32_t x, int32_t) {
    const float f = float(t / 100);
    return PF_PixelFloat{1.0f, f / 8.0f, 1.0f - f / 8.0f, float(x % 4) / 4.0f};
  };
  return layer;
}

double RedOf(int32_t frame) { return double(frame) / 8.0; }

// The red of pixel (3, 3) in 0 ... 1 units.
double Red(const std::vector<Pix>& pixels) { return pixels[3 * kW + 3].red / kFull; }

struct Instance {
  explicit Instance(testhost::LayerSource layer = FrameLayer()) : hosted(kFilterID) {
    hosted.BindSource(layer);
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  }
  std::vector<Pix> Frame(int32_t frame, PF_Err* err = nullptr) {
    testhost::OwnedWorld out;
    const PF_Err e = hosted.dispatcher.Render(frame * 100, &out);
    if (err != nullptr) {
      *err = e;
    } else {
      EXPECT_EQ(e, 0) << frame;
    }
    std::vector<Pix> pixels = e == 0 ? colortest::PixelsOf(out) : std::vector<Pix>{};
    out.Release();
    return pixels;
  }
  HostedFilter hosted;
};

// Within what the integer builds' rounding of each blend adds up to over a few frames.
const double kSlack = kInteger ? 4.0 / kFull : 1e-6;

TEST_F(ZavoZoderFilterTest, TableStorageAndAnswers) {
  const stylizetest::OwnRowExpectation own[] = {
      {kBufferTransferID, "Buffer Transfer", 3, "Blend With Original|Composite Under Original|Composite Over Original"},
      {kBufferOpacityID, "Buffer Opacity", 1, nullptr},
  };
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 73u);
  stylizetest::ExpectOwnRows(table, 2, own);
  EXPECT_EQ(table[4].mParamID, kClearBufferID);
  EXPECT_EQ(table[4].mFlags, 0x40);
  EXPECT_EQ(table[5].mParamID, kMixID);
  EXPECT_EQ(table[6].mParamID, 0x400828u);
  EXPECT_EQ(table[43].mParamID, 0x610021u);
  EXPECT_EQ(table[72].mParamID, 0x61001Cu);
  Instance one;
  HostedFilter& hosted = one.hosted;
  EXPECT_EQ(hosted.effect.DeclaredCount(), 73);
  EXPECT_EQ(hosted.StoredID(1), 0x840013u);
  EXPECT_EQ(hosted.StoredID(kBufferTransferID), 1u);
  EXPECT_EQ(hosted.StoredID(kBufferOpacityID), 2u);
  EXPECT_EQ(hosted.StoredID(kClearBufferID), kClearBufferID);
  EXPECT_NE(hosted.Declared(kClearBufferID).flags & PF_ParamFlag_SUPERVISE, 0);
  EXPECT_EQ(hosted.Declared(kBufferOpacityID).u.fd.dephault, int32_t(0.890625 * 65536));
  hosted.Finish();
  SetCurrentParamDesciption(unsigned(kFilterID), true, true);
  TimeBlendFilter filter;
  EXPECT_EQ(filter.GetMyOutFlags(), 0x4);
  EXPECT_TRUE(filter.HasSequenceData());
  EXPECT_FALSE(filter.CanReadVersion1SequenceData());
  EXPECT_EQ(filter.GetFilterNameStringID(), 282);
}

TEST_F(ZavoZoderFilterTest, TrailsHalveFramePerFrame) {
  Instance one;
  one.hosted.SetSlider(kBufferOpacityID, 0.5);
  double model = 0;
  for (int32_t f = 0; f <= 5; ++f) {
    const std::vector<Pix> out = one.Frame(f);
    // The first frame (time 0) is the source; later ones blend half the buffer into it.
    model = f == 0 ? RedOf(0) : RedOf(f) + (model - RedOf(f)) * 0.5;
    EXPECT_NEAR(Red(out), model, kSlack) << f;
  }
  // Frames blend in the order rendered: frame 1 again blends onto frame 5's buffer.
  model = RedOf(1) + (model - RedOf(1)) * 0.5;
  EXPECT_NEAR(Red(one.Frame(1)), model, kSlack);
  one.hosted.Finish();
}

TEST_F(ZavoZoderFilterTest, RestartsGiveTheSource) {
  Instance one;
  // The first frame after setup, even past time 0.
  EXPECT_NEAR(Red(one.Frame(3)), RedOf(3), kSlack);
  EXPECT_GT(Red(one.Frame(4)), RedOf(3));  // blended: between frames 3 and 4
  // Time 0 restarts.
  EXPECT_NEAR(Red(one.Frame(0)), RedOf(0), kSlack);
  one.Frame(1);
  // Half the size (a preview at half resolution), and back: each change restarts.
  one.hosted.BindSource(FrameLayer(kW / 2, kH / 2));
  const std::vector<Pix> half = one.Frame(2);
  ASSERT_EQ(half.size(), size_t(kW / 2) * size_t(kH / 2));
  EXPECT_NEAR(half[2].red / kFull, RedOf(2), kSlack);
  one.hosted.BindSource(FrameLayer());
  EXPECT_NEAR(Red(one.Frame(3)), RedOf(3), kSlack);

  // "Clear Buffer" is unticked at once and the next frame restarts.
  one.Frame(4);
  one.hosted.ChangeCheckbox(kClearBufferID, true);
  EXPECT_EQ(one.hosted.effect.Params().ValueAt(one.hosted.IndexOf(kClearBufferID), 0).u.bd.value, 0);
  EXPECT_NEAR(Red(one.Frame(5)), RedOf(5), kSlack);

  // A flatten and resetup: the buffer is not stored, the next frame restarts.
  one.Frame(6);
  std::vector<char> flat;
  ASSERT_EQ(one.hosted.dispatcher.SaveSequence(&flat), 0);
  ASSERT_EQ(one.hosted.dispatcher.SequenceResetup(), 0);
  EXPECT_NEAR(Red(one.Frame(7)), RedOf(7), kSlack);
  one.hosted.Finish();
}

TEST_F(ZavoZoderFilterTest, MixWithOriginalMixesTheOutputOnly) {
  Instance one;
  one.hosted.SetSlider(kBufferOpacityID, 0.5);
  one.hosted.SetSlider(kMixID, 100);
  double model = RedOf(0);
  one.Frame(0);
  for (int32_t f = 1; f <= 3; ++f) {
    EXPECT_NEAR(Red(one.Frame(f)), RedOf(f), kSlack) << "the source shows";
    model = RedOf(f) + (model - RedOf(f)) * 0.5;
  }
  one.hosted.SetSlider(kMixID, 0);
  model = RedOf(4) + (model - RedOf(4)) * 0.5;
  EXPECT_NEAR(Red(one.Frame(4)), model, kSlack) << "the buffer kept accumulating";
  one.hosted.Finish();
}

TEST_F(ZavoZoderFilterTest, TransfersAndDamagedOpacity) {
  struct Case {
    const char* what;
    int transfer;
    double opacity;
    double red;  // frame 1 over frame 0's buffer, both opaque
  };
  const Case cases[] = {
      // Opaque source pixels: under gives the source, over the buffer at its weight.
      {"under", timeblend::kCompositeUnder, 0.5, RedOf(1)},
      {"over", timeblend::kCompositeOver, 0.5, RedOf(1) + (RedOf(0) - RedOf(1)) * 0.5},
      {"blend, opacity 1 freezes", timeblend::kBlendWithOriginal, 1, RedOf(0)},
      {"blend, opacity 0", timeblend::kBlendWithOriginal, 0, RedOf(1)},
  };
  for (const Case& c : cases) {
    Instance one;
    one.hosted.SetPopup(kBufferTransferID, c.transfer);
    one.hosted.SetSlider(kBufferOpacityID, c.opacity);
    one.Frame(0);
    EXPECT_NEAR(Red(one.Frame(1)), c.red, kSlack) << c.what;
    one.hosted.Finish();
  }
}

TEST_F(ZavoZoderFilterTest, OnePixelLayersInEveryTransfer) {
  for (int transfer : {timeblend::kBlendWithOriginal, timeblend::kCompositeUnder, timeblend::kCompositeOver}) {
    Instance one(FrameLayer(1, 1));
    one.hosted.SetPopup(kBufferTransferID, transfer);
    for (int32_t f = 0; f < 3; ++f) EXPECT_EQ(one.Frame(f).size(), 1u) << transfer;
    one.hosted.Finish();
  }
}

TEST_F(ZavoZoderFilterTest, WithoutTheInstancesRecordCommandsAnswer512) {
  Instance one;
  one.Frame(0);
  // A handle that only looks like a record: a byte copy of the live one, which this process
  // did not register.
  testhost::Effect& effect = one.hosted.effect;
  testhost::HandleTable& handles = one.hosted.host.Handles();
  const PF_Handle live = effect.SequenceData();
  const uint64_t size = handles.Size(live);
  const PF_Handle copy = handles.New(size);
  std::memcpy(handles.Lock(copy), handles.Lock(live), size_t(size));
  handles.Unlock(copy);
  handles.Unlock(live);
  effect.SetSequenceData(copy);
  PF_Err err = 0;
  one.Frame(1, &err);
  EXPECT_EQ(err, PF_Err_INTERNAL_STRUCT_DAMAGED);
  // "Clear Buffer" finds no record to clear either, and leaves nothing behind.
  one.hosted.ChangeCheckbox(kClearBufferID, true);
  effect.SetSequenceData(live);
  handles.Dispose(copy);
  // The live record kept its buffer: frame 1 blends.
  EXPECT_LT(Red(one.Frame(1)), RedOf(1));
  one.hosted.Finish();
}

TEST_F(ZavoZoderFilterTest, ADuplicatedRecordGetsItsOwnBuffer) {
  Instance first;
  first.hosted.SetSlider(kBufferOpacityID, 0.5);
  first.Frame(0);
  first.Frame(1);
  // The second instance starts from a byte copy of the first's live record, as a host
  // duplicating an effect may hand it over, and is set up again from it.
  Instance second;
  second.hosted.SetSlider(kBufferOpacityID, 0.5);
  testhost::HandleTable& a = first.hosted.host.Handles();
  testhost::HandleTable& b = second.hosted.host.Handles();
  const PF_Handle original = first.hosted.effect.SequenceData();
  const uint64_t size = a.Size(original);
  const PF_Handle copy = b.New(size);
  std::memcpy(b.Lock(copy), a.Lock(original), size_t(size));
  b.Unlock(copy);
  a.Unlock(original);
  EXPECT_EQ(second.hosted.dispatcher.SequenceSetdown(), 0);
  second.hosted.effect.SetSequenceData(copy);
  EXPECT_EQ(second.hosted.dispatcher.SequenceResetup(), 0);
  second.hosted.host.Log().TakeMessages();
  // Each renders its own trail.
  EXPECT_NEAR(Red(second.Frame(4)), RedOf(4), kSlack);
  double model = RedOf(1) + (RedOf(0) - RedOf(1)) * 0.5;
  model = RedOf(2) + (model - RedOf(2)) * 0.5;
  EXPECT_NEAR(Red(first.Frame(2)), model, kSlack);
  EXPECT_NEAR(Red(second.Frame(5)), RedOf(5) + (RedOf(4) - RedOf(5)) * 0.5, kSlack);
  // Setting the copy down leaves the first's buffer.
  second.hosted.Finish();
  model = RedOf(3) + (model - RedOf(3)) * 0.5;
  EXPECT_NEAR(Red(first.Frame(3)), model, kSlack);
  first.hosted.Finish();
}

}  // namespace
