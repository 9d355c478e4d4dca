// The shell's progress reporter seen as the blur passes' progress: passes that run on the
// host thread report through it, and its stop (517) passes through them unchanged.
#pragma once

#include "pixelops/blur/PixWorldBlur.h"
#include "shell/host/ProgressReporter.h"

class ReporterPassProgress : public PassProgress {
 public:
  explicit ReporterPassProgress(ProgressReporter& reporter) : mReporter(reporter) {}
  void progress(long done, long total, double from, double to) override;

 private:
  ProgressReporter& mReporter;
};
