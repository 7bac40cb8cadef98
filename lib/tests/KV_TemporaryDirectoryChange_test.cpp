/*
 * Checks that an object which enters a folder when built brings the process back when it goes out
 * of scope. The current directory belongs to the whole process, so the fixture notes it, starts
 * each test in "start" and returns to it at the end. Expected folders go through Dir(), because
 * they are compared as text with what the framework reports.
 */
#include "KV_TemporaryDirectoryChange.h"

#include "KVTestSupport.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

class TemporaryDirectoryChange : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(Folder.Path("start"));
        std::filesystem::create_directories(Folder.Path("work/inner"));
        Original = KV_FileUtils::GetCurrentDirectoryA();
        KV_FileUtils::SetCurrentDirectoryA(Dir("start"));
    }
    // Runs before the fixture's members are destroyed, so the process has left the temporary
    // folders by then.
    void TearDown() override { KV_FileUtils::SetCurrentDirectoryA(Original); }

    // The folder as the framework hands folders out: absolute, ending with the separator.
    KV_String Dir(const std::string &name) const {
        // canonical() resolves symbolic links, which the system does too when it reports the
        // current directory, and it needs an existing folder. Joining the empty name adds the
        // final separator.
        return KV_String(
            sondrel_test::ProgramPath(std::filesystem::canonical(Folder.Path(name)) / "").c_str());
    }
    static KV_String Current() { return KV_FileUtils::GetCurrentDirectoryA(); }

    TemporaryFolder Folder;
    KV_String Original;
};

TEST_F(TemporaryDirectoryChange, EntersTheFolderAndRestoresThePreviousOne) {
    ASSERT_EQ(Current(), Dir("start"));
    // With a trailing separator, without one, and with the other separator.
    const std::string work = Str(Dir("work"));
    for (const std::string &given :
         {work, work.substr(0, work.size() - 1), work.substr(0, work.size() - 1) + "\\"}) {
        {
            KV_TemporaryDirectoryChange change(KV_String(given.c_str()));
            EXPECT_EQ(Current(), Dir("work")) << given;
        }
        EXPECT_EQ(Current(), Dir("start")) << given;
    }
}

TEST_F(TemporaryDirectoryChange, NestedChangesRestoreInReverseOrder) {
    {
        // Each object remembers the folder it found: outer "start", inner "work". Ending them in
        // the other order would leave the process in "work"; nested scopes rule that out.
        KV_TemporaryDirectoryChange outer(Dir("work"));
        {
            // A relative name is taken against the folder the outer change entered.
            KV_TemporaryDirectoryChange inner(KV_String("inner"));
            EXPECT_EQ(Current(), Dir("work/inner"));
        }
        EXPECT_EQ(Current(), Dir("work"));
    }
    EXPECT_EQ(Current(), Dir("start"));
}

TEST_F(TemporaryDirectoryChange, RestoresWhenAnExceptionLeavesTheScope) {
    try {
        KV_TemporaryDirectoryChange change(Dir("work"));
        EXPECT_EQ(Current(), Dir("work"));
        throw KV_Exception("Model failed", "The run stopped.");
    } catch (const KV_Exception &e) {
        // The destructor ran while the stack unwound, so the folder is back before the handler
        // starts.
        EXPECT_EQ(Current(), Dir("start"));
        EXPECT_EQ(Str(e.GetName()), "Model failed");
    }
}

TEST_F(TemporaryDirectoryChange, AFolderThatCannotBeEnteredRaisesAndChangesNothing) {
    const std::string failure =
        DescribeFailure([&] { KV_TemporaryDirectoryChange change(Dir("start") + "missing"); });
    // Searching backwards from position 0 can match only at the start, so the check fixes the
    // failure's name and leaves its message open.
    EXPECT_EQ(failure.rfind("Function SetCurrentDirectory Failed|", 0), 0u) << failure;
    EXPECT_EQ(Current(), Dir("start"));
}

TEST_F(TemporaryDirectoryChange, HomeDirectoryIsTheProgramsFolder) {
    {
        KV_TemporaryDirectoryChange change(KV_TemporaryDirectoryChange::StandardDirectory_Home);
        EXPECT_EQ(Current(), KV_FileUtils::GetHomeDirectory());
    }
    EXPECT_EQ(Current(), Dir("start"));
}

TEST_F(TemporaryDirectoryChange, AnUnknownStandardDirectoryFailsTheAssertionAndStaysPut) {
    const auto unknown = static_cast<KV_TemporaryDirectoryChange::StandardDirectoryType>(7);
    {
        ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
        const std::string failure = DescribeFailure([&] { KV_TemporaryDirectoryChange change(unknown); });
        EXPECT_NE(failure.find("Assertion failed: false, file \"lib/KV_TemporaryDirectoryChange\""),
                  std::string::npos)
            << failure;
    }
    // Now the constructor goes on after the failed assertion with no folder to enter, and the
    // destructor must not move the process either.
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    {
        KV_TemporaryDirectoryChange change(unknown);
        EXPECT_EQ(Current(), Dir("start"));
    }
    EXPECT_EQ(Current(), Dir("start"));
}

TEST_F(TemporaryDirectoryChange, APreviousFolderRemovedMeanwhileDoesNotEndTheProgram) {
    {
        KV_TemporaryDirectoryChange change(Dir("work"));
        // Makes the return impossible while the change is still active. An exception leaving a
        // destructor would normally end the program, so the failure has to stay inside.
        std::filesystem::remove_all(Folder.Path("start"));
    }
    // The previous folder is gone; the process stays where it was and goes on.
    EXPECT_EQ(Current(), Dir("work"));
}

} // namespace
