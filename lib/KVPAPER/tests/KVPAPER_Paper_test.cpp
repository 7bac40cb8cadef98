/*
 * Checks the standard list, the conversion to millimetres, the landscape swap, hashing and the
 * registry form of papers. Lengths are compared exactly where both sides come from the same
 * arithmetic, and with a small tolerance where a rounded decimal is expected. Expected positions
 * are written as literal indexes, so reordering the list makes these tests fail.
 */
#include "KVPAPER_Paper.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Gives a std::string that gtest can compare with a literal and print when a check fails.
std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// Uses a fresh hasher for each paper, so the result depends on that paper alone.
KV_UID HashOf(const KVPAPER_Paper &p) {
    KV_Hasher h;
    h << p;
    return h.GetHash();
}
} // namespace

TEST(KVPAPER_PaperSize, StandardList) {
    EXPECT_EQ(KV_CountElements(KVPAPER_GetStandardPaperSizes()), 33);
    // A4 and A5 are listed twice, and both copies must agree in name, size, margins and units.
    EXPECT_EQ(GetStandardPaperSizeByIndex(4), GetStandardPaperSizeByIndex(15));
    EXPECT_EQ(GetStandardPaperSizeByIndex(5), GetStandardPaperSizeByIndex(16));
    const KVPAPER_PaperSize &letter = GetStandardPaperSizeByIndex(0);
    const KVPAPER_PaperSize &ansiA = GetStandardPaperSizeByIndex(22);
    EXPECT_EQ(letter.GetSize(), ansiA.GetSize());
    EXPECT_EQ(letter.GetDefaultMargins(), ansiA.GetDefaultMargins());
    // Size and margins were just shown to be equal, so the name alone has to make the difference.
    EXPECT_NE(letter, ansiA);
    EXPECT_EQ(letter, KVPAPER_PaperSize());
    EXPECT_EQ(Str(GetStandardPaperSizeByIndex(11).GetName()), "AO (841 x 1189 mm)");

    struct Row {
        int Index;
        const char *Name;
        double Width, Height, Margin;
        KVPAPER_PaperSize::UnitsType Units;
    };
    // Samples both ends of the list, a size with fractional inches, and the first and last metric
    // rows. The inch values repeat the multiplication of the code under test, which lets the
    // doubles match exactly.
    const Row rows[] = {
        {0, "Letter (8 1/2 x 11 in)", 8.5 * 25.4, 11 * 25.4, 25.4, KVPAPER_PaperSize::Units_Inches},
        {3, "Executive (7 1/4 x 10 1/2 in)", 7.25 * 25.4, 10.5 * 25.4, 25.4, KVPAPER_PaperSize::Units_Inches},
        {4, "A4 (210 x 297 mm)", 210, 297, 25, KVPAPER_PaperSize::Units_Millimeters},
        {21, "A10 (26 x 37 mm)", 26, 37, 25, KVPAPER_PaperSize::Units_Millimeters},
        {32, "ARCH 6 (34 x 44 in)", 34 * 25.4, 44 * 25.4, 25.4, KVPAPER_PaperSize::Units_Inches},
    };
    for (const Row &r : rows) {
        const KVPAPER_PaperSize &s = GetStandardPaperSizeByIndex(r.Index);
        EXPECT_EQ(Str(s.GetName()), r.Name);
        EXPECT_EQ(s.GetSize(), KV_Point<double>(r.Width, r.Height)) << r.Name;
        EXPECT_EQ(s.GetDefaultMargins(), KV_Point<double>(r.Margin, r.Margin)) << r.Name;
        EXPECT_EQ(s.GetUnits(), r.Units);
    }
    // 7.25 * 25.4 need not round to the same double as the literal 184.15, hence the tolerance.
    EXPECT_NEAR(GetStandardPaperSizeByIndex(3).GetSize().x, 184.15, 1e-12);
}

TEST(KVPAPER_PaperSize, InchesAreKeptInMillimetres) {
    const KVPAPER_PaperSize made("Letter (8 1/2 x 11 in)", KV_Point<double>(8.5, 11), KV_Point<double>(1, 1),
                                 KVPAPER_PaperSize::Units_Inches);
    EXPECT_NEAR(made.GetSize().x, 215.9, 1e-12);
    EXPECT_NEAR(made.GetSize().y, 279.4, 1e-12);
    EXPECT_EQ(made, KVPAPER_PaperSize());
    // Only the name differs from the default size, which is enough to make the two unequal.
    const KVPAPER_PaperSize renamed("Letter", KV_Point<double>(8.5, 11), KV_Point<double>(1, 1),
                                    KVPAPER_PaperSize::Units_Inches);
    EXPECT_NE(renamed, KVPAPER_PaperSize());
}

TEST(KVPAPER_Paper, LayoutAndDefaults) {
    const KVPAPER_Paper letter;
    EXPECT_EQ(letter.GetPaperSize(), KVPAPER_PaperSize());
    EXPECT_EQ(letter.GetOrientation(), KVPAPER_Paper::Orientation_Portrait);
    EXPECT_EQ(letter.GetLeftMargin(), 25.4);
    EXPECT_EQ(letter.GetBottomMargin(), 25.4);

    // The four margins are all different, so mixing up two constructor arguments would show in the
    // checks below.
    const KVPAPER_Paper a4(GetStandardPaperSizeByIndex(4), KVPAPER_Paper::Orientation_Landscape, 10, 20, 30,
                           40);
    EXPECT_EQ(a4.GetPaperLayoutWidth(), 297);
    EXPECT_EQ(a4.GetPaperLayoutHeight(), 210);
    EXPECT_EQ(a4.GetLeftMargin(), 10);
    EXPECT_EQ(a4.GetTopMargin(), 30);
    // Differs from a4 in orientation alone, so the unequal comparison and hash that follow can
    // come from nothing else.
    const KVPAPER_Paper portrait(GetStandardPaperSizeByIndex(4), KVPAPER_Paper::Orientation_Portrait, 10, 20,
                                 30, 40);
    EXPECT_EQ(portrait.GetPaperLayoutWidth(), 210);
    EXPECT_NE(portrait, a4);
    EXPECT_NE(HashOf(portrait), HashOf(a4));
    EXPECT_EQ(HashOf(a4), HashOf(KVPAPER_Paper(a4)));
}

TEST(KVPAPER_Registry, StoreAndReadBack) {
    KV_RegistryFolder folder;
    // The size, orientation and margins all differ from the default paper used for reading back,
    // so an item that was not stored would return as the default and break the equality.
    const KVPAPER_Paper paper(GetStandardPaperSizeByIndex(13), KVPAPER_Paper::Orientation_Landscape, 5, 6, 7,
                              8);
    KVPAPER_SetPaper(&folder, "Paper", paper);
    EXPECT_TRUE(folder.GetFolderIfExists("Paper")->IsFolder("Size"));
    EXPECT_EQ(KVPAPER_GetPaper(&folder, "Paper", KVPAPER_Paper()), paper);
    EXPECT_EQ(KVPAPER_GetPaper(&folder, "Missing", paper), paper);

    // A missing sub-folder gives the default exactly; a partial one takes the default's items.
    const KVPAPER_PaperSize a3 = GetStandardPaperSizeByIndex(14);
    EXPECT_EQ(KVPAPER_GetPaperSize(&folder, "None", a3), a3);
    // Builds a folder with a single item by hand, to show that the stored point wins while name,
    // margins and units come from A3.
    KV_SetPoint(folder.GetFolder("OnlySize"), "Size", KV_Point<double>(100, 200));
    const KVPAPER_PaperSize partial = KVPAPER_GetPaperSize(&folder, "OnlySize", a3);
    EXPECT_EQ(partial.GetSize(), KV_Point<double>(100, 200));
    EXPECT_EQ(partial.GetName(), a3.GetName());
    EXPECT_EQ(partial.GetDefaultMargins(), a3.GetDefaultMargins());
    EXPECT_EQ(partial.GetUnits(), a3.GetUnits());
}
