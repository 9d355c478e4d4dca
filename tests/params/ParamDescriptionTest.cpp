/*
 * Checks the write rules of the parameter map and the lookups an owner makes on it. Declare keeps
 * the first entry for an identifier, Override puts in the new one whole, Replace writes only on a
 * difference, and AddHostFlags merges bits into a single field. Owner lookups fold an instance
 * number into its base identifier and answer the undescribed defaults for a missing entry, without
 * adding one. One case runs writers and readers on the same map from several threads.
 */
#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "params/ParamDescription.h"
#include "params/ParamDescriptionOwner.h"

namespace {

// Gives a descriptor ranging from 0 to 100 in which only default and type vary, so equal arguments
// give entries that compare equal as a whole.
ParamDescriptor Slider(float def, uint8_t type = 0) {
  return ParamDescriptor(0, 100, def, type, 0);
}

TEST(ParamDescription, ExistsIsExactWhileGettersMaskTheInstance) {
  auto map = std::make_shared<ParamDescription>(false);
  map->Declare(0xb21, ParamDescriptor(5u, 17, false));
  const ParamDescriptionOwner owner(map);

  // exists takes the identifier as given, while the owner's getters drop the instance number, so
  // 0x1b21 is answered by the entry of 0xb21.
  EXPECT_TRUE(map->exists(0xb21));
  EXPECT_FALSE(map->exists(0x1b21));
  EXPECT_EQ(owner.GetDefaultValue(0x1b21).Int(), 5);
  EXPECT_EQ(owner.GetParameterType(0x1b21), 17);

  // An exact entry overrides the family entry for that one instance, for defaults only.
  map->Declare(0x1b21, ParamDescriptor(9u, 18, false));
  // The default is looked up exactly first and by base second: 0x1b21 has its own 9, and 0x2b21
  // falls back to the 5 of 0xb21. The type goes straight to the base, so it stays 17 although the
  // exact entry says 18.
  EXPECT_EQ(owner.GetDefaultValue(0x1b21).Int(), 9);
  EXPECT_EQ(owner.GetDefaultValue(0x2b21).Int(), 5);
  EXPECT_EQ(owner.GetParameterType(0x1b21), 17);
}

TEST(ParamDescription, GettersNeverChangeTheMap) {
  auto map = std::make_shared<ParamDescription>(true);
  const ParamDescriptionOwner owner(map);
  const uint32_t undescribed = 0x120456;
  // Taken before the reads to catch a lookup that inserts, as operator[] of a standard map does.
  // Such an entry would also make the later Declare return false and lose its 42.
  const std::size_t before = map->size();

  EXPECT_EQ(owner.GetParameterType(undescribed), 14);
  EXPECT_EQ(owner.GetMinFloat(undescribed), 0.0f);
  EXPECT_EQ(owner.GetMasterParamNo(undescribed), 0u);
  EXPECT_EQ(owner.GetLockDefault(undescribed), 0);
  EXPECT_EQ(owner.GetDownResourceID(undescribed), -1);
  EXPECT_EQ(owner.GetDefaultValue(undescribed).Bits(), 0u);
  // Preset to 77 to show that a failed lookup still writes the output: it comes back as zero bits,
  // so a caller cannot keep its own fallback value there.
  ParameterValue alt = ParameterValue::FromInt(77);
  EXPECT_FALSE(owner.GetAltDefault(undescribed, alt));
  EXPECT_EQ(alt.Bits(), 0u);
  EXPECT_EQ(map->size(), before);

  // So a later declaration still takes effect.
  EXPECT_TRUE(map->Declare(undescribed, Slider(42)));
  EXPECT_EQ(owner.GetDefFloat(undescribed), 42.0f);
  EXPECT_EQ(owner.GetParameterType(undescribed), 0);
}

TEST(ParamDescription, FirstWriterWinsBetweenTableFilterAndBases) {
  auto map = std::make_shared<ParamDescription>(true);
  const ParamDescriptionOwner owner(map);
  // The filter's own declarations, then its base's: the table's 0x74 stays, the filter's
  // 0x10001 beats the base's.
  EXPECT_FALSE(map->Declare(0x74, ParamDescriptor(0, 50, 25, 0, 0)));
  EXPECT_TRUE(map->Declare(0x10001, Slider(1)));
  EXPECT_FALSE(map->Declare(0x10001, Slider(2)));
  EXPECT_TRUE(map->Declare(0x10002, Slider(3)));

  // The refused declaration had maximum 50 and default 25. Reading 100 and 0 shows that no part of
  // it was merged into the table's entry.
  EXPECT_EQ(owner.GetMinFloat(0x74), 0.0f);
  EXPECT_EQ(owner.GetMaxFloat(0x74), 100.0f);
  EXPECT_EQ(owner.GetDefFloat(0x74), 0.0f);
  EXPECT_EQ(owner.GetDefFloat(0x10001), 1.0f);
  EXPECT_EQ(owner.GetDefFloat(0x10002), 3.0f);
}

TEST(ParamDescription, OverrideReplacesWholeAndHostFlagsKeepTheRestOfTheEntry) {
  ParamDescription map(false);
  EXPECT_FALSE(map.exists(0x99));
  EXPECT_FALSE(map.Find(0x99).has_value());
  EXPECT_EQ(map.size(), 0u);

  EXPECT_TRUE(map.Declare(0x99, Slider(7)));
  // The type changes from 0 to 1 along with the default, which shows that the entry is replaced
  // whole and not field by field.
  map.Override(0x99, Slider(8, 1));
  EXPECT_EQ(*map.Find(0x99), Slider(8, 1));
  map.Override(0x98, Slider(3));  // inserts too
  EXPECT_EQ(*map.Find(0x98), Slider(3));

  // Flags are combined as bits, so repeating 8 has no effect and 8 | 2 gives 10. Adding them as
  // numbers would give 18.
  map.AddHostFlags(0x99, 8);
  map.AddHostFlags(0x99, 8);
  map.AddHostFlags(0x99, 2);
  ParamDescriptor flagged = Slider(8, 1);
  flagged.mParamHostFlags = 10;
  EXPECT_EQ(*map.Find(0x99), flagged);

  // A missing entry gains the flags on an undescribed descriptor.
  map.AddHostFlags(0x97, 8);
  EXPECT_EQ(map.Find(0x97)->mParameterType, 14);
  EXPECT_EQ(map.Find(0x97)->mParamHostFlags, 8u);
  EXPECT_EQ(map.size(), 3u);
}

TEST(ParamDescription, ReplaceWritesOnlyWhatDiffers) {
  ParamDescription map(false);
  // The result says whether the map was written: true for a new or different entry, false when an
  // equal one is already there.
  EXPECT_TRUE(map.Replace(0x74, Slider(4)));  // inserts
  EXPECT_FALSE(map.Replace(0x74, Slider(4)));
  EXPECT_TRUE(map.Replace(0x74, Slider(5)));
  EXPECT_EQ(*map.Find(0x74), Slider(5));
  // It takes the entry whole, host flags included.
  map.AddHostFlags(0x74, 8);
  // The slider part is equal, but the stored entry now has host flag 8 and the new one has 0. That
  // counts as a difference, so the entry is written and the flag is lost.
  EXPECT_TRUE(map.Replace(0x74, Slider(5)));
  EXPECT_EQ(map.Find(0x74)->mParamHostFlags, 0u);
}

// Constructions replacing a filter's description run on several host threads beside renders
// reading the same map (relaxed locking): every read sees one whole descriptor, and the
// ThreadSanitizer run sees no unguarded access.
TEST(ParamDescription, ReplaceRunsBesideReaders) {
  ParamDescription map(false);
  map.Declare(0x74, Slider(1));
  // The two differ in maximum, slider maximum and default, so a read that mixed halves of both
  // would match neither.
  const ParamDescriptor wide = ParamDescriptor(0, 1000, 0, 300, 7, 0, 0), narrow = Slider(0);
  constexpr int kWriters = 3, kReaders = 3, kRounds = 2000;
  // Holds the six threads until the last has started, so that the loops really overlap.
  std::latch start(kWriters + kReaders);
  std::vector<std::thread> threads;
  // Each reader counts in its own element, so the counters need no lock and the main thread reads
  // them after the joins.
  std::vector<int> torn(kReaders, 0);
  for (int w = 0; w < kWriters; ++w) {
    threads.emplace_back([&, w] {
      start.arrive_and_wait();
      // Alternating by round, and shifted by writer number, keeps the stored entry changing. With
      // one fixed value Replace would soon find it equal and stop writing.
      for (int i = 0; i < kRounds; ++i) map.Replace(0x74, (i + w) % 2 ? wide : narrow);
    });
  }
  for (int r = 0; r < kReaders; ++r) {
    threads.emplace_back([&, r] {
      start.arrive_and_wait();
      for (int i = 0; i < kRounds; ++i) {
        // The entry is copied out once and the comparisons use that copy. Slider(1) is accepted
        // too, as a reader may run before the first Replace.
        const ParamDescriptor seen = *map.Find(0x74);
        if (!(seen == wide) && !(seen == narrow) && !(seen == Slider(1))) ++torn[size_t(r)];
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int r = 0; r < kReaders; ++r) EXPECT_EQ(torn[size_t(r)], 0) << r;
}

TEST(ParamDescription, AlternativeDefault) {
  auto map = std::make_shared<ParamDescription>(false);
  ParamDescriptor d(1u, 17, true);
  d.mHasAltDefault = 1;
  // The alternative is 0 on purpose: whether one exists is told by mHasAltDefault and not by a
  // nonzero value. The 3 set before the call shows that the 0 was really written.
  d.mAltDefault = ParameterValue::FromInt(0);
  map->Declare(0x20005, d);
  const ParamDescriptionOwner owner(map);
  ParameterValue alt = ParameterValue::FromInt(3);
  EXPECT_TRUE(owner.GetAltDefault(0x20005, alt));
  EXPECT_EQ(alt.Int(), 0);
}

}  // namespace
