/*
 * Passes alert text to the installed function, or to standard error.
 */
#include "platform/presets/PresetAlerts.h"

#include <atomic>
#include <cstdio>

namespace krv::presets {
namespace {
std::atomic<PresetAlertShower> sShower{nullptr};
}

void SetPresetAlertShower(PresetAlertShower shower) { sShower.store(shower); }

void ShowPresetAlertText(const std::string& text) {
  // Loaded once into a local, so a concurrent reset to null cannot fall between test and call.
  if (PresetAlertShower shower = sShower.load()) {
    shower(text);
    return;
  }
  std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace krv::presets
