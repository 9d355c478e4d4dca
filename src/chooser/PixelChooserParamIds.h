// The identifiers of the pixel-chooser parameter group, the option bits a filter passes to
// InitParameterMap, and the roles whose control numbers the filter base caches.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pixelchooser {

// Identifiers of the current scheme.
inline constexpr uint32_t kGroupStartID = 0x610001;
inline constexpr uint32_t kPresetHeaderID = 0x610002;
inline constexpr uint32_t kRegionGroupStartID = 0x610003;
inline constexpr uint32_t kShapeID = 0x610004;
inline constexpr uint32_t kPoint1ID = 0x610005;
inline constexpr uint32_t kPoint1YID = 0x610006;
inline constexpr uint32_t kPoint2ID = 0x610007;
inline constexpr uint32_t kPoint2YID = 0x610008;
inline constexpr uint32_t kFromID = 0x610009;
inline constexpr uint32_t kToID = 0x61000A;
inline constexpr uint32_t kRegionBlendID = 0x61000B;
inline constexpr uint32_t kStretchID = 0x61000C;
inline constexpr uint32_t kReverseRangeID = 0x61000D;
inline constexpr uint32_t kRegionGroupEndID = 0x61000E;
inline constexpr uint32_t kMatteGroupStartID = 0x61000F;
inline constexpr uint32_t kChannelID = 0x610010;
inline constexpr uint32_t kMatteLayerID = 0x610011;
inline constexpr uint32_t kMatteTypeID = 0x610012;
inline constexpr uint32_t kBlackID = 0x610013;
inline constexpr uint32_t kWhiteID = 0x610014;
inline constexpr uint32_t kMatteSoftnessID = 0x610015;
inline constexpr uint32_t kColorID = 0x610016;
inline constexpr uint32_t kBlurMatteID = 0x610017;
inline constexpr uint32_t kChokeMatteID = 0x610018;
inline constexpr uint32_t kInvertMatteID = 0x610019;
inline constexpr uint32_t kMatteGroupEndID = 0x61001A;
inline constexpr uint32_t kGroupEndID = 0x61001C;
inline constexpr uint32_t kIntensityID = 0x61001D;
inline constexpr uint32_t kScaleID = 0x61001F;
inline constexpr uint32_t kCachedOnlyID = 0x610020;
inline constexpr uint32_t kViewModeID = 0x610021;
inline constexpr uint32_t kApplyID = 0x610022;
inline constexpr uint32_t kMaskID = 0x610023;
inline constexpr uint32_t kCurveOnID = 0x610024;
inline constexpr uint32_t kCurveGroupStartID = 0x610025;
inline constexpr uint32_t kCurveShapeID = 0x610026;
inline constexpr uint32_t kCurveAmountID = 0x610027;
inline constexpr uint32_t kCurveGroupEndID = 0x610028;
inline constexpr uint32_t kAltCheckboxID = 0x610029;
inline constexpr uint32_t kStepPreviousID = 0x61002A;
inline constexpr uint32_t kStepNextID = 0x61002B;
inline constexpr uint32_t kSpareCheckboxID = 0x61002C;
inline constexpr uint32_t kSpareSliderID = 0x61002D;
inline constexpr uint32_t kMaskHighID = 0x61002E;
inline constexpr uint32_t kShowShapeWidgetID = 0x61002F;
inline constexpr uint32_t kSparePopupID = 0x5E001A;

// The old scheme's identifiers that the rules and conversions name.
inline constexpr uint32_t kOldShapeID = 955;
inline constexpr uint32_t kOldViewModeID = 986;

// Option bits of InitParameterMap's third argument.
inline constexpr uint32_t kOptionStandAlone = 0x08;
inline constexpr uint32_t kOptionNoMatteBlurChoke = 0x20;
inline constexpr uint32_t kOptionEffectCenter = 0x100;
inline constexpr uint32_t kOptionApplyToKeyFrameA = 0x4000;
inline constexpr uint32_t kOptionApplyToKeyFrameB = 0x10000;

// Region kinds of the "Shape" popup that the rules and conversions name.
inline constexpr int kShapeCount = 11;  // 0 "All" to 10 "Distance to Effect Center"
inline constexpr int kChannelFirstColourDiff = 9;
inline constexpr int kChannelLastColourDiff = 15;

// The roles whose control numbers the base caches, one per row of the identifier table.
enum PCRole : int {
  kRoleGroupStart,
  kRolePresetHeader,
  kRoleRegionGroupStart,
  kRoleShape,
  kRolePoint1,
  kRolePoint2,
  kRoleFrom,
  kRoleTo,
  kRoleRegionBlend,
  kRoleStretch,
  kRoleReverseRange,
  kRoleRegionGroupEnd,
  kRoleMatteGroupStart,
  kRoleChannel,
  kRoleMatteLayer,
  kRoleMatteType,
  kRoleBlack,
  kRoleWhite,
  kRoleMatteSoftness,
  kRoleColor,
  kRoleBlurMatte,
  kRoleChokeMatte,
  kRoleInvertMatte,
  kRoleMatteGroupEnd,
  kRoleGroupEnd,
  kRoleScale,
  kRoleCachedOnly,
  kRoleViewMode,
  kRoleApply,
  kRoleIntensity,
  kRoleMask,
  kRoleStepPrevious,
  kRoleStepNext,
  kRoleAltCheckbox,
  kRoleShowShapeWidget,
  kRoleOld952,
  kRoleOld953,
  kRoleOld954,
  kRoleOld983,
  kRoleOld984,
  kRoleCount
};

struct PCRoleIds {
  uint32_t current;  // 0 for the roles only the old scheme has
  uint32_t old;
};

// Indexed by PCRole.
inline constexpr PCRoleIds kRoleIds[kRoleCount] = {
    {0x610001, 950}, {0x610002, 951}, {0x610003, 977}, {0x610004, 955}, {0x610005, 956},
    {0x610007, 957}, {0x610009, 958}, {0x61000A, 959}, {0x61000B, 960}, {0x61000C, 961},
    {0x61000D, 962}, {0x61000E, 978}, {0x61000F, 979}, {0x610010, 963}, {0x610011, 964},
    {0x610012, 965}, {0x610013, 966}, {0x610014, 967}, {0x610015, 968}, {0x610016, 969},
    {0x610017, 970}, {0x610018, 971}, {0x610019, 972}, {0x61001A, 980}, {0x61001C, 974},
    {0x61001F, 982}, {0x610020, 985}, {0x610021, 986}, {0x610022, 987}, {0x61001D, 988},
    {0x610023, 989}, {0x61002A, 990}, {0x61002B, 991}, {0x610029, 994}, {0x61002F, 992},
    {0, 952},        {0, 953},        {0, 954},        {0, 983},        {0, 984},
};

}  // namespace pixelchooser
