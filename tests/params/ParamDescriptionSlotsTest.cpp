/*
 * Checks how parameter maps are kept in numbered slots, how a thread selects one, and how long a
 * map lives. Selecting a slot can make or rebuild its map; owners and records built afterwards
 * bind to the map selected at that moment and keep it alive. Reading an empty slot, a slot past
 * the array, or any slot while no array exists gives one shared fallback map. The array comes from
 * InitDesciptionArray and goes with PurgeDesciptionArray, which the fixture calls around the tests
 * that use it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "params/ParamDescriptionErased.h"
#include "params/ParamDescriptionOwner.h"
#include "params/ParamDescriptionSlots.h"
#include "params/ParameterRecord.h"
#include "ParamsFixture.h"

namespace {

// Uses plain TEST instead of the fixture because it has to begin with no slot array and drives
// creation and purge itself.
TEST(ParamDescriptionSlotsLifecycle, PurgeTwiceOrBeforeInitDoesNothing) {
  PurgeDesciptionArray();
  EXPECT_EQ(GetNumberOfParamDescriptions(), 0u);
  EXPECT_EQ(GetCurrentParamInfoPtr(5), GetFallbackParamDescription());
  const ParamDescriptionOwner beforeAnyArray;
  EXPECT_EQ(beforeAnyArray.GetParamDescriptionRef(), GetFallbackParamDescription());
  // The fallback carries the standard table, so an owner built with no array still finds the
  // default 100.
  EXPECT_EQ(beforeAnyArray.GetDefFloat(0x13), 100.0f);
  InitDesciptionArray(463);
  EXPECT_EQ(GetNumberOfParamDescriptions(), 463u);
  PurgeDesciptionArray();
  PurgeDesciptionArray();
  EXPECT_EQ(GetNumberOfParamDescriptions(), 0u);
}

TEST_F(ParamSlotsTest, EmptySlotAnswersTheFallbackWithTheStandardTable) {
  const ParamDescriptionRef map = GetCurrentParamInfoPtr(300);
  EXPECT_EQ(map, GetFallbackParamDescription());
  EXPECT_EQ(map->size(), 367u);
  // Reading slot 300 made nothing, but selecting it does make a map even with both flags false.
  // That map has no table, hence 0 entries against the 367 of the fallback.
  SetCurrentParamDesciption(300, false, false);
  const ParamDescriptionOwner owner;
  EXPECT_NE(&owner.GetParamDescription(), GetFallbackParamDescription().get());
  EXPECT_EQ(owner.GetParamDescription().size(), 0u);
}

TEST_F(ParamSlotsTest, SelectionMakesOnceAndRebuildStartsAfresh) {
  SetCurrentParamDesciption(200, true, false);
  EXPECT_EQ(GetCurrentParamMapSlot(), 200);
  const ParamDescriptionRef first = GetCurrentParamInfoPtr(200);
  // An extra entry marks this map: 367 table rows plus this one give the 368 checked after the
  // second selection.
  first->Declare(0x10001, ParamDescriptor(0, 1, 0.5f, 0, 0));

  SetCurrentParamDesciption(200, false, false);  // select only: same map, table kept
  EXPECT_EQ(GetCurrentParamInfoPtr(200), first);
  EXPECT_EQ(first->size(), 368u);

  SetCurrentParamDesciption(200, false, true);  // rebuild without the table
  const ParamDescriptionRef rebuilt = GetCurrentParamInfoPtr(200);
  // The test still holds the old map through first, so the new one cannot reuse its address and
  // the comparison is reliable.
  EXPECT_NE(rebuilt, first);
  EXPECT_EQ(rebuilt->size(), 0u);
}

TEST_F(ParamSlotsTest, SlotOutsideTheArrayOnlySelects) {
  // Even with table and rebuild requested, a number past the array makes no map. The number is
  // still remembered as the selection, and lookups go to the fallback.
  SetCurrentParamDesciption(5000, true, true);
  EXPECT_EQ(GetCurrentParamMapSlot(), 5000);
  EXPECT_EQ(GetCurrentParamDescription(), GetFallbackParamDescription());
  // Cut to 16 bits, 0x10000 + 200 would become 200. The number is held at 0xFFFF instead, and slot
  // 200 is checked to be still empty.
  SetCurrentParamDesciption(0x10000 + 200, true, false);  // must not wrap onto slot 200
  EXPECT_EQ(GetCurrentParamMapSlot(), 0xFFFF);
  EXPECT_EQ(GetCurrentParamInfoPtr(200), GetFallbackParamDescription());
}

TEST_F(ParamSlotsTest, OwnersKeepTheirMapThroughRebuildAndPurge) {
  SetCurrentParamDesciption(190, true, false);
  GetCurrentParamDescription()->Declare(0xbe0001, ParamDescriptor(0, 10, 3, 0, 0));
  const ParamDescriptionOwner filter;
  const ParameterRecord record(0xbe0001, 4);

  // The rebuilt map does not declare 0xbe0001, so a default of 3 after this can come only from the
  // old map that the owner holds.
  SetCurrentParamDesciption(190, true, true);
  EXPECT_EQ(filter.GetDefFloat(0xbe0001), 3.0f);
  PurgeDesciptionArray();
  EXPECT_EQ(filter.GetDefFloat(0xbe0001), 3.0f);
  EXPECT_EQ(filter.GetDefFloat(0x1), 100.0f);
  EXPECT_EQ(&record.mOwner.GetParamDescription(), &filter.GetParamDescription());
  EXPECT_EQ(record.mValue.Float(), 3.0f);
}

TEST_F(ParamSlotsTest, ScopedSelectionRestoresTheOuterSlotOnEveryExit) {
  SetCurrentParamDesciption(181, true, false);
  {
    // The guard notes slot 181 when it is built and restores it at the end of the scope, so it has
    // to be declared before the nested selection.
    StParamDescriptionSelection keep;
    SetCurrentParamDesciption(240, true, false);
    EXPECT_EQ(GetCurrentParamMapSlot(), 240);
  }
  EXPECT_EQ(GetCurrentParamMapSlot(), 181);
  try {
    StParamDescriptionSelection keep;
    SetCurrentParamDesciption(241, true, false);
    // Unwinding destroys the guard before the handler runs, so a nested call that throws also
    // leaves 181 selected.
    throw std::runtime_error("nested call failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(GetCurrentParamMapSlot(), 181);
}

// Two host calls on two threads select their own maps and build owners against them without
// disturbing each other's selection.
TEST_F(ParamSlotsTest, SelectionIsPerThread) {
  constexpr int kRounds = 2000;
  std::atomic<int> wrong{0};
  auto call = [&](unsigned int slot, uint32_t ownID) {
    for (int i = 0; i < kRounds; ++i) {
      SetCurrentParamDesciption(slot, true, false);
      GetCurrentParamDescription()->Declare(ownID, ParamDescriptor(0, 1000, float(slot), 0, 0));
      const ParamDescriptionOwner owner;
      // The two identifiers differ in their lowest bit, so ownID ^ 1 is the other thread's:
      // 0x10000 ^ 1 = 0x10001. Finding it here would mean that this owner was bound to the other
      // thread's map. From the second round on, Declare meets its own earlier entry and leaves it
      // as it is.
      if (GetCurrentParamMapSlot() != slot || owner.GetDefFloat(ownID) != float(slot) ||
          owner.GetParamDescription().exists(ownID ^ 1)) {
        ++wrong;
      }
    }
  };
  std::thread a(call, 200u, 0x10000u);
  std::thread b(call, 201u, 0x10001u);
  a.join();
  b.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(GetCurrentParamMapSlot(), 0);  // this thread's selection is untouched
}

TEST_F(ParamSlotsTest, RecordsTakeDefaultsAndMaskedLockDefault) {
  SetCurrentParamDesciption(220, false, false);
  ParamDescriptor locked(0, 1, 0.25f, 0, 0);
  locked.mLockDefault = 1;
  GetCurrentParamDescription()->Declare(0x10021, locked);
  GetCurrentParamDescription()->Declare(0x11021, ParamDescriptor(0, 1, 0.75f, 0, 0));

  // 0x11021 is instance 1 of 0x10021. The lock default is looked up with the instance number
  // masked off, so the 0 in the exact entry is passed over, while the value is taken from the
  // exact entry.
  const ParameterRecord instance(0x11021, 4);
  EXPECT_EQ(instance.mLock, 1);                  // from 0x10021
  EXPECT_EQ(instance.mValue.Float(), 0.75f);     // exact entry first
  EXPECT_EQ(instance.mInterpolation, 4);
  EXPECT_EQ(instance.mReservedFloats[2], 0.1f);

  const ParameterRecord empty;
  EXPECT_EQ(empty.mParamID, 0u);
  EXPECT_EQ(empty.mInterpolation, 0);
  EXPECT_EQ(empty.mReservedFloats[0], -0.2f);
  EXPECT_EQ(empty.mReservedFloats[1], 0.2f);

  ParameterRecord copy(empty);
  EXPECT_EQ(copy.mReservedFloats[0], 0.0f);  // a copy restarts the reserved floats
  copy = empty;
  EXPECT_EQ(copy.mReservedFloats[0], -0.2f);  // assignment copies them
}

TEST_F(ParamSlotsTest, ErasedBindingKeepsTheMapAndAnswersDefaults) {
  SetCurrentParamDesciption(270, true, false);
  GetCurrentParamDescription()->Declare(0x10e0001, ParamDescriptor(6u, 18, true));
  // A shared_ptr to const void still holds its share of the map although the type is gone, so the
  // rebuild of slot 270 below does not destroy what the binding points to.
  const std::shared_ptr<const void> bound = BindCurrentParamDescriptionErased();
  SetCurrentParamDesciption(270, true, true);
  EXPECT_EQ(ParamDescriptionDefaultValueErased(bound.get(), 0x10e0001), 6u);
  EXPECT_EQ(ParamDescriptionDefaultValueErased(bound.get(), 0x10e1001), 6u);  // masked
  // The erased call returns the raw 32-bit word, so a float default has to be compared by its
  // bits.
  EXPECT_EQ(ParamDescriptionDefaultValueErased(bound.get(), 0x1),
            ParameterValue::FromFloat(100.0f).Bits());
  // A null binding is allowed and answers 0, even for an identifier the standard table describes.
  EXPECT_EQ(ParamDescriptionDefaultValueErased(nullptr, 0x1), 0u);
}

}  // namespace
