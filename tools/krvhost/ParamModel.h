// The records parameter setup declared, as a host shows them: host index, identifier, name
// decoded to UTF-8, group path, kind and popup items.
#pragma once

#include <string>
#include <vector>

#include "aesdk/pf_param.h"
#include "testhost/ParamStore.h"

namespace krvhost {

struct ParamInfo {
    int mIndex = 0;
    int32_t mId = 0; // uu.id
    std::string mName; // UTF-8
    std::string mGroup; // "Outer/Inner", empty at the top level
    std::string mPath;  // group and name
    PF_ParamDef mDeclared{};
    std::vector<std::string> mPopupItems; // UTF-8, separators included
};

// Host indices 0 (the input layer) to Count()-1; group end records are listed too.
std::vector<ParamInfo> DescribeParams(const testhost::ParamStore& store);

// "0x7C0001": identifiers and flags as info shows them.
std::string Hex(uint32_t value);
// "slider", "angle", "popup"...
const char* KindName(PF_ParamType type);
// A popup item the user cannot choose.
bool IsPopupSeparator(const std::string& item);
// Names of the parameter's flags: "cannot-vary", "cannot-interpolate", "supervised", "hidden",
// "disabled", "custom-ui".
std::vector<std::string> FlagNames(const PF_ParamDef& def);
// A value as the user writes it for --set.
std::string FormatValue(const ParamInfo& info, const PF_ParamDef& value);

} // namespace krvhost
