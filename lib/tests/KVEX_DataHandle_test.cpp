/*
 * Checks the handles through which several views share one open document, using a small text
 * document whose type counts its reads, writes and accesses. A view asks the type for a file name;
 * the type finds the open instance or makes one, and the instance lives until its last view goes.
 * Changes run through a begin and end pair: the beginning marks the document as changed, and the
 * end calls the callbacks of its views. Saving, reloading and renaming act on the instance, so the
 * other views see the result, except that renaming a shared document splits it. Each test starts
 * with a fresh type and folder holding one file of version 2.
 */
#include "KVEX_DataHandle.h"

#include "KVTestSupport.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_StringStream.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A document of text lines; its format information is the version line "v1" or "v2".
struct Document {
    std::string Text;
};
// The default version is 1 and the fixture's file has version 2, so a document that lost its
// format on the way shows up as "v1" when saved.
struct DocumentFormat {
    int Version = 1;
    bool operator==(const DocumentFormat &other) const { return Version == other.Version; }
};

class DocumentType : public KVEX_DataType<Document, DocumentFormat> {
public:
    DocumentType() : KVEX_DataType(7) {}

    // Judges by the extension alone and does not open the file, so a name that does not exist can
    // be accepted too.
    bool FileContainsDataOfThisType(const KV_FileName &name) const override {
        return name.HasExtension("doc");
    }
    void ReadDataFromFile(const KV_FileName &name, Document &data, DocumentFormat &format) override {
        // Counted before anything can fail, so attempts that end in an exception are included.
        ++Reads;
        std::ifstream in(sondrel_test::SystemPath(Str(name.GetPathName())), std::ios::binary);
        std::string version;
        std::getline(in, version);
        // The check comes before data and format are touched, so a file that is refused leaves
        // both as they were.
        if (version != "v1" && version != "v2")
            throw KV_Exception("Bad document", "The first line is not a version.");
        // The text is known to be "v1" or "v2" here, so the second character is there and is a
        // digit: '2' - '0' gives 2.
        format.Version = version[1] - '0';
        // Takes the rest of the file as it is, with its last line end, so reading and writing back
        // gives the same bytes.
        data.Text.assign(std::istreambuf_iterator<char>(in), {});
    }
    void WriteDataToFile(const KV_FileName &name, const Document &data,
                         const DocumentFormat &format) override {
        // Kept without the folder, so that tests can compare plain names and the order of the
        // writes.
        Writes.push_back(Str(name.GetFileName()));
        // The temporary stream closes at the end of the statement, so a test can read the file as
        // soon as saving returns.
        std::ofstream(sondrel_test::SystemPath(Str(name.GetPathName())), std::ios::binary)
            << "v" << format.Version << "\n"
            << data.Text;
    }
    // The text marks a document that was made and not read, which is how the tests tell the two
    // apart.
    void InitializeNewInstance(Instance *instance) override { instance->Data.Text = "(new)"; }
    void RespondToDataAccess(Instance *) override { ++Accesses; }

    int Reads = 0;
    int Accesses = 0;
    std::vector<std::string> Writes;
};

using View = DocumentType::View;

// Global because the report function is installed as a plain function pointer and cannot carry a
// test's state. It is emptied before each test.
std::vector<std::string> Reported;
void RecordReport(const KV_Exception &e, KV_ReportErrorLevelType level) {
    // Joins level, name and description into one string, so that a single comparison covers the
    // whole report.
    Reported.push_back(std::to_string(level) + "|" + Str(e.GetName()) + "|" + Str(e.GetDescription()));
}

class DataHandles : public testing::Test {
protected:
    void SetUp() override {
        Reported.clear();
        KV_SetErrorReportFunction(&RecordReport);
        Write("plan.doc", "v2\nrunway 09\n");
    }
    // The report function is set for the whole program; left in place, it would also take the
    // reports of tests outside this fixture.
    void TearDown() override { KV_SetErrorReportFunctionToStandardInteractive(); }

    KV_FileName Name(const std::string &name) const { return KV_FileName(Folder.ProgramPath(name).c_str()); }
    void Write(const std::string &name, const std::string &text) const {
        std::ofstream(Folder.Path(name), std::ios::binary) << text;
    }
    std::string Read(const std::string &name) const {
        std::ifstream in(Folder.Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int CountInstances() const { return KV_CountElements(Type.GetInstanceIterator()); }

    // Declared first, so that it outlives the views of every test.
    DocumentType Type;
    TemporaryFolder Folder;
};

TEST_F(DataHandles, ViewsOfOneFileShareOneInstance) {
    View a = Type.GetDataView(Name("plan.doc"), 0);
    // Another spelling of the same file finds the open instance.
    View b = Type.GetDataView(Name("PLAN.DOC"), 0);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_EQ(a.CountNumViews(), 2);
    EXPECT_EQ(Type.Reads, 1);
    EXPECT_EQ(a.AccessData_ReadOnly().Text, "runway 09\n");
    EXPECT_EQ(&a.AccessData_ReadOnly(), &b.AccessData_ReadOnly());
    // One access from the text comparison and two from the address comparison.
    EXPECT_EQ(Type.Accesses, 3);
    EXPECT_FALSE(a.NeedsToBeSaved());
    EXPECT_EQ(CountInstances(), 1);
    // The table and the views lead to the same instance object, not to equal ones.
    EXPECT_EQ(Type.FindInInstanceTable(Name("plan.doc")), a.Imp_AccessData_ReadOnly());

    View other = Type.GetDataView(Name("missing.doc"), 0);
    EXPECT_TRUE(other != a);
    EXPECT_EQ(CountInstances(), 2);
}

TEST_F(DataHandles, TheLastViewDeletesTheInstanceAndALaterViewReadsAgain) {
    {
        View a = Type.GetDataView(Name("plan.doc"), 0);
        View copy(a);
        EXPECT_EQ(a.CountNumViews(), 2);
    }
    // The inner block has ended both views, so the instance is gone from the table and nothing
    // holds the old text any more.
    EXPECT_EQ(CountInstances(), 0);
    EXPECT_EQ(Type.FindInInstanceTable(Name("plan.doc")), nullptr);
    Write("plan.doc", "v1\nchanged\n");
    View again = Type.GetDataView(Name("plan.doc"), 0);
    // The file was rewritten in between, so the second read must come from the disk and bring the
    // new text.
    EXPECT_EQ(Type.Reads, 2);
    EXPECT_EQ(again.AccessData_ReadOnly().Text, "changed\n");
}

TEST_F(DataHandles, ContainsThisTypeOfDataAsksTheFileOnlyWhenNotOpen) {
    Write("notes.txt", "v1\nx");
    EXPECT_TRUE(Type.ContainsThisTypeOfData(Name("plan.doc")));
    EXPECT_FALSE(Type.ContainsThisTypeOfData(Name("notes.txt")));
    // Opening does not ask whether the type fits. Once the file is open, the table answers for it,
    // and the same question that gave false above gives true.
    View v = Type.GetDataView(Name("notes.txt"), 0);
    EXPECT_TRUE(Type.ContainsThisTypeOfData(Name("notes.txt")));
}

// One way of asking for a file that does not exist, and what must follow. In these cases an error
// is either thrown or reported, not both; with neither set, a new document is handed out quietly.
struct MissingFileCase {
    const char *name;
    uint32_t options;
    bool throws;
    bool reported;
};

TEST_F(DataHandles, MissingFiles) {
    // The default name must stand at the start of the file name, in either case, and a number may
    // follow: Unnamed3 and UNNAMED count as untitled, MyUnnamed does not.
    const MissingFileCase cases[] = {
        // Without FileMustExist a missing file is a new, empty document.
        {"missing.doc", 0, false, false},
        {"missing.doc", KVEX_GetDataView_ReportErrors, false, false},
        {"missing.doc", KVEX_GetDataView_FileMustExist, true, false},
        {"missing.doc", KVEX_GetDataView_FileMustExist | KVEX_GetDataView_ReportErrors, false, true},
        // A name made from the default document name is a new, untitled document.
        {"Unnamed3.doc", KVEX_GetDataView_FileMustExist, false, false},
        {"UNNAMED.doc", KVEX_GetDataView_FileMustExist, false, false},
        {"MyUnnamed.doc", KVEX_GetDataView_FileMustExist, true, false},
    };
    for (const MissingFileCase &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " options " + std::to_string(c.options));
        Reported.clear();
        const std::string expected =
            "Error reading file|The file '" + Str(Name(c.name).GetAbsolutePathName()) + "' cannot be found.";
        if (c.throws) {
            EXPECT_EQ(DescribeFailure([&] { Type.GetDataView(Name(c.name), c.options); }), expected);
            // A request that throws must not leave an instance behind in the table.
            EXPECT_EQ(CountInstances(), 0);
            continue;
        }
        // The view ends with each pass, so the next case with the same name starts without an open
        // instance to find.
        View v = Type.GetDataView(Name(c.name), c.options);
        ASSERT_TRUE(v.IsNotNull());
        EXPECT_EQ(v.AccessData_ReadOnly().Text, "(new)");
        EXPECT_FALSE(v.NeedsToBeSaved());
        // The text before the first bar is the level of the report, here 0.
        EXPECT_EQ(Reported,
                  c.reported ? std::vector<std::string>{"0|" + expected} : std::vector<std::string>{});
    }
    // A missing file is noticed before the reader is called, in each of the cases.
    EXPECT_EQ(Type.Reads, 0);
}

TEST_F(DataHandles, ADocumentThatCannotBeReadIsNeverHandedOutHalfRead) {
    // The file exists, so the failure comes from the reader and not from the check for a missing
    // file.
    Write("bad.doc", "garbage\n");
    EXPECT_EQ(DescribeFailure([&] { Type.GetDataView(Name("bad.doc"), KVEX_GetDataView_FileMustExist); }),
              "Bad document|The first line is not a version.");
    EXPECT_EQ(CountInstances(), 0);

    // With reporting on, the error goes to the report function and the caller still gets a view.
    // It holds a freshly made document under the name asked for, not what the reader left.
    View v = Type.GetDataView(Name("bad.doc"), KVEX_GetDataView_ReportErrors);
    EXPECT_EQ(Reported, (std::vector<std::string>{"0|Bad document|The first line is not a version."}));
    ASSERT_TRUE(v.IsNotNull());
    EXPECT_EQ(v.AccessData_ReadOnly().Text, "(new)");
    EXPECT_EQ(v.GetFileName(), Name("bad.doc"));
    EXPECT_EQ(CountInstances(), 1);
}

TEST_F(DataHandles, ReadWriteAccessMarksTheChangeAndCallsEveryView) {
    View a = Type.GetDataView(Name("plan.doc"), 0);
    View b(a);
    std::vector<std::string> calls;
    a.SetDataChangedCallback([&] { calls.push_back("a"); });
    b.SetDataChangedCallback([&] { calls.push_back("b"); });

    // The document counts as changed from the moment access begins, before any edit. The callbacks
    // wait for the end, so no view is told of a half-made edit.
    a.AccessData_ReadWrite_Begin().Text += "runway 27\n";
    EXPECT_TRUE(b.NeedsToBeSaved());
    EXPECT_TRUE(calls.empty());
    {
        // Turns failed assertions into exceptions within this block, so that their text can be
        // compared and the test goes on.
        ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
        // One read-write access at a time, ended by the view that began it.
        EXPECT_NE(DescribeFailure([&] {
                      b.AccessData_ReadWrite_Begin();
                  }).find("Ref->CurrentReadWriteView == nullptr"),
                  std::string::npos);
        EXPECT_NE(DescribeFailure([&] {
                      b.Imp_AccessData_ReadWrite_End();
                  }).find("Ref->CurrentReadWriteView == this"),
                  std::string::npos);
    }
    a.Imp_AccessData_ReadWrite_End();
    // Newer views come first in the list.
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(b.AccessData_ReadOnly().Text, "runway 09\nrunway 27\n");

    calls.clear();
    // Possible again once a has ended its access. Nothing is edited, yet both callbacks run: they
    // follow the end of access and do not compare the data.
    b.AccessData_ReadWrite_Begin();
    b.Imp_AccessData_ReadWrite_End();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(DataHandles, SavingWritesOnlyChangedDocuments) {
    Write("other.doc", "v1\nother\n");
    View plan = Type.GetDataView(Name("plan.doc"), 0);
    View other = Type.GetDataView(Name("other.doc"), 0);
    // Neither way of saving writes a document that has not changed.
    plan.Save();
    Type.SaveAllDocumentsOfThisType();
    EXPECT_TRUE(Type.Writes.empty());

    plan.AccessData_ReadWrite_Begin().Text = "runway 18\n";
    plan.Imp_AccessData_ReadWrite_End();
    // Goes through both open documents and writes the one that was changed.
    Type.SaveAllDocumentsOfThisType();
    EXPECT_EQ(Type.Writes, (std::vector<std::string>{"plan.doc"}));
    EXPECT_EQ(Read("plan.doc"), "v2\nrunway 18\n");
    EXPECT_FALSE(plan.NeedsToBeSaved());
    plan.Save();
    EXPECT_EQ(Type.Writes.size(), 1u);

    // NoteDataChange is the mark for code that edited the data directly.
    int calls = 0;
    other.SetDataChangedCallback([&] { ++calls; });
    // The view gives out a const pointer, so the cast is needed to reach the marking call. Here
    // the callback runs at once, since there is no begin and end pair.
    const_cast<KVEX_DataInstanceBase *>(other.Imp_AccessData_ReadOnly())->NoteDataChange();
    EXPECT_EQ(calls, 1);
    other.Save();
    EXPECT_EQ(Type.Writes, (std::vector<std::string>{"plan.doc", "other.doc"}));
}

TEST_F(DataHandles, SetFormatInfoMarksTheDocumentEvenWhenUnchanged) {
    View v = Type.GetDataView(Name("plan.doc"), 0);
    // Version 2 is what the file already has. The call marks the document without comparing.
    v.SetFormatInfo(DocumentFormat{2});
    EXPECT_TRUE(v.NeedsToBeSaved());
    v.SetFormatInfo(DocumentFormat{1});
    v.Save();
    // The version line follows the last format set, and the text is written back unchanged.
    EXPECT_EQ(Read("plan.doc"), "v1\nrunway 09\n");
}

TEST_F(DataHandles, ReloadReadsAgainAndClearsTheChange) {
    View v = Type.GetDataView(Name("plan.doc"), 0);
    int calls = 0;
    v.SetDataChangedCallback([&] { ++calls; });
    v.AccessData_ReadWrite_Begin().Text = "edited";
    v.Imp_AccessData_ReadWrite_End();
    // Changes the file behind the open document, so that reading it again can be told from keeping
    // the edit, which was not saved.
    Write("plan.doc", "v1\nfrom disk\n");
    v.Reload();
    // One call for the end of the access and one for the reload, which changes the data for every
    // view as well.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(v.AccessData_ReadOnly().Text, "from disk\n");
    EXPECT_FALSE(v.NeedsToBeSaved());
}

TEST_F(DataHandles, RebindingASharedDocumentGivesThisViewACopyUnderTheNewName) {
    View a = Type.GetDataView(Name("plan.doc"), 0);
    View b(a);
    a.SetFormatInfo(DocumentFormat{2});
    a.Save();
    a.AccessData_ReadWrite_Begin().Text = "edited\n";
    a.Imp_AccessData_ReadWrite_End();
    // Saved here so that the document is clean before the split, and a mark found on a afterwards
    // can only come from the new name.
    a.Save();

    // With two views on the instance, this one moves to a new instance holding a copy of the data,
    // while b keeps the old instance and its name.
    a.BindDataToNewFileName(Name("copy.doc"));
    EXPECT_EQ(a.GetFileName(), Name("copy.doc"));
    EXPECT_EQ(b.GetFileName(), Name("plan.doc"));
    EXPECT_TRUE(a != b);
    EXPECT_EQ(a.CountNumViews(), 1);
    EXPECT_EQ(b.CountNumViews(), 1);
    EXPECT_EQ(a.AccessData_ReadOnly().Text, "edited\n");
    EXPECT_EQ(b.AccessData_ReadOnly().Text, "edited\n");
    // The copy has not been written under its new name yet. The old instance was saved and stays
    // clean.
    EXPECT_TRUE(a.NeedsToBeSaved());
    EXPECT_FALSE(b.NeedsToBeSaved());
    EXPECT_EQ(Type.FindInInstanceTable(Name("copy.doc")), a.Imp_AccessData_ReadOnly());
    EXPECT_EQ(Type.FindInInstanceTable(Name("plan.doc")), b.Imp_AccessData_ReadOnly());
    // The format information stays with the old instance; the copy has the data only.
    a.Save();
    // The copy starts from the default format, hence "v1" although the original had version 2.
    EXPECT_EQ(Read("copy.doc"), "v1\nedited\n");
}

TEST_F(DataHandles, RebindingTheOnlyViewRenamesTheInstance) {
    View a = Type.GetDataView(Name("plan.doc"), 0);
    const KVEX_DataInstanceBase *instance = a.Imp_AccessData_ReadOnly();
    // Binding to the name it already has changes nothing and does not mark the document.
    a.BindDataToNewFileName(Name("plan.doc"));
    EXPECT_FALSE(a.NeedsToBeSaved());

    a.BindDataToNewFileName(Name("renamed.doc"));
    // As the only view, it keeps its instance. The table entry moves to the new name, and the
    // format stays, so "v2" is written below.
    EXPECT_EQ(a.Imp_AccessData_ReadOnly(), instance);
    EXPECT_EQ(Type.FindInInstanceTable(Name("plan.doc")), nullptr);
    EXPECT_EQ(Type.FindInInstanceTable(Name("renamed.doc")), instance);
    EXPECT_TRUE(a.NeedsToBeSaved());
    a.Save();
    EXPECT_EQ(Read("renamed.doc"), "v2\nrunway 09\n");

    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    a.AccessData_ReadWrite_Begin();
    // Renaming is refused while access is open, even to the view that holds it. The access
    // survives the refusal and has to be ended afterwards.
    EXPECT_NE(DescribeFailure([&] {
                  a.BindDataToNewFileName(Name("third.doc"));
              }).find("Ref->CurrentReadWriteView == nullptr"),
              std::string::npos);
    a.Imp_AccessData_ReadWrite_End();
}

TEST_F(DataHandles, CopiesStartWithoutACallbackAndAssignmentKeepsIt) {
    View a = Type.GetDataView(Name("plan.doc"), 0);
    int aCalls = 0;
    int cCalls = 0;
    a.SetDataChangedCallback([&] { ++aCalls; });
    View copy(a);
    // The copy has no callback, so this call does nothing; in particular it does not run that of
    // a.
    copy.CallDataChangedCallback();
    EXPECT_EQ(aCalls, 0);

    View c = Type.GetDataView(Name("missing.doc"), 0);
    c.SetDataChangedCallback([&] { ++cCalls; });
    EXPECT_EQ(CountInstances(), 2);
    // c leaves its instance, which had no other view, and joins a's with its own callback.
    c = a;
    EXPECT_EQ(CountInstances(), 1);
    EXPECT_TRUE(c == a);
    // The views a, copy and c. Assigning c to itself must neither lose nor add one.
    EXPECT_EQ(a.CountNumViews(), 3);
    c = c;
    EXPECT_EQ(a.CountNumViews(), 3);
    // Both counters rise by one: c kept its own callback through the assignment and now hears of
    // changes to the document it joined.
    const_cast<KVEX_DataInstanceBase *>(a.Imp_AccessData_ReadOnly())->NoteDataChange();
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(cCalls, 1);

    // Assigning a null view leaves the instance.
    c = View();
    EXPECT_TRUE(c.IsNull());
    EXPECT_EQ(a.CountNumViews(), 2);
}

TEST_F(DataHandles, AViewThatGoesDuringReadWriteAccessGivesItUp) {
    View a = Type.GetDataView(Name("plan.doc"), 0);
    {
        // This view goes between beginning and end. If its claim stayed with the instance, the
        // next beginning would fail its assertion, which is made to throw below.
        View editor(a);
        editor.AccessData_ReadWrite_Begin().Text = "half done";
    }
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    a.AccessData_ReadWrite_Begin().Text = "done";
    a.Imp_AccessData_ReadWrite_End();
    EXPECT_EQ(a.AccessData_ReadOnly().Text, "done");
}

TEST_F(DataHandles, NullViews) {
    // An empty name gives a null view, not an error, even when the file is required to exist.
    View null = Type.GetDataView(KV_FileName(), KVEX_GetDataView_FileMustExist);
    EXPECT_TRUE(null.IsNull());
    EXPECT_TRUE(null == View());
    EXPECT_EQ(CountInstances(), 0);
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    EXPECT_NE(DescribeFailure([&] { null.AccessData_ReadOnly(); }).find("IsNotNull()"), std::string::npos);
    EXPECT_NE(DescribeFailure([&] { null.GetFileName(); }).find("Assertion failed: Ref,"), std::string::npos);
    EXPECT_NE(DescribeFailure([&] { null.Save(); }).find("Assertion failed: Ref,"), std::string::npos);
    // Takes the place of the throwing action until the end of the test, so the calls below go on
    // after their assertions.
    ScopedBadAssertAction carryOn(KV_BadAssertAction_LogAndContinue);
    // Going on after the assertion touches nothing.
    null.AccessData_ReadWrite_Begin().Text = "ignored";
    EXPECT_EQ(null.AccessData_ReadOnly().Text, "");
    EXPECT_EQ(null.CountNumViews(), 0);
}

TEST_F(DataHandles, TheInstanceIteratorIsASnapshot) {
    // Run at once, so that both views have ended by the time the snapshot is looked at outside.
    auto i = [&] {
        View a = Type.GetDataView(Name("plan.doc"), 0);
        View b = Type.GetDataView(Name("other.doc"), 0);
        auto snapshot = Type.GetInstanceIterator();
        // Counting does not use the snapshot up: the same one gives 2 here and again after it has
        // been returned.
        EXPECT_EQ(KV_CountElements(snapshot), 2);
        return snapshot;
    }();
    EXPECT_EQ(CountInstances(), 0);
    // The snapshot still counts what was open when it was taken.
    EXPECT_EQ(KV_CountElements(i), 2);
}

} // namespace
