// A member's own parameter descriptions as data rows, and the one call that enters them into
// its description map. A row is either declared (kept when the identifier is described
// already: the first writer wins) or replacing (the member owns the identifier whatever was
// described before, such as the shared mix with the source). Rows may give a second slider
// range for hosts that keep values inside the slider range.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "params/ParamDescriptor.h"
#include "platform/pixels/PixelTypes.h"

class ParamDescription;

namespace familydescriptors {

// The slider type whose control shows its value as a percentage.
inline constexpr uint8_t kParamTypePercentSlider = 39;
// A layer parameter; it defaults to no layer.
inline constexpr uint8_t kParamTypeLayer = 19;
inline constexpr uint32_t kNoLayer = 0xFFFFFFFFu;
// The popup and checkbox types declared only where the host can enlarge outputs.
inline constexpr uint8_t kParamTypeExpandPopup = 49;
inline constexpr uint8_t kParamTypeExpandCheckbox = 34;
// A popup choosing a preview of what an effect does.
inline constexpr uint8_t kParamTypePreviewPopup = 48;
// A popup declared only where the host has motion blur of its own.
inline constexpr uint8_t kParamTypeHostMotionBlurPopup = 51;
// A mask path of the layer, and the start and end of a group of rows.
inline constexpr uint8_t kParamTypeMaskPath = 22;
inline constexpr uint8_t kParamTypeGroupStart = 23;
inline constexpr uint8_t kParamTypeGroupEnd = 24;

enum class DescribeForm : uint8_t { kDeclare, kReplace };

struct ValueRange {
  float min = 0.0f;
  float max = 0.0f;
};

struct DescriptorRow {
  uint32_t id = 0;
  uint8_t type = kParamTypeSlider;
  ValueRange range;   // sliders and angles
  ValueRange slider;
  // The slider range where the host keeps values inside it; none: the same slider.
  std::optional<ValueRange> limitedSlider;
  float dephault = 0.0f;  // sliders and angles; a point's x
  float dephaultY = 0.0f;  // a point's y, described under the identifier + 1
  uint32_t word = 0;      // popup item from 0, checkbox state
  bool reservedFlag = false;  // popups, checkboxes and layers: the descriptor's flag argument
  Pix32 colour{};
  DescribeForm form = DescribeForm::kDeclare;
};

constexpr DescriptorRow SliderRow(uint32_t id, ValueRange range, ValueRange slider, float dephault,
                                  uint8_t type = kParamTypeSlider) {
  DescriptorRow row;
  row.id = id;
  row.type = type;
  row.range = range;
  row.slider = slider;
  row.dephault = dephault;
  return row;
}

constexpr DescriptorRow AngleRow(uint32_t id, ValueRange range, ValueRange slider, float dephault) {
  return SliderRow(id, range, slider, dephault, kParamTypeAngle);
}

constexpr DescriptorRow PopupRow(uint32_t id, uint32_t item) {
  DescriptorRow row;
  row.id = id;
  row.type = kParamTypePopup;
  row.word = item;
  return row;
}

// Hosts with composition-window controls drop this popup: they show the preview there.
constexpr DescriptorRow PreviewPopupRow(uint32_t id, uint32_t item) {
  DescriptorRow row = PopupRow(id, item);
  row.type = kParamTypePreviewPopup;
  return row;
}

// Hosts without motion blur of their own do not declare this popup; renders read its default.
constexpr DescriptorRow HostMotionBlurPopupRow(uint32_t id, uint32_t item) {
  DescriptorRow row = PopupRow(id, item);
  row.type = kParamTypeHostMotionBlurPopup;
  return row;
}

constexpr DescriptorRow CheckboxRow(uint32_t id, bool on) {
  DescriptorRow row;
  row.id = id;
  row.type = kParamTypeCheckbox;
  row.word = on ? 1u : 0u;
  return row;
}

constexpr DescriptorRow ColourRow(uint32_t id, Pix32 colour) {
  DescriptorRow row;
  row.id = id;
  row.type = kParamTypeColour;
  row.colour = colour;
  return row;
}

constexpr DescriptorRow LayerRow(uint32_t id) {
  DescriptorRow row = PopupRow(id, kNoLayer);
  row.type = kParamTypeLayer;
  return row;
}

// The start or end of a group; no value.
constexpr DescriptorRow GroupRow(uint32_t id, uint8_t type) {
  DescriptorRow row = PopupRow(id, 0);
  row.type = type;
  return row;
}

// A mask of the layer; 0: none chosen.
constexpr DescriptorRow MaskPathRow(uint32_t id) {
  DescriptorRow row = PopupRow(id, 0);
  row.type = kParamTypeMaskPath;
  row.reservedFlag = true;
  return row;
}

// A point as fractions of the layer: x under `id`, y under `id` + 1.
constexpr DescriptorRow PointRow(uint32_t id, float x, float y) {
  DescriptorRow row = SliderRow(id, {0, 1}, {0, 1}, x, kParamTypePoint);
  row.dephaultY = y;
  return row;
}

// The row with another slider range where the host keeps values inside the slider range.
constexpr DescriptorRow Limited(DescriptorRow row, ValueRange slider) {
  row.limitedSlider = slider;
  return row;
}

// The row described with the flag argument of popup, checkbox and layer descriptors set.
constexpr DescriptorRow WithReservedFlag(DescriptorRow row) {
  row.reservedFlag = true;
  return row;
}

// The row replacing what the identifier was described with.
constexpr DescriptorRow Replacing(DescriptorRow row) {
  row.form = DescribeForm::kReplace;
  return row;
}

// The descriptor of a row (a point's x); `limited`: the host keeps values inside the slider
// range.
ParamDescriptor MakeDescriptor(const DescriptorRow& row, bool limited);
// A point row's y descriptor.
ParamDescriptor MakeVerticalDescriptor(const DescriptorRow& row);

// Enters the rows in order, each in its form (a point's two identifiers alike).
void Describe(ParamDescription& map, std::span<const DescriptorRow> rows, bool limited);

}  // namespace familydescriptors
