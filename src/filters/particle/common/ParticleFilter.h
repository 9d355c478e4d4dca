// The frame every lit-particle filter is built on, over the families' common frame and the
// legacy parameter reader (whose back pointer is the filter itself): the answers of the
// family's rows (ParticleFamily.h), the table put together from them (no "Compare"), the
// tracker's targets and the on-screen widgets. Each filter adds its descriptions, its
// supervision and its render.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "chooser/PixelChooserDescriptors.h"
#include "filters/common/FamilyFilter.h"
#include "filters/common/FamilyIdentityFrame.h"
#include "filters/particle/common/ParticleFamily.h"
#include "lighting/KRVLight.h"
#include "shell/params/KRVFilterShell.h"

namespace particlefamily {

// The light group's defaults with a class's own elevation and surface terms.
inline KRVLightParamInitData LightDefaults(float elevation, float ambient, float diffuse, float specular) {
  KRVLightParamInitData init;
  init.mElevation = elevation;
  init.mAmbient = ambient;
  init.mDiffuse = diffuse;
  init.mSpecular = specular;
  return init;
}

// What a class's table is made of besides its own rows.
struct TableParts {
  // "Show Overlay Controls" with these host flags before the own rows; none: no such row.
  std::optional<int64_t> showOverlayFlags;
  bool trackerRows = true;
  std::optional<pixelchooser::PCVariant> chooser = pixelchooser::PCVariant::A;
  // Row 1's identifier where the class has a preset header; none: the stored header's.
  std::optional<uint32_t> presetHeaderID;
};

}  // namespace particlefamily

class ParticleFilter : public FamilyIdentityFrame<FamilyFilter, particlefamily::Identity>, public KRVFilterShell {
 public:
  // The host's answer to a stopped render.
  static constexpr PF_Err kStopped = PF_Interrupt_CANCEL;

  // The class `filterId` declaring the rows of `table` (control number = row); the table's
  // length must be the class's parameter count.
  ParticleFilter(int32_t filterId, std::span<const AEParamInfo> table);
  ~ParticleFilter() override;

  PF_OutFlags GetMyOutFlags() const override;
  PF_OutFlags2 GetOutFlags2() const override { return Identity().outFlags2; }
  bool HasSplitScreenAuto() override { return false; }
  bool NeedsTransparentDestImage() const override { return Identity().needsTransparentDest; }
  bool HasMotionTracker() const override;
  bool HasPixelChooserUI() const override { return Identity().pixelChooserUI; }
  bool CanReadVersion1SequenceData() override { return Identity().readsVersion1SequenceData; }
  bool ConvertsKRVSmallNumberParams() override { return Identity().convertsSmallNumberParams; }
  // Asked by the legacy slider reader, which does not apply it.
  float GetParamSliderFactor(unsigned id) override;
  void HasAVXPreGeometrics(bool& first, bool& second) override {
    if (!Identity().preGeometrics) AnswerGeometrics(false, first, second);
    else FamilyIdentityFrame::HasAVXPreGeometrics(first, second);
  }
  int GetMTApplyParam(unsigned tracker) override;
  // The class's widgets, only with "Show Overlay Controls" on.
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;

  // The static table of class `filterId`: input layer, preset header where the class has one,
  // the parts' rows around the own rows.
  static std::vector<AEParamInfo> BuildTable(int32_t filterId, std::span<const AEParamInfo> ownRows,
                                             const particlefamily::TableParts& parts);

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override { return Identity().trackerTargets; }

  // Whether the pixel chooser is active for this render (its settings of the current time).
  bool ChooserActive(const PixWorld& dest);
  // The image the particles are made from: a copy of the source, or the source masked by the
  // chooser's weights; left empty for a source without pixels.
  void MakeWorkingImage(const PixWorld& source, bool maskSource, PixWorld& work);
  // The chooser's placement for this render; `work` gets the source masked by the chooser when
  // it applies before the effect, else a copy (left empty for a source without pixels).
  ChooserPlacement PlaceAndCopySource(const PixWorld& source, const PixWorld& dest, PixWorld& work);
  // The mask road's controls (particlemask::Controls) enabled and named by "Apply AE Mask",
  // "Choose Path" and "Paint Action".
  void EnableMaskRoadControls();
  // The layer's masks painted as glue strokes into dest, seen through `work`, then copied into
  // `work` and dest cleared; `strokes` gets the stroke entities (0: no mask, nothing painted
  // and nothing cleared). A nonzero answer ends the render.
  PF_Err PaintMaskRoad(const PixWorld& dest, PixWorld& work, int32_t& strokes);
  // A stopped render leaves dest as the host cleared it, not half drawn: cleared, kStopped.
  PF_Err StoppedRender(const PixWorld& dest);
  // "Mix with Original" over the result: by the chooser's weight map when `byWeightMap` and the
  // map exists, otherwise plainly when it is not 0; the integer builds pass whole 256ths.
  void MixWithOriginal(const PixWorld& source, const PixWorld& dest, bool byWeightMap);
};
