/*
 * Turns a preset's records into an XML document, with a file name test and a record merge beside
 * it. WriteXmlPreset runs a DocumentWriter over an in-memory stream; the writer emits the header,
 * then one param element per selected record. Filter hooks may write a record's value themselves
 * or stop the run with an error code. MergeUnknownParams marks the records it adds, and that mark
 * later carries them past the writer's selection. Elements are closed by hand, so each early
 * return has to close the ones it opened.
 */
#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/presets/PresetFilterHooks.h"
#include "platform/presets/XmlPreset.h"
#include "platform/xml/XmlOutput.h"
#include "platform/xml/XmlStreams.h"

namespace krv::presets {
namespace {

// Goes with each floating-point number handed to the output, so static values and keyframes share
// one setting.
constexpr int kDigits = 12;

const char* InterpName(int32_t type) {
  switch (type) {
    case kInterpLinear: return "linear";
    case kInterpBezier: return "bezier";
    case kInterpHold: return "hold";
    case kInterpSpline: return "spline";
    default: return "none";
  }
}

// Colours use components 0 to 3, points 4 and 5, and any other point component means both axes.
// The result is nullptr for the remaining types and for a colour component out of range; the
// caller then leaves the element out.
const char* ComponentName(uint32_t type, int32_t component) {
  static const char* const kColor[] = {"RGB", "R", "G", "B"};
  if (type == kTypeColor && component >= 0 && component <= 3) return kColor[component];
  if (type == kTypePoint) {
    if (component == 4) return "X";
    if (component == 5) return "Y";
    return "XY";
  }
  return nullptr;
}

class DocumentWriter {
 public:
  DocumentWriter(const PresetRecordSet& preset, const PresetFilterHooks& filter, XML::Output& out)
      : mPreset(preset), mFilter(filter), mOut(out) {}

  uint32_t Write(const XmlWriteSelection& selection) {
    mOut.BeginDocument("1.0", "US-ASCII", true);
    mOut.BeginElementAttrs("preset");
    mOut.WriteAttr("version", PresetRecordSet::kVersion);
    mOut.EndAttrs();
    WriteHeader();
    // The error is held back until the root element is closed, so a failed run still leaves
    // balanced tags.
    const uint32_t error = WriteParamList(selection);
    mOut.EndElement();
    return error;
  }

 private:
  void WriteHeader() {
    mOut.BeginElement("header");
    mOut.WriteElement("presetname", mPreset.PresetName());
    mOut.WriteElement("filtername", mPreset.FilterName());
    if (mPreset.mAnimated) mOut.WriteElement("duration", mPreset.mDuration * mPreset.mDurationFactor, kDigits);
    mOut.WriteElement("filterversion", "7.0.0.377");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    // tm_mon counts from 0 and tm_year from 1900, hence the two offsets. Nothing is padded: five
    // minutes past nine comes out as 9:5 plus the seconds.
    std::snprintf(stamp, sizeof stamp, "%i/%i/%i %i:%i:%i", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                  local.tm_hour, local.tm_min, local.tm_sec);
    mOut.WriteElement("datetime", stamp);
    mOut.WriteElement("sharesLightRaysPresets", mPreset.mSharesLightRays);
    const PresetFilterHooks::HostDetails host = mFilter.GetHostVersionDetails();
    mOut.BeginElement("host");
    mOut.WriteElement("name", host.name);
    mOut.WriteElement("api", host.api);
    mOut.WriteElement("version", host.version);
    mOut.EndElement();
    mOut.EndElement();
  }

  // Merged records pass before either filter is asked. Others must be in the identifier list, if
  // one is set, and be accepted by mSubset, if that is set; an empty list therefore lets only
  // merged records through.
  bool Selected(const ControlData& record, const XmlWriteSelection& selection) const {
    if (record.merged) return true;
    if (selection.identifiers &&
        std::find(selection.identifiers->begin(), selection.identifiers->end(), record.identifier) ==
            selection.identifiers->end())
      return false;
    return !mPreset.mSubset || mPreset.mSubset(record.identifier);
  }

  uint32_t WriteParamList(const XmlWriteSelection& selection) {
    mOut.BeginElement("paramlist");
    for (const ControlData& record : mPreset.Records()) {
      if (!Selected(record, selection)) continue;
      mOut.BeginElement("param");
      mOut.WriteElement("ID", static_cast<int>(record.identifier));
      mOut.WriteElement("name", record.name);
      mOut.WriteElement("type", static_cast<int>(record.type));
      uint32_t error = 0;
      // The hook gets the first chance at the value. It returns true when it has written one, and
      // false leaves the job to WriteValue.
      const bool written = mFilter.SaveSpecialPresetParam(record, mOut, error);
      // A hook error outranks its return value and ends the list at once. The two calls close
      // param and paramlist, and the records already written stay in the output.
      if (error != 0) {
        mOut.EndElement();
        mOut.EndElement();
        return error;
      }
      if (!written) WriteValue(record);
      // Keyframes follow even when the hook wrote the static value, but only in animated presets.
      if (mPreset.mAnimated && !record.keyFrames.empty()) WriteKeyFrames(record);
      mOut.EndElement();
    }
    mOut.EndElement();
    return 0;
  }

  // The type decides which member of the value is read. Types from kTypeCustom upwards have no
  // generic form here and get an empty element.
  void WriteValue(const ControlData& record) {
    const ControlValue& value = record.value;
    if (record.type >= kTypeCustom) {
      mOut.WriteElement("value", "");
      return;
    }
    mOut.BeginElement("value");
    switch (record.type) {
      case kTypeSlider: mOut.WriteElement("val", static_cast<int>(value.second)); break;
      // Stored as a fixed-point integer in which 65536 is 1, so 98304 is written as 1.5.
      case kTypeFixSlider:
      case kTypeAngle: mOut.WriteElement("val", value.second / 65536.0, kDigits); break;
      case kTypeColor:
        mOut.WriteElement("r", static_cast<int>(value.red));
        mOut.WriteElement("g", static_cast<int>(value.green));
        mOut.WriteElement("b", static_cast<int>(value.blue));
        break;
      // Points are fixed-point too and are scaled by a further thousandth: 32768000 / 65536 is
      // 500, written as 0.5.
      case kTypePoint:
        mOut.WriteElement("x", value.second / 65536.0 * 0.001, kDigits);
        mOut.WriteElement("y", value.third / 65536.0 * 0.001, kDigits);
        break;
      case kTypePopup: mOut.WriteElement("val", static_cast<int>(MapRegion(record.identifier, value.first))); break;
      default: mOut.WriteElement("val", static_cast<int>(value.first)); break;
    }
    mOut.EndElement();
  }

  // Only identifiers the filter claims as region choices are translated; other popups keep their
  // number. Static values and keyframes both come through here, so the two stay in the same
  // numbering.
  int32_t MapRegion(int32_t identifier, int32_t value) const {
    return mFilter.IsPixelChooserRegionID(identifier) ? mFilter.UserChoiceToPCRType(value) : value;
  }

  void WriteKeyFrames(const ControlData& record) {
    // Any other extrapolation setting writes no element at all.
    if (record.extrapolation == kExtrapolationHold) mOut.WriteElement("extrapolation", "hold");
    if (record.extrapolation == kExtrapolationLinear) mOut.WriteElement("extrapolation", "linear");
    mOut.BeginElement("KeyframeList");
    const bool point = record.type == kTypePoint;
    for (const KeyFrameData& key : record.keyFrames) {
      mOut.BeginElement("keyframe");
      if (const char* component = ComponentName(record.type, key.component)) mOut.WriteElement("component", component);
      mOut.WriteElement("time", key.time, kDigits);
      // These two flags are written only if both sides of the key are Bezier; with one linear side
      // they are left out.
      if (key.in.temporalType == kInterpBezier && key.out.temporalType == kInterpBezier) {
        mOut.WriteElement("auto", (key.flags & kKeyTemporalAutoBezier) != 0);
        mOut.WriteElement("continuous", (key.flags & kKeyTemporalContinuous) != 0);
      }
      if (point) {
        mOut.WriteElement("roving", (key.flags & kKeyRoving) != 0);
        mOut.WriteElement("autoSpatial", (key.flags & kKeySpatialAutoBezier) != 0);
        mOut.WriteElement("continuousSpatial", (key.flags & kKeySpatialContinuous) != 0);
      }
      WriteInterp(key.in, point);
      WriteInterp(key.out, point);
      WriteKeyValue(record, key);
      mOut.EndElement();
    }
    mOut.EndElement();
  }

  // The direction comes from the data, not from the order of the two calls. Time handles appear
  // only for temporal Bezier, and spatial fields only for points, with tangents only for spatial
  // Bezier.
  void WriteInterp(const InterpData& interp, bool point) {
    mOut.BeginElement("interpData");
    mOut.WriteElement("dir", interp.direction == 0 ? "in" : "out");
    mOut.WriteElement("type", InterpName(interp.temporalType));
    if (interp.temporalType == kInterpBezier) {
      mOut.WriteElement("timeHndl1", interp.timeHandle1, kDigits);
      mOut.WriteElement("timeHndl2", interp.timeHandle2, kDigits);
    }
    if (point) {
      mOut.WriteElement("spatialType", InterpName(interp.spatialType));
      if (interp.spatialType == kInterpBezier) {
        mOut.WriteElement("SpatialTangentX", interp.spatialTangentX, kDigits);
        mOut.WriteElement("SpatialTangentY", interp.spatialTangentY, kDigits);
      }
    }
    mOut.EndElement();
  }

  // Keyframe values are held differently from static ones: fractional types are written without
  // the 65536 division, and integer types use valInt instead of val.
  void WriteKeyValue(const ControlData& record, const KeyFrameData& key) {
    if (record.type >= kTypeCustom) {
      mOut.WriteElement("value", "");
      return;
    }
    mOut.BeginElement("value");
    switch (record.type) {
      case kTypeFixSlider:
      case kTypeAngle: mOut.WriteElement("val", key.values[0], kDigits); break;
      case kTypeColor:
        // Keyframe channels are scaled up by 255 and may stay fractional: 0.5 becomes 127.5,
        // whereas static colours are written as integers.
        mOut.WriteElement("r", 255.0 * key.values[0], kDigits);
        mOut.WriteElement("g", 255.0 * key.values[1], kDigits);
        mOut.WriteElement("b", 255.0 * key.values[2], kDigits);
        break;
      case kTypePoint:
        mOut.WriteElement("x", key.values[0], kDigits);
        mOut.WriteElement("y", key.values[1], kDigits);
        break;
      case kTypePopup:
        mOut.WriteElement("valInt", static_cast<int>(MapRegion(record.identifier, static_cast<int32_t>(key.intValue))));
        break;
      default: mOut.WriteElement("valInt", static_cast<int>(key.intValue)); break;
    }
    mOut.EndElement();
  }

  // Held by reference, so all three must outlive the writer; WriteXmlPreset uses it as a temporary
  // within one statement.
  const PresetRecordSet& mPreset;
  const PresetFilterHooks& mFilter;
  XML::Output& mOut;
};

}  // namespace

// Compares the last four characters without regard to case, so "A.KVA" matches.
bool IsAnimatedPresetName(const std::string& fileName) {
  if (fileName.size() < 4) return false;
  std::string extension = fileName.substr(fileName.size() - 4);
  // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative numbers,
  // which is undefined.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".kva";
}

uint32_t WriteXmlPreset(const PresetRecordSet& preset, const PresetFilterHooks& filter,
                        const XmlWriteSelection& selection, std::string& document) {
  XML::StringOutputStream stream;
  XML::Output out(stream);
  const uint32_t error = DocumentWriter(preset, filter, out).Write(selection);
  out.EndDocument();
  // The text is taken after EndDocument and replaces document even on failure, so callers must
  // check the result before using it.
  document = stream.Text();
  return error;
}

// Records whose identifier preset already has are skipped, so its own values win.
void MergeUnknownParams(PresetRecordSet& preset, const PresetRecordSet& other) {
  for (const ControlData& record : other.Records()) {
    if (preset.GetParamIndex(record.identifier) >= 0) continue;
    ControlData copy(record);
    copy.merged = true;
    // A refused append ends the merge; records added before it remain.
    if (!preset.AppendRecord(std::move(copy))) return;
  }
}

}  // namespace krv::presets
