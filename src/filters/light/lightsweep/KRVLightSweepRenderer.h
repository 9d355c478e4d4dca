// The light sweep: a straight band of light across the layer, centred on a line through the
// light centre, falling off towards its edges by one of three profiles, lighting the layer in
// proportion to its alpha (plus an edge light where the alpha rises along the band), received
// by the layer as an added light, a composite or a cut-out of the light alone.
#pragma once

#include <cstdint>

#include "filters/light/lightsweep/LightSweepWideRow.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixWorldAccessor.h"
#include "image/render/BaseGenericXYParams.h"
#include "image/render/BaseRenderer.h"
#include "image/render/GenericXYProcess.h"
#include "platform/pixels/PixelTypes.h"

class FilterShell;

namespace lightsweep {

inline constexpr uint32_t kLightCenterXID = 0x900018;
inline constexpr uint32_t kLightCenterYID = 0x900019;
inline constexpr uint32_t kLightAngleID = 0x90001A;
inline constexpr uint32_t kLightConeID = 0x90001B;
inline constexpr uint32_t kConeWidthID = 0x90001C;
inline constexpr uint32_t kSweepIntensityID = 0x90001D;
inline constexpr uint32_t kEdgeIntensityID = 0x90001E;
inline constexpr uint32_t kLightColorID = 0x90001F;
inline constexpr uint32_t kLightReceptionID = 0x900020;

inline constexpr const char* kConeItems = "Linear|Smooth|Sharp";
inline constexpr const char* kReceptionItems = "Add|Composite|Cutout";

enum ConeProfile : int32_t { kConeLinear = 0, kConeSmooth = 1, kConeSharp = 2 };
enum Reception : int32_t { kReceptionAdd = 0, kReceptionComposite = 1, kReceptionCutout = 2 };

}  // namespace lightsweep

// One frame's settings, in destination pixels; filled by the renderer's constructor.
class KRVLightSweepParams : public BaseGenericXYParams {
 public:
  KRVLightSweepParams(FilterShell& filter, const PixWorld& dest);
  // Without a filter: the same geometry from the host.
  KRVLightSweepParams(Host* host, const PixWorld& dest);
  ~KRVLightSweepParams() override;

  float mCenterX = 0.0f;
  float mCenterY = 0.0f;
  float mHalfWidth = 0.0f;  // the band reaches this far on each side of its centre line
  float mInverseHalfWidth = 0.0f;
  float mSweepIntensity = 0.0f;
  float mEdgeIntensity = 0.0f;
  int32_t mReception = lightsweep::kReceptionAdd;
  Pix mLightColor{};  // in the build's channels; its alpha is not used
  double mEdgeStepX = 0.0;  // the edge sample lies this far back along the band
  double mEdgeStepY = 0.0;
  double mNormalX = 0.0;  // across the band
  double mNormalY = 0.0;
  int32_t mConeProfile = lightsweep::kConeSharp;
};

class KRVLightSweepRenderer : public BaseRenderer {
 public:
  KRVLightSweepRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                        KRVLightSweepParams& params);
  ~KRVLightSweepRenderer() override;

  // The band over the source into the destination; without any light a copy of the source,
  // or a transparent frame for the cut-out. A profile or reception outside its items writes
  // nothing.
  void Render();

  // How the pass lights the leading pixels of its rows: the vector kernel where the processor
  // has it; null lights every pixel by the pixel loop.
  lightsweep::SweepRowKernel mRowKernel = lightsweep::ChooseSweepRowKernel();

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  KRVLightSweepParams& mParams;
};

class KRVLightSweepPass : public BaseGenericXYPass {
 public:
  KRVLightSweepPass(Host* host, const PixWorld* source, const PixWorld* dest, const KRVLightSweepParams* params)
      : BaseGenericXYPass(source, dest, host), mParams(params) {}
  ~KRVLightSweepPass() override;

  void RenderBlock(ShortRect& block, int32_t group) override;

  // The pixel (x, y) lit with each profile's weight: t, t^2 (3 - 2t) and t^2.
  void LightSwTriang(int x, int y, const Pix* source, Pix* dest, const PixWorldAccessor& accessor) const;
  void LightSwSmooth(int x, int y, const Pix* source, Pix* dest, const PixWorldAccessor& accessor) const;
  void LightSwSharp(int x, int y, const Pix* source, Pix* dest, const PixWorldAccessor& accessor) const;

  lightsweep::SweepRowKernel mRowKernel = nullptr;

 private:
  // Where a pixel lies: its distance across the band in two parts, and its edge sample in
  // 256ths of a pixel (see lightsweep::SweepColumns).
  struct Place {
    double acrossColumn, acrossRow;
    int32_t edgeX, edgeY;
  };
  Place PlaceOf(int x, int y, const PixWorldAccessor& accessor) const;

  // The profile and the reception as template arguments keep their choice out of the loops.
  template <int32_t kProfile, int32_t kReception>
  void LightPixel(const Place& at, const Pix* source, Pix* dest, const PixWorldAccessor& accessor) const;
  template <int32_t kProfile>
  void LightPixelReceived(const Place& at, const Pix* source, Pix* dest, const PixWorldAccessor& accessor) const;
  // Pixels begin .. row.width - 1 of the row.
  template <int32_t kProfile, int32_t kReception>
  void LightRow(const lightsweep::SweepRow& row, long begin, const Pix* source, const PixWorldAccessor& accessor) const;
  template <int32_t kProfile>
  void LightRowReceived(const lightsweep::SweepRow& row, long begin, const Pix* source,
                        const PixWorldAccessor& accessor) const;

  const KRVLightSweepParams* mParams;
};
