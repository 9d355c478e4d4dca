#pragma once

#include <cstdint>
#include <memory>

#include "chooser/PcParms.h"
#include "image/PixWorld.h"

class AESplineRenderer;
class Host;
class KeyFrame;
class BaseKeyFrame;

// Key-frame entries of the matte chooser and the view.
inline constexpr uint32_t kMatteChannelEntry = 3054;
inline constexpr uint32_t kMatteTypeEntry = 3052;
inline constexpr uint32_t kMatteLevelsBlackEntry = 699;
inline constexpr uint32_t kMatteLevelsWhiteEntry = 700;
inline constexpr uint32_t kMatteThresholdEntry = 701;
inline constexpr uint32_t kMatteThresholdSoftnessEntry = 702;
inline constexpr uint32_t kMatteRangeFromEntry = 104;
inline constexpr uint32_t kMatteRangeToEntry = 105;
inline constexpr uint32_t kMatteRangeSoftnessEntry = 106;
inline constexpr uint32_t kMatteColourEntry = 115;
inline constexpr uint32_t kMatteInvertEntry = 3055;       // levels and threshold
inline constexpr uint32_t kMatteRangeInvertEntry = 3049;  // range
inline constexpr uint32_t kMatteBlurEntry = 771;
inline constexpr uint32_t kMatteChokeEntry = 772;
inline constexpr uint32_t kViewModeEntry = 0x610021;
inline constexpr uint32_t kIntensityEntry = 0x61001D;
inline constexpr uint32_t kMaskLowEntry = 0x610023;   // written 0: the path travels beside the values
inline constexpr uint32_t kMaskHighEntry = 0x61002E;
inline constexpr uint32_t kViewIndexEntry = 3050;     // written back: view mode - 1, at least 0

// The view modes of the "PixelChooser" popup.
inline constexpr int32_t kViewOff = 0;
inline constexpr int32_t kViewOn = 1;
inline constexpr int32_t kViewChosen = 2;
inline constexpr int32_t kViewMaskUnchosen = 3;
inline constexpr int32_t kViewMatteSource = 4;

// The matte "Channel" popup's items as choices.
extern const int32_t gConvertMask[16];
// gConvertMask with the index checked: outside 0..15 counts as "None".
PixelChoice ConvertMaskChannel(int32_t index);

// The matte chooser's settings from a key frame.
PcParms MakeMaskParms(Host* host, BaseKeyFrame& keyFrame);
// Levels and threshold: a ramp from a to b (rising when a <= b, falling otherwise).
PcParms MakeMaskParms(PixelChoice mode, float a, float b, PcColor colour);
#if defined(KRV_BUILD_16BIT)
// The same with the reference colour in 16-bit channels: 32768 and above count as 255, the
// others shift right by 7.
PcParms MakeMaskParms(PixelChoice mode, float a, float b, Pix64 colour);
#endif

// The chooser settings of one frame, read from a settings key frame. A mask path attached to
// the key frame (by the filter's frame settings) overrides the region shape.
class PixelChooserSetup {
 public:
  PixelChooserSetup(Host* host, KeyFrame& keyFrame, const PixWorld& world);
  virtual ~PixelChooserSetup();
  PixelChooserSetup(const PixelChooserSetup&) = delete;
  PixelChooserSetup& operator=(const PixelChooserSetup&) = delete;

  void Initialize(Host* host, KeyFrame& keyFrame, const ShortRect& rect);

  PcParms mMatteParms;
  PcParms mRegionParms;
  int32_t mViewMode = kViewOff;
  uint8_t mActive = 0;  // the matte or region mode is not 0, or a path is rendered
  float mIntensity = 100.0f;
  std::unique_ptr<AESplineRenderer> mSpline;
};
