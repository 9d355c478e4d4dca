// The filter's current parameters into a preset record, and a read preset back into the
// host's parameters: the two ends of every preset save and load.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/presets/PresetGroups.h"
#include "platform/presets/PresetParameters.h"
#include "shell/ShellForward.h"

class FilterShell;

// Captures every stored parameter of the call's host records: the filter's special blocks,
// then per parameter its value through the setter of its type (points as 16.16 thousandths
// of the full-resolution frame). Also sets the preset's filter name, light-ray sharing and
// duration (the layer's, in seconds) and counts the parameters it did not store.
void CopyAEParametersToPreset(FilterShell& shell, krv::presets::PresetParametersBase& preset, long eventArgument = 0,
                              CustomButtonEvent event = CustomButtonEvent{});

// Applies a preset that read without error to the host's parameters of the call, those the
// test accepts (all when none): static values where they differ (colours always), and for an
// animated preset the key frames of each parameter in place of its old ones. Records for
// parameters the filter lacks, or whose stored type differs from the host's, are passed
// over; a filter converting small numbers finds identifiers 1 to 63 and 0x950001 to
// 0x95003F under the other numbering too, one that does not never loads identifier 1. Freehand curves (blocks or custom data) go to the curve control. Answers the
// preset error: 6 for a preset without records (nothing changed), else 0.
uint32_t ApplyPresetToHost(FilterShell& shell, const krv::presets::PresetParametersBase& preset,
                           const std::function<bool(int32_t identifier)>& accept = {},
                           int32_t loadKind = krv::presets::kLoadWholeFilter);
