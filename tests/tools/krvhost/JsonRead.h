// A strict reader of one JSON document, for checking krvhost's --json output independently of
// the writer that produced it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace krvhost_test {

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object } mKind = Kind::Null;
    bool mBool = false;
    double mNumber = 0;
    std::string mString;
    std::vector<JsonValue> mArray;
    std::map<std::string, JsonValue> mObject;

    const JsonValue& operator[](const std::string& key) const;
    bool Has(const std::string& key) const { return mObject.count(key) != 0; }
};

// The document, or nothing when text is not exactly one JSON value (surrounding white space
// allowed) or holds invalid UTF-8.
std::optional<JsonValue> ParseJson(const std::string& text);

} // namespace krvhost_test
