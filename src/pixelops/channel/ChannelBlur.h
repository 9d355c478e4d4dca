#pragma once

#include <cstdint>
#include <memory>

#include "image/queue/LineGroup.h"
#include "pixelops/blur/BlurShape.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "pixelops/channel/ChannelBuffer.h"
#include "pixelops/channel/ChannelPassPlan.h"
#include "pixelops/channel/UprightBoxBlur.h"

class Host;

// Separable blurs of one channel with a fractional radius per direction. Each pass filters
// the rows of its source and writes them as columns of its destination (source row a,
// sample i lands in destination row i, column a), so the horizontal pass fills a transposed
// work buffer and the vertical pass, again along rows, lands upright in the destination.
// With a job queue a pass runs as groups of rows on the workers; results are the same on one
// processor or many.
//
// Element types: float (every build), and in the integer builds uint8_t, uint16_t and int32_t.
// Float passes sum in double precision; integer passes in 2.30 fixed point.
template <typename T>
class ChannelBlur {
 public:
  static constexpr float kMinRadius = 0.05f;  // below it a pass is a transposing copy

  // The progress may be null; without a host the passes run on the calling thread.
  ChannelBlur(PassProgress* progress, ChannelBuffer<T>& destination, const ChannelBuffer<T>& source, Host* host);
  virtual ~ChannelBlur();
  ChannelBlur(const ChannelBlur&) = delete;
  ChannelBlur& operator=(const ChannelBlur&) = delete;

  // Horizontal pass into the work buffer, vertical pass into the destination; a radius
  // below 0.05 (or not a number) makes its pass a transposing copy. The float box blur with
  // both radii blurring takes the single upright sweep instead where it applies (the same
  // result within float rounding, without the work buffer); other float blurs with both radii
  // blurring take ChannelSweep (the passes' very samples, without the work buffer) unless rows
  // are to be told on the calling thread.
  virtual void blur(float horizontal, float vertical);
  // Rows first .. end-1 of one pass, float or integer as NeedsFloat chooses.
  virtual void blurPassMP(ChannelBuffer<T>& destination, const ChannelBuffer<T>& source, float radius, long first,
                          long end);
  // One whole pass: as jobs with a queue, else on the calling thread with the same choice.
  virtual void blurPass(ChannelBuffer<T>& destination, const ChannelBuffer<T>& source, float radius);
  virtual void blurPassFloat(ChannelBuffer<T>& destination, const ChannelBuffer<T>& source, float radius,
                             long first, long end);
  virtual void blurPassInt(ChannelBuffer<T>& destination, const ChannelBuffer<T>& source, float radius, long first,
                           long end);
  virtual bool NeedsFloat(const ChannelBuffer<T>& buffer, float radius) const = 0;

  // The work buffer (source width and height exchanged, cleared), made on first need: the
  // box sweep never needs it. Throws std::bad_alloc.
  ChannelBuffer<T>& Work();
  bool IsMultiProcessing() const { return mMultiProcessing; }
  // Source row y, column x to destination row x, column y, over the overlap.
  static void CopyTransposed(ChannelBuffer<T>& destination, const ChannelBuffer<T>& source);

 protected:
  virtual BlurShape Shape() const = 0;
  void RunPass(bool useFloat, ChannelBuffer<T>& destination, const ChannelBuffer<T>& source, float radius,
               long first, long end, bool reportProgress);

  const ChannelBuffer<T>& mSource;
  ChannelBuffer<T>& mDestination;
  std::unique_ptr<ChannelBuffer<T>> mWork;
  PassProgress* mProgress;
  Host* mHost;
  bool mMultiProcessing = false;
  UprightBox::Scratch mUprightScratch;
};

// The flat kernel: weight 1 inside, 1 - f at the outermost taps, total 2r + 1. The float
// instance limits its results to 0 .. 1; the integer instances always take the integer pass.
template <typename T>
class ChannelBoxBlur : public ChannelBlur<T> {
 public:
  using ChannelBlur<T>::ChannelBlur;
  bool NeedsFloat(const ChannelBuffer<T>& buffer, float radius) const override;

 protected:
  BlurShape Shape() const override { return BlurShape::kBox; }
};

// The tent r + 1 - |k| (unlimited results in float). The integer instances take the float
// pass for radii of 180 and more, or where maximum × r² passes 2^31; below radius 1 their
// integer pass blurs at radius 1 and moves each sample toward it by r.
template <typename T>
class ChannelTriangleBlur : public ChannelBlur<T> {
 public:
  using ChannelBlur<T>::ChannelBlur;
  static constexpr float kFloatRadius = ChannelPasses::kTriangleFloatRadius;
  bool NeedsFloat(const ChannelBuffer<T>& buffer, float radius) const override;

 protected:
  BlurShape Shape() const override { return BlurShape::kTriangle; }
};

// One pass as groups of rows on the host's job queue: min(processors, 64) groups of whole
// row blocks. Process returns when every group has ended and raises the first failure
// (517 when the render was stopped).
template <typename T>
class ChannelBlurPassProcess : public LineGroup {
 public:
  ChannelBlurPassProcess(Host* host, ChannelBlur<T>& blur, unsigned lines, ChannelBuffer<T>& destination,
                         const ChannelBuffer<T>& source, float radius);
  bool Process() override;

 private:
  ChannelBlur<T>& mBlur;
  ChannelBuffer<T>& mPassDestination;
  const ChannelBuffer<T>& mPassSource;
  float mRadius;
};

extern template class ChannelBlur<float>;
extern template class ChannelBoxBlur<float>;
extern template class ChannelTriangleBlur<float>;
extern template class ChannelBlur<uint8_t>;
extern template class ChannelBoxBlur<uint8_t>;
extern template class ChannelTriangleBlur<uint8_t>;
extern template class ChannelBlur<uint16_t>;
extern template class ChannelBoxBlur<uint16_t>;
extern template class ChannelTriangleBlur<uint16_t>;
extern template class ChannelBlur<int32_t>;
extern template class ChannelBoxBlur<int32_t>;
extern template class ChannelTriangleBlur<int32_t>;
