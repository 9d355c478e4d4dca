// The group as the host sees it: what each host profile declares, the enable checkbox's
// value for old projects, real custom controls, the audio out flag, and the rules that
// enable and grey the group's controls.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "ReactorGroupFixture.h"
#include "reactor/ReactorParamIds.h"
#include "reactor/ReactorRows.h"
#include "ui/AECustomUILoadButton.h"
#include "shell/controls/AEControl.h"
#include "shell/controls/GroupAndPathControls.h"
#include "shell/params/CustomControlFactory.h"
#include "shell/presets/PresetHeaderControls.h"
#include "testhost/HostProfile.h"
#include "testhost/LayerSource.h"

namespace reactortest {
namespace {

using namespace GEN2;

// The sum is the input layer, the filter's own three rows and the group's rows, which is the same
// count as GetNumberOfParams, one plus the size of its table.
constexpr int kThreeSlotParams = 1 + 3 + kReactorRowsThreeSlots;
constexpr int kOneSlotParams = 1 + 3 + kReactorRowsOneSlot;

// An application id other than After Effects, Premiere Pro or Final Cut. Its audio source reads as
// the external file, so the enable rules can be tested under it without binding a sound layer
// first.
testhost::HostProfile UnknownHost() { return testhost::HostProfile::Application(testhost::FourCC("XXXX"), 13, 2); }

class ReactorGroupHost : public ReactorHostTest {};

TEST_F(ReactorGroupHost, EachHostDeclaresTheSourceControlsItCanServe) {
  // declared and left are checked against the host's parameter list. left has to name every row
  // the host is not given, because its size is subtracted from the full count below. source is
  // what a render reads for kBRAudioSource, a row that no host in the table declares.
  struct Case {
    const char* name;
    testhost::HostProfile profile;
    std::set<uint32_t> declared;
    std::set<uint32_t> left;
    unsigned source;
  };
  const Case cases[] = {
      {"After Effects 13.2", testhost::HostProfile::AfterEffects(13, 2), {kBRHostSoundLayer},
       {kBRAudioSource, kBRExternalFile, kBRWatchFolder}, kAudioSourceHostLayer},
      {"After Effects 6", testhost::HostProfile::AfterEffects(12, 10), {kBRExternalFile, kBRWatchFolder},
       {kBRHostSoundLayer, kBRAudioSource}, kAudioSourceHostLayer},
      // Hidden parameters need After Effects 5 or Premiere Pro.
      {"unknown host", UnknownHost(), {kBRExternalFile, kBRWatchFolder},
       {kBRHostSoundLayer, kBRAudioSource, kBRRerenderTrigger}, kAudioSourceExternalFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetDescriptions();  // the first construction under this host describes the group
    HostedReactor hosted(c.profile);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    for (uint32_t id : c.declared) EXPECT_GE(hosted.IndexOf(id), 0) << id;
    for (uint32_t id : c.left) EXPECT_EQ(hosted.IndexOf(id), -1) << id;
    // With three rows left out, After Effects 13.2 must show kThreeSlotParams - 3. A row that goes
    // missing without being listed in left fails here, even though no id check names it.
    EXPECT_EQ(hosted.effect.Params().Count(), kThreeSlotParams - int(c.left.size()));
    // The filter's own count stays at the full table whatever the host was given, so it must not
    // be used as the number of host parameters.
    InCall(hosted, [&](ReactorTestFilter& f) { EXPECT_EQ(f.GetNumberOfParams(), kThreeSlotParams); });
    // A render's key frame holds no value of an undeclared parameter: it reads the default.
    RenderOnce(hosted, [&](ReactorTestFilter& f) { EXPECT_EQ(f.GetOption(kBRAudioSource), c.source); });
    Finish(hosted);
  }
}

TEST_F(ReactorGroupHost, OutputSlidersSpanAThousandUnderFinalCut) {
  const struct {
    const char* name;
    testhost::HostProfile profile;
    int32_t span;
  } cases[] = {{"Final Cut", testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2), 1000},
               {"After Effects", testhost::HostProfile::AfterEffects(13, 2), 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The slider span belongs to the description. Descriptions kept from the Final Cut pass would
    // carry 1000 into the After Effects pass, which expects 200.
    ForgetDescriptions();
    HostedReactor hosted(c.profile);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // Slots A and C stand for all three; + 2 is slot C. The casts give the braced list a single
    // element type, which the range-for needs to deduce it.
    for (uint32_t id : {uint32_t(kBROutputMin), uint32_t(kBROutputMax), kBROutputMin + 2, kBROutputMax + 2}) {
      const PF_ParamDef slider = hosted.effect.Params().Declared(hosted.IndexOf(id));
      // Some hosts are given fixed-point sliders.
      const bool fixed = slider.param_type == PF_Param_FIX_SLIDER;
      // Fixed-point sliders hold 16.16 values, so 1000 is stored as 65536000 and divides back to
      // exactly 1000.0. Whole numbers survive both forms, which is why the checks can compare for
      // equality.
      const double sliderMin = fixed ? slider.u.fd.slider_min / 65536.0 : slider.u.fs_d.slider_min;
      const double sliderMax = fixed ? slider.u.fd.slider_max / 65536.0 : slider.u.fs_d.slider_max;
      const double validMax = fixed ? slider.u.fd.valid_max / 65536.0 : slider.u.fs_d.valid_max;
      EXPECT_EQ(sliderMin, double(-c.span)) << id;
      EXPECT_EQ(sliderMax, double(c.span)) << id;
      // The valid range does not follow the span: both hosts accept typed values up to 20000, far
      // past the end of the slider.
      EXPECT_EQ(validMax, 20000.0) << id;
    }
    Finish(hosted);
  }
}

TEST_F(ReactorGroupHost, AFilterWithoutTheRowsReadsTheGroupOff) {
  HostedReactor hosted(testhost::HostProfile::AfterEffects(13, 2), kNoRowsFilterId);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The input layer and the filter's own three rows, with nothing from the group.
  EXPECT_EQ(hosted.effect.Params().Count(), 4);
  // These calls run outside a render, where there is no control behind the group's ids. They must
  // come through without one, and the enable checkbox must read as off. The render below repeats
  // the reads through the key frame.
  InCall(hosted, [](ReactorTestFilter& f) {
    SupportsAudioReactor::SetAltParamDefaults(f);  // no control of 3236: nothing happens
    SupportsAudioReactor::Internal_EnableDisableIntegratedAudioReactor(f, -1);
    EXPECT_FALSE(f.IsParameterChecked(kBREnable));
  });
  // Every read of the group is its description's default: a fixed setting.
  RenderOnce(hosted, [](ReactorTestFilter& f) {
    EXPECT_EQ(f.GetOption(kBREnable), 0u);
    EXPECT_EQ(f.GetFloatParam(kBRFramesPerSecond), 60.0f);
    EXPECT_EQ(f.GetOption(kBRReactorCache), 0u);
    EXPECT_EQ(f.GetOption(kBRAbsoluteSamplerCorners), 0u);
  });
  Finish(hosted);
}

TEST_F(ReactorGroupHost, EnableIsOnForOldProjectsAndOffForNewInstances) {
  for (int32_t filter : {kThreeSlotFilterId, kOneSlotFilterId}) {
    HostedReactor hosted(testhost::HostProfile::AfterEffects(13, 2), filter);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // Two values are declared for one checkbox. With the flag set, a project saved before the row
    // existed takes value, which is 1, while a new instance starts from dephault, which is 0.
    // Swapping them would switch the group on in every new instance.
    const PF_ParamDef enable = hosted.effect.Params().Declared(hosted.IndexOf(kBREnable));
    EXPECT_EQ(enable.param_type, PF_Param_CHECKBOX);
    EXPECT_NE(enable.flags & PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS, 0);
    EXPECT_EQ(enable.u.bd.value, 1);
    EXPECT_EQ(enable.u.bd.dephault, 0);
    EXPECT_STREQ(enable.name, "Enable Beat Reactor");
    InCall(hosted, [&](ReactorTestFilter& f) {
      EXPECT_EQ(f.GetNumberOfParams(), filter == kOneSlotFilterId ? kOneSlotParams : kThreeSlotParams);
    });
    Finish(hosted);
  }
}

TEST_F(ReactorGroupHost, ThePresetHeaderAndTheLoadButtonsAreRealControls) {
  // This profile is one that declares the external file and watch folder rows; under 13.2 both are
  // left out and the lookups below would fail.
  HostedReactor hosted(testhost::HostProfile::AfterEffects(12, 10));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (uint32_t id : {uint32_t(kBRPresetHeader), uint32_t(kBRExternalFile), uint32_t(kBRWatchFolder)}) {
    EXPECT_GE(hosted.IndexOf(id), 0) << id;
  }
  InCall(hosted, [](ReactorTestFilter& f) {
    // dynamic_cast gives null for a null control as well as for one of another type, so this one
    // check covers both.
    EXPECT_NE(dynamic_cast<AEBeatReactorPresetControl*>(f.GetParamControl(kBRPresetHeader)), nullptr);
    auto* file = dynamic_cast<AECustomUILoadButton*>(f.GetParamControl(kBRExternalFile));
    auto* folder = dynamic_cast<AECustomUILoadButton*>(f.GetParamControl(kBRWatchFolder));
    // A failed ASSERT returns from the lambda only, which keeps the load type checks from running
    // but still lets the test reach Finish.
    ASSERT_NE(file, nullptr);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(f.GetFileSystemLoadTypeFromParamID(kBRExternalFile), kLoadAudioFile);
    EXPECT_EQ(f.GetFileSystemLoadTypeFromParamID(kBRWatchFolder), kLoadFolder);
    for (uint32_t id : {uint32_t(kBRPresetHeader), uint32_t(kBRExternalFile), uint32_t(kBRWatchFolder)})
      EXPECT_EQ(dynamic_cast<PendingCustomControl*>(f.GetParamControl(id)), nullptr) << id;
  });
  Finish(hosted);
}

TEST_F(ReactorGroupHost, PremiereIsNotToldTheEffectUsesAudio) {
  const struct {
    const char* name;
    testhost::HostProfile profile;
    // Premiere Pro loses bit 0x100000 and keeps the rest: 0x100004 becomes 0x4. The unknown host
    // keeps both bits, so the exception is for Premiere Pro and not for everything outside After
    // Effects.
    PF_OutFlags flags;
  } cases[] = {{"Premiere Pro", testhost::HostProfile::Premiere(13, 2), 0x4},
               {"After Effects", testhost::HostProfile::AfterEffects(13, 2), 0x100004},
               {"unknown host", UnknownHost(), 0x100004}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostedReactor hosted(c.profile);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    InCall(hosted, [&](ReactorTestFilter& f) {
      EXPECT_EQ(f.GetMyOutFlags(), c.flags);
      // Without a filter the flags come back unchanged under each host, Premiere Pro included.
      EXPECT_EQ(f.OutFlagsForIntegratedAudio(0x100004, nullptr), PF_OutFlags(0x100004));
    });
    Finish(hosted);
  }
}

// ---- enabling and greying ----

// Every control the rules name that a filter declares outside After Effects 7 ("Audio Source"
// needs native audio and is hidden from After Effects 7: no host declares it).
std::set<uint32_t> RuledControls(int slots) {
  // Controls that exist once per filter. The enable checkbox is not among them, since it has to
  // stay usable to turn the group back on.
  std::set<uint32_t> ids = {kBRGroupStart, kBRPresetHeader, kBRExternalFile, kBRWatchFolder,
                            kBRChannel,    kBRDelay,        kBRShowGraph,   kBRSpectrumGroupStart,
                            kBRGraphGroupStart, kBRGraphGroupEnd, kBRGraphOpacity, kBRGraphTopLeft,
                            kBRGraphBottomRight, kBRFrequencyResolution, kBRMinFrequency, kBRMaxFrequency,
                            kBRSmoothness, kBRSubBassGain, kBRBassGain, kBRMidRangeGain, kBRTrebleGain, kBRScale,
                            kBRLowCutoff};
  // Ids of one kind are consecutive across slots, so base + s is slot s's control: kBRSampler + 1
  // is slot B's sampler.
  for (uint32_t s = 0; s < uint32_t(slots); ++s) {
    for (uint32_t base : {kBRApplyParameter, kBRSlotGroupStart, kBRSlotGroupEnd, kBRSampler, kBRSamplerCorner1,
                          kBRSamplerCorner2, kBREffectOnParameter, kBROutputRange, kBRApplyStrength, kBRFalloff,
                          kBROutputMin, kBROutputMax, kBRFalloffTime}) {
      ids.insert(base + s);
    }
  }
  return ids;
}

// The rules are checked as whole sets of greyed ids, so a control greyed by mistake fails a test
// just as one left enabled does. Settings last from one Apply to the next on the same host, and
// several tests lean on that.
class ReactorEnableRules : public ReactorHostTest {
 protected:
  // Sets popups (0-based items) and the enable checkbox, then lets the filter supervise.
  static void Apply(HostedReactor& hosted, bool on, std::initializer_list<std::pair<uint32_t, int>> popups) {
    testhost::ParamStore& params = hosted.effect.Params();
    params.SetCheckbox(hosted.IndexOf(kBREnable), on);
    // The host counts popup items from 1: item 2 of "Apply Parameter" is stored as 3. Popups not
    // listed keep what they had.
    for (auto [id, item] : popups) params.SetPopup(hosted.IndexOf(id), item + 1);
    // The popups are written straight to the store without a notice of their own. This single
    // change notice on the checkbox makes the filter work out its rules again from all the values,
    // so it has to come last.
    ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kBREnable)), 0);
  }
  static std::set<uint32_t> Greyed(const HostedReactor& hosted, const std::set<uint32_t>& ruled) {
    std::set<uint32_t> greyed;
    // Only ids in ruled are looked at; a greyed control outside that set goes unnoticed.
    for (uint32_t id : ruled) {
      if (!hosted.Enabled(id)) greyed.insert(id);
    }
    return greyed;
  }
  static std::set<uint32_t> Slot(uint32_t s, std::initializer_list<uint32_t> bases) {
    std::set<uint32_t> ids;
    for (uint32_t base : bases) ids.insert(base + s);
    return ids;
  }
  static std::set<uint32_t> Union(std::initializer_list<std::set<uint32_t>> parts) {
    std::set<uint32_t> all;
    for (const auto& part : parts) all.insert(part.begin(), part.end());
    return all;
  }
};

// Everything a slot owns except "Apply Parameter" itself, which stays enabled on an unused slot
// because it is the way to put the slot to use.
const std::initializer_list<uint32_t> kSlotBlock = {kBRSlotGroupStart, kBRSlotGroupEnd, kBRSampler,
                                                    kBRSamplerCorner1, kBRSamplerCorner2, kBREffectOnParameter,
                                                    kBROutputRange,    kBRApplyStrength, kBRFalloff,
                                                    kBROutputMin,      kBROutputMax,     kBRFalloffTime};

TEST_F(ReactorEnableRules, AnUnusedSlotALendsItsSamplerToALinkedSlotB) {
  HostedReactor hosted(UnknownHost());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Slot A stays at item 0, unused, while slot B drives item 2 through A's sampler. A's group
  // start is missing from the greyed set along with its sampler and corners. B's own sampler popup
  // stays enabled too, so the link can be undone.
  Apply(hosted, true, {{kBRApplyParameter + 1, 2}, {kBRSampler + 1, int(kSamplerLinkToA)}});
  // Slot A shows its sampler and corners only; slot B is active but reads A's box; slot C unused.
  const std::set<uint32_t> expected = Union({Slot(0, {kBRSlotGroupEnd, kBREffectOnParameter, kBROutputRange,
                                                      kBRApplyStrength, kBRFalloff, kBROutputMin, kBROutputMax,
                                                      kBRFalloffTime}),
                                             Slot(1, {kBRSamplerCorner1, kBRSamplerCorner2, kBRFalloffTime}),
                                             Slot(2, kSlotBlock)});
  EXPECT_EQ(Greyed(hosted, RuledControls(3)), expected);
  // Slot A in use as well: nothing lends, A is a slot of its own.
  Apply(hosted, true, {{kBRApplyParameter, 1}});
  // Slot B's popups were not touched by the second Apply, so its link still holds and its corners
  // stay greyed, while slot A gets its output controls back.
  EXPECT_TRUE(hosted.Enabled(kBROutputRange));
  EXPECT_FALSE(hosted.Enabled(kBRSamplerCorner1 + 1));
  Finish(hosted);
}

TEST_F(ReactorEnableRules, FalloffTimeAndCustomRangeFollowTheirPopups) {
  HostedReactor hosted(UnknownHost());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  Apply(hosted, true, {{kBRApplyParameter, 1}});
  EXPECT_FALSE(hosted.Enabled(kBRFalloffTime));  // "Unused (Immediate)"
  EXPECT_TRUE(hosted.Enabled(kBROutputMin));      // "Custom"
  // Slot A still drives item 1 from the call before. On an unused slot the output ends would be
  // grey anyway, and the range popup would prove nothing.
  Apply(hosted, true, {{kBRFalloff, 1}, {kBROutputRange, 3}});
  EXPECT_TRUE(hosted.Enabled(kBRFalloffTime));
  EXPECT_FALSE(hosted.Enabled(kBROutputMin));
  EXPECT_FALSE(hosted.Enabled(kBROutputMax));
  Finish(hosted);
}

TEST_F(ReactorEnableRules, TheGraphChoiceGatesTheGraphAndSpectrumGroups) {
  const std::set<uint32_t> graph = {kBRSpectrumGroupStart, kBRGraphGroupStart, kBRGraphGroupEnd, kBRGraphOpacity,
                                    kBRGraphTopLeft, kBRGraphBottomRight, kBRFrequencyResolution, kBRMinFrequency,
                                    kBRMaxFrequency, kBRSmoothness, kBRSubBassGain, kBRBassGain, kBRMidRangeGain,
                                    kBRTrebleGain, kBRScale, kBRLowCutoff};
  const struct {
    const char* name;
    bool on;
    int choice;
    std::set<uint32_t> greyed;
  } cases[] = {{"Yes", true, 0, {}},
               {"No", true, 1, graph},
               {"Only in Draft Mode", true, 2, {}},
               {"With Black Background", true, 3, {kBRGraphOpacity}},
               {"group off, graph shown", false, 0, graph},
               {"group off, no graph", false, 1, graph}};
  // One host serves all the cases, since each Apply sets both the checkbox and the graph choice
  // and so owes nothing to the case before it.
  HostedReactor hosted(UnknownHost());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Apply(hosted, c.on, {{kBRShowGraph, c.choice}});
    std::set<uint32_t> expected = c.greyed;
    // With the group off the graph group's end stays enabled while a graph is chosen.
    if (!c.on && c.choice != 1) expected.erase(kBRGraphGroupEnd);
    EXPECT_EQ(Greyed(hosted, graph), expected);
  }
  Finish(hosted);
}

TEST_F(ReactorEnableRules, TheGroupOffGreysEveryRuledControl) {
  HostedReactor hosted(UnknownHost());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Slots A and B are put to use first, so that their greying can come only from the checkbox.
  Apply(hosted, false, {{kBRApplyParameter, 1}, {kBRApplyParameter + 1, 2}});
  std::set<uint32_t> expected = RuledControls(3);
  // "Show Graph" is left at its default, under which a graph is chosen, so the group's end is the
  // one ruled control still enabled.
  expected.erase(kBRGraphGroupEnd);
  EXPECT_EQ(Greyed(hosted, RuledControls(3)), expected);
  // The popups kept their items while the group was off, so slots A and B come back in full. What
  // stays grey is slot C, which is unused, and the falloff times of A and B, whose falloff is
  // still immediate.
  Apply(hosted, true, {});
  const std::set<uint32_t> idle = Union({Slot(2, kSlotBlock), {kBRFalloffTime, kBRFalloffTime + 1}});
  EXPECT_EQ(Greyed(hosted, RuledControls(3)), idle);
  Finish(hosted);
}

TEST_F(ReactorEnableRules, AnEmptySoundLayerGreysWhatNeedsTheSound) {
  HostedReactor hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Slot A is in use and the graph is shown, which leaves the empty layer as the only reason for
  // the greying below.
  Apply(hosted, true, {{kBRApplyParameter, 1}, {kBRShowGraph, 0}});
  // The layer control must escape its own rule, or the user could not choose a layer to lift it.
  EXPECT_TRUE(hosted.Enabled(kBRHostSoundLayer));
  for (uint32_t id : {uint32_t(kBRChannel), uint32_t(kBRDelay), uint32_t(kBRApplyParameter), kBRApplyParameter + 1, kBRApplyParameter + 2,
                      uint32_t(kBRShowGraph), uint32_t(kBRSampler), uint32_t(kBROutputRange),
                      uint32_t(kBRSlotGroupStart), uint32_t(kBRGraphOpacity), uint32_t(kBRScale)}) {
    EXPECT_FALSE(hosted.Enabled(id)) << id;
  }
  hosted.effect.Params().BindLayer(hosted.IndexOf(kBRHostSoundLayer),
                                   std::make_shared<testhost::LayerSource>(testhost::SolidLayer(8, 8, {1, 1, 1, 1})));
  // Binding the layer changes the store only; this call makes the filter look again. Slot A's
  // target and the graph choice carry over from the first Apply.
  Apply(hosted, true, {});
  for (uint32_t id : {kBRChannel, kBRDelay, kBRApplyParameter, kBRShowGraph, kBRSampler, kBROutputRange,
                      kBRGraphOpacity, kBRScale}) {
    EXPECT_TRUE(hosted.Enabled(id)) << id;
  }
  Finish(hosted);
}

TEST_F(ReactorEnableRules, AOneSlotFilterRulesSlotAAlone) {
  HostedReactor hosted(UnknownHost(), kOneSlotFilterId);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Slot B's id is not declared here, so Apply and RuledControls must be kept to slot A's ids in
  // this test.
  EXPECT_EQ(hosted.IndexOf(kBRApplyParameter + 1), -1);
  Apply(hosted, true, {});
  // Nothing can link to slot A: unused, it shows nothing.
  EXPECT_EQ(Greyed(hosted, RuledControls(1)), Slot(0, kSlotBlock));
  // Any target puts the slot to use. Only the falloff time stays grey, as the falloff popup is
  // still at its immediate item.
  Apply(hosted, true, {{kBRApplyParameter, 2}});
  EXPECT_EQ(Greyed(hosted, RuledControls(1)), Slot(0, {kBRFalloffTime}));
  Finish(hosted);
}

}  // namespace
}  // namespace reactortest
