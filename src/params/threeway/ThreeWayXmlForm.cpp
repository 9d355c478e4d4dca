/*
 * Writes a corrector value as XML elements and reads it back by name. Both directions walk the
 * same name tables, pairing entry i with the record's accessor at index i. Reading starts from a
 * default record and overwrites what the element contains, so absent children keep their defaults.
 */
#include "params/threeway/ThreeWayXmlForm.h"

#include "platform/xml/XmlHandler.h"
#include "platform/xml/XmlInput.h"
#include "platform/xml/XmlOutput.h"

namespace threeway {

namespace {

// The order must match ThreeWayData::Floats, and that of the flag names ThreeWayData::Flags; a
// swapped name would silently move a value to another field.
constexpr const char* kFloatNames[] = {"lowLuma", "lowHue", "lowAmount", "midLuma", "midHue",
                                       "midAmount", "hiLuma", "hiHue", "hiAmount"};
constexpr const char* kFlagNames[] = {"lowEnableWheel", "lowEnableLuma", "midEnableWheel",
                                      "midEnableLuma", "hiEnableWheel", "hiEnableLuma"};
constexpr int kFloatCount = 9;
constexpr int kFlagCount = 6;
// "%g": six significant digits.
constexpr int kFloatDigits = 6;

}  // namespace

void WriteThreeWayXml(XML::Output& out, int32_t identifier, const ThreeWayData& data) {
  out.BeginElement("custom");
  out.BeginElement(kXmlElementName);
  out.WriteElement("ID", static_cast<int>(identifier));
  for (int i = 0; i < kFloatCount; ++i)
    out.WriteElement(kFloatNames[i], static_cast<double>(*data.Floats(i)), kFloatDigits);
  for (int i = 0; i < kFlagCount; ++i) out.WriteElement(kFlagNames[i], static_cast<int>(*data.Flags(i)));
  out.EndElement();
  out.EndElement();
}

void ReadThreeWayXml(XML::Element& element, ThreeWayXml& read) {
  ThreeWayXml result;
  int identifier = -1;
  int flags[kFlagCount];
  // The flags are parsed into plain ints seeded from the default record, so a missing flag stays
  // 1.
  for (int i = 0; i < kFlagCount; ++i) flags[i] = *result.data.Flags(i);
  // Bounds of 0 and 0 take the values as they stand.
  XML::Handler table[1 + kFloatCount + kFlagCount + 1];
  // The table has 17 slots: the identifier, nine floats, six flags and the END entry that closes
  // it.
  int next = 0;
  table[next++] = XML::Handler("ID", identifier, 0, 0);
  for (int i = 0; i < kFloatCount; ++i) table[next++] = XML::Handler(kFloatNames[i], *result.data.Floats(i), 0.0f, 0.0f);
  for (int i = 0; i < kFlagCount; ++i) table[next++] = XML::Handler(kFlagNames[i], flags[i], 0, 0);
  table[next] = XML::Handler::END;
  element.Process(table, nullptr);
  // The locals receive their values during Process, so they can be copied into the result only
  // after it.
  result.identifier = identifier;
  for (int i = 0; i < kFlagCount; ++i) *result.data.Flags(i) = flags[i];
  result.data.ReplaceNonFinite();
  // Assigned last, so an exception during parsing leaves the caller's value as it was.
  read = result;
}

}  // namespace threeway
