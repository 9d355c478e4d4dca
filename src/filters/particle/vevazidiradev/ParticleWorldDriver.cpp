// "KRV Vevazidi Radev"'s render driver: the time grid, the shutter, the two cameras, the
// template particle and the direction-axis basis, the emitter sampled once per past frame into
// emission records, the row-block pass, and the guides drawn through the camera.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "draw/raster/Drawing.h"
#include "filters/particle/common/WeatherFilter.h"
#include "filters/particle/vevazidiradev/ParticleWorldFilter.h"
#include "filters/particle/vevazidiradev/ParticleWorldParams.h"
#include "filters/particle/vevazidiradev/ParticleWorldRenderer.h"
#include "filters/particle/vevazidiradev/ParticleWorldVectors.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "platform/math/Saturate.h"

namespace ParticleWorldFilterNS {

namespace {

// Leans slightly off straight negative y, so its cross product with a direction lying exactly
// along y still has some length: with d = (0, 0.5, 0) the product keeps small x and z parts.
constexpr FX_D_Point kUpHint{0.0001, -1.0, 0.00001};
constexpr PixFloat kOpaqueBlack{{1.0f, 0.0f, 0.0f, 0.0f}};

// Colours as Get_Color hands them: bytes alpha, red, green, blue in memory.
PixFloat ColourOf(int packed) {
  // Copying the bytes out keeps their memory order without breaking aliasing rules. Byte 0, the
  // alpha, is dropped and replaced by 1, so a red byte of 51 becomes 0.2 in a fully opaque colour.
  uint8_t b[4];
  std::memcpy(b, &packed, 4);
  constexpr float k = 1.0f / 255.0f;
  return PixFloat{{1.0f, float(b[1]) * k, float(b[2]) * k, float(b[3]) * k}};
}

// The screen depth of a point through a camera.
double DepthOf(const CamTransfer& c, const FX_D_Point& p) { return c.c5 * p.x + c.c8 * p.y + c.c11 * p.z + c.c12; }

}  // namespace

// Builds two axes across d, used by RenderParticles for the template particle. General directions
// go through cross products; those with a component at or beyond 1 in size take the table below.
// If such a d has no component at exactly 1 or -1, as with NaN, both outputs stay zero.
void AxisBasis(const FX_D_Point& d, FX_D_Point& u, FX_D_Point& v) {
  const auto inside = [](double c) { return c > -1.0 && c < 1.0; };
  if (inside(d.x) && inside(d.y) && inside(d.z)) {
    // u has to come first, because v is made perpendicular to both u and d.
    u = NormalisedOrOnes(Cross(kUpHint, d));
    v = NormalisedOrOnes(Cross(u, d));
    return;
  }
  u = v = FX_D_Point{};
  const auto unit = [](double c) { return c == 1.0 || c == -1.0; };
  // These tests run in sequence, so a later match overwrites an earlier one: (1, 1, 0) ends with
  // the y row, while (0, 0, -1) gives u = x and v = y.
  if (unit(d.x)) u = {0, 0, 1}, v = {0, 1, 0};
  if (unit(d.y)) u = {1, 0, 0}, v = {0, 0, 1};
  if (unit(d.z)) u = {1, 0, 0}, v = {0, 1, 0};
}

// Fills one camera from the controls as they stand at the given time. The three negated angles
// combine into the nine rotation terms c3 to c11, which become the identity when all angles are
// zero. c12 is the depth of the world origin and c13 the projection scale.
void ParticleWorldFilter::SetCamera(int32_t time, int32_t step, int32_t scale, CamTransfer* T) {
  constexpr double kRadians = 0.017453292519943295;
  const double rx = -Get_Angle(mInData, int(kXRotationID), time, step, scale) * kRadians;
  const double ry = -Get_Angle(mInData, int(kYRotationID), time, step, scale) * kRadians;
  const double rz = -Get_Angle(mInData, int(kZRotationID), time, step, scale) * kRadians;
  const double c1 = std::cos(rx), s1 = std::sin(rx), c2 = std::cos(ry), s2 = std::sin(ry), c3 = std::cos(rz),
               s3 = std::sin(rz);
  T->c3 = s1 * s2 * s3 + c2 * c3;
  T->c4 = s1 * s2 * c3 - c2 * s3;
  T->c5 = c1 * s2;
  T->c6 = c1 * s3;
  T->c7 = c1 * c3;
  T->c8 = -s1;
  T->c9 = s1 * c2 * s3 - s2 * c3;
  T->c10 = s1 * c2 * c3 + s2 * s3;
  T->c11 = c1 * c2;
  constexpr float kPi180 = float(3.141592653589793 / 180.0);
  const double lens = Get_Fix_Slider(mInData, int(kLensAngleID), time, step, scale);
  // The small addend keeps the tangent away from zero when the lens angle is 0, where the result
  // is 50000 and not a division by zero. A 90 degree lens gives about 0.5.
  T->c13 = 0.5 / std::tan(lens * double(kPi180) / 2.0 + 0.00001);
  // Needs c13 from the line above. At distance 1 the origin's depth equals c13, and each further
  // unit pushes it one unit deeper.
  T->c12 = Get_Fix_Slider(mInData, int(kDistanceID), time, step, scale) - 1.0 + T->c13;
}

// Expects mOptions to be filled already. It works out the time grid and shutter, prepares the
// cameras and the template particle, samples the emitter for each past frame, runs the renderer
// and finally draws the guides over the result.
void ParticleWorldFilter::RenderParticles(const PixWorld& S, const PixWorld& O) {
  ParticleWorldParams params(GetHost(), S);
  if (StopRequested()) return;
  const bool high = GetQuality() == 2;
  const float w = float(std::max<long>(S.GetWidth(), 0)), h = float(std::max<long>(S.GetHeight(), 0));
  PWOptionsData& o = mOptions;
  // This mode forces the light's y to be negative: 0.5 becomes -0.5, and 0 becomes -0.0001. The
  // change is written into mOptions, so the renderer sees it too.
  if (o.renderAnimation == 2 && o.lightDirection.y > -0.0001) o.lightDirection.y = std::min(-o.lightDirection.y, -0.0001);
  // Done ahead of the early returns below, so the output still holds the source picture when one
  // of them is taken.
  if (o.compositeWithOriginal) S.CopyTo(O);

  const int32_t signedStep = int32_t(GetLocalTimeStep(true));
  // Widening to 64 bits before taking the magnitude avoids overflow for the lowest 32-bit value.
  const int64_t step = std::abs(int64_t(signedStep));
  const int64_t now = mInData->current_time, hostStep = mInData->time_step, scale = mInData->time_scale;
  if (step == 0) return;
  // Integer division drops the part of a frame: with now = 250 and a step of 100, grid is 200 and
  // fraction 0.5. The zero check above must stay ahead of this division.
  const int64_t grid = signedStep * (now / signedStep);
  const float fraction = float(double(now - grid) / double(signedStep));

  float shutter = 1.0f;
  bool hostBlur = false;
  // Shutter is a share of one frame, so 180 degrees gives 0.5. The host's angle is 16.16 fixed
  // point, where 32768 gives 0.5, and a host value of zero counts as blur off. The lower bound
  // keeps the span above zero.
  switch (o.motionBlur) {
    case weatherframe::kBlurOn:
      shutter = std::max(0.00001f, GetParamFloat(kShutterAngleID) / 360.0f);
      break;
    case weatherframe::kBlurHostSettings: {
      const float host = std::abs(float(mInData->shutter_angle) / 65536.0f);
      hostBlur = host != 0.0f;
      shutter = hostBlur ? std::max(0.00001f, host) : 1.0f;
      break;
    }
    default:
      break;
  }
  if (!std::isfinite(shutter)) shutter = 1.0f;

  // With -1, the emission loop starts one frame ahead, adding the grid frame after the current
  // time. That happens at high quality when the host steps more finely than the layer.
  const int32_t startIndex = high && hostStep < step ? -1 : 0;
  const double fps = double(scale) / double(step);
  if (fps == 0.0) return;
  BaseKeyFrame& key = KeyFrameForRender();
  // Both controls are in seconds and are turned into frames or ticks below. At 30 fps, a longevity
  // of 2 becomes 60 frames.
  const float longevitySecs = key.GetParamValue(kLongevityID).Float();
  const float prestartSecs = key.GetParamValue(kPrestartID).Float();
  // A damaged longevity or prestart draws no particles; the guides still are.
  const bool drawable = std::isfinite(longevitySecs) && std::isfinite(prestartSecs);
  float longevity = drawable ? float(double(longevitySecs) * fps) : 0.0f;
  if (!std::isfinite(longevity)) longevity = 0.0f;
  if (w == 0.0f) return;

  // Prestart moves the simulation later than the layer time, so particles are already in flight at
  // time zero. One second at 3000 ticks per second adds 3000 ticks, whatever the step.
  const double prestartTicks = drawable ? double(step) * (double(prestartSecs) * fps) : 0.0;
  params.mLongevityFrames = longevity;
  params.mSimTime = TruncateToInt32(double(now) + prestartTicks);
  // The same shift applied to the grid time, so the two simulation times differ by the part of a
  // frame held in fraction.
  params.mAlignedSimTime = TruncateToInt32(prestartTicks + double(grid));
  params.mTimeScale = int32_t(scale);
  params.mTimeStep = int32_t(step);
  params.mShutter = shutter;
  params.mFrameFraction = fraction;
  params.mStartIndex = startIndex;

  // This record is a member because the guide drawing reads it after the particle pass. It points
  // at the two member transforms, which are filled further down.
  CameraRec& cam = mCameraRec;
  cam.world = const_cast<PixWorld*>(&O);
  cam.now = &mCamTransferNow;
  cam.before = &mCamTransferPrev;
  cam.width = w;
  cam.height = h;
  cam.centreX = w / 2.0f;
  cam.centreY = h / 2.0f;
  cam.diagonal = std::sqrt(w * w + h * h);
  cam.depth = o.depth;
  cam.depthCue = o.depthCue;
  cam.upHint = kUpHint;
  const bool samples = o.motionBlur == weatherframe::kBlurOn || (o.motionBlur == weatherframe::kBlurHostSettings && hostBlur);
  // Sixteen samples need both high quality and active blur; otherwise the count is zero.
  cam.motionSamples = samples && high ? 16.0 : 0.0;
  const int32_t stepTicks = int32_t(step), scaleTicks = int32_t(scale);
  SetCamera(params.mSimTime, stepTicks, scaleTicks, &mCamTransferNow);
  // The second camera is taken one host time step earlier, not one layer step, so camera movement
  // is measured over the interval the host renders.
  SetCamera(TruncateToInt32(double(params.mSimTime) - double(hostStep)), stepTicks, scaleTicks, &mCamTransferPrev);

  RasterParticle particle;
  particle.source = &S;
  particle.dest = &O;
  particle.camera = &cam;
  particle.rotDistribution = o.rotDistribution;
  particle.subFrameMode = startIndex;
  particle.color = particle.emissionColor = kOpaqueBlack;
  particle.birthColor = particle.deathColor = kOpaqueBlack;
  for (PixFloat& c : particle.customColors) c = kOpaqueBlack;
  particle.shutterSpan = double(shutter) * 1.41;
  // Equals 1 at 30 fps, 4 at 15 fps and 0.25 at 60 fps, the square being the factor for a
  // per-frame squared quantity.
  particle.frameScaleSq = (30.0 / fps) * (30.0 / fps);
  const uint32_t gridChoice = key.GetParamValue(kGridPopupID).Bits();
  // With a start index of 0, zero longevity leaves the emission loop without a record, so the
  // renderer is skipped and the guides are still drawn. The value goes into params again because
  // it was stored there earlier.
  if (gridChoice == kGridProducerNoParticles || gridChoice == kGridFloorNoParticles) longevity = 0.0f;
  params.mLongevityFrames = longevity;
  particle.longevityFrames = longevity;
  particle.axisDir = o.axisDirection;
  AxisBasis(o.axisDirection, particle.axisU, particle.axisV);

  // An upper bound for the loop below: longevity 59.5 from index 0 gives 60 records, while a whole
  // 60 gives 61, of which 60 are used.
  const int64_t count = int64_t(std::trunc(double(longevity) - double(startIndex))) + 1;
  if (count <= 0) return;
  // The non-throwing form returns null on failure, which is then thrown as the host's own
  // out-of-memory code.
  params.mEmissions.reset(new (std::nothrow) PWEmissionRec[size_t(count)]);
  if (params.mEmissions == nullptr) throw int(PF_Err_OUT_OF_MEMORY);

  PF_InData* in = mInData;
  // These readers take a time, so each record sees the controls as they were when its particles
  // were born. The popup reader subtracts 1 to make the host's items count from zero.
  const auto slider = [&](uint32_t id, int32_t t) { return Get_Fix_Slider(in, int(id), t, stepTicks, scaleTicks); };
  const auto angle = [&](uint32_t id, int32_t t) { return Get_Angle(in, int(id), t, stepTicks, scaleTicks); };
  const auto popup = [&](uint32_t id, int32_t t) { return Get_PopUp(in, int(id), t, stepTicks, scaleTicks) - 1; };
  const auto colour = [&](uint32_t id, int32_t t) { return ColourOf(Get_Color(in, int(id), t, stepTicks, scaleTicks)); };
  const auto producer = [&](int32_t t) {
    return FX_D_Point{slider(kProducerXID, t), slider(kProducerYID, t), slider(kProducerZID, t)};
  };
  // Index i stands for an age of i + fraction frames, so the newest births come first.
  for (int64_t i = startIndex; double(i) < double(longevity) && params.mEmissionCount < count; ++i) {
    PWEmissionRec& e = params.mEmissions[size_t(params.mEmissionCount++)];
    // Marked as skipped up front, so a record abandoned by a continue still holds its place and
    // the index keeps matching the age.
    e.skip = 1;
    // Subtracting the fraction puts births on the frame grid: with time 250, step 100 and fraction
    // 0.5, records 0 and 1 are born at 200 and 100.
    const double birth = std::trunc(double(params.mSimTime) - (double(i) + double(fraction)) * double(step));
    // Births before time zero are dropped, except that a start index of -1 admits one step before
    // it.
    if (startIndex == 0 ? birth < 0.0 : birth < -double(step)) continue;
    const int32_t t = TruncateToInt32(birth);
    const double rate = slider(kBirthRateID, t);
    if (!std::isfinite(rate) || rate == 0.0) continue;
    e.birthRate = float(std::min(rate, 10000.0) * 256.0);
    // The scale is a percentage applied to all three radii: 50 turns a radius of 0.4 into 0.2.
    const double radiusScale = slider(kRadiusScaleID, t) * 0.01;
    e.radius = FX_D_Point{slider(kRadiusXID, t) * radiusScale, slider(kRadiusYID, t) * radiusScale,
                          slider(kRadiusZID, t) * radiusScale};
    e.producer = producer(t);
    e.animSystem = popup(kAnimationSystemID, t);
    e.objectKind = popup(kParticleObjectsID, t);
    e.extra = float(slider(kExtraID, t));
    e.gravity = float(slider(kGravityID, t) / 600.0);
    e.velocity = float(slider(kVelocityID, t) * 0.02);
    e.extraAngle = float(-angle(kExtraAngleID, t));
    e.maxOpacity = float(slider(kMaxOpacityID, t));
    e.birthColor = colour(kBirthColorID, t);
    e.deathColor = colour(kDeathColorID, t);
    e.colorMap = popup(kColorMapID, t);
    e.birthSize = float(slider(kBirthSizeID, t));
    e.deathSize = float(slider(kDeathSizeID, t));
    e.sizeRandomization = float(slider(kSizeRandomizationID, t) * 0.01);
    e.floor = float(slider(kFloorID, t));
    // Colours from a legacy record are fixed for the whole render. Otherwise they are read at the
    // birth time, so keyframed colours follow each generation of particles.
    if (mOptionsFromLegacyData) {
      e.useCustomColors = o.useCustomColors ? 1 : 0;
      std::copy(std::begin(o.customColors), std::end(o.customColors), std::begin(e.customColors));
    } else {
      e.useCustomColors = Get_Checkbox(in, int(kUseCustomColorsID), t, stepTicks, scaleTicks) != 0 ? 1 : 0;
      for (uint32_t c = 0; c < 5; ++c) e.customColors[c] = colour(kCustomColor1ID + c, t);
    }
    // Positions one and two steps before birth let the emitter's own movement be followed between
    // frames.
    const int32_t before = TruncateToInt32(double(t) - double(step));
    e.producerPrev = producer(before);
    e.producerPrev2 = producer(TruncateToInt32(double(t) - 2.0 * double(step)));
    e.extraAnglePrev = float(-angle(kExtraAngleID, before));
    // Dividing by 50 matches the 0.02 factor used for velocity above, so the two values can be
    // compared directly.
    if (high) e.velocityPrev = float(slider(kVelocityID, before) / 50.0);
    e.skip = 0;
  }
  params.mTemplate = &particle;
  params.mOptions = &o;
  InspectRender(params);
  if (params.mEmissionCount > 0) {
    ParticleWorldRenderer renderer(GetHost(), KeyFrameForRender(), S, O, params);
    renderer.Render();
  }
  // The guides come after the particles and therefore lie on top; a stopped render leaves them
  // out.
  if (StopRequested()) return;
  DrawVisualizationWidgets(O, params.mSimTime, stepTicks, scaleTicks, double(fraction));
}

// Relies on the camera record RenderParticles has just set up, so it must run after that. Each
// guide has its own switch, and the grid popup can turn them all off.
void ParticleWorldFilter::DrawVisualizationWidgets(const PixWorld& O, int32_t t, int32_t step, int32_t scale,
                                                   double fraction) {
  const PWOptionsData& o = mOptions;
  uint32_t mode = KeyFrameForRender().GetParamValue(kGridPopupID).Bits();
  if (mode == kGridOff || mode > kGridFloorNoParticles) return;
  // The particle pass has already acted on the no-particles choices, so here they fold into their
  // plain counterparts.
  if (mode == kGridProducerNoParticles) mode = kGridProducer;
  if (mode == kGridFloorNoParticles) mode = kGridFloor;
  const double w = double(std::max<long>(O.GetWidth(), 0)), h = double(std::max<long>(O.GetHeight(), 0));
  const BaseGenericXYParams ratios(GetHost(), &O);
  // The marker shrinks with the preview: a downsample factor of 0.5 gives 5 pixels in place of 10.
  const double marker = 10.0 * double(ratios.mDownsampleX);
  PF_InData* in = mInData;
  const auto slider = [&](uint32_t id, int32_t at) { return Get_Fix_Slider(in, int(id), at, step, scale); };
  const auto producer = [&](int32_t at) {
    return FX_D_Point{slider(kProducerXID, at), slider(kProducerYID, at), slider(kProducerZID, at)};
  };
  CameraRec& cam = mCameraRec;
  const auto line = [&O](const FX_D_2DPoint& a, const FX_D_2DPoint& b, const PWGuideColour& colour, bool over) {
    FX_SLineDAAComp(FX_D_2DLine{a.x, a.y, b.x, b.y}, O, colour, over);
  };
  if (o.gridOn) {
    FX_D_Point centre{};
    // In modes other than producer and floor, the grid stays centred on the origin and keeps the
    // user's axis. Floor mode overrides the axis with 1 and also stores it in mOptions, which o
    // refers to.
    int32_t axis = o.viewAxis;
    if (mode == kGridProducer) centre = producer(t);
    if (mode == kGridFloor) {
      centre = FX_D_Point{slider(kProducerXID, t), slider(kFloorID, t), slider(kProducerZID, t)};
      axis = 1;
      mOptions.viewAxis = 1;
    }
    DrawGrid(unsigned(o.gridDivisions), o.gridSize, PWGridViewAxis(axis), o.gridColor, O, centre, &cam);
  }
  if (o.horizonOn) {
    bool havePrevious = false;
    FX_D_2DPoint previous{};
    // Joins points 15 degrees apart on a huge circle at y = 0. The 25th point repeats the first to
    // close the ring.
    for (int k = 0; k <= 24; ++k) {
      const double a = double(k) * 15.0 * 0.017453292519943295;
      FX_D_2DPoint screen;
      if (!ProjectThroughCamera(cam, FX_D_Point{1e7 * std::cos(a), 0.0, 1e7 * std::sin(a)}, screen)) {
        // Forgetting the last point breaks the line here, so no segment is drawn across the part
        // that can't be projected.
        havePrevious = false;
        continue;
      }
      if (havePrevious) line(previous, screen, o.horizonColor, false);
      previous = screen;
      havePrevious = true;
    }
  }
  if (o.motionPathOn) {
    const int64_t n = o.motionPathFrames;
    // Runs from n frames ahead to n - 1 behind. With n = 30, fraction 0, step 100 and t = 5000,
    // the times go from 8000 down to 2100, each joined to the position one step earlier.
    for (int64_t i = 0; i < 2 * n; ++i) {
      const double at = std::trunc(double(t) - (double(i) + fraction - double(n)) * double(step));
      if (at < 0.0) continue;
      const int32_t ti = TruncateToInt32(at);
      const FX_D_Point A = producer(ti), B = producer(TruncateToInt32(double(ti) - double(step)));
      FX_D_2DPoint sa, sb;
      // A segment needs both ends projected. The last argument is true when the earlier end is
      // nearer than the world origin, whose depth is c12.
      if (ProjectThroughCamera(cam, A, sa) && ProjectThroughCamera(cam, B, sb))
        line(sa, sb, o.motionPathColor, cam.now->c12 > DepthOf(*cam.now, B));
    }
  }
  if (o.positionOn) {
    const FX_D_Point p = producer(t);
    FX_D_2DPoint s;
    if (ProjectThroughCamera(cam, p, s)) {
      // Four strokes run from the centre to the corners, forming an X.
      for (double dx : {-marker, marker})
        for (double dy : {-marker, marker}) line(s, FX_D_2DPoint{s.x + dx, s.y + dy}, o.positionColor, true);
      FX_D_2DPoint floorPoint;
      // The drop line to the floor appears when the floor grid itself is being shown.
      if (mode == kGridFloor && o.gridOn &&
          ProjectThroughCamera(cam, FX_D_Point{p.x, slider(kFloorID, t), p.z}, floorPoint))
        line(s, floorPoint, o.positionColor, true);
    }
  }
  if (o.axisBoxOn) FX_3DBox(O, FX_D_Point{-0.38 * w, -0.38 * h, 0.0}, 0.05, &cam, o.gridColor);
}

}  // namespace ParticleWorldFilterNS
