#pragma once

#include <memory>

#include "image/BuildPixel.h"
#include "image/queue/LineGroup.h"

class FixedDistortionMap;
class Host;
class MotionBlurPixelLine;
class MotionBlurResample;
class MotionBlurResampleBuffer;
class PolygonMatrix;
class ResampleBuffer;
class ResampleProcess;

// Renders one line group of a ResampleProcess: computes the source points of each line's
// pixel corners through the face matrices (once per corner row, passed on from line to line),
// lets its own motion-blur resampler fill the line and passes it through the lights.
// Everything a line needs is allocated in Initialize; each task writes only its own lines.
class ResampleTask : public LineSequence {
 public:
  ResampleTask();
  ~ResampleTask() override;

  void Initialize(ResampleProcess* process);
  void Process() override;
  // The lights, chained: light 0 reads the resampled line, each further light the line the
  // one before wrote, the last writes the destination row.
  void ApplyLights(int line, Pix* resampled, Pix* destRow);

  bool WasStopped() const { return mAbort; }
  MotionBlurResample& Resampler() { return *mResampler; }

 private:
  void RenderProjectiveLine(int line, Pix* out, bool freshRows);
  void RenderFaceLine(int line, Pix* out, bool freshRows);
  // The light values of corner row `row` into the next light-value lines.
  void LightCornerRow(int row, const PolygonMatrix& matrix, const FixedDistortionMap& map);
  // The light values of a draft line into the current light-value lines.
  void LightDraftLine(int line, const PolygonMatrix& matrix);
  void SwapLightLines();

  Host* mHost = nullptr;
  ResampleProcess* mProcess = nullptr;
  bool mAbort = false;
  bool mQuiet = false;
  bool mDraft = false;
  std::unique_ptr<MotionBlurResample> mResampler;
  std::unique_ptr<ResampleBuffer> mBuffer;
  std::unique_ptr<MotionBlurResampleBuffer> mFaceBuffer;
  std::unique_ptr<MotionBlurPixelLine> mPixelLine;
  int mLightCount = 0;
  float* mLightValues[3] = {nullptr, nullptr, nullptr};      // the current line's
  float* mNextLightValues[3] = {nullptr, nullptr, nullptr};  // the next corner row's
};
