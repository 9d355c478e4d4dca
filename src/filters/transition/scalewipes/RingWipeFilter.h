// What the two ring wipes ("KRV Radial Zived Uzad" and "KRV Rectangular Zived Uzad") share on
// the wipe base: their answers to the host, the descriptions of "Stretch", "Fold" and
// "Undistort", the EZ-mode list, and the render around the ring renderer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/transition/common/BaseWipeFilter.h"

namespace scalewipe {

// The EZ-mode controls of both ring wipes, ending with -1.
extern const int32_t kRingWipeEZModeControls[24];
// The empty check-out list.
extern const int32_t kRingWipeCheckOutParams[1];

// "Fold", "Stretch" and "Undistort" as both wipes describe them.
inline constexpr familydescriptors::DescriptorRow kFoldRow =
    familydescriptors::Limited(familydescriptors::SliderRow(0x71008C, {1, 10000}, {1, 100}, 100), {1, 500});
inline constexpr familydescriptors::DescriptorRow kStretchRow =
    familydescriptors::SliderRow(0x710005, {1, 10000}, {1, 500}, 100);
inline constexpr familydescriptors::DescriptorRow kUndistortRow =
    familydescriptors::Limited(familydescriptors::SliderRow(0x7A0008, {-1000, 60}, {-100, 60}, 0), {-500, 60});

// A ring wipe's constants: the answers both share (out flags 4 and 0x1000, the shared lists,
// "Center" the tracker's target, two real-time layers, field rendering 1 with popup content 2)
// around its own.
wipebase::Identity RingWipeIdentity(int32_t id, const char* name, const char* category, int nameString, int params,
                                    std::span<const int32_t> historicalIDs, std::span<const uint32_t> supervised);

// A ring wipe's table: row 1 the preset header with `title`, then the runs, then the
// tracker's rows when `trackerRows`.
std::vector<AEParamInfo> RingWipeTable(const char* title, std::initializer_list<std::span<const AEParamInfo>> runs,
                                       bool trackerRows);

class RingWipeFilter : public BaseWipeFilter {
 public:
  // Describes `descriptors` (in order, each identifier keeping its first description), then
  // the wipe base's groups.
  RingWipeFilter(const wipebase::Identity& identity, std::span<const AEParamInfo> table,
                 std::span<const familydescriptors::DescriptorRow> descriptors);
  ~RingWipeFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;

  const char* GetPresetMatchName() const override { return GetFilterName(); }
  bool HasMotionTracker() const override;
  bool NeedsTransparentDestImage() const override { return true; }
  bool HasAVXDropShadow() override { return true; }

 protected:
  // Steps after the key frame is settled: the drop shadow's target, the ring renderer, then
  // unless an error is left the shadow and in Auto mode the ease-curve preview.
  PF_Err RenderRing(const PixWorld& source, const PixWorld& dest, bool rectangular);

 private:
  std::span<const familydescriptors::DescriptorRow> mDescriptors;
};

}  // namespace scalewipe
