/*
 * Keeps key frame attributes in one process-wide ordered map, keyed by effect pointer, parameter
 * index and key time, with one mutex taken by each operation. The pointer serves only as an
 * identity and is not dereferenced, so ForgetKeyframeAttributes has to run before its address can
 * belong to another effect.
 */
#include "testhost/KeyframeAttributes.h"

#include <limits>
#include <map>
#include <mutex>
#include <tuple>

namespace testhost {

namespace {

using Key = std::tuple<const Effect*, int, int32_t>;

std::mutex& TableMutex()
{
    static std::mutex sMutex;
    return sMutex;
}

std::map<Key, KeyframeAttributes>& Table()
{
    static std::map<Key, KeyframeAttributes> sTable;
    return sTable;
}

} // namespace

KeyframeAttributes GetKeyframeAttributes(const Effect* effect, int index, int32_t time)
{
    std::lock_guard<std::mutex> lock(TableMutex());
    auto found = Table().find(Key{effect, index, time});
    return found == Table().end() ? KeyframeAttributes{} : found->second;
}

void SetKeyframeAttributes(const Effect* effect, int index, int32_t time, const KeyframeAttributes& attributes)
{
    std::lock_guard<std::mutex> lock(TableMutex());
    Table()[Key{effect, index, time}] = attributes;
}

void ResetKeyframeAttributes(const Effect* effect, int index, int32_t time)
{
    std::lock_guard<std::mutex> lock(TableMutex());
    Table().erase(Key{effect, index, time});
}

void ForgetKeyframeAttributes(const Effect* effect)
{
    std::lock_guard<std::mutex> lock(TableMutex());
    // Tuples sort by effect first, so one effect's entries are adjacent. The smallest and largest
    // index and time enclose them all, and an effect without entries gives an empty range.
    auto first = Table().lower_bound(Key{effect, std::numeric_limits<int>::min(), std::numeric_limits<int32_t>::min()});
    auto last = Table().upper_bound(Key{effect, std::numeric_limits<int>::max(), std::numeric_limits<int32_t>::max()});
    Table().erase(first, last);
}

} // namespace testhost
