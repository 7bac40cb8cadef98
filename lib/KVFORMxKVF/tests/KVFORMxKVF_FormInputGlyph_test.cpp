// The form input control driven by clicks and keys on the headless display: "&Edit Form" edits in
// the editor's dialog, OK takes the edited form and Cancel keeps the old one; the save and load
// dialogs propose the file last chosen, the save dialog offers only form files; a file that cannot
// be read leaves the form and its sample as they were.

#include <gtest/gtest.h>

#include "KVFORM_FormFile.h"
#include "KVFORMxKVFEditorTestSupport.h"
#include "KVFORMxKVF_FormInputGlyph.h"
#include "KVFORMxKVF_FormSampleDisplayGlyph.h"
#include "SondrelProgramText.h"

#include <w32_commdlg_functions.h>

#include <fstream>
#include <string>
#include <vector>

using namespace kvformxkvf_test;

namespace {

KVFORMxKVF_FormInputGlyph *&Input() {
    static KVFORMxKVF_FormInputGlyph *input = nullptr;
    return input;
}

std::vector<std::string> &Log() {
    static std::vector<std::string> log;
    return log;
}

std::function<void()> NoteThat(std::function<std::string()> what) {
    return [what] {
        Log().push_back(what());
        KeepGoing();
    };
}

KVF_Glyph *NewInput() {
    auto *recorder = new PlacingRecorder;
    Input() = new KVFORMxKVF_FormInputGlyph(KVFORMxKVF_FormEditConfiguration::GetDefaultInstance());
    Input()->SetValue(kvform_test::LegendForm());
    recorder->Add(Input(), KVF_Rectangle(10, 10, 560, 300));
    return recorder;
}

void ClickInputButton(const std::string &text) {
    KVF_ButtonGlyph *button = FindTextButton(Input(), text);
    ASSERT_NE(button, nullptr) << text;
    Click(button);
}

// Whether the value and the sample show the legend, or something else.
std::string Shown() {
    const bool value = Input()->GetValue() == kvform_test::LegendForm();
    const bool sample = Input()->GetSampleDisplay()->GetForm() == Input()->GetValue();
    return std::string(value ? "legend" : "changed") + (sample ? "" : " (sample differs)");
}

// The person's choice of the file the system names so.
void QueueFileAnswer(int kind, const std::string &file, bool confirm = true) {
    const std::string chosen = sondrel_test::ProgramText(file);
    W32SI_CommonDialogAnswer answer;
    answer.kind = kind;
    answer.confirm = confirm ? TRUE : FALSE;
    answer.fileName = chosen.c_str(); // copied when queued
    W32SI_QueueCommonDialogAnswer(&answer);
}

// The last file dialog: its title, the name it proposed and its filters.
std::string LastFileDialog() {
    W32SI_CommonDialogRecord record{};
    W32SI_GetCommonDialogRecord(W32SI_GetCommonDialogRecordCount() - 1, &record);
    std::string filter(record.filter, record.filterLength);
    for (char &c : filter)
        if (c == '\0')
            c = '|';
    return std::string(record.title) + " / " + std::filesystem::path(record.initialFile).filename().string() +
           " / " + filter;
}

} // namespace

TEST(KVFORMxKVF_FormInputGlyph, EditTakesTheEditedFormOnOkAndKeepsTheFormOnCancel) {
    RUN_IN_A_FRESH_PROCESS();
    Log().clear();
    const int32_t code = RunProgramHere(
        NewInput, {
                      [] { ClickInputButton("&Edit Form"); },
                      NoteThat([] { return FrontDialog() ? Str(FrontDialog()->GetTitle()) : "no dialog"; }),
                      // The editor in the dialog: a text cell under the root.
                      [] { AltKey('T'); },
                      [] { TypeKeyAndGoOn(VK_ESCAPE); },
                      NoteThat(Shown),
                      [] { ClickInputButton("&Edit Form"); },
                      [] { AltKey('T'); },
                      [] { EXPECT_TRUE(ClickDialogButton("  OK  ")); },
                      NoteThat(Shown),
                      NoteThat([] { return Describe(Input()->GetValue().GetRootElement()); }),
                  });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Edit Form", "legend", "changed",
                                               "V[_ {TITLE} H[_ {LEVEL} dB and up _ < 65 & more] Sondrel]"}));
}

TEST(KVFORMxKVF_FormInputGlyph, FileDialogsProposeTheLastNameAndABadFileChangesNothing) {
    RUN_IN_A_FRESH_PROCESS();
    Log().clear();
    kvform_test::TemporaryFolder folder;
    static std::string saved, bad, missing;
    saved = folder.Path("legend.kvform");
    bad = folder.Path("bad.kvform");
    missing = folder.Path("not-saved.kvform");
    std::ofstream(bad, std::ios::binary) << "not a form at all";
    const int32_t code = RunProgramHere(
        NewInput,
        {
            [] {
                W32SI_ResetCommonDialogs();
                // Cancelled: nothing written, the proposal stays.
                QueueFileAnswer(W32SI_DIALOG_SAVEFILE, missing, false);
                ClickInputButton("&Save Form to File");
            },
            NoteThat(LastFileDialog),
            NoteThat([] { return std::filesystem::exists(missing) ? "written" : "nothing written"; }),
            [] {
                QueueFileAnswer(W32SI_DIALOG_SAVEFILE, saved);
                ClickInputButton("&Save Form to File");
            },
            // The cancelled dialog left the proposal as it was.
            NoteThat(LastFileDialog),
            NoteThat([] {
                return KVFORM_ReadForm(KV_FileName(sondrel_test::ProgramText(saved).c_str())) ==
                               Input()->GetValue()
                           ? "saved"
                           : "?";
            }),
            [] {
                QueueFileAnswer(W32SI_DIALOG_OPENFILE, bad);
                ClickInputButton("&Load Form from File");
            },
            // The file's error is reported; the form and the sample stay.
            [] {
                Log().push_back(FrontDialog() ? "reported" : "not reported");
                if (FrontDialog())
                    TypeKeyAndGoOn(VK_RETURN);
                else
                    KeepGoing();
            },
            NoteThat(LastFileDialog),
            NoteThat(Shown),
            [] {
                Input()->SetValue(KVFORM_Form("X"));
                QueueFileAnswer(W32SI_DIALOG_OPENFILE, saved);
                ClickInputButton("&Load Form from File");
            },
            NoteThat(Shown),
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "Select file to save form to / form1.kvform / Form|*.kvform||",
                         "nothing written",
                         "Select file to save form to / form1.kvform / Form|*.kvform||",
                         "saved",
                         "reported",
                         "Select file to read form from / legend.kvform / Form|*.kvform|All files|*.*||",
                         "legend",
                         "legend",
                     }));
}
