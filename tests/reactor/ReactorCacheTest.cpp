// The process-wide reactor cache, driven by a scripted millisecond clock.
#include <gtest/gtest.h>

#include <cstdint>

#include "ReactorTestSignals.h"
#include "platform/math/Clock.h"
#include "reactor/AudioReactor.h"

namespace {

using namespace GEN2;
using reactor_test::DefaultFormat;

// Time stands still until a test assigns this. The clock counts microseconds while the cache's
// limits are in milliseconds, hence the factors of 1000 below.
uint64_t sNowMicroseconds = 0;
uint64_t ScriptedClock() { return sNowMicroseconds; }

// The cache outlives a single test, so it is emptied before and after each one. It owns the
// reactors handed to it and deletes the ones it replaces, so no test deletes what Make() returns.
class ReactorCache : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMicrosecondClock(&ScriptedClock);
    sNowMicroseconds = 5'000'000;
    AudioReactor::ClearWholeCache();
    mFormat = DefaultFormat();
    // The samples cover 0 s to 10 s with the reference in the middle, so a look-back of one second
    // to 4 s fits and a test can break one condition at a time.
    mFormat.startTime = 0.0f;
    mFormat.duration = 10.0f;
    mFormat.referenceTime = 5.0f;
    mFormat.falloffTime[0] = 1.0f;
  }
  void TearDown() override {
    AudioReactor::ClearWholeCache();
    SetMicrosecondClock(nullptr);
  }
  AudioReactor* Make() { return new AudioReactor(mFormat, true); }

  AudioReactor::AudioDataFormat mFormat;
};

TEST_F(ReactorCache, OneEntryPerInstanceAndFreeEntriesAreReused) {
  AudioReactor* first = Make();
  AudioReactor::CacheNewReactor(first, 7, 0);
  EXPECT_EQ(AudioReactor::GetCachedReactor(mFormat, 7, 0), first);
  AudioReactor* second = Make();
  AudioReactor::CacheNewReactor(second, 7, 0);  // replaces (and deletes) the first
  // From here on "first" dangles, so only "second" may be compared.
  EXPECT_EQ(AudioReactor::GetCachedReactor(mFormat, 7, 0), second);
  AudioReactor* other = Make();
  AudioReactor::CacheNewReactor(other, 9, 3);
  AudioReactor::ClearCache(7);
  EXPECT_EQ(AudioReactor::GetCachedReactor(mFormat, 7, 0), nullptr);
  EXPECT_EQ(AudioReactor::GetCachedReactor(mFormat, 9, 3), other);
  AudioReactor* reused = Make();
  AudioReactor::CacheNewReactor(reused, 11, 0);  // takes the freed entry
  EXPECT_EQ(AudioReactor::GetCachedReactor(mFormat, 11, 0), reused);
}

// Asking for instance 0 must not drop the entry of instance 4 either, unlike a lookup that fails
// on format or layer.
TEST_F(ReactorCache, InstanceZeroNeverMatches) {
  AudioReactor::CacheNewReactor(Make(), 4, 0);
  EXPECT_EQ(AudioReactor::GetCachedReactor(mFormat, 0, 0), nullptr);
  EXPECT_NE(AudioReactor::GetCachedReactor(mFormat, 4, 0), nullptr);
}

TEST_F(ReactorCache, MismatchesDropTheCachedReactor) {
  struct Case {
    const char* name;
    void (*change)(AudioReactor::AudioDataFormat&);
    bool matches;
  };
  // The history row looks back to 0.5 - 1.0 = -0.5 s, before the first sample, and still matches
  // because the samples begin at time 0. The last row wants 10.5 s while the samples end at 10 s.
  const Case cases[] = {
      {"same", [](AudioReactor::AudioDataFormat&) {}, true},
      {"samples are not compared", [](AudioReactor::AudioDataFormat& f) { f.numSamples = 99; }, true},
      {"falloff shape is not compared", [](AudioReactor::AudioDataFormat& f) { f.falloffMode[1] = 4; }, true},
      {"graph size", [](AudioReactor::AudioDataFormat& f) { f.graphSize = 64; }, false},
      {"band gain", [](AudioReactor::AudioDataFormat& f) { f.bandGain[2] = 0.5f; }, false},
      {"slot strength", [](AudioReactor::AudioDataFormat& f) { f.outputSlots[1].strength = 0.5f; }, false},
      {"unused sampler box", [](AudioReactor::AudioDataFormat& f) { f.samplers[2].level = 0.5f; }, true},
      {"used flag", [](AudioReactor::AudioDataFormat& f) { f.samplers[2].used = 1; }, false},
      {"history before the samples", [](AudioReactor::AudioDataFormat& f) { f.referenceTime = 0.5f; f.falloffTime[0] = 1.0f; f.falloffMode[0] = 1; }, true},
      {"build-up needs time 0", [](AudioReactor::AudioDataFormat& f) { f.falloffMode[0] = kFalloffBuildUpToMax; }, true},
      {"samples end too early", [](AudioReactor::AudioDataFormat& f) { f.referenceTime = 10.5f; }, false},
  };
  for (const Case& c : cases) {
    // A failed lookup deletes the entry, so each row needs a fresh reactor.
    AudioReactor::CacheNewReactor(Make(), 5, 2);
    AudioReactor::AudioDataFormat wanted = mFormat;
    c.change(wanted);
    EXPECT_EQ(AudioReactor::GetCachedReactor(wanted, 5, 2) != nullptr, c.matches) << c.name;
  }
  // Another layer deletes the entry: asking again with the right layer finds nothing.
  AudioReactor::CacheNewReactor(Make(), 5, 2);
  EXPECT_EQ(AudioReactor::GetCachedReactor(mFormat, 5, 1), nullptr);
  EXPECT_EQ(AudioReactor::GetCachedReactor(mFormat, 5, 2), nullptr);
}

TEST_F(ReactorCache, HistoryStartingAfterTheCachedSamplesDoesNotMatch) {
  // The samples span 4.5 s to 5.5 s: the reference at 5.0 is covered, and only the look-back to
  // 4.0 is not.
  mFormat.startTime = 4.5f;
  mFormat.duration = 1.0f;
  AudioReactor::CacheNewReactor(Make(), 6, 0);
  AudioReactor::AudioDataFormat wanted = mFormat;
  wanted.falloffMode[0] = kFalloffLinear;  // needs 1 s before 5.0, the samples start at 4.5
  EXPECT_EQ(AudioReactor::GetCachedReactor(wanted, 6, 0), nullptr);
}

TEST_F(ReactorCache, IdleReactorsGoAcrossTheCounterWrap) {
  // The cast precedes the product, which would overflow 32 bits. A 32-bit millisecond counter goes
  // from 0xFFFFFF00 to 0x100 here; the unsigned difference is 0x200 = 512, whereas a plain
  // comparison would take the entry to be newer than now.
  sNowMicroseconds = uint64_t(0xFFFFFF00u) * 1000;
  AudioReactor::CacheNewReactor(Make(), 1, 0);
  sNowMicroseconds = (uint64_t(1) << 32 | 0x100u) * 1000;  // 512 ms later, across the wrap
  AudioReactor::CleanUpOldReactors();
  EXPECT_NE(AudioReactor::GetCachedReactor(mFormat, 1, 0), nullptr);  // the hit renews it
  // Counted from the hit above, the age is 100000 ms. Had that hit not renewed the entry, the age
  // would be 100512 ms and the clean-up would drop it.
  sNowMicroseconds += uint64_t(100000) * 1000;
  AudioReactor::CleanUpOldReactors();
  EXPECT_NE(AudioReactor::GetCachedReactor(mFormat, 1, 0), nullptr);  // exactly the limit: kept
  sNowMicroseconds += uint64_t(100001) * 1000;
  AudioReactor::CleanUpOldReactors();
  EXPECT_EQ(AudioReactor::GetCachedReactor(mFormat, 1, 0), nullptr);
}

}  // namespace
