/*
 * Answers host questions from the current call's filter object and its input record, with neutral
 * values when either is missing and constants for features an effect command does not offer.
 * Queries about the job queue go through process-wide function pointers set by SetJobQueueState.
 * ProgressReport uses them so that a stop check tied to running jobs does not call the host;
 * otherwise it asks the filter object and keeps a nonzero result in mStoredError. ReportError
 * later turns that code into an alert through PostAlert.
 */
#include "shell/host/AEHost.h"

#include <atomic>
#include <cmath>

#include "platform/strings/StringLists.h"
#include "image/PixWorld.h"
#include "shell/FilterShell.h"

namespace {

// Atomic because worker threads may read the pointers. The constant initialisers take effect
// before any dynamic initialisation, so an install done while the module loads is not overwritten.
std::atomic<bool (*)()> sIsWorkerThread{nullptr};
std::atomic<bool (*)()> sJobsOutstanding{nullptr};
std::atomic<bool (*)()> sInterrupted{nullptr};

bool Ask(const std::atomic<bool (*)()>& query) {
  // Loaded once, so the pointer tested is the pointer called even if another one is stored
  // meanwhile.
  bool (*f)() = query.load();
  return f != nullptr && f();
}

constexpr uint32_t FourCC(char a, char b, char c, char d) { return AESDK_FOURCC(a, b, c, d); }

}  // namespace

void SetJobQueueState(const JobQueueState& state) {
  // The pointers are stored one by one, not as a unit. A null member makes its query answer false
  // again.
  sIsWorkerThread.store(state.isWorkerThread);
  sJobsOutstanding.store(state.jobsOutstanding);
  sInterrupted.store(state.interrupted);
}
bool JobQueueIsWorkerThread() { return Ask(sIsWorkerThread); }
bool JobQueueHasOutstandingJobs() { return Ask(sJobsOutstanding); }
bool JobQueueInterrupted() { return Ask(sInterrupted); }

AEHost::AEHost(FilterShell* shell) : mShell(shell) {}

void AEHost::SetDestination(std::shared_ptr<PixWorld> world) {
  // The box must be read before the call, because the world pointer is moved away there. A null
  // world gives an empty box.
  const ShortRect box = world ? world->Box() : ShortRect{};
  SetDestinationWorld(std::move(world), box);
}

int AEHost::GetDefInterpolation() { return 4; }

float AEHost::GetAspectX() {
  return mShell != nullptr ? static_cast<float>(mShell->FullResPixelWidth()) : EditorHost::GetAspectX();
}

float AEHost::GetAspectY() {
  return mShell != nullptr ? static_cast<float>(mShell->FullResPixelHeight(false)) : EditorHost::GetAspectY();
}

float AEHost::GetFPS() {
  const PF_InData* in = mShell != nullptr ? mShell->GetInData() : nullptr;
  if (in == nullptr) return 30.0f;
  double localStep = in->local_time_step;
  // In Premiere a field's step covers half a frame: scale 50 with step 1 is doubled to 2 and gives
  // 25 fps, not 50.
  if (IsRunningPRM() && in->field != 0) localStep *= 2;
  if (localStep == 0) return 30.0f;
  // The absolute value keeps the rate positive when the local step is negative.
  return static_cast<float>(in->time_scale / std::fabs(localStep));
}

float AEHost::GetPixelAspect() { return mShell != nullptr ? mShell->GetPixelAspect() : 1.0f; }
bool AEHost::CanDownsampleSource() { return true; }

bool AEHost::GetDownsampleRatios(int* xNum, unsigned* xDen, int* yNum, unsigned* yDen) {
  if (mShell == nullptr) {
    *xNum = *yNum = 1;
    *xDen = *yDen = 1;
    // The ratios are still filled with 1/1, so a caller may use them despite the false.
    return false;
  }
  return mShell->GetDownsampleRatios(xNum, xDen, yNum, yDen);
}

float AEHost::GetDownsampleX() { return mShell != nullptr ? mShell->GetDownsampleX() : 1.0f; }
float AEHost::GetDownsampleY() { return mShell != nullptr ? mShell->GetDownsampleY() : 1.0f; }
bool AEHost::GetSource(long, XGWorld&) { return false; }
int AEHost::NumSources() { return mShell != nullptr ? mShell->NumSources() : 0; }
// A view of the render's output (SetDestination), or an empty world outside a render.
bool AEHost::GetDestination(XGWorld& world) {
  // The filter object's own destination comes first. The fallback answers true even with no image
  // set, so callers recognise the empty case by the world, not by the result.
  if (mShell != nullptr && mShell->GetDestination(world)) return true;
  world.SetImage(mDestination ? mDestination->GetImage() : nullptr);
  return true;
}
bool AEHost::GetFieldRendering() { return false; }
float AEHost::GetFieldRenderingAspectY() { return GetFieldRendering() ? 0.5f : 1.0f; }

bool AEHost::IsField2() {
  const PF_InData* in = mShell != nullptr ? mShell->GetInData() : nullptr;
  return in != nullptr && in->field == PF_Field_LOWER;
}

bool AEHost::IsFieldDoubled() { return false; }
bool AEHost::GetRenderFieldsAsFrames() { return false; }

uint32_t AEHost::GetVideoFormat() {
  const PF_InData* in = mShell != nullptr ? mShell->GetInData() : nullptr;
  // A missing input record becomes -1 and so ends in the default, 'NONE'.
  switch (in != nullptr ? in->field : -1) {
    case 0: return FourCC('F', 'r', 'a', 'm');
    case 1: return FourCC('F', 'l', 'd', '1');
    case 2: return FourCC('F', 'l', 'd', '2');
    default: return FourCC('N', 'O', 'N', 'E');
  }
}

bool AEHost::CanLoadImage() { return false; }
bool AEHost::CanChangeDuration() { return false; }
bool AEHost::CanTellDraftMode() { return true; }
bool AEHost::CanMP() { return mShell != nullptr && mShell->CanMP(); }

bool AEHost::IsDraftMode() {
  const PF_InData* in = mShell != nullptr ? mShell->GetInData() : nullptr;
  return in != nullptr && in->quality == PF_Quality_LO;
}

bool AEHost::LoadImage(long, long, XGWorld&) { return false; }
int AEHost::GetQuality() { return mShell != nullptr ? mShell->GetQuality() : 2; }

bool AEHost::ProgressReport(int done, int total, bool fromJob) {
  // Inside a job, or while jobs are outstanding, only the queue's stop flag is read and nothing is
  // reported. A call with fromJob false skips this test.
  if (fromJob && (JobQueueIsWorkerThread() || JobQueueHasOutstandingJobs())) return JobQueueInterrupted();
  if (mShell == nullptr) return false;
  // Generators neither report progress nor stop here.
  if (mShell->IsGeneratorType()) return false;
  // Off the command thread the shell answers what the command thread learnt; the stored error
  // is the command thread's alone.
  if (!mShell->OnCommandThread()) return mShell->ProgressReport(done, total, true) != 0;
  // Once a stop or error is stored, each later call puts it back on the filter object and answers
  // true without asking again, so nested loops all unwind.
  if (mStoredError != 0) {
    mShell->SetErrorStatus(mStoredError);
    return true;
  }
  const short result = mShell->ProgressReport(done, total, true);
  if (result == 0) return false;
  mStoredError = result;
  return true;
}

int16_t AEHost::ReportError() {
  // The stored code is returned unchanged and not cleared, so a second call posts the alert again.
  // The code selects only which message is shown.
  switch (mStoredError) {
    case 0: return 0;
    case -108: PostAlert(3); return -108;
    case -36: PostAlert(5); return -36;
    default: PostAlert(9); return mStoredError;
  }
}

void AEHost::PostAlert(short message) {
  unsigned char text[256];
  if (!GetString(kErrorStringsList, message, text, 256) || mShell == nullptr) return;
  // The text is a length-prefixed string: text[0] holds the count and the characters start at
  // text[1], without relying on a terminator.
  std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
  mShell->ErrorMessage(s.c_str(), message);
}

void* AEHost::GetPluginFilterList() { return nullptr; }
void* AEHost::GetHandle() { return nullptr; }
bool AEHost::CanSaveHandle() { return false; }
bool AEHost::SaveHandle(char**) { return false; }
bool AEHost::IsMediaAlwaysDirty() { return false; }
// IsSetUp and IsAbout answer false and IsExecute true, so shared code sees this host as executing
// the effect, not as showing a dialog.
bool AEHost::IsSetUp() { return false; }
bool AEHost::IsExecute() { return true; }
bool AEHost::IsAbout() { return false; }
bool AEHost::RenderOpaque() { return true; }
bool AEHost::SupportDragAndDrop() { return false; }
int AEHost::GetTimeCodeType() { return 1; }
void* AEHost::GetTimeView() { return nullptr; }
int AEHost::PrepareDestination() { return 0; }
int AEHost::CleanupDestination() { return 0; }
int AEHost::ResizeDestFrame(const ShortRect&) { return 0; }
int AEHost::PrepareToRun() { return 0; }
void* AEHost::Parent() { return nullptr; }
void AEHost::EnterModal() {}
void AEHost::ExitModal() {}
bool AEHost::CanQuit(EffectContext*, OpaqueWindowPtr*) { return false; }
bool AEHost::CanApply(EffectContext*, OpaqueWindowPtr*) { return false; }
bool AEHost::CanCancel(EffectContext*, OpaqueWindowPtr*) { return false; }
void AEHost::BeginRender() {}
void AEHost::EndRender() {}
void* AEHost::GetBinEnumerator(bool) { return nullptr; }
void AEHost::SetStaticEffect(bool) {}
bool AEHost::StartAsCG() { return false; }
bool AEHost::CanGetHostAudio() { return false; }
bool AEHost::GetHostAudioFile(FileDescriptor*) { return false; }
bool AEHost::CanGetHostUserMarks() { return false; }
void* AEHost::GetUserMarksEnumerator() { return nullptr; }
// The caller stores through this address and GetReadHandle then returns the stored pointer. This
// class frees nothing, so ownership stays with the caller.
void** AEHost::GetWriteHandle() { return &mWriteHandle; }
void* AEHost::GetReadHandle() { return mWriteHandle; }
long AEHost::GetPart() { return 0; }
long AEHost::GetTotal() { return 1; }
void AEHost::GetName(unsigned char*) {}
void AEHost::InitializeChannel(Channel*) {}
