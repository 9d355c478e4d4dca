/*
 * Loads and saves presets for the commands: a file name's extension picks the XML or the binary
 * class, whose Read and Write pass the work to the matching file-format functions. Failures travel
 * as numbers in mError, which PostErrorMessage turns into an alert row. Writes go through
 * ReportWrite, which shows the alert itself, while the two Read methods only return false and
 * leave the alert to their caller. The options from the load panel reach the record set only after
 * the file has been read without error.
 */
#include "platform/presets/PresetParameters.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "platform/dialogs/NavDialogs.h"
#include "platform/files/FileDescriptor.h"
#include "platform/presets/LegacyBinaryPreset.h"
#include "platform/presets/PresetAlerts.h"
#include "platform/presets/PresetFilterHooks.h"
#include "platform/presets/XmlPreset.h"
#include "platform/strings/StringLists.h"

namespace krv::presets {
namespace {

// The list delivers a Pascal string: text[0] holds the length and the characters start at text +
// 1. When the row cannot be fetched, no alert appears.
void ShowPresetAlert(short row) {
  unsigned char text[256];
  if (!GetString(kErrorStringsList, row, text, 256)) return;
  ShowPresetAlertText(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}

// Only the part from the last dot counts, so "Glow.v2.KVS" gives ".kvs". A name without a dot
// gives an empty string, which matches no preset kind.
std::string LowerExtension(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

constexpr short kAlertMemoryAllocation = 74;

// Runs a write: one that failed in the file system leaves the old file (temporary file and
// rename); a special writer's error code is the preset's own alert; running out of memory
// while building the file shows the allocation alert and writes nothing.
template <typename Writer>
bool ReportWrite(PresetParametersBase& preset, Writer write) {
  int32_t result = 0;
  try {
    result = write();
  } catch (const std::bad_alloc&) {
    ShowPresetAlert(kAlertMemoryAllocation);
    return false;
  }
  if (result < 0) {
    ShowPresetAlert(kAlertUnableToWritePreset);
    return false;
  }
  if (result > 0) {
    // The code has to be stored first, because PostErrorMessage reads mError; code 9, for example,
    // becomes alert row 123.
    preset.mError = static_cast<uint32_t>(result);
    preset.PostErrorMessage();
    return false;
  }
  return true;
}

// A Pascal string of a short constant.
struct PascalText {
  // Text over 255 characters is cut, since the length must fit the first byte; ".kvp" becomes 4
  // followed by its four characters.
  explicit PascalText(const char* text) {
    const size_t length = std::min<size_t>(std::char_traits<char>::length(text), 255);
    bytes[0] = static_cast<unsigned char>(length);
    std::copy(text, text + length, bytes + 1);
  }
  unsigned char bytes[256] = {};
};

}  // namespace

PresetParametersBase::PresetParametersBase(const PresetFilterHooks& filter, bool quiet) : mFilter(filter) {
  mQuiet = quiet;
}

void PresetParametersBase::PostErrorMessage() const {
  const int32_t row = PresetErrorAlert(mError);
  if (row != 0) ShowPresetAlert(static_cast<short>(row));
}

bool PresetParametersXML::Read(FileDescriptor& file, bool noDialog) {
  mError = kPresetNoError;
  bool stretch = false;
  bool atCurrentFrame = true;
  if (IsAnimatedPresetName(file.GetName()) && !noDialog && !mQuiet) {
    bool preserveTiming = true;
    // Cancelling returns with mError still 0, which is how a caller tells it from a failed read.
    if (!mFilter.DoPresetLoadOptionsDialog(preserveTiming, atCurrentFrame)) return false;
    stretch = !preserveTiming;
  }
  if (ReadXmlPresetFile(file, mFilter, *this) != kPresetNoError) return false;
  mStretch = stretch;
  mAtCurrentFrame = atCurrentFrame;
  return true;
}

bool PresetParametersXML::Write(FileDescriptor& file, const std::vector<int32_t>* identifiers) {
  mError = kPresetNoError;
  if (IsAnimatedPresetName(file.GetName())) {
    mAnimated = true;
    // The host's key frames must be in the records before the document is built from them.
    mFilter.ExtractAllKeyframeDataToPreset(*this);
  }
  XmlWriteSelection selection;
  // A null pointer leaves the selection unset and keeps all records; an empty list sets it, so
  // that only merged records are written.
  if (identifiers) selection.identifiers = *identifiers;
  return ReportWrite(*this, [&] { return WriteXmlPresetFile(file, *this, mFilter, selection); });
}

bool PresetParametersXML::SetArbitraryValue(int32_t id, const std::string& name, uint32_t type) {
  if (GetParamIndex(id) >= 0) return false;
  ControlData record(id);
  record.name = name.substr(0, kNameCapacity);
  record.type = type;
  return AppendRecord(std::move(record));
}

// Popup choices are stored counting from 1 here, and callers get them counting from 0: a stored 3
// is returned as 2.
int32_t PresetParametersXML::ReadPopupValueNative(const ControlData& record) const { return record.value.first - 1; }

// Undoes the scaling of HandleValue, which stores a coordinate times 1000 in 16.16 fixed point:
// 32768000 / 65536 is 500, and 500 / 1000 is 0.5.
void PresetParametersXML::ReadPointValueNative(const ControlData& record, double& x, double& y) const {
  x = record.value.second / 65536.0 / 1000.0;
  y = record.value.third / 65536.0 / 1000.0;
}

bool PresetParametersBinary::Read(FileDescriptor& file, bool) {
  return ReadLegacyBinaryFile(file, mFilter, *this) == kPresetNoError;
}

bool PresetParametersBinary::Write(FileDescriptor& file, const std::vector<int32_t>* identifiers) {
  mError = kPresetNoError;
  mFilter.MakeFreehandBlockList(mFreehandBlocks);
  LegacyWriteSelection selection;
  if (identifiers) {
    selection.identifiers = *identifiers;
    selection.limit = identifiers->size();
  } else {
    // With 40 parameters of which 3 are not stored, the limit is 37. The lower bound of 0 matters
    // because a negative difference would turn into a huge size_t.
    selection.limit = static_cast<size_t>(std::max(0, mNumberOfParams - mNotStoredCount));
  }
  return ReportWrite(*this, [&] { return WriteLegacyBinaryFile(file, *this, mFilter, selection); });
}

int32_t PresetParametersBinary::ReadPopupValueNative(const ControlData& record) const { return record.value.first; }

void PresetParametersBinary::ReadPointValueNative(const ControlData& record, double& x, double& y) const {
  x = record.value.second / 65536.0;
  y = record.value.third / 65536.0;
}

std::unique_ptr<PresetParametersBase> NewPresetForFileName(const std::string& fileName, const PresetFilterHooks& filter,
                                                           int32_t numberOfParams, bool quiet) {
  const std::string extension = LowerExtension(fileName);
  if (extension == ".kvs" || extension == ".kva") return std::make_unique<PresetParametersXML>(filter, quiet);
  if (extension == ".kvp") return std::make_unique<PresetParametersBinary>(numberOfParams, filter, quiet);
  return nullptr;
}

bool GetPresetFileDesc(FileDescriptor& file, const FileDescriptor* startLocation, const PresetFilterHooks& filter) {
  CNavGetFileDialog dialog;
  const PascalText empty("");
  dialog.AddFileType(PascalText(".kvp").bytes, empty.bytes, kLegacyPresetFileType);
  dialog.AddFileType(PascalText(".kvs").bytes, empty.bytes, kStaticPresetFileType);
  if (filter.HostSupportsAnimatedPresets())
    dialog.AddFileType(PascalText(".kva").bytes, empty.bytes, kAnimatedPresetFileType);
  dialog.SetTitle("Load");
  dialog.SetMessage("Please choose a preset to load");
  dialog.SetDefaultLocation(startLocation);
  if (!dialog.Run()) return false;
  return dialog.GetSelectedFile(1, &file);
}

}  // namespace krv::presets
