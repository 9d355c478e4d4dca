#pragma once

#include <cstdint>

#include "image/ImageView.h"
#include "image/render/SimpleMPRenderer.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/processmap/ProcessMap.h"

// Fills or filters a float map in strips on the module's job queue: the channel map from an
// image, the conversion into a process map, and a two-times pyramid set (five-tap
// sub-sampling, interleaved up-sampling, five-point spatial derivatives). The renderer spans
// the first map (A): row strips cover its rows, column strips its columns. The second map
// (B) is the other pyramid level.
//
// Pyramid layout: a level carries a margin of P (the pad) columns on its left (none in the
// short mode m = 1) and right and, for the vertical passes, P/2 (P in the short mode) rows on
// top. The two levels need not have matching sizes: every read past a map's edge repeats
// that edge, every write past a map is dropped. An operation whose maps cannot take it at
// all (no second map, the second map being the first, an empty map, a negative pad or one
// wider than the maps, a margin leaving no column to sample) renders nothing and answers
// false, as does a render the host stopped.
class Float32MapMPRenderer : public SimpleMPRenderer {
 public:
  // The strip types of RenderStrip.
  enum StripType : uint32_t {
    kUpSampleH = 0,
    kUpSampleV = 1,
    kSubSampleH = 2,
    kSubSampleV = 3,
    kSpatialDerivatives = 4,
    kChannelMap = 5,
    kConvertToProcessMap = 6,
  };

  Float32MapMPRenderer(Host* host, Float32Map& first, Float32Map* second = nullptr, int pad = 0);
  ~Float32MapMPRenderer() override;

  void RenderStrip(LongRect& strip, uint32_t type, SimpleRenderLineSequence* job) override;

  // Each stores its arguments and runs the strips (the V operations in column strips).
  // A row y >= P/2 widened into B row y - P/2.
  virtual bool RenderFilterAndUpSampleH();
  // B column x >= P/2 heightened (and doubled) into A column x - P/2.
  virtual bool RenderFilterAndUpSampleV();
  // A's rows halved in width into B.
  virtual bool RenderFilterAndSubSampleH(short mode);
  // B's columns halved in height into A, A's margins filled from B's edges.
  virtual bool RenderFilterAndSubSampleV(short mode);
  // Five-point derivatives of A across and down; A needs at least 5 columns and 3 rows, and
  // each derivative map at least A's size (and neither may be A).
  virtual bool RenderComputeSpatialDerivatives(Float32Map* horizontal, Float32Map* vertical);
  // A from the image's channel (the part both share), on the channel's own scale or, when
  // normalised, as fractions of full (MakeChannelMapNormalized's values).
  virtual bool RenderMakeChannelMap(const PixWorld& image, Float32MapChannel channel, bool normalised = false);
  // A from the image's channel thresholded: 1 where the channel value is at least the
  // threshold, else 0 (MakeChannelMapBinary's values).
  bool RenderMakeChannelMapBinary(const PixWorld& image, Float32MapChannel channel, Float32MapThreshold threshold);
  // A into the process map's cells over the part both share (integer builds: 16.16 fixed
  // point, saturated); written rows become active over the written columns.
  virtual bool RenderConvertToProcessMap(ProcessMap& map);

  virtual void ComputeSpatialDerivativesMpStrip(const LongRect& strip);
  virtual void FilterAndUpSampleH(const LongRect& strip);
  virtual void FilterAndUpSampleV(const LongRect& strip);
  virtual void FilterAndSubSampleHMpStrip(const LongRect& strip);
  virtual void FilterAndSubSampleVMpStrip(const LongRect& strip);
  virtual void MakeChannelMapMpStrip(const LongRect& strip);
  virtual void ConvertToProcessMapMpStrip(const LongRect& strip);

 private:
  bool Run(StripType type, bool byColumns);
  bool PyramidMapsUsable() const;
  // The sub-sampling's first sampled column (and row offset of the vertical pass).
  int SubSampleStart() const { return mMode == 1 ? 0 : mPad; }

  Float32Map& mFirst;
  Float32Map* mSecond;
  int mPad;
  int16_t mMode = 0;
  Float32Map* mHorizontal = nullptr;
  Float32Map* mVertical = nullptr;
  ImageView mView;  // of mSource, rows from the top
  Float32MapChannel mChannel = kFloatMapRed;
  bool mNormalised = false;
  bool mBinary = false;
  Float32MapThreshold mThreshold{};
  ProcessMap* mProcessMap = nullptr;
};

// A float map value as a process-map cell: unchanged in the float build; in the integer
// builds value × 65536 truncated, saturated at the int32 range (NaN gives 0).
MapCell ProcessMapCellFromFloat32(float value);
