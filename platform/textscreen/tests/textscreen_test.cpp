/*
 * Drives the text-screen kit through two pipes in place of a keyboard and a terminal. The fixture
 * gives the kit one end of each pipe and selects script mode before it starts the kit. A test
 * queues its answer first and then calls the menu, all on one thread, and reads the outcome from
 * the returned count and from the first character of each item, which the menu overwrites. File
 * listings work on the current folder, so each test runs inside its own.
 */
#include "textscreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs each test in a fresh folder, with the kit scripted through a pipe.
class TextScreen : public testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("txs_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        ASSERT_EQ(::pipe(in_), 0);
        ASSERT_EQ(::pipe(out_), 0);
        // The kit reads from in_[0] and writes to out_[1]; the test keeps the opposite ends.
        TXS_SetScriptDescriptors(in_[0], out_[1]);
        ::setenv("SONDREL_TEXTSCREEN", "script", 1);
        TXS_Start();
        // The kit's settings outlive TXS_Finish, so each test sets them again and does not inherit
        // those of the test before.
        TXS_SetMarker(254);
        TXS_SetOption(34, 32);
        TXS_SetOption(35, 0);
    }
    void TearDown() override {
        TXS_Finish();
        // The kit goes back to the standard descriptors before the pipes are closed, so it keeps
        // no closed ones.
        TXS_SetScriptDescriptors(0, 1);
        for (int fd : {in_[0], in_[1], out_[0], out_[1]})
            if (fd >= 0)
                ::close(fd);
        // The test folder must no longer be the current one when it is removed.
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    // Writing ahead of the reader works because these short texts fit into the pipe's buffer.
    void Answer(const std::string &text) {
        ASSERT_EQ(::write(in_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Once the only write end is closed, a read gives the bytes still queued and then the end of
    // input.
    void EndInput() {
        ::close(in_[1]);
        in_[1] = -1;
    }
    // Closing the write end lets the loop reach the end of the data. The menu's output has nowhere
    // to go afterwards, so call this after the last menu whose text matters.
    std::string Shown() {
        ::close(out_[1]);
        out_[1] = -1;
        std::string text;
        char buf[512];
        for (ssize_t k; (k = ::read(out_[0], buf, sizeof buf)) > 0;)
            text.append(buf, static_cast<size_t>(k));
        return text;
    }
    static void Touch(const std::string &name) { std::ofstream(name) << "x"; }
    // Gives one letter per item: X for the marker 254, a dot for a blank, a question mark for
    // anything else.
    static std::string Markers(const std::vector<std::string> &items) {
        std::string m;
        for (const std::string &item : items)
            m += item[0] == static_cast<char>(254) ? 'X' : item[0] == ' ' ? '.' : '?';
        return m;
    }

    fs::path old_, dir_;
    int in_[2] = {-1, -1}, out_[2] = {-1, -1};
};

// The leading blank is the place that the menu overwrites with the marker.
std::vector<std::string> Items(std::initializer_list<const char *> names) {
    std::vector<std::string> items;
    for (const char *n : names)
        items.push_back(std::string(" ") + n);
    return items;
}

TEST_F(TextScreen, ListsMatchingFilesSortedIgnoringCaseAndWithinCapacity) {
    // Three characters must precede "hp": "ahp" has one and "HP1234" none, so neither is listed.
    for (const char *name : {"xyzhp02.dlg", "abcHP01.dlg", "abcPL01.dlg", "ahp", "abchp", "HP1234"})
        Touch(name);
    fs::create_directory("dirhp.old");
    TXS_SetListingKind('f');
    // The entry already there shows that names are appended.
    std::vector<std::string> names{"kept"};
    EXPECT_EQ(TXS_ListNames("???HP*", names, 200), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "abcHP01.dlg", "abchp", "xyzhp02.dlg"}));

    names.clear();
    EXPECT_EQ(TXS_ListNames("???hp*", names, 2), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"abcHP01.dlg", "abchp"}));
    EXPECT_EQ(TXS_ListNames("???hp*", names, 0), 0);

    TXS_SetListingKind('d');
    names.clear();
    EXPECT_EQ(TXS_ListNames("???hp*", names, 10), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"dirhp.old"}));
}

TEST_F(TextScreen, ScriptedAnswersSelectByNumberOrTextAndLeaveTheRestOfTheInput) {
    std::vector<std::string> items = Items({"abchp01.dlg", "abchp02.dlg", "abcrd01.dlg", "abcrr01.dlg"});
    // The 3 picks abcrd01.dlg, the name picks the first item whatever its case, and the second 3
    // changes nothing, so the count is 2.
    Answer("3, ABCHP01.DLG 3\nnext line\n");
    EXPECT_EQ(TXS_MultiChoiceMenu(items, "Select Files:", 0, 10, 10, 2, 1), 2);
    EXPECT_EQ(Markers(items), "X.X.");
    EXPECT_EQ(items[0].substr(1), "abchp01.dlg");
    const std::string shown = Shown();
    EXPECT_NE(shown.find("Select Files:\n"), std::string::npos);
    EXPECT_NE(shown.find("    3 abcrd01.dlg\n"), std::string::npos);
    EndInput();
    char rest[32] = {};
    // The 10 bytes of the second line are still in the pipe, so the menu read no further than its
    // own line.
    EXPECT_EQ(::read(in_[0], rest, sizeof rest), 10);
    EXPECT_STREQ(rest, "next line\n");
}

TEST_F(TextScreen, EmptyOrMissingAnswersSelectNothing) {
    std::vector<std::string> items = Items({"a", "b"});
    Answer("\n");
    EXPECT_EQ(TXS_MultiChoiceMenu(items, "T", 0, 1, 1, 1, 1), 0);
    EXPECT_EQ(Markers(items), "..");
    EndInput();
    EXPECT_EQ(TXS_MultiChoiceMenu(items, "T", 0, 1, 1, 1, 1), 0);
    std::vector<std::string> none;
    EXPECT_EQ(TXS_MultiChoiceMenu(none, "T", 0, 1, 1, 1, 1), 0);
}

TEST_F(TextScreen, AnAnswerThatNamesNoItemIsRefused) {
    std::vector<std::string> items = Items({"a", "b"});
    // In the last answer the valid 1 does not help: one bad entry refuses the whole line.
    for (const char *bad : {"c\n", "3\n", "0\n", "1 99999999999999\n"}) {
        Answer(bad);
        testing::internal::CaptureStderr();
        EXPECT_EQ(TXS_MultiChoiceMenu(items, "T", 0, 1, 1, 1, 1), -1) << bad;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("names no item"), std::string::npos);
    }
}

TEST_F(TextScreen, OptionsSetTheInitialStateAndTheUnselectedCharacter) {
    std::vector<std::string> items = Items({"a", "b"});
    TXS_SetOption(35, 1);
    TXS_SetOption(34, '-');
    // An empty answer keeps the initial state, which option 35 has set to selected.
    Answer("\n");
    EXPECT_EQ(TXS_MultiChoiceMenu(items, "T", 0, 1, 1, 1, 1), 2);
    EXPECT_EQ(Markers(items), "XX");
    TXS_SetOption(35, 0);
    Answer("2\n");
    EXPECT_EQ(TXS_MultiChoiceMenu(items, "T", 0, 1, 1, 1, 1), 1);
    EXPECT_EQ(items[0][0], '-');
}

} // namespace
