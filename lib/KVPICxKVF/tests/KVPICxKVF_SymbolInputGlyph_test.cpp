// The symbol editors driven as a user drives them: a shape, size, colour and opacity chosen in the
// dialog come back as the input's value with one notification, opacity and colours mirrored from
// page to page, Cancel changing nothing; hidden colour controls leave the colours alone; the
// hotspot's two forms; the library size list nearest to the size asked for; values this program
// does not know shown once with the upgrade note and kept on OK; the preview's backgrounds and its
// disabled look; Ctrl+C / Ctrl+V between two inputs; and the grid column's cells.

#include "KVPICxKVFEditorTestSupport.h"
#include "KVPICxKVF_BrushQueryDialogBox.h"
#include "KVPICxKVF_StyleEditorSupport.h"
#include "KVPICxKVF_SymbolInputGlyph.h"
#include "KVPICxKVF_SymbolQueryDialogBox.h"

#include "KVF_ColorInputGlyph.h"
#include "KVF_DropdownSelectableClientContainerGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_ImageSelectionGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_SpinButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVPIC_GeometricSymbol.h"
#include "KVPIC_SymbolStorage.h"
#include "KV_ApplicationConfigurationRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Manager = KVPICxKVF_SymbolQueryDialogBox_ControlManager;
using Inputs = TwoInputs<KVPICxKVF_SymbolInputGlyph>;

// The clipboard test looks for this whole string in the copied text. It and the brush's below
// differ in the last digit alone, so a search for a part of it could not tell the two kinds apart.
const char *const SymbolUID = "0018-2c80-0000-e33e-0366-c6d8-e084-4168";
const char *const BrushUID = "0018-2c80-0000-e33e-0366-c6d8-e084-4167";

// Takes the program's name from the running application's metrics, so the expected texts follow
// whatever name the test program has. The leading " - " lets a test append the result straight to
// an entry's own text.
std::string Upgrade() {
    return " - Upgrade to latest version of " + Str(KV_GetApplicationMetrics()->GetAppName());
}

// Copies the texts in list order, so a position in the result is the entry's index in the
// dropdown: shapes[27] is the 28th entry.
std::vector<std::string> Entries(KVF_ParameterizedStringListDropdownGlyph<KV_String> *list) {
    std::vector<std::string> out;
    for (auto i = list->GetElementIterator(); i.IsValid(); i.Increment())
        out.push_back(Str(i.Value()));
    return out;
}

// Every label text in the tree.
void CollectLabels(KVF_Glyph *g, std::set<std::string> &out) {
    // The text goes into a set, so a label used on several pages counts once. A later count() of 0
    // or 1 tells absent from present, not how many rows there are.
    if (auto *label = dynamic_cast<KVF_StoredLabelGlyph *>(g))
        out.insert(Str(label->GetLabelText()));
    // The walk follows the glyph tree and does not ask whether a glyph is visible, so labels on a
    // page that is not showing are collected as well.
    for (KVF_Glyph *c = g->GetFirstChild(); c; c = g->GetNextChild(c))
        CollectLabels(c, out);
}

// Lower-case digits, red first, without alpha: KVR_Color(10, 20, 30) gives "0a141e". Six digits
// and the terminator take 7 of the 8 bytes.
std::string Hex(const KVR_Color &c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c.GetRed(), c.GetGreen(), c.GetBlue());
    return text;
}

// The colours drawn inside a glyph of the main window, 0xRRGGBB, from one read-back.
std::set<uint32_t> ColoursIn(KVF_Glyph *g) {
    // The pixels read back start at the window's outer corner, frame included, while glyph
    // positions are client coordinates. The client origin minus the window's corner bridges the
    // two: with the window at x = 100 and its client area at x = 108, client column 0 is column 8
    // of the pixels.
    HWND hwnd = MainWindowHandle();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    W32SI_GetWindowPixels(hwnd, &pixels, &w, &h);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    RECT window{};
    GetWindowRect(hwnd, &window);
    // GetBorderRect is in the glyph's own coordinates and has to be converted first, because the
    // loops below add client positions to the frame offset.
    const KVF_Rectangle r = g->GlyphToClient(g->GetBorderRect());
    std::set<uint32_t> out;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            out.insert(
                pixels[size_t(origin.y - window.top + y) * size_t(w) + size_t(origin.x - window.left + x)]);
    return out;
}

// A pixel of the screen, whichever window shows it.
uint32_t ScreenPixel(int x, int y) {
    // A dialog is a window of its own, so its pixels are not in the main window's read-back that
    // ColoursIn uses. Here x and y are screen coordinates, as GlyphToScreen gives them, and the
    // pixels are stored row by row.
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    W32SI_GetScreenPixels(&pixels, &w, &h);
    return pixels[size_t(y) * size_t(w) + size_t(x)];
}

// Packs red highest, to match the values that ColoursIn returns: KVR_Color(10, 20, 30) becomes
// 0x0A141E. A Win32 COLORREF has red lowest, so the two cannot be compared directly.
uint32_t Rgb(const KVR_Color &c) {
    return (uint32_t(c.GetRed()) << 16) | (uint32_t(c.GetGreen()) << 8) | c.GetBlue();
}

// Everything but the id is fixed, so tests that tell two symbols apart by their shape id need to
// look at nothing else.
KVPIC_Symbol Geometric(int32_t id) {
    return KVPIC_Symbol(id, 6, KVR_Black, KVR_White, 1, 1);
}

} // namespace

// The whole round through the input: a shape, a size, the symbol colour and 50 % on the geometric
// page; the library page then shows the same colour and opacity; OK brings back a library symbol
// at alpha 127 with one notification; Cancel changes nothing and tells nobody.
TEST(KVPICxKVF_SymbolInputGlyph, TheDialogEditsTheInputsSymbolAndMirrorsColourAndOpacity) {
    RUN_IN_A_FRESH_PROCESS();
    // These are static so that the steps below can write them without capturing them. The checks
    // come after RunProgramHere has returned, when the dialog no longer exists.
    static std::string afterOK, afterCancel, mirrored, tooltip, firstShape;
    static std::vector<std::string> notified;
    // Puts the fields into one string, so that a mismatch shows them together. The geometric shape
    // and size are included whatever the category is, which shows whether they survive a switch to
    // a library symbol.
    const auto describe = [](const KVPIC_Symbol &s) {
        return std::to_string(s.GetSymbolCategoryId()) + " shape" + std::to_string(s.GetGeometricSymbolId()) +
               " size" + std::to_string(s.GetGeometricSymbolSize()) + " " + Str(s.GetLibrarySymbolId()) +
               " alpha" + std::to_string(s.GetAlpha()) + " colour" + Hex(s.GetRecolorNewColor1());
    };
    // Shape id 0 is the first entry of the list, which is what the count of Down keys below starts
    // from.
    Inputs::Get().FirstValue = Geometric(0);
    // Looks the dialog up again in each step instead of keeping a pointer: the dialog appears only
    // after the click on the popup button, and a second one is opened after OK has closed the
    // first.
    const auto manager = [] { return FindInFocusWindow<Manager>(); };
    // The steps run in order, and each ends by handing control back to the program, through an
    // input helper or through KeepGoing. What an action causes is therefore read in a following
    // step, not in the one that caused it.
    RunProgramHere(
        [] { return Inputs::Get().Make(); },
        {
            [] {
                tooltip = Str(Inputs::Get().first->Cust_GetButtonTooltipMessage());
                ClickOn(Inputs::Get().first->GetPopupButton());
            },
            // Entries 17 and on have ids out of index order: the 18th is "Cross", id 17.
            [manager] {
                // Read before the keys are typed, while the shape is still the one the input was
                // given. The eighteen Downs then go from index 0 to index 18, which holds id 17;
                // index 17 is "Peak". The result "shape17" thus shows that the entry's id is
                // stored and not its index.
                firstShape = Str(manager()->GetShapeDropdown()->GetValue());
                FocusAndType(
                    manager()->GetShapeDropdown(),
                    std::initializer_list<UINT>({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN,
                                                 VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN,
                                                 VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}));
            },
            [manager] { ReplaceText(manager()->GetSizeInput()->GetIntegerInput(), "9"); },
            [manager] { FocusAndType(manager()->GetColorInput(Manager::Page_Geometric, 0), {VK_DOWN}); },
            [manager] { ReplaceText(manager()->GetOpacityInput(Manager::Page_Geometric), "50"); },
            [manager] { FocusAndType(manager()->GetCategoryContainer()->GetDropdown(), {VK_DOWN}); },
            [manager] {
                // The colour and opacity were entered on the geometric page alone. Reading the
                // other two pages before anything is typed there shows that the values came over
                // by mirroring.
                Manager *m = manager();
                mirrored = Hex(m->GetColorInput(Manager::Page_Library, 0)->GetValue()) + " " +
                           Hex(m->GetColorInput(Manager::Page_ImageFile, 0)->GetValue()) + " " +
                           std::to_string(m->GetOpacityInput(Manager::Page_Library)->GetValue()) + " " +
                           std::to_string(m->GetOpacityInput(Manager::Page_ImageFile)->GetValue());
                // The library symbol after "Marker", the one a geometric symbol names.
                FocusAndType(m->GetLibrarySymbols(), {VK_DOWN});
            },
            [] { TypeKeyAndGoOn(VK_RETURN); },
            [describe] {
                afterOK = describe(Inputs::Get().first->GetValue());
                // Take() also empties the record, so the entry taken after the Cancel round holds
                // just what that round caused.
                notified.push_back(Inputs::Get().Take());
                ClickOn(Inputs::Get().first->GetPopupButton());
            },
            [manager] { ReplaceText(manager()->GetOpacityInput(Manager::Page_Library), "10"); },
            [] { TypeKeyAndGoOn(VK_ESCAPE); },
            [describe] {
                // The dialog was left with 10 typed as its opacity. Had Escape stored it, the
                // alpha here would no longer be 127.
                afterCancel = describe(Inputs::Get().first->GetValue());
                notified.push_back(Inputs::Get().Take());
                KeepGoing();
            },
        });
    // The expected name is looked up in the library's own list, so the test depends on "Marker"
    // having a successor and not on what that successor is called.
    KV_Array<KVPIC_LibrarySymbolMetadataType> library;
    KVPIC_GetMetadataForAllLibrarySymbols(library);
    EXPECT_EQ(tooltip, "Press to select symbol");
    EXPECT_EQ(firstShape, "Hollow Square");
    EXPECT_EQ(mirrored, "ffffff ffffff 50 50");
    int32_t marker = 0;
    while (marker < library.GetLength() && library[marker].Name != "Marker")
        ++marker;
    // One check covers two cases. If "Marker" is missing the loop ends with marker equal to the
    // length, and if it is the last entry marker + 1 equals the length; both stop the test before
    // library[marker + 1] is read.
    ASSERT_LT(marker + 1, library.GetLength());
    // 50 % of 255 is 127.5, stored as 127. Shape 17 and size 9 are still there although the
    // category is now 1, so choosing a library symbol does not discard the geometric settings.
    EXPECT_EQ(afterOK, "1 shape17 size9 " + Str(library[marker + 1].Name) + " alpha127 colourffffff");
    EXPECT_EQ(afterCancel, afterOK);
    // Shape, size, colour, opacity and category were all changed, yet OK sends a single "change".
    EXPECT_EQ(notified, (std::vector<std::string>{"change", ""}));
}

// With the colour controls hidden there are no colour rows and OK keeps the symbol's colours and
// recolouring as they were.
TEST(KVPICxKVF_SymbolInputGlyph, HiddenColourControlsLeaveTheColoursAlone) {
    RUN_IN_A_FRESH_PROCESS();
    static std::set<std::string> labels;
    static KVPIC_Symbol after;
    // The two colours differ in every channel, so a swap or a reset to black and white would show
    // in the checks below.
    KVPIC_Symbol start(5, 8, KVR_Color(10, 20, 30), KVR_Color(40, 50, 60), 2, 1);
    start.SetShouldRecolor(true);
    Inputs::Get().FirstValue = start;
    RunProgramHere(
        [] {
            KVF_Glyph *g = Inputs::Get().Make();
            // Set before the popup button is clicked, so the dialog is opened with the controls
            // already hidden.
            Inputs::Get().first->SetHideColorControls(true);
            return g;
        },
        {
            [] { ClickOn(Inputs::Get().first->GetPopupButton()); },
            [] {
                CollectLabels(FindInFocusWindow<Manager>(), labels);
                // Changing the opacity gives OK something to store. Without it, unchanged colours
                // could also mean that the dialog had returned nothing.
                ReplaceText(FindInFocusWindow<Manager>()->GetOpacityInput(Manager::Page_Geometric), "20");
            },
            [] { TypeKeyAndGoOn(VK_RETURN); },
            [] {
                after = Inputs::Get().first->GetValue();
                KeepGoing();
            },
        });
    for (const char *absent : {"Symbol Color", "Halo Color", "Recolor", "is recolored to"})
        EXPECT_EQ(labels.count(absent), 0u) << absent;
    for (const char *present : {"Shape", "Size", "Line Width", "Halo Width", "Opacity", "Hotspot"})
        EXPECT_EQ(labels.count(present), 1u) << present;
    EXPECT_EQ(after.GetRecolorNewColor1(), KVR_Color(10, 20, 30));
    EXPECT_EQ(after.GetRecolorNewColor2(), KVR_Color(40, 50, 60));
    EXPECT_TRUE(after.GetShouldRecolor());
    // 20 % of 255 is 51, which proves that the dialog's values did reach the input while the
    // colours stayed.
    EXPECT_EQ(after.GetAlpha(), 51);
}

// The centre hotspot opens as "Center of symbol" with both coordinates 0; a click on "Pixel
// coordinates" then gives the hotspot (0, 0).
TEST(KVPICxKVF_SymbolInputGlyph, TheHotspotIsTheCentreOrPixelCoordinates) {
    RUN_IN_A_FRESH_PROCESS();
    static std::string opened;
    // Starts at (1, 1) because the expected result is (0, 0): a value that was never written would
    // otherwise pass.
    static KV_Point<int32_t> after(1, 1);
    // The pair (-9999, -9999) stands for the centre. The dialog must turn it into choice 0 with
    // the coordinates 0,0 and not show the raw numbers.
    Inputs::Get().FirstValue = KVPIC_Symbol(KV_FileName("mark.png"), KV_Point<int32_t>(-9999, -9999));
    RunProgramHere([] { return Inputs::Get().Make(); },
                   {
                       [] { ClickOn(Inputs::Get().first->GetPopupButton()); },
                       [] {
                           Manager *m = FindInFocusWindow<Manager>();
                           opened = Str(m->GetCategoryContainer()->GetSelection()) + " " +
                                    std::to_string(m->GetHotspotChoice()->GetValue()) + " " +
                                    std::to_string(m->GetHotspotInput(0)->GetValue()) + "," +
                                    std::to_string(m->GetHotspotInput(1)->GetValue());
                           // No coordinates are typed, so the result is made of the zeros that the
                           // two inputs already show.
                           ClickOn(m->GetHotspotChoice()->GetButton(1));
                       },
                       [] { TypeKeyAndGoOn(VK_RETURN); },
                       [] {
                           after = Inputs::Get().first->GetValue().GetHotspot();
                           KeepGoing();
                       },
                   });
    EXPECT_EQ(opened, "Symbol from Image File 0 0,0");
    EXPECT_EQ(after, KV_Point<int32_t>(0, 0));
}

// The size list holds the chosen library symbol's sizes (24 and 36 for one that names none) with
// the entry nearest to the size asked for; of two equally near, the later one.
TEST(KVPICxKVF_SymbolQueryDialogBox, TheLibrarySizeListIsNearestToTheSizeAskedFor) {
    // Runs no program and opens no window: the control manager is built directly under a focus
    // root, so the framework has to be initialized here first.
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *m = new Manager(false, KVPIC_Brush(KVR_White, 100), KVPIC_Brush(KVR_Gray, 100));
    root.AddChild(m);
    root.Initialize();
    // Worked through: 43 is 7 away from both 36 and 50, so the later, 50, is chosen; 40 is 4 from
    // 36 and 8 from 48, giving 36; 20 is 1 from 21 and 2 from 18, giving 21.
    const struct {
        const char *name;
        int32_t requested;
        const char *entries;
        const char *selected;
    } cases[] = {
        {"Airplane", 30, "24 36", "36"},        {"Viewpoint", 30, "18 21 24 36", "36"},
        {"Marker", 43, "24 36 50", "50"},       {"Power Station", 40, "24 36 48", "36"},
        {"Viewpoint", 20, "18 21 24 36", "21"}, {"No Such Symbol", 30, "24 36", "36"},
        {"Another Unknown", 30, "24 36", "36"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.requested));
        // The same manager serves the whole table, so loading a symbol has to replace the sizes of
        // the one before. "Marker" with three sizes follows "Viewpoint" with four, and a leftover
        // entry would show.
        m->SetSymbol(KVPIC_Symbol(KV_String(c.name), c.requested, KVR_Black, KVR_White));
        std::string entries;
        for (const std::string &e : Entries(m->GetLibrarySizeDropdown()))
            entries += (entries.empty() ? "" : " ") + e;
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(Str(m->GetLibrarySizeDropdown()->GetValue()), c.selected);
        // The symbol read back carries the size selected in the list, not the one asked for: a
        // request for 43 comes back as 50.
        EXPECT_EQ(m->GetSymbol().GetLibrarySymbolRequestedSize(), std::stoi(c.selected));
    }
    KV_Array<KVPIC_LibrarySymbolMetadataType> library;
    KVPIC_GetMetadataForAllLibrarySymbols(library);
    // Two different unknown names were loaded by now. One added entry serves both; an entry for
    // each would make the count length + 2.
    EXPECT_EQ(m->GetLibrarySymbols()->GetNumImages(), library.GetLength() + 1)
        << "one entry for every unknown";
    // Indices start at 0, so the library's length is the index of the added entry. It is selected
    // because the last case has an unknown name.
    EXPECT_EQ(m->GetLibrarySymbols()->GetValueByIndex(), library.GetLength());
    // The manager was created with new and given to the root, and it is deleted here together with
    // the root's other children.
    root.DeleteChildren();
}

// A symbol from a newer program: its kind and shape are shown by added entries with the upgrade
// note, loading it again adds none, and OK keeps both.
TEST(KVPICxKVF_SymbolInputGlyph, UnknownValuesAreShownOnceAndKeptOnOK) {
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> shapes;
    static std::string page;
    static int32_t pageIndex = -1;
    static KVPIC_Symbol after;
    KVPIC_Symbol future = Geometric(99);
    future.SetSymbolCategoryId(KVPIC_SymbolCategoryIdType(7));
    Inputs::Get().FirstValue = future;
    RunProgramHere([] { return Inputs::Get().Make(); },
                   {
                       [] { ClickOn(Inputs::Get().first->GetPopupButton()); },
                       [] {
                           Manager *m = FindInFocusWindow<Manager>();
                           // The dialog already loaded this symbol when it opened. Loading it a
                           // second time is what would add a duplicate entry, and the list would
                           // then have 29 shapes.
                           m->SetSymbol(Inputs::Get().first->GetValue());
                           shapes = Entries(m->GetShapeDropdown());
                           page = Str(m->GetCategoryContainer()->GetSelection());
                           pageIndex = m->GetCategoryContainer()->GetSelectionByIndex();
                           TypeKeyAndGoOn(VK_RETURN);
                       },
                       [] {
                           after = Inputs::Get().first->GetValue();
                           KeepGoing();
                       },
                   });
    // 27 known shapes and one added entry. This must stop the test on a mismatch, since shapes[27]
    // is read below.
    ASSERT_EQ(shapes.size(), 28u);
    EXPECT_EQ(shapes[17], "Peak");
    EXPECT_EQ(shapes[27], "Unknown Geometric Symbol" + Upgrade());
    EXPECT_EQ(page, "Unknown Symbol Type" + Upgrade());
    EXPECT_EQ(pageIndex, Manager::Page_Unknown);
    // Nothing was edited before Return, so both numbers have passed through the dialog and back
    // without being replaced by known ones.
    EXPECT_EQ(after.GetSymbolCategoryId(), 7);
    EXPECT_EQ(after.GetGeometricSymbolId(), 99);
}

// The background buttons change the preview's background; the custom one runs the brush dialog,
// whose Cancel keeps the background; the dialog keeps its backgrounds for the next time.
TEST(KVPICxKVF_SymbolInputGlyph, TheBackgroundButtonsChangeThePreview) {
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> backgrounds;
    static uint32_t corner = 0;
    static bool brushDialogOpened = false;
    static std::string reopened;
    // Notes a solid brush, category 0, by its colour and other brushes by their library id:
    // "0:ffffff" or "2:7". It finds the symbol dialog through the focus window, so it must run
    // while that dialog has the focus.
    const auto note = [] {
        const KVPIC_Brush &b = FindInFocusWindow<Manager>()->GetCurrentBackgroundBrush();
        backgrounds.push_back(
            std::to_string(b.GetBrushCategoryId()) + ":" +
            (b.GetBrushCategoryId() == 0 ? Hex(b.GetSolidColor()) : std::to_string(b.GetLibraryBrushId())));
    };
    // Returns a step that runs long after press has returned, hence the capture of the button by
    // value.
    const auto press = [](Manager::BackgroundType which) {
        return [which] { ClickOn(FindInFocusWindow<Manager>()->GetBackgroundButton(which)); };
    };
    RunProgramHere([] { return Inputs::Get().Make(); },
                   {
                       [] { ClickOn(Inputs::Get().first->GetPopupButton()); },
                       [note] {
                           note();
                           KeepGoing();
                       },
                       press(Manager::Background_Black),
                       [note] {
                           note();
                           KVF_Glyph *d = FindInFocusWindow<Manager>()->GetDisplay();
                           const KVF_Rectangle r = d->GlyphToScreen(d->GetBorderRect());
                           // Sampled one step after the click, so that the preview has been drawn
                           // again, and at the left side, 10 pixels in and halfway down.
                           corner = ScreenPixel(r.x + 10, r.y + r.height / 2);
                           KeepGoing();
                       },
                       press(Manager::Background_BusyOne),
                       [note] {
                           note();
                           KeepGoing();
                       },
                       press(Manager::Background_BusyTwo),
                       [note] {
                           note();
                           KeepGoing();
                       },
                       press(Manager::Background_Custom),
                       [] {
                           // The pointer becomes a bool: true if the window with the focus is now
                           // the brush dialog. Escape then closes that dialog alone, and the next
                           // step finds the symbol dialog in focus again.
                           brushDialogOpened =
                               FindInFocusWindow<KVPICxKVF_BrushQueryDialogBox_ControlManager>();
                           TypeKeyAndGoOn(VK_ESCAPE);
                       },
                       [note] {
                           note();
                           TypeKeyAndGoOn(VK_ESCAPE);
                       },
                       [] { ClickOn(Inputs::Get().first->GetPopupButton()); },
                       [] {
                           // The symbol dialog was itself closed with Escape, so finding the same
                           // brush here shows that the background is kept even when the symbol is
                           // not accepted.
                           const KVPIC_Brush &b = FindInFocusWindow<Manager>()->GetCurrentBackgroundBrush();
                           reopened = std::to_string(b.GetBrushCategoryId()) + ":" +
                                      std::to_string(b.GetLibraryBrushId());
                           TypeKeyAndGoOn(VK_ESCAPE);
                       },
                   });
    // White on opening, black, the two busy brushes 7 and 11, and 11 once more because the brush
    // dialog was cancelled.
    EXPECT_EQ(backgrounds, (std::vector<std::string>{"0:ffffff", "0:000000", "2:7", "2:11", "2:11"}));
    EXPECT_EQ(corner, 0u);
    EXPECT_TRUE(brushDialogOpened);
    EXPECT_EQ(reopened, "2:11") << "the backgrounds live in the dialog's configuration folder";
}

// Enabled, the input shows the black symbol; disabled, only the dialog background, the disabled
// drawing colour and the blends between them remain.
TEST(KVPICxKVF_SymbolInputGlyph, ADisabledInputDrawsTheSymbolInDisabledColours) {
    RUN_IN_A_FRESH_PROCESS();
    static std::set<uint32_t> enabled, disabled;
    Inputs::Get().FirstValue = KVPIC_Symbol(1, 12, KVR_Black, KVR_White, 1, 2);
    RunProgramHere([] { return Inputs::Get().Make(); },
                   {
                       [] { KeepGoing(); },
                       [] {
                           // Read in the second step, after an empty first one that gives the
                           // window time to be drawn. The disabled state is likewise read one step
                           // after SetEnabled.
                           enabled = ColoursIn(Inputs::Get().first->GetDisplayGlyph());
                           Inputs::Get().first->SetEnabled(false);
                           KeepGoing();
                       },
                       [] {
                           disabled = ColoursIn(Inputs::Get().first->GetDisplayGlyph());
                           KeepGoing();
                       },
                   });
    // The expected colours come from the same metrics as the controls' own, so the test does not
    // depend on particular system colours.
    const KVR_Color face = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
    const KVR_Color greyed =
        KVF_Canvas::GetDisabledDrawingColor(KVF_GetColorMetric(KVF_ColorMetric_ControlText), face);
    EXPECT_EQ(enabled.count(0x000000u), 1u) << "the symbol is black";
    EXPECT_EQ(enabled.count(Rgb(KVF_GetColorMetric(KVF_ColorMetric_ControlBackground))), 1u);
    // Both colours, and between them only the blends of the symbol's smoothed edges.
    EXPECT_EQ(disabled.count(Rgb(face)), 1u);
    EXPECT_EQ(disabled.count(Rgb(greyed)), 1u);
    // Takes the smaller and larger end itself, because either colour may be the lighter one:
    // between 200 and 100, a value of 150 passes and 90 does not.
    const auto between = [](uint8_t v, uint8_t a, uint8_t b) {
        return v >= std::min(a, b) && v <= std::max(a, b);
    };
    for (const uint32_t c : disabled) {
        // Takes 0xRRGGBB apart again, so that each channel can be held against its own two limits.
        const uint8_t r = uint8_t(c >> 16), g = uint8_t(c >> 8), b = uint8_t(c);
        EXPECT_TRUE(between(r, face.GetRed(), greyed.GetRed()) &&
                    between(g, face.GetGreen(), greyed.GetGreen()) &&
                    between(b, face.GetBlue(), greyed.GetBlue()))
            << std::hex << c;
    }
}

TEST(KVPICxKVF_SymbolInputGlyph, CtrlCAndCtrlVMoveASymbolBetweenInputs) {
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> states;
    static std::string clipboardAfterCopy;
    const auto note = [] {
        Inputs &in = Inputs::Get();
        // Records the second input's shape and what has been notified since the last note, then
        // clears that record: "21[change]" is a paste that was accepted, "4[]" one that did
        // nothing.
        states.push_back(std::to_string(in.second->GetValue().GetGeometricSymbolId()) + "[" + in.Take() +
                         "]");
    };
    Inputs::Get().FirstValue = Geometric(21);
    Inputs::Get().SecondValue = Geometric(4);
    RunProgramHere([] { return Inputs::Get().Make(); },
                   {
                       [] {
                           Inputs::Get().first->PutOnFocusPath();
                           // Ctrl+Insert is the older Windows shortcut for copy. The key goes to
                           // whichever glyph has the focus, hence the call before it.
                           PressWith(VK_CONTROL, VK_INSERT);
                           KeepGoing();
                       },
                       [note] {
                           // Has to be read now, because later steps put other contents on the
                           // clipboard.
                           clipboardAfterCopy = Str(KVR_Clipboard::GetContentsAsText());
                           note();
                           Inputs::Get().second->PutOnFocusPath();
                           PressWith(VK_CONTROL, 'V');
                           KeepGoing();
                       },
                       [note] {
                           note();
                           // Back to 4, so that a refused paste can be told from the accepted one.
                           // The following note shows no "change", so setting the value from the
                           // program does not notify.
                           Inputs::Get().second->SetValue(Geometric(4));
                           KVR_Clipboard::SetContents(KV_String("Hollow Diamond"));
                           PressWith(VK_CONTROL, 'V');
                           KeepGoing();
                       },
                       [note] {
                           note();
                           // A document for a brush, under the brush's own identifier. The symbol
                           // input must leave its value alone, as it does with the plain text
                           // before.
                           KVR_Clipboard::SetContents(RegistryDocument("Brush", BrushUID, "Brush", 1));
                           PressWith(VK_CONTROL, 'V');
                           KeepGoing();
                       },
                       [note] {
                           note();
                           KeepGoing();
                       },
                   });
    EXPECT_NE(clipboardAfterCopy.find(SymbolUID), std::string::npos);
    // In order: after the copy, after the paste of 21, after the plain text, and after the brush
    // document.
    EXPECT_EQ(Joined(states), "4[] 21[change] 4[] 4[]");
}

TEST(KVPICxKVF_GridColumn_SymbolInput, CellsAreSymbolInputsWithTheColumnsDefault) {
    EnsureFrameworkInitialized();
    const KVPICxKVF_GridColumn_SymbolInput column("Symbol", Geometric(13), true);
    // The caller owns the cells that the column creates, so they are held in unique_ptr.
    std::unique_ptr<KVF_Glyph> a(column.CreateNewElementGlyph());
    std::unique_ptr<KVF_Glyph> b(column.CreateNewElementGlyph());
    auto *input = dynamic_cast<KVPICxKVF_SymbolInputGlyph *>(a.get());
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(column.GetValue(a.get()).GetGeometricSymbolId(), 13);
    // Both cells start with the column's default, 13. Setting the first to 2 means that a 2 in the
    // second can only have come through CopyValue.
    column.SetValue(a.get(), Geometric(2));
    column.CopyValue(a.get(), b.get());
    EXPECT_EQ(column.GetValue(b.get()).GetGeometricSymbolId(), 2);
}
