/*
 * Supplies the default answers of a host, which concrete hosts override, and keeps the state they
 * share: progress, memory-alert status, field option and destination. The job queue is reached
 * through a process-wide provider, held atomically so that it can be installed while other threads
 * ask for it.
 */
#include "host/Host.h"

#include <atomic>

namespace {
std::atomic<BankQueueProvider> sBankQueueProvider{nullptr};
}

void SetBankQueueProvider(BankQueueProvider provider) { sBankQueueProvider.store(provider); }
BankQueueProvider GetBankQueueProvider() { return sBankQueueProvider.load(); }

Host::Host() = default;
Host::~Host() = default;

void Host::SetPart(long n, unsigned char) { mPart = static_cast<float>(n) / static_cast<float>(mTotal); }

bool Host::SetTotal(long n) {
  if (!CanChangeDuration()) return false;
  // Zero becomes 30 because SetPart divides by this count.
  mTotal = n == 0 ? 30 : n;
  return true;
}

bool Host::CanGetVideoSpecs() { return false; }

float Host::GetPixelAspect() {
  // Measured against a 4:3 frame: aspect 4 by 3 gives 1, while 16 by 9 gives 0.5625 / 0.75 = 0.75.
  const float r = GetAspectY() / GetAspectX();
  return r == 0.75f ? 1.0f : r / 0.75f;
}

int Host::NumSources() { return 2; }
bool Host::IsBottomUp() { return false; }
bool Host::GetRenderFieldsAsFrames() { return mRenderFieldsAsFrames; }
// Turning this on takes effect only if the host is field rendering at this moment; otherwise it
// stays off.
void Host::SetRenderFieldsAsFrames(bool on) { mRenderFieldsAsFrames = on ? GetFieldRendering() : false; }
bool Host::IsFieldRenderingInTime() { return IsExportingFields() || IsFieldDoubled() || GetFieldRendering(); }
bool Host::CanLoadImage() { return true; }
bool Host::CanChangeDuration() { return false; }
bool Host::CanTellPixelAspect() { return false; }
bool Host::CanTellDraftMode() { return false; }
bool Host::CanMP() { return true; }
bool Host::GetVideoSpecs(long*, long*, float*) { return false; }
bool Host::IsDraftMode() { return false; }

BankQueue* Host::GetBankQueue() {
  BankQueueProvider provider = sBankQueueProvider.load();
  return provider != nullptr ? provider(this) : nullptr;
}

bool Host::ProgressReport(int, int, bool) { return false; }
void Host::PostAlert(short) {}
void Host::PostMemoryAlert() { mMemoryAlertStatus = 1; }
void Host::ClearMemoryAlertStatus() { mMemoryAlertStatus = 0; }
unsigned char Host::GetMemoryAlertStatus() { return mMemoryAlertStatus; }
void Host::SetAllowMemoryAlert(bool allow) { mAllowMemoryAlert = allow; }
void* Host::GetPluginFilterList() { return nullptr; }

int Host::GetFieldRenderMode() {
  if (!GetFieldRendering()) return 0;
  return IsField2() ? 2 : 1;
}

ShortRect Host::GetDestRect() {
  ShortRect r = mDestinationBox;
  // Works on a copy, so the stored box keeps its field height: a bottom of 243 is returned as 486.
  if (mRenderFieldsAsFrames) r.bottom = static_cast<int16_t>(r.bottom * 2);
  return r;
}

void Host::SetDestinationWorld(std::shared_ptr<PixWorld> world, const ShortRect& box) {
  mDestination = std::move(world);
  // Tests the member because world has been moved from. A null world also resets the box.
  mDestinationBox = mDestination ? box : ShortRect{};
}
