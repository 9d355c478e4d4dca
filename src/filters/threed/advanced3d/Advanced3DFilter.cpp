/*
 * Declares the filter's controls and turns their values into card poses for Advanced3DRenderer.
 * Render reads the controls at the current time, decides from that pose which face is seen and
 * whether it is drawn, picks the image for it, and then takes either that single pose or one per
 * shutter sample. Every pose comes from MakePose, which joins a camera (rotation and focal scale)
 * with a PoseValues read at the same time. The popup choice functions bring stored values into
 * range before they select a case or index a table.
 */
#include "filters/threed/advanced3d/Advanced3DFilter.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "filters/common/FamilyDescriptors.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/threed/advanced3d/Advanced3DRenderer.h"
#include "host/Host.h"
#include "params/ParamDescription.h"
#include "shell/layers/ShellLayer.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace Advanced3DFilterNS {

namespace {

using familydescriptors::Angle;
using familydescriptors::DescribePoint;
using familydescriptors::Slider;
using familytable::OwnRow;

constexpr uint8_t kParamTypeLayer = 19;
// The items follow the order of the MotionBlur values. The short list drops only the last one, so
// On and Off keep their indices on either kind of host.
constexpr const char* kHostBlurItems = "On|Off|Use Host Settings";
constexpr const char* kOwnBlurItems = "On|Off";
// Two values of a pose control closer than this count as the same.
constexpr float kMotionThreshold = 0.0001f;

// Popup items are stored by index: those of "Render" must stay in the order of Faces, and those of
// "Motion Blur Quality" in the order of kMBLevels.
constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kAnchorPointID, "Anchor Point", 0),
    OwnRow(kAnchorPointZID, "Anchor Point Z", 2),
    OwnRow(kPositionXID, "Position X", 2),
    OwnRow(kPositionYID, "Position Y", 2),
    OwnRow(kPositionZID, "Position Z", 2),
    OwnRow(kOffsetID, "Offset", 0),
    OwnRow(kXRotID, "X Rot", 0),
    OwnRow(kYRotID, "Y Rot", 0),
    OwnRow(kZRotID, "Z Rot", 0),
    OwnRow(kAlternateRotationID, "Alternate Rotation", 0, ""),
    OwnRow(kLensAngleID, "Camera Lens Angle", 2),
    OwnRow(kRenderID, "Render", 3, "Full|Front|Back"),
    OwnRow(kBackFaceID, "Alternate Back Face", 0),
    OwnRow(kLightDirectionID, "Light Direction", 0),
    OwnRow(kLightDepthID, "Light Depth", 3),
    OwnRow(kAmbientID, "Ambient", 3),
    OwnRow(kDiffuseID, "Diffuse", 3),
    OwnRow(kSpecularID, "Specular", 3),
    OwnRow(kRoughnessID, "Roughness", 3),
    OwnRow(kMotionBlurID, "Motion Blur", 3, kHostBlurItems),
    OwnRow(kShutterAngleID, "Shutter Angle", 1),
    OwnRow(kMotionBlurQualityID, "Motion Blur Quality", 4, "Low|Good|High|Extreme"),
};

TAEFilterRegistrar<Advanced3DFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept for the life of the program, so the returned span stays
  // valid.
  static const std::vector<AEParamInfo> sTable = ThreeDShellFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

// Works in layer pixels with the eye at the origin, the z axis pointing away from it and y growing
// downward. An unturned card with neutral controls is centred at z = distance, where one layer
// pixel projects to one pixel.
WorldInfo MakePose(const CamTransfer& camera, const PoseValues& values, float width, float height) {
  const double* m = camera.m;
  const float hw = width / 2.0f, hh = height / 2.0f;
  WorldInfo pose;
  const double distance = double(width) * camera.focalX;
  pose.distance = float(distance);
  pose.inverseDistance = float(1.0 / distance);
  const double aox = double(width) * values.anchorX - hw, aoy = double(height) * values.anchorY - hh;
  // Negated, so a positive "Anchor Point Z" puts the pivot on the eye's side of an unturned card.
  const double aoz = -double(hw) * values.anchorZ;
  pose.anchor[0] = float(aox);
  pose.anchor[1] = float(aoy);
  pose.anchor[2] = float(aoz);
  // All three positions are in half widths, Y included: for a 200 x 100 layer, a position of 1
  // moves the card 100 pixels along either axis. An offset of 0.5 is neutral, and 1.0 moves it 50.
  // Adding the anchor back means that moving the anchor of an unturned card shifts only the pivot,
  // not the picture.
  const double px = (values.positionX + aox / hw + values.offsetX - 0.5) * hw;
  const double py = (values.positionY + aoy / hw + values.offsetY - 0.5) * hw;
  const double pz = double(values.positionZ) * hw + distance - aoz;
  // The point above is the pivot; going aoz along the card's normal, the third column of the
  // matrix, reaches the card's own plane.
  pose.centre = {px + aoz * m[2], py + aoz * m[5], pz + aoz * m[8]};
  pose.normal = {m[2], m[5], m[8]};
  pose.axisU = {m[0], m[3], m[6]};
  pose.axisV = {m[1], m[4], m[7]};
  // Points from the card toward the light. Depth 0 keeps it parallel to the image plane, and the
  // default direction of -45 gives (-0.71, -0.71, 0), the upper left. Depth 1 gives (0, 0, -1),
  // straight from the eye's side.
  const double d = values.lightDepth, k = 1.0 - std::fabs(d);
  const double a = (double(values.lightDirection) - 90.0) * (3.14159265358979323846 / 180.0);
  FX_D_Point light{k * std::cos(a), k * std::sin(a), -d};
  // Depths between the ends need normalizing: at 0.5 the vector is only 0.71 long.
  const double length = std::sqrt(light.x * light.x + light.y * light.y + light.z * light.z);
  if (length != 0.0) light = {light.x / length, light.y / length, light.z / length};
  pose.light = light;
  pose.ambient = values.ambient;
  pose.diffuse = values.diffuse;
  pose.specular = values.specular;
  // The small term keeps the exponent finite: roughness 0 gives 10000, and the default 0.01 gives
  // about 99.
  pose.shininess = float(1.0 / (double(values.roughness) + 0.0001));
  return pose;
}

int64_t ShutterSampleTime(int64_t current, int i, double shutter, int samples, long timeStep) {
  // Sample 0 falls on the current time and the last stops one interval short of the shutter's end.
  // From 5000 with a step of 1000, a shutter of 0.5 and 4 samples, the times are 5000, 5125, 5250
  // and 5375.
  const double t = double(current) + (double(i) * shutter / double(samples)) * double(timeStep);
  // Bounded before the conversion; a time that is not a number stays at the current one.
  if (!(std::fabs(t) < 9.0e18)) return current;
  return int64_t(std::trunc(t));
}

int FacesChoice(unsigned value) { return value <= unsigned(kBack) ? int(value) : kFull; }

int MotionBlurChoice(unsigned value, bool hostBlurOffered) {
  // Where the host item is not offered, a stored 2 counts as outside the list and acts as On.
  const unsigned last = hostBlurOffered ? unsigned(kBlurHost) : unsigned(kBlurOff);
  return value <= last ? int(value) : kBlurOn;
}

// Keeps the result a valid index into kMBLevels: 7 becomes 3, which is 32 samples.
unsigned MotionBlurQualityChoice(unsigned value) { return value < 4 ? value : 3; }

Advanced3DFilter::Advanced3DFilter() : ThreeDShellFilter(kFilterID, sParamArray()) {
  InitParameterMap(GetParamDescription(), 0);
}

void Advanced3DFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const bool limited = ValuesLimitedToSliderRange();
  familydescriptors::DescribeShowOverlayControls(map);
  DescribePoint(map, kAnchorPointID);
  DescribePoint(map, kOffsetID);
  // On a host that holds values to the slider's range, the slider limits what can be reached, so
  // several controls get a longer one there: the lens angle runs to 179 instead of 90. The valid
  // range is the same on both.
  const float sideSlider = limited ? 5.0f : 2.0f;
  for (uint32_t id : {kAnchorPointZID, kPositionXID, kPositionYID})
    map.Declare(id, Slider(-10000.0f, 10000.0f, -sideSlider, sideSlider, 0.0f));
  map.Declare(kPositionZID, Slider(-10000.0f, 10000.0f, 0.0f, 10.0f, 0.0f));
  for (uint32_t id : {kXRotID, kYRotID, kZRotID})
    map.Declare(id, Angle(0.0f));
  map.Declare(kAlternateRotationID, ParamDescriptor(0u, kParamTypeCheckbox, false));
  map.Declare(kLensAngleID, Slider(0.0f, 179.0f, 0.0f, limited ? 179.0f : 90.0f, 45.0f));
  map.Declare(kRenderID, ParamDescriptor(unsigned(kFull), kParamTypePopup, true));
  map.Declare(kBackFaceID, ParamDescriptor(0xFFFFFFFFu, kParamTypeLayer, false));
  map.Declare(kLightDirectionID, Angle(-45.0f));
  map.Declare(kLightDepthID, Slider(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f));
  map.Declare(kAmbientID, Slider(0.0f, 0.5f, 0.0f, 0.5f, 0.5f));
  map.Declare(kDiffuseID, Slider(0.0f, 1.0f, 0.0f, 1.0f, 0.0f));
  map.Declare(kSpecularID, Slider(0.0f, 1.0f, 0.0f, 1.0f, 0.5f));
  map.Declare(kRoughnessID, Slider(0.0f, 0.5f, 0.0f, limited ? 0.5f : 0.25f, 0.01f));
  // Declare keeps the first construction's entry, so the default follows the host of that one.
  map.Declare(kMotionBlurID, ParamDescriptor(unsigned(HostSupportsHostMotionBlur() ? kBlurHost : kBlurOff),
                                             kParamTypePopup, true));
  map.Declare(kShutterAngleID, Slider(0.0f, 720.0f, 0.0f, limited ? 720.0f : 360.0f, 180.0f));
  map.Declare(kMotionBlurQualityID, ParamDescriptor(2u, kParamTypePopup, true));
}

PF_Err Advanced3DFilter::InitParamObjects() {
  const PF_Err err = ThreeDShellFilter::InitParamObjects();
  // Runs after the base class has set up the controls, since the table row always carries the
  // three-item list.
  SetPopupString(kMotionBlurID, HostSupportsHostMotionBlur() ? kHostBlurItems : kOwnBlurItems);
  return err;
}

PF_Err Advanced3DFilter::HandleUserChangedSupervisorParameter() {
  // The parameter utilities come through the shell, which releases them with the call.
  SuperviseControls([this] {
    // The shutter angle is enabled for On alone, the one case in which Render reads it.
    const bool on = MotionBlurChoice(GetParameterPopup(kMotionBlurID), HostSupportsHostMotionBlur()) == kBlurOn;
    EnableParameter(long(kShutterAngleID), "Shutter Angle", on, true);
  });
  return 0;
}

void Advanced3DFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddRotationOverlay(int(kXRotID), 0.0f, kOverlayColorBlue, kRotationRadiusSmall, -1);
  container.AddRotationOverlay(int(kYRotID), 0.0f, kOverlayColorGreen, kRotationRadiusMedium, -1);
  container.AddRotationOverlay(int(kZRotID), 0.0f, kOverlayColorRed, kRotationRadiusLarge, -1);
  const Vector2 centre{0.5f, 0.5f};
  container.AddXYMasterOverlay(int(kPositionXID), kOverlayColorYellow, 15.0f, -1, centre);
  container.AddXYMasterOverlay(int(kPositionYID), kOverlayColorMagenta, -15.0f, -1, centre);
  container.AddXYMasterOverlay(int(kPositionZID), kOverlayColorCyan, 45.0f, -1, centre);
}

void Advanced3DFilter::SetCamera(CamTransfer& camera, int64_t hostTime) {
  // One converted time serves all four controls, so the angles and the lens belong to the same
  // instant.
  const float t = AETimeToAbsoluteTime(long(hostTime));
  FillCamera(camera, GetParamAngleAtTime(kXRotID, t), GetParamAngleAtTime(kYRotID, t), GetParamAngleAtTime(kZRotID, t),
             GetParamAtTime(kLensAngleID, t));
}

CamTransfer Advanced3DFilter::CameraAt(int64_t hostTime, bool alternate) {
  CamTransfer camera;
  SetCamera(camera, hostTime);
  // The transpose of a rotation matrix is its inverse, so the same three angles turn the card the
  // opposite way.
  if (alternate) TransposeRotation(camera);
  return camera;
}

// Reads the same fields as ValuesAt, which samples them at a given time. A field added to one must
// be added to the other, or a blurred frame would differ from a still one.
PoseValues Advanced3DFilter::ValuesNow() {
  PoseValues v;
  v.positionX = GetParamFloat(kPositionXID);
  v.positionY = GetParamFloat(kPositionYID);
  v.positionZ = GetParamFloat(kPositionZID);
  v.offsetX = GetParamX(kOffsetID);
  v.offsetY = GetParamY(kOffsetID + 1);
  v.anchorX = GetParamX(kAnchorPointID);
  v.anchorY = GetParamY(kAnchorPointID + 1);
  v.anchorZ = GetParamFloat(kAnchorPointZID);
  v.lightDirection = GetParamFloat(kLightDirectionID);
  v.lightDepth = GetParamFloat(kLightDepthID);
  v.ambient = GetParamFloat(kAmbientID);
  v.diffuse = GetParamFloat(kDiffuseID);
  v.specular = GetParamFloat(kSpecularID);
  v.roughness = GetParamFloat(kRoughnessID);
  return v;
}

PoseValues Advanced3DFilter::ValuesAt(float t) {
  PoseValues v;
  v.positionX = GetParamAtTime(kPositionXID, t);
  v.positionY = GetParamAtTime(kPositionYID, t);
  v.positionZ = GetParamAtTime(kPositionZID, t);
  GetParamPointAtTime(kOffsetID, t, v.offsetX, v.offsetY);
  v.anchorX = GetParamXAtTime(kAnchorPointID, t);
  v.anchorY = GetParamYAtTime(kAnchorPointID + 1, t);
  v.anchorZ = GetParamAtTime(kAnchorPointZID, t);
  v.lightDirection = GetParamAngleAtTime(kLightDirectionID, t);
  v.lightDepth = GetParamAtTime(kLightDepthID, t);
  v.ambient = GetParamAtTime(kAmbientID, t);
  v.diffuse = GetParamAtTime(kDiffuseID, t);
  v.specular = GetParamAtTime(kSpecularID, t);
  v.roughness = GetParamAtTime(kRoughnessID, t);
  return v;
}

// Position and offset are compared as a sum because MakePose adds them: position 0.2 to 0.3 with
// offset 0.5 to 0.4 is no movement. The light and shading controls are left out, so a change in
// them alone does not start motion blur.
bool Advanced3DFilter::PoseMoves(float now, float next) {
  auto pose = [this](float t) {
    const PoseValues v = ValuesAt(t);
    return std::vector<float>{v.positionX + v.offsetX - 0.5f,
                              v.positionY + v.offsetY - 0.5f,
                              v.positionZ,
                              v.anchorX,
                              v.anchorY,
                              v.anchorZ,
                              GetParamAngleAtTime(kXRotID, t),
                              GetParamAngleAtTime(kYRotID, t),
                              GetParamAngleAtTime(kZRotID, t),
                              GetParamAtTime(kLensAngleID, t)};
  };
  const std::vector<float> a = pose(now), b = pose(next);
  for (size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i] - b[i]) >= kMotionThreshold) return true;
  return false;
}

PF_Err Advanced3DFilter::Render(const PixWorld& source, const PixWorld& dest) {
  BaseKeyFrame& keyFrame = KeyFrameForRender();
  const PF_InData* in = GetInData();
  const int64_t current = in != nullptr ? in->current_time : 0;
  // Poses are built in full-resolution pixels and the renderer scales them to the actual output,
  // so a reduced preview shows the same view.
  const long width = FullResPixelWidth(), height = FullResPixelHeight(false);
  const float w = float(width), h = float(height), hw = w / 2.0f, hh = h / 2.0f;
  Host* host = GetHost();
  const bool best = host != nullptr && host->GetQuality() == 2;

  unsigned quality = MotionBlurQualityChoice(GetOption(kMotionBlurQualityID));
  // Below best quality the popup is overruled and the blur takes 4 samples.
  if (!best) quality = 0;
  double shutter = 0.0;
  bool blur = false;
  switch (MotionBlurChoice(GetOption(kMotionBlurID), HostSupportsHostMotionBlur())) {
    case kBlurOn:
      // The shutter is a fraction of a frame step: 180 degrees gives 0.5.
      shutter = double(GetParamFloat(kShutterAngleID)) / 360.0;
      blur = true;
      break;
    case kBlurOff:
      break;
    default: {
      // Here the value is 16.16 fixed point and already a fraction of a frame: 32768 gives 0.5.
      // Zero, or no input data, means no blur.
      const double angle = in != nullptr ? double(in->shutter_angle) / 65536.0 : 0.0;
      blur = angle != 0.0;
      shutter = blur ? angle : 1.0;
    }
  }
  // The absolute value makes the samples run forward from the current time even if the local step
  // is negative.
  const long timeStep = std::labs(GetLocalTimeStep(true));
  const bool alternate = GetOption(kAlternateRotationID) != 0;

  // The renderer keeps a pointer to this array and does not copy it, so it must outlive the
  // renderer below.
  WorldInfo poses[kPoseCapacity];
  const CamTransfer camera = CameraAt(current, alternate);
  poses[0] = MakePose(camera, ValuesNow(), w, h);

  // Which face the eye sees: the card's normal against the view of its projected centre.
  const WorldInfo& pose = poses[0];
  FX_D_Point corners[4];
  const FX_3D_Matrix m{camera.m[0], camera.m[1], camera.m[2], camera.m[3], camera.m[4],
                       camera.m[5], camera.m[6], camera.m[7], camera.m[8]};
  // Only the returned point, the projected centre, is used; the corners are filled but not read
  // here.
  const FX_D_Point g = Advanced3DRenderer::GetPolyP(corners, m, pose.centre, hw, hh, pose.anchor[0], pose.anchor[1],
                                                    pose.distance);
  FX_D_Point view{g.x, g.y, double(pose.distance)};
  const double length = std::sqrt(view.x * view.x + view.y * view.y + view.z * view.z);
  if (length != 0.0) view = {view.x / length, view.y / length, view.z / length};
  // An unturned card in the middle has normal (0, 0, 1) and view (0, 0, 1), giving 1: the front.
  // Turned half way round its vertical axis, it gives -1: the back.
  const double facing = pose.normal.x * view.x + pose.normal.y * view.y + pose.normal.z * view.z;
  bool draw = true, backFace = false;
  // A card exactly edge-on gives 0, which both Front and Back let through, with the front image.
  switch (FacesChoice(GetOption(kRenderID))) {
    case kFull:
      backFace = facing < 0.0;
      break;
    case kFront:
      draw = !(facing < 0.0);
      break;
    default:
      draw = !(facing > 0.0);
      backFace = facing < 0.0;
  }
  // A hidden face is not an error: the destination is left as it was passed in.
  if (!draw) return PF_Err(GetErrorStatus());

  // Declared outside the block because image may point into this layer until the renderer has
  // finished.
  std::unique_ptr<ShellLayer> backLayer;
  const PixWorld* image = &source;
  if (backFace) {
    backLayer = std::make_unique<ShellLayer>(this, int(GetControlNumber(kBackFaceID)), short(source.GetHeight()),
                                             short(source.GetWidth()));
    if (GetErrorStatus() != 0) return PF_Err(GetErrorStatus());
    // Without a usable layer, image still points to the source, so the back shows the card's own
    // picture.
    if (backLayer->IsValid() && backLayer->World().GetBaseAddress() != nullptr) image = &backLayer->World();
  }

  // Several samples are taken only when blur is on and the pose differs one step later; a still
  // card is drawn once.
  int samples = 1;
  if (blur && PoseMoves(AETimeToAbsoluteTime(long(current)), AETimeToAbsoluteTime(long(current + timeStep))))
    samples = int(kMBLevels[quality]);
  if (samples > 1) {
    for (int i = 0; i < samples; ++i) {
      const int64_t t = ShutterSampleTime(current, i, shutter, samples, timeStep);
      // Sample 0 replaces the pose computed above with the one read at the same time. The face and
      // image chosen from that earlier pose hold for all samples, even if the card turns over
      // during the shutter.
      poses[i] = MakePose(CameraAt(t, alternate), ValuesAt(AETimeToAbsoluteTime(long(t))), w, h);
    }
  }
  Advanced3DRenderer renderer(host, keyFrame, *image, dest, poses, unsigned(samples), unsigned(width), unsigned(height));
  renderer.Render();
  return PF_Err(GetErrorStatus());
}

}  // namespace Advanced3DFilterNS
