/*
 * Turns the masks on the layer into points for a given time. The constructor reads the mask shapes
 * through the shell and walks their outlines into a path set, which the later methods only query.
 * GetPositionsAtTime reads direction and phase, then passes them to the separate or the combined
 * walker; each folds the phase, asks the path set for a point and subtracts a reference point.
 * Scale and depth lift come last. GetNumberOfEntities may change the path choice that the position
 * methods read, so its place in the order of calls matters.
 */
#include "filters/stylize/gluegun/AEMaskPositionProvider.h"

#include <cstring>
#include <limits>

#include "draw/CPathGroup.h"
#include "draw/DrawStop.h"
#include "host/Host.h"
#include "params/KeyFrame.h"
#include "shell/FilterShell.h"

namespace {

// The time the shell's mask readers take as the current time of the host call.
constexpr float kCurrentHostTime = -std::numeric_limits<float>::max();
// The depth lift's share, in percent, as the key frame holds it.
constexpr uint32_t kDepthShareID = 0x9A0001;
// The layer width assumed without a host.
constexpr float kLayerWidthWithoutHost = 720.0f;

// The suite's own callers, whose positions keep their path coordinates.
constexpr const char* kPathCoordinateCallers[] = {"KRV Vuzo Zez", "KRV Vo. Zizevid", "KRV Vara", "KRV Glass",
                                                  "KRV Diza Rivira"};

}  // namespace

AEMaskPositionProvider::AEMaskPositionProvider(FilterShell* shell, int positionParamID, int singlePhaseParamID,
                                               ChooseMaskPath choose, int singlePathParamID, int directionParamID,
                                               OffsetFromStart offset, float scale, int depthParamID)
    : mPositionParamID(positionParamID),
      mSinglePhaseParamID(singlePhaseParamID),
      mDepthParamID(depthParamID),
      mDirectionParamID(directionParamID),
      mSinglePathParamID(singlePathParamID),
      mShell(shell),
      mChooseMaskPath(choose),
      mOffsetFromStart(offset),
      mScale(scale) {
  // Without a shell this stays null and the path set is built from null, so mPaths still points to
  // an object. The other methods dereference it without a test.
  CPathGroup* group = nullptr;
  if (mShell != nullptr) {
    if (mChooseMaskPath == kChooseSinglePath) {
      mShell->GetSingleAEPath(kCurrentHostTime, true, static_cast<unsigned>(mSinglePathParamID), &group);
    } else {
      mShell->GetMultipleAEPaths(kCurrentHostTime, true, &group);
    }
  }
  // The provider owns the group from here on and frees it with itself.
  mPathGroup.reset(group);
  {
    // Dashing and stroking a mask of many vertices far beyond the layer takes long: the walk
    // answers the host's stop, and an outline cut short is dropped for none.
    drawstop::Scope stop(mShell != nullptr ? mShell->GetHost() : nullptr);
    mPaths = std::make_unique<maskpath::PathSet>(mPathGroup.get());
    // Has to be read before the brace below ends the scope object.
    mStopped = stop.Stopped();
  }
  // An empty set rather than a null pointer, because the methods use mPaths unchecked. mPathGroup
  // is kept, so GetNumberOfEntities still counts the masks after a stop; test Stopped() first.
  if (mStopped) mPaths = std::make_unique<maskpath::PathSet>(nullptr);
}

AEMaskPositionProvider::~AEMaskPositionProvider() = default;

int AEMaskPositionProvider::GetNumberOfEntities() {
  const int n = mPathGroup != nullptr ? mPathGroup->GetPathCount() : 0;
  // In practice this holds only for a single-path choice that found nothing: 0 <= 2 - 2. The
  // choice then becomes the joined one and the count is 0. With three masks, the separate choice
  // returns 3 and the joined choice returns 1.
  if (n <= static_cast<int>(mChooseMaskPath) - 2) {
    mChooseMaskPath = kAllPathsCombined;
    return n < 1 ? n : 1;
  }
  if (mChooseMaskPath == kAllPathsSeparate) return n;
  return n < 1 ? n : 1;
}

void AEMaskPositionProvider::GetSeparateAEPathLengths(std::vector<float>& lengths) const {
  // Appends, so whatever the caller's vector already holds stays in front.
  lengths.insert(lengths.end(), mPaths->PathLengths().begin(), mPaths->PathLengths().end());
}

float AEMaskPositionProvider::GetTotalCombinedAEPathLength() const { return static_cast<float>(mPaths->TotalLength()); }

bool AEMaskPositionProvider::KeepsPathCoordinates() const {
  const char* name = mShell != nullptr ? mShell->GetFilterName() : nullptr;
  // A caller without a name counts as one from outside the suite and gets the reference
  // subtracted.
  if (name == nullptr) return false;
  for (const char* caller : kPathCoordinateCallers) {
    if (std::strcmp(name, caller) == 0) return true;
  }
  return false;
}

// An empty result means that nothing is subtracted. The layer centre is half the host's two
// extents; the other choices look up the start or the end of the path itself.
std::optional<Vector3> AEMaskPositionProvider::Reference(int32_t k, int32_t direction) const {
  if (KeepsPathCoordinates()) return std::nullopt;
  float phase = 0.0f;
  switch (mOffsetFromStart) {
    case kOffsetFromLayerCenter: {
      Host* host = mShell != nullptr ? mShell->GetHost() : nullptr;
      if (host == nullptr) return std::nullopt;
      return Vector3{host->GetAspectX() * 0.5f, host->GetAspectY() * 0.5f, 0.0f};
    }
    case kOffsetFromPathStart:
    case kOffsetFromPathStartAlt:
      break;
    case kOffsetFromPathEnd:
    case kOffsetFromPathEndAlt:
      // Phases given to the path set run from 0 at the start of a path to 100 at its end.
      phase = 100.0f;
      break;
    default:
      return std::nullopt;
  }
  return mChooseMaskPath == kAllPathsCombined ? mPaths->PointOnJoinedPaths(phase, direction)
                                              : mPaths->PointOnPath(k, phase);
}

namespace {

void Subtract(Vector3& position, const std::optional<Vector3>& reference) {
  if (!reference) return;
  position.x -= reference->x;
  position.y -= reference->y;
  position.z -= reference->z;
}

}  // namespace

void AEMaskPositionProvider::GetParticlePositionFromNoneCombinedAEPath(float p, const std::vector<float>* maskPhases,
                                                                       int32_t direction,
                                                                       std::vector<Vector3>& positions) const {
  // The shared phase is folded once, outside the loop; phases per mask are folded one by one
  // below.
  const float single = maskpath::FoldSinglePhase(p, direction);
  for (int32_t k = 0; k < mPaths->Count(); ++k) {
    float phase = single;
    if (maskPhases != nullptr) {
      // A mask beyond the end of the expansion list takes phase 0.
      const float own = static_cast<size_t>(k) < maskPhases->size() ? (*maskPhases)[size_t(k)] : 0.0f;
      phase = maskpath::FoldMaskPhase(own, direction);
    }
    std::optional<Vector3> position = mPaths->PointOnPath(k, phase);
    // A path that yields no point is skipped, so the output can be shorter than the path count and
    // its index need not equal k.
    if (!position) continue;
    Subtract(*position, Reference(k, direction));
    positions.push_back(*position);
  }
}

void AEMaskPositionProvider::GetParticlePositionFromCombinedAEPath(float p, int32_t direction,
                                                                   std::vector<Vector3>& positions) const {
  std::optional<Vector3> position = mPaths->PointOnJoinedPaths(maskpath::FoldCombinedPhase(p), direction);
  if (!position) return;
  Subtract(*position, Reference(0, direction));
  positions.push_back(*position);
}

void AEMaskPositionProvider::GetPositionsAtTime(std::vector<Vector3>& positions, float seconds) {
  if (mShell == nullptr || mPaths->Count() == 0) return;
  const int32_t direction = mDirectionParamID > 0 ? static_cast<int32_t>(mShell->GetOption(mDirectionParamID)) : 0;
  const bool bothWays = maskpath::RunsBothWays(direction);
  // Entries already in the vector belong to the caller; only those from this index on are scaled
  // and lifted.
  const size_t first = positions.size();

  // Expansions drive the masks only when the paths are separate, a switch ID was given and that
  // switch is off. Otherwise one angle drives them all.
  const bool perMask = mChooseMaskPath == kAllPathsSeparate && mSinglePhaseParamID > 0 &&
                       !mShell->GetBoolParam(static_cast<uint32_t>(mSinglePhaseParamID));
  if (perMask) {
    mMaskExpansions.clear();
    if (mShell->MaskHandle(mMaskExpansions, seconds) != 0) {
      mMaskExpansions.clear();
      return;
    }
    // An expansion of 50 becomes 0.5 for a one-way direction and 1.0 for a direction that runs
    // both ways.
    const float share = bothWays ? 0.02f : 0.01f;
    for (float& e : mMaskExpansions) e *= share;
    GetParticlePositionFromNoneCombinedAEPath(0.0f, &mMaskExpansions, direction, positions);
  } else {
    const float angle = mPositionParamID >= 1 ? mShell->GetParamAngleAtTime(uint32_t(mPositionParamID), seconds) : 0.0f;
    // The joined paths take the angle over 360 for each direction, as the direction is handed on
    // to the walk. Separate paths running both ways divide by 180 instead: 90 degrees gives 0.5,
    // not 0.25.
    if (mChooseMaskPath == kAllPathsCombined) {
      GetParticlePositionFromCombinedAEPath(angle / 360.0f, direction, positions);
    } else {
      GetParticlePositionFromNoneCombinedAEPath(angle / (bothWays ? 180.0f : 360.0f), nullptr, direction, positions);
    }
  }
  mMaskExpansions.clear();

  // The lift is layer width times depth parameter times share. A width of 720, a depth of 0.5 and
  // a share of 50 percent give 720 * 0.5 * 0.5 = 180. Without a key frame the share is 0, and so
  // is the lift.
  float lift = 0.0f;
  if (mDepthParamID > 0) {
    Host* host = mShell->GetHost();
    const float width = host != nullptr ? host->GetAspectX() : kLayerWidthWithoutHost;
    KeyFrame* keyFrame = mShell->GetKeyFrame();
    const float share = keyFrame != nullptr ? keyFrame->GetParamValue(kDepthShareID).Float() * 0.01f : 0.0f;
    lift = width * mShell->GetParamAtTime(uint32_t(mDepthParamID), seconds) * share;
  }
  // The lift is added after scaling, so mScale does not affect it.
  for (size_t i = first; i < positions.size(); ++i) {
    positions[i].x *= mScale;
    positions[i].y *= mScale;
    positions[i].z = positions[i].z * mScale + lift;
  }
}
