// Defaults of a generic editing application on top of Host.
#pragma once

#include "host/Host.h"

class EditorHost : public Host {
 public:
  EditorHost() = default;

  int GetDefInterpolation() override;
  float GetAspectX() override;
  float GetAspectY() override;
  float GetFPS() override;
  float GetPixelAspect() override;
  bool GetFieldRendering() override;
  bool IsField2() override;
  bool IsFieldDoubled() override;
  bool IsExportingFields() override;
  float GetProjectFPS() override;
  void* GetFrameCache() override;
  bool GetRenderFieldsAsFrames() override;
  int GetQuality() override;
  bool ProgressReport(int done, int total, bool fromJob) override;
  int16_t ReportError() override;
  void PostAlert(short message) override;
  void* GetPluginFilterList() override;

  virtual void* GetHandle() = 0;
  virtual bool CanSaveHandle();
  virtual bool SaveHandle(char** handle) = 0;
  virtual bool IsMediaAlwaysDirty() = 0;
  virtual bool IsSetUp() = 0;
  virtual bool IsExecute() = 0;
  virtual bool IsAbout() = 0;
  virtual bool RenderOpaque() = 0;
  virtual bool CanSetCTI();
  virtual bool CanGetCTI();
  virtual bool CanDisplay();
  virtual bool CanGetStartTime();
  virtual bool SupportDragAndDrop();
  virtual bool CanAccessBins();
  virtual bool CanDictateStartMode();
  virtual bool SetCTI(int time);
  virtual bool GetCTI(int* time);
  virtual bool Display(const PixWorld& world);
  virtual int GetTimeCodeType();
  virtual long GetStartTime();
  virtual void* GetTimeView();
  virtual int PrepareDestination();
  virtual int CleanupDestination();
  virtual int ResizeDestFrame(const ShortRect& rect);
  // r = (0, 0, height, width) of the destination; zero size without one. Returns r.
  virtual Rect* GetDestFrameSize(Rect* r);
  virtual int PrepareToRun();
  virtual void* Parent() = 0;
  virtual void EnterModal();
  virtual void ExitModal();
  virtual bool CanQuit(EffectContext* context, OpaqueWindowPtr* window);
  virtual bool CanApply(EffectContext* context, OpaqueWindowPtr* window);
  virtual bool CanCancel(EffectContext* context, OpaqueWindowPtr* window);
  virtual void SetProgressReporter(CProgressReporter* reporter);
  virtual void BeginRender();
  virtual void EndRender();
  virtual void UpdateWindows();
  virtual void* GetBinEnumerator(bool all) = 0;
  virtual void SetStaticEffect(bool on) = 0;
  virtual bool StartAsCG() = 0;
  virtual bool CanGetHostAudio() = 0;
  virtual bool GetHostAudioFile(FileDescriptor* file) = 0;
  virtual bool CanGetHostUserMarks() = 0;
  virtual void* GetUserMarksEnumerator() = 0;

  CProgressReporter* GetProgressReporter() const { return mProgressReporter; }

 protected:
  CProgressReporter* mProgressReporter = nullptr;  // not owned
  void* mFrameCache = nullptr;                     // not owned
};
