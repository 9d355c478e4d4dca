/*
 * Produces the ranges and defaults of the wipes' shared parameter group and enters them into a
 * filter's parameter map. Fixed rows stand in constexpr tables, while rows that repeat four times
 * or depend on the host-transition flag are made at run time. GroupRows joins both kinds into one
 * list, and Describe hands that list on. Nothing is cached, so each call builds the list afresh.
 */
#include "filters/transition/common/WipeGroup.h"

#include <span>

#include "params/ParamDescription.h"

namespace wipegroup {

namespace {

using namespace familydescriptors;

constexpr DescriptorRow Flagged(DescriptorRow row) { return WithReservedFlag(row); }
// The first pair is the range of the value, the second that of the slider. They may differ at
// either end: 0x710004 takes values from 0, but its slider starts at 0.1.
constexpr DescriptorRow Slider(uint32_t id, ValueRange range, ValueRange slider, float dephault) {
  return SliderRow(id, range, slider, dephault);
}
// Angles may run far past one turn, to 35999 either way, while the slider covers one turn in each
// direction.
constexpr DescriptorRow Angle(uint32_t id, float dephault) { return AngleRow(id, {-35999, 35999}, {-360, 360}, dephault); }
// Popups made here carry the reserved flag; a bare PopupRow in these tables would lack it.
constexpr DescriptorRow Popup(uint32_t id, uint32_t item) { return Flagged(PopupRow(id, item)); }
constexpr DescriptorRow Start(uint32_t id) { return GroupRow(id, kParamTypeGroupStart); }
constexpr DescriptorRow End(uint32_t id) { return GroupRow(id, kParamTypeGroupEnd); }

// Alpha comes first in the argument order, so Argb(255, 235, 16, 16) is an opaque colour with red
// at 235.
constexpr Pix32 Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  Pix32 c{};
  c.alpha = a;
  c.red = r;
  c.green = g;
  c.blue = b;
  return c;
}

// Centre, size and the rows declared with them.
constexpr DescriptorRow kCentreRows[] = {
    PointRow(0x235, 0.5f, 0.5f),  // and 0x236
    PointRow(kCenterID, 0.5f, 0.5f),  // and 0x710002
    Slider(kManualSizeID, {-1000, 1000}, {-100, 400}, 35),
    Slider(0x710004, {0, 1000}, {0.1f, 300}, 2.5f),
    Slider(0x710005, {1, 10000}, {1, 500}, 100),
    Slider(0x71002A, {-10000, 10000}, {-720, 720}, 0),
    Angle(0x710006, 90),
    Slider(0x710012, {-1000, 1000}, {-400, 400}, 100),
    Angle(0x710013, 90),
    Slider(0x71006D, {0, 1000}, {0, 400}, 100),
    Slider(0x71006E, {0, 5000}, {0, 1000}, 100),
    Slider(0x710014, {-10000, 10000}, {-720, 720}, 0),
    CheckboxRow(kReverseID, false),
    Popup(0x710009, 0),
    Popup(0x71000A, 0),
    Slider(0x71000B, {-10000, 10000}, {0, 100}, 0),
};

// One row for each of these controls, whatever the number of pattern instances; the repeated ones
// come from AddPatternInstance.
constexpr DescriptorRow kPatternRows[] = {
    Popup(kPatternPresetID, 0),
    Slider(0x710076, {-1000, 1000}, {-100, 100}, 0),
    Slider(0x710078, {-1000, 1000}, {-100, 100}, 0),
    Popup(0x710074, 0),
    LayerRow(0x5E0059),
    CheckboxRow(0x5E003E, false),
    CheckboxRow(0x710007, false),
    CheckboxRow(0x710011, false),
    CheckboxRow(0x5E0047, false),
};

// Instance k of the pattern rows.
void AddPatternInstance(std::vector<DescriptorRow>& rows, int k) {
  // These arrays are indexed by k, so k must stay within 0..3. Only instance 0 starts with a scale
  // of 100; the other three start at 0.
  constexpr float kScale0[] = {100, 0, 0, 0};
  constexpr uint32_t kMode[] = {0, 1, 1, 0};
  constexpr float kWidth[] = {20, 20, 5, 5};
  constexpr float kSoftness[] = {10, 20, 30, 5};
  constexpr uint32_t kKind[] = {0, 0, 0, 4};
  // Instance turns the base identifier and k into the identifier of this copy, so the 13 rows
  // below are declared four times without sharing one.
  rows.push_back(Slider(Instance(0x71000D, k), {-1000, 1000}, {-300, 300}, kScale0[k]));
  rows.push_back(Slider(Instance(0x71000E, k), {-1000, 1000}, {-300, 300}, 0));
  rows.push_back(Popup(Instance(0x71000F, k), kMode[k]));
  rows.push_back(Slider(Instance(0x5E00AE, k), {-1000, 1000}, {-100, 100}, 0));
  // The group's start and end stand side by side with no member between them, so the nesting of
  // the controls cannot be read from this list.
  rows.push_back(Start(Instance(0x5E003F, k)));
  rows.push_back(End(Instance(0x5E0040, k)));
  // Only the slider differs here: it reaches down to −300 for instances 0 and 1 and starts at 0
  // for 2 and 3. The value itself may be negative in all four.
  const ValueRange widthSlider = k < 2 ? ValueRange{-300, 300} : ValueRange{0, 300};
  rows.push_back(Slider(Instance(0x5E0044, k), {-10000, 10000}, widthSlider, kWidth[k]));
  rows.push_back(Slider(Instance(0x5E0045, k), {0, 1000}, {0, 100}, kSoftness[k]));
  rows.push_back(Popup(Instance(0x5E0041, k), kKind[k]));
  rows.push_back(Angle(Instance(0x5E0046, k), 90));
  rows.push_back(Slider(Instance(0x5E0042, k), {0, 10000}, {0, 100}, 50));
  rows.push_back(Slider(Instance(0x5E0043, k), {-10000, 10000}, {0, 100}, 60));
  rows.push_back(Slider(Instance(0x710015, k), {-10000, 10000}, {-720, 720}, 0));
}

// The popups start at their first item, the sliders at 0 and the checkbox off.
constexpr DescriptorRow kFurtherRows[] = {
    Popup(0x4F0075, 0),
    Popup(0x4F0076, 0),
    Popup(0x4F0077, 0),
    Popup(0x4F011C, 0),
    Popup(0x4F011D, 0),
    Popup(0x4F011E, 0),
    Slider(0x4F0082, {-1000, 1000}, {-100, 300}, 0),
    Slider(0x4F0083, {-1000, 1000}, {-100, 300}, 0),
    Slider(0x4F0094, {-1000, 1000}, {-100, 300}, 0),
    Slider(0x4F0095, {-1000, 1000}, {-100, 300}, 0),
    CheckboxRow(0x4F007E, false),
};

// The switch popup heads the block and starts at item 0. The sliders for 0x71001C and 0x71001D
// share the range 0..255 but start apart, at 16 and 235.
constexpr DescriptorRow kSwitchedBlockRows[] = {
    Popup(kBlockSwitchID, 0),
    Start(0x710017),
    End(0x710018),
    Slider(0x710016, {-1000, 1000}, {-200, 200}, 10),
    Popup(0x71001A, 0),
    Slider(0x71001B, {0, 200}, {0, 50}, 2),
    Slider(0x710070, {0, 255}, {0, 255}, 127),
    Slider(0x710071, {0, 1000}, {0, 300}, 100),
    Slider(0x71001C, {0, 255}, {0, 255}, 16),
    Slider(0x71001D, {0, 255}, {0, 255}, 235),
    Slider(0x71001E, {0, 10}, {0, 5}, 1),
    CheckboxRow(0x710024, true),
    Slider(0x71006F, {-200, 200}, {-50, 50}, 0),
    LayerRow(0x710019),
};

// Two groups with their own controls, headed by the block's popup. The range of 0x5E0090 starts at
// 0.01 rather than 0, which keeps zero out of the values it declares.
constexpr DescriptorRow kShapeBlockRows[] = {
    Popup(kShapeBlockID, 0),
    Slider(0x710026, {-2000, 2000}, {-300, 300}, 100),
    CheckboxRow(0x710054, true),
    Start(0x710022),
    End(0x710023),
    Slider(0x5E008F, {-1000, 1000}, {-100, 100}, 20),
    Slider(0x5E0095, {0, 2000}, {0, 100}, 20),
    Slider(0x5E0098, {0, 2000}, {0, 100}, 10),
    Slider(0x5E0090, {0.01f, 10000}, {0.01f, 300}, 50),
    Slider(0x5E0091, {-1000, 1000}, {0, 200}, 35),
    Angle(0x5E0092, 90),
    Slider(0x5E0094, {-1000, 1000}, {0, 200}, 25),
    Slider(0x5E0093, {-1000, 1000}, {-100, 100}, 0),
    Slider(0x5E0096, {0, 100}, {0, 100}, 0),
    Popup(0x5E0097, 0),
    Popup(0x5E00AA, 0),
    CheckboxRow(0x5E00A0, false),
    Start(0x710027),
    End(0x710028),
    Slider(0x5E0063, {-1000, 1000}, {-100, 100}, 20),
    Slider(0x5E0064, {0, 1000}, {0, 100}, 20),
    Slider(0x5E0065, {0, 10000}, {0, 100}, 50),
    Slider(0x5E00A4, {-10000, 10000}, {-10, 10}, 0),
};

// 0x71002D alone is wrapped in Limited: it declares −200..200, shows a slider of −50..50 and
// passes −100..100 as a further limit. 0x71002B has a floor of 0.01 in both its ranges, so zero
// lies outside them.
constexpr DescriptorRow kFurtherGroupRows[] = {
    CheckboxRow(0x710029, false),
    Start(0x71003B),
    End(0x71003C),
    Slider(0x71002B, {0.01f, 100}, {0.01f, 5}, 1),
    Slider(0x71002E, {-255, 255}, {-255, 255}, 0),
    Slider(0x71002C, {0, 1000}, {0, 50}, 0),
    Limited(Slider(0x71002D, {-200, 200}, {-50, 50}, 0), {-100, 100}),
    Start(0x71003D),
    End(0x71003E),
};

// "Animation" (0x710038) follows these; its default depends on the host-transition flag.
constexpr DescriptorRow kRevealRows[] = {
    LayerRow(0x71003F),
    Slider(0x710041, {-100, 100}, {-100, 100}, 0),
    Slider(0x710042, {-100, 100}, {-100, 100}, 0),
    Popup(0x710040, 26),
    Popup(0x71002F, 1),
    Popup(0x710037, 0),
};

// Settings that stand once for all the borders. This switch starts on, while the switches of the
// single borders start off.
constexpr DescriptorRow kBorderSettingRows[] = {
    CheckboxRow(kBordersOnID, true),
    Slider(0x71004E, {0, 1000}, {0, 1000}, 100),
    Slider(0x71004F, {0, 100}, {0, 100}, 100),
    Slider(0x710050, {-1000, 1000}, {-100, 100}, 0),
    Start(0x710052),
    End(0x710053),
    CheckboxRow(0x710057, false),
    Popup(0x71004C, 0),
};

// Adds the ten rows of border k, where k must stay within 0..3 because it indexes the default
// arrays.
void AddBorderInstance(std::vector<DescriptorRow>& rows, int k, bool hostTransition) {
  constexpr float kThickness[] = {12, 10, 8, 5};
  constexpr float kOffset[] = {0, -5, -10, 5};
  const Pix32 colours[] = {Argb(255, 16, 16, 16), Argb(255, 235, 16, 16), Argb(255, 16, 16, 235),
                           Argb(255, 16, 235, 16)};
  rows.push_back(CheckboxRow(Instance(0x71004D, k), false));
  rows.push_back(Slider(Instance(0x710043, k), {0, 5000}, {0, 300}, kThickness[k]));
  rows.push_back(Slider(Instance(0x710044, k), {0, 100}, {0, 100}, 100));
  rows.push_back(ColourRow(Instance(0x710045, k), colours[k]));
  // As a host transition every border starts with offset 0; otherwise border 2, for example,
  // starts at −10. The ranges are the same in both cases.
  rows.push_back(Slider(Instance(0x710046, k), {-1000, 1000}, {-200, 200}, hostTransition ? 0.0f : kOffset[k]));
  rows.push_back(Slider(Instance(0x710047, k), {0.1f, 100}, {0.1f, 100}, 40));
  rows.push_back(Slider(Instance(0x710048, k), {-99, 99}, {-99, 99}, 0));
  rows.push_back(LayerRow(Instance(0x710049, k)));
  rows.push_back(Start(Instance(0x71004A, k)));
  rows.push_back(End(Instance(0x71004B, k)));
}

// The last row is a checkbox that needs the reserved flag, so it is wrapped by hand; the popup
// helper does this for popups only.
constexpr DescriptorRow kClosingRows[] = {
    Start(0x71005A),
    End(0x71005B),
    Start(0x71005C),
    End(0x71005D),
    CheckboxRow(0x710087, true),
    Slider(0x710088, {1, 1000}, {1, 1000}, 100),
    Slider(0x710089, {0, 1000}, {0, 1000}, 100),
    CheckboxRow(0x7100AA, false),
    Flagged(CheckboxRow(0x7A0018, true)),
};

void Append(std::vector<DescriptorRow>& rows, std::span<const DescriptorRow> part) {
  rows.insert(rows.end(), part.begin(), part.end());
}

}  // namespace

std::vector<DescriptorRow> GroupRows(bool hostTransition) {
  std::vector<DescriptorRow> rows;
  // The tables and loops below come to 199 rows, 52 of them from the pattern instances and 40 from
  // the borders, so the list grows without reallocating. A longer list would still work, at the
  // cost of a reallocation.
  rows.reserve(200);
  Append(rows, kCentreRows);
  Append(rows, kPatternRows);
  for (int k = 0; k < 4; ++k) AddPatternInstance(rows, k);
  Append(rows, kFurtherRows);
  Append(rows, kSwitchedBlockRows);
  Append(rows, kShapeBlockRows);
  Append(rows, kFurtherGroupRows);
  Append(rows, kRevealRows);
  // Pushed here because a constexpr table cannot follow a run-time flag. A host transition starts
  // at item 1, others at item 0, which is kAnimationAuto.
  rows.push_back(Popup(0x710038, hostTransition ? 1 : 0));
  rows.push_back(Slider(0x710039, {0, 100}, {0, 100}, 50));
  Append(rows, kBorderSettingRows);
  for (int k = 0; k < 4; ++k) AddBorderInstance(rows, k, hostTransition);
  Append(rows, kClosingRows);
  return rows;
}

void Describe(ParamDescription& map, bool hostTransition, bool limited) {
  // The list is a temporary that dies at the end of this statement, so no view of it may be kept
  // beyond the call.
  familydescriptors::Describe(map, GroupRows(hostTransition), limited);
}

}  // namespace wipegroup
