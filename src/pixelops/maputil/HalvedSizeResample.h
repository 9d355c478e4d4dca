#pragma once

#include <cstdint>
#include <vector>

#include "image/ImageView.h"
#include "image/PixWorld.h"
#include "host/HostDependent.h"

// The integer builds' fast resize for three shapes: the same height with a width above a
// third of the source's (type 0), both sides exactly halved (type 1), the height exactly
// halved with such a width (type 2). Column weights in 1/256 are built once per resize; the
// rows then cost a few integer multiplies and a shift per channel.
class AspectResample : public HostDependent {
 public:
  enum Type { kFullHeight = 0, kHalfSize = 1, kHalfHeight = 2, kNotHandled = 3 };
  enum ColumnMode { kWidening = 2, kNarrowing = 3, kNarrowingByHalfOrMore = 4 };

  // opaque: alpha is not computed but written as full scale. The last flag is kept only.
  AspectResample(Host* host, const PixWorld& source, const PixWorld& destination, bool opaque, bool second);
  ~AspectResample() override;

  bool Applies() const { return mApplies; }
  int ResampleType() const { return mResampleType; }
  int GetColumnMode() const { return mColumnMode; }
  // Weight k (0 .. 3) and first source column of destination column x.
  int32_t Weight(int k, long x) const;
  int32_t StartColumn(long x) const { return mStartColumn[size_t(x)]; }

  // Writes every destination row: in groups on the job queue when the host has one.
  void Resample();
  void ResampleFullHeightLine(long y) const;
  void ResampleHalfHeightLine(long y) const;
  void ResampleHalfSizeLine(long y) const;

 private:
  void SetResampleType();
  void BuildTables();
  void CleanUp();
  bool Draft() const;

  ImageView mSource;
  ImageView mDestination;
  int32_t mDestWidth = 0;
  int32_t mSourceLastColumn = 0;
  bool mApplies = false;
  bool mWidening = false;
  std::vector<int32_t> mStartColumn;
  std::vector<int32_t> mWeight[4];
  int32_t mColumnMode = kWidening;
  bool mOpaque;
  bool mSecond;
  int32_t mResampleType = kNotHandled;
  bool mDraft = false;
};
