// The composition's lights as the filter reads them: whole lights for the lighting code, and
// one value per light chosen by name for the per-light lists. The first host error on a light
// ends the walk, stored in the filter's error status.
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "platform/pixels/PixelTypes.h"
#include "platform/math/Saturate.h"
#include "shell/FilterShell.h"
#include "shell/camera/AELight.h"
#include "shell/camera/HostScene.h"

using hostscene::HostScene;

namespace {

// Parallel lights taken as point lights stand this far out.
constexpr float kParallelDistance = 10000.0f;
// The light the suite's companion effects add to make the host render again; the per-light
// lists leave it out unless a prefix chooses.
constexpr std::string_view kUpdateLightName = std::string_view("created to force AE to update SNQ Effect").substr(0, 31);

// A name shorter than start does not match, and an empty start matches every name.
bool StartsWith(const std::string& name, std::string_view start) { return name.compare(0, start.size(), start) == 0; }

// Selector 0 takes every name, 1 to 9 take names beginning with the letters a to i in either case,
// and 10 takes names beginning with "Light" or "light". Anything higher takes none.
bool NameSelected(const std::string& name, unsigned selector) {
  if (selector == 0) return true;
  if (selector <= 9) {
    // Selector 3 gives 'a' + 2, which is 'c', so "Cool rim" and "cool rim" both match.
    const char letter = static_cast<char>('a' + selector - 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can become as plain char.
    return !name.empty() && std::tolower(static_cast<unsigned char>(name[0])) == letter;
  }
  if (selector == 10) return StartsWith(name, "Light") || StartsWith(name, "light");
  return false;
}

// Here 2 takes every light, 1 those with video off, and 0 or any other number those with video on.
// The numbers are not those of LightChoiceMode, where 1 means video on.
bool VisibilitySelected(AEGP_LayerFlags flags, unsigned visibility) {
  const bool videoOn = (flags & AEGP_LayerFlag_VIDEO_ACTIVE) != 0;
  if (visibility == 2) return true;
  return visibility == 1 ? !videoOn : videoOn;
}

// A light layer of the composition, or false for a layer whose lookup fails or that is none.
bool IsLightAt(const HostScene& scene, int32_t index, AEGP_LayerH& layer) {
  AEGP_ObjectType type = AEGP_ObjectType_NONE;
  // The && chain matters: the type is asked only for a layer that was found. Errors are not
  // stored, so callers skip such a layer and go on.
  return scene.LayerAt(index, layer) == PF_Err_NONE && scene.ObjectType(layer, type) == PF_Err_NONE &&
         type == AEGP_ObjectType_LIGHT;
}

int32_t LightTypeOf(AEGP_LightType type) {
  switch (type) {
    case AEGP_LightType_PARALLEL: return AELight::kParallel;
    case AEGP_LightType_SPOT: return AELight::kSpot;
    case AEGP_LightType_POINT: return AELight::kPoint;
    case AEGP_LightType_AMBIENT: return AELight::kAmbient;
    default: return AELight::kPoint;
  }
}

Vector3 Difference(const Vector3& a, const Vector3& b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}; }

float Length(const Vector3& v) {
  // The squares are summed in double, since the square of a large float coordinate could overflow
  // a float.
  return static_cast<float>(std::sqrt(double{v.x} * v.x + double{v.y} * v.y + double{v.z} * v.z));
}

// Reads one light layer; the first error is the answer.
A_Err ReadLight(const HostScene& scene, AEGP_LayerH layer, bool shadowSpotsAndPointParallels, AELight& light) {
  // Requires that the caller has checked that the light suite is there; GetAELights does so before
  // its walk.
  const AEGP_LightSuite2& lights = *scene.Light();
  AEGP_LightType hostType = AEGP_LightType_NONE;
  A_Err error = lights.AEGP_GetLightType == nullptr ? hostscene::kMissingCall : lights.AEGP_GetLightType(layer, &hostType);
  if (error != PF_Err_NONE) return error;
  light.mType = LightTypeOf(hostType);

  double intensity = 0.0;
  AEGP_StreamVal colour{};
  double coneAngle = 0.0, coneFeather = 0.0, castsShadows = 0.0;
  // Streams are read one after another and the first failure returns at once. The light may then
  // be half filled, which does no harm because GetAELights appends it only on success.
  if ((error = scene.ReadNumber(layer, AEGP_LayerStream_INTENSITY, intensity)) != PF_Err_NONE) return error;
  if ((error = scene.ReadStream(layer, AEGP_LayerStream_COLOR, colour)) != PF_Err_NONE) return error;
  if ((error = scene.ReadNumber(layer, AEGP_LayerStream_CONE_ANGLE, coneAngle)) != PF_Err_NONE) return error;
  if ((error = scene.ReadNumber(layer, AEGP_LayerStream_CONE_FEATHER, coneFeather)) != PF_Err_NONE) return error;
  if ((error = scene.ReadPoint(layer, AEGP_LayerStream_POSITION, light.mPosition)) != PF_Err_NONE) return error;
  if ((error = scene.ReadPoint(layer, AEGP_LayerStream_ANCHORPOINT, light.mPointOfInterest)) != PF_Err_NONE)
    return error;
  // A parent moves the light, not what it looks at.
  if ((error = scene.ToParentWorld(layer, light.mPosition)) != PF_Err_NONE) return error;
  if ((error = scene.ReadNumber(layer, AEGP_LayerStream_CASTS_SHADOWS, castsShadows)) != PF_Err_NONE) return error;
  // The fraction is dropped, so an intensity of 99.9 is kept as 99. GetAELightIntensities keeps
  // it.
  light.mIntensity = TruncateToInt32(intensity);
  light.mAlpha = static_cast<float>(colour.color.alpha);
  light.mRed = static_cast<float>(colour.color.red);
  light.mGreen = static_cast<float>(colour.color.green);
  light.mBlue = static_cast<float>(colour.color.blue);
  light.mConeAngle = static_cast<float>(coneAngle);
  light.mConeFeather = static_cast<float>(coneFeather);

  if (light.mType == AELight::kSpot) {
    // Changing the type inside this branch keeps the aim and shadow reads below for shadow spots
    // too. Without the flag a shadow-casting spot stays kSpot.
    if (castsShadows != 0.0 && shadowSpotsAndPointParallels) light.mType = AELight::kShadowSpot;
    // The spot aims along its own axis, at the distance of its point of interest.
    A_Matrix4 own{};
    if ((error = scene.LayerToWorld(layer, own)) != PF_Err_NONE) return error;
    // Uses the position after the parent's transform. With the light at (0, 0, -500) and its point
    // of interest at the origin the distance is 500, and the new point is the light's own matrix
    // applied to (0, 0, 500).
    const float distance = Length(Difference(light.mPosition, light.mPointOfInterest));
    light.mPointOfInterest = hostscene::Transform(own, Vector3{0.0f, 0.0f, distance});
    double diffusion = 0.0, darkness = 0.0;
    if ((error = scene.ReadNumber(layer, AEGP_LayerStream_SHADOW_DIFFUSION, diffusion)) != PF_Err_NONE) return error;
    if ((error = scene.ReadNumber(layer, AEGP_LayerStream_SHADOW_DARKNESS, darkness)) != PF_Err_NONE) return error;
    light.mShadowDiffusion = static_cast<float>(diffusion);
    light.mShadowDarkness = static_cast<float>(darkness);
  } else if (light.mType == AELight::kParallel && shadowSpotsAndPointParallels) {
    // From here on, the lighting code sees an ordinary point light; only its distant position
    // keeps the direction.
    light.mType = AELight::kPoint;
    const Vector3 direction = Difference(light.mPosition, light.mPointOfInterest);
    const float length = Length(direction);
    // When the position and the point of interest coincide there is no direction, and the test
    // avoids a division by zero. The light then stays where it is.
    if (length > 0.0f) {
      // A light at (0, 0, -500) aimed at the origin has length 500 and scale 20, so it moves to
      // (0, 0, -10000). The distance is measured from the point of interest, not from the old
      // position.
      const float scale = kParallelDistance / length;
      light.mPosition = Vector3{light.mPointOfInterest.x + direction.x * scale,
                                light.mPointOfInterest.y + direction.y * scale,
                                light.mPointOfInterest.z + direction.z * scale};
    }
  }
  return PF_Err_NONE;
}

// The walk the per-light lists share; take reads and appends one light's value.
int WalkChosenLights(FilterShell& shell, const char* prefix, long prefixLength, LightChoiceMode mode,
                     const float* seconds, const std::function<A_Err(const HostScene&, AEGP_LayerH)>& take) {
  HostScene scene(shell, HostScene::kNone);
  // Missing suites count as no lights, not as an error, so the caller's list stays as it was.
  if (!scene.Ready()) return 0;
  scene.SetRequestTime(seconds);
  int32_t count = 0;
  if (const A_Err error = scene.OpenComposition(count); error != PF_Err_NONE) return error;
  std::string_view start;
  bool everyName = false;
  if (prefix != nullptr) {
    // A prefix that is given but has a length below 1 means every name, the update light included.
    // A null prefix also takes every name but leaves that light out.
    everyName = prefixLength < 1;
    // Stops at a terminator within the length, so "Key" passed with length 10 compares three
    // characters. Text without a terminator is read only up to prefixLength.
    if (!everyName) start = std::string_view(prefix, strnlen(prefix, static_cast<size_t>(prefixLength)));
  }
  const bool fromBottom = mode == kLightChoiceFirstFromBottom;
  const bool firstOnly = mode == kLightChoiceFirstFromTop || fromBottom;
  for (int32_t step = 0; step < count; ++step) {
    // With five layers the walk from the bottom visits 4, 3, 2, 1, 0.
    const int32_t index = fromBottom ? count - 1 - step : step;
    AEGP_LayerH layer = nullptr;
    if (!IsLightAt(scene, index, layer)) continue;
    std::string name;
    // The name is read only when it decides something, so with everyName set a light whose name
    // cannot be read is still taken.
    if (!everyName && scene.Name(layer, name) != PF_Err_NONE) continue;
    // With the prefix "Key", "Key 1" passes and "Fill" does not. The test is case-sensitive,
    // unlike the letter selectors of GetAELights.
    if (prefix != nullptr ? !everyName && !StartsWith(name, start) : StartsWith(name, kUpdateLightName)) continue;
    // The other modes never look at the video switch, so the first light from the top or bottom
    // may be one that is switched off.
    if (mode == kLightChoiceVideoOn || mode == kLightChoiceVideoOff) {
      AEGP_LayerFlags flags = 0;
      if (scene.Flags(layer, flags) != PF_Err_NONE) continue;
      if (((flags & AEGP_LayerFlag_VIDEO_ACTIVE) != 0) != (mode == kLightChoiceVideoOn)) continue;
    }
    // A failed lookup above only skips the layer, but a failed value read ends the walk. Values
    // appended before it stay in the caller's list.
    if (const A_Err error = scene.Store(take(scene, layer)); error != PF_Err_NONE) return error;
    // Reached only after a light has passed the filters and been read, so layers that were skipped
    // do not use up the single choice.
    if (firstOnly) break;
  }
  return 0;
}

}  // namespace

// Walks the layers by rising index and appends to lights without clearing it. The answer is 0, or
// the host error that ended the walk.
int FilterShell::GetAELights(std::vector<AELight>& lights, int maxCount, unsigned visibility, unsigned nameSelector,
                             bool shadowSpotsAndPointParallels) {
  HostScene scene(*this, HostScene::kLight);
  if (!scene.Ready() || scene.Light() == nullptr) return 0;
  // Null seconds ask for the host's current time; this query has no time argument of its own.
  scene.SetRequestTime(nullptr);
  int32_t count = 0;
  if (const A_Err error = scene.OpenComposition(count); error != PF_Err_NONE) return error;
  for (int32_t index = 0; index < count; ++index) {
    AEGP_LayerH layer = nullptr;
    AEGP_LayerFlags flags = 0;
    std::string name;
    // A layer that fails a lookup or a filter is passed over without storing an error.
    if (!IsLightAt(scene, index, layer) || scene.Flags(layer, flags) != PF_Err_NONE ||
        !VisibilitySelected(flags, visibility) || scene.Name(layer, name) != PF_Err_NONE ||
        !NameSelected(name, nameSelector))
      continue;
    AELight light;
    if (const A_Err error = scene.Store(ReadLight(scene, layer, shadowSpotsAndPointParallels, light)); error != 0)
      return error;
    lights.push_back(light);
    // Entries that were in the list before the call count toward maxCount too.
    if (static_cast<int>(lights.size()) >= maxCount) break;
  }
  return 0;
}

// Appends one colour per chosen light. WalkChosenLights picks the layers and stores errors, so the
// lambda only reads and returns its error.
int FilterShell::GetAELightColors(std::vector<PixFloat>& colours, const char* prefix, long prefixLength,
                                  LightChoiceMode mode, float* seconds) {
  return WalkChosenLights(*this, prefix, prefixLength, mode, seconds, [&](const HostScene& scene, AEGP_LayerH layer) {
    AEGP_StreamVal value;
    const A_Err error = scene.ReadStream(layer, AEGP_LayerStream_COLOR, value);
    if (error == PF_Err_NONE) {
      PixFloat colour{};
      colour.alpha = static_cast<float>(value.color.alpha);
      colour.red = static_cast<float>(value.color.red);
      colour.green = static_cast<float>(value.color.green);
      colour.blue = static_cast<float>(value.color.blue);
      colours.push_back(colour);
    }
    return error;
  });
}

// The lists for colours, positions and intensities match by index only if they are asked for with
// the same prefix, mode and time and no walk ends early.
int FilterShell::GetAELightPositions(std::vector<Vector3>& positions, const char* prefix, long prefixLength,
                                     float offsetX, float offsetY, LightChoiceMode mode, float* seconds) {
  return WalkChosenLights(*this, prefix, prefixLength, mode, seconds, [&](const HostScene& scene, AEGP_LayerH layer) {
    Vector3 position;
    A_Err error = scene.ReadPoint(layer, AEGP_LayerStream_POSITION, position);
    if (error == PF_Err_NONE) error = scene.ToParentWorld(layer, position);
    // The offset is taken off after the parent's transform, and z changes sign. With offsets 100
    // and 50, a light at (300, 200, -50) is appended as (200, 150, 50).
    if (error == PF_Err_NONE) positions.push_back(Vector3{position.x - offsetX, position.y - offsetY, -position.z});
    return error;
  });
}

int FilterShell::GetAELightIntensities(std::vector<float>& intensities, const char* prefix, long prefixLength,
                                       LightChoiceMode mode, float* seconds) {
  return WalkChosenLights(*this, prefix, prefixLength, mode, seconds, [&](const HostScene& scene, AEGP_LayerH layer) {
    double value = 0.0;
    const A_Err error = scene.ReadNumber(layer, AEGP_LayerStream_INTENSITY, value);
    // Kept as a float with its fraction, and appended only when the read succeeded.
    if (error == PF_Err_NONE) intensities.push_back(static_cast<float>(value));
    return error;
  });
}
