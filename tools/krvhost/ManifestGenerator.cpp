// Writes the filter manifest from the filter table: what a host reads beside the modules.
#include <cstdio>
#include <fstream>

#include "shell/common/FilterTable.h"
#include "tools/krvhost/Manifest.h"

// Takes one argument, the output path. Returns 2 for a wrong argument count and 1 when writing or
// renaming fails. The rows go to a .tmp file beside the target first, so a failed write leaves an
// existing manifest as it was.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: krvhost_manifest OUTPUT\n");
        return 2;
    }
    const std::string temporary = std::string(argv[1]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << krvhost::kManifestHeader << '\n';
        for (const FilterTableEntry& entry : GetFilterTable()) {
            krvhost::ManifestRow row;
            row.mId = entry.id;
            row.mCategory = entry.category;
            row.mTwin = entry.obsoleteTwinOf;
            row.mStandardTable = entry.withStandardTable;
            row.mDynamicQuery = entry.dynamicQuery;
            row.mName = entry.displayName;
            out << krvhost::FormatManifestRow(row) << '\n';
        }
        // Stream errors stick, so this one test after the flush also catches a failed open or an
        // earlier failed write. The block then closes the file before it is renamed.
        if (!out.flush()) {
            std::fprintf(stderr, "krvhost_manifest: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[1]) != 0) {
        std::perror("krvhost_manifest: rename");
        return 1;
    }
    return 0;
}
