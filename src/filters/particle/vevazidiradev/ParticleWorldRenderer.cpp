#include "filters/particle/vevazidiradev/ParticleWorldRenderer.h"

#include "filters/particle/vevazidiradev/ParticleWorldParamIds.h"
#include "filters/particle/vevazidiradev/ParticleWorldPass.h"
#include "host/Host.h"
#include "image/render/GenericXYProcess.h"
#include "params/BaseKeyFrame.h"
#include "platform/math/Saturate.h"

namespace ParticleWorldFilterNS {

ParticleWorldRenderer::ParticleWorldRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                             const PixWorld& dest, ParticleWorldParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  mParams.mHighQuality = host != nullptr && host->GetQuality() == 2 ? 1 : 0;
  mParams.mRandomSeed = TruncateToInt32(double(keyFrame.GetParamValue(kRandomSeedID).Float()) + 0.5);
}

ParticleWorldRenderer::~ParticleWorldRenderer() = default;

void ParticleWorldRenderer::Render() {
  Host* host = GetHost();
  if (host != nullptr && host->ProgressReport(0, 0, true)) return;
  GenericXYProcess process(host, &mSource, &mDest, true, 0);
  ParticleWorldPass pass(host, mSource, mDest, mParams, process.GetGroupCount());
  process.Process(pass, kModeRowBlocks);
}

}  // namespace ParticleWorldFilterNS
