#include "KV_FileName.h"

#include "KVTestSupport.h"
#include "KV_FileUtils.h"
#include "KV_HashTraits.h"
#include "KV_MD4.h"
#include "KV_Map.h"
#include "KV_Registry.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStream.h"
#include "KV_StringStreamSource.h"

#include <gtest/gtest.h>
#include <string>

TEST(KV_FileName, PartsOfNamesWithEitherSeparator) {
    struct Case {
        const char *name, *path, *base, *extension;
    };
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
    n.SetExtension("txt");
    EXPECT_EQ(Str(n.GetPathName()), "run.txt");
    n.SetExtension(".dat");
    EXPECT_EQ(Str(n.GetPathName()), "run.dat");
    n.SetExtension("txt", KV_FileName::KeepExisting);
    EXPECT_EQ(Str(n.GetPathName()), "run.dat");
    n.SetExtension("");
    EXPECT_EQ(Str(n.GetPathName()), "run");
    n.SetExtension("txt", KV_FileName::KeepExisting);
    EXPECT_EQ(Str(n.GetPathName()), "run.txt");
    EXPECT_TRUE(n.HasExtension("TXT"));
    EXPECT_TRUE(n.HasExtension(".txt"));
    EXPECT_FALSE(KV_FileName("run").HasExtension("txt"));
    EXPECT_TRUE(KV_FileName("run").HasExtension(""));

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
    b.SetFileName("sub\\b.txt");
    EXPECT_EQ(Str(b.GetPath()), "/a/sub\\");
    EXPECT_EQ(Str(b.GetBase()), "b");
    EXPECT_EQ(Str(KV_SetExtension(KV_FileName("/a/x.dat"), "log").GetPathName()), "/a/x.log");
}

TEST(KV_FileName, MakeAbsolutePutsTheFolderBeforeARelativePath) {
    KV_FileName n("sub/x.txt");
    n.MakeAbsolute("/base");
    EXPECT_EQ(Str(n.GetPath()), "/base/sub/");
    KV_FileName a("/abs/x.txt");
    a.MakeAbsolute("/base");
    EXPECT_EQ(Str(a.GetPathName()), "/abs/x.txt");
}

TEST(KV_FileName, SpellingsOfOneFileAreOneKey) {
    const std::string cwd = Str(KV_FileUtils::GetCurrentDirectoryA());
    const KV_FileName relative("Some.TXT");
    const KV_FileName absolute((cwd + "some.txt").c_str());
    EXPECT_TRUE(relative == absolute);
    EXPECT_TRUE(KV_String((cwd + "SOME.txt").c_str()) == relative);
    EXPECT_EQ(KV_Quick32BitHash(relative), KV_Quick32BitHash(absolute));
    KV_Map<KV_FileName, int> map;
    map[relative] = 1;
    EXPECT_EQ(map[absolute], 1);
    KV_StringStream text(0);
    static_cast<KV_TextStreamFormatter &>(text) << relative;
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
    EXPECT_EQ(Str(out), std::string("\x09\0\0\0sub/x.txt", 13));
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(out));
    KV_FileName back;
    p >> back;
    EXPECT_EQ(Str(back.GetPathName()), "sub/x.txt");
    EXPECT_EQ(Str(back.GetBase()), "x");
}

TEST(KV_FileName, RegistryStoresAStringAndConvertsTheLegacyItem) {
    KV_RegistryFolder f;
    KV_SetFileName(&f, "file", KV_FileName("a/b.c"));
    EXPECT_EQ(Str(KV_GetString(&f, "file", "")), "a/b.c");
    EXPECT_EQ(Str(KV_GetFileName(&f, "none", KV_FileName("d.e")).GetPathName()), "d.e");
    KV_String legacy;
    {
        KV_BinaryStreamFormatter w(KV_CreateStringStreamSink(legacy));
        w << int32_t(311415863) << int32_t(1) << KV_String("old") << int32_t(19) << KV_FileName("x/y.z");
    }
    KV_RegistryFolder r;
    r.ReadFromString(legacy);
    EXPECT_EQ(Str(KV_GetString(&r, "old", "")), "x/y.z");
}

TEST(KV_FileName, TraceStackShowsTheNameInQuotes) {
    ASSERT_NE(KV_StackTrace_VarFormatterFunTable[18], nullptr);
    const KV_FileName n("a/b.txt");
    EXPECT_EQ(Str(KV_StackTrace_VarFormatterFunTable[18](&n)), "\"a/b.txt\"");
}

TEST(KV_FileName, TheExecutableNamesTheTestProgram) {
    const KV_FileName exe = KV_GetContainingExecutableFileName();
    EXPECT_TRUE(exe.IsPathAbsolute());
    EXPECT_EQ(Str(exe.GetBase()), "KV_tests");
}

TEST(KV_FileName, FileFormsOfTheWholeFileHelpers) {
    TemporaryFolder folder;
    const KV_FileName name(folder.ProgramPath("t.txt").c_str());
    KV_SaveStringAsFile("one\n", name);
    KV_AppendStringToFile("two", name);
    EXPECT_EQ(Str(KV_LoadFileIntoString(name)), "one\ntwo");
    {
        KV_TextOutputFileStream out(name);
        out << "three";
    }
    EXPECT_EQ(Str(KV_LoadFileIntoString(name)), "three");
    EXPECT_EQ(Str(KV_LoadFileIntoString(folder.ProgramPath("t.txt").c_str())), "three");
}
