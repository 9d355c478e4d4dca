/*
 * Renders the destination in one of two ways, chosen by how many candidates each record may make.
 * If every record's bound is within the limit, consecutive records are grouped into runs, and each
 * run takes two passes over the row blocks: one to make its particles, one to draw them. If a
 * single record exceeds the limit, one pass does both. Either shared pass ends the render early by
 * returning true.
 */
#include "filters/particle/vevazidiradev/ParticleWorldRenderer.h"

#include <algorithm>
#include <atomic>
#include <vector>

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

namespace {
std::atomic<double> gMostShared{ParticleWorldRenderer::kMostSharedCandidates};
}  // namespace

void ParticleWorldRenderer::SetMostSharedCandidatesForTesting(double most) {
  gMostShared.store(most > 0.0 ? most : kMostSharedCandidates);
}

void ParticleWorldRenderer::Render() {
  Host* host = GetHost();
  if (host != nullptr && host->ProgressReport(0, 0, true)) return;
  GenericXYProcess process(host, &mSource, &mDest, true, 0);
  ParticleWorldPass pass(host, mSource, mDest, mParams, process.GetGroupCount());
  // Loaded once so that the check and the grouping below use the same limit; one lowered in
  // between could leave a run empty and first stuck.
  const double most = gMostShared.load();
  const int64_t slots = pass.RecordSlots();
  std::vector<double> bounds(size_t(std::max<int64_t>(slots, 0)));
  bool shareable = true;
  for (int64_t k = 0; k < slots; ++k) {
    bounds[size_t(k)] = pass.CandidateBound(k);
    shareable = shareable && bounds[size_t(k)] <= most;
  }
  if (!shareable) {
    process.Process(pass, kModeRowBlocks);
    return;
  }
  PWSharedLists shared;
  pass.UseShared(&shared);
  for (int64_t first = 0; first < slots;) {
    int64_t end = first;
    // Each bound fits alone, so a run takes at least one record. Bounds of 120000, 70000 and 30000
    // under 200000 give runs of two and one.
    for (double total = 0.0; end < slots && total + bounds[size_t(end)] <= most; ++end) total += bounds[size_t(end)];
    shared.Make(first, end);
    GenericXYProcess making(host, &mSource, &mDest, true, 0);
    if (making.Process(pass, kModeRowBlocks)) return;
    shared.Draw(int32_t(mDest.GetHeight()), making.GetGroupCount());
    GenericXYProcess drawing(host, &mSource, &mDest, true, 0);
    if (drawing.Process(pass, kModeRowBlocks)) return;
    first = end;
  }
}

}  // namespace ParticleWorldFilterNS
