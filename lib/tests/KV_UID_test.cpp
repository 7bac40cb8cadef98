/*
 * Checks the MD4 hasher, the 128-bit identifiers in their text, binary and registry forms, and the
 * folding of numbers to 32 bits. MD4Text hashes a string in one step and serves as the reference
 * for hashing in pieces; Plain strips its dashes so that it can be set against published or
 * external digests. The hasher is tested first against known answers, then for its behaviour when
 * fed in parts or copied. The identifier tests pair the throwing constructor with
 * ParseTextRepresentation, which answers bad text with a default instead.
 */
#include "KV_UID.h"
#include "SondrelTestProcess.h"

#include "KVTestSupport.h"
#include "KV_MD4.h"
#include "KV_Quick32BitHash.h"
#include "KV_Registry.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Feeds the whole input in one Update and returns eight dash-separated groups of four hexadecimal
// digits. The size is passed as int32_t, so the input must stay below 2 GB.
std::string MD4Text(const std::string &input) {
    KV_Hasher h;
    h.Update(input.data(), static_cast<int32_t>(input.size()));
    return Str(h.GetHash().GetTextRepresentation());
}

// Drops the seven dashes, so the 39 characters of the text form become the usual 32 digits.
std::string Plain(std::string dashed) {
    std::string out;
    for (char c : dashed)
        if (c != '-')
            out += c;
    return out;
}

} // namespace

TEST(KV_Hasher, MatchesTheTestSuiteOfRfc1320) {
    // The lengths matter: 62 characters leave no room for MD4's 8-byte length in the first 64-byte
    // block, and 80 characters fill one block and start another.
    const std::pair<std::string, std::string> vectors[] = {
        {"", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {"a", "bde52cb31de33e46245e05fbdbd6fb24"},
        {"abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {"message digest", "d9130a8164549fe818874806e1c7014b"},
        {"abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "043f8582f241db351ce627e153e7f0e4"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "e33b4ddc9c38f2199c3e7b164fcc0536"},
    };
    for (const auto &v : vectors)
        EXPECT_EQ(Plain(MD4Text(v.first)), v.second) << v.first;
    EXPECT_EQ(MD4Text(""), "31d6-cfe0-d16a-e931-b73c-59d7-e0c0-89c0");
    EXPECT_EQ(MD4Text("abc"), "a448-017a-af21-d852-5fc1-0ae8-7aa6-729d");
}

TEST(KV_Hasher, FeedingInPiecesEqualsFeedingAtOnce) {
    std::string data;
    // Since 7 is odd, any 256 bytes in a row take every byte value once, zero included. 1000 bytes
    // are 15 full blocks and 40 left over.
    for (int i = 0; i < 1000; ++i)
        data += static_cast<char>(i * 7);
    KV_Hasher pieces;
    // The steps run 1, 14, 27, 40, 53, 66, 79, 92, 105, 21 and so on. The position must advance by
    // the step just fed before the next step is worked out, or bytes would be skipped or fed
    // twice.
    for (size_t at = 0, step = 1; at < data.size(); at += step, step = step % 97 + 13)
        pieces.Update(data.data() + at, static_cast<int32_t>(std::min(step, data.size() - at)));
    EXPECT_EQ(Str(pieces.GetHash().GetTextRepresentation()), MD4Text(data));
    // Asking again for the hash must give the same answer, although GetHash changes the hasher's
    // state.
    EXPECT_EQ(pieces.GetHash(), pieces.GetHash());

    // Pieces of one width, as fields of one type are fed: some end exactly on a block's end, some
    // fill a block or span one.
    for (size_t width : {1, 4, 8, 16, 63, 64, 65}) {
        KV_Hasher even;
        for (size_t at = 0; at < data.size(); at += width)
            even.Update(data.data() + at, static_cast<int32_t>(std::min(width, data.size() - at)));
        EXPECT_EQ(Str(even.GetHash().GetTextRepresentation()), MD4Text(data)) << width;
    }
}

// Hashers fed the same bytes stand in the same state, so that a copy of one continues the other.
TEST(KV_Hasher, TellsWhetherTwoHashersWereFedAlike) {
    // 100 bytes leave one finished block and 36 waiting bytes, so two hashers can differ in the
    // waiting part alone, as when only the last byte is changed.
    const std::string a(100, 'a');
    struct Case {
        std::string First, Second;
        bool Alike;
    } const cases[] = {{"", "", true},
                       {"abc", "abc", true},
                       {a, a, true},
                       {"abc", "abd", false},
                       {"ab", "abc", false},
                       {a, a.substr(0, 99) + "b", false},
                       {a.substr(0, 64), a.substr(0, 63), false}};
    for (const Case &c : cases) {
        KV_Hasher first, second;
        first.Update(c.First.data(), static_cast<int32_t>(c.First.size()));
        second.Update(c.Second.data(), static_cast<int32_t>(c.Second.size()));
        // The states are compared before any GetHash, which would alter them.
        EXPECT_EQ(first.HasSameStateAs(second), c.Alike) << c.First << " / " << c.Second;
        KV_Hasher copy = first;
        // The copy and the original each take the same extra byte; equal hashes show that the copy
        // carried over the waiting bytes and goes on by itself.
        copy.Update("z", 1);
        first.Update("z", 1);
        EXPECT_EQ(copy.GetHash(), first.GetHash());
    }
    KV_Hasher done, fresh;
    // Both hashers were fed nothing, yet the finished one no longer counts as being in the fresh
    // one's state.
    done.GetHash();
    EXPECT_FALSE(done.HasSameStateAs(fresh));
}

TEST(KV_Hasher, AgreesWithOpenSslWhenItIsInstalled) {
    TemporaryFolder folder;
    const std::string input = folder.Path("in.bin");
    std::string data;
    // The shifted term keeps the bytes from repeating every 256.
    for (int i = 0; i < 5000; ++i)
        data += static_cast<char>((i * 31) ^ (i >> 3));
    FILE *f = std::fopen(input.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    // Closing flushes the buffered bytes, so it must come before openssl opens the file.
    std::fclose(f);
    // MD4 sits in OpenSSL's legacy provider, and naming a provider stops the default one from
    // loading by itself, so both are named. With -r the digest comes first on the line.
    const std::string line = sondrel_test::StandardOutput(
        {"openssl", "dgst", "-md4", "-provider", "legacy", "-provider", "default", "-r", input},
        sondrel_test::Stream::Discard);
    // No openssl, or one without MD4, leaves standard output without a digest; the test is then
    // skipped rather than failed.
    if (line.size() < 32)
        GTEST_SKIP() << "openssl with MD4 is not available";
    EXPECT_EQ(line.substr(0, 32), Plain(MD4Text(data)));
}

TEST(KV_UID, TextFormParsesEitherCaseAndComesBackInLowerCase) {
    const KV_UID uid(KV_String("  0123-4567-89AB-CDEF-0000-0000-0000-1357 "));
    EXPECT_EQ(Str(uid.GetTextRepresentation()), "0123-4567-89ab-cdef-0000-0000-0000-1357");
    // Two groups of the text make one 32-bit word, the first being the most significant:
    // "0123-4567" is word 0, and words 0 and 1 form the upper 64 bits.
    EXPECT_EQ(uid.GetWord(0), 0x01234567u);
    EXPECT_EQ(uid.GetLower32Bits(), 0x1357u);
    EXPECT_EQ(uid.GetUpper64Bits(), 0x0123456789abcdefull);
    EXPECT_EQ(Str(uid.GetCTextRepresentation()), "0x01234567, 0x89abcdef, 0x00000000, 0x00001357");
}

TEST(KV_UID, BadTextThrowsOrGivesTheDefault) {
    // Unlike the null identifier, this value can't be mistaken for a result that was left at zero.
    const KV_UID fallback(1, 2, 3, 4);
    // In turn: a letter past f, a colon for a dash, one digit too few, no text, and a missing
    // dash.
    for (const char *text :
         {"0123-4567-89ab-cdef-0000-0000-0000-135g", "0123-4567-89ab-cdef-0000-0000-0000:1357",
          "0123-4567-89ab-cdef-0000-0000-0000-135", "", "01234567-89ab-cdef-0000-0000-0000-1357"}) {
        const std::string failure = DescribeFailure([&] { KV_UID(KV_String(text)); });
        // A search by rfind from position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(failure.rfind("Error reading UID|The text \"", 0), 0u) << text;
        EXPECT_EQ(KV_UID::ParseTextRepresentation(text, &fallback), fallback) << text;
    }
}

// Each character of the text form is checked in its place: a digit where a "-" belongs, a "-" or
// another character where a digit belongs, are all bad text, wherever they stand.
TEST(KV_UID, EveryPlaceOfTheTextFormIsChecked) {
    const std::string good = "0123-4567-89ab-cdef-0000-0000-0000-1357";
    const KV_UID fallback(1, 2, 3, 4);
    // The unaltered text must parse first; otherwise the fallbacks below would prove nothing about
    // the changed character.
    ASSERT_EQ(KV_UID::ParseTextRepresentation(KV_String(good.c_str()), &fallback),
              KV_UID(0x01234567, 0x89abcdef, 0, 0x1357));
    for (size_t i = 0; i < good.size(); ++i) {
        // Each group takes five places with its dash, so dashes stand at 4, 9, 14 and on to 34.
        const bool dash = i % 5 == 4;
        // The explicit length 5 keeps the zero byte and what follows it in the string.
        for (char wrong : dash ? std::string("0a ") : std::string("-g:\0\xe9", 5)) {
            std::string text = good;
            text[i] = wrong;
            const KV_String bad(text.data(), int32_t(text.size()));
            EXPECT_EQ(KV_UID::ParseTextRepresentation(bad, &fallback), fallback)
                << "place " << i << " holding " << int(static_cast<unsigned char>(wrong));
        }
    }
}

// Only blanks around the text are dropped, and the message quotes the text without them.
TEST(KV_UID, BlanksAroundTheTextAreDroppedAndTheMessageQuotesTheRest) {
    const KV_UID uid(0x01234567, 0x89abcdef, 0, 0x1357);
    EXPECT_EQ(KV_UID(KV_String("   0123-4567-89ab-cdef-0000-0000-0000-1357")), uid);
    EXPECT_EQ(KV_UID(KV_String("0123-4567-89ab-cdef-0000-0000-0000-1357   ")), uid);
    // A tab is not a blank here: it stays in the quoted text and makes it bad.
    const struct {
        const char *Text;
        const char *Quoted;
    } cases[] = {
        {"  not a uid  ", "not a uid"},
        {"     ", ""},
        {"\t0123-4567-89ab-cdef-0000-0000-0000-1357", "\t0123-4567-89ab-cdef-0000-0000-0000-1357"},
        {" 0123-4567-89ab-cdef-0000-0000-0000-1357 x", "0123-4567-89ab-cdef-0000-0000-0000-1357 x"},
    };
    for (const auto &c : cases) {
        const std::string failure = DescribeFailure([&] { KV_UID(KV_String(c.Text)); });
        EXPECT_EQ(failure.rfind(std::string("Error reading UID|The text \"") + c.Quoted + "\" is not", 0), 0u)
            << failure;
    }
}

TEST(KV_UID, OrderingXorAndPointers) {
    // Words compare as unsigned numbers from the first to the last, so a full last word still
    // ranks below a 1 in the third.
    EXPECT_TRUE(KV_UID(0, 0, 0, 0xffffffff) < KV_UID(0, 0, 1, 0));
    EXPECT_FALSE(KV_UID(1, 0, 0, 0) < KV_UID(0, 0xffffffff, 0, 0));
    EXPECT_EQ(KV_UID(1, 2, 3, 4) ^ KV_UID(1, 2, 3, 5), KV_UID(0, 0, 0, 1));
    const KV_UID p = KV_PointerToUID(reinterpret_cast<const void *>(uintptr_t(0x1122334455667788ull)));
    // The pointer's upper half lands in the second word and its lower half in the fourth.
    EXPECT_EQ(p, KV_UID(0, 0x11223344u, 3, 0x55667788u));
}

TEST(KV_UID, GeneratedIdentifiersAreNeverNullAndAllDiffer) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const KV_UID uid = KV_UID::GenerateUnique();
        EXPECT_FALSE(uid.IsNull());
        // A set drops duplicates, so its final size of 1000 shows that no text came twice.
        seen.insert(Str(uid.GetTextRepresentation()));
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(KV_UID, BinaryFormIsTheFourWordsInOrder) {
    KV_String out;
    {
        // The inner scope destroys the formatter before the string is read.
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(out));
        f << KV_UID(1, 2, 3, 4);
    }
    // Each word is stored with its least significant byte first. The length 16 is given because
    // the text holds zero bytes.
    EXPECT_EQ(Str(out), std::string("\1\0\0\0\2\0\0\0\3\0\0\0\4\0\0\0", 16));
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(out));
    KV_UID back;
    p >> back;
    EXPECT_EQ(back, KV_UID(1, 2, 3, 4));
}

TEST(KV_UID, RegistryHelpersAndTheLegacyItem) {
    KV_RegistryFolder f;
    const KV_UID uid(0x0018a81c, 0x0000e33e, 0x041cfc08, 0x1ce9f442);
    KV_SetUID(&f, "id", uid);
    // The identifier is kept as an ordinary string item, readable without the UID helpers.
    EXPECT_EQ(Str(KV_GetString(&f, "id", "")), "0018-a81c-0000-e33e-041c-fc08-1ce9-f442");
    EXPECT_EQ(KV_GetUID(&f, "id", KV_UID()), uid);
    KV_SetString(&f, "bad", "not a uid");
    EXPECT_EQ(KV_GetUID(&f, "bad", KV_UID(9, 9, 9, 9)), KV_UID(9, 9, 9, 9));
    // An item of another kind under the key, or none, gives the default.
    KV_SetDouble(&f, "number", 1.0);
    f.GetFolder("folder");
    for (const char *key : {"number", "folder", "missing"})
        EXPECT_EQ(KV_GetUID(&f, key, KV_UID(9, 9, 9, 9)), KV_UID(9, 9, 9, 9)) << key;
    KV_SetNamedUID(&f, "named", KV_NamedUID("Noise", uid));
    EXPECT_EQ(KV_GetNamedUID(&f, "named", KV_NamedUID()), KV_NamedUID("Noise", uid));
    // An item that holds a bare identifier does not pass for a named one, so the whole default
    // comes back.
    EXPECT_EQ(KV_GetNamedUID(&f, "id", KV_NamedUID("d", KV_UID())), KV_NamedUID("d", KV_UID()));

    KV_String legacy;
    {
        KV_BinaryStreamFormatter w(KV_CreateStringStreamSink(legacy));
        // One item named "old" is written by hand with the identifier as raw words; once read, it
        // must appear as the same string that KV_SetUID stores.
        w << int32_t(311415863) << int32_t(1) << KV_String("old") << int32_t(43) << uid;
    }
    KV_RegistryFolder r;
    r.ReadFromString(legacy);
    EXPECT_EQ(Str(KV_GetString(&r, "old", "")), "0018-a81c-0000-e33e-041c-fc08-1ce9-f442");
}

TEST(KV_Quick32BitHash, NumbersFoldToThirtyTwoBits) {
    EXPECT_EQ(KV_Quick32BitHash(1.0), 0x3FF00000u);
    // The signed value is widened with its sign, giving all ones, while the unsigned 65535 below
    // keeps its upper half zero.
    EXPECT_EQ(KV_Quick32BitHash(int16_t(-1)), 0xffffffffu);
    EXPECT_EQ(KV_Quick32BitHash(uint16_t(65535)), 65535u);
    // Only the lower half remains: the upper half, 1, is neither added nor mixed in.
    EXPECT_EQ(KV_Quick32BitHash(int64_t(0x123456789)), 0x23456789u);
    EXPECT_EQ(KV_Quick32BitHash(1.0f), 0x3f800000u);
}
