// The framework's open and save dialogs on a folder tree made by the test: the folder's contents
// are listed folders first and then the files of the chosen type, both in name order; a person
// opens folders with a double click and goes back with Up, types wildcards, paths and names, and
// the caller's must-exist, overwrite-prompt and multiple-selection flags hold. Pictures of the
// dialogs are left in the build's demo folder for a person to look at.

#include "KVF_FileDialog.h"

#include "KVFDialogTestSupport.h"
#include "KVFTestSupport.h"
#include "KVF_CommonDialogs.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TestGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>
#include <w32_kernel.h>

#include "SondrelProgramText.h"
#include "SondrelTempFolder.h"
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder tree in the temporary folder, removed afterwards.
class FolderTree {
public:
    FolderTree() {
        std::string name = sondrel_test::TempPattern("sondrel-filedialog-XXXXXX");
        if (mkdtemp(name.data())) {
            Root = name;
            ProgramRoot = sondrel_test::ProgramText(Root);
        }
    }
    ~FolderTree() {
        if (!Root.empty())
            fs::remove_all(Root);
    }
    std::string Folder(const std::string &relative) const {
        fs::create_directories(Root + "/" + relative);
        return Root + "/" + relative;
    }
    std::string File(const std::string &relative, size_t bytes = 1) const {
        const std::string path = Root + "/" + relative;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << std::string(bytes, 'x');
        return path;
    }
    std::string Root;        // as the system names it
    std::string ProgramRoot; // as the dialogs name it
};

std::vector<std::string> Names(const std::vector<KVF_FileDialogEntry> &entries) {
    std::vector<std::string> names;
    for (const KVF_FileDialogEntry &e : entries)
        names.push_back(e.Name + (e.Folder ? "/" : ""));
    return names;
}

TEST(KVF_FileDialog, FolderListsFoldersFirstThenTheMatchingFilesInNameOrder) {
    FolderTree tree;
    tree.Folder("Zeta");
    tree.Folder("alpha");
    tree.Folder(".hidden");
    tree.File("b.case", 3000);
    tree.File("A.CASE", 10);
    tree.File("notes.txt");
    tree.File(".dot.case");
    const std::vector<KVF_FileDialogEntry> cases = KVF_ReadFileDialogFolder(tree.ProgramRoot, {"*.case"});
    EXPECT_EQ(Names(cases), (std::vector<std::string>{"alpha/", "Zeta/", "A.CASE", "b.case"}));
    ASSERT_EQ(cases.size(), 4u);
    EXPECT_EQ(cases[2].Size, 10u);
    EXPECT_EQ(cases[3].Size, 3000u);
    EXPECT_NE(cases[3].Modified.dwHighDateTime, 0u);
    EXPECT_EQ(Names(KVF_ReadFileDialogFolder(tree.ProgramRoot, {"*.txt", "*.CASE"})),
              (std::vector<std::string>{"alpha/", "Zeta/", "A.CASE", "b.case", "notes.txt"}));
    EXPECT_EQ(Names(KVF_ReadFileDialogFolder(tree.ProgramRoot + "/", {})),
              (std::vector<std::string>{"alpha/", "Zeta/", "A.CASE", "b.case", "notes.txt"}));
    EXPECT_TRUE(KVF_ReadFileDialogFolder(tree.ProgramRoot + "/missing", {}).empty());
}

TEST(KVF_FileDialog, NamesMatchPatternsWithCaseIgnored) {
    const struct {
        const char *name, *pattern;
        bool matches;
    } cases[] = {
        {"base.case", "*.case", true},
        {"BASE.CASE", "*.case", true},
        {"base.cases", "*.case", false},
        {"noext", "*.*", true},
        {"grid01.grd", "grid??.grd", true},
        {"grid1.grd", "grid??.grd", false},
        {"a.b.c", "*.c", true},
        {"abc", "a*c*", true},
        {"", "*", true},
        {"x", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KVF_FileDialogNameMatches(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(KVF_FileDialog, FilterTextBecomesDescriptionsAndPatterns) {
    const std::vector<KVF_FileDialogFilter> filters =
        KVF_ParseFileDialogFilters("Cases (*.case)\0*.case\0Grids\0*.grd; *.GRD2 ;\0");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].Description, "Cases (*.case)");
    EXPECT_EQ(filters[0].Patterns, (std::vector<std::string>{"*.case"}));
    EXPECT_EQ(filters[1].Patterns, (std::vector<std::string>{"*.grd", "*.GRD2"}));
    EXPECT_TRUE(KVF_ParseFileDialogFilters("Unpaired\0").empty());
    EXPECT_TRUE(KVF_ParseFileDialogFilters(nullptr).empty());
}

TEST(KVF_FileDialog, SizesShowInKilobytesRoundedUp) {
    const struct {
        uint64_t bytes;
        const char *text;
    } cases[] = {{0, "0 KB"},    {1, "1 KB"},           {1024, "1 KB"},
                 {1025, "2 KB"}, {1234567, "1,206 KB"}, {uint64_t(5) << 30, "5,242,880 KB"}};
    for (const auto &c : cases)
        EXPECT_EQ(KVF_FileDialogSizeText(c.bytes), c.text) << c.bytes;
}

// A row's name column takes the width the size and date columns leave, so that a wider dialog
// shows longer names; the size ends where the date begins, with a gap, and the date ends at the
// row's right edge.
TEST(KVF_FileDialog, TheNameColumnTakesTheRowsSpareWidth) {
    constexpr int32_t ch = 7, margin = 2;
    for (const int32_t chars : {64, 100, 160}) {
        SCOPED_TRACE(chars);
        const KV_Rectangle<int32_t> row(10, 20, chars * ch, 16);
        const KVF_FileDialogRowColumns c = KVF_FileDialogLayOutRow(row, ch, margin);
        EXPECT_EQ(c.Date.x + c.Date.width, row.x + row.width);
        EXPECT_EQ(c.Date.width, 17 * ch);
        EXPECT_EQ(c.Size.width, 11 * ch);
        EXPECT_EQ(c.Size.x + c.Size.width + 2 * ch, c.Date.x);
        EXPECT_EQ(c.Name.x, row.x + margin);
        EXPECT_EQ(c.Name.x + c.Name.width + ch, c.Size.x);
        EXPECT_EQ(c.Name.width, (chars - 31) * ch - margin);
        for (const KV_Rectangle<int32_t> &r : {c.Name, c.Size, c.Date}) {
            EXPECT_EQ(r.y, row.y);
            EXPECT_EQ(r.height, row.height);
        }
    }
}

// ---- The dialog in a program ----

template <class T> T *FindGlyph(KVF_Glyph *root) {
    if (!root)
        return nullptr;
    if (auto *found = dynamic_cast<T *>(root))
        return found;
    for (KVF_Glyph *c = root->GetFirstChild(); c; c = root->GetNextChild(c))
        if (T *found = FindGlyph<T>(c))
            return found;
    return nullptr;
}

KVF_ListGlyph *DialogList() {
    KVF_DialogBox *dialog = FrontDialog();
    return dialog ? FindGlyph<KVF_ListGlyph>(dialog->GetTopLevelGlyph()) : nullptr;
}

std::string FrontTitle() {
    KVF_DialogBox *dialog = FrontDialog();
    return dialog ? Str(dialog->GetTitle()) : std::string("(none)");
}

void DoubleClickListElement(const std::string &text) {
    KVF_ListGlyph *list = DialogList();
    KVF_ListGlyphElement *e = list ? FindListElement(list, text) : nullptr;
    ClickListElement(list, e);
    ClickListElement(list, e);
    KeepGoing();
}

void ControlClickListElement(const std::string &text) {
    W32SI_PressKey(VK_CONTROL, TRUE);
    KVF_ListGlyph *list = DialogList();
    ClickListElement(list, list ? FindListElement(list, text) : nullptr);
    W32SI_PressKey(VK_CONTROL, FALSE);
    KeepGoing();
}

void Type(const char *text) {
    W32SI_TypeText(text);
    KeepGoing();
}

void PressAlt(char key) {
    W32SI_PressKey(VK_MENU, TRUE);
    W32SI_TypeKey(UINT(key));
    W32SI_PressKey(VK_MENU, FALSE);
    KeepGoing();
}

// Leaves a picture of the front window in the build's demo folder.
void SaveFrontWindowPicture(const char *name) {
    fs::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
    KVF_Window *w = KVF_Window::GetFocusWindow();
    RECT r{};
    if (w)
        GetWindowRect(w->GetWindowHandle(), &r);
    W32SI_SaveScreenPng(((std::string(SONDREL_BINARY_DIR) + "/demo/") + name).c_str(), w ? &r : nullptr);
}

// One dialog call: the caller's record and what came back.
struct FileQuestion {
    bool Save = false;
    DWORD Flags = 0;
    std::string Folder;
    const char *Filter = nullptr;
    const char *DefaultExtension = nullptr;
    DWORD AskedFilterIndex = 1;
    // After the call: the buffer (up to its double NUL), the result and the filter chosen.
    std::string Answer;
    BOOL Result = FALSE;
    DWORD FilterIndex = 0;

    void Ask() {
        KVF_InstallCommonDialogs();
        RunLater([this] {
            char buffer[4096] = "";
            OPENFILENAMEA ofn{};
            ofn.lStructSize = sizeof ofn;
            ofn.lpstrFile = buffer;
            ofn.nMaxFile = sizeof buffer;
            ofn.lpstrInitialDir = Folder.c_str();
            ofn.lpstrFilter = Filter;
            ofn.nFilterIndex = AskedFilterIndex;
            ofn.lpstrDefExt = DefaultExtension;
            ofn.Flags = Flags;
            Result = Save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
            FilterIndex = ofn.nFilterIndex;
            size_t n = 0;
            while (n + 1 < sizeof buffer && (buffer[n] || buffer[n + 1]))
                ++n;
            Answer.assign(buffer, buffer[0] ? n + 1 : 0);
            if (!Answer.empty() && Answer.back() == '\0')
                Answer.pop_back();
            KeepGoing();
        });
    }
};

// The places of the Look-in list, the first dropdown of the dialog.
std::vector<std::string> LookInPlaces() {
    KVF_DialogBox *dialog = FrontDialog();
    using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
    Dropdown *lookIn = dialog ? FindGlyph<Dropdown>(dialog->GetTopLevelGlyph()) : nullptr;
    std::vector<std::string> places;
    if (lookIn)
        for (KV_ReadOnlyIterator<KV_String> i = lookIn->GetElementIterator(); i.IsValid(); i.Increment())
            places.push_back(Str(i.Value()));
    return places;
}

std::vector<std::string> Listed() {
    return ListTexts(DialogList());
}

// Names on disk are UTF-8; the dialog lists them in the program's Windows-1252, and leaves out a
// name that Windows-1252 cannot hold rather than showing a spelling that names no file.
TEST(KVF_FileDialog, FolderListsUtf8NamesInTheCodePage) {
    FolderTree tree;
    tree.Folder("F\xC3\xA4lle");
    tree.File("F\xC3\xA4lle/\xC3\x96lberg S\xC3\xBC"
              "d.dravik");
    tree.File("F\xC3\xA4lle/\xE4\xB8\xAD.dravik");
    EXPECT_EQ(Names(KVF_ReadFileDialogFolder(tree.ProgramRoot, {})), std::vector<std::string>{"F\xE4lle/"});
    EXPECT_EQ(Names(KVF_ReadFileDialogFolder(tree.ProgramRoot + "/F\xE4lle", {"*.dravik"})),
              std::vector<std::string>{"\xD6lberg S\xFC"
                                       "d.dravik"});
}

TEST(KVF_FileDialog, BrowsesIntoAFolderAndUpAndOpensAFileOfTheChosenType) {
    RUN_IN_A_FRESH_PROCESS();
    FolderTree tree;
    tree.File("top.case");
    tree.File("cases/base.case", 2048);
    tree.File("cases/other.case");
    tree.File("cases/readme.txt");
    FileQuestion q;
    q.Folder = tree.ProgramRoot;
    q.Filter = "Cases (*.case)\0*.case\0All files\0*.*\0";
    q.Flags = OFN_FILEMUSTEXIST;
    std::vector<std::string> atTop, inCases, afterUp, title, lookIn;
    const int32_t code = RunProgramHere([] { return new KVF_TestGlyph(); },
                                        {[&] { q.Ask(); },
                                         [&] {
                                             title.push_back(FrontTitle());
                                             atTop = Listed();
                                             DoubleClickListElement("cases/");
                                         },
                                         [&] {
                                             inCases = Listed();
                                             lookIn = LookInPlaces();
                                             SaveFrontWindowPicture("file-dialog.png");
                                             PressAlt('U');
                                         },
                                         [&] {
                                             afterUp = Listed();
                                             DoubleClickListElement("cases/");
                                         },
                                         [&] { DoubleClickListElement("base.case"); }, [] { KeepGoing(); }});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(title, (std::vector<std::string>{"Open"}));
    EXPECT_EQ(atTop, (std::vector<std::string>{"cases/", "top.case"}));
    EXPECT_EQ(inCases, (std::vector<std::string>{"base.case", "other.case"}));
    EXPECT_EQ(afterUp, atTop);
    EXPECT_TRUE(q.Result);
    EXPECT_EQ(q.Answer, tree.ProgramRoot + "/cases/base.case");
    EXPECT_EQ(q.FilterIndex, 1u);
    // The Look-in list: the folder shown and each folder above it.
    ASSERT_GE(lookIn.size(), 3u);
    EXPECT_EQ(lookIn[0], tree.ProgramRoot + "/cases");
    EXPECT_EQ(lookIn[1], tree.ProgramRoot);
    EXPECT_EQ(lookIn.back(), "/");
    // The folder of the file chosen is the first recent place of the next dialog.
    ASSERT_FALSE(KVF_FileDialogRecentPlaces().empty());
    EXPECT_EQ(KVF_FileDialogRecentPlaces().front(), tree.ProgramRoot + "/cases");
}

// A typed wildcard lists what it matches; a typed relative path with a folder in it and the
// default extension names the file.
TEST(KVF_FileDialog, TypedWildcardsAndPathsAreTaken) {
    RUN_IN_A_FRESH_PROCESS();
    FolderTree tree;
    tree.File("a.case");
    tree.File("b.grd");
    tree.File("sub/deep.case");
    FileQuestion q;
    q.Folder = tree.ProgramRoot;
    q.DefaultExtension = "case";
    q.Flags = OFN_FILEMUSTEXIST;
    std::vector<std::string> all, grids;
    const int32_t code = RunProgramHere([] { return new KVF_TestGlyph(); }, {[&] { q.Ask(); },
                                                                             [&] {
                                                                                 all = Listed();
                                                                                 Type("*.grd");
                                                                                 TypeKeyAndGoOn(VK_RETURN);
                                                                             },
                                                                             [&] {
                                                                                 grids = Listed();
                                                                                 for (int i = 0; i < 5; ++i)
                                                                                     W32SI_TypeKey(VK_BACK);
                                                                                 Type("sub/../sub/deep");
                                                                                 TypeKeyAndGoOn(VK_RETURN);
                                                                             },
                                                                             [] { KeepGoing(); }});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(all, (std::vector<std::string>{"sub/", "a.case", "b.grd"}));
    EXPECT_EQ(grids, (std::vector<std::string>{"sub/", "b.grd"}));
    EXPECT_TRUE(q.Result);
    EXPECT_EQ(q.Answer, tree.ProgramRoot + "/sub/deep.case");
}

// Open with OFN_FILEMUSTEXIST refuses a missing file with a message and stays open.
TEST(KVF_FileDialog, MustExistRefusesAMissingFile) {
    RUN_IN_A_FRESH_PROCESS();
    FolderTree tree;
    tree.File("there.case");
    FileQuestion q;
    q.Folder = tree.ProgramRoot;
    q.Flags = OFN_FILEMUSTEXIST;
    std::vector<std::string> titles;
    const int32_t code =
        RunProgramHere([] { return new KVF_TestGlyph(); }, {[&] { q.Ask(); },
                                                            [&] {
                                                                Type("missing.case");
                                                                TypeKeyAndGoOn(VK_RETURN);
                                                            },
                                                            [&] {
                                                                titles.push_back(FrontTitle());
                                                                TypeKeyAndGoOn(VK_RETURN);
                                                            },
                                                            [&] {
                                                                titles.push_back(FrontTitle());
                                                                TypeKeyAndGoOn(VK_ESCAPE);
                                                            },
                                                            [] { KeepGoing(); }});
    EXPECT_EQ(code, 0);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_NE(titles[0].find("File Not Found"), std::string::npos) << titles[0];
    EXPECT_EQ(titles[1], "Open");
    EXPECT_FALSE(q.Result);
}

// A typed name starting with "~/" lies in the home folder, as in a Linux shell. A save into a folder
// that does not exist is refused with a message and the dialog stays open for another name.
TEST(KVF_FileDialog, TildeIsTheHomeFolderAndAMissingFolderKeepsTheSaveOpen) {
    RUN_IN_A_FRESH_PROCESS();
    FolderTree tree;
    tree.Folder("home/Cases");
    setenv("HOME", (tree.Root + "/home").c_str(), 1);
    FileQuestion q;
    q.Save = true;
    q.Folder = sondrel_test::ProgramText(tree.Folder("work"));
    q.DefaultExtension = "case";
    std::vector<std::string> titles;
    const int32_t code =
        RunProgramHere([] { return new KVF_TestGlyph(); }, {[&] { q.Ask(); },
                                                            [&] {
                                                                Type("~/Nowhere/x");
                                                                TypeKeyAndGoOn(VK_RETURN);
                                                            },
                                                            [&] {
                                                                titles.push_back(FrontTitle());
                                                                TypeKeyAndGoOn(VK_RETURN);
                                                            },
                                                            [&] {
                                                                titles.push_back(FrontTitle());
                                                                for (int i = 0; i < 12; ++i)
                                                                    W32SI_TypeKey(VK_BACK);
                                                                Type("~/Cases/new");
                                                                TypeKeyAndGoOn(VK_RETURN);
                                                            },
                                                            [] { KeepGoing(); }});
    EXPECT_EQ(code, 0);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_NE(titles[0].find("Path Not Found"), std::string::npos) << titles[0];
    EXPECT_EQ(titles[1], "Save As");
    EXPECT_TRUE(q.Result);
    EXPECT_EQ(q.Answer, tree.ProgramRoot + "/home/Cases/new.case");
    EXPECT_FALSE(fs::exists(tree.Root + "/work/~"));
}

// Save with OFN_OVERWRITEPROMPT asks before replacing: No keeps the dialog open, Yes takes the name.
TEST(KVF_FileDialog, OverwritePromptAsksBeforeReplacing) {
    RUN_IN_A_FRESH_PROCESS();
    FolderTree tree;
    tree.File("old.case");
    FileQuestion q;
    q.Save = true;
    q.Folder = tree.ProgramRoot;
    q.Flags = OFN_OVERWRITEPROMPT;
    std::vector<std::string> titles;
    const int32_t code = RunProgramHere([] { return new KVF_TestGlyph(); },
                                        {[&] { q.Ask(); },
                                         [&] {
                                             Type("old.case");
                                             TypeKeyAndGoOn(VK_RETURN);
                                         },
                                         [&] {
                                             titles.push_back(FrontTitle());
                                             SaveFrontWindowPicture("file-dialog-overwrite.png");
                                             PressAlt('N');
                                         },
                                         [&] {
                                             titles.push_back(FrontTitle());
                                             TypeKeyAndGoOn(VK_RETURN);
                                         },
                                         [&] {
                                             titles.push_back(FrontTitle());
                                             PressAlt('Y');
                                         },
                                         [] { KeepGoing(); }});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(titles, (std::vector<std::string>{"Confirm Save As", "Save As", "Confirm Save As"}));
    EXPECT_TRUE(q.Result);
    EXPECT_EQ(q.Answer, tree.ProgramRoot + "/old.case");
}

// A name typed without an extension is saved with that of the type chosen, and the question
// before replacing asks about that file: the Text type never writes over "report.htm".
TEST(KVF_FileDialog, ANameWithoutExtensionTakesThatOfTheChosenType) {
    RUN_IN_A_FRESH_PROCESS();
    FolderTree tree;
    tree.File("report.htm");
    FileQuestion q;
    q.Save = true;
    q.Folder = tree.ProgramRoot;
    q.Flags = OFN_OVERWRITEPROMPT;
    q.Filter = "HTML\0*.htm;*.html\0Text\0*.txt\0";
    q.AskedFilterIndex = 2;
    q.DefaultExtension = "htm";
    std::vector<std::string> titles;
    const int32_t code =
        RunProgramHere([] { return new KVF_TestGlyph(); }, {[&] { q.Ask(); },
                                                            [&] {
                                                                Type("report");
                                                                TypeKeyAndGoOn(VK_RETURN);
                                                            },
                                                            [&] {
                                                                titles.push_back(FrontTitle());
                                                                KeepGoing();
                                                            }});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(titles, (std::vector<std::string>{"(none)"}));
    EXPECT_TRUE(q.Result);
    EXPECT_EQ(q.Answer, tree.ProgramRoot + "/report.txt");
    EXPECT_EQ(q.FilterIndex, 2u);
}

// A double quote or a backslash typed into the name is kept as the command line keeps it: a quote is
// always a letter of the name; a backslash is one where an entry on disk holds it (a file, or the
// folder a new file goes into), and separates folders in a path written on Windows. The letters
// come back as the bytes the programs hold them in: `Copy "Q".case` is saved under that name, and a
// file holding a quote opens.
TEST(KVF_FileDialog, TypedQuotesAndBackslashesAreLettersWhereTheNameIsOrIsMade) {
    RUN_IN_A_FRESH_PROCESS();
    FolderTree tree;
    tree.File("K \"1\".case");
    tree.File("back\\slash.case");
    tree.File("sub/deep.case");
    tree.Folder("a\\b");
    const struct {
        const char *What;
        bool Save;
        const char *Typed;
        const char *Answer; // below the tree, in the programs' text
    } cases[] = {
        {"a quote in a name being made", true, "Copy \"Q\".case", "/Copy \x81Q\x81.case"},
        {"a quote in a name that exists", false, "K \"1\".case",
         "/K \x81"
         "1\x81.case"},
        {"a backslash in a name that exists", false, "back\\slash.case", "/back\x8Dslash.case"},
        {"a backslash of a Windows path", false, "sub\\deep.case", "/sub/deep.case"},
        {"a new name in a folder holding a backslash", true, "a\\b/new.case",
         "/a\x8D"
         "b/new.case"},
    };
    std::vector<FileQuestion> questions(std::size(cases));
    std::vector<std::function<void()>> steps;
    for (size_t i = 0; i < std::size(cases); ++i) {
        FileQuestion &q = questions[i];
        q.Save = cases[i].Save;
        q.Folder = tree.ProgramRoot;
        q.Flags = cases[i].Save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
        steps.push_back([&q] { q.Ask(); });
        steps.push_back([typed = cases[i].Typed] {
            Type(typed);
            TypeKeyAndGoOn(VK_RETURN);
        });
    }
    steps.push_back([] { KeepGoing(); });
    EXPECT_EQ(RunProgramHere([] { return new KVF_TestGlyph(); }, steps), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].What);
        EXPECT_TRUE(questions[i].Result);
        EXPECT_EQ(questions[i].Answer, tree.ProgramRoot + cases[i].Answer);
    }
    // The names made are those typed, on disk.
    EXPECT_EQ(W32SI_SystemPath(questions[0].Answer.c_str()), tree.Root + "/Copy \"Q\".case");
    EXPECT_EQ(W32SI_SystemPath(questions[4].Answer.c_str()), tree.Root + "/a\\b/new.case");
}

// With OFN_ALLOWMULTISELECT, Ctrl+click chooses several files, which come back as the folder and
// the names; without the flag Ctrl+click chooses one.
TEST(KVF_FileDialog, MultipleSelectionReturnsTheFolderAndTheNames) {
    RUN_IN_A_FRESH_PROCESS();
    FolderTree tree;
    tree.File("one.case");
    tree.File("two.case");
    tree.File("three.case");
    FileQuestion q;
    q.Folder = tree.ProgramRoot;
    q.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST;
    const int32_t code = RunProgramHere([] { return new KVF_TestGlyph(); },
                                        {[&] { q.Ask(); }, [&] { ControlClickListElement("one.case"); },
                                         [&] { ControlClickListElement("two.case"); },
                                         [&] { TypeKeyAndGoOn(VK_RETURN); }, [] { KeepGoing(); }});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(q.Result);
    EXPECT_EQ(q.Answer, tree.ProgramRoot + std::string("\0one.case\0two.case", 18));
}

} // namespace
