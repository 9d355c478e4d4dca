// Up to three lights of the 3D layer path read from a key frame, and the lights in use
// packed to the front and counted.
#pragma once

#include "lighting/LightDataBlocks.h"
#include "platform/math/Geometry.h"

class BaseKeyFrame;
class Host;

// The host's render quality (Host::GetQuality): 2 high, anything else draft.
using RenderQuality = int;
inline constexpr RenderQuality kRenderQualityHigh = 2;

// The identifiers of lights 1, 2 and 3 for one setting.
struct LightParamIDs {
  uint32_t mLight[3];
};

inline constexpr LightParamIDs kLightXID{{457, 471, 485}};
inline constexpr LightParamIDs kLightYID{{458, 472, 486}};
inline constexpr LightParamIDs kLightHeightID{{459, 473, 487}};
inline constexpr LightParamIDs kAimXID{{460, 474, 488}};
inline constexpr LightParamIDs kAimYID{{461, 475, 489}};
inline constexpr LightParamIDs kConeAngleID{{463, 477, 491}};
inline constexpr LightParamIDs kIntensityID{{464, 478, 492}};
inline constexpr LightParamIDs kSpecularAmountID{{465, 479, 493}};
inline constexpr LightParamIDs kLightColourID{{466, 480, 494}};
inline constexpr LightParamIDs kFalloffBiasID{{467, 481, 495}};
inline constexpr LightParamIDs kFalloffWidthID{{468, 482, 496}};
inline constexpr LightParamIDs kAmbientCutID{{455, 469, 483}};
inline constexpr LightParamIDs kLightMixID{{456, 470, 484}};
inline constexpr LightParamIDs kSpecularExponentID{{547, 548, 549}};
inline constexpr LightParamIDs kLightApplyModeID{{2078, 2079, 2080}};
inline constexpr LightParamIDs kLightTypeID{{2084, 2085, 2086}};
inline constexpr LightParamIDs kAimOnLayerID{{2087, 2088, 2089}};
inline constexpr LightParamIDs kLightSwitchID{{2091, 2092, 2093}};
inline constexpr LightParamIDs kStripDirectionID{{707, 708, 709}};
inline constexpr LightParamIDs kStripWidthID{{710, 711, 712}};
inline constexpr LightParamIDs k3DLightCoordinates{{0x7D70800, 0x7D70801, 0x7D70802}};
inline constexpr LightParamIDs k3DLightDistance{{0x7D70001, 0x7D70004, 0x7D70007}};
inline constexpr LightParamIDs k3DLightDirection{{0x7D70002, 0x7D70005, 0x7D70008}};
inline constexpr LightParamIDs k3DLightElevation{{0x7D70003, 0x7D70006, 0x7D70009}};
inline constexpr uint32_t kLightAmbientID = 53;  // light 1's; the others keep 100
inline constexpr uint32_t kEyeXID = 40;
inline constexpr uint32_t kEyeYID = 41;
inline constexpr uint32_t kEyeDistanceID = 42;
inline constexpr uint32_t kBestLightQualityID = 2070;

// Fills the three slots of each array from the key frame, positions in pixels of bounds.
// Values from outside data that are not finite once scaled leave their light unused
// (intensity and specular 0) with those fields 0; a light-1 ambient that is not finite reads 100.
void RetrieveLightSettings(const ShortRect& bounds, BaseKeyFrame& keyFrame, SpotLightDataBlock* spot,
                           LightApplyDataBlock* apply, FindEdgesDataBlock* edge, RenderQuality quality,
                           Host* host);

// Packs the slots in use to the front, clears the rest and returns how many lights to build.
// With none in use and an ambient below 100 one light is kept for the ambient's sake. Entry k
// of sourceIndex (when given) receives the slot the light at position k came from.
int RemoveUnusedLights(SpotLightDataBlock* spot, LightApplyDataBlock* apply, FindEdgesDataBlock* edge,
                       int* sourceIndex = nullptr);
