// Any bytes as the chooser's settings key frame, as a project or a preset may leave its values:
// every entry the frame settings write, NaN and infinities included, and now and then a mask
// path. The setup and both choosers are built over a 64 x 48 image, the weight map is made as a
// filter's frame step makes it, curved, and every view is drawn.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "../../tests/draw/RasterFixtures.h"
#include "../../tests/params/ParamsTestHost.h"
#include "../support/HostFuzzSupport.h"
#include "chooser/FilterPixelChoosers.h"
#include "chooser/PixelChooserSetup.h"
#include "chooser/RegionParms.h"
#include "draw/CPathGroup.h"
#include "draw/LPath.h"
#include "params/KeyFrame.h"
#include "params/curve/GraphData.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

using fuzzsupport::Input;

constexpr int kWidth = 64, kHeight = 48;

// Every entry the frame settings write.
constexpr uint32_t kEntries[] = {
    kIntensityEntry,       0x610022,          kRegionKindEntry,        0x61002F,
    kRegionReverseEntry,   kViewModeEntry,    kRegionPoint1XEntry,     kRegionPoint1YEntry,
    kRegionPoint2XEntry,   kRegionPoint2YEntry, kRegionFeatherEntry,   kRegionLowEntry,
    kRegionHighEntry,      kRegionSoftnessEntry, kRegionStartAngleEntry, kRegionEndAngleEntry,
    kRegionAngleSoftnessEntry, kRegionCenterXEntry, kRegionCenterYEntry, kRegionStretchEntry,
    kMatteChannelEntry,    kMatteTypeEntry,   kMatteRangeInvertEntry,  kMatteInvertEntry,
    kMatteColourEntry,     kMatteLevelsBlackEntry, kMatteLevelsWhiteEntry, kMatteThresholdEntry,
    kMatteThresholdSoftnessEntry, kMatteRangeFromEntry, kMatteRangeToEntry, kMatteRangeSoftnessEntry,
    kMatteBlurEntry,       kMatteChokeEntry,  kMaskLowEntry,           kMaskHighEntry,
};

class FuzzHost : public ParamsTestHost {
 public:
  float aspect = 1.0f;
  float fullWidth = 640.0f;
  bool fields = false;
  float GetPixelAspect() override { return aspect; }
  float GetAspectX() override { return fullWidth; }
  bool GetFieldRendering() override { return fields; }
};

// A polygon of three to six corners anywhere near the frame.
std::shared_ptr<CPathGroup> PathFrom(Input& in) {
  const int corners = 3 + in.Take<uint8_t>() % 4;
  draw_test::Polygon polygon;
  for (int i = 0; i < corners; ++i) {
    polygon.emplace_back(double(in.Take<int8_t>()) + 32.0 + in.Take<uint8_t>() / 256.0,
                         double(in.Take<int8_t>()) + 24.0 + in.Take<uint8_t>() / 256.0);
  }
  const std::vector<int32_t> words = draw_test::PolygonPath({polygon});
  TPathBlock* block = UPathBlock::NewBlock(uint32_t(words.size() * 4));
  std::memcpy(block->Path(), words.data(), words.size() * 4);
  auto path = std::make_unique<LPath>(block);
  UPathBlock::DisposeBlock(block);
  auto group = std::make_shared<CPathGroup>();
  group->AddPath(std::move(path), 0);
  return group;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  FuzzHost host;
  static constexpr float kAspects[] = {1.0f, 0.9f, 2.0f, 1.5f};
  const uint8_t hostByte = in.Take<uint8_t>();
  host.aspect = kAspects[hostByte & 3];
  host.fields = (hostByte & 4) != 0;
  host.fullWidth = (hostByte & 8) != 0 ? float(kWidth) : 640.0f;

  KeyFrame kf(&host);
  for (uint32_t id : kEntries) kf.SetParamValue(id, ParameterValue::FromBits(in.Take<uint32_t>()));
  if ((in.Take<uint8_t>() & 1) != 0) kf.SetMaskPathGroup(PathFrom(in));

  PixWorld source(kWidth, kHeight);
  const uint8_t seed = in.Take<uint8_t>();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Pix& p = source.Line(y).pixels[x];
      p.alpha = float((x * 7 + seed) % 17) / 16.0f;
      p.red = float(x) / kWidth;
      p.green = float(y) / kHeight;
      p.blue = float((x + y + seed) % 9) / 8.0f;
    }

  PixelChooserSetup setup(&host, kf, source);
  FilterPixelChoosers choosers(&host, source, setup);

  // The weight map as a filter's frame step makes it.
  ChannelProcessMap map(kHeight, kWidth, host.fields, true);
  std::vector<PixelChooser*> active;
  for (const std::unique_ptr<PixelChooser>& chooser : choosers.mChoosers)
    if (!chooser->mAllPixels) active.push_back(chooser.get());
  if (!active.empty()) {
    active.front()->MakeProcessMap(false, &map);
    for (size_t i = 1; i < active.size(); ++i) active[i]->ScaleProcessMap(false, &map);
  } else {
    map.Set(kMapCellFull);
  }
  GraphData curve;
  curve.Init(int32_t(in.Take<uint8_t>() % 23));
  map.ApplyCurve(curve.mData, kGraphEntries, in.Take<float>());

  PixWorld out(kWidth, kHeight);
  map.TranslateTo(out, false, nullptr);
  map.MixPixMapsNormalize(source, out, 0.0f);
  for (int32_t view = 0; view <= 4; ++view) {
    choosers.mViewMode = view;
    choosers.MaskPixelChooser(out);
  }
  return 0;
}
