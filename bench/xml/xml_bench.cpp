// Measures how fast the framework's XML parser reads a large registry document: the bare parse
// with DTD validation, and the full load into a registry folder, each in MB/s, beside expat
// (streaming, in blocks) and pugixml (a whole-file tree) run in this process on the same file,
// with the ratio of each peer's time to the parser's. The document is generated here in the
// registry format (folders of every item kind, text values with character references, binary
// data), so nothing large is committed. "parse-only" as the second argument runs the validating
// parse alone, for measuring its peak memory from outside (/usr/bin/time -v).

#include "KVLOW_WIN_Core.h"
#include "KVXML_Parser.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Exception.h"

#include <expat.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>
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

double TimeParser(const std::string &path) {
    const auto start = std::chrono::steady_clock::now();
    KVXML_Parser parser(KV_FileName(path.c_str()), KV_String(), 1);
    parser.SetDTD(KVXREG_GetRegistryDTD());
    parser.Parse();
    return Seconds(start);
}

// A failed run (negative) sorts first and so shows in the median only when most runs failed.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// expat over the file read in 1 MiB blocks, counting the elements so that the callbacks run.
double TimeExpat(const std::string &path) {
    const auto start = std::chrono::steady_clock::now();
    XML_Parser parser = XML_ParserCreate(nullptr);
    int64_t elements = 0;
    XML_SetUserData(parser, &elements);
    XML_SetElementHandler(
        parser, [](void *data, const XML_Char *, const XML_Char **) { ++*static_cast<int64_t *>(data); },
        nullptr);
    std::FILE *f = std::fopen(path.c_str(), "rb");
    bool ok = f != nullptr;
    for (bool done = false; ok && !done;) {
        void *buffer = XML_GetBuffer(parser, 1 << 20);
        const size_t n = std::fread(buffer, 1, 1 << 20, f);
        done = n == 0;
        ok = XML_ParseBuffer(parser, static_cast<int>(n), done) == XML_STATUS_OK;
    }
    if (f)
        std::fclose(f);
    XML_ParserFree(parser);
    const double s = Seconds(start);
    return ok && elements > 0 ? s : -1;
}

double TimePugixml(const std::string &path) {
    const auto start = std::chrono::steady_clock::now();
    pugi::xml_document document;
    const bool ok = document.load_file(path.c_str());
    return ok ? Seconds(start) : -1;
}

void ReportPeer(const char *what, double megabytes, double seconds, double parserSeconds) {
    if (seconds < 0) {
        std::printf("%-44s failed\n", what);
        return;
    }
    std::printf("%-44s %8.2f s %9.1f MB/s   parser time / peer time %.2f\n", what, seconds,
                megabytes / seconds, parserSeconds / seconds);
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
    const bool parseOnly = argc > 2 && std::string(argv[2]) == "parse-only";
    int rc = 0;
    try {
        if (parseOnly) {
            Report("KVXML_Parser (validating, no callbacks)", mb, TimeParser(path));
        } else {
            // The parser and its peers alternate, and each figure is the median of its runs, so
            // that a busy moment of the machine does not decide a ratio.
            std::vector<double> parser, expat, pugixml;
            for (int r = 0; r < 5; ++r) {
                parser.push_back(TimeParser(path));
                expat.push_back(TimeExpat(path));
                pugixml.push_back(TimePugixml(path));
            }
            const double p = Median(parser);
            Report("KVXML_Parser (validating, no callbacks)", mb, p);
            ReportPeer("expat (in blocks, element callback)", mb, Median(expat), p);
            ReportPeer("pugixml (load_file into a tree)", mb, Median(pugixml), p);
            const auto start = std::chrono::steady_clock::now();
            KV_RegistryFolder folder;
            KVXREG_LoadFolderFromFileInXMLFormat(KV_FileName(path.c_str()), folder, "Bench", BenchUID);
            Report("KVXREG load into a registry folder", mb, Seconds(start));
        }
    } catch (const KV_Exception &e) {
        std::printf("failed: %s\n", e.GetDescription().GetCharPtr());
        rc = 1;
    }
    std::filesystem::remove(path);
    return rc;
}
