// Error codes and their texts, time conversions and time zones, memory blocks and file mappings,
// the version record and the program's own names.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "KernelTestSupport.h"
#include "w32si_resources.h"

namespace {

// Each row is checked twice: through the function that returns the code, and through the setter,
// whose result is read back with GetLastError. EACCES and EPERM share ERROR_ACCESS_DENIED, so the
// mapping cannot be reversed.
TEST(Errors, ErrnoValuesMapToTheWin32CodesCallersTest) {
    struct Case {
        int e;
        DWORD code;
    };
    const Case cases[] = {
        {0, ERROR_SUCCESS},
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED},
        {EPERM, ERROR_ACCESS_DENIED},
        {EEXIST, ERROR_FILE_EXISTS},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {EBADF, ERROR_INVALID_HANDLE},
        {EINVAL, ERROR_INVALID_PARAMETER},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {ENOSPC, ERROR_DISK_FULL},
        {EXDEV, ERROR_NOT_SAME_DEVICE},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
        {EROFS, ERROR_WRITE_PROTECT},
        {ENOEXEC, ERROR_BAD_EXE_FORMAT},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(W32SI_ErrorFromErrno(c.e), c.code) << c.e;
        W32SI_SetLastErrorFromErrno(c.e);
        EXPECT_EQ(GetLastError(), c.code);
    }
}

TEST(Errors, FormatMessageGivesEnglishTextsEndingInALineBreak) {
    const DWORD codes[] = {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,    ERROR_ACCESS_DENIED,
                           ERROR_INVALID_HANDLE, ERROR_SHARING_VIOLATION, ERROR_FILE_EXISTS,
                           ERROR_ALREADY_EXISTS, ERROR_NO_MORE_FILES,     ERROR_DIR_NOT_EMPTY,
                           ERROR_DISK_FULL};
    for (DWORD code : codes) {
        LPSTR text = nullptr;
        // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is really the address of a
        // pointer, hence the cast. The call stores a new block there, which the caller must
        // release with LocalFree.
        DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code,
                                 LANG_USER_DEFAULT, reinterpret_cast<LPSTR>(&text), 0, nullptr);
        // The count leaves out the terminator. Requiring more than three characters keeps the
        // substr start below from wrapping and proves there is text before the full stop and line
        // break.
        ASSERT_GT(n, 3u) << code;
        ASSERT_NE(text, nullptr);
        std::string s(text, n);
        EXPECT_EQ(s.substr(s.size() - 3), ".\r\n") << s;
        EXPECT_EQ(LocalFree(text), nullptr);
    }
    LPSTR text = nullptr;
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 987654,
                             LANG_USER_DEFAULT, reinterpret_cast<LPSTR>(&text), 0, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
    // Without the allocate flag the text goes into the caller's buffer. Eight bytes cannot hold
    // it, and the call must fail rather than return a shortened message.
    char small[8];
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, small,
                             sizeof small, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

// Ticks are 100 ns units counted from the start of 1601. The last row is 51840005000000 ticks
// after the one before: 60 days and half a second, so 1 January 2000 becomes 1 March with 500 ms.
TEST(Time, FileTimesAndSystemTimesConvertBothWays) {
    struct Case {
        uint64_t ticks;
        SYSTEMTIME st;
    };
    const Case cases[] = {
        {0, {1601, 1, 1, 1, 0, 0, 0, 0}},                     // year, month, weekday (a Monday), day ...
        {116444736000000000ull, {1970, 1, 4, 1, 0, 0, 0, 0}}, // a Thursday
        {125911584000000000ull, {2000, 1, 6, 1, 0, 0, 0, 0}},
        {125963424005000000ull, {2000, 3, 3, 1, 0, 0, 0, 500}}, // the day after a leap day
    };
    for (const Case &c : cases) {
        // The narrowing cast keeps the low 32 bits and the shift supplies the high ones:
        // 116444736000000000 splits into 0xD53E8000 and 0x019DB1DE.
        FILETIME ft{DWORD(c.ticks), DWORD(c.ticks >> 32)};
        SYSTEMTIME st{};
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
        // SYSTEMTIME is eight 16-bit fields without padding, so comparing bytes checks every
        // field, the computed weekday included.
        EXPECT_EQ(std::memcmp(&st, &c.st, sizeof st), 0) << st.wYear << "-" << st.wMonth << "-" << st.wDay
                                                         << " " << st.wDayOfWeek << " " << st.wMilliseconds;
        FILETIME back{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.st, &back));
        EXPECT_EQ(back.dwLowDateTime, ft.dwLowDateTime);
        EXPECT_EQ(back.dwHighDateTime, ft.dwHighDateTime);
    }
    // The third field is the weekday and the fourth the day, so this is 29 February 2001, which
    // does not exist because 2001 is not a leap year.
    SYSTEMTIME bad{2001, 2, 0, 29, 0, 0, 0, 0};
    FILETIME ft;
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// TZ belongs to the whole process, so a test that changes it must put it back or later tests would
// run in the wrong zone.
class TimeZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char *tz = std::getenv("TZ");
        // The value is copied because a later setenv may invalidate the pointer that getenv
        // returned.
        saved_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
    }
    void TearDown() override {
        if (hadTz_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        // Makes the C library read TZ again; otherwise it could go on using the zone the test had
        // set.
        tzset();
    }
    std::string saved_;
    // Tells an unset TZ from an empty one, since saved_ is empty in both cases.
    bool hadTz_ = false;
};

TEST_F(TimeZone, InformationAndConversionsFollowTheZoneRules) {
    // Standard time is 5 hours behind UTC. M3.2.0 means month 3, second week, Sunday; with no hour
    // given, the change falls at 02:00.
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    TIME_ZONE_INFORMATION tz;
    DWORD id = GetTimeZoneInformation(&tz);
    // Which of the two is returned depends on the date the test runs, so both are accepted.
    EXPECT_TRUE(id == TIME_ZONE_ID_STANDARD || id == TIME_ZONE_ID_DAYLIGHT);
    // Biases are minutes to add to local time to reach UTC: 300 in winter, and 300 - 60 = 240 in
    // summer.
    EXPECT_EQ(tz.Bias, 300);
    EXPECT_EQ(tz.DaylightBias, -60);
    EXPECT_EQ(tz.DaylightDate.wMonth, 3); // second Sunday in March at 2:00
    EXPECT_EQ(tz.DaylightDate.wDayOfWeek, 0);
    // In a yearly rule wDay is not a day of the month but which occurrence of the weekday is
    // meant; 2 is the second Sunday.
    EXPECT_EQ(tz.DaylightDate.wDay, 2);
    EXPECT_EQ(tz.DaylightDate.wHour, 2);
    EXPECT_EQ(tz.StandardDate.wMonth, 11); // first Sunday in November at 2:00
    EXPECT_EQ(tz.StandardDate.wDay, 1);
    EXPECT_EQ(tz.StandardDate.wHour, 2);
    // These are 1 July and 15 January at 12:00 UTC. Less 240 minutes the first becomes 8:00; less
    // 300 the second becomes 7:00.
    SYSTEMTIME summerUtc{2024, 7, 0, 1, 12, 0, 0, 0}, winterUtc{2024, 1, 0, 15, 12, 0, 0, 0}, local{};
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&tz, &summerUtc, &local));
    EXPECT_EQ(local.wHour, 8);
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&tz, &winterUtc, &local));
    EXPECT_EQ(local.wHour, 7);
    // A null zone means the current one, still the zone set through TZ above. The result left in
    // local is the summer time that the reverse conversion below starts from.
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &summerUtc, &local));
    EXPECT_EQ(local.wHour, 8);
    SYSTEMTIME utc{};
    ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(&tz, &local, &utc));
    EXPECT_EQ(utc.wHour, 12);
    // Local file times use the offset in force now.
    long offsetNow = (id == TIME_ZONE_ID_DAYLIGHT ? -4 : -5) * 3600;
    // The low half is zero, so taking hours away must borrow from the high half. The check
    // therefore joins both halves into 64 bits before subtracting; at -4 hours the difference is
    // -144000000000 ticks.
    FILETIME ft{0, 0x01D00000}, lft{}, back{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &lft));
    EXPECT_EQ(int64_t((uint64_t(lft.dwHighDateTime) << 32 | lft.dwLowDateTime) -
                      (uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime)),
              int64_t(offsetNow) * 10000000);
    ASSERT_TRUE(LocalFileTimeToFileTime(&lft, &back));
    EXPECT_EQ(back.dwLowDateTime, ft.dwLowDateTime);
    EXPECT_EQ(back.dwHighDateTime, ft.dwHighDateTime);

    setenv("TZ", "UTC0", 1);
    // A zone without daylight saving has no change dates, which a month of 0 marks.
    EXPECT_EQ(GetTimeZoneInformation(&tz), TIME_ZONE_ID_UNKNOWN);
    EXPECT_EQ(tz.Bias, 0);
    EXPECT_EQ(tz.StandardDate.wMonth, 0);
}

TEST(Memory, MoveableBlocksLockAndUnlockAndFreeOnce) {
    HGLOBAL h = GlobalAlloc(GHND, 100);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 100u);
    auto *p = static_cast<unsigned char *>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    // A moveable block's handle is not its address, so the memory can be reached only through
    // GlobalLock.
    EXPECT_NE(static_cast<void *>(p), h);
    EXPECT_EQ(p[99], 0); // zero-initialised
    // The second lock gives the same address and raises the count to 2. The unlocks below take it
    // to 1, then 0, then fail; as the last two both return FALSE, only the last error tells them
    // apart.
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_TRUE(GlobalUnlock(h));  // still locked once
    EXPECT_FALSE(GlobalUnlock(h)); // unlocked now: 0 with no error
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalFree(h), h); // a second free fails and answers the handle
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 8);
    EXPECT_EQ(GlobalLock(fixed), fixed); // a fixed block's handle is its address
    EXPECT_EQ(GlobalFree(fixed), nullptr);
}

class Mapping : public KernelTest {};

TEST_F(Mapping, AViewShowsTheFileAndOutlivesItsHandles) {
    Write(Path("m.bin"), "mapped bytes");
    HANDLE file =
        CreateFileA(Path("m.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Zero for both size halves maps the file at its present length.
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED); // a read handle cannot be mapped for writing
    // An offset must be a multiple of the allocation granularity, so 1 is refused.
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 1, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MAPPED_ALIGNMENT);
    const void *view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    // The view keeps the mapped file alive by itself, so both handles can be closed before it is
    // read.
    CloseHandle(mapping);
    CloseHandle(file);
    EXPECT_EQ(std::string(static_cast<const char *>(view), 12), "mapped bytes");
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);

    Write(Path("empty.bin"), "");
    file = CreateFileA(Path("empty.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                       nullptr);
    // A size of zero means the file's own length, and a mapping of no bytes cannot be made.
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_INVALID);
    CloseHandle(file);
}

// Taking pages out of the working set must never change what the memory holds: a shared view reads
// the file again, while a copy-on-write view's written pages and ordinary memory stay as they are.
TEST_F(Mapping, UnlockingPagesKeepsEveryViewsContents) {
    // 12388 bytes fill three 4096-byte pages and part of a fourth, so the partly used last page is
    // covered too.
    std::string pattern(3 * 4096 + 100, '\0');
    // 4096 leaves 2 when divided by 23, so the pages start with a, c, e and g, and a page restored
    // from the wrong offset would show.
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = char('a' + i % 23);
    Write(Path("pages.bin"), pattern);
    HANDLE file = CreateFileA(Path("pages.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    char *shared = static_cast<char *>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    char *copy = static_cast<char *>(MapViewOfFile(mapping, FILE_MAP_COPY, 0, 0, 0));
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(copy, nullptr);
    // Offset 5000 lies in the second page, where the pattern holds 'j'. Writing '#', which the
    // pattern never contains, gives the copy a private page that differs from the file.
    copy[5000] = '#';
    std::string heap = pattern;
    // The second range starts off a page boundary: 8192 bytes from offset 10 end at 8202 and so
    // touch three pages.
    for (auto [address, size] : {std::pair<char *, size_t>{shared, pattern.size()},
                                 {shared + 10, 4096 * 2},
                                 {copy, pattern.size()},
                                 {heap.data(), heap.size()}}) {
        // The pages were never locked, so FALSE is the expected answer; what matters is that the
        // contents checked afterwards are unchanged.
        EXPECT_FALSE(VirtualUnlock(address, size));
        EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    }
    EXPECT_EQ(std::string(shared, pattern.size()), pattern);
    EXPECT_EQ(copy[5000], '#');
    EXPECT_EQ(std::string(copy, 5000), pattern.substr(0, 5000));
    EXPECT_EQ(heap, pattern);
    EXPECT_TRUE(UnmapViewOfFile(shared));
    EXPECT_TRUE(UnmapViewOfFile(copy));
    CloseHandle(mapping);
    CloseHandle(file);
}

TEST(SystemInformation, VersionSizesAndTheProgramsOwnName) {
    OSVERSIONINFOA v{};
    // 148 is the size of OSVERSIONINFOA: five 4-byte fields and 128 characters. The 100 tried
    // below fits no version record and must be refused.
    v.dwOSVersionInfoSize = 148;
    ASSERT_TRUE(GetVersionExA(&v));
    EXPECT_EQ(v.dwPlatformId, VER_PLATFORM_WIN32_NT);
    v.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(GetVersionExA(&v));
    MEMORYSTATUSEX m{};
    m.dwLength = 64;
    ASSERT_TRUE(GlobalMemoryStatusEx(&m));
    EXPECT_GT(m.ullTotalPhys, 0u);
    EXPECT_LE(m.ullAvailPhys, m.ullTotalPhys);
    EXPECT_LE(m.dwMemoryLoad, 100u);
    SYSTEM_POWER_STATUS power;
    EXPECT_TRUE(GetSystemPowerStatus(&power));
    char name[4096];
    DWORD n = GetModuleFileNameA(nullptr, name, sizeof name);
    ASSERT_GT(n, 0u);
    // Fails if the test program is built under another name. Without a slash, rfind gives npos,
    // and adding 1 wraps to 0, which keeps the whole name.
    EXPECT_EQ(std::string(name).substr(std::string(name).rfind('/') + 1), "platform_kernel_tests");
    char small[4];
    // A name that does not fit is cut to three characters and a terminator, and the buffer's size
    // is returned.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 4u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), std::string(name, 3));
    EXPECT_EQ(MulDiv(7, 3, 2), 11); // 10.5 rounds away from zero
    EXPECT_EQ(MulDiv(-7, 3, 2), -11);
    // A zero divisor is answered with -1, which a valid division can also give.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    DWORD size = 0;
    EXPECT_FALSE(GetEnvironmentVariableA("W32SI_SURELY_UNSET_VARIABLE", nullptr, size));
    EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
}

} // namespace

namespace {

const unsigned char kTemplateBytes[] = "<plot/>";
const unsigned char kIconBytes[] = {1, 2, 3};
// A resource is keyed by name and type, with a numbered one written as # and its decimal digits.
// The template's size leaves out the literal's terminator, giving 7 bytes.
const W32SI_ResourceEntry kEntries[] = {
    {"PLOT_TEMPLATE", "RCDATA", kTemplateBytes, sizeof kTemplateBytes - 1},
    {"#101", "ICON", kIconBytes, sizeof kIconBytes},
};

TEST(Resources, NamesAndNumbersFindTheProgramsResources) {
    // The static initialiser runs once per process, so repeating the test does not register the
    // table again.
    static const bool registered = (W32SI_RegisterResources(kEntries, 2), true);
    (void)registered;
    // The name is given in lower case on purpose: the lookup must ignore case.
    HRSRC r = FindResourceA(nullptr, "plot_template", RT_RCDATA);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, r), 7u);
    HGLOBAL loaded = LoadResource(GetModuleHandleA(nullptr), r);
    EXPECT_EQ(std::string(static_cast<const char *>(LockResource(loaded)), 7), "<plot/>");
    r = FindResourceA(nullptr, MAKEINTRESOURCEA(101), RT_ICON);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, r), 3u);
    // The name exists, but under RCDATA; the type must match as well.
    EXPECT_EQ(FindResourceA(nullptr, "PLOT_TEMPLATE", RT_BITMAP), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, "NO_SUCH", RT_RCDATA), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // A predefined type number becomes its name, while one without a name, such as 300, falls back
    // to the # form.
    EXPECT_EQ(W32SI_ResourceTypeName(RT_GROUP_CURSOR), "GROUP_CURSOR");
    EXPECT_EQ(W32SI_ResourceTypeName(MAKEINTRESOURCEA(300)), "#300");
    EXPECT_EQ(W32SI_ResourceIdName(MAKEINTRESOURCEA(2)), "#2");
}

} // namespace
