// The parameters a module declared (add_param) and their values over time, as the host
// keeps them: static or key-framed, sliders and angles in 16.16, popups 1-based. Index 0 is
// the effect's input layer, present before any declaration.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "aesdk/pf_param.h"
#include "testhost/LayerSource.h"

namespace testhost {

class ParamStore {
public:
    ParamStore();

    // add_param: index -1 appends (so does the next free index). The record and the strings
    // it points to are copied. On refusal reason says why.
    PF_Err Add(PF_ParamIndex index, const PF_ParamDef& def, PF_SpecVersion version,
               std::string* reason);
    int Count() const;
    bool Valid(int index) const { return index >= 0 && index < Count(); }

    // The record as declared, with the latest UI changes. Throws std::out_of_range.
    PF_ParamDef Declared(int index) const;
    // The record with its value at time (effect time units). Throws std::out_of_range.
    PF_ParamDef ValueAt(int index, int32_t time) const;
    bool IsKeyed(int index) const;
    // Number of key frames; 0 for a static value. Throws std::out_of_range.
    int KeyCount(int index) const;
    // Times of the key frames in time order; removing the last key leaves the value static
    // at that key's value. Throw std::out_of_range.
    std::vector<int32_t> KeyTimes(int index) const;
    bool RemoveKey(int index, int32_t time);

    // Values set by a test. Without a time the value becomes static (keys are dropped); with
    // one it becomes a key frame. Throw std::invalid_argument for the wrong kind.
    void SetFixed(int index, double value, std::optional<int32_t> time = {}); // slider, angle
    void SetPopup(int index, int oneBasedChoice, std::optional<int32_t> time = {});
    void SetCheckbox(int index, bool on, std::optional<int32_t> time = {});
    void SetColor(int index, PF_Pixel colour, std::optional<int32_t> time = {});
    void SetPoint(int index, double x, double y, std::optional<int32_t> time = {});
    void SetRecord(int index, const PF_ParamDef& record, std::optional<int32_t> time = {});

    // A value the module changed (PF_ChangeFlag_CHANGED_VALUE): a key at time when the
    // parameter is key-framed, its static value otherwise.
    void ApplyChanged(int index, const PF_ParamDef& record, int32_t time);
    // PF_UpdateParamUI: the UI flags and the name.
    bool UpdateUI(int index, const PF_ParamDef& record);

    void BindLayer(int index, std::shared_ptr<const LayerSource> layer);
    std::shared_ptr<const LayerSource> Layer(int index) const;

private:
    struct Entry {
        PF_ParamDef mDeclared{};
        std::string mPopupNames; // owned copies of the strings the record points to
        std::string mLabel;
        PF_ParamDef mStatic{};
        std::map<int32_t, PF_ParamDef> mKeys;
        std::shared_ptr<const LayerSource> mLayer;
    };

    template <typename Change>
    void Modify(int index, std::optional<int32_t> time, Change change);
    Entry& At(int index);
    const Entry& At(int index) const;

    mutable std::mutex mMutex;
    std::deque<Entry> mEntries; // a deque keeps the owned strings in place
};

// 16.16 from a double, truncated toward zero and saturated to the 32-bit range.
PF_Fixed ToFixed(double value);
double FromFixed(PF_Fixed value);

} // namespace testhost
