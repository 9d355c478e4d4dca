#pragma once

#include <cstdint>
#include <memory>

#include "filters/distort/bendit/BendItParams.h"
#include "image/BuildPixel.h"
#include "image/render/GenericXYProcess.h"

class AreaResample;

namespace BendItFilterNS {

// One destination row at a time: each pixel of the strip maps back to the straight strip of
// the source; pixels the strip does not cover are left as they are.
class BendItPass : public BaseGenericXYPass {
 public:
  // The group count is accepted for the process's sake and not used.
  BendItPass(Host* host, const PixWorld& source, const PixWorld& dest, const BendItParams& params, int groups);
  ~BendItPass() override;

  void RenderLine(uint32_t line, int32_t group) override;

  // The row loops for a bend of either sign.
  void Benderit(uint32_t line);
  void BenderitNeg(uint32_t line);

 private:
  template <int kSign>
  void RenderRow(uint32_t line);
  // Behind the start with "Render Prestart" None or Static.
  void RenderPrestart(Pix& out, const Pix& here, float along, float across) const;
  // The source at layer point (qx, qy): the nearest pixel, false where there is none.
  bool SampleNearest(float qx, float qy, Pix& out) const;

  std::unique_ptr<AreaResample> mResampler;  // at best quality only
  const BendItParams& mParams;
};

}  // namespace BendItFilterNS
