#include "filters/particle/drizzle/DrizzleRenderer.h"

#include "filters/particle/drizzle/DrizzleDistortPass.h"
#include "filters/particle/drizzle/DrizzleMapPass.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "pixelops/floatmap/Float32Map.h"

namespace DrizzleFilterNS {

DrizzleRenderer::DrizzleRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                 const PixWorld& destination, const DrizzleParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {}

bool DrizzleRenderer::Render() {
  Host* host = GetHost();
  const int rows = mSource.GetBaseAddress() != nullptr ? int(mSource.GetHeight()) : 0;
  const int columns = mSource.GetBaseAddress() != nullptr ? int(mSource.GetWidth()) : 0;
  if (rows <= 0 || columns <= 0 || mDestination.GetBaseAddress() == nullptr) return false;
  Float32Map map(host, rows, columns, 0, 0, false, false);
  {
    GenericXYProcess process(host, &mSource, &mDestination, true, 0);
    DrizzleMapPass pass(host, mSource, mDestination, mParams, map);
    if (process.Process(pass, kModeRowBlocks) || pass.Stopped()) return true;
  }
  if (host != nullptr && host->ProgressReport(0, 0, true)) return true;
  GenericXYProcess process(host, &mSource, &mDestination, false, 0);
  DrizzleDistortPass pass(host, mSource, mDestination, mParams, process.GetGroupCount(), map, GetKeyFrame());
  return process.Process(pass, kModeRows);
}

}  // namespace DrizzleFilterNS
