// File name and font queries against the scripted common dialogs: the records the dialogs got
// (sizes, filter text, flags, the name buffer), the answers read back, the folder remembered per
// purpose, and what a cancel or a failure leaves unchanged.

#include "KVF_FileNameQueryDialogBox.h"

#include "KVFTestSupport.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>
#include <w32_commdlg_functions.h>

#include <string>

namespace {

// Runs file name and font queries against scripted common dialogs, so no real dialog needs a
// person. A test queues an answer or installs a provider, calls Run on the query, then compares
// the record the dialog received with the values the query hands back. The dialog script and the
// configuration registry are shared by the whole process, so the fixture resets both before each
// test. Within a test, the remembered folder carries over from one query to the next. The three
// integers matter only by address: each is the tag that tells which filter was chosen.
int FilterA = 1, FilterB = 2, FilterC = 3;

class FileNameQuery : public testing::Test {
protected:
    // The registry outlives a single test, so the folders remembered by an earlier one are deleted
    // here. Otherwise the starting directory of a first query would depend on the order in which
    // the tests run.
    void SetUp() override {
        EnsureFrameworkInitialized();
        W32SI_ResetCommonDialogs();
        KV_RegistryFolder *store = KV_GetApplicationConfigurationRegistry();
        if (store->DoesExist("DialogBoxConfiguration"))
            store->Delete("DialogBoxConfiguration");
    }
    void TearDown() override { W32SI_ResetCommonDialogs(); }

    // Queues one scripted reply, which must be in place before the Run that is to use it. Passing
    // FALSE for confirm plays a person who cancels, even though a name is given.
    static void Answer(int kind, const char *name, BOOL confirm = TRUE, DWORD failure = 0) {
        W32SI_CommonDialogAnswer a;
        a.kind = kind;
        a.fileName = name;
        a.confirm = confirm;
        a.failure = failure;
        W32SI_QueueCommonDialogAnswer(&a);
    }
    // Reads the newest record, so it has to be called before another query runs if the earlier
    // dialog is meant. With no dialog shown yet the index would be -1; the expectation then fails
    // and a zeroed record comes back.
    static W32SI_CommonDialogRecord LastRecord() {
        W32SI_CommonDialogRecord r{};
        EXPECT_TRUE(W32SI_GetCommonDialogRecord(W32SI_GetCommonDialogRecordCount() - 1, &r));
        return r;
    }
    static std::string RecordedFilter() {
        const W32SI_CommonDialogRecord r = LastRecord();
        // The filter text holds NULs between its parts, so the string is built from the recorded
        // length; reading it as a C string would stop after the first description.
        return std::string(r.filter, r.filterLength);
    }
    static std::string RememberedDirectory(const char *optionsFolder) {
        KV_RegistryFolder *f =
            KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("FileNameQueryDialogBox");
        return Str(KV_GetString(f->GetFolder(optionsFolder), "Directory", "<none>"));
    }
};

// A literal with its inner NULs (the one the compiler adds is left off).
template <size_t N> std::string Bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

} // namespace

TEST_F(FileNameQuery, FilterTextAndTheAllFilesEntry) {
    struct Case {
        const char *what;
        std::function<void(KVF_FileNameQueryDialogBox &)> setUp;
        std::string filter;
    };
    // Each filter is a description and its patterns, each ended by a NUL, and one more NUL ends
    // the list. "txt, csv" thus becomes "*.txt;*.csv". The expected literals spell out both final
    // NULs because Bytes drops the one the compiler adds.
    const Case cases[] = {
        {"comma list, all files added",
         [](KVF_FileNameQueryDialogBox &q) { q.AddFilter("Text files", "txt, csv", &FilterA, false); },
         Bytes("Text files\0*.txt;*.csv\0All files\0*.*\0\0")},
        {"an existing .* keeps all files out",
         [](KVF_FileNameQueryDialogBox &q) {
             q.AddFilter("Grids", "grd", &FilterA, false);
             q.AddFilter("Everything", ".*", &FilterB, false);
         },
         Bytes("Grids\0*.grd\0Everything\0*.*\0\0")},
        {"a bare * counts as all files too",
         [](KVF_FileNameQueryDialogBox &q) { q.AddFilter("Any", "*", &FilterA, false); },
         Bytes("Any\0*.*\0\0")},
        {"no filters still offer all files", [](KVF_FileNameQueryDialogBox &) {},
         Bytes("All files\0*.*\0\0")},
        {"inhibited, no filters: no filter text",
         [](KVF_FileNameQueryDialogBox &q) { q.SetInhibitAllFilesFilter(true); }, std::string()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new query for each case keeps the filters and the inhibit setting of one case out of
        // the next.
        KVF_FileNameQueryDialogBox q;
        c.setUp(q);
        Answer(W32SI_DIALOG_OPENFILE, "/data/x.txt");
        q.Run();
        EXPECT_EQ(RecordedFilter(), c.filter);
    }
    // The extensions themselves: periods added, blanks around the pieces dropped.
    KVF_FilterInfoStruct f("Text files", "txt, csv", nullptr);
    std::string extensions;
    for (KV_Iterator<KV_String> it = f.Extensions.GetIterator(); it.IsValid(); it.Increment())
        extensions += Str(it.Value()) + "|";
    EXPECT_EQ(extensions, ".txt|.csv|");
    // "txt,,csv" has an empty piece between its commas, and an empty extension is reported as an
    // assertion rather than skipped.
    EXPECT_NE(ReportedAssertions([] {
                  KVF_FilterInfoStruct("Bad", "txt,,csv", nullptr);
              }).find("not (*Iter).IsNull()"),
              std::string::npos);
}

TEST_F(FileNameQuery, TheRecordTheDialogGets) {
    KVF_FileNameQueryDialogBox q;
    q.SetQueryMode(KVF_FileNameQueryDialogBox::QueryMode_Save);
    q.SetFileName(KV_FileName("/cases/site.case"));
    q.SetTitle("Save Case As");
    q.SetDefaultExtension(".case");
    q.AddFilter("Grids", "grd", &FilterA, false);
    q.AddFilter("Cases", "case", &FilterB, true);
    q.AddFilter("Lists", "lst", &FilterC, false);
    q.SetInitialDirectory("/cases/");
    Answer(W32SI_DIALOG_SAVEFILE, "/out/third.lst");
    // The user picks the third filter; the stand-in leaves the index as the caller set it, so
    // the answer's effect on the index is set up by a provider below.
    q.Run();
    const W32SI_CommonDialogRecord r = LastRecord();
    EXPECT_EQ(r.kind, W32SI_DIALOG_SAVEFILE);
    EXPECT_EQ(r.openFileName.lStructSize, 136u);
    EXPECT_EQ(r.openFileName.nMaxFile, 4096u);
    // The index counts from 1 and points at the filter added with true as its last argument, here
    // the second of three. The plain query below has no such filter and passes 0.
    EXPECT_EQ(r.openFileName.nFilterIndex, 2u);
    // Neither must-exist nor the overwrite prompt was asked for on this query, so both are on by
    // default when saving. The plain query below turns them off and keeps just the other three
    // flags.
    EXPECT_EQ(r.flags,
              OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_LONGNAMES | OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT);
    EXPECT_EQ(r.openFileName.hInstance, KVLOW_WIN_GetInstanceHandle());
    EXPECT_STREQ(r.initialFile, "/cases/site.case");
    EXPECT_STREQ(r.title, "Save Case As");
    // The extension was set as ".case" but reaches the dialog without its period.
    EXPECT_STREQ(r.defaultExtension, "case");
    EXPECT_STREQ(r.initialDir, "/cases/");
    EXPECT_EQ(Str(q.GetFileName().GetPathName()), "/out/third.lst");
    // The dialog kept filter index 2: the second filter is the chosen one.
    EXPECT_EQ(q.GetSelectedFilter(), &FilterB);

    KVF_FileNameQueryDialogBox plain;
    plain.SetFileMustExist(false);
    plain.SetVerifyOnOverwrite(false);
    Answer(W32SI_DIALOG_OPENFILE, "/a");
    plain.Run();
    const W32SI_CommonDialogRecord p = LastRecord();
    EXPECT_EQ(p.kind, W32SI_DIALOG_OPENFILE);
    EXPECT_EQ(p.flags, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_LONGNAMES);
    EXPECT_EQ(p.openFileName.nFilterIndex, 0u);
    EXPECT_EQ(p.openFileName.lpstrTitle, nullptr);
    EXPECT_EQ(p.openFileName.lpstrDefExt, nullptr);
    // Both queries use the options folder "Default": the second starts where the first ended.
    EXPECT_STREQ(p.initialDir, "/out/");
    // No filter chosen by index: no selection.
    EXPECT_EQ(plain.GetSelectedFilter(), nullptr);
}

TEST_F(FileNameQuery, TheChosenFilterComesFromTheDialogsIndex) {
    // A provider stands in for the queued answer because it can write to the caller's own record,
    // as a real dialog does when the type is changed. The cast is needed since the record arrives
    // as const.
    W32SI_SetCommonDialogProvider([](int, const void *record, W32SI_CommonDialogAnswer *answer) -> BOOL {
        // The user switches to the third filter.
        const_cast<OPENFILENAMEA *>(static_cast<const OPENFILENAMEA *>(record))->nFilterIndex = 3;
        answer->fileName = "/picked.lst";
        return TRUE;
    });
    KVF_FileNameQueryDialogBox q;
    q.AddFilter("Grids", "grd", &FilterA, true);
    q.AddFilter("Cases", "case", &FilterB, false);
    q.AddFilter("Lists", "lst", &FilterC, false);
    q.Run();
    W32SI_SetCommonDialogProvider(nullptr);
    // The record still shows the index passed in, 1, although the provider wrote 3 to the caller's
    // structure. The selection below follows the 3.
    EXPECT_EQ(LastRecord().openFileName.nFilterIndex, 1u);
    EXPECT_EQ(q.GetSelectedFilter(), &FilterC);
    // The all-files entry was appended after the caller's filters.
    EXPECT_EQ(RecordedFilter(), Bytes("Grids\0*.grd\0Cases\0*.case\0Lists\0*.lst\0All files\0*.*\0\0"));
}

TEST_F(FileNameQuery, EachPurposeRemembersItsOwnFolder) {
    // The third query is given no options folder name, so its directory is stored under "Default".
    KVF_FileNameQueryDialogBox grids, cases, unnamed;
    grids.SetOptionsFolderName("Grids");
    cases.SetOptionsFolderName("Cases");
    Answer(W32SI_DIALOG_OPENFILE, "/data/grids/a.grd");
    grids.Run();
    Answer(W32SI_DIALOG_OPENFILE, "/data/cases/b.case");
    cases.Run();
    Answer(W32SI_DIALOG_OPENFILE, "/tmp/c.txt");
    unnamed.Run();
    // What is remembered is the directory of the chosen file, with its closing slash and without
    // the file name.
    EXPECT_EQ(RememberedDirectory("Grids"), "/data/grids/");
    EXPECT_EQ(RememberedDirectory("Cases"), "/data/cases/");
    EXPECT_EQ(RememberedDirectory("Default"), "/tmp/");

    // The next query of a purpose starts in its folder.
    Answer(W32SI_DIALOG_OPENFILE, "/data/grids/d.grd");
    grids.Run();
    EXPECT_STREQ(LastRecord().initialDir, "/data/grids/");
    // A relative answer is made absolute.
    Answer(W32SI_DIALOG_OPENFILE, "rel/e.grd");
    grids.Run();
    EXPECT_EQ(grids.GetFileName().GetPathName().GetFirstChar(), '/');
}

TEST_F(FileNameQuery, CancelAndFailuresChangeNothing) {
    KVF_FileNameQueryDialogBox q;
    q.SetOptionsFolderName("Grids");
    q.AddFilter("Grids", "grd", &FilterA, true);
    Answer(W32SI_DIALOG_OPENFILE, "/data/grids/a.grd");
    q.Run();

    Answer(W32SI_DIALOG_OPENFILE, "/elsewhere/b.grd", FALSE);
    // A cancel leaves Run as an exception, so the name, the remembered directory and the chosen
    // filter must still be those of the first, confirmed run.
    EXPECT_THROW(q.Run(), KV_CancelCurrentOperationException);
    EXPECT_EQ(Str(q.GetFileName().GetPathName()), "/data/grids/a.grd");
    EXPECT_EQ(RememberedDirectory("Grids"), "/data/grids/");
    EXPECT_EQ(q.GetSelectedFilter(), &FilterA);

    // A chosen name longer than the buffer is refused by the dialog and reported, never cut.
    KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ReportMethodType(0));
    // One slash and 4200 letters make 4201 characters, more than the 4096 the name buffer holds.
    const std::string longName = "/" + std::string(4200, 'n');
    Answer(W32SI_DIALOG_OPENFILE, longName.c_str());
    std::string reported;
    try {
        q.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        // A failure mistaken for a cancel would leave this word, which lacks "too small" and so
        // fails the check below.
        reported = "cancel";
    } catch (const KV_Exception &e) {
        reported = Str(e.GetDescription());
    }
    EXPECT_NE(reported.find("too small"), std::string::npos) << reported;
    EXPECT_EQ(LastRecord().error, FNERR_BUFFERTOOSMALL);
    EXPECT_EQ(Str(q.GetFileName().GetPathName()), "/data/grids/a.grd");
    EXPECT_EQ(RememberedDirectory("Grids"), "/data/grids/");

    // A current name that does not fit the buffer is refused before any dialog shows.
    const int before = W32SI_GetCommonDialogRecordCount();
    // This replaces the query's current name, so it has to follow the checks that the earlier name
    // was kept.
    q.SetFileName(KV_FileName(KV_String(longName.c_str())));
    try {
        q.Run();
        ADD_FAILURE() << "a name too long for the buffer was handed on";
    } catch (const KV_Exception &e) {
        // The limit reported is 4095 characters: the buffer's 4096 less one for the closing NUL.
        EXPECT_NE(Str(e.GetDescription()).find("4095"), std::string::npos);
    }
    EXPECT_EQ(W32SI_GetCommonDialogRecordCount(), before);
    KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ReportMethodType(1));
}

TEST_F(FileNameQuery, DefaultExtension) {
    KVF_FileNameQueryDialogBox q;
    q.SetDefaultExtension(".grd");
    EXPECT_EQ(Str(q.GetDefaultExtension()), "grd");
    q.SetDefaultExtension("txt");
    EXPECT_EQ(Str(q.GetDefaultExtension()), "txt");
    // One leading period is dropped, but a period further in, as in "tar.gz", raises an assertion.
    EXPECT_NE(
        ReportedAssertions([&] { q.SetDefaultExtension("tar.gz"); }).find("not DefaultExtension.Contains"),
        std::string::npos);
}

TEST_F(FileNameQuery, FontQueryRecordAndAnswer) {
    KVF_FontQueryDialogBox q;
    W32SI_CommonDialogAnswer a;
    a.kind = W32SI_DIALOG_CHOOSEFONT;
    std::strcpy(a.font.lfFaceName, "Courier New");
    a.font.lfHeight = -21;
    a.font.lfWeight = 700;
    a.font.lfItalic = 1;
    // The dialog gives the size in tenths of a point, so 145 is read back as 14.5 points.
    a.pointSize = 145;
    W32SI_QueueCommonDialogAnswer(&a);
    q.Run();
    const W32SI_CommonDialogRecord r = LastRecord();
    EXPECT_EQ(r.kind, W32SI_DIALOG_CHOOSEFONT);
    EXPECT_EQ(r.chooseFont.lStructSize, 104u);
    EXPECT_EQ(r.flags, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST);
    // A query not yet given a font offers 12 points, which is 120 in tenths, in Times New Roman at
    // weight 400.
    EXPECT_EQ(r.chooseFont.iPointSize, 120);
    EXPECT_EQ(r.chooseFont.nFontType, SCREEN_FONTTYPE);
    EXPECT_EQ(r.chooseFont.hDC, nullptr);
    EXPECT_EQ(r.chooseFont.hInstance, KVLOW_WIN_GetInstanceHandle());
    EXPECT_STREQ(r.logFont.lfFaceName, "Times New Roman");
    EXPECT_EQ(r.logFont.lfWeight, 400);

    EXPECT_EQ(Str(q.GetFont().GetTypeface()), "Courier New");
    EXPECT_FLOAT_EQ(q.GetFont().GetHeightInPoints(), 14.5f);
    EXPECT_EQ(q.GetFont().GetWeight(), 700);
    EXPECT_EQ(q.GetFont().GetItalicStyle(), KVR_AbstractFont::ItalicStyle_Italic);

    const KVR_AbstractFont before = q.GetFont();
    // No second answer was queued, and the run ends as a cancel; the font from the first run must
    // survive it.
    EXPECT_THROW(q.Run(), KV_CancelCurrentOperationException);
    EXPECT_TRUE(q.GetFont() == before);
}

TEST_F(FileNameQuery, DialogFoldersAreMadeOnDemandInTheStore) {
    KV_RegistryFolder *store = KV_GetApplicationConfigurationRegistry();
    // SetUp removed the parent folder, so GetFolder makes it anew here. The number stored as
    // "Clash" shares its name with the folder asked for next, which must still be made, and be
    // empty.
    KV_SetInt32(store->GetFolder("DialogBoxConfiguration"), "Clash", 5);
    KV_RegistryFolder *a = KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("Clash");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetNumItems(), 0);
    EXPECT_EQ(a, store->GetFolder("DialogBoxConfiguration")->GetFolderIfExists("Clash"));
    // Asking again returns the same folder object, while another name gets a folder of its own.
    EXPECT_EQ(a, KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("Clash"));
    EXPECT_NE(a, KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("Other"));
}
