#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "host/HostDependent.h"

class BaseKeyFrame;
class ChannelProcessMap;

// Which blur softens a matte: one triangle blur widened by 1.35, or two widened by 0.95;
// every other value selects the spread blur at that quality.
using BlurQuality = int32_t;
inline constexpr BlurQuality kBlurQualityTriangleOnce = 5;
inline constexpr BlurQuality kBlurQualityTriangleTwice = 6;

// The key-frame bindings of an alpha process; only type 0 is built by any filter.
enum AlphaProcessFilterType : int32_t { kAlphaProcessShadow = 0 };

// Key-frame parameter identifiers read by type 0.
namespace AlphaProcessParams {
inline constexpr uint32_t kBlurQuality = 2052;
inline constexpr uint32_t kOpacity = 228;
inline constexpr uint32_t kApplyMode = 2053;
inline constexpr uint32_t kBlurHorizontal = 395;
inline constexpr uint32_t kBlurVertical = 396;
inline constexpr uint32_t kPostBlur = 400;
inline constexpr uint32_t kLevelsLow = 397;
inline constexpr uint32_t kLevelsHigh = 398;
inline constexpr uint32_t kGamma = 399;
}  // namespace AlphaProcessParams

// An image's alpha made into a soft, grown or shrunk matte through process maps: blurred,
// passed through levels and gamma, combined with the pass's input, optionally blurred again,
// and written into the destination's alpha over the area of interest. The maps cover the
// rows and columns the source and destination share.
class AlphaProcess : public HostDependent {
 public:
  // From a key frame (type 0: single pass, one iteration).
  AlphaProcess(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
               ShortRect& area, AlphaProcessFilterType type);
  // The pixel chooser's choke or spread of a weight map by amount.
  AlphaProcess(Host* host, const PixWorld& image, ChannelProcessMap* sourceMap, float amount, BlurQuality quality,
               bool levelsOverride, float lowPercent, float highPercent);
  ~AlphaProcess() override;

  // The key-frame process: 1 when it stopped early (abort, or the choke's copy of the source
  // could not be had: then the host's memory alert is posted and nothing is written), 0 when
  // it wrote the destination.
  int Render();
  // The key-frame process on a map of the source's alpha that the caller made (the rows and
  // columns the source and destination share), its result left in the map and nothing
  // written to the destination: the caller lays it into the image as it needs. One
  // iteration, no choke. One tent pass with no apply step blurs the map in place; other
  // settings take a copy of it as the pass's input. Returns the aborted flag.
  bool RenderOnMap(ChannelProcessMap& map);
  // One iteration from the constructor's map into destination; returns the aborted flag.
  bool RenderMapToMap(ChannelProcessMap* destination);

  void SetIterations(int count) { mIterations = count; }
  // Grows (positive) or shrinks the source's alpha by ChokeAlphaRect with amount / 65536
  // over the area of interest before the first pass (16.16; 0 leaves it).
  void SetChokeAmount(int32_t amount) { mChokeAmount = amount; }
  int32_t ChokeAmount() const { return mChokeAmount; }

  // Gives copy storage of like's size; false when memory cannot be had (replaceable for
  // tests).
  using ChokeCopyAllocator = bool (*)(PixWorld& copy, const PixWorld& like);
  static ChokeCopyAllocator sChokeCopyAllocator;
  float LevelsLow(int pass) const { return mLevelsLow[pass & 1]; }
  float LevelsHigh(int pass) const { return mLevelsHigh[pass & 1]; }
  float Gamma(int pass) const { return mGamma[pass & 1]; }
  float HorizontalRadius() const { return mHorizontalRadius; }
  float VerticalRadius() const { return mVerticalRadius; }
  float PostBlurRadius() const { return mPostBlur; }
  BlurQuality Quality() const { return mQuality; }
  int ApplyMode(int pass) const { return mApplyMode[pass & 1]; }
  float Opacity(int pass) const { return mOpacity[pass & 1]; }
  const ShortRect& PassArea(int pass) const { return mPassArea[pass & 1]; }
  const ShortRect& AreaOfInterest() const { return mAreaOfInterest; }

 private:
  void RenderIteration(ChannelProcessMap& in, ChannelProcessMap& out);
  void RenderProcessPass(ChannelProcessMap& in, ChannelProcessMap& out, int pass);
  void RenderPostBlur(ChannelProcessMap& in, ChannelProcessMap& out);
  // The blur of the quality from in into out with the radii; sets the aborted flag.
  void Blur(ChannelProcessMap& in, ChannelProcessMap& out, float horizontal, float vertical, const ShortRect& area);
  bool Stopped();

  int mApplyMode[2] = {0, 0};
  float mOpacity[2] = {0, 0};
  const PixWorld* mSource;
  const PixWorld* mDestination;
  int mIterations = 1;
  float mLevelsLow[2] = {0, 0}, mLevelsHigh[2] = {255, 255}, mGamma[2] = {1, 1};
  float mPassRadius[2] = {0, 0};
  ShortRect mPassArea[2]{};
  ShortRect mAreaOfInterest{};
  BlurQuality mQuality = 0;
  bool mTwoPass = false;
  bool mAborted = false;
  int32_t mChokeAmount = 0;  // 16.16
  float mSpread = 0;
  int32_t mSpreadLow = 0, mSpreadHigh = 127;
  float mHorizontalRadius = 0, mVerticalRadius = 0;
  float mPostBlur = 0;
  AlphaProcessFilterType mType = kAlphaProcessShadow;
  ChannelProcessMap* mSourceMap = nullptr;  // not owned
};
