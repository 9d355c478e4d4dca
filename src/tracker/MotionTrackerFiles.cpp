// Export and import of tracked motion as keyframe-data text.
#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "platform/dialogs/NavDialogs.h"
#include "platform/dialogs/NavServicesDialogs.h"
#include "platform/files/FileData.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSimple.h"
#include "shell/Alerts.h"
#include "shell/common/HostIdentification.h"
#include "shell/presets/PresetFolder.h"
#include "shell/presets/PresetHostCapabilities.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "tracker/MotionTrackerAE.h"
#include "tracker/MotionTrackerFilterLink.h"
#include "tracker/TrackerDataText.h"

namespace {

constexpr short kCannotOpenTrackerFile = 117;
constexpr short kNothingToExport = 118;
constexpr OSType kTrackerFileType = 0x6B6D7478;  // 'kmtx'

// The host line: the maker and version of the host whose keyframe data this is.
std::string HostLine(const FilterShell& filter) {
  // On After Effects CS4 the result is "Adobe After Effects 8.0 Keyframe Data"; elsewhere the
  // version, and outside After Effects the name too, come from the host's own details.
  HostVersionInfo info;
  filter.GetHostVersionDetails(info);
  std::string line = xIsRunningAE5() ? std::string("Adobe After Effects ") : info.hostName + " ";
  line += xIsRunningAECS4() ? std::string("8.0") : info.hostVersionNumber;
  return line + " Keyframe Data";
}

tracker_text::Header ExportHeader(const AEMotionTrackerFilter& filter) {
  tracker_text::Header header;
  header.hostLine = HostLine(filter);
  header.unitsPerSecond =
      tracker_text::UnitsPerSecond(filter.GetInData()->time_scale, filter.GetLocalTimeStep(true));
  // The import takes its size from the same two calls, so rows are written and read back against
  // the same full-resolution extent.
  header.width = int32_t(filter.FullResPixelWidth());
  header.height = int32_t(filter.FullResPixelHeight(false));
  header.pixelAspect = filter.GetPixelAspect();
  return header;
}

// A Pascal string for the panels' type records.
struct Pascal {
  explicit Pascal(const char* text) {
    // The length has to fit the single leading byte, so text beyond 255 characters is cut. ".txt"
    // becomes the byte 4 followed by its four characters.
    const size_t n = std::min<size_t>(std::char_traits<char>::length(text), 255);
    bytes[0] = static_cast<unsigned char>(n);
    std::copy(text, text + n, bytes + 1);
  }
  unsigned char bytes[256] = {};
};

// The export's parts gathered in memory, so the file is replaced in one step and stays as it
// was when anything fails.
class TextOutput : public FileOutputSimple {
 public:
  // Always reports the full count as written; running out of memory throws instead, and
  // ExportTrackedDataToFile catches it.
  size_t write(const char* bytes, unsigned long count) override {
    mText.append(bytes, count);
    return count;
  }
  using FileOutputSimple::write;
  long size() override { return long(mText.size()); }
  const std::string& Text() const { return mText; }

 private:
  std::string mText;
};

}  // namespace

// Both export and import take their block order from here. Empty slots are skipped, so with slots
// 0 and 2 filled, the first block belongs to slot 0 and the second to slot 2. A filter count
// beyond the existing slots is harmless, since GetTracker answers null there.
std::vector<PointTracker*> MotionTrackerAE::ImportTargets() const {
  std::vector<PointTracker*> targets;
  const int count = mFilter != nullptr ? mFilter->GetNumTrackerSlots() : TrackerSlots();
  for (int i = 0; i < count; ++i) {
    if (PointTracker* tracker = GetTracker(i)) targets.push_back(tracker);
  }
  return targets;
}

AEMotionTrackerFilter* MotionTrackerAE::TrackerFilter() const {
  return mFilter != nullptr ? mFilter->GetTrackerFilter() : nullptr;
}

void MotionTrackerAE::WriteHeaderToFile(FileOutputSimple& file) const {
  if (AEMotionTrackerFilter* filter = TrackerFilter()) file.write(tracker_text::FormatHeader(ExportHeader(*filter)));
}

void MotionTrackerAE::WriteTrackerDataToFile(FileOutputSimple& file) const {
  AEMotionTrackerFilter* filter = TrackerFilter();
  if (filter == nullptr) return;
  const tracker_text::Header header = ExportHeader(*filter);
  // The title is built once from the first tracker's X parameter and repeated for every block, so
  // blocks are told apart by their order alone.
  const std::string title =
      tracker_text::FormatBlockTitle(filter->GetFilterName(), filter->GetParamIndex(kTrackerXParms[0]) + 1);
  std::string text;
  for (const PointTracker* tracker : ImportTargets()) {
    text += title;
    text += tracker->TrackRowsText(header.width, header.height);
    text += '\n';  // an empty line ends each block
  }
  file.write(text);
}

void MotionTrackerAE::WriteFooterToFile(FileOutputSimple& file) const { file.write(tracker_text::FormatFooter()); }

bool MotionTrackerAE::ExportTrackedDataToFile(FileDescriptor& file) {
  if (mNumParts == 0) {
    DoPostAlert(kNothingToExport);
    return false;
  }
  try {
    // All three parts are formatted in memory before the file object is created, so an exception
    // while formatting leaves the chosen file untouched. The parts must be written in this order
    // to form a complete document.
    TextOutput text;
    WriteHeaderToFile(text);
    WriteTrackerDataToFile(text);
    WriteFooterToFile(text);
    FileData out(file, 3, 0, kTrackerFileType);
    if (out.WriteContent(text.Text().data(), text.Text().size()) != 0) {
      DoPostAlert(kCannotOpenTrackerFile);
      return false;
    }
  } catch (...) {
    PostStringAlert("Error writing Point Tracker object");
    return false;
  }
  return true;
}

bool MotionTrackerAE::LocateDefaultTrackerDataFolder(FileDescriptor& folder) {
  return krv::presets::LocatePresetFolder(folder, "Motion Tracker");
}

bool MotionTrackerAE::ExportTrackedData(OpaqueWindowPtr*) {
  // Checked before any panel opens, so the user isn't asked for a file name when there is nothing
  // to save.
  if (!ContainsSomeTrackedData()) {
    DoPostAlert(kNothingToExport);
    return false;
  }
  FileDescriptor folder;
  if (!LocateDefaultTrackerDataFolder(folder)) return false;
  std::string name = "Current.txt";
  // Where the user can't type a name in the panel, a fixed proposal would be the same each time,
  // so a numbered name is generated for the folder instead.
  if (!HostSupportsTypingInFileSelector()) {
    // Track000.txt is never proposed; with every name up to Track999.txt taken the save
    // ends as cancelled.
    const std::optional<std::string> automatic =
        krv::presets::MakeAutoGeneratedFileName("Track000.txt", folder, krv::presets::AutoNameCount::kUpTo999);
    if (!automatic) return false;
    name = *automatic;
  }
  // The proposed path goes into the panel in this string, and the same string is checked
  // afterwards as the path to save to.
  std::string url = folder.GetFullPath() + "/" + name;
  try {
    if (!UNavServicesDialogs::AskSaveFile(name.c_str(), "txt", url)) return false;
  } catch (...) {
    return false;
  }
  const std::optional<std::string> path = krv::presets::CheckedSavePath(url);
  if (!path) return false;
  FileDescriptor file;
  file.SetName(*path);
  return ExportTrackedDataToFile(file);
}

// The descriptor serves both ways: on entry it holds the location the panel opens at, and after a
// successful run it receives the first selected file.
bool MotionTrackerAE::GetTrackerFileDesc(FileDescriptor* file, OpaqueWindowPtr* parent, FilterShell*) {
  if (file == nullptr) return false;
  CNavGetFileDialog dialog;
  dialog.AddFileType(Pascal(".txt").bytes, Pascal("").bytes, kTrackerFileType);
  dialog.SetParentWindowAndModality(parent, 0);
  dialog.SetDefaultLocation(file);
  if (!dialog.Run()) return false;
  return dialog.GetSelectedFile(1, file);
}

bool MotionTrackerAE::ImportTrackedData(OpaqueWindowPtr* parent) {
  FileDescriptor file;
  if (!LocateDefaultTrackerDataFolder(file)) return false;
  AEMotionTrackerFilter* filter = TrackerFilter();
  // A cancelled panel and a chosen file that doesn't exist both end here, before any tracker is
  // touched.
  if (!GetTrackerFileDesc(&file, parent, filter) || !file.Exists()) return false;
  return ImportTrackerDataFromFile(file);
}

bool MotionTrackerAE::ImportTrackerDataFromFile(FileDescriptor& file) {
  AEMotionTrackerFilter* filter = TrackerFilter();
  if (filter == nullptr) return false;
  const long width = filter->FullResPixelWidth();
  const long height = filter->FullResPixelHeight(false);
  // The sizes are narrowed to 32 bits below, so anything outside 1 to INT32_MAX is refused first.
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return false;
  try {
    FileInputSimple in(file);
    // The answer is ignored on purpose of the contract: false here means that no row was taken,
    // which still counts as a successful import.
    ReadTrackerDataFromFile([&in](char* buffer, size_t count) { return in.read(buffer, count); }, int32_t(width),
                            int32_t(height));
  } catch (const FileExceptionSimple&) {
    DoPostAlert(kCannotOpenTrackerFile);
    return false;
  } catch (...) {
    PostStringAlert("Error reading Point Tracker data");
    return false;
  }
  return true;
}

bool MotionTrackerAE::ReadTrackerDataFromFile(const std::function<size_t(char*, size_t)>& read, int32_t width,
                                              int32_t height) {
  if (width <= 0 || height <= 0) return false;
  const std::vector<PointTracker*> targets = ImportTargets();
  // Parsing finishes before FillImported runs, so an exception thrown while reading leaves the
  // trackers as they were. The parser is told how many trackers can take blocks and the record
  // cap.
  const tracker_text::ParsedBlocks parsed =
      tracker_text::ParseBlocks(read, int(targets.size()), GetRecordCap(), width, height);
  FillImported(parsed);
  return parsed.anyRow;
}

void MotionTrackerAE::FillImported(const tracker_text::ParsedBlocks& parsed) {
  // The target list is built again by the same rule that gave the parser its count, so block i
  // goes to the i-th filled slot.
  const std::vector<PointTracker*> targets = ImportTargets();
  for (size_t i = 0; i < targets.size() && i < parsed.blocks.size(); ++i) {
    PointTracker& tracker = *targets[i];
    // Runs even for a block without rows, and must precede the additions, as it prepares the
    // tracker to receive them.
    tracker.SetupToAddImportedDataElements();
    const std::vector<tracker_text::ImportedPoint>& rows = parsed.blocks[i];
    for (size_t frame = 0; frame < rows.size(); ++frame) {
      // A row's position in its block is its frame number: the first row becomes frame 0, the
      // second frame 1.
      tracker.AddImportedDataElementToList(int32_t(frame), rows[frame].x, rows[frame].y);
    }
  }
}
