/*
 * Builds JSON by appending to one string, and works out the commas from a stack holding one flag
 * per open container. Keys and values pass through Separate before they write, and a key holds
 * back the comma of the value that follows it. Callers match every Begin with its End and give
 * each key one value.
 */
#include "tools/krvhost/Json.h"

#include <cmath>
#include <cstdio>

#include "tools/krvhost/TextEncoding.h"

namespace krvhost {

// Bytes from 0x80 up are copied as they are, which holds because ValidUtf8 has run first.
std::string JsonQuote(std::string_view text)
{
    const std::string valid = ValidUtf8(text);
    std::string out = "\"";
    for (const char c : valid) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Where char is signed, the UTF-8 byte 0xC3 is -61 and would pass for a control
            // character without the cast.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// For [1,2] the first value finds the flag true and only clears it; the second finds it false and
// puts the comma in front of itself.
void JsonWriter::Separate()
{
    if (mAfterKey) {
        mAfterKey = false;
        return;
    }
    if (!mFirst.empty()) {
        if (!mFirst.back()) {
            mText += ',';
        }
        mFirst.back() = false;
    }
}

JsonWriter& JsonWriter::BeginObject()
{
    Separate();
    mText += '{';
    mFirst.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndObject()
{
    mText += '}';
    mFirst.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray()
{
    Separate();
    mText += '[';
    mFirst.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray()
{
    mText += ']';
    mFirst.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key)
{
    Separate();
    mText += JsonQuote(key) + ':';
    mAfterKey = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view value)
{
    Separate();
    mText += JsonQuote(value);
    return *this;
}

JsonWriter& JsonWriter::Number(double value)
{
    Separate();
    // JSON has no spelling for NaN or infinity.
    if (!std::isfinite(value)) {
        mText += "null";
        return *this;
    }
    char text[32];
    // Seventeen significant digits bring back the exact double: 0.1 is written as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    mText += text;
    return *this;
}

JsonWriter& JsonWriter::Int(int64_t value)
{
    Separate();
    mText += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value)
{
    Separate();
    mText += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null()
{
    Separate();
    mText += "null";
    return *this;
}

// The text goes in unquoted and unchecked, with only the comma handled here.
JsonWriter& JsonWriter::Raw(std::string_view json)
{
    Separate();
    mText += json;
    return *this;
}

JsonWriter& JsonWriter::Strings(const std::vector<std::string>& values)
{
    BeginArray();
    for (const std::string& value : values) {
        String(value);
    }
    return EndArray();
}

} // namespace krvhost
