#pragma once
// A folder of a test's own under the temporary folder: made fresh on construction with a name no
// other process can have (mkdtemp), and removed with everything in it on destruction, so that a
// test run leaves nothing behind. A helper that hands out one folder for the whole test program
// keeps it in a function-local static, removed when the program ends.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class DravikTemporaryFolder {
public:
    explicit DravikTemporaryFolder(const std::string &prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        Root = pattern;
    }
    ~DravikTemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Root, ignored);
    }
    DravikTemporaryFolder(const DravikTemporaryFolder &) = delete;
    DravikTemporaryFolder &operator=(const DravikTemporaryFolder &) = delete;

    const std::filesystem::path &Path() const { return Root; }
    std::filesystem::path operator/(const std::filesystem::path &name) const { return Root / name; }

    // Empties the folder, keeping the folder itself.
    void Clear() const {
        for (const auto &entry : std::filesystem::directory_iterator(Root))
            std::filesystem::remove_all(entry.path());
    }

private:
    std::filesystem::path Root;
};
