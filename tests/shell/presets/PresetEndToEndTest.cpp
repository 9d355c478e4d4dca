// Presets through the test host as a person uses them: a filter's parameters, static and
// key-framed, saved through the save panel to each format, loaded through the open panel
// into a fresh instance and compared; cancelled panels and damaged files change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "compat/ui/ScriptedUi.h"
#include "platform/dialogs/NavServicesDialogs.h"
#include "shell/common/ShellPanelHooks.h"
#include "platform/files/FileDescriptor.h"
#include "platform/presets/PresetParameters.h"
#include "shell/ShellHooks.h"
#include "host/AlertSink.h"
#include "shell/entry/Dispatch.h"
#include "shell/params/TableFilter.h"
#include "shell/presets/FreehandCurvePresets.h"
#include "shell/presets/PresetFiles.h"
#include "shell/presets/PresetKeyframes.h"
#include "shell/presets/ShellPresetHooks.h"
#include "support/TempFolder.h"
#include "testhost/KeyframeAttributes.h"

using namespace paramtest;

namespace {

// Id(6) is described in SetUp but has no table entry, so it has no name or index here.
enum : uint32_t { kGain = Id(1), kColour = Id(2), kMode = Id(3), kOn = Id(4), kCentre = Id(5), kAngle = Id(9) };
// Places in the table, starting at 1. They part from the identifiers at the end, where Id(9) is
// parameter 6.
constexpr int kGainIndex = 1, kColourIndex = 2, kModeIndex = 3, kOnIndex = 4, kCentreIndex = 5, kAngleIndex = 6;
constexpr int32_t kSecond = 2400;  // the test host's time scale

// One parameter as the host keeps it: the static value and every key frame with its attributes.
struct Key {
  // In the host's time units, 2400 to a second.
  int32_t time;
  PF_ParamDef value;
  testhost::KeyframeAttributes attributes;
};

// Holds one host for the whole test, so a source effect and the targets that load its files run in
// the same module. Save and Load queue or use panel answers in mUi and do their work inside a
// filter call made by OnCall. The results are then read from the host's parameter store, not from
// the filter.
class PresetEndToEnd : public TableFilterTest {
 protected:
  void SetUp() override {
    TableFilterTest::SetUp();
    Filter().descriptions = {{kGain, Slider(-1000.0f, 1000.0f, 1.0f)},
                             {kColour, ParamDescriptor(Pix32{{255, 1, 2, 3}}, kParamTypeColour, 0)},
                             {kMode, Word(0, kParamTypePopup)},
                             {kOn, Word(0, kParamTypeCheckbox)},
                             {kCentre, Slider(0.0f, 1.0f, 0.5f, kParamTypePoint)},
                             {Id(6), Slider(0.0f, 1.0f, 0.5f)},
                             {kAngle, Slider(-360.0f, 360.0f, 0.0f, kParamTypeAngle)}};
    Filter().table = {Entry(kGain, "Gain"), Entry(kColour, "Colour"), Entry(kMode, "Mode", 3, "a|b|c"),
                      Entry(kOn, "On"),     Entry(kCentre, "Centre"), Entry(kAngle, "Angle")};
    // Hooks are installed before an effect is set up, as the first call into the module may
    // already need them.
    ShellHooks hooks;
    SetPanelShellHooks(hooks);
    InstallShellHooks(hooks);
    RouteShellAlertsToUi();
    mHost.UseModule(mModule);
  }
  void TearDown() override {
    // Ends the alert route before mUi, to which it leads, is destroyed with the fixture.
    SetAlertReceiver(nullptr);
    TableFilterTest::TearDown();
  }

  // An effect of the table filter on a 10-second layer of 64 x 48 pixels.
  struct Instance {
    // The dispatcher is built on the effect, so the order of these two members matters. The effect
    // is held by reference and belongs to the host.
    explicit Instance(testhost::Host& host) : effect(host.AddEffect(kTableFilterId)), dispatcher(effect) {
      effect.Settings().mTotalTime = 10 * kSecond;
      EXPECT_EQ(dispatcher.Setup(), 0);
    }
    testhost::Effect& effect;
    testhost::Dispatcher dispatcher;
    testhost::ParamStore& Params() { return effect.Params(); }
  };

  // Runs work on the filter object of a call, as the preset buttons' events do.
  void OnCall(Instance& instance, std::function<void(FilterShell&)> work) {
    // A FilterShell is usable only during a call, so the work is handed in as the action of a
    // parameter change. The action keeps its own copy of the work, and other commands pass by it.
    Filter().action = [work](FilterShell& f) {
      if (f.GetCommand() == PF_Cmd_USER_CHANGED_PARAM) work(f);
    };
    ASSERT_EQ(instance.dispatcher.UserChangedParam(1), 0);
    // The work usually refers to locals of the caller, so it must not stay behind for a later
    // call.
    Filter().action = nullptr;
  }

  std::string PathOf(const std::string& name) const { return (mFolder.path() / name).string(); }

  bool Save(Instance& instance, const std::string& name) {
    mUi.AnswerSaveFile(PathOf(name));
    bool saved = false;
    OnCall(instance, [&](FilterShell& f) {
      // Goes in as the start folder and comes back as the chosen file, from which the descriptor
      // is made.
      std::string url = mFolder.path().string() + "/";
      // The extension decides the format: "moves.kva" gives "kva" and an animated preset.
      const std::string extension = name.substr(name.rfind('.') + 1);
      // A cancelled panel leaves before any file is touched, and Save then returns the false it
      // started with.
      if (!UNavServicesDialogs::AskSaveFile("Current", extension.c_str(), url)) return;
      FileDescriptor file(url.c_str());
      saved = SavePresetFile(f, file);
    });
    return saved;
  }

  // The open panel, then the file: as the Load button does.
  bool Load(Instance& instance) {
    bool loaded = false;
    OnCall(instance, [&](FilterShell& f) {
      FileDescriptor file;
      const ShellPresetHooks hooks(f);
      // False for a cancelled panel, and also for a cancelled options panel, so no file is read in
      // either case.
      if (!krv::presets::GetPresetFileDesc(file, nullptr, hooks)) return;
      loaded = LoadPresetFile(f, file);
    });
    return loaded;
  }

  // Values that differ from the defaults set in SetUp, so that a parameter the load misses stands
  // out.
  void SetStaticValues(Instance& instance) {
    testhost::ParamStore& params = instance.Params();
    params.SetFixed(kGainIndex, 12.5);
    params.SetColor(kColourIndex, PF_Pixel{200, 10, 20, 30});
    params.SetPopup(kModeIndex, 2);
    params.SetCheckbox(kOnIndex, true);
    params.SetPoint(kCentreIndex, 16.0, 36.0);
    params.SetFixed(kAngleIndex, 45.5);
  }

  // Gain and Centre key-framed at 1 s and 3 s, with ease, tangents and flags of their own.
  void SetKeyFrames(Instance& instance) {
    testhost::ParamStore& params = instance.Params();
    params.SetFixed(kGainIndex, 10.0, kSecond);
    params.SetFixed(kGainIndex, 30.0, 3 * kSecond);
    params.SetPoint(kCentreIndex, 8.0, 12.0, kSecond);
    params.SetPoint(kCentreIndex, 32.0, 24.0, 3 * kSecond);
    // The three attribute sets divide the work: ease and temporal flags on the first gain key, a
    // hold on the second, tangents and spatial flags on the first centre key. The second centre
    // key keeps the host's defaults.
    testhost::KeyframeAttributes eased;
    eased.mInInterp = eased.mOutInterp = AEGP_KeyInterp_BEZIER;
    eased.mInEase = {5.0, 0.5};
    eased.mOutEase = {-2.0, 0.25};
    eased.mFlags = AEGP_KeyframeFlag_TEMPORAL_CONTINUOUS;
    instance.Params().SetKeyAttributes(kGainIndex, kSecond, eased);
    testhost::KeyframeAttributes held;
    held.mOutInterp = AEGP_KeyInterp_HOLD;
    instance.Params().SetKeyAttributes(kGainIndex, 3 * kSecond, held);
    testhost::KeyframeAttributes curved;
    curved.mInTangent = {4.0, 2.0};
    curved.mOutTangent = {-4.0, -6.0};
    curved.mFlags = AEGP_KeyframeFlag_ROVING | AEGP_KeyframeFlag_SPATIAL_CONTINUOUS;
    instance.Params().SetKeyAttributes(kCentreIndex, kSecond, curved);
  }

  static std::vector<Key> KeysOf(Instance& instance, int index) {
    std::vector<Key> keys;
    // Goes by the host's own list of key times, so a parameter without key frames gives an empty
    // list.
    for (int32_t time : instance.Params().KeyTimes(index))
      keys.push_back(Key{time, instance.Params().ValueAt(index, time),
                         instance.Params().KeyAttributes(index, time)});
    return keys;
  }

  // Every value a preset carries, at a time: "gain colour(a r g b) mode on centre angle".
  static std::string ValuesAt(Instance& instance, int32_t time = 0) {
    const testhost::ParamStore& params = instance.Params();
    const PF_Pixel c = params.ValueAt(kColourIndex, time).u.cd.value;
    const PF_PointDef centre = params.ValueAt(kCentreIndex, time).u.td;
    std::ostringstream text;
    // Numbers are written raw, in the host's fixed point, so that the comparison hides no
    // rounding. The colour parts are cast to int because a byte would be written as a character.
    text << params.ValueAt(kGainIndex, time).u.fd.value << " (" << int(c.alpha) << ' ' << int(c.red) << ' '
         << int(c.green) << ' ' << int(c.blue) << ") " << params.ValueAt(kModeIndex, time).u.pd.value << ' '
         << params.ValueAt(kOnIndex, time).u.bd.value << ' ' << centre.x_value << ',' << centre.y_value << ' '
         << params.ValueAt(kAngleIndex, time).u.ad.value;
    return text.str();
  }

  std::vector<std::string> Alerts() const {
    std::vector<std::string> texts;
    for (const ui::UiRequest& request : mUi.RequestsOf(ui::UiRequest::kAlert)) texts.push_back(request.mText);
    return texts;
  }

  // The order of these members counts: mInstall is built on mUi, and the host, which uses the
  // module, is declared after it and so goes first.
  krvtest::TempFolder mFolder;
  ui::ScriptedUi mUi;
  ui::StInstallUi mInstall{mUi};
  testhost::LoadedModule mModule{&KrvMultifilterEntry, &KrvMain};
  testhost::Host mHost{testhost::HostProfile::AfterEffects(13, 2)};
};

// Compares the keys of one parameter pairwise, with the wanted times moved by shift. Values must
// match exactly. Points also compare tangents, with a small tolerance for the rounding on the way
// through the file.
void ExpectSameKeys(const std::vector<Key>& got, const std::vector<Key>& want, int32_t shift) {
  // Must stop here when the counts differ, since the loop indexes both lists. It ends this
  // function only; the calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].time, want[i].time + shift);
    const PF_ParamDef& a = got[i].value;
    const PF_ParamDef& b = want[i].value;
    if (a.param_type == PF_Param_POINT) {
      EXPECT_EQ(a.u.td.x_value, b.u.td.x_value);
      EXPECT_EQ(a.u.td.y_value, b.u.td.y_value);
      EXPECT_NEAR(got[i].attributes.mInTangent.x, want[i].attributes.mInTangent.x, 1e-9);
      EXPECT_NEAR(got[i].attributes.mInTangent.y, want[i].attributes.mInTangent.y, 1e-9);
      EXPECT_NEAR(got[i].attributes.mOutTangent.x, want[i].attributes.mOutTangent.x, 1e-9);
      EXPECT_NEAR(got[i].attributes.mOutTangent.y, want[i].attributes.mOutTangent.y, 1e-9);
    } else {
      EXPECT_EQ(a.u.fd.value, b.u.fd.value);
    }
    EXPECT_EQ(got[i].attributes.mInInterp, want[i].attributes.mInInterp);
    EXPECT_EQ(got[i].attributes.mOutInterp, want[i].attributes.mOutInterp);
    EXPECT_EQ(got[i].attributes.mFlags, want[i].attributes.mFlags);
    // Ease is compared only where the wanted key is Bezier on its incoming side; for the other
    // keys here it is not part of what a preset must bring back.
    if (want[i].attributes.mInInterp == AEGP_KeyInterp_BEZIER) {
      EXPECT_DOUBLE_EQ(got[i].attributes.mInEase.speed, want[i].attributes.mInEase.speed);
      EXPECT_DOUBLE_EQ(got[i].attributes.mInEase.influence, want[i].attributes.mInEase.influence);
      EXPECT_DOUBLE_EQ(got[i].attributes.mOutEase.speed, want[i].attributes.mOutEase.speed);
      EXPECT_DOUBLE_EQ(got[i].attributes.mOutEase.influence, want[i].attributes.mOutEase.influence);
    }
  }
}

TEST_F(PresetEndToEnd, StaticValuesComeBackThroughEachFormat) {
  testhost::Host& host = mHost;
  Instance source(host);
  SetStaticValues(source);
  const std::string saved = ValuesAt(source);
  // Checks the starting point by itself: 12.5 is 819200 in 16.16, 45.5 is 2981888, and the point
  // (16, 36) is 1048576 and 2359296.
  ASSERT_EQ(saved, "819200 (200 10 20 30) 2 1 1048576,2359296 2981888");
  for (const char* name : {"static.kvs", "static.kvp"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Save(source, name));
    Instance fresh(host);
    // An alpha unlike the source's 200, so the text below shows whose alpha the instance ended up
    // with.
    fresh.Params().SetColor(kColourIndex, PF_Pixel{77, 0, 0, 0});
    mUi.AnswerOpenFile({PathOf(name)});
    ASSERT_TRUE(Load(fresh));
    // XML keeps no colour alpha: the instance keeps its own.
    EXPECT_EQ(ValuesAt(fresh), std::string(name) == "static.kvs"
                                   ? "819200 (77 10 20 30) 2 1 1048576,2359296 2981888"
                                   : saved);
    // A static load sets the value itself and must not leave a key frame at the current time.
    EXPECT_TRUE(fresh.Params().KeyTimes(kGainIndex).empty());
  }
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(mUi.UnscriptedCount(), 0u);
}

TEST_F(PresetEndToEnd, KeyFramesComeBackOnlyFromAnimatedPresets) {
  testhost::Host& host = mHost;
  Instance source(host);
  SetStaticValues(source);
  SetKeyFrames(source);
  // Read before the saves and used as the reference for the loads, so a save that altered the
  // source would be noticed.
  const std::vector<Key> gain = KeysOf(source, kGainIndex);
  const std::vector<Key> centre = KeysOf(source, kCentreIndex);
  ASSERT_TRUE(Save(source, "moves.kva"));
  ASSERT_TRUE(Save(source, "moves.kvs"));
  ASSERT_TRUE(Save(source, "moves.kvp"));

  {  // At their pace from the current frame (1 s): where they were.
    Instance fresh(host);
    // The first key was saved at 1 second, so starting at 1 second puts the keys back where they
    // were.
    fresh.dispatcher.SetTime(kSecond);
    fresh.Params().SetColor(kColourIndex, PF_Pixel{200, 0, 0, 0});  // the alpha XML does not keep
    mUi.AnswerOpenFile({PathOf("moves.kva")});
    mUi.AnswerLoadOptions(ui::LoadOptionsAnswer{true, 1, 1});
    ASSERT_TRUE(Load(fresh));
    ExpectSameKeys(KeysOf(fresh, kGainIndex), gain, 0);
    ExpectSameKeys(KeysOf(fresh, kCentreIndex), centre, 0);
    // Halfway between the two keys, so the curve between them has to agree and not just the keys.
    EXPECT_EQ(ValuesAt(fresh, 2 * kSecond), ValuesAt(source, 2 * kSecond));
  }
  {  // At their pace from the layer's start.
    Instance fresh(host);
    // The current time is 5 seconds, which must have no effect when the run starts at the layer's
    // start: the keys from 1 and 3 seconds land at 0 and 2, a shift of -2400.
    fresh.dispatcher.SetTime(5 * kSecond);
    mUi.AnswerOpenFile({PathOf("moves.kva")});
    mUi.AnswerLoadOptions(ui::LoadOptionsAnswer{true, 1, 0});
    ASSERT_TRUE(Load(fresh));
    ExpectSameKeys(KeysOf(fresh, kGainIndex), gain, -kSecond);
  }
  {  // Stretched over the visible layer: first at its start, last one frame before its end.
    Instance fresh(host);
    mUi.AnswerOpenFile({PathOf("moves.kva")});
    mUi.AnswerLoadOptions(ui::LoadOptionsAnswer{true, 0, 0});
    ASSERT_TRUE(Load(fresh));
    const std::vector<int32_t> times = fresh.Params().KeyTimes(kGainIndex);
    // A frame is 100 units here, so the last key of the 24000-unit layer belongs at 23900.
    EXPECT_EQ(times, (std::vector<int32_t>{0, 10 * kSecond - 100}));
  }
  // Static and legacy presets keep the values at the saving time (0), no key frames.
  for (const char* name : {"moves.kvs", "moves.kvp"}) {
    SCOPED_TRACE(name);
    Instance fresh(host);
    mUi.AnswerOpenFile({PathOf(name)});
    ASSERT_TRUE(Load(fresh));
    EXPECT_TRUE(fresh.Params().KeyTimes(kGainIndex).empty());
    // At time 0 the gain stands before its first key at 1 second and has that key's value, 10, not
    // the static 12.5 set earlier.
    EXPECT_EQ(fresh.Params().ValueAt(kGainIndex, 0).u.fd.value, 10 << 16);
  }
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(PresetEndToEnd, AnAnimatedLoadReplacesTheOldKeyFrames) {
  testhost::Host& host = mHost;
  Instance source(host);
  SetKeyFrames(source);
  ASSERT_TRUE(Save(source, "moves.kva"));
  Instance target(host);
  // An old key at a time the preset does not use. If the load only added keys, 9 seconds would
  // remain in the list.
  target.Params().SetFixed(kGainIndex, 700.0, 9 * kSecond);
  target.Params().SetFixed(kAngleIndex, 90.0, 4 * kSecond);  // not key-framed in the preset
  target.dispatcher.SetTime(kSecond);
  mUi.AnswerOpenFile({PathOf("moves.kva")});
  mUi.AnswerLoadOptions(ui::LoadOptionsAnswer{true, 1, 1});
  ASSERT_TRUE(Load(target));
  EXPECT_EQ(target.Params().KeyTimes(kGainIndex), (std::vector<int32_t>{kSecond, 3 * kSecond}));
  // The angle is in the preset as a plain value, 0, so its old key frame goes and the value is
  // set.
  EXPECT_TRUE(target.Params().KeyTimes(kAngleIndex).empty());
  EXPECT_EQ(target.Params().ValueAt(kAngleIndex, 0).u.ad.value, 0);
}

TEST_F(PresetEndToEnd, CancelledPanelsChangeNothing) {
  testhost::Host& host = mHost;
  Instance source(host);
  SetStaticValues(source);
  SetKeyFrames(source);
  ASSERT_TRUE(Save(source, "moves.kva"));
  mUi.CancelSaveFile();
  // Save returns false because the panel was cancelled, and the check on the file shows that
  // nothing was created first.
  EXPECT_FALSE(Save(source, "never.kvs"));
  EXPECT_FALSE(std::filesystem::exists(PathOf("never.kvs")));

  Instance target(host);
  const std::string before = ValuesAt(target);
  mUi.CancelOpenFile();
  EXPECT_FALSE(Load(target));
  mUi.AnswerOpenFile({PathOf("moves.kva")});
  // Here a file is picked and the second panel is refused; the load must stop there without having
  // changed anything.
  mUi.AnswerLoadOptions(ui::LoadOptionsAnswer{false, 1, 1});
  EXPECT_FALSE(Load(target));
  EXPECT_EQ(ValuesAt(target), before);
  EXPECT_TRUE(target.Params().KeyTimes(kGainIndex).empty());
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(PresetEndToEnd, DamagedOrForeignFilesShowTheAlertAndChangeNothing) {
  testhost::Host& host = mHost;
  Instance source(host);
  SetStaticValues(source);
  SetKeyFrames(source);
  ASSERT_TRUE(Save(source, "good.kva"));
  ASSERT_TRUE(Save(source, "good.kvp"));
  ASSERT_TRUE(Save(source, "good.kvs"));
  std::ifstream in(PathOf("good.kva"), std::ios::binary);
  const std::string document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ifstream binaryIn(PathOf("good.kvp"), std::ios::binary);
  const std::string binary((std::istreambuf_iterator<char>(binaryIn)), std::istreambuf_iterator<char>());

  std::ifstream staticIn(PathOf("good.kvs"), std::ios::binary);
  std::string ended((std::istreambuf_iterator<char>(staticIn)), std::istreambuf_iterator<char>());
  // A 0xFF byte ends the reader's input between two parameters; the file still ends with its end tag.
  ended.insert(ended.find("</param>") + 8, "\xFF");

  std::string foreign = document;
  const std::string name = "<filtername>KRV Table Test</filtername>";
  // Only the name changes, so the document stays well formed and is refused for its filter alone.
  foreign.replace(foreign.find(name), name.size(), "<filtername>KRV Other</filtername>");
  // The header up to the special blocks, then one that claims 2 GiB.
  const size_t filterName = 3 + static_cast<uint8_t>(binary[2]);
  std::string hugeBlock = binary.substr(0, filterName + 1 + static_cast<uint8_t>(binary[filterName]) + 1);
  // A count of one block followed by its size, 0x7FFFFFFF. The length 8 is given because the text
  // holds zero bytes.
  hugeBlock += std::string("\0\0\0\1\x7f\xff\xff\xff", 8);
  struct Case {
    const char* file;
    std::string content;
    const char* alert;
  };
  // Adding 8 keeps the last end tag whole, so the text stops between elements; adding 4 stops
  // inside the tag, after "</pa". The two are reported with different alerts, one for reading and
  // one for parsing.
  const std::vector<Case> cases = {
      // Cut between elements (no closing tag) and inside one.
      {"cut.kva", document.substr(0, document.rfind("</param>") + 8), "Unable to read preset file."},
      {"torn.kva", document.substr(0, document.rfind("</param>") + 4),
       "Unable to parse XML.  Please ensure you are using a validly formed XML document."},
      {"ended.kvs", ended, "Unable to read preset file."},
      {"cut.kvp", binary.substr(0, binary.size() - 3), "Unable to read preset file."},
      {"huge.kvp", hugeBlock, "Unable to read preset file."},
      {"foreign.kva", foreign,
       "This preset file is incompatible with the current filter.  It was saved from a different filter and there "
       "is no cross-load mechanism between these two filters."},
      {"preset.txt", document, "Unable to read preset.  File is not a supported preset type."},
  };
  Instance target(host);
  // A key frame of its own gives the target something to lose: a load that cleared old keys before
  // finding the damage would be caught below.
  target.Params().SetFixed(kGainIndex, 3.0, 4 * kSecond);
  const std::string before = ValuesAt(target);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream(PathOf(c.file), std::ios::binary) << c.content;
    // Drops the alerts and any unused answers of the case before, so that exactly one alert is
    // expected for each file.
    mUi.Clear();
    mUi.AnswerOpenFile({PathOf(c.file)});
    mUi.AnswerLoadOptions(ui::LoadOptionsAnswer{true, 1, 1});
    EXPECT_FALSE(Load(target));
    EXPECT_EQ(Alerts(), std::vector<std::string>{c.alert});
    EXPECT_EQ(ValuesAt(target), before);
    EXPECT_EQ(target.Params().KeyTimes(kGainIndex), std::vector<int32_t>{4 * kSecond});
  }
}

TEST_F(PresetEndToEnd, HostileKeyFrameNumbersStayWithinWhatTheHostTakes) {
  testhost::Host& host = mHost;
  Instance source(host);
  SetKeyFrames(source);
  ASSERT_TRUE(Save(source, "moves.kva"));
  std::ifstream in(PathOf("moves.kva"), std::ios::binary);
  const std::string document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto replaced = [](std::string text, const std::string& from, const std::string& to, int times) {
    // Goes on behind the inserted text, so a replacement is never searched again. It ends after
    // the given number of replacements or at the last match, whichever comes first.
    for (size_t at = 0; times-- > 0 && (at = text.find(from, at)) != std::string::npos; at += to.size())
      text.replace(at, from.size(), to);
    return text;
  };
  // A run beyond any time, a negative duration and an influence above 1.
  std::string wild = replaced(document, "<time>1</time>", "<time>1e300</time>", 1);
  wild = replaced(wild, "<duration>2</duration>", "<duration>-5</duration>", 1);
  wild = replaced(wild, "<timeHndl2>0.5</timeHndl2>", "<timeHndl2>7</timeHndl2>", 1);
  // Guards the test itself: if none of the texts were found, the rest would only be loading a good
  // file.
  ASSERT_NE(wild, document);
  std::ofstream(PathOf("wild.kva"), std::ios::binary) << wild;
  // Spline on both sides of the first key.
  std::ofstream(PathOf("spline.kva"), std::ios::binary)
      << replaced(document, "<type>bezier</type>", "<type>spline</type>", 2);

  Instance wildTarget(host);
  mUi.AnswerOpenFile({PathOf("wild.kva")});
  mUi.AnswerLoadOptions(ui::LoadOptionsAnswer{true, 1, 1});
  ASSERT_TRUE(Load(wildTarget));
  const std::vector<Key> wildKeys = KeysOf(wildTarget, kGainIndex);
  ASSERT_EQ(wildKeys.size(), 2u);
  EXPECT_EQ(wildKeys[0].time, 0);
  // A time beyond the range of int32_t ends at its largest value and does not wrap round to a
  // negative one.
  EXPECT_EQ(wildKeys[1].time, std::numeric_limits<int32_t>::max());
  // The influence of 7 written into the file is held to the upper end of its range, 1.
  EXPECT_EQ(wildKeys[0].attributes.mInEase.influence, 1.0);

  Instance splineTarget(host);
  mUi.AnswerOpenFile({PathOf("spline.kva")});
  mUi.AnswerLoadOptions(ui::LoadOptionsAnswer{true, 1, 1});
  ASSERT_TRUE(Load(splineTarget));
  // The attributes are copied out, because the list they come from is gone at the end of the
  // statement.
  const testhost::KeyframeAttributes first = KeysOf(splineTarget, kGainIndex).at(0).attributes;
  EXPECT_EQ(first.mInInterp, AEGP_KeyInterp_BEZIER);
  EXPECT_EQ(first.mOutInterp, AEGP_KeyInterp_BEZIER);
  // Spline arrives as Bezier with the automatic flag added; the flag the key already carried is
  // kept.
  EXPECT_EQ(first.mFlags, AEGP_KeyframeFlag_TEMPORAL_CONTINUOUS | AEGP_KeyframeFlag_TEMPORAL_AUTOBEZIER);
  EXPECT_EQ(first.mInEase.influence, testhost::KeyframeAttributes{}.mInEase.influence);  // the host's own
  EXPECT_TRUE(Alerts().empty());
}

// A filter whose own parameters were once numbered 1 to 63 finds a stored value under the
// other numbering when it converts small numbers; one that does not never loads identifier 1.
TEST_F(PresetEndToEnd, SmallNumbersLoadUnderEitherNumberingOnlyWhereTheFilterConverts) {
  constexpr uint32_t kGroup = 0x950000;
  // A reference, so the sliders added below go into the filter's own list and are in place before
  // an effect is set up.
  auto& descriptions = Filter().descriptions;
  // Sliders throughout: the description map outlives the test and may know identifier 1 already.
  for (uint32_t id : {1u, kGroup + 1, 2u, kGroup + 2, 64u, kGroup + 64})
    descriptions.emplace_back(id, Slider(0.0f, 100.0f, 0.0f));
  // Controls 1 to 3 take the small numbers, 4 is the gain every table keeps.
  const auto useTable = [](uint32_t channels, uint32_t amount, uint32_t edge) {
    // Replaces the whole table, so the same host index can belong to another identifier from one
    // case to the next.
    Filter().table = {Entry(channels, "Channels"), Entry(amount, "Amount"), Entry(edge, "Edge"),
                      Entry(kGain, "Gain")};
  };
  // Writes the four values as whole numbers in host order, which is enough because the test uses
  // no fractions.
  const auto values = [](Instance& instance) {
    const testhost::ParamStore& params = instance.Params();
    std::ostringstream text;
    for (int index = 1; index <= 4; ++index)
      text << (index > 1 ? " " : "") << params.ValueAt(index, 0).u.fd.value / 65536;
    return text.str();
  };

  // Written with "Channels" under 1, "Amount" under 0x950002, and beside the converted range
  // a value under 0x950040 that never loads into 64.
  useTable(1, kGroup + 2, kGroup + 64);
  Instance source(mHost);
  source.Params().SetFixed(1, 4.0);
  source.Params().SetFixed(2, 40.0);
  source.Params().SetFixed(3, 60.0);
  source.Params().SetFixed(4, 7.0);
  ASSERT_EQ(values(source), "4 40 60 7");
  // The files are written once, under the first table, and then loaded under each of the tables
  // below.
  for (const char* name : {"small.kvs", "small.kva", "small.kvp"}) ASSERT_TRUE(Save(source, name));

  struct Case {
    bool converts;
    uint32_t channels, amount;
    const char* loaded;  // before loading: 9, 9, 9, gain 1
  };
  // The files hold 4 under 1, 40 under 0x950002, 60 under 0x950040 and the gain 7. With
  // conversion, 1 also finds 0x950001 and 0x950002 also finds 2. Edge is 64, just past the range
  // of 1 to 63, so it stays 9 in all four cases. The gain of 7 shows that the load itself took
  // place.
  const Case cases[] = {
      {true, kGroup + 1, 2, "4 40 9 7"},  // both moved to the other numbering
      {true, 1, kGroup + 2, "4 40 9 7"},  // found as stored, identifier 1 included
      {false, kGroup + 1, 2, "9 9 9 7"},  // no retry
      {false, 1, kGroup + 2, "9 40 9 7"},  // identifier 1 is never loaded
  };
  for (const Case& c : cases) {
    for (const char* name : {"small.kvs", "small.kva", "small.kvp"}) {
      SCOPED_TRACE(testing::Message() << name << " converts " << c.converts << " channels " << std::hex
                                      << c.channels);
      // The numbering and the table are set before the fresh effect is created, as its setup is
      // what turns the table into host parameters.
      Filter().convertsSmallNumbers = c.converts;
      useTable(c.channels, c.amount, 64);
      Instance fresh(mHost);
      // No stored value is 9, so a 9 afterwards means that the parameter was not loaded.
      for (int index = 1; index <= 3; ++index) fresh.Params().SetFixed(index, 9.0);
      mUi.AnswerOpenFile({PathOf(name)});
      mUi.AnswerLoadOptions(ui::LoadOptionsAnswer{true, 1, 1});
      ASSERT_TRUE(Load(fresh));
      EXPECT_EQ(values(fresh), c.loaded);
    }
  }
  EXPECT_TRUE(Alerts().empty());
}

// Curves handed to the freehand curve control, as identifier and bytes.
std::vector<std::pair<int32_t, std::vector<uint8_t>>>& AppliedCurves() {
  // Reached through a function so that the hook below needs no captures. The list lives as long as
  // the process, so the test empties it before use.
  static std::vector<std::pair<int32_t, std::vector<uint8_t>>> sCurves;
  return sCurves;
}

TEST_F(PresetEndToEnd, LegacyCurveBlocksReachTheCurveControlOnlyFromAWholeFile) {
  Instance target(mHost);  // loads the module first, which installs the real curve hooks
  FreehandCurvePresetHooks curves;
  curves.applyCurve = [](FilterShell&, int32_t id, std::span<const uint8_t> bytes) {
    // The bytes arrive as a view, so they are copied to be looked at after the load has ended.
    AppliedCurves().emplace_back(id, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return true;
  };
  // Has to come after the effect is set up; the hooks installed during that setup would replace
  // these.
  InstallFreehandCurvePresetHooks(curves);
  AppliedCurves().clear();
  // Version 6, "P", "KRV Table Test", no light rays, no special blocks, one curve block of
  // parameter 0x600007, then one record for the gain.
  std::string file("\0\6\1P\x0eKRV Table Test\0" "\0\0\0\0\0\0\0\0", 28);
  // The size 6 covers the four bytes of the identifier and the two bytes of the curve, 0xAB and
  // 0xCD. The lengths are given in full because the text is full of zero bytes.
  file += std::string("\0\0\0\3\0\0\0\6\0\x60\0\7\xAB\xCD" "\0\0\0\0\0\0\0\0", 22);
  // One record of 0x600001 with the value 0x00030000, which is 3.0 in 16.16.
  file += std::string("\0\0\0\1" "\0\x60\0\1" "\0\0\0\0" "\0\3\0\0" "\0\0\0\0" "\0\0\0\0", 24);
  std::ofstream(PathOf("whole.kvp"), std::ios::binary) << file;
  // Two bytes short, so the file breaks off in the last record, long after the curve block has
  // been read in full.
  std::ofstream(PathOf("cut.kvp"), std::ios::binary) << file.substr(0, file.size() - 2);

  mUi.AnswerOpenFile({PathOf("cut.kvp")});
  EXPECT_FALSE(Load(target));
  // The curve block was complete, yet it must wait until the rest of the file has proved readable;
  // otherwise a failed load would leave a changed curve behind.
  EXPECT_TRUE(AppliedCurves().empty());
  // Still the slider's default of 1.0.
  EXPECT_EQ(target.Params().ValueAt(kGainIndex, 0).u.fd.value, 1 << 16);

  mUi.AnswerOpenFile({PathOf("whole.kvp")});
  EXPECT_TRUE(Load(target));
  ASSERT_EQ(AppliedCurves().size(), 1u);
  EXPECT_EQ(AppliedCurves()[0].first, 0x600007);
  EXPECT_EQ(AppliedCurves()[0].second, (std::vector<uint8_t>{0xAB, 0xCD}));
  EXPECT_EQ(target.Params().ValueAt(kGainIndex, 0).u.fd.value, 3 << 16);
  // Puts empty hooks in place, so later tests do not add to this list.
  InstallFreehandCurvePresetHooks(FreehandCurvePresetHooks{});
}

TEST_F(PresetEndToEnd, TheAnimatedKindNeedsKeyFrames) {
  testhost::Host& host = mHost;
  Instance instance(host);
  // Both start as true, so the expected false has to come from the call and cannot be left over.
  bool any = true, gainOnly = true;
  OnCall(instance, [&](FilterShell& f) { any = EffectHasSomeKeyframes(f); });
  EXPECT_FALSE(any);
  instance.Params().SetPoint(kCentreIndex, 1.0, 1.0, kSecond);
  OnCall(instance, [&](FilterShell& f) {
    any = EffectHasSomeKeyframes(f);
    // The second form asks about chosen identifiers only. Centre has the one key frame, so the
    // answer is yes for the effect and no for the gain.
    gainOnly = EffectHasSomeKeyframes(f, [](int32_t id) { return id == static_cast<int32_t>(kGain); });
  });
  EXPECT_TRUE(any);
  EXPECT_FALSE(gainOnly);
}

}  // namespace
