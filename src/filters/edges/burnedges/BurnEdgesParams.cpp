/*
 * Constructs the per-frame record with placeholder zone colours, which the renderer's constructor
 * later overwrites.
 */
#include "filters/edges/burnedges/BurnEdgesParams.h"

namespace BurnEdgesFilterNS {

BurnEdgesParams::BurnEdgesParams(Host* host, const PixWorld& image) : BaseGenericXYParams(host, &image) {
  for (PixFloat& c : mZoneColors) c = PixFloat{{1.0f, 0.0f, 0.0f, 0.0f}};
}

}  // namespace BurnEdgesFilterNS
