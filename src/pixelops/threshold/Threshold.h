#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "pixelops/threshold/ThresholdRamp.h"

class Host;

// What the threshold measures of each pixel and where the result goes.
enum ThresholdMode : int32_t {
  kThresholdLuminance = 0,  // (77 R + 150 G + 29 B) / 256, written to R = G = B
  kThresholdAverage = 1,
  kThresholdSaturation = 2,  // HLS saturation
  kThresholdRed = 3,
  kThresholdGreen = 4,
  kThresholdBlue = 5,
  kThresholdEachChannel = 6,  // R, G and B with their own levels
  kThresholdAlphaWhite = 7,   // alpha thresholded, colour white
  kThresholdAlphaKeepColour = 8,
};

// Filled by the caller; levels and softness on 0 .. 1.
struct ThresholdParams {
  int32_t mMode = kThresholdLuminance;
  float mLevel = 0.5f;
  float mRedLevel = 0.5f, mGreenLevel = 0.5f, mBlueLevel = 0.5f;
  float mSoftness = 0.0f;
  uint8_t mConstrain = 0;
  uint8_t mInvert = 0;
  uint8_t mInvertRed = 0, mInvertGreen = 0, mInvertBlue = 0;
};

// One row of the threshold: the ramps are made once; the integer builds look each measure
// up in a table of every channel value. Rows past either image are skipped.
class ThresholdPass : public BaseGenericXYPass {
 public:
  enum Ramp { kSingle = 0, kRedRamp = 1, kGreenRamp = 2, kBlueRamp = 3 };

  ThresholdPass(Host* host, const PixWorld& source, const PixWorld& destination, ThresholdParams& params,
                int unused = 0);
  ~ThresholdPass() override;

  void RenderLine(uint32_t line, int32_t group) override;
  // Each row, once thresholded, mixed back toward the source row as MixPixMapsAlphaAware
  // mixes by amount (0 .. 256, 256 the source): the two passes in one. Source and destination
  // must then be different images.
  void MixBackToward(float amount);

  const ThresholdRamp& GetRamp(Ramp which) const { return mRamps[which]; }

 private:
  using Channel = BuildTraits::Channel;

  // One ramp held by value in the row loops: output stores cannot alias it, so nothing is
  // reloaded per pixel.
  struct RampLevel {
#if defined(KRV_BUILD_FLOAT)
    ThresholdRamp ramp;
    bool invert;
    Channel operator()(float measure) const { return ramp.Apply(measure, invert); }
#else
    const Channel* table;
    // Out-of-range stored values (16-bit words above full) read the table's end.
    Channel operator()(float measure) const {
      return table[size_t(std::clamp(long(measure), 0L, long(kBuildWhiteLevel)))];
    }
#endif
  };
  RampLevel LevelOf(Ramp which) const;
  void ThresholdRow(const Pix* in, Pix* out, long width) const;
#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)
  void EachChannelRow(const Pix* in, Pix* out, long width) const;
#endif

  ThresholdParams* mParams;
  ThresholdRamp mRamps[4];
  bool mInverts[4];
  bool mMixBack = false;
  float mMixWeight = 1.0f;  // the thresholded row's share when mixing back
#if !defined(KRV_BUILD_FLOAT)
  std::vector<Channel> mTables[4];  // empty unless the mode reads them
#endif
};

class Threshold {
 public:
  virtual ~Threshold();
  // Thresholds source into destination (they may be one image), row by row on the queue.
  static void Render(Host* host, const PixWorld& source, const PixWorld& destination, ThresholdParams& params);
  // Render followed by MixPixMapsAlphaAware(source, destination, amount), in one pass over
  // two different images.
  static void RenderMixedBack(Host* host, const PixWorld& source, const PixWorld& destination,
                              ThresholdParams& params, float amount);
};
