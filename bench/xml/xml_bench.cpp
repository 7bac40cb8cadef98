// Measures how fast the framework's XML parser reads a large registry document: the bare parse
// with DTD validation, and the full load into a registry folder, each in MB/s, beside xmllint's
// streaming parser and python3's expat on the same file when those are installed. The document
// is generated here in the registry format (folders of every item kind, text values with
// character references, binary data), so nothing large is committed.

#include "KVLOW_WIN_Core.h"
#include "KVXML_Parser.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Exception.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <w32_kernel.h>

namespace {

const KV_UID BenchUID(0x0b0e0c0a, 0x11223344, 0x55667788, 0x99aabbcc);

void Generate(const std::string &path, int64_t targetBytes) {
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<registry type='Bench' type_id='"
        << std::string(BenchUID.GetTextRepresentation().GetCharPtr()) << "'>\n";
    int64_t written = 0;
    char line[256];
    for (int64_t f = 0; written < targetBytes; ++f) {
        std::string block;
        std::snprintf(line, sizeof line, "    <folder name='Case%07lld'>\n", static_cast<long long>(f));
        block += line;
        for (int i = 0; i < 20; ++i) {
            std::snprintf(line, sizeof line, "        <float name='Level%02d' value='%.17g'/>\n", i,
                          f * 0.001 + i / 7.0);
            block += line;
            std::snprintf(line, sizeof line, "        <int name='Count%02d' value='%lld'/>\n", i,
                          static_cast<long long>(f * 31 + i));
            block += line;
            std::snprintf(line, sizeof line,
                          "        <text name='Name%02d' value='Runway %d &#60;north&#62; &#38; apron'/>\n",
                          i, i);
            block += line;
        }
        block += "        <sequence name='Points'>\n";
        for (int i = 0; i < 8; ++i) {
            std::snprintf(line, sizeof line, "            <uint value='%x'/>\n",
                          static_cast<unsigned>(f * 13 + i));
            block += line;
        }
        block +=
            "        </sequence>\n        <bool name='Enabled' value='true'/>\n        <data name='Blob'>\n"
            "            000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
            "        </data>\n    </folder>\n";
        out << block;
        written += static_cast<int64_t>(block.size());
    }
    out << "</registry>\n";
}

double Seconds(const std::chrono::steady_clock::time_point &start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(const char *what, double megabytes, double seconds) {
    std::printf("%-44s %8.2f s %9.1f MB/s\n", what, seconds, megabytes / seconds);
}

void TimeOutside(const char *what, const std::string &check, const std::string &command, double megabytes) {
    if (std::system((check + " >/dev/null 2>&1").c_str()) != 0) {
        std::printf("%-44s skipped (not installed)\n", what);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const int rc = std::system(command.c_str());
    const double s = Seconds(start);
    if (rc != 0)
        std::printf("%-44s failed (exit %d)\n", what, rc);
    else
        Report(what, megabytes, s);
}

} // namespace

int main(int argc, char **argv) {
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    const int64_t megabytes = argc > 1 ? std::atoll(argv[1]) : 100;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("xml_bench_" + std::to_string(getpid()) + ".xml"))
            .string();
    Generate(path, megabytes << 20);
    const double mb = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    std::printf("Registry document of %.1f MB: %s\n", mb, path.c_str());
    int rc = 0;
    try {
        {
            const auto start = std::chrono::steady_clock::now();
            KVXML_Parser parser(KV_FileName(path.c_str()), KV_String(), 1);
            parser.SetDTD(KVXREG_GetRegistryDTD());
            parser.Parse();
            Report("KVXML_Parser (validating, no callbacks)", mb, Seconds(start));
        }
        {
            const auto start = std::chrono::steady_clock::now();
            KV_RegistryFolder folder;
            KVXREG_LoadFolderFromFileInXMLFormat(KV_FileName(path.c_str()), folder, "Bench", BenchUID);
            Report("KVXREG load into a registry folder", mb, Seconds(start));
        }
    } catch (const KV_Exception &e) {
        std::printf("failed: %s\n", e.GetDescription().GetCharPtr());
        rc = 1;
    }
    TimeOutside("xmllint --noout --stream", "xmllint --version", "xmllint --noout --stream " + path, mb);
    TimeOutside("python3 expat (ParseFile)", "python3 -c 'import xml.parsers.expat'",
                "python3 -c \"import sys, xml.parsers.expat as e; p = e.ParserCreate(); "
                "p.ParseFile(open(sys.argv[1], 'rb'))\" " +
                    path,
                mb);
    std::filesystem::remove(path);
    return rc;
}
