// --set "Name=value" and --key "Name@T=value[:hold|linear|bezier]": which parameter a name
// means and what a value text says in the parameter's own units.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testhost/Effect.h"
#include "tools/krvhost/ParamModel.h"
#include "tools/krvhost/TimeGrammar.h"

namespace krvhost {

enum class KeyInterpolation { Linear, Hold, Bezier };

struct Assignment {
    std::string mName;
    std::string mValue;
    std::optional<TimeSpec> mTime; // keys only
    KeyInterpolation mInterpolation = KeyInterpolation::Linear;
};
bool ParseSet(std::string_view text, Assignment* assignment, std::string* error);
bool ParseKey(std::string_view text, Assignment* assignment, std::string* error);

// The position in params of the parameter a name means: its name (case-insensitive, blanks
// that start or end the name or a group's name ignored on both sides), "Group/Name" where names
// repeat, "#index" or "0x" plus its identifier in hex. -1 with an error: every record an
// ambiguous name matches, or the names closest to an unknown one, each quoted as declared.
int FindParam(const std::vector<ParamInfo>& params, std::string_view name, std::string* error);

struct ParamValue {
    double mNumber = 0; // sliders, angles
    int mChoice = 0;    // popups, 1-based
    bool mOn = false;   // checkboxes
    PF_Pixel mColour{255, 0, 0, 0};
    double mX = 0, mY = 0; // points, layer pixels
};
// The value text in the parameter's units, range-checked against its valid range.
bool ParseValue(const ParamInfo& param, std::string_view text, ParamValue* value, std::string* error);

// Stores value as the static value, or as a key at time with its interpolation.
void StoreValue(testhost::Effect& effect, const ParamInfo& param, const ParamValue& value,
                std::optional<int32_t> time, KeyInterpolation interpolation);

} // namespace krvhost
