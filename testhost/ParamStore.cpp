/*
 * Keeps each parameter as a declared record, a static value and a time-ordered map of keys, and
 * evaluates them on demand. Setters funnel through Modify, which edits a copy of the record and
 * stores it as a key or as the static value; readers go through Evaluate, which picks or
 * interpolates keys. Arbitrary handles that fall out of use are queued in mReleased and given to
 * the module later by ReleaseArbitrary or DisposeArbitrary. One non-recursive mutex guards the
 * entries, and calls into the ArbitraryHandler are made with it unlocked, because the module's
 * answer can read this store again.
 */
#include "testhost/ParamStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "aesdk/pf_arb.h"
#include "testhost/KeyInterpolation.h"

namespace testhost {

namespace {

// The search is bounded by the array size, so a name that fills the array without a null is
// detected without reading past it.
bool NameIsTerminated(const char (&name)[PF_MAX_NAME_LEN])
{
    return std::memchr(name, '\0', sizeof name) != nullptr;
}

// Items are separated by '|', so the count is one more than the separators: "A|B|C" gives 3, and
// an empty string still counts as one item. The pointer must not be null.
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
    // Checked first for every type, since the name is later read as a C string, for example in
    // RequireKind's message.
    if (!NameIsTerminated(def.name)) {
        return "name not terminated within 32 bytes";
    }
    switch (def.param_type) {
    case PF_Param_CUSTOM:
        return version.major > 11 ? "custom parameters need API major version 11 or earlier" : nullptr;
    case PF_Param_FLOAT_SLIDER:
        return version.major <= 11 ? "float sliders need API major version 12 or later" : nullptr;
    case PF_Param_FIX_SLIDER:
        // Only an inverted range is refused; equal ends pass.
        return def.u.fd.valid_min > def.u.fd.valid_max || def.u.fd.slider_min > def.u.fd.slider_max
                   ? "slider range inverted"
                   : nullptr;
    case PF_Param_POPUP:
        // The null test has to come before CountPopupItems, which dereferences the pointer.
        if (def.u.pd.namesptr == nullptr || def.u.pd.num_choices < 1) {
            return "popup without items";
        }
        // Surplus names are accepted: "A|B|C" with num_choices 2 passes, with num_choices 4 it is
        // refused.
        if (CountPopupItems(def.u.pd.namesptr) < def.u.pd.num_choices) {
            return "popup names fewer items than num_choices";
        }
        return def.u.pd.dephault < 1 || def.u.pd.dephault > def.u.pd.num_choices
                   ? "popup default outside 1...num_choices"
                   : nullptr;
    default:
        // Types without a rule of their own pass as long as they lie in the known range.
        return def.param_type < PF_Param_LAYER || def.param_type > PF_Param_LAST_VALID
                   ? "unknown parameter type"
                   : nullptr;
    }
}

// The declared record with the value fields of source (the strings stay the store's own).
void CopyValue(PF_ParamDef& target, const PF_ParamDef& source)
{
    // The whole union is overwritten next, so the target's strings are saved first and put back by
    // type. Name, UI flags and parameter type lie outside the union and stay the target's, which
    // is how a value from an old key still comes out with the current name and flags.
    const PF_ParamDef keep = target;
    target.u = source.u;
    switch (target.param_type) {
    // The source may point to a string its caller owns; the target keeps the pointer to the
    // entry's own copy.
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

// Throws from inside Modify's change step, before anything is written back, so a setter of the
// wrong kind leaves the entry as it was.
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

bool IsArbitrary(const PF_ParamDef& def)
{
    return def.param_type == PF_Param_ARBITRARY_DATA;
}

bool Contains(const std::vector<PF_ArbitraryH>& handles, PF_ArbitraryH handle)
{
    return std::find(handles.begin(), handles.end(), handle) != handles.end();
}

constexpr uint32_t kDefaultTimeScale = 2400;

} // namespace

PF_Fixed ToFixed(double value)
{
    // With 65536 as one, 1.5 becomes 98304 and a fraction finer than 1/65536 is cut off toward
    // zero.
    const double scaled = std::trunc(value * PF_FIXED_ONE);
    // The comparison is negated so that NaN, which fails every comparison, lands here too and
    // becomes 0; anything at or below the lower limit saturates.
    if (!(scaled > std::numeric_limits<int32_t>::min())) {
        return std::isnan(scaled) ? 0 : std::numeric_limits<int32_t>::min();
    }
    // 40000 scales to 2621440000, beyond 2147483647, and is clamped here; converting it unchecked
    // would be undefined.
    if (scaled >= double(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<PF_Fixed>(scaled);
}

double FromFixed(PF_Fixed value)
{
    // Dividing by a double keeps the fraction: 98304 gives 1.5, where an integer division would
    // give 1.
    return value / double(PF_FIXED_ONE);
}

// The pointer is kept, not the number behind it, so a later change of the time scale takes effect
// at the next evaluation and the pointed-to value must outlive the store. Entry 0 is created here,
// which makes the first declared parameter index 1.
ParamStore::ParamStore(const uint32_t* timeScale) : mTimeScale(timeScale)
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
    // Entries are only ever appended. With three present, -1 and 3 are accepted and any other
    // index is refused, so declarations can neither overwrite a parameter nor leave a gap.
    const bool badIndex = index != -1 && index != PF_ParamIndex(mEntries.size());
    const char* refusal = badIndex ? "index is neither -1 nor the next free index"
                                   : Refusal(def, version);
    // Every check runs before the entry is created, so a refused declaration leaves the store and
    // its indices unchanged.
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
        // Points at the entry's own string. The deque does not move existing elements when it
        // grows at the end, so this pointer stays valid even for a short string stored inside the
        // std::string object.
        entry.mDeclared.u.pd.namesptr = entry.mPopupNames.c_str();
        // A starting value outside the choices falls back to the default, which Refusal has
        // already confirmed to be in range.
        if (entry.mDeclared.u.pd.value < 1 || entry.mDeclared.u.pd.value > def.u.pd.num_choices) {
            entry.mDeclared.u.pd.value = def.u.pd.dephault;
        }
    } else if ((def.param_type == PF_Param_CHECKBOX || def.param_type == PF_Param_BUTTON) &&
               def.u.bd.nameptr != nullptr) {
        entry.mLabel = def.u.bd.nameptr;
        entry.mDeclared.u.bd.nameptr = entry.mLabel.c_str();
    }
    // Copied last, after the string pointers and the popup value are settled, so the static value
    // starts out equal to the declaration. PlacePointDefaults and ChoosePathDefaults rely on that
    // equality to recognise an untouched value.
    entry.mStatic = entry.mDeclared;
    return PF_Err_NONE;
}

int ParamStore::Count() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<int>(mEntries.size());
}

// Expects the caller to hold the lock. It reads the size directly because Count() would lock the
// same mutex a second time.
ParamStore::Entry& ParamStore::At(int index)
{
    if (index < 0 || index >= static_cast<int>(mEntries.size())) {
        throw std::out_of_range("no parameter at host index " + std::to_string(index));
    }
    return mEntries[static_cast<std::size_t>(index)];
}

const ParamStore::Entry& ParamStore::At(int index) const
{
    // Shares the checked lookup; the entry is not modified and comes back as a const reference.
    return const_cast<ParamStore*>(this)->At(index);
}

PF_ParamDef ParamStore::Declared(int index) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return At(index).mDeclared;
}

PF_ParamDef ParamStore::ValueAt(int index, int32_t time) const
{
    return Evaluate(index, time, true);
}

PF_ParamDef ParamStore::KeyValueAt(int index, int32_t time) const
{
    return Evaluate(index, time, false);
}

// Finds the value in steps: the static value without keys, the nearest key outside the keyed
// range, an exact key, then an interpolation between two neighbours. With keys at 0 and 100, times
// -5 and 0 give the first key, 150 gives the last, and 50 is interpolated. For arbitrary data the
// module may be asked for the blend, whose handle is cached by index and time.
PF_ParamDef ParamStore::Evaluate(int index, int32_t time, bool askModule) const
{
    std::unique_lock<std::mutex> lock(mMutex);
    const Entry& entry = At(index);
    // Starting from the declaration gives the result the current name and UI flags; CopyValue then
    // replaces only the value part.
    PF_ParamDef result = entry.mDeclared;
    if (entry.mKeys.empty()) {
        CopyValue(result, entry.mStatic);
        return result;
    }
    // lower_bound yields the first key at or after time. If that is the first key there is nothing
    // earlier to blend with, and std::prev below would be invalid.
    auto after = entry.mKeys.lower_bound(time);
    if (after == entry.mKeys.begin() || (after != entry.mKeys.end() && after->first == time)) {
        CopyValue(result, after->second);
        return result;
    }
    auto before = std::prev(after);
    if (after == entry.mKeys.end()) {
        CopyValue(result, before->second);
        return result;
    }
    auto attributes = [&entry](int32_t key) {
        // Keys without stored attributes use the defaults, so the map needs no entry for them.
        auto found = entry.mKeyAttributes.find(key);
        return found == entry.mKeyAttributes.end() ? KeyframeAttributes{} : found->second;
    };
    const KeySegment segment{before->first, &before->second, attributes(before->first),
                             after->first,  &after->second,  attributes(after->first)};
    const uint32_t scale = mTimeScale != nullptr ? *mTimeScale : kDefaultTimeScale;
    // This is the final answer for ordinary types. For arbitrary data it is also the fallback
    // returned whenever the module is not asked or gives no blend.
    CopyValue(result, InterpolateKeys(entry.mDeclared, segment, time, scale));
    if (!IsArbitrary(entry.mDeclared) || SegmentHolds(entry.mDeclared, segment) || !askModule ||
        mArbitrary == nullptr) {
        return result;
    }
    // Repeated evaluations at the same time share one handle, so the module is asked once and
    // there is one handle to dispose of.
    if (auto cached = mInterpolated.find({index, time}); cached != mInterpolated.end()) {
        result.u.arb_d.value = cached->second;
        return result;
    }
    // The module is asked without the lock: its answer runs a command whose records come
    // from this store.
    const PF_ArbitraryH left = before->second.u.arb_d.value;
    // Handles and fraction are taken while the lock is held. Once it is dropped another thread may
    // change the keys, so the iterators and the segment are not used again.
    const PF_ArbitraryH right = after->second.u.arb_d.value;
    const double fraction = SegmentFraction(segment, time, scale);
    lock.unlock();
    // With a key that has no value there is nothing to compare or blend, so the fallback stands.
    if (left == nullptr || right == nullptr) {
        return result;
    }
    int32_t comparison = PF_ArbCompare_NOT_EQUAL;
    // Equal ends need no blend, which saves creating a handle. A failed comparison counts as not
    // equal and goes on to interpolate.
    if (mArbitrary->Compare(index, left, right, &comparison) == PF_Err_NONE &&
        comparison == PF_ArbCompare_EQUAL) {
        return result;
    }
    PF_ArbitraryH blended = nullptr;
    if (mArbitrary->Interpolate(index, left, right, fraction, &blended) != PF_Err_NONE ||
        blended == nullptr) {
        return result;
    }
    lock.lock();
    // While the lock was open another thread may have cached the same time. The first handle
    // stored wins and is returned to both; the later one is queued for disposal, since nobody else
    // has seen it.
    auto [slot, inserted] = mInterpolated.emplace(std::make_pair(index, time), blended);
    if (!inserted) {
        mReleased.emplace_back(index, blended);
    }
    result.u.arb_d.value = slot->second;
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

// The map is ordered by time, so the list comes out ascending without sorting.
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
    // The handles are listed before the change so that ReleaseDropped can compare them with what
    // is left.
    const std::vector<PF_ArbitraryH> before = HeldHandles(index);
    // The last key's value moves into the static value before the erase. For arbitrary data its
    // handle therefore stays held, while the former static handle is dropped and queued.
    if (entry.mKeys.size() == 1) {
        CopyValue(entry.mStatic, key->second);
    }
    entry.mKeys.erase(key);
    // Removed together with the key; otherwise a key set later at the same time would inherit the
    // old ease.
    entry.mKeyAttributes.erase(time);
    ReleaseDropped(index, before);
    return true;
}

// A missing key and a key never given attributes both answer the defaults, so this cannot be used
// to test whether a key exists.
KeyframeAttributes ParamStore::KeyAttributes(int index, int32_t time) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    const Entry& entry = At(index);
    auto found = entry.mKeyAttributes.find(time);
    return found == entry.mKeyAttributes.end() ? KeyframeAttributes{} : found->second;
}

bool ParamStore::SetKeyAttributes(int index, int32_t time, const KeyframeAttributes& attributes)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Entry& entry = At(index);
    // Refusing times without a key keeps the attribute map free of entries that belong to no key.
    if (entry.mKeys.count(time) == 0) {
        return false;
    }
    entry.mKeyAttributes[time] = attributes;
    return true;
}

// Common path of the setters: copy the current record, let change edit the copy, store it, then
// queue the handles that were displaced. If change throws, nothing has been stored. It runs under
// the lock, so it must not call back into the store's locking methods.
template <typename Change>
void ParamStore::Modify(int index, std::optional<int32_t> time, Change change)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Entry& entry = At(index);
    const std::vector<PF_ArbitraryH> before = HeldHandles(index);
    PF_ParamDef record = entry.mDeclared;
    // An existing key at that time is the starting point; a new key starts from the static value.
    // The count test avoids creating an empty key through operator[] before change has succeeded.
    CopyValue(record, time && entry.mKeys.count(*time) ? entry.mKeys[*time] : entry.mStatic);
    change(record);
    if (time) {
        // Replacing an existing key leaves its attributes alone, so its ease survives a change of
        // value.
        entry.mKeys[*time] = record;
    } else {
        // A static value replaces the whole animation, so keys and their attributes go together.
        entry.mKeys.clear();
        entry.mKeyAttributes.clear();
        entry.mStatic = record;
    }
    ReleaseDropped(index, before);
}

void ParamStore::SetFixed(int index, double value, std::optional<int32_t> time)
{
    Modify(index, time, [value](PF_ParamDef& def) {
        RequireKind(def, {PF_Param_FIX_SLIDER, PF_Param_ANGLE, PF_Param_FLOAT_SLIDER});
        if (def.param_type == PF_Param_FIX_SLIDER) {
            // Sliders and angles are stored in 16.16, so 2.5 is kept as 163840; the float slider
            // below keeps the double unchanged.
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
        // Checked against the count in the record, so with three choices 1 to 3 pass, while 0 and
        // 4 throw and leave the value as it was.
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

// Takes over the record's arbitrary handle unless another holder in the entry would keep it too,
// in which case a copy is stored. Two holders of one handle would otherwise see each other's
// changes. The module's copy is made between the two locked sections, never inside one.
void ParamStore::SetRecord(int index, const PF_ParamDef& record, std::optional<int32_t> time)
{
    // The caller's record stays untouched; a replaced handle goes into this copy.
    PF_ParamDef stored = record;
    bool shared = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const Entry& entry = At(index);
        const PF_ArbitraryH value = record.u.arb_d.value;
        if (IsArbitrary(entry.mDeclared) && value != nullptr) {
            // Holders that stay: the default and interpolations, and when one key changes the
            // static value and the other keys (a static value replaces them all).
            shared = entry.mDeclared.u.arb_d.dephault == value;
            for (const auto& held : mInterpolated) {
                shared = shared || (held.first.first == index && held.second == value);
            }
            if (time) {
                shared = shared || entry.mStatic.u.arb_d.value == value;
                for (const auto& key : entry.mKeys) {
                    // The key being overwritten does not count as another holder. With keys at 0
                    // and 10, storing key 0's handle at time 0 keeps it, and storing it at time 10
                    // makes a copy.
                    shared = shared || (key.first != *time && key.second.u.arb_d.value == value);
                }
            }
        }
    }
    if (shared) {
        // Cleared first, so without a handler the stored value is null and not a second reference
        // to the shared handle.
        stored.u.arb_d.value = nullptr;
        if (mArbitrary != nullptr) {
            mArbitrary->Copy(index, record.u.arb_d.value, &stored.u.arb_d.value);
        }
    }
    Modify(index, time, [&stored](PF_ParamDef& def) { CopyValue(def, stored); });
}

// The time matters only when keys exist. A change reported at time 50 adds or replaces the key at
// 50 on an animated parameter, and replaces the static value on any other.
void ParamStore::ApplyChanged(int index, const PF_ParamDef& record, int32_t time)
{
    const bool keyed = IsKeyed(index);
    SetRecord(index, record, keyed ? std::optional<int32_t>(time) : std::nullopt);
}

bool ParamStore::UpdateUI(int index, const PF_ParamDef& record)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // An index out of range or an unterminated name is answered with false, unlike the At-based
    // methods, which throw.
    if (index < 0 || index >= static_cast<int>(mEntries.size()) || !NameIsTerminated(record.name)) {
        return false;
    }
    Entry& entry = mEntries[static_cast<std::size_t>(index)];
    // Written to the declaration alone; evaluated records begin as a copy of it, so the new name
    // and flags show for every key without touching the keys.
    entry.mDeclared.ui_flags = record.ui_flags;
    std::memcpy(entry.mDeclared.name, record.name, sizeof record.name);
    return true;
}

// Replaces the earlier binding; a null pointer leaves the parameter without a layer. Callers that
// already obtained the old layer keep their own share of it.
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
    // Answers null for an index out of range, the same as for a parameter with no layer bound, so
    // callers need one test for both.
    if (index < 0 || index >= static_cast<int>(mEntries.size())) {
        return nullptr;
    }
    return mEntries[static_cast<std::size_t>(index)].mLayer;
}

void ParamStore::SetArbitraryHandler(std::unique_ptr<ArbitraryHandler> handler)
{
    // The handler pointer is not covered by the lock, so it has to be in place before other
    // threads use the store.
    mArbitrary = std::move(handler);
}

// Lists each non-null handle once, even if several keys share it. ReleaseDropped depends on this
// list being complete: a holder left out here would have its handle queued for disposal while
// still in use.
std::vector<PF_ArbitraryH> ParamStore::HeldHandles(int index) const
{
    std::vector<PF_ArbitraryH> held;
    const Entry& entry = At(index);
    // For other types the same union bytes hold something else and must not be read as handles.
    if (!IsArbitrary(entry.mDeclared)) {
        return held;
    }
    auto hold = [&held](PF_ArbitraryH handle) {
        if (handle != nullptr && !Contains(held, handle)) {
            held.push_back(handle);
        }
    };
    hold(entry.mDeclared.u.arb_d.dephault);
    hold(entry.mStatic.u.arb_d.value);
    for (const auto& key : entry.mKeys) {
        hold(key.second.u.arb_d.value);
    }
    for (const auto& interpolated : mInterpolated) {
        if (interpolated.first.first == index) {
            hold(interpolated.second);
        }
    }
    return held;
}

// Compares the list taken before a change with the current one. A handle that merely moved, such
// as from the last key to the static value, appears in both and is kept. Disposal itself waits,
// because the lock is held here and records handed out earlier may still carry the handle.
void ParamStore::ReleaseDropped(int index, const std::vector<PF_ArbitraryH>& before)
{
    const std::vector<PF_ArbitraryH> after = HeldHandles(index);
    for (PF_ArbitraryH handle : before) {
        if (!Contains(after, handle)) {
            mReleased.emplace_back(index, handle);
        }
    }
}

void ParamStore::PlacePointDefaults(int32_t layerWidth, int32_t layerHeight)
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (Entry& entry : mEntries) {
        const PF_ParamDef& declared = entry.mDeclared;
        PF_PointDef& value = entry.mStatic.u.td;
        // Skips points that are key-framed or whose static value has left the declared one, so a
        // value already set is not overwritten.
        if (declared.param_type != PF_Param_POINT || !entry.mKeys.empty() ||
            value.x_value != declared.u.td.x_value || value.y_value != declared.u.td.y_value) {
            continue;
        }
        // A default of 50 percent on a layer 200 wide becomes 100 pixels, stored as 6553600.
        value.x_value = ToFixed(FromFixed(declared.u.td.x_dephault) * layerWidth / 100.0);
        value.y_value = ToFixed(FromFixed(declared.u.td.y_dephault) * layerHeight / 100.0);
    }
}

void ParamStore::ChoosePathDefaults(const std::vector<PF_PathID>& layerMaskIds)
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (Entry& entry : mEntries) {
        const PF_ParamDef& declared = entry.mDeclared;
        // As with points, only a value that is unkeyed and still as declared is replaced.
        if (declared.param_type != PF_Param_PATH || !entry.mKeys.empty() ||
            entry.mStatic.u.path_d.path_id != declared.u.path_d.path_id) {
            continue;
        }
        const PF_ParamIndex mask = declared.u.path_d.dephault;
        // Mask numbers are 1-based and the vector is 0-based: with three masks, default 2 picks
        // element 1, while 0 and 4 give identifier 0.
        const bool exists = mask >= 1 && static_cast<std::size_t>(mask) <= layerMaskIds.size();
        entry.mStatic.u.path_d.path_id = exists ? layerMaskIds[static_cast<std::size_t>(mask) - 1] : 0;
    }
}

// Gives each untouched arbitrary parameter a value handle separate from its default, so that
// changing the value cannot alter the default. Each index is handled in three steps: read under
// the lock, copy through the module without it, then store under it again.
void ParamStore::AdoptArbitraryDefaults()
{
    if (mArbitrary == nullptr) {
        return;
    }
    // Starts at 1 because entry 0 is the input layer.
    for (int index = 1; index < Count(); ++index) {
        PF_ArbitraryH dephault = nullptr;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            const Entry& entry = At(index);
            const PF_ArbitraryH value = entry.mStatic.u.arb_d.value;
            const PF_ArbitraryH declared = entry.mDeclared.u.arb_d.dephault;
            if (IsArbitrary(entry.mDeclared) && entry.mKeys.empty() && (value == nullptr || value == declared)) {
                dephault = declared;
            }
        }
        PF_ArbitraryH copy = nullptr;
        if (dephault == nullptr || mArbitrary->Copy(index, dephault, &copy) != PF_Err_NONE ||
            copy == nullptr) {
            // When the module fails or returns no copy the value stays as it was, and the
            // remaining parameters are still processed.
            continue;
        }
        std::lock_guard<std::mutex> lock(mMutex);
        // Nothing needs queuing for release: the replaced value was null or the default, which the
        // declaration still holds.
        mEntries[static_cast<std::size_t>(index)].mStatic.u.arb_d.value = copy;
    }
}

// Empties the queue of handles no longer used, including the interpolations handed out so far.
// Records that carry such an interpolation must not be used after this call.
void ParamStore::ReleaseArbitrary()
{
    Released released;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (const auto& interpolated : mInterpolated) {
            mReleased.emplace_back(interpolated.first.first, interpolated.second);
        }
        // Cleared before the check below, because HeldHandles counts cached interpolations as held
        // and would keep all of them.
        mInterpolated.clear();
        released.swap(mReleased);
        // A handle released and then stored again stays.
        auto held = [this](const auto& r) { return Contains(HeldHandles(r.first), r.second); };
        released.erase(std::remove_if(released.begin(), released.end(), held), released.end());
    }
    // Disposal goes through the module and so runs after the lock is gone, on a local list that
    // later changes to the store cannot disturb.
    DisposeEach(released);
}

// Collects the held and queued handles, clears the references to them and then disposes of the
// list. The entries remain usable afterwards, but their arbitrary values and defaults are null.
void ParamStore::DisposeArbitrary()
{
    Released all;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (int index = 0; index < static_cast<int>(mEntries.size()); ++index) {
            // Collected before the records are nulled, since HeldHandles reads them.
            for (PF_ArbitraryH handle : HeldHandles(index)) {
                all.emplace_back(index, handle);
            }
            Entry& entry = mEntries[static_cast<std::size_t>(index)];
            if (IsArbitrary(entry.mDeclared)) {
                for (PF_ParamDef* record : {&entry.mDeclared, &entry.mStatic}) {
                    // Keys and the static value are whole records that carry the default handle as
                    // well, so both fields are cleared in each.
                    record->u.arb_d.dephault = nullptr;
                    record->u.arb_d.value = nullptr;
                }
                for (auto& key : entry.mKeys) {
                    key.second.u.arb_d.dephault = nullptr;
                    key.second.u.arb_d.value = nullptr;
                }
            }
        }
        mInterpolated.clear();
        all.insert(all.end(), mReleased.begin(), mReleased.end());
        mReleased.clear();
    }
    DisposeEach(all);
}

// Disposes of each handle once, even if the list names it several times, for instance as held and
// as queued; a repeated handle goes to the module under the first index listed. Must be called
// without the lock.
void ParamStore::DisposeEach(const Released& handles)
{
    std::vector<PF_ArbitraryH> done;
    for (const auto& [index, handle] : handles) {
        if (Contains(done, handle)) {
            continue;
        }
        done.push_back(handle);
        if (mArbitrary != nullptr) {
            mArbitrary->Dispose(index, handle);
        }
    }
}

} // namespace testhost
