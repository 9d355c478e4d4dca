/*
 * Constructs blur objects over fake services, renders them and compares the ordered list of calls
 * that arrived, along with the kernel lengths, areas and margins the objects report. The fixture
 * installs the fakes in two global service tables before a test body builds its blurs, and they
 * all write to the one global sLog. Tests that render more than once clear the call list in
 * between, because entries accumulate.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "pixelops/processmap/ProcessMap.h"
#include "image/DepthTestSupport.h"
#include "params/ParamsTestHost.h"
#include "pixelops/blur/ConvolutionLab.h"
#include "pixelops/blur/SpreadBlur.h"

// The convolution blurs' orchestration over recording stand-ins of the engines.
namespace {

struct Log {
  std::vector<SteppedEngineSetup> stepped;
  std::vector<std::string> calls;
  bool interruptHorizontal = false;
};
Log sLog;

class FakeEngine : public ConvolutionEngine {
 public:
  explicit FakeEngine(bool vertical) : mVertical(vertical) {}
  bool IsUsable() const override { return true; }
  // True means interrupted and leaves the destination unwritten; false means the pass finished,
  // with a plain copy standing in for the blurred pixels.
  bool Run(const PixWorld& source, const PixWorld& destination) override {
    sLog.calls.push_back(mVertical ? "vertical" : "horizontal");
    if (!mVertical && sLog.interruptHorizontal) return true;
    source.CopyTo(destination);
    return false;
  }
  bool RunMap(ProcessMap*, ProcessMap*, ProcessMap*) override {
    sLog.calls.push_back(mVertical ? "vertical map" : "horizontal map");
    return false;
  }

 private:
  bool mVertical;
};

std::unique_ptr<ConvolutionEngine> MakeStepped(Host*, const PixWorld&, const SteppedEngineSetup& setup) {
  sLog.stepped.push_back(setup);
  return std::make_unique<FakeEngine>(setup.vertical);
}
// Leaves no entry in sLog.stepped, so the size of that list counts stepped engines alone.
std::unique_ptr<ConvolutionEngine> MakeOneD(Host*, const PixWorld&, const ConvolutionKernel&, bool vertical) {
  return std::make_unique<FakeEngine>(vertical);
}
void Apply(Host*, const PixWorld&, const PixWorld&, int mode, float a, float b) {
  sLog.calls.push_back("apply " + std::to_string(mode) + " " + std::to_string(int(a)) + " " + std::to_string(int(b)));
}
void Unsharp(Host*, const PixWorld&, const PixWorld&, float amount, float threshold, int, ChooserWeightSource* const*, int,
             const ShortRect&) {
  // Amount and threshold arrive as fractions of 256, so 0.5 and 0.25 are logged as 128 and 64.
  sLog.calls.push_back("unsharp " + std::to_string(int(amount * 256)) + " " + std::to_string(int(threshold * 256)));
}

// Real maps whose copies are counted.
std::map<const ProcessMap*, int> sCopies;
// The caller owns the new map and gives it back through DestroyMap, which pairs this new with its
// delete.
ProcessMap* MapLike(Host*, const ProcessMap& like) { return new ProcessMap(like.Rows(), like.Columns(), false, true); }
void DestroyMap(ProcessMap* m) { delete m; }
// No map data moves; counting by target address lets a test check which map received the copy,
// which the log text does not tell.
void CopyMap(const ProcessMap&, ProcessMap& to) {
  ++sCopies[&to];
  sLog.calls.push_back("copy map");
}
void MixMap(const ProcessMap&, ProcessMap&, float) { sLog.calls.push_back("mix map"); }

struct ConvolutionFixture : ::testing::Test {
  void SetUp() override {
    sLog = Log{};
    GetConvolutionServices() = ConvolutionServices{&MakeStepped, &MakeOneD, &Apply, &Unsharp};
    GetProcessMapServices() = ProcessMapServices{&MapLike, &DestroyMap, &CopyMap, &MixMap, nullptr};
  }
  void TearDown() override {
    GetConvolutionServices() = ConvolutionServices{};
    GetProcessMapServices() = ProcessMapServices{};
  }
  ParamsTestHost host;
  PixWorld source{64, 48}, destination{64, 48};
  // The order is top, left, bottom, right: rows 10 to 30 and columns 20 to 40 of an image 64 wide
  // and 48 high.
  ShortRect area{10, 20, 30, 40};
};

}  // namespace

TEST_F(ConvolutionFixture, GaussianBuildsKernelsAndEngineAreas) {
  GaussianBlur blur(&host, source, destination, 1.0f, 2.0f, 1, true, area, true);  // vertical halved to 1
  EXPECT_TRUE(blur.UsesEngines());
  EXPECT_EQ(blur.FirstKernel().length, 7);
  EXPECT_EQ(blur.SecondKernel().length, 7);
  ASSERT_EQ(sLog.stepped.size(), 2u);
  // The first pass covers 7 more pixels on every side (10 - 7 = 3, 20 - 7 = 13, 30 + 7 = 37, 40 +
  // 7 = 47), while the second keeps to the requested area. The grown area still fits the image, so
  // no clipping enters these numbers.
  EXPECT_EQ(sLog.stepped[0].area, (ShortRect{3, 13, 37, 47}));
  EXPECT_EQ(sLog.stepped[1].area, (ShortRect{10, 20, 30, 40}));
  int x = 0, y = 0;
  blur.GetBoundingRectExpansion(x, y);
  // Seven taps reach 3 pixels to either side, and the reported margin is one more.
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 4);
  blur.Render();
  // With engines in use the render ends after the vertical pass, without a call to the apply
  // service.
  EXPECT_EQ(sLog.calls, (std::vector<std::string>{"horizontal", "vertical"}));
  sLog.calls.clear();
  sLog.interruptHorizontal = true;
  blur.Render();  // an interrupted pass ends the render
  EXPECT_EQ(sLog.calls, (std::vector<std::string>{"horizontal"}));
}

TEST_F(ConvolutionFixture, WithoutEnginesTheBaseRenderCombinesOnce) {
  GaussianBlur both(&host, source, destination, 1.0f, 1.0f, 1, false, area, false);
  EXPECT_EQ(both.GetMode(), kConvolveHorizontalThenVertical);
  both.Render();
  // Mode 0 with a = 0 and b = 256 lets the blur replace the source completely.
  EXPECT_EQ(sLog.calls, (std::vector<std::string>{"horizontal", "vertical", "apply 0 0 256"}));
  GaussianBlur vertical(&host, source, destination, 0.0f, 1.0f, 1, false, area, false);
  EXPECT_EQ(vertical.GetMode(), kConvolveVertical);
  GaussianBlur none(&host, source, destination, 0.0f, 0.0f, 1, false, area, false);
  EXPECT_EQ(none.GetMode(), kConvolveHorizontal);  // the second rule wins
  // Removed before the object is built, so its constructor finds no stepped factory and falls back
  // although the last argument asks for engines.
  GetConvolutionServices().makeStepped = nullptr;
  GaussianBlur fallback(&host, source, destination, 1.0f, 1.0f, 1, false, area, true);
  EXPECT_FALSE(fallback.UsesEngines());
}

TEST_F(ConvolutionFixture, UnsharpMaskBlursAsABoxThenCombines) {
  UnSharpMask sharpen(&host, source, destination, 1.0f, 1.0f, false, area, 128, 64, 0, nullptr, 0);
  int x = 0, y = 0;
  sharpen.GetBoundingRectExpansion(x, y);
  // Of the sigma-1 taps 1, 13, 60, 100, 60, 13, 1 only 60, 100 and 60 reach 50; they extend 1
  // pixel to either side, and the margin adds one.
  EXPECT_EQ(x, 2);  // step 100 keeps the taps of at least 50: three taps
  sharpen.Render();
  EXPECT_EQ(sLog.calls, (std::vector<std::string>{"horizontal", "vertical", "unsharp 128 64"}));
}

TEST_F(ConvolutionFixture, SpreadBlurQualityAndProcessMaps) {
  SpreadBlurDataBlock block;
  block.horizontalRadius = 6.0f;
  block.verticalRadius = 0.0f;
  block.area = area;
  block.quality = 0;
  SpreadBlur blur(&host, source, destination, block, nullptr, nullptr, nullptr, nullptr, 1);
  EXPECT_EQ(blur.QualityDivisor(), 50);
  EXPECT_EQ(blur.Scale(), 20.0f);
  // A zero vertical radius leaves the second kernel empty, which is why no vertical map pass
  // appears in the log below.
  EXPECT_EQ(blur.SecondKernel().length, 0);
  // Maps take rows before columns, the reverse of PixWorld's width and height, so 48, 64 matches
  // the 64 x 48 source.
  ProcessMap in(48, 64, false, true), out(48, 64, false, true);
  ProcessMap* inMap = &in;
  ProcessMap* outMap = &out;
  sCopies.clear();
  EXPECT_FALSE(blur.RenderProcessMap(inMap, outMap, 1));
  EXPECT_EQ(sLog.calls, (std::vector<std::string>{"horizontal map", "copy map"}));
  EXPECT_EQ(sCopies[&out], 1);

  sLog.calls.clear();
  // With both radii zero no engine runs, yet the output map must still be filled, hence the lone
  // copy.
  SpreadBlur still(&host, source, destination, 0.0f, 0.0f, area, 5, 0.0f, 0, 0, nullptr, nullptr, nullptr, 1);
  EXPECT_FALSE(still.RenderProcessMap(inMap, outMap, 1));
  EXPECT_EQ(sLog.calls, (std::vector<std::string>{"copy map"}));

  sLog.calls.clear();
  SpreadBlur mixed(&host, source, destination, 2.0f, 2.0f, area, 3, 0.5f, 0, 2, inMap, nullptr, nullptr, 1);
  // The vertical pass is off here despite a vertical radius of 2, so the log shows one pass, and
  // the render given a single map ends in a mix instead of a copy.
  EXPECT_TRUE(mixed.VerticalPassOff());
  EXPECT_FALSE(mixed.RenderProcessMap(inMap, 1));
  EXPECT_EQ(sLog.calls, (std::vector<std::string>{"horizontal map", "mix map"}));
}
