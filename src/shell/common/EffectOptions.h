// Per-object option values keyed by parameter identifier; a missing value falls back to the
// default of the parameter description map that was current when the object was made.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

class EffectOptions {
 public:
  EffectOptions();
  EffectOptions(const EffectOptions& other);
  // Copies the values and keeps this object's description binding.
  EffectOptions& operator=(const EffectOptions& other);

  // The stored 32-bit value, or the description default.
  uint32_t GetOptionValue(uint32_t id) const;
  void SetOptionValue(uint32_t id, uint32_t value);

 private:
  std::shared_ptr<const void> mDescriptionMap;
  std::map<uint32_t, uint32_t> mValues;
};
