// The chooser's step at the start of a filter's render: the frame's settings, its two
// choosers, and either a view of the chooser written into the output or the weight map the
// filter mixes its effect through.
#include <vector>

#include "chooser/AEPixelChooserFilter.h"
#include "chooser/FilterPixelChoosers.h"
#include "chooser/PixelChooserSetup.h"
#include "chooser/RegionParms.h"
#include "draw/DrawStop.h"
#include "params/KeyFrame.h"
#include "params/curve/GraphData.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "host/Host.h"
#include "shell/curve/FreehandCurveControl.h"

using namespace pixelchooser;

namespace {

void AddTo(KeyFrame& kf, uint32_t id, float amount) {
  kf.SetParamValue(id, ParameterValue::FromFloat(kf.GetParamValue(id).Float() + amount));
}

}  // namespace

bool AEPixelChooserFilter::MakePixChooserMap(const PixWorld& source, const PixWorld& dest, bool alwaysMakeMap,
                                             Vector2* offset, bool forceOn, bool useShellKeyFrame) {
  if (!HasPixelChooserUI() && !useShellKeyFrame) return false;
  if (PixelChooserIsDisabled()) return false;

  std::unique_ptr<KeyFrame> fresh;
  KeyFrame* settings = nullptr;
  if (useShellKeyFrame) {
    settings = GetKeyFrame();
    if (settings == nullptr) return false;
  } else {
    fresh = std::make_unique<KeyFrame>(GetHost());
    settings = fresh.get();
    StuffPixelChooserParmsInKeyframe(*settings);
    if (offset != nullptr) {
      // Offsets are tracker vectors, vertical first.
      for (uint32_t id : {kRegionPoint1XEntry, kRegionPoint2XEntry, kRegionCenterXEntry}) AddTo(*settings, id, offset->y);
      for (uint32_t id : {kRegionPoint1YEntry, kRegionPoint2YEntry, kRegionCenterYEntry}) AddTo(*settings, id, offset->x);
    }
    if (forceOn && settings->GetParamValue(kViewModeEntry).Int() == kViewOff) {
      settings->SetParamValue(kViewModeEntry, ParameterValue::FromInt(kViewOn));
    }
  }

  Host* host = GetHost();
  // Flattening and rasterizing a mask of many vertices takes long: those loops answer the
  // host's stop, and a map cut short is neither shown nor used. The render ends as stopped.
  drawstop::Scope stop(host);
  const auto stopped = [&] {
    SetErrorStatus(PF_Interrupt_CANCEL);
    return true;
  };
  PixelChooserSetup setup(host, *settings, dest);
  if (stop.Stopped()) return stopped();
  if (setup.mViewMode == kViewOff && !forceOn) return false;
  FilterPixelChoosers choosers(host, GetPixelChooserWorld(source), setup);
  if (stop.Stopped()) return stopped();
  const bool curve = HasCurve() && GetOption(kCurveOnID) != 0;

  const int view = setup.mViewMode;
  if ((view == kViewChosen && !curve) || view == kViewMaskUnchosen || view == kViewMatteSource) {
    choosers.MaskPixelChooser(dest);
    if (stop.Stopped()) return stopped();
    return true;
  }

  std::vector<PixelChooser*> active;
  for (const std::unique_ptr<PixelChooser>& chooser : choosers.mChoosers) {
    if (!chooser->mAllPixels) active.push_back(chooser.get());
  }
  const auto makeMap = [&] {
    if (!mPixelChooserMap) {
      mPixelChooserMap = std::make_unique<ChannelProcessMap>(int(dest.GetHeight()), int(dest.GetWidth()),
                                                             host != nullptr && host->GetFieldRendering(), true);
    }
  };
  if (!active.empty() || alwaysMakeMap) {
    makeMap();
    if (!active.empty()) {
      active.front()->MakeProcessMap(false, mPixelChooserMap.get());
      for (size_t i = 1; i < active.size(); ++i) active[i]->ScaleProcessMap(false, mPixelChooserMap.get());
      // Each chooser has weakened its own weights by the intensity; the product is not
      // weakened again (the scale is asked for but not applied).
      mPixelChooserMap->Scale(GetFloatParam(kIntensityID) / 100.0f, false);
    } else {
      mPixelChooserMap->Set(kMapCellFull);
    }
  } else if (curve) {
    makeMap();
    mPixelChooserMap->Set(kMapCellFull);
  }
  if (stop.Stopped()) return stopped();

  if (curve) {
    if (auto* shape = dynamic_cast<FreehandCurveControl*>(GetParamControl(kCurveShapeID)); shape != nullptr) {
      GraphData graph;
      shape->CopyGraphData(graph);
      mPixelChooserMap->ApplyCurve(graph.mData, kGraphEntries, GetFloatParam(kCurveAmountID) * 0.01f);
    }
    if (view == kViewChosen) {
      mPixelChooserMap->TranslateTo(dest, false, nullptr);
      return true;
    }
  }
  return false;
}
