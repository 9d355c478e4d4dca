/*
 * Answers the editor host interface with fixed values so that key frames can be tested without an
 * editor. The default interpolation and the step total are what a test can vary, both through the
 * constructor: one is returned by GetDefInterpolation, the other is handed to the base class.
 */
#pragma once

#include "shell/common/EditorHost.h"

// A host for key-frame tests: its default interpolation and step count are set by the test.
class ParamsTestHost : public EditorHost {
 public:
  explicit ParamsTestHost(int defaultInterpolation = 4, long total = 30)
      : mDefaultInterpolation(defaultInterpolation) {
    // The total is held by the base class, so it is set by a call here. A total of 0 is allowed
    // and acts as 30 steps.
    SetTotal(total);
  }

  int GetDefInterpolation() override { return mDefaultInterpolation; }
  bool CanChangeDuration() override { return true; }

  bool CanDownsampleSource() override { return false; }
  bool GetDownsampleRatios(int*, unsigned*, int*, unsigned*) override { return false; }
  float GetDownsampleX() override { return 1.0f; }
  float GetDownsampleY() override { return 1.0f; }
  // The source, destination and image calls report failure and leave their arguments untouched.
  bool GetSource(long, XGWorld&) override { return false; }
  bool GetDestination(XGWorld&) override { return false; }
  float GetFieldRenderingAspectY() override { return 1.0f; }
  uint32_t GetVideoFormat() override { return 0; }
  bool LoadImage(long, long, XGWorld&) override { return false; }
  void* GetHandle() override { return nullptr; }
  bool SaveHandle(char**) override { return false; }
  bool IsMediaAlwaysDirty() override { return false; }
  bool IsSetUp() override { return false; }
  bool IsExecute() override { return true; }
  bool IsAbout() override { return false; }
  bool RenderOpaque() override { return true; }
  void* Parent() override { return nullptr; }
  void* GetBinEnumerator(bool) override { return nullptr; }
  void SetStaticEffect(bool) override {}
  bool StartAsCG() override { return false; }
  bool CanGetHostAudio() override { return false; }
  bool GetHostAudioFile(FileDescriptor*) override { return false; }
  bool CanGetHostUserMarks() override { return false; }
  void* GetUserMarksEnumerator() override { return nullptr; }

 private:
  // May be 0, with which a key frame stores no record for a plain value write.
  int mDefaultInterpolation;
};
