/*
 * Renders a group of lines from top to bottom. Process picks one of three ways to fill a line,
 * namely the rectangle resampler, one projective matrix or the sum over several faces, and then
 * applies the lights. Outside draft quality, the polygon paths keep two corner rows, above and
 * below the pixels, and swap them after each line so that the lower row serves as the next upper
 * one. The light values travel in step with those rows, so the swaps of both must stay paired.
 */
#include "resample/tasks/ResampleTask.h"

#include <algorithm>

#include "image/PixWorld.h"
#include "resample/motion/MotionBlurResample.h"
#include "resample/polygon/PolygonBlur.h"
#include "resample/polygon/PolygonMatrix.h"
#include "resample/records/MotionBlurPixel.h"
#include "resample/records/ResampleBuffers.h"
#include "resample/tasks/ResampleLighting.h"
#include "resample/tasks/ResampleProcess.h"
#include "host/Host.h"

namespace {
constexpr int kLinesPerProgress = 64;
}

ResampleTask::ResampleTask() = default;
ResampleTask::~ResampleTask() = default;

// Must run before Process. The light count and the draft flag are read first because they decide
// the buffer sizes.
void ResampleTask::Initialize(ResampleProcess* process) {
  mProcess = process;
  mHost = process->GetHost();
  mLightCount = process->LightCount();
  mQuiet = process->mUseQueue;
  const int quality = mHost != nullptr ? mHost->GetQuality() : 2;
  mDraft = quality == 1;
  const int width = process->Width();
  // Grid lines are lit with the values of their own corner row, computed with that row and
  // passed on with it: every quality but draft keeps a second light-value line.
  mBuffer = std::make_unique<ResampleBuffer>(width, mLightCount, !mDraft);
  // In draft quality both pointers name the same line, so swapping them has no effect.
  for (int j = 0; j < mLightCount; ++j) {
    mLightValues[j] = mBuffer->LightValues(j);
    mNextLightValues[j] = mBuffer->SecondLightValues(j);
  }
  // Faces are rendered in turn within a line, so each one needs its own pair of corner rows to
  // carry to the next line.
  if (process->UsesFaces() && !process->IsRectangle()) {
    mFaceBuffer = std::make_unique<MotionBlurResampleBuffer>(process->FaceCount(), width);
    mPixelLine = std::make_unique<MotionBlurPixelLine>(width);
  }
  const PolygonBlur& blur = process->Blur();
  const DistortionData& data = blur.Data();
  if (!process->IsRectangle()) {
    mResampler = std::make_unique<MotionBlurResample>(mHost, process->Source(), width, data.motionBlurShift,
                                                      data.motionBlurType, blur.SourceBounds(), data.transparency,
                                                      &data, &process->Destination());
  } else {
    mResampler = std::make_unique<MotionBlurResample>(
        mHost, process->Source(), process->Height(), width, data.motionBlurShift, process->FaceCount(),
        data.motionBlurType, blur.Faces(), blur.SourceBounds(), process->Lighting(), blur.LayerTransform(),
        data.transparency, &data, &process->Destination());
  }
}

void ResampleTask::Process() {
  const LineSpans& lines = mProcess->ConstLines();
  const int width = mProcess->Width();
  int previous = -2;
  for (int line = mFirstLine; line <= mLastLine; ++line) {
    // Polled before the unused-line test, so a long run of unused lines can still be stopped.
    if (!mQuiet && line % kLinesPerProgress == 0 && mHost != nullptr && mHost->ProgressReport(0, 0, true)) {
      mAbort = true;
      return;
    }
    if (!mProcess->IsRectangle() && !(line < lines.count && lines.used[line])) continue;
    Pix* destRow = mProcess->Destination().Line(line).pixels;
    Pix* out = destRow;
    // With lights, the line is resampled into a work line, and only the last light writes the
    // destination. The work line is cleared because it still holds the previous line's pixels.
    if (mLightCount != 0) {
      out = mBuffer->LightPixels(0);
      std::fill(out, out + width, Pix::Transparent);
    }
    // Corner rows pass from one line to the next; after a gap both rows are computed again.
    const bool freshRows = line != previous + 1;
    if (mProcess->IsRectangle()) mResampler->Resample2DLine(line, out, mLightValues);
    else if (mProcess->UsesFaces()) RenderFaceLine(line, out, freshRows);
    else RenderProjectiveLine(line, out, freshRows);
    ApplyLights(line, out, destRow);
    // The values of corner row line + 1 become the current ones for the next line. This must
    // follow ApplyLights, which still reads those of this line.
    if (!mProcess->IsRectangle() && !mDraft) SwapLightLines();
    previous = line;
  }
}

void ResampleTask::SwapLightLines() {
  for (int j = 0; j < mLightCount; ++j) std::swap(mLightValues[j], mNextLightValues[j]);
}

void ResampleTask::LightCornerRow(int row, const PolygonMatrix& matrix, const FixedDistortionMap& map) {
  // The task's last line leaves the next corner row's lights to the task that renders it:
  // the lights' row tables are written by one task only.
  if (mLightCount == 0 || row > mLastLine || row >= mProcess->Height() || !map.SecondSpan(row).used) return;
  const FixedDistortionMap::Span& span = map.SecondSpan(row);
  const ResampleLighting::LightLines lines{mBuffer->FaceLine(0), mBuffer->FaceLine(1), mNextLightValues};
  // Map spans include their right column while the lighting call takes an exclusive end: columns
  // 10 to 20 are passed as 10 and 21.
  mProcess->Lighting()->ComputeGridLightForLine(row, matrix, span.left, span.right + 1, lines);
}

void ResampleTask::LightDraftLine(int line, const PolygonMatrix& matrix) {
  if (mLightCount == 0) return;
  const LineSpans& spans = mProcess->ConstLines();
  // Draft lines have no corner row computed ahead, so the values go straight into the current
  // lines.
  const ResampleLighting::LightLines lines{mBuffer->FaceLine(0), mBuffer->FaceLine(1), mLightValues};
  mProcess->Lighting()->ComputeDraftLightForLine(line, matrix, spans.left[line], spans.right[line], lines);
}

void ResampleTask::RenderProjectiveLine(int line, Pix* out, bool freshRows) {
  PolygonMatrix& matrix = *mProcess->Matrix(0);
  FixedDistortionMap& map = mProcess->Map(0);
  if (mDraft) {
    matrix.ResampleDraftPolygonLine(line, out, map, mProcess->Draft());
    LightDraftLine(line, matrix);
    return;
  }
  if (freshRows) {
    matrix.ComputeDistortionMapLine(line, map, mBuffer->NextRow());
    LightCornerRow(line, matrix, map);
    mBuffer->SwapRows();
    SwapLightLines();
  }
  // On the last destination line this is the map's extra bottom row.
  matrix.ComputeDistortionMapLine(line + 1, map, mBuffer->NextRow());
  LightCornerRow(line + 1, matrix, map);
  mResampler->ResampleNoMotionBlurLine(line, out, map, mBuffer->CurrentRow(), mBuffer->NextRow());
  mBuffer->SwapRows();
}

void ResampleTask::RenderFaceLine(int line, Pix* out, bool freshRows) {
  // The faces add to these sums, so they must start at zero on every line.
  mPixelLine->Reset();
  MotionBlurPixel* sums = mPixelLine->Pixels();
  const int faces = mProcess->FaceCount();
  for (int k = 0; k < faces; ++k) {
    PolygonMatrix& matrix = *mProcess->Matrix(k);
    FixedDistortionMap& map = mProcess->Map(k);
    const bool lightFace = k == mProcess->LightFace();
    if (mDraft) {
      matrix.AccumulateDraftPolygonLine(line, sums, map, mProcess->Draft());
      if (lightFace) LightDraftLine(line, matrix);
      continue;
    }
    if (freshRows) {
      matrix.ComputeDistortionMapLine(line, map, mFaceBuffer->NextRow(k));
      mFaceBuffer->SwapRows(k);
      // Only one face supplies the light geometry; swapping the light lines for the others too
      // would put the wrong values in front.
      if (lightFace) {
        LightCornerRow(line, matrix, map);
        SwapLightLines();
      }
    }
    matrix.ComputeDistortionMapLine(line + 1, map, mFaceBuffer->NextRow(k));
    if (lightFace) LightCornerRow(line + 1, matrix, map);
    mResampler->ResampleMotionBlurLine(line, sums, mFaceBuffer->CurrentRow(k), mFaceBuffer->NextRow(k), map);
    mFaceBuffer->SwapRows(k);
  }
  const DistortionData& data = mProcess->Blur().Data();
  // The adaptive type divides alpha by the actual number of faces, the others by a power of two: 5
  // faces give 5, a shift of 4 gives 16.
  if (data.motionBlurType == kMotionBlurAdaptive) mPixelLine->MixDown(out, faces);
  else mPixelLine->MixDownBinarySplit(out, data.motionBlurShift);
}

void ResampleTask::ApplyLights(int line, Pix* resampled, Pix* destRow) {
  if (mLightCount == 0) return;
  ResampleLighting& lighting = *mProcess->Lighting();
  const int width = mProcess->Width();
  if (mLightCount == 1) {
    lighting.ApplyLightToLine(0, line, resampled, destRow, nullptr, mLightValues[0], width);
    return;
  }
  for (int j = 0; j < mLightCount; ++j) {
    // The first light lights the resampled line itself; the later ones are laid over it.
    const Pix* in = j == 0 ? resampled : mBuffer->LightPixels(j);
    Pix* to = j + 1 < mLightCount ? mBuffer->LightPixels(j + 1) : destRow;
    lighting.ApplyLightToLine(j, line, in, to, j == 0 ? nullptr : resampled, mLightValues[j], width);
  }
}
