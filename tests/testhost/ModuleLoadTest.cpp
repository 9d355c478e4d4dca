// The built modules load the way a host loads them and unload cleanly; what they lack is
// reported, never followed.
#include <gtest/gtest.h>

#include "testhost/ModuleLoader.h"

namespace testhost_test {
namespace {

class ModuleLoad : public ::testing::TestWithParam<const char*> {};

TEST_P(ModuleLoad, LoadsReportsMissingEntriesAndUnloads)
{
    for (int round = 0; round < 2; ++round) { // a second load after the unload must work too
        testhost::LoadedModule module(GetParam());
        ASSERT_TRUE(module.IsLoaded()) << module.Error();
        const testhost::EntryPoints& entries = module.Entries();
        if (entries.mMultiFilter == nullptr) {
            // Until the entry points exist, the loader says what is missing.
            EXPECT_FALSE(module.IsUsable());
            EXPECT_NE(module.Error().find(PF_ENTRY_MULTIFILTER), std::string::npos) << module.Error();
        } else {
            EXPECT_TRUE(module.IsUsable());
        }
        // Never the test program's own main: the lookup stays inside the module.
        EXPECT_EQ(entries.mMainAlias == nullptr, entries.mMain == nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltModules, ModuleLoad,
                         ::testing::Values(KRV_MODULE_FLOAT, KRV_MODULE_8BIT, KRV_MODULE_16BIT));

TEST(ModuleLoad, MissingFileIsAnErrorNotACrash)
{
    testhost::LoadedModule module("/nonexistent/KRV7_AE_Missing_64.so");
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_FALSE(module.IsUsable());
    EXPECT_NE(module.Error().find("cannot load"), std::string::npos);
}

TEST(ModuleLoad, InProcessEntryNeedsAFunction)
{
    testhost::LoadedModule none(nullptr);
    EXPECT_FALSE(none.IsUsable());
    EXPECT_FALSE(none.Error().empty());
}

} // namespace
} // namespace testhost_test
