/*
 * Connects the liquid-metal drawing to the base time renderer, which gets its line jobs from
 * NewJob and their settings from PrepareJob, while the drawing itself is done in each job's
 * Process.
 */
#include "filters/particle/mrmercury/MrMercuryRenderer.h"

#include <memory>

namespace MrMercuryFilterNS {

MrMercuryRenderer::MrMercuryRenderer(Host* host, BaseKeyFrame& keyFrame, FilterShell* filter, int* birthTable,
                                     const PixWorld& source, const PixWorld& destination, MrMercuryRIPInfo& info,
                                     FX_Time& time, float lifeSteps, int emitterCount)
    : BaseKRVMPTimeRenderer(host, keyFrame, filter, birthTable, &source, &destination, time, lifeSteps, false),
      mInfo(info),
      mEmitterCount(emitterCount) {}

MrMercuryRenderer::~MrMercuryRenderer() = default;

std::unique_ptr<BaseKRVTimeRendererLineSequence> MrMercuryRenderer::NewJob() {
  return std::make_unique<MrMercuryLineSequence>();
}

// The cast relies on NewJob creating nothing but MrMercuryLineSequence. The settings are copied,
// but the copies share one chooserMap pointer.
void MrMercuryRenderer::PrepareJob(BaseKRVTimeRendererLineSequence& base) {
  auto& job = static_cast<MrMercuryLineSequence&>(base);
  job.mInfo = mInfo;
  job.mEmitterCount = mEmitterCount;
  job.mHostLights = mCompositionLights;
  job.mWidth = mDstWidth;
  job.mHeight = mDstHeight;
  job.mResolution = mHostDownsampleX;
}

}  // namespace MrMercuryFilterNS
