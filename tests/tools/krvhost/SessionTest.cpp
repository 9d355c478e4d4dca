// One filter instance driven as krvhost drives it, in process, on the test module.
#include <gtest/gtest.h>

#include "CliSupport.h"
#include "tools/krvhost/Session.h"

namespace krvhost_test {
namespace {

using namespace krvhost;

// Builds a Session on a filter row looked up in the test module's manifest and runs it through
// Setup, SetTime and Teardown in that order. The second test follows the failing paths, where the
// exit code in the thrown Failure tells a module error from a usage error. The manifest has to be
// loaded first, since both tests take their rows from it.
TEST(KrvhostSession, TheEffectsCurrentTimeFollowsTheFrameAndTeardownIsClean)
{
    TempFolder temp;
    const std::string folder = MakeTestModuleFolder(temp);
    const Manifest manifest = LoadManifest(folder);
    Session session(folder, PF_PixelFormat_ARGB64, FindFilter(manifest, "test gain"));
    session.Setup();
    // Masking before the comparison lets the filter set other flags without failing this check.
    EXPECT_EQ(session.OutFlags() & PF_OutFlag_WIDE_TIME_INPUT, PF_OutFlag_WIDE_TIME_INPUT);
    session.SetTime(4800);
    // Param Utils' current state reads the effect's time, the commands carry the dispatcher's.
    EXPECT_EQ(session.Effect().Settings().mCurrentTime, 4800);
    EXPECT_EQ(session.Dispatcher().Time(), 4800);
    EXPECT_TRUE(session.Teardown().empty());
    EXPECT_TRUE(session.Teardown().empty()); // a second teardown sends nothing
}

TEST(KrvhostSession, ANameNotServedIsAModuleErrorAndAnUnknownOneSuggests)
{
    TempFolder temp;
    const std::string folder = MakeTestModuleFolder(temp);
    const Manifest manifest = LoadManifest(folder);
    Session session(folder, PF_PixelFormat_ARGB128, FindFilter(manifest, "901"));
    try {
        // The manifest does list 901, as FindFilter returned its row outside the try; the failure
        // has to wait until Setup.
        session.Setup();
        FAIL() << "identifier 901 is not served";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.mExit, kExitModule);
    }
    try {
        FindFilter(manifest, "Tst Gain");
        FAIL();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.mExit, kExitUsage);
        EXPECT_NE(failure.mMessage.find("\"KRV Test Gain\" (900)"), std::string::npos) << failure.mMessage;
    }
    try {
        // The row is a valid one, so the missing folder alone must make the constructor throw,
        // with no call to Setup.
        Session missing(temp / "nowhere", PF_PixelFormat_ARGB128, manifest.mRows.front());
        FAIL();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.mExit, kExitModule);
    }
}

} // namespace
} // namespace krvhost_test
