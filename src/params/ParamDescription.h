#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <shared_mutex>
#include <vector>

#include "params/ParamDescriptor.h"

// A map from parameter identifier to its description, one per filter slot (or the standard
// fall-back). Declarations are first-writer-wins: the standard table's entries beat a
// filter's, a derived filter's beat its bases'. A map outlives the filter objects that declare
// into it, so a later construction adds and changes nothing.
//
// Constructions of one class and renders reading descriptions may run on several threads at
// once (relaxed locking), so every operation takes the map's lock, and no reference to an
// entry leaves it: entries change only inside Declare, Override, Replace and AddHostFlags.
class ParamDescription {
 public:
  explicit ParamDescription(bool withStandardTable);
  ParamDescription(const ParamDescription&) = delete;
  ParamDescription& operator=(const ParamDescription&) = delete;

  // Whether an entry with exactly this identifier exists (no instance masking).
  bool exists(uint32_t id) const;

  // A guarded declaration: stores the descriptor only when the identifier is not yet
  // described. Answers whether it was stored.
  bool Declare(uint32_t id, const ParamDescriptor& descriptor);

  // Stores the descriptor whether or not the identifier is described: for a shared group that
  // must own an entry whatever the filter declared before it. Every construction stores the
  // same descriptor, so the entry changes only at the first.
  void Override(uint32_t id, const ParamDescriptor& descriptor);

  // Stores the descriptor in place of whatever the identifier has, but writes only when the
  // entry is missing or differs: a filter that must own a shared identifier's description
  // replaces it at every construction, while renders of the same slot read the map. Answers
  // whether it wrote.
  bool Replace(uint32_t id, const ParamDescriptor& descriptor);

  // Sets host flags on the entry, adding an undescribed one when it is missing: flags that
  // depend on the host a map is described under.
  void AddHostFlags(uint32_t id, uint32_t flags);

  // The entry of exactly this identifier, if any; never adds one.
  std::optional<ParamDescriptor> Find(uint32_t id) const;

  // The default value of the exact identifier, else of the instance-masked one, else 0.
  ParameterValue DefaultValue(uint32_t id) const;

  std::size_t size() const;
  std::vector<uint32_t> Identifiers() const;  // ascending

  // Set by each filter constructor after its declarations; nothing here reads it.
  std::atomic<uint8_t> mValuesLimitedToSliderRange{0};

 private:
  mutable std::shared_mutex mLock;
  std::map<uint32_t, ParamDescriptor> mEntries;
};
