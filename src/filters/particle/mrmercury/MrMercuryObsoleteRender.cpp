// The render of the earlier "KRV Vo. Zizevid": the buffer's own sizes and times, the birth
// table of the one emitter sampled at every past birth step, the fixed light, the renderer in
// its compatibility shading and the mix with the source.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "filters/particle/mrmercury/MrMercuryFilter.h"
#include "filters/particle/mrmercury/MrMercuryObsoleteFilter.h"
#include "filters/particle/mrmercury/MrMercuryRenderer.h"
#include "lighting/KRVLightUI.h"
#include "pixelops/floatmap/Float32Map.h"
#include "platform/math/Saturate.h"

namespace MrMercuryFilterObsNS {

using namespace MrMercuryFilterNS;

namespace {

// The host asks for a stop every this many birth rows.
constexpr int64_t kRowsPerStopCheck = 1024;

// The time `steps` steps before t, kept inside the host's integer times.
int32_t StepsBefore(int32_t t, int32_t step, int32_t steps) {
  // The product and the difference are taken in 64 bits, so neither can overflow before the
  // conversion. With t = 100 and step = 40, two steps back is 20; with t = 30, one step back is
  // -10, as nothing stops at zero.
  return TruncateToInt32(double(int64_t(t) - int64_t(steps) * int64_t(step)));
}

}  // namespace

// What the frame's steps share.
struct MrMercuryFilter::Frame {
  int32_t width = 0, height = 0;
  double diagonal = 0.0;
  int32_t step = 0, timeScale = 0;
  double fraction = 0.0;
  double lifeSteps = 0.0;
  int32_t now = 0;
  bool highQuality = false;
};

// Fills one record per past birth step, with every control read at that step's own time. Row k - 1
// belongs to the birth k steps back, and with lifeSteps = 3.5 the rows for k = 1, 2 and 3 are
// written if the table has them. After a stop the table is only partly filled, and Render returns
// without using it.
PF_Err MrMercuryFilter::WriteBirths(const Frame& f, BirthTable& table) {
  PF_InData* in = GetInData();
  const int step = f.step, ts = f.timeScale;
  auto fix = [&](uint32_t id, int t) { return Get_Fix_Slider(in, int(id), t, step, ts); };
  auto angle = [&](int t) { return float(-Get_512_Angle(in, int(kDirectionID), t, step, ts)); };
  auto producer = [&](int t, float& x, float& y) {
    const std::pair<double, double> p = Get_Point(in, int(kProducerID), t, step, ts);
    x = float(p.first * double(f.width));
    y = float(p.second * double(f.height));
  };
  // The table is raw words seen as records, which holds only while the record keeps its asserted
  // 23-word size. With a single emitter a row is one record, so k - 1 indexes both.
  auto* records = reinterpret_cast<MrMercuryBirthRecord*>(table.words.get());
  // Sizes and speeds scale with the buffer's diagonal. At a diagonal of 1000 the radius unit is 5,
  // so a radius of 5 at scale 100 becomes 25 pixels.
  const double unitRadius = f.diagonal / 200.0, unitGravity = f.diagonal / 6000.0,
               unitVelocity = 0.25 * f.diagonal / 30.0;

  for (int64_t k = 1; double(k) < f.lifeSteps && k - 1 < table.rows; ++k) {
    if (k % kRowsPerStopCheck == 0 && StopRequested()) return kStopped;
    MrMercuryBirthRecord& r = records[k - 1];
    // Taking off the fraction puts births back on the step grid when there is no prestart shift.
    // With now = 1025, step = 100 and fraction = 0.25, k = 1 gives 900 and k = 2 gives 800.
    const int t = TruncateToInt32(std::trunc(double(f.now) - (double(k) + f.fraction) * double(step)));
    if (t <= 0) {
      r.invalid = 1;
      continue;
    }
    const float births = float(fix(kBirthRateID, t) * 16.0);
    r.birthCount = births;
    if (births == 0.0f) {
      r.invalid = 1;
      continue;
    }
    const double scale = fix(kRadiusScaleID, t) * 0.01;
    r.radiusX = float(fix(kRadiusXID, t) * unitRadius * scale);
    r.radiusY = float(fix(kRadiusYID, t) * unitRadius * scale);
    producer(t, r.x, r.y);
    r.style = Get_PopUp(in, int(kAnimationSystemID), t, step, ts);
    r.styleFlags = StyleFlagsOf(r.style);
    r.extra = float(fix(kExtraID, t));
    r.gravity = float(fix(kGravityID, t) * unitGravity);
    r.velocity = float(fix(kVelocityID, t) * unitVelocity);
    r.direction = angle(t);
    r.influence = float(fix(kBlobInfluenceID, t));
    r.influenceMap = Get_PopUp(in, int(kInfluenceMapID), t, step, ts);
    r.birthSize = float(fix(kBlobBirthSizeID, t));
    r.deathSize = float(fix(kBlobDeathSizeID, t));
    r.resistance = float(fix(kResistanceID, t) * 0.1);
    const bool follows = (r.styleFlags & kStyleFollowsEmitter) != 0;
    // Earlier emitter positions cost further control reads, so they are read only for a following
    // style or high quality, and the oldest only when both hold. Otherwise these fields keep the
    // words the table was created with.
    if (follows || f.highQuality) producer(StepsBefore(t, step, 1), r.previousX, r.previousY);
    if (follows && f.highQuality) producer(StepsBefore(t, step, 2), r.olderX, r.olderY);
    if ((r.styleFlags & kStyleTurns) != 0 && f.highQuality) r.previousDirection = angle(StepsBefore(t, step, 1));
    // Cleared last, once the fields above are set; the two early exits mark the row invalid
    // instead.
    r.invalid = 0;
  }
  return 0;
}

PF_Err MrMercuryFilter::Render(const PixWorld& source, const PixWorld& dest) {
  PF_InData* in = GetInData();
  if (in == nullptr) return 0;
  Frame f;
  const bool image = source.GetBaseAddress() != nullptr;
  f.width = image ? int32_t(source.GetWidth()) : 0;
  f.height = image ? int32_t(source.GetHeight()) : 0;
  f.diagonal = std::sqrt(double(f.width) * f.width + double(f.height) * f.height);

  if (StopRequested()) return kStopped;
  if (MakePixChooserMap(source, dest, true, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;

  double dsx = 1.0, dsy = 1.0;
  {
    int xNum = 1, yNum = 1;
    unsigned xDen = 1, yDen = 1;
    GetDownsampleRatios(&xNum, &xDen, &yNum, &yDen);
    dsx = double(xNum) / double(xDen);
    dsy = double(yNum) / double(yDen);
  }
  // Only the horizontal scale takes in the pixel aspect. Half resolution with an aspect of 2 gives
  // 0.25 here, while the vertical scale stays 0.5.
  const double scaleX = dsx / double(GetPixelAspect());

  // Time. A step or a scale of 0 leaves no frame rate: nothing is born then, and nothing
  // divides by either.
  f.step = int32_t(GetLocalTimeStep(true));
  const int32_t current = in->current_time;
  f.timeScale = int32_t(std::min<uint32_t>(uint32_t(in->time_scale), uint32_t(INT32_MAX)));
  const bool timed = f.step != 0 && f.timeScale != 0;
  FX_Time time;
  // Integer division drops the part of a step. A current time of 1025 with step 100 gives
  // frameTime 1000, remainder 25 and fraction 0.25.
  time.frameTime = timed ? TruncateToInt32(double(int64_t(current) / f.step * f.step)) : 0;
  time.remainder = TruncateToInt32(double(int64_t(current) - time.frameTime));
  f.fraction = timed ? double(time.remainder) / double(f.step) : 0.0;
  // The angle is 16.16 fixed point, so 32768 reads as 0.5. Zero means a full shutter of 1.0 here,
  // not a closed one.
  time.shutter = in->shutter_angle != 0 ? double(in->shutter_angle) / 65536.0 : 1.0;
  const double fps = timed ? double(f.timeScale) / double(f.step) : 0.0;
  f.lifeSteps = double(GetParamFloat(kLongevityID)) * fps;
  if (f.lifeSteps < 0.0) return 0;
  // The prestart shift is added in single precision, which rounds whole times above 16777216.
  // Doing it in double would move the birth times of such frames.
  const float shifted = float(current) + float(f.step) * float(double(GetParamFloat(kPrestartID)) * fps);
  f.now = TruncateToInt32(double(shifted));
  f.highQuality = in->quality == PF_Quality_HI;

  const bool chooser = mPixelChooserMap != nullptr;
  // The negated comparison also catches a lifetime that is not a number. A negative now is not
  // skipped, but with a positive step its birth times are all below zero and the rows become
  // invalid.
  const bool skipBlobs = !timed || !(f.lifeSteps > 0.0) || f.now == 0;
  BirthTable table;
  if (skipBlobs) {
    // Without drops, only the chooser's base height can leave a surface to shade, so in other
    // cases the renderer is never built and the mix is not reached.
    if (GetOption(kBaseBlobHeightID) == 0 || !chooser) return 0;
  } else {
    table = NewBirthTable(1, float(f.lifeSteps));
    if (f.lifeSteps > 1.0) {
      if (const PF_Err failed = WriteBirths(f, table)) return failed;
    }
  }

  MrMercuryRIPInfo info;
  info.scaleX = float(scaleX);
  info.scaleY = float(dsy);
  info.refraction =
      float(double(GetParamFloat(kBlobDisplacementID)) / 100.0 * 0.25 * (double(f.width) / 2.0) / scaleX);
  info.highQuality = f.highQuality ? 1 : 0;
  KRVLightUI::InitializeLightParams(info.light, *this, dest, info.scaleX, info.scaleX, false);
  // Set after InitializeLightParams, so that no direction taken from the project remains.
  info.light.mLightVector = kFixedLightVector;
  std::unique_ptr<Float32Map> weights;
  if (chooser) {
    // info.chooserMap is a bare pointer to this map, so weights is declared outside the block to
    // live until the renderer has finished. The blur radius follows the downsampling: 5 at full
    // resolution, 2.5 at half.
    weights = std::make_unique<Float32Map>(GetHost(), mPixelChooserMap.get());
    const float radius = float(5.0 * dsx);
    weights->BlurMapToMap(radius, radius, GetHost(), weights.get(), 1.0f, false);
    info.chooserMap = weights.get();
    info.clipHeight = GetOption(kClipHeightID) != 0;
    info.modifyDisplacement = GetOption(kModifyDisplacementID) != 0;
    info.modifyLighting = GetOption(kModifyLightingID) != 0;
    info.baseBlobHeight = GetOption(kBaseBlobHeightID) != 0;
  }
  info.compatibilityShading = true;
  info.skipBlobs = skipBlobs;
  info.growthRate = GetParamFloat(kGrowthRateID);
  info.viewBlobMap = GetOption(kViewBlobMapID) != 0;

  // currentTime includes the prestart shift, while frameTime and remainder were taken from the
  // unshifted host time.
  time.currentTime = f.now;
  time.timeScale = f.timeScale;
  time.timeStep = f.step;
  time.localTimeStep = f.step;
  time.fraction = f.fraction;
  time.frameRatio = timed ? float(30.0 / fps) : 0.0f;
  const float lifeSteps = float(f.lifeSteps);
  InspectBirths(table, info, time, lifeSteps);

  {
    MrMercuryRenderer renderer(GetHost(), KeyFrameForRender(), this, table.words.get(), source, dest, info, time,
                               lifeSteps, 1);
    if (renderer.Process()) return kStopped;
  }
  if (StopRequested()) return PF_Err(GetErrorStatus());
  MixWithOriginal(source, dest, false);
  return PF_Err(GetErrorStatus());
}

}  // namespace MrMercuryFilterObsNS
