// The process-wide cache of reactors. Every operation holds the reactor lock.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/Clock.h"
#include "reactor/AudioReactor.h"
#include "reactor/ReactorLock.h"
#include "sync/StaticList.h"

namespace GEN2 {

namespace {

// A freed entry stays in the list with instance 0 and a null reactor, so its place can be reused;
// only Finalize shrinks the list.
struct AudioReactorCache {
  AudioReactor* reactor = nullptr;  // owned
  uint32_t instance = 0;            // 0: free entry
  uint32_t layer = 0;
  uint32_t lastUsed = 0;
};

// The entries, with the reactors they own destroyed by the module's ordered teardown (and at
// exit when no teardown ran), so nothing is left behind.
struct CachedReactors {
  std::vector<AudioReactorCache> entries;
  ~CachedReactors() { Finalize(); }
  // Runs both from ClearWholeCache and from the destructor; emptying the list after the deletes
  // keeps a second run from deleting the same reactors again.
  void Finalize() {
    for (AudioReactorCache& entry : entries) delete entry.reactor;
    entries.clear();
  }
};

KRV6_AE::StaticObject<CachedReactors> s_CachedAudioReactors;

std::vector<AudioReactorCache>& Entries() { return s_CachedAudioReactors.Get().entries; }

void FreeEntry(AudioReactorCache& entry) {
  delete entry.reactor;
  entry.reactor = nullptr;
  entry.instance = 0;
}

// The tolerance is absolute. Floats next to 1.0 already differ by more than 5e-8, so at such sizes
// only identical values pass. A NaN on either side fails the test and counts as a mismatch.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9; }

bool FormatsMatch(const AudioReactor::AudioDataFormat& cached,
                  const AudioReactor::AudioDataFormat& wanted) {
  if (cached.numChannels != wanted.numChannels || cached.channelIndex != wanted.channelIndex ||
      cached.lowBin != wanted.lowBin || cached.highBin != wanted.highBin ||
      cached.graphSize != wanted.graphSize || cached.fftSize != wanted.fftSize)
    return false;
  if (!Near(cached.smoothRadius, wanted.smoothRadius) || !Near(cached.binWidth, wanted.binWidth) ||
      !Near(cached.framesPerSecond, wanted.framesPerSecond) ||
      !Near(cached.lowCutoffDb, wanted.lowCutoffDb))
    return false;
  for (int i = 0; i < 4; ++i)
    if (!Near(cached.bandGain[i], wanted.bandGain[i])) return false;
  for (int i = 0; i < 3; ++i) {
    const ReactorOutputSlot& a = cached.outputSlots[i];
    const ReactorOutputSlot& b = wanted.outputSlots[i];
    if (a.target != b.target || a.outputRange != b.outputRange || a.effect != b.effect ||
        a.propagationKind != b.propagationKind || !Near(a.outputMin, b.outputMin) ||
        !Near(a.outputMax, b.outputMax) || !Near(a.strength, b.strength))
      return false;
    const ReactorSampler& s = cached.samplers[i];
    const ReactorSampler& t = wanted.samplers[i];
    // The box of a sampler unused on both sides is not compared, so changing it keeps the cached
    // reactor.
    if (s.used != t.used) return false;
    if (s.used && (s.kind != t.kind || s.lowIndex != t.lowIndex || s.highIndex != t.highIndex ||
                   !Near(s.level, t.level) || !Near(s.range, t.range)))
      return false;
  }
  // The cached samples must still cover the history the new request reaches back to.
  float need = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const bool buildUp = wanted.falloffMode[i] == kFalloffBuildUpToMax ||
                         wanted.falloffMode[i] == kFalloffBuildUpIndefinitely;
    // With referenceTime 10, delay 0.5 and falloff time 2 the reach is 2.5, so the cached samples
    // must start at 7.5 or earlier and last until 10. A build-up reaches back to time 0. The
    // minimum stops a reach at time 0 too: at referenceTime 1 the same slot asks for 1 second, not
    // 2.5.
    const float reach = buildUp ? wanted.referenceTime
                                : std::min(wanted.referenceTime, wanted.outputSlots[i].propagationDelay +
                                                                     wanted.falloffTime[i]);
    need = std::max(need, reach);
  }
  return cached.startTime <= wanted.referenceTime - need &&
         cached.startTime + cached.duration >= wanted.referenceTime;
}

}  // namespace

// The cache takes ownership of the reactor. The instance's own entry is looked for before a free
// one, so a non-zero instance never holds two entries.
void AudioReactor::CacheNewReactor(AudioReactor* reactor, uint32_t instance, uint32_t layer) {
  ReactorLock lock;
  const AudioReactorCache fresh{reactor, instance, layer, GetMilliSeconds()};
  std::vector<AudioReactorCache>& entries = Entries();
  for (AudioReactorCache& entry : entries) {
    if (entry.instance == instance) {
      // Caching the same reactor again must not delete it, since the entry written next still
      // points to it.
      if (entry.reactor != reactor) delete entry.reactor;
      entry = fresh;
      return;
    }
  }
  for (AudioReactorCache& entry : entries) {
    if (entry.instance == 0) {
      delete entry.reactor;
      entry = fresh;
      return;
    }
  }
  entries.push_back(fresh);
}

// The returned reactor stays owned by the cache, and the lock ends with this call: a later
// replacement, clearing, mismatch or idle clean-up deletes it. A miss is not neutral either,
// because a reactor that no longer fits is destroyed here.
AudioReactor* AudioReactor::GetCachedReactor(const AudioDataFormat& format, uint32_t instance,
                                             uint32_t layer) {
  if (instance == 0) return nullptr;
  ReactorLock lock;
  std::vector<AudioReactorCache>& entries = Entries();
  // The index is unsigned, so it is tested before being decremented; this visits the last entry
  // first and stops after entry 0.
  for (size_t i = entries.size(); i-- > 0;) {
    AudioReactorCache& entry = entries[i];
    if (entry.instance != instance) continue;
    if (entry.reactor == nullptr) return nullptr;
    if (entry.layer != layer || !FormatsMatch(entry.reactor->mFormat, format)) {
      FreeEntry(entry);
      return nullptr;
    }
    // Each hit restarts the idle time that CleanUpOldReactors measures.
    entry.lastUsed = GetMilliSeconds();
    return entry.reactor;
  }
  return nullptr;
}

void AudioReactor::ClearWholeCache() {
  ReactorLock lock;
  s_CachedAudioReactors.Get().Finalize();
}

void AudioReactor::ClearCache(uint32_t instance) {
  ReactorLock lock;
  for (AudioReactorCache& entry : Entries())
    if (entry.instance == instance) FreeEntry(entry);
}

void AudioReactor::CleanUpOldReactors() {
  ReactorLock lock;
  const uint32_t now = GetMilliSeconds();
  // The unsigned difference survives a wrap of the millisecond counter: lastUsed 4294967000 and
  // now 704 give 1000, so the entry stays. An idle time of exactly the limit is kept as well.
  for (AudioReactorCache& entry : Entries())
    if (entry.instance != 0 && uint32_t(now - entry.lastUsed) > kReactorIdleMilliseconds)
      FreeEntry(entry);
}

}  // namespace GEN2
