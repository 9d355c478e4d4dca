// The chooser's settings of one frame: the key-frame record the setup reads, written from the
// group's controls with the geometry of each region shape, the region moved by the tracker
// applied to "Point 1", and the matte layer's image.

#include "chooser/AEPixelChooserFilter.h"
#include "chooser/FrameSettingsGeometry.h"
#include "chooser/PixelChooserSetup.h"
#include "chooser/RegionParms.h"
#include "draw/CPathGroup.h"
#include "params/KeyFrame.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/ColorControl.h"
#include "shell/controls/GroupAndPathControls.h"
#include "shell/controls/PointControls.h"
#include "shell/layers/ShellLayer.h"
#include "tracker/MotionTrackData.h"
#include "tracker/MotionTrackerAE.h"

using namespace pixelchooser;
using namespace chooser_settings;

namespace {

// Entries of the record beside those the setup and the region code name.
constexpr uint32_t kApplyEntry = kApplyID;
constexpr uint32_t kShowShapeWidgetEntry = kShowShapeWidgetID;

void PutFloat(KeyFrame& kf, uint32_t id, float v) { kf.SetParamValue(id, ParameterValue::FromFloat(v)); }
void PutInt(KeyFrame& kf, uint32_t id, int32_t v) { kf.SetParamValue(id, ParameterValue::FromInt(v)); }

// The group's controls by role, each with the value a missing control stands for.
class RoleReader {
 public:
  explicit RoleReader(AEPixelChooserFilter& filter) : mFilter(filter) {}
  // A result of -1 means the filter has no control for the role, and the helpers below test for it
  // before touching a control.
  long Control(PCRole role) const { return long(mFilter.GetRoleControl(role)); }
  AEControl* Of(PCRole role) const {
    const long control = Control(role);
    return control == -1 ? nullptr : mFilter.GetControl(control);
  }
  float Value(PCRole role, float missing) const {
    AEControl* c = Of(role);
    return c != nullptr ? c->GetFloatValue() : missing;
  }
  // Horizontal and vertical fractions of the layer.
  FramePoint Point(PCRole role, FramePoint missing) const {
    auto* point = dynamic_cast<AEPointControl*>(Of(role));
    return point != nullptr ? FramePoint{point->GetFloatX(), point->GetFloatY()} : missing;
  }
  // Popups and checkboxes write nothing without a control.
  void Option(KeyFrame& kf, uint32_t id, PCRole role) const {
    if (Control(role) != -1) mFilter.SetKeyFrameOption(&kf, id, Control(role));
  }
  void Checkbox(KeyFrame& kf, uint32_t id, PCRole role) const {
    if (Control(role) != -1) mFilter.SetKeyFrameCheckbox(&kf, id, Control(role));
  }
  AEPathControl* Mask() const { return dynamic_cast<AEPathControl*>(Of(kRoleMask)); }

 private:
  AEPixelChooserFilter& mFilter;
};

// The frame's inputs with their stand-ins for missing controls.
FrameInputs ReadInputs(const RoleReader& roles) {
  // "From", "To" and "Scale" are percentages and become fractions here, so a "Scale" of 150 gives
  // 1.5 and a missing one gives 1.0. "Region Blend" and "Stretch" pass through in the controls'
  // own units.
  FrameInputs in;
  in.point1 = roles.Point(kRolePoint1, FramePoint{0.5f, 0.5f});
  in.point2 = roles.Point(kRolePoint2, FramePoint{1.0f, 1.0f});
  in.from = roles.Value(kRoleFrom, 0.0f) / 100.0f;
  in.to = roles.Value(kRoleTo, 0.0f) / 100.0f;
  in.blend = roles.Value(kRoleRegionBlend, 0.0f);
  in.stretch = roles.Value(kRoleStretch, 0.0f);
  in.scale = roles.Value(kRoleScale, 100.0f) / 100.0f;
  return in;
}

bool MaskPathChosen(const RoleReader& roles) {
  // The host is asked first, so the mask control is not looked up where the host has no masks. A
  // mask control without a chosen path counts as no mask.
  if (!HostSupportsAEMasks()) return false;
  AEPathControl* mask = roles.Mask();
  return mask != nullptr && mask->HasPath();
}

// "Distance to Effect Center": the filter's own centre, as the tracker drives it when a tracker
// does, else offset by "Point 1" from the layer centre.
FramePoint EffectCentre(AEPixelChooserFilter& filter, FramePoint point1) {
  const int control = filter.GetPCSpecialControlNumber();
  if (control >= 0 && filter.HasMotionTracker()) {
    // The sequence data is restored before it is queried; it can still be null, and then the plain
    // control below supplies the centre.
    filter.RestoreMTSequenceData(false);
    const uint32_t id = uint32_t(filter.MapControlID(short(control)));
    if (filter.GetTrackerSequenceData() != nullptr && filter.GetTrackerSequenceData()->GetTrackerIdFromXParam(id) >= 0) {
      // The tracked position is returned as it stands, without the "Point 1" offset that the
      // untracked path adds.
      return FramePoint{filter.GetFloatParam(id), filter.GetFloatParam(id + 1)};
    }
  }
  auto* centre = control >= 0 ? dynamic_cast<AEPointControl*>(filter.GetControl(control)) : nullptr;
  const FramePoint c = centre != nullptr ? FramePoint{centre->GetFloatX(), centre->GetFloatY()} : FramePoint{0.5f, 0.5f};
  // "Point 1" acts as a displacement from 0.5. With a centre at 0.3 and "Point 1" at 0.6 the
  // result is 0.4; "Point 1" at 0.5 leaves the centre alone.
  return FramePoint{c.h + point1.h - 0.5f, c.v + point1.v - 0.5f};
}

}  // namespace

// Fills the record in an order that matters: the region kind goes in before the geometry that
// depends on it, the geometry before the trackers that shift it, and the matte type before the
// levels chosen by it. Several steps read entries back from the record instead of asking the
// control again.
void AEPixelChooserFilter::StuffPixelChooserParmsInKeyframe(KeyFrame& kf) {
  if (!HasPixelChooserUI()) return;
  InitOldEnums();
  const RoleReader roles(*this);

  PutFloat(kf, kIntensityEntry, roles.Value(kRoleIntensity, 100.0f));
  // The "Apply" popup counts only for filters that pass one of these two option bits; for the
  // others the entry is set to 0 so that no earlier value lingers.
  if ((mPixelChooserOptions & (kOptionApplyToKeyFrameA | kOptionApplyToKeyFrameB)) != 0) {
    roles.Option(kf, kApplyEntry, kRoleApply);
  } else {
    PutInt(kf, kApplyEntry, 0);
  }
  roles.Option(kf, kRegionKindEntry, kRoleShape);

  const FrameInputs in = ReadInputs(roles);
  // Half the box size is kept in members because ApplyMotionTrackers rebuilds the box around the
  // tracked centre, so this must run before it. Corners at 0.2 and 0.8 give 0.3. The value is
  // signed and not yet scaled.
  mBoxHalfWidth = (in.point2.h - in.point1.h) * 0.5f;
  mBoxHalfHeight = (in.point2.v - in.point1.v) * 0.5f;

  roles.Checkbox(kf, kShowShapeWidgetEntry, kRoleShowShapeWidget);
  roles.Checkbox(kf, kRegionReverseEntry, kRoleReverseRange);
  if ((mPixelChooserOptions & kOptionStandAlone) == 0) roles.Option(kf, kViewModeEntry, kRoleViewMode);

  // Read from the record, not the popup, so a filter without a "Shape" control uses the kind
  // already stored there.
  const int32_t kind = kf.GetParamValue(kRegionKindEntry).Int();
  // A chosen mask path takes precedence over every shape, "Distance to Effect Center" included;
  // the kind entry then stays as the popup set it.
  if (MaskPathChosen(roles)) {
    WriteMaskPathPlacement(kf, in);
  } else if (kind == kKindEffectCenter) {
    FramePoint centre = in.point1;
    if ((mPixelChooserOptions & kOptionEffectCenter) != 0) centre = EffectCentre(*this, in.point1);
    // Without the filter's own centre the shape chooses by distance from "Point 1": the kind
    // it is treated as is the one the region code reads.
    WriteRegionGeometry(kf, kKindDistanceToPoint, in, centre);
    // Replaced before the trackers run, since ApplyMotionTrackers reads this entry to decide which
    // geometry to rebuild.
    PutInt(kf, kRegionKindEntry, kKindDistanceToPoint);
  } else {
    WriteRegionGeometry(kf, kind, in, in.point1);
  }

  // Must follow the geometry: the tracked position is mixed into the centre or offset entries, and
  // writing the geometry later would overwrite it.
  if (HasMotionTracker()) ApplyMotionTrackers(kf);

  roles.Option(kf, kMatteChannelEntry, kRoleChannel);
  roles.Option(kf, kMatteTypeEntry, kRoleMatteType);
  // One checkbox feeds two entries because MakeMaskParms reads a separate one for the range type
  // than for levels and threshold.
  roles.Checkbox(kf, kMatteRangeInvertEntry, kRoleInvertMatte);
  roles.Checkbox(kf, kMatteInvertEntry, kRoleInvertMatte);
  // Without a colour control the reference colour is opaque white.
  auto* colour = dynamic_cast<AEColorControl*>(roles.Of(kRoleColor));
  kf.SetParamValue(kMatteColourEntry, ParameterValue::FromColour(colour != nullptr ? colour->GetPix32Value()
                                                                                   : Pix32{{255, 255, 255, 255}}));
  PutFloat(kf, kRegionAngleSoftnessEntry, in.blend);

  // The same controls serve all matte types under changing names, so "Black" holds the black
  // level, the threshold or the start of the range depending on the type.
  const float black = roles.Value(kRoleBlack, 0.0f), white = roles.Value(kRoleWhite, 0.0f);
  const float softness = roles.Value(kRoleMatteSoftness, 0.0f);
  // Only the entries of the current type are written; those of the other types keep their values,
  // and MakeMaskParms does not read them for this type.
  switch (kf.GetParamValue(kMatteTypeEntry).Int()) {
    case 0:
      PutFloat(kf, kMatteLevelsBlackEntry, black);
      PutFloat(kf, kMatteLevelsWhiteEntry, white);
      break;
    case 1:
      PutFloat(kf, kMatteThresholdEntry, black);
      PutFloat(kf, kMatteThresholdSoftnessEntry, softness);
      break;
    case 2:
      PutFloat(kf, kMatteRangeFromEntry, black);
      PutFloat(kf, kMatteRangeToEntry, white);
      PutFloat(kf, kMatteRangeSoftnessEntry, softness);
      break;
    default: break;
  }
  if ((mPixelChooserOptions & kOptionNoMatteBlurChoke) == 0) {
    // Blur and choke are written only where the control exists, so a filter without them leaves
    // these entries untouched.
    if (roles.Of(kRoleBlurMatte) != nullptr) PutFloat(kf, kMatteBlurEntry, roles.Value(kRoleBlurMatte, 0.0f));
    if (roles.Of(kRoleChokeMatte) != nullptr) PutFloat(kf, kMatteChokeEntry, roles.Value(kRoleChokeMatte, 0.0f));
  }

  if (HostSupportsAEMasks()) {
    // Dropped first, so that when no mask control or no input data is at hand the record receives
    // an empty group, and PixelChooserSetup builds no path renderer from the path of an earlier
    // call.
    mMaskPathGroup.reset();
    if (AEPathControl* mask = roles.Mask(); mask != nullptr && GetInData() != nullptr) {
      mMaskPathGroup.reset(mask->GetPathGroup(AETimeToAbsoluteTime(GetInData()->current_time), false));
    }
  }
  // The path travels as a typed reference beside the values, never inside them.
  kf.SetMaskPathGroup(mMaskPathGroup);
  PutInt(kf, kMaskLowEntry, 0);
  PutInt(kf, kMaskHighEntry, 0);
}

// Lets the base class apply its trackers, then moves the region by the tracker tied to "Point 1".
// The early returns leave the geometry as the caller wrote it.
void AEPixelChooserFilter::ApplyMotionTrackers(KeyFrame& kf) {
  bool any = false;
  for (int t = 0; t < GetNumMotionTrackers() && !any; ++t) any = GetMTApplyParam(unsigned(t)) != 0;
  StuffMotionTrackerParmsInKeyframe(GetKeyFrame(), any);
  AEMotionTrackerFilter::ApplyMotionTrackers(kf);

  // Tested after the base call, so filters without chooser controls still get their other trackers
  // applied.
  if (!HasPixelChooserUI()) return;
  RestoreMTSequenceData(false);
  MotionTrackerAE* data = GetTrackerSequenceData();
  if (data == nullptr) return;
  const RoleReader roles(*this);
  const bool mask = MaskPathChosen(roles);
  bool target = false;
  // With a mask path the presence of one tracker is enough; otherwise some tracker must have
  // "Point 1" as its apply target.
  if (mask) {
    target = GetNumMotionTrackers() >= 1;
  } else {
    for (int t = 0; t < GetNumMotionTrackers() && !target; ++t) target = GetMTApplyParam(unsigned(t)) == int(kPoint1ID);
  }
  // Found through the parameter it drives; an index outside the tracker table ends the work here.
  const int tracker = data->GetTrackerIdFromXParam(kPoint1ID);
  if (!target || tracker < 0 || tracker >= kTrackerCount) return;

  // Tracker pairs are vertical first: x is the vertical, y the horizontal fraction.
  Vector2 p = GetCorrectedCurrentTrackerPosition(tracker);
  // An unset corrected position is replaced by the tracker's key-frame position.
  if (IsTrackUnset(p)) p = GetTrackerKFPosition(short(tracker));
  const Vector2 o = GetUserOffset(short(tracker));
  // A mask path takes an offset, not a position, so the layer centre is subtracted: a tracked 0.7
  // becomes 0.2, and 0.5 means no displacement.
  const float shift = mask ? 0.5f : 0.0f;
  const FramePoint tracked{p.y + o.y - shift, p.x + o.x - shift};
  // A percentage made into a fraction, so 25 gives 0.25; both coordinates use the same amount.
  const float amount = GetFloatParam(kAutoManID) / 100.0f;
  const uint32_t xEntry = mask ? kRegionPoint1XEntry : kRegionCenterXEntry;
  const uint32_t yEntry = mask ? kRegionPoint1YEntry : kRegionCenterYEntry;
  kf.MixFloatParamValue(xEntry, tracked.h, amount);
  kf.MixFloatParamValue(yEntry, tracked.v, amount);

  const int32_t kind = kf.GetParamValue(kRegionKindEntry).Int();
  // A mask path needs only its offset moved, and kinds below 1 have no geometry to rebuild.
  if (mask || kind < 1) return;
  FrameInputs in = ReadInputs(roles);
  if (kind >= kKindInsideRectangle && kind <= kKindOutsideOval) {
    // The box centre takes half the user offset: with p.y at 0.4 and o.y at 0.2 it lies at 0.5
    // horizontally, while the tracked point above lies at 0.6.
    const FramePoint centre{p.y + 0.5f * o.y, float(double(p.x) + 0.5 * double(o.x))};
    // The members hold the unscaled half sizes, so "Scale" is applied at this point.
    WriteBox(kf, centre, in.scale * mBoxHalfWidth, in.scale * mBoxHalfHeight, in.stretch);
  } else if (kind == kKindLinearGradient || kind == kKindDistanceToLine) {
    // Lines are rebuilt from the tracked start point. The remaining kinds need no more than the
    // centre mixed above.
    WriteLine(kf, kind, in, tracked);
  }
}

// Returns a reference, never a copy: either to the world owned by the matte layer or to the
// argument itself, so the caller must keep both alive while using it.
const PixWorld& AEPixelChooserFilter::GetPixelChooserWorld(const PixWorld& world) {
  if (!HasPixelChooserUI()) return world;
  // A world without an image lets the layer keep its own size.
  const PixWorld* matte = GetPixelChooserWorld(world.GetBaseAddress() != nullptr ? world.Box() : ShortRect{});
  return matte != nullptr ? *matte : world;
}

const PixWorld* AEPixelChooserFilter::GetPixelChooserWorld(const ShortRect& bounds) {
  if (!HasPixelChooserUI()) return nullptr;
  InitOldEnums();
  const long control = long(GetRoleControl(kRoleMatteLayer));
  // The layer is created at the first call that finds its control and reused afterwards, so the
  // bounds of later calls do not resize it here.
  if (!mMatteLayer && control != -1) {
    // The height is passed before the width.
    mMatteLayer = std::make_unique<ShellLayer>(this, int(control), short(bounds.bottom - bounds.top),
                                               short(bounds.right - bounds.left));
  }
  if (!mMatteLayer || !mMatteLayer->IsCheckedOut() || !mMatteLayer->IsValid()) return nullptr;
  // Set only when the layer's image is really handed out, not when the layer merely exists.
  mMatteLayerUsed = true;
  return &mMatteLayer->World();
}
