#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZRenderer.h"

#include <cmath>

#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZPass.h"
#include "host/Host.h"
#include "image/render/GenericXYProcess.h"
#include "params/BaseKeyFrame.h"
#include "platform/math/Saturate.h"

namespace KRVDivadevoDorezidOZFilterNS {

namespace {
constexpr uint32_t kRandomSeedID = 0x84001B;
}  // namespace

DivadevoDorezidOZRenderer::DivadevoDorezidOZRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                                     const PixWorld& destination, DivadevoDorezidOZParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {
  mParams.mHighQuality = host != nullptr && host->GetQuality() == 2;
  // A damaged seed (not a number, or far out of range) saturates.
  mParams.mRandomSeed = TruncateToInt32(double(keyFrame.GetParamValue(kRandomSeedID).Float()) + 0.5);
}

DivadevoDorezidOZRenderer::~DivadevoDorezidOZRenderer() = default;

bool DivadevoDorezidOZRenderer::Render(int groups) {
  Host* host = GetHost();
  if (host != nullptr && host->ProgressReport(0, 0, true)) return true;
  GenericXYProcess process(host, &mSource, &mDestination, true, groups);
  DivadevoDorezidOZPass pass(host, mSource, mDestination, mParams, process.GetGroupCount());
  const bool stopped = process.Process(pass, kModeRowBlocks);
  return stopped || pass.Stopped();
}

}  // namespace KRVDivadevoDorezidOZFilterNS
