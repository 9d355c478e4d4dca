/*
 * Describes one parameter group in two forms that share the same ids: descriptors declared into a
 * caller's map at run time, and table entries built at compile time. One master list of rows feeds
 * four constant arrays, each with or without the apply row and with the shorter or longer shape
 * list, and callers get a span over one of them. The descriptors don't depend on the variant, so
 * the apply popup is declared even where a table has no row for it. A parameter added to one form
 * needs its counterpart in the other, unless it belongs with those declared without a row.
 */
#include "chooser/PixelChooserDescriptors.h"

#include <array>

#include "chooser/PixelChooserParamIds.h"
#include "params/ParamDescription.h"
#include "shell/params/ShellParamTypes.h"

namespace pixelchooser {

namespace {

// Control kinds of the group beyond the shared ones.
constexpr uint8_t kTypeLayer = 19;
constexpr uint8_t kTypeMaskPath = 22;
constexpr uint8_t kTypeGroupStart = 23;
constexpr uint8_t kTypeGroupEnd = 24;
constexpr uint8_t kTypeChooserPresetHeader = 26;
constexpr uint8_t kTypeCustom = 28;
constexpr uint8_t kTypeCheckboxAlt = 31;
constexpr uint8_t kTypeFreehandCurve = 41;
// The curve sub-group has its own kinds for its markers, checkbox and slider, so they differ from
// the shared kinds and from the group markers 23 and 24.
constexpr uint8_t kTypeCurveGroupStart = 44;
constexpr uint8_t kTypeCurveGroupEnd = 45;
constexpr uint8_t kTypeCurveCheckbox = 46;
constexpr uint8_t kTypeCurveSlider = 47;

// Shorthand over the map for the repeated descriptor shapes. It keeps only a reference, so the map
// must outlive it; both users create it as a local.
class Declarer {
 public:
  explicit Declarer(ParamDescription& map) : mMap(map) {}
  // The default is unsigned and 0 when omitted, as for the popups and group markers.
  void Value(uint32_t id, uint8_t type, uint32_t dephault = 0) { mMap.Declare(id, ParamDescriptor(dephault, type, false)); }
  // lo and hi bound the value itself, while sliderLo and sliderHi bound only the slider's travel.
  void Slider(uint32_t id, float lo, float hi, float sliderLo, float sliderHi, float dephault,
              uint8_t type = kParamTypeSlider) {
    mMap.Declare(id, ParamDescriptor(lo, hi, sliderLo, sliderHi, dephault, type, 0));
  }
  // A point takes two ids, one per axis, and both get the same default: 0.95 places Point 2 at
  // 0.95 on each axis.
  void Point(uint32_t horizontal, uint32_t vertical, float dephault) {
    mMap.Declare(horizontal, ParamDescriptor(-100.0f, 100.0f, 0.0f, 1.0f, dephault, kParamTypePoint, 0u, 0u, 0));
    mMap.Declare(vertical, ParamDescriptor(-100.0f, 100.0f, 0.0f, 1.0f, dephault, kParamTypePointVertical, 0u, 0u, 0));
  }

 private:
  ParamDescription& mMap;
};

constexpr AEParamInfo Row(uint32_t id, const char* name, int64_t flags, int64_t number, const char* text = nullptr) {
  AEParamInfo entry;
  entry.mParamID = id;
  entry.mFlags = flags;
  entry.mNumber = number;
  entry.mName = name;
  entry.mText = text;
  return entry;
}

// Bars separate the items, and a popup's row states their count: five here, matching the 5 in its
// row. Adding an item means changing both.
constexpr const char* kViewModeItems = "Off|On|View Chosen Pixels|Mask Unchosen Pixels|View Matte Source";
constexpr const char* kApplyItems = "Post-Effect|Pre-Effect|Both";
constexpr const char* kShapeItems10 =
    "All|Inside Rectangle|Outside Rectangle|Inside Oval|Outside Oval|Distance to Point|Distance to Edge|"
    "Clock Wipe|Linear Gradient|Distance to Line";
// The extra shape comes last, so the first ten keep their positions in both lists.
constexpr const char* kShapeItems11 =
    "All|Inside Rectangle|Outside Rectangle|Inside Oval|Outside Oval|Distance to Point|Distance to Edge|"
    "Clock Wipe|Linear Gradient|Distance to Line|Distance to Effect Center";
constexpr const char* kChannelItems =
    "None|Luma|Red|Green |Blue|Alpha |Saturation|Hue |Lightness|RGB Diff|Legacy HSL Diff|Legacy Chroma Diff|"
    "Legacy Hue Diff|HSL Diff|Chroma Diff|Hue Diff";
constexpr const char* kMatteTypeItems = "Levels|Threshold|Range";

// Every entry of the group in table order, as variant B lists them.
constexpr AEParamInfo kRows[31] = {
    Row(kViewModeID, "PixelChooser", 0x20, 5, kViewModeItems),
    Row(kApplyID, "Apply PixelChooser", 0x20, 3, kApplyItems),
    Row(kGroupStartID, "Pixel Chooser", 0x20, 2),
    Row(kPresetHeaderID, "PixelChooser", 0x1389, 0),
    Row(kIntensityID, "PC Intensity", 0x20, 1),
    Row(kRegionGroupStartID, "Region", 0, 2),
    Row(kMaskID, "Mask", 0x20, 2),
    Row(kShapeID, "Shape", 0x20, 10, kShapeItems10),
    Row(kPoint1ID, "Point 1", 0x820, 2),
    Row(kPoint2ID, "Point 2", 0x820, 2),
    Row(kFromID, "From", 0x820, 1),
    Row(kToID, "To", 0x820, 1),
    Row(kScaleID, "Scale", 0x820, 1),
    Row(kStretchID, "Stretch/Direction", 0x820, 2),
    Row(kRegionBlendID, "Region Blend", 0x820, 1),
    Row(kReverseRangeID, "Reverse Range", 0x20, 2, ""),
    Row(kShowShapeWidgetID, "Show Shape Widget", 0x20, 2, ""),
    Row(kRegionGroupEndID, "", 0x20, 2),
    Row(kMatteGroupStartID, "Matte", 0, 2),
    Row(kChannelID, "Channel", 0x20, 16, kChannelItems),
    Row(kMatteLayerID, "PC Layer", 0x20, 2),
    Row(kMatteTypeID, "Type", 0x20, 3, kMatteTypeItems),
    Row(kBlackID, "Black/Threshold/From", 0x20, 1),
    Row(kWhiteID, "White/To", 0x20, 1),
    Row(kMatteSoftnessID, "Matte Softness", 0x20, 1),
    Row(kColorID, "Color", 0x20, 2),
    Row(kBlurMatteID, "Blur Matte", 0x20, 1),
    Row(kChokeMatteID, "Choke Matte", 0x20, 1),
    Row(kInvertMatteID, "Invert Matte", 0x20, 2, ""),
    Row(kMatteGroupEndID, "", 0x20, 2),
    Row(kGroupEndID, "", 0x20, 2),
};

// The rows of a variant: with or without "Apply PixelChooser", with ten or eleven shapes.
template <std::size_t kCount>
constexpr std::array<AEParamInfo, kCount> Variant(bool apply, bool effectCenter) {
  // kCount must equal the rows kept: 31 with the apply row, 30 without. Too small a count writes
  // past the array, which stops constant evaluation and so the build; too large a count compiles
  // and leaves empty entries at the end.
  std::array<AEParamInfo, kCount> out{};
  std::size_t n = 0;
  // Each row is a copy, so the longer shape list can be put in without touching the master row.
  for (AEParamInfo row : kRows) {
    if (!apply && row.mParamID == kApplyID) continue;
    if (effectCenter && row.mParamID == kShapeID) {
      row.mNumber = 11;
      row.mText = kShapeItems11;
    }
    out[n++] = row;
  }
  return out;
}

// These arrays have static storage, so the spans handed out stay valid for the whole run.
constexpr auto kVariantA = Variant<30>(false, false);
constexpr auto kVariantB = Variant<31>(true, false);
constexpr auto kVariantC = Variant<30>(false, true);
constexpr auto kVariantD = Variant<31>(true, true);

}  // namespace

void DeclarePixelChooserDescriptors(ParamDescription& map, bool limited) {
  Declarer d(map);
  // Only the slider ends widen, for example from -100..400 to -300..800 for the black and white
  // levels; their value limits stay -2000..2000 either way.
  const float levelLo = limited ? -300.0f : -100.0f, levelHi = limited ? 800.0f : 400.0f;
  const float range = limited ? 300.0f : 100.0f;
  const float choke = limited ? 100.0f : 20.0f;
  d.Value(kViewModeID, kParamTypePopup);
  d.Value(kApplyID, kParamTypePopup);
  d.Value(kGroupStartID, kTypeGroupStart);
  d.Value(kPresetHeaderID, kTypeChooserPresetHeader);
  // A percentage: the map step divides it by 100, so the default 100 means a factor of 1.
  d.Slider(kIntensityID, -10000, 10000, -300, 300, 100);
  d.Value(kRegionGroupStartID, kTypeGroupStart);
  d.Value(kMaskID, kTypeMaskPath);
  d.Value(kShapeID, kParamTypePopup);
  d.Point(kPoint1ID, kPoint1YID, 0.5f);
  d.Point(kPoint2ID, kPoint2YID, 0.95f);
  d.Slider(kFromID, -10000, 10000, -range, range, -50);
  d.Slider(kToID, -10000, 10000, -range, range, 30);
  d.Slider(kScaleID, 0, 30000, 0, 1000, 100);
  d.Slider(kStretchID, -1000, 1000, -200, 200, 0);
  d.Slider(kRegionBlendID, 0, 1000, 0, 200, 10);
  d.Value(kReverseRangeID, kParamTypeCheckbox, 0);
  d.Value(kShowShapeWidgetID, kParamTypeCheckbox, 1);
  d.Value(kRegionGroupEndID, kTypeGroupEnd);
  d.Value(kMatteGroupStartID, kTypeGroupStart);
  d.Value(kChannelID, kParamTypePopup);
  // The conversion to unsigned turns -1 into 4294967295, which keeps this default distinct from 0.
  d.Value(kMatteLayerID, kTypeLayer, uint32_t(-1));
  d.Value(kMatteTypeID, kParamTypePopup);
  d.Slider(kBlackID, -2000, 2000, levelLo, levelHi, 0);
  d.Slider(kWhiteID, -2000, 2000, levelLo, levelHi, 255);
  d.Slider(kMatteSoftnessID, 0, 2000, 0, 255, 20);
  // The default is a pixel rather than a number, so this one bypasses the helpers.
  map.Declare(kColorID, ParamDescriptor(Pix32{{255, 0, 0, 0}}, kParamTypeColour, 0));
  d.Slider(kBlurMatteID, 0, 1000, 0, 50, 0);
  d.Slider(kChokeMatteID, -200, 200, -choke, choke, 0);
  d.Value(kInvertMatteID, kParamTypeCheckbox, 0);
  d.Value(kMatteGroupEndID, kTypeGroupEnd);
  d.Value(kGroupEndID, kTypeGroupEnd);
  // Without a table entry in any filter.
  d.Value(kAltCheckboxID, kTypeCheckboxAlt, 0);
  d.Value(kStepPreviousID, kTypeCustom);
  d.Value(kStepNextID, kTypeCustom);
  d.Value(kSpareCheckboxID, kParamTypeCheckbox, 0);
  d.Slider(kSpareSliderID, -10000, 10000, -300, 300, 100);
  d.Value(kMaskHighID, kTypeMaskPath);
  // The descriptors above add up to 40, the value of kPixelChooserDescriptorCount; adding or
  // removing one means changing that constant too.
  d.Value(kSparePopupID, kParamTypePopup);
}

void DeclarePixelChooserCurveDescriptors(ParamDescription& map) {
  Declarer d(map);
  d.Value(kCurveGroupStartID, kTypeCurveGroupStart);
  d.Value(kCurveOnID, kTypeCurveCheckbox, 0);
  d.Value(kCurveShapeID, kTypeFreehandCurve);
  // Also a percentage: the map step multiplies it by 0.01, so 100 gives 1. Values may go beyond
  // the slider's 0..100, down to -10000 and up to 10000.
  d.Slider(kCurveAmountID, -10000, 10000, 0, 100, 100, kTypeCurveSlider);
  d.Value(kCurveGroupEndID, kTypeCurveGroupEnd);
}

std::span<const AEParamInfo> PixelChooserParamInfo(PCVariant variant) {
  switch (variant) {
    case PCVariant::A: return kVariantA;
    case PCVariant::B: return kVariantB;
    case PCVariant::C: return kVariantC;
    case PCVariant::D: return kVariantD;
  }
  // Reached only by a value that is none of the four enumerators; the caller then gets an empty
  // span.
  return {};
}

}  // namespace pixelchooser
