// What a user or a farm manager types and the files krvhost reads: value, key, time, range and
// pattern texts, cells files, the manifest and the state file header. The first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "testhost/ParamStore.h"
#include "tools/krvhost/Cells.h"
#include "tools/krvhost/Manifest.h"
#include "tools/krvhost/ParamModel.h"
#include "tools/krvhost/StateFile.h"
#include "tools/krvhost/TimeGrammar.h"
#include "tools/krvhost/ValueGrammar.h"

namespace {

using namespace krvhost;

// Both statics are built on the first call and reused for every later input. The store comes first
// because the initialiser of the list fills it and then describes it.
const std::vector<ParamInfo>& Params()
{
    static testhost::ParamStore store;
    static const std::vector<ParamInfo> params = [] {
        std::string reason;
        const auto add = [&](PF_ParamType type, const char* name, auto fill) {
            PF_ParamDef def{};
            def.param_type = type;
            // The copy stops one byte short of the array, and def starts zeroed, so even a cut
            // name keeps its terminating zero.
            std::strncpy(def.name, name, sizeof def.name - 1);
            fill(def);
            store.Add(-1, def, {13, 2}, &reason);
        };
        // Fixed sliders count in 16.16, so 100 << 16 stands for 100.0 and the limits here are
        // -100.0 and 200.0.
        add(PF_Param_FIX_SLIDER, "Amount", [](PF_ParamDef& d) { d.u.fd = {0, -(100 << 16), 200 << 16, 0, 100 << 16, 0, 1, 0, {}, {}}; });
        add(PF_Param_FLOAT_SLIDER, "Soft", [](PF_ParamDef& d) { d.u.fs_d = {0, -1e9, 1e9, 0, 1, 0, 2, 0, 0}; });
        add(PF_Param_ANGLE, "Angle", [](PF_ParamDef&) {});
        // The third of the four popup entries, "(-", is a separator rather than a choice, so value
        // texts can run into it.
        add(PF_Param_POPUP, "Kind", [](PF_ParamDef& d) { d.u.pd = {1, 4, 1, "A|B|(-|C"}; });
        add(PF_Param_CHECKBOX, "On", [](PF_ParamDef&) {});
        add(PF_Param_GROUP_START, "G", [](PF_ParamDef&) {});
        add(PF_Param_COLOR, "Colour", [](PF_ParamDef&) {});
        add(PF_Param_GROUP_END, "", [](PF_ParamDef&) {});
        // Repeats the name of the colour inside the group, so that a lookup by name also meets a
        // duplicate.
        add(PF_Param_COLOR, "Colour", [](PF_ParamDef&) {});
        add(PF_Param_POINT, "Centre", [](PF_ParamDef&) {});
        add(PF_Param_ARBITRARY_DATA, "Curve", [](PF_ParamDef&) {});
        return DescribeParams(store);
    }();
    return params;
}

} // namespace

// Results only decide whether a further call makes sense; none is asserted, so an input fails by
// crashing or hanging, not by a wrong answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    // Remainder 4 has no case and joins the default. The top bit picks a variant within cases 0
    // and 5: byte 0 reaches ParseSet and 132 ParseKey, byte 5 reaches ParseCells and 131
    // VaryCells.
    switch (data[0] % 6) {
    case 0: { // --set / --key and the value they carry
        Assignment assignment;
        const bool parsed = (data[0] & 0x80) ? ParseKey(text, &assignment, &error) : ParseSet(text, &assignment, &error);
        if (parsed) {
            const int found = FindParam(Params(), assignment.mName, &error);
            ParamValue value;
            if (found >= 0) ParseValue(Params()[size_t(found)], assignment.mValue, &value, &error);
            if (assignment.mTime) {
                FrameRate rate;
                EffectTime(*assignment.mTime, 1, rate);
            }
        }
        break;
    }
    case 1: { // times against rates
        FrameRate rate;
        TimeSpec when;
        // Splits at the first space, so "24 10" gives the rate "24" and the time "10". Without a
        // space the whole text is the rate, and the npos test must come before the second substr,
        // where npos + 1 would wrap to 0.
        const std::size_t space = text.find(' ');
        if (ParseFrameRate(text.substr(0, space), &rate, &error) && space != std::string::npos &&
            ParseTime(text.substr(space + 1), &when, &error)) {
            const int64_t time = EffectTime(when, 0, rate);
            FrameAt(time, 0, rate);
        }
        break;
    }
    case 2: { // ranges and patterns
        FrameRange range;
        ParseFrameRange(text, &range, &error);
        FramePattern pattern;
        if (ParsePattern(text, &pattern, &error)) pattern.Name(123456789);
        break;
    }
    case 3: { // the manifest
        Manifest manifest;
        ParseManifest(text, &manifest, &error);
        break;
    }
    case 5: { // cells files and --vary lists
        std::vector<Cell> cells;
        (data[0] & 0x80) ? VaryCells(text, &cells, &error) : ParseCells(text, &cells, &error);
        break;
    }
    default: { // the state file header
        std::vector<char> flat;
        ParseStateFile(text, 900, &flat, &error);
        break;
    }
    }
    return 0;
}
