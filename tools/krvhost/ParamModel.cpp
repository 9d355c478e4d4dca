/*
 * Turns the parameter records in a test host's store into plain descriptions, and parameter values
 * into text. DescribeParams walks the records in host order with a stack of open groups, which
 * gives each description its path, and splits popup texts into items. FormatValue relies on that
 * split to put an item's text beside a popup's number, so it takes the ParamInfo as well as the
 * value.
 */
#include "tools/krvhost/ParamModel.h"

#include <cstdio>
#include <cstring>

#include "tools/krvhost/TextEncoding.h"

namespace krvhost {

namespace {

// strnlen stops at the end of the array, so a name that fills it with no terminating null is still
// read within bounds.
std::string NameOf(const PF_ParamDef& def)
{
    return SystemToUtf8(std::string_view(def.name, strnlen(def.name, sizeof def.name)));
}

// Six significant digits, trailing zeros dropped: 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
std::string Number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

} // namespace

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

const char* KindName(PF_ParamType type)
{
    switch (type) {
    case PF_Param_LAYER: return "layer";
    case PF_Param_SLIDER: return "integer slider";
    case PF_Param_FIX_SLIDER: return "slider";
    case PF_Param_ANGLE: return "angle";
    case PF_Param_CHECKBOX: return "checkbox";
    case PF_Param_COLOR: return "color";
    case PF_Param_POINT: return "point";
    case PF_Param_POPUP: return "popup";
    case PF_Param_CUSTOM: return "custom";
    case PF_Param_NO_DATA: return "no data";
    case PF_Param_FLOAT_SLIDER: return "float slider";
    case PF_Param_ARBITRARY_DATA: return "arbitrary data";
    case PF_Param_PATH: return "path";
    case PF_Param_GROUP_START: return "group start";
    case PF_Param_GROUP_END: return "group end";
    case PF_Param_BUTTON: return "button";
    default: return "unknown";
    }
}

// Searching backwards from position 0 can match only at the start, so "(-" and "(-x" pass and
// "a(-" does not.
bool IsPopupSeparator(const std::string& item) { return item.rfind("(-", 0) == 0; }

std::vector<std::string> FlagNames(const PF_ParamDef& def)
{
    std::vector<std::string> names;
    if (def.flags & PF_ParamFlag_CANNOT_TIME_VARY) names.push_back("cannot-vary");
    if (def.flags & PF_ParamFlag_CANNOT_INTERP) names.push_back("cannot-interpolate");
    if (def.flags & PF_ParamFlag_SUPERVISE) names.push_back("supervised");
    if (def.ui_flags & PF_PUI_INVISIBLE) names.push_back("hidden");
    if (def.ui_flags & PF_PUI_DISABLED) names.push_back("disabled");
    if (def.ui_flags & PF_PUI_CONTROL) names.push_back("custom-ui");
    return names;
}

std::vector<ParamInfo> DescribeParams(const testhost::ParamStore& store)
{
    std::vector<ParamInfo> params;
    std::vector<std::string> groups;
    const auto joined = [&groups] {
        std::string path;
        for (const std::string& group : groups) {
            path += path.empty() ? group : "/" + group;
        }
        return path;
    };
    for (int index = 0; index < store.Count(); ++index) {
        ParamInfo info;
        info.mIndex = index;
        info.mDeclared = store.Declared(index);
        info.mId = info.mDeclared.uu.id;
        info.mName = index == 0 && info.mDeclared.name[0] == '\0' ? "Input" : NameOf(info.mDeclared);
        // A group's end closes it before the path is built, so the end record sits beside its
        // start, not inside it. An end with no open group pops nothing.
        if (info.mDeclared.param_type == PF_Param_GROUP_END && !groups.empty()) {
            groups.pop_back();
        }
        info.mGroup = joined();
        info.mPath = info.mGroup.empty() ? info.mName : info.mGroup + "/" + info.mName;
        // Pushed after its own path is made, so a group is not its own parent. Inside Outer, then
        // Inner, a record Size gets the path "Outer/Inner/Size".
        if (info.mDeclared.param_type == PF_Param_GROUP_START) {
            groups.push_back(info.mName);
        }
        if (info.mDeclared.param_type == PF_Param_POPUP && info.mDeclared.u.pd.namesptr != nullptr) {
            const std::string items = SystemToUtf8(info.mDeclared.u.pd.namesptr);
            std::size_t start = 0;
            // Empty items and separators are kept, since an item's place is its number: "A|(-|B"
            // gives three items and B is choice 3.
            while (true) {
                const std::size_t bar = items.find('|', start);
                info.mPopupItems.push_back(items.substr(start, bar == std::string::npos ? bar : bar - start));
                if (bar == std::string::npos) {
                    break;
                }
                start = bar + 1;
            }
        }
        params.push_back(std::move(info));
    }
    return params;
}

std::string FormatValue(const ParamInfo& info, const PF_ParamDef& def)
{
    switch (def.param_type) {
    case PF_Param_FIX_SLIDER: return Number(testhost::FromFixed(def.u.fd.value));
    case PF_Param_FLOAT_SLIDER: return Number(def.u.fs_d.value);
    case PF_Param_ANGLE: return Number(testhost::FromFixed(def.u.ad.value));
    case PF_Param_CHECKBOX:
    case PF_Param_BUTTON: return def.u.bd.value ? "on" : "off";
    case PF_Param_COLOR: {
        const PF_Pixel& c = def.u.cd.value;
        return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) +
               "," + std::to_string(c.alpha);
    }
    case PF_Param_POINT:
        return Number(testhost::FromFixed(def.u.td.x_value)) + "," +
               Number(testhost::FromFixed(def.u.td.y_value));
    case PF_Param_POPUP: {
        const int choice = def.u.pd.value;
        // Choices count from 1, hence the minus one: with the items A, (- and B, 3 gives "3 (B)".
        // A number outside the list is written alone.
        if (choice >= 1 && choice <= int(info.mPopupItems.size())) {
            return std::to_string(choice) + " (" + info.mPopupItems[size_t(choice - 1)] + ")";
        }
        return std::to_string(choice);
    }
    // Kinds with no case above give an empty text, which callers must expect.
    default: return "";
    }
}

} // namespace krvhost
