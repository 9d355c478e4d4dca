// A test host driving the sequence-test filter through the module's entry, with a fixed
// millisecond clock, and helpers to build flat data byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "compat/MemoryHandles.h"
#include "platform/math/Clock.h"
#include "shell/sequence/SequenceTestFilter.h"
#include "shell/sequence/SequenceRegistry.h"
#include "shell/ShellFixture.h"
#include "shell/entry/Dispatch.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/ModuleLoader.h"

namespace seqtest {

inline constexpr uint32_t kClockMilliseconds = 0x12345678;

// Big-endian bytes, written out by hand for the expected forms.
class Bytes {
 public:
  Bytes& U32(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) mBytes.push_back(static_cast<char>(v >> shift));
    return *this;
  }
  Bytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  Bytes& I16(int16_t v) {
    mBytes.push_back(static_cast<char>(static_cast<uint16_t>(v) >> 8));
    mBytes.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& Pascal(const std::string& s) {
    mBytes.push_back(static_cast<char>(s.size()));
    return Raw(s);
  }
  Bytes& Raw(const std::string& s) {
    mBytes.insert(mBytes.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& Append(const std::vector<char>& more) {
    mBytes.insert(mBytes.end(), more.begin(), more.end());
    return *this;
  }
  // A version-3 header as this build writes it, with the given saved versions.
  Bytes& HeaderV3(int32_t filterAtSave = 1, int32_t suiteMajor = 7, const std::string& host = "13.2",
                  int32_t seqAtSave = 3, int16_t version = 3) {
    I16(version).U32(0x6D1A2E47);
    I32(0).I32(filterAtSave).I32(filterAtSave).I32(0).I32(-1);
    I32(suiteMajor).I32(0).I32(0).I32(suiteMajor).I32(0).I32(0).I32(0).I32(-1).I32(-1).I32(-1);
    Pascal(host).Pascal(host).I32(0).Pascal("");
    I32(seqAtSave).I32(seqAtSave).I32(0).I32(-1).I32(0);
    for (int i = 0; i < 10; ++i) U32(0x6D1A2E47);
    return *this;
  }
  Bytes& ShellSection(uint32_t stamp, uint32_t count = 0) { return U32(0xBA5EBA11).U32(1).U32(stamp).U32(0xDECAFBAD).U32(count); }
  Bytes& EmptyAudio() { return U32(0xB8B8B8B8).I32(4).I32(0).U32(0xB8B8B8B8); }
  const std::vector<char>& Get() const { return mBytes; }

 private:
  std::vector<char> mBytes;
};

class SequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SequenceFilter::Knob() = SequenceFilter::Knobs{};
    SequenceFilter::Probe() = nullptr;
    SetMicrosecondClock([]() -> uint64_t { return uint64_t{kClockMilliseconds} * 1000; });
    InstallSequenceFilter();
    mLiveRecordsBefore = SequenceRegistry::LiveCount();
  }
  void TearDown() override {
    SequenceFilter::Probe() = nullptr;
    RemoveSequenceHooks();
    SetMicrosecondClock(nullptr);
    EXPECT_EQ(SequenceFilter::LiveObjects(), 0);
  }

  // A host with one effect of the test filter and its dispatcher.
  struct Session {
    explicit Session(testhost::HostProfile profile = testhost::HostProfile::AfterEffects(13, 2))
        : module(&KrvMultifilterEntry, &KrvMain), host(profile), effect(NewEffect()), d(effect) {
      host.UseModule(module);
    }
    testhost::Effect& NewEffect() { return host.AddEffect(kSequenceFilterId); }
    testhost::LoadedModule module;
    testhost::Host host;
    testhost::Effect& effect;
    testhost::Dispatcher d;
  };

  // Runs f inside one ordinary command of the effect, as the filter sees its record then.
  template <typename F>
  static void InCall(testhost::Dispatcher& d, F f) {
    bool ran = false;
    SequenceFilter::Probe() = [&](SequenceFilter& filter) {
      ran = true;
      f(filter);
    };
    d.UpdateParamsUI();
    SequenceFilter::Probe() = nullptr;
    EXPECT_TRUE(ran);
  }

  // A project load over whatever the effect holds: the old data is set down first.
  static PF_Err Reload(testhost::Dispatcher& d, const std::vector<char>& bytes) {
    if (const PF_Err err = d.SequenceSetdown(); err != 0) return err;
    return d.LoadSequence(bytes);
  }

  // Ends the session: setdown, no leaks, no handle misuse, no records left.
  void Finish(Session& s) {
    EXPECT_EQ(s.d.Teardown(), 0);
    s.host.CheckLeaks();
    EXPECT_EQ(s.host.Problems().Total(), 0u) << s.host.Problems().Describe();
    EXPECT_EQ(SequenceRegistry::LiveCount(), mLiveRecordsBefore);
  }

  std::size_t mLiveRecordsBefore = 0;
};

}  // namespace seqtest
