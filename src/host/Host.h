// The host abstraction renderers, key frames, image utilities and job queues talk to instead
// of the host application: progress and abort, alerts, memory-alert status, the job queue,
// frame rate, frame size, pixel aspect, downsampling and field rendering.
//
// Depth-independent: the destination image is only held (shared ownership), never looked
// into here, so this header needs no pixel type.
#pragma once

#include <cstdint>
#include <memory>

#include "aesdk/mac_types.h"
#include "platform/math/Geometry.h"

class PixWorld;
class XGWorld;
class BankQueue;
class CProgressReporter;
class FileDescriptor;
class Channel;
class EffectContext;
struct OpaqueWindowPtr;

class Host {
 public:
  Host();
  virtual ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Progress over the render: part = n / total.
  virtual void SetPart(long n, unsigned char unused);
  virtual bool SetTotal(long n);
  virtual int GetDefInterpolation() = 0;
  virtual bool CanGetVideoSpecs();
  virtual float GetAspectX() = 0;
  virtual float GetAspectY() = 0;
  virtual float GetFPS() = 0;
  virtual float GetPixelAspect();
  virtual bool CanDownsampleSource() = 0;
  virtual bool GetDownsampleRatios(int* xNum, unsigned* xDen, int* yNum, unsigned* yDen) = 0;
  virtual float GetDownsampleX() = 0;
  virtual float GetDownsampleY() = 0;
  virtual bool GetSource(long index, XGWorld& world) = 0;
  virtual int NumSources();
  virtual bool GetDestination(XGWorld& world) = 0;
  virtual bool IsBottomUp();
  virtual bool GetFieldRendering() = 0;
  virtual float GetFieldRenderingAspectY() = 0;
  virtual bool IsField2() = 0;
  virtual bool IsFieldDoubled() = 0;
  virtual bool IsExportingFields() = 0;
  virtual float GetProjectFPS() = 0;
  virtual void* GetFrameCache() = 0;
  virtual bool GetRenderFieldsAsFrames();
  virtual void SetRenderFieldsAsFrames(bool on);
  virtual bool IsFieldRenderingInTime();
  virtual uint32_t GetVideoFormat() = 0;
  virtual bool CanLoadImage();
  virtual bool CanChangeDuration();
  virtual bool CanTellPixelAspect();
  virtual bool CanTellDraftMode();
  virtual bool CanMP();
  virtual bool GetVideoSpecs(long* width, long* height, float* fps);
  virtual bool IsDraftMode();
  virtual bool LoadImage(long index, long frame, XGWorld& world) = 0;
  virtual int GetQuality() = 0;
  virtual BankQueue* GetBankQueue();
  // True means "stop". fromJob is set by work running on a worker task.
  virtual bool ProgressReport(int done, int total, bool fromJob);
  virtual int16_t ReportError() = 0;
  virtual void PostAlert(short message);
  virtual void PostMemoryAlert();
  virtual void ClearMemoryAlertStatus();
  virtual unsigned char GetMemoryAlertStatus();
  virtual void SetAllowMemoryAlert(bool allow);
  virtual void* GetPluginFilterList();
  // Whether this is the host object of an effect-host command (the run-time test the aspect
  // scale of HostDependent makes).
  virtual bool IsAEHost() const { return false; }

  // 0 without field rendering, else 2 for the lower field and 1 for the upper one.
  int GetFieldRenderMode();
  // The destination's box, its bottom doubled when fields are rendered as frames.
  ShortRect GetDestRect();

  // The destination world: held for the life of the host object (or until replaced). Its box
  // comes with it, so this depth-independent layer never looks into the image.
  void SetDestinationWorld(std::shared_ptr<PixWorld> world, const ShortRect& box);
  const std::shared_ptr<PixWorld>& GetDestinationWorld() const { return mDestination; }
  const ShortRect& GetDestinationBox() const { return mDestinationBox; }

  // The step count SetTotal keeps (30 by default) and the fraction SetPart computed.
  long GetTotalSteps() const { return mTotal; }
  float GetPartFraction() const { return mPart; }
  bool GetAllowMemoryAlert() const { return mAllowMemoryAlert; }

 protected:
  std::shared_ptr<PixWorld> mDestination;
  ShortRect mDestinationBox;
  unsigned char mMemoryAlertStatus = 0;
  bool mAllowMemoryAlert = true;
  int16_t mStoredError = 0;
  float mPart = 0.0f;
  long mTotal = 30;
  bool mRenderFieldsAsFrames = false;
};

// Where GetBankQueue finds the process-wide job queue. The job queue installs its provider;
// until then (or when the queue is not available) hosts answer null.
using BankQueueProvider = BankQueue* (*)(Host* host);
void SetBankQueueProvider(BankQueueProvider provider);
BankQueueProvider GetBankQueueProvider();
