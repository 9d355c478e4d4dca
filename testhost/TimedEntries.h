// Values a test sets at times, in time order: a value holds from its time on, and the first
// one also before it.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace testhost {

template <typename T>
using TimedEntries = std::vector<std::pair<double, T>>;

// The entry in force at a time: the last at or before it, else the first; null when empty.
template <typename T>
const T* EntryAt(const TimedEntries<T>& entries, double seconds)
{
    if (entries.empty()) {
        return nullptr;
    }
    const T* found = &entries.front().second;
    for (const auto& [time, value] : entries) {
        if (time <= seconds) {
            found = &value;
        }
    }
    return found;
}

// Sets the value at a time, replacing one set at the same time.
template <typename T>
void PlaceEntry(TimedEntries<T>& entries, double seconds, const T& value)
{
    auto at = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first >= seconds; });
    if (at != entries.end() && at->first == seconds) {
        at->second = value;
    } else {
        entries.insert(at, {seconds, value});
    }
}

} // namespace testhost
