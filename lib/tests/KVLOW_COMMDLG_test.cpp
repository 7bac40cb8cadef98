/*
 * Checks how the common dialog wrappers turn a dialog's outcome into a normal return, a cancel
 * exception or a reported failure. The fixture points one OPENFILENAMEA at its own buffer, and a
 * test that needs a particular outcome queues an answer before it calls the wrapper. Failures are
 * compared as one string, the exception's name and description joined by a bar. The answers are
 * kept outside the fixture, so they are reset both before and after a test.
 */
#include "KVLOW_COMMDLG.h"

#include "KVTestSupport.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>
#include <w32_commdlg_functions.h>

namespace {

class KVLOW_COMMDLGTest : public testing::Test {
protected:
    void SetUp() override {
        W32SI_ResetCommonDialogs();
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFile = buffer;
        ofn.nMaxFile = sizeof buffer;
    }
    void TearDown() override { W32SI_ResetCommonDialogs(); }
    // The defaults describe a confirmed dialog, so a cancel needs failure 0 together with confirm
    // FALSE, while a nonzero failure is the error code the wrapper has to explain.
    static void Queue(DWORD failure, const char *name = nullptr, BOOL confirm = TRUE) {
        W32SI_CommonDialogAnswer a;
        a.kind = W32SI_DIALOG_OPENFILE;
        a.failure = failure;
        a.fileName = name;
        a.confirm = confirm;
        W32SI_QueueCommonDialogAnswer(&a);
    }

    char buffer[64] = "";
    OPENFILENAMEA ofn{};
};

} // namespace

TEST_F(KVLOW_COMMDLGTest, ConfirmedDialogReturns) {
    Queue(0, "/cases/a.case");
    KVLOW_COMMDLG::GetOpenFileNameA(&ofn);
    EXPECT_STREQ(buffer, "/cases/a.case");
}

TEST_F(KVLOW_COMMDLGTest, CancelThrowsTheCancelException) {
    Queue(0, nullptr, FALSE);
    EXPECT_THROW(KVLOW_COMMDLG::GetOpenFileNameA(&ofn), KV_CancelCurrentOperationException);
    // An unscripted dialog is a cancel too.
    EXPECT_THROW(KVLOW_COMMDLG::GetOpenFileNameA(&ofn), KV_CancelCurrentOperationException);
}

TEST_F(KVLOW_COMMDLGTest, FailuresCarryTheExplanationOfTheirCode) {
    const std::string head = "Function GetOpenFileName Failed|A call to the Microsoft Windows function "
                             "\"GetOpenFileName\" failed.\n\n";
    Queue(FNERR_BUFFERTOOSMALL);
    EXPECT_EQ(
        DescribeFailure([&] { KVLOW_COMMDLG::GetOpenFileNameA(&ofn); }),
        head + "The buffer pointed to by the lpstrFile member of the OPENFILENAME structure is too small for "
               "the file name specified by the user. The first two bytes of the lpstrFile buffer contain an "
               "integer value specifying the size, in bytes (ANSI version) or 16-bit characters (Unicode "
               "version), required to receive the full name.\n");
    Queue(PDERR_NODEFAULTPRN);
    EXPECT_EQ(DescribeFailure([&] { KVLOW_COMMDLG::GetOpenFileNameA(&ofn); }),
              head + "A default printer does not exist.\n");
    // A code without an explanation of its own is given in decimal: 0x1234 is 4096 + 512 + 48 + 4
    // = 4660.
    Queue(0x1234);
    EXPECT_EQ(DescribeFailure([&] { KVLOW_COMMDLG::GetOpenFileNameA(&ofn); }),
              head + "The error code was 4660.\n");
}

TEST_F(KVLOW_COMMDLGTest, EachDialogReportsItsOwnName) {
    PRINTDLGA pd{};
    // No answer is queued in this test: the failures come from wrong structure sizes, 3 here and 0
    // in the zeroed structures below. The lengths given to substr just cover the heading, for
    // PrintDlg 8 + 1 + 8 + 1 + 7 = 25.
    pd.lStructSize = 3;
    EXPECT_EQ(DescribeFailure([&] { KVLOW_COMMDLG::PrintDlgA(&pd); }).substr(0, 25),
              "Function PrintDlg Failed|");
    PAGESETUPDLGA psd{};
    EXPECT_EQ(DescribeFailure([&] { KVLOW_COMMDLG::PageSetupDlgA(&psd); }).substr(0, 29),
              "Function PageSetupDlg Failed|");
    CHOOSECOLORA cc{};
    EXPECT_EQ(DescribeFailure([&] { KVLOW_COMMDLG::ChooseColorA(&cc); }).substr(0, 28),
              "Function ChooseColor Failed|");
    CHOOSEFONTA cf{};
    EXPECT_EQ(DescribeFailure([&] { KVLOW_COMMDLG::ChooseFontA(&cf); }).substr(0, 27),
              "Function ChooseFont Failed|");
    ofn.lStructSize = 0;
    EXPECT_EQ(DescribeFailure([&] { KVLOW_COMMDLG::GetSaveFileNameA(&ofn); }).substr(0, 32),
              "Function GetSaveFileName Failed|");
}
