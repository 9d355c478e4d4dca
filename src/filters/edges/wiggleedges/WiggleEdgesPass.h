// The five passes of "KRV Wiggle Edges" over blocks of whole rows: the impulses perturbing the
// edge map, the alpha-info image made from it (four mattes in the four channels), the map
// shown as grey, the line laid into the destination from the alpha-info image, and the final
// key by the saved line.
#pragma once

#include <cstdint>

#include "filters/edges/wiggleedges/WiggleEdgesParams.h"
#include "image/render/GenericXYProcess.h"

namespace WiggleEdgesFilterNS {

enum WiggleMode : int32_t {
  eWiggleAddImpulse = 0,
  eWiggleCreateAlphaInfo = 1,
  eWiggleApplyLine = 2,
  eWiggleApplyFinalKeying = 3,
  eWiggleShowMap = 4,  // and any other mode
};

// One impulse's random draws: the factor of the angular speed (0.6 .. 1 with a spread, else 1)
// and the phase u in 0 .. 1, from the grid indices and the seed alone.
struct ImpulseDraws {
  double speedFactor = 1.0;
  double phase = 0.0;
};
ImpulseDraws DrawImpulse(int32_t ix, int32_t iy, int32_t seed, double spread);

// The grid's reach either side of the centre: trunc(c / W), at most 4096.
int32_t GridReach(float centre, float spacing);

class WiggleEdgesPass : public BaseGenericXYPass {
 public:
  WiggleEdgesPass(Host* host, const PixWorld* source, const PixWorld* dest, WiggleEdgesParams& params,
                  int32_t mode);
  ~WiggleEdgesPass() override;

  // Rows block.top .. block.bottom - 1 across the whole width; left and right are not used.
  void RenderBlock(ShortRect& block, int32_t group) override;

  // Every impulse of the grid within the block's rows and the row above, splatted into the
  // block's cells of the edge map in grid order.
  void AddImpulse(const ShortRect& block);
  void CreateAlphaInfo(const ShortRect& block);
  void ShowMap(const ShortRect& block);
  // Source: the working source (its alpha written back); destination: the alpha-info image.
  void ApplyLine(const ShortRect& block);
  void ApplyFinalKeying(const ShortRect& block);

 private:
  // True when the host asks to stop; asked on every 16th row.
  bool StopAt(int32_t row) const;

  WiggleEdgesParams& mParams;
  int32_t mMode;
};

}  // namespace WiggleEdgesFilterNS
