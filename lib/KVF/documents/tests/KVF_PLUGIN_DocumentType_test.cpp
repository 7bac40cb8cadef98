// A small text document type: its construction steps run in order, its defaults follow the
// filters added and set, its model file name follows the default write format, its readers get a
// context only when they ask, a reader's error names the file, and a write that fails leaves the
// old file in place.

#include "KVF_PLUGIN_DocumentType.h"
#include "SondrelTempFolder.h"

#include "KVFTestSupport.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Exception.h"
#include "KV_SeekableStreamSource.h"
#include "KV_StreamSink.h"
#include "KV_StringStream.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Info = KVF_PLUGIN_DocumentFilterInformationType;

// A fresh folder for one test, removed afterwards.
class ScratchFolder {
public:
    // The path lies under the system's temporary directory and is kept in Root, so Path() builds
    // every name inside this folder.
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "doctype_test_XXXXXX").string();
        Root = sondrel_test::MadeTempFolder(pattern);
    }
    // Removes the whole tree, including subfolders a test made below Root, such as "My Documents".
    ~ScratchFolder() { std::filesystem::remove_all(Root); }
    std::string Path(const std::string &name) const { return (Root / name).string(); }

private:
    std::filesystem::path Root;
};

// "name|description" of the KV_Exception that f throws; empty when it throws none.
std::string Failure(const std::function<void()> &f) {
    try {
        f();
    } catch (const KV_Exception &e) {
        return Str(e.GetName()) + "|" + Str(e.GetDescription());
    }
    // An empty result means f returned normally. An exception of another type isn't caught here
    // and passes on to the test.
    return "";
}

// The iterator walks the vector's own elements, so infos must outlive it; the filters therefore
// pass their member Infos, not a temporary. The const_cast is there because the array iterator is
// given a non-const pointer.
KV_ReadOnlyIterator<Info> InformationOf(const std::vector<Info> &infos) {
    auto *first = const_cast<Info *>(infos.data());
    return KV_ReadOnlyIterator<Info>(
        new KV_ArrayIteratorReference<Info>(first, static_cast<int32_t>(infos.size())));
}

// The log that Note() appends to, shared by the view type, the filters and the document type. Null
// means nothing is recorded. A test points it at a local vector and must set it back to null
// before that vector goes away.
std::vector<std::string> *Steps = nullptr;

void Note(const std::string &step) {
    if (Steps)
        Steps->push_back(step);
}

class TextViewType : public KVF_PLUGIN_DocumentViewType {
public:
    void Initialize() override { Note("view initialized"); }
    void Init_InitializeMainMenuLinks(KVF_PLUGIN_AppMainMenu *) override { Note("view menu links"); }
};

// Writes a text through the sink; told to, it fails half-way, after the first half was written.
class TextWriteFilter : public KVF_PLUGIN_DocumentWriteFilter {
public:
    explicit TextWriteFilter(std::vector<Info> infos) : Infos(std::move(infos)) {}
    void Initialize() override { Note("write filter initialized"); }
    KV_ReadOnlyIterator<InformationType> GetInformation() const override { return InformationOf(Infos); }
    // Puts the text in two parts so that a failure can fall between them. "new document text" has
    // 17 characters: 8 go out first, then the remaining 9. With FailHalfWay set, the exception
    // leaves after the first part has already reached the sink.
    void Write(KV_StreamSink &sink, KVF_PLUGIN_DocumentInstance *) override {
        sink.Put(Text.data(), static_cast<int32_t>(Text.size() / 2));
        if (FailHalfWay)
            throw KV_Exception("Disk full", "No space left.");
        sink.Put(Text.data() + Text.size() / 2, static_cast<int32_t>(Text.size() - Text.size() / 2));
    }
    // The order matters: the first entry gives the default extension, so {"txt", ...}, {"text",
    // ...} yields "txt".
    std::vector<Info> Infos;
    std::string Text = "new document text";
    bool FailHalfWay = false;
};

// Recognises files beginning with "TEXT" and records the contexts it is given.
class TextReadFilter : public KVF_PLUGIN_DocumentReadFilter {
public:
    TextReadFilter(KVF_PLUGIN_DocumentType *type, bool wantsContext)
        : KVF_PLUGIN_DocumentReadFilter(type), WantsContext(wantsContext) {}
    void Initialize() override { Note("read filter initialized"); }
    KV_ReadOnlyIterator<InformationType> GetInformation() const override { return InformationOf(Infos); }
    bool RequiresContext() const override { return WantsContext; }
    // The context is recorded before the length is looked at, so even a file that is too short
    // leaves an entry. Fewer than 4 bytes is answered with false before Get() is asked for 4. The
    // head has no terminating zero, which is why the string is built with an explicit length.
    bool StreamHasThisFormat(KV_SeekableStreamSource &source,
                             const KVF_PLUGIN_DocumentReadFilterContext *c) override {
        Contexts.push_back(c ? Str(c->FileName.GetPathName()) : "null");
        char head[4] = {};
        if (source.GetLength() < 4)
            return false;
        source.Get(head, 4);
        return std::string(head, 4) == "TEXT";
    }
    // Leaves the stream untouched; what the tests need is the recorded context and, on request, an
    // error. The context is recorded first, so a failing read leaves an entry too.
    void Read(KV_SeekableStreamSource &, KVF_PLUGIN_DocumentInstance *,
              const KVF_PLUGIN_DocumentReadFilterContext *c) override {
        Contexts.push_back(c ? Str(c->FileName.GetPathName()) : "null");
        if (FailReading)
            throw KV_Exception("Bad text", "Line 3 is damaged.");
    }
    bool WantsContext;
    std::vector<Info> Infos{{"txt", "Text files"}};
    bool FailReading = false;
    // One entry per call of StreamHasThisFormat or Read, in call order: the file's path name, or
    // "null" when no context was passed.
    std::vector<std::string> Contexts;
};

// Each hook notes its step and then adds its parts. The added objects are handed over as
// KV_UniquePtr, while plain pointers to the filters stay behind so that tests can reach them.
class TextDocumentType : public KVF_PLUGIN_DocumentType {
public:
    KV_String GetName() const override { return Name; }
    void Init_AddViewTypes() override {
        Note("add views");
        if (WithViews)
            AddViewType(KV_UniquePtr<KVF_PLUGIN_DocumentViewType>(new TextViewType));
    }
    void Init_AddWriteFilters() override {
        Note("add write filters");
        // The first filter added becomes the default writer. The second one writes its extension
        // with a leading dot, so the model file name is tried with both spellings.
        First = new TextWriteFilter(std::vector<Info>{{"txt", "Text files"}, {"text", "Long text files"}});
        Second = new TextWriteFilter(std::vector<Info>{{".note", "Notes"}});
        AddWriteFilter(KV_UniquePtr<KVF_PLUGIN_DocumentWriteFilter>(First));
        AddWriteFilter(KV_UniquePtr<KVF_PLUGIN_DocumentWriteFilter>(Second));
    }
    void Init_AddReadFilters() override {
        Note("add read filters");
        Reader = new TextReadFilter(this, false);
        // Differs from Reader only in asking for a context, so the two can be compared on the same
        // file.
        ContextReader = new TextReadFilter(this, true);
        AddReadFilter(KV_UniquePtr<KVF_PLUGIN_DocumentReadFilter>(Reader));
        AddReadFilter(KV_UniquePtr<KVF_PLUGIN_DocumentReadFilter>(ContextReader));
    }
    void Init_AddReadRedirectionFilters() override { Note("add redirection filters"); }
    void Init_InitializeMainMenuLinks(KVF_PLUGIN_AppMainMenu *) override { Note("type menu links"); }

    KV_String Name = "text";
    bool WithViews = true;
    // These four pointers are null until Initialize() has run the hooks that add the filters.
    TextWriteFilter *First = nullptr;
    TextWriteFilter *Second = nullptr;
    TextReadFilter *Reader = nullptr;
    TextReadFilter *ContextReader = nullptr;
};

TEST(KVF_PLUGIN_DocumentType, ViewTypesAreAddedAndInitializedBeforeAnyFilter) {
    std::vector<std::string> steps;
    Steps = &steps;
    TextDocumentType type;
    type.Initialize();
    // Recording stops before the checks, and before the local vector ends.
    Steps = nullptr;
    // A view type is initialized before the first filter hook runs, whereas the filters wait until
    // all the adding hooks are done. The two equal lines for each kind stand for the two writers
    // and the two readers.
    EXPECT_EQ(steps, (std::vector<std::string>{"add views", "view initialized", "add write filters",
                                               "add read filters", "add redirection filters",
                                               "write filter initialized", "write filter initialized",
                                               "read filter initialized", "read filter initialized"}));
    EXPECT_EQ(type.GetDefaultViewType(), type.GetDocumentViewTypeIterator().Value());
    EXPECT_EQ(KV_CountElements(type.GetDocumentWriteFilterIterator()), 2);
    EXPECT_FALSE(type.GetDocumentReadRedirectionFilterIterator().IsValid());
}

TEST(KVF_PLUGIN_DocumentType, MenuLinksAreMadeOnlyWithAMainMenuTypeFirst) {
    EnsureFrameworkInitialized();
    TextDocumentType type;
    // Runs before Steps is set, so the construction steps stay out of this log.
    type.Initialize();
    std::vector<std::string> steps;
    Steps = &steps;
    type.InitializeAppIntercomponentLinks();
    EXPECT_TRUE(steps.empty()) << "no main menu yet";
    KVF_PLUGIN_AppMainMenuPlugin menuPlugin;
    // After these two stages the main menu exists, and the same call that did nothing above now
    // makes the links.
    menuPlugin.Initialize(KV_InitializationService::Stage_InitializeDefinition);
    menuPlugin.Initialize(KV_InitializationService::Stage_InitializeTranslationUnit);
    type.InitializeAppIntercomponentLinks();
    // Takes the menu plugin's definition down again, since other tests run in the same process.
    menuPlugin.Initialize(KV_InitializationService::Stage_DeinitializeDefinition);
    Steps = nullptr;
    EXPECT_EQ(steps, (std::vector<std::string>{"type menu links", "view menu links"}));
}

TEST(KVF_PLUGIN_DocumentType, ATypeWithoutViewsFailsAtInitialize) {
    TextDocumentType type;
    // Must be set before Initialize(), because Init_AddViewTypes reads it during that call.
    type.WithViews = false;
    EXPECT_NE(ReportedAssertions([&] { type.Initialize(); }), "");
}

TEST(KVF_PLUGIN_DocumentType, DefaultsFollowTheFiltersAddedAndSet) {
    TextDocumentType type;
    type.Initialize();
    EXPECT_EQ(type.GetDefaultWriteFilter(), type.First);
    EXPECT_EQ(type.GetDefaultReadFilter(), type.Reader);
    // GetPath() is expected to end with a separator, since the file name is appended directly.
    const std::string folder = Str(KV_GetContainingExecutableFileName().GetPath());
    EXPECT_EQ(Str(type.GetNewDocumentModelFilename().GetPathName()), folder + "default.txt");

    type.SetDefaultWriteFilter(type.Second);
    EXPECT_EQ(type.GetDefaultWriteFilter(), type.Second);
    // The extension ".note" brings its own dot, and the result still has a single one.
    EXPECT_EQ(Str(type.GetNewDocumentModelFilename().GetPathName()), folder + "default.note");

    // A reader of another type is refused and the default stays.
    TextDocumentType other;
    // Initialized so that other.Reader is a real filter; the refusal is then about whose reader it
    // is, not about a null pointer.
    other.Initialize();
    EXPECT_NE(ReportedAssertions([&] { type.SetDefaultReadFilter(other.Reader); }), "");
    EXPECT_EQ(type.GetDefaultReadFilter(), type.Reader);
    type.SetDefaultReadFilter(type.ContextReader);
    EXPECT_EQ(type.GetDefaultReadFilter(), type.ContextReader);

    // The view-type overload tells a type's own view types from others'.
    EXPECT_TRUE(type.ContainsWriteFilter(type.GetDefaultViewType()));
    // Both view types are of the same class, so the answer has to depend on the object itself.
    EXPECT_FALSE(type.ContainsWriteFilter(other.GetDefaultViewType()));
    EXPECT_EQ(type.GetDocumentManager(), nullptr);
}

TEST(KVF_PLUGIN_DocumentType, NewMenuNameKeepsTheFirstLetterBehindTheAmpersand) {
    struct Case {
        const char *name, *menu;
    };
    // Later words get a capital, except small ones such as "of" and "the"; the first word keeps
    // its lower-case letter. So "plot of the noise" becomes "&plot of the Noise".
    const Case cases[] = {
        {"document", "&document"},
        {"grid", "&grid"},
        {"map display scheme", "&map Display Scheme"},
        {"plot of the noise", "&plot of the Noise"},
    };
    for (const Case &c : cases) {
        TextDocumentType type;
        type.Name = c.name;
        EXPECT_EQ(Str(type.GetNewMenuName()), c.menu) << c.name;
    }
    // The base class can be used directly and supplies its own name and descriptions.
    KVF_PLUGIN_DocumentType base;
    EXPECT_EQ(Str(base.GetNewMenuName()), "&document");
    EXPECT_EQ(Str(base.GetShortDescription()), "Generic Document Short Description");
    EXPECT_EQ(Str(base.GetLongDescription()), "Generic Document Long Description");
}

TEST(KVF_PLUGIN_DocumentFilters, ExtensionsAndInformationValues) {
    TextWriteFilter filter(std::vector<Info>{{"txt", "Text files"}, {"text", "Long text files"}});
    EXPECT_EQ(Str(filter.GetDefaultExtension()), "txt");
    EXPECT_TRUE((Info{"txt", "Text files"}) == (Info{"txt", "Text files"}));
    EXPECT_TRUE((Info{"txt", "Text files"}) != (Info{"txt", "Texts"}));
    EXPECT_TRUE((Info{"txt", "Text files"}) != (Info{"text", "Text files"}));
    // A filter that names no format has no extension to give.
    KVF_PLUGIN_DocumentWriteFilter empty;
    // The call reports an assertion and still returns, so the inner check can see the empty
    // string.
    EXPECT_NE(ReportedAssertions([&] { EXPECT_EQ(Str(empty.GetDefaultExtension()), ""); }), "");
}

class DocumentFileTest : public ::testing::Test {
protected:
    // The folder has to exist before Write(), because opening an output stream doesn't create
    // directories. Each test starts with "TEXT old document" in the file, which the readers
    // recognise by its first four letters.
    void SetUp() override {
        // As in a running program, a failed system call raises an error the caller can catch.
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
        type.Initialize();
        file = sondrel_test::ProgramText(folder.Path("My Documents/first.txt"));
        std::filesystem::create_directories(folder.Path("My Documents"));
        Write(file, "TEXT old document");
    }
    // The files the readers and writers name, in the programs' code page.
    static void Write(const std::string &path, const std::string &text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk when
        // the function returns. Earlier contents are replaced.
        std::ofstream(sondrel_test::SystemPath(path)) << text;
    }
    static std::string Read(const std::string &path) {
        // A file that can't be opened reads as an empty string.
        std::ifstream in(sondrel_test::SystemPath(path));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Directory order is unspecified; the tests compare against a single name, where it makes no
    // difference.
    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(folder.Path("My Documents")))
            names.push_back(e.path().filename().string());
        return names;
    }
    // Declared first and so destroyed last: the folder is removed after the document type is gone.
    ScratchFolder folder;
    TextDocumentType type;
    std::string file;
};

TEST_F(DocumentFileTest, ReadersGetAContextOnlyWhenTheyAskForOne) {
    EXPECT_TRUE(type.Reader->FileHasThisFormat(KV_FileName(file.c_str())));
    type.Reader->ReadFile(KV_FileName(file.c_str()), nullptr);
    // One entry comes from the format check and one from the read.
    EXPECT_EQ(type.Reader->Contexts, (std::vector<std::string>{"null", "null"}));

    EXPECT_TRUE(type.ContextReader->FileHasThisFormat(KV_FileName(file.c_str())));
    type.ContextReader->ReadFile(KV_FileName(file.c_str()), nullptr);
    EXPECT_EQ(type.ContextReader->Contexts, (std::vector<std::string>{file, file}));

    // Eight characters are enough to pass the length check, so the file is rejected for its first
    // four, "NOT ".
    Write(file, "NOT TEXT");
    EXPECT_FALSE(type.Reader->FileHasThisFormat(KV_FileName(file.c_str())));
}

TEST_F(DocumentFileTest, AReadersErrorNamesTheFileButAnOpeningErrorDoesNot) {
    type.Reader->FailReading = true;
    const std::string failure = Failure([&] { type.Reader->ReadFile(KV_FileName(file.c_str()), nullptr); });
    EXPECT_EQ(failure.substr(0, failure.find('|')), "Bad text");
    EXPECT_NE(failure.find("Line 3 is damaged."), std::string::npos) << failure;
    const std::string sentence = "This error occurred while attempting to read file \"" + file + "\".";
    // Stops the test here if the text is too short, as the unsigned subtraction below would
    // otherwise wrap round.
    ASSERT_GE(failure.size(), sentence.size()) << failure;
    EXPECT_EQ(failure.substr(failure.size() - sentence.size()), sentence) << failure;
    EXPECT_LT(failure.find("Line 3"), failure.find("This error occurred while attempting to read file"))
        << "after the reader's own text";

    // This file is never created, so opening it fails; the error must still arrive, but without
    // the added sentence.
    const std::string missing = sondrel_test::ProgramText(folder.Path("My Documents/missing.txt"));
    const std::string opening =
        Failure([&] { type.Reader->ReadFile(KV_FileName(missing.c_str()), nullptr); });
    EXPECT_NE(opening, "");
    EXPECT_EQ(opening.find("This error occurred while attempting to read file"), std::string::npos)
        << opening;
}

TEST_F(DocumentFileTest, AWriteReplacesTheFileOnlyWhenComplete) {
    type.First->WriteToFile(KV_FileName(file.c_str()), nullptr);
    EXPECT_EQ(Read(file), "new document text");
    // The finished write leaves a single file in the folder, under the target's name.
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"first.txt"});

    // A write that fails half-way leaves the good file and no stray temporary file.
    type.First->Text = "a different text";
    type.First->FailHalfWay = true;
    // The writer's exception arrives with its name and description unchanged; no sentence about
    // the file is added, unlike when reading.
    EXPECT_EQ(Failure([&] { type.First->WriteToFile(KV_FileName(file.c_str()), nullptr); }),
              "Disk full|No space left.");
    EXPECT_EQ(Read(file), "new document text");
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"first.txt"});

    // A new file is created.
    const std::string fresh = sondrel_test::ProgramText(folder.Path("My Documents/second.txt"));
    // The same filter object writes again after its failure, this time to a path where no file
    // exists yet.
    type.First->FailHalfWay = false;
    type.First->WriteToFile(KV_FileName(fresh.c_str()), nullptr);
    EXPECT_EQ(Read(fresh), "a different text");
}

} // namespace
