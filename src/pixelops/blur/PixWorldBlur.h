#pragma once

#include <functional>

#include "image/PixWorld.h"
#include "pixelops/blur/BlurPixelStages.h"
#include "pixelops/blur/BlurShape.h"

class Host;

// Where a blur tells its progress while it runs on the calling thread. The shell's progress
// reporter implements it; it throws the interruption code when the user stops the render.
class PassProgress {
 public:
  virtual ~PassProgress() = default;
  virtual void progress(long done, long total, double from, double to) = 0;
};

// Whether the source has transparency: decided from the source, or told by the caller.
enum SourceAlpha { kSourceAlphaDecide = 0, kSourceAlphaTransparent = 1, kSourceAlphaOpaque = 2 };

// Separable blurs with a fractional radius over premultiplied alpha. The horizontal pass
// writes its result transposed into an intermediate image; the vertical pass is the same row
// pass over the intermediate and lands upright in the destination. Destinations taller than
// 19 rows run on the job queue when the host offers one: both passes fused over tiles of the
// image when source and destination have one size, else each pass as groups of rows. Either
// way a line's sums restart at fixed segments, so the pixels do not depend on the route.
class PixWorldBlur {
 public:
  static constexpr float kMinRadius = 0.05f;  // below it a pass is a transposed copy
  static constexpr int kMinRowsForJobs = 20;

  // Throws -108 when the intermediate image cannot be allocated.
  PixWorldBlur(PassProgress& progress, const PixWorld& destination, const PixWorld& source, Host* host,
               SourceAlpha sourceAlpha);
  virtual ~PixWorldBlur();
  PixWorldBlur(const PixWorldBlur&) = delete;
  PixWorldBlur& operator=(const PixWorldBlur&) = delete;

  // Blurs the source into the destination; without blurAlpha the destination keeps the
  // source's alpha. forceFloat makes the integer builds take the float passes.
  virtual void blur(float horizontal, float vertical, bool blurAlpha, bool forceFloat);
  // Both passes fused over tiles with the stages around them (the original, the destination's
  // size, is what they finish against); alpha is blurred unless the stages keep it. False,
  // touching nothing, where the blur does not run fused (see CanFuse) or the original does
  // not fit: the caller then takes the separate steps.
  bool blurWithStages(float horizontal, float vertical, const BlurPasses::BlurPixelStages& stages,
                      const PixWorld* original);
  bool canBlurWithStages(float horizontal, float vertical, const BlurPasses::BlurPixelStages& stages,
                         const PixWorld* original) const;
  // One pass over a group of source rows first .. end-1, written transposed.
  virtual void blurPassMP(const PixWorld& destination, const PixWorld& source, float radius, long first,
                          long end) = 0;
  virtual bool MPIsImplemented() const { return false; }

  // One whole pass: as jobs when the blur uses them, else on the calling thread.
  void blurPass(const PixWorld& destination, const PixWorld& source, float radius);

  bool UsesJobs() const { return mUseJobs; }
  SourceAlpha GetSourceAlpha() const { return mSourceAlpha; }
  const PixWorld& Intermediate() const { return mIntermediate; }

 protected:
  enum class PassKind { kFloat, kInt, kIntOpaque };
  // Which pass the build takes for a radius: the integer builds use their integer passes
  // up to a radius limit (1800 in jobs, 1000 on the calling thread) unless forced to float.
  PassKind ChoosePass(float radius, bool inJob) const;
  // The pass of the subclass's shape over rows first .. end-1; progress may be null.
  virtual void RunPass(PassKind kind, const PixWorld& destination, const PixWorld& source, float radius,
                       long first, long end, bool reportProgress) = 0;
  // Both passes in one over tiles on the job queue (see CanFuse).
  bool CanFuse(float horizontal, float vertical) const;
  // The stages with the original's view set; false where they cannot run.
  bool ResolveStages(float horizontal, float vertical, const BlurPasses::BlurPixelStages& stages,
                     const PixWorld* original, BlurPasses::BlurPixelStages& resolved) const;
  virtual void RunFusedPasses(PassKind kind, float horizontal, float vertical,
                              const BlurPasses::BlurPixelStages* stages) = 0;

  PixWorld mSource;
  PixWorld mDestination;
  PixWorld mIntermediate;
  PassProgress& mProgress;
  bool mForceFloat = false;
  Host* mHost;
  bool mUseJobs = false;
  SourceAlpha mSourceAlpha;
};

// The passes of one tap profile; the box and triangle blurs are its two instances.
template <BlurShape kShape>
class PixWorldShapedBlur : public PixWorldBlur {
 public:
  using PixWorldBlur::PixWorldBlur;
  void blurPassMP(const PixWorld& destination, const PixWorld& source, float radius, long first,
                  long end) override;
  void blurPassFloat(const PixWorld& destination, const PixWorld& source, float radius, long first, long end);
  // The integer builds' passes (the float build has none and runs its float pass instead).
  void blurPassInt(const PixWorld& destination, const PixWorld& source, float radius, long first, long end);
  void blurPassIntOpaque(const PixWorld& destination, const PixWorld& source, float radius, long first,
                         long end);

 protected:
  void RunPass(PassKind kind, const PixWorld& destination, const PixWorld& source, float radius, long first,
               long end, bool reportProgress) override;
  void RunFusedPasses(PassKind kind, float horizontal, float vertical,
                      const BlurPasses::BlurPixelStages* stages) override;
};

extern template class PixWorldShapedBlur<BlurShape::kBox>;
extern template class PixWorldShapedBlur<BlurShape::kTriangle>;

class PixWorldBoxBlur : public PixWorldShapedBlur<BlurShape::kBox> {
 public:
  using PixWorldShapedBlur::PixWorldShapedBlur;
};

class PixWorldTriangleBlur : public PixWorldShapedBlur<BlurShape::kTriangle> {
 public:
  using PixWorldShapedBlur::PixWorldShapedBlur;
  bool MPIsImplemented() const override { return true; }
};

// The two stages of a plan whose green and blue are not wanted (see
// BlurPasses::BlurPixelStages::greenBlueUnused), through an image of alpha and red alone, half
// the bytes of whole pixels: both passes of each stage fused over tiles on the job queue, the
// first stage with the loads of `load`, the second with the finish of `finish` against the
// original. The float build only. False, touching nothing, where the stages cannot run so.
// `between` is asked after the first stage; when it answers true, dest gets the first stage
// as whole pixels (green and blue 0, as the two lanes leave them), `stopped` is set and the
// second stage does not run.
struct TwoStages {
  BlurShape shape[2] = {BlurShape::kTriangle, BlurShape::kTriangle};
  float horizontal[2] = {}, vertical[2] = {};
};
bool BlurStagesThroughAlphaRed(Host* host, const TwoStages& stages, const PixWorld& source, const PixWorld& dest,
                               const BlurPasses::BlurPixelStages& load, const BlurPasses::BlurPixelStages& finish,
                               const PixWorld* original, const std::function<bool()>& between, bool& stopped);
