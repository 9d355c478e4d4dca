#include "filters/stylize/gluegun/GlueGunSetup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "filters/stylize/gluegun/AEMaskPositionProvider.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "image/PixWorld.h"
#include "image/render/FXTime.h"
#include "lighting/KRVLightUI.h"
#include "host/Host.h"
#include "platform/math/Saturate.h"
#include "shell/FilterShell.h"
#include "shell/params/KRVFilterShell.h"

namespace gluegunsetup {

namespace {

using namespace gluegunids;

constexpr int kOutOfMemory = 4;
// The code a render stopped by the user returns.
constexpr int kInterrupted = 517;
// Stroke samples between two questions to the host whether to stop: a mask far larger than the
// layer makes millions of them.
constexpr int64_t kSamplesPerPoll = 4096;
constexpr const char* kBrushCaller = "KRV Vuzo Zez";
// A time span this short, the default 0 included, means the whole history.
constexpr float kShortestSpan = 0.0001f;
constexpr float kWholeHistorySeconds = 3000.0f;
constexpr double kSingleStepTravel = 1.00001;
constexpr double kSingleStep = 0.99999;
constexpr float kRefractionPerWidth = 0.5f * 0.25f * 0.0075f;
constexpr float kObsoleteWobbleSpeed = 32.0f / 2025.0f;

struct StrokePoint {
  float x = 0.0f;
  float y = 0.0f;
  friend bool operator==(const StrokePoint&, const StrokePoint&) = default;
};

// Everything one setup reads and keeps while it walks the frames.
struct Context {
  Context(Variant v, int32_t n, FilterShell* s, GlueGunParams& p, AEMaskPositionProvider* m)
      : variant(v), strokes(n), shell(s), in(s->GetInData()), reader(s), params(p), provider(m) {}

  Variant variant;
  int32_t strokes;
  FilterShell* shell;
  PF_InData* in;
  KRVFilterShell reader;
  GlueGunParams& params;
  AEMaskPositionProvider* provider;
  FX_Time time;
  float fps = 0.0f;
  float fullWidth = 0.0f, fullHeight = 0.0f;      // full-resolution layer
  float pathWidth = 0.0f, pathHeight = 0.0f;      // render size over the downsampling alone
  float renderWidth = 0.0f, renderHeight = 0.0f;  // the render world
  bool brushCaller = false;
  long brushControl = -1;
  std::vector<Vector3> scratch;
  std::optional<int32_t> scratchTime;  // the host time `scratch` holds the positions of
  int64_t unpolled = 0;

  // "Stroke Width" at a host time, read from the host once for a run of samples at one time.
  float StrokeWidthAt(int32_t hostTime) {
    if (!widthTime || *widthTime != hostTime) {
      width = float(Slider(kStrokeWidthID, hostTime));
      widthTime = hostTime;
    }
    return width;
  }
  std::optional<int32_t> widthTime;
  float width = 0.0f;

  // True, every kSamplesPerPoll calls, when the host asks the render to stop.
  bool StopAsked() {
    if (++unpolled < kSamplesPerPoll) return false;
    unpolled = 0;
    Host* host = shell->GetHost();
    return host != nullptr && host->ProgressReport(0, 0, true);
  }

  double Slider(uint32_t id, int32_t hostTime) {
    return reader.Get_Fix_Slider(in, int(id), hostTime, time.timeStep, int(time.timeScale));
  }
  float Seconds(int32_t hostTime) const { return float(double(hostTime) / double(time.timeScale)); }

  // The strokes' positions at a host time, as fractions of the full-resolution layer. A stroke
  // the provider gives no position for keeps what `points` holds and is marked absent.
  bool PositionsAt(int32_t hostTime, std::vector<StrokePoint>& points, std::vector<char>& present) {
    if (!params.mUseMaskPaths) {
      float x = 0.5f, y = 0.5f;
      shell->GetPointFromControl(int(brushControl), &x, &y, true, Seconds(hostTime));
      points[0] = StrokePoint{x, y};
      present[0] = 1;
      return true;
    }
    // Host times are whole units: the samples of a long travel ask for the same time many times
    // over, and the positions at one time do not change.
    if (!scratchTime || *scratchTime != hostTime) {
      scratch.clear();
      scratchTime.reset();
      provider->GetPositionsAtTime(scratch, Seconds(hostTime));
      if (shell->GetErrorStatus() != 0) return false;
      scratchTime = hostTime;
    }
    for (int32_t k = 0; k < strokes; ++k) {
      present[size_t(k)] = size_t(k) < scratch.size();
      if (!present[size_t(k)]) continue;
      const Vector3& p = scratch[size_t(k)];
      points[size_t(k)] = StrokePoint{pathWidth != 0.0f ? p.x / pathWidth : 0.0f,
                                      pathHeight != 0.0f ? p.y / pathHeight : 0.0f};
    }
    return true;
  }
};

// The settings one painted frame shares between its strokes.
struct Frame {
  int64_t index = 0;
  int32_t hostTime = 0;
  float density = 0.0f;
  int32_t paintAction = 0;
  float blobInfluence = 0.0f;
  float strokeWidth = 0.0f;
  float age = 0.0f;
};

// One stroke's part of a painted frame.
struct Stroke {
  int32_t k = 0;
  StrokePoint position, previous;
  bool present = false;
  double n = 0.0;  // samples along the travel
  int32_t steps = 0;
};

// Walks the painted frames of the span, newest first, and hands every stroke of each to
// `visit`. The counting and the filling pass both walk here, so they agree on every frame and
// every sample count. Returns the shell's error word when a position request failed.
template <class Visit>
int WalkFrames(Context& c, Visit&& visit) {
  const FX_Time& time = c.time;
  const size_t strokes = size_t(c.strokes);
  std::vector<StrokePoint> now(strokes), before(strokes);
  std::vector<char> presentNow(strokes, 0), presentBefore(strokes, 0);
  const double step = time.localTimeStep;
  // The frame index passes 2^31 when the local step is one host unit and the time is late.
  for (int64_t i = 0; double(i) < double(c.params.mTimeSpanFrames); ++i) {
    const double back = std::floor(step * (double(i) + time.fraction));
    const double hostTime = double(time.currentTime) - back;
    // Earlier frames lie before 0 too.
    if (hostTime < 0.0) break;
    Frame frame;
    frame.index = i;
    frame.hostTime = int32_t(hostTime);
    const int32_t previousTime = TruncateToInt32(hostTime - step);
    if (c.params.mUseMaskPaths && previousTime < 0) continue;
    frame.density = float(c.Slider(kDensityID, frame.hostTime) * 0.01);
    if (!(frame.density > 0.0f)) continue;

    if (!c.PositionsAt(frame.hostTime, now, presentNow) || !c.PositionsAt(previousTime, before, presentBefore))
      return c.shell->GetErrorStatus();
    if (now[0] == before[0] && frame.hostTime != 0 && previousTime >= 0) continue;

    frame.paintAction =
        c.reader.Get_PopUp(c.in, int(kPaintActionID), frame.hostTime, time.timeStep, int(time.timeScale)) - 1;
    frame.blobInfluence = 1.0f;
    if (c.brushCaller) {
      const double influence = c.Slider(kBlobInfluenceID, frame.hostTime);
      frame.blobInfluence = float(c.variant == Variant::kObsolete ? influence : influence * 0.01);
      if (!(frame.blobInfluence > 0.0f)) continue;
    }
    frame.strokeWidth = float(c.Slider(kStrokeWidthID, frame.hostTime));
    frame.age = float((double(i) + time.fraction) * 30.0 / c.fps);

    for (int32_t k = 0; k < c.strokes; ++k) {
      Stroke stroke;
      stroke.k = k;
      stroke.position = now[size_t(k)];
      stroke.previous = before[size_t(k)];
      stroke.present = presentNow[size_t(k)] && presentBefore[size_t(k)];
      double travel = 0.0;
      if (!c.params.mUseMaskPaths) {
        travel = std::hypot(double(stroke.position.x - stroke.previous.x) * c.fullWidth,
                            double(stroke.position.y - stroke.previous.y) * c.fullHeight);
      } else {
        travel = c.params.mCombinedPaths ? c.params.mCombinedLength : c.params.PathLength(k);
      }
      if (!std::isfinite(travel)) travel = 0.0;
      stroke.n = travel * double(frame.density);
      stroke.steps = SampleSteps(stroke.n);
      if (const int error = visit(frame, stroke); error != 0) return error;
    }
  }
  return 0;
}

// The counting pass: per stroke, one dab per painted frame and ⌊n⌋ + 2 samples (3 for a short
// travel), summed in 64 bits.
int ComputeParamBufferSizes(Context& c, std::vector<int64_t>& dabCounts, std::vector<int64_t>& sampleCounts) {
  return WalkFrames(c, [&](const Frame&, const Stroke& stroke) {
    dabCounts[size_t(stroke.k)] += 1;
    sampleCounts[size_t(stroke.k)] += int64_t(stroke.steps) + 2;
    return 0;
  });
}

template <class T>
std::unique_ptr<T[]> Allocate(int64_t count) {
  if (count <= 0) return nullptr;
  if (count > std::numeric_limits<int32_t>::max()) throw kOutOfMemory;
  T* array = new (std::nothrow) T[size_t(count)]();
  if (array == nullptr) throw kOutOfMemory;
  return std::unique_ptr<T[]>(array);
}

int64_t Sum(const std::vector<int64_t>& counts) {
  int64_t total = 0;
  for (int64_t count : counts) {
    total += count;
    if (total > std::numeric_limits<int32_t>::max()) throw kOutOfMemory;
  }
  return total;
}

// The filling pass: the dab of every stroke of every painted frame and its samples, never past
// the counts reserved.
int FillRecords(Context& c, int64_t dabTotal, int64_t sampleTotal) {
  GlueGunParams& p = c.params;
  const float diagonal = std::sqrt(c.fullWidth * c.fullWidth + c.fullHeight * c.fullHeight);
  // A damaged seed reads as the largest integer: the sum wraps as the dabs' seeds below do.
  const int32_t seedBase = int32_t(uint32_t(TruncateToInt32(double(c.shell->GetFloatParam(kRandomSeedID)) + 0.5)) +
                                   uint32_t(c.time.frameTime));
  const size_t strokes = size_t(c.strokes);
  std::vector<StrokePoint> points(strokes), lastSample(strokes);
  std::vector<char> present(strokes, 0);
  int64_t dabIndex = 0;
  int64_t sampleIndex = 0;
  const FX_Time& time = c.time;

  return WalkFrames(c, [&](const Frame& frame, const Stroke& stroke) {
    if (dabIndex >= dabTotal) return 0;
    GlueGunDab& dab = p.mDabs[size_t(dabIndex++)];
    const int32_t t = frame.hostTime;
    dab.mDensity = frame.density;
    dab.mSeed = int32_t(uint32_t(seedBase) - uint32_t(uint64_t(frame.index)) * uint32_t(time.localTimeStep));
    dab.mWobbleWidth = float(c.Slider(kWobbleWidthID, t) * diagonal / 200.0);
    dab.mWobbleHeight = float(c.Slider(kWobbleHeightID, t) * diagonal / 200.0);
    dab.mPosX = stroke.position.x * c.renderWidth;
    dab.mPosY = stroke.position.y * c.renderHeight;
    dab.mPrevX = stroke.previous.x * c.renderWidth;
    dab.mPrevY = stroke.previous.y * c.renderHeight;
    dab.mPaintAction = frame.paintAction;
    if (c.variant == Variant::kObsolete) {
      dab.mWobbleSpeed = float(-c.reader.Get_Angle(c.in, int(kWobbleSpeedID), t, time.timeStep, int(time.timeScale)) *
                               kObsoleteWobbleSpeed);
    } else {
      dab.mWobbleSpeed = float(c.Slider(kWobbleSpeedID, t) * 0.08);
    }
    // A stroke without a position at this frame paints nothing in it.
    dab.mBlobInfluence = stroke.present ? frame.blobInfluence : 0.0f;
    dab.mStrokeWidth = frame.strokeWidth;
    dab.mAge = frame.age;
    dab.mNumSamples = 0;

    const double stepFraction = stroke.n > kSingleStepTravel ? 1.0 / stroke.n : kSingleStep;
    const size_t k = size_t(stroke.k);
    for (int64_t j = 0; j <= stroke.steps && sampleIndex < sampleTotal; ++j) {
      if (c.StopAsked()) return kInterrupted;
      const int32_t sampleTime =
          TruncateToInt32(double(t) - (1.0 - double(j) * stepFraction) * double(time.localTimeStep));
      if (!c.PositionsAt(sampleTime, points, present)) return int(c.shell->GetErrorStatus());
      if (present[k]) lastSample[k] = points[k];
      GlueGunStrokeSample& sample = p.mSamples[size_t(sampleIndex++)];
      sample.mX = lastSample[k].x;
      sample.mY = lastSample[k].y;
      sample.mStrokeWidth = c.StrokeWidthAt(sampleTime);
      ++dab.mNumSamples;
    }
    return 0;
  });
}

FX_Time MakeTime(const FilterShell& shell, const PF_InData& in) {
  FX_Time time;
  time.currentTime = in.current_time;
  // The host's scale is unsigned; one beyond 31 bits is held at the largest the record keeps.
  time.timeScale = int32_t(std::min<uint32_t>(uint32_t(in.time_scale), uint32_t(std::numeric_limits<int32_t>::max())));
  time.timeStep = in.time_step;
  time.localTimeStep = int32_t(shell.GetLocalTimeStep(true));
  time.frameTime = time.localTimeStep != 0 ? time.currentTime / time.localTimeStep * time.localTimeStep : 0;
  time.remainder = time.currentTime - time.frameTime;
  // The stroke walk works in single precision: the fraction and the shutter are formed as floats.
  time.shutter = in.shutter_angle != 0 ? float(in.shutter_angle) / 65536.0f : 1.0f;
  time.fraction = time.localTimeStep != 0 ? float(time.remainder) / float(time.localTimeStep) : 0.0f;
  return time;
}

}  // namespace

int32_t SampleSteps(double n) {
  if (!(n > kSingleStepTravel)) return 1;
  const double steps = std::floor(n);
  return steps >= double(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max() : int32_t(steps);
}

int Run(Variant variant, int32_t numStrokes, FilterShell* shell, const PixWorld& world, GlueGunParams& params,
        AEMaskPositionProvider* provider) {
  if (shell == nullptr || shell->GetInData() == nullptr) return 0;
  Context c(variant, numStrokes > 0 ? numStrokes : 0, shell, params, provider);
  const bool obsolete = variant == Variant::kObsolete;

  // Scales.
  int xNum = 1, yNum = 1;
  unsigned xDen = 1, yDen = 1;
  shell->GetDownsampleRatios(&xNum, &xDen, &yNum, &yDen);
  params.mDownsampleX = float(xNum) / float(xDen);
  params.mDownsampleY = float(yNum) / float(yDen);
  const float pixelAspect = shell->GetPixelAspect();
  params.mInvPixelAspect = obsolete || pixelAspect == 0.0f ? 1.0f : 1.0f / pixelAspect;
  params.mFieldAspectY = obsolete ? 1.0f : shell->GetFieldRenderingAspectY();
  params.mScaleX = params.mDownsampleX * params.mInvPixelAspect;
  params.mScaleY = params.mDownsampleY * params.mFieldAspectY;
  params.mInvScaleX = params.mScaleX != 0.0f ? 1.0f / params.mScaleX : 0.0f;
  params.mInvScaleY = params.mScaleY != 0.0f ? 1.0f / params.mScaleY : 0.0f;
  c.renderWidth = float(world.GetWidth());
  c.renderHeight = float(world.GetHeight());
  c.fullWidth = c.renderWidth * params.mInvScaleX;
  c.fullHeight = c.renderHeight * params.mInvScaleY;
  c.pathWidth = params.mDownsampleX != 0.0f ? c.renderWidth / params.mDownsampleX : 0.0f;
  c.pathHeight = params.mDownsampleY != 0.0f ? c.renderHeight / params.mDownsampleY : 0.0f;

  // Time.
  c.time = MakeTime(*shell, *c.in);
  if (c.time.localTimeStep == 0 || c.time.timeScale == 0) return 0;
  c.fps = float(double(c.time.timeScale) / double(c.time.localTimeStep));
  float span = shell->GetFloatParam(kTimeSpanID);
  if (!(span >= kShortestSpan)) span = kWholeHistorySeconds;
  params.mTimeSpanFrames = span * c.fps;
  if (!(c.fps != 0.0f) || !(params.mTimeSpanFrames > 0.0f)) return 0;

  // Mode.
  const char* name = shell->GetFilterName();
  c.brushCaller = name != nullptr && std::strcmp(name, kBrushCaller) == 0;
  params.mUseMaskPaths = !(c.brushCaller && shell->GetOption(kPathTypeID) == 0);
  params.mCombinedPaths = params.mUseMaskPaths && shell->GetOption(kChoosePathID) == kAllPathsCombined;
  if (params.mUseMaskPaths) {
    if (provider == nullptr) return 0;
    const float frameSeconds = float(double(c.time.localTimeStep) / double(c.time.timeScale));
    if (params.mCombinedPaths) {
      params.mCombinedLength = provider->GetTotalCombinedAEPathLength() * frameSeconds;
    } else {
      provider->GetSeparateAEPathLengths(params.mPathLengths);
      for (float& length : params.mPathLengths) length *= frameSeconds;
    }
  } else {
    c.brushControl = shell->GetControlNumber(kBrushPositionID);
  }

  // Counting and allocation.
  std::vector<int64_t> dabCounts(size_t(c.strokes), 0), sampleCounts(size_t(c.strokes), 0);
  if (c.strokes > 0) {
    if (const int error = ComputeParamBufferSizes(c, dabCounts, sampleCounts); error != 0) return error;
  }
  const int64_t dabTotal = Sum(dabCounts);
  const int64_t sampleTotal = Sum(sampleCounts);
  if (c.strokes > 0) {
    params.mDabCounts = Allocate<int32_t>(c.strokes);
    params.mSampleCounts = Allocate<int32_t>(c.strokes);
    for (size_t k = 0; k < size_t(c.strokes); ++k) {
      params.mDabCounts[k] = int32_t(dabCounts[k]);
      params.mSampleCounts[k] = int32_t(sampleCounts[k]);
    }
  }
  params.mDabs = Allocate<GlueGunDab>(dabTotal);
  params.mSamples = Allocate<GlueGunStrokeSample>(sampleTotal);

  // Filling.
  if (dabTotal > 0) {
    if (const int error = FillRecords(c, dabTotal, sampleTotal); error != 0) return error;
  }

  // Lighting and refraction.
  KRVLightUI::InitializeLightParams(params.mLightParams, *shell, world, params.mScaleX, params.mScaleY, false);
  if (!c.brushCaller) params.mLightParams.mLightOn = false;
  if (obsolete) {
    const float x = -1.0f, y = -1.0f, z = 1.8f;
    const float length = std::sqrt(x * x + y * y + z * z);
    params.mLightParams.mLightVector = Vector3{x / length, y / length, z / length};
  }
  params.mRefraction =
      c.brushCaller ? shell->GetFloatParam(kReflectionAmountID) * c.fullWidth * kRefractionPerWidth : 0.0f;

  params.mIsSetUp = true;
  params.mCompatibilityShading = obsolete;
  return shell->GetErrorStatus();
}

}  // namespace gluegunsetup

int GlueGunFilterNS::GlueGunSetup::GlueGunParamSetup(FilterShell* shell, const PixWorld& world,
                                                     GlueGunParams& params, AEMaskPositionProvider* provider) {
  return gluegunsetup::Run(gluegunsetup::Variant::kCurrent, mNumStrokes, shell, world, params, provider);
}

int GlueGunFilterObsNS::GlueGunSetup::GlueGunParamSetup(FilterShell* shell, const PixWorld& world,
                                                        GlueGunParams& params, AEMaskPositionProvider* provider) {
  return gluegunsetup::Run(gluegunsetup::Variant::kObsolete, mNumStrokes, shell, world, params, provider);
}
