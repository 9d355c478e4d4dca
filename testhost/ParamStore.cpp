#include "testhost/ParamStore.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace testhost {

namespace {

bool NameIsTerminated(const char (&name)[PF_MAX_NAME_LEN])
{
    return std::memchr(name, '\0', sizeof name) != nullptr;
}

int CountPopupItems(const char* names)
{
    int count = 1;
    for (const char* c = names; *c != '\0'; ++c) {
        count += *c == '|' ? 1 : 0;
    }
    return count;
}

// Why the host refuses a declaration, or null when it accepts it.
const char* Refusal(const PF_ParamDef& def, PF_SpecVersion version)
{
    if (!NameIsTerminated(def.name)) {
        return "name not terminated within 32 bytes";
    }
    switch (def.param_type) {
    case PF_Param_CUSTOM:
        return version.major > 11 ? "custom parameters need API major version 11 or earlier" : nullptr;
    case PF_Param_FLOAT_SLIDER:
        return version.major <= 11 ? "float sliders need API major version 12 or later" : nullptr;
    case PF_Param_FIX_SLIDER:
        return def.u.fd.valid_min > def.u.fd.valid_max || def.u.fd.slider_min > def.u.fd.slider_max
                   ? "slider range inverted"
                   : nullptr;
    case PF_Param_POPUP:
        if (def.u.pd.namesptr == nullptr || def.u.pd.num_choices < 1) {
            return "popup without items";
        }
        if (CountPopupItems(def.u.pd.namesptr) < def.u.pd.num_choices) {
            return "popup names fewer items than num_choices";
        }
        return def.u.pd.dephault < 1 || def.u.pd.dephault > def.u.pd.num_choices
                   ? "popup default outside 1...num_choices"
                   : nullptr;
    default:
        return def.param_type < PF_Param_LAYER || def.param_type > PF_Param_LAST_VALID
                   ? "unknown parameter type"
                   : nullptr;
    }
}

int32_t Lerp(int32_t a, int32_t b, double f)
{
    return static_cast<int32_t>(std::lround(a + (double(b) - a) * f));
}

uint8_t Lerp8(uint8_t a, uint8_t b, double f)
{
    return static_cast<uint8_t>(std::lround(a + (double(b) - a) * f));
}

// The value between two keys; kinds without a meaningful blend hold the earlier key.
PF_ParamDef Interpolate(const PF_ParamDef& a, const PF_ParamDef& b, double f)
{
    PF_ParamDef result = a;
    switch (a.param_type) {
    case PF_Param_FIX_SLIDER: result.u.fd.value = Lerp(a.u.fd.value, b.u.fd.value, f); break;
    case PF_Param_ANGLE: result.u.ad.value = Lerp(a.u.ad.value, b.u.ad.value, f); break;
    case PF_Param_FLOAT_SLIDER:
        result.u.fs_d.value = a.u.fs_d.value + (b.u.fs_d.value - a.u.fs_d.value) * f;
        break;
    case PF_Param_POINT:
        result.u.td.x_value = Lerp(a.u.td.x_value, b.u.td.x_value, f);
        result.u.td.y_value = Lerp(a.u.td.y_value, b.u.td.y_value, f);
        break;
    case PF_Param_COLOR:
        result.u.cd.value = {Lerp8(a.u.cd.value.alpha, b.u.cd.value.alpha, f),
                             Lerp8(a.u.cd.value.red, b.u.cd.value.red, f),
                             Lerp8(a.u.cd.value.green, b.u.cd.value.green, f),
                             Lerp8(a.u.cd.value.blue, b.u.cd.value.blue, f)};
        break;
    default: break;
    }
    return result;
}

// The declared record with the value fields of source (the strings stay the store's own).
void CopyValue(PF_ParamDef& target, const PF_ParamDef& source)
{
    const PF_ParamDef keep = target;
    target.u = source.u;
    switch (target.param_type) {
    case PF_Param_POPUP: target.u.pd.namesptr = keep.u.pd.namesptr; break;
    case PF_Param_CHECKBOX:
    case PF_Param_BUTTON: target.u.bd.nameptr = keep.u.bd.nameptr; break;
    case PF_Param_FIX_SLIDER:
        std::memcpy(target.u.fd.value_str, keep.u.fd.value_str, sizeof keep.u.fd.value_str);
        std::memcpy(target.u.fd.value_desc, keep.u.fd.value_desc, sizeof keep.u.fd.value_desc);
        break;
    default: break;
    }
}

void RequireKind(const PF_ParamDef& def, std::initializer_list<PF_ParamType> kinds)
{
    for (PF_ParamType kind : kinds) {
        if (def.param_type == kind) {
            return;
        }
    }
    throw std::invalid_argument("parameter \"" + std::string(def.name) + "\" is of type " +
                                std::to_string(def.param_type));
}

} // namespace

PF_Fixed ToFixed(double value)
{
    const double scaled = std::trunc(value * PF_FIXED_ONE);
    if (!(scaled > std::numeric_limits<int32_t>::min())) {
        return std::isnan(scaled) ? 0 : std::numeric_limits<int32_t>::min();
    }
    if (scaled >= double(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<PF_Fixed>(scaled);
}

double FromFixed(PF_Fixed value)
{
    return value / double(PF_FIXED_ONE);
}

ParamStore::ParamStore()
{
    Entry input;
    input.mDeclared.param_type = PF_Param_LAYER;
    std::strcpy(input.mDeclared.name, "Input");
    input.mStatic = input.mDeclared;
    mEntries.push_back(std::move(input));
}

PF_Err ParamStore::Add(PF_ParamIndex index, const PF_ParamDef& def, PF_SpecVersion version,
                       std::string* reason)
{
    std::lock_guard<std::mutex> lock(mMutex);
    const bool badIndex = index != -1 && index != PF_ParamIndex(mEntries.size());
    const char* refusal = badIndex ? "index is neither -1 nor the next free index"
                                   : Refusal(def, version);
    if (refusal != nullptr) {
        if (reason != nullptr) {
            *reason = refusal;
        }
        return badIndex ? PF_Err_INVALID_INDEX : PF_Err_BAD_CALLBACK_PARAM;
    }
    Entry& entry = mEntries.emplace_back();
    entry.mDeclared = def;
    if (def.param_type == PF_Param_POPUP) {
        entry.mPopupNames = def.u.pd.namesptr;
        entry.mDeclared.u.pd.namesptr = entry.mPopupNames.c_str();
        if (entry.mDeclared.u.pd.value < 1 || entry.mDeclared.u.pd.value > def.u.pd.num_choices) {
            entry.mDeclared.u.pd.value = def.u.pd.dephault;
        }
    } else if ((def.param_type == PF_Param_CHECKBOX || def.param_type == PF_Param_BUTTON) &&
               def.u.bd.nameptr != nullptr) {
        entry.mLabel = def.u.bd.nameptr;
        entry.mDeclared.u.bd.nameptr = entry.mLabel.c_str();
    }
    entry.mStatic = entry.mDeclared;
    return PF_Err_NONE;
}

int ParamStore::Count() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<int>(mEntries.size());
}

ParamStore::Entry& ParamStore::At(int index)
{
    if (index < 0 || index >= static_cast<int>(mEntries.size())) {
        throw std::out_of_range("no parameter at host index " + std::to_string(index));
    }
    return mEntries[static_cast<std::size_t>(index)];
}

const ParamStore::Entry& ParamStore::At(int index) const
{
    return const_cast<ParamStore*>(this)->At(index);
}

PF_ParamDef ParamStore::Declared(int index) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return At(index).mDeclared;
}

PF_ParamDef ParamStore::ValueAt(int index, int32_t time) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    const Entry& entry = At(index);
    PF_ParamDef result = entry.mDeclared;
    if (entry.mKeys.empty()) {
        CopyValue(result, entry.mStatic);
        return result;
    }
    auto after = entry.mKeys.lower_bound(time);
    if (after == entry.mKeys.begin()) {
        CopyValue(result, after->second);
    } else if (after == entry.mKeys.end()) {
        CopyValue(result, std::prev(after)->second);
    } else if (after->first == time) {
        CopyValue(result, after->second);
    } else {
        auto before = std::prev(after);
        const double f = double(time - before->first) / double(after->first - before->first);
        CopyValue(result, Interpolate(before->second, after->second, f));
    }
    return result;
}

bool ParamStore::IsKeyed(int index) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return !At(index).mKeys.empty();
}

int ParamStore::KeyCount(int index) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<int>(At(index).mKeys.size());
}

std::vector<int32_t> ParamStore::KeyTimes(int index) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<int32_t> times;
    for (const auto& key : At(index).mKeys) {
        times.push_back(key.first);
    }
    return times;
}

bool ParamStore::RemoveKey(int index, int32_t time)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Entry& entry = At(index);
    auto key = entry.mKeys.find(time);
    if (key == entry.mKeys.end()) {
        return false;
    }
    if (entry.mKeys.size() == 1) {
        CopyValue(entry.mStatic, key->second);
    }
    entry.mKeys.erase(key);
    return true;
}

template <typename Change>
void ParamStore::Modify(int index, std::optional<int32_t> time, Change change)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Entry& entry = At(index);
    PF_ParamDef record = entry.mDeclared;
    CopyValue(record, time && entry.mKeys.count(*time) ? entry.mKeys[*time] : entry.mStatic);
    change(record);
    if (time) {
        entry.mKeys[*time] = record;
    } else {
        entry.mKeys.clear();
        entry.mStatic = record;
    }
}

void ParamStore::SetFixed(int index, double value, std::optional<int32_t> time)
{
    Modify(index, time, [value](PF_ParamDef& def) {
        RequireKind(def, {PF_Param_FIX_SLIDER, PF_Param_ANGLE, PF_Param_FLOAT_SLIDER});
        if (def.param_type == PF_Param_FIX_SLIDER) {
            def.u.fd.value = ToFixed(value);
        } else if (def.param_type == PF_Param_ANGLE) {
            def.u.ad.value = ToFixed(value);
        } else {
            def.u.fs_d.value = value;
        }
    });
}

void ParamStore::SetPopup(int index, int oneBasedChoice, std::optional<int32_t> time)
{
    Modify(index, time, [oneBasedChoice](PF_ParamDef& def) {
        RequireKind(def, {PF_Param_POPUP});
        if (oneBasedChoice < 1 || oneBasedChoice > def.u.pd.num_choices) {
            throw std::invalid_argument("popup choice outside 1...num_choices");
        }
        def.u.pd.value = oneBasedChoice;
    });
}

void ParamStore::SetCheckbox(int index, bool on, std::optional<int32_t> time)
{
    Modify(index, time, [on](PF_ParamDef& def) {
        RequireKind(def, {PF_Param_CHECKBOX, PF_Param_BUTTON});
        def.u.bd.value = on ? 1 : 0;
    });
}

void ParamStore::SetColor(int index, PF_Pixel colour, std::optional<int32_t> time)
{
    Modify(index, time, [colour](PF_ParamDef& def) {
        RequireKind(def, {PF_Param_COLOR});
        def.u.cd.value = colour;
    });
}

void ParamStore::SetPoint(int index, double x, double y, std::optional<int32_t> time)
{
    Modify(index, time, [x, y](PF_ParamDef& def) {
        RequireKind(def, {PF_Param_POINT});
        def.u.td.x_value = ToFixed(x);
        def.u.td.y_value = ToFixed(y);
    });
}

void ParamStore::SetRecord(int index, const PF_ParamDef& record, std::optional<int32_t> time)
{
    Modify(index, time, [&record](PF_ParamDef& def) { CopyValue(def, record); });
}

void ParamStore::ApplyChanged(int index, const PF_ParamDef& record, int32_t time)
{
    const bool keyed = IsKeyed(index);
    SetRecord(index, record, keyed ? std::optional<int32_t>(time) : std::nullopt);
}

bool ParamStore::UpdateUI(int index, const PF_ParamDef& record)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (index < 0 || index >= static_cast<int>(mEntries.size()) || !NameIsTerminated(record.name)) {
        return false;
    }
    Entry& entry = mEntries[static_cast<std::size_t>(index)];
    entry.mDeclared.ui_flags = record.ui_flags;
    std::memcpy(entry.mDeclared.name, record.name, sizeof record.name);
    return true;
}

void ParamStore::BindLayer(int index, std::shared_ptr<const LayerSource> layer)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Entry& entry = At(index);
    if (entry.mDeclared.param_type != PF_Param_LAYER) {
        throw std::invalid_argument("host index " + std::to_string(index) + " is not a layer");
    }
    entry.mLayer = std::move(layer);
}

std::shared_ptr<const LayerSource> ParamStore::Layer(int index) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (index < 0 || index >= static_cast<int>(mEntries.size())) {
        return nullptr;
    }
    return mEntries[static_cast<std::size_t>(index)].mLayer;
}

} // namespace testhost
