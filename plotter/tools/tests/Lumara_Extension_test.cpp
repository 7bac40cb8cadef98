// The plotter's extensions: the "Extensions" page of the application options dialog in the running
// program, listing the installed extensions with their information and properties buttons, the
// stages handed to every extension in the order of construction, and the page with no extension.

#include "ToolsProgramTestSupport.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "Lumara_Extension.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
using namespace tools_test;

// Two extensions of the test program, in the order of their construction: one with information
// text and properties, one with neither. Each records the stages it receives.
class TestExtension : public LumaraExtension {
public:
    TestExtension(const char *name, bool rich) : Name(name), Rich(rich) {}
    KV_String GetName() const override { return KV_String(Name.c_str()); }
    void Initialize(KV_InitializationService::StageType stage) override {
        // The name and the stage number are joined without a separator, so stage 3 reaches the
        // list as "Alpha3" or "Beta3". The first test builds the same text to look a stage up.
        Stages().push_back(Name + std::to_string(int(stage)));
    }
    bool InformationAvailable() const override { return Rich; }
    KV_String GetInformation() const override { return "Made for the tests."; }
    bool HasEditableProperties() const override { return Rich; }
    void DisplayEditPropertiesDialogBox() override { Stages().push_back(Name + " properties"); }
    // One list serves both extensions, which is what lets a test compare the order of their
    // entries. Being local to the function, it is constructed on the first call, so it exists
    // however early an extension records something.
    static std::vector<std::string> &Stages() {
        static std::vector<std::string> stages;
        return stages;
    }

private:
    std::string Name;
    bool Rich;
};
// Objects in one file are constructed in the order of their definitions. The expected table rows
// and the order of the stages both rest on Alpha standing before Beta.
TestExtension Alpha("Alpha", true);
TestExtension Beta("Beta", false);

// The step itself only queues the display call through RunLater. A cancelled dialog ends in a
// note, so the exception does not leave the queued function.
std::function<void()> OpenApplicationOptions() {
    return [] {
        RunLater([] {
            try {
                KVF_PLUGIN_ApplicationOptionsDialogBox_Display();
            } catch (const KV_CancelCurrentOperationException &) {
                Note("cancelled");
            }
        });
    };
}

// The table's cells row by row: a label's text, a button's text, or "-" for an empty cell.
std::vector<std::string> TableCells(KVF_TableLayoutGlyph *table) {
    // A null table gives an empty list, which fails the caller's comparison instead of crashing
    // here. Only the first three columns are read.
    std::vector<std::string> cells;
    for (int32_t row = 0; table && row < table->GetNumRows(); ++row)
        for (int32_t column = 0; column < 3; ++column) {
            // A dynamic_cast of a null pointer gives null, so an empty cell falls through both
            // casts to "-", as does a glyph of any other type.
            KVF_Glyph *c = table->GetClient(row, column);
            if (auto *label = dynamic_cast<KVF_StoredLabelGlyph *>(c))
                cells.push_back(Str(label->GetLabelText()));
            else if (auto *button = dynamic_cast<KVF_StandardTextButtonGlyph *>(c))
                cells.push_back(Str(button->GetText()));
            else
                cells.push_back("-");
        }
    return cells;
}

TEST(ExtensionsPage, ListsTheExtensionsWithTheirButtonsAndHandsThemEveryStage) {
    RUN_IN_A_FRESH_PROCESS();
    // The steps fill these by reference while the program runs, and they are checked once
    // RunPlotProgram has returned.
    std::vector<std::string> cells;
    std::string infoTitle, infoText;
    RunPlotProgram({
        OpenApplicationOptions(),
        MapTest::GoToPage("Extensions"),
        Step([&] {
            cells = TableCells(MapTest::Find<KVF_TableLayoutGlyph>());
            Screenshot("extensions-page.png", FrontDialog()->GetContainingWindow()->GetWindowHandle());
            // Button 0 is Alpha's information button and button 1, clicked two steps later, its
            // properties button. Beta has neither, so it does not shift the count.
            MapTest::Click(MapTest::Find<KVF_CallbackTextButtonGlyph>(0));
        }),
        Step([&] {
            infoTitle = MapTest::Title();
            // With any other dialog in front, infoText stays empty and the search for the
            // information text fails.
            if (auto *r = dynamic_cast<KVF_SimpleTextReportDialogBox *>(FrontDialog()))
                infoText = Str(r->GetTextEdit()->GetText());
            W32SI_TypeKey(VK_ESCAPE);
        }),
        Step([&] { MapTest::Click(MapTest::Find<KVF_CallbackTextButtonGlyph>(1)); }),
        MapTest::Key(VK_ESCAPE),
    });
    EXPECT_EQ(cells, (std::vector<std::string>{"Alpha", "&Information", "&Properties", "Beta", "-", "-"}));
    EXPECT_EQ(infoTitle, "Information about the Alpha extension to Lumara");
    EXPECT_NE(infoText.find("Made for the tests."), std::string::npos) << infoText;
    const std::vector<std::string> &stages = TestExtension::Stages();
    EXPECT_NE(std::find(stages.begin(), stages.end(), "Alpha properties"), stages.end());
    // Every stage reaches Alpha before Beta, start-up and shut-down alike.
    for (int stage : {3, 4, 5, 6, 7, 8, 10, 12}) {
        // Whole entries are compared, so stage 10 looks for "Alpha10" and "Beta10". The first
        // entry of each counts, and both must exist before their positions are compared.
        const auto a = std::find(stages.begin(), stages.end(), "Alpha" + std::to_string(stage));
        const auto b = std::find(stages.begin(), stages.end(), "Beta" + std::to_string(stage));
        EXPECT_TRUE(a != stages.end() && b != stages.end() && a < b)
            << stage << testing::PrintToString(stages);
    }
}

// The label can only be asked of a page, so one is created for each registered type until the
// label matches. Pages that do not match are deleted; the caller owns the one returned, or gets
// null.
KVF_PLUGIN_OptionsHierarchyDialogBoxPage *NewPage(const std::string &label) {
    for (auto it = KVF_PLUGIN_ApplicationOptionsDialogBoxGetRegisteredPageTypes(); it.IsValid();
         it.Increment()) {
        KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page = it.Value()->CreateEditPage();
        if (page && Str(page->GetPageLabel()) == label)
            return page;
        delete page;
    }
    return nullptr;
}

TEST(ExtensionsPage, WithNoExtensionTheCaptionStandsOverAnEmptyTable) {
    // The list of stages outlives a single test, so the check at the end compares with this count
    // and not with zero.
    const size_t stagesBefore = TestExtension::Stages().size();
    KV_List<LumaraExtension *> &list = GetRegisteredExtensionList();
    std::vector<LumaraExtension *> kept;
    while (list.GetHead()) {
        // Only the pointers are kept, since the extensions are static objects. Taking them from
        // the head and later adding them to the tail restores the original order.
        kept.push_back(list.GetHead()->Value);
        list.RemoveHead();
    }
    Lumara_Extension_InitializationServiceCallback(KV_InitializationService::Stage_InitializeComplete);
    std::unique_ptr<KVF_PLUGIN_OptionsHierarchyDialogBoxPage> page(NewPage("Extensions"));
    ASSERT_NE(page, nullptr);
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    page->AddClientControls(column);
    auto *caption = dynamic_cast<KVF_StoredTextClientLabelGlyph *>(column->GetFirstChild());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(Str(caption->GetLabelText()), "Installed Client-Specific Extensions:");
    std::vector<KVF_TableLayoutGlyph *> tables;
    FindAll(column, tables);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->GetNumRows(), 0);
    // The caption and the table were found through the column, so they are checked before it is
    // deleted.
    delete column;
    for (LumaraExtension *e : kept)
        list.AddToTail(e);
    EXPECT_EQ(TestExtension::Stages().size(), stagesBefore) << "no extension was left to receive the stage";
}

} // namespace
