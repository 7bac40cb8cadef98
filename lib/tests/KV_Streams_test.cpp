/*
 * Runs sinks and sources over strings, raw memory, program resources and files through one
 * interface, and checks the bytes, the positions and the exact error texts. Stream objects are
 * handles: copies share one underlying stream with its position, and a file stays open until the
 * last copy is gone. File tests work in a temporary folder and read results back with the standard
 * library, so a fault in the sources cannot hide one in the sinks. Some tests change process-wide
 * settings, such as the failure report method or the file size limit, and must put them back
 * before they check their results.
 */
#include "KV_FileStreamSink.h"
#include "KV_FileStreamSource.h"
#include "KV_RawMemorySource.h"
#include "KV_ResourceStreamSource.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStream.h"
#include "KV_StringStreamSource.h"

#include "KVLOW_WIN_Core.h"
#include "KVTestSupport.h"
#include "KV_Exception.h"
#include "KV_Iterator.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <vector>
#include <w32_kernel.h>
#include <w32si_fileflush.h>
#include <w32si_resources.h>

namespace {

// Every byte value, a run of zero bytes and line ends: what a binary file format puts in a file.
KV_String SampleBytes(int32_t n) {
    KV_String s(n);
    for (int32_t i = 0; i < n; ++i) {
        // 7 is odd, so 256 neighbouring indexes inside one block give every byte value once.
        // Adding i / 256 shifts the pattern from block to block: index 0 gives 0, index 256 gives
        // (1792 + 1) & 0xFF = 1. A read that is off by a whole block therefore shows up.
        const char c = static_cast<char>((i * 7 + i / 256) & 0xFF);
        s.Append(&c, 1);
    }
    return s;
}

std::string FileBytes(const std::string &path) {
    std::ifstream in(sondrel_test::SystemPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The handle is passed by value but shares its position with the caller's, so the caller's source
// has been read to its end afterwards. Reading starts at the current position, not at the start.
std::string ReadAll(KV_SeekableStreamSource source) {
    return Str(KV_LoadStreamIntoString(source));
}

} // namespace

TEST(KV_StreamSink, NullSinksDiscardAndAreNotShared) {
    KV_StreamSink a;
    KV_StreamSink b;
    a.Put("abc", 3);
    a.Flush();
    EXPECT_NE(a.GetReference(), b.GetReference());
    EXPECT_FALSE(KV_IsaSeekableStreamSink(a));
    // The upcast turns a plain handle into a seekable one and throws when the stream behind it
    // cannot seek, so code that is unsure asks KV_IsaSeekableStreamSink first.
    EXPECT_THROW(KV_StreamUpcast(a), KV_Exception);
    KV_SeekableStreamSink seekable;
    // A default seekable sink can be built but has no position to report. The default seekable
    // source differs: it answers 0 for both position and length.
    EXPECT_THROW(seekable.GetPosition(), KV_Exception);
}

TEST(KV_StreamSink, StringSinkAppendsToItsTarget) {
    KV_String target;
    KV_SeekableStreamSink sink = KV_CreateStringStreamSink(target);
    sink.Put("ab", 2);
    // The count decides what is written, not a terminating zero, so the zero byte inside the
    // literal reaches the target and the length becomes 2 + 3 = 5.
    sink.Put("c\0d", 3);
    EXPECT_EQ(target, KV_String("abc\0d", 5));
    EXPECT_EQ(sink.GetPosition(), 5);
    EXPECT_EQ(sink.GetLength(), 5);
    EXPECT_FALSE(sink.IsDataAvailable());
    EXPECT_TRUE(KV_IsaSeekableStreamSink(sink));
    // The string sink has the seekable type and reports a position, but it can only append, so
    // moving the position throws even for a valid offset.
    EXPECT_THROW(sink.SetPosition(0, KV_SeekableStreamSink::PositionReferencePoint_Start), KV_Exception);
}

TEST(KV_FileStreams, EveryKindWritesAndReadsTheSameBytes) {
    TemporaryFolder folder;
    const KV_String bytes = SampleBytes(70000);
    const KV_String name(folder.ProgramPath("data.bin").c_str());
    KV_SaveStringAsFile(bytes, name);
    EXPECT_EQ(FileBytes(folder.ProgramPath("data.bin")), Str(bytes));
    // The second argument chooses how the file is read. The bytes must be the same for 0, 1 and 2,
    // but not what GetRawSourceData gives, as checked below.
    EXPECT_EQ(ReadAll(KV_CreateFileStreamSource(name, 0)), Str(bytes));
    EXPECT_EQ(ReadAll(KV_CreateFileStreamSource(name, 2)), Str(bytes));
    EXPECT_EQ(ReadAll(KV_CreateFileStreamSource(name, 1)), Str(bytes));
    EXPECT_EQ(ReadAll(KV_CreateStringStreamSource(bytes)), Str(bytes));
    EXPECT_EQ(ReadAll(KV_CreateRawMemoryStreamSource(bytes.GetCharPtr(), bytes.GetLength())), Str(bytes));
    EXPECT_EQ(Str(KV_LoadFileIntoString(name)), Str(bytes));

    KV_SeekableStreamSource mapped = KV_CreateFileStreamSource(name, 0);
    // With option 0 the whole content can be reached through one pointer. With option 2 that
    // pointer is null, so a caller has to be ready to fall back to Get.
    ASSERT_NE(mapped.GetRawSourceData(), nullptr);
    EXPECT_EQ(std::memcmp(mapped.GetRawSourceData(), bytes.GetCharPtr(), bytes.GetLength()), 0);
    EXPECT_EQ(KV_CreateFileStreamSource(name, 2).GetRawSourceData(), nullptr);
}

TEST(KV_FileStreams, SinkOptionsAndPositions) {
    TemporaryFolder folder;
    const KV_String name(folder.ProgramPath("log.txt").c_str());
    // Appending creates the file when it does not exist yet; the second call adds to its end.
    KV_AppendStringToFile("first", name);
    KV_AppendStringToFile("+second", name);
    EXPECT_EQ(FileBytes(folder.ProgramPath("log.txt")), "first+second");
    {
        // Opening with option 0 empties an existing file: the 12 bytes appended above are gone
        // before anything is written. The inner block ends the sink's life, and so closes the
        // file, before its bytes are read back.
        KV_SeekableStreamSink sink = KV_CreateFileStreamSink(name, 0);
        EXPECT_EQ(sink.GetLength(), 0);
        sink.Put("0123456789", 10);
        // Writing after a move back replaces bytes in place and does not cut the file: "ab" covers
        // "01", the position becomes 2 and the length stays 10. Data counts as available because
        // the position is before the end.
        sink.SetPosition(0, KV_SeekableStreamSink::PositionReferencePoint_Start);
        EXPECT_TRUE(sink.IsDataAvailable());
        sink.Put("ab", 2);
        EXPECT_EQ(sink.GetPosition(), 2);
        EXPECT_EQ(sink.GetLength(), 10);
        sink.Flush();
    }
    EXPECT_EQ(FileBytes(folder.ProgramPath("log.txt")), "ab23456789");
    KV_SaveStringAsFile(KV_String(), name);
    EXPECT_EQ(FileBytes(folder.ProgramPath("log.txt")), "");
    {
        KV_TextOutputFileStream out(name, 4);
        out << "x=" << 5 << nl;
    }
    EXPECT_EQ(FileBytes(folder.ProgramPath("log.txt")), "x=5\n");
}

TEST(KV_FileStreams, ASinkHoldsItsFileUntilTheLastCopyGoes) {
    TemporaryFolder folder;
    const KV_String name(folder.ProgramPath("held.txt").c_str());
    // Held by pointer so that the first handle can be destroyed while its copy lives on.
    KV_SeekableStreamSink *first = new KV_SeekableStreamSink(KV_CreateFileStreamSink(name, 0));
    KV_SeekableStreamSink copy = *first;
    delete first;
    copy.Put("still open", 10);
    // A second open for output is refused while a handle to the first remains, here the copy.
    EXPECT_EQ(DescribeFailure([&] { KV_CreateFileStreamSink(name, 0); }),
              "Error occurred while opening file|The file \"" + folder.ProgramPath("held.txt") +
                  "\" could not be opened for output.  The file is being used by another process, so it "
                  "cannot be accessed.");
    // Assigning an empty sink drops the last reference, which closes the file. The bytes have to
    // be read before the next open, because option 0 empties the file again.
    copy = KV_SeekableStreamSink();
    EXPECT_EQ(FileBytes(folder.ProgramPath("held.txt")), "still open");
    EXPECT_NO_THROW(KV_CreateFileStreamSink(name, 0));
}

TEST(KV_FileStreams, QuotedNamesOpenTheUnquotedFile) {
    TemporaryFolder folder;
    const std::string plain = folder.ProgramPath("quoted.txt");
    // The quotes are taken as wrapping, not as part of the name, both when writing and when
    // reading.
    KV_SaveStringAsFile("q", ("\"" + plain + "\"").c_str());
    EXPECT_EQ(FileBytes(plain), "q");
    EXPECT_EQ(ReadAll(KV_CreateFileStreamSource(("\"" + plain + "\"").c_str(), 0)), "q");
}

TEST(KV_FileStreams, OpenAndReadErrors) {
    TemporaryFolder folder;
    const std::string missing = folder.ProgramPath("missing.txt");
    // DescribeFailure gives back the heading and the message of the failure, with a bar between
    // them.
    const std::string text = DescribeFailure([&] { KV_CreateFileStreamSource(missing.c_str(), 0); });
    EXPECT_EQ(
        text,
        "Function CreateFile Failed|The file could not be found.\n\nThis error occurred while attempting "
        "to open file \"" +
            missing + "\" for reading.");
    const KV_String empty(folder.ProgramPath("empty.txt").c_str());
    KV_SaveStringAsFile(KV_String(), empty);
    KV_SeekableStreamSource source = KV_CreateFileStreamSource(empty, 0);
    EXPECT_FALSE(source.IsDataAvailable());
    // An empty file still yields a non-null pointer, so null means that there is no direct access,
    // not that there is no data.
    EXPECT_NE(source.GetRawSourceData(), nullptr);
    char c;
    EXPECT_EQ(DescribeFailure([&] { source.Get(&c, 1); }),
              "Error occurred while reading file|An attempt was made to read past the end of file \"" +
                  folder.ProgramPath("empty.txt") + "\".");
    KV_SeekableStreamSource plain = KV_CreateFileStreamSource(empty, 2);
    // The same read on the same empty file gives a different heading and message with option 2;
    // code that compares these texts depends on how the source was opened.
    EXPECT_EQ(DescribeFailure([&] { plain.Get(&c, 1); }),
              "Error occurred while reading from file|An error occurred while reading from the file \"" +
                  folder.ProgramPath("empty.txt") + "\".");
}

TEST(KV_FileStreams, FilesAboveTheMappingLimitAreReadPlainly) {
    TemporaryFolder folder;
    const std::string atLimit = folder.ProgramPath("limit.bin");
    const std::string aboveLimit = folder.ProgramPath("above.bin");
    for (const auto &[path, size] : {std::pair{atLimit, KV_MaximumMemoryMappedFileSize},
                                     std::pair{aboveLimit, KV_MaximumMemoryMappedFileSize + 1}}) {
        std::ofstream out(sondrel_test::SystemPath(path), std::ios::binary);
        // Seeking to size - 1 and writing one byte gives a file of exactly the wanted size without
        // producing the content before it.
        out.seekp(size - 1);
        out.put('z');
    }
    KV_SeekableStreamSource mapped = KV_CreateFileStreamSource(atLimit.c_str(), 0);
    // The limit itself is included: a file of exactly this size is mapped, and one byte more makes
    // option 0 fall back to plain reading, with a null raw pointer.
    EXPECT_NE(mapped.GetRawSourceData(), nullptr);
    EXPECT_EQ(mapped.GetLength(), KV_MaximumMemoryMappedFileSize);
    KV_SeekableStreamSource plain = KV_CreateFileStreamSource(aboveLimit.c_str(), 0);
    EXPECT_EQ(plain.GetRawSourceData(), nullptr);
    // Offsets from the end are negative: -1 stands on the last byte, the 'z', and reading it moves
    // the position to the full length.
    plain.SetPosition(-1, KV_SeekableStreamSource::PositionReferencePoint_End);
    char last = 0;
    plain.Get(&last, 1);
    EXPECT_EQ(last, 'z');
    EXPECT_EQ(plain.GetPosition(), KV_MaximumMemoryMappedFileSize + 1);
}

// The resident file pages of this process, from the system's account of it.
int64_t ResidentFileKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The line looks like "RssFile:   1234 kB". The label is 8 characters long, and stoll skips
    // the blanks before the number and stops at the unit. Without such a line the result is -1,
    // which the caller's ASSERT_GE turns into a failure.
    while (std::getline(status, line))
        if (line.rfind("RssFile:", 0) == 0)
            return std::stoll(line.substr(8));
    return -1;
}

// A mapped file read from start to end in small pieces, as a grid's values are, is not held in the
// process's memory whole: the pages read are handed back as the reading passes them. Every byte
// still reads right, and so does a read again from the start, after the pages went back.
TEST(KV_FileStreams, AMappedFileReadThroughIsNotHeldResidentWhole) {
    TemporaryFolder folder;
    const std::string path = folder.ProgramPath("large.bin");
    // 16000 * 2000 is 32,000,000 bytes, or 31,250 KiB. 16000 is not a multiple of 4096, so with
    // pages of that size pieces begin and end inside a page, and a page handed back too early
    // would be needed again by the next piece.
    constexpr int32_t Chunk = 16000, Chunks = 2000; // 32 MB
    const KV_String chunk = SampleBytes(Chunk);
    {
        std::ofstream out(sondrel_test::SystemPath(path), std::ios::binary);
        for (int32_t k = 0; k < Chunks; ++k)
            out.write(chunk.GetCharPtr(), Chunk);
    }
    KV_SeekableStreamSource mapped = KV_CreateFileStreamSource(path.c_str(), 0);
    ASSERT_NE(mapped.GetRawSourceData(), nullptr);
    // Taken after the mapping is made, so that file pages already resident, such as those of
    // program code, are subtracted from the readings.
    const int64_t before = ResidentFileKiB();
    ASSERT_GE(before, 0);
    int64_t largest = 0;
    std::vector<char> piece(Chunk);
    // Mismatches are counted and checked once after the loop, so a broken read gives one failure
    // and not up to 2000.
    int32_t wrong = 0;
    for (int32_t k = 0; k < Chunks; ++k) {
        mapped.Get(piece.data(), Chunk);
        wrong += std::memcmp(piece.data(), chunk.GetCharPtr(), Chunk) != 0;
        // Measured after each piece to catch the peak; a single reading at the end would miss
        // pages that were held for a while and then released.
        largest = std::max(largest, ResidentFileKiB() - before);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_LT(largest, 12 * 1024) << "KiB of the 31,250 KiB file resident at once";
    mapped.SetPosition(0, KV_SeekableStreamSource::PositionReferencePoint_Start);
    mapped.Get(piece.data(), Chunk);
    EXPECT_EQ(std::memcmp(piece.data(), chunk.GetCharPtr(), Chunk), 0);
    // The raw pointer must stay valid for pages already handed back. This looks at the sixth
    // chunk, from byte 80,000, without going through Get.
    EXPECT_EQ(std::memcmp(static_cast<const char *>(mapped.GetRawSourceData()) + 5 * Chunk,
                          chunk.GetCharPtr(), Chunk),
              0);
}

TEST(KV_StreamSource, SharedHandlesShareThePosition) {
    KV_SeekableStreamSource a = KV_CreateStringStreamSource("abcdef");
    KV_SeekableStreamSource b = a;
    char two[2];
    a.Get(two, 2);
    // The second handle goes on where the first stopped: a took "ab", so b gets "cd".
    b.Get(two, 2);
    EXPECT_EQ(std::string(two, 2), "cd");
    a.SetPosition(0, KV_SeekableStreamSource::PositionReferencePoint_End);
    EXPECT_EQ(b.GetPosition(), 6);
    EXPECT_FALSE(b.IsDataAvailable());
    EXPECT_THROW(a.SetPosition(-1, KV_SeekableStreamSource::PositionReferencePoint_Start), KV_Exception);
    EXPECT_THROW(a.Get(two, 1), KV_Exception);
    a.SetPosition(1, KV_SeekableStreamSource::PositionReferencePoint_Start);
    // Advance counts from the current position: 1 + 2 = 3, which is the 'd'.
    a.Advance(2);
    a.Get(two, 1);
    EXPECT_EQ(two[0], 'd');
}

TEST(KV_StreamSource, DefaultsAndCopiesOfTheText) {
    KV_StreamSource none;
    EXPECT_FALSE(none.IsDataAvailable());
    char c;
    EXPECT_THROW(none.Get(&c, 1), KV_Exception);
    EXPECT_FALSE(KV_IsaSeekableStreamSource(none));
    KV_SeekableStreamSource empty;
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_EQ(empty.GetPosition(), 0);
    KV_String text("original");
    KV_SeekableStreamSource source = KV_CreateStringStreamSource(text);
    // Changing the string after the source was made must not reach the source, which still reads
    // "original".
    text[0] = 'X';
    EXPECT_EQ(ReadAll(source), "original");
    EXPECT_TRUE(KV_IsaSeekableStreamSource(source));
    KV_StreamSource base = source;
    // The plain handle still refers to the seekable stream, so the upcast works. ReadAll has moved
    // the shared position to the end by now, but the length does not depend on it.
    EXPECT_EQ(KV_StreamUpcast(base).GetLength(), 8);
}

TEST(KV_StreamSource, AReadPastTheEndNeverLeavesTheData) {
    // With this action a failed check is logged and the code runs on, so the test sees what the
    // source does after the check and not an exception.
    ScopedBadAssertAction quiet(KV_BadAssertAction_LogAndContinue);
    const char block[3] = {'a', 'b', 'c'};
    KV_SeekableStreamSource source = KV_CreateRawMemoryStreamSource(block, 3);
    char buffer[8] = {'?', '?', '?', '?', '?', '?', '?', '?'};
    // Asking for 8 bytes out of 3 is not answered with a partial read: the first byte becomes 0,
    // not 'a', and the position does not move. The position 9 asked for below is ignored in the
    // same way.
    source.Get(buffer, 8);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(source.GetPosition(), 0);
    source.SetPosition(9, KV_SeekableStreamSource::PositionReferencePoint_Start);
    EXPECT_EQ(source.GetPosition(), 0);
}

TEST(KV_StringStream, BuildsTextInPlace) {
    KV_StringStream s(0);
    s << 5 << "abc";
    EXPECT_EQ(s, "5abc");
    // Assignment replaces the text, and later output goes on behind the new text, giving "xy"
    // without remains of "5abc".
    s = "x";
    s << "y";
    EXPECT_EQ(s, "xy");
    KV_StringStream copy(s);
    copy << "z";
    EXPECT_EQ(s, "xy");
    EXPECT_EQ(copy, "xyz");
}

namespace {
const unsigned char IconBytes[] = {'I', 'C', 'O'};
const unsigned char TextBytes[] = "abcENDxxENDpad";
// TextBytes is initialised from a literal and so ends in a zero byte that is not part of the
// resource; sizeof - 1 leaves 14 bytes. IconBytes is a plain list without one.
const W32SI_ResourceEntry TestResources[] = {
    {"KVTestIconOnly", "ICON", IconBytes, sizeof IconBytes},
    {"KVTestText", "RCDATA", TextBytes, sizeof TextBytes - 1},
};
} // namespace

TEST(KV_ResourceStreamSource, FindsResourcesByNameAcrossTypes) {
    // The lookups below depend on both the registered table and the instance handle, so these two
    // calls come first.
    W32SI_RegisterResources(TestResources, 2);
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    EXPECT_TRUE(KV_ResourceExists("KVTestIconOnly"));
    EXPECT_FALSE(KV_ResourceExists("KVTestNothing"));
    EXPECT_EQ(KV_LoadResourceIntoString("KVTestText", KV_String()), "abcENDxxENDpad");
    // The text is cut at the last "END", not the first: the one at index 3 stays and the one at
    // index 8 goes, with everything behind it.
    EXPECT_EQ(KV_LoadResourceIntoString("KVTestText", "END"), "abcENDxx");
    EXPECT_EQ(ReadAll(KV_CreateResourceStreamSource("KVTestIconOnly", KV_String())), "ICO");
    const char *data = nullptr;
    int32_t length = 0;
    KV_GetPointerToResource("KVTestText", data, length);
    // The pointer leads to the registered bytes themselves and not to a copy, so the separate
    // length is what bounds a read.
    EXPECT_EQ(static_cast<const void *>(data), static_cast<const void *>(TextBytes));
    EXPECT_EQ(length, 14);
    EXPECT_EQ(DescribeFailure([] { KV_LoadResourceIntoString("KVTestNothing", KV_String()); }),
              "Function FindResource failed.|Error loading resource 'KVTestNothing'.");
}

TEST(KV_FileStreams, LinesOfAFile) {
    TemporaryFolder folder;
    const KV_String name(folder.ProgramPath("lines.txt").c_str());
    KV_SaveStringAsFile("one\r\ntwo\n", name);
    std::vector<std::string> lines;
    for (KV_ReadOnlyIterator<KV_String> it = KV_GetFileLineIterator(name); it.IsValid(); it.Increment())
        lines.push_back(Str(it.Value()));
    // Both kinds of line end are removed. The line feed at the end of the file opens one more,
    // empty line.
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", ""}));
    // The text is 5 + 4 = 9 bytes long, and the loader leaves room for 16 more.
    EXPECT_EQ(KV_LoadFileIntoString(name).GetCapacity(), 9 + 16);
    KV_SeekableStreamSource source = KV_CreateFileStreamSource(name, 0);
    source.Advance(5);
    EXPECT_EQ(Str(KV_LoadStreamIntoString(source)), "two\n");
}

TEST(KV_FileStreams, FailuresThatTheReportOnlyLoggedStillFail) {
    TemporaryFolder folder;
    const std::string missing = folder.ProgramPath("no/such.txt");
    // Now a failing system call is only logged and does not throw, so the stream functions have to
    // notice the failure and raise an error of their own. The setting is global: both failures are
    // collected as strings first, and the throwing method is back before the first expectation.
    KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_LogOnly);
    const std::string sink = DescribeFailure([&] { KV_CreateFileStreamSink(missing.c_str(), 0); });
    const std::string source = DescribeFailure([&] { KV_CreateFileStreamSource(missing.c_str(), 0); });
    KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
    EXPECT_EQ(sink, "Error occurred while opening file|The file \"" + missing +
                        "\" could not be opened for output.  The folder \"" + folder.ProgramPath("no/") +
                        "\" does not exist.");
    EXPECT_EQ(source, "Could not open file|The file \"" + missing + "\" could not be opened for reading.");
}

// A save that the system stops part way (here a limit on the size of the files the process
// writes, as a full disk stops it) names the file asked for, not the temporary file written beside
// it, and the system's reason, as a full disk is named.
TEST(KV_FileStreams, AFailedWriteNamesTheFileAskedForAndTheSystemsReason) {
    TemporaryFolder folder;
    const std::string path = folder.ProgramPath("full.txt");
    KV_SaveStringAsFile("old content", path.c_str());
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // Writing beyond the limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write fails with an error that the sink can report.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous;
    // Only the soft limit is lowered. The hard limit is kept, because a process without privileges
    // could not raise it again afterwards.
    limit.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string saved =
        DescribeFailure([&] { KV_SaveStringAsFile(std::string(5000, 'x').c_str(), path.c_str()); });
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(saved, "Error occurred while writing to file|An error occurred while writing to the file \"" +
                         path + "\".  The file is too large.");
    EXPECT_EQ(FileBytes(path), "old content");
    // The system's error code supplies the last sentence; code 0 leaves it out.
    EXPECT_EQ(KV_DescribeWriteError("a.txt", ERROR_HANDLE_DISK_FULL),
              "An error occurred while writing to the file \"a.txt\".  The disk is full.");
    EXPECT_EQ(KV_DescribeWriteError("a.txt", 0), "An error occurred while writing to the file \"a.txt\".");
}

TEST(KV_FileStreams, AFailedSaveKeepsTheOldFile) {
    TemporaryFolder folder;
    const std::string path = folder.ProgramPath("kept.txt");
    KV_SaveStringAsFile("old content", path.c_str());
    KV_SaveStringAsFile("new", path.c_str());
    EXPECT_EQ(FileBytes(path), "new");
    // A save whose rename fails (here over a folder) removes its temporary file and changes nothing;
    // the reason says the name is a folder, as a missing folder is said.
    std::filesystem::create_directory(folder.Path("dir"));
    EXPECT_EQ(DescribeFailure([&] { KV_SaveStringAsFile("x", folder.ProgramPath("dir").c_str()); }),
              "Error occurred while writing to file|An error occurred while writing to the file \"" +
                  folder.ProgramPath("dir") + "\".  \"" + folder.ProgramPath("dir") +
                  "\" is a folder, not a file.");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("dir")));
    EXPECT_EQ(DescribeFailure([&] { KV_SaveStringAsFile("x", folder.ProgramPath("none/x.txt").c_str()); }),
              "Error occurred while opening file|The file \"" + folder.ProgramPath("none/x.txt") +
                  "\" could not be opened for output.  The folder \"" + folder.ProgramPath("none/") +
                  "\" does not exist.");
    // A leftover temporary file counts 100, so it cannot pass for an expected entry. The two
    // entries are kept.txt and dir; the failed save into "none" must not have created that folder.
    int entries = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder.Path("")))
        entries += entry.path().extension() == ".tmp" ? 100 : 1;
    EXPECT_EQ(entries, 2);
}

// A user's file reaches the disk before it replaces the old one; a temporary file (a lock's
// companion, a program's scratch input) is replaced just as whole but without the flush.
TEST(KV_FileStreams, OnlyAFileThatOutlivesItsWorkIsFlushedBeforeTheRename) {
    struct Case {
        const char *Name;
        uint32_t Options;
        ULONGLONG Flushes;
    } cases[] = {
        {"a user's file", 0, 1},
        {"a temporary file", KV_FileStreamSinkOption_Temporary, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TemporaryFolder folder;
        const std::string path = folder.ProgramPath("file.txt");
        KV_SaveStringAsFile("old", path.c_str(), c.Options);
        // The counter runs for the whole process, so the difference is compared. It is read after
        // the first save, which leaves the replacement as the only save measured.
        const ULONGLONG before = W32SI_GetFileFlushCount();
        KV_SaveStringAsFile(KV_String("new\0text", 8), path.c_str(), c.Options);
        EXPECT_EQ(W32SI_GetFileFlushCount() - before, c.Flushes);
        EXPECT_EQ(FileBytes(path), std::string("new\0text", 8));
        int entries = 0;
        for (const auto &entry : std::filesystem::directory_iterator(folder.Path("")))
            entries += entry.path().extension() == ".tmp" ? 100 : 1;
        EXPECT_EQ(entries, 1);
    }
}
