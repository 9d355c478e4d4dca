// A source of emitter positions at a time: the mask paths of the layer, or any other source a
// filter adds. Every answer but the positions has a default.
#pragma once

#include <vector>

#include "platform/math/Geometry.h"

struct Layer3DTransforms;

class IPositionProvider {
 public:
  virtual ~IPositionProvider() = default;
  // Appends the positions at `seconds` to the list, which it does not clear.
  virtual void GetPositionsAtTime(std::vector<Vector3>& positions, float seconds) = 0;
  virtual int GetNumberOfEntities() { return 1; }
  virtual bool UsesProportionalScale() { return false; }
  virtual bool CanProvideScaleInfo() { return false; }
  virtual bool CanProvideRotationInfo() { return false; }
  virtual void GetFullTransformInfoAtTime(Layer3DTransforms*, float) {}
  virtual bool CanProvideIntensityInfo() { return false; }
  virtual void GetIntensityInfoAtTime(std::vector<float>&, float) {}
};
