/*
 * Prepares the snapshot for a render and picks one of two ways to draw it. The constructor writes
 * quality and seed into the caller's parameters, so it must run before Render reads them. Render
 * then bounds the number of particles: a small enough bound lets a first pass fill lists that the
 * drawing bands share, while a larger one leaves the bands to make their own. Both ways end in the
 * same drawing pass, and a stop request in either pass makes Render return true.
 */
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZRenderer.h"

#include <cmath>

#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZEngine.h"
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZPass.h"
#include "host/Host.h"
#include "image/render/GenericXYProcess.h"
#include "params/BaseKeyFrame.h"
#include "platform/math/Saturate.h"

namespace KRVDivadevoDorezidOZFilterNS {

namespace {
constexpr uint32_t kRandomSeedID = 0x84001B;
}  // namespace

// Truncation goes toward zero, so a seed of 7 gives 7.5 and then 7, but -3 gives -2.5 and then -2.
DivadevoDorezidOZRenderer::DivadevoDorezidOZRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                                     const PixWorld& destination, DivadevoDorezidOZParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {
  mParams.mHighQuality = host != nullptr && host->GetQuality() == 2;
  // A damaged seed (not a number, or far out of range) saturates.
  mParams.mRandomSeed = TruncateToInt32(double(keyFrame.GetParamValue(kRandomSeedID).Float()) + 0.5);
}

DivadevoDorezidOZRenderer::~DivadevoDorezidOZRenderer() = default;

namespace {

// The candidates the bands would walk: an upper bound of the particles a render makes.
double CandidateCount(const DivadevoDorezidOZParams& p, const EngineFrame& f) {
  double total = 0.0;
  const int32_t n = WalkedBatches(p, f);
  for (int32_t i = 1; i <= n; ++i) {
    const EmissionBatch& b = p.mBatches[size_t(i - 1)];
    // An infinite rate would make the total infinite and so rule out sharing for the whole render.
    if (b.empty != 0 || !std::isfinite(b.birthRate)) continue;
    const uint32_t flags = KindFlags(b.particleKind);
    if (flags == kNoSuchItem) continue;
    double k = (flags & kFlagPixelCount) != 0 ? double(f.dsx) : 1.0;
    if ((flags & kFlagSparse) != 0) k *= 0.125;
    // The sum stays in double, so huge rates cannot overflow an integer. With rate 100, f.k 0.5
    // and the sparse flag, 0.125 × 100 × 0.5 = 6.25 counts as 7. fmax turns a negative or NaN
    // product into 0.
    total += std::ceil(std::fmax(0.0, k * double(b.birthRate) * double(f.k)));
  }
  return total;
}

}  // namespace

bool DivadevoDorezidOZRenderer::Render(int groups, bool shareParticles) {
  Host* host = GetHost();
  if (host != nullptr && host->ProgressReport(0, 0, true)) return true;
  EngineFrame frame;
  const bool source = mSource.GetBaseAddress() != nullptr, dest = mDestination.GetBaseAddress() != nullptr;
  // The order of the tests matters: CandidateCount reads mBatches and the frame unchecked, and
  // `drawn` is what guards it below.
  const bool drawn = dest && mParams.mBatches != nullptr &&
                     MakeEngineFrame(mParams, mDestination.GetWidth(), mDestination.GetHeight(),
                                     source ? mSource.GetWidth() : 0, source ? mSource.GetHeight() : 0, frame);
  ParticleLists lists;
  const bool shared = shareParticles && drawn && CandidateCount(mParams, frame) <= double(kMostSharedParticles);
  if (shared) {
    lists.resize(size_t(WalkedBatches(mParams, frame)));
    GenericXYProcess making(host, &mSource, &mDestination, true, groups);
    DivadevoDorezidOZListPass pass(host, mSource, mDestination, mParams, lists);
    // Leaves before drawing, so half-filled lists are not drawn from.
    if (making.Process(pass, kModeRowBlocks) || pass.Stopped()) return true;
  }
  // With the particles made, more bands than workers even out the drawing.
  GenericXYProcess process(host, &mSource, &mDestination, !shared, groups);
  // The pass needs the group count, so the process has to be built first.
  DivadevoDorezidOZPass pass(host, mSource, mDestination, mParams, process.GetGroupCount());
  if (shared) pass.UseLists(&lists);
  const bool stopped = process.Process(pass, kModeRowBlocks);
  return stopped || pass.Stopped();
}

}  // namespace KRVDivadevoDorezidOZFilterNS
