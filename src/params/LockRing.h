#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ParamDescription;

// The lock ring of an identifier: the master of its (instance-masked) description, the
// master of that, and so on, stopping before 0, before the identifier itself, or before a
// member already listed. The last stop bounds every walk, also over chains that never come
// back to their start.
std::vector<uint32_t> LockRingMembers(const ParamDescription& map, uint32_t id);

// The described identifiers whose chain of masters reaches neither 0 nor the identifier
// again: their rings are open.
std::vector<uint32_t> FindOpenLockRings(const ParamDescription& map);

// The open rings of the standard table, found once.
const std::vector<uint32_t>& StandardTableOpenLockRings();

// The report line of the self-check, e.g. "lock rings that do not close: 0x300 ...".
std::string DescribeOpenLockRings(const std::vector<uint32_t>& open);

// Start-up self-check: reports, once per process on standard error, open rings of the
// standard table beyond the three known ones.
void ReportOpenStandardLockRings();
