// The parameters a module declared (add_param) and their values over time, as the host
// keeps them: static or key-framed, sliders and angles in 16.16, popups 1-based, key frames
// evaluated with their interpolation and ease (KeyInterpolation.h). Index 0 is the effect's
// input layer, present before any declaration.
//
// Arbitrary data is the host's: every value, key and declared default is a handle the store
// owns and gives back to the module (DISPOSE_FUNC) once nothing holds it; defaults are copied
// into the values after PARAMS_SETUP and keys interpolate, through the module's arbitrary
// callbacks (ArbitraryHandler).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aesdk/pf_param.h"
#include "testhost/KeyframeAttributes.h"
#include "testhost/LayerSource.h"

namespace testhost {

// The module's own handling of arbitrary-data values (PF_Cmd_ARBITRARY_CALLBACK). Each
// answers the module's result; a module that does not answer leaves *result null.
class ArbitraryHandler {
public:
    virtual ~ArbitraryHandler() = default;
    virtual PF_Err Copy(int index, PF_ArbitraryH source, PF_ArbitraryH* result) = 0;
    virtual PF_Err Interpolate(int index, PF_ArbitraryH left, PF_ArbitraryH right, double t,
                               PF_ArbitraryH* result) = 0;
    // *result: PF_ArbCompare_EQUAL or another PF_ArbCompare value.
    virtual PF_Err Compare(int index, PF_ArbitraryH a, PF_ArbitraryH b, int32_t* result) = 0;
    virtual PF_Err Dispose(int index, PF_ArbitraryH value) = 0;
};

class ParamStore {
public:
    // Ease speeds are per second: timeScale (units per second) is read at each evaluation;
    // without one the store counts 2400 units a second.
    explicit ParamStore(const uint32_t* timeScale = nullptr);

    // add_param: index -1 appends (so does the next free index). The record and the strings
    // it points to are copied. On refusal reason says why.
    PF_Err Add(PF_ParamIndex index, const PF_ParamDef& def, PF_SpecVersion version,
               std::string* reason);
    int Count() const;
    bool Valid(int index) const { return index >= 0 && index < Count(); }

    // The record as declared, with the latest UI changes. Throws std::out_of_range.
    PF_ParamDef Declared(int index) const;
    // The record with its value at time (effect time units). Throws std::out_of_range.
    // Arbitrary data between keys is the module's interpolation (none without a handler:
    // the earlier key); that handle stays the host's until the next outermost command ends.
    PF_ParamDef ValueAt(int index, int32_t time) const;
    // The same without asking the module: arbitrary data between keys holds the earlier key
    // (the records of the arbitrary-data command itself).
    PF_ParamDef KeyValueAt(int index, int32_t time) const;
    bool IsKeyed(int index) const;
    // Number of key frames; 0 for a static value. Throws std::out_of_range.
    int KeyCount(int index) const;
    // Times of the key frames in time order; removing the last key leaves the value static
    // at that key's value. Throw std::out_of_range.
    std::vector<int32_t> KeyTimes(int index) const;
    bool RemoveKey(int index, int32_t time);
    // Interpolation, ease, tangents and flags of the key at time; a key starts with the
    // defaults. KeyAttributes answers the defaults where there is no key; SetKeyAttributes
    // answers false there.
    KeyframeAttributes KeyAttributes(int index, int32_t time) const;
    bool SetKeyAttributes(int index, int32_t time, const KeyframeAttributes& attributes);

    // Values set by a test. Without a time the value becomes static (keys are dropped); with
    // one it becomes a key frame. Throw std::invalid_argument for the wrong kind.
    void SetFixed(int index, double value, std::optional<int32_t> time = {}); // slider, angle
    void SetPopup(int index, int oneBasedChoice, std::optional<int32_t> time = {});
    void SetCheckbox(int index, bool on, std::optional<int32_t> time = {});
    void SetColor(int index, PF_Pixel colour, std::optional<int32_t> time = {});
    void SetPoint(int index, double x, double y, std::optional<int32_t> time = {});
    // For arbitrary data the store takes the record's value handle; one it holds already
    // elsewhere (another key, the default, an interpolation) is copied through the handler.
    void SetRecord(int index, const PF_ParamDef& record, std::optional<int32_t> time = {});

    // A value the module changed (PF_ChangeFlag_CHANGED_VALUE): a key at time when the
    // parameter is key-framed, its static value otherwise.
    void ApplyChanged(int index, const PF_ParamDef& record, int32_t time);
    // PF_UpdateParamUI: the UI flags and the name.
    bool UpdateUI(int index, const PF_ParamDef& record);

    void BindLayer(int index, std::shared_ptr<const LayerSource> layer);
    std::shared_ptr<const LayerSource> Layer(int index) const;

    // Arbitrary data. The handler (the module's callbacks) is set once by the effect.
    void SetArbitraryHandler(std::unique_ptr<ArbitraryHandler> handler);
    // After PARAMS_SETUP: every arbitrary value the module left null (or sharing its
    // default) becomes a copy of the declared default.
    void AdoptArbitraryDefaults();
    // After PARAMS_SETUP: a point's default is declared in percent of the layer, its value is
    // in layer pixels, so each point still at its declared default moves onto the layer.
    void PlacePointDefaults(int32_t layerWidth, int32_t layerHeight);
    // After PARAMS_SETUP: a path parameter's default is a mask number (1-based, 0 for none);
    // its value names the layer mask by identifier, 0 when the layer has no such mask.
    void ChoosePathDefaults(const std::vector<PF_PathID>& layerMaskIds);
    // Between commands: the interpolations handed out and the values replaced since go back
    // to the module, unless the store still holds them.
    void ReleaseArbitrary();
    // At the effect's end: every arbitrary handle the store holds goes back to the module.
    void DisposeArbitrary();

private:
    struct Entry {
        PF_ParamDef mDeclared{};
        std::string mPopupNames; // owned copies of the strings the record points to
        std::string mLabel;
        PF_ParamDef mStatic{};
        std::map<int32_t, PF_ParamDef> mKeys;
        std::map<int32_t, KeyframeAttributes> mKeyAttributes; // keys with other than the defaults
        std::shared_ptr<const LayerSource> mLayer;
    };
    using Released = std::vector<std::pair<int, PF_ArbitraryH>>;

    template <typename Change>
    void Modify(int index, std::optional<int32_t> time, Change change);
    PF_ParamDef Evaluate(int index, int32_t time, bool askModule) const;
    Entry& At(int index);
    const Entry& At(int index) const;
    // Arbitrary handles an entry holds (with the interpolations handed out for it). Under the
    // lock, as is ReleaseDropped.
    std::vector<PF_ArbitraryH> HeldHandles(int index) const;
    // Marks the handles the entry no longer holds as released.
    void ReleaseDropped(int index, const std::vector<PF_ArbitraryH>& before);
    void DisposeEach(const Released& handles);

    const uint32_t* mTimeScale;
    mutable std::mutex mMutex;
    std::deque<Entry> mEntries; // a deque keeps the owned strings in place
    std::unique_ptr<ArbitraryHandler> mArbitrary;
    // Interpolated arbitrary values by (index, time), handed out until released.
    mutable std::map<std::pair<int, int32_t>, PF_ArbitraryH> mInterpolated;
    mutable Released mReleased;
};

// 16.16 from a double, truncated toward zero and saturated to the 32-bit range.
PF_Fixed ToFixed(double value);
double FromFixed(PF_Fixed value);

} // namespace testhost
