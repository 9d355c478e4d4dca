// The records "KRV Vo. Zizevid" hands its renderer: one birth record per birth step and
// emitter (23 four-byte words, row after row in the birth table), and the shading settings.
#pragma once

#include <cstdint>

#include "lighting/KRVLight.h"

class Float32Map;

namespace MrMercuryFilterNS {

// The styleFlags bits.
inline constexpr int32_t kStyleFollowsEmitter = 0x1;
inline constexpr int32_t kStyleTurns = 0x2;
inline constexpr int32_t kStyleNoiseRadius = 0x40;
inline constexpr int32_t kStyleScalesWithResolution = 0x200;

// A word the filter never wrote: nonzero as an integer, so the row reads invalid.
inline constexpr float kUnwrittenWord = 69.0f;

struct MrMercuryBirthRecord {
  int32_t invalid;  // only the row's first record counts
  float birthCount;
  float radiusX, radiusY;
  float x, y;
  float previousX, previousY;
  float olderX, olderY;
  int32_t style;  // 1..14, from the row's first record
  float extra;
  float gravity;
  float velocity;
  float direction;  // 1/512 turns
  float influence;
  int32_t influenceMap;  // 1..5, from the row's first record
  float birthSize, deathSize;
  float resistance;
  float unused;
  int32_t styleFlags;  // from the row's first record
  float previousDirection;
};
inline constexpr int kBirthRecordWords = 23;
static_assert(sizeof(MrMercuryBirthRecord) == kBirthRecordWords * 4, "the birth record is 23 words");

struct MrMercuryRIPInfo {
  float refraction = 0.0f;
  int32_t highQuality = 0;
  float scaleX = 1.0f, scaleY = 1.0f;
  KRVLightParams light;
  const Float32Map* chooserMap = nullptr;  // weights 0..1, owned by the filter
  bool compatibilityShading = false;
  bool clipHeight = false;
  bool modifyDisplacement = false;
  bool modifyLighting = false;
  bool baseBlobHeight = false;
  bool skipBlobs = false;
  bool viewBlobMap = false;
  float growthRate = 0.0f;
};

}  // namespace MrMercuryFilterNS
