// What the host allows the preset commands: a custom preset menu, animated presets and
// typing a name into the file selector.
#pragma once

bool HostSupportsCustomPresetMenu();
// Only After Effects 5 and later keep key frames the presets can reach.
bool HostSupportsAnimatedPresets();
bool HostSupportsTypingInFileSelector();
