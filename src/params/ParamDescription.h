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
// filter's, a derived filter's beat its bases'.
//
// Readers may run on several threads at once (renderers fall back to description defaults
// through key frames), so every operation takes the map's lock; look-ups never add entries.
class ParamDescription {
 public:
  explicit ParamDescription(bool withStandardTable);
  ParamDescription(const ParamDescription&) = delete;
  ParamDescription& operator=(const ParamDescription&) = delete;

  // Whether an entry with exactly this identifier exists (no instance masking).
  bool exists(uint32_t id) const;

  // The entry of exactly this identifier, inserting ParamDescriptor() when it is missing.
  // The reference stays valid for the map's life; writing through it is for the thread that
  // builds the map while no renderer reads it. Declarations use Declare.
  ParamDescriptor& operator[](uint32_t id);

  // A guarded declaration: stores the descriptor only when the identifier is not yet
  // described. Answers whether it was stored.
  bool Declare(uint32_t id, const ParamDescriptor& descriptor);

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
