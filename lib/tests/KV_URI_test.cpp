/*
 * Checks how URIs are encoded, split into parts, made absolute, compared, read and opened.
 * Built-in resources are found through the intres scheme once RegisterTestResources has run, while
 * files come from temporary folders. Lists of candidate bases are tried with the same file name in
 * two folders, to show which base is taken. The last tests replace PATH, so that Goto meets either
 * no opener or a script that reports its arguments.
 */
#include "KV_URI.h"
#include "SondrelTestProcess.h"

#include "KVLOW_WIN_Core.h"
#include "KVTestSupport.h"
#include "KV_AbstractTextStreamParser.h"
#include "KV_FileName.h"
#include "KV_FileUtils.h"
#include "KV_MD4.h"
#include "KV_StringStream.h"
#include "KV_Vector.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <w32_kernel.h>
#include <w32si_resources.h>

namespace {

const unsigned char DtdBytes[] = "<!ELEMENT doc ANY>";
// The size leaves out the closing zero, so the resource reads back as exactly its 18 characters of
// text.
const W32SI_ResourceEntry UriTestResources[] = {
    {"KVTest_DocumentDTD", "RCDATA", DtdBytes, sizeof DtdBytes - 1},
};

// The flag limits registration to one time per process, however many tests call this. The arrays
// are static, so they outlive the call.
void RegisterTestResources() {
    static bool done = false;
    if (!done) {
        W32SI_RegisterResources(UriTestResources, 1);
        KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
        done = true;
    }
}

// Gives the URI's text as stored, without decoding, so that comparisons see the escapes.
std::string Text(const KV_URI &uri) {
    return Str(uri.GetURI());
}

} // namespace

TEST(KV_URI, EncodingTable) {
    // With options 0 a backslash stays. 0x1000 turns it into a slash, and 0x1 encodes it; when
    // both are set, as in 0x1001, encoding wins and gives "a%5Cb".
    const struct {
        const char *Text;
        uint32_t Options;
        const char *Encoded;
    } cases[] = {
        {"a b", 0, "a%20b"},
        {"a b", 0x2000, "a+b"},
        {"x;<=>[]^`y", 0, "x%3B%3C%3D%3E%5B%5D%5E%60y"},
        {"{|}~\x7F\xE9\x01", 0, "%7B%7C%7D%7E%7F%E9%01"},
        {"!#%&'*+/:?", 0, "!#%&'*+/:?"},
        {"!#%&'*+/:?", 0x7FF, "%21%23%25%26%27%2A%2B%2F%3A%3F"},
        {"a\\b", 0, "a\\b"},
        {"a\\b", 0x1, "a%5Cb"},
        {"a\\b", 0x1000, "a/b"},
        {"a\\b", 0x1001, "a%5Cb"},
        {"\"$(),-.@_", 0, "\"$(),-.@_"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Str(KV_URI::EncodeSpecialCharacters(c.Text, c.Options)), c.Encoded) << c.Text;
    // A percent sign without two digits after it is kept as it stands. Complete escapes accept
    // hexadecimal digits in either case.
    EXPECT_EQ(Str(KV_URI::DecodeSpecialCharacters("%4")), "%4");
    EXPECT_EQ(Str(KV_URI::DecodeSpecialCharacters("a%")), "a%");
    EXPECT_EQ(Str(KV_URI::DecodeSpecialCharacters("%41")), "A");
    EXPECT_EQ(Str(KV_URI::DecodeSpecialCharacters("x%2fy%20")), "x/y ");
}

TEST(KV_URI, FixupsAndParts) {
    EXPECT_EQ(Text(KV_AbsoluteURI("C:\\dir\\a.txt", 0x1028)), "file:C:/dir/a.txt");
    // A single letter before the colon is taken as a drive and not as a scheme, so "file:" is put
    // in front.
    EXPECT_EQ(Text(KV_URI("C:\\dir\\a.txt", 0)), "file:C:\\dir\\a.txt");
    EXPECT_EQ(Text(KV_URI("dir/a.txt", 0)), "dir/a.txt");
    // The same relative text gains a scheme only in KV_AbsoluteURI; a plain KV_URI leaves it
    // alone.
    EXPECT_EQ(Text(KV_AbsoluteURI("dir/a.txt", 0)), "file:dir/a.txt");
    // A "#" in a file name has to be encoded, or what follows would be read as a fragment.
    // Decoding brings the name back unchanged.
    const KV_AbsoluteURI file(KV_FileName("/My Files/a#1.txt"));
    EXPECT_EQ(Text(file), "file:/My%20Files/a%231.txt");
    EXPECT_EQ(Str(file.GetPath(true)), "/My Files/a#1.txt");
    EXPECT_EQ(Str(file.GetAsFile().GetPathName()), "/My Files/a#1.txt");
    EXPECT_TRUE(file.IsFileURI());
    const KV_AbsoluteURI full("http://h/p/q?x=1#frag", 0);
    EXPECT_EQ(Str(full.GetScheme()), "http");
    EXPECT_EQ(Str(full.GetPath()), "//h/p/q");
    EXPECT_EQ(Str(full.GetQuery()), "x%3D1"); // "=" is always encoded
    EXPECT_EQ(Str(full.GetFragmentID()), "frag");
    // The fragment starts at the last "#", so the earlier one remains part of the path.
    const KV_AbsoluteURI noQuery("ab:b#c#d", 0);
    EXPECT_EQ(Str(noQuery.GetPath()), "b#c");
    EXPECT_EQ(Str(noQuery.GetQuery()), "");
    EXPECT_EQ(Str(noQuery.GetFragmentID()), "d");
    EXPECT_EQ(Str(KV_AbsoluteURI("a:p%20q?r%20s", 0).GetQuery(true)), "r s");
}

TEST(KV_URI, SchemesAndResourceNames) {
    const KV_AbsoluteURI dtd("intres:KVFO_DocumentDTD", 0);
    EXPECT_EQ(Str(dtd.GetScheme()), "intres");
    EXPECT_EQ(Str(KV_URI_SchemeImp_IntRes::Util_TranslateToResourceName(dtd)), "KVFO_DocumentDTD");
    // Blanks, "-" and "." are left out of the resource name, while the "_" in the name above is
    // kept.
    EXPECT_EQ(
        Str(KV_URI_SchemeImp_IntRes::Util_TranslateToResourceName(KV_AbsoluteURI("intres:Sym bols-1.x", 0))),
        "Symbols1x");
    // The scheme's handler is found whatever the case of the letters, but IsFileURI below says no
    // to "FILE".
    EXPECT_STREQ(KV_AbsoluteURI("INTRES:x", 0).GetSchemeImp().GetName(), "intres");
    EXPECT_STREQ(KV_AbsoluteURI("FILE:x", 0).GetSchemeImp().GetName(), "file");
    EXPECT_FALSE(KV_AbsoluteURI("FILE:x", 0).IsFileURI());
    EXPECT_STREQ(KV_AbsoluteURI("gopher:x", 0).GetSchemeImp().GetName(), "unrecognized");
    // An unrecognized scheme answers these questions with no; only an attempt to read it throws.
    EXPECT_FALSE(KV_AbsoluteURI("gopher:x", 0).ResourceExists());
    EXPECT_FALSE(KV_AbsoluteURI("gopher:x", 0).ResourceStreamSupported());
    EXPECT_EQ(DescribeFailure([] { KV_AbsoluteURI("gopher:x", 0).GetResourceStream(); }),
              "Error reading gopher:x|gopher:x cannot be read.");
    // A scheme needs at least two characters and can't begin with a digit. "+" is refused, but
    // "-", ".", "_" and brackets are accepted.
    const struct {
        const char *Text;
        bool Absolute;
    } syntax[] = {{"C:/a", false},       {"1x:abc", false},   {"intres:A", true}, {"a+b:c", false},
                  {"x-y.z_(1):c", true}, {"noscheme", false}, {":x", false}};
    for (const auto &s : syntax)
        EXPECT_EQ(KV_AbsoluteURI::IsAbsoluteURI(s.Text), s.Absolute) << s.Text;
}

TEST(KV_URI, MakeAbsoluteTable) {
    // A relative path replaces what follows the base's last slash: "../c.txt" on "C:/a/b/x.txt"
    // drops "x.txt", then "b", giving "C:/a/c.txt". A leading slash keeps the drive or host, and a
    // leading "//" keeps only the scheme. Climbing past the root also loses the leading slash, as
    // in "file:c".
    const struct {
        const char *Relative, *Base, *Result;
    } cases[] = {
        {"../c.txt", "file:C:/a/b/x.txt", "file:C:/a/c.txt"},
        {"/c.txt", "file:C:/a/b/x.txt", "file:C:/c.txt"},
        {"c.txt", "file:C:/a/b/x.txt", "file:C:/a/b/c.txt"},
        {"./d/./c.txt", "file:/a/b/", "file:/a/b/d/c.txt"},
        {"../../../c", "file:/a/b/x", "file:c"},
        {"//h2/p", "http://h/a/b", "http://h2/p"},
        {"/p", "http://h/a/b", "http://h/p"},
        {"c", "intres:x", "intres:c"},
        {"intres:y", "file:/a/", "intres:y"},
        {"", "file:/a/", "file:"},
        {"a%20b", "file:/x/", "file:/x/a%20b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Text(KV_URI(c.Relative, 0).MakeAbsolute(KV_AbsoluteURI(c.Base, 0))), c.Result)
            << c.Relative;
}

TEST(KV_URI, EqualityHashAndPrinting) {
    const KV_URI a("a%41", 0), b("aA", 0);
    // Equality looks at the decoded text, where %41 is "A", and the 32-bit hash must agree with
    // it.
    EXPECT_TRUE(a == b);
    EXPECT_EQ(KV_Quick32BitHash(a), KV_Quick32BitHash(b));
    KV_Hasher ha, hb;
    // The MD4 hasher tells the two apart although they are equal, so its hash can't stand in for
    // equality.
    ha << a;
    hb << b;
    EXPECT_FALSE(ha.GetHash() == hb.GetHash());
    KV_StringStream s;
    s << a << "|" << b;
    EXPECT_EQ(Str(s), "a%41|aA");
    EXPECT_TRUE(KV_URI("x", 0) != KV_URI("X", 0));
}

TEST(KV_URI, CurrentDirectoryAndResources) {
    // This must come before the intres lookups below, which rely on the registered entry.
    RegisterTestResources();
    // A default URI names the current directory. Its closing slash makes relative names resolve
    // inside the directory and not beside it.
    const KV_URI here;
    EXPECT_TRUE(Str(here.GetURI()).starts_with("file:/"));
    EXPECT_TRUE(Str(here.GetURI()).ends_with("/"));
    const KV_AbsoluteURI dtd("intres:KVTest_DocumentDTD", 0);
    EXPECT_TRUE(dtd.ResourceExists());
    EXPECT_EQ(Str(dtd.GetResource()), "<!ELEMENT doc ANY>");
    KV_String text("untouched");
    // A failed lookup must leave the caller's string as it was.
    EXPECT_FALSE(KV_AbsoluteURI("intres:KVTest_Missing", 0).GetResourceIfExists(text));
    EXPECT_EQ(Str(text), "untouched");
    EXPECT_TRUE(KV_AbsoluteURI("intres:KVTest_Docu-ment.DTD", 0).GetResourceIfExists(text));
    EXPECT_EQ(Str(text), "<!ELEMENT doc ANY>");
}

TEST(KV_URI, CandidateBases) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.Path("one"));
    std::filesystem::create_directory(folder.Path("two"));
    std::ofstream(folder.Path("one/r.txt")) << "first";
    std::ofstream(folder.Path("two/r.txt")) << "second";
    KV_Vector<KV_AbsoluteURI> bases;
    // No base.xml is created: the base's own file name is dropped on resolving, and only its
    // folder counts.
    bases.Append(KV_AbsoluteURI(KV_FileName(KV_String(folder.ProgramPath("one/base.xml").c_str()))));
    bases.Append(KV_AbsoluteURI(KV_FileName(KV_String(folder.ProgramPath("two/base.xml").c_str()))));
    const KV_URI relative("r.txt", 0);
    // Both folders hold r.txt. Reading takes it from the first base, while MakeAbsolute below
    // settles on the second.
    EXPECT_EQ(Str(KV_URI_GetResource(relative, bases.GetIterator())), "first");
    EXPECT_EQ(Str(KV_URI_MakeAbsolute(relative, bases.GetIterator()).GetPath(true)),
              folder.ProgramPath("two/r.txt"));
    const KV_URI missing("none.txt", 0);
    // When no base has the file, the result is the current directory's URI and not an exception;
    // GetResourceStream throws instead.
    EXPECT_EQ(Text(KV_URI_MakeAbsolute(missing, bases.GetIterator())), Text(KV_URI()));
    EXPECT_EQ(DescribeFailure([&] { KV_URI_GetResourceStream(missing, bases.GetIterator()); }),
              "Error reading none.txt|none.txt could not be found.");
    // A parser reads a URI's resource under the URI's name.
    KV_AbstractTextStreamParser parser(relative.MakeAbsolute(bases[0]), KV_String(), 0);
    EXPECT_TRUE(parser.GetCurrentDataSourceName().BeginsWith("reading file:/"));
    EXPECT_EQ(parser.GetCurrentChar(), 'f');
}

// Goto hands the URI to the desktop's opener; the test puts a stand-in opener, or none, on PATH.
class URIGotoTest : public testing::Test {
protected:
    // PATH is cut down to the temporary folder, so an opener installed on the machine can't be
    // found and started. An unset PATH gives a null pointer, hence the check.
    void SetUp() override {
        if (const char *path = std::getenv("PATH"))
            SavedPath = path;
        setenv("PATH", Folder.Path("").c_str(), 1);
    }
    // The environment belongs to the whole process; without this, later tests would search a
    // folder that is gone.
    void TearDown() override { setenv("PATH", SavedPath.c_str(), 1); }
    TemporaryFolder Folder;
    std::string SavedPath;
};

TEST_F(URIGotoTest, WithoutAnOpenerTheFailureNamesTheURI) {
    const KV_AbsoluteURI uri("file:/nowhere/report%20one.txt", 0);
    const std::string failure = DescribeFailure([&] { uri.Goto(); });
    // The part before "|" is compared alone, and the message must quote the URI with its %20 still
    // encoded.
    EXPECT_EQ(failure.substr(0, failure.find('|')), "Function ShellExecute Failed") << failure;
    EXPECT_NE(
        failure.find("This error occurred while attempting to open \"file:/nowhere/report%20one.txt\"."),
        std::string::npos)
        << failure;
}

TEST_F(URIGotoTest, TheOpenerReceivesTheStoredTextAsOneArgument) {
    // The stand-in opener writes its arguments, one a line, into a FIFO that the test reads, so
    // the test waits for it without sleeping.
    const std::string fifo = Folder.Path("args.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string opener = Folder.Path("xdg-open");
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is run. It uses only the shell's own commands, since PATH leads nowhere else.
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                          << sondrel_test::ShellQuoted(fifo) << "\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const KV_AbsoluteURI uri("file:/data/a b;rm x.txt", 0);
    // Goto has to return without waiting for the opener, which blocks on the FIFO until the test
    // opens it below.
    ASSERT_EQ(DescribeFailure([&] { uri.Goto(); }), "no exception");
    // Opening waits for the script to open its end, and reading ends when the script closes it. A
    // single line shows that the blanks and ";" did not split the argument.
    std::ifstream in(fifo);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, Str(uri.GetURI()) + "\n");
}
