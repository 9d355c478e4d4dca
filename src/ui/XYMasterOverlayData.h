// What an X-Y size overlay needs to know of its parameters: which ones, their ranges from the
// host's slider records, the colour and the oval's grip angle. Built once per event and copied
// into every part of the overlay. Points are layer pixels, vertical first.
#pragma once

#include <cstdint>

#include "platform/pixels/PixelTypes.h"
#include "platform/math/Geometry.h"

class FilterShell;

enum XYMasterOverlayType : int {
  kXYMasterScale = 0,  // one scale parameter, drawn as a circle
  kXYMasterXY = 3,     // X and Y size parameters, optionally times a master scale
};

enum DragDirection : int { kDragHorizontal = 0, kDragVertical = 1 };

// Grip angles at or below this mean the oval carries no grip.
inline constexpr float kNoOvalGrip = -999.0f;

struct XYMasterOverlayData {
  // Type 3: the X and Y ranges are always read, the master's only for a positive identifier.
  // unused is accepted for callers and read by nobody.
  XYMasterOverlayData(FilterShell* shell, XYMasterOverlayType type, int masterParam, int xParam, int yParam,
                      Pix32 colour, float gripAngle, float unused, int centreParam);
  // Type 0 over one scale parameter, with the smallest radius raised to 19 pixels.
  XYMasterOverlayData(FilterShell* shell, int param, Pix32 colour, float gripAngle, int centreParam,
                      Vector2 defaultCentre);

  bool HasMaster() const { return mMasterParam > 0; }
  bool HasGrip() const { return mGripAngle > kNoOvalGrip; }

  Vector2 mCenter{};
  Vector2 mXPoint{};
  Vector2 mYPoint{};
  Vector2 mDefaultCenter{0.5f, 0.5f};  // fractions of the layer, vertical first
  int32_t mMasterParam = 0;
  int32_t mXParam = -1;
  int32_t mYParam = -1;
  int32_t mCenterParam = 0;
  XYMasterOverlayType mType = kXYMasterXY;
  float mMasterMin = 0.0f, mMasterMax = 0.0f, mMasterDisplayMax = 0.0f;
  float mXMin = 0.0f, mXMax = 0.0f, mXDisplayMax = 0.0f;
  float mYMin = 0.0f, mYMax = 0.0f, mYDisplayMax = 0.0f;
  bool mRadiusFloor = false;
  Pix32 mColor = Pix32::Black;
  float mGripAngle = kNoOvalGrip;
  float mUnused = 0.0f;
};

namespace xyoverlay {

// The radius floor of type 0, in layer pixels.
inline constexpr float kRadiusFloor = 19.0f;
// A full-range value reaches this fraction of the layer height.
inline constexpr float kFullRadiusOfHeight = 0.49f;

// lo when v is below lo or NaN, else the smaller of v and hi.
inline float Clamp(float v, float lo, float hi) { return !(v >= lo) ? lo : (v < hi ? v : hi); }

// The radius floor of the data and the span a full-range value adds to it on a layer of
// height h.
float FloorRadius(const XYMasterOverlayData& data);
float RadiusSpan(const XYMasterOverlayData& data, float h);

// The share of the pointer's travel a drag follows: a tenth while the command key is held.
float DragFactor();

// Hands a value to the parameter; a non-finite one is dropped.
void WriteValue(FilterShell& shell, int id, float value);

}  // namespace xyoverlay
