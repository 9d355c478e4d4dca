#include "shell/common/EditorHost.h"

int EditorHost::GetDefInterpolation() { return 4; }
float EditorHost::GetAspectX() { return 640.0f; }
float EditorHost::GetAspectY() { return 480.0f; }
float EditorHost::GetFPS() { return 30.0f; }
float EditorHost::GetPixelAspect() { return 1.0f; }
bool EditorHost::GetFieldRendering() { return false; }
bool EditorHost::IsField2() { return false; }
bool EditorHost::IsFieldDoubled() { return false; }
bool EditorHost::IsExportingFields() { return false; }
float EditorHost::GetProjectFPS() { return GetFPS(); }
void* EditorHost::GetFrameCache() { return mFrameCache; }
bool EditorHost::GetRenderFieldsAsFrames() { return false; }
int EditorHost::GetQuality() { return 2; }
bool EditorHost::ProgressReport(int, int, bool) { return false; }
int16_t EditorHost::ReportError() { return 0; }
void EditorHost::PostAlert(short) {}
void* EditorHost::GetPluginFilterList() { return nullptr; }

bool EditorHost::CanSaveHandle() { return false; }
bool EditorHost::CanSetCTI() { return false; }
bool EditorHost::CanGetCTI() { return false; }
bool EditorHost::CanDisplay() { return false; }
bool EditorHost::CanGetStartTime() { return false; }
bool EditorHost::SupportDragAndDrop() { return true; }
bool EditorHost::CanAccessBins() { return false; }
bool EditorHost::CanDictateStartMode() { return false; }
bool EditorHost::SetCTI(int) { return false; }
bool EditorHost::GetCTI(int*) { return false; }
bool EditorHost::Display(const PixWorld&) { return false; }
int EditorHost::GetTimeCodeType() { return 1; }
long EditorHost::GetStartTime() { return 0; }
void* EditorHost::GetTimeView() { return nullptr; }
int EditorHost::PrepareDestination() { return 0; }
int EditorHost::CleanupDestination() { return 0; }
int EditorHost::ResizeDestFrame(const ShortRect&) { return 0; }

Rect* EditorHost::GetDestFrameSize(Rect* r) {
  const ShortRect& box = GetDestinationBox();
  *r = Rect{0, 0, 0, 0};
  if (mDestination) {
    r->bottom = static_cast<int16_t>(box.bottom - box.top);
    r->right = static_cast<int16_t>(box.right - box.left);
  }
  return r;
}

int EditorHost::PrepareToRun() { return 0; }
void EditorHost::EnterModal() {}
void EditorHost::ExitModal() {}
bool EditorHost::CanQuit(EffectContext*, OpaqueWindowPtr*) { return false; }
bool EditorHost::CanApply(EffectContext*, OpaqueWindowPtr*) { return false; }
bool EditorHost::CanCancel(EffectContext*, OpaqueWindowPtr*) { return false; }
void EditorHost::SetProgressReporter(CProgressReporter* reporter) { mProgressReporter = reporter; }
void EditorHost::BeginRender() {}
void EditorHost::EndRender() {}
void EditorHost::UpdateWindows() {}
