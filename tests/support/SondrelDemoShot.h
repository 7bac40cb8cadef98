#pragma once
// Screenshots a test leaves for a person to look at lie in the build's demo folder, never in the
// folder the test was started from.

#include <filesystem>
#include <string>

namespace sondrel_test {

// The path of the demo picture of that name; the folder is made when missing.
inline std::string DemoShot(const std::string &name) {
    const std::filesystem::path folder = std::filesystem::path(SONDREL_BINARY_DIR) / "demo";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

} // namespace sondrel_test
