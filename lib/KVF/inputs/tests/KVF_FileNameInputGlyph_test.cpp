// The file name input against typed keys and the scripted file dialog: the default extension
// added to the stored name only, the absolute name shown after initialisation, the query opened
// with the control's settings and the filter chosen last, the select-dialog notification before
// the dialog, a cancel that keeps the name, and validation of an empty name.

#include "KVF_FileNameInputGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_KeyCodes.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>
#include <w32_commdlg_functions.h>

#include <optional>
#include <string>
#include <unistd.h>

namespace {

int Data = 1, Text = 2;

// Records the select-dialog notification too, by the name "select".
class InputRecorder : public PlacingRecorder {
public:
    void HandleNotification(KVF_NotificationMessage &m, bool secondTry) override {
        if (!secondTry &&
            dynamic_cast<KVF_FileNameInput_SelectDialogBoxDisplayed_NotificationMessage *>(&m)) {
            Log.push_back("select");
            return;
        }
        if (!secondTry && dynamic_cast<KVF_FileNameInputChangeNotificationMessage *>(&m))
            Names.push_back(Str(static_cast<KVF_FileNameInputChangeNotificationMessage &>(m)
                                    .GetFilenameInputGlyph()
                                    ->GetFilename()
                                    .GetPathName()));
        PlacingRecorder::HandleNotification(m, secondTry);
    }
    std::vector<std::string> Names;
};

class KVF_FileNameInputGlyphTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureFrameworkInitialized();
        W32SI_ResetCommonDialogs();
        KV_RegistryFolder *store = KV_GetApplicationConfigurationRegistry();
        if (store->DoesExist("DialogBoxConfiguration"))
            store->Delete("DialogBoxConfiguration");
    }
    void TearDown() override { W32SI_ResetCommonDialogs(); }
};

// An input laid out in a focused root, its text edit holding the focus.
struct InputFixture {
    explicit InputFixture(const char *name = "", std::function<void(KVF_FileNameInputGlyph &)> setUp = {}) {
        input = new KVF_FileNameInputGlyph(KV_FileName(name));
        if (setUp)
            setUp(*input);
        root.AddChild(recorder);
        recorder->Add(input, KVF_Rectangle(10, 10, 300, 26));
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
        input->GetTextEditGlyph()->PutOnFocusPath();
    }
    void Press(char key, bool shift = false, bool control = false, bool alt = false) {
        KVF_DownKeyMessage message(key, shift, control, alt);
        root.Dispatch(message);
    }
    void Type(const std::string &text) {
        for (char c : text)
            Press(c);
    }
    // Alt+Space, as the user opens the dialog from the keyboard.
    void OpenDialog() { Press(' ', false, false, true); }
    std::string Shown() const { return Str(input->GetTextEditGlyph()->GetText()); }
    std::string Stored() const { return Str(input->GetFilename().GetPathName()); }

    FocusRoot root;
    InputRecorder *recorder = new InputRecorder;
    KVF_FileNameInputGlyph *input;
};

void Answer(int kind, const char *name, BOOL confirm = TRUE, DWORD filterIndex = 0) {
    W32SI_CommonDialogAnswer a;
    a.kind = kind;
    a.fileName = name;
    a.confirm = confirm;
    a.filterIndex = filterIndex;
    W32SI_QueueCommonDialogAnswer(&a);
}

W32SI_CommonDialogRecord LastRecord() {
    W32SI_CommonDialogRecord r{};
    EXPECT_TRUE(W32SI_GetCommonDialogRecord(W32SI_GetCommonDialogRecordCount() - 1, &r));
    return r;
}

// The current folder as the glyph names it.
std::string CurrentFolder() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? sondrel_test::ProgramText(buffer) : std::string();
}

std::optional<std::string> ValidationFailure(KVF_FileNameInputGlyph &input) {
    try {
        input.Validate();
    } catch (const KVF_ValidationFailureException &failure) {
        EXPECT_EQ(failure.GetInvalidGlyphs().Value(), &input);
        return Str(failure.GetName()) + " | " + Str(failure.GetDescription());
    }
    return std::nullopt;
}

TEST_F(KVF_FileNameInputGlyphTest, TypedNameGetsTheDefaultExtensionOnlyInTheStoredName) {
    struct Case {
        const char *typed;
        const char *stored;
    };
    const Case cases[] = {
        {"result", "result.dat"},
        {"result.txt", "result.txt"},
        {"out/run1", "out/run1.dat"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        InputFixture f("", [](KVF_FileNameInputGlyph &i) { i.SetDefaultExtension("dat"); });
        f.Type(c.typed);
        EXPECT_EQ(f.Shown(), c.typed);
        EXPECT_EQ(f.Stored(), c.stored);
        // One notification per key, each carrying the name stored by then.
        EXPECT_EQ(f.recorder->Log.size(), std::string(c.typed).size());
        EXPECT_EQ(f.recorder->Names.back(), c.stored);
    }
}

TEST_F(KVF_FileNameInputGlyphTest, EmptiedFieldStaysEmptyAndFailsValidationUnlessAllowed) {
    InputFixture f("", [](KVF_FileNameInputGlyph &i) { i.SetDefaultExtension("dat"); });
    f.Type("r");
    f.Press(KVF_Key_Backspace);
    EXPECT_EQ(f.Stored(), "") << "no bare extension for an emptied field";
    EXPECT_EQ(ValidationFailure(*f.input), "Invalid file name | Please type a valid file name.");
    f.input->SetAllowNullFilename(true);
    EXPECT_EQ(ValidationFailure(*f.input), std::nullopt);
    // A name passes without any check that the file exists.
    f.input->SetAllowNullFilename(false);
    f.Type("no/such/file");
    EXPECT_EQ(ValidationFailure(*f.input), std::nullopt);
}

TEST_F(KVF_FileNameInputGlyphTest, RelativeNameShowsAbsoluteAfterInitialisationButNotWhenSet) {
    InputFixture f("cases/site.case");
    EXPECT_EQ(f.Shown(), CurrentFolder() + "/cases/site.case");
    EXPECT_EQ(f.Stored(), "cases/site.case");
    f.input->SetValue(KV_FileName("other/run.case"));
    EXPECT_EQ(f.Shown(), "other/run.case");
    EXPECT_TRUE(f.recorder->Log.empty()) << "values set by the program never notify";

    // Setting a name before the control was shown makes its text edit first.
    KVF_FileNameInputGlyph early(KV_FileName("a.dat"));
    early.SetFilename(KV_FileName("b.dat"));
    EXPECT_EQ(Str(early.GetTextEditGlyph()->GetText()), "b.dat");
}

TEST_F(KVF_FileNameInputGlyphTest, DialogGetsTheSettingsAndAnnouncesItselfFirst) {
    InputFixture f("/cases/site.case", [](KVF_FileNameInputGlyph &i) {
        i.SetQueryMode(KVF_FileNameInputGlyph::QueryMode_Save);
        i.SetQueryDialogBoxTitle("Save Case As");
        i.SetDefaultExtension("case");
    });
    Answer(W32SI_DIALOG_SAVEFILE, "/out/new.case");
    f.OpenDialog();
    const W32SI_CommonDialogRecord r = LastRecord();
    EXPECT_EQ(r.kind, W32SI_DIALOG_SAVEFILE);
    EXPECT_STREQ(r.title, "Save Case As");
    EXPECT_STREQ(r.initialFile, "/cases/site.case");
    EXPECT_STREQ(r.defaultExtension, "case");
    // Must-exist off and verify-on-overwrite on unless set otherwise.
    EXPECT_EQ(r.flags & (OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT), DWORD(OFN_OVERWRITEPROMPT));
    EXPECT_EQ(f.Stored(), "/out/new.case");
    EXPECT_EQ(f.Shown(), "/out/new.case");
    EXPECT_EQ(Joined(f.recorder->Log), "select change");
}

TEST_F(KVF_FileNameInputGlyphTest, CancelKeepsTheNameAndStillNotifiesAfterTheSelectNotification) {
    InputFixture f("/cases/site.case");
    Answer(W32SI_DIALOG_OPENFILE, "/elsewhere.case", FALSE);
    f.OpenDialog();
    EXPECT_EQ(W32SI_GetCommonDialogRecordCount(), 1);
    EXPECT_EQ(f.Stored(), "/cases/site.case");
    EXPECT_EQ(f.Shown(), "/cases/site.case");
    EXPECT_EQ(Joined(f.recorder->Log), "select change");
}

TEST_F(KVF_FileNameInputGlyphTest, NextDialogOpensWithTheFilterChosenLast) {
    InputFixture f("/cases/a.dat", [](KVF_FileNameInputGlyph &i) {
        i.AddFilter("Data", "dat", &Data, true);
        i.AddFilter("Text", "txt", &Text, false);
    });
    EXPECT_EQ(f.input->GetSelectedFilter(), &Data);
    Answer(W32SI_DIALOG_OPENFILE, "/cases/b.txt", TRUE, 2);
    f.OpenDialog();
    EXPECT_EQ(LastRecord().openFileName.nFilterIndex, 1u);
    EXPECT_EQ(f.input->GetSelectedFilter(), &Text);
    Answer(W32SI_DIALOG_OPENFILE, "/cases/c.txt");
    f.OpenDialog();
    EXPECT_EQ(LastRecord().openFileName.nFilterIndex, 2u);
    // A cancelled dialog leaves the choice alone.
    Answer(W32SI_DIALOG_OPENFILE, "/cases/d.dat", FALSE, 1);
    f.OpenDialog();
    EXPECT_EQ(f.input->GetSelectedFilter(), &Text);
}

TEST_F(KVF_FileNameInputGlyphTest, FiltersGivenByReferenceReceiveTheChoice) {
    KVF_FilterOptionsInfoStruct shared;
    shared.AddFilter("Data", "dat", &Data, true);
    shared.AddFilter("Text", "txt", &Text, false);
    {
        InputFixture f("",
                       [&shared](KVF_FileNameInputGlyph &i) { i.SetFilterOptionsInfoByReference(&shared); });
        Answer(W32SI_DIALOG_OPENFILE, "/cases/b.txt", TRUE, 2);
        f.OpenDialog();
        EXPECT_EQ(shared.SelectedFilter, &Text);
        EXPECT_NE(ReportedAssertions([&] {
                      f.input->SetFilterOptionsInfoByReference(&shared);
                  }).find("FilterOptionsInfo == nullptr"),
                  std::string::npos);
    }
    // The control did not delete the caller's structure: the sanitizer would report it here.
    EXPECT_EQ(shared.SelectedFilter, &Text);

    // Filters copied in stay the control's own.
    KVF_FileNameInputGlyph copied{KV_FileName()};
    copied.SetFilterOptionsInfo(shared);
    copied.SetInitialFilter(&Data);
    EXPECT_EQ(copied.GetSelectedFilter(), &Data);
    EXPECT_EQ(shared.SelectedFilter, &Text);
    EXPECT_EQ(KVF_FileNameInputGlyph(KV_FileName()).GetSelectedFilter(), nullptr);
}

} // namespace

// The "..." button opens the file dialog from the keyboard at Alt+Down (as a drop-down opens its
// list) as well as Alt+Space, which a desktop's window manager may keep for itself; it is a Tab
// stop after the text, and Space there opens the dialog too.
TEST_F(KVF_FileNameInputGlyphTest, TheButtonOpensTheDialogAtAltDownAndIsATabStop) {
    const struct {
        const char *How;
        std::function<void(InputFixture &)> Open;
    } cases[] = {
        {"Alt+Down", [](InputFixture &f) { f.Press(KVF_Key_Down, false, false, true); }},
        {"Alt+Space", [](InputFixture &f) { f.OpenDialog(); }},
        {"Space on the button",
         [](InputFixture &f) {
             EXPECT_TRUE(f.input->GetPopupButton()->IsFocusable());
             f.input->GetPopupButton()->PutOnFocusPath();
             f.Press(' ');
             KVF_UpKeyMessage up(' ');
             f.root.Dispatch(up);
         }},
    };
    for (const auto &c : cases) {
        InputFixture f("/cases/site.case");
        Answer(W32SI_DIALOG_OPENFILE, "/chosen.case");
        c.Open(f);
        EXPECT_EQ(f.Stored(), "/chosen.case") << c.How;
        EXPECT_EQ(Joined(f.recorder->Log), "select change") << c.How;
    }
}
