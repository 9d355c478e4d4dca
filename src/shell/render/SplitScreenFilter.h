// The "Compare" group every filter answering HasSplitScreenAuto carries: its descriptions,
// the enabling of its controls by mode, and the renderings that show the source (or what
// lies below, or another layer) beside the effect. Made by the shell for one operation.
#pragma once

#include <cstdint>
#include <memory>

#include "image/PixWorld.h"

class FilterShell;
class ParamDescription;
class ShellLayer;

namespace compare {

enum : uint32_t {
  kModeID = 0x9b0001,
  kTypeID = 0x9b0002,
  kWipeID = 0x9b0003,  // "Wipe" or "Slide" by mode
  kRightOffsetID = 0x9b0004,
  kGroupStartID = 0x9b0005,
  kGroupEndID = 0x9b0006,
  kHostLayerID = 0x9b0007,
};

// "Compare Mode", counted from 0.
enum Mode : int { kOff = 0, kSideBySide = 1, kCompare = 2, kCompareWithBelow = 3, kCompareWithLayer = 4 };

}  // namespace compare

class SplitScreenFilter {
 public:
  // base is kept for callers that pass one; nothing reads it.
  SplitScreenFilter(FilterShell* shell, unsigned int base);
  virtual ~SplitScreenFilter();
  SplitScreenFilter(const SplitScreenFilter&) = delete;
  SplitScreenFilter& operator=(const SplitScreenFilter&) = delete;

  virtual int RenderMe(const PixWorld&, const PixWorld&) { return 0; }
  virtual void RenderStoney(const PixWorld&, const PixWorld&) {}

  // Adds the group's descriptions the map does not hold yet.
  static void InitParameterMap(ParamDescription& map);
  // Enables, disables and renames the group's controls for the current mode.
  int HandleUserChangedSupervisorParameter();
  // The current mode's picture into output: -1 for Off, the mode itself (nothing written)
  // for values beyond the last mode, else the rows written.
  int RenderComparePreview(const PixWorld& source, const PixWorld& effect, const PixWorld& output, ShellLayer* layer);
  int RenderCompareSideBySide(const PixWorld& source, const PixWorld& effect, const PixWorld& output);
  int RenderCompareWipe(const PixWorld& source, const PixWorld& effect, const PixWorld& output);
  int RenderCompareWipeTransparent(const PixWorld& effect, const PixWorld& output, ShellLayer* layer);

 private:
  FilterShell* mShell;
  std::unique_ptr<ShellLayer> mHostLayer;  // "Host Layer", checked out for Compare with Layer
  [[maybe_unused]] unsigned int mBase;
};
