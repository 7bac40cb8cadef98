/*
 * Exercises the aids for developers: conversions between floating-point numbers and their bit
 * patterns, dumps of binary data, deliberately caused failures, timing, and the test objects that
 * count their own constructions. Where a call is meant to fail an assertion, a scoped action first
 * decides whether that is logged or thrown, and a log capture or DescribeFailure picks up the
 * result. Failures that end the process are run as death tests, in a child process.
 */
#include "KV_DeveloperTest.h"

#include "KV_DateAndTime.h"

#include "KVTestSupport.h"
#include "KV_StringStream.h"
#include "KV_TestObject.h"
#include "KV_Vector.h"

#include <fstream>
#include <gtest/gtest.h>
#include <typeinfo>

TEST(KV_DeveloperTest, TestFunctionText) {
    KV_StringStream s;
    KV_TestFunction(s);
    EXPECT_EQ(Str(s), "\n\n\nEntering MainTestFunction\n\n\n\n\nLeaving MainTestFunction\n\n");
}

TEST(KV_DeveloperTest, BitPatterns) {
    // The digits run from the most significant byte down: 3ff is the sign and biased exponent of
    // 1.0, followed by a zero fraction. Since all the bits are written, even -0.1, which has no
    // exact binary form, comes back unchanged.
    EXPECT_EQ(Str(KV_DoubleToBinaryString(1.0)), "3ff0000000000000");
    EXPECT_EQ(KV_BinaryStringToDouble("3ff0000000000000"), 1.0);
    EXPECT_EQ(Str(KV_DoubleToBinaryString(-0.1)), "bfb999999999999a");
    EXPECT_EQ(KV_BinaryStringToDouble(KV_DoubleToBinaryString(-0.1)), -0.1);
    EXPECT_EQ(Str(KV_FloatToBinaryString(1.0f)), "3f800000");
    // Upper-case digits are read as well, although the output uses lower case.
    EXPECT_EQ(KV_BinaryStringToFloat("C0490FDB"), -3.14159274f);
    // With this action a failed assertion is logged and the call goes on, so the result for a text
    // of the wrong length, 0, can be checked too.
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    EXPECT_EQ(KV_BinaryStringToDouble("3ff"), 0.0);
    EXPECT_EQ(KV_BinaryStringToFloat("3f80000"), 0.0f);
    EXPECT_NE(log.Text().find("S.GetLength() == 16"), std::string::npos);
    EXPECT_NE(log.Text().find("S.GetLength() == 8"), std::string::npos);
}

TEST(KV_DeveloperTest, BinaryDataDumps) {
    // A full line holds 16 bytes, so the 17th, Z, starts a second line at offset 00000010. The
    // byte 01 cannot be printed and appears as \xB7 in the text column.
    const KV_String seventeen("ABCDEFGHIJKLMNO\x01Z", 17);
    EXPECT_EQ(Str(KV_DebugFormatBinaryData(seventeen, KV_DebugFormatBinaryData_HexDump)),
              "00000000: 41424344 45464748 494A4B4C 4D4E4F01 ABCD EFGH IJKL MNO\xB7 \n"
              "00000010: 5A                                  Z\n");
    EXPECT_EQ(Str(KV_DebugFormatBinaryData(KV_String(), KV_DebugFormatBinaryData_HexDump)), "");
    const KV_String text("a\tb\r\nc\x7F\xE9", 8);
    EXPECT_EQ(Str(KV_DebugFormatBinaryData(text, KV_DebugFormatBinaryData_EscapedText)),
              "a<TAB>b<CR><LF>c<7f><e9>");
    // This format also breaks the line after a line feed, but writes no <LF> mark for it.
    EXPECT_EQ(Str(KV_DebugFormatBinaryData(text, KV_DebugFormatBinaryData_EscapedTextKeepingLineFeeds)),
              "a<TAB>b<CR>\nc<7f><e9>");
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    EXPECT_EQ(Str(KV_DebugFormatBinaryData(text, static_cast<KV_DebugFormatBinaryData_FormatType>(5))), "");
}

TEST(KV_DeveloperTest, DebugCopyOfAFile) {
    TemporaryFolder folder;
    // Binary mode keeps the line feed a single byte on every platform. The stream is a temporary,
    // so the file is flushed and closed at the end of this statement, before the copy is made from
    // it.
    std::ofstream(folder.Path("raw.bin"), std::ios::binary) << "x\ny";
    KV_CreateDebugFormatCopyOfBinaryDataFile(KV_FileName(folder.ProgramPath("raw.bin").c_str()), "txt",
                                             KV_DebugFormatBinaryData_EscapedText);
    std::ifstream in(folder.Path("raw.txt"));
    std::string copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copy, "x<LF>y");
}

TEST(KV_DeveloperTest, ForcedFailuresThatReturnControl) {
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    EXPECT_NE(
        DescribeFailure([] { KV_DebugCauseError(KV_DebugError_Assert); }).find("Assertion failed: false"),
        std::string::npos);
    // A value outside the enumeration ends in a failed assertion too.
    EXPECT_NE(DescribeFailure([] { KV_DebugCauseError(static_cast<KV_DebugErrorType>(42)); }).find("false"),
              std::string::npos);
    DebugLogCapture log;
    // The division itself does not end the call. The failed assertion throws, so the "D1 = " line
    // must have been logged before it.
    EXPECT_FALSE(DescribeFailure([] { KV_DebugCauseError(KV_DebugError_DivideByZeroThenAssert); }).empty());
    EXPECT_NE(log.Text().find("D1 = "), std::string::npos);
    EXPECT_THROW(KV_DebugCauseError(KV_DebugError_BadCast), std::bad_cast);
    // The 1 TiB allocation of KV_DebugError_OutOfMemory is not tried here: Linux overcommits and
    // may grant it, and the address sanitizer refuses it by ending the process.
}

TEST(KV_DeveloperTestDeathTest, ForcedFailuresThatEndTheProcess) {
    // In this style the child process starts the test program afresh instead of going on from a
    // fork, which avoids trouble with locks held by other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(KV_DebugCauseError(KV_DebugError_AccessViolation), "");
    EXPECT_DEATH(KV_DebugCauseError(KV_DebugError_Terminate), "");
    EXPECT_EXIT(KV_DebugExit(3), testing::ExitedWithCode(3), "");
}

TEST(KV_DeveloperTest, SmallAids) {
    EXPECT_EQ(KV_DebugPassthrough(int32_t{7}), 7);
    EXPECT_EQ(KV_DebugPassthrough(2.5), 2.5);
    EXPECT_EQ(KV_DebugTime(), 0);
    EXPECT_GE(KV_DebugTime(), 0);
    // Which mode applies depends on where the tests run, so only a steady answer is checked.
    EXPECT_EQ(KV_InDevelopmentMode(), KV_InDevelopmentMode());
    KV_DebugBeep();
    KV_DebugDelay(0); // a zero interval has passed at once
    DebugLogCapture log;
    KV_DebugDumpTypeHelper1<KV_Vector<int>>();
    EXPECT_EQ(log.Text(), "KV_Vector<int>\n");
    KV_StringStream s;
    // A format given through KV_Put holds for that one value: the plain 2.5 and 255 after it are
    // written in the default form.
    s << KV_Put<double>(3.14159, "2") << " " << 2.5 << " " << KV_Put<int32_t>(255, "H") << " " << 255;
    EXPECT_EQ(Str(s), "3.14 2.5 ff 255");
    EXPECT_EQ(KV_LibraryInfo::GetVersionNumber(), 3.0f);
    EXPECT_EQ(Str(KV_LibraryInfo::GetVersion()), "3.0");
    EXPECT_EQ(KV_LibraryInfo::GetBuildNumber(), 1613);
    EXPECT_TRUE(Str(KV_LibraryInfo::GetName()).starts_with("KVLib"));
    EXPECT_TRUE(Str(KV_LibraryInfo::GetName()).ends_with("Application Framework"));
}

TEST(KV_DeveloperTest, TimingAFirstProbeOf100msNeedsNoFinalRun) {
    KV_StringStream s;
    int calls = 0;
    // The stopwatch is made anew in each call, so every call takes just over 100 ms and the first
    // one is enough for the measurement. A second call would show in the counter.
    KV_TimeCodeSegment(s, [&calls] {
        ++calls;
        // Work for just over the 100 ms the first probe must reach.
        const KV_Stopwatch work;
        while (work.Read().GetAsMilliseconds() <= 100) {
        }
    });
    EXPECT_EQ(calls, 1);
    EXPECT_NE(Str(s).find("Performing"), std::string::npos) << Str(s);
    EXPECT_NE(Str(s).find("Total number of iterations : 1\n"), std::string::npos) << Str(s);
    EXPECT_NE(Str(s).find(" Hz."), std::string::npos);
}

TEST(KV_TestObject, DummyIterators) {
    KV_Iterator<KV_String> none = KV_GetDummyStringIterator(0);
    EXPECT_FALSE(none.IsValid());
    KV_Iterator<KV_String> two = KV_GetDummyStringIterator(2);
    ASSERT_TRUE(two.IsValid());
    EXPECT_EQ(Str(two.Value()), "String Number 1");
    // Increment returns whether the iterator still stands on an element, so the step past the
    // second one gives false.
    EXPECT_TRUE(two.Increment());
    EXPECT_EQ(Str(two.Value()), "String Number 2");
    EXPECT_FALSE(two.Increment());
    two.Reset();
    EXPECT_EQ(Str(two.Value()), "String Number 1");
    KV_Iterator<int32_t> ints = KV_GetDummyInt32Iterator(3);
    int32_t sum = 0;
    for (; ints.IsValid(); ints.Increment())
        sum += ints.Value();
    EXPECT_EQ(sum, 6);
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    // The loop has left the iterator at its end. A further step fails an assertion, which the
    // action set above only logs, and returns false.
    EXPECT_FALSE(ints.Increment());
    EXPECT_NE(log.Text().find("IsValid ()"), std::string::npos);
}

TEST(KV_TestObject, CountsConstructionsAndDestructions) {
    // The counters are global and run through the whole process, so the test works with
    // differences from a snapshot. The inner block ends before the difference is taken, so that
    // the destructors are counted.
    const KV_TestObjectStatsType start = KV_TestObjectStats_Current;
    {
        KV_TestObject_Copyable a("x");
        KV_TestObject_Copyable b(a);
        b.SetS("y");
        EXPECT_TRUE(a < b);
        a = b;
        EXPECT_EQ(Str(a.GetS()), "y");
    }
    const KV_TestObjectStatsType copies = KV_TestObjectStats_Current - start;
    // Making an object from a text counts as a default construction: a is that one, b the copy,
    // and a = b the assignment. SetS adds to none of the counts.
    EXPECT_EQ(copies.ConstructorCount_Default, 1);
    EXPECT_EQ(copies.ConstructorCount_Copy, 1);
    EXPECT_EQ(copies.AssignmentCount_Copy, 1);
    EXPECT_EQ(copies.DestructorCount, 2);
    copies.VerifyThatConstructionsEqualDestructions();
    const KV_TestObjectStatsType beforeMoves = KV_TestObjectStats_Current;
    {
        KV_TestObject_Moveable m("z");
        KV_TestObject_Moveable n(std::move(m));
        // A moved-from object holds no reference any more, but its destructor still runs and is
        // counted.
        EXPECT_EQ(m.GetRef(), nullptr);
        KV_TestObject_Moveable o("w");
        o = std::move(n);
        EXPECT_EQ(Str(o.GetS()), "z");
        KV_TestObject_CopyableAndMoveable both("b");
        KV_TestObject_CopyableAndMoveable copy(both);
        KV_TestObject_CopyableAndMoveable moved(std::move(copy));
        EXPECT_EQ(KV_Quick32BitHash(moved), KV_Quick32BitHash(both));
    }
    const KV_TestObjectStatsType moves = KV_TestObjectStats_Current - beforeMoves;
    // By kind, m, o and both are default constructions, copy is the one copy, and n and moved are
    // the moves. That makes 3 + 1 + 2 = 6 constructions for the 6 destructions.
    EXPECT_EQ(moves.ConstructorCount_Move, 2);
    EXPECT_EQ(moves.AssignmentCount_Move, 1);
    EXPECT_EQ(moves.DestructorCount, 6);
    moves.VerifyThatConstructionsEqualDestructions();
    KV_StringStream s;
    s << moves;
    EXPECT_EQ(
        Str(s),
        "\n    Constructor Count - Default =            3\n    Destructor Count            =            6\n"
        "\n    Constructor Count - Copy    =            1\n    Assignment Count - Copy     =            0\n"
        "\n    Constructor Count - Move    =            2\n    Assignment Count - Move     =            1\n");
}
