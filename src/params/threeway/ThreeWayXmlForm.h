// The corrector's value inside XML presets:
//   custom > threewaycorrector > ID, the nine floats ("%g"), the six flags ("%d")
// The fine offsets are not part of this form.
#pragma once

#include <cstdint>

#include "params/threeway/ThreeWayData.h"

namespace XML {
class Element;
class Output;
}  // namespace XML

namespace threeway {

inline constexpr const char* kXmlElementName = "threewaycorrector";

// Writes the `custom` element of one value.
void WriteThreeWayXml(XML::Output& out, int32_t identifier, const ThreeWayData& data);

// What one "threewaycorrector" element held: the children present over the default record
// (fine offsets 0) and an identifier of -1.
struct ThreeWayXml {
  int32_t identifier = -1;
  ThreeWayData data;
};

// Reads the children of a "threewaycorrector" element. Floats the reader cannot give as
// finite numbers keep their defaults.
void ReadThreeWayXml(XML::Element& element, ThreeWayXml& read);

}  // namespace threeway
