#pragma once
// The format has no escaping, and the reader takes '<' as the end of element text, the
// delimiting quote as the end of an attribute value and byte 0xFF as the end of the input. The
// writer replaces those bytes (and NUL, which ends a zero-terminated text) so that every
// document it writes reads back to its end; writers whose text must read back exactly (a
// folder path) check with CanWriteExactly first and refuse instead.
#include <string>
#include <string_view>

namespace XML {

enum class TextPlace { kElementText, kAttributeValue };

constexpr char kReplacementCharacter = '_';

bool IsUnwritable(unsigned char byte, TextPlace place);
std::string MakeWritable(std::string_view text, TextPlace place);
// True when the text reads back byte for byte (element text: also no CR, which reads as LF).
bool CanWriteExactly(std::string_view text, TextPlace place);

}  // namespace XML
