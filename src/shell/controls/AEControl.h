// One host parameter of a filter: declares itself at parameter setup, reads its value from the
// host's record (or a checked-out copy at another time) and writes it into a key frame before
// a render. The filter object owns every control and is its only way to the host.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "aesdk/aesdk.h"
#include "params/ParameterValue.h"

class FilterShell;
class KeyFrame;

using TVQKeyframeDest = int32_t;

// Host-flag-word bits of a description: what the control needs of the host.
enum : uint32_t {
  kHostFlagNeeds256Params = 0x01,
  kHostFlagNeedsAE7A = 0x02,
  kHostFlagNeedsAE7B = 0x04,
  kHostFlagNotAE7 = 0x08,
  kHostFlagNeedsAE7C = 0x10,
  kHostFlagNeedsAE7D = 0x20,
};

class AEControl {
 public:
  // Class-wide settings, changed while controls are built. Atomic because nested render
  // calls may build controls on another host thread while an outer call waits.
  static std::atomic<uint32_t> sStaticFlags;
  static std::atomic<uint32_t> sStaticUIFlags;
  static std::atomic<uint16_t> sDefaultPrecision;
  static std::atomic<uint64_t> sHostID;
  static std::atomic<bool> sSkipSlowUI;

  AEControl(long controlNumber, const char* name, uint32_t id, uint32_t id2);
  AEControl(long controlNumber, TVQKeyframeDest dest, const char* name, uint32_t id, uint32_t id2);
  virtual ~AEControl();
  AEControl(const AEControl&) = delete;
  AEControl& operator=(const AEControl&) = delete;

  virtual void SetKeyFrameParam(KeyFrame* keyFrame) = 0;
  virtual void SetKeyFrameParamAtTime(KeyFrame* keyFrame, float seconds) = 0;
  virtual long Param_Setup() = 0;
  virtual void InitializeSelf() {}
  virtual void ParameterUserRange(long* minimum, long* maximum, long* dephault, uint32_t id);
  virtual long GetFixedValue() { return 0; }
  virtual float GetFloatValue() { return 0.0f; }
  virtual bool GetBooleanValue() { return false; }
  virtual long GetLongValue() { return 0; }
  virtual void SetGlobalValue() {}
  virtual void SetControlID(long id) { mParamDef.uu.id = static_cast<int32_t>(id); }
  virtual long HandleEvent(PF_EventExtra* event);
  virtual bool CustomUI_Setup(PF_CustomUIInfo*) { return false; }
  virtual bool IsValidControl();
  virtual float GetValueAtTime(float) { return 0.0f; }
  virtual float GetMinValue() { return -9999999.0f; }
  virtual float GetMaxValue() { return 9999999.0f; }
  virtual float GetSliderMin() { return GetMinValue(); }
  virtual float GetSliderMax() { return GetMaxValue(); }
  virtual long GetWidth() { return 0; }
  virtual long GetHeight() { return 0; }
  virtual long HandleArbitraryCallback() { return PF_Err_INTERNAL_STRUCT_DAMAGED; }

  // ---- class-wide ----
  static void SetDefaultParamFlags(uint32_t flags);
  static uint32_t GetDefaultParamFlags() { return sStaticFlags; }
  static void CollapseControls(bool collapse);
  static void SetDefaultPrecision(uint16_t precision) { sDefaultPrecision = precision; }
  // Stores text by the naming rule: '/' becomes '-' in Combustion, at most 31 characters,
  // then the translation into the user's language.
  static void SetName(PF_ParamDef& record, const char* text);

  // ---- host records ----
  PF_Err CheckOut(long frame);
  PF_Err CheckOutAtTimeStep(long hostTime, bool unused = false);
  PF_Err CheckIn();
  // The checked-out copy, the host's record of the call, or the control's own record.
  PF_ParamDef* GetParamDef();
  void GetName(std::string& name);
  PF_ParamDef* MarkAsChanged();

  // ---- fields ----
  FilterShell* GetOwner() const { return mOwner; }
  void SetOwner(FilterShell* owner) { mOwner = owner; }
  long GetControlNumber() const { return mControlNumber; }
  long GetHostIndex() const { return mHostIndex; }
  void SetHostIndex(long index) { mHostIndex = index; }
  uint32_t GetParamID() const { return mParamID; }
  uint32_t GetParamID2() const { return mParamID2; }
  uint32_t GetInitialParamID() const { return mInitialParamID; }
  TVQKeyframeDest GetKeyframeDest() const { return mKeyframeDest; }
  bool IsCheckedOut() const { return mCheckedOut; }
  bool WasCheckedIn() const { return mWasCheckedIn; }
  bool IsReferenceOnlyLayer() const { return mReferenceOnlyLayer; }
  bool IsPictureSeparator() const { return mIsPictureSeparator != 0; }
  PF_ParamDef& OwnRecord() { return mParamDef; }
  const PF_ParamDef& OwnRecord() const { return mParamDef; }

  void SetOverHostLimit(bool over) { mOverHostLimit = over; }
  bool IsOverHostLimit() const { return mOverHostLimit; }
  void SetRequiresHostAudio(bool on) { mRequiresHostAudio = on; }
  void SetParamHostFlags(uint32_t flags) { mParamHostFlags = flags; }
  void SetAltDefault(ParameterValue value) {
    mHasAltDefault = true;
    mAltDefault = value;
  }
  bool HasAltDefault() const { return mHasAltDefault; }
  ParameterValue GetAltDefault() const { return mAltDefault; }
  void SetTVQOnly(bool on) { mTVQOnly = on; }
  void SetCombustionOnly(bool on) { mCombustionOnly = on; }
  void SetNeedsArbitraryDataHost(bool on) { mNeedsArbitraryDataHost = on; }
  void SetHiddenWithCompWindowUI(bool on) { mHiddenWithCompWindowUI = on; }
  void SetNeedsExpandSourceHost(bool on) { mNeedsExpandSourceHost = on; }
  void SetNeedsHostMotionBlur(bool on) { mNeedsHostMotionBlur = on; }
  void SetNeedsHiddenParams(bool on) { mNeedsHiddenParams = on; }
  void SetReferenceOnlyLayer(bool on) { mReferenceOnlyLayer = on; }

 protected:
  // Writes interpolation 4 then the value (nothing for identifier -1).
  static void WriteInterpolated(KeyFrame* keyFrame, uint32_t id, ParameterValue value);
  // Brings the record to a time in seconds for a timed reader; answers whether it was
  // checked out (the caller checks it in after reading).
  bool CheckOutAtSeconds(float seconds);
  // The reader's answer with the record at a time in seconds, checked in again afterwards.
  template <typename Reader>
  auto SampleAtSeconds(float seconds, Reader read) {
    const bool checkedOut = CheckOutAtSeconds(seconds);
    const auto value = read();
    if (checkedOut) CheckIn();
    return value;
  }

  TVQKeyframeDest mKeyframeDest = 0;
  uint32_t mParamID;
  uint32_t mParamID2;
  uint32_t mInitialParamID;
  uint8_t mIsPictureSeparator = 0;
  PF_ParamDef mParamDef{};
  FilterShell* mOwner = nullptr;
  bool mTVQOnly = false;
  bool mCombustionOnly = false;
  bool mNeedsArbitraryDataHost = false;
  bool mHiddenWithCompWindowUI = false;
  bool mNeedsExpandSourceHost = false;
  bool mNeedsHostMotionBlur = false;
  bool mNeedsHiddenParams = false;
  bool mRequiresHostAudio = false;
  uint32_t mParamHostFlags = 0;
  long mControlNumber;
  long mHostIndex;
  bool mCheckedOut = false;
  bool mWasCheckedIn = false;
  bool mReferenceOnlyLayer = false;
  bool mHasAltDefault = false;
  ParameterValue mAltDefault;
  bool mOverHostLimit = false;
};

// Identifier meaning "no parameter".
inline constexpr uint32_t kNoParamID = 0xFFFFFFFFu;

bool HostSupportsSupervisedControls();
// One more than the number of '|' of the text (an empty or null text has one item).
int NumMenuItems(const char* text);
