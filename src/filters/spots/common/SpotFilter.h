// What the spot filters share on the image family's frame: the spot's editing on the
// composition (its overlay widget over the four positions while "Show Overlay Controls" is
// on), the spot group's descriptions with a filter's own defaults (the group opened), and the
// preview step that draws the spot's outline over the result.
#pragma once

#include <cstdint>
#include <span>

#include "filters/image/common/ImageFamilyFilter.h"
#include "ui/spot/KRVSpotShapeParamInitData.h"

class BaseKeyFrame;

class SpotFilter : public ImageFamilyFilter {
 public:
  using ImageFamilyFilter::ImageFamilyFilter;
  ~SpotFilter() override;

  // Where the host offers custom composition-window controls.
  bool HasCompWindowEventHandling() const override;
  // The spot's widget takes the event while "Show Overlay Controls" is on, else the chooser.
  PF_Err HandleCompWindowEvent(PF_EventExtra* event) override;
  // The chooser's states, then the spot widget's.
  PF_Err ClearAllMouseOverStates(PF_EventExtra* event) override;

 protected:
  // The spot group's descriptions from `init` (each only where the filter has none), and the
  // group starting opened.
  void DescribeSpotGroup(ParamDescription& map, const KRVSpotShapeParamInitData& init);
  // While `previewMode` is not 0: the spot's outline, handles and guides drawn over dest.
  void DrawSpotPreview(int32_t previewMode, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest);

  // The road of the spot filters that render one `Renderer` over a `Params` record: the
  // renderer, the outline while the popup `previewID` is not 0, and the alpha-aware mix through
  // the chooser's map (also at amount 0) or else by the amount.
  template <class Params, class Renderer>
  PF_Err RenderSpotRoad(const PixWorld& source, const PixWorld& dest, uint32_t previewID) {
    RoadOptions road;
    road.mix = MixKind::kAlphaAware;
    return RenderRoad(source, dest, road, [&](BaseKeyFrame& keyFrame, ChannelProcessMap*) {
      {
        Params params(*this, dest);
        Renderer renderer(GetHost(), keyFrame, source, dest, params);
        renderer.Render();
      }
      DrawSpotPreview(int32_t(GetOption(previewID)), keyFrame, source, dest);
    });
  }
};
