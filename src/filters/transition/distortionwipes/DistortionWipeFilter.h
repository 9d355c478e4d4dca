// The frame of the five wipes that take the layer away through a distortion renderer: the
// layer starts at the renderer's identity, moves to the user's settings and then collapses.
// The frame holds what they share: the rows around each wipe's own, the hidden descriptions,
// the enabling rules and the render protocol. A wipe supplies its mapping of the key frame
// and runs its renderer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/transition/common/BaseWipeFilter.h"

namespace distortionwipe {

inline constexpr uint32_t kUndistortID = 0x7A0008;   // per cent
inline constexpr uint32_t kReverseID = 0x7100AA;     // hidden; reverses the remaining share
inline constexpr uint32_t kZoomStartID = 0x7100B3;   // Pin only: where the zoom-out starts
inline constexpr const char* kAnimationItems = "Auto Wipe Out|Auto Wipe In|Pct. Done";
// "Animation", 0-based.
enum Animation : uint32_t { kAutoWipeOut = 0, kAutoWipeIn = 1, kPctDone = 2 };

// One render's share r of the layer still there (1: whole) and the ends of its two stages.
struct Stages {
  float r = 1.0f;
  float p1 = 0.5f;  // the exit stage runs while r < p1
  float p2 = 0.5f;  // the entry stage runs while r > p2
  bool Exit() const { return r < p1; }
  bool Entry() const { return r > p2; }
  // The entry weight toward the identity.
  float T() const { return std::min((r - p2) / (1.0f - p2), 1.0f); }
  // The exit stage's scale of a size.
  float ExitScale() const { return r / p1; }
};

// The table: rows 0 and 1, the shared rows 2 to 11, `own`, then midpoint, overlap and the
// drop shadow's rows.
std::vector<AEParamInfo> BuildTable(const char* title, std::span<const AEParamInfo> own, uint32_t headerID = 1);

// A member's constants: category, flags, storage, supervised controls and field rendering
// as all five have them.
wipebase::Identity MemberIdentity(int32_t id, const char* displayName, int nameString, int paramCount,
                                  std::span<const int32_t> ezModeControls, std::span<const int32_t> checkOutControls,
                                  std::span<const FamilyTrackerTarget> trackerTargets = wipebase::kCenterTarget);

// A hidden slider 0 to 100 with its default.
constexpr familydescriptors::DescriptorRow HiddenPercent(uint32_t id, float dephault) {
  return familydescriptors::SliderRow(id, {0, 100}, {0, 100}, dephault);
}
// "Undistort" as the wipes hide it.
inline constexpr familydescriptors::DescriptorRow kUndistortRow =
    familydescriptors::Limited(familydescriptors::SliderRow(kUndistortID, {-1000, 1000}, {0, 100}, 0), {-300, 300});

// The descriptions every member gives after its own: "Show Overlay Controls", "Animation",
// the hidden popup 0x7100BE and checkboxes 0x84001C to 0x84001E.
std::span<const familydescriptors::DescriptorRow> CommonDescriptors();

// A percentage as a fraction: scaled by 0.01 in double, kept as a float.
inline float Percent(float v) { return float(double(v) * 0.01); }

}  // namespace distortionwipe

class DistortionWipeFilter : public BaseWipeFilter {
 public:
  // `own`: the member's descriptions, entered before the common ones and the wipe group's.
  DistortionWipeFilter(const wipebase::Identity& identity, std::span<const AEParamInfo> table,
                       std::span<const familydescriptors::DescriptorRow> own);
  ~DistortionWipeFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  const char* GetPresetMatchName() const override { return GetFilterName(); }
  PF_Err HandleUserChangedSupervisorParameter() override;
  using BaseWipeFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
  int GetMTApplyParam(unsigned) override { return 0; }

  // The stages of the current key frame once "Percent Done" holds the remaining share.
  distortionwipe::Stages CurrentStages();

 protected:
  // Before "Percent Done" is settled.
  virtual void PrepareKeyFrame() {}
  // Moves the member's key-frame values by stage.
  virtual void MapParameters(const distortionwipe::Stages& stages) = 0;
  // Builds, runs and destroys the member's renderer over `target`.
  virtual void RunRenderer(const PixWorld& source, const PixWorld& target) = 0;
  // After a renderer that was not stopped, before the shadow.
  virtual void FinishTarget(const distortionwipe::Stages&, const PixWorld&) {}
  // The "Percent Done" handle in "Pct. Done" with overlays shown.
  bool ShowsOverlays();

 private:
  std::span<const familydescriptors::DescriptorRow> mOwnDescriptors;
};
