// "KRV Ziziv Aruri": shatters the layer into flat or textured triangles or squares cut on a
// grid, which fly apart from "Center Force", spin in three dimensions and fall under gravity,
// seen in perspective over a transparent frame. Before the (shiftable) start the layer passes
// through unchanged. On the plain shell with the legacy parameter reader: no chooser, no
// tracker, no Beat Reactor, no "Compare".
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/FamilyFrame.h"
#include "shell/FilterShell.h"
#include "shell/params/KRVFilterShell.h"

namespace PixelPollyFilterNS {

inline constexpr int32_t kFilterID = 282;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// What the three integrals of a frame give the renderer.
struct PollyMotion {
  float scatter = 0.0f;   // dt × (S + S)
  float gravity = 0.0f;   // g × |g| with g = G × dt
  float rotation = 0.0f;  // R × dt, degrees
};

// The host time since the shifted start: trunc(now − scale × shift) in single precision,
// saturated; a shift that is not a number gives 0.
int32_t ElapsedTime(int32_t now, int32_t scale, float shift);

// The frame's motion from the integrated slider values (sums of the samples, not raw) and the
// step's length dt in seconds.
PollyMotion MotionOf(float scatterSum, float gravitySum, float rotationSum, float dt);

class PixelPollyFilter : public FamilyFrame<FilterShell>, public KRVFilterShell {
 public:
  PixelPollyFilter();
  ~PixelPollyFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  const char* GetPresetMatchName() const override { return GetFilterName(); }
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_OutFlags GetMyOutFlags() const override { return 0x6; }
  PF_OutFlags2 GetOutFlags2() const override { return 0x1000; }
  bool CanReadVersion1SequenceData() override { return false; }
  PF_Err About(char* text) const override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
  const int* GetCheckOutControls() const override;
  const int* GetEZModeControls() const override;
  bool NeedsTransparentDestImage() const override { return true; }
  bool HasSplitScreenAuto() override { return false; }
  void HasAVXPreGeometrics(bool& first, bool& second) override { first = second = false; }

  // The motion handed to the last renderer (tests).
  const PollyMotion& LastMotion() const { return mLastMotion; }

 private:
  PollyMotion mLastMotion;
};

}  // namespace PixelPollyFilterNS
