// The liquid-metal renderer of "KRV Vo. Zizevid" (and of its older twin): every line group
// rebuilds all drops alive now from the birth table with a generator seeded by the birth step,
// adds their metaball forces into a height field over its own lines plus one above and below,
// and shades that field as a refracting, lit surface. Below height 0.1 the output is clear.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/particle/mrmercury/MrMercuryRecords.h"
#include "filters/particle/mrmercury/MrMercuryTables.h"
#include "image/render/BaseKRVTimeRenderer.h"
#include "platform/math/Geometry.h"

class AELights;

namespace MrMercuryFilterNS {

// The light noise of output row y starts at the light's seed + 16743 + this × y.
inline constexpr uint32_t kLightRowSeedStep = 10;
// A job asks whether the render was stopped at every birth row and every this many attempts.
inline constexpr uint32_t kAttemptsPerStopCheck = 4096;

// A point of the drawing primitives: x and y used, z 0.
struct FX_D_Point {
  double x = 0.0, y = 0.0, z = 0.0;
};

class MrMercuryLineSequence : public BaseKRVTimeRendererLineSequence {
 public:
  void Process() override;
  // Adds the forces of every live drop into the height field; false when the render was stopped.
  bool CreateBmpMap();
  void FX_DrawForce(FX_D_Point centre, float strength, float radius);
  void FX_DrawForceD(FX_D_Point end, FX_D_Point start, float length, float strength, float radius);

  // The height at (x, line), line from first − 1 to last + 1.
  float* HeightRow(int32_t line) const { return mBuffer.get() + size_t(line - mFirstLine + 1) * size_t(mWidth); }

  MrMercuryRIPInfo mInfo;
  int32_t mEmitterCount = 0;
  int32_t mBandFirst = 0;
  int32_t mBandEnd = 0;
  const AELights* mHostLights = nullptr;
  // Set before Process from the renderer.
  int32_t mWidth = 0, mHeight = 0;
  float mResolution = 1.0f;  // destination width over full-resolution width

 private:
  float ChooserWeight(int32_t x, int32_t line) const;
  // Box of a drop around (cx, cy) with reach r, clipped to the image and the band; false when empty.
  bool Box(double cx, double cy, double reach, int32_t* x0, int32_t* x1, int32_t* y0, int32_t* y1) const;
  void AddForce(int32_t x, int32_t line, float* cell, float amount);
  // float(cx − x) × aspect for the columns x0..x1, the same for every row of a drop.
  const float* ColumnOffsets(double cx, int32_t x0, int32_t x1, float aspect);
  std::vector<float> mColumnOffsets;
  void Shade();
};

class MrMercuryRenderer : public BaseKRVMPTimeRenderer {
 public:
  MrMercuryRenderer(Host* host, BaseKeyFrame& keyFrame, FilterShell* filter, int* birthTable,
                    const PixWorld& source, const PixWorld& destination, MrMercuryRIPInfo& info, FX_Time& time,
                    float lifeSteps, int emitterCount);
  ~MrMercuryRenderer() override;
  // Process (the base's) renders the whole destination; true when a job saw the render stopped.

  const MrMercuryLineSequence& LineJob(int group) const {
    return static_cast<const MrMercuryLineSequence&>(GetJob(group));
  }
  int JobCount() const { return int(mJobs.size()); }

  MrMercuryRIPInfo mInfo;
  int32_t mEmitterCount;

 protected:
  std::unique_ptr<BaseKRVTimeRendererLineSequence> NewJob() override;
  void PrepareJob(BaseKRVTimeRendererLineSequence& job) override;
};

}  // namespace MrMercuryFilterNS
