/*
 * Checks a duration that is kept in milliseconds and can be taken apart into days and
 * milliseconds, formatted in four styles, and stored in binary or registry form. The two parts
 * must not have opposite signs, and the milliseconds must stay below one day, 86400000, in size;
 * this is asserted on construction and again when a binary value is read. Seconds given as a
 * double are cut to whole milliseconds first, so the formatting tests see the value after that
 * cut.
 */
#include "KV_ElapsedTime.h"

#include "KVRegistryStreamTestSupport.h"
#include "KVTestSupport.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_StackTrace.h"
#include "KV_StringStream.h"

#include <gtest/gtest.h>

namespace {

KV_ElapsedTime Seconds(double s) {
    return KV_ElapsedTime::SecondsToElapsedTime(s);
}

struct FormatCase {
    double seconds;
    const char *expected;
};

} // namespace

TEST(KV_ElapsedTime, DaysAndMilliseconds) {
    EXPECT_EQ(KV_ElapsedTime(1, 1).GetAsMilliseconds(), 86400001);
    EXPECT_EQ(KV_ElapsedTime(-2, -5).GetAsMilliseconds(), -172800005);
    // The split truncates toward zero, so both parts carry the sign: -90000000 is -1 day
    // (-86400000) and -3600000, not -2 days and a positive rest.
    const KV_ElapsedTime::DMType dm = KV_ElapsedTime(int64_t(-90000000)).GetAsDaysAndMilliseconds();
    EXPECT_EQ(dm.Days, -1);
    EXPECT_EQ(dm.Milliseconds, -3600000);
    KV_ElapsedTime e;
    EXPECT_EQ(e.GetAsMilliseconds(), 0);
    e.SetAsDaysAndMilliseconds(KV_ElapsedTime::DMType{3, 7});
    EXPECT_EQ(e.GetAsMilliseconds(), 3 * 86400000LL + 7);
    EXPECT_EQ(Abs(KV_ElapsedTime(int64_t(-5))).GetAsMilliseconds(), 5);
    EXPECT_TRUE(0_milliseconds < 1_milliseconds);
}

TEST(KV_ElapsedTime, InvalidDaysAndMillisecondsFailTheAssertions) {
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(KV_ElapsedTime(1, -1), KV_Exception);
    EXPECT_THROW(KV_ElapsedTime(-1, 1), KV_Exception);
    EXPECT_THROW(KV_ElapsedTime(0, 86400000), KV_Exception);
    EXPECT_NO_THROW(KV_ElapsedTime(0, -86399999));
    // The later action replaces the earlier one until the end of the scope, so the same invalid
    // pair now passes and gives 86400000 - 1.
    ScopedBadAssertAction ignore(KV_BadAssertAction_Ignore);
    // When the action lets it go on, the values are used as given.
    EXPECT_EQ(KV_ElapsedTime(1, -1).GetAsMilliseconds(), 86399999);
}

TEST(KV_ElapsedTime, SecondsTruncateTowardZero) {
    EXPECT_EQ(Seconds(1.9999).GetAsMilliseconds(), 1999);
    // This is -1.5 ms, which becomes -1; rounding down would give -2.
    EXPECT_EQ(Seconds(-0.0015).GetAsMilliseconds(), -1);
    EXPECT_EQ(Seconds(2.5).GetAsMilliseconds(), 2500);
}

TEST(KV_ElapsedTime, IntelligentFormat) {
    // The argument is returned only for a duration of zero milliseconds: 0.0004 s is cut to 0, but
    // 0.3 s is 300 ms and reads "0 sec". Parts that are zero are left out, so 7205 = 2 * 3600 + 5
    // has no minutes.
    const FormatCase cases[] = {
        {0.0004, "0"},
        {0.3, "0 sec"},
        {-3600, "- 1 hr"},
        {86400, "1 days"},
        {31536000, "1 yr"},
        {7205, "2 hr 5 sec"},
        {90061, "1 days 1 hr 1 min 1 sec"},
        {3600, "1 hr"},
        {120, "2 min"},
        {-0.001, "- 0 sec"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(Str(Seconds(c.seconds).IntelligentFormat("0")), c.expected) << c.seconds;
    EXPECT_EQ(Str(KV_ElapsedTime().IntelligentFormat("none")), "none");
}

TEST(KV_ElapsedTime, IntelligentFormat2) {
    // Minutes and seconds are padded to two digits once a larger part stands before them, and zero
    // parts are kept. Hours are not padded: 90000 s is one day and one hour, "1:1:00:00".
    const FormatCase cases[] = {
        {65, "1:05"},  {3725, "1:02:05"}, {3605, "1:00:05"},
        {0.4, "0:00"}, {-65, "-1:05"},    {90000, "1:1:00:00"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(Str(Seconds(c.seconds).IntelligentFormat2()), c.expected) << c.seconds;
}

TEST(KV_ElapsedTime, IntelligentFormat3) {
    // A single unit is shown. Small counts may have one decimal, such as 90 / 60 = 1.5, while
    // larger ones are cut: 700 / 60 = 11.67 gives 11.
    const FormatCase cases[] = {
        {59.9, "59 secs"}, {60, "1.0 mins"},  {90, "1.5 mins"},   {700, "11 mins"},
        {7200, "2 hrs"},   {5400, "1.5 hrs"}, {345600, "4 days"}, {63115200, "2 yrs"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(Str(Seconds(c.seconds).IntelligentFormat3()), c.expected) << c.seconds;
}

TEST(KV_ElapsedTime, IntelligentFormat4) {
    // The listed values move to a larger unit at three of it: 150 s, or 2.5 minutes, stays in
    // seconds, but 180 s becomes 3 mins.
    const FormatCase cases[] = {
        {90, "90 secs"},    {180, "3 mins"},     {150, "150 secs"}, {10800, "3 hrs"},
        {345600, "4 days"}, {94672800, "3 yrs"}, {2.5, "2 secs"},   {-90, "-90 secs"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(Str(Seconds(c.seconds).IntelligentFormat4()), c.expected) << c.seconds;
}

TEST(KV_ElapsedTime, TextOutputIsOneStringAndTraceUsesIt) {
    KV_StringStream s(0);
    // The width must pad the text as a whole: "1 hr" has 4 characters and gets 4 spaces. Written
    // piece by piece, it could spend the width on the first piece alone.
    s << KV_TextFormatterAttributeType_Width(8) << Seconds(3600);
    EXPECT_EQ(Str(s), "    1 hr");

    KV_TRACE("void Test()");
    const KV_ElapsedTime waited = Seconds(61);
    KV_TRACE_VARIABLE(waited);
    KV_StringStream stack(0);
    KV_StackTrace_PrintStack(stack);
    EXPECT_NE(Str(stack).find("1 min 1 sec"), std::string::npos) << Str(stack);
}

TEST(KV_ElapsedTime, BinaryFormIsDaysThenMilliseconds) {
    const KV_ElapsedTime e(int64_t(-90000000));
    const std::string bytes = BytesWritten([&](auto &f) { f << e; });
    // Two little-endian 32-bit numbers: -1 for the days, then -3600000, which is FFC91180 and so
    // is stored as 80 11 c9 ff.
    EXPECT_EQ(bytes, std::string("\xff\xff\xff\xff\x80\x11\xc9\xff", 8));
    KV_ElapsedTime back;
    KV_BinaryStreamParser p = ParserOverBytes(bytes);
    p >> back;
    EXPECT_EQ(back, e);
    KV_Hasher a, b;
    a << e;
    // The hash is fed the same two numbers, so days and milliseconds must stay in this order and
    // of this size for hashes to agree.
    b << int32_t(-1) << int32_t(-3600000);
    EXPECT_EQ(a.GetHash(), b.GetHash());
    // A stored pair of opposite signs fails the check when read.
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    KV_BinaryStreamParser bad =
        ParserOverBytes(BytesWritten([](auto &f) { f << int32_t(1) << int32_t(-1); }));
    EXPECT_THROW(bad >> back, KV_Exception);
}

TEST(KV_ElapsedTime, RegistryFormIsADoubleOfSeconds) {
    KV_RegistryFolder root;
    KV_SetDouble(&root, "wait", 2.5);
    EXPECT_EQ(KV_GetElapsedTime(&root, "wait", KV_ElapsedTime()).GetAsMilliseconds(), 2500);
    EXPECT_EQ(KV_GetElapsedTime(&root, "missing", Seconds(7)).GetAsMilliseconds(), 7000);
    KV_SetElapsedTime(&root, "delay", KV_ElapsedTime(int64_t(-1250)));
    EXPECT_DOUBLE_EQ(KV_GetDouble(&root, "delay", 0), -1.25);
    EXPECT_EQ(KV_GetElapsedTime(&root, "delay", KV_ElapsedTime()).GetAsMilliseconds(), -1250);
    // A value that no duration can hold does not make the conversion undefined.
    KV_SetDouble(&root, "huge", 1e300);
    EXPECT_EQ(KV_GetElapsedTime(&root, "huge", KV_ElapsedTime()).GetAsMilliseconds(), INT64_MAX);

    // An old duration item is read as its value and stored again as a double of seconds.
    KV_RegistryFolder old;
    // The last two numbers of the item are 1 day and 1500 ms, hence 86400 + 1.5 = 86401.5 seconds.
    old.ReadFromString(
        FolderStreamWithOneItem("t", [](auto &f) { f << int32_t(12) << int32_t(1) << int32_t(1500); }));
    EXPECT_DOUBLE_EQ(KV_GetDouble(&old, "t", 0), 86401.5);
    EXPECT_EQ(KV_GetElapsedTime(&old, "t", KV_ElapsedTime()).GetAsMilliseconds(), 86401500);
}
