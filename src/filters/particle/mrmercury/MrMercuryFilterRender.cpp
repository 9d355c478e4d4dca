// The render of "KRV Vo. Zizevid": the frame's units and times, the emitters, the birth table
// sampled at every past birth step, the shading settings, the renderer and the mix with the
// source. Everything the render allocates is owned here and freed on every way out.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "filters/common/SharedParamIds.h"
#include "filters/particle/mrmercury/MrMercuryFilter.h"
#include "filters/particle/mrmercury/MrMercuryRenderer.h"
#include "filters/stylize/gluegun/AEMaskPositionProvider.h"
#include "lighting/KRVLightUI.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/maputil/PixMapMix.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "platform/math/Saturate.h"

namespace MrMercuryFilterNS {

namespace {

// The host asks for a stop every this many birth rows.
constexpr int64_t kRowsPerStopCheck = 1024;
// Thrown as a plain int, so a handler for std::exception does not catch it.
constexpr int kOutOfMemory = 4;

// In pixels of the downsampled frame. The zero defaults matter for an emitter that has not yet
// been given a mask position.
struct Position {
  double x = 0.0, y = 0.0;
};

// The emitters' positions at one time; a failed allocation is the out-of-memory error.
std::vector<Position> Positions(int32_t emitters) {
  try {
    // A negative count would become an enormous size_t, hence the clamp.
    return std::vector<Position>(size_t(std::max(emitters, 0)));
  } catch (const std::bad_alloc&) {
    throw int(kOutOfMemory);
  }
}

// A linear search, so WriteBirths does it once before its loop. The result is the control number,
// or -1 when the table lacks the id.
int ControlOf(uint32_t id) {
  const std::span<const AEParamInfo> table = sParamArray();
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].mParamID == id) return int(i);
  return -1;
}

// Rows lie one after another, one record per emitter: with 3 emitters, row 2 and emitter 1 give
// record 7. CreateBmpMap walks the same layout. Indexes are not checked.
MrMercuryBirthRecord& RecordAt(BirthTable& table, int64_t row, int32_t emitter) {
  auto* records = reinterpret_cast<MrMercuryBirthRecord*>(table.words.get());
  return records[row * int64_t(table.emitters) + emitter];
}

}  // namespace

// What the frame's steps share.
struct MrMercuryFilter::Frame {
  double dsx = 1.0, dsy = 1.0, par = 1.0, scaleX = 1.0;
  int32_t width = 0, height = 0;
  double unitRadius = 0.0, unitVelocity = 0.0, unitGravity = 0.0;
  // Host ticks: a step of 1001 at a scale of 30000 is about 29.97 frames per second.
  int32_t step = 0, current = 0, timeScale = 0;
  double fps = 0.0, fraction = 0.0;
  double lifeSteps = 0.0;
  int32_t now = 0;
  bool highQuality = false;
  bool producer = true;
};

// Fills row k - 1 with the parameters as they were k steps ago. A null provider means the producer
// point. Fields that the style or quality does not need stay unwritten, so readers must test the
// same conditions. An error or a stop leaves the table partly filled, and Render then gives it up.
PF_Err MrMercuryFilter::WriteBirths(const Frame& f, AEMaskPositionProvider* provider, BirthTable& table) {
  PF_InData* in = GetInData();
  const int32_t emitters = table.emitters;
  std::vector<Position> current = Positions(emitters), previous = Positions(emitters), older = Positions(emitters);
  const int producerControl = ControlOf(kProducerID);
  const int step = f.step, ts = f.timeScale;
  auto fix = [&](uint32_t id, int t) { return Get_Fix_Slider(in, int(id), t, step, ts); };

  // The emitters' positions at `seconds` into `into`; false when the mask suite failed. The
  // masks' positions at one time serve every emitter of a row.
  std::vector<Vector3> list;
  bool listed = false;
  float listSeconds = 0.0f;
  auto place = [&](std::vector<Position>& into, int32_t i, float seconds) {
    if (provider == nullptr) {
      FX_D_2DPoint point;
      GetPointFromControl(producerControl, &point, true, seconds);
      // The point arrives as a fraction of the frame and is stored in pixels.
      into[size_t(i)] = {point.x * double(f.width), point.y * double(f.height)};
      return true;
    }
    if (!listed || listSeconds != seconds) {
      list.clear();
      provider->GetPositionsAtTime(list, seconds);
      listed = true;
      listSeconds = seconds;
    }
    if (GetErrorStatus() != 0) return false;
    // An emitter beyond the end of the list keeps the position it had in an earlier row.
    if (size_t(i) < list.size())
      into[size_t(i)] = {double(list[size_t(i)].x) * f.dsx, double(list[size_t(i)].y) * f.dsy};
    return true;
  };

  for (int64_t k = 1; double(k) < f.lifeSteps && k - 1 < table.rows; ++k) {
    if (k % kRowsPerStopCheck == 0 && StopRequested()) return kStopped;
    MrMercuryBirthRecord& first = RecordAt(table, k - 1, 0);
    // The fraction cancels the offset of a time between steps: now 1050, step 100, fraction 0.5
    // and k 3 give 700, a whole step. A drop is thus sampled at the same time in every frame.
    const int t = TruncateToInt32(std::trunc(double(f.now) - (double(k) + f.fraction) * double(step)));
    // The loop goes on because each later row needs its own mark.
    if (t <= 0) {
      first.invalid = 1;
      continue;
    }
    const float sec = float(t) / float(ts);
    const float prevSec = float(double(t) - double(step)) / float(ts);
    const float olderSec = float(double(t) - 2.0 * double(step)) / float(ts);
    for (int32_t i = 0; i < emitters; ++i) {
      MrMercuryBirthRecord& r = RecordAt(table, k - 1, i);
      const float births = float(fix(kBirthRateID, t) * 16.0);
      r.birthCount = births;
      // The rate depends on the time alone, so when it is 0 it is 0 for the whole row.
      if (births == 0.0f) {
        first.invalid = 1;
        continue;
      }
      // The unit is 1/200 of the diagonal: with a diagonal of 1000, a radius of 5 becomes 25
      // pixels at full resolution, square pixels and 100 percent scale.
      const double rx = fix(kRadiusXID, t) * f.unitRadius, ry = fix(kRadiusYID, t) * f.unitRadius;
      const float rs = float(fix(kRadiusScaleID, t) * 0.01);
      r.radiusX = float(f.dsx * double(rs) * (1.0 / f.par) * rx);
      r.radiusY = float(double(rs) * f.dsy * ry);
      if (!place(current, i, sec)) return PF_Err(GetErrorStatus());
      r.x = float(current[size_t(i)].x);
      r.y = float(current[size_t(i)].y);
      const int32_t style = Get_PopUp(in, int(kAnimationSystemID), t, step, ts);
      const int32_t flags = StyleFlagsOf(style);
      // Values shared by the row go into its first record, the only place the drop loop looks for
      // them.
      first.style = style;
      first.styleFlags = flags;
      r.extra = float(fix(kExtraID, t));
      r.gravity = float(double(float(fix(kGravityID, t) * f.unitGravity)) * f.dsx);
      r.velocity = float(double(float(fix(kVelocityID, t) * f.unitVelocity)) * f.dsx);
      // The sign is flipped here and for the previous direction alike, since the drops blend the
      // two.
      r.direction = float(-Get_512_Angle(in, int(kDirectionID), t, step, ts));
      r.influence = float(fix(kBlobInfluenceID, t) * 0.01);
      first.influenceMap = Get_PopUp(in, int(kInfluenceMapID), t, step, ts);
      r.birthSize = float(fix(kBlobBirthSizeID, t));
      r.deathSize = float(fix(kBlobDeathSizeID, t));
      r.resistance = float(fix(kResistanceID, t) * 0.1);
      if ((flags & kStyleFollowsEmitter) != 0 || f.highQuality) {
        if (!place(previous, i, prevSec)) return PF_Err(GetErrorStatus());
        r.previousX = float(previous[size_t(i)].x);
        r.previousY = float(previous[size_t(i)].y);
      }
      // The step before the previous one serves to blend the emitter's movement, and costs one
      // more position lookup.
      if ((flags & kStyleFollowsEmitter) != 0 && f.highQuality) {
        if (!place(older, i, olderSec)) return PF_Err(GetErrorStatus());
        r.olderX = float(older[size_t(i)].x);
        r.olderY = float(older[size_t(i)].y);
      }
      if ((flags & kStyleTurns) != 0 && f.highQuality)
        r.previousDirection = float(-Get_512_Angle(in, int(kDirectionID), TruncateToInt32(double(t) - step), step, ts));
      first.invalid = 0;
    }
  }
  return 0;
}

// Runs in a fixed order: units, chooser map, times, births, shading settings, renderer, mix. The
// chooser map comes before the births because it decides whether a frame without drops still has
// something to render.
PF_Err MrMercuryFilter::Render(const PixWorld& source, const PixWorld& dest) {
  PF_InData* in = GetInData();
  if (in == nullptr) return 0;
  Frame f;
  {
    int xNum = 1, yNum = 1;
    unsigned xDen = 1, yDen = 1;
    GetDownsampleRatios(&xNum, &xDen, &yNum, &yDen);
    f.dsx = double(xNum) / double(xDen);
    f.dsy = double(yNum) / double(yDen);
  }
  f.par = double(GetPixelAspect());
  f.scaleX = f.dsx * (1.0 / f.par);
  f.width = source.GetBaseAddress() != nullptr ? int32_t(source.GetWidth()) : 0;
  f.height = source.GetBaseAddress() != nullptr ? int32_t(source.GetHeight()) : 0;
  // Dividing by the scales recovers the full-size frame, so a 960 by 540 half-resolution preview
  // and the 1920 by 1080 original share a diagonal of about 2203 and the drops keep their
  // proportions.
  const float qx = float(f.width) / float(f.scaleX), qy = float(f.height) / float(f.dsy);
  const double diagonal = std::sqrt(double(qx * qx + qy * qy));
  f.unitRadius = diagonal / 200.0;
  f.unitVelocity = diagonal / 30.0 * 0.25;
  f.unitGravity = diagonal / 6000.0;

  if (StopRequested()) return kStopped;
  if (MakePixChooserMap(source, dest, true, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;

  // Time. A step or a scale of 0 leaves no frame rate: no births then.
  f.step = int32_t(GetLocalTimeStep(true));
  f.current = in->current_time;
  f.timeScale = int32_t(std::min<uint32_t>(uint32_t(in->time_scale), uint32_t(INT32_MAX)));
  const bool timed = f.step != 0 && f.timeScale != 0;
  f.fps = timed ? double(f.timeScale) / double(f.step) : 0.0;
  FX_Time time;
  // Rounds the time to a whole step: 1050 with a step of 100 gives 1000, remainder 50 and fraction
  // 0.5. The seeds build on this value, so they do not change between steps.
  time.frameTime = timed ? int32_t(int64_t(f.current) / f.step * f.step) : 0;
  time.remainder = f.current - time.frameTime;
  f.fraction = timed ? double(time.remainder) / double(f.step) : 0.0;
  // A shutter angle of 32768 gives 0.5, and 0 is taken as a full 1.
  time.shutter = in->shutter_angle != 0 ? double(in->shutter_angle) / 65536.0 : 1.0;
  f.lifeSteps = double(GetParamFloat(kLongevityID)) * f.fps;
  // Prestart in ticks, since step times frame rate is the time scale: 2 seconds at a scale of 3000
  // shift the clock by 6000.
  const float p = float(f.step) * float(double(GetParamFloat(kPrestartID)) * f.fps);
  time.prestartTime = TruncateToInt32(double(p));
  f.now = TruncateToInt32(double(p + float(f.current)));
  f.highQuality = in->quality == PF_Quality_HI;

  const bool chooser = mPixelChooserMap != nullptr;
  const bool skipBlobs = !timed || f.lifeSteps == 0.0 || f.now == 0;
  std::unique_ptr<AEMaskPositionProvider> provider;
  BirthTable table;
  mEmitterCount = 0;
  if (skipBlobs) {
    // Without drops there is still a surface to render when the chooser supplies the base height;
    // otherwise the frame ends here.
    if (GetOption(kBaseBlobHeightID) == 0 || !chooser) return 0;
  } else {
    f.producer = GetOption(kPathTypeID) == 0;
    if (f.producer) {
      mEmitterCount = 1;
    } else {
      const auto mode = ChooseMaskPath(GetOption(kChoosePathID));
      provider = std::make_unique<AEMaskPositionProvider>(this, int(kPositionID), int(kSinglePhaseID), mode,
                                                          int(kSinglePathID), int(kPathDirectionID),
                                                          kOffsetFromPathEnd, 1.0f, -1);
      if (GetErrorStatus() != 0) return PF_Err(GetErrorStatus());
      if (provider->Stopped()) return kStopped;
      mEmitterCount = std::max(provider->GetNumberOfEntities(), 0);
      if (mEmitterCount == 0) return 0;
    }
    table = NewBirthTable(mEmitterCount, float(f.lifeSteps));
    // The first birth step is 1, so a life of one step or less has no row to fill.
    if (f.lifeSteps > 1.0) {
      if (const PF_Err failed = WriteBirths(f, provider.get(), table)) return failed;
    }
    // The masks are needed only for the births, so the provider is released before shading starts.
    provider.reset();
  }

  MrMercuryRIPInfo info;
  // A displacement of 100 on a full-size frame 1920 wide gives 960 * 0.25 = 240.
  info.refraction = float(double(GetParamFloat(kBlobDisplacementID)) / 100.0 *
                          (double(f.width) * 0.5 / f.scaleX) * 0.25);
  info.highQuality = f.highQuality ? 1 : 0;
  info.scaleX = float(f.scaleX);
  info.scaleY = float(f.dsy);
  KRVLightUI::InitializeLightParams(info.light, *this, dest, float(f.scaleX), float(f.dsy), false);
  std::unique_ptr<Float32Map> weights;
  if (chooser) {
    weights = std::make_unique<Float32Map>(GetHost(), mPixelChooserMap.get());
    // Blurs in place; the radius follows the downsampling so that a preview has equally soft
    // edges.
    weights->BlurMapToMap(float(5.0 * f.dsx), float(5.0 * f.dsy), GetHost(), weights.get(), 1.0f, false);
    // A borrowed pointer, so weights must outlive the renderer below.
    info.chooserMap = weights.get();
    info.clipHeight = GetOption(kClipHeightID) != 0;
    info.modifyDisplacement = GetOption(kModifyDisplacementID) != 0;
    info.modifyLighting = GetOption(kModifyLightingID) != 0;
    info.baseBlobHeight = GetOption(kBaseBlobHeightID) != 0;
  }
  info.compatibilityShading = false;
  info.skipBlobs = skipBlobs;
  info.viewBlobMap = GetOption(kViewBlobMapID) != 0;
  info.growthRate = GetParamFloat(kGrowthRateID);

  // Birth times follow the clock shifted by the prestart, while the seeds still come from the
  // unshifted frameTime.
  time.currentTime = f.now;
  time.timeScale = f.timeScale;
  time.timeStep = f.step;
  time.localTimeStep = f.step;
  time.fraction = f.fraction;
  // Turns steps into thirtieths of a second: at 60 frames per second each step counts 0.5.
  time.frameRatio = timed ? float(30.0 / f.fps) : 0.0f;
  const float lifeSteps = float(f.lifeSteps);
  InspectBirths(table, info, time, lifeSteps);

  {
    // The block destroys the renderer before the mix, while the table and weights it was handed
    // still exist.
    MrMercuryRenderer renderer(GetHost(), KeyFrameForRender(), this, table.words.get(), source, dest, info, time,
                               lifeSteps, mEmitterCount);
    if (renderer.Process()) return kStopped;
  }
  if (StopRequested()) return PF_Err(GetErrorStatus());
  const float m = GetParamFloat(familyparams::kMixWithOriginalID) / 100.0f;
  if (m != 0.0f) {
#if defined(KRV_BUILD_FLOAT)
    MixPixMapsAlphaAware(source, dest, m * 256.0f);
#else
    // The weight is cut to a whole number of 256ths here: 33 percent is 84.48 and becomes 84,
    // where the float build keeps the fraction.
    MixPixMapsAlphaAware(source, dest, std::trunc(m * 256.0f));
#endif
  }
  return PF_Err(GetErrorStatus());
}

}  // namespace MrMercuryFilterNS
