// One instance of every per-pixel apply function, for callers that do not inline them.
#include "lighting/SpotLightApplyModes.h"

// Explicit instantiation needs the template bodies in view, hence the header that defines them and
// not just the class. Each expansion emits five functions for one mode and supplies its own final
// semicolon.
#define KRV_SPOT_LIGHT_FAMILIES(M)                                                                         \
  template void SpotLight::ApplyDefaultLight<M>(Pix&, const Pix&, LightValue) const;                        \
  template void SpotLight::ApplyGeneralLight<M>(Pix&, const Pix&, LightValue) const;                        \
  template void SpotLight::ApplySecondLayerLight<M>(const Pix&, Pix&, const Pix&, LightValue) const;        \
  template void SpotLight::ApplyVariableLight<M>(Pix&, const Pix&, LightValue, Pix) const;                  \
  template void SpotLight::ApplyVariableSecondLayerLight<M>(const Pix&, Pix&, const Pix&, LightValue, Pix) const;

// The numbers are mode values, and LightPixel's static_assert stops the build for one outside
// kApplyNormal to kApplyLuminosity. A caller that links to a mode instead of inlining it needs
// that mode's line here.
KRV_SPOT_LIGHT_FAMILIES(0)
KRV_SPOT_LIGHT_FAMILIES(1)
KRV_SPOT_LIGHT_FAMILIES(2)
KRV_SPOT_LIGHT_FAMILIES(3)
KRV_SPOT_LIGHT_FAMILIES(4)
KRV_SPOT_LIGHT_FAMILIES(5)
KRV_SPOT_LIGHT_FAMILIES(6)
KRV_SPOT_LIGHT_FAMILIES(7)
KRV_SPOT_LIGHT_FAMILIES(8)
KRV_SPOT_LIGHT_FAMILIES(9)
KRV_SPOT_LIGHT_FAMILIES(10)
KRV_SPOT_LIGHT_FAMILIES(11)
KRV_SPOT_LIGHT_FAMILIES(12)
KRV_SPOT_LIGHT_FAMILIES(13)
KRV_SPOT_LIGHT_FAMILIES(14)
KRV_SPOT_LIGHT_FAMILIES(15)
KRV_SPOT_LIGHT_FAMILIES(16)
KRV_SPOT_LIGHT_FAMILIES(17)
KRV_SPOT_LIGHT_FAMILIES(18)
KRV_SPOT_LIGHT_FAMILIES(19)
KRV_SPOT_LIGHT_FAMILIES(20)
