/*
 * Sets up a render from its PolygonBlur and runs it as one job per line group. The constructor
 * copies the size, face and light settings and builds the maps, span tables and draft row table.
 * The line spans, and the single matrix when there is no matrix array, must be set before Process,
 * which has the map bounds computed first and only then starts the tasks that read them.
 */
#include "resample/tasks/ResampleProcess.h"

#include <algorithm>

#include "image/PixWorld.h"
#include "resample/polygon/PolygonBlur.h"
#include "resample/polygon/PolygonMatrix.h"
#include "resample/tasks/ResampleLighting.h"
#include "resample/tasks/ResampleTask.h"
#include "host/Host.h"

ResampleProcess::ResampleProcess(PolygonBlur& blur, const PixWorld& source, PolygonMatrix* const* matrices)
    : FilterProcess(blur.GetHost(), &blur.Destination(), &source), mBlur(blur), mMatrices(matrices) {
  try {
    mWidth = static_cast<int>(std::max<long>(blur.Destination().GetWidth(), 0));
    mHeight = static_cast<int>(std::max<long>(blur.Destination().GetHeight(), 0));
    mFields = mHost != nullptr && mHost->GetFieldRendering();
    mUseFaces = blur.Data().useFaces;
    mRectangle = blur.IsRectangle();
    mFaceCount = blur.FaceCount();
    if (ResampleLighting* lighting = blur.GetLighting()) {
      mLighting = lighting;
      mLightCount = std::clamp(lighting->LightCount(), 0, ResampleLighting::kMaxLights);
      mLightFace = std::clamp(lighting->LightFace(), 0, mFaceCount - 1);
    }
    const int32_t quality = mHost != nullptr ? mHost->GetQuality() : 2;
    const int maps = mUseFaces ? mFaceCount : 1;
    for (int k = 0; k < maps; ++k) {
      // One more column and row than the destination, because the map counts corners. No points
      // are stored: the tasks keep corner rows in their own buffers.
      mMaps.push_back(std::make_unique<FixedDistortionMap>(mFields, mWidth + 1, mHeight + 1, false, false, quality,
                                                           false, false));
    }
    mLines.Resize(mHeight);
    if (mUseFaces) {
      mFaceLines.resize(static_cast<size_t>(mFaceCount));
      for (LineSpans& face : mFaceLines) face.Resize(mHeight);
    }
    mDraft = std::make_unique<DraftResample>(source);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws.
    CleanUp();
    throw;
  }
}

ResampleProcess::~ResampleProcess() { CleanUp(); }

void ResampleProcess::CleanUp() {
  mMaps.clear();
  mLines = LineSpans();
  mFaceLines.clear();
  mDraft.reset();
}

void ResampleProcess::InitBounds(ShortRect r) {
  for (int i = 0; i < mLines.count; ++i) {
    const bool used = r.right >= 0 && r.top <= i && i <= r.bottom && r.left <= mWidth;
    mLines.used[i] = used;
    // The right end is exclusive: at width 100, left -5 and right 120 give [0, 100). Unused lines
    // get the reversed span [width, 0), which holds no column.
    mLines.left[i] = used ? std::max<int>(r.left, 0) : mWidth;
    mLines.right[i] = used ? std::min<int>(r.right, mWidth) : 0;
  }
}

bool ResampleProcess::Process() {
  if (!mRectangle) {
    if (mUseFaces) {
      for (int k = 0; k < mFaceCount; ++k) Matrix(0)->ComputeDistortionMapBounds(mFaceLines[k], *mMaps[k], mLightUnion);
    } else if (mSingleMatrix != nullptr) {
      mSingleMatrix->ComputeDistortionMapBounds(mLines, *mMaps[0], nullptr);
    } else {
      return mAbort = false;  // nothing maps the destination
    }
  }
  std::vector<std::unique_ptr<ResampleTask>> tasks;
  std::vector<Job*> jobs;
  for (int g = 0; g < mGroupCount; ++g) {
    tasks.push_back(std::make_unique<ResampleTask>());
    // Initialize allocates the task's buffers here, before any job runs.
    tasks.back()->Initialize(this);
    tasks.back()->mFirstLine = mFirstLine[g];
    tasks.back()->mLastLine = mLastLine[g];
    jobs.push_back(tasks.back().get());
  }
  if (jobs.empty()) return mAbort = false;
  const bool stopped = RunJobs(jobs.data(), jobs.size());
  // Asking the first task is enough: tasks poll the user only when there is no queue, and then
  // there is a single group. With a queue, the stop comes from RunJobs.
  mAbort = stopped || tasks.front()->WasStopped();
  return mAbort;
}
