// The six turning shapes of "KRV Vevazidi Radev": flat and solid shapes lit against the view,
// and the textured ones showing a piece of the layer.
#include "filters/particle/vevazidiradev/ParticleWorldPass.h"

namespace ParticleWorldFilterNS {

void ParticleWorldPass::DrawRotatingShape(const ShortRect&, const RasterParticle&, const PWShapeInput&) {}

void ParticleWorldPass::FX_DrawCube_PW(uint8_t, double, double, double, const FX_3D_Matrix&, const FX_D_Point&,
                                       const PixFloat&, const PixWorld&, const ShortRect&) {}

void ParticleWorldPass::FX_DrawTetraH_PW(bool, double, double, double, const FX_3D_Matrix&, const FX_D_Point&,
                                         const PixFloat&, const PixWorld&, const ShortRect&) {}

}  // namespace ParticleWorldFilterNS
