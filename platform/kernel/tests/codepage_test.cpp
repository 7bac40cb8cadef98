// Text between the programs' code page and the system's UTF-8: the conversion itself, and every
// kernel call that hands a name, a value or an argument across (files and folders, listings,
// the current and temporary folders, the environment, child processes and the command line).

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "w32si_codepage.h"

namespace {

// "Zoë Straße € „Süd“ – 1" in both spellings.
const std::string kSample = "Zo\xEB Stra\xDF"
                            "e \x80 \x84S\xFC"
                            "d\x93 \x96 1";
const std::string kSampleUtf8 = "Zo\xC3\xAB Stra\xC3\x9F"
                                "e \xE2\x82\xAC \xE2\x80\x9ES\xC3\xBC"
                                "d\xE2\x80\x9C \xE2\x80\x93 1";
// "Fälle", "Ölberg Süd.dravik" as the program spells them and as they lie on disk.
const std::string kFolder = "F\xE4lle", kFolderUtf8 = "F\xC3\xA4lle";
const std::string kCase = "\xD6lberg S\xFC"
                          "d.dravik",
                  kCaseUtf8 = "\xC3\x96lberg S\xC3\xBC"
                              "d.dravik";
// A CJK letter (U+4E2D) the code page cannot hold.
const std::string kCjkUtf8 = "\xE4\xB8\xAD";

TEST(CodePage, EveryByteCrossesToUtf8AndBack) {
    EXPECT_EQ(W32SI_CodePageToUtf8(kSample), kSampleUtf8);
    std::string back;
    ASSERT_TRUE(W32SI_Utf8ToCodePage(kSampleUtf8, &back));
    EXPECT_EQ(back, kSample);
    // Every byte but the two that hold a name's double quote and backslash comes back as a text;
    // those two come back as a name, and a name's own double quote and backslash as those bytes.
    std::string all, allButNameLetters, allButTextLetters;
    for (int c = 1; c < 256; ++c) {
        all += char(c);
        if (c != 0x81 && c != 0x8D)
            allButNameLetters += char(c);
        if (c != '"' && c != '\\')
            allButTextLetters += char(c);
    }
    ASSERT_TRUE(W32SI_Utf8ToCodePage(W32SI_CodePageToUtf8(allButNameLetters), &back));
    EXPECT_EQ(back, allButNameLetters);
    ASSERT_TRUE(W32SI_SystemNameToCodePage(W32SI_CodePageToUtf8(allButTextLetters), &back));
    EXPECT_EQ(back, allButTextLetters);
    ASSERT_TRUE(W32SI_Utf8ToCodePage(W32SI_CodePageToUtf8(all), &back));
    EXPECT_EQ(back.size(), all.size());
    EXPECT_EQ(back[0x81 - 1], '"');
    EXPECT_EQ(back[0x8D - 1], '\\');
    // The bytes 0x80 to 0x9F are the euro sign, quotes and dashes, not C1 controls.
    EXPECT_EQ(W32SI_CodePageToUtf8("\x80\x93\x94\x96\x97"),
              "\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\x93\xE2\x80\x94");
}

// A name of the system, as the programs hold it and back: a double quote and a backslash are the
// bytes of W32SI_NameLetters (0x81, 0x8D), which the code page leaves unassigned; every other
// letter is its code-page byte. The C1 controls U+0081 and U+008D, which those bytes stood for,
// have no byte, so that no two system names come to one program name: a name holding them is
// refused as one the code page cannot hold. The other unassigned bytes keep their C1 controls.
TEST(CodePage, ASystemNameCrossesToTheProgramsAndBackUnchanged) {
    struct Case {
        const char *name;
        std::string system;
        std::string program; // empty: refused
        uint32_t refusedCodePoint;
    };
    const Case cases[] = {
        {"double quote", "Q\"uote.dravik", "Q\x81uote.dravik", 0},
        {"backslash", "Back\\slash.dravik", "Back\x8Dslash.dravik", 0},
        {"both, in a folder", "/tmp/a\"b\\c/\"\\\\\"",
         "/tmp/a\x81"
         "b\x8D"
         "c/\x81\x8D\x8D\x81",
         0},
        {"letters beyond ASCII", "\xC3\xA9 \xC3\x9F \xC3\xB8 \xE2\x82\xAC", "\xE9 \xDF \xF8 \x80", 0},
        {"other unassigned bytes", "\xC2\x8F\xC2\x90\xC2\x9D", "\x8F\x90\x9D", 0},
        {"all marks of a name", "it's {1} &<x> %$; \"a\\b\"",
         "it's {1} &<x> %$; \x81"
         "a\x8D"
         "b\x81",
         0},
        {"U+0081", "a\xC2\x81", "", 0x81},
        {"U+008D", "a\xC2\x8D", "", 0x8D},
    };
    for (const Case &c : cases) {
        std::string program = "untouched";
        W32SI_TextProblem problem;
        const bool held = W32SI_SystemNameToCodePage(c.system, &program, &problem);
        if (c.program.empty()) {
            EXPECT_FALSE(held) << c.name;
            EXPECT_EQ(program, "untouched") << c.name;
            EXPECT_EQ(problem.codePoint, c.refusedCodePoint) << c.name;
            // As a text too: it would come back as a double quote or a backslash.
            EXPECT_FALSE(W32SI_Utf8ToCodePage(c.system, &program)) << c.name;
            continue;
        }
        ASSERT_TRUE(held) << c.name;
        EXPECT_EQ(program, c.program) << c.name;
        EXPECT_EQ(W32SI_CodePageToUtf8(program), c.system) << c.name;
    }
    // A text of the system (typed, pasted, the environment) means a double quote and a backslash
    // as the programs' own; shown or handed back, the bytes of a name are its letters.
    std::string text;
    ASSERT_TRUE(W32SI_Utf8ToCodePage("say \"a\\b\"", &text));
    EXPECT_EQ(text, "say \"a\\b\"");
    EXPECT_EQ(W32SI_CodePageToUtf8("\x81\x8D\""), "\"\\\"");
    EXPECT_EQ(W32SI_UnicodeToCp1252(0x81), -1);
    EXPECT_EQ(W32SI_UnicodeToCp1252(0x8D), -1);
    EXPECT_EQ(W32SI_UnicodeToCp1252(0x8F), 0x8F);
    EXPECT_EQ(W32SI_DescribeTextProblemForSystem(W32SI_TextProblem{1, 0x81, 0}),
              "the character U+0081, which Windows-1252 cannot hold");
}

TEST(CodePage, TextTheCodePageCannotHoldIsRefusedAndNamed) {
    struct Case {
        const char *name;
        std::string utf8;
        size_t offset;
        uint32_t codePoint;
        unsigned char byte;
        const char *forMessage;
    };
    const Case cases[] = {
        {"CJK letter", "ab" + kCjkUtf8 + ".dravik", 2, 0x4E2D, 0, "ab<U+4E2D>.dravik"},
        {"emoji", "x\xF0\x9F\x98\x80", 1, 0x1F600, 0, "x<U+1F600>"},
        {"C1 control U+0080", "a\xC2\x80", 1, 0x80, 0, "a<U+0080>"},
        {"Latin-1 byte on disk", "\xD6lberg", 0, 0, 0xD6, "<0xD6>lberg"},
        {"overlong slash", "a\xC0\xAF", 1, 0, 0xC0, "a<0xC0><0xAF>"},
        {"surrogate", "\xED\xA0\x80z", 0, 0, 0xED, "<0xED><0xA0><0x80>z"},
        {"cut short", "\xC3", 0, 0, 0xC3, "<0xC3>"},
    };
    for (const Case &c : cases) {
        std::string out = "untouched";
        W32SI_TextProblem problem;
        EXPECT_FALSE(W32SI_Utf8ToCodePage(c.utf8, &out, &problem)) << c.name;
        EXPECT_EQ(out, "untouched") << c.name;
        EXPECT_EQ(problem.offset, c.offset) << c.name;
        EXPECT_EQ(problem.codePoint, c.codePoint) << c.name;
        EXPECT_EQ(problem.byte, c.byte) << c.name;
        EXPECT_EQ(W32SI_Utf8ForMessage(c.utf8), c.forMessage) << c.name;
    }
    W32SI_TextProblem cjk{0, 0x4E2D, 0};
    EXPECT_EQ(W32SI_DescribeTextProblem(cjk), "the character U+4E2D, which Windows-1252 cannot hold");
}

// Where the message is the system's text (standard error, a console) the character is named as it
// was given, beside its code; a lone combining mark stands on a dotted circle; a character that
// shows nothing or changes how the text around it reads is named by its code alone, as are bytes
// that are not UTF-8; an argument's own controls cannot reach the terminal.
TEST(CodePage, TheSystemsMessageNamesTheCharacterAsGiven) {
    struct Case {
        const char *name;
        std::string argument;
        const char *described;
        const char *argumentShown;
    };
    const Case cases[] = {
        {"Latin letter", "Kr\xC4\x81ter", "the character \xC4\x81 (U+0101)", "Kr\xC4\x81ter"},
        {"CJK letter", kCjkUtf8 + ".dravik", "the character \xE4\xB8\xAD (U+4E2D)", "\xE4\xB8\xAD.dravik"},
        {"emoji", "\xF0\x9F\x98\x80", "the character \xF0\x9F\x98\x80 (U+1F600)", "\xF0\x9F\x98\x80"},
        {"combining macron on a letter", "x\xCC\x84", "the character \xE2\x97\x8C\xCC\x84 (U+0304)",
         "x\xCC\x84"},
        {"combining macron first", "\xCC\x84x", "the character \xE2\x97\x8C\xCC\x84 (U+0304)", "<U+0304>x"},
        {"right-to-left override",
         "ab\xE2\x80\xAE"
         "cd",
         "the character U+202E", "ab<U+202E>cd"},
        {"zero-width space", "\xE2\x80\x8B", "the character U+200B", "<U+200B>"},
        {"C1 control", "a\xC2\x85", "the character U+0085", "a<U+0085>"},
        {"private use", "\xEE\x80\x80", "the character U+E000", "<U+E000>"},
        {"non-character", "\xEF\xBF\xBF", "the character U+FFFF", "<U+FFFF>"},
        {"escape sequence beside", "\x1B[2J\xC4\x81", "the character \xC4\x81 (U+0101)",
         "<U+001B>[2J\xC4\x81"},
        {"byte not UTF-8", "\xD6lberg", "the byte 0xD6", "<0xD6>lberg"},
        {"overlong form", "a\xC0\xAF", "the byte 0xC0", "a<0xC0><0xAF>"},
    };
    for (const Case &c : cases) {
        std::string text;
        W32SI_TextProblem problem;
        ASSERT_FALSE(W32SI_Utf8ToCodePage(c.argument, &text, &problem)) << c.name;
        const std::string cannot =
            problem.codePoint ? ", which Windows-1252 cannot hold" : ", which is not UTF-8";
        EXPECT_EQ(W32SI_DescribeTextProblemForSystem(problem), c.described + cannot) << c.name;
        std::vector<std::string> refused;
        EXPECT_EQ(W32SI_ProgramArguments({"prog", c.argument}, &refused), std::vector<std::string>{"prog"})
            << c.name;
        EXPECT_EQ(refused,
                  std::vector<std::string>{"The argument \"" + std::string(c.argumentShown) + "\" holds " +
                                           c.described + cannot + ", and is left out."})
            << c.name;
    }
}

class CodePageFiles : public KernelTest {
protected:
    // The program's spelling of a path in the test folder.
    std::string Program(const std::string &name) const { return Path(name); }
    static bool OnDisk(const std::string &systemPath) {
        struct stat st;
        return lstat(systemPath.c_str(), &st) == 0;
    }
    static std::vector<std::string> List(const std::string &pattern) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA(pattern.c_str(), &data);
        if (h == INVALID_HANDLE_VALUE)
            return names;
        do
            names.push_back(data.cFileName);
        while (FindNextFileA(h, &data));
        FindClose(h);
        return names;
    }
};

TEST_F(CodePageFiles, NamesTheProgramWritesLieOnDiskAsUtf8) {
    ASSERT_TRUE(CreateDirectoryA(Program(kFolder).c_str(), nullptr));
    EXPECT_TRUE(OnDisk(DiskPath(kFolderUtf8)));
    EXPECT_FALSE(OnDisk(DiskPath(kFolder)));

    const std::string caseFile = Program(kFolder + "/" + kCase);
    HANDLE h = CreateFileA(caseFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_TRUE(OnDisk(DiskPath(kFolderUtf8 + "/" + kCaseUtf8)));

    // Renaming, copying, temporary files and lock files keep to the same spelling.
    const std::string lock = Program(kFolder + "/" + kCase + ".lock");
    ASSERT_TRUE(CopyFileA(caseFile.c_str(), lock.c_str(), TRUE));
    EXPECT_TRUE(OnDisk(DiskPath(kFolderUtf8 + "/" + kCaseUtf8 + ".lock")));
    const std::string renamed = Program(kFolder + "/Bericht S\xFC"
                                                  "d.htm");
    ASSERT_TRUE(MoveFileExA(lock.c_str(), renamed.c_str(), 0));
    EXPECT_TRUE(OnDisk(DiskPath(kFolderUtf8 + "/Bericht S\xC3\xBC"
                                              "d.htm")));
    EXPECT_FALSE(W32SI_IsLockFileHeld(renamed.c_str()));
    char temporary[MAX_PATH];
    ASSERT_NE(GetTempFileNameA(Program(kFolder).c_str(), "\xE4x", 0, temporary), 0u);
    EXPECT_EQ(std::string(temporary).rfind(Program(kFolder + "/\xE4x"), 0), 0u) << temporary;
    EXPECT_TRUE(DeleteFileA(temporary));
    EXPECT_TRUE(DeleteFileA(renamed.c_str()));
    EXPECT_FALSE(OnDisk(DiskPath(kFolderUtf8 + "/Bericht S\xC3\xBC"
                                               "d.htm")));
    EXPECT_EQ(W32SI_SystemPath(caseFile.c_str()), DiskPath(kFolderUtf8 + "/" + kCaseUtf8));
}

TEST_F(CodePageFiles, FoldersTheSystemMadeAreFoundAndListedInTheCodePage) {
    ASSERT_EQ(mkdir(DiskPath(kFolderUtf8).c_str(), 0777), 0);
    WriteOnDisk(DiskPath(kFolderUtf8 + "/" + kCaseUtf8), "case");
    const DWORD attributes = GetFileAttributesA(Program(kFolder).c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(List(Program("*")), (std::vector<std::string>{".", "..", kFolder}));
    EXPECT_EQ(List(Program(kFolder + "/*.dravik")), std::vector<std::string>{kCase});
    // One name looked up ignoring ASCII case answers the entry's own spelling.
    EXPECT_EQ(List(Program(kFolder + "/\xD6LBERG S\xFC"
                                     "D.DRAVIK")),
              std::vector<std::string>{kCase});
    HANDLE h = CreateFileA(Program(kFolder + "/" + kCase).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char text[8] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(h, text, 4, &read, nullptr));
    EXPECT_EQ(std::string(text, read), "case");
    CloseHandle(h);

    // The current folder and full path names come back in the program's spelling.
    char before[4096];
    ASSERT_GT(GetCurrentDirectoryA(sizeof before, before), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(Program(kFolder).c_str()));
    char buffer[4096];
    const DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    const DWORD full = GetFullPathNameA(kCase.c_str(), sizeof buffer, buffer, nullptr);
    ASSERT_TRUE(SetCurrentDirectoryA(before));
    ASSERT_GT(n, 0u);
    ASSERT_GT(full, 0u);
    EXPECT_EQ(std::string(buffer), Program(kFolder + "/" + kCase));
    char real[4096];
    ASSERT_NE(realpath(diskDir_.c_str(), real), nullptr);
    EXPECT_EQ(W32SI_RealPath(Program(kFolder).c_str()), sondrel_test::ProgramText(real) + "/" + kFolder);
}

TEST_F(CodePageFiles, ANameTheCodePageCannotHoldIsLeftOutNeverOpenedAsAnother) {
    // A CJK name, and a name a Latin-1 program left on disk beside the UTF-8 name it means.
    WriteOnDisk(DiskPath(kCjkUtf8 + ".dravik"), "cjk");
    WriteOnDisk(DiskPath("\xD6lberg S\xFC"
                         "d.dravik"),
                "latin-1");
    WriteOnDisk(DiskPath(kCaseUtf8), "utf-8");
    EXPECT_EQ(List(Program("*.dravik")), std::vector<std::string>{kCase});
    EXPECT_EQ(W32SI_UnlistableNames(dir_.c_str()),
              (std::vector<std::string>{"<0xD6>lberg S<0xFC>d.dravik", "<U+4E2D>.dravik"}));
    // The program's spelling of the name opens the UTF-8 file, never the Latin-1 one.
    HANDLE h = CreateFileA(Program(kCase).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char text[16] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(h, text, sizeof text, &read, nullptr));
    EXPECT_EQ(std::string(text, read), "utf-8");
    CloseHandle(h);

    // A current folder the code page cannot name is an error, not a name with "?" in it.
    ASSERT_EQ(mkdir(DiskPath(kCjkUtf8).c_str(), 0777), 0);
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(chdir(DiskPath(kCjkUtf8).c_str()), 0);
    char buffer[4096];
    const DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    const DWORD error = GetLastError();
    ASSERT_EQ(chdir(before), 0);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(error, ERROR_NO_UNICODE_TRANSLATION);
}

// A folder and a file whose Linux names hold a double quote and a backslash, as the programs hold
// them: listed, opened, made and handed to a child by those names, while a backslash the program
// writes itself still separates folders.
TEST_F(CodePageFiles, NamesHoldingAQuoteOrABackslashAreFoundListedAndMade) {
    const std::string folderUtf8 = "Fol\"der\\x", caseUtf8 = "Q\"uo\\te.dravik";
    const std::string folder = "Fol\x81"
                               "der\x8Dx",
                      caseName = "Q\x81uo\x8Dte.dravik";
    ASSERT_EQ(mkdir(DiskPath(folderUtf8).c_str(), 0777), 0);
    WriteOnDisk(DiskPath(folderUtf8 + "/" + caseUtf8), "case");
    EXPECT_EQ(List(Program("*")), (std::vector<std::string>{".", "..", folder}));
    EXPECT_EQ(List(Program(folder + "/*.dravik")), std::vector<std::string>{caseName});
    const std::string programCase = Program(folder + "/" + caseName);
    EXPECT_EQ(W32SI_SystemPath(programCase.c_str()), DiskPath(folderUtf8 + "/" + caseUtf8));
    HANDLE h =
        CreateFileA(programCase.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char text[8] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(h, text, 4, &read, nullptr));
    EXPECT_EQ(std::string(text, read), "case");
    CloseHandle(h);

    // What the program makes beside it lies on disk with the letters.
    const std::string grid = Program(folder + "/Q\x81uo\x8Dte - Baseline.grd");
    ASSERT_TRUE(CopyFileA(programCase.c_str(), grid.c_str(), TRUE));
    EXPECT_TRUE(OnDisk(DiskPath(folderUtf8 + "/Q\"uo\\te - Baseline.grd")));
    ASSERT_TRUE(MoveFileExA(grid.c_str(), Program(folder + "/\x8D.grd").c_str(), 0));
    EXPECT_TRUE(OnDisk(DiskPath(folderUtf8 + "/\\.grd")));
    ASSERT_TRUE(CreateDirectoryA(Program(folder + "/sub\x81").c_str(), nullptr));
    EXPECT_TRUE(OnDisk(DiskPath(folderUtf8 + "/sub\"")));
    // A backslash of the program's own text is a separator, as in a path written on Windows.
    ASSERT_TRUE(CreateDirectoryA(Program("sub").c_str(), nullptr));
    h = CreateFileA(Program("sub\\made.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_TRUE(OnDisk(DiskPath("sub/made.txt")));

    // The current folder, full path names and real paths come back in the same spelling.
    char before[4096];
    ASSERT_GT(GetCurrentDirectoryA(sizeof before, before), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(Program(folder).c_str()));
    char current[4096], full[4096];
    const DWORD n = GetCurrentDirectoryA(sizeof current, current);
    const DWORD f = GetFullPathNameA(caseName.c_str(), sizeof full, full, nullptr);
    ASSERT_TRUE(SetCurrentDirectoryA(before));
    ASSERT_GT(n, 0u);
    ASSERT_GT(f, 0u);
    EXPECT_EQ(std::string(current), Program(folder));
    EXPECT_EQ(std::string(full), programCase);
    char real[4096];
    ASSERT_NE(realpath(diskDir_.c_str(), real), nullptr);
    EXPECT_EQ(W32SI_RealPath(programCase.c_str()),
              sondrel_test::ProgramText(real) + "/" + folder + "/" + caseName);

    // A child is handed the system's names, and its own command line holds the program's again.
    const std::string child = sondrel_test::ProgramText(KERNEL_CHILD_PROGRAM);
    h = StartProcess(W32SI_QuoteArgument(child) + " args " + W32SI_QuoteArgument(Path("args.bin")) + " " +
                     W32SI_QuoteArgument(programCase));
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(WaitForSingleObject(h, 20000), WAIT_OBJECT_0);
    CloseHandle(h);
    EXPECT_EQ(Read(Path("args.bin")), DiskPath(folderUtf8 + "/" + caseUtf8) + '\0');
    h = StartProcess(W32SI_QuoteArgument(child) + " cmdline " + W32SI_QuoteArgument(Path("cmd.txt")) + " " +
                     W32SI_QuoteArgument(programCase) + " " +
                     W32SI_QuoteArgument(Program(folder + "/new.grd")));
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(WaitForSingleObject(h, 20000), WAIT_OBJECT_0);
    CloseHandle(h);
    const std::vector<std::string> got = W32SI_SplitCommandLine(Read(Path("cmd.txt")).c_str());
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[3], programCase);
    EXPECT_EQ(got[4], Program(folder + "/new.grd"));
}

// An argument is taken whole: its double quotes are letters. Its backslashes are letters where
// the argument names an entry so, or a new one in a folder so named; elsewhere they separate
// folders, as in a path written on Windows. A path typed into the programs (the same letters in the
// code page) is read by the same rule.
TEST_F(CodePageFiles, AnArgumentsBackslashesAreLettersOnlyWhereANameHoldsThem) {
    WriteOnDisk(DiskPath("Back\\slash.dravik"), "");
    ASSERT_EQ(mkdir(DiskPath("cases").c_str(), 0777), 0);
    WriteOnDisk(DiskPath("cases/x.dravik"), "");
    ASSERT_EQ(mkdir(DiskPath("Fol\\der").c_str(), 0777), 0);
    const struct {
        const char *name;
        std::string system, program;
    } cases[] = {
        {"an existing name holding one", DiskPath("Back\\slash.dravik"), Program("Back\x8Dslash.dravik")},
        {"an existing file, spelled the Windows way", DiskPath("cases\\x.dravik"),
         Program("cases\\x.dravik")},
        {"the same, ignoring case", DiskPath("CASES\\X.DRAVIK"), Program("CASES\\X.DRAVIK")},
        {"a new file in a folder holding one", DiskPath("Fol\\der/new.grd"),
         Program("Fol\x8D"
                 "der/new.grd")},
        {"a new file in a folder spelled the Windows way", DiskPath("cases\\new.dravik"),
         Program("cases\\new.dravik")},
        {"a new file named with one", DiskPath("New\\file.grd"), Program("New\\file.grd")},
        {"nowhere", "no\\such\\place", "no\\such\\place"},
        {"a quote", "say \"hi\"", "say \x81hi\x81"},
        {"a quoted name", DiskPath("Q\"uote.dravik"), Program("Q\x81uote.dravik")},
        {"an option", "-x", "-x"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> refused;
        EXPECT_EQ(W32SI_ProgramArguments({"prog", c.system}, &refused),
                  (std::vector<std::string>{"prog", c.program}))
            << c.name;
        EXPECT_TRUE(refused.empty()) << c.name;
        std::string typed;
        ASSERT_TRUE(W32SI_Utf8ToCodePage(c.system, &typed)) << c.name;
        EXPECT_EQ(W32SI_TypedPathToProgramPath(typed), c.program) << c.name << ", typed";
    }
}

TEST_F(CodePageFiles, TheEnvironmentCrossesInBothDirections) {
    ASSERT_TRUE(SetEnvironmentVariableA("W32SI_CODEPAGE_TEST", kSample.c_str()));
    EXPECT_EQ(std::string(std::getenv("W32SI_CODEPAGE_TEST")), kSampleUtf8);
    char buffer[256];
    ASSERT_EQ(GetEnvironmentVariableA("W32SI_CODEPAGE_TEST", buffer, sizeof buffer), kSample.size());
    EXPECT_EQ(std::string(buffer), kSample);
    setenv("W32SI_CODEPAGE_TEST", ("x" + kCjkUtf8).c_str(), 1);
    EXPECT_EQ(GetEnvironmentVariableA("W32SI_CODEPAGE_TEST", buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    unsetenv("W32SI_CODEPAGE_TEST");
}

TEST_F(CodePageFiles, ArgumentsReachAChildAsUtf8AndComeBackInTheCodePage) {
    const std::string child = sondrel_test::ProgramText(KERNEL_CHILD_PROGRAM);
    ASSERT_TRUE(CreateDirectoryA(Program(kFolder).c_str(), nullptr));
    const std::string line = W32SI_QuoteArgument(child) + " args " + W32SI_QuoteArgument(Path("args.bin")) +
                             " " + W32SI_QuoteArgument(kSample) + " " +
                             W32SI_QuoteArgument(Program(kFolder + "/" + kCase));
    HANDLE h = StartProcess(line, Program(kFolder).c_str());
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(WaitForSingleObject(h, 20000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(h, &code);
    CloseHandle(h);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(Read(Path("args.bin")), kSampleUtf8 + '\0' + DiskPath(kFolderUtf8 + "/" + kCaseUtf8) + '\0');

    h = StartProcess(W32SI_QuoteArgument(child) + " cmdline " + W32SI_QuoteArgument(Path("cmd.txt")) + " " +
                     W32SI_QuoteArgument(kSample));
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(WaitForSingleObject(h, 20000), WAIT_OBJECT_0);
    CloseHandle(h);
    const std::vector<std::string> got = W32SI_SplitCommandLine(Read(Path("cmd.txt")).c_str());
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[3], kSample);

    // An argument the code page cannot hold is left out and named.
    std::vector<std::string> refused;
    EXPECT_EQ(W32SI_ProgramArguments({"prog", kSampleUtf8, kCjkUtf8 + ".dravik", "-x"}, &refused),
              (std::vector<std::string>{"prog", kSample, "-x"}));
    EXPECT_EQ(refused,
              std::vector<std::string>{"The argument \"\xE4\xB8\xAD.dravik\" holds the character "
                                       "\xE4\xB8\xAD (U+4E2D), which Windows-1252 cannot hold, and is "
                                       "left out."});
}

} // namespace
