// The case file on a generated case of 20,000 chunks: saving and loading it in the binary and the
// XML form, beside zlib alone compressing and inflating the same registry stream in-process (the
// binary form's floor) and `xmllint --noout --stream` reading the XML file (a reader of the same
// document that builds nothing).

#include "DravikTestSupport.h"
#include "Dravik_Case_IO.h"
#include "Dravik_ChunkType.h"
#include "Dravik_RequiredChunks.h"

#include "KVZIP_ZLib.h"
#include "KV_StringStream.h"

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
// Measures saving and loading one generated case and relates each time to a peer doing the bare
// minimum on the same bytes. SharedCase builds the case once, SavedFile writes it once for each
// format, and RegistryStream unpacks the binary file to feed the zlib peers. The save and load
// benchmarks take a single peer run before their loop, add up their own seconds, and hand both to
// SetCounters. Because the case and the files are shared by the whole process, no benchmark may
// alter them. The files are removed when the process ends.
constexpr int64_t NumChunks = 20000;

// Chunks spread over every user type of many instances, with names, long names and notes.
std::unique_ptr<Dravik_Case> GeneratedCase(int64_t n) {
    auto aCase = std::make_unique<Dravik_Case>();
    std::vector<const Dravik_ChunkType *> types;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes_User_MultipleInstance(); it.IsValid(); it.Increment())
        types.push_back(it.Value());
    for (int64_t i = 0; i < n; ++i) {
        // Goes round the types in turn. The modulo needs at least one registered type.
        Dravik_Chunk *chunk = aCase->AddChunk(types[size_t(i) % types.size()]->GetId(), KV_UID());
        chunk->SetInstanceName(("C" + std::to_string(i)).c_str());
        chunk->SetLongName(("Object number " + std::to_string(i) + " of the generated case").c_str());
        chunk->SetNotes("A note of a few words\nand a second line.");
    }
    // Runs after the loop, so chunks it adds come on top of n; the chunks/s counter does not
    // include them.
    Dravik_InsureRequiredChunksPresent(*aCase);
    return aCase;
}

Dravik_Case &SharedCase() {
    // Built on the first call, which therefore has to happen outside timed code.
    static std::unique_ptr<Dravik_Case> aCase = GeneratedCase(NumChunks);
    return *aCase;
}

std::string FileName(Dravik_CaseFileFormatType format) {
    const std::string name = format == Dravik_CaseFileFormat_Binary ? "bench.dravik" : "bench.xml";
    // The process id keeps two runs at the same time apart. The name depends on nothing else but
    // the format, so RemoveSavedFiles can form it again.
    return (std::filesystem::temp_directory_path() /
            ("dravik_case_file_bench_" + std::to_string(getpid()) + name))
        .string();
}

// The case written once in the form, for the readers.
const std::string &SavedFile(Dravik_CaseFileFormatType format) {
    static std::string names[2];
    // The format serves as the index, so its values must be 0 and 1.
    std::string &name = names[format];
    if (name.empty()) {
        name = FileName(format);
        Dravik_SaveCase(KV_FileName(name.c_str()), SharedCase(), format);
    }
    return name;
}

// The registry stream of the case folder, as the binary form holds it compressed.
std::string RegistryStream() {
    const KV_String file = KV_LoadFileIntoString(SavedFile(Dravik_CaseFileFormat_Binary).c_str());
    const int32_t header = Dravik_GetBinaryFileFormatHeaderText().GetLength();
    // The compressed data starts right after the header text, so the header's length is the offset
    // to inflate from.
    const KV_String stream = ZLib_Inflate(file.Remainder(header));
    // Copied by length, since a binary stream may contain zero bytes.
    return std::string(stream.GetCharPtr(), size_t(stream.GetLength()));
}

std::vector<Bytef> Compressed(const std::string &stream, uLongf &length) {
    // compressBound gives the worst case. The vector is not cut down afterwards, so callers must
    // go by length, not by size().
    std::vector<Bytef> out(compressBound(uLong(stream.size())));
    length = uLongf(out.size());
    compress2(out.data(), &length, reinterpret_cast<const Bytef *>(stream.data()), uLong(stream.size()), 6);
    return out;
}

double Seconds(const std::function<void()> &work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One run of the peer of an operation on the case file: zlib alone on the registry stream for
// the binary form, xmllint's streaming reader for reading the XML form; 0 where there is none.
double PeerSeconds(bool saving, Dravik_CaseFileFormatType format) {
    if (format == Dravik_CaseFileFormat_XML) {
        if (saving)
            return 0;
        const std::string &name = SavedFile(format);
        // The time includes starting the xmllint process.
        return Seconds([&] { RunProgram("/usr/bin/xmllint", {"--noout", "--stream", name}); });
    }
    const std::string stream = RegistryStream();
    uLongf length = 0;
    if (saving)
        return Seconds([&] { Compressed(stream, length); });
    const std::vector<Bytef> packed = Compressed(stream, length);
    std::vector<Bytef> out(stream.size());
    return Seconds([&] {
        // uncompress reads n as the room available and overwrites it with the size produced.
        uLongf n = uLongf(out.size());
        uncompress(out.data(), &n, packed.data(), length);
    });
}

void SetCounters(benchmark::State &state, const std::string &file, double seconds, double peerSeconds) {
    // For example, 10 iterations in 2 seconds give 20000 * 10 / 2 = 100,000 chunks/s.
    state.counters["chunks/s"] = benchmark::Counter(double(NumChunks) * double(state.iterations()) / seconds);
    state.counters["file_bytes"] = double(std::filesystem::file_size(file));
    // Mean time of one iteration over the peer's one run: 0.2 s against 0.05 s gives 4. A peer
    // time of 0 means there is no peer, and the counter is left out.
    if (peerSeconds > 0)
        state.counters["x_peer"] = seconds / double(state.iterations()) / peerSeconds;
}

void BM_SaveCase(benchmark::State &state) {
    const auto format = static_cast<Dravik_CaseFileFormatType>(state.range(0));
    Dravik_Case &aCase = SharedCase();
    // A name of its own, so the timed saves do not overwrite the file that SavedFile keeps for the
    // readers.
    const std::string name = FileName(format) + ".out";
    const double peer = PeerSeconds(true, format);
    double seconds = 0;
    for (auto _ : state)
        seconds += Seconds([&] { Dravik_SaveCase(KV_FileName(name.c_str()), aCase, format); });
    // Must come before the removal, because SetCounters reads the size of the file.
    SetCounters(state, name, seconds, peer);
    std::filesystem::remove(name);
}

void BM_LoadCase(benchmark::State &state) {
    const auto format = static_cast<Dravik_CaseFileFormatType>(state.range(0));
    const std::string &name = SavedFile(format);
    const double peer = PeerSeconds(false, format);
    double seconds = 0;
    for (auto _ : state) {
        seconds += Seconds([&] {
            // Made and destroyed inside the timed work, so a load includes building and freeing
            // the case.
            Dravik_Case loaded;
            Dravik_LoadCase(KV_FileName(name.c_str()), loaded);
            benchmark::DoNotOptimize(loaded.GetNumChunks());
        });
    }
    SetCounters(state, name, seconds, peer);
}

void BM_ZlibPeer_Compress(benchmark::State &state) {
    const std::string stream = RegistryStream();
    std::vector<Bytef> out(compressBound(uLong(stream.size())));
    for (auto _ : state) {
        // Set again on each pass, because compress2 takes it as the room available and leaves the
        // compressed size in it.
        uLongf length = uLongf(out.size());
        compress2(out.data(), &length, reinterpret_cast<const Bytef *>(stream.data()), uLong(stream.size()),
                  6);
        benchmark::DoNotOptimize(length);
    }
    state.counters["stream_bytes"] = double(stream.size());
}

void BM_ZlibPeer_Inflate(benchmark::State &state) {
    const std::string stream = RegistryStream();
    std::vector<Bytef> packed(compressBound(uLong(stream.size())));
    uLongf packedLength = uLongf(packed.size());
    compress2(packed.data(), &packedLength, reinterpret_cast<const Bytef *>(stream.data()),
              uLong(stream.size()), 6);
    // The size of the original stream is known here, so the output buffer fits it exactly.
    std::vector<Bytef> out(stream.size());
    for (auto _ : state) {
        uLongf length = uLongf(out.size());
        uncompress(out.data(), &length, packed.data(), packedLength);
        benchmark::DoNotOptimize(length);
    }
}

void BM_XmllintStreamPeer(benchmark::State &state) {
    const std::string &name = SavedFile(Dravik_CaseFileFormat_XML);
    // A trial run before the loop, so that a machine without xmllint reports a skipped benchmark
    // and not the time of failed starts.
    if (RunProgram("/usr/bin/xmllint", {"--version"}).ExitCode != 0) {
        state.SkipWithError("xmllint is not installed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(RunProgram("/usr/bin/xmllint", {"--noout", "--stream", name}).ExitCode);
    state.counters["file_bytes"] = double(std::filesystem::file_size(name));
}

void RemoveSavedFiles() {
    for (Dravik_CaseFileFormatType format : {Dravik_CaseFileFormat_Binary, Dravik_CaseFileFormat_XML})
        std::filesystem::remove(FileName(format));
}

struct RemoveAtExit {
    // Runs after main, when the static object is destroyed. A file that was never written does no
    // harm, as std::filesystem::remove just returns false for it.
    ~RemoveAtExit() { RemoveSavedFiles(); }
} const Cleanup;
} // namespace

// The argument is cast to the file format. Real time is used since CPU time would leave out
// waiting for the disk and, for xmllint, the work of the child process.
BENCHMARK(BM_SaveCase)->ArgName("xml")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCase)->ArgName("xml")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibPeer_Compress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibPeer_Inflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmllintStreamPeer)->UseRealTime()->Unit(benchmark::kMillisecond);
