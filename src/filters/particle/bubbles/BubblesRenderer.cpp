/*
 * Splits the destination into row blocks and runs one BubblesPass over them, reporting whether the
 * host stopped it.
 */
#include "filters/particle/bubbles/BubblesRenderer.h"

#include "filters/particle/bubbles/BubblesPass.h"
#include "image/render/GenericXYProcess.h"

namespace BubblesFilterNS {

BubblesRenderer::BubblesRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                 const PixWorld& destination, BubblesParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {}

BubblesRenderer::~BubblesRenderer() = default;

bool BubblesRenderer::Render() {
  Host* host = GetHost();
  GenericXYProcess process(host, &mSource, &mDestination, true, 0);
  BubblesPass pass(host, mSource, mDestination, mParams, process.GetGroupCount(), mKeyFrame);
  const bool stopped = process.Process(pass, kModeRowBlocks);
  // A band can notice the stop itself and return early, so the pass's own flag is joined to the
  // result of Process.
  return stopped || pass.Stopped();
}

}  // namespace BubblesFilterNS
