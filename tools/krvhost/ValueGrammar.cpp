/*
 * Turns the texts of --set and --key into values in an effect's parameter store. ParseSet or
 * ParseKey cuts the text into name, value, time and interpolation; FindParam picks the record the
 * name means; ParseValue reads the value by that record's type; StoreValue writes it. The steps
 * depend on one another in that order, since a value text has no meaning before its parameter is
 * known. The parsers report bad input by returning false or -1 with a message, whereas StoreValue
 * throws a Failure for a mask number that does not exist.
 */
#include "tools/krvhost/ValueGrammar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "tools/krvhost/EditDistance.h"
#include "tools/krvhost/MaskGrammar.h"
#include "tools/krvhost/Options.h"

namespace krvhost {

namespace {

constexpr std::size_t kClosestNames = 3;

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

std::string Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

// A name or "Group/Name" path as typed and as declared compare without case and without the
// blanks that start or end each of its parts: some filters declare names with a trailing
// blank ("Hole Strength "), which a shell argument or a cells line does not keep.
std::string Comparable(std::string_view name)
{
    std::string comparable;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        // Each part is trimmed on its own, so "Edge / Hole Strength " becomes "edge/hole
        // strength". On the last part the length is npos, which takes the rest of the text.
        comparable += Lower(Trim(name.substr(start, slash == std::string_view::npos ? slash : slash - start)));
        if (slash == std::string_view::npos) {
            return comparable;
        }
        comparable += '/';
        start = slash + 1;
    }
}

// The number must fill the trimmed text. On failure value may still have been written, as with
// "12x", which leaves 12 there, so use it only after true.
bool ParseNumber(std::string_view text, double* value)
{
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed.front() == '+') {
        return false;
    }
    const char* end = trimmed.data() + trimmed.size();
    auto [ptr, ec] = std::from_chars(trimmed.data(), end, *value);
    return ec == std::errc() && ptr == end && std::isfinite(*value);
}

// Empty parts are kept and an empty text gives one empty part, so the caller's count is exact:
// "1,,2" has three parts and then fails as a number.
std::vector<std::string> SplitCommas(std::string_view text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(Trim(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

// For messages only: six significant digits are enough to show a limit but not to carry a value.
std::string Number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Decides which records FindParam may suggest for an unknown name. Index 0 is left out because
// After Effects keeps the input layer there.
bool Settable(const ParamInfo& param)
{
    switch (param.mDeclared.param_type) {
    case PF_Param_FIX_SLIDER:
    case PF_Param_FLOAT_SLIDER:
    case PF_Param_ANGLE:
    case PF_Param_CHECKBOX:
    case PF_Param_COLOR:
    case PF_Param_POINT:
    case PF_Param_POPUP: return param.mIndex > 0;
    default: return false;
    }
}

// 16.16 holds about 32767 either way.
constexpr double kFixedLimit = 32767.0;

} // namespace

bool ParseSet(std::string_view text, Assignment* assignment, std::string* error)
{
    // The first equals sign splits the text, so a value may contain more of them but a name may
    // not.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        *error = "expected Name=value, got \"" + std::string(text) + "\"";
        return false;
    }
    *assignment = {};
    assignment->mName = Trim(text.substr(0, equals));
    assignment->mValue = Trim(text.substr(equals + 1));
    return true;
}

bool ParseKey(std::string_view text, Assignment* assignment, std::string* error)
{
    const std::size_t equals = text.find('=');
    // Takes the last @ before the equals sign, so a name may itself contain one:
    // "Glow@Edge@2s=50:hold" gives the name "Glow@Edge", the time 2s, the value 50 and hold.
    const std::size_t at = equals == std::string_view::npos ? equals : text.rfind('@', equals);
    if (equals == std::string_view::npos || at == std::string_view::npos || at == 0) {
        *error = "expected Name@T=value[:hold|linear|bezier], got \"" + std::string(text) + "\"";
        return false;
    }
    *assignment = {};
    assignment->mName = Trim(text.substr(0, at));
    TimeSpec time;
    if (!ParseTime(Trim(text.substr(at + 1, equals - at - 1)), &time, error)) {
        return false;
    }
    assignment->mTime = time;
    std::string value = Trim(text.substr(equals + 1));
    // Whatever follows the last colon must be an interpolation. A popup item that contains a colon
    // therefore needs one added: "A:B" is refused for the unknown "b", while "A:B:linear" gives
    // the value "A:B".
    const std::size_t colon = value.rfind(':');
    if (colon != std::string::npos) {
        const std::string kind = Lower(Trim(std::string_view(value).substr(colon + 1)));
        if (kind == "hold") {
            assignment->mInterpolation = KeyInterpolation::Hold;
        } else if (kind == "linear") {
            assignment->mInterpolation = KeyInterpolation::Linear;
        } else if (kind == "bezier") {
            assignment->mInterpolation = KeyInterpolation::Bezier;
        } else {
            *error = "unknown interpolation \"" + kind + "\" (hold, linear or bezier)";
            return false;
        }
        value = Trim(std::string_view(value).substr(0, colon));
    }
    assignment->mValue = value;
    return true;
}

// Tries "#index", then "0x" with an identifier, then names; a text in one of the first two forms
// never falls back to a name search. The result is a position in params, not a host index, and the
// two can differ.
int FindParam(const std::vector<ParamInfo>& params, std::string_view name, std::string* error)
{
    const std::string wanted = Lower(Trim(name));
    if (!wanted.empty() && wanted.front() == '#') {
        int index = -1;
        const char* end = wanted.data() + wanted.size();
        auto [ptr, ec] = std::from_chars(wanted.data() + 1, end, index);
        // The parse result is part of the loop condition, so a malformed number such as "#" or
        // "#3x" skips the search and ends in the same error as an index that is not there.
        for (std::size_t i = 0; ec == std::errc() && ptr == end && i < params.size(); ++i) {
            if (params[i].mIndex == index) {
                return int(i);
            }
        }
        *error = "no parameter at host index " + std::string(name) + " (#1 to #" +
                 std::to_string(params.empty() ? 0 : params.back().mIndex) + ")";
        return -1;
    }
    // A bare "0x" has no digits and is looked up as a name.
    if (wanted.size() > 2 && wanted.compare(0, 2, "0x") == 0) {
        uint32_t id = 0;
        const char* end = wanted.data() + wanted.size();
        auto [ptr, ec] = std::from_chars(wanted.data() + 2, end, id, 16);
        for (std::size_t i = 0; ec == std::errc() && ptr == end && i < params.size(); ++i) {
            // The comparison is unsigned, so an identifier that is negative as a signed number can
            // be given by its hex digits: 0xffffffff finds -1.
            if (uint32_t(params[i].mId) == id && params[i].mIndex > 0) {
                return int(i);
            }
        }
        *error = "no parameter with identifier " + std::string(name);
        return -1;
    }
    // A full path names one record unless records repeat it; a bare name then stands for the
    // grouped records that carry it. Several matches are never settled by host order.
    const std::string comparable = Comparable(name);
    std::vector<int> byPath;
    std::vector<int> byName;
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (params[i].mDeclared.param_type == PF_Param_GROUP_END) {
            continue;
        }
        if (Comparable(params[i].mPath) == comparable) {
            byPath.push_back(int(i));
        } else if (Comparable(params[i].mName) == comparable) {
            byName.push_back(int(i));
        }
    }
    // A path match hides name matches. With the paths "Strength" and "Glow/Strength", the text
    // "strength" means the first and is not ambiguous.
    const std::vector<int>& found = byPath.empty() ? byName : byPath;
    if (found.size() == 1) {
        return found.front();
    }
    if (found.size() > 1) {
        *error = "parameter name \"" + std::string(name) + "\" is ambiguous; it names";
        for (std::size_t k = 0; k < found.size(); ++k) {
            const ParamInfo& param = params[size_t(found[k])];
            *error += std::string(k ? "," : "") + " \"" + param.mPath + "\" (#" + std::to_string(param.mIndex) + ", " +
                      Hex(uint32_t(param.mId)) + ")";
        }
        *error += "; give the #index or the identifier";
        return -1;
    }
    std::vector<std::pair<std::size_t, const ParamInfo*>> ranked;
    for (const ParamInfo& param : params) {
        // Layers and arbitrary data are suggested too, although ParseValue refuses them, because
        // its message then says which option sets them.
        if (Settable(param) || param.mDeclared.param_type == PF_Param_ARBITRARY_DATA ||
            (param.mDeclared.param_type == PF_Param_LAYER && param.mIndex > 0)) {
            // The smaller of the two distances counts, so a misspelt bare name is not pushed down
            // the list by the length of its group's name.
            ranked.emplace_back(std::min(EditDistance(comparable, Comparable(param.mPath)),
                                         EditDistance(comparable, Comparable(param.mName))),
                                &param);
        }
    }
    // A stable sort keeps records at equal distance in the order of params, so the suggestions do
    // not vary between runs.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    *error = "unknown parameter \"" + std::string(name) + "\"";
    // Each with its host index: two records may share a path, and the index tells them apart.
    for (std::size_t k = 0; k < ranked.size() && k < kClosestNames; ++k) {
        *error += (k ? ", \"" : "; closest: \"") + ranked[k].second->mPath + "\" (#" +
                  std::to_string(ranked[k].second->mIndex) + ")";
    }
    *error += "; krvhost info lists them all";
    return -1;
}

// Fills only the field that belongs to the parameter's type and leaves the others alone. After
// false the field may hold a refused number, so value must not be stored.
bool ParseValue(const ParamInfo& param, std::string_view text, ParamValue* value, std::string* error)
{
    const PF_ParamDef& def = param.mDeclared;
    const std::string what = "\"" + param.mPath + "\"";
    const std::string trimmed = Trim(text);
    switch (def.param_type) {
    case PF_Param_FIX_SLIDER:
    case PF_Param_FLOAT_SLIDER: {
        double low = 0, high = 0, sliderLow = 0, sliderHigh = 0;
        // A fixed slider declares its limits in 16.16 and needs them converted; a float slider's
        // can be used as they are.
        if (def.param_type == PF_Param_FIX_SLIDER) {
            low = testhost::FromFixed(def.u.fd.valid_min);
            high = testhost::FromFixed(def.u.fd.valid_max);
            sliderLow = testhost::FromFixed(def.u.fd.slider_min);
            sliderHigh = testhost::FromFixed(def.u.fd.slider_max);
        } else {
            low = def.u.fs_d.valid_min;
            high = def.u.fs_d.valid_max;
            sliderLow = def.u.fs_d.slider_min;
            sliderHigh = def.u.fs_d.slider_max;
        }
        // Only the valid range refuses a number; the slider range is just shown in the message.
        // With a valid range of 0 to 1000 and a slider of 0 to 100, 250 is accepted.
        if (!ParseNumber(trimmed, &value->mNumber) || value->mNumber < low || value->mNumber > high) {
            *error = "bad value \"" + trimmed + "\" for " + what + ": a number from " + Number(low) +
                     " to " + Number(high) + " (slider " + Number(sliderLow) + " to " +
                     Number(sliderHigh) + ")";
            return false;
        }
        return true;
    }
    case PF_Param_ANGLE:
        // No declared range is consulted for an angle, so several turns such as 720 pass. The
        // limit is what 16.16 can hold, since StoreValue rounds to that.
        if (!ParseNumber(trimmed, &value->mNumber) || std::fabs(value->mNumber) > kFixedLimit) {
            *error = "bad value \"" + trimmed + "\" for " + what + ": an angle in degrees from " +
                     Number(-kFixedLimit) + " to " + Number(kFixedLimit);
            return false;
        }
        return true;
    case PF_Param_CHECKBOX: {
        const std::string lower = Lower(trimmed);
        if (lower == "on" || lower == "true" || lower == "1") {
            value->mOn = true;
        } else if (lower == "off" || lower == "false" || lower == "0") {
            value->mOn = false;
        } else {
            *error = "bad value \"" + trimmed + "\" for " + what + ": on, off, true, false, 1 or 0";
            return false;
        }
        return true;
    }
    case PF_Param_POPUP: {
        const std::string lower = Lower(trimmed);
        int choice = 0;
        // Item texts are tried before numbers, so an item called "2" in third place is chosen by
        // "2" as choice 3. Among items with equal text the first wins.
        for (std::size_t i = 0; i < param.mPopupItems.size(); ++i) {
            if (Lower(param.mPopupItems[i]) == lower) {
                choice = int(i) + 1;
                break;
            }
        }
        if (choice == 0) {
            double number = 0;
            if (ParseNumber(trimmed, &number) && number == std::floor(number) && number >= 1 &&
                number <= double(param.mPopupItems.size())) {
                choice = int(number);
            }
        }
        // The test for 0 must come first, as it keeps the index choice - 1 from running below the
        // list. A separator cannot be chosen by text or by number.
        if (choice == 0 || IsPopupSeparator(param.mPopupItems[size_t(choice - 1)]) ||
            choice > def.u.pd.num_choices) {
            *error = "bad item \"" + trimmed + "\" for " + what + "; the items are:";
            for (std::size_t i = 0; i < param.mPopupItems.size(); ++i) {
                // Separators are not listed but still take a number: for an item, a separator and
                // another item, the message shows 1 and 3, the numbers that work.
                if (!IsPopupSeparator(param.mPopupItems[i])) {
                    *error += " " + std::to_string(i + 1) + " \"" + param.mPopupItems[i] + "\"";
                }
            }
            return false;
        }
        value->mChoice = choice;
        return true;
    }
    case PF_Param_COLOR: {
        const std::vector<std::string> parts = SplitCommas(trimmed);
        // One decimal point anywhere changes the scale of all the channels: "1,1,1" is nearly
        // black, while "1.0,1,1" is white. "0.5,0,1" gives 128, 0 and 255.
        const bool decimal = trimmed.find('.') != std::string::npos;
        // The fourth channel starts at 255, so a colour typed without alpha is opaque.
        uint8_t channels[4] = {0, 0, 0, 255};
        bool ok = parts.size() == 3 || parts.size() == 4;
        for (std::size_t i = 0; ok && i < parts.size(); ++i) {
            double v = 0;
            ok = ParseNumber(parts[i], &v) && v >= 0 && v <= (decimal ? 1.0 : 255.0) &&
                 (decimal || v == std::floor(v));
            if (ok) {
                channels[i] = uint8_t(decimal ? std::lround(v * 255.0) : long(v));
            }
        }
        if (!ok) {
            *error = "bad colour \"" + trimmed + "\" for " + what +
                     ": r,g,b[,a] from 0 to 255, or from 0.0 to 1.0 with a decimal point";
            return false;
        }
        // PF_Pixel puts alpha first, while the text has it last.
        value->mColour = {channels[3], channels[0], channels[1], channels[2]};
        return true;
    }
    case PF_Param_POINT: {
        const std::vector<std::string> parts = SplitCommas(trimmed);
        if (parts.size() != 2 || !ParseNumber(parts[0], &value->mX) || !ParseNumber(parts[1], &value->mY) ||
            std::fabs(value->mX) > kFixedLimit || std::fabs(value->mY) > kFixedLimit) {
            *error = "bad point \"" + trimmed + "\" for " + what + ": x,y in layer pixels";
            return false;
        }
        return true;
    }
    // Checks only the form and the upper limit. Whether the mask exists is left to StoreValue,
    // which has the effect and can count its masks.
    case PF_Param_PATH: {
        double number = -1;
        if (!ParseNumber(trimmed, &number) || number < 0 || number > double(kMostMasks) || number != std::floor(number)) {
            *error = "bad mask \"" + trimmed + "\" for " + what + ": the number of a --mask, from 1, or 0 for none";
            return false;
        }
        value->mChoice = int(number);
        return true;
    }
    case PF_Param_ARBITRARY_DATA:
        *error = what + " holds arbitrary data: set it through --preset";
        return false;
    case PF_Param_LAYER:
        *error = what + " is a layer: give it with --layer \"" + param.mPath + "=FILE\"";
        return false;
    default:
        *error = what + " is a " + KindName(def.param_type) + " and has no value to set";
        return false;
    }
}

// Expects a value that ParseValue accepted for this same param. Without a time it sets the static
// value and ignores interpolation; with one it writes a key and then the key's attributes.
void StoreValue(testhost::Effect& effect, const ParamInfo& param, const ParamValue& value,
                std::optional<int32_t> time, KeyInterpolation interpolation)
{
    testhost::ParamStore& store = effect.Params();
    const int index = param.mIndex;
    // The nearest 16.16 value, as typing it into a host gives.
    const auto fixed = [](double v) { return std::round(v * 65536.0) / 65536.0; };
    switch (param.mDeclared.param_type) {
    case PF_Param_FIX_SLIDER:
    case PF_Param_ANGLE: store.SetFixed(index, fixed(value.mNumber), time); break;
    case PF_Param_FLOAT_SLIDER: store.SetFixed(index, value.mNumber, time); break;
    case PF_Param_CHECKBOX: store.SetCheckbox(index, value.mOn, time); break;
    case PF_Param_POPUP: store.SetPopup(index, value.mChoice, time); break;
    case PF_Param_COLOR: store.SetColor(index, value.mColour, time); break;
    case PF_Param_POINT: store.SetPoint(index, fixed(value.mX), fixed(value.mY), time); break;
    case PF_Param_PATH: {
        testhost::LayerMasks& masks = effect.Masks();
        // Thrown before anything is written, so the store is unchanged when the mask is missing.
        if (value.mChoice > masks.Count()) {
            throw Failure{kExitUsage, "\"" + param.mPath + "\": there is no mask " + std::to_string(value.mChoice) +
                                          " (--mask gives " + std::to_string(masks.Count()) + ")"};
        }
        // Works on a copy of the declared record, so the fields other than the path keep their
        // declared values.
        PF_ParamDef record = store.Declared(index);
        // The store takes the mask's own identifier, not its number. Choice 2 reads the mask at
        // position 1, and choice 0 stores 0 for no mask.
        record.u.path_d.path_id = value.mChoice > 0 ? masks.At(value.mChoice - 1)->mId : 0;
        store.SetRecord(index, record, time);
        break;
    }
    // Types with no value to set leave here, before any key attributes are written; ParseValue has
    // already refused them.
    default: return;
    }
    if (!time) {
        return;
    }
    testhost::KeyframeAttributes attributes;
    switch (interpolation) {
    // Linear keeps what a new KeyframeAttributes holds.
    case KeyInterpolation::Linear: break;
    case KeyInterpolation::Hold:
        attributes.mInInterp = AEGP_KeyInterp_HOLD;
        attributes.mOutInterp = AEGP_KeyInterp_HOLD;
        break;
    case KeyInterpolation::Bezier:
        attributes.mInInterp = AEGP_KeyInterp_BEZIER;
        attributes.mOutInterp = AEGP_KeyInterp_BEZIER;
        attributes.mInEase = {0.0, 1.0 / 3.0};
        attributes.mOutEase = {0.0, 1.0 / 3.0};
        break;
    }
    // Comes after the first switch, which has stored the value at this same time, so the
    // attributes meet an existing key.
    store.SetKeyAttributes(index, *time, attributes);
}

} // namespace krvhost
