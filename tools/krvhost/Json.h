// A small JSON writer: krvhost's --json documents. Strings are written as valid UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace krvhost {

class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view value);
    JsonWriter& Number(double value);
    JsonWriter& Int(int64_t value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    JsonWriter& Strings(const std::vector<std::string>& values);
    // A complete JSON value another writer produced.
    JsonWriter& Raw(std::string_view json);
    const std::string& Text() const { return mText; }

private:
    void Separate();
    std::string mText;
    std::vector<bool> mFirst; // per open container: nothing written yet
    bool mAfterKey = false;
};

std::string JsonQuote(std::string_view text);

} // namespace krvhost
