#pragma once

#include <cstdint>
#include <memory>

#include "params/ParamDescription.h"

// The process-wide array of description maps, one slot per filter identifier, and the
// selection of the slot in use.
//
// Maps are shared: every owner (filter object, key frame, record, effect options) holds its
// map, so rebuilding a slot or purging the array never leaves an owner dangling; the old map
// goes when its last owner does.
//
// The selection is per thread: a call that another thread lets through while the first one
// waits in a host callback selects its own slot without disturbing the first call's. A nested
// call on the same thread restores the outer selection with StParamDescriptionSelection.
using ParamDescriptionRef = std::shared_ptr<ParamDescription>;

inline constexpr unsigned int kParamDescriptionSlotCount = 463;  // filter identifiers 0..462

// Allocates `count` empty slots. A second call replaces the array; maps of the old one live
// on with their owners.
void InitDesciptionArray(unsigned int count);

// Releases every slot and the array. Without an array it does nothing.
void PurgeDesciptionArray();

// Makes `slot` this thread's slot in use. With `rebuild` an existing map of the slot is
// dropped; an empty slot then gets a new map, holding the standard table when
// `withStandardTable` is set. A slot outside the array only becomes the selection, and its
// map is the fall-back (indices above 0xFFFF select 0xFFFF).
void SetCurrentParamDesciption(unsigned int slot, bool withStandardTable, bool rebuild);

// The map of `slot`, or the fall-back (the standard table, built once) when the slot is
// empty or outside the array. Never null.
ParamDescriptionRef GetCurrentParamInfoPtr(unsigned int slot);

// The process-wide fall-back map holding the standard table.
const ParamDescriptionRef& GetFallbackParamDescription();

// This thread's slot in use (0 on a thread that never selected one).
uint16_t GetCurrentParamMapSlot();

// The map of this thread's slot in use.
ParamDescriptionRef GetCurrentParamDescription();

// Number of slots of the array, 0 without one.
unsigned int GetNumberOfParamDescriptions();

// Keeps this thread's selection for the scope and restores it on every exit.
class StParamDescriptionSelection {
 public:
  StParamDescriptionSelection();
  ~StParamDescriptionSelection();
  StParamDescriptionSelection(const StParamDescriptionSelection&) = delete;
  StParamDescriptionSelection& operator=(const StParamDescriptionSelection&) = delete;

 private:
  uint16_t mSavedSlot;
};
