/*
 * Carries freehand curves between the host's parameters and binary preset blocks, leaving the
 * curve format to the installed hooks. Saving asks the hook for each arbitrary-data parameter's
 * curve and puts the identifier in front; loading splits the two again and hands the curve over.
 * Both do nothing without their hook or on a host that keeps no curves.
 */
#include "shell/presets/FreehandCurvePresets.h"

#include "platform/presets/PresetGroups.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"

namespace {

FreehandCurvePresetHooks sHooks;

constexpr int32_t kPixelChooserCurveId = 0x610026;

// Curves live in arbitrary-data parameters drawn in the effect pane, so only hosts with both
// keep them, and only a call with host records has any.
bool HostKeepsCurves(FilterShell& shell) {
  const PF_InData* in = shell.GetInData();
  return HostSupportsArbitraryDataControls() && HostSupportsEffectPaneCustomUI() && in != nullptr &&
         shell.GetParams() != nullptr && in->num_params > 0;
}

}  // namespace

void InstallFreehandCurvePresetHooks(const FreehandCurvePresetHooks& hooks) { sHooks = hooks; }
const FreehandCurvePresetHooks& GetFreehandCurvePresetHooks() { return sHooks; }

void MakeFreehandBlockList(FilterShell& shell, std::vector<krv::presets::PresetBlock>& blocks) {
  // Cleared before the checks, so an early return leaves an empty list and not the caller's old
  // blocks.
  blocks.clear();
  if (sHooks.serializeCurve == nullptr || !HostKeepsCurves(shell)) return;
  PF_ParamDef** params = shell.GetParams();
  // Host indices 0 and 1 are not examined.
  for (long hostIndex = 2; hostIndex < shell.GetInData()->num_params; ++hostIndex) {
    if (params[hostIndex] == nullptr || params[hostIndex]->param_type != PF_Param_ARBITRARY_DATA) continue;
    int32_t identifier = 0;
    std::vector<uint8_t> curve;
    if (!sHooks.serializeCurve(shell, hostIndex, identifier, curve)) continue;
    krv::presets::PresetBlock block;
    block.tag = kFreehandCurveBlockTag;
    const uint32_t id = static_cast<uint32_t>(identifier);
    // Big-endian whatever the machine: 0x610026 is stored as 00 61 00 26. StoreFreehandBlockList
    // reads it back in the same order.
    block.bytes = {static_cast<uint8_t>(id >> 24), static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 8),
                   static_cast<uint8_t>(id)};
    block.bytes.insert(block.bytes.end(), curve.begin(), curve.end());
    blocks.push_back(std::move(block));
  }
}

void StoreFreehandBlockList(FilterShell& shell, const std::vector<krv::presets::PresetBlock>& blocks,
                            int32_t loadKind) {
  if (sHooks.applyCurve == nullptr || !HostKeepsCurves(shell)) return;
  for (const krv::presets::PresetBlock& block : blocks) {
    // A block of exactly four bytes passes and hands the hook an empty curve.
    if (block.bytes.size() < 4) continue;
    const int32_t identifier = static_cast<int32_t>(uint32_t{block.bytes[0]} << 24 | uint32_t{block.bytes[1]} << 16 |
                                                    uint32_t{block.bytes[2]} << 8 | uint32_t{block.bytes[3]});
    // A whole-filter load applies every curve, a pixel chooser load only its own, and any other
    // kind none. The hook's result is not used, so a refused curve does not stop the ones after
    // it.
    if (loadKind == krv::presets::kLoadWholeFilter ||
        (loadKind == krv::presets::kLoadPixelChooser && identifier == kPixelChooserCurveId))
      sHooks.applyCurve(shell, identifier, std::span<const uint8_t>(block.bytes).subspan(4));
  }
}
