#pragma once

#include <cstdint>
#include <memory>

#include "image/PixWorld.h"
#include "pixelops/shadow/DropShadowSeams.h"

class ParamDescription;

// An optional drop shadow under a filter's output: the filter declares the group, renders
// into RenderTarget() after InitForDropShadow, then RenderDropShadow draws that image with
// its shadow into the real destination.
class DropShadowHelper {
 public:
  static constexpr uint32_t kShadowOn = 0x8E00AD;
  static constexpr uint32_t kGroupStart = 0x8E00AE;
  static constexpr uint32_t kColour = 0x8E008F;
  static constexpr uint32_t kStrength = 0x8E0090;
  static constexpr uint32_t kDirection = 0x8E0091;
  static constexpr uint32_t kDistance = 0x8E0092;
  static constexpr uint32_t kSoftness = 0x8E0093;
  static constexpr uint32_t kGroupEnd = 0x8E00AF;

  // The drop shadow renderer's own parameter identifiers.
  struct RendererParams {
    static constexpr uint32_t kScaleX = 1, kScaleY = 2, kScaleZ = 3, kCentreX = 4, kCentreY = 5;
    static constexpr uint32_t kStrength = 14, kDistance = 15, kDirection = 16, kColour = 17, kSoftness = 23;
  };

  explicit DropShadowHelper(DropShadowFilter* filter);
  virtual ~DropShadowHelper();

  // Declares the group; identifiers the map already holds keep their descriptions.
  virtual void InitParameterMap(ParamDescription& map, unsigned flags);
  // Prepares a render: with the shadow off the filter renders straight into destination,
  // else into an intermediate image of its size (transparent when the filter asks). Raises
  // the memory error when that image cannot be had.
  virtual void InitForDropShadow(const PixWorld& destination);
  // Draws the intermediate image and its shadow into the destination (shadow on only).
  virtual void RenderDropShadow();
  // Enables or disables the group's controls (the checkbox stays enabled).
  virtual void EnableDropShadowControls(bool enable);

  const PixWorld* RenderTarget() const { return mRenderTarget; }
  bool ShadowOn() const { return mShadowOn; }

 private:
  const PixWorld* mRenderTarget = nullptr;
  const PixWorld* mDestination = nullptr;
  std::unique_ptr<PixWorld> mIntermediate;
  bool mShadowOn = false;
  DropShadowFilter* mFilter;
};
