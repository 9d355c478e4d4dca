// The lazy key frame of smart renders: parameters are checked out on the host thread only,
// once, by the first control given; worker reads never call the host. Also the layer queries
// and the direct-layer failures.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "shell/ShellFixture.h"
#include "shell/layers/KeyFrameWithLazyCheckout.h"
#include "shell/layers/ShellLayer.h"

using namespace shelltest;

namespace {

std::atomic<int> gCheckouts{0};
std::atomic<int> gLastControl{-1};
std::thread::id gHostThread;
std::atomic<int> gForeignCheckouts{0};

void CountingCheckout(FilterShell&, int control, KeyFrame& keyFrame) {
  if (std::this_thread::get_id() != gHostThread) ++gForeignCheckouts;
  ++gCheckouts;
  gLastControl = control;
  keyFrame.SetParamValue(0x10001, ParameterValue::FromInt(control * 10));
}

class LazyKeyFrame : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    SetLazyControlCheckout(&CountingCheckout);
    gCheckouts = 0;
    gLastControl = -1;
    gForeignCheckouts = 0;
    gHostThread = std::this_thread::get_id();
  }
  void TearDown() override {
    SetLazyControlCheckout(nullptr);
    ShellFixture::TearDown();
  }
  ScriptedFilter filter;
};

TEST_F(LazyKeyFrame, TheFirstControlWinsAndIsCheckedOutOnce) {
  KeyFrameWithLazyCheckout keyFrame(nullptr, &filter);
  keyFrame.AddToLazyParamCheckoutMap(0x10001, 3);
  keyFrame.AddToLazyParamCheckoutMap(0x10001, 5);
  EXPECT_EQ(keyFrame.LazyControlFor(0x10001), 3);
  EXPECT_EQ(keyFrame.GetParamValue(0x10001).Int(), 30);
  EXPECT_EQ(keyFrame.GetParamValue(0x10001).Int(), 30);
  EXPECT_EQ(gCheckouts.load(), 1);
  EXPECT_EQ(gLastControl.load(), 3);
}

TEST_F(LazyKeyFrame, PendingValuesAreResolvedOnTheHostThreadBeforeWorkersRead) {
  KeyFrameWithLazyCheckout keyFrame(nullptr, &filter);
  keyFrame.AddToLazyParamCheckoutMap(0x10001, 4);
  keyFrame.AddToLazyParamCheckoutMap(0x10002, -1);  // no control: nothing to check out
  // A worker that reads before the render resolved the key frame never calls the host.
  std::thread early([&] { keyFrame.GetParamValue(0x10001); });
  early.join();
  EXPECT_EQ(gCheckouts.load(), 0);
  EXPECT_TRUE(keyFrame.HasPending());
  keyFrame.ResolvePending();
  EXPECT_FALSE(keyFrame.HasPending());
  EXPECT_EQ(gCheckouts.load(), 1);
  std::vector<std::thread> workers;
  std::atomic<int> wrong{0};
  for (int i = 0; i < 8; ++i) {
    workers.emplace_back([&] {
      for (int k = 0; k < 1000; ++k) {
        if (keyFrame.GetParamValue(0x10001).Int() != 40) ++wrong;
      }
    });
  }
  for (auto& t : workers) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(gForeignCheckouts.load(), 0);
  EXPECT_EQ(gCheckouts.load(), 1);
}

TEST_F(LazyKeyFrame, LayerUseIsReadFromTheRecordsFields) {
  TestCall call;
  PF_ParamDef slider{};
  slider.param_type = PF_Param_FIX_SLIDER;
  slider.u.ld.reserved0 = &call;  // the union's first word is not a layer's
  PF_ParamDef layer{};
  layer.param_type = PF_Param_LAYER;
  layer.u.ld.reserved0 = &call;
  PF_ParamDef none{};
  none.param_type = PF_Param_LAYER;
  PF_ParamDef* params[] = {&call.param0, &slider, &layer, &none};
  call.in.num_params = 4;
  filter.Initialize(PF_Cmd_RENDER, &call.in, &call.out, params, &call.output, nullptr);
  EXPECT_FALSE(IsLayerUsed(filter, 1));
  EXPECT_TRUE(IsLayerUsed(filter, 2));
  EXPECT_FALSE(IsLayerUsed(filter, 3));
  EXPECT_FALSE(IsLayerUsed(filter, 4));
  EXPECT_FALSE(IsLayerUsed(filter, -1));
}

TEST_F(LazyKeyFrame, DirectLayersWithoutPixelsFailWithTheirCode) {
  TestCall call;
  filter.Initialize(PF_Cmd_RENDER, &call.in, &call.out, call.params, &call.output, nullptr);
  PF_LayerDef empty{};
  ShellLayer layer(&filter, empty, false, nullptr, 0, false);
  EXPECT_FALSE(layer.IsValid());
  EXPECT_EQ(filter.GetErrorStatus(), PF_Err_BAD_CALLBACK_PARAM);
  // Rows shorter than the stated width are refused, not read past their end.
  std::vector<PixFloat> pixels(16);
  PF_LayerDef shortRows{};
  shortRows.data = pixels.data();
  shortRows.width = 8;
  shortRows.height = 2;
  shortRows.rowbytes = 4 * 16;
  shortRows.pixel_format = PF_PixelFormat_ARGB128;
  ShellLayer bad(&filter, shortRows, true, nullptr, 0, false);
  EXPECT_FALSE(bad.IsValid());
  EXPECT_TRUE(IsInterlacedVideoSize(720, 486));
  EXPECT_FALSE(IsInterlacedVideoSize(720, 487));
}

}  // namespace
