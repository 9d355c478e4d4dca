// The five passes of "KRV Sparkle Edges" over bands of whole destination rows: the map turned
// into sparkle strength, the map view, the sparkles placed on their grid, the destination
// prepared from the source, and the sparkles composited into it.
#pragma once

#include <cstdint>

#include "filters/edges/sparkleedges/SparkleEdgesParams.h"
#include "image/render/GenericXYProcess.h"

namespace SparkleEdgesFilterNS {

enum SparklePassMode : int32_t {
  kStrengthPass = 0,
  kShowMapPass = 1,
  kPlacementPass = 2,
  kPrepDestPass = 3,
  kCompositePass = 4,  // and every other number
};

inline constexpr int kOrbitSlots = 20;

class SparkleEdgesPass : public BaseGenericXYPass {
 public:
  SparkleEdgesPass(Host* host, const PixWorld* source, const PixWorld* dest, SparkleEdgesParams& params,
                   int32_t mode);
  ~SparkleEdgesPass() override;

  // Twenty points on one rose curve of the orbit size (full-resolution pixels, x / sx and
  // y / sy in destination pixels), all moving along it at the orbit speed.
  static void SetupOrbitTable(float* xTable, float* yTable, float time, float orbitSpeed, float orbitSize, float sx,
                              float sy);

  // Rows block.top .. block.bottom - 1 across the whole width; left and right are not used.
  void RenderBlock(ShortRect& block, int32_t group) override;

  void ConvertToSparkleStrength(const ShortRect& block);
  void ShowMap(const ShortRect& block);
  // Fills the records whose centre pixel lies in the band's rows; the caller has cleared
  // every record's visible flag before the pass.
  void InitParticleList(const ShortRect& block);
  void PrepDestLayer(const ShortRect& block);
  void CompositeSparkles(const ShortRect& block);

 private:
  // True when the host asks to stop; asked on every `every`-th row.
  bool StopAt(int32_t row, int32_t every) const;
  // The rows of the band this pass may write: the band within the destination and the map.
  void Rows(const ShortRect& block, int32_t& top, int32_t& bottom, int32_t& width) const;
  // One quadrant's walk of a sparkle of amplitude a from (row, column), stepping by
  // rowStep and columnStep.
  void Walk(const SparkleParticle& sparkle, float a, int32_t row, int32_t column, int32_t rowStep,
            int32_t columnStep, int32_t top, int32_t bottom, int32_t width) const;

  SparkleEdgesParams& mParams;
  int32_t mMode;
};

}  // namespace SparkleEdgesFilterNS
