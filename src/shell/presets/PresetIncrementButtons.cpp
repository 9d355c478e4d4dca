/*
 * Checks and loads a preset by file name from the group's own folder, and turns menu item texts
 * into such names. ExtractFileName's result can be handed to LoadPresetByName, which refuses an
 * empty one.
 */
#include "shell/presets/PresetIncrementButtons.h"

#include "platform/files/FileDescriptor.h"
#include "shell/FilterShell.h"
#include "shell/presets/PresetCommands.h"
#include "shell/presets/PresetFolder.h"

using namespace krv::presets;

AEPresetIncrementButton::AEPresetIncrementButton(long controlNumber, const char* name, const char* buttonText,
                                                 PresetLoadType loadType, int32_t masterPresetParam,
                                                 int32_t firstPresetIndex, std::string divider)
    : AECheckboxControl(controlNumber, name, buttonText, false, static_cast<uint32_t>(-1), true, true),
      mLoadType(loadType),
      mMasterPresetParam(masterPresetParam),
      mFirstPresetIndex(firstPresetIndex),
      mDivider(std::move(divider)) {}

bool AEPresetIncrementButton::LoadPresetByName(const std::string& fileName) {
  FilterShell* filter = GetOwner();
  // A slash or a dot name would lead out of the group's folder once joined to its path below.
  if (filter == nullptr || fileName.empty() || fileName == "." || fileName == ".." ||
      fileName.find('/') != std::string::npos) {
    return false;
  }
  FileDescriptor folder;
  if (!LocatePresetFolder(folder, GetSubMenu())) return false;
  FileDescriptor file;
  file.SetName(folder.GetFullPath() + "/" + fileName);
  // The selector locates its folder while being constructed, so the group's folder is set before
  // that and reset to null after the load, whether or not it succeeded.
  filter->SetCustomSubDir(GetSubMenu());
  CSNQPresetSelector selector(*filter);
  const bool loaded = selector.LoadFromFileDesc(file, GetEventType(), GroupTest(*filter, GetEventType()));
  filter->SetCustomSubDir(nullptr);
  return loaded;
}

AEPixelChooserPresetIncrementButton::AEPixelChooserPresetIncrementButton(long controlNumber, const char* name,
                                                                         const char* buttonText,
                                                                         PresetLoadType loadType,
                                                                         int32_t masterPresetParam)
    : AEPresetIncrementButton(controlNumber, name, buttonText, loadType, masterPresetParam, 4,
                              std::string(sPCMenuPrefix) + kAnimatedGroupTitle) {}

std::string AEPixelChooserPresetIncrementButton::ExtractFileName(const std::string& itemText) const {
  if (itemText.find(sPCMenuPrefix) == std::string::npos) return itemText;
  // The prefix is 14 characters long: "PixelChooser: Soft.kvp" gives "Soft.kvp", and the bare
  // prefix gives an empty name.
  return itemText.size() <= 14 ? std::string() : itemText.substr(14);
}
