/*
 * Parses an XML preset with nested element callbacks and fills a record set from it, and saves a
 * preset after merging what the file on disk already holds. Handlers get their target through the
 * context pointer: ReadState for the document, ParamState inside a parameter, KeyFrameData inside
 * a key frame. Results gather in ReadState, and ReadXmlPreset hands them to the preset only once
 * the preset element's end tag has been seen. The animated and quiet marks must be set on the
 * preset before reading, because they decide which elements are taken.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/files/FileData.h"
#include "platform/presets/PresetConvert.h"
#include "platform/presets/PresetFilterHooks.h"
#include "platform/presets/PresetLimits.h"
#include "platform/presets/XmlPreset.h"
#include "platform/xml/XmlHandler.h"
#include "platform/xml/XmlInput.h"
#include "platform/xml/XmlStreams.h"

namespace krv::presets {
namespace {

constexpr size_t kCustomHandlerCapacity = 50;

// Thrown out of a callback when the document passes a cap; the read fails with error 1.
struct CapExceeded {};

// A non-finite number from a file keeps the field's default.
double Finite(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// The comparison is exact and case-sensitive. An absent element leaves the caller's buffer empty,
// which, like an unknown word, counts as linear.
int32_t MapInterpStringToType(const char* text) {
  const std::string_view name(text);
  if (name == "linear") return kInterpLinear;
  if (name == "bezier") return kInterpBezier;
  if (name == "hold") return kInterpHold;
  if (name == "spline") return kInterpSpline;
  if (name == "none") return kInterpNone;
  return kInterpLinear;
}

struct ReadState {
  const PresetFilterHooks* filter = nullptr;
  bool animated = false;
  bool quiet = false;
  int32_t version = -1;
  bool presetSeen = false;
  // The preset's end tag was read: a document cut short (or ended by a 0xFF byte) would
  // otherwise apply part of a preset.
  bool presetClosed = false;
  std::string filterName;
  bool sharesLightRays = false;
  double duration = 1.0;
  size_t keyFrameCount = 0;
  std::vector<ControlData> records;
};

// The pointers lead to the caller's state and to locals of HandleParam, so they hold only while it
// processes its element.
struct ParamState {
  ReadState* read;
  ControlData* record;
  int* type;
};

void HandleValue(XML::Element& element, void* context) {
  auto& param = *static_cast<ParamState*>(context);
  ControlValue& value = param.record->value;
  // This is the type read so far, so the type element must come before the value. Until then
  // HandleParam's default applies and the value is decoded as a fixed slider, type 2.
  const int type = *param.type;
  int integer = 0;
  double number = 0.0;
  double x = 0.5, y = 0.5;
  int r = 0, g = 0, b = 0;
  switch (type) {
    case 1: {
      const XML::Handler table[] = {XML::Handler("val", integer, 0, 0), XML::Handler::END};
      element.Process(table, nullptr);
      value.second = integer;
      break;
    }
    case 2:
    case 3: {
      const XML::Handler table[] = {XML::Handler("val", number, nullptr, nullptr), XML::Handler::END};
      element.Process(table, nullptr);
      // Fixed point with 16 fraction bits: 1.5 becomes 98304.
      value.second = ToFixed16(number);
      break;
    }
    case 5: {
      const XML::Handler table[] = {XML::Handler("r", r, 0, 0), XML::Handler("g", g, 0, 0),
                                    XML::Handler("b", b, 0, 0), XML::Handler::END};
      element.Process(table, nullptr);
      value.red = static_cast<uint8_t>(r);
      value.green = static_cast<uint8_t>(g);
      value.blue = static_cast<uint8_t>(b);
      break;
    }
    case 6: {
      const XML::Handler table[] = {XML::Handler("x", x, nullptr, nullptr), XML::Handler("y", y, nullptr, nullptr),
                                    XML::Handler::END};
      element.Process(table, nullptr);
      // Coordinates are stored times 1000: 0.25 becomes 250.0, or 16384000 in fixed point.
      // ReadPointValueNative of the XML class divides by the same 1000, so both must change
      // together.
      value.second = ToFixed16(x * 1000.0);
      value.third = ToFixed16(y * 1000.0);
      break;
    }
    case 0:
    case 4:
    case 7: {
      const XML::Handler table[] = {XML::Handler("val", integer, 0, 0), XML::Handler::END};
      element.Process(table, nullptr);
      value.first = integer;
      break;
    }
    default: {
      const XML::Handler table[] = {XML::Handler::END};
      element.Process(table, nullptr);
      break;
    }
  }
}

struct KeyState {
  KeyFrameData* key;
};

void HandleInterpData(XML::Element& element, void* context) {
  KeyFrameData& key = *static_cast<KeyFrameData*>(context);
  char dir[32] = {};
  char type[32] = {};
  char spatialType[32] = {};
  InterpData interp;
  // Cleared because the struct starts timeHandle2 at 0.16667; a handle absent from the file then
  // reads as 0.
  interp.timeHandle1 = interp.timeHandle2 = 0.0;
  const XML::Handler table[] = {
      XML::Handler("dir", dir, sizeof dir),
      XML::Handler("type", type, sizeof type),
      XML::Handler("timeHndl1", interp.timeHandle1, nullptr, nullptr),
      XML::Handler("timeHndl2", interp.timeHandle2, nullptr, nullptr),
      XML::Handler("spatialType", spatialType, sizeof spatialType),
      XML::Handler("SpatialTangentX", interp.spatialTangentX, nullptr, nullptr),
      XML::Handler("SpatialTangentY", interp.spatialTangentY, nullptr, nullptr),
      XML::Handler::END};
  element.Process(table, nullptr);
  interp.temporalType = MapInterpStringToType(type);
  interp.spatialType = MapInterpStringToType(spatialType);
  interp.timeHandle1 = Finite(interp.timeHandle1, 0.0);
  interp.timeHandle2 = Finite(interp.timeHandle2, 0.0);
  interp.spatialTangentX = Finite(interp.spatialTangentX, 0.0);
  interp.spatialTangentY = Finite(interp.spatialTangentY, 0.0);
  // Any word but "in", a missing one included, selects the outgoing side. That side is replaced
  // whole, so the later of two elements for one side wins.
  const bool in = std::strcmp(dir, "in") == 0;
  interp.direction = in ? 0 : 1;
  (in ? key.in : key.out) = interp;
}

void HandleKeyframeValue(XML::Element& element, void* context) {
  KeyFrameData& key = *static_cast<KeyFrameData*>(context);
  uint32_t integer = 0;
  // Several names share a slot: val, r and x write values[0], g and y write values[1], and b
  // writes values[2]. When a file mixes them, the element read last wins.
  const XML::Handler table[] = {XML::Handler("val", key.values[0], nullptr, nullptr),
                                XML::Handler("r", key.values[0], nullptr, nullptr),
                                XML::Handler("g", key.values[1], nullptr, nullptr),
                                XML::Handler("b", key.values[2], nullptr, nullptr),
                                XML::Handler("x", key.values[0], nullptr, nullptr),
                                XML::Handler("y", key.values[1], nullptr, nullptr),
                                XML::Handler::UInt32("valInt", integer, 0, 0),
                                XML::Handler::END};
  element.Process(table, nullptr);
  key.intValue = integer;
}

void HandleKeyframe(XML::Element& element, void* context) {
  auto& param = *static_cast<ParamState*>(context);
  ControlData& record = *param.record;
  // Checked before the key frame is parsed, against the record's own count and the running count
  // of the whole document. Records that each stay below their own cap can still stop at the
  // second: 3 records of 90000 would make 270000, over 262144.
  if (record.keyFrames.size() >= kMaxKeyFramesPerRecord || param.read->keyFrameCount >= kMaxKeyFramesPerPreset)
    throw CapExceeded{};
  ++param.read->keyFrameCount;
  KeyFrameData key;
  char component[128] = {};
  bool flags[5] = {};
  // The flag slots are the bit numbers of KeyFrameFlag, so an index changed here changes the
  // stored flag: auto together with roving sets bits 1 and 4, giving 18.
  const XML::Handler table[] = {XML::Handler("component", component, sizeof component),
                                XML::Handler("time", key.time, nullptr, nullptr),
                                XML::Handler("auto", flags[1]),
                                XML::Handler("continuous", flags[0]),
                                XML::Handler("roving", flags[4]),
                                XML::Handler("autoSpatial", flags[3]),
                                XML::Handler("continuousSpatial", flags[2]),
                                XML::Handler("interpData", HandleInterpData, &key),
                                XML::Handler("value", HandleKeyframeValue, &key),
                                XML::Handler::END};
  element.Process(table, nullptr);
  // The bits follow the flag elements: continuous, auto, spatial continuous, spatial auto, roving.
  for (uint32_t bit = 0; bit < 5; ++bit)
    if (flags[bit]) key.flags |= 1u << bit;
  // Interpreted only now, since component may follow value in the file. RGB leaves component at 0,
  // meaning all channels, but still marks the values as colours; X and Y are not scaled.
  const std::string_view name(component);
  const bool colour = name == "RGB" || name == "R" || name == "G" || name == "B";
  if (name == "R") key.component = 1;
  else if (name == "G") key.component = 2;
  else if (name == "B") key.component = 3;
  else if (name == "X") key.component = 4;
  else if (name == "Y") key.component = 5;
  key.time = Finite(key.time, 0.0);
  // Colour components run to 255 in the file and are fractions in memory: 51 becomes 0.2. A
  // non-finite number is replaced first, so the division sees 0.
  for (double& value : key.values) {
    value = Finite(value, 0.0);
    if (colour) value /= 255.0;
  }
  record.keyFrames.push_back(key);
}

void HandleKeyframeList(XML::Element& element, void* context) {
  const XML::Handler table[] = {XML::Handler("keyframe", HandleKeyframe, context), XML::Handler::END};
  element.Process(table, nullptr);
}

void HandleCustom(XML::Element& element, void* context) {
  auto& param = *static_cast<ParamState*>(context);
  XML::HandlerArrayHelper handlers(kCustomHandlerCapacity);
  // A quiet read registers no handlers, so the filter's controls do not take part and customData
  // stays empty. Handlers that are registered get the record itself as context, not the
  // ParamState.
  if (!param.read->quiet) param.read->filter->AddXMLPresetHandlers(handlers);
  element.Process(handlers.GetFinalPreppedHandlerArray(), param.record);
}

void HandleParam(XML::Element& element, void* context) {
  ReadState& read = *static_cast<ReadState*>(context);
  // Refuses the record that would exceed the cap before any of it is parsed, so ReadXmlPreset can
  // later append the whole list without a refusal.
  if (read.records.size() >= kMaxPresetRecords) throw CapExceeded{};
  ControlData record(-1);
  int identifier = -1;
  int type = kTypeFixSlider;
  char name[PresetRecordSet::kNameCapacity] = {};
  char extrapolation[32] = {};
  ParamState param{&read, &record, &type};
  // Only the animated table knows KeyframeList and extrapolation. In a static read the record
  // keeps no key frames, whatever the file contains, and its extrapolation stays none.
  if (read.animated) {
    const XML::Handler table[] = {XML::Handler("ID", identifier, 0, 0),
                                  XML::Handler("type", type, 0, 0),
                                  XML::Handler("name", name, sizeof name),
                                  XML::Handler("value", HandleValue, &param),
                                  XML::Handler("custom", HandleCustom, &param),
                                  XML::Handler("KeyframeList", HandleKeyframeList, &param),
                                  XML::Handler("extrapolation", extrapolation, sizeof extrapolation),
                                  XML::Handler::END};
    element.Process(table, nullptr);
  } else {
    const XML::Handler table[] = {XML::Handler("ID", identifier, 0, 0),   XML::Handler("type", type, 0, 0),
                                  XML::Handler("name", name, sizeof name), XML::Handler("value", HandleValue, &param),
                                  XML::Handler("custom", HandleCustom, &param), XML::Handler::END};
    element.Process(table, nullptr);
  }
  // Copied after processing, as the locals are filled in whatever order the elements come. Without
  // an ID element the identifier stays -1.
  record.identifier = identifier;
  record.type = static_cast<uint32_t>(type);
  record.name = name;
  if (!record.keyFrames.empty()) {
    const std::string_view text(extrapolation);
    record.extrapolation = text == "hold" ? kExtrapolationHold : text == "linear" ? kExtrapolationLinear
                                                                                  : kExtrapolationNone;
  }
  if (read.filter->IsPixelChooserRegionID(record.identifier))
    record.value.first = read.filter->PCRTypeToUserChoice(record.value.first);
  read.records.push_back(std::move(record));
}

void HandleParamList(XML::Element& element, void* context) {
  const XML::Handler table[] = {XML::Handler("param", HandleParam, context), XML::Handler::END};
  element.Process(table, nullptr);
}

void HandleHeader(XML::Element& element, void* context) {
  ReadState& read = *static_cast<ReadState*>(context);
  char filterName[PresetRecordSet::kNameCapacity] = {};
  double duration = read.duration;
  const XML::Handler table[] = {XML::Handler("filtername", filterName, sizeof filterName),
                                XML::Handler("duration", duration, nullptr, nullptr),
                                XML::Handler("sharesLightRaysPresets", read.sharesLightRays), XML::Handler::END};
  element.Process(table, nullptr);
  read.filterName = filterName;
  // A negative or non-finite duration would corrupt every key-frame time: keep the default.
  if (std::isfinite(duration) && duration >= 0.0) read.duration = duration;
}

void HandlePreset(XML::Element& element, void* context) {
  ReadState& read = *static_cast<ReadState*>(context);
  int version = 0;
  element.GetAttribute("version", &version, 0);
  read.version = version;
  read.presetSeen = true;
  // Version 7 or later is read like version 6; below 6 the table is empty, so neither header nor
  // parameters are taken.
  if (version < PresetRecordSet::kVersion) {
    const XML::Handler table[] = {XML::Handler::END};
    element.Process(table, nullptr);
  } else {
    const XML::Handler table[] = {XML::Handler("header", HandleHeader, context),
                                  XML::Handler("paramlist", HandleParamList, context), XML::Handler::END};
    element.Process(table, nullptr);
  }
  read.presetClosed = element.IsClosed();
}

}  // namespace

uint32_t ReadXmlPreset(std::span<const uint8_t> bytes, const PresetFilterHooks& filter, PresetRecordSet& preset) {
  ReadState read;
  read.filter = &filter;
  read.animated = preset.mAnimated;
  read.quiet = preset.mQuiet;
  try {
    XML::MemoryInputStream stream(bytes.data(), bytes.size());
    XML::Input input(stream);
    const XML::Handler table[] = {XML::Handler("preset", HandlePreset, &read), XML::Handler::END};
    input.Process(table, &read);
  } catch (const XML::ParseException&) {
    return preset.mError = kPresetXmlParseFailed;
  } catch (const CapExceeded&) {
    return preset.mError = kPresetXmlReadFailed;
  }
  // Well-formed text without a preset element gives 7, while an element that starts but is not
  // closed gives 1.
  if (!read.presetSeen) return preset.mError = kPresetNoPresetElement;
  if (!read.presetClosed) return preset.mError = kPresetXmlReadFailed;

  // A plain cast would wrap: version 70000 would become 4464, where the clamp gives 32767.
  preset.mVersion = static_cast<int16_t>(std::clamp(read.version, -32768, 32767));
  preset.SetFilterName(read.filterName);
  preset.mSharesLightRays = read.sharesLightRays;
  preset.mDuration = read.duration;
  preset.ClearRecords();
  for (ControlData& record : read.records) preset.AppendRecord(std::move(record));
  preset.mError = kPresetNoError;
  return kPresetNoError;
}

uint32_t ReadXmlPresetFile(FileDescriptor& file, const PresetFilterHooks& filter, PresetRecordSet& preset) {
  FileData data(file, 0, 0, 0);
  const std::optional<std::vector<uint8_t>> content = data.ReadContent(kMaxPresetFileBytes);
  if (!content) return preset.mError = kPresetXmlReadFailed;
  const bool wasAnimated = preset.mAnimated;
  // Set before parsing, because HandleParam picks its table by it; put back on failure so that
  // only the error code differs.
  preset.mAnimated = IsAnimatedPresetName(file.GetName());
  const uint32_t error = ReadXmlPreset(*content, filter, preset);
  if (error != kPresetNoError) preset.mAnimated = wasAnimated;
  return error;
}

int32_t WriteXmlPresetFile(FileDescriptor& file, PresetRecordSet& preset, const PresetFilterHooks& filter,
                           const XmlWriteSelection& selection) {
  preset.mAnimated = IsAnimatedPresetName(file.GetName());
  if (file.Exists()) {
    // The old file is read into a set of its own, so its errors do not reach the preset being
    // saved, and an unreadable file merely adds nothing. This must happen before the write below
    // replaces the file. The quiet mark keeps the filter's custom handlers out of this read.
    PresetRecordSet existing;
    existing.mQuiet = true;
    if (ReadXmlPresetFile(file, filter, existing) == kPresetNoError) MergeUnknownParams(preset, existing);
  }
  std::string document;
  const uint32_t error = WriteXmlPreset(preset, filter, selection, document);
  // A special writer's code ends the save before any content is written, so the old file stays.
  if (error != 0) {
    preset.mError = error;
    return static_cast<int32_t>(error);
  }
  FileData data(file, 3, 0, preset.mAnimated ? kAnimatedPresetFileType : kStaticPresetFileType);
  return data.WriteContent(document.data(), document.size());
}

}  // namespace krv::presets
