/*
 * Checks the XML form of registry folders from both sides: the exact text the writer gives, and
 * what the loaders accept, refuse and leave behind in the target. Tests usually build a folder in
 * memory or write a document by hand, pass it through Save or one of the loaders, and compare
 * text, values, line numbers or exception messages. The writer tests pin the format down, so that
 * the round-trip tests can use saved text as the measure of equality. The helpers at the top share
 * one fixed type UID, which hand-written documents carry in their root element. Tests that need
 * files work in a directory of their own, removed when the test ends.
 */
#include "KVXREG_XMLRegistrySupport.h"

#include "KVLOW_WIN_Core.h"
#include "KVZIP_ZLib.h"
#include "KV_AbstractTextStreamParser.h"
#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "KV_FileStreamSource.h"
#include "KV_RegistryNumbers.h"
#include "KV_ResourceStreamSource.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"

#include <gtest/gtest.h>

#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>
#include <w32_kernel.h>

namespace {

// The built-in resources are found through the program's instance handle, as in the programs.
const bool InstanceHandleSet = [] {
    // This runs as the initialiser of a namespace constant, so the handle is in place before a
    // test asks for the built-in DTD. A load validates against that DTD, so the order matters.
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    return true;
}();

// One fixed value serves for saving, loading and detection. A document written by hand must
// contain its text form, or the loaders that look for the UID will refuse it.
const KV_UID SampleUID(0x12345678, 0x9abcdef0, 0x0fedcba9, 0x87654321);

// Copies by length, not up to a terminator, so a zero byte inside the string survives and shows up
// in a comparison.
std::string Std(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// The sink is a temporary that writes into the local string, so it is gone before the text is
// returned. The type name only changes the root element's type attribute; the UID stays SampleUID.
KV_String Save(const KV_RegistryFolder &folder, const char *type = "Sample") {
    KV_String text;
    KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(text), folder, type, SampleUID);
    return text;
}

std::string Uid() {
    return Std(SampleUID.GetTextRepresentation());
}

// The process id keeps two test programs running at once apart, and the counter keeps apart the
// directories made within one process. An object must outlive the files a test reads, since its
// destructor removes the whole directory.
struct TempDir {
    std::filesystem::path Path;
    TempDir() {
        static int n = 0;
        Path = std::filesystem::temp_directory_path() /
               ("kvxreg_" + std::to_string(getpid()) + "_" + std::to_string(n++));
        std::filesystem::create_directories(Path);
    }
    // The overload taking an error code reports a failed removal instead of throwing. An exception
    // leaving a destructor would end the program and hide the test's own result.
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    // This is the path as the standard library takes it; Named gives the same file in the form the
    // registry functions take.
    std::string File(const char *name) const { return (Path / name).string(); }
    // The file as the registry functions name it.
    KV_FileName Named(const char *name) const {
        return KV_FileName(sondrel_test::ProgramPath(Path / name).c_str());
    }
};

// The keys go in as Width, Title, Ratio, Enabled, Points and must come out as Enabled, Points,
// Ratio, Title, Width. The items of the sequence keep their own order and carry no name attribute.
// The less-than sign, character 60, must appear as the reference &#60;.
TEST(KVXREG_Writer, WorkedExampleByteForByte) {
    KV_RegistryFolder folder;
    KV_SetInt32(&folder, "Width", 640);
    KV_SetString(&folder, "Title", "a<b");
    KV_SetDouble(&folder, "Ratio", 0.5);
    KV_SetBool(&folder, "Enabled", true);
    KV_RegistryItemSequence *points = folder.AddSequence("Points");
    points->AddItem(new KV_RegInt32(1));
    points->AddItem(new KV_RegInt32(2));
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<registry type='Sample' type_id='" +
                                 Uid() +
                                 "'>\n"
                                 "    <bool name='Enabled' value='true'/>\n"
                                 "    <sequence name='Points'>\n"
                                 "        <int value='1'/>\n"
                                 "        <int value='2'/>\n"
                                 "    </sequence>\n"
                                 "    <float name='Ratio' value='0.5'/>\n"
                                 "    <text name='Title' value='a&#60;b'/>\n"
                                 "    <int name='Width' value='640'/>\n"
                                 "</registry>\n";
    EXPECT_EQ(Std(Save(folder)), expected);
}

// An empty folder still gives the declaration and a root with separate start and end tags. The
// keys are added as b, A, a_c, so a writer that kept the order of adding would fail the two
// comparisons.
TEST(KVXREG_Writer, EmptyFolderAndKeyOrder) {
    KV_RegistryFolder empty;
    EXPECT_EQ(Std(Save(empty)),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<registry type='Sample' type_id='" + Uid() +
                  "'>\n</registry>\n");
    KV_RegistryFolder keys;
    KV_SetInt32(&keys, "b", 1);
    KV_SetInt32(&keys, "A", 2);
    KV_SetInt32(&keys, "a_c", 3);
    const std::string text = Std(Save(keys));
    EXPECT_LT(text.find("'A'"), text.find("'a_c'"));
    EXPECT_LT(text.find("'a_c'"), text.find("'b'"));
}

// Unsigned kinds are written in lower-case hexadecimal without a prefix, signed kinds in decimal.
// A reader must therefore know the element name before it can read the digits: '10' is sixteen in
// a uint and ten in an int.
TEST(KVXREG_Writer, ValueForms) {
    KV_RegistryFolder f;
    KV_SetUInt32(&f, "u", 255);
    // A shift by 20 bits adds five hexadecimal zeros, so the expected text is 1234abcd followed by
    // 00000. The value needs more than 32 bits, so a writer that cut it to a uint would be caught.
    KV_SetUInt64(&f, "u64", 0x1234abcdULL << 20);
    KV_SetInt64(&f, "i64", -12345678901LL);
    KV_SetInt32(&f, "neg", -7);
    // 0.1 has no exact binary form and needs 17 significant digits to read back as the same
    // double, hence 0.10000000000000001. A whole number such as 1.0 loses its point, and large or
    // tiny values take an exponent with a capital E.
    KV_SetDouble(&f, "d1", 0.1);
    KV_SetDouble(&f, "d2", 1.0);
    KV_SetDouble(&f, "d3", 1e17);
    KV_SetDouble(&f, "d4", 1.5e-10);
    KV_SetString(&f, "s", "line\nit's");
    // Milliseconds are left out when zero and otherwise written with three digits, so 45 becomes
    // .045 and not .45, which would read as 450.
    KV_SetTime(&f, "t1", KV_Time(13, 45, 25, 0));
    KV_SetTime(&f, "t2", KV_Time(13, 45, 25, 45));
    // The constructor takes day, month, year, while the text runs year, month, day. Month and day
    // are not padded: 5 March 2002 is written 2002-3-5.
    KV_SetDate(&f, "dt1", KV_Date(25, 10, 2002));
    KV_SetDate(&f, "dt2", KV_Date(5, 3, 2002));
    const std::string text = Std(Save(f));
    const char *expected[] = {
        "<uint name='u' value='ff'/>",
        "<uint64 name='u64' value='1234abcd00000'/>",
        "<int64 name='i64' value='-12345678901'/>",
        "<int name='neg' value='-7'/>",
        "<float name='d1' value='0.10000000000000001'/>",
        "<float name='d2' value='1'/>",
        "<float name='d3' value='1E17'/>",
        "<float name='d4' value='1.5E-10'/>",
        "<text name='s' value='line&#10;it&#39;s'/>",
        "<time name='t1' value='13:45:25'/>",
        "<time name='t2' value='13:45:25.045'/>",
        "<date name='dt1' value='2002-10-25'/>",
        "<date name='dt2' value='2002-3-5'/>",
    };
    // Each element is looked for on its own, so this test does not depend on the order of the
    // keys. A failure prints the whole document beside the missing line.
    for (const char *line : expected)
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// Binary data is written 32 bytes to a line in upper-case hexadecimal. With 33 bytes the first
// line is full and the second holds a single byte, 32 * 7 = 224, written E0.
TEST(KVXREG_Writer, BinaryDataLines) {
    KV_RegistryFolder f;
    {
        // The inner block ends the formatter's life before the folder is saved, so the bytes are
        // complete by then.
        KV_BinaryStreamFormatter w = f.OpenBinaryDataForWriting("b");
        for (int i = 0; i < 33; ++i)
            w.PutUint8(static_cast<uint8_t>(i * 7));
    }
    // The formatter is dropped at once without a byte written. The item must still exist, and is
    // saved as a data element with no lines between its tags.
    f.OpenBinaryDataForWriting("e");
    const std::string text = Std(Save(f));
    std::string line1, line2;
    for (int i = 0; i < 32; ++i) {
        // Room for two digits and the terminating zero.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", (i * 7) & 0xff);
        line1 += hex;
    }
    char last[3];
    std::snprintf(last, sizeof last, "%02X", (32 * 7) & 0xff);
    line2 = last;
    // The element stands four blanks in and its lines eight, one level deeper. The match runs from
    // the start tag to the end tag, so an extra or missing line break fails it.
    EXPECT_NE(text.find("    <data name='b'>\n        " + line1 + "\n        " + line2 + "\n    </data>\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    <data name='e'>\n    </data>\n"), std::string::npos) << text;
}

// Builds one folder with the values hardest to carry through text: the ends of each integer range,
// extreme doubles, characters that need escaping, an empty string, empty containers and nested
// ones. Several tests share it, so a value added here must also be one the document can hold and
// xmllint accepts.
KV_RegistryFolder RichFolder() {
    KV_RegistryFolder f;
    // The smallest 32-bit integer is written as a difference because 2147483648 does not fit in an
    // int, so it cannot simply be negated.
    KV_SetInt32(&f, "Int", -2147483647 - 1);
    KV_SetUInt32(&f, "UInt", 0xffffffffu);
    KV_SetInt64(&f, "Int64", INT64_MIN);
    KV_SetUInt64(&f, "UInt64", UINT64_MAX);
    KV_SetDouble(&f, "Pi", 3.141592653589793);
    // The smallest positive double, a subnormal; a conversion that flushes such numbers to zero
    // would lose it. The next value is the finite double furthest below zero.
    KV_SetDouble(&f, "Tiny", 4.9406564584124654e-324);
    KV_SetDouble(&f, "Huge", -1.7976931348623157e308);
    KV_SetBool(&f, "No", false);
    // The blank after \x01 ends the escape; without it the e of "end" would be taken as a further
    // hexadecimal digit.
    KV_SetString(&f, "Text", "tab\there <&> \"q\" 'a' \r\n \xE9\x01 end");
    KV_SetString(&f, "Empty", "");
    KV_SetDate(&f, "Day", KV_Date(29, 2, 2024));
    KV_SetTime(&f, "Noon", KV_Time(12, 0, 0, 1));
    // A key may hold a dot, a hyphen and a colon besides letters and digits, and this one uses all
    // three.
    KV_RegistryFolder *sub = f.GetFolder("Sub.Folder-1:x");
    KV_SetString(sub, "Inner", "value");
    // Asking for a folder that is not there creates it, which leaves an empty folder two levels
    // down for the round trip to keep.
    sub->GetFolder("Deeper");
    KV_RegistryItemSequence *seq = f.AddSequence("Seq");
    seq->AddItem(new KV_RegString("first"));
    seq->AddItem(new KV_RegDouble(-0.25));
    auto *nestedFolder = new KV_RegistryFolder;
    KV_SetInt32(nestedFolder, "n", 5);
    // A sequence may hold folders and other sequences. The folder inside it has named items
    // although it has no name itself, and the sequence added last is empty.
    seq->AddItem(nestedFolder);
    seq->AddItem(new KV_RegistryItemSequence);
    {
        KV_BinaryStreamFormatter w = f.OpenBinaryDataForWriting("Bytes");
        // 300 bytes run through every byte value once and then start again from 0. At 32 to a line
        // they give nine full lines and one of 12 bytes.
        for (int i = 0; i < 300; ++i)
            w.PutUint8(static_cast<uint8_t>(i));
    }
    return f;
}

// Text equality carries the main proof here, since it covers every item at once. The single reads
// that follow make sure that values are right as values, in case the writer and the reader share
// the same mistake.
TEST(KVXREG_Document, RoundTripKeepsEveryValue) {
    const KV_RegistryFolder original = RichFolder();
    const KV_String text = Save(original);
    KV_RegistryFolder back;
    KVXREG_LoadFolderFromStringInXMLFormat(text, back, "Sample", SampleUID);
    // The document is canonical: saving what was read gives the same text.
    EXPECT_EQ(Std(Save(back)), Std(text));
    // And the loaded folders hash alike however often they pass through the document (folders
    // hash in the order of their entries, which loading makes the sorted order).
    KV_RegistryFolder again;
    KVXREG_LoadFolderFromStringInXMLFormat(Save(back), again, "Sample", SampleUID);
    EXPECT_TRUE(again.GetChecksum() == back.GetChecksum());
    EXPECT_EQ(KV_GetInt64(&back, "Int64", 0), INT64_MIN);
    EXPECT_EQ(KV_GetUInt64(&back, "UInt64", 0), UINT64_MAX);
    EXPECT_EQ(KV_GetDouble(&back, "Pi", 0), 3.141592653589793);
    EXPECT_EQ(KV_GetDouble(&back, "Tiny", 0), 4.9406564584124654e-324);
    EXPECT_TRUE(KV_GetString(&back, "Text", "") == KV_GetString(&original, "Text", "x"));
    EXPECT_TRUE(KV_GetDate(&back, "Day", KV_Date()) == KV_Date(29, 2, 2024));
    // This only shows that the item holds something; the bytes themselves are covered by the
    // comparison of the two saved texts.
    EXPECT_TRUE(back.OpenBinaryDataForReading("Bytes").GetSource().IsDataAvailable());
    EXPECT_TRUE(back.GetFolder("Sub.Folder-1:x")->GetFolderIfExists("Deeper") != nullptr);
    ASSERT_NE(back.GetSequenceIfExists("Seq"), nullptr);
    EXPECT_EQ(back.GetSequenceIfExists("Seq")->GetNumItems(), 4);
}

// The readers of case and plot files walk a tree for infinite and NaN numbers only where its
// reading met one: the document's reader counts each such float it reads.
TEST(KVXREG_Document, EveryInfiniteOrNaNFloatReadIsCounted) {
    // The largest finite double is included to show that size alone does not count as infinite.
    const struct {
        double Value;
        bool NonFinite;
    } cases[] = {{0.25, false},
                 {std::numeric_limits<double>::max(), false},
                 {std::numeric_limits<double>::infinity(), true},
                 {-std::numeric_limits<double>::infinity(), true},
                 {std::numeric_limits<double>::quiet_NaN(), true}};
    for (const auto &c : cases) {
        KV_RegistryFolder folder;
        // The number lies one folder down, so both the count and the search must reach below the
        // root.
        KV_SetDouble(folder.GetFolder("Location"), "X", c.Value);
        const KV_String text = Save(folder);
        KV_RegistryFolder back;
        // The watch is made after the folder has been built and saved, so what it reports comes
        // from the load alone.
        const KV_NonFiniteNumberWatch watch;
        KVXREG_LoadFolderFromStringInXMLFormat(text, back, "Sample", SampleUID);
        EXPECT_EQ(watch.AnyRead(), c.NonFinite) << Std(text);
        // Walking the loaded tree is the independent answer. It must agree with the watch, because
        // a reader that trusts the watch skips this walk.
        EXPECT_EQ(KV_FindNonFiniteNumber(back).has_value(), c.NonFinite) << Std(text);
    }
}

TEST(KVXREG_Document, ValidatesWithXmllint) {
    if (!sondrel_test::HaveProgram("xmllint"))
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    TempDir dir;
    const std::string doc = dir.File("doc.xml"), dtd = dir.File("registry.dtd");
    // Control characters other than tab, line feed and carriage return are written as character
    // references, which XML 1.0 does not allow and an outside validator refuses; leave them out.
    KV_RegistryFolder folder = RichFolder();
    // Replaces the text set by RichFolder with one lacking the control character 1. The letter
    // \xE9 stays, as it is a character XML allows.
    KV_SetString(&folder, "Text", "tab\there <&> \"q\" 'a' \r\n \xE9 end");
    KVXREG_SaveFolderToFileInXMLFormat(KV_FileName(sondrel_test::ProgramText(doc).c_str()), folder, "Sample",
                                       SampleUID);
    // The DTD comes out of the same built-in resource the loader uses, so the outside validator
    // judges by the same rules. The stream is a temporary and closes the file at the end of the
    // statement, before xmllint opens it.
    std::ofstream(dtd) << Std(KV_LoadResourceIntoString("KVXREG_RegistryDTD", KV_String()));
    EXPECT_EQ(sondrel_test::XmllintStatus(doc, dtd), 0);
    // And the validator refuses what our loader refuses.
    std::ofstream(dir.File("bad.xml"))
        << "<registry type='x' type_id='y'><int name='a b' value='1'/></registry>";
    // The key 'a b' contains a blank and so is not an XML name token. This guards against a
    // validator run that accepts everything, which would make the check above worthless.
    EXPECT_NE(sondrel_test::XmllintCheck(dir.File("bad.xml"), dtd).ExitCode, 0);
}

// Each body breaks one rule, and the table gives the start of the message expected for it. An
// empty message means that any wording will do, as long as the load fails at the right line.
TEST(KVXREG_Document, LoadErrorsLeaveTheTargetEmpty) {
    const std::string head = "<registry type='Sample' type_id='" + Uid() + "'>\n";
    const struct {
        const char *body;
        const char *message;
    } cases[] = {
        {"<int value='1'/>",
         "Missing \"name\" attribute.  All items, except for those in a sequence, must be named."},
        {"<int name='a' value='1'/><text name='a' value='x'/>",
         "More than one element in this folder has the name \"a\"."},
        {"<sequence name='s'><int name='x' value='1'/></sequence>",
         "Items in a sequence are unnamed, and therefore cannot have \"name\" attributes."},
        {"<int name='a' value='12x'/>", ""},
        {"<date name='a' value='yesterday'/>", "The text \"yesterday\" cannot be recognized as a date."},
        {"<time name='a' value='25 o clock'/>", "The text \"25 o clock\" cannot be recognized as a time."},
        {"<data name='a'>ABC</data>", "Bad binary data."},
        {"<bool name='a' value='yes'/>", "Invalid XML attribute value."},
        {"<int name='a b' value='1'/>", "The value of attribute \"name\" must be an XML Nmtoken."},
        {"<int name='a'/>", "Missing XML attribute."},
        {"<colour name='a'/>", "\"colour\" is not a recognized XML element type."},
        {"<text name='a' value='1'>x</text>", "The XML element \"text\" cannot contain any content."},
        {"<folder name='f'>", "The XML element type specified in an end tag"},
    };
    for (const auto &c : cases) {
        KV_RegistryFolder target;
        // The target starts with an item so that an empty target afterwards proves the load
        // cleared it, and did not merely add nothing.
        KV_SetInt32(&target, "Old", 1);
        try {
            KVXREG_LoadFolderFromStringInXMLFormat((head + c.body + "\n</registry>\n").c_str(), target,
                                                   "Sample", SampleUID);
            ADD_FAILURE() << c.body << " loaded";
        } catch (const KV_AbstractTextStreamParserException &e) {
            // The description is cut to the length of the expected message, so only its beginning
            // has to agree.
            EXPECT_EQ(Std(e.GetDescription()).substr(0, std::string(c.message).size()), c.message) << c.body;
            EXPECT_EQ(e.GetSourceLine(), std::string(c.body).find("<folder name='f'>") == 0 ? 3 : 2)
                << c.body;
        }
        EXPECT_EQ(target.GetNumItems(), 0) << c.body;
    }
    // The root has no type_id attribute. Its type 'x' is not what is refused, since a document of
    // type 'Other' loads under the name Sample in a later test.
    KV_RegistryFolder target;
    EXPECT_THROW(
        KVXREG_LoadFolderFromStringInXMLFormat("<registry type='x'></registry>", target, "Sample", SampleUID),
        KV_Exception);
}

TEST(KVXREG_Document, DateAndTimeValuesWithAZeroByteAreRefused) {
    // A zero byte inside the value is damage, not the end of the value's text.
    const std::string head = "<registry type='Sample' type_id='" + Uid() + "'>\n";
    // The bodies are built with an explicit length, because a plain literal would stop at the zero
    // byte. The counts must match the text: 22 characters up to the opening quote, 8 for the date,
    // 1 for the zero byte and 3 for the closing make 34. The time has 3 characters instead of 8,
    // giving 29.
    const struct {
        std::string body;
        const char *message;
    } cases[] = {
        {std::string("<date name='a' value='2024-2-2\0'/>", 34), "cannot be recognized as a date."},
        {std::string("<time name='a' value='0:0\0'/>", 29), "cannot be recognized as a time."},
    };
    for (const auto &c : cases) {
        const std::string doc = head + c.body + "\n</registry>\n";
        KV_RegistryFolder target;
        try {
            // The document is passed with its length. As a C string it would end at the zero byte,
            // and the load would fail for being cut short instead of for the value.
            KVXREG_LoadFolderFromStringInXMLFormat(KV_String(doc.data(), static_cast<int32_t>(doc.size())),
                                                   target, "Sample", SampleUID);
            ADD_FAILURE() << "loaded";
        } catch (const KV_AbstractTextStreamParserException &e) {
            EXPECT_NE(Std(e.GetDescription()).find(c.message), std::string::npos) << Std(e.GetDescription());
        }
        EXPECT_EQ(target.GetNumItems(), 0);
    }
}

TEST(KVXREG_Document, IntegersBeyondTheirTypeAreDamageNotSaturated) {
    // A value that does not fit its element's type is a damaged file: it is refused at its line,
    // never read as the nearest value that fits.
    const std::string head = "<registry type='Sample' type_id='" + Uid() + "'>\n";
    // The first entries of each kind lie one step outside the range: 2147483648 is one above the
    // largest 32-bit integer and -2147483649 one below the smallest. The long ones also overflow a
    // wider type used as an intermediate.
    const struct {
        const char *body;
        const char *message;
    } refused[] = {
        {"<int name='a' value='2147483648'/>", "does not fit in a 32-bit integer"},
        {"<int name='a' value='-2147483649'/>", "does not fit in a 32-bit integer"},
        {"<int name='a' value='99999999999999999999999'/>", "does not fit in a 32-bit integer"},
        {"<int64 name='a' value='9223372036854775808'/>", "does not fit in a 64-bit integer"},
        {"<int64 name='a' value='-9223372036854775809'/>", "does not fit in a 64-bit integer"},
        {"<int64 name='a' value='123456789012345678901234567890'/>", "does not fit in a 64-bit integer"},
    };
    for (const auto &c : refused) {
        KV_RegistryFolder target;
        try {
            KVXREG_LoadFolderFromStringInXMLFormat((head + c.body + "\n</registry>\n").c_str(), target,
                                                   "Sample", SampleUID);
            // Should the load succeed, the number it made of the text is printed, which tells a
            // clamped value from a wrapped one.
            ADD_FAILURE() << c.body << " loaded as " << KV_GetInt64(&target, "a", 0);
        } catch (const KV_AbstractTextStreamParserException &e) {
            EXPECT_NE(Std(e.GetDescription()).find(c.message), std::string::npos) << Std(e.GetDescription());
            EXPECT_EQ(e.GetSourceLine(), 2) << c.body;
        }
        EXPECT_EQ(target.GetNumItems(), 0) << c.body;
    }

    // The extremes of each type still read exactly.
    KV_RegistryFolder target;
    // The limits themselves must pass, so that a range check off by one at either end is noticed.
    // The target is left filled on purpose: the failing file load below has to empty it.
    KVXREG_LoadFolderFromStringInXMLFormat(
        (head + "<int name='max' value='2147483647'/><int name='min' value='-2147483648'/>"
                "<int64 name='max64' value='9223372036854775807'/>"
                "<int64 name='min64' value='-9223372036854775808'/></registry>")
            .c_str(),
        target, "Sample", SampleUID);
    EXPECT_EQ(KV_GetInt32(&target, "max", 0), 2147483647);
    EXPECT_EQ(KV_GetInt32(&target, "min", 0), -2147483647 - 1);
    EXPECT_EQ(KV_GetInt64(&target, "max64", 0), INT64_MAX);
    EXPECT_EQ(KV_GetInt64(&target, "min64", 0), INT64_MIN);

    // Read from a file, the error names the file and the line.
    TempDir dir;
    const std::string file = dir.File("big.xml");
    std::ofstream(file) << head << "<folder name='f'>\n<int64 name='a' value='-99999999999999999999'/>\n"
                        << "</folder></registry>\n";
    try {
        KVXREG_LoadFolderFromFileInXMLFormat(KV_FileName(sondrel_test::ProgramText(file).c_str()), target,
                                             "Sample", SampleUID);
        ADD_FAILURE() << "loaded";
    } catch (const KV_AbstractTextStreamParserException &e) {
        EXPECT_EQ(Std(e.GetSourceFileName().GetPathName()), sondrel_test::ProgramText(file));
        EXPECT_EQ(e.GetSourceLine(), 3);
    }
    EXPECT_EQ(target.GetNumItems(), 0);
}

// The two long keys have 200 and 199 characters and share their beginning, so a reader that
// compared only a part of a long key would mix them up. The short keys x and t recur in both
// folders with the attributes swapped round.
TEST(KVXREG_Document, NamesAndValuesInAnyOrderAndOfAnyLength) {
    // Keys of every length (the short ones recur in every folder of a kind), attributes in either
    // order and empty texts.
    const std::string longKey(200, 'k');
    const std::string doc = "<registry type='Sample' type_id='" + Uid() +
                            "'>"
                            "<folder name='a'><float value='1.5' name='x'/><text name='t' value=''/>"
                            "<int name='" +
                            longKey +
                            "' value='7'/></folder>"
                            "<folder name='b'><float name='x' value='2.5'/><text value='v' name='t'/>"
                            "<int name='" +
                            longKey.substr(0, 199) +
                            "' value='8'/></folder>"
                            "<sequence name='s'><text value='first'/><int value='3'/></sequence>"
                            "<bool value='true' name='on'/>"
                            "</registry>";
    KV_RegistryFolder target;
    KVXREG_LoadFolderFromStringInXMLFormat(doc.c_str(), target, "Sample", SampleUID);
    const KV_RegistryFolder *a = target.GetFolderIfExists("a");
    const KV_RegistryFolder *b = target.GetFolderIfExists("b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(KV_GetDouble(a, "x", 0), 1.5);
    EXPECT_EQ(KV_GetDouble(b, "x", 0), 2.5);
    // The default "absent" separates an item holding an empty text from an item that was never
    // made.
    EXPECT_EQ(Std(KV_GetString(a, "t", "absent")), "");
    EXPECT_EQ(Std(KV_GetString(b, "t", "absent")), "v");
    EXPECT_EQ(KV_GetInt32(a, longKey.c_str(), 0), 7);
    EXPECT_EQ(KV_GetInt32(b, longKey.substr(0, 199).c_str(), 0), 8);
    EXPECT_EQ(a->GetNumItems(), 3);
    EXPECT_EQ(b->GetNumItems(), 3);
    const KV_RegistryItemSequence *s = target.GetSequence("s");
    ASSERT_EQ(s->GetNumItems(), 2);
    // The cast to a reference throws when the item is of another kind, so the kind is checked
    // along with the value.
    EXPECT_EQ(Std(dynamic_cast<const KV_RegString &>(*s->GetItem(0)).Value), "first");
    EXPECT_EQ(dynamic_cast<const KV_RegInt32 &>(*s->GetItem(1)).Value, 3);
    EXPECT_TRUE(KV_GetBool(&target, "on", false));
}

// The reader checks each shared key once and then knows it by its body: a document of many more
// distinct keys than it keeps known, each in several folders, and keys of every key character, is
// read as the folder's own key check takes the same names.
TEST(KVXREG_Document, KeysReadAsTheFoldersKeyCheckTakesThem) {
    // 1000 numbered names and 6 with special characters give 1006 keys, repeated in each of three
    // folders. The value of an item is its place in this list.
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back("k" + std::to_string(i));
    for (const char *name : {"a.b", "a-b", "a:b", "_a", "9", "Z_z.9-:"})
        names.push_back(name);
    std::string doc = "<registry type='Sample' type_id='" + Uid() + "'>";
    KV_RegistryFolder expected;
    for (const char *folderName : {"a", "b", "c"}) {
        doc += std::string("<folder name='") + folderName + "'>";
        auto *folder = new KV_RegistryFolder;
        for (size_t i = 0; i < names.size(); ++i) {
            doc += "<int name='" + names[i] + "' value='" + std::to_string(i) + "'/>";
            auto *item = new KV_RegInt32(int32_t(i));
            // A key the folder will not take leaves the item with the caller, so it is deleted
            // here. On success the folder owns it.
            if (!folder->AddNewItemIfAbsent(names[i].c_str(), item))
                delete item;
        }
        doc += "</folder>";
        expected.AddNewItem(folderName, folder);
    }
    doc += "</registry>";
    KV_RegistryFolder target;
    KVXREG_LoadFolderFromStringInXMLFormat(doc.c_str(), target, "Sample", SampleUID);
    for (const char *folderName : {"a", "b", "c"}) {
        SCOPED_TRACE(folderName);
        const KV_RegistryFolder *read = target.GetFolderIfExists(folderName);
        const KV_RegistryFolder *wanted = expected.GetFolderIfExists(folderName);
        ASSERT_TRUE(read && wanted);
        // Equal counts matter because the loop below only walks the expected folder; an extra item
        // in the loaded one would otherwise go unseen.
        EXPECT_EQ(read->GetNumItems(), wanted->GetNumItems());
        for (auto it = wanted->GetKeyItemPairs(); it.IsValid(); it.Increment()) {
            const KV_String &key = it.Value().Key;
            const auto *item = dynamic_cast<const KV_RegInt32 *>(read->FindItem(key));
            ASSERT_TRUE(item) << Std(key);
            EXPECT_EQ(item->Value, dynamic_cast<const KV_RegInt32 &>(*it.Value().Value.Get()).Value)
                << Std(key);
        }
    }
    // The last name stands at place 1005, counted from 0. Reading it in the third folder shows
    // that a key with every special character is still right after all the others.
    EXPECT_EQ(KV_GetInt32(target.GetFolderIfExists("c"), "Z_z.9-:", -1), 1005);
}

// The writer gives lower case for uint and upper case for data, but the reader must take either.
// Blanks and line breaks may stand between the bytes of a data element, so ' 0a Ff 10 ' is three
// bytes.
TEST(KVXREG_Document, HexDigitsInEitherCaseAndSpacing) {
    const std::string doc =
        "<registry type='Other' type_id='" + Uid() +
        "'><uint name='u' value='7FFFFFFF'/><data name='d'>\n 0a Ff\n 10 </data></registry>";
    KV_RegistryFolder target;
    KVXREG_LoadFolderFromStringInXMLFormat(doc.c_str(), target, "Sample", SampleUID);
    EXPECT_EQ(KV_GetUInt32(&target, "u", 0), 0x7fffffffu);
    KV_BinaryStreamParser p = target.OpenBinaryDataForReading("d");
    EXPECT_EQ(p.GetUint8(), 0x0a);
    EXPECT_EQ(p.GetUint8(), 0xff);
    EXPECT_EQ(p.GetUint8(), 0x10);
}

TEST(KVXREG_Detection, UidInTheFirst4096Bytes) {
    const KV_String uid = SampleUID.GetTextRepresentation();
    // Only the UID's text counts: what stands before it need not be XML.
    EXPECT_TRUE(KVXREG_StreamContainsRegistryDocument(KV_CreateStringStreamSource("not xml at all " + uid),
                                                      SampleUID));
    // 4096 blanks push the UID just past the part that is searched.
    EXPECT_FALSE(KVXREG_StreamContainsRegistryDocument(
        KV_CreateStringStreamSource(KV_String(' ', 4096) + uid), SampleUID));
    EXPECT_FALSE(KVXREG_StreamContainsRegistryDocument(KV_CreateStringStreamSource("short"), SampleUID));
    // The search starts from the current position, here 1, and finds the UID one byte further on.
    // The position must still be 1 afterwards, so that a load can follow from the same place.
    KV_SeekableStreamSource s = KV_CreateStringStreamSource("xx" + uid);
    s.SetPosition(1, KV_SeekableStreamSource::PositionReferencePoint_Start);
    EXPECT_TRUE(KVXREG_StreamContainsRegistryDocument(s, SampleUID));
    EXPECT_EQ(s.GetPosition(), 1);
}

TEST(KVXREG_Detection, FileLoadChecks) {
    TempDir dir;
    KV_RegistryFolder target;
    KV_SetInt32(&target, "Old", 1);
    try {
        // The target is emptied even when there is no file to open.
        KVXREG_LoadFolderFromFileInXMLFormat(dir.Named("none.xml"), target, "Sample", SampleUID);
        ADD_FAILURE();
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Std(e.GetName()), "File does not exist");
    }
    EXPECT_EQ(target.GetNumItems(), 0);
    // The type name is right but the UID is missing, and that alone makes it the wrong type of
    // file.
    std::ofstream(dir.File("other.xml")) << "<registry type='Sample' type_id='0'/>";
    try {
        KVXREG_LoadFolderFromFileInXMLFormat(dir.Named("other.xml"), target, "Sample", SampleUID);
        ADD_FAILURE();
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Std(e.GetName()), "Wrong file type");
        EXPECT_EQ(Std(e.GetDescription()), "The file \"" + sondrel_test::ProgramText(dir.File("other.xml")) +
                                               "\" does not appear to be a Sample file.");
    }
    // Saving replaces an existing file whole, and leaves no temporary file behind.
    std::ofstream(dir.File("good.xml")) << std::string(100000, 'x');
    KVXREG_SaveFolderToFileInXMLFormat(dir.Named("good.xml"), RichFolder(), "Sample", SampleUID);
    EXPECT_EQ(std::filesystem::file_size(dir.File("good.xml")),
              static_cast<uintmax_t>(Save(RichFolder()).GetLength()));
    // The directory should hold other.xml and good.xml and nothing else; a temporary file left
    // from saving would make it three.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.Path), std::filesystem::directory_iterator()),
        2);
    EXPECT_TRUE(KVXREG_FileContainsRegistryDocument(dir.Named("good.xml"), SampleUID));
    KVXREG_LoadFolderFromFileInXMLFormat(dir.Named("good.xml"), target, "Sample", SampleUID);
    EXPECT_EQ(KV_GetInt32(&target, "Int", 0), -2147483647 - 1);
}

// Compressed text may contain zero bytes, so this also relies on KV_String carrying its length
// through both calls.
TEST(KVXREG_Document, DeflatedDocumentRoundTrips) {
    const KV_String text = Save(RichFolder());
    const KV_String packed = ZLib_Deflate(text, ZLib_DeflateOptions());
    KV_RegistryFolder back;
    KVXREG_LoadFolderFromStringInXMLFormat(ZLib_Inflate(packed), back, "Sample", SampleUID);
    EXPECT_EQ(Std(Save(back)), Std(text));
}

} // namespace

namespace {

// A document read from a file is UTF-8 unless it declares another encoding: letters beyond ASCII
// written in UTF-8 by a person's editor read as the code page's, as the writer's character
// references do; a byte that is not UTF-8, or a letter the code page lacks, is refused naming the
// key and the line, the target left empty; a document declaring another encoding reads as it stands.
// A document read by its file name reads the same.
TEST(KVXREG_Document, TextBeyondAsciiInAFileIsUtf8OrRefusedNamingTheKey) {
    const std::string head = "<registry type='Sample' type_id='" + Uid() + "'>\n";
    const std::string utf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Exactly one of Name and Refusal is set in each case. The closing tag is left out here and
    // added before reading. In the code page the euro sign, three bytes in UTF-8, is the single
    // byte 0x80. The word Baseline is split after \xFF because its a would be read as part of the
    // escape. The last case decodes E4 B8 AD to U+4E2D, as its message says.
    const struct {
        const char *What;
        std::string Document;
        const char *Name; // the value read, in the code page; null when refused
        const char *Refusal;
    } cases[] = {
        {"UTF-8 letters", utf8Declaration + head + "<text name='Name' value='N\xC3\xA9ight \xE2\x82\xAC'/>\n",
         "N\xE9ight \x80", nullptr},
        {"references as the writer writes them",
         utf8Declaration + head + "<text name='Name' value='N&#233;ight'/>\n", "N\xE9ight", nullptr},
        {"no declaration: UTF-8", head + "<text name='Name' value='\xC3\x9F'/>\n", "\xDF", nullptr},
        {"another encoding declared",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n" + head + "<text name='Name' value='B\xFF'/>\n",
         "B\xFF", nullptr},
        {"a byte that is not UTF-8",
         utf8Declaration + head +
             "<int name='Width' value='1'/>\n<text name='Name' value='B\xFF"
             "aseline'/>\n",
         nullptr, "The value of the key \"Name\" at line 4 holds the byte 0xFF, which is not UTF-8."},
        {"an overlong form", utf8Declaration + head + "<text name='Path' value='a\xC0\xAF'/>\n", nullptr,
         "The value of the key \"Path\" at line 3 holds the byte 0xC0, which is not UTF-8."},
        {"a stray continuation byte", utf8Declaration + head + "<text name='Id' value='\x80'/>\n", nullptr,
         "The value of the key \"Id\" at line 3 holds the byte 0x80, which is not UTF-8."},
        {"a letter the code page lacks",
         utf8Declaration + head + "<text name='Name' value='\xE4\xB8\xAD'/>\n", nullptr,
         "The value of the key \"Name\" at line 3 holds the character U+4E2D, which Windows-1252 "
         "cannot hold."},
    };
    // The stream reader and the file reader (as plots, forms, display schemes, coordinate-system
    // files and the configuration are read) take every document alike.
    TempDir dir;
    // The file name itself has a letter beyond ASCII, so opening the file by name is tested along
    // with reading its text.
    const std::string file = dir.File("r\xC3\xA9gistre.xml");
    const KV_FileName fileName(sondrel_test::ProgramText(file).c_str());
    const struct {
        const char *What;
        std::function<void(const std::string &, KV_RegistryFolder &)> Read;
    } readers[] = {
        {"stream",
         [](const std::string &document, KV_RegistryFolder &target) {
             KVXREG_LoadFolderFromStreamInXMLFormat(
                 KV_CreateStringStreamSource(
                     KV_String(document.data(), static_cast<int32_t>(document.size()))),
                 target, "Sample", SampleUID);
         }},
        {"file",
         [&](const std::string &document, KV_RegistryFolder &target) {
             // Binary mode keeps the bytes as given, and the temporary stream closes the file
             // before the load opens it.
             std::ofstream(file, std::ios::binary) << document;
             KVXREG_LoadFolderFromFileInXMLFormat(fileName, target, "Sample", SampleUID);
         }},
    };
    for (const auto &reader : readers)
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(reader.What) + ": " + c.What);
            KV_RegistryFolder target;
            KV_SetInt32(&target, "Old", 1);
            const std::string document = c.Document + "</registry>\n";
            try {
                reader.Read(document, target);
                // Reaching this point means the document was accepted, so a case that expects a
                // refusal fails here.
                ASSERT_NE(c.Name, nullptr) << "read";
                EXPECT_EQ(Std(KV_GetString(&target, "Name", "")), c.Name);
            } catch (const KV_Exception &e) {
                ASSERT_NE(c.Refusal, nullptr) << Std(e.GetDescription());
                // The expected text must open the description; the file reader and the stream
                // reader may differ in what follows.
                EXPECT_EQ(Std(e.GetDescription()).find(c.Refusal), 0u) << Std(e.GetDescription());
                // Old was 1 before reading, so getting the default 0 shows that the refused load
                // cleared it.
                EXPECT_FALSE(KV_GetInt32(&target, "Old", 0) == 1 && c.Refusal) << "the target keeps nothing";
            }
        }
}

} // namespace

namespace {

// A document is looked at whole for bytes beyond ASCII before it is parsed, in place where the
// stream holds its bytes in memory (a file's stream is mapped): a letter or a damaged byte is
// found wherever it lies, at any offset from the document's start and however near its end, and
// the mapped file, the string and the file read by name take it alike.
TEST(KVXREG_Document, ABytePastAsciiIsFoundWhereverItLies) {
    const std::string head = "<registry type='Sample' type_id='" + Uid() + "'>\n";
    TempDir dir;
    const std::string file = dir.File("offsets.xml");
    const KV_FileName fileName(sondrel_test::ProgramText(file).c_str());
    const struct {
        const char *What;
        std::function<void(KV_RegistryFolder &)> Read;
    } readers[] = {
        {"mapped file stream",
         [&](KV_RegistryFolder &target) {
             // This hands the loader a stream made from the file directly, while the last reader
             // goes through the loader that takes a file name. The string reader copies the same
             // bytes into memory first.
             KVXREG_LoadFolderFromStreamInXMLFormat(KV_CreateFileStreamSource(fileName.GetPathName(), 0),
                                                    target, "Sample", SampleUID);
         }},
        {"string stream",
         [&](KV_RegistryFolder &target) {
             std::ifstream in(file, std::ios::binary);
             const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             KVXREG_LoadFolderFromStreamInXMLFormat(
                 KV_CreateStringStreamSource(KV_String(text.data(), static_cast<int32_t>(text.size()))),
                 target, "Sample", SampleUID);
         }},
        {"file by name",
         [&](KV_RegistryFolder &target) {
             KVXREG_LoadFolderFromFileInXMLFormat(fileName, target, "Sample", SampleUID);
         }},
    };
    // The padding moves the byte through every offset of a block of 64, and the trailing blanks
    // put it in the last whole block, in the rest after it, or at the very end.
    for (size_t before = 0; before <= 64; ++before)
        for (const size_t after : {size_t(0), size_t(1), size_t(9), size_t(63), size_t(64), size_t(130)}) {
            const std::string padding(before, ' ');
            const std::string trailing(after, '\n');
            const struct {
                const char *What;
                std::string Document;
            } documents[] = {
                {"a UTF-8 letter",
                 head + padding + "<text name='Name' value='\xC3\xA9'/>\n</registry>\n" + trailing},
                {"a damaged byte at the end",
                 head + "<text name='Name' value='e'/>\n</registry>\n" + padding + trailing + "<!--\xFF-->"},
            };
            for (const auto &document : documents) {
                // The file is cut to nothing before each write, as the document before it may have
                // been longer.
                std::ofstream(file, std::ios::binary | std::ios::trunc) << document.Document;
                for (const auto &reader : readers) {
                    SCOPED_TRACE(std::string(reader.What) + ": " + document.What + ", " +
                                 std::to_string(before) + " before, " + std::to_string(after) + " after");
                    KV_RegistryFolder target;
                    // The damaged byte decides which outcome is expected. The good document cannot
                    // match by accident, since its letter is made of the bytes C3 and A9.
                    if (document.Document.find('\xFF') == std::string::npos) {
                        reader.Read(target);
                        EXPECT_EQ(Std(KV_GetString(&target, "Name", "")), "\xE9");
                    } else {
                        try {
                            reader.Read(target);
                            ADD_FAILURE() << "read as " << Std(KV_GetString(&target, "Name", ""));
                        } catch (const KV_Exception &e) {
                            EXPECT_NE(Std(e.GetDescription()).find("holds the byte 0xFF, which is not UTF-8"),
                                      std::string::npos)
                                << Std(e.GetDescription());
                        }
                    }
                }
            }
        }
}

} // namespace

namespace {
// A folder whose list holds the length's elements, each a folder of a name and a number.
KV_RegistryFolder FolderWithLongList(int32_t length) {
    KV_RegistryFolder folder;
    KV_RegistryItemSequence *list = folder.AddSequence("List");
    for (int32_t i = 0; i < length; ++i) {
        auto *element = new KV_RegistryFolder;
        KV_SetString(element, "Name", ("element " + std::to_string(i)).c_str());
        KV_SetInt32(element, "Number", i);
        list->AddItem(element);
    }
    return folder;
}
} // namespace

// Read while a packing scope lives, a list longer than its most keeps its elements as their binary
// form, each packed as its element ends, and the document saved from it is the one read. A list
// whose elements hold a value kept as its text keeps the elements from that one on as objects, so
// that the kept value is listed by an item the list holds.
TEST(KVXREG_Document, ALongListReadWhilePackingIsSavedAsItWasRead) {
    const KV_String text = Save(FolderWithLongList(30));
    KV_RegistryFolder back;
    {
        // 30 elements exceed the limit of 10. The scope ends before the checks, so what was packed
        // must stay readable after it.
        const KV_RegistrySequencePacking packing(10);
        KVXREG_LoadFolderFromStringInXMLFormat(text, back, "Sample", SampleUID);
    }
    const KV_RegistryItemSequence *list = back.GetSequenceIfExists("List");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetNumItems(), 30);
    // The first ten count as well: once the list passes the limit, the elements already read are
    // packed too.
    EXPECT_EQ(list->GetNumPackedItems(), 30);
    EXPECT_EQ(Std(Save(back)), Std(text));
    // The checksum of the packed list must equal that of a list built as objects, so packing is
    // not visible to code that compares folders.
    EXPECT_TRUE(back.GetChecksum() == FolderWithLongList(30).GetChecksum());

    std::string damaged = Std(text);
    // The quotes round the number make the match exact, so only the element with index 20 is
    // damaged.
    const std::string number = "<int name='Number' value='20'/>";
    const size_t at = damaged.find(number);
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, number.size(), "<int name='Number' value='20abc'/>");
    KV_RegistryFolder kept;
    std::vector<KVXREG_KeptValue> keptAsText;
    {
        const KV_RegistrySequencePacking packing(10);
        // This overload keeps the unreadable number as text instead of refusing the document, and
        // lists it in keptAsText.
        KVXREG_LoadFolderFromStreamInXMLFormat(KV_CreateStringStreamSource(damaged.c_str()), kept, "Sample",
                                               SampleUID, keptAsText);
    }
    const KV_RegistryItemSequence *keptList = kept.GetSequenceIfExists("List");
    ASSERT_NE(keptList, nullptr);
    // Elements 0 to 19 were packed before the damaged one ended. Elements 20 to 29 stay objects
    // although the list is over its limit.
    EXPECT_EQ(keptList->GetNumPackedItems(), 20);
    ASSERT_EQ(keptAsText.size(), 1u);
    // The addresses are compared, not the contents: the listed item is the very one in the list.
    // The entries of keptAsText therefore point into the loaded folder and must not be used after
    // it has gone or been changed.
    EXPECT_EQ(keptAsText[0].Item,
              static_cast<const KV_RegistryFolder *>(keptList->PeekItem(20))->FindItem("Number"));
    // The element name said int, but a kept value is a text item, so it is read as a string with
    // the original text whole.
    EXPECT_EQ(Std(static_cast<const KV_RegString *>(keptAsText[0].Item)->Value), "20abc");
}
