/*
 * Follows the master links between descriptions and finds chains that never return to their start.
 * One walk collects the members of a ring, and the search repeats it for each described identifier
 * and tests where the last member points. The result for the standard table is cached, and the
 * start-up report filters that cached list.
 */
#include "params/LockRing.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <mutex>

#include "params/ParamDescription.h"
#include "params/ParamIdentifier.h"

namespace {

uint32_t MasterOf(const ParamDescription& map, uint32_t id) {
  const auto descriptor = map.Find(MaskParamInstance(id));
  // An undescribed identifier counts as having master 0, which ends a walk.
  return descriptor ? descriptor->mMasterParamNo : 0u;
}

bool Contains(const std::vector<uint32_t>& ids, uint32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

std::vector<uint32_t> LockRingMembers(const ParamDescription& map, uint32_t id) {
  std::vector<uint32_t> members;
  for (uint32_t member = MasterOf(map, id);
       member != 0 && member != id && !Contains(members, member); member = MasterOf(map, member)) {
    members.push_back(member);
  }
  return members;
}

std::vector<uint32_t> FindOpenLockRings(const ParamDescription& map) {
  std::vector<uint32_t> open;
  for (const uint32_t id : map.Identifiers()) {
    const std::vector<uint32_t> members = LockRingMembers(map, id);
    // Without members there is no ring to test, and back() on an empty vector would be undefined.
    if (members.empty()) continue;
    // With masters 1→2, 2→3, 3→2, the walk from 1 gives {2, 3}; the master of 3 is 2, neither 0
    // nor 1, so 1 is open. From 2 it gives {3}, whose master is 2 again, so 2 is closed.
    const uint32_t next = MasterOf(map, members.back());
    if (next != 0 && next != id) open.push_back(id);
  }
  return open;
}

const std::vector<uint32_t>& StandardTableOpenLockRings() {
  static const std::vector<uint32_t> sOpen = FindOpenLockRings(ParamDescription(true));
  return sOpen;
}

std::string DescribeOpenLockRings(const std::vector<uint32_t>& open) {
  std::string text = "lock rings that do not close:";
  // Sixteen bytes suffice: a space, "0x", at most eight hex digits and the terminator take 12.
  char number[16];
  for (const uint32_t id : open) {
    std::snprintf(number, sizeof number, " 0x%x", id);
    text += number;
  }
  return text + " (walks over them stop at the first repeated member)";
}

void ReportOpenStandardLockRings() {
  static std::once_flag sReported;
  std::call_once(sReported, [] {
    // The standard table's three open rings are known and their walks are bounded; only a
    // ring that opens beyond them is worth a line on every start.
    static constexpr uint32_t kKnownOpen[] = {0x300, 0x301, 0x302};
    std::vector<uint32_t> unexpected;
    for (const uint32_t id : StandardTableOpenLockRings()) {
      if (std::find(std::begin(kKnownOpen), std::end(kKnownOpen), id) == std::end(kKnownOpen)) {
        unexpected.push_back(id);
      }
    }
    if (!unexpected.empty()) {
      std::fprintf(stderr, "params: standard descriptions: %s\n",
                   DescribeOpenLockRings(unexpected).c_str());
    }
  });
}
