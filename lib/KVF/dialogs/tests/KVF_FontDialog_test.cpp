// The framework's font dialog: it lists the families the font matcher has (the suite's fonts), the
// chosen family's styles from light to heavy, and the sizes within the caller's limits; choosing
// in the lists and typing a size comes back as the LOGFONT and point size, and a size outside the
// limits keeps the dialog open. A picture of the dialog is left in the build's demo folder.

#include "KVF_FontDialog.h"

#include "KVFDialogTestSupport.h"
#include "KVFTestSupport.h"
#include "KVF_CommonDialogs.h"
#include "KVF_TestGlyph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Small helpers find the dialog's lists and click in them, while a FontQuestion holds the records
// given to ChooseFontA and its answer. A scripted test fills the records, queues Ask as its first
// step, and lets the later steps read and work the open dialog before ChooseFontA returns. The
// steps mostly gather strings and send input, and the results are compared once RunProgramHere has
// ended. Their order matters, because a step starts from the state the one before it left.
const KVF_FontDialogFamily *Find(const std::vector<KVF_FontDialogFamily> &families, const std::string &name) {
    for (const KVF_FontDialogFamily &f : families)
        if (f.Name == name)
            return &f;
    return nullptr;
}

TEST(KVF_FontDialog, InstalledFamiliesComeInNameOrderWithTheirStyles) {
    const std::vector<KVF_FontDialogFamily> families = KVF_InstalledFontFamilies();
    ASSERT_FALSE(families.empty());
    // The comparison ignores case and is strict, so names that differ only in case pass in either
    // order.
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end(), [](const auto &a, const auto &b) {
        return strcasecmp(a.Name.c_str(), b.Name.c_str()) < 0;
    }));
    const KVF_FontDialogFamily *sans = Find(families, "Liberation Sans");
    ASSERT_NE(sans, nullptr);
    std::vector<std::string> styles;
    // Each style becomes one string, such as "Bold Italic 700 italic", so one comparison covers
    // name, weight, slant and order.
    for (const auto &s : sans->Styles)
        styles.push_back(s.Name + " " + std::to_string(s.Weight) + (s.Italic ? " italic" : ""));
    EXPECT_EQ(styles, (std::vector<std::string>{"Regular 400", "Italic 400 italic", "Bold 700",
                                                "Bold Italic 700 italic"}));
    EXPECT_NE(Find(families, "DejaVu Sans Mono"), nullptr);
}

// Collects depth first in child order and does not look inside a match, so a T nested in another T
// is not reported. The tests rely on this order to tell the lists apart by index.
template <class T> void FindAll(KVF_Glyph *root, std::vector<T *> *found) {
    if (!root)
        return;
    if (auto *t = dynamic_cast<T *>(root)) {
        found->push_back(t);
        return;
    }
    for (KVF_Glyph *c = root->GetFirstChild(); c; c = root->GetNextChild(c))
        FindAll(c, found);
}

// The family, style and size lists of the font dialog in front.
std::vector<KVF_ListGlyph *> FontLists() {
    // Index 0 is the family list, 1 the styles, 2 the sizes; with no dialog in front the result is
    // empty.
    std::vector<KVF_ListGlyph *> lists;
    if (KVF_DialogBox *dialog = FrontDialog())
        FindAll(dialog->GetTopLevelGlyph(), &lists);
    return lists;
}

std::string Focused(KVF_ListGlyph *list) {
    auto *e = list ? dynamic_cast<KVF_StringListGlyphElement *>(list->GetFocusElement()) : nullptr;
    return e ? Str(e->GetText()) : std::string("(none)");
}

void ClickIn(size_t list, const std::string &text) {
    // The lists are looked up afresh for each click. An index out of range skips the click but the
    // script still moves on, so the failure shows in the final expectations.
    std::vector<KVF_ListGlyph *> lists = FontLists();
    if (list < lists.size())
        ClickListElement(lists[list], FindListElement(lists[list], text));
    KeepGoing();
}

// Record points at Font and the queued lambda holds this, so the object must stay in place until
// ChooseFontA has returned.
struct FontQuestion {
    LOGFONTA Font{};
    CHOOSEFONTA Record{};
    BOOL Result = FALSE;
    void Ask() {
        KVF_InstallCommonDialogs();
        RunLater([this] {
            Record.lStructSize = sizeof Record;
            Record.lpLogFont = &Font;
            // Combined with |= so that flags the test set beforehand, such as CF_LIMITSIZE,
            // survive.
            Record.Flags |= CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
            Result = ChooseFontA(&Record);
            KeepGoing();
        });
    }
};

TEST(KVF_FontDialog, ChoicesInTheListsComeBackAsTheLogFont) {
    RUN_IN_A_FRESH_PROCESS();
    FontQuestion q;
    std::strcpy(q.Font.lfFaceName, "Liberation Serif");
    q.Font.lfWeight = FW_BOLD;
    // In tenths of a point, so 100 is the "10" expected in the size list.
    q.Record.iPointSize = 100;
    std::vector<std::string> families, initial;
    const int32_t code = RunProgramHere(
        [] { return new KVF_TestGlyph(); },
        {[&] { q.Ask(); },
         [&] {
             std::vector<KVF_ListGlyph *> lists = FontLists();
             ASSERT_EQ(lists.size(), 3u);
             families = ListTexts(lists[0]);
             initial = {Focused(lists[0]), Focused(lists[1]), Focused(lists[2])};
             ClickIn(0, "Liberation Mono");
         },
         [&] { ClickIn(1, "Italic"); }, [&] { ClickIn(2, "14"); },
         [&] {
             std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
             KVF_Window *w = KVF_Window::GetFocusWindow();
             RECT r{};
             GetWindowRect(w->GetWindowHandle(), &r);
             // The picture has to be taken before Enter, which closes the dialog.
             W32SI_SaveScreenPng((std::string(SONDREL_BINARY_DIR) + "/demo/font-dialog.png").c_str(), &r);
             TypeKeyAndGoOn(VK_RETURN);
         },
         [] { KeepGoing(); }});
    EXPECT_EQ(code, 0);
    std::vector<std::string> installed;
    for (const KVF_FontDialogFamily &f : KVF_InstalledFontFamilies())
        installed.push_back(f.Name);
    EXPECT_EQ(families, installed);
    EXPECT_EQ(initial, (std::vector<std::string>{"Liberation Serif", "Bold", "10"}));
    ASSERT_TRUE(q.Result);
    EXPECT_STREQ(q.Font.lfFaceName, "Liberation Mono");
    // The caller's FW_BOLD is gone because choosing the style "Italic" sets weight and slant
    // together.
    EXPECT_EQ(q.Font.lfWeight, FW_NORMAL);
    EXPECT_EQ(q.Font.lfItalic, 1);
    EXPECT_EQ(q.Record.iPointSize, 140);
    // Points become pixels at 96 dpi, rounded: 14 x 96 = 1344, plus 36 (half of 72) is 1380, and
    // 1380 / 72 cuts to 19, giving -19. The negative sign means character height, not cell height.
    EXPECT_EQ(q.Font.lfHeight, -(14 * 96 + 36) / 72);
}

// CF_LIMITSIZE: the size list holds only the sizes in the range, and a typed size outside it is
// refused with a message while the dialog stays open.
TEST(KVF_FontDialog, SizesStayWithinTheCallersLimits) {
    RUN_IN_A_FRESH_PROCESS();
    FontQuestion q;
    std::strcpy(q.Font.lfFaceName, "Liberation Sans");
    q.Record.iPointSize = 120;
    q.Record.Flags = CF_LIMITSIZE;
    // The limits are in whole points, unlike iPointSize.
    q.Record.nSizeMin = 10;
    q.Record.nSizeMax = 20;
    std::vector<std::string> sizes, titles;
    const int32_t code = RunProgramHere([] { return new KVF_TestGlyph(); },
                                        {[&] { q.Ask(); },
                                         [&] {
                                             std::vector<KVF_ListGlyph *> lists = FontLists();
                                             if (lists.size() == 3)
                                                 sizes = ListTexts(lists[2]);
                                             // The size field follows the lists in the Tab order.
                                             W32SI_TypeKey(VK_TAB);
                                             W32SI_TypeKey(VK_TAB);
                                             // The field holds "12" from iPointSize 120, so two
                                             // Backspaces empty it before 30, above the limit of
                                             // 20, goes in.
                                             W32SI_TypeKey(VK_BACK);
                                             W32SI_TypeKey(VK_BACK);
                                             W32SI_TypeText("30");
                                             TypeKeyAndGoOn(VK_RETURN);
                                         },
                                         [&] {
                                             KVF_DialogBox *d = FrontDialog();
                                             titles.push_back(d ? Str(d->GetTitle()) : "(none)");
                                             TypeKeyAndGoOn(VK_RETURN);
                                         },
                                         [&] {
                                             // Once Enter has dismissed the message, the font
                                             // dialog must be in front again; Escape then cancels
                                             // it, so Result ends FALSE.
                                             KVF_DialogBox *d = FrontDialog();
                                             titles.push_back(d ? Str(d->GetTitle()) : "(none)");
                                             TypeKeyAndGoOn(VK_ESCAPE);
                                         },
                                         [] { KeepGoing(); }});
    EXPECT_EQ(code, 0);
    // Both limits are themselves included.
    EXPECT_EQ(sizes, (std::vector<std::string>{"10", "11", "12", "14", "16", "18", "20"}));
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_NE(titles[0].find("Invalid Size"), std::string::npos) << titles[0];
    EXPECT_EQ(titles[1], "Font");
    EXPECT_FALSE(q.Result);
}

} // namespace
