// The pages of the import options dialog on the headless display, over a store of the tests' own:
// what an empty store shows, what leaving a page stores, what Cancel and "Undo Page" bring back,
// the group values page and the link-field choices of a type's page.

#include "../../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_FilteringOptionsEditingGlyph.h"
#include "Dravik_ImportFromNoiseCaseFilePages.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Dravik_ImportFromNoiseCaseFile;

namespace {
using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// Stands for the case to import from. It holds the required chunks and nothing else the tests add,
// so a group added to the current case is one that this case lacks.
struct OtherCase : Dravik_Case {
    OtherCase() { Dravik_InsureRequiredChunksPresent(*this); }
};

// Keeps to the store it is given, so a test can fill that store beforehand and read it afterwards.
// Of the path passed on here, only the last part, "other.dravik", appears in the summary.
class ImportDialog : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    ImportDialog(Dravik_Case &imported, KV_RegistryFolder *store, const char *initialPage)
        : KVF_PLUGIN_OptionsHierarchyDialogBox("Import Options") {
        AddImportOptionsPages(*this, imported, KV_FileName("/data/cases/other.dravik"), store);
        SetInitialPage(initialPage);
    }
};

// The dialog gets a reference to this case, so it has to outlive the dialog. SetUp makes it and
// TearDown drops it after the run.
std::unique_ptr<OtherCase> Imported;
// Handed to the dialog as a plain pointer and still owned here. The tests also read it while the
// dialog is open, to see what a page has stored so far.
std::unique_ptr<KV_RegistryFolder> Store;
// Set only from Open until the dialog closes. OnPage, Show, PageList and ClickButton all go
// through it.
std::unique_ptr<ImportDialog> TheDialog;
// The texts kept by the steps, followed by "ok" or "cancel" once the dialog has closed.
std::vector<std::string> Notes;

KVF_Glyph *MakeClient() {
    EnsureFrameworkInitialized();
    return new PlacingRecorder;
}

// Makes the step that opens the dialog at the named page. Only the pointer is captured, so a label
// taken from a std::string needs that string to live until the run is over.
auto Open(const char *initialPage) {
    return [initialPage] {
        RunLater([initialPage] {
            TheDialog = std::make_unique<ImportDialog>(*Imported, Store.get(), initialPage);
            try {
                // Returns when the dialog closes; the steps listed after Open do their work during
                // this call.
                TheDialog->Run();
                Notes.push_back("ok");
            } catch (const KV_CancelCurrentOperationException &) {
                Notes.push_back("cancel");
            }
            TheDialog.reset();
            KeepGoing();
        });
    };
}

// Looks at the current page afresh on each call, so the result belongs to the page shown at that
// moment. It is empty when the page has no such glyph, so callers that take [0] rely on the page
// having one.
template <class T> std::vector<T *> OnPage() {
    std::vector<T *> found;
    FindAll(TheDialog->GetCurrentPage()->GetClient(), found);
    return found;
}

// A click on the page's row, opened to and scrolled into view.
std::function<void()> Show(const char *label) {
    return [label] {
        KVF_ListGlyph *list = TheDialog->GetPageList();
        // All branches are opened first, because the index below is counted among the visible rows
        // and a row in a closed branch would have none.
        list->OpenAll();
        list->MakeVisible(FindListElement(list, label));
        // Past the double-click time of an earlier click on the list; in the middle of the row,
        // away from the open and close boxes of the tree.
        W32SI_AdvanceVirtualClock(2000);
        KVF_ListGlyphElement *row = FindListElement(list, label);
        // The row's place counted from the top of the list area. With visible index 7 and the list
        // scrolled so that row 5 is on top, this gives 2.
        const long index =
            list->ComputeIndex(row, KVF_ListGlyph::Subset_Visible) - list->GetTopVisibleIndex();
        const KVF_Rectangle area = list->GlyphToScreen(list->GetListArea());
        // Aims at the middle of the row: for index 2 and an element height of 16, the click lands
        // 2 * 16 + 8 = 40 below the top of the list area.
        W32SI_Click(area.x + area.width / 2,
                    area.y + int(index * list->GetElementHeight() + list->GetElementHeight() / 2),
                    VK_LBUTTON);
        KeepGoing();
    };
}

// Turns plain work into a step by adding the KeepGoing that each step has to end with. The work
// itself must therefore not call it. Anything it captures by reference has to live until the run
// ends.
auto Do(std::function<void()> work) {
    return [work] {
        work();
        KeepGoing();
    };
}

// The name is the file name without ".png"; the picture goes into the "demo" folder of the build
// directory, which is made if it is not there.
auto Screenshot(const char *name) {
    return [name] {
        std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
        W32SI_SaveScreenPng(((std::string(SONDREL_BINARY_DIR) + "/demo/") + name + ".png").c_str(), nullptr);
        KeepGoing();
    };
}

// Clicks the button whose label, as shown (without its mnemonic's "&"), holds text.
void ClickButton(const std::string &text) {
    std::vector<KVF_StandardTextButtonGlyph *> buttons;
    FindAll(TheDialog->GetClientGlyph(), buttons);
    for (KVF_StandardTextButtonGlyph *b : buttons) {
        std::string shown = Str(b->GetText());
        // Without this a "&" inside the label would split the word, and the search below would
        // miss it.
        std::erase(shown, '&');
        // A part of the label is enough, so "OK" also finds a label padded with blanks. The first
        // button that fits is clicked and the rest are left alone.
        if (shown.find(text) != std::string::npos) {
            const KVF_Rectangle r = b->GlyphToScreen(b->GetBorderRect());
            W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
            break;
        }
    }
    KeepGoing();
}

auto OK = [] { ClickButton("OK"); };
// Closes the dialog by the Escape key, not by a button; Open then notes "cancel".
auto Cancel = [] { TypeKeyAndGoOn(VK_ESCAPE); };

// Brackets each text so that empty edits can be seen and counted: five empty ones give
// "[][][][][]".
std::string Texts(const std::vector<KVF_TextEditGlyph *> &edits) {
    std::string text;
    for (KVF_TextEditGlyph *e : edits)
        text += "[" + Str(e->GetText()) + "]";
    return text;
}

// The chosen value of each dropdown on the page, in brackets. A page without dropdowns gives an
// empty string, which the test of a type without link fields relies on.
std::string Dropdowns() {
    std::string text;
    for (Dropdown *d : OnPage<Dropdown>())
        text += "[" + Str(d->GetValue()) + "]";
    return text;
}

std::string Captions() {
    std::string text;
    for (KVF_StoredTextClientLabelGlyph *l : OnPage<KVF_StoredTextClientLabelGlyph>())
        text += "[" + Str(l->GetLabelText()) + "]";
    return text;
}

// Unlike the helpers above, adds no brackets, so the result can be compared directly with the
// whole text of a page that has one display.
std::string Displays() {
    std::string text;
    for (KVF_SimpleBreakingTextDisplayGlyph *d : OnPage<KVF_SimpleBreakingTextDisplayGlyph>())
        text += Str(d->GetText());
    return text;
}

// Does not go on to the next step by itself, so it is called from inside Do.
void Keep(const std::string &text) {
    Notes.push_back(text);
}

// A fresh current case and imported case and an empty store for each test.
class ImportOptionsPages : public ::testing::Test {
protected:
    // The current case is replaced as well, because the group page depends on comparing it with
    // the imported one.
    void SetUp() override {
        Notes.clear();
        FreshCurrentCase();
        Imported = std::make_unique<OtherCase>();
        Store = std::make_unique<KV_RegistryFolder>();
    }
    // The dialog is gone by now, as Open clears it when Run returns, so nothing still refers to
    // the case and the store.
    void TearDown() override {
        Imported.reset();
        Store.reset();
    }
    // Returns after the steps are done, which lets them capture a test's locals by reference. The
    // changed handling of bad asserts lasts only as long as this call.
    void Run(std::vector<std::function<void()>> steps) {
        AssertActionScope fatal(KV_BadAssertAction_FatalError);
        RunProgramHere(MakeClient, steps);
    }
};

// The summary for a store in which nothing is chosen. The test with changed options appends to it,
// because the extra paragraphs come after this text.
const char *const DefaultSummary = "                        IMPORT SUMMARY\n"
                                   "\n"
                                   "This is a summary of the import options that have been selected\n"
                                   "on the other pages of this dialog box.\n"
                                   "\n"
                                   "The following data will be imported from \"other.dravik\":\n"
                                   "\n"
                                   "    Nothing: no objects or options are chosen on the other pages.\n";

// With single true, finds the first type to import of which a case has one instance; with false,
// the first with several. Null when no registered type fits, so callers check the result.
const Dravik_ChunkType *FirstImportType(bool single) {
    for (auto it = Dravik_ChunkType::GetRegisteredTypes_User(); it.IsValid(); it.Increment())
        if (IsImportChunkType(it.Value()) && it.Value()->IsMultipleInstance() != single)
            return it.Value();
    return nullptr;
}

// A multiple-instance type to import that has no link fields.
const Dravik_ChunkType *UnlinkedImportType() {
    // A field iterator that is invalid from the start means that the type has no link fields.
    for (auto it = Dravik_ChunkType::GetRegisteredTypes_User(); it.IsValid(); it.Increment())
        if (IsImportChunkType(it.Value()) && it.Value()->IsMultipleInstance() &&
            !it.Value()->GetChunkLinkFields().IsValid())
            return it.Value();
    return nullptr;
}

// The rows of the page list in order, each in brackets, so that a test can compare its beginning
// and its end without knowing the types listed between them.
std::string PageList() {
    std::string text;
    for (const std::string &t : ListTexts(TheDialog->GetPageList()))
        text += "[" + t + "]";
    return text;
}
} // namespace

// Visits each kind of page without changing anything, so what is noted are the values used when
// the store has no entry.
TEST_F(ImportOptionsPages, AnEmptyStoreShowsTheDefaults) {
    RUN_IN_A_FRESH_PROCESS();
    const Dravik_ChunkType *single = FirstImportType(true);
    ASSERT_NE(single, nullptr);
    // A named string and not a temporary, because Show keeps only the pointer to its text.
    const std::string singleLabel = Str(single->GetPluralName());
    std::string list;
    Run({Open("Name and Notes"), Do([&] {
             list = PageList();
             Keep(Texts(OnPage<KVF_TextEditGlyph>()));
             Keep(Captions());
         }),
         Screenshot("dravik-import-name-and-notes-page"), Show("Linked Objects"),
         Do([] { Keep(OnPage<KVF_CheckBoxGlyph>()[0]->GetValue() ? "linked" : "not linked"); }),
         Show("Flight Tracks"), Do([] {
             Keep(OnPage<Dravik_FilteringOptionsEditingGlyph>()[0]->GetValue().IsPassNoneFilter() ? "none"
                                                                                                  : "some");
             Keep(Dropdowns());
         }),
         Screenshot("dravik-import-flight-tracks-page"), Show(singleLabel.c_str()), Do([] {
             auto *box = OnPage<KVF_CheckBoxContainerGlyph>()[0];
             Keep(Str(box->GetCheckBoxByIndex(0)->GetLabel()) + (box->GetValue(0) ? " on" : " off"));
         }),
         Show("Summary"), Do([] { Keep(Str(OnPage<KVF_StoredAttributeTextEditGlyph>()[0]->GetText())); }),
         Screenshot("dravik-import-summary-page"), Cancel});
    // Neither case has been given a group here, so there is nothing to ask for and the page is
    // left out.
    EXPECT_EQ(list.find("[Group Settings]"), std::string::npos) << list;
    // The three labels with their brackets take 16 + 16 + 8 = 40 characters. The types listed
    // under "Import" follow and are not checked.
    EXPECT_EQ(list.substr(0, 40), "[Name and Notes][Linked Objects][Import]");
    EXPECT_EQ(list.substr(list.size() - 9), "[Summary]");
    // Seven texts kept by the steps and the "cancel" of the closing dialog.
    ASSERT_EQ(Notes.size(), 8u);
    // Five edits: prefix and suffix of the name, prefix and suffix of the long name, and the text
    // for the notes.
    EXPECT_EQ(Notes[0], "[][][][][]");
    EXPECT_EQ(Notes[1], "[Add the following prefix and/or suffix to each imported object's name:]"
                        "[Prefix: ][    Suffix: ]"
                        "[Add the following prefix and/or suffix to each imported object's long name:]"
                        "[Prefix: ][    Suffix: ]"
                        "[Add the following text to the beginning of each imported object's notes:]");
    EXPECT_EQ(Notes[2], "not linked");
    EXPECT_EQ(Notes[3], "none");
    EXPECT_EQ(Notes[4], "[attempting to find a runway or pad in the current case with a matching name]");
    EXPECT_EQ(Notes[5], "Import " + Str(single->GetLowerCaseName()) + " options off");
    EXPECT_EQ(Notes[6], DefaultSummary);
    EXPECT_EQ(Notes[7], "cancel");
}

TEST_F(ImportOptionsPages, TheNamePageWarnsOfTheNameLengthLimit) {
    RUN_IN_A_FRESH_PROCESS();
    Run({Open("Name and Notes"), Do([] { Keep(Displays()); }), Cancel});
    // The text of the display and then "cancel".
    ASSERT_EQ(Notes.size(), 2u);
    EXPECT_EQ(Notes[0], "Warning: For most types of objects, Tessam limits the length of the name\n"
                        "to 10 characters.  If the length of an imported object's name, plus\n"
                        "the prefix and suffix, is longer than 10 characters, it will be truncated.\n"
                        "Therefore, the name prefix and suffix should be very short.");
}

TEST_F(ImportOptionsPages, LeavingAPageStoresItAndTheSummaryShowsIt) {
    RUN_IN_A_FRESH_PROCESS();
    // Filled from the store while the dialog is still open, right after the move to "Linked
    // Objects". It shows that leaving the page is enough to store it, without OK.
    ImportedChunkNameChangeOptionsType left;
    Run({Open("Name and Notes"), Do([] {
             const std::vector<KVF_TextEditGlyph *> edits = OnPage<KVF_TextEditGlyph>();
             // One text for each edit, in the page's order, so the two must stay equal in number.
             // Each has blanks at its outer end, and some also have them on the side that touches
             // the name.
             const char *typed[] = {"  I- ", "  -X  ", " (", ")  ", "\n  From B\nchecked"};
             for (size_t i = 0; i < edits.size(); ++i)
                 edits[i]->SetText(typed[i]);
         }),
         Show("Linked Objects"), Do([&] { left = GetImportedChunkNameChangeOptions(Store.get()); }),
         Do([] { OnPage<KVF_CheckBoxGlyph>()[0]->SetValue(true); }), Show("Summary"),
         Do([] { Keep(Str(OnPage<KVF_StoredAttributeTextEditGlyph>()[0]->GetText())); }),
         Screenshot("dravik-import-summary-page-changed"), OK});
    // Blanks are dropped on the side away from the name only.
    EXPECT_EQ(Str(left.InstanceNamePrefix), "I- ");
    // The two blanks in front stay, as they stand between the name and "-X"; the two behind it are
    // dropped.
    EXPECT_EQ(Str(left.InstanceNameSuffix), "  -X");
    EXPECT_EQ(Str(left.LongNamePrefix), "(");
    EXPECT_EQ(Str(left.LongNameSuffix), ")");
    // The leading line break goes together with the blanks after it, while the break inside the
    // text is kept.
    EXPECT_EQ(Str(left.NotesPrefix), "From B\nchecked");
    ASSERT_EQ(Notes.size(), 2u);
    // The summary shows the stored values, already without their outer blanks, and indents each
    // line of the notes text by four blanks.
    EXPECT_EQ(Notes[0],
              std::string(DefaultSummary) +
                  "\n"
                  "    In addition, the \"Automatically Import Linked Objects\" option\n"
                  "    is selected, so if any of the imported objects are linked to\n"
                  "    other objects, those linked objects will also be imported.  For \n"
                  "    example, if you chose to import flight profiles, then any\n"
                  "    flight tracks associated with those profiles will be imported,\n"
                  "    as will any runways associated with those flight tracks.\n"
                  "\n\n"
                  "The prefix \"I- \" and the suffix \"  -X\" will be added to the name of every "
                  "imported object.\n"
                  "\n\n"
                  "The prefix \"(\" and the suffix \")\" will be added to the long name of every "
                  "imported object.\n"
                  "\n\n"
                  "The following text will be added to the beginning of every imported object's notes:\n"
                  "\n"
                  "    From B\n"
                  "    checked\n");
    EXPECT_EQ(Notes[1], "ok");
    // The box was set on a page that was then left for the summary, and OK keeps what was stored.
    EXPECT_TRUE(GetAutomaticallyImportLinkedChunks(Store.get()));
}

TEST_F(ImportOptionsPages, CancelRestoresEveryPageAndUndoPageTheCurrentOne) {
    RUN_IN_A_FRESH_PROCESS();
    // Reads the store and not the edit, so the test can tell what is typed from what is stored.
    auto prefixOf = [] { return Str(GetImportedChunkNameChangeOptions(Store.get()).InstanceNamePrefix); };
    auto setPrefix = [](const char *text) {
        return Do([text] { OnPage<KVF_TextEditGlyph>()[0]->SetText(text); });
    };
    // Stored before the dialog opens; this is the state that both "Undo Page" and Cancel have to
    // return to.
    SetImportedChunkNameChangeOptions({"A", "", "", "", ""}, Store.get());
    std::string afterUndo;
    // The prefix goes from A to B, which is stored by leaving the page, and then to C, which is
    // only typed when "Undo Page" is clicked.
    Run({Open("Name and Notes"), setPrefix("B"), Show("Linked Objects"),
         Do([] { OnPage<KVF_CheckBoxGlyph>()[0]->SetValue(true); }), Show("Name and Notes"),
         Do([&] { Keep("left " + prefixOf()); }), setPrefix("C"), [] { ClickButton("Undo Page"); }, Do([&] {
             afterUndo = Texts({OnPage<KVF_TextEditGlyph>()[0]}) + " stored " + prefixOf() +
                         (GetAutomaticallyImportLinkedChunks(Store.get()) ? " linked" : " not linked");
         }),
         Cancel});
    EXPECT_EQ(Joined(Notes), "left B cancel");
    // The undo goes back to A, from before the dialog opened, and not to the B stored on leaving
    // the page. It does so in the edit and in the store alike, while the other page's "linked"
    // stays.
    EXPECT_EQ(afterUndo, "[A] stored A linked");
    EXPECT_EQ(prefixOf(), "A");
    // The box had been stored when its page was left, so Cancel has to take back pages other than
    // the current one too.
    EXPECT_FALSE(GetAutomaticallyImportLinkedChunks(Store.get()));
}

// The number of groups the current case has and the imported one lacks, 1 or 2, with the wording
// the page uses for that number.
struct GroupPageCase {
    int NumGroups;
    const char *Text;
};

class ImportOptionsGroupPage : public ImportOptionsPages,
                               public ::testing::WithParamInterface<GroupPageCase> {};

TEST_P(ImportOptionsGroupPage, AsksForAValueOfEachGroupTheImportedCaseLacks) {
    RUN_IN_A_FRESH_PROCESS();
    const GroupPageCase &c = GetParam();
    Dravik_Case &current = *Dravik_GetCurrentCase();
    const Dravik_Chunk_Group *category = AddGroup(current, "Category", {"Based", "Transient"});
    // Null in the case with one group; the checks at the end of the test depend on that.
    const Dravik_Chunk_Group *basing =
        c.NumGroups > 1 ? AddGroup(current, "Basing", {"Home", "Away"}) : nullptr;
    // A value stored for a group the page does not show goes when the page is stored.
    KV_Map<KV_UID, KV_UID> stored;
    // Stores the second item, "Transient", so that the stored value can be told from the default,
    // which is the first item.
    stored.AddOrUpdate(category->GetInstanceId(), category->GetItems()[1].GetId());
    stored.AddOrUpdate(KV_UID::GenerateUnique(), KV_UID::GenerateUnique());
    SetInitialGroupSettings(stored, Store.get());
    std::string list;
    Run({Open("Group Settings"), Do([&] {
             list = PageList();
             Keep(Displays());
             Keep(Dropdowns());
         }),
         Screenshot(c.NumGroups > 1 ? "dravik-import-group-settings-page-two"
                                    : "dravik-import-group-settings-page"),
         OK});
    // Four labels with brackets: 16 + 16 + 16 + 8 = 56 characters. The group page comes before
    // "Import".
    EXPECT_EQ(list.substr(0, 56), "[Name and Notes][Linked Objects][Group Settings][Import]");
    ASSERT_EQ(Notes.size(), 3u);
    EXPECT_EQ(Notes[0], c.Text);
    // The rows follow the current case's order of groups; with no value stored a group shows its
    // first item.
    EXPECT_EQ(Notes[1], c.NumGroups > 1 ? "[Home][Transient]" : "[Transient]");
    const KV_Map<KV_UID, KV_UID> saved = GetInitialGroupSettings(Store.get());
    // For one group, the two stored entries shrink to one. For two, the unknown entry goes and
    // "Basing" comes in, which again makes two.
    EXPECT_EQ(saved.GetNumElements(), c.NumGroups);
    KV_UID item;
    EXPECT_TRUE(saved.GetValue(category->GetInstanceId(), item));
    EXPECT_EQ(item, category->GetItems()[1].GetId());
    // Nobody touched this dropdown, yet the first item it showed is stored on OK.
    if (basing) {
        EXPECT_TRUE(saved.GetValue(basing->GetInstanceId(), item));
        EXPECT_EQ(item, basing->GetItems()[0].GetId());
    }
}

INSTANTIATE_TEST_SUITE_P(
    OneOrTwoGroups, ImportOptionsGroupPage,
    ::testing::Values(GroupPageCase{1, "The following group appears in the current case but not in the\n"
                                       "case that you are importing from.  Select the value for this\n"
                                       "group that should be given to imported objects."},
                      GroupPageCase{2, "The following groups appear in the current case but not in the\n"
                                       "case that you are importing from.  Select the value for each\n"
                                       "group that should be given to imported objects."}),
    [](const ::testing::TestParamInfo<GroupPageCase> &param) {
        // Becomes part of the test's name, where gtest accepts only letters, digits and
        // underscores.
        return param.param.NumGroups > 1 ? std::string("TwoGroups") : std::string("OneGroup");
    });

// The number in the store before the dialog opens, the dropdown text it leads to, and the number
// in the store after OK.
struct LinkChoiceCase {
    int32_t Stored;
    const char *Shown;
    int32_t Saved;
};

class ImportOptionsTypePage : public ImportOptionsPages,
                              public ::testing::WithParamInterface<LinkChoiceCase> {};

// Fills the store with a filter and a link choice, opens the type's page and closes it with OK
// without changing anything. The filter must come back the same, and the link choice as the case
// says.
TEST_P(ImportOptionsTypePage, ShowsAndStoresItsFilterAndLinkChoices) {
    RUN_IN_A_FRESH_PROCESS();
    const LinkChoiceCase &c = GetParam();
    const KV_UID tracks = Dravik_GetFlightTrackChunkTypeId();
    // Takes the first link field, so it counts on flight tracks having at least one. The field's
    // index is the key of the stored choices.
    const int32_t field = Dravik_ChunkType::GetTypeFromId(tracks)->GetChunkLinkFields().Value().Index;
    MultipleInstanceChunkImportOptionsType options;
    options.FilteringOptions =
        Dravik_FilteringOptions(tracks, Dravik_FilteringOptions::FilterMethod_PassMatching);
    KV_Array<Dravik_FilteringOptions_KeyTestPair> pairs;
    // Makes an array of one pair: the key is the name and the pattern "T*".
    pairs.SetLength(1, Dravik_FilteringOptions_KeyTestPair{Dravik_GetSortingAndFilteringKey_Name(), "T*"});
    options.FilteringOptions.SetKeyTestPairs(pairs);
    options.ChunkLinkFieldOptions.AddOrUpdate(field, ChunkLinkFieldOptionsType{c.Stored});
    SetMultipleInstanceChunkImportOptions(options, tracks, Store.get());
    Run({Open("Flight Tracks"), Do([] {
             Keep(Captions());
             Keep(Dropdowns());
         }),
         OK});
    ASSERT_EQ(Notes.size(), 3u);
    EXPECT_NE(Notes[0].find("[Initialize each imported flight track's runway or pad by...]"),
              std::string::npos)
        << Notes[0];
    EXPECT_EQ(Notes[1], c.Shown);
    const MultipleInstanceChunkImportOptionsType saved =
        GetMultipleInstanceChunkImportOptions(tracks, Store.get());
    // The description is made from the filter read back after OK, so it shows that the method, the
    // key and the pattern have all survived.
    EXPECT_EQ(Str(saved.FilteringOptions.GetDescription(*Imported)), " where Flight Track Name matches T*");
    EXPECT_EQ(saved.ChunkLinkFieldOptions.GetNumElements(), 1);
    ChunkLinkFieldOptionsType choice;
    EXPECT_TRUE(saved.ChunkLinkFieldOptions.GetValue(field, choice));
    // For a stored 7 this is the search by name: the page writes back the choice it showed and not
    // the number it found.
    EXPECT_EQ(choice.InitialValue, c.Saved);
}

// Shared by two of the cases below, since an unknown number is shown just like the search by name.
constexpr const char *FindRunwayByName =
    "[attempting to find a runway or pad in the current case with a matching name]";

INSTANTIATE_TEST_SUITE_P(
    StoredChoices, ImportOptionsTypePage,
    ::testing::Values(LinkChoiceCase{ChunkLinkField_FindByName, FindRunwayByName, ChunkLinkField_FindByName},
                      LinkChoiceCase{ChunkLinkField_LeaveUndefined, "[leaving it undefined]",
                                     ChunkLinkField_LeaveUndefined},
                      // Only a hand-edited store holds another number: it is taken as a search by name.
                      LinkChoiceCase{7, FindRunwayByName, ChunkLinkField_FindByName}),
    [](const ::testing::TestParamInfo<LinkChoiceCase> &param) {
        // Keeps the names apart by the stored number, so no two cases may share one. A negative
        // number would not do either, as gtest allows no minus sign in a name.
        return "Stored" + std::to_string(param.param.Stored);
    });

TEST_F(ImportOptionsPages, ATypeWithoutLinkFieldsStoresNoLinkChoices) {
    RUN_IN_A_FRESH_PROCESS();
    const Dravik_ChunkType *type = UnlinkedImportType();
    ASSERT_NE(type, nullptr);
    MultipleInstanceChunkImportOptionsType options;
    options.FilteringOptions =
        Dravik_FilteringOptions(type->GetId(), Dravik_FilteringOptions::FilterMethod_PassAll);
    // An entry for a field the type does not have. The page shows no dropdown for it, and storing
    // the page has to drop it.
    options.ChunkLinkFieldOptions.AddOrUpdate(3, ChunkLinkFieldOptionsType{ChunkLinkField_LeaveUndefined});
    SetMultipleInstanceChunkImportOptions(options, type->GetId(), Store.get());
    // Kept in a local because Open holds on to the pointer for the whole run.
    const std::string label = Str(type->GetPluralName());
    // Moving to the summary leaves the type's page, so it is stored once before OK closes the
    // dialog.
    Run({Open(label.c_str()), Do([] { Keep(Dropdowns()); }), Show("Summary"), OK});
    // The empty text says that the page has no dropdown at all; one with an empty value would have
    // given "[]".
    EXPECT_EQ(Notes, (std::vector<std::string>{"", "ok"}));
    const MultipleInstanceChunkImportOptionsType saved =
        GetMultipleInstanceChunkImportOptions(type->GetId(), Store.get());
    EXPECT_EQ(saved.ChunkLinkFieldOptions.GetNumElements(), 0);
    // Only the link choices are dropped; the filter stored along with them is kept.
    EXPECT_TRUE(saved.FilteringOptions.IsPassAllFilter());
}

// Shows the summary before and after a change on another page within one run of the dialog, so a
// text made once at the start would fail the second check.
TEST_F(ImportOptionsPages, TheSummaryIsBuiltAnewEachTimeItIsShown) {
    RUN_IN_A_FRESH_PROCESS();
    auto summary = [] { Keep(Str(OnPage<KVF_StoredAttributeTextEditGlyph>()[0]->GetText())); };
    Run({Open("Summary"), Do(summary), Show("Linked Objects"),
         Do([] { OnPage<KVF_CheckBoxGlyph>()[0]->SetValue(true); }), Show("Summary"), Do(summary), Cancel});
    ASSERT_EQ(Notes.size(), 3u);
    EXPECT_EQ(Notes[0], DefaultSummary);
    // Looks for one line of the added paragraph only; the full wording is checked in the test that
    // leaves a page.
    EXPECT_NE(Notes[1].find("\"Automatically Import Linked Objects\" option\n"), std::string::npos)
        << Notes[1];
    EXPECT_EQ(Notes[2], "cancel");
}
