// The virtual printer: device capabilities, settings, print jobs written as PDF files.

#include "SondrelTestProcess.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GdiTestSupport.h"
#include "SondrelProgramText.h"
#include "SondrelTempFolder.h"
#include "w32_kernel.h"

namespace fs = std::filesystem;

namespace {

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        W32SI_GetPrinterDefaults(&saved_);
        std::string pattern = sondrel_test::TempPattern("sondrel-gdi-print-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        W32SI_SetPrinterDefaults(&saved_);
        W32SI_SetPrintOutputFolder(nullptr);
        fs::remove_all(dir_);
    }
    // A printer context at the lowest resolution, so that pages stay small.
    static HDC printer() {
        DEVMODEA dm{};
        dm.dmSize = sizeof dm;
        dm.dmFields = DM_PRINTQUALITY;
        dm.dmPrintQuality = 72;
        return CreateDCA(nullptr, W32SI_DEFAULT_PRINTER_NAME, nullptr, &dm);
    }
    static std::string read(const fs::path &p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The page count of a PDF: the /Count of its page tree, and the number of page objects.
    static int pdfPageCount(const std::string &pdf) {
        size_t tree = pdf.find("/Type /Pages");
        if (tree == std::string::npos)
            return -1;
        size_t open = pdf.rfind("<<", tree), close = pdf.find(">>", tree);
        size_t count = pdf.find("/Count", open);
        if (open == std::string::npos || count == std::string::npos || count > close)
            return -1;
        return std::atoi(pdf.c_str() + count + 6);
    }
    static int pdfPageObjects(const std::string &pdf) {
        int n = 0;
        for (size_t at = pdf.find("/Type /Page"); at != std::string::npos;
             at = pdf.find("/Type /Page", at + 1)) {
            n += pdf.compare(at, 12, "/Type /Pages") != 0;
        }
        return n;
    }
    DEVMODEA saved_{};
    fs::path dir_;
};

} // namespace

TEST_F(PrinterTest, DeviceCapabilitiesAtTheDefaultResolution) {
    HDC dc = CreateDCA("winspool", W32SI_DEFAULT_PRINTER_NAME, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 2550); // Letter, 8.5 x 11 inches
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 3300);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 75);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 75);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2400);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3150);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 203);
    EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT, 0);
    DeleteDC(dc);
    // Settings handed over in a DEVMODE: A4 landscape.
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    dm.dmPaperSize = DMPAPER_A4;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    dc = CreateDCA(nullptr, W32SI_DEFAULT_PRINTER_NAME, nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 3508);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 2480);
    DeleteDC(dc);
    // Unknown printers and paper sizes are refused.
    EXPECT_EQ(CreateDCA(nullptr, "No Such Printer", nullptr, nullptr), nullptr);
    dm.dmPaperSize = 999;
    EXPECT_EQ(CreateDCA(nullptr, W32SI_DEFAULT_PRINTER_NAME, nullptr, &dm), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(PrinterTest, SettingsForTheDialogs) {
    int n = 0;
    const W32SI_PaperSize *papers = W32SI_GetPrinterPaperSizes(&n);
    ASSERT_GT(n, 0);
    EXPECT_EQ(papers[0].dmPaperSize, DMPAPER_LETTER);
    DEVMODEA dm{};
    W32SI_GetPrinterDefaults(&dm);
    EXPECT_STREQ(reinterpret_cast<const char *>(dm.dmDeviceName), W32SI_DEFAULT_PRINTER_NAME);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(dm.dmPrintQuality, 300);
    dm.dmFields = DM_PAPERSIZE | DM_PRINTQUALITY;
    dm.dmPaperSize = DMPAPER_A4;
    dm.dmPrintQuality = 150;
    ASSERT_TRUE(W32SI_SetPrinterDefaults(&dm));
    HDC dc = CreateDCA(nullptr, W32SI_DEFAULT_PRINTER_NAME, nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 150);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 1240);
    DeleteDC(dc);
    dm.dmPrintQuality = 5000;
    EXPECT_FALSE(W32SI_SetPrinterDefaults(&dm));
    // DEVNAMES: driver, device and port names after the record.
    std::vector<char> block(W32SI_GetPrinterDevNames(nullptr, 0));
    ASSERT_EQ(W32SI_GetPrinterDevNames(block.data(), (DWORD)block.size()), block.size());
    DEVNAMES dn;
    std::memcpy(&dn, block.data(), sizeof dn);
    EXPECT_STREQ(block.data() + dn.wDeviceOffset, W32SI_DEFAULT_PRINTER_NAME);
    EXPECT_STREQ(block.data() + dn.wDriverOffset, W32SI_PRINTER_DRIVER_NAME);
    EXPECT_EQ(dn.wDefault, DN_DEFAULTPRN);
}

TEST_F(PrinterTest, ThreePageJobWritesThreePages) {
    HDC dc = printer();
    ASSERT_NE(dc, nullptr);
    fs::path out = dir_ / "three pages.pdf";
    const std::string name = sondrel_test::ProgramPath(out); // the program names the file
    DOCINFOA di{sizeof di, "Noise report", name.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &di), 0);
    for (int page = 0; page < 3; ++page) {
        ASSERT_GT(StartPage(dc), 0);
        RECT r{10, 10, 100, 60};
        FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
        TextOutA(dc, 20, 80, "Page", 4);
        ASSERT_GT(EndPage(dc), 0);
    }
    EXPECT_FALSE(fs::exists(out)); // written under another name until the job ends
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    ASSERT_TRUE(fs::exists(out));
    std::string pdf = read(out);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(pdfPageCount(pdf), 3);
    EXPECT_EQ(pdfPageObjects(pdf), 3);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1); // no leftovers
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);                 // Letter, in points
    // The file has the permissions of any other file the user creates there.
    fs::path plain = dir_ / "plain";
    std::ofstream(plain).put('x');
    EXPECT_EQ(fs::status(out).permissions(), fs::status(plain).permissions());
    fs::remove(plain);
    if (sondrel_test::ProgramOnPath("pdfinfo")) {
        EXPECT_EQ(sondrel_test::PdfInfoPages(out.string()), 3);
    } else {
        std::printf("pdfinfo not installed: its check of the page count skipped\n");
    }
}

TEST_F(PrinterTest, JobWithoutOutputFileGoesToTheOutputFolder) {
    W32SI_SetPrintOutputFolder(sondrel_test::ProgramPath(dir_).c_str());
    HDC dc = printer();
    DOCINFOA di{sizeof di, "Case: site/1", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &di), 0);
    StartPage(dc);
    EndPage(dc);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_TRUE(fs::exists(dir_ / "Case_ site_1.pdf"));
}

// A job's file is named after the document, without the quotes of a display name or the
// document's own extension; an absolute document name puts the file beside the document unless
// the printer has a folder of its own.
TEST_F(PrinterTest, JobFileNamesFollowTheDocument) {
    const fs::path plots = dir_ / "plots", printed = dir_ / "printed";
    fs::create_directories(plots);
    fs::create_directories(printed);
    const struct {
        std::string document;
        bool printerFolder;
        fs::path expected;
    } cases[] = {
        {"\"Example Field - Baseline.lmr\"", true, printed / "Example Field - Baseline.pdf"},
        {sondrel_test::ProgramPath(plots / "Example Field - Baseline.lmr"), false,
         plots / "Example Field - Baseline.pdf"},
        {sondrel_test::ProgramPath(plots / "Example Field - Baseline.lmr"), true,
         printed / "Example Field - Baseline.pdf"},
        {sondrel_test::ProgramPath(plots / "\"Two words.lmr\""), false, plots / "Two words.pdf"},
        {"Dravik Maps", true, printed / "Dravik Maps.pdf"},
        {"Level 2.5 dB", true, printed / "Level 2.5 dB.pdf"},
        {"\"\"", true, printed / "Document.pdf"},
    };
    for (const auto &c : cases) {
        W32SI_SetPrintOutputFolder(c.printerFolder ? sondrel_test::ProgramPath(printed).c_str() : nullptr);
        HDC dc = printer();
        DOCINFOA di{sizeof di, c.document.c_str(), nullptr, nullptr, 0};
        ASSERT_GT(StartDocA(dc, &di), 0) << c.document;
        StartPage(dc);
        EndPage(dc);
        ASSERT_GT(EndDoc(dc), 0) << c.document;
        DeleteDC(dc);
        EXPECT_TRUE(fs::exists(c.expected)) << c.document << " -> " << c.expected;
        fs::remove(c.expected);
    }
}

TEST_F(PrinterTest, AbortedAndFailedJobsLeaveNoFile) {
    HDC dc = printer();
    fs::path out = dir_ / "aborted.pdf";
    const std::string name = sondrel_test::ProgramPath(out);
    DOCINFOA di{sizeof di, "x", name.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &di), 0);
    EXPECT_EQ(StartDocA(dc, &di), SP_ERROR); // one job at a time
    StartPage(dc);
    EXPECT_EQ(StartPage(dc), SP_ERROR); // already in a page
    EndPage(dc);
    EXPECT_EQ(EndPage(dc), SP_ERROR); // not in a page
    ASSERT_GT(AbortDoc(dc), 0);
    EXPECT_EQ(AbortDoc(dc), SP_ERROR);
    EXPECT_FALSE(fs::exists(out));
    // A job deleted with its context is aborted too.
    ASSERT_GT(StartDocA(dc, &di), 0);
    DeleteDC(dc);
    EXPECT_TRUE(fs::is_empty(dir_));
    // A folder that does not exist.
    dc = printer();
    std::string missing = sondrel_test::ProgramPath(dir_ / "missing" / "x.pdf");
    DOCINFOA bad{sizeof bad, "x", missing.c_str(), nullptr, 0};
    EXPECT_EQ(StartDocA(dc, &bad), SP_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_OPEN_FAILED);
    // A name of 300 letters, longer than a folder holds, is refused when the job starts with the
    // reason, not by the last step of a drawn document as a file that could not be opened.
    std::string tooLong = sondrel_test::ProgramPath(dir_ / (std::string(296, 'n') + ".pdf"));
    DOCINFOA longName{sizeof longName, "x", tooLong.c_str(), nullptr, 0};
    EXPECT_EQ(StartDocA(dc, &longName), SP_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_TRUE(fs::is_empty(dir_));
    DeleteDC(dc);
    // Print jobs belong to printer contexts.
    DibCanvas mem(2, 2, 32);
    EXPECT_EQ(StartDocA(mem.dc, &di), SP_ERROR);
}
