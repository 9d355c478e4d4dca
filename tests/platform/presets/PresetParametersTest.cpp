// The preset facade: each kind reads and writes its own files, asks its panels through the
// filter, and a failure shows its alert and leaves the preset's records as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compat/ui/ScriptedUi.h"
#include "shell/common/ShellPanelHooks.h"
#include "platform/files/FileDescriptor.h"
#include "platform/presets/PresetFilterHooks.h"
#include "platform/presets/PresetParameters.h"
#include "host/AlertSink.h"
#include "support/TempFolder.h"

namespace {

using namespace krv::presets;

// A filter whose load-options answers, key frames and freehand blocks a test sets.
class FakeFilter : public PresetFilterHooks {
 public:
  std::string GetFilterPresetName() const override { return "KRV Glow"; }
  // The answers are filled in even when mOk is false, so a caller has to look at the return value
  // before using them.
  bool DoPresetLoadOptionsDialog(bool& preserveTiming, bool& atCurrentFrame) const override {
    ++mDialogs;
    preserveTiming = mPreserve;
    atCurrentFrame = mAtCurrent;
    return mOk;
  }
  bool HostSupportsAnimatedPresets() const override { return mAnimatedHost; }
  // Replaces the key frames of each record with a single one whose intValue is 9, a mark the
  // animated test looks for after reading the file back.
  void ExtractAllKeyframeDataToPreset(PresetRecordSet& preset) const override {
    KeyFrameData key;
    key.intValue = 9;
    for (ControlData& record : preset.Records()) record.keyFrames = {key};
  }
  void MakeFreehandBlockList(std::vector<PresetBlock>& blocks) const override { blocks = mBlocks; }

  // Mutable because the dialog hook is const but still has to count its calls.
  mutable int mDialogs = 0;
  bool mOk = true;
  bool mPreserve = true;
  bool mAtCurrent = true;
  bool mAnimatedHost = true;
  std::vector<PresetBlock> mBlocks;
};

// Runs the presets against a scripted user interface and a temporary folder, so panels and alerts
// become recorded requests a test can inspect. The alert receiver is global state: SetUp installs
// it for each test, and TearDown removes it while mUi still exists.
class PresetParametersTest : public testing::Test {
 protected:
  void SetUp() override { RouteShellAlertsToUi(); }
  void TearDown() override { SetAlertReceiver(nullptr); }

  // Only builds the path; the file or even its folder need not exist, which the failed write test
  // uses.
  FileDescriptor At(const std::string& name) { return FileDescriptor((mFolder.path() / name).c_str()); }
  // Returns the alert texts in the order shown. They add up over a test until mUi.Clear() is
  // called.
  std::vector<std::string> Alerts() const {
    std::vector<std::string> texts;
    for (const ui::UiRequest& request : mUi.RequestsOf(ui::UiRequest::kAlert)) texts.push_back(request.mText);
    return texts;
  }
  // Adds three records with identifiers 1 to 3, which the tests rely on when they look values up
  // or count them. The gain of 5 << 16 is 5.0 in 16.16 fixed point.
  void Fill(PresetParametersBase& preset) {
    preset.SetFilterName("KRV Glow");
    preset.SetPopupValue(1, "Mode", 3, kTypePopup);
    preset.SetFixSliderValue(2, "Gain", 5 << 16, kTypeFixSlider);
    preset.SetPointValueNative(3, "Centre", 0.25, 0.5, kTypePoint);
  }

  krvtest::TempFolder mFolder;
  // mUi has to be declared before mInstall, which is constructed from it and must be destroyed
  // first.
  ui::ScriptedUi mUi;
  ui::StInstallUi mInstall{mUi};
  FakeFilter mFilter;
};

TEST_F(PresetParametersTest, AnimatedFilesAskTheLoadOptionsAndCarryKeyFrames) {
  FileDescriptor file = At("a.KVA");
  PresetParametersXML saved(mFilter, false);
  Fill(saved);
  // Fill adds no key frames, so those found in the file later must have come from the filter's
  // extraction hook during this write.
  ASSERT_TRUE(saved.Write(file));
  EXPECT_EQ(saved.GetPresetFileType(), 1u);

  PresetParametersXML cancelled(mFilter, false);
  mFilter.mOk = false;
  EXPECT_FALSE(cancelled.Read(file, false));
  // Cancelling makes Read return false with no error set, so false alone does not mean that the
  // file was bad.
  EXPECT_EQ(cancelled.mError, kPresetNoError);
  EXPECT_TRUE(cancelled.Records().empty());
  EXPECT_EQ(mFilter.mDialogs, 1);

  mFilter.mOk = true;
  // Preserving the timing and stretching it are opposites: an answer of false here has to arrive
  // as mStretch true.
  mFilter.mPreserve = false;
  mFilter.mAtCurrent = false;
  PresetParametersXML read(mFilter, false);
  ASSERT_TRUE(read.Read(file, false));
  EXPECT_TRUE(read.mAnimated);
  EXPECT_TRUE(read.mStretch);
  EXPECT_FALSE(read.mAtCurrentFrame);
  ASSERT_EQ(read.Records().size(), 3u);
  ASSERT_EQ(read.Records()[0].keyFrames.size(), 1u);
  EXPECT_EQ(read.Records()[0].keyFrames[0].intValue, 9u);

  // Quiet reads and reads without a dialog take the timing as stored, at the current frame.
  PresetParametersXML quiet(mFilter, true);
  ASSERT_TRUE(quiet.Read(file, false));
  PresetParametersXML noDialog(mFilter, false);
  ASSERT_TRUE(noDialog.Read(file, true));
  // One cancelled and one answered dialog make two; the quiet read and the read without a dialog
  // must not add to them.
  EXPECT_EQ(mFilter.mDialogs, 2);
  for (const PresetParametersXML* preset : {&quiet, &noDialog}) {
    EXPECT_FALSE(preset->mStretch);
    EXPECT_TRUE(preset->mAtCurrentFrame);
  }
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(PresetParametersTest, NativeFormsDifferByKind) {
  PresetParametersXML xml(mFilter, false);
  PresetParametersBinary binary(4, mFilter, false);
  Fill(xml);
  Fill(binary);
  EXPECT_EQ(xml.GetParamValue(3)->value.second, 16384);
  // Fill stored 3 in both kinds. XML hands it out counted from zero, as 2, and binary hands it out
  // unchanged.
  EXPECT_EQ(xml.ReadPopupValueNative(*xml.GetParamValue(1)), 2);
  EXPECT_EQ(binary.ReadPopupValueNative(*binary.GetParamValue(1)), 3);
  double x = 0, y = 0;
  xml.ReadPointValueNative(*xml.GetParamValue(3), x, y);
  // XML divides by a further 1000, so the stored 16384 reads as 0.00025 where binary gives back
  // 0.25. Native values therefore cannot be carried from one kind to the other.
  EXPECT_DOUBLE_EQ(x, 16384 / 65536.0 / 1000.0);
  binary.ReadPointValueNative(*binary.GetParamValue(3), x, y);
  EXPECT_DOUBLE_EQ(x, 0.25);
  EXPECT_DOUBLE_EQ(y, 0.5);
  // Only XML keeps a record for an arbitrary-data parameter (its control writes it).
  EXPECT_TRUE(xml.SetArbitraryValue(8, "Curve", kTypeArbitrary));
  // The second call is refused as a duplicate, whereas binary refuses the first one already.
  EXPECT_FALSE(xml.SetArbitraryValue(8, "Curve", kTypeArbitrary));
  EXPECT_FALSE(binary.SetArbitraryValue(8, "Curve", kTypeArbitrary));
}

TEST_F(PresetParametersTest, BinaryFilesKeepTheFreehandBlocksAndTheCapturedCount) {
  FileDescriptor file = At("b.kvp");
  PresetParametersBinary saved(4, mFilter, false);
  Fill(saved);
  saved.mNotStoredCount = 2;  // four parameters, two of them not captured
  // The blocks are set on the filter and not on the preset, so finding them after the read shows
  // that Write collects them through the hook.
  mFilter.mBlocks = {PresetBlock{3, {0, 0x61, 0, 0x26, 7, 8}}};
  ASSERT_TRUE(saved.Write(file));
  EXPECT_EQ(saved.GetPresetFileType(), 0u);

  PresetParametersBinary read(4, mFilter, false);
  ASSERT_TRUE(read.Read(file, false));
  // The count is 4 - 2 = 2, taken from the constructor and mNotStoredCount, although Fill added
  // three records.
  EXPECT_EQ(read.Records().size(), 2u);
  EXPECT_EQ(read.mFreehandBlocks, mFilter.mBlocks);
  EXPECT_EQ(read.FilterName(), "KRV Glow");

  const std::vector<int32_t> only = {2};
  ASSERT_TRUE(saved.Write(file, &only));
  // Reading into the same object again replaces its two records with the one selected and does not
  // append to them.
  ASSERT_TRUE(read.Read(file, false));
  ASSERT_EQ(read.Records().size(), 1u);
  EXPECT_EQ(read.Records()[0].identifier, 2);
}

TEST_F(PresetParametersTest, DamagedFilesShowTheirAlertAndKeepTheRecords) {
  struct Case {
    const char* name;
    std::string content;
    uint32_t error;
  };
  // The binary contents start with a zero byte, so their lengths are passed explicitly; without
  // them the strings would come out empty. The last row matters to the check after the loop.
  const std::vector<Case> cases = {
      {"cut.kvs", "<?xml version=\"1.0\"?>\n<preset version=\"6\">\n<paramlist>\n<param><ID>1</ID>", kPresetXmlReadFailed},
      {"bad.kvs", "<preset version=\"6\"><header></preset", kPresetXmlParseFailed},
      {"none.kvs", "<?xml version=\"1.0\"?>\n<other/>\n", kPresetNoPresetElement},
      {"short.kvp", std::string("\0\6\3Cur", 6), kPresetBinaryReadFailed},
      {"new.kvp", std::string("\0\7", 2), kPresetTooNew},
  };
  for (const Case& c : cases) {
    // The temporary stream is closed at the end of this statement, so the whole content is on disk
    // before Read opens the file.
    std::ofstream(mFolder.path() / c.name, std::ios::binary) << c.content;
    FileDescriptor file = At(c.name);
    std::unique_ptr<PresetParametersBase> preset = NewPresetForFileName(c.name, mFilter, 4, false);
    ASSERT_TRUE(preset) << c.name;
    // Filled before the read so that a failed read has something to lose. The three records and
    // the popup value 3 are checked afterwards.
    Fill(*preset);
    mUi.Clear();
    EXPECT_FALSE(preset->Read(file, false)) << c.name;
    EXPECT_EQ(preset->mError, c.error) << c.name;
    EXPECT_EQ(preset->Records().size(), 3u) << c.name;
    EXPECT_EQ(preset->GetParamValue(1)->value.first, 3) << c.name;
    preset->PostErrorMessage();
    // The read and PostErrorMessage together must show exactly one alert.
    ASSERT_EQ(Alerts().size(), 1u) << c.name;
  }
  // The list is cleared in each round, so what remains is the alert of the last case, the preset
  // that is too new.
  EXPECT_EQ(Alerts().front(), "This preset file is incompatible with the current filter version.\n"
                              "It was saved in a newer version of the product than the current filter.");
}

TEST_F(PresetParametersTest, AFailedWriteShowsItsAlertAndKeepsTheOldFile) {
  PresetParametersXML preset(mFilter, false);
  Fill(preset);
  FileDescriptor missingFolder = At("no such folder/x.kvs");
  EXPECT_FALSE(preset.Write(missingFolder));
  // Unlike a failed read in the test above, a failed write shows its alert without a call to
  // PostErrorMessage.
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0], "Unable to write preset file.");

  PresetParametersBinary binary(4, mFilter, false);
  Fill(binary);
  FileDescriptor file = At("keep.kvp");
  ASSERT_TRUE(binary.Write(file));
  const auto size = std::filesystem::file_size(mFolder.path() / "keep.kvp");
  // On POSIX systems this stops files from being created or renamed in the folder, while keep.kvp
  // itself stays writable.
  std::filesystem::permissions(mFolder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // The extra record makes the new content longer, so a partly replaced file would show in its
  // size.
  binary.SetSliderValue(9, "More", 1, kTypeSlider);
  const bool written = binary.Write(file);
  // Restored before the checks, so that the temporary folder can be removed whatever they find.
  std::filesystem::permissions(mFolder.path(), std::filesystem::perms::owner_all);
  if (!written) {  // (root may write anyway)
    // One alert from the missing folder and one from this write; nothing cleared the list in
    // between.
    EXPECT_EQ(Alerts().size(), 2u);
    EXPECT_EQ(std::filesystem::file_size(mFolder.path() / "keep.kvp"), size);
  }
}

TEST_F(PresetParametersTest, TheFileNameChoosesTheKind) {
  EXPECT_EQ(NewPresetForFileName("a.kvs", mFilter, 1, false)->GetPresetFileType(), 1u);
  EXPECT_EQ(NewPresetForFileName("a.KVA", mFilter, 1, false)->GetPresetFileType(), 1u);
  EXPECT_EQ(NewPresetForFileName("a.Kvp", mFilter, 1, false)->GetPresetFileType(), 0u);
  EXPECT_EQ(NewPresetForFileName("a.txt", mFilter, 1, false), nullptr);
  // A name that consists of the letters alone has no extension and gives no preset.
  EXPECT_EQ(NewPresetForFileName("kvs", mFilter, 1, false), nullptr);
}

TEST_F(PresetParametersTest, TheLoadPanelOffersThePresetKinds) {
  FileDescriptor file = At("old.kvs");
  mUi.CancelOpenFile();
  // Cancelling must leave the descriptor on the file it named before.
  EXPECT_FALSE(GetPresetFileDesc(file, nullptr, mFilter));
  EXPECT_EQ(file.GetName(), "old.kvs");

  mUi.AnswerOpenFile({(mFolder.path() / "new.kva").string()});
  ASSERT_TRUE(GetPresetFileDesc(file, nullptr, mFilter));
  EXPECT_EQ(file.GetName(), "new.kva");
  mFilter.mAnimatedHost = false;
  mUi.CancelOpenFile();
  GetPresetFileDesc(file, nullptr, mFilter);

  // Cancelled panels are recorded too, so the three calls give three requests, in call order.
  const std::vector<ui::UiRequest> panels = mUi.RequestsOf(ui::UiRequest::kOpenFile);
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_EQ(panels[0].mTitle, "Load");
  EXPECT_EQ(panels[0].mText, "Please choose a preset to load");
  EXPECT_EQ(panels[1].mAllowedTypes, (std::vector<std::string>{"kvp", "kvs", "kva"}));
  // Animated presets are not offered when the host cannot support them.
  EXPECT_EQ(panels[2].mAllowedTypes, (std::vector<std::string>{"kvp", "kvs"}));
}

}  // namespace
