// Numbered units: files, the console, positioning, end of file, errors, carriage control, binary
// stream units; the run-time stop and STOP; the command line.

#include "fortrt.h"

#include "SondrelProgramText.h"
#include "w32si_fileflush.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps carriage returns and form feeds as they lie on disk, so the tests can compare
// "\r\n" and "\f" byte for byte. A file that cannot be opened comes back as an empty string, the
// same as an empty file; where the difference matters the tests ask fs::exists.
std::string slurp(const fs::path &p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Creates the file or replaces its contents; the folder has to exist already. The stream closes on
// return, so the bytes are written out before the caller opens the same file through a unit.
void spit(const fs::path &p, std::string_view s) {
    std::ofstream f(p, std::ios::binary);
    f << s;
}

// The folder flushes a child counted over its whole life, its end included, go to this pipe. The
// report is registered when the test program starts, before the run-time's own end-of-program work
// is, so it runs after that work.
int FlushReportPipe = -1;
// The comma expression runs atexit as part of initialising a constant, which puts the registration
// before main. Exit handlers run in reverse order of registration, so an early one runs late. The
// lambda captures nothing because atexit takes a plain function pointer; it reads the pipe from
// the namespace-scope variable instead.
const bool FlushReportRegistered = (std::atexit([] {
                                        // In the test process itself, and in children that set no
                                        // pipe, the descriptor stays at -1 and the handler does
                                        // nothing.
                                        if (FlushReportPipe < 0)
                                            return;
                                        const ULONGLONG n = W32SI_GetFolderFlushCount();
                                        [[maybe_unused]] ssize_t w = ::write(FlushReportPipe, &n, sizeof n);
                                    }),
                                    true);

// Units belong to the process, not to a test, so the fixture gives each test a folder of its own
// and disconnects the units afterwards. Without that, a unit left open by a failed assertion would
// still be connected when the next test starts.
class FortrtUnit : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name keeps
        // the tests within one program apart.
        dir_ = fs::temp_directory_path() / ("fortrt-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by an interrupted run is emptied
        // first; the tests that count directory entries depend on that.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Closing comes before the folder is removed, and the iostat form lets the loop pass over
        // units this test did not open. Units missing from the list are dealt with where they are
        // used: 2 is closed by its test, 4 is opened in exit-test children, and 31 ends in a
        // commit or an abandon. A test that leaves another unit open has to add it here.
        for (int u : {3, 5, 6, 7, 8, 9, 10, 11})
            fortrt::close(fortrt::iostat, u);
        fs::remove_all(dir_);
    }
    // A file in the test folder as the program names it: the folder and the name in its code page.
    // dir_ is the system's spelling of the folder.
    std::string path(const std::string &name) const { return sondrel_test::ProgramPath(dir_) + "/" + name; }
    fs::path dir_;
};

// Unit 6 is the console until a file is opened on it, and becomes the console again on close. The
// star unit does not follow that change, so three of the four writes reach the captured console
// and one reaches the listing.
TEST_F(FortrtUnit, ConsoleUntilAListingIsOpenedOnUnit6) {
    testing::internal::CaptureStdout();
    fortrt::write(6, "(A)", " Running Flight data");
    ASSERT_EQ(fortrt::open(6, {.file = path("ZEPHL109.OUT")}), fortrt::OK);
    // The form feed is an ordinary first character here, since the unit was opened without
    // carriage control; it lands in the file unchanged, ahead of the text.
    fortrt::write(6, "(A1,A)", '\f', "  LISTING PAGE");
    fortrt::write(fortrt::star, "(A)", " star still goes to the console");
    fortrt::close(6);
    fortrt::write(6, "(A)", " Flight data job complete!");
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console, " Running Flight data\n star still goes to the console\n Flight data job complete!\n");
    EXPECT_EQ(slurp(dir_ / "ZEPHL109.OUT"), "\f  LISTING PAGE\n");
}

// Passing iostat first turns a failed open into a returned status; without it the same failure
// ends the program, as the run-time stop tests below show. A failed open also leaves the unit
// unconnected.
TEST_F(FortrtUnit, OpenStatusesAreTestable) {
    EXPECT_EQ(
        fortrt::open(fortrt::iostat, 5, {.file = path("FLIGHT.INP"), .status = fortrt::FileStatus::Old}),
        fortrt::ERR_FILE_NOT_FOUND);
    EXPECT_NE(fortrt::last_error().file.find("FLIGHT.INP"), std::string::npos);
    EXPECT_NE(fortrt::last_error().message.find("file not found"), std::string::npos);
    EXPECT_FALSE(fortrt::inquire_opened(5));
    // No status is given, but a unit opened for reading does not create its file, so a missing one
    // is reported as not found.
    EXPECT_EQ(fortrt::open(fortrt::iostat, 7, {.file = path("x.dat"), .action = fortrt::Action::Read}),
              fortrt::ERR_FILE_NOT_FOUND);
    // This open may create the file but not its folder, so the failure is a different one from a
    // file that is not found.
    EXPECT_EQ(fortrt::open(fortrt::iostat, 7, {.file = path("nofolder/x.dat")}), fortrt::ERR_OPEN_FAILED);
    spit(dir_ / "old.dat", "x\n");
    EXPECT_EQ(fortrt::open(fortrt::iostat, 7, {.file = path("old.dat"), .status = fortrt::FileStatus::New}),
              fortrt::ERR_FILE_EXISTS);
    EXPECT_EQ(fortrt::open(fortrt::iostat, 7, {.file = path("new.dat"), .status = fortrt::FileStatus::New}),
              fortrt::OK);
    EXPECT_TRUE(fortrt::inquire_opened(7));
    EXPECT_EQ(fortrt::inquire_name(7), path("new.dat"));
    std::string line;
    // Unit 12 was not opened. Reading it is an error; no file is connected to it by default.
    EXPECT_EQ(fortrt::read_record(fortrt::iostat, 12, line), fortrt::ERR_NOT_CONNECTED);
}

TEST_F(FortrtUnit, EndOfFileRewindAndBackspace) {
    // The deck mixes CRLF line ends with a last record that has no line end at all; both have to
    // read as plain records.
    spit(dir_ / "deck.inp", "HEADER\r\nF16     1\r\nPS1\r\nlast-no-eol");
    ASSERT_EQ(fortrt::open(5, {.file = path("deck.inp"), .status = fortrt::FileStatus::Old}), fortrt::OK);
    std::string line;
    int n = 0;
    std::string code;
    fortrt::skip_record(5);
    // A6 takes "F16   ", 2X passes columns 7 and 8, and I1 takes the 1 in column 9.
    ASSERT_EQ(fortrt::read(fortrt::on_end, 5, "(A6,2X,I1)", code, n), fortrt::OK);
    EXPECT_EQ(code, "F16   ");
    EXPECT_EQ(n, 1);
    ASSERT_EQ(fortrt::read_record(5, line), fortrt::OK);
    EXPECT_EQ(line, "PS1"); // the CR of CRLF is not part of the record
    ASSERT_EQ(fortrt::backspace(5), fortrt::OK);
    ASSERT_EQ(fortrt::read_record(5, line), fortrt::OK);
    EXPECT_EQ(line, "PS1");
    ASSERT_EQ(fortrt::read_record(5, line), fortrt::OK);
    EXPECT_EQ(line, "last-no-eol");
    EXPECT_EQ(fortrt::read_record(fortrt::on_end, 5, line), fortrt::END);
    // Reading again at the end gives END again rather than an error or the last record.
    EXPECT_EQ(fortrt::read(fortrt::iostat, 5, "(I5)", n), fortrt::END); // stays at the end
    EXPECT_EQ(fortrt::last_error().status, fortrt::END);
    // After END a backspace undoes the END; a second one goes back to the last record.
    ASSERT_EQ(fortrt::backspace(5), fortrt::OK);
    EXPECT_EQ(fortrt::read_record(fortrt::iostat, 5, line), fortrt::END);
    // The read just above hit END once more, so two backspaces are needed: the first undoes that
    // END, the second steps back over "last-no-eol".
    ASSERT_EQ(fortrt::backspace(5), fortrt::OK);
    ASSERT_EQ(fortrt::backspace(5), fortrt::OK);
    ASSERT_EQ(fortrt::read_record(5, line), fortrt::OK);
    EXPECT_EQ(line, "last-no-eol");
    // Rewind: read again from the start (the pre-scan then the main read).
    ASSERT_EQ(fortrt::rewind(5), fortrt::OK);
    ASSERT_EQ(fortrt::read_record(5, line), fortrt::OK);
    EXPECT_EQ(line, "HEADER");
    // Closing unit 5 connects it back to standard input.
    fortrt::close(5);
    // Unit 5 still serves as standard input, but that standing connection does not count as
    // opened.
    EXPECT_FALSE(fortrt::inquire_opened(5));
}

// Three things are evened out between the name given and the name on disk: backslashes become
// slashes, trailing blanks are dropped, and letter case is ignored in the folder as well as in the
// file.
TEST_F(FortrtUnit, CaseInsensitiveLookupAndBackslashes) {
    fs::create_directories(dir_ / "Temp");
    spit(dir_ / "Temp" / "Flight01.dat", "F16 data\n");
    std::string name =
        sondrel_test::ProgramPath(dir_) + "\\TEMP\\FLIGHT01.DAT   "; // blank-padded, as from a field
    EXPECT_TRUE(fortrt::inquire_exists(name));
    // find_file answers with the spelling on disk, "Temp/Flight01.dat", not the spelling asked
    // for.
    EXPECT_EQ(fortrt::find_file(name), sondrel_test::ProgramPath(dir_ / "Temp" / "Flight01.dat"));
    EXPECT_FALSE(fortrt::inquire_exists(sondrel_test::ProgramPath(dir_) + "/TEMP/FLIGHT02.DAT"));
    ASSERT_EQ(fortrt::open(7, {.file = name, .status = fortrt::FileStatus::Old}), fortrt::OK);
    std::string line;
    ASSERT_EQ(fortrt::read_record(7, line), fortrt::OK);
    EXPECT_EQ(line, "F16 data");
    fortrt::close(7);
    // A new file in a folder named in another case goes into the existing folder.
    ASSERT_EQ(fortrt::open(3, {.file = sondrel_test::ProgramPath(dir_) + "\\temp\\FLIGHT.OUT"}), fortrt::OK);
    fortrt::write(3, "(A)", "FLIGHTNOISE");
    fortrt::close(3);
    // The existing folder keeps its spelling, "Temp", while the new file takes its name as the
    // program wrote it.
    EXPECT_EQ(slurp(dir_ / "Temp" / "FLIGHT.OUT"), "FLIGHTNOISE\n");
}

TEST_F(FortrtUnit, FileSizeRenameAndDeleteFollowThePathRules) {
    spit(dir_ / "Grid.DAT", "12345");
    const std::string lower = sondrel_test::ProgramPath(dir_ / "grid.dat");
    // "grid.dat" finds "Grid.DAT", which holds five bytes. The two checks that follow show -1
    // standing for both a missing file and a folder, so a caller cannot tell those apart by size
    // alone.
    EXPECT_EQ(fortrt::file_size(lower), 5);
    EXPECT_EQ(fortrt::file_size(sondrel_test::ProgramPath(dir_ / "none")), -1);
    EXPECT_EQ(fortrt::file_size(sondrel_test::ProgramPath(dir_)), -1);
    EXPECT_TRUE(fortrt::is_directory(sondrel_test::ProgramPath(dir_)));
    EXPECT_FALSE(fortrt::is_directory(lower));

    spit(dir_ / "other", "x");
    // The target exists already and is replaced. The source is found through a name in another
    // case, and after the rename that name matches nothing, so repeating it gives file not found.
    EXPECT_EQ(fortrt::rename_file(lower, sondrel_test::ProgramPath(dir_ / "other")), fortrt::OK);
    EXPECT_EQ(slurp(dir_ / "other"), "12345");
    EXPECT_FALSE(fs::exists(dir_ / "Grid.DAT"));
    EXPECT_EQ(fortrt::rename_file(lower, sondrel_test::ProgramPath(dir_ / "x")), fortrt::ERR_FILE_NOT_FOUND);

    EXPECT_EQ(fortrt::delete_file(sondrel_test::ProgramPath(dir_ / "OTHER")), fortrt::OK);
    EXPECT_FALSE(fs::exists(dir_ / "other"));
    // Deleting a file that is already gone counts as success, so callers need not check first.
    EXPECT_EQ(fortrt::delete_file(sondrel_test::ProgramPath(dir_ / "other")), fortrt::OK);
}

// A replacement in a folder that does not exist is refused naming the file: its temporary file once
// went to the current folder, and the commit renamed it to no name.
TEST_F(FortrtUnit, AReplacementInAMissingFolderIsRefusedNamingTheFile) {
    const fs::path target = dir_ / "absent" / "deck.grd";
    fortrt::OpenSpec spec;
    spec.action = fortrt::Action::Write;
    // The current folder's entries are counted before and after the refused open; a stray
    // temporary file there would raise the count by one.
    const auto before = std::distance(fs::directory_iterator(fs::current_path()), fs::directory_iterator());
    EXPECT_EQ(fortrt::open_replacement(31, sondrel_test::ProgramPath(target), spec), fortrt::ERR_OPEN_FAILED);
    EXPECT_NE(fortrt::last_error().file.find("absent/deck.grd"), std::string::npos)
        << fortrt::last_error().file;
    // After the refusal unit 31 holds no pending replacement, so there is no name for a later
    // commit to act on.
    EXPECT_EQ(fortrt::replacement_name(31), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::current_path()), fs::directory_iterator()), before)
        << "a temporary file was left in the current folder";
    EXPECT_FALSE(fs::exists(target.parent_path()));
}

TEST_F(FortrtUnit, AReplacementAppearsWholeOrNotAtAll) {
    const fs::path target = dir_ / "deck.grd";
    spit(target, "old contents");
    fortrt::OpenSpec spec;
    spec.action = fortrt::Action::Write;

    // Writing goes to a temporary file in the target's folder. The commit renames it over the
    // target, while abandoning removes it, so a reader of the target sees either the old contents
    // or the finished new ones.
    ASSERT_EQ(fortrt::open_replacement(31, sondrel_test::ProgramPath(target), spec), fortrt::OK);
    fortrt::write_record(31, "new record");
    EXPECT_EQ(slurp(target), "old contents") << "the old file stands until the new one is complete";
    ASSERT_EQ(fortrt::commit_replacement(31), fortrt::OK);
    EXPECT_EQ(slurp(target), "new record\n");
    // A temporary file may be created readable by its owner alone. The commit has to leave the
    // target with ordinary permissions, or others in the group could no longer read a file that
    // was merely rewritten.
    EXPECT_EQ((fs::status(target).permissions() & fs::perms::group_read), fs::perms::group_read)
        << "the finished file is not private";

    ASSERT_EQ(fortrt::open_replacement(31, sondrel_test::ProgramPath(target), spec), fortrt::OK);
    fortrt::write_record(31, "half");
    fortrt::abandon_replacement(31);
    EXPECT_EQ(slurp(target), "new record\n");
    int files = 0;
    // The folder should hold one entry, the target, after one commit and one abandon.
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(dir_))
        ++files;
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
    // Abandoning also frees the unit, so a commit that comes too late is an error and leaves the
    // target as it was.
    EXPECT_EQ(fortrt::commit_replacement(31), fortrt::ERR_NOT_CONNECTED);
}

// A program that replaces several files flushes each folder it renamed into once, when it ends; in
// the scratch folder of the run that started it, never.
TEST_F(FortrtUnit, AProgramFlushesEachFolderItReplacedFilesInOnceWhenItEnds) {
    ASSERT_TRUE(FlushReportRegistered);
    fs::create_directories(dir_ / "grids");
    // Four files go into two folders, three into the test folder and one into "grids", so the
    // first case expects two flushes. In the second case the test folder is itself the scratch
    // folder and "grids" lies inside it, so none are expected.
    const struct Case {
        const char *What;
        bool InScratch;
        ULONGLONG AtTheEnd;
    } cases[] = {{"the user's folders", false, 2}, {"the run's scratch folder", true, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        // The flushing happens when a program ends, so each case needs a process that really
        // exits; a fork gives it one while the test program carries on.
        const pid_t pid = ::fork();
        if (pid == 0) {
            FlushReportPipe = report[1];
            W32SI_SetScratchFolder(c.InScratch ? sondrel_test::ProgramPath(dir_).c_str() : "");
            const ULONGLONG before = W32SI_GetFolderFlushCount();
            fortrt::OpenSpec spec;
            spec.action = fortrt::Action::Write;
            // The last file returns to the first folder after a visit to "grids". A flush on each
            // change of folder would count three; remembering the folders counts two.
            for (const fs::path &target :
                 {dir_ / "a.dat", dir_ / "b.dat", dir_ / "grids" / "c.grd", dir_ / "d.dat"}) {
                // The exit code tells the parent what went wrong: 3 for a replacement that failed,
                // 4 for a flush that came before the end.
                if (fortrt::open_replacement(31, sondrel_test::ProgramPath(target), spec) != fortrt::OK)
                    std::exit(3);
                fortrt::write_record(31, "record");
                if (fortrt::commit_replacement(31) != fortrt::OK)
                    std::exit(3);
            }
            // Nothing is flushed before the end; the report then counts from zero.
            std::exit(W32SI_GetFolderFlushCount() == before ? 0 : 4);
        }
        ::close(report[1]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // The starting value has all its bits set, so a report that did not arrive cannot pass for
        // a count of zero.
        ULONGLONG counted = ~0ULL;
        // The child has ended and its eight bytes wait in the pipe. With the parent's own writing
        // end closed, a child that reported nothing gives a read of zero bytes here instead of a
        // wait without end.
        ASSERT_EQ(::read(report[0], &counted, sizeof counted), static_cast<ssize_t>(sizeof counted));
        ::close(report[0]);
        // The child began as a copy of the parent, count included. Subtracting the parent's count,
        // which the child's work does not change, leaves the flushes the child made.
        EXPECT_EQ(counted - W32SI_GetFolderFlushCount(), c.AtTheEnd);
        EXPECT_EQ(slurp(dir_ / "grids" / "c.grd"), "record\n");
    }
}

TEST_F(FortrtUnit, WritingCutsTheOldContentsAtThePosition) {
    // An existing file opened with the default status: the first write replaces it.
    spit(dir_ / "deck.out", "old line 1\nold line 2\nold line 3\n");
    ASSERT_EQ(fortrt::open(3, {.file = path("deck.out")}), fortrt::OK);
    fortrt::write(3, "(A)", "new");
    fortrt::close(3);
    EXPECT_EQ(slurp(dir_ / "deck.out"), "new\n");
    // Read some records, then write: the record replaces what followed (the completion mark of
    // the probability file).
    spit(dir_ / "prob.dat", "h1\nh2\n 1 2 3 4 5 6\nstale\nstale\n");
    ASSERT_EQ(fortrt::open(8, {.file = path("prob.dat")}), fortrt::OK);
    // Two skips pass the headers and the list read takes the third record, so the write becomes
    // the fourth and both stale lines after it are cut off. The first three records stay as they
    // were.
    fortrt::skip_record(8);
    fortrt::skip_record(8);
    double v[6];
    ASSERT_EQ(fortrt::read_list(8, v), fortrt::OK);
    EXPECT_DOUBLE_EQ(v[5], 6.0);
    fortrt::write(8, "(A)", "Completed Noise Calculation!");
    fortrt::close(8);
    EXPECT_EQ(slurp(dir_ / "prob.dat"), "h1\nh2\n 1 2 3 4 5 6\nCompleted Noise Calculation!\n");
    // Append, replace, CRLF.
    ASSERT_EQ(fortrt::open(3, {.file = path("deck.out"), .position = fortrt::Position::Append, .crlf = true}),
              fortrt::OK);
    // The crlf setting applies to records written from now on; the "new\n" already in the file
    // keeps its line end. I3 turns 7 into "  7".
    fortrt::write(3, "(I3)", 7);
    fortrt::close(3);
    EXPECT_EQ(slurp(dir_ / "deck.out"), "new\n  7\r\n");
    // Replace empties the file at the open itself. With the default status the old contents would
    // stand until the first write.
    ASSERT_EQ(fortrt::open(3, {.file = path("deck.out"), .status = fortrt::FileStatus::Replace}), fortrt::OK);
    fortrt::close(3);
    EXPECT_EQ(slurp(dir_ / "deck.out"), "");
}

TEST_F(FortrtUnit, ReadOnlyAndWriteOnlyUnitsRefuseTheOtherDirection) {
    spit(dir_ / "in.dat", "1\n");
    ASSERT_EQ(fortrt::open(7, {.file = path("in.dat"), .action = fortrt::Action::Read}), fortrt::OK);
    EXPECT_EQ(fortrt::write(fortrt::iostat, 7, "(I1)", 1), fortrt::ERR_WRONG_ACCESS);
    ASSERT_EQ(fortrt::open(9, {.file = path("out.dat"), .action = fortrt::Action::Write}), fortrt::OK);
    int n;
    EXPECT_EQ(fortrt::read(fortrt::iostat, 9, "(I1)", n), fortrt::ERR_WRONG_ACCESS);
    // Unit 7 may be read, but it was opened for records and not as a stream, so a binary read is
    // refused with the same status as a wrong direction.
    EXPECT_EQ(fortrt::read_binary(fortrt::iostat, 7, n), fortrt::ERR_WRONG_ACCESS);
}

TEST_F(FortrtUnit, CloseDeleteScratchAndNonAdvancingRecords) {
    ASSERT_EQ(fortrt::open(7, {.file = path("tempprob.tmp")}), fortrt::OK);
    // The $ leaves the record open, so the next write goes on along the same line: "UNIT 1? " and
    // "answer" make one record.
    fortrt::write(7, "(A,$)", "UNIT 1? ");
    fortrt::write(7, "(A)", "answer");
    fortrt::close(7, true);
    EXPECT_EQ(slurp(dir_ / "tempprob.tmp"), "UNIT 1? answer\n");
    ASSERT_EQ(fortrt::open(7, {.file = path("tempprob.tmp")}), fortrt::OK);
    // The file is opened again without a write and then closed with keep false, which removes it
    // from the disk.
    fortrt::close(7, /*keep=*/false);
    EXPECT_FALSE(fs::exists(dir_ / "tempprob.tmp"));

    ASSERT_EQ(fortrt::open(10, {.file = {}, .status = fortrt::FileStatus::Scratch}), fortrt::OK);
    fortrt::write(10, "(I4)", 1234);
    // Rewinding after a write makes the record readable, which is how a scratch unit passes data
    // from one step to the next.
    fortrt::rewind(10);
    int n = 0;
    ASSERT_EQ(fortrt::read(10, "(I4)", n), fortrt::OK);
    EXPECT_EQ(n, 1234);
    fortrt::close(10);
}

TEST_F(FortrtUnit, CarriageControlOnTheConsoleAndOnFiles) {
    testing::internal::CaptureStdout();
    // With carriage control on, the first character of each record is taken off and sets the
    // spacing: a blank starts a new line, + overwrites the last one, 0 leaves a blank line first,
    // and 1 starts a page with a form feed.
    fortrt::set_console_carriage_control(true);
    fortrt::write(6, "(A)", " Sonic boom analysis");
    fortrt::write(6, "(A,F5.1,A)", "+Grid Analysis ", 50.0, "% complete.");
    fortrt::write(6, "(A)", "0after a blank line");
    fortrt::write(6, "(A)", "1new page");
    // List output begins with a blank, and that blank is used up as the control character, so "
    // free 1" shows as "free 1". The empty record that follows has no control character and gives
    // a blank line.
    fortrt::write_list(6, "free", 1);
    fortrt::write(6, "()");
    // The setting belongs to the console and not to this test, so it is put back before later
    // tests compare console text.
    fortrt::set_console_carriage_control(false);
    std::string console = testing::internal::GetCapturedStdout();
    // Standard output is not a terminal here: an overwrite becomes a line of its own.
    EXPECT_EQ(console,
              "Sonic boom analysis\nGrid Analysis  50.0% complete.\n\nafter a blank line\n\fnew page\n"
              "free 1\n\n");
    ASSERT_EQ(fortrt::open(7, {.file = path("cc.txt"), .carriage_control = true}), fortrt::OK);
    fortrt::write(7, "(A)", " one");
    fortrt::write(7, "(A)", "1two");
    fortrt::close(7);
    EXPECT_EQ(slurp(dir_ / "cc.txt"), "one\n\ftwo\n");
}

TEST_F(FortrtUnit, StreamUnitsReadAndWriteBytes) {
    ASSERT_EQ(fortrt::open(9, {.file = path("grid.bin"),
                               .status = fortrt::FileStatus::Replace,
                               .access = fortrt::Access::Stream}),
              fortrt::OK);
    int32_t count = 4;
    float vals[2] = {1.5f, -2.0f};
    // Stream output adds no record marks or padding: 4 bytes of text, 4 for the count and two
    // 4-byte floats make 16, which tell and the file size both confirm.
    fortrt::write_binary(9, fortrt::chars("TITL", 4), count, vals);
    EXPECT_EQ(fortrt::tell(9), 16);
    EXPECT_EQ(fortrt::write(fortrt::iostat, 9, "(I5)", 1), fortrt::ERR_WRONG_ACCESS);
    fortrt::close(9);
    EXPECT_EQ(fs::file_size(dir_ / "grid.bin"), 16u);

    ASSERT_EQ(fortrt::open(9, {.file = path("GRID.BIN"),
                               .status = fortrt::FileStatus::Old,
                               .access = fortrt::Access::Stream}),
              fortrt::OK);
    std::string tag;
    int32_t n = 0;
    float back[2] = {0, 0};
    ASSERT_EQ(fortrt::read_binary(9, fortrt::chars(tag, 4), n, back), fortrt::OK);
    EXPECT_EQ(tag, "TITL");
    EXPECT_EQ(n, 4);
    EXPECT_EQ(back[1], -2.0f);
    EXPECT_EQ(fortrt::read_binary(fortrt::iostat, 9, n), fortrt::END);
    // Offsets count from zero, so 4 is the first byte after the tag, where the count lies. The
    // seek also works after the read above ran into the end.
    ASSERT_EQ(fortrt::seek(9, 4), fortrt::OK);
    ASSERT_EQ(fortrt::read_bytes(9, &n, 4), fortrt::OK);
    EXPECT_EQ(n, 4);
    fortrt::rewind(9);
    char raw[3];
    ASSERT_EQ(fortrt::read_bytes(9, raw, 3), fortrt::OK);
    // The bytes arrive without a terminating zero, so the length has to be given when the string
    // is made.
    EXPECT_EQ(std::string(raw, 3), "TIT");

    // Fixed blocks without line ends, the last one short.
    spit(dir_ / "dlg.raw", std::string(80, 'A') + "tail\n");
    ASSERT_EQ(
        fortrt::open(
            11, {.file = path("dlg.raw"), .action = fortrt::Action::Read, .access = fortrt::Access::Stream}),
        fortrt::OK);
    char block[80];
    std::size_t got = 0;
    ASSERT_EQ(fortrt::read_bytes(fortrt::iostat, 11, block, 80, got), fortrt::OK);
    EXPECT_EQ(got, 80u);
    // The file holds 85 bytes. The second block is short and comes back as END, yet its 5 bytes
    // are in the buffer and got says so; a reader has to use them before it stops.
    ASSERT_EQ(fortrt::read_bytes(fortrt::iostat, 11, block, 80, got), fortrt::END);
    EXPECT_EQ(std::string(block, got), "tail\n");
}

TEST_F(FortrtUnit, ManyRecordsStreamThrough) {
    {
        // Line ends alternate between LF and CRLF over the 100000 records, so a stray carriage
        // return or a record split between two buffers would upset the counts below.
        std::ofstream f(dir_ / "big.dat", std::ios::binary);
        for (int i = 0; i < 100000; ++i)
            f << fortrt::format("(A8,2X,F8.1,I3)", fortrt::chars("AC" + std::to_string(i % 97), 8), i * 0.5,
                                i % 1000)
              << (i % 2 ? "\r\n" : "\n");
    }
    ASSERT_EQ(fortrt::open(7, {.file = path("big.dat"), .status = fortrt::FileStatus::Old}), fortrt::OK);
    // A Format object is parsed once and then used for each record, instead of parsing the text
    // again on each read.
    static const fortrt::Format fmt("(A8,2X,F8.1,I3)");
    std::string name;
    float x = 0;
    int k = 0, records = 0;
    double sum = 0;
    // on_end makes END an ordinary return value that finishes the loop. A bad field is not covered
    // by it and would stop the program rather than end the count early.
    while (fortrt::read(fortrt::on_end, 7, fmt, name, x, k) == fortrt::OK) {
        ++records;
        sum += x;
    }
    EXPECT_EQ(records, 100000);
    EXPECT_EQ(k, 99999 % 1000);
    // The largest value, 49999.5, fits a float exactly, and so does each smaller multiple of 0.5.
    // The sum therefore comes to exactly 2499975000, and one lost or misread record would show.
    EXPECT_DOUBLE_EQ(sum, 0.5 * 99999.0 * 100000.0 / 2.0 - 0.0); // exact: values are multiples of 0.5
}

TEST_F(FortrtUnit, BlankFileNameAsksOnTheConsole) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // A name typed on the console is the system's text.
    std::string answer = "\n   \n" + (dir_ / "asked.txt").string() + "\n";
    // The answers are put in the pipe before anything reads it; they are short enough to fit in
    // its buffer, so the write does not block.
    ASSERT_EQ(::write(fds[1], answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
    ::close(fds[1]);
    // Standard input is kept aside and put back before the status is checked, so a failed
    // assertion does not leave later tests reading from the pipe.
    int saved = ::dup(0);
    ::dup2(fds[0], 0);
    ::close(fds[0]);
    testing::internal::CaptureStdout();
    fortrt::Status st = fortrt::open(fortrt::iostat, 2, {.file = "   "});
    std::string console = testing::internal::GetCapturedStdout();
    ::dup2(saved, 0);
    ::close(saved);
    ASSERT_EQ(st, fortrt::OK);
    EXPECT_EQ(fortrt::inquire_name(2), path("asked.txt"));
    fortrt::close(2);
    const std::string prompt = "File name missing or blank - please enter file name\nUNIT 2? ";
    // The empty line and the line of blanks are both refused as names, so the question is asked
    // three times before the third answer is taken.
    EXPECT_EQ(console, prompt + prompt + prompt);
}

// ---- stops ----------------------------------------------------------------------------------

TEST_F(FortrtUnit, RunTimeStopOnABadNumberNamesUnitFileRecordAndText) {
    spit(dir_ / "deck.dek", "Probability File: p.dat\nNX:  12\nNY:  1x\n");
    const std::string deck_name = path("deck.dek");
    const fortrt::OpenSpec deck{.file = deck_name, .status = fortrt::FileStatus::Old};
    // The block runs in a child process. Record 1 is skipped, I4 reads "  12" from record 2, and
    // in record 3 it meets "  1x" after the three skipped columns. The exit with 0 is reached if
    // the run-time fails to stop, and then the expected code 2 does not match.
    EXPECT_EXIT(
        {
            fortrt::open(4, deck);
            int nx = 0;
            int ny = 0;
            fortrt::skip_record(4);
            fortrt::read(4, "(3X,I4)", nx);
            fortrt::read(4, "(3X,I4)", ny); // no status asked for: the run-time stops
            std::exit(0);
        },
        ::testing::ExitedWithCode(2),
        "run-time error 6: bad integer in input.*\n.*unit 4, file .*deck\\.dek, record 3\n.*NY:  1x.*\n"
        ".*offending text: \"  1x\"");
}

TEST_F(FortrtUnit, RunTimeStopAtAnUncaughtEndOfFile) {
    spit(dir_ / "short.inp", "only\n");
    const std::string short_name = path("short.inp");
    const fortrt::OpenSpec short_inp{.file = short_name, .status = fortrt::FileStatus::Old};
    // on_err catches errors but not the end of the file, so the second read stops the program
    // although a status was asked for.
    EXPECT_EXIT(
        {
            fortrt::open(5, short_inp);
            std::string a;
            std::string b;
            fortrt::read_record(5, a);
            fortrt::read_record(fortrt::on_err, 5, b); // END= not given
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "end of file.*\n.*unit 5, file .*short\\.inp");
    const std::string missing_name = path("missing.dat");
    const fortrt::OpenSpec missing{.file = missing_name, .status = fortrt::FileStatus::Old};
    EXPECT_EXIT(fortrt::open(7, missing), ::testing::ExitedWithCode(2),
                "file not found.*\n.*unit 7, file .*missing\\.dat");
    // I4 takes the whole of "12.5", and the point is not part of an integer. With no unit
    // involved, the message names an internal file instead.
    EXPECT_EXIT(
        {
            int n;
            fortrt::read("12.5", fortrt::Format("(I4)"), n);
        },
        ::testing::ExitedWithCode(2), "bad integer.*\n.*internal file");
}

TEST_F(FortrtUnit, StopWritesItsMessageFlushesUnitsAndExitsWithTheCode) {
    EXPECT_EXIT(
        {
            fortrt::open(3, {.file = path("kept.out")});
            fortrt::write(3, "(A)", "FLIGHTNOISE"); // buffered, written out by the stop
            fortrt::stop("Error: incomplete command line argument", 0);
        },
        ::testing::ExitedWithCode(0), "");
    // The child inherited the test folder, so the parent can read what it left. The text was still
    // in the unit's buffer when stop was called.
    EXPECT_EQ(slurp(dir_ / "kept.out"), "FLIGHTNOISE\n");
    EXPECT_EXIT(fortrt::stop(1), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            fortrt::open(3, {.file = path("atexit.out")});
            fortrt::write(3, "(A)", "written at exit");
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "");
    // Here the program ends through plain std::exit with the unit still open; the run-time's own
    // work at the end of the program writes the buffer out.
    EXPECT_EQ(slurp(dir_ / "atexit.out"), "written at exit\n");
}

TEST(FortrtStop, MessageGoesToTheConsole) {
    // The capture redirects the standard output descriptor, which the forked child inherits, so
    // its message lands in the parent's capture. EXPECT_EXIT matches standard error alone, which
    // is why this test forks by hand and waits for the child before reading the text.
    testing::internal::CaptureStdout();
    pid_t pid = ::fork();
    if (pid == 0)
        fortrt::stop("Not enough command line arguments!", 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(out, "Not enough command line arguments!\n");
}

// The models spell names in Windows-1252 (their decks and arguments are written so); on disk
// the names are UTF-8: "Ölberg Süd.grd" in "Fälle".
TEST_F(FortrtUnit, NamesInTheCodePageLieOnDiskAsUtf8) {
    // The literal is split before the "d" because a hexadecimal escape takes in each hex digit
    // that follows; "\xFCd" would be read as one oversized character.
    const std::string folder = "F\xE4lle", file = "\xD6lberg S\xFC"
                                                  "d.grd";
    const fs::path onDisk = dir_ / "F\xC3\xA4lle";
    fs::create_directories(onDisk);
    const std::string name = path(folder + "/" + file);
    ASSERT_EQ(fortrt::open(7, {.file = name, .status = fortrt::FileStatus::New}), fortrt::OK);
    fortrt::write_record(7, "grid");
    // The program gets its own spelling back, in the code page, even though the file on disk has a
    // UTF-8 name.
    EXPECT_EQ(fortrt::inquire_name(7), name);
    fortrt::close(7);
    EXPECT_EQ(slurp(onDisk / "\xC3\x96lberg S\xC3\xBC"
                             "d.grd"),
              "grid\n");
    EXPECT_TRUE(fortrt::inquire_exists(name));
    // The unaccented letters differ in case while the accented bytes are the same, and the answer
    // is again the spelling on disk, turned back into the code page.
    EXPECT_EQ(fortrt::find_file(path(folder + "/\xD6LBERG S\xFC"
                                              "D.GRD")),
              name);
    EXPECT_EQ(fortrt::file_size(name), 5);

    fortrt::OpenSpec spec;
    spec.action = fortrt::Action::Write;
    ASSERT_EQ(fortrt::open_replacement(31, name, spec), fortrt::OK);
    // The temporary name is the target's full name with a dot and more after it, so it lies in the
    // same folder and the commit is a rename within it.
    EXPECT_EQ(fortrt::replacement_name(31).rfind(name + ".", 0), 0u) << fortrt::replacement_name(31);
    fortrt::write_record(31, "new");
    ASSERT_EQ(fortrt::commit_replacement(31), fortrt::OK);
    EXPECT_EQ(slurp(onDisk / "\xC3\x96lberg S\xC3\xBC"
                             "d.grd"),
              "new\n");
    EXPECT_EQ(fortrt::rename_file(name, path(folder + "/S\xFC"
                                                      "d.grd")),
              fortrt::OK);
    EXPECT_TRUE(fs::exists(onDisk / "S\xC3\xBC"
                                    "d.grd"));
    EXPECT_EQ(fortrt::delete_file(path(folder + "/S\xFC"
                                                "d.grd")),
              fortrt::OK);
    EXPECT_TRUE(fs::is_empty(onDisk));
}

// A system name's double quote and backslash, held as 0x81 and 0x8D, are shown as themselves on the
// console, in a run-time stop's message and in a file opened to be shown (a listing, a log); a deck
// for the next program keeps the bytes, which that program reads back as the letters of the name.
TEST_F(FortrtUnit, ANamesQuoteAndBackslashAreShownWhereAPersonReads) {
    const std::string held = "de\x81mo\x8Dx.run", shown = "de\"mo\\x.run";
    testing::internal::CaptureStdout();
    fortrt::write_record(fortrt::star, " Reading " + held);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " Reading " + shown + "\n");
    // The two files differ in the shown setting alone: with it the held bytes are turned into the
    // quote and the backslash, without it they are written unchanged.
    ASSERT_EQ(fortrt::open(7, {.file = path("listing.txt"), .shown = true}), fortrt::OK);
    ASSERT_EQ(fortrt::open(8, {.file = path("deck.txt")}), fortrt::OK);
    fortrt::write(7, "(1X,A)", held);
    fortrt::write(8, "(1X,A)", held);
    fortrt::close(7);
    fortrt::close(8);
    EXPECT_EQ(slurp(dir_ / "listing.txt"), " " + shown + "\n");
    EXPECT_EQ(slurp(dir_ / "deck.txt"), " " + held + "\n");
    // The file does not exist, so the open stops the program and its message carries the name as
    // shown. In the pattern the backslash is escaped twice, once for C++ and once for the regular
    // expression.
    EXPECT_EXIT(
        {
            fortrt::open(4, {.file = path(held), .status = fortrt::FileStatus::Old});
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "/de\"mo\\\\x\\.run");
}

TEST(FortrtCommandLine, ArgumentsComeInTheCodePage) {
    char a0[] = "tessam",
         a1[] = "\xC3\x96lberg S\xC3\xBC"
                "d.run",
         a2[] = "\xE4\xB8\xAD", a3[] = "L";
    char *argv[] = {a0, a1, a2, a3};
    // init reports the argument it leaves out while it runs, so the capture has to start first.
    testing::internal::CaptureStderr();
    fortrt::init(4, argv);
    const std::string said = testing::internal::GetCapturedStderr();
    // The argument the code page cannot hold is left out, and said so.
    EXPECT_EQ(fortrt::iargc(), 2);
    EXPECT_EQ(fortrt::getarg(1), "\xD6lberg S\xFC"
                                 "d.run");
    // "L" was the third argument and is now the second: leaving one out closes the gap, so a
    // program that reads arguments by position sees the later ones move up.
    EXPECT_EQ(fortrt::getarg(2), "L");
    EXPECT_NE(said.find("holds the character \xE4\xB8\xAD (U+4E2D)"), std::string::npos) << said;
}

// ---- command line and clock --------------------------------------------------------------------

TEST(FortrtCommandLine, CountsAndArguments) {
    char a0[] = "Zephal10", a1[] = "tempdrvk.i10", a2[] = "tempdrvk.l10";
    char *argv[] = {a0, a1, a2};
    fortrt::init(3, argv);
    // nargs counts the program name and the other two counts do not, so three strings give 3, 2
    // and 2. Index 0 is the program name.
    EXPECT_EQ(fortrt::nargs(), 3);
    EXPECT_EQ(fortrt::iargc(), 2);
    EXPECT_EQ(fortrt::command_argument_count(), 2);
    EXPECT_EQ(fortrt::getarg(0), "Zephal10");
    EXPECT_EQ(fortrt::getarg(2), "tempdrvk.l10");
    // Past the last argument getarg gives an empty string, while get_command_argument returns a
    // status, as the check with index 5 shows.
    EXPECT_EQ(fortrt::getarg(3), "");
    std::string v;
    int len = 0;
    EXPECT_EQ(fortrt::get_command_argument(1, v, &len), fortrt::OK);
    EXPECT_EQ(len, 12);
    EXPECT_EQ(fortrt::get_command_argument(5, v, &len), fortrt::ERR_BAD_ARGUMENT);
    std::string field;
    fortrt::getarg(1, fortrt::chars(field, 30));
    // The argument has 12 characters, so a field of 30 gets 18 blanks on the right and a field of
    // 8 keeps just the first 8.
    EXPECT_EQ(field, "tempdrvk.i10" + std::string(18, ' '));
    fortrt::getarg(1, fortrt::chars(field, 8));
    EXPECT_EQ(field, "tempdrvk");
}

TEST(FortrtClock, FixedTimeForReproducibleRuns) {
    ::setenv("SONDREL_FIXED_TIME", "2024-01-05 07:08:09", 1);
    // The time comes from the environment variable instead of the clock, so output that prints the
    // date can be compared between runs. The date text uses a two-digit year and an English month
    // name.
    fortrt::DateTime d = fortrt::now();
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.second, 9);
    EXPECT_EQ(fortrt::time_text(), "07:08:09");
    EXPECT_EQ(fortrt::date_text(), "05-Jan-24");
    ::unsetenv("SONDREL_FIXED_TIME");
    EXPECT_GE(fortrt::now().year, 2024);
}

} // namespace
