// The manifest: what the generator writes reads back, and damage is refused.
#include <gtest/gtest.h>

#include "shell/common/FilterTable.h"
#include "tools/krvhost/Manifest.h"

namespace krvhost_test {
namespace {

using namespace krvhost;

// Builds a manifest from the live filter table and checks that its rows parse back in the same
// order, then feeds ParseManifest broken texts. Each refusal must return false and fill the error
// text.
TEST(KrvhostManifest, TheTablesRowsReadBack)
{
    std::string text = std::string(kManifestHeader) + "\n";
    for (const FilterTableEntry& entry : GetFilterTable()) {
        text += FormatManifestRow({entry.id, entry.category, entry.obsoleteTwinOf, entry.withStandardTable,
                                   entry.dynamicQuery, entry.displayName}) + "\n";
    }
    Manifest manifest;
    std::string error;
    ASSERT_TRUE(ParseManifest(text, &manifest, &error)) << error;
    ASSERT_EQ(manifest.mRows.size(), GetFilterTable().size());
    for (std::size_t i = 0; i < manifest.mRows.size(); ++i) {
        EXPECT_EQ(manifest.mRows[i].mName, GetFilterTable()[i].displayName);
        EXPECT_EQ(manifest.mRows[i].mDynamicQuery, GetFilterTable()[i].dynamicQuery);
        EXPECT_EQ(manifest.mRows[i].mStandardTable, GetFilterTable()[i].withStandardTable);
    }
}

TEST(KrvhostManifest, DamageIsRefusedWithTheLine)
{
    const std::string header = std::string(kManifestHeader) + "\n";
    const char* damaged[] = {
        "",
        "# another file\n1\ta\t0\t-\tn\n",
        "1\ta\t0\t-\tn\n", // no header
        "x\ta\t0\t-\tn\n",
        "1\ta\t0\t-\n",
        "1\ta\t0\t-\tn\n1\tb\t0\t-\tm\n",
        "1\ta\t-3\t-\tn\n",
        "1\ta\t0\tsparkly\tn\n",
        "1\t\t0\t-\tn\n",
        "99999999999\ta\t0\t-\tn\n",
    };
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        Manifest manifest;
        std::string error;
        // Texts 0 to 2 go in bare, since a missing or wrong header is their damage; the rest
        // follow a good header, so only their rows can cause the refusal.
        const std::string text = i < 3 ? std::string(damaged[i]) : header + damaged[i];
        EXPECT_FALSE(ParseManifest(text, &manifest, &error)) << i;
        EXPECT_FALSE(error.empty());
        // No partial result may remain: text 5 has a good first row before the repeated id 1, and
        // even that row must be gone.
        EXPECT_TRUE(manifest.mRows.empty());
    }
}

} // namespace
} // namespace krvhost_test
