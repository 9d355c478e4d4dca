// Rebuilding records from flat data: the decision table with its amendments, the three
// versions, the compatibility flags, instance stamps and the further-data slots.
#include "shell/params/SequenceCachedParams.h"
#include "shell/sequence/SequenceCommands.h"
#include "shell/sequence/SequenceDataAccess.h"
#include "shell/sequence/SequenceFixture.h"
#include "shell/sequence/SequenceHandles.h"
#include "shell/ShellTestHost.h"

namespace seqtest {
namespace {

// Golden() is 185 bytes in saved order: 145 for the marker of 1 and the version 3 header, 20 for
// the shell section with its stamp, 16 for the empty audio part and 4 for the closing word. With
// the default stamp it is also what saving the rebuilt record must give back, byte for byte.
std::vector<char> Golden(uint32_t stamp = kClockMilliseconds) {
  return Bytes().U32(1).HeaderV3().ShellSection(stamp).EmptyAudio().U32(0x6D1A2E47).Get();
}

// The second word decides what 968 bytes with a first word of 0 count as. With 0x3B94D70A they
// look like a live record, so the bytes are kept under either filter setting. With 0x11111111 they
// are legacy data, which the setting drops or leaves in its handle.
std::vector<char> Native968(bool withStamp) {
  std::vector<char> bytes(968, '\x5A');  // every would-be pointer points nowhere
  std::memset(bytes.data(), 0, 4);
  const uint32_t stamp = withStamp ? 0x3B94D70A : 0x11111111;
  // The stamp is copied in the machine's own byte order, as a structure in memory holds it,
  // whereas flat data puts the high byte first.
  std::memcpy(bytes.data() + 4, &stamp, 4);
  return bytes;
}

// A record of another generation, 1044 bytes whose first word may be 0.
std::vector<char> Legacy1044(char firstByte, size_t size = 1044) {
  // The whole first word is cleared before its first byte is set, so 0 gives a word of 0 and 7 a
  // nonzero word in either byte order. Sizes 1043 and 1045 show that the legacy length has to
  // match exactly.
  std::vector<char> bytes(size, '\x3F');
  std::memset(bytes.data(), 0, 4);
  bytes[0] = firstByte;
  return bytes;
}

enum class Outcome {
  kRebuilt,     // a new live record read from the data
  kFresh,       // a new live record, the data dropped (legacy data the filter discards)
  kKeptBytes,   // a new live record holding the bytes, written back unchanged; message 5
  kKeptHandle,  // the handle stays as it is, no record is made of it
};

// Both filter settings are copied into the knobs before the row's session starts. A legacyLength
// of -1 equals no data size, so rows that leave it out have no legacy record of the filter's own.
struct DecisionCase {
  const char* name;
  std::vector<char> bytes;
  bool discardLegacy;
  Outcome expected;
  int legacyLength = -1;
};

std::vector<DecisionCase> DecisionCases() {
  std::vector<char> shortCount = Golden();
  // The name count is the fifth word of the shell section. The section starts at 145, four words
  // take 16 bytes, and the low byte lies 3 further on, so writing index 164 turns the count of 0
  // into 21.
  shortCount[145 + 16 + 3] = 21;  // 21 names: more than a save ever holds
  // One name is announced with a length of 2147483632, but three bytes follow. The length has to
  // be checked against what is left, without adding it to an offset first, because that sum can
  // overflow a signed 32-bit number.
  std::vector<char> hugeName = Bytes().U32(1).HeaderV3().ShellSection(7, 1).U32(3).I32(0x7FFFFFF0).Raw("abc").Get();
  std::vector<char> negativeName = Bytes().U32(1).HeaderV3().ShellSection(7, 1).U32(3).I32(-5).EmptyAudio().Get();
  // Here the second number is the first less 4, and what is wrong is that no such amount of data
  // follows. The mismatch case below uses 4 and then 8, small numbers that contradict each other.
  std::vector<char> audioLie = Bytes().U32(1).HeaderV3().ShellSection(7).U32(0xB8B8B8B8).I32(0x7FFFFFFF).I32(0x7FFFFFFB).U32(0).Get();
  std::vector<char> audioMismatch = Bytes().U32(1).HeaderV3().ShellSection(7).U32(0xB8B8B8B8).I32(4).I32(8).U32(0xB8B8B8B8).Get();
  std::vector<char> version4 = Bytes().U32(1).HeaderV3(1, 7, "13.2", 3, 4).ShellSection(7).EmptyAudio().U32(0x6D1A2E47).Get();
  // The word that belongs after version number 2 stands here after version number 3, where another
  // signature is expected.
  std::vector<char> badSignature = Bytes().U32(1).I16(3).U32(0x3B943B94).Get();
  std::vector<char> badShellMagic = Bytes().U32(1).HeaderV3().U32(0x01020304).U32(1).U32(7).U32(0xDECAFBAD).U32(0).Get();
  std::vector<char> badShellMagicOfLegacySize = badShellMagic;
  // Padding to 1044 makes the size equal the legacy length of its row. The header still reads well
  // and the failure comes later, so this counts as damaged flat data: the bytes move into a record
  // instead of the handle being left to the filter.
  badShellMagicOfLegacySize.resize(1044, '\0');
  std::vector<char> truncated = Golden();
  truncated.resize(100);
  // The same bytes can end differently by discardLegacy alone: version 4 data is held in a new
  // record when it is true and stays in its old handle when it is false. Readable flat data wins
  // over a matching legacy size, as the row with Golden()'s own size as legacyLength shows.
  return {
      {"readable flat data", Golden(), true, Outcome::kRebuilt},
      {"readable flat data of a filter keeping legacy data", Golden(), false, Outcome::kRebuilt},
      {"a newer version", version4, true, Outcome::kKeptBytes},
      {"a newer version, legacy data kept", version4, false, Outcome::kKeptHandle},
      {"a wrong signature", badSignature, true, Outcome::kKeptBytes},
      {"a header that ends early", truncated, true, Outcome::kKeptBytes},
      {"too many preset names", shortCount, true, Outcome::kKeptBytes},
      {"a name longer than the data", hugeName, true, Outcome::kKeptBytes},
      {"a negative name length", negativeName, true, Outcome::kKeptBytes},
      {"an audio length beyond the data", audioLie, true, Outcome::kKeptBytes},
      {"an audio length that disagrees with its size", audioMismatch, true, Outcome::kKeptBytes},
      {"a bad shell-data magic", badShellMagic, true, Outcome::kKeptBytes},
      {"a record look-alike", Native968(true), true, Outcome::kKeptBytes},
      {"a record look-alike, legacy data kept", Native968(true), false, Outcome::kKeptBytes},
      {"legacy 968 bytes", Native968(false), true, Outcome::kFresh},
      {"legacy 968 bytes kept by the filter", Native968(false), false, Outcome::kKeptHandle},
      {"marker 0, another size", std::vector<char>(40, '\0'), true, Outcome::kKeptBytes},
      {"three bytes", std::vector<char>(3, '\x01'), true, Outcome::kKeptBytes},
      {"no bytes", std::vector<char>(), true, Outcome::kKeptBytes},
      {"a legacy record, first word 0, kept by the filter", Legacy1044(0), false, Outcome::kKeptHandle, 1044},
      {"a legacy record, first word not 0, kept by the filter", Legacy1044(7), false, Outcome::kKeptHandle, 1044},
      {"a legacy record, first word 0, discarded", Legacy1044(0), true, Outcome::kKeptBytes, 1044},
      {"a legacy record one byte short", Legacy1044(0, 1043), false, Outcome::kKeptBytes, 1044},
      {"a legacy record one byte long", Legacy1044(0, 1045), false, Outcome::kKeptBytes, 1044},
      {"readable flat data of the legacy size", Golden(), false, Outcome::kRebuilt, int(Golden().size())},
      {"flat data of the legacy size failing after its header", badShellMagicOfLegacySize, false, Outcome::kKeptBytes, 1044},
  };
}

// Each row sets the knobs, sets up a session and reloads its bytes, then checks the message flag,
// the record as a later command sees it, and a new save. It takes all of these to tell the
// outcomes apart: kFresh and kKeptBytes both give a live record with instance 0 and differ in the
// message and the saved bytes.
TEST_F(SequenceTest, ResetupFollowsTheAmendedDecisionTable) {
  for (const DecisionCase& c : DecisionCases()) {
    SCOPED_TRACE(c.name);
    SequenceFilter::Knob().discardLegacy = c.discardLegacy;
    SequenceFilter::Knob().legacyLength = c.legacyLength;
    Session s;
    ASSERT_EQ(s.d.Setup(), 0);
    ASSERT_EQ(Reload(s.d, c.bytes), 0);
    const bool message5 = (s.d.LastOut().out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE) != 0;
    EXPECT_EQ(message5, c.expected == Outcome::kKeptBytes);
    if (message5) EXPECT_NE(std::string(s.d.LastOut().return_msg), "");

    bool live = false;
    uint32_t instance = 0;
    // The accessors answer from the locked record, so the values are copied out during the command
    // and compared after it.
    InCall(s.d, [&](SequenceFilter& f) {
      live = IsSequenceDataValidAndUnflattened(f);
      instance = GetSequenceDataInstanceID(f);
    });
    EXPECT_EQ(live, c.expected != Outcome::kKeptHandle);
    EXPECT_EQ(instance != 0, c.expected == Outcome::kRebuilt);

    std::vector<char> saved;
    ASSERT_EQ(s.d.SaveSequence(&saved), 0);
    // Every kRebuilt row starts from Golden(), so this one comparison checks the reader and the
    // writer as a round trip.
    if (c.expected == Outcome::kRebuilt) EXPECT_EQ(saved, Golden());
    if (c.expected == Outcome::kKeptBytes || c.expected == Outcome::kKeptHandle) EXPECT_EQ(saved, c.bytes);
    // No shell data, and the host text of a record rebuilt from nothing is empty.
    if (c.expected == Outcome::kFresh) EXPECT_EQ(saved.size(), 185u - 20 - 4);
    Finish(s);
  }
}

// Two kinds of live record are tried, one made by setup and one rebuilt from a save. The handle
// must be the same after a resetup, and the rebuilt record must keep its stamp, so a repeated
// resetup neither allocates nor stamps anew.
TEST_F(SequenceTest, AResetupOfALiveRecordLeavesItUntouched) {
  Session s;
  ASSERT_EQ(s.d.Setup(), 0);
  PF_Handle record = s.effect.SequenceData();
  ASSERT_EQ(s.d.SequenceResetup(), 0);
  EXPECT_EQ(s.effect.SequenceData(), record);
  std::vector<char> flat;
  ASSERT_EQ(s.d.SaveSequence(&flat), 0);
  ASSERT_EQ(Reload(s.d, flat), 0);
  record = s.effect.SequenceData();  // now a rebuilt record
  ASSERT_EQ(s.d.SequenceResetup(), 0);
  EXPECT_EQ(s.effect.SequenceData(), record);
  InCall(s.d, [](SequenceFilter& f) { EXPECT_EQ(GetSequenceDataInstanceID(f), kClockMilliseconds); });
  Finish(s);
}

// The same payload is wrapped in each layout: version 1 has no signature, version 2 adds one, and
// version 3 brings the full header, the audio part and the closing word. Shell data may be absent
// after version 1, which leaves the instance at 0.
TEST_F(SequenceTest, AllThreeVersionsRead) {
  SequenceFilter::Knob().hasSequenceData = true;
  // This is the form SequenceFilter::Read expects: a four-byte length, here 3, and then that many
  // characters.
  const std::vector<char> payload = Bytes().I32(3).Raw("abc").Get();
  struct Case {
    const char* name;
    std::vector<char> bytes;
    uint32_t instance;  // 0: no shell data
    int32_t readVersion;
  };
  const Case cases[] = {
      {"version 1 alone", Bytes().U32(1).I16(1).Append(payload).Get(), 0, 1},
      {"version 1 with shell data", Bytes().U32(1).I16(1).Append(payload).ShellSection(42).Get(), 42, 1},
      {"version 2", Bytes().U32(1).I16(2).U32(0x3B943B94).Append(payload).ShellSection(43).Get(), 43, 2},
      {"version 3", Bytes().U32(1).HeaderV3().Append(payload).ShellSection(44).EmptyAudio().U32(0x6D1A2E47).Get(), 44, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    ASSERT_EQ(s.d.Setup(), 0);
    ASSERT_EQ(Reload(s.d, c.bytes), 0);
    EXPECT_EQ(s.d.LastOut().out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
    // A failed ASSERT inside the lambda leaves the lambda and not the test, so Finish still runs
    // and the loop goes on to the next case.
    InCall(s.d, [&](SequenceFilter& f) {
      ASSERT_NE(f.Payload(), nullptr);
      EXPECT_EQ(*f.Payload(), "abc");
      EXPECT_EQ(GetSequenceDataInstanceID(f), c.instance);
      const SequenceRecord* r = GetCurrentSequenceRecord(f);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->readVersion, c.readVersion);
      EXPECT_EQ(r->compatibilityError, 0);
      const bool older = c.readVersion < 3;  // older data comes out changed in every version
      EXPECT_EQ(r->filterVersionChanged, older ? 1 : 0);
      EXPECT_EQ(r->suiteVersionChanged, older ? 1 : 0);
      EXPECT_EQ(r->hostChanged, older ? 1 : 0);
      EXPECT_EQ(r->seqDataVersionChanged, older ? 1 : 0);
    });
    Finish(s);
  }
}

// With canReadVersion1 off, well-formed version 1 data is handled like unreadable data: a message
// is shown, and the next save returns the same bytes, stamp 5 included.
TEST_F(SequenceTest, VersionOneIsRefusedWhereTheFilterCannotReadIt) {
  SequenceFilter::Knob().canReadVersion1 = false;
  Session s;
  ASSERT_EQ(s.d.Setup(), 0);
  const std::vector<char> bytes = Bytes().U32(1).I16(1).ShellSection(5).Get();
  ASSERT_EQ(Reload(s.d, bytes), 0);
  EXPECT_NE(s.d.LastOut().out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
  std::vector<char> saved;
  ASSERT_EQ(s.d.SaveSequence(&saved), 0);
  EXPECT_EQ(saved, bytes);
  Finish(s);
}

// The rows vary the saved header against filter version 1, suite 7, host 13.2 and sequence-data
// version 3. Error 2 means a newer suite and 3 a newer filter. The two are not symmetrical: a
// newer suite also sets its changed flag and previous major number, while a newer filter leaves
// its flag at 0 and its previous version at -1.
TEST_F(SequenceTest, TheCompatibilityFlagsAnswerAsSpecified) {
  struct Case {
    const char* name;
    int32_t filterAtSave, suiteMajor;
    std::string host;
    int32_t seqAtSave;
    // In the previous columns -1 means that nothing was recorded. 0 is a real version there, as
    // the row with the older filter shows.
    int32_t error, filterChanged, previousFilter, suiteChanged, previousSuiteMajor, hostChanged, seqChanged;
  };
  const Case cases[] = {
      {"same everything", 1, 7, "13.2", 3, 0, 0, -1, 0, -1, 0, 0},
      {"a newer suite", 1, 8, "13.2", 3, 2, 0, -1, 1, 8, 0, 0},
      {"a newer filter", 5, 7, "13.2", 3, 3, 0, -1, 0, -1, 0, 0},
      {"a newer filter and suite: the suite wins", 5, 9, "13.2", 3, 2, 0, -1, 1, 9, 0, 0},
      {"an older filter", 0, 7, "13.2", 3, 0, 1, 0, 0, -1, 0, 0},
      {"an older suite", 1, 6, "13.2", 3, 0, 0, -1, 1, 6, 0, 0},
      {"another host", 1, 7, "12.14", 3, 0, 0, -1, 0, -1, 1, 0},
      {"another sequence-data version", 1, 7, "13.2", 2, 0, 0, -1, 0, -1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    ASSERT_EQ(s.d.Setup(), 0);
    ASSERT_EQ(Reload(s.d, Bytes().U32(1).HeaderV3(c.filterAtSave, c.suiteMajor, c.host, c.seqAtSave).ShellSection(9).EmptyAudio().U32(0x6D1A2E47).Get()), 0);
    InCall(s.d, [&](SequenceFilter& f) {
      const SequenceRecord* r = GetCurrentSequenceRecord(f);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->compatibilityError, c.error);
      EXPECT_EQ(r->filterVersionChanged, c.filterChanged);
      EXPECT_EQ(r->previousFilterVersion, c.previousFilter);
      EXPECT_EQ(r->suiteVersionChanged, c.suiteChanged);
      EXPECT_EQ(r->previousSuiteVersion[0], c.previousSuiteMajor);
      EXPECT_EQ(r->hostChanged, c.hostChanged);
      // The text is stored with its length in byte 0 and the characters after it, so it is built
      // from bytes + 1 with that length. It names the host running now, not the "12.14" found in
      // the data.
      if (c.hostChanged) EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->newHostVersion.bytes + 1), r->newHostVersion.bytes[0]), "13.2");
      EXPECT_EQ(r->seqDataVersionChanged, c.seqChanged);
      if (c.seqChanged) EXPECT_EQ(r->previousSeqDataVersion, c.seqAtSave);
    });
    Finish(s);
  }
}

TEST_F(SequenceTest, ANewerVersionMarksTheRecordAndKeepsItsInitialValues) {
  Session s;
  ASSERT_EQ(s.d.Setup(), 0);
  // The header is complete and says filter version 1 and suite 7, yet the checks below expect 0
  // and -1. For an unknown version nothing after the version number may be taken over, since its
  // layout could differ.
  ASSERT_EQ(Reload(s.d, Bytes().U32(1).HeaderV3(1, 7, "13.2", 3, 4).Get()), 0);
  InCall(s.d, [](SequenceFilter& f) {
    const SequenceRecord* r = GetCurrentSequenceRecord(f);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->readVersion, 4);
    EXPECT_EQ(r->compatibilityError, 1);
    EXPECT_EQ(r->filterVersionAtLastSave, 0);
    EXPECT_EQ(r->suiteVersionAtLastSave[0], -1);
    EXPECT_EQ(r->reserved, -1);
  });
  Finish(s);
}

// The error is set by hand while all versions match. The 3 found after the reload therefore has to
// come from the saved header field and not from a comparison of versions.
TEST_F(SequenceTest, ACompatibilityErrorSetByAReaderIsSavedWithTheData) {
  Session s;
  ASSERT_EQ(s.d.Setup(), 0);
  InCall(s.d, [](SequenceFilter& f) {
    EXPECT_FALSE(f.HasSequenceDataAvailable());  // a record, but no filter data in it
    SetBackwardsCompatibilityErrorFlag(f, kCompatibilityNewerFilter);
  });
  std::vector<char> flat;
  ASSERT_EQ(s.d.SaveSequence(&flat), 0);
  ASSERT_GT(flat.size(), 14u);
  // The marker takes 4 bytes, the version 2 and the signature 4, so this four-byte field fills
  // bytes 10 to 13.
  EXPECT_EQ(flat[13], 3);  // the low byte of the first header field after the signature
  ASSERT_EQ(Reload(s.d, flat), 0);
  InCall(s.d, [](SequenceFilter& f) {
    ASSERT_NE(GetCurrentSequenceRecord(f), nullptr);
    EXPECT_EQ(GetCurrentSequenceRecord(f)->compatibilityError, kCompatibilityNewerFilter);
  });
  Finish(s);
}

// Both effects load the same flat bytes. The first is still live when the second loads, so their
// stamps collide: the first keeps its stamp, and the second must get a different one that is not
// 0, because 0 stands for no shell data.
TEST_F(SequenceTest, DuplicatedEffectsGetTheirOwnInstanceStamps) {
  Session s;
  testhost::Dispatcher& a = s.d;
  ASSERT_EQ(a.Setup(), 0);
  std::vector<char> flat;
  ASSERT_EQ(a.SaveSequence(&flat), 0);
  ASSERT_EQ(Reload(a, flat), 0);
  testhost::Effect& copy = s.NewEffect();
  testhost::Dispatcher b(copy);
  ASSERT_EQ(b.Setup(), 0);  // the clock stands still: setup already avoids the live stamp
  ASSERT_EQ(Reload(b, flat), 0);
  uint32_t first = 0, second = 0;
  InCall(a, [&](SequenceFilter& f) { first = GetSequenceDataInstanceID(f); });
  InCall(b, [&](SequenceFilter& f) { second = GetSequenceDataInstanceID(f); });
  EXPECT_EQ(first, kClockMilliseconds);
  EXPECT_NE(second, 0u);
  EXPECT_NE(second, first);
  EXPECT_EQ(b.Teardown(), 0);
  Finish(s);
}

TEST_F(SequenceTest, TheFurtherSlotsTakeIndicesZeroToNineOnly) {
  Session s;
  ASSERT_EQ(s.d.Setup(), 0);
  // Twelve marks cover the indices -1 to 10, shifted by one. Each index has an address of its own,
  // so a value that landed in a neighbouring slot would show.
  static char marks[12];
  InCall(s.d, [](SequenceFilter& f) {
    for (int i = -1; i <= 10; ++i) SetMoreSequenceData(f, &marks[i + 1], i);
    EXPECT_EQ(GetMoreSequenceData(f, -1), nullptr);
    EXPECT_EQ(GetMoreSequenceData(f, 10), nullptr);
    // For eight-byte pointers this index gives an offset of 2^33, which 32-bit arithmetic would
    // wrap to 0, the place of slot 0.
    EXPECT_EQ(GetMoreSequenceData(f, 1 << 30), nullptr);
    for (int i = 0; i <= 9; ++i) EXPECT_EQ(GetMoreSequenceData(f, i), &marks[i + 1]);
    for (int i = 0; i <= 9; ++i) SetMoreSequenceData(f, nullptr, i);
  });
  // Without a locked record every accessor answers nothing.
  SequenceFilter unlocked;
  EXPECT_EQ(GetMoreSequenceData(unlocked, 0), nullptr);
  EXPECT_EQ(GetSequenceData(unlocked), nullptr);
  EXPECT_EQ(GetSequenceDataCachedParamsForContextualControlDiffing(unlocked), nullptr);
  EXPECT_EQ(GetSequenceDataInstanceID(unlocked), 0u);
  Finish(s);
}

// The block is filled in one command and read in the next, which shows that it outlives the
// unlocking in between. After a save and reload the record has a block again, but an empty one.
TEST_F(SequenceTest, TheCachedParameterBlockLivesWithTheShellData) {
  Session s;
  ASSERT_EQ(s.d.Setup(), 0);
  // After the suite's start-up, which installs it: supervision would update the block too.
  InstallSupervisionSequenceAccess(SupervisionSequenceAccess{});
  InCall(s.d, [](SequenceFilter& f) {
    EXPECT_TRUE(IsSequenceDataValidAndUnflattened(f));
    CachedParamsBlock* block = GetSequenceDataCachedParamsForContextualControlDiffing(f);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->count, 0u);
    ASSERT_TRUE(block->Allocate(12));
    block->updateCounter = 3;
  });
  InCall(s.d, [](SequenceFilter& f) {
    CachedParamsBlock* block = GetSequenceDataCachedParamsForContextualControlDiffing(f);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->count, 12u);
    EXPECT_EQ(block->updateCounter, 3u);
  });
  std::vector<char> flat;
  ASSERT_EQ(s.d.SaveSequence(&flat), 0);
  ASSERT_EQ(Reload(s.d, flat), 0);
  InCall(s.d, [](SequenceFilter& f) {
    CachedParamsBlock* block = GetSequenceDataCachedParamsForContextualControlDiffing(f);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->count, 0u);  // the cache is not part of the flat form
  });
  Finish(s);
}

// ---- failures of the host's handles ----

int gNewHandlesLeft = 0;
// Locks minus unlocks: 0 after a command means that they were paired, on the failure paths too.
int gLocks = 0;

PF_Handle FailingNew(uint64_t size) {
  // The count is tested before it is lowered. A budget of 1 lets one allocation through and fails
  // the next, and once used up it keeps failing.
  if (gNewHandlesLeft-- <= 0) return nullptr;
  return NewHandle(static_cast<Size>(size));
}
void* CountingLock(PF_Handle h) {
  ++gLocks;
  HLock(h);
  return *h;
}
void CountingUnlock(PF_Handle h) {
  --gLocks;
  HUnlock(h);
}
void Dispose(PF_Handle h) { DisposeHandle(h); }
uint64_t SizeOf(PF_Handle h) { return static_cast<uint64_t>(GetHandleSize(h)); }

// A host whose handle allocations fail once gNewHandlesLeft runs out, counting locks.
struct FailingHostCall : shelltest::TestCall {
  FailingHostCall() {
    utils.host_new_handle = &FailingNew;
    utils.host_lock_handle = &CountingLock;
    utils.host_unlock_handle = &CountingUnlock;
    utils.host_dispose_handle = &Dispose;
    utils.host_get_handle_size = &SizeOf;
    in.utils = &utils;
  }
};

// Both ways to a new record are tried with no allocation allowed: first rebuilding from readable
// data, then holding unreadable bytes. Either way the caller must get its old handle back,
// unlocked, since it is the one remaining copy of the data.
TEST_F(SequenceTest, WhenNoRecordCanBeMadeTheOldHandleIsUnlockedAndKept) {
  const std::size_t before = MemoryHandles::LiveCount();
  FailingHostCall call;
  const std::vector<char> golden = Golden();
  // This calls NewHandle directly, so it does not draw on the budget of FailingNew.
  PF_Handle flat = NewHandle(static_cast<Size>(golden.size()));
  std::memcpy(*flat, golden.data(), golden.size());
  for (bool keepBytes : {false, true}) {
    gNewHandlesLeft = 0;
    gLocks = 0;
    call.in.sequence_data = flat;
    call.out.sequence_data = flat;
    // Byte 5 is the low byte of the two-byte version after the marker. The second pass changes the
    // same handle in place, which works because the first pass left it alive.
    if (keepBytes) (*flat)[5] = 9;  // version 9 cannot be read
    SequenceFilter filter;
    filter.Initialize(PF_Cmd_SEQUENCE_RESETUP, &call.in, &call.out, nullptr, nullptr, nullptr);
    EXPECT_EQ(DoSequenceReSetup(filter, false), PF_Err_OUT_OF_MEMORY);
    EXPECT_EQ(gLocks, 0);
    EXPECT_EQ(MemoryHandles::LockCount(flat), 0);
    EXPECT_EQ(call.out.sequence_data, flat);
  }
  DisposeHandle(flat);
  EXPECT_EQ(MemoryHandles::LiveCount(), before);
}

TEST_F(SequenceTest, WhenTheFlatHandleCannotBeMadeTheRecordStays) {
  FailingHostCall call;
  const std::size_t before = MemoryHandles::LiveCount();
  // Setup uses up the single allocation for the record, so the flatten that follows is the first
  // to fail.
  gNewHandlesLeft = 1;
  gLocks = 0;
  {
    SequenceFilter filter;
    filter.Initialize(PF_Cmd_SEQUENCE_SETUP, &call.in, &call.out, nullptr, nullptr, nullptr);
    ASSERT_EQ(DoSequenceSetup(filter), 0);
  }
  PF_Handle record = call.out.sequence_data;
  ASSERT_NE(record, nullptr);
  // The output of one command becomes the input of the next, as the host would do it.
  call.in.sequence_data = record;
  {
    SequenceFilter filter;
    filter.Initialize(PF_Cmd_SEQUENCE_FLATTEN, &call.in, &call.out, nullptr, nullptr, nullptr);
    EXPECT_EQ(DoSequenceFlatten(filter), PF_Err_OUT_OF_MEMORY);
  }
  EXPECT_EQ(call.in.sequence_data, record);
  EXPECT_EQ(call.out.sequence_data, record);
  EXPECT_EQ(gLocks, 0);
  {
    // The record must still be complete after the failed flatten: an ordinary setdown has to
    // release it and bring both live counts back to where they began.
    SequenceFilter filter;
    filter.Initialize(PF_Cmd_SEQUENCE_SETDOWN, &call.in, &call.out, nullptr, nullptr, nullptr);
    EXPECT_EQ(DoSequenceSetDown(filter), 0);
  }
  EXPECT_EQ(MemoryHandles::LiveCount(), before);
  EXPECT_EQ(SequenceRegistry::LiveCount(), mLiveRecordsBefore);
}

// With these settings an ordinary resetup leaves the legacy handle as it is, as the decision table
// shows. Passing true overrides that and must yield another handle, whose size also differs from
// 1044, so it is no mere copy of the old bytes.
TEST_F(SequenceTest, AForcedResetupRebuildsALegacyRecordTheFilterKeeps) {
  SequenceFilter::Knob().discardLegacy = false;
  SequenceFilter::Knob().legacyLength = 1044;
  FailingHostCall call;
  gNewHandlesLeft = 4;
  const std::vector<char> bytes = Legacy1044(0);
  PF_Handle legacy = NewHandle(static_cast<Size>(bytes.size()));
  std::memcpy(*legacy, bytes.data(), bytes.size());
  call.in.sequence_data = legacy;
  call.out.sequence_data = legacy;
  SequenceFilter filter;
  filter.Initialize(PF_Cmd_SEQUENCE_RESETUP, &call.in, &call.out, nullptr, nullptr, nullptr);
  ASSERT_EQ(DoSequenceReSetup(filter, true), 0);
  ASSERT_NE(call.out.sequence_data, nullptr);
  EXPECT_NE(call.out.sequence_data, legacy);
  EXPECT_NE(seqdata::SequenceHandleSize(&call.in, call.out.sequence_data), 1044u);
  // The filter was initialized with the address of call.in, so changing the field is enough for
  // the same object to set down the new record.
  call.in.sequence_data = call.out.sequence_data;
  EXPECT_EQ(DoSequenceSetDown(filter), 0);
  EXPECT_EQ(SequenceRegistry::LiveCount(), mLiveRecordsBefore);
}

}  // namespace
}  // namespace seqtest
