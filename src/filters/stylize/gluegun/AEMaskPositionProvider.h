// Positions on the masks drawn on the effect's layer: one point per mask, or one point on all
// masks joined end to end, at a place along the path that a "Position" angle gives (a full
// turn is one run along the path) or, per mask, its expansion. The mask shapes are read once,
// at construction, at the current time of the host call, and their outlines walked then: the
// positions at any other time lie on the same shapes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "filters/stylize/gluegun/MaskPathWalk.h"
#include "filters/stylize/gluegun/PositionProvider.h"

class CPathGroup;
class FilterShell;

// The zero-based item of "Choose Path".
enum ChooseMaskPath : int32_t {
  kAllPathsSeparate = 0,
  kAllPathsCombined = 1,
  kChooseSinglePath = 2,
};

// The reference point subtracted from every position, for callers outside the suite.
enum OffsetFromStart : int32_t {
  kOffsetFromLayerCenter = 0,
  kOffsetFromPathStart = 1,
  kOffsetFromPathEnd = 2,
  kOffsetFromPathEndAlt = 3,
  kOffsetFromPathStartAlt = 4,
};

class AEMaskPositionProvider : public IPositionProvider {
 public:
  // Reads the masks at the current time with the downsampling correction on: the chosen one for
  // kChooseSinglePath, all of them otherwise. A host failure is left in the shell's error
  // status, which the caller tests after construction.
  AEMaskPositionProvider(FilterShell* shell, int positionParamID, int singlePhaseParamID, ChooseMaskPath choose,
                         int singlePathParamID, int directionParamID, OffsetFromStart offset, float scale,
                         int depthParamID);
  ~AEMaskPositionProvider() override;

  // One position per mask with an outline (separate and single), or one on the joined masks.
  void GetPositionsAtTime(std::vector<Vector3>& positions, float seconds) override;
  // The masks read; a single-path choice without its mask turns into the joined choice.
  int GetNumberOfEntities() override;
  bool UsesProportionalScale() override { return mPositionParamID == 0; }

  // The length of each mask with an outline, in mask order (an open mask's outline cut at its
  // middle), in full-resolution pixels.
  void GetSeparateAEPathLengths(std::vector<float>& lengths) const;
  float GetTotalCombinedAEPathLength() const;

  ChooseMaskPath GetChooseMaskPath() const { return mChooseMaskPath; }
  const maskpath::PathSet& Paths() const { return *mPaths; }
  // Whether the host asked to stop while the outlines were walked: the provider then holds no
  // outline and the caller ends the render as stopped.
  bool Stopped() const { return mStopped; }

 private:
  // The positions at the single phase p (folded here), or at each mask's phase when given.
  void GetParticlePositionFromNoneCombinedAEPath(float p, const std::vector<float>* maskPhases, int32_t direction,
                                                 std::vector<Vector3>& positions) const;
  void GetParticlePositionFromCombinedAEPath(float p, int32_t direction, std::vector<Vector3>& positions) const;
  // The point subtracted from a position of path k (any path for the joined masks); none for
  // the suite's own callers.
  std::optional<Vector3> Reference(int32_t k, int32_t direction) const;
  bool KeepsPathCoordinates() const;

  int32_t mPositionParamID;
  int32_t mSinglePhaseParamID;
  int32_t mDepthParamID;
  int32_t mDirectionParamID;
  int32_t mSinglePathParamID;
  std::unique_ptr<CPathGroup> mPathGroup;
  std::vector<float> mMaskExpansions;
  FilterShell* mShell;
  ChooseMaskPath mChooseMaskPath;
  OffsetFromStart mOffsetFromStart;
  float mScale;
  std::unique_ptr<maskpath::PathSet> mPaths;
  bool mStopped = false;
};
