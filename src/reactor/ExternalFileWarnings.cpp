// The warnings drawn in place of a frame whose external file cannot be used. Built per depth:
// the fill is the build's own black.
#include <string>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/text/RenderMessage.h"
#include "platform/files/FileDescriptor.h"
#include "reactor/ExternalFileManagerBase.h"

namespace {

constexpr auto kTopCentre = static_cast<RenderMessagePosition>(3);
constexpr float kPathScale = 33.0f;

// The table needs one row per QTWarningState value, in the same order. Row 0 has a null text and
// must not reach RenderMessage.
struct WarningText {
  const char* text;
  float scale;
  RenderMessagePosition position;
};

// Indexed by state; the leading spaces centre the lines under one another.
const WarningText kWarnings[] = {
    {nullptr, 0.0f, kMessageCentre},
    {"No external media file has been selected.\n      Please use the External File button\n          to choose an external source.",
     22.0f, kMessageCentre},
    {"        External file not found at the previous location.\nPlease use the External File button to browse for the file\n    or set the Watch Folder to an alternate search path.",
     24.0f, kTopCentre},
    {"   The external media source is not\n   a valid QuickTime still image file.\n  Please use the External File button\nto choose a different external source.",
     22.0f, kTopCentre},
    {"   The external media source is not\n    a supported audio format file.\n  Please use the External File button\nto choose a different external source.",
     22.0f, kTopCentre},
    {"Insufficient memory to open the external image file.\n                  Please free up resources or\n              choose a smaller external source.",
     23.0f, kTopCentre},
    {"The external media file is corrupt or otherwise invalid.\n                Please use the External File button\n              to choose a different external source.",
     23.0f, kTopCentre},
};

}  // namespace

void ExternalFileManagerBase::DrawFileWarning(QTWarningState state, const FileDescriptor* file,
                                              const PixWorld& frame) {
  // Keeps the table index within 1 to 6; other values leave the frame untouched.
  if (state <= kQTWarningNone || state > kQTWarningInvalid) return;
  frame.Fill(frame.Box(), Pix::Black);
  const WarningText& warning = kWarnings[state];
  RenderMessage(frame, warning.text, warning.scale, 255, warning.position, Vector2{});
  // With no file chosen there is no path to show, which is why this state's message can take the
  // centre. The later states put theirs at kTopCentre, leaving the centre to the watch folder and
  // the bottom to the file name.
  if (state == kQTWarningNoFile) return;
  if (state == kQTWarningNotFound) RenderWatchFolderName(frame);
  RenderFileName(file, frame);
  // Thrown last, so the frame already holds the warning when the caller gets the error. The
  // explicit int32_t fixes the type a handler has to catch.
  if (state == kQTWarningNoMemory) throw int32_t{4};
}

// A null or invalid descriptor draws the label alone. The label counts towards the wrapping: its 8
// characters leave 57 of the path on the first line.
void ExternalFileManagerBase::RenderFileName(const FileDescriptor* file, const PixWorld& frame) {
  const std::string path = file != nullptr && file->IsValid() ? file->GetFullPath() : std::string();
  RenderMessage(frame, WrapPathText("File--> " + path).c_str(), kPathScale, 255, kMessageBottomCentre, Vector2{});
}

// The folder comes from the session's value or the preference; when that cannot be read it is
// empty and just the label appears.
void ExternalFileManagerBase::RenderWatchFolderName(const PixWorld& frame) {
  std::string folder;
  GetWatchFolderPath(folder);
  RenderMessage(frame, WrapPathText("Watch Folder--> " + folder).c_str(), kPathScale, 255, kMessageCentre,
                Vector2{});
}
