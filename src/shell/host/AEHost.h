// The host object of one effect-host command: answers every question from the filter object
// of the current call and its PF_InData. Built on the handler's stack, never outlives it.
#pragma once

#include "shell/common/EditorHost.h"
#include "shell/common/HostIdentification.h"

class FilterShell;

class AEHost : public EditorHost {
 public:
  explicit AEHost(FilterShell* shell);

  FilterShell* GetShell() const { return mShell; }
  bool IsAEHost() const override { return true; }

  int GetDefInterpolation() override;
  float GetAspectX() override;
  float GetAspectY() override;
  float GetFPS() override;
  float GetPixelAspect() override;
  bool CanDownsampleSource() override;
  bool GetDownsampleRatios(int* xNum, unsigned* xDen, int* yNum, unsigned* yDen) override;
  float GetDownsampleX() override;
  float GetDownsampleY() override;
  bool GetSource(long index, XGWorld& world) override;
  int NumSources() override;
  bool GetDestination(XGWorld& world) override;
  bool GetFieldRendering() override;
  float GetFieldRenderingAspectY() override;
  bool IsField2() override;
  bool IsFieldDoubled() override;
  bool GetRenderFieldsAsFrames() override;
  uint32_t GetVideoFormat() override;
  bool CanLoadImage() override;
  bool CanChangeDuration() override;
  bool CanTellDraftMode() override;
  bool CanMP() override;
  bool IsDraftMode() override;
  bool LoadImage(long index, long frame, XGWorld& world) override;
  int GetQuality() override;
  bool ProgressReport(int done, int total, bool fromJob) override;
  int16_t ReportError() override;
  void PostAlert(short message) override;
  void* GetPluginFilterList() override;

  void* GetHandle() override;
  bool CanSaveHandle() override;
  bool SaveHandle(char** handle) override;
  bool IsMediaAlwaysDirty() override;
  bool IsSetUp() override;
  bool IsExecute() override;
  bool IsAbout() override;
  bool RenderOpaque() override;
  bool SupportDragAndDrop() override;
  int GetTimeCodeType() override;
  void* GetTimeView() override;
  int PrepareDestination() override;
  int CleanupDestination() override;
  int ResizeDestFrame(const ShortRect& rect) override;
  int PrepareToRun() override;
  void* Parent() override;
  void EnterModal() override;
  void ExitModal() override;
  bool CanQuit(EffectContext* context, OpaqueWindowPtr* window) override;
  bool CanApply(EffectContext* context, OpaqueWindowPtr* window) override;
  bool CanCancel(EffectContext* context, OpaqueWindowPtr* window) override;
  void BeginRender() override;
  void EndRender() override;
  void* GetBinEnumerator(bool all) override;
  void SetStaticEffect(bool on) override;
  bool StartAsCG() override;
  bool CanGetHostAudio() override;
  bool GetHostAudioFile(FileDescriptor* file) override;
  bool CanGetHostUserMarks() override;
  void* GetUserMarksEnumerator() override;

  virtual void** GetWriteHandle();
  virtual void* GetReadHandle();
  virtual long GetPart();
  virtual long GetTotal();
  virtual void GetName(unsigned char* name);
  virtual void InitializeChannel(Channel* channel);

  // The render's output becomes the destination world (render entry).
  void SetDestination(std::shared_ptr<PixWorld> world);

  int16_t GetStoredError() const { return mStoredError; }

 private:
  void* mWriteHandle = nullptr;
  FilterShell* mShell;  // not owned; may be null
};

// What the job queue tells the host object about work in flight. The job queue installs it;
// until then no thread is a worker task, no job is outstanding and nothing is interrupted.
struct JobQueueState {
  bool (*isWorkerThread)() = nullptr;
  bool (*jobsOutstanding)() = nullptr;
  bool (*interrupted)() = nullptr;
};
void SetJobQueueState(const JobQueueState& state);
bool JobQueueIsWorkerThread();
bool JobQueueHasOutstandingJobs();
bool JobQueueInterrupted();
