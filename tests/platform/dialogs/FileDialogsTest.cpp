/*
 * Runs the open, folder and save panels against a scripted provider instead of a real desktop. A
 * test queues an answer on mUi, calls the dialog, then compares the returned value, the path
 * handed back and the request that the provider recorded. A request with no queued answer counts
 * as a cancel. Callbacks queued with an answer run while the panel is up, which is the moment to
 * sample EntryAbortFlag or to open a second panel. The first tests need no panel and check the
 * type and name filters directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "DialogsFixture.h"
#include "platform/dialogs/NavDialogs.h"
#include "platform/dialogs/NavServicesDialogs.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileExtensions.h"
#include "support/TempFolder.h"

namespace {

using ui::UiRequest;

// Pascal strings for the tests.
struct P {
  // The text may hold at most 255 bytes: the length has to fit in the first byte, and the array
  // has room for that byte plus 255 characters.
  explicit P(std::string_view text) {
    bytes[0] = static_cast<unsigned char>(text.size());
    std::copy(text.begin(), text.end(), bytes + 1);
  }
  // The pointer refers to this object's own array, so a temporary P is good only until the end of
  // the full expression that creates it.
  operator ConstStringPtr() const { return bytes; }
  unsigned char bytes[256] = {};
};

using FileDialogs = DialogsTest;

// An extension takes precedence over the type code; the code is offered, in single quotes, only
// when the extension is empty.
TEST_F(FileDialogs, AddFileTypeOffersExtensionsWithoutTheDotAndCodesWhenThereIsNone) {
  struct Case {
    const char* mExtension;
    OSType mCode;
    std::vector<std::string> mOffered;
  };
  // Just one leading dot is dropped, so "..kvs" is offered as ".kvs". An empty extension with the
  // wildcard code offers nothing at all.
  const Case cases[] = {
      {".kvs", MakeFourCharCode("kvsP"), {"kvs"}},
      {"kvs", MakeFourCharCode("kvsP"), {"kvs"}},
      {"..kvs", 0, {".kvs"}},
      {"", MakeFourCharCode("AIFF"), {"'AIFF'"}},
      {"", kWildcardTypeCode, {}},
      {".aif", kWildcardTypeCode, {"aif"}},
  };
  for (const Case& c : cases) {
    CNavGetFileDialog dialog;
    dialog.AddFileType(P(c.mExtension), P("description"), c.mCode);
    EXPECT_EQ(dialog.AllowedTypes(), c.mOffered) << c.mExtension;
    // The type is recorded even when it adds nothing to the offered list, as in the empty
    // extension with wildcard case.
    ASSERT_EQ(dialog.FileTypes().size(), 1u);
    EXPECT_EQ(dialog.FileTypes()[0].mExtension.has_value(), c.mExtension[0] != '\0');
  }
}

// The two special codes act differently. Registering kAnyTypeCode accepts a concrete code such as
// TEXT, while registering kWildcardTypeCode accepts neither TEXT nor itself. As a queried code,
// the wildcard is refused even by the dialog that takes any type.
TEST_F(FileDialogs, ValidOSTypeHonoursTheWildcards) {
  CNavDialog anyType;
  anyType.AddFileType(P(""), P(""), kAnyTypeCode);
  EXPECT_TRUE(anyType.ValidOSType(MakeFourCharCode("TEXT")));
  EXPECT_FALSE(anyType.ValidOSType(kWildcardTypeCode));

  CNavDialog wildcardOnly;
  wildcardOnly.AddFileType(P(".aif"), P(""), kWildcardTypeCode);
  EXPECT_FALSE(wildcardOnly.ValidOSType(MakeFourCharCode("TEXT")));
  EXPECT_FALSE(wildcardOnly.ValidOSType(kWildcardTypeCode));

  CNavDialog presets;
  presets.AddFileType(P(".kvs"), P(""), MakeFourCharCode("kvsP"));
  EXPECT_TRUE(presets.ValidOSType(MakeFourCharCode("kvsP")));
  EXPECT_FALSE(presets.ValidOSType(MakeFourCharCode("kvaP")));
}

// The second type has a code but no extension, and it must not turn into a match for every name:
// "a.kva" is still refused. A null name is refused as well.
TEST_F(FileDialogs, ValidFilenameComparesExtensionsWithoutCaseInEveryForm) {
  CNavDialog dialog;
  dialog.AddFileType(P(".kvs"), P(""), MakeFourCharCode("kvsP"));
  dialog.AddFileType(P(""), P(""), MakeFourCharCode("AIFF"));
  EXPECT_TRUE(dialog.ValidFilename(std::string("a.KVS")));
  EXPECT_TRUE(dialog.ValidFilename(P("Warm.kvs")));
  EXPECT_FALSE(dialog.ValidFilename(std::string("a.kva")));
  EXPECT_FALSE(dialog.ValidFilename(static_cast<ConstStringPtr>(nullptr)));

  // This form counts UTF-16 units and has no terminator, so the length must be set by hand; the
  // text here is 7 units long.
  HFSUniStr255 name;
  const std::u16string text = u"\u00e9t\u00e9.Kvs";
  name.length = static_cast<uint16_t>(text.size());
  std::copy(text.begin(), text.end(), name.unicode);
  EXPECT_TRUE(dialog.ValidFilename(&name));
  // The ".Kvs" ending is still in place, so the refusal comes from the failed conversion and not
  // from a different extension.
  name.unicode[0] = 0xD800;  // a lone surrogate cannot be converted
  EXPECT_FALSE(dialog.ValidFilename(&name));
}

TEST_F(FileDialogs, RunAsksWithTitleMessageTypesAndStartFolderWhileRefusingHostCalls) {
  krvtest::TempFolder folder;
  bool refusedWhileUp = false;
  // The provider returns two paths although the dialog takes one, which lets the checks below show
  // that the second is dropped.
  mUi.AnswerOpenFile({(folder.path() / "one.kvs").string(), "/elsewhere/two.kvs"},
                     [&] { refusedWhileUp = EntryAbortFlag().load(); });
  CNavGetFileDialog dialog;
  dialog.AddFileType(P(".kvs"), P(""), MakeFourCharCode("kvsP"));
  dialog.AddFileType(P(".kvp"), P(""), MakeFourCharCode("kvpP"));
  dialog.SetTitle("Load");
  dialog.SetMessage("Please choose a preset to load");
  // A null message leaves the earlier text in place, as the recorded request confirms.
  dialog.SetMessage(nullptr);
  const FileDescriptor start(folder.path().c_str());
  dialog.SetDefaultLocation(&start);

  ASSERT_TRUE(dialog.Run());
  EXPECT_TRUE(refusedWhileUp);
  const auto asked = mUi.RequestsOf(UiRequest::kOpenFile);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].mTitle, "Load");
  EXPECT_EQ(asked[0].mText, "Please choose a preset to load");
  EXPECT_EQ(asked[0].mAllowedTypes, (std::vector<std::string>{"kvs", "kvp"}));
  EXPECT_EQ(asked[0].mStartFolder, folder.path().string());

  // One file only, whatever came back.
  EXPECT_EQ(dialog.GetSelectionCount(), 1);
  // Selections are numbered from 1. With one file chosen, 0 and 2 are both out of range, and a
  // null destination is refused even for the valid index 1.
  FileDescriptor chosen;
  EXPECT_FALSE(dialog.GetSelectedFile(0, &chosen));
  EXPECT_FALSE(dialog.GetSelectedFile(2, &chosen));
  EXPECT_FALSE(dialog.GetSelectedFile(1, nullptr));
  ASSERT_TRUE(dialog.GetSelectedFile(1, &chosen));
  EXPECT_EQ(chosen.GetFullPath(), (folder.path() / "one.kvs").string());
}

// A cancelled run also discards the choice of the run before it, and a failed GetSelectedFile
// leaves the caller's descriptor as it was.
TEST_F(FileDialogs, DefaultsAndCancelLeaveNothingSelected) {
  CNavGetFileDialog dialog;
  FileDescriptor chosen("/kept");
  EXPECT_FALSE(dialog.GetSelectedFile(1, &chosen));  // before any run

  mUi.AnswerOpenFile({"/first.kvs"});
  ASSERT_TRUE(dialog.Run());
  EXPECT_FALSE(dialog.Run());  // unscripted: cancel
  EXPECT_FALSE(dialog.GetSelectedFile(1, &chosen));
  EXPECT_EQ(chosen.GetFullPath(), "/kept");
  const auto asked = mUi.RequestsOf(UiRequest::kOpenFile);
  // A title or message that was never set reaches the provider as one space, whereas an unset
  // start folder arrives as an empty string.
  EXPECT_EQ(asked[0].mTitle, " ");
  EXPECT_EQ(asked[0].mText, " ");
  EXPECT_EQ(asked[0].mStartFolder, "");

  mUi.AnswerOpenFile({});  // confirmed with an empty list is no choice
  EXPECT_FALSE(dialog.Run());
}

// The exception has to travel through each of the three entry points to the caller, with the flag
// lowered on the way out. Checking after each call ties a flag left raised to the panel that
// raised it.
TEST_F(FileDialogs, RefusalFlagIsClearedWhenThePanelThrows) {
  mUi.AnswerOpenFile({"/x.kvs"}, [] { throw std::runtime_error("panel failed"); });
  CNavGetFileDialog dialog;
  EXPECT_THROW(dialog.Run(), std::runtime_error);
  EXPECT_FALSE(EntryAbortFlag().load());

  mUi.AnswerChooseFolder("/x", [] { throw std::runtime_error("panel failed"); });
  FileDescriptor folder;
  EXPECT_THROW(QueryChooseFolder(folder, nullptr, 0), std::runtime_error);
  EXPECT_FALSE(EntryAbortFlag().load());

  mUi.AnswerSaveFile("/x.kvs", [] { throw std::runtime_error("panel failed"); });
  std::string url = "/p";
  EXPECT_THROW(UNavServicesDialogs::AskSaveFile("a", "kvs", url), std::runtime_error);
  EXPECT_FALSE(EntryAbortFlag().load());
}

// The folder panel opens from inside the save panel's callback, so the two overlap. When the inner
// one ends it must restore the raised state it found; simply clearing the flag would make
// outerStillSet false while the save panel is still up.
TEST_F(FileDialogs, NestedPanelsPutTheFlagBackAsTheyFoundIt) {
  bool innerSet = false;
  bool outerStillSet = false;
  mUi.AnswerSaveFile("/p/a.kvs", [&] {
    FileDescriptor folder;
    QueryChooseFolder(folder, nullptr, 0);
    outerStillSet = EntryAbortFlag().load();
  });
  mUi.CancelChooseFolder([&] { innerSet = EntryAbortFlag().load(); });
  std::string url = "/p";
  EXPECT_TRUE(UNavServicesDialogs::AskSaveFile("a", "kvs", url));
  EXPECT_TRUE(innerSet);
  EXPECT_TRUE(outerStillSet);
}

// Each group of types is offered with its quoted codes first and its bare extensions after them.
// The second query has no answer queued, so it is cancelled and the sound path stays.
TEST_F(FileDialogs, OpenNamePreviewOffersTheControlsTypes) {
  mUi.AnswerOpenFile({"/pictures/grid.png"});
  FileDescriptor picture;
  ASSERT_TRUE(QueryOpenNamePreview(picture, nullptr, FileExtensions::Images, kDlgStillImageFile, 0));
  EXPECT_EQ(picture.GetFullPath(), "/pictures/grid.png");

  FileDescriptor sound("/kept.aif");
  EXPECT_FALSE(QueryOpenNamePreview(sound, nullptr, FileExtensions::Audio, kDlgAudioFile, 0));
  EXPECT_EQ(sound.GetFullPath(), "/kept.aif");

  const auto asked = mUi.RequestsOf(UiRequest::kOpenFile);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].mAllowedTypes, (std::vector<std::string>{"'PNGf'", "png"}));
  EXPECT_EQ(asked[1].mAllowedTypes,
            (std::vector<std::string>{"'AIFF'", "'WAVE'", "'MP3 '", "'Mp3 '", "aif", "aiff", "wav", "mp3"}));
}

TEST_F(FileDialogs, ChooseFolderRefusesHostCallsAndTakesTheFolderOnlyWhenConfirmed) {
  krvtest::TempFolder watch;
  bool refusedWhileUp = false;
  mUi.AnswerChooseFolder(watch.path().string(), [&] { refusedWhileUp = EntryAbortFlag().load(); });
  FileDescriptor folder("/old/watch");
  ASSERT_TRUE(QueryChooseFolder(folder, nullptr, 0));
  EXPECT_TRUE(refusedWhileUp);
  EXPECT_EQ(folder.GetFullPath(), watch.path().string());
  EXPECT_TRUE(folder.IsDirectory());

  // Nothing is queued for this second call, so it is a cancel and must keep the folder from the
  // first.
  EXPECT_FALSE(QueryChooseFolder(folder, nullptr, 0));
  EXPECT_EQ(folder.GetFullPath(), watch.path().string());
}

// The url works in both directions: it supplies the start folder on the way in and receives the
// chosen path on success.
TEST_F(FileDialogs, AskSaveFileStartsInTheFolderAndReplacesTheUrlOnlyWhenConfirmed) {
  krvtest::TempFolder presets;
  bool refusedWhileUp = false;
  mUi.AcceptProposedName([&] { refusedWhileUp = EntryAbortFlag().load(); });
  std::string url = presets.path().string();
  // The extension is given with a dot here, yet it is recorded as "kva" and the resulting name has
  // a single dot.
  ASSERT_TRUE(UNavServicesDialogs::AskSaveFile("Warm glow", ".kva", url));
  EXPECT_TRUE(refusedWhileUp);
  EXPECT_EQ(url, (presets.path() / "Warm glow.kva").string());

  // From a file's path the panel starts in its folder; a chosen name without the extension
  // gets it; cancel leaves the url alone.
  mUi.AnswerSaveFile((presets.path() / "Tracks").string());
  ASSERT_TRUE(UNavServicesDialogs::AskSaveFile("Tracks", "txt", url));
  EXPECT_EQ(url, (presets.path() / "Tracks.txt").string());
  EXPECT_FALSE(UNavServicesDialogs::AskSaveFile("Other", "txt", url));
  EXPECT_EQ(url, (presets.path() / "Tracks.txt").string());

  const auto asked = mUi.RequestsOf(UiRequest::kSaveFile);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].mProposedName, "Warm glow");
  EXPECT_EQ(asked[0].mExtension, "kva");
  EXPECT_EQ(asked[0].mStartFolder, presets.path().string());
  // By the third call the url names Tracks.txt, so the file name has to be removed to arrive at
  // this folder.
  EXPECT_EQ(asked[2].mStartFolder, presets.path().string());
}

// The script accepts whatever name is proposed, but this one carries separators and parent folder
// steps, so the call returns false and the url keeps its value.
TEST_F(FileDialogs, ProposedNameFromOutsideDataCannotLeaveTheFolder) {
  mUi.AcceptProposedName();
  std::string url = "/presets";
  EXPECT_FALSE(UNavServicesDialogs::AskSaveFile("a:/../../../.config/autostart/x", "kvs", url));
  EXPECT_EQ(url, "/presets");
}

TEST_F(FileDialogs, BaseSettersOnlyStoreTheirValues) {
  CNavGetFileDialog dialog;
  dialog.SetShowAllFiles(true);
  // Point lists the vertical coordinate first, which makes 20 the horizontal one.
  dialog.SetDialogPosition(Point{10, 20});
  dialog.SetParentWindowAndModality(nullptr, 3);
  // Called after the setters to show that it does not reset what they stored.
  dialog.NavServicesInit();
  EXPECT_TRUE(dialog.ShowsAllFiles());
  EXPECT_EQ(dialog.DialogPosition().h, 20);
  EXPECT_EQ(dialog.Modality(), 3u);
  dialog.SetDefaultLocation(nullptr);
  EXPECT_FALSE(dialog.StartFolder().has_value());
  EXPECT_TRUE(dialog.Create());
}

}  // namespace
