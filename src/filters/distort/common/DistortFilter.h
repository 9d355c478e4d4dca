// The frame every filter of the "KRV Distort" family is built on, over the families' common
// frame: the answers of the family's data and the render road around the filter's renderer,
// which folds the chooser's weight into its own displacement. DistortFilter is the form over
// the pixel chooser; Bend It, on the motion tracker alone, takes DistortFrame<TrackerFamilyFrame>.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "filters/common/FamilyFilter.h"
#include "filters/common/FamilyFrame.h"
#include "filters/common/FamilyIdentityFrame.h"
#include "filters/common/WithBeatReactor.h"
#include "filters/distort/common/DistortFamily.h"
#include "filters/distort/common/DistortRenderRoad.h"

class BaseKeyFrame;

// The families' frame without the pixel chooser.
using TrackerFamilyFrame = FamilyFrame<AEMotionTrackerFilter>;

// Family is FamilyFilter or TrackerFamilyFrame; the members are instantiated for those in
// DistortFilter.cpp.
template <class Family>
class DistortFrame : public FamilyIdentityFrame<Family, distortfamily::Identity> {
 public:
  // The family member `filterId` declaring the rows of `table` (control number = row). Its
  // constructor describes its own parameters first, then calls DescribeShared.
  DistortFrame(int32_t filterId, std::span<const AEParamInfo> table);
  ~DistortFrame() override;

  PF_OutFlags2 GetOutFlags2() const override { return distortfamily::kOutFlags2; }
  bool NeedsTransparentDestImage() const override { return this->Identity().transparentDest; }
  void HasAVXPreGeometrics(bool& first, bool& second) override {
    this->AnswerGeometrics(this->Identity().preGeometrics, first, second);
  }
  bool HasAVXDropShadow() override { return this->Identity().dropShadow; }
  bool ConvertsKRVSmallNumberParams() override { return this->Identity().smallNumbers; }
  // The distort tables carry no "Compare" rows.
  bool HasSplitScreenAuto() override { return false; }

  // The static table of member `filterId`: input layer, preset header, the own rows (from
  // "Show Overlay Controls"), the tracker's rows, the chooser's of the member's variant and
  // the reactor's rows where it has them.
  static std::vector<AEParamInfo> BuildTable(int32_t filterId, std::span<const AEParamInfo> ownRows,
                                             std::span<const AEParamInfo> reactorRows = {});

 protected:
  // The primary base's shared groups (chooser, tracker) after the filter's own descriptions,
  // with the family's options word.
  void DescribeShared(ParamDescription& map);
  // Descriptions several members give alike; a filter's InitParameterMap makes them among
  // its own, so that they win over the shared groups'.
  static void DescribeShowOverlayControls(ParamDescription& map);
  // A point whose Y lives under the next identifier, at the layer's centre unless given.
  static void DescribePoint(ParamDescription& map, uint32_t xID, float dephault = 0.5f) {
    DescribePoint(map, xID, dephault, dephault);
  }
  static void DescribePoint(ParamDescription& map, uint32_t xID, float x, float y);
  // "Undistort" from -limit to limit, its slider wider where the host keeps values inside the
  // slider range.
  void DescribeUndistort(ParamDescription& map, float limit = 1000.0f);
  // "Blur Matte" of the chooser: 0 to 1000, slider 0 to 50, default 5.
  static void DescribeBlurMatte(ParamDescription& map);

  // The filter-level render: the road of `options` around `render`, which builds the
  // renderer on the key frame with the chooser's weight map (null without the chooser) and
  // renders it, and
  // `mixAfterwards` for a filter that mixes the rendered result with the source.
  PF_Err RenderRoad(const PixWorld& source, const PixWorld& dest, const distortroad::Options& options,
                    const std::function<void(BaseKeyFrame& keyFrame, ChannelProcessMap* weights)>& render,
                    const std::function<void()>& mixAfterwards = {});

  // The renderer built on the stack, as every filter of the family builds its own.
  template <class Renderer>
  PF_Err RenderWith(const PixWorld& source, const PixWorld& dest, const distortroad::Options& options = {}) {
    return RenderRoad(source, dest, options, [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
      Renderer renderer(this->GetHost(), keyFrame, source, dest, weights);
      renderer.Render();
    });
  }
};

// A member of the family with the pixel chooser.
class DistortFilter : public DistortFrame<FamilyFilter> {
 public:
  using DistortFrame::DistortFrame;

  int GetPCSpecialControlNumber() override;

 protected:
  // The supervision of a filter whose "Lock Scale" makes one common "Scale": the chooser's
  // rules, the reactor's, then the vertical scale disabled while locked; a failure of the
  // host's utilities is not passed on.
  PF_Err SuperviseLockedScale(uint32_t lockID, uint32_t horizontalID, uint32_t verticalID);
};

// A member of the family whose parameters the Beat Reactor may drive; its class keeps the
// host index map (HostIndexMap). Frame is DistortFilter or DistortFrame<TrackerFamilyFrame>.
template <class Frame>
class ReactiveDistortFrame : public WithBeatReactor<Frame> {
 public:
  ReactiveDistortFrame(int32_t filterId, std::span<const AEParamInfo> table, std::span<const uint32_t> reactive);

  PF_OutFlags GetMyOutFlags() const override;

 protected:
  // The shared descriptions, then the reactor's after the host's limited-values rule.
  void DescribeSharedAndReactor(ParamDescription& map);
};

using ReactiveDistortFilter = ReactiveDistortFrame<DistortFilter>;

// A reactive member that keeps its class's host index map: one map for each Member class.
template <class Member, class Frame = DistortFilter>
class ReactiveDistortMember : public ReactiveDistortFrame<Frame> {
 public:
  using ReactiveDistortFrame<Frame>::ReactiveDistortFrame;

  static inline StaticHostIndexMap sParamIDToHostIDMap;

 protected:
  StaticHostIndexMap* HostIndexMap() override { return &sParamIDToHostIDMap; }
};
