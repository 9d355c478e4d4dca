/*
 * Describes the tracker's parameters in three forms that are tied together by their numeric ids.
 * DeclareTrackerDescriptors fills a map with each control's kind, bounds, slider range and
 * default, going through the small Declarer helper. kMTParamInfo then gives names, flags and
 * choice lists for a set of these controls, and kMTUIControls is a list of ids ended by -1. An id
 * changed in one place has to be changed in the others, because nothing but the number links them.
 */
#include "tracker/TrackerDescriptors.h"

#include "params/ParamDescription.h"
#include "shell/params/ShellParamTypes.h"
#include "tracker/TrackerParamIds.h"

namespace {

// The control kinds the tracker rows use beyond the shared ones.
constexpr uint8_t kTypeFixedSlider = 14;
constexpr uint8_t kTypeLayer = 19;
constexpr uint8_t kTypeGroupStart = 23;
constexpr uint8_t kTypeGroupEnd = 24;
constexpr uint8_t kTypeCustom = 28;
constexpr uint8_t kTypeTrackerPoint = 30;
constexpr uint8_t kTypeCheckboxAlt = 31;
constexpr uint8_t kTypeDynamicPopup = 32;

// Turns the recurring argument patterns into ParamDescriptor values and passes them to the map in
// call order. It keeps only a reference, so the map has to outlive it.
class Declarer {
 public:
  explicit Declarer(ParamDescription& map) : mMap(map) {}
  void Value(uint32_t id, uint8_t type, uint32_t dephault, bool flag = false) {
    mMap.Declare(id, ParamDescriptor(dephault, type, flag));
  }
  // lo and hi bound the value, while sliderLo and sliderHi set the slider's own range, which may
  // be narrower: Offset allows -100 to 100 on a slider of -1 to 1.
  void Slider(uint32_t id, uint8_t type, float lo, float hi, float sliderLo, float sliderHi, float dephault) {
    mMap.Declare(id, ParamDescriptor(lo, hi, sliderLo, sliderHi, dephault, type, 0));
  }
  // Declares one coordinate, with 0 to 1 as both bounds and slider range. A full point takes two
  // calls with neighbouring ids, the second of the vertical kind, as with 0x400002 and 0x400003.
  void Point(uint32_t id, uint8_t type, float dephault) {
    mMap.Declare(id, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, dephault, type, 0u, 0u, 0));
  }
  // The first component of the pixel is fixed at 255, and the colour follows as red, green, blue.
  void Colour(uint32_t id, uint8_t red, uint8_t green, uint8_t blue) {
    mMap.Declare(id, ParamDescriptor(Pix32{{255, red, green, blue}}, kParamTypeColour, 0));
  }
  void Offset(uint32_t id) { Slider(id, kParamTypeSlider, -100.0f, 100.0f, -1.0f, 1.0f, 0.0f); }
  // Start and end are declared together, so that neither can be added without the other.
  void GroupPair(uint32_t start, uint32_t end) {
    Value(start, kTypeGroupStart, 0);
    Value(end, kTypeGroupEnd, 0);
  }

 private:
  ParamDescription& mMap;
};

}  // namespace

// The limited flag changes slider ranges only. Ids, kinds, value bounds and defaults are the same
// either way, so a value stored under one setting stays within the bounds of the other.
void DeclareTrackerDescriptors(ParamDescription& map, bool limited) {
  Declarer d(map);
  d.Value(0x400084, kParamTypeCheckbox, 0);
  d.Slider(0x400085, kParamTypeSliderWithUIFlag, 0, 30000, 0, 30000, 0.1f);
  d.Value(0x400086, kParamTypePopup, 0);
  d.Slider(0x400087, kTypeFixedSlider, 0, 100, 0, 100, 30);
  d.Value(0x400001, kTypeLayer, 0);
  d.Value(0xFDE, kParamTypePopup, 0);
  d.Value(0x400048, kParamTypePopup, 3);
  for (uint32_t lock : kTrackerLocks) d.Value(lock, kParamTypeCheckbox, 0);
  // The first two points start at the same height but apart from each other, at 0.2 and 0.3.
  d.Point(0x400002, kTypeTrackerPoint, 0.2f);
  d.Point(0x400003, kParamTypePointVertical, 0.5f);
  d.Point(0x400004, kTypeTrackerPoint, 0.3f);
  d.Point(0x400005, kParamTypePointVertical, 0.5f);
  // Both offset tables are indexed up to kTrackerCount, so each needs an id for every tracker.
  for (int i = 0; i < kTrackerCount; ++i) {
    d.Offset(kTrackerUserOffsetX[i]);
    d.Offset(kTrackerUserOffsetY[i]);
  }
  d.Offset(0x40003E);
  d.Offset(0x40003F);
  d.Value(0x40003C, kParamTypeCheckbox, 0);
  d.Point(0x400080, kParamTypePoint, 0.5f);
  d.Point(0x400081, kParamTypePointVertical, 0.5f);
  d.Value(0x40001D, kParamTypeCheckbox, 1, true);
  // With the defaults the search width of 10 exceeds the tracker width of 3. The two ranges
  // overlap, so other settings need not keep that order.
  for (uint32_t id : kTrackerWidths) d.Slider(id, kParamTypeSlider, 3, 50, 3, 50, 3);
  for (uint32_t id : kTrackerSearchWidths) d.Slider(id, kParamTypeSlider, 5, 100, 5, 100, 10);
  d.Value(0x40002F, kParamTypeCheckbox, 1, true);
  d.Value(0x40003D, kParamTypePopup, 1);
  // The value bound stays at 30000 in both cases. When limited is false the slider ends at 300, so
  // the tail trim's default of 30000 lies beyond the slider but still within the bounds.
  const float trimSliderMax = limited ? 30000.0f : 300.0f;
  for (uint32_t id : kTrackerTrimHeads) d.Slider(id, kTypeFixedSlider, 0, 30000, 0, trimSliderMax, 0);
  for (uint32_t id : kTrackerTrimTails) d.Slider(id, kTypeFixedSlider, 0, 30000, 0, trimSliderMax, 30000);
  const float offsetSlider = limited ? 1000.0f : 300.0f;
  // The same split as for the trims: the value may reach 30000 in either direction, while the
  // slider covers 1000 or 300.
  d.Slider(0x40004F, kParamTypeSlider, -30000, 30000, -offsetSlider, offsetSlider, 0);
  d.Value(0x400050, kParamTypeCheckbox, 0);
  d.Value(0x40082C, kTypeCheckboxAlt, 0);
  d.Value(0x400083, kTypeCheckboxAlt, 0);
  d.Value(0x400015, kTypeCustom, 0);
  d.Value(0x40082A, kParamTypeCheckbox, 0);
  d.Value(0x400806, kParamTypePopup, 3);
  d.Value(0x400805, kParamTypePopup, 0);
  d.GroupPair(0x400828, 0x400829);
  d.GroupPair(0x400045, 0x400046);
  d.GroupPair(0x40082D, 0x40082E);
  d.Value(0x40082F, kTypeDynamicPopup, 0);
  d.Value(0x400830, kTypeDynamicPopup, 0);
  d.Value(0x400805, kParamTypePopup, 0);  // repeated in the declaring order; already present
  d.Value(0x40004E, kParamTypeCheckbox, 0);
  // These ids are named Input Black, Input White and Gamma in kMTParamInfo. Black and white
  // default to the two ends of 0 to 255; gamma may be set to 10 although its slider stops at 5.
  d.Slider(0x400030, kParamTypeSlider, 0, 255, 0, 255, 0);
  d.Slider(0x400031, kParamTypeSlider, 0, 255, 0, 255, 255);
  d.Slider(0x400032, kParamTypeSlider, 0, 10, 0, 5, 1);
  d.Slider(0x400033, kParamTypeSlider, -100, 100, -100, 100, 0);
  d.Value(0x400020, kParamTypePopup, 0, true);
  d.Value(0x40004B, kParamTypeCheckbox, 1);
  // Covers four consecutive ids, 0x400023 to 0x400026, all with a default of 100 at the top of the
  // slider and far wider value bounds.
  for (uint32_t id = 0x400023; id <= 0x400026; ++id) d.Slider(id, kParamTypeSlider, -10000, 10000, 0, 100, 100);
  d.GroupPair(0x400060, 0x400061);
  d.Value(0x40005D, kParamTypeCheckbox, 0);
  d.Value(0x40005E, kParamTypeCheckbox, 0);
  // Here too limited widens just the slider, to 1000 instead of 100, and the default of 100 fits
  // both.
  d.Slider(0x40005F, kParamTypeSlider, 1, 10000, 1, limited ? 1000.0f : 100.0f, 100);
  d.Colour(0x400062, 0, 220, 60);
  d.Colour(0x400063, 255, 0, 0);
  d.Colour(0x400064, 0, 0, 255);
  d.Value(0x400065, kParamTypePopup, 1, true);
  d.Value(0x40006C, kParamTypePopup, 2, true);
  d.Value(0x40006E, kParamTypePopup, 0, true);
  d.Value(0x400074, kParamTypePopup, 1, true);
  d.Slider(0x40006F, kParamTypeSlider, 1, 10, 1, 10, 6);
  d.Slider(0x400070, kParamTypeSlider, 0, 10, 1, 20, 4);
  d.Value(0x40006D, kParamTypeCheckbox, 1);
  d.Value(0x400071, kParamTypeCheckbox, 1);
  d.Colour(0x400072, 255, 160, 0);
  d.Colour(0x400073, 140, 140, 140);
  d.Colour(0x400069, 255, 50, 255);
  d.Slider(0x40006A, kParamTypeSlider, -1, 1, -1, 1, 0.17f);
  d.Value(0x400075, kParamTypeCheckbox, 1);
  d.Value(0x400077, kParamTypeCheckbox, 1);
  d.Value(0x400078, kParamTypeCheckbox, 1);
  d.Value(0x400076, kParamTypePopup, 0, true);
  d.GroupPair(0x40007E, 0x40007F);
  d.Value(0x400079, kParamTypePopup, 0, true);
  d.Slider(0x400049, kParamTypeSlider, 0, 1000, 0, 15, 0);
  d.Slider(0x40004D, kParamTypeSlider, -50, 100, -50, 100, 20);
  d.Value(0x40007A, kParamTypeCheckbox, 0);
}

namespace {

// Stores the name and text pointers without copying, which suits the string literals of the table
// below. Members not set here keep what AEParamInfo gives them by default.
constexpr AEParamInfo Row(uint32_t id, const char* name, int64_t flags, int64_t number,
                          const char* text = nullptr) {
  AEParamInfo entry;
  entry.mParamID = id;
  entry.mFlags = flags;
  entry.mNumber = number;
  entry.mName = name;
  entry.mText = text;
  return entry;
}

// The source layer's alternate default: layer 0.
constexpr AEParamInfo LayerRow(uint32_t id, const char* name, int64_t flags) {
  AEParamInfo entry = Row(id, name, flags, 0);
  entry.mHasDefault = 1;
  entry.mDefault = 0;
  return entry;
}

}  // namespace

// In rows with a choice list the number equals the count of entries between the bars:
// "Full|Half|Quarter" goes with 3 and the nine accuracies with 9. Adding a choice therefore means
// changing both. Group rows enclose their members by position, from 0x400045 to the unnamed
// 0x400046 and from 0x400828 to 0x400829, so a row moved across such an end changes its group.
const AEParamInfo kMTParamInfo[kMTParamInfoCount] = {
    Row(0x400828, "Motion Tracker", 32, 2),
    Row(0x400015, "Motion Tracker", 32, 2),
    Row(0x400084, "Clear Render Cache", 66, 2, ""),
    Row(0x400085, "Hidden", 32, 2),
    Row(0x400086, "Minimum Tracker Resolution", 32, 3, "Full|Half|Quarter"),
    Row(0x400087, "Look Ahead Frames", 2, 0),
    Row(0x400045, "Preprocess", 32, 2),
    Row(0x40004E, "View Preprocessed Source", 32, 2),
    Row(0x400030, "Input Black", 0, 1),
    Row(0x400031, "Input White", 0, 1),
    Row(0x400032, "Gamma", 0, 2),
    Row(0x400033, "Blur - Sharpen", 0, 1),
    Row(0x400046, "", 32, 2),
    LayerRow(0x400001, "Tracking Source Layer", 32),
    Row(0x40082A, "Track On-the-Fly", 32, 2),
    Row(0x40006C, "View", 32, 7,
        "Tracker Regions|Motion Path|Regions and Motion Path|Motion Path with Frame Boxes|"
        "Path with Boxes - Dark Background|Path Boxes No Offset|Paths Boxes No Offset - Dark"),
    Row(0x40005D, "Show Motion Path", 32, 2),
    Row(0x40005F, "Path Frames", 2, 0),
    Row(0x400002, "Tracker Center KF", 32, 0),
    Row(0x400805, "Input Channel", 32, 5, "Luminance|Saturation|Red|Green|Blue"),
    Row(0x400806, "Sub-Pixel Accuracy", 32, 9, "1|1:2|1:4|1:8|1:16|1:32|1:64|1:128|1:256"),
    Row(0x400027, "Start Tracking Frame", 2, 0),
    Row(0x40002B, "End Tracking Frame", 2, 0),
    Row(0x40000A, "Target Width", 4, 0),
    Row(0x400059, "Search Width", 4, 0),
    Row(0x40082F, "Apply", 32, 2),
    Row(0x400006, "Offset X", 32, 3),
    Row(0x400007, "Offset Y", 32, 3),
    Row(0x400048, "Extrapolate Motion", 32, 4, "Off|Start|End|Start and End"),
    Row(0x400049, "Smooth Motion", 32, 2),
    Row(0x40004D, "Smooth Falloff", 32, 1),
    Row(0x400077, "Smooth On", 32, 2),
    Row(0x400079, "Smoothing Lock", 32, 6,
        "Trimmed Start and End|Trimmed Start|Trimmed End|Start and End|Start|End"),
    Row(0x40004F, "Tracker Time Offset", 0, 1),
    Row(0x400050, "Use Offset Only", 32, 2),
    Row(0x400023, "Tracker Auto-Man", 32, 1),
    Row(0x400829, "", 32, 2),
};

// The extra element holds the -1 that ends the list, which no id can equal as they are all
// positive. A new id goes before it and needs a higher kMTUIControlCount, since too many
// initialisers do not compile and too few leave zeros after the end mark. The order differs from
// that of kMTParamInfo, and some ids, such as 0x40082C and 0x400080, have no row there, so the two
// cannot be walked in step.
const int kMTUIControls[kMTUIControlCount + 1] = {
    0x400045, 0x40004E, 0x400030, 0x400031, 0x400032, 0x400033, 0x400046, 0x400828,
    0x40082C, 0x400001, 0x40082A, 0x40006C, 0x40005D, 0x40005F, 0x400002, 0x400805,
    0x400806, 0x400027, 0x40002B, 0x40000A, 0x400059, 0x40082F, 0x400006, 0x400007,
    0x400048, 0x400049, 0x40004D, 0x400077, 0x400079, 0x40004F, 0x400050, 0x400023,
    0x400829, 0x400082, 0x400080, 0x400015, 0x400086, 0x400087, -1};
