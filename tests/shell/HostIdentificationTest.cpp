// Recognising the host from appl_id and version, the flags and capability queries built on
// it, and the version record presets and tracker files carry.
#include <gtest/gtest.h>

#include "shell/ShellFixture.h"
#include "platform/dialogs/ProgressPanel.h"
#include "shell/ShellServices.h"
#include "shell/common/HostIdentification.h"

using namespace shelltest;

namespace {

// The parameter is an array of five characters, so only a literal of exactly four letters plus its
// terminating null compiles.
constexpr uint32_t FourCC(const char (&s)[5]) { return AESDK_FOURCC(s[0], s[1], s[2], s[3]); }

struct DetectCase {
  const char* name;
  const char applId[5];
  int16_t major, minor;
  AEHostType type;
  // The table below fills these by position, so their order must match its columns. A new flag
  // needs a new column in each row.
  bool ae5, ae7, cs4, prm, cs3p, cs4p, cs5p, cs6p, fcp, motion, combustion, tvq, avid;
};

// GoogleTest finds this by overload and prints the row's name in a failure instead of the bytes of
// the struct.
void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class Detection : public ShellFixture, public ::testing::WithParamInterface<DetectCase> {};

TEST_P(Detection, SetsTheTypeAndExactlyTheFlagsOfTheHost) {
  const DetectCase& c = GetParam();
  TestCall call(FourCC(c.applId), c.major, c.minor);
  // Detection comes first, because it sets the flags that the queries below read.
  EXPECT_EQ(GetHostType(&call.in), c.type);
  EXPECT_EQ(xIsRunningAE5(), c.ae5);
  EXPECT_EQ(xIsRunningAE7(), c.ae7);
  EXPECT_EQ(xIsRunningAECS4(), c.cs4);
  EXPECT_EQ(IsRunningPRM(), c.prm);
  EXPECT_EQ(IsRunningPRMCS3(), c.cs3p);
  EXPECT_EQ(IsRunningPRMCS4(), c.cs4p);
  EXPECT_EQ(IsRunningPRMCS5(), c.cs5p);
  EXPECT_EQ(IsRunningPRMCS6(), c.cs6p);
  EXPECT_EQ(IsRunningFCP(), c.fcp);
  EXPECT_EQ(xIsRunningMotion(), c.motion);
  EXPECT_EQ(xIsRunningCombustion(), c.combustion);
  EXPECT_EQ(xIsRunningTVQ(), c.tvq);
  EXPECT_EQ(IsRunningAVX(), c.avid);
  // The cached type is compared last, to show that the answer was also kept for callers without a
  // call record.
  EXPECT_EQ(GetCachedHostType(), c.type);
}

constexpr bool T = true, F = false;
// Flags add up with the version. After Effects gains ae5 at 12.10, ae7 at 12.12 and cs4 at 12.14;
// Premiere gains cs3 at 12.4, cs4 at 12.5, cs5 at 13.1 and cs6 at 13.2. Rows on these limits, such
// as 12.9 beside 12.10, catch a comparison that is off by one.
const DetectCase kDetect[] = {
    // name            appl    maj min type                ae5 ae7 cs4 prm cs3 cs4 cs5 cs6 fcp mot cmb tvq avx
    {"AE10", "FXTC", 10, 5, kHostAE10OrLower, F, F, F, F, F, F, F, F, F, F, F, F, F},
    {"AE11", "FXTC", 11, 0, kHostAE11, F, F, F, F, F, F, F, F, F, F, F, F, F},
    {"AE12_9", "FXTC", 12, 9, kHostAE12, F, F, F, F, F, F, F, F, F, F, F, F, F},
    {"AE12_10", "FXTC", 12, 10, kHostAE12, T, F, F, F, F, F, F, F, F, F, F, F, F},
    {"AE12_12", "FXTC", 12, 12, kHostAE12, T, T, F, F, F, F, F, F, F, F, F, F, F},
    {"AE12_14", "FXTC", 12, 14, kHostAE12, T, T, T, F, F, F, F, F, F, F, F, F, F},
    {"AE14_0", "FXTC", 14, 0, kHostAE13OrHigher, T, T, T, F, F, F, F, F, F, F, F, F, F},
    {"Premiere12_4", "PrMr", 12, 4, kHostPremiere, F, F, F, T, T, F, F, F, F, F, F, F, F},
    {"Premiere12_5", "PrMr", 12, 5, kHostPremiere, F, F, F, T, T, T, F, F, F, F, F, F, F},
    {"Premiere13_1", "PrMr", 13, 1, kHostPremiere, F, F, F, T, T, T, T, F, F, F, F, F, F},
    {"Premiere13_2", "PrMr", 13, 2, kHostPremiere, F, F, F, T, T, T, T, T, F, F, F, F, F},
    {"Premiere14_0", "PrMr", 14, 0, kHostPremiere, F, F, F, T, T, T, T, T, F, F, F, F, F},
    {"FinalCut", "KeyG", 12, 0, kHostFinalCut, F, F, F, F, F, F, F, F, T, F, F, F, F},
    {"MotionMOLO", "MOLO", 12, 0, kHostMotion, F, F, F, F, F, F, F, F, F, T, F, F, F},
    {"MotionMOTN", "MOTN", 12, 0, kHostMotion, F, F, F, F, F, F, F, F, F, T, F, F, F},
    {"Combustion", "Cbst", 12, 0, kHostCombustion, F, F, F, F, F, F, F, F, F, F, T, F, F},
    {"TVQ", "TVQh", 12, 0, kHostTVQ, F, F, F, F, F, F, F, F, F, F, F, T, F},
    {"Avid", "AVX0", 12, 0, kHostAvid, F, F, F, F, F, F, F, F, F, F, F, F, T},
    {"OpenFX", "OFX1", 12, 0, kHostOpenFX, F, F, F, F, F, F, F, F, F, F, F, F, F},
    {"Host844", "844x", 12, 0, kHost844, F, F, F, F, F, F, F, F, F, F, F, F, F},
    {"Unknown", "ABCD", 13, 0, kHostUnknown, F, F, F, F, F, F, F, F, F, F, F, F, F},
};

// Row names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Detection, ::testing::ValuesIn(kDetect),
                         [](const auto& info) { return std::string(info.param.name); });

using HostIdentification = ShellFixture;

TEST_F(HostIdentification, AnUnknownHostIsDetectedAgainOnTheNextCall) {
  TestCall unknown(FourCC("ABCD"), 13, 0);
  // An unknown result is not kept, so the After Effects call that follows is looked at afresh.
  EXPECT_EQ(GetHostType(&unknown.in), kHostUnknown);
  TestCall ae(FourCC("FXTC"), 13, 0);
  EXPECT_EQ(GetHostType(&ae.in), kHostAE13OrHigher);
  // A known host stays cached until a setup clears it.
  EXPECT_EQ(GetHostType(&unknown.in), kHostAE13OrHigher);
  // Setting the type to unknown empties the cache. The next detection also drops the flags of the
  // former host, which is why the AE5 query turns false.
  SetHostType(kHostUnknown);
  EXPECT_EQ(GetHostType(&unknown.in), kHostUnknown);
  EXPECT_FALSE(xIsRunningAE5());
}

// Claims one resource of type 'KeyG' and none of any other type.
int KeyGResources(uint32_t type) { return type == AESDK_FOURCC('K', 'e', 'y', 'G') ? 1 : 0; }

TEST_F(HostIdentification, KeyGResourcesMeanFinalCutExceptForTheTVQHost) {
  SetHostResourceCounter(&KeyGResources);
  TestCall ae(FourCC("FXTC"), 13, 0);
  // The call says 'FXTC' 13.0, but the resource outweighs the application id, and no After Effects
  // flag is set.
  EXPECT_EQ(GetHostType(&ae.in), kHostFinalCut);
  EXPECT_TRUE(IsRunningFCP());
  EXPECT_FALSE(xIsRunningAE5());
  // Without this the TVQ call would just get the cached Final Cut answer.
  SetHostType(kHostUnknown);
  TestCall tvq(FourCC("TVQh"), 12, 0);
  EXPECT_EQ(GetHostType(&tvq.in), kHostTVQ);
  // The counter is shared by the whole process, so it is removed before other tests detect a host.
  SetHostResourceCounter(nullptr);
}

TEST_F(HostIdentification, TheVDSProbeRunsOnceAndReleasesItsSuite) {
  Counters().offerVDS = true;
  // Before the first detection the answer is -1, which keeps "not probed yet" apart from no and
  // yes.
  EXPECT_EQ(IsRunningVDS(), -1);
  TestCall ae(FourCC("FXTC"), 12, 12);
  GetHostType(&ae.in);
  EXPECT_EQ(IsRunningVDS(), 1);
  EXPECT_EQ(Counters().suitesAcquired.load(), 1);
  EXPECT_EQ(Counters().suitesReleased.load(), 1);
  EXPECT_FALSE(HostSupportsNativeAudio());  // a VDS host does not get native audio
  // Clearing the host type does not clear the probe's result. The host is detected again, but the
  // suite count stays at 1.
  SetHostType(kHostUnknown);
  GetHostType(&ae.in);
  EXPECT_EQ(Counters().suitesAcquired.load(), 1);
}

TEST_F(HostIdentification, CapabilitiesFollowTheFlags) {
  // Version 12.12 is the first with the ae7 flag, so these answers hold from that limit on.
  TestCall ae7(FourCC("FXTC"), 12, 12);
  GetHostType(&ae7.in);
  EXPECT_TRUE(HostSupportsArbitraryDataControls());
  EXPECT_TRUE(HostSupportsCompWindowCustomUI());
  EXPECT_TRUE(HostSupportsNativeAudio());
  EXPECT_TRUE(HastHasLights());
  EXPECT_FALSE(HostPassesWholeFrameWhenFieldRendering());
  EXPECT_FALSE(HostSupportsPreservesOpacity());
  EXPECT_TRUE(UseGlobalBankQueue());

  SetHostType(kHostUnknown);
  // Premiere shares arbitrary data controls with After Effects, but passes whole frames when field
  // rendering and offers neither lights nor masks.
  TestCall premiere(FourCC("PrMr"), 13, 0);
  GetHostType(&premiere.in);
  EXPECT_TRUE(HostSupportsArbitraryDataControls());
  EXPECT_TRUE(HostSupportsExpandSource());
  EXPECT_TRUE(HostPassesWholeFrameWhenFieldRendering());
  EXPECT_FALSE(HastHasLights());
  EXPECT_FALSE(HostSupportsAEMasks());

  SetHostType(kHostUnknown);
  TestCall combustion(FourCC("Cbst"), 12, 0);
  GetHostType(&combustion.in);
  // Showing the expand-source controls and supporting arbitrary data are separate questions:
  // Combustion answers yes to the first and no to the second.
  EXPECT_TRUE(HostDisplaysExpandSourceControls());
  EXPECT_FALSE(HostSupportsArbitraryDataControls());
}

struct VersionCase {
  const char* name;
  const char applId[5];
  int16_t major, minor;
  const char* host;
  const char* version;
  const char* number;
  // This is the plain major.minor of the call, while version and number may be translated into
  // product versions.
  const char* api;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class VersionDetails : public ShellFixture, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionDetails, NameTheHostAndItsVersions) {
  const VersionCase& c = GetParam();
  TestCall call(FourCC(c.applId), c.major, c.minor);
  // Detection runs first, on the same record from which the details are then taken.
  GetHostType(&call.in);
  HostVersionInfo info;
  GetHostVersionDetails(&call.in, info);
  EXPECT_EQ(info.hostName, c.host);
  EXPECT_EQ(info.apiName, "AE");
  EXPECT_EQ(info.hostVersion, c.version);
  EXPECT_EQ(info.hostVersionNumber, c.number);
  EXPECT_EQ(info.apiVersion, c.api);
}

// A listed version is translated: After Effects 12.13 becomes the name CS3 and the number 8.0. One
// without an entry, such as 12.9, keeps its major.minor in all three fields. An unknown host has
// an empty name but still gets its versions.
const VersionCase kVersions[] = {
    {"AE12_11", "FXTC", 12, 11, "AE", "6.5", "6.5", "12.11"},
    {"AE12_13", "FXTC", 12, 13, "AE", "CS3", "8.0", "12.13"},
    {"AE12_14", "FXTC", 12, 14, "AE", "CS4", "9.0", "12.14"},
    {"AE13_1", "FXTC", 13, 1, "AE", "CS5.5", "10.5", "13.1"},
    {"AE13_7", "FXTC", 13, 7, "AE", "CS6", "11.0.1", "13.7"},
    {"AE12_9", "FXTC", 12, 9, "AE", "12.9", "12.9", "12.9"},
    {"Premiere12_4", "PrMr", 12, 4, "Premiere", "CS3", "3.0", "12.4"},
    {"Premiere13_3", "PrMr", 13, 3, "Premiere", "CS6", "6.0", "13.3"},
    {"FinalCut", "KeyG", 12, 0, "FCP", "12.0", "12.0", "12.0"},
    {"TVQ", "TVQh", 12, 0, kTVQHostName, "12.0", "12.0", "12.0"},
    {"Unknown", "ABCD", 11, 2, "", "11.2", "11.2", "11.2"},
};

INSTANTIATE_TEST_SUITE_P(Table, VersionDetails, ::testing::ValuesIn(kVersions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostIdentification, TheFilterReportsTheVersionOfItsOwnCall) {
  TestCall finalCut(FourCC("KeyG"), 12, 3);
  ScriptedFilter filter;
  // The filter is only initialised and runs no command; that is enough for it to answer from the
  // call's record. Output and extra are null here.
  filter.Initialize(PF_Cmd_ABOUT, &finalCut.in, &finalCut.out, finalCut.params, nullptr, nullptr);
  HostVersionInfo info;
  filter.GetHostVersionDetails(info);
  EXPECT_EQ(info.hostName, "FCP");
  EXPECT_EQ(info.apiVersion, "12.3");
  EXPECT_TRUE(filter.ValuesLimitedToSliderRange());
  EXPECT_FALSE(FilterShell::HostSupportsHostMotionBlur());
  EXPECT_FALSE(filter.AreWeInTVQ());
}

TEST(VersionDetailsWithoutRecords, LeaveEverythingButTheApiNameEmpty) {
  // Every field starts with text, so the empty strings below show that old contents are cleared
  // and not just left alone.
  HostVersionInfo info{"x", "y", "z", "w", "v"};
  GetHostVersionDetails(nullptr, info);
  EXPECT_EQ(info.hostName, "");
  EXPECT_EQ(info.apiName, "AE");
  EXPECT_EQ(info.hostVersion, "");
  EXPECT_EQ(info.hostVersionNumber, "");
  EXPECT_EQ(info.apiVersion, "");
}

TEST_F(HostIdentification, UndoGroupsOnlyInAfterEffectsAndWithTheSuiteReleased) {
  TestCall premiere(FourCC("PrMr"), 13, 0);
  ScriptedFilter filter;
  filter.Initialize(PF_Cmd_EVENT, &premiere.in, &premiere.out, premiere.params, nullptr, nullptr);
  // In Premiere the request does nothing: no group is opened and no error is raised.
  filter.StartUndoGroup("x");
  EXPECT_EQ(Counters().undoStarts.load(), 0);
  // The cached Premiere type would otherwise also decide for the After Effects filter below.
  SetHostType(kHostUnknown);
  TestCall ae(FourCC("FXTC"), 13, 0);
  ScriptedFilter inAE;
  inAE.Initialize(PF_Cmd_EVENT, &ae.in, &ae.out, ae.params, nullptr, nullptr);
  inAE.StartUndoGroup("Load Preset");
  inAE.EndUndoGroup();
  EXPECT_EQ(Counters().undoStarts.load(), 1);
  EXPECT_EQ(Counters().undoEnds.load(), 1);
  // Equal counts mean that each suite taken for the start or the end of the group was given back.
  EXPECT_EQ(Counters().suitesAcquired.load(), Counters().suitesReleased.load());
}

// The shell answers the progress panel's question from the host it recognised: Premiere Pro
// CS5 and later cannot show the panel.
TEST_F(ShellFixture, ProgressPanelIsHiddenOnlyInPremiereCS5AndLater) {
  // Installs the answer that HostHidesProgressPanel asks for, so it has to come before the loop.
  InstallShellServices();
  struct HostCase {
    const char applId[5];
    int16_t major, minor;
    bool hides;
  } cases[] = {{"PrMr", 12, 5, false}, {"PrMr", 13, 1, true}, {"PrMr", 14, 0, true}, {"FXTC", 14, 0, false}};
  for (const HostCase& c : cases) {
    // A known host stays cached, so without this the flags of the 12.5 row would also answer for
    // 13.1 and the later rows.
    SetHostType(kHostUnknown);
    TestCall call(FourCC(c.applId), c.major, c.minor);
    GetHostType(&call.in);
    // The 14.0 row for After Effects shows that the version alone does not hide the panel; the
    // host must be Premiere too.
    EXPECT_EQ(HostHidesProgressPanel(), c.hides) << c.applId << " " << c.major << "." << c.minor;
  }
}

}  // namespace

