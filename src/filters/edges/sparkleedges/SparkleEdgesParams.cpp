/*
 * Passes the host and image to the base class; other fields keep their declared defaults.
 */
#include "filters/edges/sparkleedges/SparkleEdgesParams.h"

namespace SparkleEdgesFilterNS {

SparkleEdgesParams::SparkleEdgesParams(Host* host, const PixWorld& image) : BaseGenericXYParams(host, &image) {}

SparkleEdgesParams::~SparkleEdgesParams() = default;

}  // namespace SparkleEdgesFilterNS
