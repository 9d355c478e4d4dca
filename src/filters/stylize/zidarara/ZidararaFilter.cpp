/*
 * Declares the controls of a tiling filter, keeps their enabled state in step with the mode, and
 * sizes the output before rendering. The constructor combines a static table of names with
 * descriptor rows holding ranges and defaults. For a frame, HasFrameSetup decides whether the
 * output grows, FrameSetup passes the expansions to EnlargeOutput, and Render hands the pixel work
 * to a ZidararaRenderer. Host support for larger outputs steers the default mode, the enabled
 * controls and the frame setup.
 */
#include "filters/stylize/zidarara/ZidararaFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/stylize/zidarara/ZidararaRenderer.h"
#include "filters/stylize/zidarara/ZidararaTiles.h"
#include "params/ParamDescription.h"
#include "shell/common/HostIdentification.h"
#include "shell/registry/AERegistry.h"

namespace ZidararaFilterNS {

namespace {

using familytable::OwnRow;
using namespace stylizefamily;
using namespace familydescriptors;

// The slider types the control factory shows only where the host can enlarge outputs.
constexpr uint8_t kExpandSliderType = 35, kExpandPercentType = 50;

// The "Tile Type" names must stay in the order of the TileType enum: the renderer adds 1 to the
// 0-based item, so "Repeat" (item 0) becomes kRepeat (1) and "None" (item 10) becomes kNone (11).
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kModeID, "Mode", 2, "Expand|Crop and Fill"),
    OwnRow(kExpandRightID, "Expand Right", 0),
    OwnRow(kExpandLeftID, "Expand Left", 0),
    OwnRow(kExpandDownID, "Expand Down", 0),
    OwnRow(kExpandUpID, "Expand Up", 0),
    OwnRow(kLockExpandID, "Lock Expand", 0, ""),
    OwnRow(kTileTypeID, "Tile Type", 11,
           "Repeat|Checker Flip H|Checker Flip V|Unfold|Checker 180|Checker Flip 45|Checker 90 CW|Checker 90 CCW|"
           "Rosette|Random|None"),
    OwnRow(kSeedID, "Seed", 0, nullptr, 0x4),
    OwnRow(kBlendBordersID, "Blend Borders", 2),
    OwnRow(kTileTopLeftID, "Tile Top-Left", 0),
    OwnRow(kTileBotRightID, "Tile Bot-Right", 0),
    OwnRow(kOffsetID, "Offset", 0),
    OwnRow(kHardEdgesID, "Hard Edges", 0),
};

constexpr DescriptorRow Typed(DescriptorRow row, uint8_t type) {
  row.type = type;
  return row;
}

constexpr DescriptorRow ExpandSlider(uint32_t id) {
  return Replacing(SliderRow(id, {0, 2000}, {0, 400}, 0, kExpandSliderType));
}

constexpr DescriptorRow ModeRow(uint32_t item) { return Replacing(Typed(PopupRow(kModeID, item), kParamTypeExpandPopup)); }

// "Mode"'s default follows the host. Like a replacing row's range per host, it keeps the
// default of the host the map was first described under: a later construction changes nothing.
DescriptorRow ModeRowFor(const ParamDescription& map) {
  const std::optional<ParamDescriptor> held = map.Find(kModeID);
  // A held descriptor is recognised by rebuilding both candidates and comparing. With nothing
  // held, or a match with neither, the current host decides.
  for (uint32_t item : {kModeExpand, kModeCropAndFill})
    if (held && *held == MakeDescriptor(ModeRow(item), false)) return ModeRow(item);
  return ModeRow(HostSupportsExpandSource() ? kModeExpand : kModeCropAndFill);
}

std::vector<DescriptorRow> Descriptors(const ParamDescription& map) {
  // The corners default to 0.25 and 0.75, so a frame 1000 pixels wide is cropped from 250 to 750.
  // The renderer subtracts 0.5 from the offset, so its default of 0.5 leaves the tiling at the
  // crop's corner.
  return {
      ModeRowFor(map),
      ExpandSlider(kExpandRightID),
      ExpandSlider(kExpandLeftID),
      ExpandSlider(kExpandDownID),
      ExpandSlider(kExpandUpID),
      Replacing(Typed(CheckboxRow(kLockExpandID, false), kParamTypeExpandCheckbox)),
      PopupRow(kTileTypeID, 0),
      Replacing(SliderRow(kSeedID, {0, 2000}, {0, 400}, 0)),
      Replacing(SliderRow(kBlendBordersID, {0, 1}, {0, 1}, 0, kExpandPercentType)),
      PointRow(kTileTopLeftID, 0.25f, 0.25f),
      Replacing(PointRow(kTileBotRightID, 0.75f, 0.75f)),
      Replacing(PointRow(kOffsetID, 0.5f, 0.5f)),
      Replacing(CheckboxRow(kHardEdgesID, false)),
      Replacing(CheckboxRow(kUnusedCheckboxID, true)),
  };
}

TAEFilterRegistrar<ZidararaFilter> sRegistrar(kFilterID);

}  // namespace

// Each side is truncated on its own, before and after scaling. With left and right both 25 at a
// factor of 0.5, each gives 12, so the width grows by 24, not 25. The renderer works out its own
// origin shift from the left and upper controls, so a change of rounding here must be matched
// there.
void EnlargeOutput(FrameSetupData& data, const Expansions& e, float downsampleX, float downsampleY) {
  const int32_t right = TruncatedValue(e.right);
  const int32_t left = e.locked ? right : TruncatedValue(e.left);
  const int32_t up = e.locked ? right : TruncatedValue(e.up);
  const int32_t down = e.locked ? right : TruncatedValue(e.down);
  auto scaled = [](int32_t v, float factor) { return TruncatedValue(float(v) * factor); };
  const int32_t leftScaled = scaled(left, downsampleX), upScaled = scaled(up, downsampleY);
  data.width += leftScaled + scaled(right, downsampleX);
  data.height += upScaled + scaled(down, downsampleY);
  data.originX = leftScaled;
  data.originY = upScaled;
}

// Built on the first call and never changed afterwards, so the returned span stays valid.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = ZidararaFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

ZidararaFilter::ZidararaFilter() : StylizeFrame(kFilterID, sParamArray()) {
  // The rows are worked out before the map is described, because ModeRowFor must see what an
  // earlier construction left in it.
  const std::vector<DescriptorRow> rows = Descriptors(GetParamDescription());
  DescribeOwnAndShared(GetParamDescription(), rows);
}

bool ZidararaFilter::InCropMode() {
  // Where the host cannot enlarge outputs, the popup's value is not consulted.
  return !HostSupportsExpandSource() || GetParameterPopup(kModeID) == kModeCropAndFill;
}

PF_Err ZidararaFilter::HandleUserChangedSupervisorParameter() {
  // The host's parameter utilities come through the frame, which releases them with the call.
  return SuperviseControls([this] {
    const bool crop = InCropMode();
    for (auto [id, name] : {std::pair{kTileTopLeftID, "Tile Top-Left"}, {kTileBotRightID, "Tile Bot-Right"},
                            {kOffsetID, "Offset"}, {kHardEdgesID, "Hard Edges"}})
      EnableParameter(long(id), name, crop, true);
    EnableParameter(long(kLockExpandID), "Lock Expand", !crop, true);
    EnableParameter(long(kBlendBordersID), "Blend Borders", !crop, true);
    const bool locked = IsParameterChecked(kLockExpandID);
    const std::pair<uint32_t, const char*> sides[] = {
        {kExpandLeftID, "Expand Left"}, {kExpandUpID, "Expand Up"}, {kExpandDownID, "Expand Down"}};
    if (crop) {
      DisableParameter(long(kExpandRightID), true);
      for (auto [id, name] : sides) DisableParameter(long(id), true);
    } else {
      // While locked, this one slider drives all four sides, so it is relabelled "Expand" and the
      // other three are disabled.
      EnableParameter(long(kExpandRightID), locked ? "Expand" : "Expand Right", true, true);
      for (auto [id, name] : sides) EnableParameter(long(id), name, !locked, true);
    }
    // The popup is 0-based and TileType 1-based: kRandom is 10, so "Random" is item 9.
    EnableParameter(long(kSeedID), "Seed", GetParameterPopup(kTileTypeID) == kRandom - 1, true);
  });
}

bool ZidararaFilter::HasFrameSetup() {
  if (!HostSupportsExpandSource()) return false;
  // A failed initialisation counts as no frame setup, and the mode is read only after it succeeds.
  if (FrameSetupInit() != 0) return false;
  return GetParameterPopup(kModeID) == kModeExpand;
}

PF_Err ZidararaFilter::FrameSetup(FrameSetupData& data) {
  // On failure the error is returned before the output size or origin is touched.
  if (const PF_Err err = DoInitKeyFrame(); err != 0) return err;
  Expansions e;
  e.right = GetFloatParam(kExpandRightID);
  e.left = GetFloatParam(kExpandLeftID);
  e.down = GetFloatParam(kExpandDownID);
  e.up = GetFloatParam(kExpandUpID);
  e.locked = IsParameterChecked(kLockExpandID);
  EnlargeOutput(data, e, GetDownsampleX(), GetDownsampleY());
  return 0;
}

PF_Err ZidararaFilter::Render(const PixWorld& source, const PixWorld& dest) {
  ZidararaRenderer renderer(GetHost(), KeyFrameForRender(), source, dest, nullptr);
  renderer.Render();
  // The renderer's Render returns nothing, so the result is taken from the filter's error status.
  return GetErrorStatus();
}

}  // namespace ZidararaFilterNS
