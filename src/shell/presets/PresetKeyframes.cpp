/*
 * Carries key frames between the host's parameter streams and preset records, in both directions.
 * Reading walks the records under one effect reference, stores times as parts of the duration and
 * point data as parts of the frame, then normalises the times. Writing serves one parameter: it
 * inserts the keys with their values and curves, and leaves the flags to a second pass. Each
 * operation checks the host first, then builds the effect guard, then the stream guards that
 * depend on it.
 */
#include "shell/presets/PresetKeyframes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/presets/PresetLimits.h"
#include "shell/FilterShell.h"
#include "shell/ShellHooks.h"
#include "shell/common/HostIdentification.h"
#include "shell/common/SuiteHandle.h"

using namespace krv::presets;
// The shell declares a ControlData of its own hooks; the preset record is this one.
using PresetRecord = krv::presets::ControlData;

namespace {

// A third of the way to the neighbouring key, used with zero speed when a key's ease cannot be
// read.
constexpr double kDefaultInfluence = 0.33333333;
constexpr double kTangentEpsilon = 1e-6;
// Reading stores the host's whole flag word, but writing sets or clears just these five.
constexpr AEGP_KeyframeFlags kStoredFlags[] = {AEGP_KeyframeFlag_TEMPORAL_CONTINUOUS,
                                               AEGP_KeyframeFlag_TEMPORAL_AUTOBEZIER,
                                               AEGP_KeyframeFlag_SPATIAL_CONTINUOUS,
                                               AEGP_KeyframeFlag_SPATIAL_AUTOBEZIER, AEGP_KeyframeFlag_ROVING};

// The suites and this instance's effect reference for one operation; streams opened through
// it are disposed of by their own guard.
class StEffectStreams {
 public:
  // The effect reference is asked for only when all four suites were obtained. Any failure leaves
  // it null, which Ready reports, so callers need no separate test for each suite.
  explicit StEffectStreams(FilterShell& shell)
      : mIn(shell.GetInData()),
        mPF(mIn, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1),
        mEffects(mIn, kAEGPEffectSuite, kAEGPEffectSuiteVersion1),
        mStreams(mIn, kAEGPStreamSuite, kAEGPStreamSuiteVersion4),
        mKeys(mIn, kAEGPKeyframeSuite, kAEGPKeyframeSuiteVersion2) {
    const auto* pf = mPF.Get<AEGP_PFInterfaceSuite1>();
    if (!mPF || !mEffects || !mStreams || !mKeys || pf->AEGP_GetNewEffectForEffect == nullptr) return;
    if (pf->AEGP_GetNewEffectForEffect(GetAEGPPluginID(), mIn->effect_ref, &mEffect) != 0) mEffect = nullptr;
  }
  // The reference is disposed of in the destructor's body, while the suite members it needs still
  // exist.
  ~StEffectStreams() {
    if (mEffect != nullptr && mEffects.Get<AEGP_EffectSuite1>()->AEGP_DisposeEffect != nullptr)
      mEffects.Get<AEGP_EffectSuite1>()->AEGP_DisposeEffect(mEffect);
  }
  StEffectStreams(const StEffectStreams&) = delete;
  StEffectStreams& operator=(const StEffectStreams&) = delete;

  bool Ready() const { return mEffect != nullptr; }
  AEGP_EffectRefH Effect() const { return mEffect; }
  const AEGP_StreamSuite4& Streams() const { return *mStreams.Get<AEGP_StreamSuite4>(); }
  const AEGP_KeyframeSuite2& Keys() const { return *mKeys.Get<AEGP_KeyframeSuite2>(); }

 private:
  // Declared before the suites because members are initialised in this order and each suite is
  // built from it.
  const PF_InData* mIn;
  StSuite mPF, mEffects, mStreams, mKeys;
  AEGP_EffectRefH mEffect = nullptr;
};

// One parameter's stream, null when it could not be opened. It keeps a reference to the effect
// guard's suite, so it must be declared after that guard and destroyed before it.
class StStream {
 public:
  StStream(const StEffectStreams& effect, long hostIndex) : mSuite(effect.Streams()) {
    if (!effect.Ready() || hostIndex < 0 || mSuite.AEGP_GetNewEffectStreamByIndex == nullptr) return;
    if (mSuite.AEGP_GetNewEffectStreamByIndex(GetAEGPPluginID(), effect.Effect(),
                                              static_cast<PF_ParamIndex>(hostIndex), &mStream) != 0)
      mStream = nullptr;
  }
  ~StStream() {
    if (mStream != nullptr && mSuite.AEGP_DisposeStream != nullptr) mSuite.AEGP_DisposeStream(mStream);
  }
  StStream(const StStream&) = delete;
  StStream& operator=(const StStream&) = delete;
  AEGP_StreamRefH Get() const { return mStream; }

 private:
  const AEGP_StreamSuite4& mSuite;
  AEGP_StreamRefH mStream = nullptr;
};

bool AegpKeyFramesAvailable(FilterShell& shell) {
  const PF_InData* in = shell.GetInData();
  return xIsRunningAE5() && in != nullptr && in->pica_basicP != nullptr;
}

// Gives -1 on failure, apart from 0 for a stream without keys. Loops that count up to the result
// or down from it then simply do not run.
int32_t KeyCount(const StEffectStreams& effect, AEGP_StreamRefH stream) {
  int32_t count = 0;
  if (stream == nullptr || effect.Keys().AEGP_GetStreamNumKFs == nullptr ||
      effect.Keys().AEGP_GetStreamNumKFs(stream, &count) != 0)
    return -1;
  return count;
}

double FrameSize(long pixels) { return static_cast<double>(pixels); }
// On a 1920-pixel width, 960 becomes 0.5; an empty frame gives 0 instead of a division by zero.
double Fraction(double pixels, double size) { return size > 0.0 ? pixels / size : 0.0; }

// The host value of a key frame into the stored form of the record's type.
void StoreKeyValue(const AEGP_StreamVal& value, uint32_t type, double width, double height, KeyFrameData& key) {
  switch (type) {
    case kTypeFixSlider:
    case kTypeAngle: key.values[0] = value.one_d; break;
    case kTypeColor:
      key.values[0] = value.color.red;
      key.values[1] = value.color.green;
      key.values[2] = value.color.blue;
      break;
    case kTypePoint:
      key.values[0] = Fraction(value.two_d.x, width);
      key.values[1] = Fraction(value.two_d.y, height);
      break;
    default: key.intValue = static_cast<uint32_t>(static_cast<int32_t>(std::trunc(value.one_d + 0.5))); break;
  }
}

// The stored value into the host value of a key frame (its other fields as they were).
void LoadKeyValue(const KeyFrameData& key, uint32_t type, double width, double height, AEGP_StreamVal& value) {
  switch (type) {
    case kTypeFixSlider:
    case kTypeAngle: value.one_d = key.values[0]; break;
    case kTypeColor:
      // Colours are limited to the range 0 to 1 here, on the way to the host; storing keeps them
      // as read.
      value.color.red = std::clamp(key.values[0], 0.0, 1.0);
      value.color.green = std::clamp(key.values[1], 0.0, 1.0);
      value.color.blue = std::clamp(key.values[2], 0.0, 1.0);
      break;
    case kTypePoint:
      value.two_d.x = key.values[0] * width;
      value.two_d.y = key.values[1] * height;
      break;
    // The stored bits are read as a signed number, so 0xFFFFFFFF comes back as -1.0.
    default: value.one_d = static_cast<double>(static_cast<int32_t>(key.intValue)); break;
  }
}

// Appends to the record's key frames, so the caller clears them first; duration must be positive
// because times are divided by it. A key that cannot be read is skipped and the rest are still
// taken.
void ExtractOneKeyframeDataToPreset(FilterShell& shell, const StEffectStreams& effect, PresetRecord& record,
                                    double duration) {
  StStream stream(effect, static_cast<long>(record.hostIndex));
  const AEGP_KeyframeSuite2& keys = effect.Keys();
  const int32_t count = KeyCount(effect, stream.Get());
  int16_t dimensions = 0;
  if (count <= 0 || keys.AEGP_GetStreamTemporalDimensionality == nullptr ||
      keys.AEGP_GetStreamTemporalDimensionality(stream.Get(), &dimensions) != 0)
    return;
  const double width = FrameSize(shell.FullResPixelWidth());
  const double height = FrameSize(shell.FullResPixelHeight());
  const bool point = record.type == kTypePoint;
  // The limit is tested against the keys stored, not the index, so skipped keys do not use it up.
  for (int32_t index = 0; index < count && record.keyFrames.size() < kMaxKeyFramesPerRecord; ++index) {
    KeyFrameData key;
    A_Time time{0, 1};
    AEGP_KeyframeFlags flags = 0;
    AEGP_KeyframeInterpolationType in = 0, out = 0;
    if (keys.AEGP_GetKeyframeTime(stream.Get(), index, AEGP_LTimeMode_LayerTime, &time) != 0 || time.scale == 0 ||
        keys.AEGP_GetKeyframeFlags(stream.Get(), index, &flags) != 0 ||
        keys.AEGP_GetKeyframeInterpolation(stream.Get(), index, &in, &out) != 0)
      continue;
    // Seconds over the preset's duration, at single precision as the format keeps them.
    key.time = static_cast<float>(static_cast<double>(time.value) / time.scale / duration);
    key.flags = static_cast<uint32_t>(flags);
    key.in.temporalType = in;
    key.out.temporalType = out;
    AEGP_KeyframeEase inEase{0.0, kDefaultInfluence}, outEase{0.0, kDefaultInfluence};
    // Both sides are reset together, since a failed call may have filled in only one of them.
    if (keys.AEGP_GetKeyframeTemporalEase(stream.Get(), index, 0, &inEase, &outEase) != 0) {
      inEase = outEase = AEGP_KeyframeEase{0.0, kDefaultInfluence};
    }
    key.in.timeHandle1 = inEase.speed;
    key.in.timeHandle2 = inEase.influence;
    key.out.timeHandle1 = outEase.speed;
    key.out.timeHandle2 = outEase.influence;
    if (point) {
      // Tangents are kept as fractions of the frame, like the point values, so that loading
      // (which multiplies by the frame size) gives back the host's tangents.
      AEGP_StreamValue inTangent{}, outTangent{};
      if (keys.AEGP_GetNewKeyframeSpatialTangents(GetAEGPPluginID(), stream.Get(), index, &inTangent, &outTangent) != 0)
        continue;
      key.in.spatialTangentX = Fraction(inTangent.val.two_d.x, width);
      key.in.spatialTangentY = Fraction(inTangent.val.two_d.y, height);
      key.out.spatialTangentX = Fraction(outTangent.val.two_d.x, width);
      key.out.spatialTangentY = Fraction(outTangent.val.two_d.y, height);
      // Tested in pixels, before scaling: (0, 0.5) makes that side Bezier, while (0, 0) makes it
      // linear, and a linear side is written back with zero tangents.
      const auto spatial = [](const AEGP_StreamValue& tangent) {
        return std::fabs(tangent.val.two_d.x) > kTangentEpsilon || std::fabs(tangent.val.two_d.y) > kTangentEpsilon
                   ? kInterpBezier
                   : kInterpLinear;
      };
      key.in.spatialType = spatial(inTangent);
      key.out.spatialType = spatial(outTangent);
      effect.Streams().AEGP_DisposeStreamValue(&inTangent);
      effect.Streams().AEGP_DisposeStreamValue(&outTangent);
    }
    AEGP_StreamValue value{};
    if (keys.AEGP_GetNewKeyframeValue(GetAEGPPluginID(), stream.Get(), index, &value) != 0) continue;
    StoreKeyValue(value.val, record.type, width, height, key);
    // Added only after every read has succeeded, so the record never holds a half-filled key.
    record.keyFrames.push_back(key);
    if (effect.Streams().AEGP_DisposeStreamValue(&value) != 0) break;
  }
}

// The layer the key frames go onto, in the host's time units.
KeyFramePlacement LayerPlacement(FilterShell& shell) {
  const PF_InData* in = shell.GetInData();
  KeyFramePlacement layer;
  layer.timeScale = in->time_scale;
  layer.currentTime = in->current_time;
  layer.frameStep = in->local_time_step;
  // The whole layer where the host cannot tell its visible part.
  double start = 0.0;
  double length = in->time_scale != 0 ? static_cast<double>(in->total_time) / in->time_scale : 0.0;
  shell.GetLayerVisibilityInfo(&start, &length);
  // Seconds become host time units: a start of 1.5 at a time scale of 600 gives 900.
  layer.visibleStart = static_cast<int64_t>(std::llround(start * in->time_scale));
  layer.visibleLength = static_cast<int64_t>(std::llround(length * in->time_scale));
  return layer;
}

}  // namespace

void ExtractAllKeyframeDataToPreset(FilterShell& shell, PresetRecordSet& preset) {
  // Done before the host checks, so records do not keep key frames from an earlier read when the
  // suites are unavailable. Merged records are left alone here and below.
  for (PresetRecord& record : preset.Records())
    if (!record.merged) record.keyFrames.clear();
  if (!AegpKeyFramesAvailable(shell)) return;
  StEffectStreams effect(shell);
  if (!effect.Ready()) return;
  // A key at 2 seconds of an 8-second layer is stored as 0.25. A zero, negative or non-finite
  // duration is replaced by 1, which leaves the times in seconds.
  const double duration = preset.mDuration > 0.0 && std::isfinite(preset.mDuration) ? preset.mDuration : 1.0;
  for (PresetRecord& record : preset.Records())
    if (!record.merged) ExtractOneKeyframeDataToPreset(shell, effect, record, duration);
  NormaliseKeyFrameTimes(preset);
}

bool EffectHasSomeKeyframes(FilterShell& shell, const std::function<bool(int32_t identifier)>& accept) {
  if (!AegpKeyFramesAvailable(shell)) return true;
  StEffectStreams effect(shell);
  if (!effect.Ready()) return true;
  int32_t streams = 0;
  if (effect.Streams().AEGP_GetEffectNumParamStreams == nullptr ||
      effect.Streams().AEGP_GetEffectNumParamStreams(effect.Effect(), &streams) != 0 || streams < 2)
    return false;
  // Parameter 0 is the effect's input layer, so the search starts at 1, and fewer than two streams
  // means there is nothing to search.
  for (long hostIndex = 1; hostIndex < streams; ++hostIndex) {
    if (accept && !accept(static_cast<int32_t>(shell.GetParamIDByHostIndex(hostIndex)))) continue;
    StStream stream(effect, hostIndex);
    if (stream.Get() == nullptr) return false;
    if (KeyCount(effect, stream.Get()) > 0) return true;
  }
  return false;
}

void DeleteAllKeyframesForOneParameter(FilterShell& shell, long hostIndex) {
  if (!AegpKeyFramesAvailable(shell)) return;
  StEffectStreams effect(shell);
  StStream stream(effect, hostIndex);
  // Runs from the last key down because deleting one shifts the indexes of those after it: three
  // keys go as 2, 1, 0.
  for (int32_t index = KeyCount(effect, stream.Get()) - 1; index >= 0; --index)
    if (effect.Keys().AEGP_DeleteKeyframe(stream.Get(), index) != 0) break;
}

// Keys already in the stream stay unless a new one lands on the same time, so a caller wanting a
// clean stream deletes them first. A failed host call ends the insertion loop, but the keys
// inserted so far remain and still receive their flags.
void CopyOnePresetParameterToHostAnimated(FilterShell& shell, long hostIndex, const PresetRecord& record,
                                          double duration, const PresetImportOptions& options) {
  if (!AegpKeyFramesAvailable(shell) || record.keyFrames.empty()) return;
  StEffectStreams effect(shell);
  StStream stream(effect, hostIndex);
  A_Boolean canVary = 0;
  if (stream.Get() == nullptr || effect.Streams().AEGP_CanVaryOverTime == nullptr ||
      effect.Streams().AEGP_CanVaryOverTime(stream.Get(), &canVary) != 0 || canVary == 0)
    return;
  const AEGP_KeyframeSuite2& keys = effect.Keys();
  int32_t count = KeyCount(effect, stream.Get());
  if (count < 0) return;
  const KeyFramePlacement layer = LayerPlacement(shell);
  const double width = FrameSize(shell.FullResPixelWidth());
  const double height = FrameSize(shell.FullResPixelHeight());
  const bool point = record.type == kTypePoint;
  // The stream's key indexes to the stored key frames (-1: a key that was there before).
  std::vector<int32_t> stored(static_cast<size_t>(count), -1);
  // A working copy, because the spline defaults are applied to each key and the record is const.
  // The flag pass reads from this copy too.
  std::vector<KeyFrameData> written(record.keyFrames);
  for (size_t s = 0; s < written.size(); ++s) {
    KeyFrameData& key = written[s];
    const A_Time time{KeyFrameHostTime(key.time, duration, options, layer), static_cast<uint32_t>(layer.timeScale)};
    AEGP_KeyframeIndex index = 0;
    if (keys.AEGP_InsertKeyframe(stream.Get(), AEGP_LTimeMode_LayerTime, &time, &index) != 0 || index < 0) break;
    const int32_t after = KeyCount(effect, stream.Get());
    // Keeps the map in step with the host's indexes. With two old keys, a new one at index 1 turns
    // {-1, -1} into {-1, -1, -1} and then {-1, 0, -1}. If it replaces the old key there, the count
    // stays 2 and the map becomes {-1, 0}. A key added at the end is covered by the resize.
    if (after > count && static_cast<size_t>(index) < stored.size())
      stored.insert(stored.begin() + index, -1);
    count = after;
    if (stored.size() < static_cast<size_t>(count)) stored.resize(static_cast<size_t>(count), -1);
    if (static_cast<size_t>(index) >= stored.size()) break;
    stored[static_cast<size_t>(index)] = static_cast<int32_t>(s);

    AEGP_StreamValue value{};
    // The host's own value is fetched first because only the fields of the record's type are
    // replaced before it is set again.
    if (keys.AEGP_GetNewKeyframeValue(GetAEGPPluginID(), stream.Get(), index, &value) != 0) break;
    LoadKeyValue(key, record.type, width, height, value.val);
    // The result is held so that the value is disposed of before a failure leaves the loop.
    const bool valueSet = keys.AEGP_SetKeyframeValue(stream.Get(), index, &value) == 0;
    effect.Streams().AEGP_DisposeStreamValue(&value);
    if (!valueSet) break;

    // Must come before the interpolation, ease and tangents below, which are taken from the
    // completed key.
    ApplySplineDefaults(key);
    if (keys.AEGP_SetKeyframeInterpolation(stream.Get(), index, key.in.temporalType, key.out.temporalType) != 0) break;
    // With automatic Bezier the host works out the ease itself, so a stored ease is written only
    // for other keys.
    if ((key.flags & kKeyTemporalAutoBezier) == 0) {
      // Influence is a fraction, so a stored 1.4 is written as 1.0; speed has no such limit.
      const AEGP_KeyframeEase in{key.in.timeHandle1, std::clamp(key.in.timeHandle2, 0.0, 1.0)};
      const AEGP_KeyframeEase out{key.out.timeHandle1, std::clamp(key.out.timeHandle2, 0.0, 1.0)};
      if (keys.AEGP_SetKeyframeTemporalEase(stream.Get(), index, 0, &in, &out) != 0) break;
    }
    if (point) {
      AEGP_StreamValue inTangent{}, outTangent{};
      if (keys.AEGP_GetNewKeyframeSpatialTangents(GetAEGPPluginID(), stream.Get(), index, &inTangent, &outTangent) != 0)
        break;
      const bool inFlat = key.in.spatialType == kInterpLinear;
      const bool outFlat = key.out.spatialType == kInterpLinear;
      // Fractions return to pixels: 0.1 on a 1920-pixel width is 192. A linear side gets zeros
      // whatever tangent was stored.
      inTangent.val.two_d = {inFlat ? 0.0 : key.in.spatialTangentX * width, inFlat ? 0.0 : key.in.spatialTangentY * height};
      outTangent.val.two_d = {outFlat ? 0.0 : key.out.spatialTangentX * width,
                              outFlat ? 0.0 : key.out.spatialTangentY * height};
      const bool set = keys.AEGP_SetKeyframeSpatialTangents(stream.Get(), index, &inTangent, &outTangent) == 0;
      effect.Streams().AEGP_DisposeStreamValue(&inTangent);
      effect.Streams().AEGP_DisposeStreamValue(&outTangent);
      if (!set) break;
    }
  }
  // The flags last, once every key sits at its final index.
  count = KeyCount(effect, stream.Get());
  for (int32_t index = 0; index < count && static_cast<size_t>(index) < stored.size(); ++index) {
    // Keys that were there before the import keep their own flags.
    if (stored[static_cast<size_t>(index)] < 0) continue;
    const uint32_t flags = written[static_cast<size_t>(stored[static_cast<size_t>(index)])].flags;
    // Each flag is written whether on or off, so one the host set during insertion does not
    // survive against the stored state. The first refusal ends the whole pass.
    for (AEGP_KeyframeFlags flag : kStoredFlags)
      if (keys.AEGP_SetKeyframeFlag(stream.Get(), index, flag, (flags & static_cast<uint32_t>(flag)) != 0) != 0)
        return;
  }
}
