// The per-row pass of "KRV Bender": every pixel projected onto the line A->B, displaced
// perpendicular to it by the style's shape, and sampled from the source through the area
// resampler at best quality or straight from its rows otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "filters/distort/bender/BenderParams.h"
#include "image/BuildPixel.h"
#include "image/render/GenericXYProcess.h"

class AreaResample;

namespace BenderFilterNS {

class BenderRenderer;

// An image's rows from the top whatever their order in memory; empty (0 x 0) for an image
// that holds no pixels of the build's depth.
struct TopDownRows {
  uint8_t* first = nullptr;
  std::ptrdiff_t stride = 0;
  int32_t width = 0, height = 0;

  explicit TopDownRows(const PixWorld* world);
  Pix* Row(uint32_t y) const {
    return y < uint32_t(height) ? reinterpret_cast<Pix*>(first + std::ptrdiff_t(y) * stride) : nullptr;
  }
};

class BenderPass : public BaseGenericXYPass {
 public:
  // The group count is the process's; rows do not depend on it.
  BenderPass(Host* host, const PixWorld* source, const PixWorld* dest, const BenderParams& params, int32_t groups,
             const BenderRenderer& renderer);
  ~BenderPass() override;

  void RenderLine(uint32_t line, int32_t group) override;

  // One row in each style.
  void Benderit(uint32_t line);
  void BenderitSm(uint32_t line);
  void BenderitSh(uint32_t line);
  void BenderitSo(uint32_t line);
  void BenderitLinear(uint32_t line);
  void BenderitPointed(uint32_t line);
  void BenderitCupped(uint32_t line);
  void BenderitSinuous(uint32_t line);
  void BenderitTriangleWave(uint32_t line);
  void BenderitOscillator(uint32_t line);

 private:
  template <class Shape>
  void RenderRow(uint32_t line);
  // A style no popup offers (a damaged project): the row stays the source's.
  void CopyRow(uint32_t line);

  std::unique_ptr<AreaResample> mResampler;  // best quality only
  const BenderParams& mParams;
  const BenderRenderer& mRenderer;
  // The source read straight: undisplaced pixels, and every sample below best quality.
  const TopDownRows mSourceRows;
  const TopDownRows mDestRows;
};

}  // namespace BenderFilterNS
