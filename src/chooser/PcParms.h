#pragma once

#include <cstdint>

#include "platform/math/Geometry.h"

// What a pixel chooser weighs each pixel by. Matte modes weigh a colour value or distance,
// position modes the pixel's place, mode 23 a mask path's coverage.
using PixelChoice = int32_t;
inline constexpr PixelChoice kChooseAll = 0;  // every pixel chosen, nothing mixed
inline constexpr PixelChoice kChooseLuma = 1;
inline constexpr PixelChoice kChooseRed = 2;
inline constexpr PixelChoice kChooseGreen = 3;
inline constexpr PixelChoice kChooseBlue = 4;
inline constexpr PixelChoice kChooseAlpha = 5;
inline constexpr PixelChoice kChooseSaturation = 6;
inline constexpr PixelChoice kChooseHue = 7;
inline constexpr PixelChoice kChooseLightness = 8;
inline constexpr PixelChoice kChooseRGBDiff = 9;
inline constexpr PixelChoice kChooseUnused = 10;  // writes nothing
inline constexpr PixelChoice kChooseOval = 11;
inline constexpr PixelChoice kChooseRectangle = 12;
inline constexpr PixelChoice kChooseFrameEdge = 13;
inline constexpr PixelChoice kChooseClockWipe = 14;
inline constexpr PixelChoice kChooseHSLDiff = 15;
inline constexpr PixelChoice kChooseChromaDiff = 16;
inline constexpr PixelChoice kChooseHueDiff = 17;
inline constexpr PixelChoice kChooseLegacyHSLDiff = 18;
inline constexpr PixelChoice kChooseLegacyChromaDiff = 19;
inline constexpr PixelChoice kChooseLegacyHueDiff = 20;
inline constexpr PixelChoice kChooseGradient = 21;
inline constexpr PixelChoice kChooseLineDistance = 22;
inline constexpr PixelChoice kChooseMaskPath = 23;
inline constexpr PixelChoice kChooseNothing = 99;  // no pixel chosen, the source is kept

inline bool IsPositionChoice(PixelChoice m) { return (m >= 11 && m <= 14) || m == 21 || m == 22; }
inline bool IsMatteChoice(PixelChoice m) { return (m >= 1 && m <= 9) || (m >= 15 && m <= 20); }
// The modes whose ranges are channel values on the 0..255 scale.
inline bool IsByteScaledChoice(PixelChoice m) { return (m >= 1 && m <= 5) || m == 9; }

// The reference colour, bytes 0..255.
struct PcColor {
  uint8_t alpha = 255;
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

// One chooser's settings, copied by value. Ranges are on the 0..255 scale for channels,
// degrees for hues and angles, pixels for distances. The member defaults are the ones every
// builder starts from.
struct PcParms {
  float centerV = 0;
  float centerH = 0;
  PixelChoice mode = kChooseAll;
  float low = 0;
  float high = 0;
  float softness = 0;
  PcColor color;
  uint8_t invert = 0;
  float stretch = 0;
  float pixelAspect = 1.0f;
  uint8_t stretchIsAmount = 1;  // 1: stretch is a signed amount; 0: a width-to-height ratio
  float blur = 0;               // in full-resolution pixels
  float choke = 0;
  int32_t chokeQuality = 5;     // a BlurQuality
  Vector2 point1{0, 0};         // (vertical, horizontal)
  Vector2 point2{0, 0};
  uint64_t reserved[2] = {0, 0};
};
