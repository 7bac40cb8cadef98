// The document manager inside one process, without a main window: a standard workspace from the
// workspace plug-in, a manager whose save question the test answers, and the note and list types
// of the test program. Files live in a temporary folder that is also the current folder. Covers
// the lookups and their failures, document identity, the choice of reader, default names, the
// deferred view refreshes, Save and Save As with scripted file dialogs, and closing.

#include "KVFTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_MessageRouter.h"
#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_PLUGIN_StandardWorkspace.h"
#include "KVF_PLUGIN_WorkspacePlugin.h"
#include "KVF_RowGlyph.h"
#include "KVF_ToolbarGlyph.h"
#include "KVF_WindowBorderGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_DebugLog.h"
#include "KV_StringStream.h"
#include "docview/KVFNoteDocumentTypes.h"

#include <gtest/gtest.h>
#include <w32_commdlg_functions.h>

#include "SondrelProgramText.h"
#include "SondrelTempFolder.h"
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Manager = KVF_PLUGIN_DocumentManagerGlyph;
using Instance = KVF_PLUGIN_DocumentInstance;
using View = KVF_PLUGIN_DocumentViewGlyph;
using notedoc::EventLog;
using notedoc::TextInstance;
using notedoc::TextView;
using Strings = std::vector<std::string>;

// A manager whose save question takes its answers from the test: 'y', 'n' or 'c' (cancel).
class ScriptedManager : public Manager {
public:
    // Notes the question before answering, so Asked also holds the one that was cancelled. Answers
    // are used up from the front: with "nc" the first document is answered no and the second
    // cancels. Once they run out the answer is cancel, so a question no test expected raises an
    // exception instead of dropping changes.
    bool QueryUserForSave(Instance *instance) override {
        Asked.push_back(Str(instance->GetDisplayName()));
        const char answer = Answers.empty() ? 'c' : Answers.front();
        if (!Answers.empty())
            Answers.erase(0, 1);
        // Cancel is an exception and not a return value, because it has to end the whole operation
        // that led to the question.
        if (answer == 'c')
            throw KV_CancelCurrentOperationException();
        return answer == 'y';
    }
    std::string Answers;
    Strings Asked;
};

class DocumentManager : public ::testing::Test {
public:
    // The order matters: the workspace must exist before views can open, the document types are
    // added before the manager initializes them, and the folder is current before the first
    // relative name is used.
    void SetUp() override {
        EnsureFrameworkInitialized();
        // The scripted dialog answers, the dialog records and the event log belong to the process,
        // not to the fixture. What an earlier test left would upset the counts and lists compared
        // here.
        W32SI_ResetCommonDialogs();
        EventLog().clear();
        std::string pattern = sondrel_test::TempPattern("kvf-docs-XXXXXX");
        Folder = sondrel_test::MadeTempFolder(pattern);
        PreviousFolder = fs::current_path();
        // Names without a folder, such as "a.note" or "Unnamed.note", now resolve inside the
        // temporary folder.
        fs::current_path(Folder);
        WorkspacePlugin.Initialize(KV_InitializationService::Stage_InitializeDefinition);
        KVF_PLUGIN_GetWorkspace()->Initialize();
        TheManager = new ScriptedManager;
        // The manager owns both types once they are added. Note and List are plain pointers kept
        // for the tests and are valid only as long as that manager lives.
        Note = new notedoc::NoteType;
        List = new notedoc::ListType;
        // The folder in which New looks for a model file. Most tests put none there, so their new
        // documents start without one.
        Note->ModelFolder = List->ModelFolder = sondrel_test::ProgramPath(Folder);
        TheManager->AddDocumentType(KV_UniquePtr<KVF_PLUGIN_DocumentType>(Note));
        TheManager->AddDocumentType(KV_UniquePtr<KVF_PLUGIN_DocumentType>(List));
        TheManager->Init_InitializeDocumentTypes();
    }
    void TearDown() override {
        // Asks for the first document anew after each deletion, because an iterator would point at
        // an instance that is gone.
        while (KVF_PLUGIN_DocumentInstance *instance = First())
            TheManager->DeleteDocument(instance);
        delete TheManager;
        // The workspace ends after the manager, the reverse of SetUp.
        WorkspacePlugin.Initialize(KV_InitializationService::Stage_DeinitializeDefinition);
        // Steps out of the temporary folder before removing it, since a process's current folder
        // cannot be removed on every system.
        fs::current_path(PreviousFolder);
        std::error_code ec;
        // With the error code this overload does not throw for a file that cannot be removed, so
        // clean-up trouble does not fail a test.
        fs::remove_all(Folder, ec);
    }

    Instance *First() const {
        auto it = TheManager->GetDocumentInstanceIterator();
        return it.IsValid() ? it.Value() : nullptr;
    }
    int Count() const {
        int n = 0;
        for (auto it = TheManager->GetDocumentInstanceIterator(); it.IsValid(); it.Increment())
            ++n;
        return n;
    }
    // A file of the folder as the manager names it.
    std::string Path(const std::string &name) const { return sondrel_test::ProgramPath(Folder / name); }
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the manager reads it. Binary mode keeps the line ends as given.
    void Write(const std::string &name, const std::string &bytes) const {
        std::ofstream(Folder / name, std::ios::binary) << bytes;
    }
    // A file that does not exist reads as an empty string, so a comparison with expected text also
    // proves that the file is there.
    std::string Read(const std::string &name) const {
        std::ifstream in(Folder / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Without a type, documents of either type are accepted; without flags, a file that is already
    // open gives its existing view.
    View *Open(const std::string &name, KVF_PLUGIN_DocumentType *type = nullptr, uint32_t flags = 0) {
        return TheManager->GetDocumentView(KV_FileName(name.c_str()), nullptr, type, flags, nullptr,
                                           KV_FileName(), nullptr);
    }
    View *New(KVF_PLUGIN_DocumentType *type) {
        return TheManager->HandleNewRequest(type, nullptr, KV_FileName(), nullptr);
    }
    // The cast holds for notes and lists alike, as both use TextInstance. The view must be bound
    // to a document.
    static TextInstance *TextOf(View *view) {
        return static_cast<TextInstance *>(view->GetDocumentInstance());
    }
    // No message loop runs in these tests, so work that was put off waits until a test calls this.
    static void IdlePass() { KVF_ActionQueue::ProcessAllQueuedActions(); }
    // The events of the log that begin with the word, without it.
    static Strings Events(const std::string &word) {
        Strings found;
        // The log entry "read NOTE a.note" becomes "NOTE a.note" when asked for "read". The word
        // may itself hold a blank: "view gone" turns "view gone #3" into "#3".
        for (const std::string &e : EventLog())
            if (e.rfind(word + " ", 0) == 0)
                found.push_back(e.substr(word.size() + 1));
        return found;
    }
    // Must be called before the request that opens the dialog, which takes the answer as it runs.
    // The filter index counts from 1 in the order of the dialog's list, so for a note 1 is the
    // note format and 2 plain text. FALSE for confirm stands for the user's cancel.
    static void QueueSaveAnswer(const std::string &name, DWORD filterIndex, BOOL confirm = TRUE) {
        W32SI_CommonDialogAnswer answer;
        answer.kind = W32SI_DIALOG_SAVEFILE;
        answer.confirm = confirm;
        answer.fileName = name.c_str();
        answer.filterIndex = filterIndex;
        W32SI_QueueCommonDialogAnswer(&answer);
    }

    fs::path Folder, PreviousFolder;
    KVF_PLUGIN_WorkspacePlugin WorkspacePlugin;
    ScriptedManager *TheManager = nullptr;
    notedoc::NoteType *Note = nullptr;
    notedoc::ListType *List = nullptr;
};

// ---- lookups and their failures -------------------------------------------------------------------

enum class Asked { AnyType, Note, List };

// Prepare brings the manager into the state the failure needs and returns the name to open. The
// flags and type then decide which check fails.
struct FailureCase {
    const char *Name;
    // Prepares the case and answers the file to ask for.
    std::string (*Prepare)(DocumentManager &);
    uint32_t Flags;
    Asked Type;
    const char *Title;
    // The description, {F} standing for the file's absolute name.
    const char *Description;
};

// Puts the path in for every {F}, since the absolute name is known only once the temporary folder
// exists.
std::string Expand(std::string text, const std::string &path) {
    for (size_t at; (at = text.find("{F}")) != std::string::npos;)
        text.replace(at, 3, path);
    return text;
}

// For cases that need the document loaded beforehand. The file itself must already have been
// written.
std::string OpenNoteA(DocumentManager &t) {
    t.Open(t.Path("a.note"));
    return t.Path("a.note");
}

// Neighbouring cases differ in one point. not_loaded has the file on disk but not open, while
// already_exists has it open. unexpected is found while reading a list file as a note, while
// wrong_type meets a note that is already loaded. Descriptions are compared in full, including the
// different quoting of the file name.
const FailureCase FailureCases[] = {
    {"already_exists", OpenNoteA, Manager::DocumentAccess_MustNotBeLoaded, Asked::Note,
     "Document already exists",
     "An attempt to create a new document with the name {F} was attempted, but a document with that name "
     "already exists."},
    {"not_loaded", [](DocumentManager &t) { return t.Path("a.note"); }, Manager::DocumentAccess_MustBeLoaded,
     Asked::Note, "Document not loaded",
     "An attempt to access an existing document with the name \"{F}\" was attempted, but that document is "
     "not "
     "currently loaded into this application."},
    {"file_exists", [](DocumentManager &t) { return t.Path("a.note"); },
     Manager::DocumentAccess_FileMustNotExist, Asked::Note, "File already exists",
     "An attempt to create a new file with the name \"{F}\" was attempted, but this file already exists."},
    {"file_missing", [](DocumentManager &t) { return t.Path("missing.note"); },
     Manager::DocumentAccess_FileMustExist, Asked::Note, "File does not exist",
     "An attempt to read the file \"{F}\" was made, but this file does not exist."},
    {"unrecognized", [](DocumentManager &t) { return t.Path("plain.note"); }, 0, Asked::AnyType,
     "File has unrecognized format",
     "The file '{F}' cannot be opened.  Generic Application cannot read files of this type."},
    {"unexpected", [](DocumentManager &t) { return t.Path("list.note"); }, 0, Asked::Note,
     "File has unexpected format",
     "The file \"{F}\" contains an unexpected type of information.  It was expected to contain a document of "
     "type "
     "\"note\", but instead contains a document of type \"list\"."},
    {"wrong_type", OpenNoteA, 0, Asked::List, "Document of wrong type",
     "The document \"{F}\" has an unexpected type.  This document was expected to be a list, but instead was "
     "a "
     "note."},
    {"no_view",
     [](DocumentManager &t) {
         // Loads the document without giving it a view, a state that opening it through Open would
         // not leave.
         t.TheManager->GetDocumentInstance(KV_FileName(t.Path("a.note").c_str()), nullptr, 0, nullptr);
         return t.Path("a.note");
     },
     Manager::DocumentAccess_ViewMustExist, Asked::AnyType, "View does not exist",
     "No view can be found for document \"{F}\"."},
};

// The fixture already is a GoogleTest test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class DocumentManagerFailures : public DocumentManager, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DocumentManagerFailures, RaiseTheirTitleAndNameTheFile) {
    const FailureCase &c = GetParam();
    Write("a.note", "NOTE\nalpha");
    Write("plain.note", "just text");
    Write("list.note", "LIST\nbeta");
    // Prepare runs after the files are written, because some cases open one, and before the count,
    // so that a document it loads is not taken for a leftover.
    const std::string path = c.Prepare(*this);
    const int before = Count();
    // The casts give both branches the common base type, without which the conditional expression
    // would not compile.
    KVF_PLUGIN_DocumentType *type = c.Type == Asked::Note   ? static_cast<KVF_PLUGIN_DocumentType *>(Note)
                                    : c.Type == Asked::List ? static_cast<KVF_PLUGIN_DocumentType *>(List)
                                                            : nullptr;
    try {
        Open(path, type, c.Flags);
        // FAIL leaves the test by returning, not by throwing, so the handler below does not catch
        // it.
        FAIL() << "no exception";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), c.Title);
        EXPECT_EQ(Str(e.GetDescription()), Expand(c.Description, path));
    }
    // Nothing half-made stays registered.
    EXPECT_EQ(Count(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentManagerFailures, ::testing::ValuesIn(FailureCases),
                         [](const auto &p) { return std::string(p.param.Name); });

TEST_F(DocumentManager, AReaderErrorNamesTheFileAndLeavesNoDocument) {
    // The header is valid, so the note reader is chosen and fails only later, in the middle of its
    // work.
    Write("bad.note", "NOTE\n<unreadable>");
    try {
        Open(Path("bad.note"));
        FAIL() << "no exception";
    } catch (const KV_Exception &e) {
        // The error keeps the reader's own name, and the file is named in an added sentence of the
        // description.
        EXPECT_EQ(Str(e.GetName()), "Bad note");
        EXPECT_NE(
            Str(e.GetDescription())
                .find("This error occurred while attempting to read file \"" + Path("bad.note") + "\"."),
            std::string::npos)
            << Str(e.GetDescription());
    }
    EXPECT_EQ(Count(), 0);
}

TEST_F(DocumentManager, AnOpenFileUnderAnotherCaseOrARelativeNameShowsItsViewAndReadsNothing) {
    Write("a.note", "NOTE\nalpha");
    Write("b.note", "NOTE\nbeta");
    View *a = Open(Path("a.note"));
    View *b = Open(Path("b.note"));
    // b was opened last and has the focus, so the focus moving to a below is a real change.
    ASSERT_EQ(TheManager->GetFocusView(), b);
    EXPECT_EQ(Open(Path("A.NOTE")), a);
    EXPECT_EQ(TheManager->GetFocusView(), a);
    // Gives the focus back to b; otherwise the next check would hold even if the relative name
    // moved nothing.
    Open(Path("b.note"));
    EXPECT_EQ(Open("a.note"), a);
    EXPECT_EQ(TheManager->GetFocusView(), a);
    // Two reads for five requests: the name in capitals, the repeated one and the relative one
    // were all matched to open documents.
    EXPECT_EQ(Events("read"), (Strings{"NOTE a.note", "NOTE b.note"}));
    EXPECT_EQ(Count(), 2);
    // Asking for a new view adds one beside the first.
    View *second = Open("a.note", nullptr, Manager::DocumentAccess_AlwaysNewView);
    EXPECT_NE(second, a);
    // The new view shares the instance, so a document has two views and is not loaded twice.
    EXPECT_EQ(a->GetDocumentInstance()->CountNumberOfViews(), 2);
}

TEST_F(DocumentManager, TheContentDecidesTheReaderWhateverTheExtension) {
    Write("looks-like-a-note.note", "LIST\nitems");
    View *view = Open(Path("looks-like-a-note.note"));
    EXPECT_EQ(view->GetDocumentInstance()->GetDocType(), List);
    EXPECT_EQ(Str(TextOf(view)->Text), "items");
    // Only the list reader is logged, so the note reader did not first take the file for its own
    // because of its extension.
    EXPECT_EQ(Events("read"), (Strings{"LIST looks-like-a-note.note"}));
    // The extension only picks where the search starts.
    EXPECT_EQ(TheManager->GetMostProbableReadFilterByExtension(".LIST")->GetDocumentType(), List);
    // The lookup works with or without the leading dot and ignores case. "txt" finds nothing
    // although notes can be written as plain text: that format is offered for writing only.
    EXPECT_EQ(TheManager->GetMostProbableReadFilterByExtension("note")->GetDocumentType(), Note);
    EXPECT_EQ(TheManager->GetMostProbableReadFilterByExtension("txt"), nullptr);
    EXPECT_EQ(TheManager->GetMostProbableReadFilterByExtension(""), nullptr);
}

TEST_F(DocumentManager, AnOpenDialogForOneTypeListsItsFormatsBetweenTheCombinedEntries) {
    Write("b.list", "LIST\nitems");
    W32SI_CommonDialogAnswer answer;
    answer.kind = W32SI_DIALOG_OPENFILE;
    answer.fileName = "b.list";
    // The answer is queued first because HandleOpenRequest runs the dialog before it returns.
    W32SI_QueueCommonDialogAnswer(&answer);
    TheManager->HandleOpenRequest(List, nullptr);
    W32SI_CommonDialogRecord record;
    ASSERT_TRUE(W32SI_GetCommonDialogRecord(0, &record));
    EXPECT_STREQ(record.title, "Open List");
    // Label and pattern alternate, each ended by a zero, and one more zero closes the list. Taking
    // 1 from the size removes just the terminator the compiler adds, so both closing zeros are
    // compared too.
    const char filters[] = "All recognized file types\0*.list\0List file\0*.list\0All files\0*.*\0\0";
    EXPECT_EQ(std::string(record.filter, record.filterLength), std::string(filters, sizeof filters - 1));
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(First()->GetDocType(), List);
    // A cancelled Open passes the user's cancel on.
    answer.confirm = FALSE;
    W32SI_QueueCommonDialogAnswer(&answer);
    // Unlike a cancelled Save As, which simply returns, a cancelled Open throws to its caller.
    EXPECT_THROW(TheManager->HandleOpenRequest(nullptr, nullptr), KV_CancelCurrentOperationException);
}

// ---- names ------------------------------------------------------------------------------------------

TEST_F(DocumentManager, NewDocumentsTakeTheDefaultNameThenNumbersThatAreNeverReused) {
    Strings names;
    for (int i = 0; i < 3; ++i)
        names.push_back(Str(New(Note)->GetDocumentInstance()->GetFileName().GetPathName()));
    ASSERT_EQ(names[0], "Unnamed.note");
    // The numbers follow one count for the whole run.
    const int first = std::stoi(names[1].substr(7));
    EXPECT_EQ(names[1], "Unnamed" + std::to_string(first) + ".note");
    EXPECT_EQ(names[2], "Unnamed" + std::to_string(first + 1) + ".note");
    // Closing all documents frees the plain name but not the numbers. If the first number was 5,
    // the names were Unnamed, Unnamed5 and Unnamed6, and the next two are Unnamed and Unnamed7.
    while (Instance *instance = First())
        TheManager->DeleteDocument(instance);
    EXPECT_EQ(Str(New(Note)->GetDocumentInstance()->GetFileName().GetPathName()), "Unnamed.note");
    EXPECT_EQ(Str(New(Note)->GetDocumentInstance()->GetFileName().GetPathName()),
              "Unnamed" + std::to_string(first + 2) + ".note");
    // An existing file takes a name too.
    Write("Report.note", "NOTE\n");
    // Report.note is not open; its presence on disk is enough for the name to count as taken.
    EXPECT_NE(Str(TheManager->MakeFilenameUnique(KV_FileName("Report.note")).GetPathName()), "Report.note");
    EXPECT_EQ(Str(TheManager->MakeFilenameUnique(KV_FileName("Free.note")).GetPathName()), "Free.note");
    EXPECT_FALSE(First()->GetNeedsToBeSaved());
}

// A taken name gets the run's next number; a base that ends in a digit keeps it apart, so that the
// second plot of "Series1" is not named as if it showed a grid "Series11".
TEST_F(DocumentManager, ATakenNameEndingInADigitKeepsItsNumberApart) {
    Write("Series1.note", "NOTE\n");
    Write("Report.note", "NOTE\n");
    const std::string report = Str(TheManager->MakeFilenameUnique(KV_FileName("Report.note")).GetPathName());
    ASSERT_EQ(report.rfind("Report", 0), 0u) << report;
    // "Report" has 6 characters. With Report5.note as the answer, n is 5 and the next call must
    // give "Series1 - 6.note": asking for a name uses up a number even when no document is made.
    const int n = std::stoi(report.substr(6));
    EXPECT_EQ(report, "Report" + std::to_string(n) + ".note");
    EXPECT_EQ(Str(TheManager->MakeFilenameUnique(KV_FileName("Series1.note")).GetPathName()),
              "Series1 - " + std::to_string(n + 1) + ".note");
}

TEST_F(DocumentManager, NewStartsFromTheModelFileWhenThereIsOne) {
    Write("default.note", "NOTE\nfrom the model");
    View *view = New(Note);
    TextInstance *text = TextOf(view);
    // The text comes from the model but the name does not, so a later save cannot overwrite the
    // model.
    EXPECT_EQ(Str(text->Text), "from the model");
    EXPECT_EQ(Str(text->GetFileName().GetFileName()), "Unnamed.note");
    EXPECT_TRUE(text->GetFileName().IsPathAbsolute());
    EXPECT_FALSE(text->GetNeedsToBeSaved());
    // The document is first loaded as default.note and then renamed, which is the order the
    // instance sees.
    EXPECT_EQ(Events("name"), (Strings{"load default.note", "rename Unnamed.note"}));
    // The model is not open under its own name.
    EXPECT_EQ(Count(), 1);
    // A list has no model: it starts empty.
    EXPECT_EQ(Str(TextOf(New(List))->Text), "");
}

struct DefaultNameCase {
    const char *Name;
    bool IsDefault;
};

// The folder, the extension, quotes and case are ignored. What remains must be the default name
// followed by nothing but digits, so Unnamed12a fails at the letter and 1Unnamed at the digit in
// front.
TEST_F(DocumentManager, DefaultNamesAreRecognisedWithDigitsAndQuotes) {
    const DefaultNameCase cases[] = {
        {"Unnamed.note", true},      {"UNNAMED12.note", true},   {"\"Unnamed7\".txt", true},
        {"sub/unnamed3.list", true}, {"Unnamed12a.note", false}, {"Unnamedx.note", false},
        {"Named.note", false},       {"1Unnamed.note", false},
    };
    for (const DefaultNameCase &c : cases)
        EXPECT_EQ(TheManager->IsDefaultFileName(KV_FileName(c.Name)), c.IsDefault) << c.Name;
}

TEST_F(DocumentManager, TheDisplayNameIsQuotedOnlyWhenItHoldsABlank) {
    Write("two words.note", "NOTE\n");
    Write("one.note", "NOTE\n");
    EXPECT_EQ(Str(Open(Path("two words.note"))->GetLabel()), "\"two words.note\"");
    EXPECT_EQ(Str(Open(Path("one.note"))->GetLabel()), "one.note");
}

// ---- deferred refreshes -----------------------------------------------------------------------------

TEST_F(DocumentManager, NotedChangesRefreshEveryViewOnceAtTheNextIdlePass) {
    View *first = New(Note);
    // The document has no file yet. Its name alone leads to the open instance, and the flag adds a
    // second view to it.
    View *second = Open(Str(first->GetDocumentInstance()->GetFileName().GetPathName()), nullptr,
                        Manager::DocumentAccess_AlwaysNewView);
    // Carries out what opening the views has queued, so that the log then holds only refreshes
    // caused by the edits.
    IdlePass();
    EventLog().clear();
    for (const char *text : {"one", "two", "three"})
        TextOf(first)->Edit(text);
    EXPECT_TRUE(Events("refresh").empty());
    IdlePass();
    // The second pass must add nothing: three edits leave one queued refresh for a view, not
    // three.
    IdlePass();
    const auto *a = static_cast<TextView *>(first), *b = static_cast<TextView *>(second);
    // The second view comes first because it was opened last and has the focus.
    EXPECT_EQ(Events("refresh"), (Strings{b->Name(), a->Name()}));
    EXPECT_TRUE(first->GetDocumentInstance()->GetNeedsToBeSaved());
    // A change after the refresh queues another.
    TextOf(first)->Edit("four");
    IdlePass();
    // Two refreshes from before and two more for the new edit, one for either view.
    EXPECT_EQ(Events("refresh").size(), 4u);
}

TEST_F(DocumentManager, AChangeSeenOnlyInTheChecksumRefreshesOnceAndLeavesTheDocumentUnmodified) {
    View *view = New(Note);
    IdlePass();
    EventLog().clear();
    // Changes the text without telling the document. The idle pass can notice this only by
    // comparing the checksum, and the second pass finds it equal again.
    TextOf(view)->EditSilently("quiet");
    IdlePass();
    IdlePass();
    EXPECT_EQ(Events("refresh").size(), 1u);
    EXPECT_FALSE(view->GetDocumentInstance()->GetNeedsToBeSaved());
}

TEST_F(DocumentManager, TheFocusedViewRefreshesFirstThenTheOthersOldestFirst) {
    View *oldest = New(Note);
    const std::string name = Str(oldest->GetDocumentInstance()->GetFileName().GetPathName());
    View *middle = Open(name, nullptr, Manager::DocumentAccess_AlwaysNewView);
    View *newest = Open(name, nullptr, Manager::DocumentAccess_AlwaysNewView);
    // Puts the focus on the middle view, so that the expected order matches neither the order of
    // creation nor its reverse.
    KVF_PLUGIN_GetWorkspace()->SetFocusItem(middle);
    IdlePass();
    EventLog().clear();
    TextOf(oldest)->Edit("changed");
    IdlePass();
    const auto name_of = [](View *v) { return static_cast<TextView *>(v)->Name(); };
    EXPECT_EQ(Events("refresh"), (Strings{name_of(middle), name_of(oldest), name_of(newest)}));
}

TEST_F(DocumentManager, AViewClosedWhileItsRefreshIsQueuedIsNotRefreshed) {
    View *kept = New(Note);
    View *closed = Open(Str(kept->GetDocumentInstance()->GetFileName().GetPathName()), nullptr,
                        Manager::DocumentAccess_AlwaysNewView);
    IdlePass();
    EventLog().clear();
    // Queues a refresh for both views before one of them closes.
    TextOf(kept)->Edit("changed");
    // The name is copied now because the view no longer exists after the close request.
    const std::string closedName = static_cast<TextView *>(closed)->Name();
    TheManager->HandleCloseViewRequest(closed);
    IdlePass();
    EXPECT_EQ(Events("refresh"), (Strings{static_cast<TextView *>(kept)->Name()}));
    // The document still has a view, so closing this one loses nothing and no question is asked,
    // although there are changes.
    EXPECT_TRUE(TheManager->Asked.empty());
}

// Make creates a new message for every check, since a message that has been handled stays handled.
struct UpdateCase {
    const char *Name;
    KVF_StandardCommandUpdateMessage *(*Make)();
    bool EnabledUnmodified;
    bool EnabledModified;
};

TEST_F(DocumentManager, SaveIsEnabledOnlyWhileThereAreUnsavedChanges) {
    const UpdateCase cases[] = {
        {"save",
         []() -> KVF_StandardCommandUpdateMessage * { return new KVF_PLUGIN_SaveCommandUpdateMessage; },
         false, true},
        {"save as",
         []() -> KVF_StandardCommandUpdateMessage * { return new KVF_PLUGIN_SaveAsCommandUpdateMessage; },
         true, true},
        {"print", []() -> KVF_StandardCommandUpdateMessage * { return new KVF_PrintCommandUpdateMessage; },
         true, true},
        {"preview",
         []() -> KVF_StandardCommandUpdateMessage * { return new KVF_PrintPreviewCommandUpdateMessage; },
         true, true},
    };
    View *view = New(Note);
    // The unmodified state has to come first: the edit in the second round is not undone.
    for (bool modified : {false, true}) {
        if (modified)
            TextOf(view)->Edit("changed");
        for (const UpdateCase &c : cases) {
            std::unique_ptr<KVF_StandardCommandUpdateMessage> update(c.Make());
            // The first offer leaves the message to others and the view answers only on the
            // second, when the last argument is true.
            view->HandleUpdate(*update, false);
            EXPECT_FALSE(update->IsHandled()) << c.Name << ": answered on the first try";
            view->HandleUpdate(*update, true);
            EXPECT_TRUE(update->IsHandled()) << c.Name;
            EXPECT_EQ(update->Enabled, modified ? c.EnabledModified : c.EnabledUnmodified) << c.Name;
        }
    }
    // The manager answers New and Open on the first try, whatever is open.
    KVF_PLUGIN_NewCommandUpdateMessage newUpdate(Note, nullptr);
    TheManager->HandleUpdate(newUpdate, false);
    EXPECT_TRUE(newUpdate.IsHandled() && newUpdate.Enabled);
}

// ---- saving -----------------------------------------------------------------------------------------

TEST_F(DocumentManager, SavingANeverSavedDocumentAsksForANameAddsTheFormatsExtensionAndRemembersTheFolder) {
    View *view = New(Note);
    TextOf(view)->Edit("first words");
    // The name has no extension and the filter index is 0, so the note format's own extension has
    // to be added: first becomes first.note.
    QueueSaveAnswer(Path("first"), 0);
    TheManager->HandleSaveRequest(view->GetDocumentInstance());
    ASSERT_EQ(W32SI_GetCommonDialogRecordCount(), 1);
    W32SI_CommonDialogRecord record;
    W32SI_GetCommonDialogRecord(0, &record);
    EXPECT_EQ(record.kind, W32SI_DIALOG_SAVEFILE);
    EXPECT_STREQ(record.initialFile, "Unnamed.note");
    const char filters[] = "Note file\0*.note\0Plain text\0*.txt\0\0";
    EXPECT_EQ(std::string(record.filter, record.filterLength), std::string(filters, sizeof filters - 1));
    // The note format is selected when the dialog opens; filter indexes count from 1.
    EXPECT_EQ(record.openFileName.nFilterIndex, 1u);
    EXPECT_EQ(Read("first.note"), "NOTE\nfirst words");
    EXPECT_EQ(Str(view->GetDocumentInstance()->GetFileName().GetPathName()), Path("first.note"));
    EXPECT_EQ(Str(view->GetLabel()), "first.note");
    EXPECT_FALSE(view->GetDocumentInstance()->GetNeedsToBeSaved());
    // The chosen folder is kept in the application's configuration, under the manager's own name
    // below the file dialogs.
    const KV_RegistryFolder *folder = KV_GetApplicationConfigurationRegistry()
                                          ->GetFolderIfExists("DialogBoxConfiguration")
                                          ->GetFolderIfExists("FileNameQueryDialogBox")
                                          ->GetFolderIfExists("KVF_PLUGIN_DocumentManagerGlyph");
    ASSERT_TRUE(folder);
    EXPECT_EQ(Str(KV_GetString(folder, "Directory", "")), sondrel_test::ProgramPath(Folder) + "/");

    // Once named, Save writes there without asking.
    TextOf(view)->Edit("second words");
    TheManager->HandleSaveRequest(view->GetDocumentInstance());
    // Still one dialog record: the second save used the name from the first.
    EXPECT_EQ(W32SI_GetCommonDialogRecordCount(), 1);
    EXPECT_EQ(Read("first.note"), "NOTE\nsecond words");
}

TEST_F(DocumentManager, SaveAsInAnotherFormatMakesItTheDefaultAndKeepsATypedExtension) {
    View *view = New(Note);
    TextOf(view)->Edit("words");
    QueueSaveAnswer(Path("plain"), 2);
    TheManager->HandleSaveAsRequest(view->GetDocumentInstance());
    // Filter 2 is plain text, so the file holds the words without the NOTE line that the note
    // format puts first.
    EXPECT_EQ(Read("plain.txt"), "words");
    // The default belongs to the document type and not to this document, which is why the next new
    // note is affected as well.
    EXPECT_EQ(Str(Note->GetDefaultWriteFilter()->GetDefaultExtension()), "txt");
    // The next new note takes the chosen format's extension.
    EXPECT_EQ(Str(New(Note)->GetDocumentInstance()->GetFileName().GetExtension()), ".txt");
    QueueSaveAnswer(Path("typed.note"), 2);
    TheManager->HandleSaveAsRequest(view->GetDocumentInstance());
    // The typed extension is kept but does not choose the format. Filter 2 still rules, so a file
    // called .note is written without its header.
    EXPECT_EQ(Read("typed.note"), "words");
}

TEST_F(DocumentManager, SaveAsOntoAnotherOpenDocumentsNameIsRefused) {
    Write("a.note", "NOTE\nalpha");
    Open(Path("a.note"));
    View *other = New(Note);
    TextOf(other)->Edit("other");
    QueueSaveAnswer(Path("a.note"), 1);
    try {
        TheManager->HandleSaveAsRequest(other->GetDocumentInstance());
        FAIL() << "no exception";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "Cannot perform \"Save As\" operation");
        EXPECT_EQ(Str(e.GetDescription()), "Another open document already has the name of \"a.note\".");
    }
    // The refusal comes before anything is changed: the name, the unsaved state and the other
    // document's file are as before.
    EXPECT_EQ(Str(other->GetDocumentInstance()->GetFileName().GetPathName()), "Unnamed.note");
    EXPECT_TRUE(other->GetDocumentInstance()->GetNeedsToBeSaved());
    EXPECT_EQ(Read("a.note"), "NOTE\nalpha");
    // Onto its own name it writes in place.
    View *a = Open(Path("a.note"));
    TextOf(a)->Edit("again");
    QueueSaveAnswer(Path("a.note"), 1);
    // The name is taken here too, but by this same document, so it is no conflict.
    TheManager->HandleSaveAsRequest(a->GetDocumentInstance());
    EXPECT_EQ(Read("a.note"), "NOTE\nagain");
}

TEST_F(DocumentManager, ACancelledSaveAsChangesNothing) {
    View *view = New(Note);
    TextOf(view)->Edit("kept");
    QueueSaveAnswer("", 2, FALSE);
    // The cancel ends inside HandleSaveAsRequest and does not reach the caller.
    EXPECT_NO_THROW(TheManager->HandleSaveAsRequest(view->GetDocumentInstance()));
    EXPECT_EQ(Str(view->GetDocumentInstance()->GetFileName().GetPathName()), "Unnamed.note");
    EXPECT_TRUE(view->GetDocumentInstance()->GetNeedsToBeSaved());
    // The cancelled dialog had filter 2 selected. The default format stays the note format, so the
    // selection counts only when the dialog is confirmed.
    EXPECT_EQ(Str(Note->GetDefaultWriteFilter()->GetDefaultExtension()), "note");
}

TEST_F(DocumentManager, AFailedSaveAsGivesBackTheOldNameAndFormatAndWritesNothing) {
    View *view = New(Note);
    TextOf(view)->Edit("plain words");
    // Gives the document a name and the plain format first, so that there is something other than
    // the initial state to go back to.
    QueueSaveAnswer(Path("kept"), 2);
    TheManager->HandleSaveAsRequest(view->GetDocumentInstance());
    ASSERT_EQ(Read("kept.txt"), "plain words");

    // The marker makes the note writer fail, while the plain writer stores it like any other text.
    // The same words can therefore fail now and be saved below.
    TextOf(view)->Edit("<fail> words");
    QueueSaveAnswer(Path("lost"), 1);
    EXPECT_THROW(TheManager->HandleSaveAsRequest(view->GetDocumentInstance()), KV_Exception);
    // Name, label, default format and unsaved state are checked separately, because all of them
    // must return to their values from before the attempt.
    EXPECT_EQ(Str(view->GetDocumentInstance()->GetFileName().GetPathName()), Path("kept.txt"));
    EXPECT_EQ(Str(view->GetLabel()), "kept.txt");
    EXPECT_EQ(Str(Note->GetDefaultWriteFilter()->GetDefaultExtension()), "txt");
    EXPECT_TRUE(view->GetDocumentInstance()->GetNeedsToBeSaved());
    EXPECT_FALSE(fs::exists(Folder / "lost.note"));
    // The next Save goes where the document really is, in its format.
    TheManager->HandleSaveRequest(view->GetDocumentInstance());
    EXPECT_EQ(Read("kept.txt"), "<fail> words");
    // Two dialogs, one for each Save As: the last save asked for nothing.
    EXPECT_EQ(W32SI_GetCommonDialogRecordCount(), 2);
}

TEST_F(DocumentManager, AFailedSaveKeepsTheOldFileAndTheChanges) {
    Write("a.note", "NOTE\ngood");
    View *view = Open(Path("a.note"));
    TextOf(view)->Edit("<fail>");
    EXPECT_THROW(TheManager->HandleSaveRequest(view->GetDocumentInstance()), KV_Exception);
    // The old content survives a writer that fails, so the file is not emptied before the new
    // content is complete.
    EXPECT_EQ(Read("a.note"), "NOTE\ngood");
    EXPECT_TRUE(view->GetDocumentInstance()->GetNeedsToBeSaved());
    Strings files;
    for (const auto &entry : fs::directory_iterator(Folder))
        files.push_back(entry.path().filename().string());
    // The folder holds the one file and nothing else, so no partly written file remains beside it.
    EXPECT_EQ(files, Strings{"a.note"});
}

// ---- closing ----------------------------------------------------------------------------------------

struct CloseCase {
    const char *Name;
    std::string Answers;
    bool Written;
    bool StaysOpen;
};

class DocumentManagerClosing : public DocumentManager, public ::testing::WithParamInterface<CloseCase> {};

// Runs once per answer. Yes writes and closes, no closes without writing, and cancel must leave
// the document, its view, the focus and the changes as they were.
TEST_P(DocumentManagerClosing, ClosingTheLastViewAsksFirst) {
    const CloseCase &c = GetParam();
    Write("a.note", "NOTE\nold");
    View *view = Open(Path("a.note"));
    TextOf(view)->Edit("new");
    TheManager->Answers = c.Answers;
    bool cancelled = false;
    try {
        // The workspace asks the view, which hands the close to the manager.
        KVF_PLUGIN_GetWorkspace()->DeleteConditionally(view);
    } catch (const KV_CancelCurrentOperationException &) {
        // The cancel passes through the workspace to whoever asked for the close.
        cancelled = true;
    }
    // Exactly one question, although the request goes through the workspace, the view and the
    // manager.
    EXPECT_EQ(TheManager->Asked, Strings{"a.note"});
    EXPECT_EQ(Read("a.note"), c.Written ? "NOTE\nnew" : "NOTE\nold");
    EXPECT_EQ(cancelled, c.StaysOpen);
    EXPECT_EQ(Count(), c.StaysOpen ? 1 : 0);
    if (c.StaysOpen) {
        EXPECT_EQ(TheManager->GetFocusView(), view);
        EXPECT_TRUE(view->GetDocumentInstance()->GetNeedsToBeSaved());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, DocumentManagerClosing,
                         ::testing::Values(CloseCase{"yes", "y", true, false},
                                           CloseCase{"no", "n", false, false},
                                           CloseCase{"cancel", "c", false, true}),
                         [](const auto &p) { return std::string(p.param.Name); });

TEST_F(DocumentManager, ClosingOneOfTwoViewsAsksNothing) {
    View *first = New(Note);
    TextOf(first)->Edit("changed");
    View *second = Open(Str(first->GetDocumentInstance()->GetFileName().GetPathName()), nullptr,
                        Manager::DocumentAccess_AlwaysNewView);
    // The second view is one of two, so the changes stay reachable through the first and closing
    // it needs no question.
    KVF_PLUGIN_GetWorkspace()->DeleteConditionally(second);
    EXPECT_TRUE(TheManager->Asked.empty());
    EXPECT_EQ(first->GetDocumentInstance()->CountNumberOfViews(), 1);
    EXPECT_EQ(Count(), 1);
}

TEST_F(DocumentManager, YesForANeverSavedDocumentWhoseSaveAsIsCancelledKeepsItOpen) {
    View *view = New(Note);
    TextOf(view)->Edit("keep me");
    TheManager->Answers = "y";
    // The document has no file, so the answer yes leads to a Save As dialog, and this cancels it.
    QueueSaveAnswer("", 1, FALSE);
    // Here the cancelled Save As has to throw. If it merely returned, the close would go on and
    // the unsaved text would be lost.
    EXPECT_THROW(KVF_PLUGIN_GetWorkspace()->DeleteConditionally(view), KV_CancelCurrentOperationException);
    EXPECT_EQ(W32SI_GetCommonDialogRecordCount(), 1);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(TheManager->GetFocusView(), view);
    EXPECT_EQ(Str(TextOf(view)->Text), "keep me");
    EXPECT_TRUE(view->GetDocumentInstance()->GetNeedsToBeSaved());
    // A Save As of its own still just ends.
    QueueSaveAnswer("", 1, FALSE);
    EXPECT_NO_THROW(TheManager->HandleSaveAsRequest(view->GetDocumentInstance()));
}

TEST_F(DocumentManager, ClosingAllAsksOncePerModifiedDocumentInOrderAndStopsAtACancel) {
    for (const char *name : {"a.note", "b.note", "c.note", "d.note"}) {
        Write(name, "NOTE\n");
        View *view = Open(Path(name));
        // b is left unmodified to show that it closes without a question.
        if (std::string(name) != "b.note")
            TextOf(view)->Edit("changed");
    }
    // The n drops the changes of a, and the c stops the close at document c before d is asked.
    TheManager->Answers = "nc";
    KVF_CloseWindowCommandMessage close;
    EXPECT_THROW(TheManager->HandleCommand(close, false), KV_CancelCurrentOperationException);
    // The command counts as not handled even though one document has already closed.
    EXPECT_FALSE(close.IsHandled());
    EXPECT_EQ(TheManager->Asked, (Strings{"a.note", "c.note"}));
    Strings open;
    for (auto it = TheManager->GetDocumentInstanceIterator(); it.IsValid(); it.Increment())
        open.push_back(Str(it.Value()->GetDisplayName()));
    // The unchanged b closed without a question; c and the rest stay.
    EXPECT_EQ(open, (Strings{"c.note", "d.note"}));
    EXPECT_EQ(Read("a.note"), "NOTE\n");
    // Without changes nothing is asked and the command goes on to the window.
    TheManager->Answers = "nn";
    // c and d are still modified and take one n each. The earlier questions are cleared so that
    // only new ones would be listed.
    TheManager->Asked.clear();
    KVF_CloseWindowCommandMessage again;
    TheManager->HandleCommand(again, false);
    EXPECT_EQ(Count(), 0);
    // The manager closes its documents but leaves the command unhandled, so that the window behind
    // it can still act on it.
    EXPECT_FALSE(again.IsHandled());
}

TEST_F(DocumentManager, AViewClosingItsDocumentFromItsOwnCommandOrCloseBoxIsNotTouchedAfterwards) {
    // Closing the last view from its own message destroys that view while the message is being
    // dispatched, so byCommand may not be used after the dispatch.
    View *byCommand = New(Note);
    TextOf(byCommand)->Edit("changed");
    TheManager->Answers = "n";
    KVF_CloseCommandMessage close;
    // Without a window nothing has an extent: route along the whole focus path.
    byCommand->Dispatch(close, &KVF_AllFocusPathMessageRouterInstance);
    EXPECT_TRUE(close.IsHandled());
    EXPECT_EQ(Count(), 0);

    View *byBox = New(Note);
    KVF_ContainerCloseRequestNotificationMessage request;
    // The close box sends its request through the border around the view, not through the view
    // itself.
    byBox->GetItemClientBorder()->Dispatch(request);
    // Runs whatever is still queued. An entry that pointed at the closed view would be carried out
    // here.
    IdlePass();
    EXPECT_EQ(Count(), 0);
    // One entry for each of the two views, so neither was destroyed twice.
    EXPECT_EQ(Events("view gone").size(), 2u);
}

TEST_F(DocumentManager, RebindingAViewClosesItsOldDocumentAfterTheQuestion) {
    Write("b.note", "NOTE\nbeta");
    View *view = New(Note);
    TextOf(view)->Edit("changed");
    TheManager->Answers = "n";
    // The view object stays the same and changes its document. The old one loses its last view,
    // which is why the question about its changes comes up.
    view->BindToNewFile(KV_FileName(Path("b.note").c_str()));
    EXPECT_EQ(TheManager->Asked, Strings{"Unnamed.note"});
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(view->GetDocumentInstance(), First());
    EXPECT_EQ(Str(TextOf(view)->Text), "beta");
    EXPECT_EQ(Str(view->GetLabel()), "b.note");
    // A failed rebinding closes the view.
    Write("plain.note", "no header");
    // The file has no known header, so reading it fails. The view is then destroyed, and view must
    // not be used after this line.
    EXPECT_THROW(view->BindToNewFile(KV_FileName(Path("plain.note").c_str())), KV_Exception);
    EXPECT_EQ(Events("view gone").size(), 1u);
    EXPECT_EQ(Count(), 0);
}

TEST_F(DocumentManager, AViewIsBoundFromNothingOrUnboundNeverSwitched) {
    View *view = New(Note);
    Instance *first = view->GetDocumentInstance();
    Write("b.note", "NOTE\n");
    // Loaded without a view, so that it could be bound if switching were allowed.
    Instance *other =
        TheManager->GetDocumentInstance(KV_FileName(Path("b.note").c_str()), nullptr, 0, nullptr);
    // A view that has a document refuses another one with an assertion and keeps the first. Code
    // that wants to change it uses BindToNewFile.
    EXPECT_NE(ReportedAssertions([&] { view->SetDocumentInstance(other); }), "");
    EXPECT_EQ(view->GetDocumentInstance(), first);
}

TEST_F(DocumentManager, TheSaveToolbarButtonFindsItsPicture) {
    // Looks for the bitmap resource by itself first, so that a resource that was not linked in is
    // told apart from a button that was not added.
    ASSERT_NE(FindResourceA(KVLOW_WIN_GetInstanceHandle(), "KVF_PLUGIN_SaveToolbarButtonBitmap", RT_BITMAP),
              nullptr);
    KVF_ToolbarGlyph toolbar(KVF_ToolbarGlyph::ButtonActive_OnFocusPath, KVF_Point(2, 2));
    KVF_PLUGIN_DocViewToolbarButtons::AddSaveButton(&toolbar);
    EXPECT_EQ(toolbar.GetCurrentFace()->CountNumberOfDirectChildren(), 1);
}

TEST_F(DocumentManager, ViewsStillOpenWhenTheManagerGoesNoLongerPointAtTheirDocuments) {
    View *view = New(Note);
    // The number is kept because the view is gone by the time the log is compared.
    const int id = static_cast<TextView *>(view)->Id;
    // The views go with the workspace after the manager, as in the main window's glyph tree.
    delete TheManager;
    // TearDown deletes a manager, so a new one takes the place of the old. Note and List belonged
    // to the deleted manager and may not be used from here on.
    TheManager = new ScriptedManager;
    // The old manager cleared the pointer on its way out. Left as it was, the view's own
    // destruction below could reach a deleted document.
    EXPECT_EQ(view->GetDocumentInstance(), nullptr);
    KVF_PLUGIN_GetWorkspace()->DeleteUnconditionally(view);
    EXPECT_EQ(Events("view gone"), Strings{"#" + std::to_string(id)});
}

// ---- the debug dump ---------------------------------------------------------------------------------

TEST_F(DocumentManager, TheDebugDumpListsTheLoadedDocuments) {
    // Produces the dump anew at each call, so the same lambda serves before and after the document
    // is opened.
    const auto dump = [] {
        KV_StringStream text;
        KV_Debug_DumpStandardDebugInformation(text);
        return Str(text);
    };
    EXPECT_NE(dump().find("\nLoaded Documents:\n\n"), std::string::npos);
    Write("a b.note", "NOTE\n");
    Open(Path("a b.note"));
    // Compares headings, indentation and blank lines exactly. A change to the layout of the dump
    // has to be repeated here.
    EXPECT_NE(dump().find("\nLoaded Documents:\n\n    Document 1\n        Display Name = \"a b.note\"\n"
                          "        File Name    = \"" +
                          Path("a b.note") + "\"\n\n"),
              std::string::npos)
        << dump();
}

} // namespace
