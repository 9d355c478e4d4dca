// One pose of the Advanced 3D card, as the filter fills it for a time and the renderer reads
// it: the camera distance, the card's frame in eye space, its anchor and its light.
#pragma once

#include "draw/raster/DrawTypes.h"

namespace Advanced3DFilterNS {

struct WorldInfo {
  float distance = 0.0f;         // depth of the image plane in full-resolution pixels
  float inverseDistance = 0.0f;  // 1 / distance
  FX_D_Point normal;             // third column of the rotation
  FX_D_Point axisU;              // the card's x axis, first column
  FX_D_Point axisV;              // the card's y axis, second column
  FX_D_Point centre;             // the card's reference point in eye space
  float anchor[3] = {0.0f, 0.0f, 0.0f};  // offsets of the anchor from the layer centre
  FX_D_Point light;                      // unit direction of the light
  float ambient = 0.0f;
  float diffuse = 0.0f;
  float specular = 0.0f;
  float shininess = 0.0f;  // 1 / (roughness + 0.0001)
};

// Room for the most motion-blur samples (32) and a few more.
inline constexpr int kPoseCapacity = 35;

}  // namespace Advanced3DFilterNS
