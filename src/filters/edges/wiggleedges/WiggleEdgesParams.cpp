/*
 * Starts the record's four colour values at {1, 0, 0, 0}; the other members keep their in-class
 * defaults until the filter or renderer sets them.
 */
#include "filters/edges/wiggleedges/WiggleEdgesParams.h"

namespace WiggleEdgesFilterNS {

WiggleEdgesParams::WiggleEdgesParams(Host* host, const PixWorld& image)
    : BaseGenericXYParams(host, &image),
      mCenterColor{{1.0f, 0.0f, 0.0f, 0.0f}},
      mOuterColor{{1.0f, 0.0f, 0.0f, 0.0f}},
      mCenterLevels{{1.0f, 0.0f, 0.0f, 0.0f}},
      mOuterLevels{{1.0f, 0.0f, 0.0f, 0.0f}} {}

WiggleEdgesParams::~WiggleEdgesParams() = default;

}  // namespace WiggleEdgesFilterNS
