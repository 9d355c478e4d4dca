// The filter's own layer transform and host times in seconds.
#include "params/KeyFrame.h"
#include "params/geometry/Matrix4.h"
#include "shell/FilterShell.h"

float FilterShell::AETimeToAbsoluteTime(long hostTime) {
  if (mInData == nullptr || mInData->time_scale == 0) return 0.0f;
  return static_cast<float>(static_cast<double>(hostTime) / mInData->time_scale);
}

Matrix4* FilterShell::GetMatrix(bool useOutputWidth) {
  if (mMatrix) return mMatrix.get();
  mMatrix = std::make_unique<Matrix4>(mHost);
  mMatrixUsesOutputWidth = useOutputWidth;
  // Before any key frame of the call the layer stays untransformed.
  if (KeyFrame* keyFrame = GetKeyFrame(); keyFrame != nullptr) {
    const float depth = useOutputWidth && mOutput != nullptr ? static_cast<float>(mOutput->width) : 0.0f;
    mMatrix->InitGeometry(*keyFrame, depth);
  }
  return mMatrix.get();
}
