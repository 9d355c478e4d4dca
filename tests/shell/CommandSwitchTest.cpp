// The filter object's lifecycle: what Initialize takes from the call, the command switch and
// its outcome rule, out flags, global setup and setdown, frame setup, and the defaults of a
// filter that overrides nothing optional.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/ShellFixture.h"
#include "shell/ShellHooks.h"
#include "shell/entry/Dispatch.h"
#include "shell/host/AEHost.h"
#include "sync/StaticList.h"

using namespace shelltest;

namespace {

// Each Run call needs a fresh filter: the outcome sticks to the object, so a second command on the
// same one would still show the first command's code.
class CommandSwitch : public ShellFixture {
 protected:
  // Runs one command on a fresh filter object, as DoMain does.
  static int32_t Run(ScriptedFilter& filter, TestCall& call, PF_Cmd cmd, void* extra = nullptr) {
    // Identifies the host before Initialize, because layer sizes and out flags depend on it. The
    // answer is cached, so a test that changes hosts midway calls ResetHostIdentification first.
    GetHostType(&call.in);
    filter.Initialize(cmd, &call.in, &call.out, call.params, &call.output, extra);
    filter.Execute();
    return filter.GetErrorStatus();
  }
};

// Two ways to write one status field. RecordOutcome looks at the low 16 bits and keeps a non-zero
// code that is already there; SetErrorStatus replaces it, but ignores zero. Here 0x10000 has zero
// low bits and leaves 0, 4 survives both a set of 0 and a recorded 513, and a set of -108 then
// replaces 4.
TEST_F(CommandSwitch, TheFirstNonZeroOutcomeStaysAndHighBitsAloneRecordNothing) {
  ScriptedFilter filter;
  TestCall call;
  filter.Initialize(PF_Cmd_RENDER, &call.in, &call.out, call.params, &call.output, nullptr);
  filter.RecordOutcome(0x10000);
  EXPECT_EQ(filter.GetErrorStatus(), 0);
  filter.SetErrorStatus(4);
  filter.SetErrorStatus(0);
  EXPECT_EQ(filter.GetErrorStatus(), 4);
  filter.RecordOutcome(513);
  EXPECT_EQ(filter.GetErrorStatus(), 4);
  filter.SetErrorStatus(-108);
  EXPECT_EQ(filter.GetErrorStatus(), -108);

  // A second object is needed because the first already holds -108, which RecordOutcome would
  // keep. The low bits of 0x1FFFF are 0xFFFF, which is -1 as a signed 16-bit value.
  ScriptedFilter second;
  second.Initialize(PF_Cmd_RENDER, &call.in, &call.out, call.params, &call.output, nullptr);
  second.RecordOutcome(0x1FFFF);
  EXPECT_EQ(second.GetErrorStatus(), -1);  // sign-extended low 16 bits
}

TEST_F(CommandSwitch, AHandlerResultIsTheOutcomeExceptWhereTheCommandRecordsNothing) {
  // Any non-zero number would do: it has to differ from the 0 that the commands below must report
  // although their handler is set to return 33.
  ScriptedFilter::Knob().handlerResult = 33;
  TestCall call;
  {
    ScriptedFilter filter;
    EXPECT_EQ(Run(filter, call, PF_Cmd_DO_DIALOG), 33);
    // The host object exists just for the length of the handler: it is seen from inside, and the
    // pointer is null again once Execute has returned.
    EXPECT_TRUE(ScriptedFilter::Knob().hostDuringHandler);
    EXPECT_EQ(filter.GetHost(), nullptr);
  }
  for (PF_Cmd cmd : std::initializer_list<PF_Cmd>{PF_Cmd_USER_CHANGED_PARAM, PF_Cmd_UPDATE_PARAMS_UI, PF_Cmd_FRAME_SETDOWN, 77}) {
    ScriptedFilter filter;
    EXPECT_EQ(Run(filter, call, cmd), 0) << cmd;  // FRAME_SETDOWN: the filter has no frame setup
  }
  // With frame setup switched on, the same FRAME_SETDOWN that gave 0 in the loop now reports the
  // handler's 33.
  ScriptedFilter::Knob().frameSetup = true;
  ScriptedFilter filter;
  EXPECT_EQ(Run(filter, call, PF_Cmd_FRAME_SETDOWN), 33);
}

TEST_F(CommandSwitch, PrivateCommand1000ClearsTheHostAndAnswers514) {
  ScriptedFilter filter;
  TestCall call;
  // A real host is attached beforehand, as a null pointer at the end would otherwise prove
  // nothing.
  AEHost host(&filter);
  filter.SetHostPointer(&host);
  EXPECT_EQ(Run(filter, call, PF_Cmd_PRIVATE_1000), 514);
  EXPECT_EQ(filter.GetHost(), nullptr);
}

TEST_F(CommandSwitch, AboutIsBoundedToTheHostsMessageField) {
  // The guard bytes sit right behind the out record, so a copy that runs past the end of the
  // record changes a 0x5A and is noticed.
  struct Guarded {
    PF_OutData out;
    char guard[32];
  };
  ScriptedFilter::AboutText() = std::string(300, 'a');
  TestCall call;
  Guarded guarded{};
  std::memset(guarded.guard, 0x5A, sizeof guarded.guard);
  ScriptedFilter filter;
  // Calls Initialize directly because Run would pass call.out, and the text has to land in the
  // guarded record.
  filter.Initialize(PF_Cmd_ABOUT, &call.in, &guarded.out, call.params, &call.output, nullptr);
  filter.Execute();
  // 300 characters are cut to 255, which leaves the last byte of the 256-byte field for the
  // terminator.
  EXPECT_EQ(std::strlen(guarded.out.return_msg), 255u);
  for (char c : guarded.guard) EXPECT_EQ(c, 0x5A);

  ScriptedFilter::AboutText() = "Short about";
  ScriptedFilter shortAbout;
  Run(shortAbout, call, PF_Cmd_ABOUT);
  // A text that fits gets a carriage return appended.
  EXPECT_STREQ(call.out.return_msg, "Short about\r");
}

TEST_F(CommandSwitch, GlobalSetupReportsOutFlagsByHostApiVersion) {
  ScriptedFilter::OutFlags2() = PF_OutFlag2_I_USE_3D_LIGHTS;
  TestCall api11(PF_APPL_ID_AFTER_EFFECTS, 11, 0);
  // A marker value: it must still be there after setup, which shows that out_flags2 is not written
  // for a host at API 11.
  api11.out.out_flags2 = 0x1234;
  ScriptedFilter a;
  EXPECT_EQ(Run(a, api11, PF_Cmd_GLOBAL_SETUP), 0);
  EXPECT_EQ(api11.out.my_version, 0x00380600u);
  EXPECT_EQ(api11.out.out_flags, PF_OutFlag_I_EXPAND_BUFFER | 0x4008010);
  EXPECT_EQ(api11.out.out_flags2, 0x1234);
  a.GlobalSetdown();

  ResetHostIdentification();
  TestCall api13(PF_APPL_ID_AFTER_EFFECTS, 13, 0);
  ScriptedFilter b;
  EXPECT_EQ(Run(b, api13, PF_Cmd_GLOBAL_SETUP), 0);
  EXPECT_EQ(api13.out.out_flags, PF_OutFlag_I_EXPAND_BUFFER | 0x4008010);
  // At API 13 the second flag word is written: the filter's own OutFlags2 bit joined with the
  // fixed bits 0x8488.
  EXPECT_EQ(api13.out.out_flags2, PF_OutFlag2_I_USE_3D_LIGHTS | 0x8488);
  EXPECT_EQ(GetCachedHostType(), kHostUnknown);  // cleared after global setup
  b.GlobalSetdown();
}

// For this host the flags are also filled in on UPDATE_PARAMS_UI, a command that has nothing to do
// with global setup. The second word is 0x8488 alone, since this test adds no OutFlags2 bit.
TEST_F(CommandSwitch, MotionGetsTheOutFlagsOnEveryCommand) {
  TestCall call(AESDK_FOURCC('M', 'O', 'L', 'O'), 12, 0);
  ScriptedFilter filter;
  Run(filter, call, PF_Cmd_UPDATE_PARAMS_UI);
  EXPECT_EQ(call.out.out_flags, PF_OutFlag_I_EXPAND_BUFFER | 0x4008010);
  EXPECT_EQ(call.out.out_flags2, 0x8488);
}

TEST_F(CommandSwitch, GlobalSetupCountsTheModuleOnlyWhenItSucceeds) {
  TestCall call;
  // The rest has meaning only if no earlier setup is still counted, so the test stops here when
  // one is.
  ASSERT_FALSE(KRV6_AE::StaticList::IsSafe());
  Counters().registerResult = 9;
  // A failed registration comes back as the entry's result, leaves the module uncounted and still
  // releases the suites it acquired.
  EXPECT_EQ(KrvMultifilterEntry(kTestId, PF_Cmd_GLOBAL_SETUP, &call.in, &call.out, call.params, nullptr, nullptr), 9);
  EXPECT_FALSE(KRV6_AE::StaticList::IsSafe());
  EXPECT_EQ(Counters().suitesAcquired.load(), Counters().suitesReleased.load());

  Counters().registerResult = 0;
  EXPECT_EQ(KrvMultifilterEntry(kTestId, PF_Cmd_GLOBAL_SETUP, &call.in, &call.out, call.params, nullptr, nullptr), 0);
  EXPECT_TRUE(KRV6_AE::StaticList::IsSafe());
  EXPECT_EQ(GetAEGPPluginID(), 77);
  EXPECT_EQ(KrvMultifilterEntry(kTestId, PF_Cmd_GLOBAL_SETDOWN, &call.in, &call.out, call.params, nullptr, nullptr), 0);
  EXPECT_FALSE(KRV6_AE::StaticList::IsSafe());
  // Without this check the equality below would also hold for 0 and 0, that is, if no suite had
  // been acquired.
  EXPECT_GT(Counters().suitesAcquired.load(), 0);
  EXPECT_EQ(Counters().suitesAcquired.load(), Counters().suitesReleased.load());
}

TEST_F(CommandSwitch, TheSequenceHandleLockedAtInitialisationIsAlwaysUnlocked) {
  for (PF_Cmd cmd : {PF_Cmd_RENDER, PF_Cmd_EVENT, PF_Cmd_ABOUT}) {
    // The counters are shared by the whole process, so they are cleared per command to make the
    // expected count exactly 1.
    ResetCounters();
    TestCall call;
    call.WithSequenceHandle();
    // The unlock therefore cannot depend on the out record still naming the handle that was
    // locked.
    call.out.sequence_data = nullptr;  // the host's out record holds no handle
    {
      // The inner scope destroys the filter before the handle counters are read, so an unlock made
      // by its destructor is included.
      ScriptedFilter filter;
      Run(filter, call, cmd);
      EXPECT_EQ(filter.SequenceLockCount(), 1);
    }
    EXPECT_EQ(Counters().handleLocks.load(), 1) << cmd;
    EXPECT_EQ(Counters().handleUnlocks.load(), 1) << cmd;
  }
  // Initialisation locks nothing for these commands (the sequence code locks what it works on,
  // so it is left out here).
  const ShellHooks saved = GetShellHooks();
  ShellHooks withoutSequenceData = saved;
  // With no sequence hook, a lock counted below could only come from the filter object's own work.
  withoutSequenceData.sequenceCommand = nullptr;
  InstallShellHooks(withoutSequenceData);
  for (PF_Cmd cmd : {PF_Cmd_SEQUENCE_SETUP, PF_Cmd_SEQUENCE_FLATTEN, PF_Cmd_ARBITRARY_CALLBACK}) {
    ResetCounters();
    TestCall call;
    call.WithSequenceHandle();
    {
      ScriptedFilter filter;
      Run(filter, call, cmd);
    }
    EXPECT_EQ(Counters().handleLocks.load(), 0) << cmd;
    EXPECT_EQ(Counters().handleUnlocks.load(), 0) << cmd;
  }
  // The hooks are global, so later tests would run without sequence handling if they stayed
  // changed. The checks above are EXPECTs, which do not leave the function, so a failed one still
  // reaches this line.
  InstallShellHooks(saved);
}

// One row of the table: host, API version, command and downsampling go in, and width and height
// are the expected layer size.
struct LayerSizeCase {
  const char* name;
  uint32_t applId;
  int16_t major, minor;
  PF_Cmd cmd;
  PF_RationalScale dx, dy;
  long width, height;
};

// googletest finds this by argument lookup and prints the case name; without it a failure would
// show the struct as raw bytes.
void PrintTo(const LayerSizeCase& c, std::ostream* os) { *os << c.name; }

class LayerSize : public ShellFixture, public ::testing::WithParamInterface<LayerSizeCase> {};

TEST_P(LayerSize, FollowsTheCommandHostAndDownsampling) {
  const LayerSizeCase& c = GetParam();
  TestCall call(c.applId, c.major, c.minor);
  // The sizes differ on purpose so that a result shows its source: 360x240 is the in record,
  // 180x120 that size halved, 111x99 layer 0.
  call.in.width = 360;
  call.in.height = 240;
  call.in.downsample_x = c.dx;
  call.in.downsample_y = c.dy;
  call.param0.u.ld.width = 111;
  call.param0.u.ld.height = 99;
  GetHostType(&call.in);
  ScriptedFilter filter;
  filter.Initialize(c.cmd, &call.in, &call.out, call.params, &call.output, nullptr);
  EXPECT_EQ(filter.GetLayerWidth(), c.width);
  EXPECT_EQ(filter.GetLayerHeight(), c.height);
}

// Numerator first, then denominator: kZeroNum scales to 0, while kZeroDen cannot be divided by.
const PF_RationalScale kHalf{1, 2}, kOne{1, 1}, kZeroNum{0, 1}, kZeroDen{1, 0};
// Worked rows: a render at one half gives 360 * 1 / 2 = 180 and 240 * 1 / 2 = 120. One zero
// denominator is enough to take both sides from layer 0, even with dy at 1/1. The Premiere event
// row expects 360x240 in spite of the halves, but with a zero numerator the size is 360 * 0 / 1 =
// 0 and stays 0.
const LayerSizeCase kLayerSizes[] = {
    {"RenderDownsampled", PF_APPL_ID_AFTER_EFFECTS, 13, 0, PF_Cmd_RENDER, kHalf, kHalf, 180, 120},
    {"RenderZeroDenominatorUsesLayer0", PF_APPL_ID_AFTER_EFFECTS, 13, 0, PF_Cmd_RENDER, kZeroDen, kOne, 111, 99},
    {"PremiereRenderUsesLayer0", PF_APPL_ID_PREMIERE, 13, 0, PF_Cmd_RENDER, kHalf, kHalf, 111, 99},
    {"PremiereCS4EventFullResolution", PF_APPL_ID_PREMIERE, 12, 5, PF_Cmd_EVENT, kHalf, kHalf, 360, 240},
    {"PremiereCS4EventZeroNumeratorSkipsTheCorrection", PF_APPL_ID_PREMIERE, 12, 5, PF_Cmd_EVENT, kZeroNum, kZeroNum, 0, 0},
    {"ParamsSetupZero", PF_APPL_ID_AFTER_EFFECTS, 13, 0, PF_Cmd_PARAMS_SETUP, kOne, kOne, 0, 0},
    {"UpdateParamsUIZero", PF_APPL_ID_AFTER_EFFECTS, 13, 0, PF_Cmd_UPDATE_PARAMS_UI, kOne, kOne, 0, 0},
    {"ArbitraryCallbackZero", PF_APPL_ID_AFTER_EFFECTS, 13, 0, PF_Cmd_ARBITRARY_CALLBACK, kOne, kOne, 0, 0},
    {"AboutUnscaled", PF_APPL_ID_AFTER_EFFECTS, 13, 0, PF_Cmd_ABOUT, kHalf, kHalf, 360, 240},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, LayerSize, ::testing::ValuesIn(kLayerSizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandSwitch, FrameSetupWritesTheFiltersBufferUnlessFinalCutOrTracking) {
  ScriptedFilter::Knob().frameSetup = true;
  // Width, height and origin as the filter wants them; 360, 280 and the 20 must reappear in the
  // out record.
  ScriptedFilter::Knob().frameResult = FrameSetupData{360, 280, 20, 20, nullptr};
  TestCall call;
  ScriptedFilter filter;
  EXPECT_EQ(Run(filter, call, PF_Cmd_FRAME_SETUP), 0);
  EXPECT_EQ(call.out.width, 360);
  EXPECT_EQ(call.out.height, 280);
  EXPECT_EQ(call.out.origin.h, 20);
  EXPECT_TRUE(ScriptedFilter::Knob().hostDuringHandler);
  EXPECT_EQ(filter.GetHost(), nullptr);

  ResetHostIdentification();
  // The count lives in shared state and the first part has already raised it, so it is zeroed to
  // show that Final Cut does not reach the filter's frame setup.
  ScriptedFilter::Knob().frameSetupCalls = 0;
  TestCall finalCut(PF_APPL_ID_FINAL_CUT, 12, 0);
  ScriptedFilter inFinalCut;
  EXPECT_EQ(Run(inFinalCut, finalCut, PF_Cmd_FRAME_SETUP), 0);
  EXPECT_EQ(finalCut.out.width, 0);
  EXPECT_EQ(ScriptedFilter::Knob().frameSetupCalls, 0);
}

TEST_F(CommandSwitch, AnEffectWindowEventOnIndexZeroGoesToTheFiltersWindowHandling) {
  ScriptedFilter::Knob().windowEvents = true;
  PF_Context context{};
  context.w_type = PF_Window_EFFECT;
  PF_EventExtra event{};
  // The event holds just a pointer to the context, so both locals have to outlive the Run calls.
  event.contextH = &context;
  event.e_type = PF_Event_DRAW;
  event.effect_win.index = 0;
  TestCall call;
  ScriptedFilter filter;
  Run(filter, call, PF_Cmd_EVENT, &event);
  EXPECT_EQ(ScriptedFilter::Knob().windowEventCalls, 1);
  // Same event, now flagged not to draw: the count stays at 1, so the filter's window handling is
  // not called again.
  event.evt_in_flags = PF_EI_DONT_DRAW;
  ScriptedFilter again;
  Run(again, call, PF_Cmd_EVENT, &event);
  EXPECT_EQ(ScriptedFilter::Knob().windowEventCalls, 1);
}

TEST_F(CommandSwitch, ServicesOnTheHostsOutRecord) {
  TestCall call;
  // A flag set beforehand shows that ForceRerender switches its own bit on and off and leaves the
  // others alone.
  call.out.out_flags = PF_OutFlag_CUSTOM_UI;
  ScriptedFilter filter;
  filter.Initialize(PF_Cmd_EVENT, &call.in, &call.out, call.params, &call.output, nullptr);
  filter.ForceRerender(true);
  EXPECT_EQ(call.out.out_flags, PF_OutFlag_CUSTOM_UI | PF_OutFlag_FORCE_RERENDER);
  filter.ForceRerender(false);
  EXPECT_EQ(call.out.out_flags, PF_OutFlag_CUSTOM_UI);
  filter.SetDownDrawContext();
  EXPECT_EQ(filter.GetDrawContext(), nullptr);
  // A message holding "%" reaches the host unchanged.
  EXPECT_EQ(filter.ErrorMessage("100% done %s %n", 7), 7);
  // Used as a printf format, this text would make %s and %n read arguments that do not exist. It
  // has to be copied as plain text, and the code 7 comes back unchanged.
  EXPECT_STREQ(call.out.return_msg, "100% done %s %n");
}

TEST_F(CommandSwitch, DefaultsOfAFilterThatOverridesNothingOptional) {
  ScriptedFilter filter;
  TestCall call;
  // Low quality is requested here, and GetQuality is expected to answer 1 for it.
  call.in.quality = PF_Quality_LO;
  filter.Initialize(PF_Cmd_RENDER, &call.in, &call.out, call.params, &call.output, nullptr);
  EXPECT_STREQ(filter.GetPresetMatchName(), filter.GetFilterName());
  EXPECT_STREQ(filter.GetMyHelpURLName(), filter.GetFilterName());
  EXPECT_FALSE(filter.FreeFilterSequenceData());
  EXPECT_FALSE(filter.HasSequenceData());
  EXPECT_FALSE(filter.HasMotionTracker());
  EXPECT_FALSE(filter.HasAudioReactor());
  EXPECT_FALSE(filter.HasSetupDialog());
  EXPECT_EQ(filter.GetQuality(), 1);
  EXPECT_TRUE(filter.CanRenderIn16Bit());
  EXPECT_TRUE(filter.IsSupportsFloat());
  EXPECT_EQ(filter.MapControlIDForHostStorage(-5), -5);
  EXPECT_EQ(filter.GetMainSeqDataVersion(), 3);
  EXPECT_EQ(filter.GetFilterVersion(), 1);
  EXPECT_EQ(filter.GetLegacySeqDataLength(), -1);
  EXPECT_FALSE(filter.SupportsAELights());
  std::string popup;
  EXPECT_TRUE(filter.BuildDynamicPopupString(popup));
  EXPECT_EQ(popup, "None");
  // Both start as false, so the true in first shows that the call writes to it.
  bool first = false, second = false;
  filter.HasAVXGeometrics(first, second);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
}

TEST_F(CommandSwitch, NamesComeFromTheNameListAndTheMatchNameOnce) {
  ScriptedFilter::Knob().nameStringID = 207;
  ScriptedFilter::Knob().matchName = "KRV Spiral-Blur 2";
  ScriptedFilter filter;
  EXPECT_STREQ(filter.GetMyFilterName(), "KRV Blur");
  // Spaces and the hyphen each turn into an underscore. This first call also fixes the name: after
  // the knob changes, the same object still answers with the old one.
  EXPECT_STREQ(filter.GetOFXMatchName(), "KRV_Spiral_Blur_2");
  ScriptedFilter::Knob().matchName = "changed";
  EXPECT_STREQ(filter.GetOFXMatchName(), "KRV_Spiral_Blur_2");
}

}  // namespace
