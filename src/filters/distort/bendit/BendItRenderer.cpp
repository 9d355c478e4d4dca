#include "filters/distort/bendit/BendItRenderer.h"

#include <cmath>
#include <numbers>

#include "filters/distort/bendit/BendItPass.h"
#include "host/Host.h"
#include "image/render/GenericXYProcess.h"

namespace BendItFilterNS {

namespace {
constexpr uint32_t kStartID = 0x890001;  // X; Y under the next identifier
constexpr uint32_t kEndID = 0x890003;
constexpr uint32_t kBendID = 0x890005;
constexpr uint32_t kPrestartID = 0x890006;
constexpr uint32_t kDistortID = 0x890007;
constexpr float kSmallestBend = 0.0001f;
constexpr float kShortestLength = 0.0001f;
// The strip covers a band of rows whose cost differs widely from row to row; more, shorter
// groups than the default let the workers share it evenly.
constexpr int kLineGroups = 64;

// length / bend / pi: the product in single precision, the division in double.
float RadiusOf(float length, float invBend) {
  return static_cast<float>(static_cast<double>(length * invBend) / std::numbers::pi);
}
}  // namespace

BendItRenderer::BendItRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                               BendItParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  const float width = static_cast<float>(dest.GetWidth()), height = static_cast<float>(dest.GetHeight());
  const float startX = width * keyFrame.GetParamValue(kStartID).Float() * params.mToLayerX;
  const float startY = height * keyFrame.GetParamValue(kStartID + 1).Float() * params.mToLayerY;
  const float endX = width * keyFrame.GetParamValue(kEndID).Float() * params.mToLayerX;
  const float endY = height * keyFrame.GetParamValue(kEndID + 1).Float() * params.mToLayerY;
  params.mBend = keyFrame.GetParamValue(kBendID).Float() * 0.01f;
  // Also catches a bend that is not a number.
  if (!(std::fabs(params.mBend) > kSmallestBend)) params.mBend = kSmallestBend;
  params.mPrestart = keyFrame.GetParamValue(kPrestartID).Int();
  params.mDistortMode = keyFrame.GetParamValue(kDistortID).Int();
  const float dx = startX - endX, dy = startY - endY;
  params.mLength = std::sqrt(dx * dx + dy * dy);
  if (params.mLength >= kShortestLength) {
    params.mStartX = startX;
    params.mStartY = startY;
    params.mInvBend = 1.0f / params.mBend;
    params.mDirY = (endY - startY) / params.mLength;
    params.mDirX = (endX - startX) / params.mLength;
    params.mRadius = RadiusOf(params.mLength, params.mInvBend);
    params.mAbsRadius = std::fabs(params.mRadius);
    params.mHalfWidth = static_cast<float>(static_cast<double>(params.mLength) / std::numbers::pi);
    params.mArcRadius = params.mRadius;  // the same value, which the arc length reads
  }
  params.mHighQuality = host != nullptr && host->GetQuality() == 2;
}

void BendItRenderer::Render() {
  // Not a number also renders nothing: no pixel would pass the strip test.
  if (!(mParams.mLength >= kShortestLength)) return;
  Host* host = GetHost();
  GenericXYProcess process(host, &mSource, &mDest, false, kLineGroups);
  BendItPass pass(host, mSource, mDest, mParams, process.GetGroupCount());
  process.Process(pass, kModeRows);
}

}  // namespace BendItFilterNS
