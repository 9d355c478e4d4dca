// One frame of "KRV Diro Viver": what the sphere pass draws from. The filter builds it and
// sets the travel along the cycle and the chooser's use; the renderer's constructor fills the
// rest from the key frame and owns the depth buffer for the render.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/render/BaseGenericXYParams.h"
#include "pixelops/varblur/TableStorage.h"

class ChannelProcessMap;

namespace StarBurstFilterNS {

inline constexpr uint32_t kScatterGroupID = 0x7B0074;
inline constexpr uint32_t kScatterGroupEndID = 0x7B0075;
inline constexpr uint32_t kScatterLinkingID = 0x7B0076;
inline constexpr uint32_t kXScatterID = 0x7B0077;
inline constexpr uint32_t kYScatterID = 0x7B0078;
inline constexpr uint32_t kDepthScatterID = 0x7B0079;
inline constexpr uint32_t kSpeedID = 0x7B0018;
inline constexpr uint32_t kPhaseID = 0x7B007A;
inline constexpr uint32_t kGridSpacingID = 0x7B007B;
inline constexpr uint32_t kSizeID = 0x7B0019;
inline constexpr uint32_t kSourcePositionID = 0x7B007C;  // y under 0x7B007D
inline constexpr uint32_t kSourcePositionYID = 0x7B007D;
inline constexpr uint32_t kMixID = 0x7B007E;
inline constexpr uint32_t kApplyChooserID = 0x840026;
inline constexpr uint32_t kSeedID = 0x84001B;

// "Scatter Linking", zero-based.
enum ScatterLinking : uint32_t { kLinkAll = 0, kLinkXY = 1, kFullyIndependent = 2 };
// "Apply PixelChooser", zero-based.
enum ChooserUse : uint32_t { kMixWithOriginal = 0, kPostMask = 1 };

// Where the depth buffer starts: the layer's plane lies nearer.
inline constexpr int32_t kDepthStart = 127;

class StarBurstParams : public BaseGenericXYParams {
 public:
  StarBurstParams(Host* host, const PixWorld& destination);
  ~StarBurstParams() override;

  float mTravel = 0.0f;  // cycle units travelled since time 0; set by the filter
  float mXScatter = 0.0f;
  float mYScatter = 0.0f;
  float mDepthScatter = 0.0f;
  float mPhase = 0.0f;        // cycle units (65536 a turn)
  float mGridSpacing = 0.0f;  // the cell size in pixels
  float mSize = 0.0f;
  int32_t mSeed = 0;
  int32_t* mDepthBuffer = nullptr;  // destination width × height, row-major, in mStorage
  int64_t mDepthWidth = 0;
  float mSourceY = 0.0f;
  float mSourceX = 0.0f;
  const ChannelProcessMap* mChooserMap = nullptr;  // not owned; set by the filter
  bool mApplyChooser = false;                      // set by the filter
  // Line groups of the pass; 0: the job framework's count (tests choose others).
  int32_t mGroups = 0;
  // Walked cells held at once; 0: kChunkCells (tests choose fewer).
  size_t mChunkCells = 0;

  // The depth buffer and the walked cells; its block is kept for the next frame.
  TableStorage mStorage;
};

}  // namespace StarBurstFilterNS
