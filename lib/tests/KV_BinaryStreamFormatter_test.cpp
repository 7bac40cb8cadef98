/*
 * Checks the binary form of each value type from both sides: the exact bytes the formatter writes,
 * and what the parser makes of good, short and damaged bytes. Bytes and ParserOver connect the two
 * through strings in memory, so a test can write values and read them back without a file. The
 * stream holds no type marks, so reads must follow the order and types of the writes. The last
 * tests repeat the checks for file sources and for strings read through a shared table.
 */
#include "KV_BinaryStreamFormatter.h"

#include "KVTestSupport.h"
#include "KV_FileStreamSource.h"
#include "KV_SeekableStreamSink.h"
#include "KV_SharedStrings.h"
#include "KV_StringStream.h"
#include "KV_StringStreamSource.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Collects what the callback writes. The inner scope destroys the formatter before the string is
// read, so output that is completed on destruction is included.
std::string Bytes(const std::function<void(KV_BinaryStreamFormatter &)> &write) {
    KV_String out;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(out));
        write(f);
    }
    return Str(out);
}

// Passes the length explicitly, so zero bytes inside the data do not cut it short.
KV_BinaryStreamParser ParserOver(const std::string &bytes) {
    return KV_BinaryStreamParser(KV_CreateStringStreamSource(KV_String(bytes.data(), (int32_t)bytes.size())));
}

} // namespace

TEST(KV_BinaryStreamFormatter, WritesEachTypeLittleEndianAtItsWidth) {
    struct Case {
        const char *what;
        std::function<void(KV_BinaryStreamFormatter &)> write;
        std::string bytes;
    };
    // Literals with zero bytes are given with their length, as std::string would otherwise stop at
    // the first one. Low bytes come first: 1000 is 3 * 256 + 232, hence e8 03 00 00. A string is a
    // four-byte count followed by its characters without a terminator, so "abc" takes 7 bytes,
    // while PutLiteralText writes the characters alone.
    const std::vector<Case> cases = {
        {"int16 -2", [](auto &f) { f << int16_t(-2); }, std::string("\xfe\xff", 2)},
        {"int32 1000", [](auto &f) { f << int32_t(1000); }, std::string("\xe8\x03\x00\x00", 4)},
        {"uint16", [](auto &f) { f.PutUint16(0x1234); }, std::string("\x34\x12", 2)},
        {"int64 -1", [](auto &f) { f.PutInt64(-1); }, std::string(8, '\xff')},
        {"double 1.0", [](auto &f) { f << 1.0; }, std::string("\0\0\0\0\0\0\xf0\x3f", 8)},
        {"float 1.0", [](auto &f) { f << 1.0f; }, std::string("\0\0\x80\x3f", 4)},
        {"bool", [](auto &f) { f << true << false; }, std::string("\x01\x00", 2)},
        {"chars", [](auto &f) { f << 'A' << (signed char)-1 << (unsigned char)7; },
         std::string("A\xff\x07", 3)},
        {"string abc", [](auto &f) { f << KV_String("abc"); }, std::string("\x03\0\0\0abc", 7)},
        {"empty string", [](auto &f) { f << KV_String(); }, std::string(4, '\0')},
        {"C string", [](auto &f) { f << "ab"; }, std::string("\x02\0\0\0ab", 6)},
        {"literal text", [](auto &f) { f.PutLiteralText("ab"); }, std::string("ab")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Bytes(c.write), c.bytes) << c.what;
}

TEST(KV_BinaryStreamFormatter, EveryTypeReadsBackWhatWasWritten) {
    const KV_String withNul("a\0b", 3);
    const std::string bytes = Bytes([&](auto &f) {
        // Several values fit only the unsigned or the wider type, such as 60000 in 16 bits or
        // 4000000000 in 32, so a read with the wrong sign or width shows up.
        f << uint8_t(200) << int16_t(-300) << uint16_t(60000) << int32_t(-7) << uint32_t(4000000000u)
          << int64_t(-5000000000) << uint64_t(18000000000000000000ull) << 0.25f << -1.5e300 << true << withNul
          << KV_String();
    });
    KV_BinaryStreamParser p = ParserOver(bytes);
    EXPECT_EQ(p.GetUint8(), 200);
    EXPECT_EQ(p.GetInt16(), -300);
    EXPECT_EQ(p.GetUint16(), 60000);
    EXPECT_EQ(p.GetInt32(), -7);
    EXPECT_EQ(p.GetUint32(), 4000000000u);
    EXPECT_EQ(p.GetInt64(), -5000000000);
    EXPECT_EQ(p.GetUint64(), 18000000000000000000ull);
    EXPECT_EQ(p.GetFloat(), 0.25f);
    EXPECT_EQ(p.GetDouble(), -1.5e300);
    EXPECT_TRUE(p.GetBool());
    KV_String s;
    p >> s;
    // The zero byte in the middle must survive, because the count and not a terminator ends the
    // string.
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(Str(s), Str(withNul));
    EXPECT_TRUE(p.GetString().IsEmpty());
    // Nothing may be left over, which shows that the reads used as many bytes as the writes
    // produced.
    EXPECT_FALSE(p.IsDataAvailable());
}

TEST(KV_BinaryStreamFormatter, FrameworkLongAndIntShareTheFourByteForm) {
    const int32_t written = -123456;
    KV_BinaryStreamParser p = ParserOver(Bytes([&](auto &f) { f << written; }));
    int read = 0;
    // Goes through the overload for int, although the value was written as int32_t.
    p >> read;
    EXPECT_EQ(read, -123456);
}

TEST(KV_BinaryStreamParser, NullTerminatedStringStopsAfterTheZeroByte) {
    KV_BinaryStreamParser p = ParserOver(std::string("AB\0C", 4));
    EXPECT_EQ(Str(p.GetNullTerminatedString()), "AB");
    // Reading 'C' next proves that the zero byte was consumed but not returned.
    EXPECT_EQ(p.GetUint8(), 'C');
}

TEST(KV_BinaryStreamParser, DamagedInputRaisesAnErrorAndReadsNothingOutside) {
    struct Case {
        const char *what;
        std::string bytes;
        std::function<void(KV_BinaryStreamParser &)> read;
    };
    // The counts are wrong in different ways: ff ff ff ff is -1, ff ff ff 7f is 2147483647 with
    // three bytes behind it, 04 is one more than the three present, and 10 is 16. The bare "abc"
    // is too short even for the four-byte count.
    const std::vector<Case> cases = {
        {"4 bytes from 2", std::string("\x01\x02", 2), [](auto &p) { p.GetInt32(); }},
        {"8 bytes from 7", std::string(7, 'x'), [](auto &p) { p.GetDouble(); }},
        {"negative count", std::string("\xff\xff\xff\xff", 4), [](auto &p) { p.GetString(); }},
        {"huge count", std::string("\xff\xff\xff\x7f", 4) + "abc", [](auto &p) { p.GetString(); }},
        {"count one past the data", std::string("\x04\0\0\0abc", 7), [](auto &p) { p.GetString(); }},
        {"operator into a string", std::string("\x10\0\0\0abc", 7),
         [](auto &p) {
             KV_String s;
             p >> s;
         }},
        {"literal text has no count", std::string("abc"), [](auto &p) { p.GetString(); }},
        {"no zero byte", std::string("AB"), [](auto &p) { p.GetNullTerminatedString(); }},
    };
    for (const Case &c : cases) {
        KV_BinaryStreamParser p = ParserOver(c.bytes);
        // rfind with position 0 returns 0 only if the text starts with the given words, so the
        // rest of the message is left open.
        EXPECT_EQ(DescribeFailure([&] { c.read(p); }).rfind("Error reading binary stream|", 0), 0u) << c.what;
    }
}

TEST(KV_BinaryStreamParser, FileSourcesReportAReadPastTheEnd) {
    TemporaryFolder folder;
    const KV_String name = folder.ProgramPath("two.bin").c_str();
    KV_SaveStringAsFile(KV_String("\x01\x02", 2), name);
    // The file has two bytes and GetInt32 needs four, so the read must fail with either option
    // value.
    for (const uint32_t options : {0u, 2u}) {
        KV_BinaryStreamParser p(KV_CreateFileStreamSource(name, options));
        const std::string failure = DescribeFailure([&] { p.GetInt32(); });
        EXPECT_NE(failure.find("Error occurred while reading"), std::string::npos) << options << failure;
    }
    // A damaged count in a plain file source is not allocated: the file's own read error comes first.
    KV_SaveStringAsFile(KV_String("\xff\xff\xff\x7f", 4) + "abc", name);
    KV_BinaryStreamParser p(KV_CreateFileStreamSource(name, 2));
    EXPECT_NE(DescribeFailure([&] { p.GetString(); }).find("Error occurred while reading from file"),
              std::string::npos);
}

// A string read through a table of shared strings is the string a plain read gives, whatever its
// length; repeated short texts share one string, and a damaged count is refused with the plain
// read's own message.
TEST(KV_BinaryStreamParser, SharedStringsReadAsPlainStrings) {
    // One character over the table's limit, while the next string is exactly at it, so both sides
    // of the boundary are read.
    const std::string longText(KV_SharedStrings::MaximumLength + 1, 'L');
    const std::string longest(KV_SharedStrings::MaximumLength, 'M');
    const std::string bytes = Bytes([&](auto &f) {
        for (const char *text : {"Distance", "", "Altitude", "Distance"})
            f << KV_String(text);
        f << KV_String(longest.c_str()) << KV_String(longText.c_str()) << KV_String(longText.c_str());
    });
    KV_BinaryStreamParser plain = ParserOver(bytes);
    KV_BinaryStreamParser sharing = ParserOver(bytes);
    KV_SharedStrings table;
    std::vector<KV_String> read;
    // Seven strings were written: four short ones, the longest that can be shared, and the
    // overlong one twice. Both parsers advance together, so each shared read is compared with the
    // plain read of the same string.
    for (int i = 0; i < 7; ++i) {
        const KV_String expected = plain.GetString();
        read.push_back(sharing.GetSharedString(table));
        EXPECT_EQ(Str(read.back()), Str(expected)) << i;
    }
    EXPECT_FALSE(sharing.IsDataAvailable());
    // Equal pointers mean one common buffer: both "Distance" entries share theirs, whereas the two
    // equal overlong strings keep separate ones.
    EXPECT_EQ(read[0].GetCharPtr(), read[3].GetCharPtr());
    EXPECT_NE(read[0].GetCharPtr(), read[2].GetCharPtr());
    EXPECT_NE(read[5].GetCharPtr(), read[6].GetCharPtr());

    // The counts are -1, then 4 and 80 with three bytes behind them.
    for (const std::string &damaged : {std::string("\xff\xff\xff\xff", 4), std::string("\x04\0\0\0abc", 7),
                                       std::string("\x50\0\0\0abc", 7)}) {
        // Each kind of read gets its own parser, so that both start at the first byte.
        KV_BinaryStreamParser p1 = ParserOver(damaged);
        KV_BinaryStreamParser p2 = ParserOver(damaged);
        EXPECT_EQ(DescribeFailure([&] { p2.GetSharedString(table); }),
                  DescribeFailure([&] { p1.GetString(); }));
    }
}
