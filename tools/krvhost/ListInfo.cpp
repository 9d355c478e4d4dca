// krvhost list and krvhost info.
#include <cstdio>

#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/ModuleLoader.h"
#include "tools/krvhost/Commands.h"
#include "tools/krvhost/MaskGrammar.h"
#include "tools/krvhost/ParamModel.h"
#include "tools/krvhost/Parameters.h"
#include "tools/krvhost/Session.h"

namespace krvhost {

namespace {

// Six significant digits, for the text report only: 1234567 prints as 1.23457e+06. The JSON side
// writes its doubles through JsonWriter in full precision.
std::string Number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Adds its keys to the object the caller has open. The two slider kinds fill the local variables
// and break to the shared tail; the other handled kinds write only their default and return, and
// an unhandled kind adds nothing.
void RangesJson(JsonWriter& json, const PF_ParamDef& def)
{
    double valid[2] = {0, 0}, slider[2] = {0, 0}, dephault = 0;
    int precision = 0;
    switch (def.param_type) {
    case PF_Param_FIX_SLIDER:
        valid[0] = testhost::FromFixed(def.u.fd.valid_min);
        valid[1] = testhost::FromFixed(def.u.fd.valid_max);
        slider[0] = testhost::FromFixed(def.u.fd.slider_min);
        slider[1] = testhost::FromFixed(def.u.fd.slider_max);
        dephault = testhost::FromFixed(def.u.fd.dephault);
        precision = def.u.fd.precision;
        break;
    case PF_Param_FLOAT_SLIDER:
        valid[0] = def.u.fs_d.valid_min;
        valid[1] = def.u.fs_d.valid_max;
        slider[0] = def.u.fs_d.slider_min;
        slider[1] = def.u.fs_d.slider_max;
        dephault = def.u.fs_d.dephault;
        precision = def.u.fs_d.precision;
        break;
    case PF_Param_ANGLE: json.Key("default").Number(testhost::FromFixed(def.u.ad.dephault)); return;
    case PF_Param_CHECKBOX: json.Key("default").Bool(def.u.bd.dephault != 0); return;
    case PF_Param_POPUP: json.Key("default").Int(def.u.pd.dephault); return;
    // The layer the host takes when none is chosen: -1 the effect's own layer, 0 none.
    case PF_Param_LAYER: json.Key("default").Int(def.u.ld.dephault); return;
    case PF_Param_COLOR: {
        const PF_Pixel& c = def.u.cd.dephault;
        json.Key("default").BeginArray().Int(c.red).Int(c.green).Int(c.blue).Int(c.alpha).EndArray();
        return;
    }
    // A point's default is an x, y pair under a key of its own, so a reader does not take it for a
    // value in the units of "default".
    case PF_Param_POINT:
        json.Key("default_percent").BeginArray().Number(testhost::FromFixed(def.u.td.x_dephault))
            .Number(testhost::FromFixed(def.u.td.y_dephault)).EndArray();
        return;
    default: return;
    }
    // Reached by the slider kinds alone, since every other case has returned.
    json.Key("valid").BeginArray().Number(valid[0]).Number(valid[1]).EndArray();
    json.Key("slider").BeginArray().Number(slider[0]).Number(slider[1]).EndArray();
    json.Key("default").Number(dephault);
    json.Key("precision").Int(precision);
}

// The text counterpart of RangesJson, without the precision. Layers, colours and points fall to
// the empty string, which RunInfo tests before it adds the separating blanks.
std::string RangesText(const PF_ParamDef& def)
{
    switch (def.param_type) {
    case PF_Param_FIX_SLIDER:
        return "valid " + Number(testhost::FromFixed(def.u.fd.valid_min)) + ".." +
               Number(testhost::FromFixed(def.u.fd.valid_max)) + " slider " +
               Number(testhost::FromFixed(def.u.fd.slider_min)) + ".." +
               Number(testhost::FromFixed(def.u.fd.slider_max)) + " default " +
               Number(testhost::FromFixed(def.u.fd.dephault));
    case PF_Param_FLOAT_SLIDER:
        return "valid " + Number(def.u.fs_d.valid_min) + ".." + Number(def.u.fs_d.valid_max) + " slider " +
               Number(def.u.fs_d.slider_min) + ".." + Number(def.u.fs_d.slider_max) + " default " +
               Number(def.u.fs_d.dephault);
    case PF_Param_ANGLE: return "default " + Number(testhost::FromFixed(def.u.ad.dephault));
    case PF_Param_CHECKBOX: return std::string("default ") + (def.u.bd.dephault ? "on" : "off");
    case PF_Param_POPUP: return "default " + std::to_string(def.u.pd.dephault);
    default: return "";
    }
}

} // namespace

// Each blank, slash, backslash or colon becomes one underscore, without merging neighbours: "A/B:
// C" gives "A_B__C".
std::string FileStem(const std::string& displayName)
{
    std::string stem;
    for (char c : displayName) {
        stem += (c == ' ' || c == '/' || c == '\\' || c == ':') ? '_' : c;
    }
    return stem;
}

// Finds out which manifest filters the module answers for by running global setup on each. Only
// PF_Err_INVALID_INDEX means not served; a setup that returns another error still counts as
// served. The result keeps the manifest's order, and a module that does not load throws Failure.
std::vector<ServedFilter> ProbeServed(const std::string& folder)
{
    const Manifest manifest = LoadManifest(folder);
    const std::string path = folder + "/" + ModuleFileName(PF_PixelFormat_ARGB128);
    // Declared before the host, so it is destroyed after it: the effects never outlive the module
    // whose code they call.
    testhost::LoadedModule module(path, kKeepModulesMapped);
    if (!module.IsUsable()) {
        throw Failure{kExitModule, "cannot load the module " + path + ": " + module.Error()};
    }
    std::vector<ServedFilter> served;
    testhost::Host host;
    host.UseModule(module);
    host.Log().SetLimit(64);
    for (const ManifestRow& row : manifest.mRows) {
        testhost::Effect& effect = host.AddEffect(uint32_t(row.mId));
        testhost::Dispatcher dispatcher(effect);
        const PF_Err err = dispatcher.GlobalSetup();
        if (err == PF_Err_INVALID_INDEX) {
            continue;
        }
        // The flags are copied before GlobalSetdown, the next call made through this dispatcher.
        served.push_back({row.mId, uint32_t(dispatcher.LastOut().out_flags), uint32_t(dispatcher.LastOut().out_flags2)});
        dispatcher.GlobalSetdown();
    }
    // Comes after the loop, when each effect that was set up has also been set down.
    host.CheckLeaks();
    return served;
}

// Builds the JSON array and the text table in one pass over the manifest, so both hold the same
// rows in the same order. Rows are joined to the probe's answers by id.
void RunList(const ParsedArgs& args, Report& report)
{
    const std::string folder = ModuleFolder(args.Get("--modules"));
    const Manifest manifest = LoadManifest(folder);
    const std::vector<ServedFilter> served = ProbeServed(folder);
    const std::string category = args.Get("--category");
    JsonWriter json;
    json.BeginArray();
    std::string text;
    for (const ManifestRow& row : manifest.mRows) {
        const ServedFilter* serving = nullptr;
        for (const ServedFilter& s : served) {
            // Stays null when no probed filter has this id, and that null is what "not served"
            // means below.
            serving = s.mId == row.mId ? &s : serving;
        }
        // The two options narrow the list together, and a category must match in full.
        if ((!category.empty() && row.mCategory != category) || (args.Has("--served") && serving == nullptr)) {
            continue;
        }
        json.BeginObject().Key("id").Int(row.mId).Key("name").String(row.mName).Key("category").String(row.mCategory);
        json.Key("obsolete_twin").Int(row.mTwin).Key("dynamic_query").Bool(row.mDynamicQuery);
        json.Key("standard_table").Bool(row.mStandardTable).Key("served").Bool(serving != nullptr);
        // The flag keys exist only on served rows, so a reader of the JSON looks at "served"
        // first.
        if (serving != nullptr) {
            json.Key("out_flags").String(Hex(serving->mOutFlags)).Key("out_flags2").String(Hex(serving->mOutFlags2));
        }
        json.EndObject();
        char line[256];
        // The temporary string behind the twin note lives until the end of this full expression,
        // so its c_str() stays valid during the call.
        std::snprintf(line, sizeof line, "%4d  %-3s  %-28s  %s%s\n", row.mId, serving ? "yes" : "no", row.mCategory.c_str(),
                      row.mName.c_str(), row.mTwin ? (" (obsolete twin of " + std::to_string(row.mTwin) + ")").c_str() : "");
        text += line;
    }
    json.EndArray();
    report.mResult = json;
    report.Print(text);
}

// The order of the steps matters: the timeline is parsed first because --at and the parameter
// arguments are read against it, and the parameters are described after the arguments have been
// applied. args must hold at least one positional argument, the filter.
void RunInfo(const ParsedArgs& args, Report& report)
{
    const std::string folder = ModuleFolder(args.Get("--modules"));
    const Manifest manifest = LoadManifest(folder);
    const ManifestRow& row = FindFilter(manifest, args.mPositional[0]);
    const Timeline timeline = ParseTimeline(args, std::nullopt);
    // Stays empty without --at, and then no parameter values are reported.
    std::optional<int32_t> at;
    if (args.Has("--at")) {
        at = ParseTimeArgument(args.Get("--at"), timeline);
    }
    Session session(folder, ParseDepth(args.Get("--depth", "float")), row);
    AddMasks(args, session.Effect().Masks());
    session.Setup();
    ApplyParameters(session, args, timeline, report);
    const std::vector<ParamInfo> params = DescribeParams(session.Effect().Params());

    JsonWriter json;
    json.BeginObject().Key("id").Int(row.mId).Key("name").String(row.mName);
    json.Key("out_flags").String(Hex(uint32_t(session.OutFlags()))).Key("out_flags2").String(Hex(uint32_t(session.OutFlags2())));
    json.Key("params").BeginArray();
    std::string text = row.mName + " (" + std::to_string(row.mId) + "), out flags " + Hex(uint32_t(session.OutFlags())) + "\n";
    for (const ParamInfo& param : params) {
        const PF_ParamDef& def = param.mDeclared;
        json.BeginObject().Key("index").Int(param.mIndex).Key("id").Int(param.mId).Key("name").String(param.mName);
        json.Key("group").String(param.mGroup).Key("kind").String(KindName(def.param_type));
        RangesJson(json, def);
        // Popups alone get an "items" key, even when the list is empty.
        if (def.param_type == PF_Param_POPUP) {
            json.Key("items").Strings(param.mPopupItems);
        }
        json.Key("flags").Strings(FlagNames(def));
        std::string line = "#";
        line += std::to_string(param.mIndex);
        line += "  ";
        line += Hex(uint32_t(param.mId));
        // Quoted, so that a blank a name starts or ends with shows.
        line += "  \"";
        line += param.mPath;
        line += "\"  [";
        line += KindName(def.param_type);
        line += ']';
        const std::string ranges = RangesText(def);
        if (!ranges.empty()) line += "  " + ranges;
        for (std::size_t i = 0; i < param.mPopupItems.size(); ++i) {
            // Items are numbered from 1 as popup values are, giving "items: 1 Off | 2 On". The
            // JSON array has no numbers, so the item for value n sits at index n - 1.
            line += (i == 0 ? "  items: " : " | ") + std::to_string(i + 1) + " " + param.mPopupItems[i];
        }
        for (const std::string& flag : FlagNames(def)) line += "  " + flag;
        // Index 0 is the effect's own input layer by the suite's convention, so values start at
        // index 1.
        if (at && param.mIndex > 0) {
            const std::string value = FormatValue(param, session.Effect().Params().ValueAt(param.mIndex, *at));
            // A parameter whose value formats to nothing gets neither the JSON key nor the text.
            if (!value.empty()) {
                json.Key("value").String(value);
                line += "  = " + value;
            }
        }
        json.EndObject();
        text += line + "\n";
    }
    json.EndArray();
    // The masks a path parameter can choose, by the number it takes.
    json.Key("masks").BeginArray();
    testhost::LayerMasks& masks = session.Effect().Masks();
    for (int32_t i = 0; i < masks.Count(); ++i) {
        // Shapes are taken at time 0, whatever --at says.
        const testhost::MaskShape shape = masks.At(i)->ShapeAt(0.0);
        json.BeginObject().Key("number").Int(i + 1).Key("open").Bool(shape.mOpen);
        json.Key("vertices").Int(int64_t(shape.mVertices.size())).EndObject();
        text += "mask " + std::to_string(i + 1) + "  " + DescribeMask(shape) + "\n";
    }
    // Closes the masks array and then the object opened for the filter, which completes the
    // document.
    json.EndArray().EndObject();
    // Teardown runs after everything has been read from the session. What it finds becomes
    // warnings, and the report is still delivered.
    for (const std::string& problem : session.Teardown()) {
        report.Warn("host check: " + problem);
    }
    report.mResult = json;
    report.Print(text);
}

} // namespace krvhost
