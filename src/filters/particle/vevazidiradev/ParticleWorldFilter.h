// "KRV Vevazidi Radev": a camera-projected three-dimensional particle system with a floor and
// guides, over the plain shell (no chooser, no tracker) with the legacy parameter reader and
// the Beat Reactor. Its option record is refreshed at the start of every render, from the
// parameters or, while the layer still carries an older project's raw option record, from that
// record, which the first change or click converts into parameter values.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "draw/raster/DrawTypes.h"
#include "filters/common/FamilyFrame.h"
#include "filters/common/FamilyIdentityFrame.h"
#include "filters/particle/common/ParticleFamily.h"
#include "filters/particle/vevazidiradev/PWOptionsData.h"
#include "filters/particle/vevazidiradev/ParticleWorldParamIds.h"
#include "filters/particle/vevazidiradev/ParticleWorldTable.h"
#include "reactor/SupportsAudioReactor.h"
#include "shell/FilterShell.h"
#include "shell/params/KRVFilterShell.h"

class BaseKeyFrame;

namespace ParticleWorldFilterNS {
class ParticleWorldParams;
}

namespace ParticleWorldFilterNS {

// The option record's parameter fields from a render's key frame: every field but the opacity
// curve, each integer limited before it is converted. Not yet validated.
void ReadOptionParameters(BaseKeyFrame& keyFrame, PWOptionsData& options);

// The opacity curve of "Opacity Map" item `item`: the preset curve of items below "Custom";
// for "Custom" the drawn curve (all 1.0 without data) where the host keeps one, else curve 16.
// `drawn` copies the drawn curve into its argument. An item past the list (a damaged project)
// reads as "Custom".
template <class CopyDrawn>
void ChooseOpacityCurve(uint32_t item, bool customCurves, CopyDrawn&& drawn, GraphData& curve) {
  if (item < kOpacityCustom) {
    curve.Init(PWOpacityMapToPresetCurves(item));
  } else if (customCurves) {
    for (float& v : curve.mData) v = 1.0f;
    drawn(curve);
  } else {
    curve.Init(kDefaultOpacityCurve);
  }
}

// The two directions across the direction axis d: the normalised cross products with the up
// hint for an interior d, else fixed axes by which components are exactly ±1 (a later axis
// overriding an earlier one), or zeros.
void AxisBasis(const FX_D_Point& d, FX_D_Point& u, FX_D_Point& v);

using ParticleWorldBase = FamilyIdentityFrame<FamilyFrame<FilterShell>, particlefamily::Identity>;

class ParticleWorldFilter : public ParticleWorldBase, public KRVFilterShell, public SupportsAudioReactor {
 public:
  ParticleWorldFilter();
  ~ParticleWorldFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_OutFlags2 GetOutFlags2() const override { return Identity().outFlags2; }
  bool HasSplitScreenAuto() override { return false; }
  bool NeedsTransparentDestImage() const override { return true; }
  bool DiscardLegacySequenceData() override { return false; }
  bool CanReadVersion1SequenceData() override { return false; }
  bool ReallySuperviseAllControls() const override { return true; }
  bool HasAudioReactor() override { return true; }
  bool HasLegacySeqData(unsigned size) override;
  void ConvertLegacySequenceData() override;
  std::vector<int>* GetStaticHostIndexToControlIndexMap() override;
  void HasAVXPreGeometrics(bool& first, bool& second) override { AnswerGeometrics(false, first, second); }

  PF_Err InitParamObjects() override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // Refreshes mOptions (and mOptionsFromLegacyData) for this render, then validates it.
  void InitOptionsData();
  // The particles of this render, then the guides.
  void RenderParticles(const PixWorld& source, const PixWorld& dest);
  // The camera at host time `time` into `transfer`.
  void SetCamera(int32_t time, int32_t step, int32_t scale, CamTransfer* transfer);
  // The grid, horizon, motion path, producer marker and axis box at simulation time `time`.
  void DrawVisualizationWidgets(const PixWorld& dest, int32_t time, int32_t step, int32_t scale, double fraction);

  const PWOptionsData& Options() const { return mOptions; }
  bool OptionsFromLegacyData() const { return mOptionsFromLegacyData; }

 protected:
  // Called with what the pass is about to get (the records, the clock, the template); a test
  // looks at them here.
  virtual void InspectRender(const ParticleWorldParams& params) { (void)params; }

  PWOptionsData mOptions;
  bool mOptionsFromLegacyData = false;
  CamTransfer mCamTransferNow;
  CamTransfer mCamTransferPrev;
  CameraRec mCameraRec;

 private:
  // The parameters of a converted record, in the order they are written.
  void StoreOptions(const PWOptionsData& options, const GraphData& curve);
  // Enables the colour controls by "Particle Objects", "Use Custom Colors" and "Color Map".
  void SuperviseColours();
  void SuperviseGuides();
  void Enable(uint32_t id, const char* name, bool on, bool rename = false);
};

}  // namespace ParticleWorldFilterNS
