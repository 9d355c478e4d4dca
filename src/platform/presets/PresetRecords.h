#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One parameter of a preset, its key frames and the opaque blocks filters keep in old files.
namespace krv::presets {

// Host parameter type codes that enter a preset.
enum PresetParamType : uint32_t {
  kTypeSlider = 1,
  kTypeFixSlider = 2,
  kTypeAngle = 3,
  kTypeCheckbox = 4,
  kTypeColor = 5,
  kTypePoint = 6,
  kTypePopup = 7,
  kTypeCustom = 8,
  kTypeArbitrary = 11,
  kTypePath = 12,
  kTypeUnset = 0xFFFFFFFFu,
};

struct ControlValue {
  int32_t first = 0;
  int32_t second = 0;
  int32_t third = 0;
  uint8_t alpha = 0;
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const ControlValue&) const = default;
};

enum InterpType : int32_t { kInterpNone = 0, kInterpLinear = 1, kInterpBezier = 2, kInterpHold = 3, kInterpSpline = 100 };

struct InterpData {
  uint32_t direction = 0;  // 0 in, 1 out
  int32_t temporalType = kInterpLinear;
  int32_t spatialType = kInterpBezier;
  double timeHandle1 = 0.0;
  double timeHandle2 = 0.16667;
  double spatialTangentX = 0.0;
  double spatialTangentY = 0.0;
  bool operator==(const InterpData&) const = default;
};

enum KeyFrameFlag : uint32_t {
  kKeyTemporalContinuous = 1u << 0,
  kKeyTemporalAutoBezier = 1u << 1,
  kKeySpatialContinuous = 1u << 2,
  kKeySpatialAutoBezier = 1u << 3,
  kKeyRoving = 1u << 4,
};

struct KeyFrameData {
  KeyFrameData() { out.direction = 1; }
  double time = 0.0;  // fraction of the preset's duration
  uint32_t flags = 0;
  InterpData in;
  InterpData out;
  int32_t component = 0;  // 0 all, 1..3 red/green/blue, 4 x, 5 y
  uint32_t intValue = 0;
  double values[3] = {0.0, 0.0, 0.0};
  bool operator==(const KeyFrameData&) const = default;
};

enum Extrapolation : int32_t { kExtrapolationNone = -1, kExtrapolationHold = 1, kExtrapolationLinear = 2 };

struct ControlData {
  explicit ControlData(int32_t id = -1) : identifier(id) {}
  // Copies every field but the merged mark.
  ControlData(const ControlData& other) { *this = other; }
  ControlData& operator=(const ControlData& other);

  int32_t identifier = -1;
  ControlValue value;
  uint32_t hostIndex = 0;  // memory only, never written
  std::string name;
  uint32_t type = kTypeUnset;
  std::vector<KeyFrameData> keyFrames;
  int32_t extrapolation = kExtrapolationNone;
  bool merged = false;
  // Data a control read from its own `custom` element (a freehand curve in its serialised
  // form), kept here until the whole file has been read and checked, then applied.
  std::vector<uint8_t> customData;
};

// An opaque block of an old binary preset: a tag and the bytes of the filter that wrote it.
struct PresetBlock {
  uint32_t tag = 0;
  std::vector<uint8_t> bytes;
  bool operator==(const PresetBlock&) const = default;
};

// Error codes kept in a preset; PresetErrorAlert gives the alert of each.
enum PresetError : uint32_t {
  kPresetNoError = 0,
  kPresetXmlReadFailed = 1,
  kPresetXmlParseFailed = 2,
  kPresetBinaryReadFailed = 3,
  kPresetTooNew = 4,
  kPresetWrongFilter = 5,
  kPresetEmpty = 6,
  kPresetNoPresetElement = 7,
  kPresetUnsupportedType = 8,
  kPresetNeedsRender = 9,
};

// The row of the preset alert list for an error code; 0 for no error.
int32_t PresetErrorAlert(uint32_t error);

}  // namespace krv::presets
