// The datum input driven through its chooser: the 222 datums under their section titles in
// order with the details pane filled, the Default datum opening on the program's default and
// coming back as that datum's own index, a keyboard choice, titles and empty rows choosing
// nothing, Cancel; and Ctrl+C / Ctrl+V moving a datum between two inputs, with the keys that must
// do nothing, pasted text that is no datum document and a document whose index is out of range.

#include "KVGISxKVFInputTestSupport.h"
#include "KVGISxKVF_DatumInputGlyph.h"

#include "KVFO_ExportDocumentToText.h"
#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVR_Clipboard.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DIG = KVGISxKVF_DatumInputGlyph;

// Searches depth first and tests a glyph before its children, so the outermost, earliest match
// wins. A null glyph gives null.
template <class T> T *FindGlyph(KVF_Glyph *g) {
    if (auto *found = dynamic_cast<T *>(g))
        return found;
    for (KVF_Glyph *c = g ? g->GetFirstChild() : nullptr; c; c = g->GetNextChild(c))
        if (T *found = FindGlyph<T>(c))
            return found;
    return nullptr;
}

// While the chooser is open it has the focus, so this looks inside the chooser and not in the
// program's main window. It gives null when no window has the focus or nothing of the type is in
// it.
template <class T> T *FindInFocusWindow() {
    KVF_Window *w = KVF_Window::GetFocusWindow();
    return w ? FindGlyph<T>(w->GetTopLevelGlyph()) : nullptr;
}

// Steps with Subset_All so that titles and empty rows are returned along with the datums; the
// checks on layout need them. Every row is expected to be a string element.
std::vector<std::string> ListRows(KVF_ListGlyph *list) {
    std::vector<std::string> rows;
    for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, KVF_ListGlyph::Subset_All))
        rows.push_back(Str(dynamic_cast<KVF_StringListGlyphElement *>(e)->GetText()));
    return rows;
}

std::string FocusRow(KVF_ListGlyph *list) {
    auto *e = dynamic_cast<KVF_StringListGlyphElement *>(list->GetFocusElement());
    return e ? Str(e->GetText()) : "<none>";
}

// Two datum inputs in a program, the notifications above them recorded.
struct Inputs {
    // A single instance, so that steps without captures reach the same two inputs.
    static Inputs &Get() {
        static Inputs inputs;
        return inputs;
    }
    // Runs as the program's factory. The three pointers are null until then, so only the steps may
    // use them, not the test body before the program starts.
    KVF_Glyph *Make() {
        recorder = new WidePlacingRecorder;
        first = new DIG;
        second = new DIG;
        recorder->Add(first, KVF_Rectangle(10, 10, 400, 26));
        recorder->Add(second, KVF_Rectangle(10, 50, 400, 26));
        return recorder;
    }
    // Reading empties the log, so each result holds just the notifications since the last reading,
    // and an empty text means there were none.
    std::string Take() {
        const std::string log = Joined(recorder->Log);
        recorder->Log.clear();
        return log;
    }
    PlacingRecorder *recorder = nullptr;
    DIG *first = nullptr;
    DIG *second = nullptr;
};

// The modifier is released again after the key, since it would otherwise still be down for the
// keys of later steps.
void PressWith(UINT modifier, UINT key) {
    W32SI_PressKey(modifier, TRUE);
    W32SI_TypeKey(key);
    W32SI_PressKey(modifier, FALSE);
}

// The first modifier goes down before the second and comes up after it, so both are held while the
// key is typed.
void PressWith(UINT m1, UINT m2, UINT key) {
    W32SI_PressKey(m1, TRUE);
    PressWith(m2, key);
    W32SI_PressKey(m1, FALSE);
}

// Gives the index as stored, without resolving it: an input on the Default datum reads as
// KVGIS_Datum_Default and not as the datum it stands for. The tests need that difference.
int32_t IndexOf(const DIG *input) {
    return input->GetValue().GetStoredStandardType();
}

} // namespace

TEST(KVGISxKVF_DatumInputGlyph, SectionsAreTheContinentsInTheirOrder) {
    // Two rows vary blanks and letter case to show that neither matters for the match. An unlisted
    // continent and an empty one share the last section, whose 999 sorts it behind the numbered
    // ones.
    const struct {
        const char *continent;
        const char *title;
        int32_t order;
    } cases[] = {
        {"World-wide", "World-wide Datums", 1},
        {"  North America ", "North American Datums", 2},
        {"SOUTH AMERICA", "South American Datums", 3},
        {"Europe", "European Datums", 4},
        {"Asia", "Asian Datums", 5},
        {"Australia", "Australian Datums", 6},
        {"Africa", "African Datums", 7},
        {"Atlantic Ocean", "Atlantic Ocean Datums", 8},
        {"Pacific Ocean", "Pacific Ocean Datums", 9},
        {"Indian Ocean", "Indian Ocean Datums", 10},
        {"Antarctica", "Other Datums", 999},
        {"", "Other Datums", 999},
    };
    for (const auto &c : cases) {
        const DIG::ContinentSection s = DIG::GetContinentSection(c.continent);
        EXPECT_EQ(Str(s.Title), c.title) << c.continent;
        EXPECT_EQ(s.Order, c.order) << c.continent;
    }
}

TEST(KVGISxKVF_DatumInputGlyph, TheChooserListsEveryDatumUnderItsSectionAndReturnsTheDefaultsOwnIndex) {
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> rows;
    static std::string focusAtOpen, details, tooltip, label;
    static std::string notified;
    static int32_t indexAfterOK = -1;
    Inputs &in = Inputs::Get();
    RunProgramHere([] { return Inputs::Get().Make(); },
                   {
                       [] {
                           // No value has been set, so the input still holds the Default datum
                           // when its chooser opens.
                           tooltip = Str(Inputs::Get().first->Cust_GetButtonTooltipMessage());
                           ClickOn(Inputs::Get().first->GetPopupButton());
                       },
                       [] {
                           auto *list = FindInFocusWindow<KVF_StoredStringListGlyph>();
                           rows = ListRows(list);
                           focusAtOpen = FocusRow(list);
                           auto *pane = FindInFocusWindow<KVFOxKVF_DocumentDisplayGlyph>();
                           // Turns the pane's document into plain text, so that the labels and the
                           // datum's name can be searched for below.
                           details = Str(KV_ConvertDocumentToText(pane->GetInputDocument()));
                           // Accepts the row the chooser opened on without moving. The index must
                           // still change, from Default to that of WGS 84.
                           TypeKeyAndGoOn(VK_RETURN);
                       },
                       [] {
                           indexAfterOK = IndexOf(Inputs::Get().first);
                           label = Str(Inputs::Get().first->GetLabelText());
                           notified = Inputs::Get().Take();
                           KeepGoing();
                       },
                   });
    (void)in;
    const KVGIS_Datum wgs84(KVGIS_Datum_WGS84);
    EXPECT_EQ(tooltip, "Press to change datum");
    EXPECT_EQ(indexAfterOK, KVGIS_Datum_WGS84) << "the Default datum comes back as the one it stood for";
    EXPECT_EQ(label, Str(wgs84.GetExpandedName()));
    EXPECT_EQ(notified, "change");
    // Five blanks in front mark a datum row. The loops below tell datums from titles by this
    // indent alone.
    EXPECT_EQ(focusAtOpen, "     " + Str(wgs84.GetExpandedName()));

    // Stops the test here on an empty list, because front() below needs at least one row.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "") << "the list begins with an empty row";
    int datumRows = 0;
    std::vector<std::string> titles;
    for (size_t i = 0; i < rows.size(); ++i) {
        // rfind with position 0 can match only at the start, so this asks whether the row begins
        // with the indent.
        if (rows[i].rfind("     ", 0) == 0)
            ++datumRows;
        else if (!rows[i].empty()) {
            titles.push_back(rows[i]);
            EXPECT_EQ(rows[i - 1], "") << "a title follows an empty row";
        }
    }
    // The enumeration's count includes the Default entry, which the list leaves out because it
    // stands for another datum.
    EXPECT_EQ(datumRows, KVGIS_Datum_Num - 1) << "every datum but Default";
    // Only the sections the table's continents fill are shown, always in this order.
    const std::vector<std::string> order = {
        "WORLD-WIDE DATUMS",    "NORTH AMERICAN DATUMS", "SOUTH AMERICAN DATUMS", "EUROPEAN DATUMS",
        "ASIAN DATUMS",         "AUSTRALIAN DATUMS",     "AFRICAN DATUMS",        "ATLANTIC OCEAN DATUMS",
        "PACIFIC OCEAN DATUMS", "INDIAN OCEAN DATUMS",   "OTHER DATUMS"};
    // This index only moves forward. Sections without datums are skipped over, but a title that
    // belongs before the last one found is no longer met: after "ASIAN DATUMS" at 4, "EUROPEAN
    // DATUMS" at 3 would run the index to 11 and fail.
    size_t at = 0;
    for (const std::string &t : titles) {
        while (at < order.size() && order[at] != t)
            ++at;
        EXPECT_LT(at, order.size()) << t << " out of order or unknown";
    }
    EXPECT_EQ(titles.front(), "WORLD-WIDE DATUMS");
    // Within a section the rows are sorted byte-wise.
    std::string previous;
    // A title clears the previous row, so the first datum of a section is compared with an empty
    // text, which sorts before everything. Empty rows leave it as it is.
    for (const std::string &r : rows) {
        if (r.rfind("     ", 0) != 0) {
            if (!r.empty())
                previous.clear();
            continue;
        }
        // Equal neighbours are allowed, so two datums may have the same name.
        EXPECT_LE(previous, r);
        previous = r;
    }
    for (const char *piece : {"Information about Selected Datum", "Name :", "WGS 84",
                              "Ellipsoid :", "WGS-84 Conversion Method :", "WGS-84 Conversion Error :"})
        EXPECT_NE(details.find(piece), std::string::npos) << piece << " in\n" << details;
}

TEST(KVGISxKVF_DatumInputGlyph, TheKeyboardChoosesARowAndTitlesOrCancelChangeNothing) {
    RUN_IN_A_FRESH_PROCESS();
    static std::string chosenRow, cancelledRow, afterChoice, afterTitle, afterCancel, notified;
    static int32_t titleIndex = -1;
    RunProgramHere([] { return Inputs::Get().Make(); },
                   {
                       [] {
                           // Starts from a datum in the first section, so that the jump to the
                           // last row is a real change.
                           Inputs::Get().first->SetValue(KVGIS_Datum(KVGIS_Datum_WGS84));
                           ClickOn(Inputs::Get().first->GetPopupButton());
                       },
                       // The last row is the last datum of the last section.
                       [] { TypeKeyAndGoOn(VK_END); },
                       [] { LetTimePass(1000); },
                       [] {
                           // The focus row has to be read before Return closes the chooser; it is
                           // later compared with the name the input ends up with.
                           chosenRow = FocusRow(FindInFocusWindow<KVF_StoredStringListGlyph>());
                           TypeKeyAndGoOn(VK_RETURN);
                       },
                       [] {
                           afterChoice = Str(Inputs::Get().first->GetValue().GetExpandedName());
                           // Takes this round's notifications; the two later rounds are appended
                           // after slashes, so "change/change/" reads as change, change, nothing.
                           notified = Inputs::Get().Take();
                           ClickOn(Inputs::Get().first->GetPopupButton());
                       },
                       // Home goes to the empty first row, then Down to the first title.
                       [] { TypeKeyAndGoOn(VK_HOME); },
                       [] { TypeKeyAndGoOn(VK_DOWN); },
                       [] { LetTimePass(1000); },
                       [] {
                           // The focus can stand on a title, so Return is tried there to show that
                           // the input keeps its datum.
                           afterTitle = FocusRow(FindInFocusWindow<KVF_StoredStringListGlyph>());
                           TypeKeyAndGoOn(VK_RETURN);
                       },
                       [] {
                           titleIndex = IndexOf(Inputs::Get().first);
                           notified += "/" + Inputs::Get().Take();
                           ClickOn(Inputs::Get().first->GetPopupButton());
                       },
                       // Down past the title and an empty row to WGS 84, then Cancel.
                       [] { TypeKeyAndGoOn(VK_HOME); },
                       [] { TypeKeyAndGoOn(VK_DOWN); },
                       [] { TypeKeyAndGoOn(VK_DOWN); },
                       [] { TypeKeyAndGoOn(VK_DOWN); },
                       [] { LetTimePass(1000); },
                       [] {
                           // The row under the focus differs from the datum in the input, so a
                           // Cancel that took it over would show in afterCancel.
                           cancelledRow = FocusRow(FindInFocusWindow<KVF_StoredStringListGlyph>());
                           TypeKeyAndGoOn(VK_ESCAPE);
                       },
                       [] {
                           afterCancel = Str(Inputs::Get().first->GetValue().GetExpandedName());
                           notified += "/" + Inputs::Get().Take();
                           KeepGoing();
                       },
                   });
    EXPECT_EQ(chosenRow, "     " + afterChoice);
    EXPECT_NE(afterChoice, Str(KVGIS_Datum(KVGIS_Datum_WGS84).GetExpandedName()));
    EXPECT_EQ(afterTitle, "WORLD-WIDE DATUMS");
    // The index is turned back into a name to compare it with the one from the first round.
    EXPECT_EQ(Str(KVGIS_Datum(static_cast<KVGIS_Datum_StandardType>(titleIndex)).GetExpandedName()),
              afterChoice)
        << "a title names no datum";
    EXPECT_EQ(cancelledRow, "     WGS 84");
    EXPECT_EQ(afterCancel, afterChoice);
    EXPECT_EQ(notified, "change/change/") << "OK notifies even unchanged; Cancel never";
}

TEST(KVGISxKVF_DatumInputGlyph, CtrlCAndCtrlVMoveADatumBetweenInputs) {
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> states;
    static std::string clipboardAfterCopy;
    const auto note = [] {
        // Each state has the two indices and then the notifications since the last state:
        // "100,100[change]" means both inputs hold datum 100 and one change was reported.
        Inputs &in = Inputs::Get();
        states.push_back(std::to_string(IndexOf(in.first)) + "," + std::to_string(IndexOf(in.second)) + "[" +
                         in.Take() + "]");
    };
    const KVGIS_Datum nad27(static_cast<KVGIS_Datum_StandardType>(100));
    RunProgramHere([] { return Inputs::Get().Make(); },
                   {
                       [nad27] {
                           // Setting values from code reports nothing, which is why the first
                           // state ends in empty brackets.
                           Inputs::Get().first->SetValue(nad27);
                           Inputs::Get().second->SetValue(KVGIS_Datum(KVGIS_Datum_WGS84));
                           Inputs::Get().first->PutOnFocusPath();
                           // Known text is put on the clipboard first, so that finding a datum
                           // document there later proves the copy.
                           KVR_Clipboard::SetContents(KV_String("before"));
                           PressWith(VK_CONTROL, 'C');
                           KeepGoing();
                       },
                       [note] {
                           // Read one step later, once the injected keys have had their turn.
                           clipboardAfterCopy = Str(KVR_Clipboard::GetContentsAsText());
                           note();
                           Inputs::Get().second->PutOnFocusPath();
                           // Neither Ctrl+Shift+Insert nor Ctrl+Alt+V pastes.
                           PressWith(VK_CONTROL, VK_SHIFT, VK_INSERT);
                           PressWith(VK_CONTROL, VK_MENU, 'V');
                           KeepGoing();
                       },
                       [note] {
                           note();
                           // The same target as for the two rejected combinations, now with the
                           // plain shortcut, so the second input goes from 1 to 100.
                           PressWith(VK_CONTROL, 'V');
                           KeepGoing();
                       },
                       [note] {
                           note();
                           // Pasting the same datum again still tells the page.
                           PressWith(VK_SHIFT, VK_INSERT);
                           KeepGoing();
                       },
                       [note] {
                           note();
                           // Text that is no datum document must leave both the value and the log
                           // alone, hence "100,100[]".
                           KVR_Clipboard::SetContents(KV_String("<not a datum/>"));
                           PressWith(VK_CONTROL, 'V');
                           KeepGoing();
                       },
                       [note] {
                           note();
                           // The order matters: the first input copies again because the clipboard
                           // still holds the rejected text, and the second goes back to WGS 84 so
                           // that a paste into the disabled input would show as 100.
                           Inputs::Get().second->SetEnabled(false);
                           Inputs::Get().first->Copy();
                           Inputs::Get().second->SetValue(KVGIS_Datum(KVGIS_Datum_WGS84));
                           PressWith(VK_CONTROL, 'V');
                           KeepGoing();
                       },
                       [note] {
                           note();
                           KeepGoing();
                       },
                   });
    EXPECT_NE(clipboardAfterCopy.find("0018-990c-0000-e33e-044c-2769-f390-d606"), std::string::npos);
    // The last test writes its own documents with this same value name.
    EXPECT_NE(clipboardAfterCopy.find("Datum_Standard"), std::string::npos);
    EXPECT_EQ(Joined(states), "100,1[] 100,1[] 100,100[change] 100,100[change] 100,100[] 100,1[]");
}

TEST(KVGISxKVF_DatumInputGlyph, ADefaultDatumIsCopiedAsTheDatumItStandsForAndABadIndexKeepsTheDatum) {
    // No program is run here. Copy and Paste are called directly, so the framework and a root for
    // the glyphs are set up by hand.
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *recorder = new PlacingRecorder;
    root.AddChild(recorder);
    auto *input = new DIG;
    recorder->Add(input, KVF_Rectangle(10, 10, 300, 26));
    EXPECT_EQ(IndexOf(input), KVGIS_Datum_Default);
    // Copying also changes the input itself: it held Default before and afterwards holds the index
    // of the datum that Default stood for.
    input->Copy();
    EXPECT_EQ(IndexOf(input), KVGIS_Datum::GetDefaultDatum().GetStoredStandardType());

    // One past the 222 datums, a number far beyond them, and a negative one.
    for (const int32_t bad : {223, 5000, -1}) {
        KV_RegistryFolder folder;
        KV_SetInt32(folder.GetFolder("Datum"), "Datum_Standard", bad);
        KV_String document;
        // Saved under the input's own document UID, so that the text is accepted as a datum
        // document and only its index is bad. That is why a change is reported here, unlike for
        // the foreign text in the test above.
        KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(document), folder, "Datum",
                                             DIG::GetClipboardDocumentUID());
        KVR_Clipboard::SetContents(document);
        // An index that is in range and differs from every bad one, so a datum that was kept can
        // be recognized.
        input->SetValue(KVGIS_Datum(static_cast<KVGIS_Datum_StandardType>(7)));
        // Cleared right before Paste, so that the log holds nothing but what the paste reports.
        recorder->Log.clear();
        input->Paste();
        EXPECT_EQ(IndexOf(input), 7) << bad;
        EXPECT_EQ(Joined(recorder->Log), "change") << "the paste still tells the page";
    }
    // The recorder and the input were made with new and hang below the root, so they are deleted
    // through it while it still exists.
    root.DeleteChildren();
}
