/*
 * Tests the zlib wrappers with round trips, with data exchanged with zlib's one-shot functions and
 * with Python, and with damaged, oversized and dictionary streams. Helpers convert between
 * std::string and KV_String and build repeatable sample data. Two tests change process-wide
 * settings, the size limit and the assertion action, and put them back for the tests that follow.
 * The last one carries a registry folder through a deflated stream and reads it back.
 */
#include "KVZIP_ZLib.h"
#include "SondrelTestProcess.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// The length is passed along, as compressed data may hold zero bytes that would end a C string
// early.
KV_String Bytes(const std::string &s) {
    return KV_String(s.data(), static_cast<int32_t>(s.size()));
}
std::string Std(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// Text that compresses somewhat but not trivially, longer than several 2048-byte chunks.
KV_String SampleData(int32_t n) {
    std::string s;
    uint32_t x = 12345;
    for (int32_t i = 0; i < n; ++i) {
        // A fixed seed gives the same data in each run. The first step makes x 3554416254, whose
        // top byte, 211, becomes the first character. Six of seven characters are letters from 'a'
        // to 'p', as x >> 28 lies between 0 and 15.
        x = x * 1103515245u + 12345u;
        s += static_cast<char>((i % 7 == 0) ? (x >> 24) : ('a' + (x >> 28)));
    }
    return Bytes(s);
}

// The process id keeps test runs that go on at the same time from sharing files.
std::string TempPath(const char *name) {
    return sondrel_test::TemporaryFolder() + "/kvzip_" + std::to_string(getpid()) + "_" + name;
}

// Imports zlib rather than just starting Python, as an interpreter can be built without that
// module.
bool Python3Available() {
    return sondrel_test::RunStatus({"python3", "-c", "import zlib"}, sondrel_test::Stream::Discard,
                                   sondrel_test::Stream::Discard) == 0;
}

TEST(KVZIP_ZLib, RoundTripEveryLevelOverSeveralChunks) {
    // 20000 bytes take ten input chunks, the last one partly filled, so the refill between deflate
    // calls is tested at each level.
    const KV_String data = SampleData(20000);
    for (int32_t level = 0; level <= 9; ++level) {
        ZLib_DeflateOptions options;
        options.CompressionLevel = level;
        const KV_String packed = ZLib_Deflate(data, options);
        EXPECT_TRUE(ZLib_Inflate(packed) == data) << "level " << level;
    }
}

TEST(KVZIP_ZLib, EmptyInputIsACompleteStream) {
    const KV_String packed = ZLib_Deflate(KV_String(), ZLib_DeflateOptions());
    // Header, empty final block, Adler-32 of nothing (1).
    ASSERT_GE(packed.GetLength(), 6);
    // 0x78 stands for the deflate method with a 32 KiB window. The length check above has to stop
    // the test on failure, since this line and the next read at fixed places.
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);
    // The length 4 is needed, because the literal begins with zero bytes. The checksum is stored
    // with its high byte first.
    EXPECT_EQ(Std(packed).substr(packed.GetLength() - 4), std::string("\0\0\0\1", 4));
    EXPECT_TRUE(ZLib_Inflate(packed).IsEmpty());
}

TEST(KVZIP_ZLib, AgreesWithZlibItself) {
    const KV_String data = SampleData(10000);
    // zlib's own one-shot compress reads back through our inflate ...
    uLongf size = compressBound(data.GetLength());
    std::string packed(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef *>(&packed[0]), &size,
                        reinterpret_cast<const Bytef *>(data.GetCharPtr()), data.GetLength(), 9),
              Z_OK);
    // compressBound() gave room for the worst case; compress2() has put the real size into size.
    packed.resize(size);
    EXPECT_TRUE(ZLib_Inflate(Bytes(packed)) == data);
    // ... and our deflate reads back through zlib's uncompress.
    const KV_String ours = ZLib_Deflate(data, ZLib_DeflateOptions());
    std::string back(data.GetLength(), '\0');
    // Goes in as the room available and comes out as the bytes written. The room is exactly the
    // expected length, so longer output would make uncompress() fail.
    uLongf backSize = back.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(&back[0]), &backSize,
                         reinterpret_cast<const Bytef *>(ours.GetCharPtr()), ours.GetLength()),
              Z_OK);
    EXPECT_EQ(back, Std(data));
}

TEST(KVZIP_ZLib, AgreesWithPythonZlib) {
    if (!Python3Available())
        GTEST_SKIP() << "python3 with zlib is not installed";
    const KV_String data = SampleData(9000);
    const std::string ours = TempPath("ours.z"), plain = TempPath("plain"), theirs = TempPath("theirs.z");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // Python opens it.
    std::ofstream(ours, std::ios::binary) << Std(ZLib_Deflate(data, ZLib_DeflateOptions()));
    std::ofstream(plain, std::ios::binary) << Std(data);
    // The script's assert gives a nonzero exit status when Python inflates our stream to something
    // else. It then writes its own stream at level 9 for the opposite direction.
    EXPECT_EQ(sondrel_test::RunStatus({"python3", "-c",
                                       "import zlib,sys; d=open(sys.argv[1],'rb').read(); "
                                       "p=open(sys.argv[2],'rb').read(); assert zlib.decompress(d)==p; "
                                       "open(sys.argv[3],'wb').write(zlib.compress(p,9))",
                                       ours, plain, theirs}),
              0);
    std::ifstream in(theirs, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_TRUE(ZLib_Inflate(Bytes(ss.str())) == data);
    std::remove(ours.c_str());
    std::remove(plain.c_str());
    std::remove(theirs.c_str());
}

TEST(KVZIP_ZLib, DamagedInputFailsWithTheLibraryTitle) {
    const KV_String packed = ZLib_Deflate(SampleData(5000), ZLib_DeflateOptions());
    const struct {
        const char *what;
        KV_String data;
    } cases[] = {
        {"cut short", packed.Left(packed.GetLength() / 2)},
        {"empty", KV_String()},
        {"not zlib", KV_String("this is not compressed")},
    };
    for (const auto &c : cases) {
        try {
            ZLib_Inflate(c.data);
            // Reached when the call above didn't throw.
            ADD_FAILURE() << c.what << " inflated";
        } catch (const KV_Exception &e) {
            EXPECT_TRUE(e.GetName() == "Error in ZLib Compression Library") << c.what;
        }
    }
}

// A reader that knows the file tells the user how its data is damaged and where: the fault and the
// source's position after the last byte taken in, counted from the source's start, so data that
// begins after a header is placed in the whole file.
TEST(KVZIP_ZLib, DamagedDataTellsTheFaultAndWhereInTheSource) {
    using Fault = ZLib_DamagedDataException::Fault;
    const KV_String packed = ZLib_Deflate(SampleData(20000), ZLib_DeflateOptions());
    const KV_String header = "HEADER:";
    // A bit pattern no compressor writes: the invalid block type (binary 11) in the first block's
    // header, right after the two-byte zlib header.
    const KV_String flipped =
        packed.Left(2) + KV_String(char(0x07)) + KV_String(packed.GetCharPtr() + 3, packed.GetLength() - 3);
    // Offsets here leave out the seven bytes of the header, which are added in the check: a cut at
    // 1000 is reported as 1007. The text that isn't zlib fails at 2, as its first two bytes, 0x74
    // and 0x68, make 29800, which is not a multiple of 31 as a zlib header must be. The invalid
    // block type shows once the third byte is taken in.
    const struct {
        const char *what;
        KV_String data;
        Fault fault;
        int64_t offset;
    } cases[] = {
        {"cut short at 1000", packed.Left(1000), Fault::EndsEarly, 1000},
        {"cut short after its header", packed.Left(2), Fault::EndsEarly, 2},
        {"no data at all", KV_String(), Fault::EndsEarly, 0},
        {"not zlib", KV_String("this is not compressed"), Fault::Corrupt, 2},
        {"invalid block type", flipped, Fault::Corrupt, 3},
    };
    for (const auto &c : cases) {
        KV_SeekableStreamSource source = KV_CreateStringStreamSource(header + c.data);
        // Inflation starts at the source's current position, while the reported offset counts from
        // its start.
        source.SetPosition(header.GetLength(), KV_SeekableStreamSource::PositionReferencePoint_Start);
        try {
            ZLib_Inflate(source);
            ADD_FAILURE() << c.what << " inflated";
        } catch (const ZLib_DamagedDataException &e) {
            EXPECT_EQ(e.GetFault(), c.fault) << c.what;
            EXPECT_EQ(e.GetOffset(), header.GetLength() + c.offset) << c.what;
            EXPECT_TRUE(e.GetName() == "Error in ZLib Compression Library") << c.what;
        } catch (const KV_Exception &e) {
            // The handler for the derived class comes first, so what arrives here is an exception
            // without fault and offset.
            ADD_FAILURE() << c.what << ": not told as damage: " << Std(e.GetDescription());
        }
    }
}

TEST(KVZIP_ZLib, PresetDictionaryStreamEndsWithAnError) {
    // A stream deflated with a preset dictionary: inflate answers Z_NEED_DICT, which must end.
    z_stream s{};
    ASSERT_EQ(deflateInit(&s, 6), Z_OK);
    const char dict[] = "dictionary";
    // Has to come between deflateInit() and the first deflate(), so that the zlib header announces
    // the dictionary. The closing zero is left out of its length.
    deflateSetDictionary(&s, reinterpret_cast<const Bytef *>(dict), sizeof dict - 1);
    const char text[] = "dictionary dictionary";
    unsigned char out[256];
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text));
    s.avail_in = sizeof text - 1;
    s.next_out = out;
    s.avail_out = sizeof out;
    // One call is enough, as 256 bytes hold the compressed form of 21 characters with room to
    // spare.
    ASSERT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    const int32_t n = static_cast<int32_t>(sizeof out - s.avail_out);
    deflateEnd(&s);
    EXPECT_THROW(ZLib_Inflate(KV_String(reinterpret_cast<char *>(out), n)), KV_Exception);
}

TEST(KVZIP_ZLib, InflatedSizeIsCapped) {
    const KV_String packed = ZLib_Deflate(KV_String('x', 100000), ZLib_DeflateOptions());
    const int64_t saved = ZLib_GetMaximumInflatedSize();
    ZLib_SetMaximumInflatedSize(50000);
    // Checked with EXPECT rather than ASSERT, so the old limit comes back even if this fails. The
    // same data then inflates in full, which shows that the limit was the cause.
    EXPECT_THROW(ZLib_Inflate(packed), KV_Exception);
    ZLib_SetMaximumInflatedSize(saved);
    EXPECT_EQ(ZLib_Inflate(packed).GetLength(), 100000);
}

TEST(KVZIP_ZLib, BytesAfterTheStreamAreNotRead) {
    const KV_String packed = ZLib_Deflate(KV_String("payload"), ZLib_DeflateOptions());
    // Both parts fit into one chunk, so the extra bytes do reach the input buffer and must still
    // stay out of the result.
    KV_SeekableStreamSource source = KV_CreateStringStreamSource(packed + "trailing");
    EXPECT_TRUE(ZLib_Inflate(source) == "payload");
}

TEST(KVZIP_ZLib, LevelOutsideRangeFailsTheAssertion) {
    const KV_BadAssertActionType saved = KV_GetBadAssertAction();
    // Makes a failed assertion throw, so that the test can see it. The levels tried, 10 and -1,
    // lie just outside the two ends of the range.
    KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    ZLib_DeflateOptions options;
    options.CompressionLevel = 10;
    EXPECT_THROW(ZLib_Deflate(KV_String("x"), options), KV_Exception);
    options.CompressionLevel = -1;
    EXPECT_THROW(ZLib_Deflate(KV_String("x"), options), KV_Exception);
    KV_SetBadAssertAction(saved);
}

TEST(KVZIP_ZLib, BinaryRegistryStreamRoundTripsInsideADeflatedStream) {
    KV_RegistryFolder folder;
    KV_SetInt32(&folder, "Count", 42);
    KV_SetString(&folder, "Name", "Runway 27");
    KV_SetDouble(folder.GetFolder("Sub"), "Ratio", 0.125);
    KV_String binary;
    {
        // The inner block destroys the formatter before the string it writes to is used.
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(binary));
        KV_SaveRegistryFolderToBinaryStream(f, folder);
    }
    // Deflate straight into a sink and inflate from a source, as the binary case file does.
    KV_String packed;
    ZLib_Deflate(KV_CreateStringStreamSource(binary), KV_CreateStringStreamSink(packed),
                 ZLib_DeflateOptions());
    KV_String inflated;
    ZLib_Inflate(KV_CreateStringStreamSource(packed), KV_CreateStringStreamSink(inflated));
    EXPECT_TRUE(inflated == binary);
    KV_RegistryFolder back;
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(inflated));
    KV_LoadRegistryFolderFromBinaryStream(p, back);
    // The defaults given here and below differ from the saved values, so an entry lost on the way
    // fails the test. 0.125 has an exact binary form and can be compared directly.
    EXPECT_EQ(KV_GetInt32(&back, "Count", 0), 42);
    EXPECT_TRUE(KV_GetString(&back, "Name", "") == "Runway 27");
    EXPECT_EQ(KV_GetDouble(back.GetFolder("Sub"), "Ratio", 0.0), 0.125);
}

} // namespace
