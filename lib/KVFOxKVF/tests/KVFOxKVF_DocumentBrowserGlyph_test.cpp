// The document browser: its contents built from the document's contents elements, sections
// shown pruned, links into other sections, the history with scroll positions, a history entry
// without a section, topics of interest, keys forwarded to the shown section and the pane's
// options in a registry folder. User actions are injected into a program on the headless
// display; the browser showing the report fixture is left in the build's demo folder as
// "document-browser.png".

#include "KVFOxKVFTestSupport.h"
#include "KVFOxKVF_DocumentBrowserGlyph.h"
#include "SondrelDemoShot.h"

#include "../../KVF/tests/KVFControlTestSupport.h"
#include "KVF_AdjustablePaneGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_ScrollBarGlyph.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <w32_sound.h>

namespace {

using namespace kvfoxkvf_test;
using Browser = KVFOxKVF_DocumentBrowserGlyph;

// Ids count from 1 behind the prefix, so Paragraphs("b", 60) yields b1 to b60, and tests can name
// a target such as b40 directly. The prefix also starts the text, which lets a search tell the
// chapters apart.
std::string Paragraphs(const std::string &prefix, int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "<kvfo_para id='" + prefix + std::to_string(i) + "'>" + prefix + " paragraph " +
                std::to_string(i) + "</kvfo_para>\n";
    return text;
}

// Two chapters of 60 paragraphs, the second with a section inside a section; the first chapter's
// 30th paragraph links to the 40th of the second.
KVFO_Document Chapters() {
    // Chapter One is 29 "a" paragraphs, the link and 30 "c" paragraphs, 60 in all. The front
    // matter lies outside both chapters. The plain block group around "deep" has no toc attribute,
    // so it tests that the contents skip such a level.
    return MarkupDocument(
        "<kvfo_para id='front'>Front matter</kvfo_para>\n"
        "<kvfo_blockgroup toc='true' tocname='One' id='one'>\n" +
            Paragraphs("a", 29) +
            "<kvfo_para id='link'>See <kvfo_flowgroup id='to-b40' link_target='#b40'>b 40</"
            "kvfo_flowgroup>.</kvfo_para>\n" +
            Paragraphs("c", 30) +
            "</kvfo_blockgroup>\n"
            "<kvfo_blockgroup toc='true' tocname='Two' id='two'>\n" +
            Paragraphs("b", 60) +
            "<kvfo_blockgroup><kvfo_blockgroup toc='true' tocname='Two deep' id='deep'>"
            "<kvfo_para id='deep-text'>Deep</kvfo_para></kvfo_blockgroup></kvfo_blockgroup>\n"
            "</kvfo_blockgroup>\n",
        "Chapters");
}

// Counts the steps up to the topmost entry, which has depth 0. A null element also gives 0.
int Depth(const KVF_ListGlyphElement *e) {
    int depth = 0;
    for (; e && e->GetParent(); e = e->GetParent())
        ++depth;
    return depth;
}

// Each entry depth first as "depth:number of children".
void DescribeEntries(const KVF_ListGlyphElement *e, std::string &out) {
    // Walks the siblings and goes down into each one's children before moving on. A null first
    // child ends the recursion, so a leaf adds only its own item.
    for (; e; e = e->GetNextSibling()) {
        int children = 0;
        for (const KVF_ListGlyphElement *c = e->GetFirstChild(); c; c = c->GetNextSibling())
            ++children;
        out += std::to_string(Depth(e)) + ":" + std::to_string(children) + " ";
        DescribeEntries(e->GetFirstChild(), out);
    }
}

// The text of the document the display shows.
std::string Shown(const Browser *b) {
    // Takes the text from the display's input document, not from what is in view, so a missing
    // paragraph means its section was pruned away, not merely scrolled off.
    return Str(
        b->GetDisplayGlyph()->GetInputDocument().GetFormattingObjectsTree().GetRootNode()->GetStringValue());
}

std::string SectionOf(const Browser *b) {
    // Tells three states apart: "none" when no section node was displayed, "root" for a node
    // without an id, and otherwise the node's id.
    const KVXML_Node *node = b->GetLastSectionNodeDisplayed();
    if (!node)
        return "none";
    const KV_String id = node->GetAttributeValue("id", KV_String());
    return id.IsEmpty() ? "root" : Str(id);
}

struct BrowserFixture : ::testing::Test {
    // Members are constructed before this body runs, so the folder exists when printing is pointed
    // at it. It is removed again when the test ends.
    BrowserFixture() { StartPrinting(Output.Path()); }
    ScratchFolder Output;
};

TEST_F(BrowserFixture, TheContentsHangEveryContentsElementUnderTheNearestEnclosingOne) {
    Browser browser(Chapters(), "");
    KVF_ListGlyph *list = browser.GetContentsList();
    std::string entries;
    DescribeEntries(list->GetFocusElement(), entries);
    // The document has two children, One has none, Two has one, and "Two deep" is at depth 2, not
    // 3, because the plain block group between them gets no entry.
    EXPECT_EQ(entries, "0:2 1:0 1:1 2:0 ");
    EXPECT_EQ(SectionOf(&browser), "root");
    // An id two levels down shows its section alone.
    browser.ShowId("deep-text", true);
    EXPECT_EQ(SectionOf(&browser), "deep");
    // Chapter Two encloses the deep section, yet its own paragraphs must be gone: the nearest
    // contents element is shown, not the outer one.
    EXPECT_EQ(Shown(&browser).find("b paragraph 1"), std::string::npos);
    EXPECT_NE(Shown(&browser).find("Deep"), std::string::npos);
    // The contents selection follows the jump down to the nested entry.
    EXPECT_EQ(Depth(list->GetFocusElement()), 2);
    // The first chapter's mock id.
    browser.ShowId(Browser::GetMockId_FirstChapter(), true);
    EXPECT_EQ(SectionOf(&browser), "one");
}

TEST_F(BrowserFixture, WithoutContentsElementsTheListHasTheDocumentAloneAndTheMockIdBeeps) {
    Browser browser(MarkupDocument(Paragraphs("p", 3), ""), "");
    const KVF_ListGlyphElement *root = browser.GetContentsList()->GetFocusElement();
    EXPECT_EQ(root->GetFirstChild(), nullptr);
    EXPECT_EQ(root->GetNextSibling(), nullptr);
    const DWORD beeps = W32SI_CountMessageBeepRequests();
    browser.ShowId(Browser::GetMockId_FirstChapter(), true);
    // The mock id has no chapter to stand for, so the request beeps exactly once, and as the next
    // check shows, it leaves no step in the history.
    EXPECT_EQ(W32SI_CountMessageBeepRequests(), beeps + 1);
    EXPECT_FALSE(browser.CanBrowseBack());
}

TEST_F(BrowserFixture, AHistoryEntryWithoutASectionShowsTheWholeDocumentAndKeepsTheContentsSelection) {
    // Counted before the browser is constructed, since the beep for the unknown start id comes
    // from the constructor.
    const DWORD beeps = W32SI_CountMessageBeepRequests();
    Browser browser(Chapters(), "no-such-id");
    EXPECT_EQ(W32SI_CountMessageBeepRequests(), beeps + 1);
    EXPECT_EQ(SectionOf(&browser), "none");
    browser.ShowId("b3", true);
    EXPECT_EQ(SectionOf(&browser), "two");
    // Kept to compare after going back: the entry without a section has nothing to select in the
    // contents, so chapter Two's entry must stay selected.
    KVF_ListGlyphElement *selected = browser.GetContentsList()->GetFocusElement();
    browser.BrowseBack();
    EXPECT_EQ(SectionOf(&browser), "none");
    EXPECT_NE(Shown(&browser).find("a paragraph 1"), std::string::npos);
    EXPECT_NE(Shown(&browser).find("b paragraph 1"), std::string::npos);
    EXPECT_EQ(browser.GetContentsList()->GetFocusElement(), selected);
    browser.BrowseForward();
    EXPECT_EQ(SectionOf(&browser), "two");
}

// Going back restores the scroll position when the display has its old size, and the top when
// it has another (the text would lie differently).
TEST_F(BrowserFixture, BackRestoresTheScrollPositionOnlyAtTheSameSize) {
    KVF_Glyph root;
    auto *browser = new Browser(Chapters(), "");
    root.AddChild(browser);
    // Only the width varies. Laying out again at another width is what makes a remembered scroll
    // position invalid.
    auto place = [&](int32_t width) {
        browser->UpdateDesiredSize();
        root.LayoutChild(browser, KVF_Rectangle(0, 0, width, 400));
    };
    place(900);
    KVFOxKVF_DocumentDisplayGlyph *display = browser->GetDisplayGlyph();
    BitmapCanvas canvas(900, 400);
    // Each step draws before the slider is read or the next jump is made, so the positions
    // compared are those of a drawn display.
    auto draw = [&] { display->DrawSelf(canvas.Canvas); };
    browser->ShowId("b40", true);
    draw();
    const int32_t at40 = display->GetVerticalScrollBar()->GetSliderPosition();
    // Without a position above 0, the restored position could not be told from the top, and the
    // two halves of the test would check the same thing.
    ASSERT_GT(at40, 0);
    browser->ShowId("a3", true);
    draw();
    browser->BrowseBack();
    draw();
    EXPECT_EQ(SectionOf(browser), "two");
    EXPECT_EQ(display->GetVerticalScrollBar()->GetSliderPosition(), at40);
    // Returns to chapter One at width 900, so that the next step back reaches the entry for b40
    // after the change to 700 and must start at the top.
    browser->BrowseForward();
    draw();
    place(700);
    browser->BrowseBack();
    draw();
    EXPECT_EQ(SectionOf(browser), "two");
    EXPECT_EQ(display->GetVerticalScrollBar()->GetSliderPosition(), 0);
}

TEST_F(BrowserFixture, ThePaneComesBackFromTheRegistryFolder) {
    Browser browser(Chapters(), "");
    // Stored splits are held between 0.05 and 0.95: 0.01 becomes 0.05, 0.99 becomes 0.95 and 0.4
    // passes unchanged. Visibility 1 gives the second pane only, while 2 falls back to both. The
    // first row stores nothing and expects the defaults, 0.3 and both panes.
    struct Case {
        bool Stored;
        double Split;
        int32_t Visibility;
        double ExpectedSplit;
        KVF_AdjustablePaneGlyph::PaneVisibilityType ExpectedVisibility;
    } cases[] = {
        {false, 0, 0, 0.3, KVF_AdjustablePaneGlyph::PaneVisibility_Both},
        {true, 0.01, 1, 0.05, KVF_AdjustablePaneGlyph::PaneVisibility_SecondOnly},
        {true, 0.99, 2, 0.95, KVF_AdjustablePaneGlyph::PaneVisibility_Both},
        {true, 0.4, 1, 0.4, KVF_AdjustablePaneGlyph::PaneVisibility_SecondOnly},
    };
    for (const Case &c : cases) {
        KV_RegistryFolder folder;
        if (c.Stored) {
            KV_SetDouble(&folder, "DocPaneSplitterPosition", c.Split);
            KV_SetInt32(&folder, "PaneVisibility", c.Visibility);
        }
        browser.LoadPersistentOptions(&folder);
        EXPECT_DOUBLE_EQ(browser.GetPane()->GetPaneSplitterPosition(), c.ExpectedSplit) << c.Split;
        EXPECT_EQ(browser.GetPane()->GetPaneVisibility(), c.ExpectedVisibility) << c.Split;
        // Saving into an empty folder shows that the corrected values are written, not the ones
        // loaded. The default of -1 would expose a value that was not saved.
        KV_RegistryFolder saved;
        browser.SavePersistentOptions(&saved);
        EXPECT_DOUBLE_EQ(KV_GetDouble(&saved, "DocPaneSplitterPosition", -1), c.ExpectedSplit);
        EXPECT_EQ(KV_GetInt32(&saved, "PaneVisibility", -1), c.ExpectedVisibility);
    }
    // Relies on the last row having left only the second pane visible, so one toggle must bring
    // both back. A new last row may change this result.
    browser.ToggleTOCVisibility();
    EXPECT_EQ(browser.GetPane()->GetPaneVisibility(), KVF_AdjustablePaneGlyph::PaneVisibility_Both);
}

TEST_F(BrowserFixture, TheFirstTopicOfInterestSwitchesToTheTopicsAndShowsIt) {
    Browser browser(Chapters(), "");
    browser.AddTopicOfInterest("front"); // not a contents element: ignored
    EXPECT_EQ(browser.GetTopicsList(), nullptr);
    browser.AddTopicOfInterest("two");
    ASSERT_NE(browser.GetTopicsList(), nullptr);
    // The first accepted topic changes the section shown, but it adds no step to go back to.
    EXPECT_EQ(SectionOf(&browser), "two");
    EXPECT_FALSE(browser.CanBrowseBack());
    browser.AddTopicOfInterest("deep");
    // A later topic only joins the list; the section on display stays.
    EXPECT_EQ(SectionOf(&browser), "two");
    EXPECT_NE(browser.GetTopicsList()->GetFocusElement(), nullptr);
    // A next sibling shows that the second topic was added beside the focused one, not below it,
    // although "deep" lies inside "two" in the contents.
    EXPECT_NE(browser.GetTopicsList()->GetFocusElement()->GetNextSibling(), nullptr);
}

// ---- in a program ----

struct BrowserProgram {
    // Null until the program creates the browser, so the steps must read it when they run, not
    // when their list is built.
    Browser *browser = nullptr;
    std::vector<std::string> notes;
    // Wraps a reading as a step. Such a step injects no input, so it has to call KeepGoing itself;
    // steps that type, click or let time pass do not. Whatever the function refers to must outlive
    // the run.
    std::function<void()> Note(std::function<std::string()> what) {
        return [this, what] {
            notes.push_back(what());
            KeepGoing();
        };
    }
    int32_t Slider() const { return browser->GetDisplayGlyph()->GetVerticalScrollBar()->GetSliderPosition(); }
    // The place is looked up when the step runs, so it fits the section and scroll position of
    // that moment. The id must belong to the section then shown. The centre of its rectangle goes
    // from page to client to screen coordinates.
    std::function<void()> ClickOn(const char *id) {
        return [this, id] {
            KVFO_ContentAreaSearchResults found;
            browser->GetDisplayGlyph()->SearchForContentAreaById(id, found);
            const KVFO_Rect &r = found.BoundingRectangle;
            const KVF_Point p = browser->GetDisplayGlyph()->PageToClient(
                KV_Point<double>(r.x + r.width / 2, r.y + r.height / 2));
            const POINT s = ClientToScreenPoint(p.x, p.y);
            W32SI_Click(s.x, s.y, VK_LBUTTON);
        };
    }
};

// The modifier is released again so that it does not affect later steps. For Shift+Ctrl the caller
// holds Shift around this call.
void TypeWith(UINT modifier, UINT vk) {
    W32SI_PressKey(modifier, TRUE);
    W32SI_TypeKey(vk);
    W32SI_PressKey(modifier, FALSE);
}

TEST(KVFOxKVF_DocumentBrowserGlyph, ContentsLinksAndHistoryWithTheMouseAndKeys) {
    RUN_IN_A_FRESH_PROCESS();
    BrowserProgram p;
    int32_t scrolled = 0;
    DWORD beeps = 0;
    RunProgramHere(
        [&p] { return p.browser = new Browser(Chapters(), ""); },
        {
            // The contents list has the focus: Down chooses chapter One after the delay.
            [] { W32SI_TypeKey(VK_DOWN); },
            [] { LetTimePass(1000); },
            p.Note([&] { return SectionOf(p.browser); }),
            // Ctrl+Page Down with the focus in the list, which leaves the key alone, scrolls the
            // section to its end.
            [] { TypeWith(VK_CONTROL, VK_NEXT); },
            p.Note([&] {
                // Remembered as the position that Backspace must restore after the link has been
                // followed.
                scrolled = p.Slider();
                return scrolled > 0 ? "scrolled" : "not scrolled";
            }),
            // The link into chapter Two shows it pruned, its paragraph at the top.
            p.ClickOn("to-b40"),
            p.Note([&] {
                return SectionOf(p.browser) + (Shown(p.browser).find("a paragraph") == std::string::npos
                                                   ? " alone"
                                                   : " with others");
            }),
            p.Note([&] { return std::to_string(p.Slider() > 0); }),
            // Backspace goes back to chapter One where it was scrolled to.
            [] { W32SI_TypeKey(VK_BACK); },
            p.Note([&] {
                return SectionOf(p.browser) +
                       (p.Slider() == scrolled ? " restored" : " at " + std::to_string(p.Slider()));
            }),
            [] {
                // The history is now root, one, two, with chapter One current. Shift+Ctrl+B goes
                // forward to two; the three Ctrl+B that follow go to one, then to root, and the
                // third finds nothing left.
                W32SI_PressKey(VK_SHIFT, TRUE);
                TypeWith(VK_CONTROL, 'B');
                W32SI_PressKey(VK_SHIFT, FALSE);
            },
            p.Note([&] { return SectionOf(p.browser); }),
            [] { TypeWith(VK_CONTROL, 'B'); },
            [] { TypeWith(VK_CONTROL, 'B'); },
            [] { TypeWith(VK_CONTROL, 'B'); },
            // With nothing left to go back to, Backspace is swallowed without a beep.
            [&] {
                // Counted after the last Ctrl+B, so only a beep from Backspace itself would show.
                beeps = W32SI_CountMessageBeepRequests();
                W32SI_TypeKey(VK_BACK);
            },
            p.Note([&] {
                return SectionOf(p.browser) +
                       (W32SI_CountMessageBeepRequests() == beeps ? " quiet" : " beeped") +
                       (p.browser->CanBrowseBack() ? " more" : " start");
            }),
            [] { TypeWith(VK_CONTROL, 'T'); },
            p.Note([&] { return std::to_string(p.browser->GetPane()->GetPaneVisibility()); }),
            [] { TypeWith(VK_CONTROL, 'T'); },
            [&] {
                W32SI_SaveScreenPng(sondrel_test::DemoShot("document-browser-chapters.png").c_str(), nullptr);
                KeepGoing();
            },
        });
    // One entry for each Note, in step order. The first "1" means that the linked paragraph was
    // scrolled to; the last is the pane visibility after Ctrl+T, with only the second pane
    // showing. The second Ctrl+T restores the contents for the picture.
    const std::vector<std::string> expected = {
        "one", "scrolled", "two alone", "1", "one restored", "two", "root quiet start", "1",
    };
    EXPECT_EQ(p.notes, expected);
}

TEST(KVFOxKVF_DocumentBrowserGlyph, TheReportFixtureOnScreen) {
    RUN_IN_A_FRESH_PROCESS();
    Browser *browser = nullptr;
    std::string section;
    RunProgramHere([&] { return browser = new Browser(ReportFixtureDocument(), "app-a1"); },
                   {
                       [&] {
                           // Opens every entry so that the picture shows the whole contents tree.
                           // The section is copied into a string here, so the check after the run
                           // does not need the browser.
                           browser->GetContentsList()->OpenAll();
                           section = SectionOf(browser);
                           KeepGoing();
                       },
                       [] { LetTimePass(10); },
                       [&] {
                           W32SI_SaveScreenPng(sondrel_test::DemoShot("document-browser.png").c_str(),
                                               nullptr);
                           KeepGoing();
                       },
                   });
    EXPECT_EQ(section, "app-a1");
}

} // namespace
