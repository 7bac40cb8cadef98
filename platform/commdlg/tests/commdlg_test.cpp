/*
 * These tests drive the common dialogs without a screen: each queues answers or installs a
 * provider, calls a dialog function, then checks the return value, CommDlgExtendedError, the
 * caller's structure and the record kept of the call. Answers, records and the provider are shared
 * by the whole process, so the order of queueing and calling decides which answer a dialog gets. A
 * cancel and a failure both return FALSE, and the error code tells them apart, being 0 for a
 * cancel. Handles that the print and page-setup dialogs hand back belong to the test, which frees
 * them.
 */
#include "w32_commdlg_functions.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "w32_gdi_functions.h"
#include "w32_kernel.h"

namespace {

// Resets on both sides of a test, so that an answer left unused or a record of an earlier call
// cannot shift the queue or the counts of the next one. A provider is not among the things the
// reset is documented to forget, so a test that installs one removes it itself.
class CommonDialogs : public testing::Test {
protected:
    void SetUp() override { W32SI_ResetCommonDialogs(); }
    void TearDown() override { W32SI_ResetCommonDialogs(); }

    // Needs at least one dialog call since the last reset: with a count of 0 the index is -1,
    // which is out of range, and the expectation fails.
    static W32SI_CommonDialogRecord LastRecord() {
        W32SI_CommonDialogRecord r;
        EXPECT_TRUE(W32SI_GetCommonDialogRecord(W32SI_GetCommonDialogRecordCount() - 1, &r));
        return r;
    }
};

// Everything not set here stays zero: no flags, filter, title or default extension. The structure
// points at the caller's buffer, which must outlive it.
OPENFILENAMEA FileRecord(char *buffer, DWORD size) {
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = size;
    return ofn;
}

// The answer's other fields keep their defaults, so the dialog ends as if confirmed with OK and
// leaves the caller's filter alone.
void QueueFileAnswer(int kind, const char *name) {
    W32SI_CommonDialogAnswer a;
    a.kind = kind;
    a.fileName = name;
    W32SI_QueueCommonDialogAnswer(&a);
}

PRINTDLGA PrintRecord() {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    return pd;
}

// Offsets in a DEVNAMES block count characters from its start, which are bytes in the ANSI form.
// The name is copied into a string before the unlock, because the locked pointer may not be used
// afterwards.
std::string DeviceOf(HGLOBAL devNames) {
    const auto *base = static_cast<const char *>(GlobalLock(devNames));
    DEVNAMES dn;
    std::memcpy(&dn, base, sizeof dn);
    std::string device = base + dn.wDeviceOffset;
    GlobalUnlock(devNames);
    return device;
}

} // namespace

TEST_F(CommonDialogs, AnUnscriptedDialogIsARecordedCancel) {
    char buffer[64] = "start.txt";
    OPENFILENAMEA ofn = FileRecord(buffer, sizeof buffer);
    ofn.lpstrTitle = "Pick One";
    ofn.lpstrDefExt = "out";
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    ASSERT_EQ(W32SI_GetCommonDialogRecordCount(), 1);
    W32SI_CommonDialogRecord r = LastRecord();
    EXPECT_EQ(r.kind, W32SI_DIALOG_OPENFILE);
    EXPECT_FALSE(r.scripted);
    EXPECT_STREQ(r.title, "Pick One");
    EXPECT_STREQ(r.initialFile, "start.txt");
    EXPECT_STREQ(r.defaultExtension, "out");
    // A cancel leaves the name the caller put in the buffer as it was.
    EXPECT_STREQ(buffer, "start.txt");

    PRINTDLGA pd = PrintRecord();
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // A cancelled print dialog hands out no memory, so there is nothing to free here.
    EXPECT_EQ(pd.hDevNames, nullptr);
}

// The open answer is queued between two save answers but does not hold them up, since a dialog
// takes the oldest answer of its own kind.
TEST_F(CommonDialogs, FileNamesAnsweredInOrderPerKind) {
    QueueFileAnswer(W32SI_DIALOG_SAVEFILE, "/tmp/out/report");
    QueueFileAnswer(W32SI_DIALOG_OPENFILE, "/data/case.xml");
    QueueFileAnswer(W32SI_DIALOG_SAVEFILE, "second.txt");
    char buffer[64] = "";
    OPENFILENAMEA ofn = FileRecord(buffer, sizeof buffer);
    ofn.lpstrDefExt = "out";
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_STREQ(buffer, "/tmp/out/report.out");
    // "/tmp/out/" has 9 characters, so the name starts at offset 9. "report" fills 9 to 14 and the
    // dot is at 15, which puts the added extension at 16.
    EXPECT_EQ(ofn.nFileOffset, 9);
    EXPECT_EQ(ofn.nFileExtension, 16);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(buffer, "/data/case.xml");
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    // This name already has an extension, so "out" is not added.
    EXPECT_STREQ(buffer, "second.txt");
    // Both save answers are used up, so the third save is a plain cancel with error 0.
    EXPECT_FALSE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

// The user's choice of filter comes back in the record; an answer that names none keeps the
// caller's, as a user who leaves the filter alone does.
TEST_F(CommonDialogs, FileDialogAnswersTheChosenFilter) {
    W32SI_CommonDialogAnswer a;
    a.kind = W32SI_DIALOG_OPENFILE;
    a.fileName = "plan.dat";
    a.filterIndex = 2;
    W32SI_QueueCommonDialogAnswer(&a);
    QueueFileAnswer(W32SI_DIALOG_OPENFILE, "plan.txt");
    char buffer[64] = "";
    OPENFILENAMEA ofn = FileRecord(buffer, sizeof buffer);
    // The filter is a run of description and pattern pairs, each piece ended by a NUL. The
    // literal's own terminator supplies the empty piece that closes the list.
    ofn.lpstrFilter = "Data\0*.dat\0Text\0*.txt\0";
    ofn.nFilterIndex = 1;
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(ofn.nFilterIndex, 2u);
    // The record holds the structure as it was on entry, so it still shows 1 although the caller's
    // copy has been changed to 2.
    EXPECT_EQ(LastRecord().openFileName.nFilterIndex, 1u);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    // The second answer has filter index 0, so the 2 written back by the first call stays.
    EXPECT_EQ(ofn.nFilterIndex, 2u);
}

// A name chosen without an extension takes that of the chosen filter where the caller asks for a
// default extension, so the file's type and its extension agree; a filter of no plain extension
// ("*.*", "data*") and a caller without a default extension keep what they had.
TEST_F(CommonDialogs, ANameWithoutExtensionTakesThatOfTheChosenFilter) {
    // A ChosenFilter of 0 stands for a user who leaves the filter alone, so CallerFilter decides.
    // With "htm", caller filter 1 and chosen filter 2, the pattern "*.txt" turns "report" into
    // "report.txt".
    const struct {
        const char *DefaultExtension;
        DWORD CallerFilter, ChosenFilter;
        const char *Name, *Saved;
    } cases[] = {
        {"htm", 1, 0, "report", "report.htm"}, {"htm", 1, 2, "report", "report.txt"},
        {"htm", 2, 0, "report", "report.txt"}, {"htm", 1, 3, "report", "report.htm"},
        {"htm", 1, 4, "report", "report.htm"}, {"htm", 1, 2, "report.htm", "report.htm"},
        {nullptr, 1, 2, "report", "report"},   {"htm", 9, 0, "report", "report.htm"},
    };
    for (const auto &c : cases) {
        W32SI_CommonDialogAnswer a;
        a.kind = W32SI_DIALOG_SAVEFILE;
        a.fileName = c.Name;
        a.filterIndex = c.ChosenFilter;
        W32SI_QueueCommonDialogAnswer(&a);
        char buffer[64] = "";
        OPENFILENAMEA ofn = FileRecord(buffer, sizeof buffer);
        // Four filters: the first gives "htm" from its first pattern and the second "txt", while
        // the third and fourth give no plain extension. Index 9 in the last case is past the end
        // of the list and falls back to the caller's "htm".
        ofn.lpstrFilter = "HTML\0*.htm;*.html\0Text\0*.txt\0All\0*.*\0Data\0data*\0";
        ofn.nFilterIndex = c.CallerFilter;
        ofn.lpstrDefExt = c.DefaultExtension;
        ASSERT_TRUE(GetSaveFileNameA(&ofn));
        EXPECT_STREQ(buffer, c.Saved)
            << c.Name << " under filter " << c.CallerFilter << "/" << c.ChosenFilter;
    }
}

// Several files chosen in one folder come back as the folder and the names after it, each ended
// by a NUL and the list by another, with the offset of the first name; a caller that did not ask
// for several gets the single name, and a list too long for its buffer says the size it needs.
TEST_F(CommonDialogs, MultipleSelectionAnswersTheFolderAndItsNames) {
    // The literal's implicit NUL is the one that ends the list, so sizeof is 25: 12 for the
    // folder, 6 for each name and 1 for the end.
    static const char chosen[] = "/cases/base\0a.xml\0b.xml\0";
    W32SI_CommonDialogAnswer a;
    a.kind = W32SI_DIALOG_OPENFILE;
    a.fileName = "/cases/base/a.xml";
    a.fileNames = chosen;
    W32SI_QueueCommonDialogAnswer(&a); // the queue keeps its own copy of the list
    W32SI_QueueCommonDialogAnswer(&a);
    W32SI_QueueCommonDialogAnswer(&a);
    char buffer[64];
    // Filled with a non-zero byte so that the comparison of all 25 bytes proves the closing NULs
    // were written by the dialog and not left from an empty buffer.
    std::memset(buffer, 'x', sizeof buffer);
    OPENFILENAMEA ofn = FileRecord(buffer, sizeof buffer);
    ofn.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(buffer, sizeof chosen), std::string(chosen, sizeof chosen));
    // The folder's 11 characters and its NUL come before the first name.
    EXPECT_EQ(ofn.nFileOffset, 12);

    // Without OFN_ALLOWMULTISELECT the list in the same answer is passed over and fileName is
    // used.
    ofn.Flags = OFN_EXPLORER;
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(buffer, "/cases/base/a.xml");

    char small[16] = "";
    OPENFILENAMEA tight = FileRecord(small, sizeof small);
    tight.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    EXPECT_FALSE(GetOpenFileNameA(&tight));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    WORD need = 0;
    // On FNERR_BUFFERTOOSMALL the first two bytes of the buffer hold the needed size as a WORD,
    // not text. The list needs 25 bytes and the buffer has 16.
    std::memcpy(&need, small, sizeof need);
    EXPECT_EQ(need, sizeof chosen);
}

TEST_F(CommonDialogs, FileDialogFailures) {
    QueueFileAnswer(W32SI_DIALOG_OPENFILE, "/a/rather/long/name.txt");
    char small[8] = "";
    OPENFILENAMEA ofn = FileRecord(small, sizeof small);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    WORD need = 0;
    std::memcpy(&need, small, sizeof need);
    // The path has 23 characters, and the size asked for includes the NUL.
    EXPECT_EQ(need, 24);

    // A size that matches no known form of the structure is refused with an error of its own,
    // although no answer is queued.
    ofn.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);

    W32SI_CommonDialogAnswer failing;
    failing.kind = W32SI_DIALOG_OPENFILE;
    failing.failure = CDERR_DIALOGFAILURE;
    // The long name has left the queue by now; otherwise it would come first and give
    // FNERR_BUFFERTOOSMALL again. A non-zero failure code wins over the default confirm of TRUE.
    W32SI_QueueCommonDialogAnswer(&failing);
    ofn.lStructSize = sizeof ofn;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_DIALOGFAILURE);
}

TEST_F(CommonDialogs, PrintDialogAnswersWithTheVirtualPrinter) {
    W32SI_CommonDialogAnswer a;
    a.kind = W32SI_DIALOG_PRINT;
    a.printChoice = PD_PAGENUMS;
    a.fromPage = 2;
    a.toPage = 40;
    a.copies = 3;
    a.printToFile = TRUE;
    W32SI_QueueCommonDialogAnswer(&a);
    PRINTDLGA pd = PrintRecord();
    // PD_NOSELECTION withdraws only the selection, so a page range may still be chosen. The copies
    // flag sends the count to the DEVMODE, which is why nCopies comes back as 1 and dmCopies as 3.
    pd.Flags = PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION | PD_RETURNDC;
    pd.nMinPage = 1;
    pd.nMaxPage = 9;
    pd.nFromPage = 1;
    pd.nToPage = 9;
    ASSERT_TRUE(PrintDlgA(&pd)) << CommDlgExtendedError();
    EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION), PD_PAGENUMS);
    EXPECT_TRUE(pd.Flags & PD_PRINTTOFILE);
    EXPECT_EQ(pd.nFromPage, 2);
    EXPECT_EQ(pd.nToPage, 9); // the dialog keeps the range within the pages offered
    EXPECT_EQ(pd.nCopies, 1);
    ASSERT_NE(pd.hDevMode, nullptr);
    ASSERT_NE(pd.hDevNames, nullptr);
    EXPECT_EQ(DeviceOf(pd.hDevNames), W32SI_DEFAULT_PRINTER_NAME);
    const auto *dm = static_cast<const DEVMODEA *>(GlobalLock(pd.hDevMode));
    EXPECT_EQ(dm->dmCopies, 3);
    GlobalUnlock(pd.hDevMode);
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, TECHNOLOGY), DT_RASPRINTER);
    // The device context asked for with PD_RETURNDC belongs to the caller. The two global handles
    // are kept and passed in again by the second call.
    DeleteDC(pd.hDC);

    W32SI_CommonDialogRecord r = LastRecord();
    EXPECT_TRUE(r.scripted);
    EXPECT_EQ(r.minPage, 1);
    EXPECT_EQ(r.maxPage, 9);

    // A choice the caller does not offer falls back to all pages.
    a.printChoice = PD_SELECTION;
    a.printToFile = FALSE;
    W32SI_QueueCommonDialogAnswer(&a);
    // Without the copies flag the 3 copies now come back in nCopies. PD_ALLPAGES is 0, so it shows
    // only as the absence of the other choices.
    pd.Flags = PD_NOSELECTION;
    pd.hDC = nullptr;
    ASSERT_TRUE(PrintDlgA(&pd));
    EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE), 0u);
    EXPECT_EQ(pd.nCopies, 3);
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

TEST_F(CommonDialogs, PrintDialogRefusesForeignOrDefaultConflicts) {
    PRINTDLGA pd = PrintRecord();
    // PD_RETURNDEFAULT fills in the default printer without needing an answer, but the call is
    // recorded like any other.
    pd.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlgA(&pd));
    EXPECT_EQ(W32SI_GetCommonDialogRecordCount(), 1);
    EXPECT_FALSE(PrintDlgA(&pd)); // handles given with PD_RETURNDEFAULT
    EXPECT_EQ(CommDlgExtendedError(), PDERR_RETDEFFAILURE);

    // A DEVNAMES block naming another printer.
    GlobalFree(pd.hDevNames);
    const char names[] = "winspool\0Elsewhere\0LPT1:";
    pd.hDevNames = GlobalAlloc(GMEM_MOVEABLE, sizeof(DEVNAMES) + sizeof names);
    auto *block = static_cast<char *>(GlobalLock(pd.hDevNames));
    // The DEVNAMES header is 8 bytes, so the driver name starts at 8. "winspool" and its NUL take
    // 9, which puts the device at 17, and "Elsewhere" with its NUL takes 10, which puts the port
    // at 27.
    DEVNAMES dn{8, 17, 27, 0};
    std::memcpy(block, &dn, sizeof dn);
    std::memcpy(block + 8, names, sizeof names);
    GlobalUnlock(pd.hDevNames);
    W32SI_CommonDialogAnswer a;
    a.kind = W32SI_DIALOG_PRINT;
    // With a confirming answer queued, the FALSE below can come only from the check of the
    // printer's name; a cancel would leave error 0.
    W32SI_QueueCommonDialogAnswer(&a);
    pd.Flags = 0;
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(CommDlgExtendedError(), PDERR_PRINTERNOTFOUND);
    // A failed call does not take over the handles, so both are still the test's to free.
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

TEST_F(CommonDialogs, PageSetupDefaultsAndChosenMargins) {
    PAGESETUPDLGA psd{};
    psd.lStructSize = sizeof psd;
    psd.Flags = PSD_RETURNDEFAULT;
    ASSERT_TRUE(PageSetupDlgA(&psd));
    EXPECT_TRUE(psd.Flags & PSD_INTHOUSANDTHSOFINCHES);
    DEVMODEA printer;
    W32SI_GetPrinterDefaults(&printer);
    ASSERT_EQ(printer.dmPaperSize, DMPAPER_LETTER);
    // The caller named no unit and gets thousandths of an inch: Letter is 8.5 by 11 inches, the
    // default margin 1 inch and the smallest top margin a quarter inch.
    EXPECT_EQ(psd.ptPaperSize.x, 8500);
    EXPECT_EQ(psd.ptPaperSize.y, 11000);
    EXPECT_EQ(psd.rtMargin.left, 1000);
    EXPECT_EQ(psd.rtMinMargin.top, 250);

    W32SI_CommonDialogAnswer a;
    a.kind = W32SI_DIALOG_PAGESETUP;
    a.setMargins = TRUE;
    a.margins = RECT{1500, 500, 700, 900};
    a.paperSize = DMPAPER_A4;
    a.orientation = DMORIENT_LANDSCAPE;
    W32SI_QueueCommonDialogAnswer(&a);
    // The unit is now a hundredth of a millimetre. A4 is 210 by 297 mm, and landscape swaps the
    // sides to 29700 by 21000. The margins are taken as given in that unit, so 1500 means 15 mm.
    psd.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
    ASSERT_TRUE(PageSetupDlgA(&psd));
    EXPECT_EQ(psd.rtMargin.left, 1500);
    EXPECT_EQ(psd.rtMargin.bottom, 900);
    EXPECT_EQ(psd.ptPaperSize.x, 29700);
    EXPECT_EQ(psd.ptPaperSize.y, 21000);
    EXPECT_FALSE(psd.Flags & PSD_INTHOUSANDTHSOFINCHES);
    const auto *dm = static_cast<const DEVMODEA *>(GlobalLock(psd.hDevMode));
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    GlobalUnlock(psd.hDevMode);
    // The printer's own settings are not changed by a dialog.
    W32SI_GetPrinterDefaults(&printer);
    EXPECT_EQ(printer.dmPaperSize, DMPAPER_LETTER);

    EXPECT_FALSE(PageSetupDlgA(&psd)); // unscripted
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // The record shows the margins on entry, which are those the previous call wrote into the same
    // structure.
    EXPECT_EQ(LastRecord().margins.left, 1500);
    GlobalFree(psd.hDevMode);
    GlobalFree(psd.hDevNames);
}

TEST_F(CommonDialogs, ColourAndFont) {
    COLORREF custom[16] = {};
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.lpCustColors = custom;
    W32SI_CommonDialogAnswer a;
    a.kind = W32SI_DIALOG_CHOOSECOLOR;
    a.color = RGB(10, 20, 30);
    W32SI_QueueCommonDialogAnswer(&a);
    ASSERT_TRUE(ChooseColorA(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(10, 20, 30));

    LOGFONTA lf{};
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    cf.Flags = CF_LIMITSIZE;
    // A smallest size above the largest is refused before an answer matters: none is queued, and a
    // mere cancel would give error 0.
    cf.nSizeMin = 12;
    cf.nSizeMax = 8;
    EXPECT_FALSE(ChooseFontA(&cf));
    EXPECT_EQ(CommDlgExtendedError(), CFERR_MAXLESSTHANMIN);
    W32SI_CommonDialogAnswer f;
    f.kind = W32SI_DIALOG_CHOOSEFONT;
    f.font.lfHeight = -16;
    std::strcpy(f.font.lfFaceName, "Arial");
    f.pointSize = 120;
    f.fontColor = RGB(255, 0, 0);
    W32SI_QueueCommonDialogAnswer(&f);
    // Replacing the flags also drops CF_LIMITSIZE, so the reversed size range no longer counts.
    // The size of 120 is in tenths of a point, that is 12 points.
    cf.Flags = CF_EFFECTS;
    ASSERT_TRUE(ChooseFontA(&cf));
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(cf.iPointSize, 120);
    EXPECT_EQ(cf.rgbColors, RGB(255, 0, 0));
}

TEST_F(CommonDialogs, OlderFileRecordIsTakenAndRecordedAsItCame) {
    char buffer[64] = "old.txt";
    // Bytes past the older record's end belong to someone else and must stay untouched.
    struct {
        OPENFILENAMEA ofn;
        char guard[16];
    } block;
    std::memset(&block, 0x5A, sizeof block);
    // Only the older record's bytes are cleared. The newer fields at the end of OPENFILENAMEA and
    // the guard keep 0x5A, so a write past the stated size shows up.
    std::memset(&block.ofn, 0, OPENFILENAME_SIZE_VERSION_400A);
    block.ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    block.ofn.lpstrFile = buffer;
    block.ofn.nMaxFile = sizeof buffer;
    block.ofn.Flags = OFN_HIDEREADONLY | OFN_LONGNAMES;
    static const char filter[] = "Text files\0*.txt;*.csv\0All files\0*.*\0";
    block.ofn.lpstrFilter = filter;
    QueueFileAnswer(W32SI_DIALOG_OPENFILE, "/data/a.csv");
    ASSERT_TRUE(GetOpenFileNameA(&block.ofn));
    EXPECT_STREQ(buffer, "/data/a.csv");
    const unsigned char *tail =
        reinterpret_cast<const unsigned char *>(&block.ofn) + OPENFILENAME_SIZE_VERSION_400A;
    for (size_t i = 0; i < sizeof block - OPENFILENAME_SIZE_VERSION_400A; ++i)
        ASSERT_EQ(tail[i], 0x5A) << "byte " << i << " past the record was written";

    const W32SI_CommonDialogRecord r = LastRecord();
    EXPECT_EQ(r.openFileName.lStructSize, 136u);
    EXPECT_EQ(r.openFileName.Flags, OFN_HIDEREADONLY | OFN_LONGNAMES);
    // FlagsEx lies past the older record and holds 0x5A bytes in the caller's memory. Reading 0
    // here shows that only lStructSize bytes were copied into the record.
    EXPECT_EQ(r.openFileName.FlagsEx, 0u);
    ASSERT_EQ(r.filterLength, sizeof filter);
    // Compared by length, because a C string comparison would stop at the first NUL inside the
    // filter.
    EXPECT_EQ(std::string(r.filter, r.filterLength), std::string(filter, sizeof filter));
}

TEST_F(CommonDialogs, ProviderAnswersOnlyWhenNothingIsScripted) {
    // Static, because the provider is a plain function pointer and its lambda can capture nothing.
    // They are set again below since they outlive one run of the test.
    static int calls = 0;
    static std::string seenTitle;
    calls = 0;
    W32SI_SetCommonDialogProvider([](int kind, const void *record, W32SI_CommonDialogAnswer *answer) -> BOOL {
        ++calls;
        if (kind == W32SI_DIALOG_CHOOSECOLOR) {
            answer->color = RGB(1, 2, 3);
            return TRUE;
        }
        if (kind != W32SI_DIALOG_SAVEFILE)
            return FALSE;
        seenTitle = static_cast<const OPENFILENAMEA *>(record)->lpstrTitle;
        // A literal satisfies the rule that the name stays valid until the provider is called
        // again.
        answer->fileName = "/home/user/chosen";
        return TRUE;
    });
    char buffer[64] = "";
    OPENFILENAMEA ofn = FileRecord(buffer, sizeof buffer);
    ofn.lpstrTitle = "Save As";
    ofn.lpstrDefExt = "xml";
    QueueFileAnswer(W32SI_DIALOG_SAVEFILE, "/scripted.xml");
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_STREQ(buffer, "/scripted.xml");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(LastRecord().scripted);

    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    // The provider's answer is applied as a scripted one: the default extension is added.
    EXPECT_STREQ(buffer, "/home/user/chosen.xml");
    EXPECT_EQ(seenTitle, "Save As");
    EXPECT_FALSE(LastRecord().scripted);
    EXPECT_TRUE(LastRecord().provided);

    COLORREF custom[16] = {};
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.lpCustColors = custom;
    ASSERT_TRUE(ChooseColorA(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));

    // A provider that cannot show the dialog leaves it cancelled.
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_FALSE(LastRecord().provided);
    // Removed by hand so that later tests find unanswered dialogs cancelled.
    W32SI_SetCommonDialogProvider(nullptr);
    // One call each for the second save, the colour and the refused open dialog; the scripted save
    // never reached the provider.
    EXPECT_EQ(calls, 3);
}
