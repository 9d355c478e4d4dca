/*
 * Answers what the host allows: a fixed yes, or a test of its identity.
 */
#include "shell/presets/PresetHostCapabilities.h"

#include "shell/common/HostIdentification.h"

bool HostSupportsCustomPresetMenu() { return true; }
bool HostSupportsAnimatedPresets() { return xIsRunningAE5(); }
bool HostSupportsTypingInFileSelector() { return !xIsRunningCombustion(); }
