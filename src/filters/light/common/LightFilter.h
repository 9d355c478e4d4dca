// The frame every filter of the "KRV Light" family is built on, over the families' common
// frame: the answers of the family's data (LightFamily.h), the table put together from it (no
// "Compare"), the descriptions of a member's own rows before the chooser's and tracker's, the
// supervision form and the steps every light render starts and ends with.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "filters/common/FamilyFilter.h"
#include "filters/common/FamilyIdentityFrame.h"
#include "filters/light/common/LightFamily.h"
#include "filters/common/DescriptorRows.h"

class LightFilter : public FamilyIdentityFrame<FamilyFilter, lightfamily::Identity> {
 public:
  // The host's answer to a stopped render.
  static constexpr PF_Err kStopped = PF_Interrupt_CANCEL;

  // The family member `filterId` declaring the rows of `table` (control number = row); the
  // table's length must be the member's parameter count.
  LightFilter(int32_t filterId, std::span<const AEParamInfo> table);
  ~LightFilter() override;

  PF_OutFlags2 GetOutFlags2() const override { return lightfamily::kOutFlags2; }
  bool HasSplitScreenAuto() override { return false; }
  // The control of the member's point; -1 for a member without one.
  int GetPCSpecialControlNumber() override;

  // The static table of member `filterId`: input layer, preset header, "Show Overlay
  // Controls" (cannot vary over time), the own rows, the tracker's rows and the chooser's of
  // the member's variant.
  static std::vector<AEParamInfo> BuildTable(int32_t filterId, std::span<const AEParamInfo> ownRows);

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override { return Identity().trackerTargets; }

  // The member's own descriptions, each in its row's form, then the chooser's and tracker's
  // with the member's options word.
  void DescribeOwnAndShared(ParamDescription& map, std::span<const familydescriptors::DescriptorRow> ownRows);

  // Enables control `id` under `name`, or greys it out, by the host's naming convention. For
  // the enabling a member's supervision hands SuperviseControls.
  void EnableControl(uint32_t id, const char* name, bool enabled);

  // The start of every render: a stop (kStopped), the chooser's map (a chooser that drew the
  // frame itself ends the render with the shell's code), a second stop. With `alwaysMakeMap`
  // a chooser that is on makes a map even where it narrows nothing, of full weight. Answers
  // the code to return, or nothing to go on rendering.
  std::optional<PF_Err> StartRender(const PixWorld& source, const PixWorld& dest, bool alwaysMakeMap = false);

  // An image of the source's size for the render to work in (none for a source without
  // pixels). A failure the shell holds by then (a layer that could not be checked out) is
  // thrown first; no memory throws code 4.
  void SizeWorkingImage(PixWorld& image, const PixWorld& source);

  // The end of every render: unless the host asks to stop, "Mix with Original" toward the
  // source, through the chooser's weight map when `byWeightMap` and there is one (also at
  // amount 0), else uniformly when the amount is not 0. Answers false when a stop skipped it.
  bool MixUnlessStopped(const PixWorld& source, const PixWorld& dest, bool byWeightMap);
};
