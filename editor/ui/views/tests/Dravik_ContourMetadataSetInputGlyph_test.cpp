// The contour metadata editor on the headless display: the outline of headings, an element that
// becomes the user's on the first keystroke and returns to its default by its reset button, and
// the definition dialog.

#include "../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "../../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ContourMetadataSetInputGlyph.h"
#include "Dravik_RequiredChunks.h"

#include "KVF_LabelGlyph.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// MakeClient sets this when the program starts. The steps are plain functions or lambdas without
// captures, so this pointer and Notes are how they reach the editor and hand results to the test.
Dravik_ContourMetadataSetInputGlyph *Editor = nullptr;
// Entries follow the order of the steps, and the tests compare them once RunProgramHere has
// returned.
std::vector<std::string> Notes;

Dravik_MetadataElementInputGlyph *Element(int id) {
    return Editor->GetElementInput(static_cast<Dravik_MetadataElementIdType>(id));
}

// The case is static, so it outlives this call while the editor built from its default set goes on
// running.
KVF_Glyph *MakeClient() {
    static Dravik_Case aCase;
    Dravik_InsureRequiredChunksPresent(aCase);
    // This name comes back as the default text of element 0, which the first test expects as "[Ann
    // Lee]".
    Dravik_GetSite(aCase)->SetContact_Name("Ann Lee");
    Dravik_GetSite(aCase)->SetCaseName("Base Study");
    auto *recorder = new PlacingRecorder;
    Editor = new Dravik_ContourMetadataSetInputGlyph(Dravik_GetCaseDefaultContourMetadataSet(aCase));
    // Only element 6 has a stored value, so it opens as the user's while the other elements show
    // their defaults.
    Dravik_ContourMetadataSet stored;
    stored.SetElementValue(static_cast<Dravik_MetadataElementIdType>(6), "Contours of the base year.");
    Editor->SetValue(stored);
    recorder->Add(Editor, KVF_Rectangle(10, 10, 760, 2600));
    return recorder;
}

// The folder is created before saving; create_directories accepts one that already exists.
void Screenshot(const char *name) {
    std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
    W32SI_SaveScreenPng(((std::string(SONDREL_BINARY_DIR) + "/demo/") + name).c_str(), nullptr);
    KeepGoing();
}

// Clicks the middle of the glyph in screen coordinates: with x 100 and width 40 the click lands at
// x 120.
void Click(KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
    KeepGoing();
}

// The first headings with their indent in steps of 32 pseudo-pixels.
void NoteHeadings() {
    std::vector<KVF_InlineStoredLabelGlyph *> labels;
    FindAll(Editor, labels);
    // Subtracting the editor's own left edge keeps the indent independent of where MakeClient
    // placed the editor.
    const int32_t left = Editor->GlyphToScreen(Editor->GetBorderRect()).x;
    // At most five headings are noted, because the test checks entries 0 to 4 one by one and takes
    // the rest from entry 5 on.
    for (size_t i = 0; i < 5 && i < labels.size(); ++i) {
        const int32_t x = labels[i]->GlyphToScreen(labels[i]->GetBorderRect()).x - left;
        // The division drops the remainder: if the metric is 32 pixels, an offset of 70 is noted
        // as level 2.
        Notes.push_back(std::to_string(x / KVF_GetSizeMetric(KVF_SizeMetric_Space32).x) + ":" +
                        Str(labels[i]->Cust_GetLabelText()));
    }
    KeepGoing();
}

// Writes one entry such as "0 default reset-off [Ann Lee]" or "0 user=X reset-on [X]".
void NoteElement(int id) {
    Dravik_MetadataElementInputGlyph *e = Element(id);
    // At its default the element's value is a marker code while its text field shows the default
    // text, so both are noted.
    const bool isDefault = e->GetValue() == Dravik_MetadataElementInputGlyph::DefaultValueCode;
    Notes.push_back(std::to_string(id) + (isDefault ? " default" : " user=" + Str(e->GetValue())) +
                    (e->GetResetButton()->IsEnabled() ? " reset-on" : " reset-off") + " [" +
                    Str(e->GetInput()->GetText()) + "]");
    KeepGoing();
}

void NoteDialog() {
    // The cast gives null when no dialog is in front or it is of another kind; the note then reads
    // "no dialog" and the text checks are skipped.
    auto *dialog = dynamic_cast<KVF_SimpleTextReportDialogBox *>(FrontDialog());
    Notes.push_back(dialog ? "dialog: " + Str(dialog->GetTitle()) : "no dialog");
    if (dialog) {
        const std::string text = Str(dialog->GetTextEdit()->GetText());
        const size_t start = text.find_first_not_of("\n ");
        // When no newline follows, the length passed to substr is larger than the text and is cut
        // at its end. An empty line survives the trim below: npos + 1 wraps to 0, and erase(0)
        // leaves it empty.
        std::string first =
            start == std::string::npos ? "" : text.substr(start, text.find('\n', start) - start);
        // The margins pad each line with blanks.
        first.erase(first.find_last_not_of(' ') + 1);
        Notes.push_back(first);
        Notes.push_back(text.find("8.4 Title -- the name by which the data set is known.") !=
                                std::string::npos
                            ? "definition"
                            : "no definition");
        // The phrase is matched as one unbroken piece, so a line break within it would give "no
        // citation".
        Notes.push_back(text.find("for Digital Geospatial Metadata Workbook\", Version 2.0, Federal") !=
                                std::string::npos
                            ? "citation"
                            : "no citation");
    }
    KeepGoing();
}
} // namespace

TEST(ContourMetadataSetInputGlyph, KeystrokeResetAndDefinitionDialog) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    RunProgramHere(
        MakeClient,
        {NoteHeadings, [] { Screenshot("dravik-contour-metadata-editor.png"); }, [] { NoteElement(0); },
         [] { NoteElement(6); }, [] { Click(Element(0)->GetInput()); },
         [] {
             // The expected field text is "[X]" and not "[Ann LeeX]": the first keystroke replaces
             // the whole default text.
             W32SI_TypeText("X");
             KeepGoing();
         },
         [] { NoteElement(0); }, [] { Click(Element(0)->GetResetButton()); }, [] { NoteElement(0); },
         [] {
             // Element 0 has been reset by now, so the set should hold element 6 alone and the
             // count be 1.
             const Dravik_ContourMetadataSet set = Editor->GetValue();
             int count = 0;
             for (int i = 0; i < Dravik_MetadataElementId_Num; ++i)
                 count += set.ElementValueIsSet(static_cast<Dravik_MetadataElementIdType>(i));
             Notes.push_back("set holds " + std::to_string(count));
             KeepGoing();
         },
         [] { Click(Element(3)->GetDefinitionButton()); }, NoteDialog,
         [] { Screenshot("dravik-metadata-element-definition.png"); }, [] { TypeKeyAndGoOn(VK_ESCAPE); }});
    // An assertion that stops the test, since the indexing below and begin() + 5 need at least
    // five entries.
    ASSERT_GE(Notes.size(), 5u);
    EXPECT_EQ(Notes[0], "0:Identification Information:");
    EXPECT_EQ(Notes[1], "1:Citation:");
    EXPECT_EQ(Notes[2], "2:Citation Information:");
    EXPECT_EQ(Notes[3], "3:Originator:");
    EXPECT_EQ(Notes[4], "3:Publication Date:");
    const std::vector<std::string> rest(Notes.begin() + 5, Notes.end());
    // Element 3 is the title, so the path noted from its definition dialog ends in Title.
    EXPECT_EQ(Joined(rest),
              "0 default reset-off [Ann Lee] 6 user=Contours of the base year. reset-on "
              "[Contours of the base year.] 0 user=X reset-on [X] "
              "0 default reset-off [Ann Lee] set holds 1 dialog: Metadata Element Definition "
              "Identification Information/Citation/Citation Information/Title definition citation");
}

// An empty text and the default marker are different things: the first is a value of the user's,
// the second means no value.
TEST(ContourMetadataSetInputGlyph, UnchangedElementsStayUnsetAndTheMarkerIsNeverAValue) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    RunProgramHere(MakeClient, {[] {
                       // Emptying the field by hand counts as a user's value, so element 8 must be
                       // in the set with empty text.
                       Element(8)->SetValue("");
                       // Element 6 starts with a stored value; giving it the marker must take it
                       // out of the set and not store the marker as text.
                       Element(6)->SetValue(Dravik_MetadataElementInputGlyph::DefaultValueCode);
                       // The loop lists whatever is set, so an element that turned up unasked
                       // would show in the comparison.
                       const Dravik_ContourMetadataSet set = Editor->GetValue();
                       for (int i = 0; i < Dravik_MetadataElementId_Num; ++i)
                           if (set.ElementValueIsSet(static_cast<Dravik_MetadataElementIdType>(i)))
                               Notes.push_back(
                                   std::to_string(i) + "=[" +
                                   Str(set.GetElementValue(static_cast<Dravik_MetadataElementIdType>(i))) +
                                   "]");
                       KeepGoing();
                   }});
    EXPECT_EQ(Joined(Notes), "8=[]");
}
