// Stands in for the self-extractor builder: "<archive> @<response file>" writes the installer
// beside the archive under the archive's base name with the extension "exe". The installer is the
// archive itself (a self-extractor is an archive behind a stub, so unzip lists both alike), and the
// response file's lines go to the call record, each after "response: ".

#include "FakeToolRecord.h"

#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char **argv) {
    RecordCall("installer-builder", argc, argv);
    if (argc != 3 || argv[2][0] != '@')
        return 2;
    const std::string archive = argv[1];
    std::ifstream response(argv[2] + 1);
    std::ifstream zip(archive, std::ios::binary);
    if (!response || !zip)
        return 3;
    for (std::string line; std::getline(response, line);)
        RecordLine("response: " + line);
    const size_t dot = archive.rfind('.');
    std::ofstream out(archive.substr(0, dot) + ".exe", std::ios::binary);
    out << zip.rdbuf();
    return out ? 0 : 4;
}
