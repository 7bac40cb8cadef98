// The sample inspection view: the page fitted to the sample paper and centred, zoom steps, the
// ids found under a click (without their braces, innermost first), the renderer
// rebuilt when only the cells' ids changed, the highlighted cell outlined, and the sample printed
// as a PDF whose raster shows the cells' margins and borders where the form puts them.

#include "SondrelTestProcess.h"
#include <gtest/gtest.h>

#include "../../KVF/tests/KVFTestSupport.h"
#include "../../KVFORM/tests/KVFORMTestForms.h"
#include "KVFORMxKVFEditorTestSupport.h"
#include "KVFORMxKVF_FormSampleInspectionGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVPAPERxKVF_PaperInputGlyph.h"
#include "KV_Printer.h"
#include "tests/KVPrintingProgramTestSupport.h"

#include "w32_gdiplus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using kvform_test::Child;

namespace {

// The first glyph of the class in the tree.
template <class G> KVF_Glyph *FindGlyph(KVF_Glyph *root) {
    if (dynamic_cast<G *>(root))
        return root;
    for (KVF_Glyph *c = root->GetFirstChild(); c; c = root->GetNextChild(c))
        if (KVF_Glyph *found = FindGlyph<G>(c))
            return found;
    return nullptr;
}

using View = KVFORMxKVF_FormSampleInspectionViewGlyph;
using Inspection = KVFORMxKVF_FormSampleInspectionGlyph;

class PlacedView : public View {
public:
    PlacedView() : View(KVFORMxKVF_FormEditConfiguration::GetDefaultInstance()) {}
    void Place(int32_t width, int32_t height) { BoundingBox = KVF_Rectangle(0, 0, width, height); }
};

class KVFORMxKVF_SampleInspection : public ::testing::Test {
protected:
    KVFORMxKVF_SampleInspection() {
        EnsureFrameworkInitialized();
        Gdiplus::GdiplusStartupInput in;
        Gdiplus::GdiplusStartup(&Token, &in, nullptr);
    }
    ~KVFORMxKVF_SampleInspection() override { Gdiplus::GdiplusShutdown(Token); }
    ULONG_PTR Token = 0;
};

// The legend with an id on every cell: "root", "title", "row", "low", "label", "high", "text",
// "footer", each with the prefix.
KVFORM_FormElement *NewLegendWithIds(const std::string &prefix) {
    KVFORM_FormElement *root = kvform_test::NewLegendTree();
    const char *names[] = {"title", "row", "footer"};
    const char *rowNames[] = {"low", "label", "high", "text"};
    root->Id = (prefix + "root").c_str();
    for (int i = 0; i < 3; ++i)
        Child(root, i)->Id = (prefix + names[i]).c_str();
    for (int i = 0; i < 4; ++i)
        Child(Child(root, 1), i)->Id = (prefix + rowNames[i]).c_str();
    return root;
}

std::vector<std::string> Ids(KV_ReadOnlyIterator<KV_String> ids) {
    std::vector<std::string> out;
    for (; ids.IsValid(); ids.Increment())
        out.push_back(Str(ids.Value()));
    return out;
}

// The distinct ids in the order they first come: the renderer reports every area at the point,
// innermost first, and a cell has several (its cell, its inner table's row, its paragraph).
std::vector<std::string> Distinct(const std::vector<std::string> &ids) {
    std::vector<std::string> out;
    for (const std::string &id : ids)
        if (std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(id);
    return out;
}

// The centre of a cell on the screen, from where the renderer put it on the page.
KVF_Point CentreOf(const View &view, const char *id) {
    KVFO_ContentAreaSearchResults found;
    view.GetDocumentRenderer().SearchForContentAreaById(id, found);
    EXPECT_TRUE(found.Found) << id;
    const KVF_Rectangle page = view.GetPageRect();
    const double sx = page.width / view.GetPaper().GetPaperLayoutWidth();
    const double sy = page.height / view.GetPaper().GetPaperLayoutHeight();
    const KVFO_Rect &r = found.BoundingRectangle;
    return KVF_Point(page.x + int((r.x + r.width / 2) * sx),
                     page.y + page.height - int((r.y + r.height / 2) * sy));
}

} // namespace

TEST_F(KVFORMxKVF_SampleInspection, PageFitsThePaperAndIsCentredInTheSheet) {
    const KVF_Point F = KVF_GetSizeMetric(KVF_SizeMetric_Space1),
                    S = KVF_GetSizeMetric(KVF_SizeMetric_Space3),
                    M = KVF_GetSizeMetric(KVF_SizeMetric_Space8);
    const KVPAPER_PaperSize a4 = GetStandardPaperSizeByIndex(4);
    ASSERT_NE(Str(a4.GetName()).find("A4"), std::string::npos);
    struct Case {
        KVPAPER_Paper::OrientationType orientation;
        double aspect; // width / height of the page
    };
    for (const Case c : {Case{KVPAPER_Paper::Orientation_Portrait, 210.0 / 297.0},
                         Case{KVPAPER_Paper::Orientation_Landscape, 297.0 / 210.0}}) {
        PlacedView view;
        EXPECT_EQ(view.GetTheForm(), KVFORM_Form("X"));
        view.SetPaper(KVPAPER_Paper(a4, c.orientation, 10, 10, 10, 10));
        view.Place(400, 300);
        const KVF_Rectangle page = view.GetPageRect();
        EXPECT_NEAR(double(page.width) / page.height, c.aspect, 0.01) << c.orientation;
        // One side fills the sheet; the frame is centred in it.
        const int sheetW = 400 - 2 * M.x, sheetH = 300 - 2 * M.y;
        EXPECT_TRUE(page.width == sheetW - 2 * F.x - S.x || page.height == sheetH - 2 * F.y - S.y);
        const int frameW = page.width + 2 * F.x + S.x, frameH = page.height + 2 * F.y + S.y;
        EXPECT_EQ(page.x - F.x, M.x + (sheetW - frameW) / 2);
        EXPECT_EQ(page.y - F.y, M.y + (sheetH - frameH) / 2);
    }
}

TEST_F(KVFORMxKVF_SampleInspection, ZoomStepsThroughOneTwoFourEightAndTheViewGrows) {
    Inspection inspection(KVFORMxKVF_FormEditConfiguration::GetDefaultInstance(), false);
    View &view = *inspection.GetView();
    view.SetBaseSize(KV_Point<int32_t>(300, 300));
    std::vector<double> factors;
    EXPECT_FALSE(inspection.CanZoomOut());
    while (inspection.CanZoomIn()) {
        inspection.ZoomIn();
        factors.push_back(view.GetZoomFactor());
    }
    EXPECT_EQ(factors, (std::vector<double>{2, 4, 8}));
    view.UpdateMyDesiredSize();
    // Letter portrait: at zoom 8 the page is eight times the height that fits 300 pixels.
    EXPECT_GT(view.GetDesiredSize().Natural.y, 2000);
    inspection.ZoomIn();
    EXPECT_EQ(view.GetZoomFactor(), 8);
    factors.clear();
    while (inspection.CanZoomOut()) {
        inspection.ZoomOut();
        factors.push_back(view.GetZoomFactor());
    }
    EXPECT_EQ(factors, (std::vector<double>{4, 2, 1}));
    view.UpdateMyDesiredSize();
    EXPECT_EQ(view.GetDesiredSize().Natural, KVF_Point(300, 300));
    // The base size never goes below the smallest useful size.
    view.SetBaseSize(KV_Point<int32_t>(1, 1));
    EXPECT_EQ(view.GetBaseSize(), KVF_GetSizeMetric(KVF_SizeMetric_Space32));
    EXPECT_NE(ReportedAssertions([&] { view.SetZoomFactor(0); }).find("aZoomFactor > 0"), std::string::npos);
}

TEST_F(KVFORMxKVF_SampleInspection, AClickYieldsTheIdsOfTheCellsUnderIt) {
    PlacedView view;
    view.SetTheForm(KVFORM_Form(NewLegendWithIds("")));
    view.Place(500, 600);
    struct Case {
        const char *cell;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"title", {"title", "root"}},
        {"high", {"high", "row", "root"}},
        {"label", {"label", "row", "root"}},
        {"footer", {"footer", "root"}},
    };
    for (const Case &c : cases) {
        const KVF_Point at = CentreOf(view, c.cell);
        // Without their braces; the table writes no ids of its own, so every id is a cell's.
        EXPECT_EQ(Distinct(Ids(view.FindIdAtPoint(at))), c.ids) << c.cell;
    }
    // Below the form: nothing.
    const KVF_Rectangle page = view.GetPageRect();
    EXPECT_TRUE(
        Ids(view.FindIdAtPoint(KVF_Point(page.x + page.width / 2, page.y + page.height - 3))).empty());

    // The callbacks receive what the hit test finds.
    std::vector<std::string> clicked, doubleClicked;
    view.SetMouseLeftClickCallback(
        KVFORMxKVF_ElementIdCallback([&](const KV_ReadOnlyIterator<KV_String> &ids) { clicked = Ids(ids); }));
    view.SetMouseLeftDoubleClickCallback(KVFORMxKVF_ElementIdCallback(
        [&](const KV_ReadOnlyIterator<KV_String> &ids) { doubleClicked = Ids(ids); }));
    KVF_LeftDownMouseMessage down(CentreOf(view, "label"));
    view.HandleMouseLeftDown(down, false);
    EXPECT_TRUE(clicked.empty()) << "acts on the second try only";
    view.HandleMouseLeftDown(down, true);
    EXPECT_TRUE(down.IsHandled());
    EXPECT_EQ(Distinct(clicked), (std::vector<std::string>{"label", "row", "root"}));
    KVF_LeftDoubleClickMouseMessage twice(CentreOf(view, "low"));
    view.HandleMouseLeftDoubleClick(twice, true);
    EXPECT_EQ(Distinct(doubleClicked), (std::vector<std::string>{"low", "row", "root"}));
}

// A form that differs only in its ids is equal to the shown one, yet the sample must carry the new
// ids, or a click would name cells that no longer exist.
TEST_F(KVFORMxKVF_SampleInspection, NewIdsRebuildTheSampleAnEqualFormDoesNot) {
    PlacedView view;
    view.Place(500, 600);
    view.SetTheForm(KVFORM_Form(NewLegendWithIds("old-")));
    const KVFO_DocumentRenderer *first = &view.GetDocumentRenderer();
    view.SetTheForm(KVFORM_Form(NewLegendWithIds("old-")));
    EXPECT_EQ(&view.GetDocumentRenderer(), first) << "the same form again keeps the renderer";
    const KVF_Point at = CentreOf(view, "old-high");

    const KVFORM_Form renamed(NewLegendWithIds("new-"));
    EXPECT_EQ(renamed, view.GetTheForm());
    view.SetTheForm(renamed);
    EXPECT_EQ(Distinct(Ids(view.FindIdAtPoint(at))),
              (std::vector<std::string>{"new-high", "new-row", "new-root"}));
}

TEST_F(KVFORMxKVF_SampleInspection, TheHighlightedCellIsOutlinedInYellowOverBlack) {
    const KVR_Color yellow(255, 255, 0);
    auto countYellow = [&](const char *id, KVF_Rectangle *where) {
        PlacedView view;
        view.SetTheForm(KVFORM_Form(NewLegendWithIds("")));
        view.Place(500, 600);
        view.SetHighlightedElementId(id);
        BitmapCanvas pixels(500, 600);
        view.DrawSelf(pixels.Canvas);
        int count = 0, left = 1 << 30, right = -1;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 500; ++x)
                if (pixels.At(x, y) == yellow)
                    ++count, left = std::min(left, x), right = std::max(right, x);
        if (where)
            *where = KVF_Rectangle(left, 0, right - left + 1, 0);
        KVFO_ContentAreaSearchResults found;
        if (*id)
            view.GetDocumentRenderer().SearchForContentAreaById(id, found);
        return std::make_pair(count, found.BoundingRectangle);
    };
    EXPECT_EQ(countYellow("", nullptr).first, 0);
    EXPECT_EQ(countYellow("nowhere", nullptr).first, 0);
    KVF_Rectangle span;
    const auto [count, cell] = countYellow("high", &span);
    EXPECT_GT(count, 20);
    // The outline is centred on the swatch's edges: its span is the swatch's width and one line
    // width (that of the black line, the wider).
    PlacedView view;
    view.Place(500, 600);
    const double pixelsPerMillimetre = view.GetPageRect().width / view.GetPaper().GetPaperLayoutWidth();
    EXPECT_NEAR(span.width, cell.width * pixelsPerMillimetre + KVF_GetSizeMetric(KVF_SizeMetric_Space6).x, 2);
}

namespace {

// Prints the sample of a grey organizer with 5 mm margins around a white cell 30 x 15 mm with
// 1 mm black borders, and probes the PDF's raster at 10 pixels a millimetre. The borders lie
// centred on the cell's edges.
void PrintAndProbe(kv_print_test::Checks &checks, const std::string &folder) {
    auto *root = new KVFORM_FormElement;
    root->BackgroundColor = KVR_Color(160, 160, 160);
    root->LeftMargin = root->RightMargin = root->TopMargin = root->BottomMargin = 5;
    root->LeftBorderThickness = root->RightBorderThickness = root->TopBorderThickness =
        root->BottomBorderThickness = 0;
    auto *cell = new KVFORM_FormElement;
    cell->ElementType = KVFORM_FormElement::ContentElement;
    cell->Width.Method = cell->Height.Method = KVFORM_FormElementDimension::Absolute;
    cell->Width.AbsoluteSize = 30;
    cell->Height.AbsoluteSize = 15;
    cell->LeftBorderThickness = cell->RightBorderThickness = cell->TopBorderThickness =
        cell->BottomBorderThickness = 1;
    root->AddAsLastChild(cell);

    Inspection inspection(KVFORMxKVF_FormEditConfiguration::GetDefaultInstance(), true);
    inspection.SetTheForm(KVFORM_Form(root));
    W32SI_CommonDialogAnswer answer;
    answer.kind = W32SI_DIALOG_PRINT;
    W32SI_QueueCommonDialogAnswer(&answer);
    inspection.PrintSample();

    std::string pdf;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".pdf")
            pdf = entry.path().string();
    checks.Check(!pdf.empty(), "a PDF was printed");
    const std::string base = folder + "/sample";
    sondrel_test::RunStatus({"pdftoppm", "-gray", "-r", "254", "-singlefile", pdf, base});
    std::ifstream in(base + ".pgm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    std::vector<unsigned char> grey(size_t(width) * size_t(height));
    in.read(reinterpret_cast<char *>(grey.data()), std::streamsize(grey.size()));
    checks.Check(width > 1000, "a raster of the page");
    // 10 pixels a millimetre; from the printing area's top left corner, past the table's own
    // 0.5 mm around the form.
    const KV_CurrentPrinterInfoType printer = KV_PrinterManager::GetCurrentPrinterInfo();
    const KV_Rectangle<double> area = printer.PrintingAreaMM;
    const double left = area.x + 0.5, top = printer.PaperHeightMM - (area.y + area.height) + 0.5;
    auto shade = [&](double x, double y) {
        const int px = int((left + x) * 10), py = int((top + y) * 10);
        return px >= 0 && py >= 0 && px < width && py < height ? int(grey[size_t(py) * width + px]) : -1;
    };
    enum Shade { Black, Grey, White };
    struct Probe {
        const char *what;
        double x, y; // millimetres from the form's top left corner
        Shade shade;
    };
    const Probe probes[] = {
        {"the organizer's left margin", 2.5, 12, Grey},
        {"the organizer's top margin", 20, 2.5, Grey},
        {"the cell's left border", 5.2, 12, Black},
        {"the cell's top border", 20, 5.2, Black},
        {"inside the cell", 8, 12, White},
        {"inside the cell, right", 32, 12, White},
        {"the cell's right border", 34.8, 12, Black},
        {"the cell's bottom border", 20, 19.8, Black},
        {"the organizer's bottom margin", 20, 22.5, Grey},
        {"the organizer's right margin", 37.5, 12, Grey},
        {"beyond the form", 42, 12, White},
        {"below the form", 20, 27, White},
    };
    for (const Probe &p : probes) {
        const int g = shade(p.x, p.y);
        const Shade found = g < 60 ? Black : g > 230 ? White : Grey;
        checks.Check(g >= 0 && found == p.shade, std::string(p.what) + " shade " + std::to_string(g));
    }
}

} // namespace

TEST(KVFORMxKVF_SampleInspectionDeathTest, ThePrintedSampleShowsMarginsAndBordersWhereTheFormPutsThem) {
    if (!kv_print_test::HaveTool("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed";
    kvform_test::TemporaryFolder output;
    const std::string folder = output.Path("");
    KV_TEST_RUN_PROGRAM({
        kv_print_test::StartProgram(folder);
        PrintAndProbe(checks, folder);
    });
}

// ---- the toolbar, and the sample paper of the next run ----

namespace {

Inspection *&TheInspection() {
    static Inspection *inspection = nullptr;
    return inspection;
}

// The toolbar button with the tooltip.
void ClickTool(const char *tooltip) {
    std::function<KVF_Glyph *(KVF_Glyph *)> find = [&](KVF_Glyph *g) -> KVF_Glyph * {
        if (auto *b = dynamic_cast<KVF_StandardButtonGlyph *>(g))
            if (Str(b->GetTooltipMessageText()) == tooltip)
                return b;
        for (KVF_Glyph *c = g->GetFirstChild(); c; c = g->GetNextChild(c))
            if (KVF_Glyph *found = find(c))
                return found;
        return nullptr;
    };
    KVF_Glyph *button = find(TheInspection());
    ASSERT_NE(button, nullptr) << tooltip;
    kvformxkvf_test::Click(button);
}

std::string PaperOf(const KVPAPER_Paper &paper) {
    return Str(paper.GetPaperSize().GetName()) +
           (paper.GetOrientation() == KVPAPER_Paper::Orientation_Landscape ? " landscape" : " portrait");
}

// One run: notes the paper a new sample starts with, zooms in from the toolbar, then, when asked,
// makes the sample paper landscape in the paper dialog (cancelled first, then confirmed).
[[noreturn]] void RunPaperProgram(bool choose) {
    static ProgramScript script;
    static bool chooseLandscape = false;
    chooseLandscape = choose;
    script.AtStage = &kvformxkvf_test::LoadOrSaveStore;
    script.AtStage4 = [](KVF_Application &app) {
        TheInspection() = new Inspection(KVFORMxKVF_FormEditConfiguration::GetDefaultInstance(), true);
        TheInspection()->SetTheForm(kvform_test::LegendForm());
        app.SetClient(TheInspection());
    };
    auto note = [](std::function<std::string()> what) {
        return [what] {
            Note(what());
            KeepGoing();
        };
    };
    auto landscape = [] {
        auto *input = dynamic_cast<KVPAPERxKVF_PaperInputGlyph *>(
            FindGlyph<KVPAPERxKVF_PaperInputGlyph>(FrontDialog()->GetClientGlyph()));
        kvformxkvf_test::Click(input->GetOrientationInput()->GetButtonOrganizer()->GetChildByIndex(1));
    };
    script.Steps = {note([] { return "start " + PaperOf(TheInspection()->GetView()->GetPaper()); }),
                    [] { ClickTool("Zoom In"); }, [] { LetTimePass(100); }, note([] {
                        return "zoom " + std::to_string(int(TheInspection()->GetView()->GetZoomFactor())) +
                               (TheInspection()->CanZoomOut() ? " out" : "");
                    })};
    if (chooseLandscape)
        for (const bool confirm : {false, true}) {
            script.Steps.push_back([] { ClickTool("Change Sample Paper Size"); });
            script.Steps.push_back(
                note([] { return FrontDialog() ? Str(FrontDialog()->GetTitle()) : "no dialog"; }));
            script.Steps.push_back(landscape);
            script.Steps.push_back(
                confirm ? std::function<void()>([] { kvformxkvf_test::ClickDialogButton("  OK  "); })
                        : std::function<void()>([] { TypeKeyAndGoOn(VK_ESCAPE); }));
            script.Steps.push_back(note([] {
                return "view " + PaperOf(TheInspection()->GetView()->GetPaper()) + ", next " +
                       PaperOf(Inspection::GetTargetPaperSize());
            }));
        }
    script.Steps.push_back(CloseMainWindowFromTheCloseBox);
    RunProgram(script);
}

} // namespace

TEST(KVFORMxKVF_SampleInspectionProgram, ThePaperChosenIsTheNextRunsSamplePaper) {
    RUN_IN_A_FRESH_PROCESS();
    kvform_test::TemporaryFolder folder;
    kvformxkvf_test::StoreFile() = folder.Path("configuration.xml");
    EXPECT_EXIT(
        RunPaperProgram(true), ::testing::ExitedWithCode(0),
        "start Letter[^;]* portrait;zoom 2 out;Change Sample Paper Size;view Letter[^;]* portrait, next "
        "Letter[^;]* portrait;Change Sample Paper Size;view Letter[^;]* landscape, next Letter[^;]* "
        "landscape;");
    EXPECT_EXIT(RunPaperProgram(false), ::testing::ExitedWithCode(0),
                "start Letter[^;]* landscape;zoom 2 out;");
}
