/*
 * Checks how a file name is split, changed, compared, stored and shown, and how the program learns
 * its own name. The parts are a path that keeps its final separator, a base and an extension that
 * keeps its dot; put together they give the name as it was spelled, apart from quotes. Comparison
 * and hashing work instead on the absolute name without regard to case, so different spellings of
 * one file act as one key. The last tests start the program from a folder its code page cannot
 * express and use names with the whole-file helpers.
 */
#include "KV_FileName.h"

#include "KVTestSupport.h"
#include "KV_DeveloperTest.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_HashTraits.h"
#include "KV_MD4.h"
#include "KV_Map.h"
#include "KV_ProgramFileName.h"
#include "KV_Registry.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStream.h"
#include "KV_StringStreamSource.h"
#include "SondrelTestProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

TEST(KV_FileName, PartsOfNamesWithEitherSeparator) {
    struct Case {
        const char *name, *path, *base, *extension;
    };
    // The extension starts at the last dot after the last separator, so "run.tar.gz" gives ".gz"
    // while the dot in "data.d" does not count. A name that starts with its only dot is all
    // extension, and a final dot is an extension by itself. Quotes are dropped wherever they
    // stand, so a""b becomes ab.
    const Case cases[] = {
        {"C:\\data\\run.tar.gz", "C:\\data\\", "run.tar", ".gz"},
        {"/data/run.tar.gz", "/data/", "run.tar", ".gz"},
        {"C:\\data.d\\run", "C:\\data.d\\", "run", ""},
        {"data.d/sub\\run.x", "data.d/sub\\", "run", ".x"},
        {".cfg", "", "", ".cfg"},
        {"run.", "", "run", "."},
        {"run", "", "run", ""},
        {"/", "/", "", ""},
        {"", "", "", ""},
        {"\"C:\\my dir\\a\"\"b.txt\"", "C:\\my dir\\", "ab", ".txt"},
        {"\\\\server\\share\\x.txt", "\\\\server\\share\\", "x", ".txt"},
    };
    for (const Case &c : cases) {
        const KV_FileName n(c.name);
        EXPECT_EQ(Str(n.GetPath()), c.path) << c.name;
        EXPECT_EQ(Str(n.GetBase()), c.base) << c.name;
        EXPECT_EQ(Str(n.GetExtension()), c.extension) << c.name;
        EXPECT_EQ(Str(n.GetFileName()), std::string(c.base) + c.extension) << c.name;
        EXPECT_EQ(n.GetPathName().FindIndexOfFirstOccurrence('"'), KV_NoMatch) << c.name;
    }
}

// A drive letter alone does not make a name absolute: "d:x" is not, but "d:sub\x.txt", with a
// folder after the drive, is.
TEST(KV_FileName, AbsoluteAndRelativePaths) {
    EXPECT_TRUE(KV_FileName("\\\\server\\share\\x.txt").IsPathAbsolute());
    EXPECT_TRUE(KV_FileName("/a/x").IsPathAbsolute());
    EXPECT_TRUE(KV_FileName("d:sub\\x.txt").IsPathAbsolute());
    EXPECT_FALSE(KV_FileName("d:x").IsPathAbsolute());
    EXPECT_FALSE(KV_FileName("x").IsPathAbsolute());
    EXPECT_TRUE(KV_FileName("sub/x").IsPathRelative());
}

TEST(KV_FileName, SettersReplaceOrKeepTheirPart) {
    KV_FileName n("run.dat");
    // The dot may be given or left out; the result has exactly one.
    n.SetExtension("txt");
    EXPECT_EQ(Str(n.GetPathName()), "run.txt");
    n.SetExtension(".dat");
    EXPECT_EQ(Str(n.GetPathName()), "run.dat");
    // KeepExisting fills in an extension only where there is none: "run.dat" stays as it is here,
    // while "run" further down becomes "run.txt".
    n.SetExtension("txt", KV_FileName::KeepExisting);
    EXPECT_EQ(Str(n.GetPathName()), "run.dat");
    // An empty extension removes the dot as well.
    n.SetExtension("");
    EXPECT_EQ(Str(n.GetPathName()), "run");
    n.SetExtension("txt", KV_FileName::KeepExisting);
    EXPECT_EQ(Str(n.GetPathName()), "run.txt");
    // The comparison ignores case and takes the extension with or without its dot; an empty one
    // asks whether the name has no extension.
    EXPECT_TRUE(n.HasExtension("TXT"));
    EXPECT_TRUE(n.HasExtension(".txt"));
    EXPECT_FALSE(KV_FileName("run").HasExtension("txt"));
    EXPECT_TRUE(KV_FileName("run").HasExtension(""));

    // A missing final separator is supplied, so both spellings of the folder give the same name,
    // and an empty path removes the folder again.
    for (const char *path : {"/out", "/out/"}) {
        KV_FileName p("run.txt");
        p.SetPath(path);
        EXPECT_EQ(Str(p.GetPathName()), "/out/run.txt");
        p.SetPath("");
        EXPECT_EQ(Str(p.GetPathName()), "run.txt");
    }
    KV_FileName b("/a/x.dat");
    b.SetBase("y");
    EXPECT_EQ(Str(b.GetPathName()), "/a/y.dat");
    // Folders inside the new file name are added to the existing path rather than replacing it:
    // "/a/" and "sub\b.txt" give the path "/a/sub\".
    b.SetFileName("sub\\b.txt");
    EXPECT_EQ(Str(b.GetPath()), "/a/sub\\");
    EXPECT_EQ(Str(b.GetBase()), "b");
    EXPECT_EQ(Str(KV_SetExtension(KV_FileName("/a/x.dat"), "log").GetPathName()), "/a/x.log");
}

TEST(KV_FileName, MakeAbsolutePutsTheFolderBeforeARelativePath) {
    KV_FileName n("sub/x.txt");
    n.MakeAbsolute("/base");
    EXPECT_EQ(Str(n.GetPath()), "/base/sub/");
    // A name that is already absolute ignores the folder.
    KV_FileName a("/abs/x.txt");
    a.MakeAbsolute("/base");
    EXPECT_EQ(Str(a.GetPathName()), "/abs/x.txt");
}

TEST(KV_FileName, SpellingsOfOneFileAreOneKey) {
    // The directory comes with its final separator, which the names built below rely on.
    const std::string cwd = Str(KV_FileUtils::GetCurrentDirectoryA());
    const KV_FileName relative("Some.TXT");
    const KV_FileName absolute((cwd + "some.txt").c_str());
    EXPECT_TRUE(relative == absolute);
    EXPECT_TRUE(KV_String((cwd + "SOME.txt").c_str()) == relative);
    // Names that compare equal must hash equal, or the map below would look in the wrong place and
    // insert a second entry with the value 0.
    EXPECT_EQ(KV_Quick32BitHash(relative), KV_Quick32BitHash(absolute));
    KV_Map<KV_FileName, int> map;
    map[relative] = 1;
    EXPECT_EQ(map[absolute], 1);
    KV_StringStream text(0);
    static_cast<KV_TextStreamFormatter &>(text) << relative;
    // Written as text, the name becomes absolute but keeps the case it was given.
    EXPECT_EQ(Str(text), cwd + "Some.TXT");
    KV_Hasher h1, h2;
    h1 << relative;
    h2 << absolute;
    EXPECT_EQ(h1.GetHash(), h2.GetHash());
}

TEST(KV_FileName, BinaryFormKeepsTheNameAsGiven) {
    KV_String out;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(out));
        f << KV_FileName("sub/x.txt");
    }
    // The form is a four-byte length, lowest byte first, then the characters: 4 + 9 = 13 bytes.
    // The size is passed explicitly because the string would otherwise end at the first zero byte.
    EXPECT_EQ(Str(out), std::string("\x09\0\0\0sub/x.txt", 13));
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(out));
    KV_FileName back;
    p >> back;
    EXPECT_EQ(Str(back.GetPathName()), "sub/x.txt");
    // The parts are available after reading back too, not just the whole name.
    EXPECT_EQ(Str(back.GetBase()), "x");
}

TEST(KV_FileName, RegistryStoresAStringAndConvertsTheLegacyItem) {
    KV_RegistryFolder f;
    KV_SetFileName(&f, "file", KV_FileName("a/b.c"));
    // The name is stored as an ordinary string, so the string getter reads it unchanged, relative
    // path included.
    EXPECT_EQ(Str(KV_GetString(&f, "file", "")), "a/b.c");
    EXPECT_EQ(Str(KV_GetFileName(&f, "none", KV_FileName("d.e")).GetPathName()), "d.e");
    KV_String legacy;
    {
        // The older item is put together by hand: two numbers, the key, the number 19 and the name
        // in its binary form. Reading it must turn it into a string item under the same key.
        KV_BinaryStreamFormatter w(KV_CreateStringStreamSink(legacy));
        w << int32_t(311415863) << int32_t(1) << KV_String("old") << int32_t(19) << KV_FileName("x/y.z");
    }
    KV_RegistryFolder r;
    r.ReadFromString(legacy);
    EXPECT_EQ(Str(KV_GetString(&r, "old", "")), "x/y.z");
}

TEST(KV_FileName, TraceStackShowsTheNameInQuotes) {
    // The entry is checked first because calling through a null pointer would end the whole test
    // program. The function takes the variable's address and returns its text.
    ASSERT_NE(KV_StackTrace_VarFormatterFunTable[18], nullptr);
    const KV_FileName n("a/b.txt");
    EXPECT_EQ(Str(KV_StackTrace_VarFormatterFunTable[18](&n)), "\"a/b.txt\"");
}

TEST(KV_FileName, TheExecutableNamesTheTestProgram) {
    const KV_FileName exe = KV_GetContainingExecutableFileName();
    EXPECT_TRUE(exe.IsPathAbsolute());
    EXPECT_EQ(Str(exe.GetBase()), "KV_tests");
}

// This test program started from a folder whose name holds a CJK letter (the test
// "ProgramAtAPathTheCodePageLacks" below), where the system cannot say the program's own name in
// the programs' code page: each question for it is a failed call, reported as such, and the
// error's report (which names the program) asks no second time.
TEST(KV_FileName, ProgramAtAPathTheCodePageLacks) {
    if (!std::getenv("KV_TEST_PROGRAM_AT_A_CJK_PATH"))
        GTEST_SKIP() << "run by the test below from a folder named with a CJK letter";
    // Asking twice shows that the first failure is not remembered as an answer: the second call
    // must throw the same exception.
    for (int ask = 0; ask < 2; ++ask) {
        try {
            KV_GetContainingExecutableFileName();
            ADD_FAILURE() << "the program's name was given";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()), "Function GetModuleFileName Failed");
            // The one-line form normally starts with the program's name; with none to be had, the
            // word "program" stands in its place.
            EXPECT_EQ(Str(KV_ErrorAsOneLine(e)).rfind("program: Function GetModuleFileName Failed: ", 0), 0u)
                << Str(KV_ErrorAsOneLine(e));
        }
    }
    // This variant answers with a null name where the other throws.
    EXPECT_TRUE(KV_GetContainingExecutableFileNameIfKnown().IsNull());
    // What the reports ask besides the name answers without asking for it.
    EXPECT_TRUE(KV_GetBatchErrorModeFlagFile().IsNull());
    EXPECT_FALSE(KV_InDevelopmentMode());
}

TEST(KV_FileName, TheProgramsNameAtAPathTheCodePageLacksIsAReportedFailure) {
    // mkdtemp replaces the X letters in place, so the pattern must be a string that can be written
    // to.
    std::string pattern = sondrel_test::TempPattern("kv-program-path-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    sondrel_test::RemoveAtExit(pattern);
    const std::filesystem::path folder = std::filesystem::path(pattern) / "\xe7\xa8\x8b\xe5\xba\x8f";
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / "KV_tests";
    std::error_code error;
    // The link in /proc is resolved first so that the hard link refers to the program file itself.
    // Hard links cannot cross file systems, so a failure falls back to a full copy.
    std::filesystem::create_hard_link(std::filesystem::read_symlink("/proc/self/exe"), program, error);
    if (error)
        std::filesystem::copy_file("/proc/self/exe", program);
    // The filter picks the one test above and the variable lets it past its skip; the time limit
    // keeps a hanging child from blocking the run.
    const sondrel_test::ProgramResult result = sondrel_test::RunProgram(
        {program.string(), "--gtest_filter=KV_FileName.ProgramAtAPathTheCodePageLacks"},
        sondrel_test::Stream::Capture, sondrel_test::Stream::Capture, std::chrono::seconds(60),
        {"KV_TEST_PROGRAM_AT_A_CJK_PATH=1"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    // Exit code 0 is not enough, since a skipped test or a filter that matches nothing also ends
    // with 0. The output must say that one test passed.
    EXPECT_NE(result.Output.find("[  PASSED  ] 1 test."), std::string::npos) << result.Output;
    EXPECT_EQ(result.Output.find("SKIPPED"), std::string::npos) << result.Output;
}

TEST(KV_FileName, FileFormsOfTheWholeFileHelpers) {
    TemporaryFolder folder;
    const KV_FileName name(folder.ProgramPath("t.txt").c_str());
    KV_SaveStringAsFile("one\n", name);
    KV_AppendStringToFile("two", name);
    EXPECT_EQ(Str(KV_LoadFileIntoString(name)), "one\ntwo");
    {
        // The inner scope closes the stream before the file is read back. Opening it replaces the
        // old contents instead of adding to them.
        KV_TextOutputFileStream out(name);
        out << "three";
    }
    EXPECT_EQ(Str(KV_LoadFileIntoString(name)), "three");
    EXPECT_EQ(Str(KV_LoadFileIntoString(folder.ProgramPath("t.txt").c_str())), "three");
}
