// A scratch folder for a bench's files under the system's temporary folder, one per process.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace krvhostbench {

inline std::string MakeScratchFolder(const std::string& stem)
{
    const auto path = std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path.string();
}

} // namespace krvhostbench
