// "KRV Advanced 3D": the layer as a flat card in space, moved and turned about an anchor that
// may lie off the card, seen through a perspective camera, lit by one directional light, its
// back showing another layer, with motion blur from the card's poses over the shutter.
#pragma once

#include <cstdint>
#include <span>

#include "filters/threed/advanced3d/CamTransfer.h"
#include "filters/threed/advanced3d/WorldInfo.h"
#include "filters/threed/common/ThreeDFilter.h"

namespace Advanced3DFilterNS {

inline constexpr int32_t kFilterID = threedfamily::kAdvanced3DID;

inline constexpr uint32_t kAnchorPointID = 0x8E00A6;  // Y under the next identifier
inline constexpr uint32_t kAnchorPointZID = 0x8E00A8;
inline constexpr uint32_t kPositionXID = 0x8E0081;
inline constexpr uint32_t kPositionYID = 0x8E0082;
inline constexpr uint32_t kPositionZID = 0x8E008C;
inline constexpr uint32_t kOffsetID = 0x8E008D;  // Y under the next identifier
inline constexpr uint32_t kXRotID = 0x8E007E;
inline constexpr uint32_t kYRotID = 0x8E007F;
inline constexpr uint32_t kZRotID = 0x8E0080;
inline constexpr uint32_t kAlternateRotationID = 0x8E006D;
inline constexpr uint32_t kLensAngleID = 0x8E006E;
inline constexpr uint32_t kRenderID = 0x8E006F;
inline constexpr uint32_t kBackFaceID = 0x8E00A9;
inline constexpr uint32_t kLightDirectionID = 0x8E0070;
inline constexpr uint32_t kLightDepthID = 0x8E0071;
inline constexpr uint32_t kAmbientID = 0x84000C;
inline constexpr uint32_t kDiffuseID = 0x84000D;
inline constexpr uint32_t kSpecularID = 0x84000E;
inline constexpr uint32_t kRoughnessID = 0x8E0072;
inline constexpr uint32_t kMotionBlurID = 0x7B001E;
inline constexpr uint32_t kShutterAngleID = 0x7A0070;
inline constexpr uint32_t kMotionBlurQualityID = 0x8E0074;

// "Render" items.
enum Faces : int { kFull = 0, kFront = 1, kBack = 2 };
// "Motion Blur" items.
enum MotionBlur : int { kBlurOn = 0, kBlurOff = 1, kBlurHost = 2 };

// Motion-blur samples by "Motion Blur Quality".
inline constexpr unsigned kMBLevels[] = {4, 8, 16, 32};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The values a pose is made of, at one time.
struct PoseValues {
  float positionX = 0, positionY = 0, positionZ = 0;
  float offsetX = 0.5f, offsetY = 0.5f;
  float anchorX = 0.5f, anchorY = 0.5f, anchorZ = 0;
  float lightDirection = 0, lightDepth = 0;
  float ambient = 0, diffuse = 0, specular = 0, roughness = 0;
};

// The card's pose from the camera and the values, for a layer of width x height.
WorldInfo MakePose(const CamTransfer& camera, const PoseValues& values, float width, float height);

// Host time of sample i of `samples` spread over `shutter` of a frame from `current`.
int64_t ShutterSampleTime(int64_t current, int i, double shutter, int samples, long timeStep);

// "Render" and "Motion Blur" values outside their items act as the first item; "Motion Blur
// Quality" is limited to its items.
int FacesChoice(unsigned value);
int MotionBlurChoice(unsigned value, bool hostBlurOffered);
unsigned MotionBlurQualityChoice(unsigned value);

class Advanced3DFilter : public ThreeDShellFilter {
 public:
  Advanced3DFilter();

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_Err InitParamObjects() override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // The camera (rotation and focal scale) at a host time.
  void SetCamera(CamTransfer& camera, int64_t hostTime);

 private:
  // The camera at a host time, turned back with "Alternate Rotation".
  CamTransfer CameraAt(int64_t hostTime, bool alternate);
  PoseValues ValuesNow();
  PoseValues ValuesAt(float seconds);
  // Whether a pose control moves between the two times.
  bool PoseMoves(float now, float next);
};

}  // namespace Advanced3DFilterNS
