// The Beat Reactor's sequence data: the instance's external file, its record in the flattened
// project, and the file and folder buttons that choose and show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ReactorGroupFixture.h"
#include "compat/MemoryHandles.h"
#include "compat/ui/ScriptedUi.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/PascalString.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/streams/StreamOutHandle.h"
#include "reactor/ExternalFileManagerBase.h"
#include "reactor/ReactorParamIds.h"
#include "shell/geometry/ExternalFileEvents.h"
#include "shell/sequence/SequenceDataAccess.h"

namespace reactortest {
namespace {

using namespace GEN2;
using Bytes = std::vector<uint8_t>;

// Checks how a filter instance keeps its external audio file along four routes: the byte record of
// SupportsAudioReactor, the host's sequence save, load and resetup, the button texts, and a click
// on the file button answered by a scripted dialog. Each test calls Setup on a HostedReactor,
// works on the live filter inside InCall and ends with Finish. A file set in one InCall is still
// there in the next, because it belongs to the instance's sequence data and not to the call.
// WriteRecord supplies the raw bytes for the layout tests, and Message reads the button texts
// back.
Bytes WriteRecord(ReactorTestFilter& f) {
  Handle handle = nullptr;
  {
    StreamOutHandle<BigEndian> out(&handle, 64);
    f.SupportsAudioReactor::Write(out, f);
    EXPECT_EQ(out.GetError(), 0);
  }
  Bytes bytes;
  // A handle that stayed null gives an empty vector, which then fails the caller's byte or size
  // comparison.
  if (handle != nullptr) {
    const Size size = GetHandleSize(handle);
    // A Handle points to a pointer to the block, so the bytes sit at *handle; they are copied out
    // before DisposeHandle frees them.
    bytes.assign(reinterpret_cast<uint8_t*>(*handle), reinterpret_cast<uint8_t*>(*handle) + size);
    DisposeHandle(handle);
  }
  return bytes;
}

// The host index the shell maps to the parameter, or -1.
int HostIndexOf(ReactorTestFilter& f, uint32_t id) {
  for (int i = 0; i < f.GetNumberOfParams(); ++i) {
    if (f.GetParamIDByHostIndex(i) == long(id)) return i;
  }
  return -1;
}

// What the message widget of the control shows, asked by the control's host index.
std::string Message(ReactorTestFilter& f, uint32_t id) {
  Str255 text;
  // The preset text shows whether GetMessage wrote anything: a control it leaves alone still reads
  // "untouched", as kBREnable does below.
  SetPascal(text, "untouched");
  const int hostIndex = HostIndexOf(f, id);
  EXPECT_GE(hostIndex, 0) << id;
  f.FilterShell::GetMessage(hostIndex, text);
  return std::string(PascalView(text));
}

class ReactorSequenceData : public ReactorHostTest {};

TEST_F(ReactorSequenceData, TheRecordWithoutAndWithAFile) {
  HostedReactor hosted(testhost::HostProfile::AfterEffects(12, 10));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  InCall(hosted, [&](ReactorTestFilter& f) {
    // Without a file the record is four big-endian words: version 1, a marker, a flag of 0 and the
    // marker again.
    EXPECT_EQ(WriteRecord(f), (Bytes{0, 0, 0, 1, 0xB1, 0x23, 0xB9, 0x87, 0, 0, 0, 0, 0xB1, 0x23, 0xB9, 0x87}));
    FileDescriptor chosen("/audio/kick.aif");
    f.FilterShell::SetFileDescriptor(chosen);
    const Bytes record = WriteRecord(f);
    const std::string path = "/audio/kick.aif";
    // With a file, version 4 + marker 4 + flag 4 + two fixed bytes + length 4 + closing marker 4
    // make 22 bytes, so this 15-character path gives 37.
    ASSERT_EQ(record.size(), 22 + path.size());
    // Offset 8 holds the flag 0x7B, which is 123, then the two fixed bytes and the path length 15.
    // The path starts at offset 18 and runs straight into the closing marker, with no terminator.
    EXPECT_EQ(Bytes(record.begin() + 8, record.begin() + 18), (Bytes{0, 0, 0, 0x7B, 0x50, 0x01, 0, 0, 0, 15}));
    EXPECT_EQ(std::string(record.begin() + 18, record.begin() + 18 + 15), path);
    EXPECT_EQ(Bytes(record.end() - 4, record.end()), (Bytes{0xB1, 0x23, 0xB9, 0x87}));
  });
  Finish(hosted);
}

TEST_F(ReactorSequenceData, ReadingRefusesOtherVersionsAndIgnoresTheMarkers) {
  HostedReactor hosted(testhost::HostProfile::AfterEffects(12, 10));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  InCall(hosted, [&](ReactorTestFilter& f) {
    FileDescriptor chosen("/audio/kick.aif");
    f.FilterShell::SetFileDescriptor(chosen);
    Bytes record = WriteRecord(f);

    Bytes otherVersion = record;
    // Byte 3 is the low byte of the big-endian version, so the record now claims version 2.
    otherVersion[3] = 2;
    StreamInPointer<BigEndian> in(otherVersion.data(), int64_t(otherVersion.size()));
    f.SupportsAudioReactor::Read(in, f);
    EXPECT_EQ(in.GetError(), -36);
    // The file chosen above is gone after the refused read, and the sequence record carries the
    // reason as its compatibility error.
    EXPECT_FALSE(f.RestoreAudioSequenceData(f)->IsValid());
    ASSERT_NE(GetCurrentSequenceRecord(f), nullptr);
    EXPECT_EQ(GetCurrentSequenceRecord(f)->compatibilityError, kCompatibilityUnreadableVersion);

    // Both markers are overwritten, bytes 4 to 7 with zeros and the last four with 0x55, and the
    // path still comes back.
    for (size_t i : {4, 5, 6, 7}) record[i] = 0;
    for (size_t i = record.size() - 4; i < record.size(); ++i) record[i] = 0x55;
    StreamInPointer<BigEndian> marked(record.data(), int64_t(record.size()));
    f.SupportsAudioReactor::Read(marked, f);
    EXPECT_EQ(f.RestoreAudioSequenceData(f)->GetFullPath(), "/audio/kick.aif");

    // Byte 11 is the low byte of the flag. The path bytes still follow it but go unused, and the
    // file restored by the previous read is cleared.
    record[11] = 1;  // a flag other than 123: no file
    StreamInPointer<BigEndian> unflagged(record.data(), int64_t(record.size()));
    f.SupportsAudioReactor::Read(unflagged, f);
    EXPECT_FALSE(f.RestoreAudioSequenceData(f)->IsValid());
  });
  Finish(hosted);
}

TEST_F(ReactorSequenceData, ButtonTextsFollowTheChoiceAndOtherControlsAreLeftAlone) {
  HostedReactor hosted(testhost::HostProfile::AfterEffects(12, 10));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  InCall(hosted, [&](ReactorTestFilter& f) {
    // Both prompts depend on no file being chosen and no watch folder being stored when the test
    // starts.
    EXPECT_EQ(Message(f, kBRExternalFile), "Select File...");
    EXPECT_EQ(Message(f, kBRWatchFolder), "Select Folder...");
    EXPECT_EQ(Message(f, kBREnable), "untouched");
    FileDescriptor chosen("/audio/set one/kick.aif");
    f.FilterShell::SetFileDescriptor(chosen);
    FileDescriptor folder("/audio/watch");
    f.FilterShell::SetAlternateFolderDescriptor(folder);
    // The file button shows just the last path component, while the folder button shows the whole
    // path.
    EXPECT_EQ(Message(f, kBRExternalFile), "kick.aif");
    EXPECT_EQ(Message(f, kBRWatchFolder), "/audio/watch");
  });
  std::string stored;
  // Dropping the remembered folder makes the next GetWatchFolderPath fetch it from the
  // preferences, so the check covers what was stored and not the copy in memory.
  ExternalFileManagerBase::ForgetWatchFolderForTesting();
  ExternalFileManagerBase::GetWatchFolderPath(stored);
  EXPECT_EQ(stored, "/audio/watch") << "kept as the preference";
  Finish(hosted);
}

TEST_F(ReactorSequenceData, TheChosenFileSurvivesAProjectSaveAndLoad) {
  HostedReactor hosted(testhost::HostProfile::AfterEffects(12, 10));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  std::vector<char> withoutFile;
  ASSERT_EQ(hosted.dispatcher.SaveSequence(&withoutFile), 0);
  // The audio section holds the 16-byte record where a filter without a Beat Reactor has none:
  // marker, 16 + 4, 16, the record, marker.
  const Bytes section = {0xB8, 0xB8, 0xB8, 0xB8, 0, 0, 0, 20, 0, 0, 0, 16, 0, 0, 0, 1, 0xB1, 0x23, 0xB9, 0x87,
                         0, 0, 0, 0, 0xB1, 0x23, 0xB9, 0x87, 0xB8, 0xB8, 0xB8, 0xB8};
  // The cast to uint8_t matters where char is signed: 0xB8 would otherwise compare as -72 and not
  // equal 184.
  EXPECT_NE(std::search(withoutFile.begin(), withoutFile.end(), section.begin(), section.end(),
                        [](char a, uint8_t b) { return uint8_t(a) == b; }),
            withoutFile.end());
  // The live sequence data is set down before the load, so what the button shows afterwards has to
  // come from the saved bytes.
  ASSERT_EQ(hosted.dispatcher.SequenceSetdown(), 0);
  ASSERT_EQ(hosted.dispatcher.LoadSequence(withoutFile), 0);
  InCall(hosted, [&](ReactorTestFilter& f) {
    EXPECT_EQ(Message(f, kBRExternalFile), "Select File...");
    FileDescriptor chosen("/audio/kick.aif");
    f.FilterShell::SetFileDescriptor(chosen);
  });
  std::vector<char> withFile;
  ASSERT_EQ(hosted.dispatcher.SaveSequence(&withFile), 0);
  // A file adds the two bytes after the flag, the four-byte length and the path: 6 + 15 = 21, the
  // same step as from the 16-byte record to the 37-byte one.
  EXPECT_EQ(withFile.size(), withoutFile.size() + 6 + std::string("/audio/kick.aif").size());
  ASSERT_EQ(hosted.dispatcher.SequenceSetdown(), 0);
  ASSERT_EQ(hosted.dispatcher.LoadSequence(withFile), 0);
  InCall(hosted, [&](ReactorTestFilter& f) { EXPECT_EQ(Message(f, kBRExternalFile), "kick.aif"); });
  Finish(hosted);
}

TEST_F(ReactorSequenceData, AfterAFlattenTheFileIsGoneUntilTheRecordIsReadAgain) {
  HostedReactor hosted(testhost::HostProfile::AfterEffects(12, 10));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  InCall(hosted, [&](ReactorTestFilter& f) {
    FileDescriptor chosen("/audio/kick.aif");
    f.FilterShell::SetFileDescriptor(chosen);
  });
  std::vector<char> flat;
  // Saving takes the file out of the live instance; the button falls back to its prompt until
  // SequenceResetup reads the path from the flattened data.
  ASSERT_EQ(hosted.dispatcher.SaveSequence(&flat), 0);
  InCall(hosted, [&](ReactorTestFilter& f) { EXPECT_EQ(Message(f, kBRExternalFile), "Select File..."); });
  ASSERT_EQ(hosted.dispatcher.SequenceResetup(), 0);
  InCall(hosted, [&](ReactorTestFilter& f) { EXPECT_EQ(Message(f, kBRExternalFile), "kick.aif"); });
  Finish(hosted);
}

TEST_F(ReactorSequenceData, AFailedFlattenKeepsTheChosenFile) {
  HostedReactor hosted(testhost::HostProfile::AfterEffects(12, 10));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  InCall(hosted, [&](ReactorTestFilter& f) {
    FileDescriptor chosen("/audio/kick.aif");
    f.FilterShell::SetFileDescriptor(chosen);
  });
  std::vector<char> flat;
  // Refusing the flat handle's first allocation or its growth, after the record was written.
  bool failedOnce = false;
  // Each pass lets one more allocation succeed before the refusal, so the failure moves through
  // the flatten step by step until a save gets through.
  for (int32_t successes = 0; successes < 4; ++successes) {
    hosted.host.Handles().FailAllocationAfter(successes);
    const PF_Err err = hosted.dispatcher.SaveSequence(&flat);
    // -1 lifts the limit before the button text is asked for, so the check itself runs with normal
    // allocation.
    hosted.host.Handles().FailAllocationAfter(-1);
    // A successful save has to end the loop: it takes the file out of the instance, and the text
    // check below would no longer hold.
    if (err == 0) break;
    failedOnce = true;
    EXPECT_EQ(err, PF_Err_OUT_OF_MEMORY);
    InCall(hosted, [&](ReactorTestFilter& f) { EXPECT_EQ(Message(f, kBRExternalFile), "kick.aif") << successes; });
  }
  // Without this the test could pass with no allocation refused at all.
  EXPECT_TRUE(failedOnce);
  Finish(hosted);
}

TEST_F(ReactorSequenceData, SetdownOfOneInstanceFreesItsFile) {
  HostedReactor hosted(testhost::HostProfile::AfterEffects(12, 10));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  InCall(hosted, [&](ReactorTestFilter& f) {
    FileDescriptor chosen("/audio/kick.aif");
    f.FilterShell::SetFileDescriptor(chosen);
    // Confirms that the instance holds sequence data at this point; otherwise the leak checks
    // would have nothing to find.
    EXPECT_NE(GetAudioReactorSequenceData(f), nullptr);
  });
  Finish(hosted);  // leak checks of the host and the sanitizers cover the descriptor
}

TEST_F(ReactorSequenceData, AConfirmedFileChoiceIsKeptAndRendersAgainAndACancelChangesNothing) {
  ui::ScriptedUi scripted;
  // Declared before the host, so the scripted answers are in place for its whole life and are
  // removed after it is destroyed.
  ui::StInstallUi install(scripted);
  HostedReactor hosted(testhost::HostProfile::AfterEffects(12, 10));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The cancel comes first, while no file is chosen, so the prompt has to survive it; the
  // confirmed pass then replaces the prompt.
  for (const bool confirm : {false, true}) {
    if (confirm) {
      scripted.AnswerOpenFile({"/audio/beat.aif"});
    } else {
      scripted.CancelOpenFile();
    }
    // loaded starts as the opposite of the expected result, so the event filter has to write it in
    // both passes, also on a cancel.
    bool handled = false, loaded = !confirm;
    // The hook captures this pass's locals by reference, so it has to be cleared before they go
    // out of scope.
    AfterCommand() = [&](ReactorTestFilter& f) {
      if (f.GetCommand() != PF_Cmd_USER_CHANGED_PARAM) return;
      PF_EventExtra event{};
      // The event names the file control itself, so the file button is hit whatever index
      // UserChangedParam is given below.
      event.effect_win.index = static_cast<PF_ParamIndex>(HostIndexOf(f, kBRExternalFile));
      handled = CustomControlEventFilterExternalFileFolder(f, event, &loaded, int(kBRRerenderTrigger));
    };
    ASSERT_EQ(hosted.dispatcher.UserChangedParam(1), 0);
    AfterCommand() = nullptr;
    // A cancelled dialog still counts as a handled click; loaded and the rerender flag tell the
    // two outcomes apart.
    EXPECT_TRUE(handled);
    EXPECT_EQ(loaded, confirm);
    EXPECT_EQ((hosted.dispatcher.LastOut().out_flags & PF_OutFlag_FORCE_RERENDER) != 0, confirm);
    InCall(hosted, [&](ReactorTestFilter& f) {
      EXPECT_EQ(Message(f, kBRExternalFile), confirm ? "beat.aif" : "Select File...");
    });
  }
  Finish(hosted);
}

}  // namespace
}  // namespace reactortest
