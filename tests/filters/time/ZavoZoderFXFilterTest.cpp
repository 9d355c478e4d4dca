// "KRV Zavo Zoder FX" through the test host: its table and storage, one buffer shared by the
// instances of the module ("Copy" feeding "Paste", layers of other sizes restarting it, "Clear
// Buffer" from any instance), the controls "Copy" greys, and a global set-down that waits for
// a render holding the buffer in its transfer.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <thread>
#include <vector>

#include "TimeBlurHostSupport.h"
#include "filters/time/timeblend/TimeBlendParams.h"
#include "filters/time/timeblendfx/TimeBlendFXFilter.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/common/EntryFlags.h"
#include "testhost/AbortScript.h"

namespace {

using namespace timeblurtest;
using namespace TimeBlendFXFilterNS;
using namespace timefamily;

constexpr uint32_t kMixID = 0x74;

class ZavoZoderFXFilterTest : public filtertest::FilterHostTest {};

// Opaque, red `red` everywhere: a pixel tells which layer it came from.
testhost::LayerSource Solid(float red, int32_t w = kW, int32_t h = kH) {
  return testhost::SolidLayer(w, h, PF_PixelFloat{1.0f, red, 0.5f, 0.25f});
}

double Red(const std::vector<Pix>& pixels) { return pixels.at(5).red / kFull; }

const double kSlack = kInteger ? 2.0 / kFull : 1e-6;

// A second instance of the filter on the first one's host, with its own layer.
struct Second {
  Second(HostedFilter& first, const testhost::LayerSource& layer)
      : first(first), effect(first.host.AddEffect(kFilterID)), dispatcher(effect) {
    effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(layer));
    EXPECT_EQ(dispatcher.Setup(), 0);
  }
  void SetPopup(uint32_t id, int item) {
    for (int i = 1; i < effect.Params().Count(); ++i)
      if (uint32_t(effect.Params().Declared(i).uu.id) == first.StoredID(id)) effect.Params().SetPopup(i, item + 1);
  }
  HostedFilter& first;
  testhost::Effect& effect;
  testhost::Dispatcher dispatcher;
};

std::vector<Pix> RenderFrame(testhost::Dispatcher& dispatcher, int32_t frame) {
  testhost::OwnedWorld out;
  EXPECT_EQ(dispatcher.Render(frame * 100, &out), 0);
  std::vector<Pix> pixels = colortest::PixelsOf(out);
  out.Release();
  return pixels;
}

TEST_F(ZavoZoderFXFilterTest, TableStorageAndAnswers) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 74u);
  const stylizetest::OwnRowExpectation own[] = {
      {kInstanceID, "Instance", 2, "Copy|Paste"},
      {kBufferTransferID, "Buffer Transfer", 3, "Blend With Original|Composite Under Original|Composite Over Original"},
      {kBufferOpacityID, "Buffer Opacity", 1, nullptr},
  };
  stylizetest::ExpectOwnRows(table, 2, own);
  EXPECT_EQ(table[5].mParamID, kClearBufferID);
  EXPECT_EQ(table[5].mFlags, 0x40);
  EXPECT_EQ(table[6].mParamID, kMixID);
  EXPECT_EQ(table[7].mParamID, 0x400828u);
  EXPECT_EQ(table[44].mParamID, 0x610021u);
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_EQ(hosted.effect.DeclaredCount(), 74);
  EXPECT_EQ(hosted.StoredID(1), 0x840013u);
  EXPECT_EQ(hosted.StoredID(kInstanceID), 1u);
  EXPECT_EQ(hosted.StoredID(kBufferTransferID), 2u);
  EXPECT_EQ(hosted.StoredID(kBufferOpacityID), 3u);
  EXPECT_EQ(hosted.StoredID(kClearBufferID), kClearBufferID);
  hosted.Finish();
  SetCurrentParamDesciption(unsigned(kFilterID), true, true);
  TimeBlendFXFilter filter;
  EXPECT_EQ(filter.GetMyOutFlags(), 0x4);
  EXPECT_EQ(filter.GetFilterNameStringID(), 283);
}

TEST_F(ZavoZoderFXFilterTest, CopyFeedsPasteAndOtherSizesRestart) {
  HostedFilter hosted(kFilterID);
  hosted.BindSource(Solid(0.2f));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetSlider(kMixID, 50);  // "Copy" shows its source unmixed
  Second paste(hosted, Solid(0.8f));
  paste.SetPopup(kInstanceID, kPaste);
  // Frame 1: the copy restarts the buffer from its frame, the paste blends with it.
  EXPECT_NEAR(Red(RenderFrame(hosted.dispatcher, 1)), 0.2, kSlack);
  const double blended = 0.8 + (0.2 - 0.8) * 0.890625;
  EXPECT_NEAR(Red(RenderFrame(paste.dispatcher, 1)), blended, kSlack);
  // The paste's result stayed in the buffer: the paste blends onto it again.
  EXPECT_NEAR(Red(RenderFrame(paste.dispatcher, 2)), 0.8 + (blended - 0.8) * 0.890625, kSlack);
  // "Clear Buffer" from the copy clears it for the paste.
  hosted.ChangeCheckbox(kClearBufferID, true);
  EXPECT_NEAR(Red(RenderFrame(paste.dispatcher, 3)), 0.8, kSlack);

  // A paste on a layer of half the size restarts the buffer, and the first paste's next
  // frame restarts it again: neither shows a trail.
  Second small(hosted, Solid(0.4f, kW / 2, kH / 2));
  small.SetPopup(kInstanceID, kPaste);
  EXPECT_NEAR(Red(RenderFrame(small.dispatcher, 4)), 0.4, kSlack);
  EXPECT_NEAR(Red(RenderFrame(paste.dispatcher, 4)), 0.8, kSlack);
  EXPECT_NEAR(Red(RenderFrame(small.dispatcher, 5)), 0.4, kSlack);
  EXPECT_EQ(small.dispatcher.Teardown(), 0);
  EXPECT_EQ(paste.dispatcher.Teardown(), 0);
  hosted.Finish();
}

TEST_F(ZavoZoderFXFilterTest, PremiereCS3ShowsTheAlertAndLeavesTheBuffer) {
  for (const uint32_t filter : {uint32_t(timefamily::kZavoZoderID), uint32_t(kFilterID)}) {
    for (const int16_t minor : {4, 5}) {  // 12.4 is CS3, 12.5 CS4
      SCOPED_TRACE(testing::Message() << filter << " 12." << minor);
      gBlendBufferManager.mBuffer.reset();
      HostedFilter hosted(filter, testhost::HostProfile::Premiere(12, minor));
      hosted.BindSource(Solid(0.6f));
      ASSERT_EQ(hosted.dispatcher.Setup(), 0);
      testhost::OwnedWorld out;
      EXPECT_EQ(hosted.dispatcher.Render(100, &out), 0);
      const std::vector<Pix> pixels = colortest::PixelsOf(out);
      out.Release();
      size_t source = 0;
      for (const Pix& p : pixels) source += std::fabs(p.red / kFull - 0.6) <= kSlack;
      if (minor == 4) {
        EXPECT_LT(source, pixels.size()) << "the alert is drawn";
        EXPECT_EQ(gBlendBufferManager.mBuffer, nullptr);
      } else {
        EXPECT_EQ(source, pixels.size());
        if (filter == kFilterID) {
          EXPECT_NE(gBlendBufferManager.mBuffer, nullptr);
        }
      }
      hosted.Finish();
    }
  }
}

TEST_F(ZavoZoderFXFilterTest, CopyGreysTheTransferControls) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const uint32_t greyed[] = {kBufferTransferID, kBufferOpacityID, kClearBufferID, kMixID, 0x610021, 0x610001, 0x400828};
  for (int instance : {kCopy, kPaste, kCopy}) {
    hosted.SetPopup(kInstanceID, instance);
    ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
    for (uint32_t id : greyed) EXPECT_EQ(hosted.Enabled(id), instance == kPaste) << std::hex << id;
  }
  hosted.Finish();
}

// Inside the transfer's stop check (the row-block driver asks once the lock is held), starts
// the module's global set-down on another host thread and gives it time to reach the buffer.
class SetdownDuringTransfer : public testhost::ProgressListener {
 public:
  explicit SetdownDuringTransfer(testhost::Effect& effect) : mEffect(effect) {}
  ~SetdownDuringTransfer() override {
    if (mSetdown.joinable()) mSetdown.join();
  }
  void OnAbortCheck() override {
    if (mStarted || !BufferLockedElsewhere()) return;
    mStarted = true;
    mSetdown = std::thread([this] {
      testhost::Dispatcher other(mEffect);
      mResult = other.GlobalSetdown();
      mDone = true;
    });
    // Long enough for a set-down that skipped the lock to free the buffer under the pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    mDoneBeforeTransferEnded = mDone.load();
  }
  void OnProgress(int32_t, int32_t) override {}
  void Join() {
    if (mSetdown.joinable()) mSetdown.join();
  }

  bool mStarted = false;
  std::atomic<bool> mDone{false};
  bool mDoneBeforeTransferEnded = false;
  std::atomic<PF_Err> mResult{-1};

 private:
  // Whether another thread holds the buffer's lock (this one does not take it here).
  static bool BufferLockedElsewhere() {
    bool had = false;
    std::thread probe([&] {
      had = BlendBufferManager::mBufferMutex.LockWaitMilliSec(0);
      if (had) BlendBufferManager::mBufferMutex.Unlock();
    });
    probe.join();
    return !had;
  }

  testhost::Effect& mEffect;
  std::thread mSetdown;
};

TEST_F(ZavoZoderFXFilterTest, GlobalSetdownWaitsForATransferHoldingTheBuffer) {
  // The host's frame setup and render commands are the ones that may skip the entry mutex.
  testhost::HostProfile legacy = testhost::HostProfile::AfterEffects();
  legacy.mSmartRender = false;
  HostedFilter hosted(kFilterID, legacy);
  hosted.BindSource(Solid(0.6f));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(kInstanceID, kPaste);
  hosted.SetPopup(kBufferTransferID, timeblend::kCompositeOver);
  RenderFrame(hosted.dispatcher, 1);  // the buffer
  SetdownDuringTransfer listener(hosted.effect);
  hosted.host.Abort().SetListener(&listener);
  {
    // Render commands skip the entry mutex, as in a nested render.
    StAllowRelaxedLocking relaxed(true);
    EXPECT_NEAR(Red(RenderFrame(hosted.dispatcher, 2)), 0.6, kSlack);
  }
  listener.Join();
  hosted.host.Abort().SetListener(nullptr);
  EXPECT_TRUE(listener.mStarted) << "the transfer's stop check ran under the lock";
  EXPECT_FALSE(listener.mDoneBeforeTransferEnded) << "the set-down waited for the transfer";
  EXPECT_TRUE(listener.mDone);
  EXPECT_EQ(listener.mResult, 0);
  // The buffer is gone: the next frame restarts from the source.
  EXPECT_NEAR(Red(RenderFrame(hosted.dispatcher, 3)), 0.6, kSlack);
  hosted.Finish();
}

}  // namespace
