// DivadevoDorezidOZFilter::InitParamRecordList: the render's timing and one emission batch per
// step of particle age, each filled from the parameters as they were at its birth time.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>

#include "filters/particle/common/WeatherFilter.h"
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZFilter.h"
#include "image/PixWorld.h"
#include "platform/math/Saturate.h"

namespace KRVDivadevoDorezidOZFilterNS {

namespace {

// Thrown as a plain int, so a handler has to catch int.
constexpr int kOutOfMemory = 4;
// More batches than this cannot be had (3000 s at over 5000 frames per second).
constexpr int64_t kMostBatches = int64_t(1) << 24;
// Caps the stored rate at 1024 × 256 = 262144.
constexpr float kMostBirthRate = 1024.0f;

// The low byte is ignored and alpha is fixed at 1; a colour byte of 128 becomes about 0.502.
PixFloat ColourOf(int packed) {
  const uint32_t w = uint32_t(packed);
  return PixFloat{{1.0f, float((w >> 8) & 0xFF) / 255.0f, float((w >> 16) & 0xFF) / 255.0f,
                   float((w >> 24) & 0xFF) / 255.0f}};
}

}  // namespace

DivadevoDorezidOZParams::DivadevoDorezidOZParams(FilterShell& shell, const PixWorld& image)
    : BaseGenericXYParams(shell.GetHost(), &image) {}

DivadevoDorezidOZParams::DivadevoDorezidOZParams(Host* host) : BaseGenericXYParams(host, nullptr) {}

DivadevoDorezidOZParams::~DivadevoDorezidOZParams() = default;

bool FillTiming(const RecordClock& c, DivadevoDorezidOZParams& p, float& steps) {
  const int32_t S = c.step, C = c.current, T = c.timeScale;
  const int32_t R = S != 0 ? TruncateToInt32(double(S) * std::trunc(double(C) / double(S))) : 0;
  const float f = S != 0 ? float(double(C - R) / double(S)) : 0.0f;
  std::printf("TimeNow  %6d RandTime  %6d TScale  %6d TStep  %6d\n", C, R, T, S);
  std::fflush(stdout);
  const float shutter = ShutterFraction(c.motionBlur, c.hostShutter, c.shutterAngle);

  const float L = c.longevity;
  // Still in seconds here, and it stays so if one of the checks below returns early.
  p.mLife = L;
  // A life or a prestart that is not a number or infinite (a damaged key frame) gives no batch.
  if (L == 0.0f || S == 0 || !std::isfinite(L)) return false;
  const double F = double(T) / double(S);
  if (F == 0.0) return false;
  const float P = c.prestart;
  if (!std::isfinite(P)) return false;
  const float Q = float(P * F) * float(S);
  const int32_t E = TruncateToInt32(double(float(C) + Q));
  if (E == 0) return false;
  p.mEmitterTime = E;
  // Built from R instead of C, so it leaves out the sub-step: 7000 in the example above.
  p.mBatchRandomTime = TruncateToInt32(double(Q + float(R)));
  p.mTimeScale = T;
  p.mStep = S;
  p.mShutterFraction = shutter;
  p.mSubStep = f;
  steps = float(double(L) * F);
  p.mLife = steps;
  // Also rejects a negative life and one that overflowed in the multiplication.
  return steps >= 0.0f && std::isfinite(steps);
}

// Needs the finite, non-negative steps that FillTiming accepts. A life of 45.7 steps gets 46
// slots, and the member initialisers mark them empty. The nothrow form lets a failed allocation
// end in the same thrown code as an excessive count.
int64_t AllocateBatches(DivadevoDorezidOZParams& p, float steps) {
  // The count in 64 bits: a life in the millions of steps must not wrap.
  const int64_t slots = int64_t(std::trunc(double(steps))) + 1;
  if (slots > kMostBatches) throw int(kOutOfMemory);
  p.mBatches.reset(new (std::nothrow) EmissionBatch[size_t(slots)]);
  if (p.mBatches == nullptr) throw int(kOutOfMemory);
  return slots;
}

// The early returns leave the batch count as it was, 0 in a new snapshot, so nothing is walked.
void DivadevoDorezidOZFilter::InitParamRecordList(DivadevoDorezidOZParams& p, const PixWorld&, const PixWorld& dest) {
  PF_InData* in = GetInData();
  if (in == nullptr) return;
  RecordClock clock;
  clock.step = int32_t(GetLocalTimeStep(true));
  clock.current = in->current_time;
  clock.timeScale = in->time_scale;
  clock.hostShutter = weatherframe::HostShutterFraction(in);
  clock.motionBlur = GetOption(kMotionBlurID);
  clock.shutterAngle = GetParamFloat(kShutterAngleID);
  clock.longevity = GetParamFloat(kLongevityID);
  clock.prestart = GetParamFloat(kPrestartID);
  float N = 0.0f;
  if (!FillTiming(clock, p, N)) return;
  const int32_t S = p.mStep, T = p.mTimeScale, E = p.mEmitterTime;
  const float f = p.mSubStep;

  const bool image = dest.GetBaseAddress() != nullptr;
  const double w = image ? double(dest.GetWidth()) : 0.0, h = image ? double(dest.GetHeight()) : 0.0;
  // The diagonal scales lengths and speeds with the frame: 800 by 600 gives 1000, so a velocity of
  // 6 is stored as 100. Without destination pixels it is 0.
  const double D = std::sqrt(w * w + h * h);
  const int64_t slots = AllocateBatches(p, N);
  // Matches the strict test in WalkedBatches, where a life of 1 or less has no batch.
  if (N <= 1.0f) return;

  const int positionControl = int(GetControlNumber(kPositionID));
  auto fix = [&](uint32_t id, int32_t t) { return Get_Fix_Slider(in, int(id), t, S, T); };
  // The menus count from 1, the snapshot from 0.
  auto popup = [&](uint32_t id, int32_t t) { return Get_PopUp(in, int(id), t, S, T) - 1; };
  auto point = [&](int32_t t) {
    FX_D_2DPoint pt{0.5, 0.5};
    GetPointFromControl(positionControl, &pt, true, float(double(t) / double(T)));
    return pt;
  };

  for (int32_t i = 1; int64_t(i) <= slots; ++i) {
    EmissionBatch& b = p.mBatches[size_t(i - 1)];
    b.empty = 1;
    // Subtracting f puts births on whole steps: E 7050, f 0.5 and S 100 give 6900, 6800 and so on.
    // Renders within the same step therefore share birth times.
    const int32_t t = TruncateToInt32(double(float(E) - (float(i) + f) * float(S)));
    const double rate = t > 0 ? fix(kBirthRateID, t) : 0.0;
    if (t > 0 && rate != 0.0 && std::isfinite(rate)) {
      b.birthRate = float(std::fmin(rate, double(kMostBirthRate)) * 256.0);
      const double scale = fix(kRadiusScaleID, t) * 0.01;
      // With a diagonal of 1000, a radius of 10 and a scale of 50 percent, this is 10 × 5 × 0.5 =
      // 25 pixels.
      b.radiusX = float(fix(kRadiusXID, t) * D / 200.0 * scale);
      b.radiusY = float(fix(kRadiusYID, t) * D / 200.0 * scale);
      const FX_D_2DPoint now = point(t);
      b.positionX = now.x * w;
      b.positionY = now.y * h;
      b.animationSystem = popup(kAnimationSystemID, t);
      b.particleKind = popup(kParticleObjectsID, t);
      b.opacityMap = popup(kOpacityMapID, t);
      b.colourMap = popup(kColorMapID, t);
      b.opacityShape = popup(kOpacityShapeID, t);
      b.lightStyle = popup(kLightStyleID, t);
      b.extra = float(fix(kExtraID, t));
      b.maxOpacity = float(fix(kMaxOpacityID, t));
      b.birthSize = float(fix(kBirthSizeID, t));
      b.deathSize = float(fix(kDeathSizeID, t));
      b.gravity = float(fix(kGravityID, t) * D / 2000.0);
      b.velocity = float(fix(kVelocityID, t) * D / 60.0);
      b.direction = float(-Get_512_Angle(in, int(kDirectionID), t, S, T));
      b.birthColour = ColourOf(Get_Color(in, int(kBirthColorID), t, S, T));
      b.deathColour = ColourOf(Get_Color(in, int(kDeathColorID), t, S, T));
      b.sizeRandomization = float(fix(kSizeRandomizationID, t) * 0.01);
      b.airResistance = float(fix(kAirResistanceID, t) * 0.25);
      b.lightIntensity = float(fix(kLightIntensityID, t) * 0.01);
      // These earlier times can fall to 0 or below although t is positive: t 100 with S 100 reads
      // at 0 and -100.
      const int32_t before = TruncateToInt32(double(t) - double(S));
      const FX_D_2DPoint previous = point(before);
      const FX_D_2DPoint older = point(TruncateToInt32(double(t) - 2.0 * double(S)));
      b.previousX = previous.x, b.previousY = previous.y;
      b.secondPreviousX = older.x, b.secondPreviousY = older.y;
      b.previousDirection = float(-Get_512_Angle(in, int(kDirectionID), before, S, T));
      // Cleared last, after the other fields are filled.
      b.empty = 0;
    }
    // Empty batches are counted too, which keeps the index tied to age: batch i sits at entry i -
    // 1.
    p.mBatchCount = i;
    // Ends where the walk ends: N 3.5 fills 3 of the 4 slots and leaves the last one empty.
    if (!(float(i + 1) < N)) break;
  }
}

}  // namespace KRVDivadevoDorezidOZFilterNS
