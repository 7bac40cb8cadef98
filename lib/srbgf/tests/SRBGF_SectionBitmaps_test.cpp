/*
 * Checks the picture that each kind of section hands out through GetSectionBitmap: its size, its
 * colours, and which sections share one. A list with one section of each tagged class drives the
 * checks that span classes, and the pixels are read back through a memory device context where
 * comparing bitmap objects is not enough. The fixture has to run before a picture is asked for,
 * because it makes failures throw and sets the module handle that the resources come from.
 */
#include "SRBGF_SectionTree.h"
#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"

#include "KVLOW_WIN_Core.h"
#include "KV_Assert.h"
#include "KV_Exception.h"

#include <w32_gdi_functions.h>
#include <w32_kernel.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string S(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// One section of every tagged class.
std::vector<std::unique_ptr<SRBGF_Section>> EveryTaggedSection() {
    // The vector owns the sections. A range-for over the returned temporary keeps it alive until
    // the loop ends, but a pointer kept beyond that would dangle.
    std::vector<std::unique_ptr<SRBGF_Section>> all;
    all.emplace_back(new SRBGF_Section_AREM);
    all.emplace_back(new SRBGF_Section_ARES);
    all.emplace_back(new SRBGF_Section_ATRC);
    all.emplace_back(new SRBGF_Section_ATRF);
    all.emplace_back(new SRBGF_Section_ATRI);
    all.emplace_back(new SRBGF_Section_ATRS);
    all.emplace_back(new SRBGF_Section_ATRT);
    all.emplace_back(new SRBGF_Section_BKMP);
    all.emplace_back(new SRBGF_Section_CART);
    all.emplace_back(new SRBGF_Section_DAPY);
    all.emplace_back(new SRBGF_Section_DATE);
    all.emplace_back(new SRBGF_Section_DESL);
    all.emplace_back(new SRBGF_Section_DESS);
    all.emplace_back(new SRBGF_Section_DPAL);
    all.emplace_back(new SRBGF_Section_ENDF);
    all.emplace_back(new SRBGF_Section_GRID);
    all.emplace_back(new SRBGF_Section_GTSH);
    all.emplace_back(new SRBGF_Section_HEAD);
    all.emplace_back(new SRBGF_Section_LINC);
    all.emplace_back(new SRBGF_Section_LINM);
    all.emplace_back(new SRBGF_Section_LINS);
    all.emplace_back(new SRBGF_Section_MTRC);
    all.emplace_back(new SRBGF_Section_PERS);
    all.emplace_back(new SRBGF_Section_PNTM);
    all.emplace_back(new SRBGF_Section_PNTS);
    all.emplace_back(new SRBGF_Section_PROG);
    all.emplace_back(new SRBGF_Section_SORC);
    all.emplace_back(new SRBGF_Section_SUBG);
    all.emplace_back(new SRBGF_Section_TIME);
    all.emplace_back(new SRBGF_Section_TITL);
    all.emplace_back(new SRBGF_Section_UTMC);
    all.emplace_back(new SRBGF_Section_WARN);
    all.emplace_back(new SRBGF_Section_ZCRD);
    return all;
}

// The colours of a bitmap, top row first.
std::vector<std::vector<COLORREF>> Pixels(const KVR_Bitmap &bitmap) {
    const KVR_Bitmap::PointType size = bitmap.GetSize();
    // GetPixel reads from a device context, not from a bitmap, so the bitmap is selected into a
    // memory one. With a null argument it is made to match the screen, and no window is needed.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap.GetBitmapHandle());
    // Rows come first, so a pixel is addressed as rows[y][x].
    std::vector<std::vector<COLORREF>> rows(size_t(size.y), std::vector<COLORREF>(size_t(size.x)));
    for (int32_t y = 0; y < size.y; ++y)
        for (int32_t x = 0; x < size.x; ++x)
            rows[y][x] = GetPixel(dc, x, y);
    // The bitmap must be out of the context before the context is deleted. GDI also lets a bitmap
    // be selected into only one context at a time, so a picture left selected could not be read
    // again by the next call.
    SelectObject(dc, old);
    DeleteDC(dc);
    return rows;
}

// Failed assertions and failed API calls throw; resources are the test program's own.
class SRBGFSectionBitmaps : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept so that TearDown can put it back. The report method and the instance handle set
        // below are not restored, only set again for each test.
        Saved = KV_GetBadAssertAction();
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
        KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    }
    // Also undoes a change made inside a test, as the root section's test does when it switches to
    // Ignore.
    void TearDown() override { KV_SetBadAssertAction(Saved); }
    KV_BadAssertActionType Saved{};
};

TEST_F(SRBGFSectionBitmaps, EveryTagHasASixteenPixelSquareColourPicture) {
    for (const auto &section : EveryTaggedSection()) {
        SCOPED_TRACE(S(section->GetSectionName()));
        const KVR_Bitmap bitmap = section->GetSectionBitmap();
        EXPECT_EQ(bitmap.GetSize(), KVR_Bitmap::PointType(16, 16));
        EXPECT_TRUE(bitmap.IsColor());
    }
}

TEST_F(SRBGFSectionBitmaps, PictureIsLoadedOncePerClassAndSharedByItsSections) {
    const SRBGF_Section_GRID first;
    SRBGF_Section_GRID second;
    // Gives the two sections different contents, so the equal pictures below show that sharing
    // goes by class and not by data.
    second.NI = 7;
    const KVR_Bitmap a = first.GetSectionBitmap();
    const KVR_Bitmap b = first.GetSectionBitmap();
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(second.GetSectionBitmap() == a);
    EXPECT_EQ(Pixels(a), Pixels(b));

    // Another class has its own picture, whose pixels differ.
    const KVR_Bitmap other = SRBGF_Section_SUBG().GetSectionBitmap();
    // The pixels are compared as well, since two copies of one image could differ as objects and
    // still look the same.
    EXPECT_TRUE(other != a);
    EXPECT_NE(Pixels(other), Pixels(a));
}

TEST_F(SRBGFSectionBitmaps, PictureShowsTheKindOfSection) {
    // Corners on white; the tile of a grid section green, of a feature maroon.
    const auto grid = Pixels(SRBGF_Section_GRID().GetSectionBitmap());
    EXPECT_EQ(grid[0][0], RGB(255, 255, 255));
    // Row 3, column 1: the pixel at x = 1, y = 3.
    EXPECT_EQ(grid[3][1], RGB(0, 128, 0));
    const auto line = Pixels(SRBGF_Section_LINS().GetSectionBitmap());
    EXPECT_EQ(line[3][1], RGB(128, 0, 0));
}

TEST_F(SRBGFSectionBitmaps, UnrecognizedSectionsShareTheirOwnPicture) {
    const SRBGF_Section_Unrecognized plain;
    // Carries the name of a known tag but stays of the unrecognized class, so a lookup by name
    // would give the wrong picture here.
    const SRBGF_Section_Unrecognized named("GRID", 2, KV_Array<char>(),
                                           SRBGF_Section_Unrecognized::Format_ASCII);
    const KVR_Bitmap bitmap = plain.GetSectionBitmap();
    EXPECT_EQ(bitmap.GetSize(), KVR_Bitmap::PointType(16, 16));
    EXPECT_TRUE(named.GetSectionBitmap() == bitmap);
    // Even under a known tag's name it is not that tag's picture.
    EXPECT_NE(Pixels(bitmap), Pixels(SRBGF_Section_GRID().GetSectionBitmap()));
    for (const auto &section : EveryTaggedSection())
        EXPECT_TRUE(section->GetSectionBitmap() != bitmap) << S(section->GetSectionName());
}

TEST_F(SRBGFSectionBitmaps, RootHasNoPictureAndReportsTheCall) {
    SRBGF_SectionTree_RootSection root;
    // The fixture's assert action turns the reported call into an exception.
    EXPECT_THROW(root.GetSectionBitmap(), KV_Exception);

    // With failed assertions ignored, the same call runs to its end and has to answer a null
    // bitmap.
    KV_SetBadAssertAction(KV_BadAssertAction_Ignore);
    EXPECT_TRUE(root.GetSectionBitmap().IsNull());
}

} // namespace
