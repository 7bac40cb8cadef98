// A double of the release's unpacking tool: records its argument vector and current folder (see
// FakeToolRecord.h), then unpacks the test archive named by its last argument into the current
// folder. A test archive is text, one file a line: the relative path, a tab, the file's content.
// An archive that cannot be read ends with exit code 2, one holding the line "FAIL" with 3.

#include "../../../lib/KVF/tests/fakes/FakeToolRecord.h"

#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char **argv) {
    RecordCall("unpack", argc, argv);
    if (argc < 2)
        return 2;
    std::ifstream archive(argv[argc - 1]);
    if (!archive)
        return 2;
    for (std::string line; std::getline(archive, line);) {
        if (line == "FAIL")
            return 3;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::filesystem::path file = line.substr(0, tab);
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << line.substr(tab + 1);
    }
    return 0;
}
