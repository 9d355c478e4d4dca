#include "pixelops/channel/ProcessMapBlurring.h"

#include <atomic>

#include "pixelops/channel/ChannelBlur.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "shell/common/Host.h"

namespace {
std::atomic<ProcessMapBlurring*> sBlurring{nullptr};
}  // namespace

void TriangleProcessMapBlurring::BlurMapToMap(ChannelProcessMap& map, float horizontal, float vertical, Host* host,
                                              bool halfVertical) {
  if (map.Rows() <= 0 || map.Columns() <= 0) return;
  const float aspect = host ? host->GetPixelAspect() : 1.0f;
  const float h = kRadiusWidening * horizontal / (aspect > 0.0f ? aspect : 1.0f);
  const float v = (halfVertical ? 0.5f : 1.0f) * kRadiusWidening * vertical;
  const int rowBytes = int(sizeof(MapCell)) * map.Columns();
  ChannelBuffer<MapCell> cells(map.Columns(), map.Rows(), map.Row(0), rowBytes);
  cells.SetLimits(int32_t(kMapCellFull), 0);
  ChannelTriangleBlur<MapCell> blur(nullptr, cells, cells, host);
  blur.blur(h, v);
}

void SetProcessMapBlurring(ProcessMapBlurring* blurring) { sBlurring.store(blurring); }

ProcessMapBlurring& GetProcessMapBlurring() {
  static TriangleProcessMapBlurring sDefault;
  ProcessMapBlurring* installed = sBlurring.load();
  return installed ? *installed : sDefault;
}
