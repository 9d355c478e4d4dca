// The per-frame snapshot of "KRV Rode Zadodo": its parameters, the tatter profile of the chosen
// style and the spot's distance model.
#pragma once

#include <cstdint>
#include <memory>

#include "filters/spots/spottatter/SpotShapeLateral.h"
#include "filters/spots/spottatter/SpotTatterProfiles.h"
#include "image/BuildPixel.h"
#include "image/render/BaseGenericXYParams.h"

class FilterShell;
class Host;
class PixWorld;

namespace SpotTatterFilterNS {

// The "Edge Color" parameter in this build's pixels: bytes ÷ 255 in the float build, the bytes in
// the 8-bit build, 255 → 32768 and c → (c × 257) ÷ 2 in the 16-bit build.
Pix EdgeColorOfBuild(Pix32 parameter);

class SpotTatterParams : public BaseGenericXYParams {
 public:
  SpotTatterParams(FilterShell& filter, const PixWorld& output);
  SpotTatterParams(Host* host, const PixWorld& output);
  ~SpotTatterParams() override;

  // Writes the profile and segment count of mTatterStyle; a style outside the table changes
  // nothing.
  void FillTatterTable();

  int32_t mCompositeOption = 0;  // 0 "Matte Spot", 1 "Matte Inverse Spot"
  Pix mEdgeColor = Pix::Black;
  float mEdgeColorAmount = 0.0f;
  int32_t mTatterStyle = 0;
  float mAmplitude = 0.0f;
  float mStretch = 0.0f;  // full-resolution pixels per profile step
  bool mSnapToCycle = false;
  float mSkew = 0.0f;   // radians
  float mPhase = 0.0f;  // pixels along the edge
  float mAddOriginal = 0.0f;
  float mProfile[kTatterProfileCapacity] = {};  // entries 0..mSegmentCount are used
  int32_t mSegmentCount = 0;
  std::unique_ptr<SpotShapeLateral> mLateral;
};

}  // namespace SpotTatterFilterNS
