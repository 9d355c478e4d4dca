// The shared light parameter group: its descriptors, the enabling of its controls when a
// supervising parameter changes, and the settings one render reads from it. The operations that
// need the filter take it as a template argument (the shell stands above this room): any type
// with FilterShell's parameter operations will do.
#pragma once

#include <cstdint>

#include "aesdk/pf_suites.h"
#include "lighting/KRVLight.h"
#include "lighting/LightGroupIDs.h"

class ParamDescription;
class PixWorld;

// The group's values at the render's time, as the key frame holds them.
struct KRVLightGroupValues {
  bool lightOn = false;
  int32_t lightType = 0;  // the popup's 0-based choice
  float elevation = 0.0f, direction = 0.0f, positionX = 0.0f, positionY = 0.0f;
  float intensity = 0.0f;
  uint32_t colour = 0;  // packed: bytes alpha, red, green, blue, lowest first
  float ambient = 0.0f, diffuse = 0.0f, specular = 0.0f, specularSpread = 0.0f, metallic = 0.0f, noise = 0.0f;
  int32_t time = 0;  // the host's current time of the render
};

class KRVLightUI {
 public:
  // Inserts the group's descriptors that the map does not hold yet; the last argument is unused.
  static void InitParameterMap(ParamDescription& map, const KRVLightParamInitData& data, unsigned unused);

  // Requests the group's enable and disable changes through the shell.
  template <class Shell>
  static void HandleUserChangedSupervisorParameter(PF_ParamDef* params, const PF_ParamUtilsSuite1* suite,
                                                   Shell& shell, KRVLightDisabling mode);

  // Fills every field from the shell's current key frame. The world gives the layer size of a
  // point light; scaleX and scaleY are the render's scale factors; rawValues reads Elevation,
  // Ambient, Diffuse and Specular as fractions.
  template <class Shell>
  static void InitializeLightParams(KRVLightParams& out, Shell& shell, const PixWorld& world, float scaleX,
                                    float scaleY, bool rawValues);

  // The arithmetic of InitializeLightParams over values already read.
  static void FillLightParams(KRVLightParams& out, const KRVLightGroupValues& values, const PixWorld& world,
                              float scaleX, float scaleY, bool rawValues);

  // The name a control of the group carries; "" for the group ends and the undeclared ones.
  static const char* NameOf(uint32_t id);
};

template <class Shell>
void KRVLightUI::HandleUserChangedSupervisorParameter(PF_ParamDef* params, const PF_ParamUtilsSuite1* suite,
                                                      Shell& shell, KRVLightDisabling mode) {
  using namespace lightgroup;
  auto enable = [&](uint32_t id, const char* name) { shell.EnableParameter(long(id), params, suite, name); };
  auto disable = [&](uint32_t id, bool hide) { shell.DisableParameter(long(id), params, suite, hide, nullptr); };

  if (shell.IsParameterChecked(kUseHostLightsID)) {
    // Host lights keep the surface terms and drop the built-in light's geometry, intensity,
    // colour and noise.
    for (uint32_t id : {kGeometryGroupID, kGeometryGroupEndID, kLightTypeID, kElevationID, kDirectionID,
                        kPositionID, kIntensityID, kColorID})
      disable(id, true);
    enable(kUseHostLightsID, nullptr);
    for (uint32_t id : {kPropertiesGroupID, kPropertiesGroupEndID, kAmbientID, kDiffuseID, kSpecularID,
                        kSpecularSpreadID, kMetallicID})
      enable(id, NameOf(id));
    disable(kNoiseID, true);
    disable(kLightTypeID, false);
    disable(kLightOnID, false);
    return;
  }

  enable(kLightOnID, nullptr);
  const bool point = shell.GetParameterPopup(kLightTypeID) != 0;
  const bool on = mode == kKRVLightForcedOff  ? false
                  : mode == kKRVLightForcedOn ? true
                                              : shell.IsParameterChecked(kLightOnID);
  // A host with the unused-naming convention gets names and hidden controls; others greyed ones.
  const bool named = shell.UseUnusedNamingConvention();
  auto enableNamed = [&](uint32_t id) { enable(id, named ? NameOf(id) : nullptr); };
  if (!on) {
    for (uint32_t id : {kGeometryGroupID, kGeometryGroupEndID, kLightTypeID, kElevationID, kDirectionID,
                        kPositionID, kPropertiesGroupID, kPropertiesGroupEndID, kIntensityID, kColorID, kAmbientID,
                        kDiffuseID, kSpecularID, kSpecularSpreadID, kMetallicID, kNoiseID})
      disable(id, named);
    return;
  }
  if (!named) enable(kUseHostLightsID, nullptr);
  for (uint32_t id : {kGeometryGroupID, kGeometryGroupEndID, kLightTypeID, kElevationID}) enableNamed(id);
  if (point) {
    disable(kDirectionID, named);
    enableNamed(kPositionID);
  } else {
    enableNamed(kDirectionID);
    disable(kPositionID, named);
  }
  for (uint32_t id : {kPropertiesGroupID, kPropertiesGroupEndID, kIntensityID, kColorID, kAmbientID, kDiffuseID,
                      kSpecularID, kSpecularSpreadID, kMetallicID, kNoiseID})
    enableNamed(id);
}

template <class Shell>
void KRVLightUI::InitializeLightParams(KRVLightParams& out, Shell& shell, const PixWorld& world, float scaleX,
                                       float scaleY, bool rawValues) {
  using namespace lightgroup;
  KRVLightGroupValues v;
  v.lightOn = shell.GetIntParam(kLightOnID) != 0;
  v.lightType = int32_t(shell.GetParameterPopup(kLightTypeID));
  v.elevation = shell.GetFloatParam(kElevationID);
  v.direction = shell.GetFloatParam(kDirectionID);
  v.positionX = shell.GetFloatParam(kPositionID);
  v.positionY = shell.GetFloatParam(kPositionYID);
  v.intensity = shell.GetFloatParam(kIntensityID);
  v.colour = uint32_t(shell.GetIntParam(kColorID));
  v.ambient = shell.GetFloatParam(kAmbientID);
  v.diffuse = shell.GetFloatParam(kDiffuseID);
  v.specular = shell.GetFloatParam(kSpecularID);
  v.specularSpread = shell.GetFloatParam(kSpecularSpreadID);
  v.metallic = shell.GetFloatParam(kMetallicID);
  v.noise = shell.GetFloatParam(kNoiseID);
  v.time = shell.GetInData() != nullptr ? int32_t(shell.GetInData()->current_time) : 0;
  FillLightParams(out, v, world, scaleX, scaleY, rawValues);
}
