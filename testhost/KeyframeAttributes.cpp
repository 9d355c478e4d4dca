#include "testhost/KeyframeAttributes.h"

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

} // namespace testhost
