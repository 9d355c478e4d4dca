// The per-call filter object: answers one host command for one filter and is the base class
// of every filter. A filter overrides only what makes it different; every operation has a
// neutral default except the few each filter must give.
//
// Defaults owned by other subsystems (parameters, sequence data, presets, layers, camera and
// lights, overlays) answer neutrally here until those subsystems complete them.
#pragma once

#include <cstdint>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shell/ShellForward.h"
#include "shell/params/ShellParamTypes.h"

class FilterShell;
class Host;
class ShellParamState;
class ParamDescriptionOwner;
class EffectOptions;
class CPathGroup;
struct HostVersionInfo;

// The frame-setup record the filters fill in their FrameSetup: on entry the source size and
// origin 0; on return the output buffer size, the source origin inside it and frame data.
struct FrameSetupData {
  int32_t width = 0;
  int32_t height = 0;
  int32_t originX = 0;
  int32_t originY = 0;
  void* frameData = nullptr;
};

// First base of the filter object: the smart-render negotiation.
class SmartFXHelper {
 public:
  explicit SmartFXHelper(FilterShell* shell) : mShell(shell) {}
  virtual PF_Err SmartPreRender(PF_PreRenderExtra* extra);
  virtual bool UseLazySmartFxMode();

 protected:
  ~SmartFXHelper() = default;
  FilterShell* mShell;
};

class FilterShell : public SmartFXHelper {
 public:
  FilterShell();
  virtual ~FilterShell();
  FilterShell(const FilterShell&) = delete;
  FilterShell& operator=(const FilterShell&) = delete;

  // ---- the virtual interface, in declaration order ----
  virtual bool CanRenderYUV() { return false; }
  virtual bool IsPixelChooserRegionID(unsigned) { return false; }
  virtual int UserChoiceToPCRType(unsigned) { return 1; }
  virtual int PCRTypeToUserChoice(int) { return 0; }
  virtual void Execute();
  // Adds the "Compare" descriptions for filters with the split screen.
  virtual void InitParameterMap(ParamDescription& map, unsigned flags);
  virtual bool FilterHandlesPixelAspectRatio(float, unsigned) { return false; }
  virtual bool Force16BitRender() { return false; }
  virtual const char* GetMyHelpURLName() { return GetFilterName(); }
  virtual void SetParamDescriptorID(short id) { mDescriptorID = id; }
  virtual int GetParamDescriptorID() const { return mDescriptorID; }
  virtual const char* GetMyFilterName();
  virtual int GetFilterNameStringID() { return 0; }
  // The maps themselves come with the contextual controls.
  virtual ContextualControlChangeMap* GetContextualControlChangeMap();
  virtual ContextualControlChangeMap* GetContextualControlChangeMapAVX();
  virtual PF_DynamicFlagsFunc GetStaticDynamicQueryFunc() { return nullptr; }
  virtual const char* GetFilterCategory() const { return nullptr; }
  virtual const char* GetTransitionCategory() const { return nullptr; }
  virtual const char* GetFilterName() const = 0;
  virtual bool CanRenderIn16Bit() const { return true; }
  virtual const char* GetPresetMatchName() const { return GetFilterName(); }
  virtual const char* GetPluginMatchName() const { return nullptr; }
  virtual const char* GetOFXMatchName();
  virtual bool CanRenderNative() const { return false; }
  virtual bool IsRenderNative() const { return CanRenderNative(); }
  virtual const char* GetFilterPresetName() { return GetFilterName(); }
  virtual const char* GetFilterPresetNameAlternative() const { return "Dummy String - No Match"; }
  // The group's folder during a group preset command, otherwise the preset match name.
  virtual const char* GetPresetSubdirName();
  virtual int GetThumbnailId() = 0;
  virtual int GetNumberOfParams() const = 0;
  virtual void GetParamDefaultChanges(std::vector<PF_ParamDef>&) {}
  // Null clears it.
  virtual void SetCustomSubDir(const char* name);
  virtual bool CustomFilterShellOverlayWidgetAdjust(AEFilterShellOverlayWidget&) { return false; }
  virtual void RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay&) {}
  virtual PF_Err HandleCompWindowEvent(PF_EventExtra*) { return 0; }
  virtual PF_Err HandleTrackerOverlay(bool* handled, PF_EventExtra*) {
    if (handled != nullptr) *handled = false;
    return 0;
  }
  virtual PF_Err HandlePixelChooserOverlay(PF_EventExtra*) { return 0; }
  virtual PF_Err ClearPixelChooserOverlayStates(PF_EventExtra*) { return 0; }
  virtual PF_Err ClearAllMouseOverStates(PF_EventExtra*) { return 0; }
  virtual PF_Err HandleFilterWindowEvent(PF_EventExtra*) { return 0; }
  virtual bool SavePointControlsToPreset() { return true; }
  virtual bool AllowParameterSaveToPreset(int id);
  virtual bool IsGeneratorType() { return mIsGenerator; }
  virtual bool IsSmartFx() const {
    return mCommand == PF_Cmd_SMART_PRE_RENDER || mCommand == PF_Cmd_SMART_RENDER;
  }
  virtual int GetCompositeType() { return 1; }
  virtual bool HasCombustionFieldRenderingControl() const { return false; }
  virtual bool HasHiddenCombustionFieldRenderingControl() const { return true; }
  virtual void LaunchHelpURL(const char* name) const;
  virtual void GetJitterDataAtFrame(int, JitterSourceData&, JitterControlData*, int) {}
  virtual void ExtractAudioReactorParamsAtTime(int, float*, int*, const PixWorld&, bool&) {}
  virtual const int* GetParametersHiddenInGenerators() { return nullptr; }
  virtual PF_OutFlags GetMyOutFlags() const = 0;
  virtual PF_OutFlags2 GetOutFlags2() const { return 0; }
  virtual bool DiscardLegacySequenceData() { return true; }
  virtual bool CanReadVersion1SequenceData() { return true; }
  virtual PF_Err About(char* text) const = 0;
  virtual uint32_t GetMyVersion() const { return 0x00380600; }
  virtual PF_Err InitParamObjects() = 0;
  virtual AEControl* HandleAECustomInit(int, AEParamInfo&) { return nullptr; }
  virtual PF_Err HandleUserChangedSupervisorParameter() { return 0; }
  virtual bool HandleSupervisorChangeControls() { return false; }
  virtual void ResyncNativeUIPopupMenuToArbData() {}
  virtual int GetFileSystemLoadTypeFromParamID(int id);
  virtual PF_Err HandleDefaultSupervisorControls();
  virtual bool ReallySuperviseAllControls() const { return false; }
  virtual PF_Err Render(const PixWorld& source, const PixWorld& destination) = 0;
  virtual PF_Err RenderNative() { return 0; }
  virtual PF_Err RenderRS3d() { return 0; }
  virtual PF_Err RenderInternal(const PixWorld&, const PixWorld&, ShellLayer*) { return 0; }
  virtual void InitStaticParamIDToHostIndexMap() {}
  virtual int RenderMotionTracker(const PixWorld&, const PixWorld&, unsigned*, short) { return 0; }
  virtual bool IsSupportsFloat() { return true; }
  // The Beat Reactor's file and watch-folder buttons hand their choice here.
  virtual void SetFileDescriptor(FileDescriptor& file);
  virtual void SetAlternateFolderDescriptor(FileDescriptor& folder);
  virtual bool SkipAddingParamToPreset(int id);
  virtual bool IsMotionTrackerParam(int id);
  virtual bool FilterUsesAvxModalDialog() { return false; }
  virtual const char32_t* GetAvxModalDialogName() { return U"Launch UI"; }
  virtual bool IsMPFilter() { return false; }
  virtual bool VerifyTVQVersion(TVQ_Version_Info&) { return true; }
  virtual float GetParamSliderFactor(unsigned) { return 1.0f; }
  virtual int MapControlID(short id) { return id; }
  virtual int MapControlIDForHostStorage(short id) { return MapControlID(id); }
  virtual std::vector<int>* GetStaticHostIndexToControlIndexMap() { return nullptr; }
  virtual const AEParamInfo* GetAEParamInfoArray() { return nullptr; }
  virtual bool SharesLightRaysPresets() { return false; }
  virtual int GetQuality();
  virtual bool HasSequenceData() { return false; }
  virtual int GetMainSeqDataVersion() const { return 3; }
  virtual uint32_t GetMainSeqDataSignature() const { return 0x6D1A2E47; }
  virtual int GetFilterVersion() const { return GetMainSeqDataVersion() > 2 ? 1 : 0; }
  // True while a live record with filter data is locked (shell/sequence).
  virtual bool HasSequenceDataAvailable();
  virtual bool HasAudioReactor() { return false; }
  virtual bool HasMotionTracker() const { return false; }
  virtual bool HasRetrofittedMotionTracker() const { return false; }
  virtual bool HasTrackerMotionPath() { return false; }
  virtual bool IsMotionTrackerViewMode() { return false; }
  virtual void CompositeMotionPath(const PixWorld&) {}
  virtual void CompositeMotionPath(const PixWorld&, int) {}
  virtual bool HasSplitScreen() { return false; }
  virtual bool HasSplitScreenAuto() { return false; }
  virtual bool HasCompWindowEventHandling() const { return false; }
  virtual bool HasFilterWindowEventHandling() const { return false; }
  virtual bool SetCustomUIFlags() { return true; }
  virtual bool HasSetupDialog() { return false; }
  virtual PF_Err SequenceSetup() { return 0; }
  virtual PF_Err SequenceSetdown() { return 0; }
  virtual PF_Err Read(Stream&) { return 0; }
  virtual PF_Err Write(Stream&) { return 0; }
  virtual bool FreeFilterSequenceData() { return HasSequenceData(); }
  virtual bool HasFrameSetup() { return false; }
  virtual PF_Err FrameSetup(FrameSetupData&) { return 0; }
  virtual PF_Err FrameSetdown(char**) { return 0; }
  // The preset header buttons and help (shell/presets).
  virtual bool CustomControlEventFilter(PF_EventExtra& event, unsigned short control, bool* refresh,
                                        AEControl* owner);
  virtual float GetCustomFloat(AEControl*, short, int) { return 0.0f; }
  virtual void SetCustomFloat(float, AEControl*, short, int) {}
  virtual int GetCustomInt(AEControl*, short, int) { return 0; }
  virtual void SetCustomInt(int, AEControl*, short, int) {}
  virtual bool LoadPresetCommon(AEEventType, int, CustomButtonEvent) { return false; }
  virtual bool HandlePresetPopupEvent(PF_EventExtra& event, ECWPopup* popup, bool* refresh, int item);
  virtual bool HandleCustomPopupButtonEvent(PF_EventExtra&, unsigned short, bool*, AEControl*, CustomButtonEvent) {
    return true;
  }
  // The current preset name of a header (its host index) as a length-prefixed string.
  virtual bool GetPresetName(int hostIndex, unsigned char* name);
  // The text of a message widget (the Beat Reactor's file buttons); others stay as they are.
  virtual void GetMessage(int hostIndex, unsigned char* text);
  virtual PixWorld* CustomControlGetSource(unsigned short) { return nullptr; }
  virtual void GetSource(short, PixWorld&) {}
  virtual bool GetDestination(XGWorld&) const { return false; }
  virtual int NumSources() const { return 0; }
  virtual void InitKeyFrame(KeyFrame*) {}
  virtual void InitOptions(EffectOptions*) {}
  virtual int ControlIndexingMethod() { return 3; }
  virtual bool AutoCheckoutLayers() { return true; }
  virtual bool GetDownsampleRatios(int* xNum, unsigned* xDen, int* yNum, unsigned* yDen) const;
  virtual bool AreWeInTVQ();
  virtual bool ParameterIsAnimated(int id);
  // The host composition's camera and lights (shell/camera/). A null time is the current
  // time; answers are host error codes, -1 from the camera forms without the suites or a camera.
  virtual int GetAECameraMatrix(A_Matrix4& cameraToWorld, float& zoom, float& focusDistance, float& aperture,
                                float& blurLevel, bool& depthOfField, int& cameraType, float* seconds);
  virtual int GetAECameraMatrix(A_Matrix4& cameraToWorld, float& zoom, float& focusDistance, float& aperture,
                                float& blurLevel, bool& depthOfField, int& cameraType, Vector3& position,
                                Vector3& pointOfInterest, float* seconds);
  virtual int GetAELights(std::vector<AELight>& lights, int maxCount, unsigned visibility, unsigned nameSelector,
                          bool shadowSpotsAndPointParallels);
  virtual int GetAELightPositions(std::vector<Vector3>& positions, const char* prefix, long prefixLength,
                                  float offsetX, float offsetY, LightChoiceMode mode, float* seconds);
  virtual int GetAELightColors(std::vector<PixFloat>& colours, const char* prefix, long prefixLength,
                               LightChoiceMode mode, float* seconds);
  virtual int GetAELightIntensities(std::vector<float>& intensities, const char* prefix, long prefixLength,
                                    LightChoiceMode mode, float* seconds);
  // The host's masks of the effect's layer (shell/masks/). Times are seconds, the most negative
  // float the current time; answers are host error codes, also stored in the error status.
  // The mask a path parameter chooses, as a new group of one path (*out untouched without it).
  int GetSingleAEPath(float seconds, bool toFullResolution, unsigned paramID, CPathGroup** out);
  // Every usable mask of the layer in a new group; *out null when none was usable.
  int GetMultipleAEPaths(float seconds, bool toFullResolution, CPathGroup** out);
  // Appends each mask's expansion at the time; a mask that fails appends 0 and ends the list.
  int MaskHandle(std::vector<float>& values, float seconds);
  // Host time in seconds of the call's time scale; 0 for a scale of 0.
  virtual float AETimeToAbsoluteTime(long hostTime);
  // The filter's layer transform, built once from the render key frame (or the current one)
  // with the output's width as its depth when asked; later calls return it whatever they ask.
  virtual Matrix4* GetMatrix(bool useOutputWidth);
  virtual int GetLegacySeqDataLength() { return -1; }
  virtual bool HasLegacySeqData(unsigned size) {
    return GetLegacySeqDataLength() == static_cast<int>(size);
  }
  virtual void PrintSeqData(char**&, unsigned) {}
  virtual void ConvertLegacySequenceData() {}
  virtual bool NeedsSafeColorsOptionInAVX() const { return true; }
  virtual bool CacheSplineValues() const { return false; }
  virtual int GetFieldRenderDefaultValue() const { return 0; }
  virtual int GetFieldRenderPopupContent() const { return 3; }
  virtual bool FilterUsesOpenGL() const { return false; }
  virtual bool NeedsAVXOverlay() const { return HasMotionTracker(); }
  virtual bool CanDoInPlaceRenderingInAVX() const { return false; }
  virtual bool CanBeOneInputFilter() const { return true; }
  virtual bool CanBeOFXFilter(AEHostType) { return true; }
  virtual bool CanBeOFXTransition(AEHostType) { return false; }
  virtual bool CanBeOFXGeneralPlugin(AEHostType) { return false; }
  virtual bool CanBeOFXGenerator(AEHostType) { return false; }
  virtual bool UseExtendedPointRangeInAVX() const { return false; }
  virtual bool IsNLETransition() const { return false; }
  virtual bool IsNLECompositor() const { return false; }
  virtual bool NeedsBackgroundTrackInAVX() const { return true; }
  virtual const int* GetCheckOutControls() const { return nullptr; }
  virtual const int* GetEZModeControls() const { return nullptr; }
  virtual const int* GetMTModeControls() const { return nullptr; }
  virtual int GetNumberAltLayersinAVX() const { return 3; }
  virtual int GetNumberRTLayersinAVX() const { return 1; }
  virtual bool NeedsTransparentDestImage() const { return true; }
  virtual void HasAVXGeometrics(bool& first, bool&) { first = true; }
  virtual void HasAVXPreGeometrics(bool& first, bool&) { first = true; }
  virtual bool HasAVXDropShadow() { return true; }
  virtual bool CanHaveTitleMatteControls() const { return true; }
  virtual bool GetApplyToTitleDefault() const { return false; }
  virtual int BuildDynamicPopupString(std::string&, int) { return -1; }
  virtual bool BuildDynamicPopupString(std::string& text) {
    text = "None";
    return true;
  }
  virtual bool EnableParameter(long id, const char* name, bool enable, bool rename);
  virtual void DisableParameter(long id, bool rename);
  virtual bool EnableControl(long control, const char* name, bool enable, bool rename);
  virtual void DisableParameter(long id, PF_ParamDef* defs, const PF_ParamUtilsSuite1* suite, bool rename,
                                const char* name);
  virtual void EnableParameter(long id, PF_ParamDef* defs, const PF_ParamUtilsSuite1* suite, const char* name);
  virtual void DisableControl(long control, PF_ParamDef* defs, const PF_ParamUtilsSuite1* suite, bool rename,
                              const char* name);
  virtual void EnableControl(long control, PF_ParamDef* defs, const PF_ParamUtilsSuite1* suite, const char* name);
  virtual bool UseUnusedNamingConvention() { return false; }
  virtual void SaveSpecialPresetBlocks(int, CustomButtonEvent) {}
  virtual void LoadSpecialPresetBlocks(int, CustomButtonEvent) {}
  virtual bool SaveSpecialPresetParam(ControlData*, Stream&, PresetError& error);
  virtual bool SaveSpecialPresetParam(ControlData*, XML::Output&, PresetError&) { return false; }
  virtual bool LoadSpecialPresetParam(ControlData*, Stream&, PresetError& error);
  virtual void AddXMLHandlers(XML::HandlerArrayHelper&, XmlHandlerScenario) {}
  virtual void PreSerializePreset(long, CustomButtonEvent) {}
  virtual void PostSerializePreset(long, CustomButtonEvent) {}
  virtual PF_Err RenderControlPixMap(const PixWorld&, int) { return 0; }
  virtual bool IsTrackingOnTheFly() { return false; }
  virtual bool LoadsMTParamsInPresets() { return false; }
  virtual bool IsCustomSplineMasterControlParam(int) const { return false; }
  virtual bool CustomControlEventFilterPresets(PF_EventExtra& event, unsigned short control, bool* refresh,
                                               AEControl* owner, CustomButtonEvent code);
  virtual unsigned GetPathGroup(unsigned) const { return 0; }
  virtual bool GetPointFromControl(int control, FX_D_2DPoint* point, bool atTime, float seconds);
  virtual bool GetPointFromControl(int control, Vector2* point, bool atTime, float seconds);
  virtual bool GetPointFromControl(int control, float* x, float* y, bool atTime, float seconds);
  virtual bool ConvertsKRVSmallNumberParams() { return false; }
  virtual PF_Err GlobalSetdown();
  virtual bool SavePresetsUsingOldBinaryStyle() { return false; }
  virtual bool IsFxPlugTransition() { return false; }
  virtual bool EnableRelaxedLockingForNestedRenders() { return false; }
  virtual bool CorrectResizedLayersForPARMismatch() { return true; }
  virtual int GetNumMotionTrackers() { return 0; }
  virtual int GetMTApplyParam(unsigned) { return -1; }
  virtual PF_Err DoDialog();
  virtual bool FilterRespectsKeyframeHistory() { return false; }
  virtual PF_Err DoGLDialog();
  // Composition-window events through the overlay (shell/geometry): null events answer 512.
  virtual PF_Err HandleCompWindowEventWrapper(PF_EventExtra* event);
  virtual int GetPresetRepeatingParamIndex(unsigned) { return -1; }

  // ---- lifecycle (the command switch) ----
  void Initialize(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
                  void* extra);
  PF_Err GlobalSetup();
  PF_Err DoFrameSetup();
  PF_Err HandleDoDialog();
  PF_Err HandleFilterEvent();
  PF_Err DoHandleCompWindowEvent();
  bool DoHandleSupervisorChangeControls();
  PF_Err FrameSetupInit();
  bool GetFieldRendering();
  // The supervision hook of the command switch.
  PF_Err RunSupervision();
  // Stores a non-zero result as the outcome unless one is already recorded.
  void RecordOutcome(int32_t result);

  // ---- shell services ----
  short SetErrorStatus(short code);
  int32_t GetErrorStatus() const { return mErrorStatus; }
  void ForceRerender(bool on);
  void SetupDrawContext();
  void SetDownDrawContext();
  AEDrawContext* GetDrawContext() const { return mDrawContext; }
  bool SupportsAELights() const { return (GetOutFlags2() & PF_OutFlag2_I_USE_3D_LIGHTS) != 0; }
  // 517 when the user asked to stop during a render, else 0. Only the thread carrying the
  // host's command calls the host; other threads (the job queue's workers) answer what it
  // learnt.
  short ProgressReport(int current, int total, bool latch);
  bool OnCommandThread() const { return std::this_thread::get_id() == mCommandThread; }

  // ---- errors and alerts ----
  void HandleFilterError(PF_OutData* out, short message);
  short ErrorMessage(const char* text, short message);
  void PostAlert(short message);

  // ---- host identification and geometry ----
  AEHostType GetAEHostType() const;
  float GetPixelAspect() const;
  float GetDownsampleX() const;
  float GetDownsampleY() const;
  long FullResPixelWidth() const;
  // Doubled when fields is set and a field is rendered.
  long FullResPixelHeight(bool fields = false) const;

  // ---- render geometry and time queries (shell/geometry) ----
  // GetPixelAspect answers 1 while the override is set (a filter sets it around its render).
  void SetSquarePixelOverride(bool on) { mSquarePixels = on; }
  float GetFieldRenderingAspectY();
  // Origin of the output extent: the smart pre-render's frame-setup origin, else the host's.
  std::pair<int32_t, int32_t> ExtentOriginOffset() const;
  long GetLocalTimeStep(bool doubleFields) const;
  // Never below 1: it divides times into frames.
  long GetTimeStep(bool useFieldControl);
  bool GetFieldRenderingInTime(bool doubleFields, bool useFieldControl);
  bool IsRenderingSecondFieldInCombustion();
  float CorrectTimeForFCPFieldBug(float seconds) const;
  void GetTimesForInterpolation(float seconds, long& before, long& after, long& rest);
  float GetPercentDone(bool useGivenTime, double givenTime, bool excludeLastFrame);
  void GetLayerVisibilityInfo(double* start, double* duration) const;
  bool CanMP() const { return !FilterUsesOpenGL(); }
  bool HostSupportsErrorCodesGracefully() const;
  void StartUndoGroup(const char* name);
  void EndUndoGroup();
  bool IsRunningVegas11_683_Exactly() const { return false; }
  void GetHostVersionDetails(HostVersionInfo& info) const;
  static bool HostSupportsHostMotionBlur();

  // ---- options ----
  EffectOptions& GetEffectOptions();
  static bool GetNamedOptionBool(const char* key);
  static bool SetNamedOptionBool(const char* key, bool value);
  static bool IsMaxSliderOptionSet() { return false; }
  // The preset panels. Save: true unless cancelled, with the animated choice. Load: both
  // outputs true on entry and on cancel; on OK the ticked choices, which are remembered.
  static bool DoPresetTypeDialog(bool& animated);
  static bool DoPresetLoadOptionsDialog(bool* preserveTiming, bool* atCurrentFrame);
  bool ValuesLimitedToSliderRange() const;
  // Called with its context and the preset after each capture of the parameters into a
  // preset and after a pixel-chooser preset was loaded; none by default.
  using PresetCallback = void (*)(void* context, krv::presets::PresetRecordSet& preset);
  void SetPresetCallback(PresetCallback callback, void* context) {
    mPresetCallback = callback;
    mPresetCallbackContext = context;
  }
  void CallPresetCallback(krv::presets::PresetRecordSet& preset) {
    if (mPresetCallback != nullptr) mPresetCallback(mPresetCallbackContext, preset);
  }

  // ---- accessors of the call record ----
  PF_Cmd GetCommand() const { return mCommand; }
  PF_InData* GetInData() const { return mInData; }
  PF_OutData* GetOutData() const { return mOutData; }
  PF_ParamDef** GetParams() const { return mParams; }
  PF_LayerDef* GetOutput() const { return mOutput; }
  PF_EventExtra* GetEventExtra() const { return mCommand == PF_Cmd_EVENT ? static_cast<PF_EventExtra*>(mExtra) : nullptr; }
  PF_ArbParamsExtra* GetArbExtra() const {
    return mCommand == PF_Cmd_ARBITRARY_CALLBACK ? static_cast<PF_ArbParamsExtra*>(mExtra) : nullptr;
  }
  PF_PreRenderExtra* GetPreRenderExtra() const {
    return mCommand == PF_Cmd_SMART_PRE_RENDER ? static_cast<PF_PreRenderExtra*>(mExtra) : nullptr;
  }
  PF_SmartRenderExtra* GetSmartRenderExtra() const {
    return mCommand == PF_Cmd_SMART_RENDER ? static_cast<PF_SmartRenderExtra*>(mExtra) : nullptr;
  }
  Host* GetHost() const { return mHost; }
  void SetHostPointer(Host* host) { mHost = host; }
  long GetLayerWidth() const { return mLayerWidth; }
  long GetLayerHeight() const { return mLayerHeight; }
  bool IsHalfRate() const { return mHalfRate; }
  bool GetFieldParity() const { return mFieldParity; }
  float GetFrameDuration() const { return mFrameDuration; }
  int GetEventParamIndex() const { return mEventParamIndex; }
  int SequenceLockCount() const { return mSequenceLockCount; }

  // ---- parameters: controls, the three numberings, host records and key frames ----
#include "shell/params/FilterShellParams.inc"

  // The counted lock of the sequence handle the call works on (shell/sequence locks the
  // record it sets up, rebuilds or flattens through it). The handle stays current for the
  // accessors of the sequence data until the next unlock.
  void LockSequenceDataHandle(PF_Handle handle);
  void UnlockSequenceDataHandle();
  PF_Handle GetCurrentSequenceHandle() const { return mSequenceRecordCurrent ? mLockedSequenceHandle : nullptr; }

 protected:
  void PrepareForEvent();
  void LockSequenceDataHandle();

  PF_Cmd mCommand = 2;
  PF_InData* mInData = nullptr;
  PF_OutData* mOutData = nullptr;
  PF_ParamDef** mParams = nullptr;
  PF_LayerDef* mOutput = nullptr;
  void* mExtra = nullptr;
  AEDrawContext* mDrawContext = nullptr;
  int32_t mErrorStatus = 0;
  std::thread::id mCommandThread;        // the thread Initialize ran on
  std::atomic<bool> mHostSaidStop{false};  // the host answered stop during this command
  Host* mHost = nullptr;
  std::unique_ptr<EffectOptions> mEffectOptions;
  std::string mOFXMatchName;
  std::string mFilterName;
  int16_t mDescriptorID = -1;
  long mLayerWidth = 0;
  long mLayerHeight = 0;
  bool mHalfRate = false;
  bool mFieldParity = false;
  float mFrameDuration = -1.0f;
  bool mIsGenerator = false;
  bool mSquarePixels = false;
  int mEventParamIndex = 0;
  PF_Handle mLockedSequenceHandle = nullptr;  // the handle Initialize locked, if any
  int mSequenceLockCount = 0;
  // Declared before the key frames' state so it is deleted after them.
  std::unique_ptr<Matrix4> mMatrix;  // GetMatrix builds it
  bool mMatrixUsesOutputWidth = false;
  std::unique_ptr<ShellParamState> mParamState;  // built on first use
  bool mSequenceRecordCurrent = false;
  PresetCallback mPresetCallback = nullptr;
  void* mPresetCallbackContext = nullptr;
  std::string mCustomSubDir;  // set for one group preset command
  bool mHasCustomSubDir = false;
};

// Thin base between FilterShell and the tracker base.
class FilterShell3D : public FilterShell {
 public:
  virtual bool UsesFilterShell3D() { return true; }
};

// The per-call host object installed for a handler's scope and removed on every exit.
class StInstallHost {
 public:
  explicit StInstallHost(FilterShell& shell, Host* host) : mShell(shell) { mShell.SetHostPointer(host); }
  ~StInstallHost() { mShell.SetHostPointer(nullptr); }
  StInstallHost(const StInstallHost&) = delete;
  StInstallHost& operator=(const StInstallHost&) = delete;

 private:
  FilterShell& mShell;
};
