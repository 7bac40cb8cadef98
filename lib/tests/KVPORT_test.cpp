#include "KVF_MainWindowHook.h"
#include "KVHARDWEAR_Hardwear.h"
#include "KVPORT_EndianToggle.h"
#include "KVPORT_OperatingSystem.h"
#include "KVPORT_PseudoPixelScaling.h"
#include "KVTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <w32_user_api.h>

TEST(KVPORT_PseudoPixelScaling, FactorsTable) {
    const struct {
        int32_t Dpi;
        int32_t Integer;
        double Snapped; // a negative value: equal to the exact factor
        double ExactBelow;
    } cases[] = {
        {96, 1, 1.0, 1.0}, {72, 1, 1.0, 1.0}, {144, 1, 1.0, 1.5}, {192, 2, 2.0, 2.0}, {240, 2, -1, 2.5}};
    for (const auto &c : cases) {
        const KVPORT_OneAxisPseudoPixelScalingFactorsType f =
            KVPORT_CalculatePseudoPixelScalingFactors(c.Dpi);
        EXPECT_EQ(f.IntegerFactor, c.Integer) << c.Dpi;
        EXPECT_EQ(f.DotsPerInch, c.Dpi);
        if (c.Dpi <= 96)
            EXPECT_EQ(f.ExactFactor, 1.0);
        else {
            EXPECT_LT(f.ExactFactor, c.ExactBelow) << c.Dpi;
            EXPECT_GT(f.ExactFactor, c.ExactBelow - 1e-4) << c.Dpi;
        }
        EXPECT_EQ(f.SnappedFactor, c.Snapped < 0 ? f.ExactFactor : c.Snapped) << c.Dpi;
    }
    const KVPORT_OneAxisPseudoPixelScalingFactorsType f144 = KVPORT_CalculatePseudoPixelScalingFactors(144);
    EXPECT_EQ(KVPORT_PseudoPixelToPixel(f144, KVPORT_PseudoPixelScaling_IntegerFactor, 3), 3);
    EXPECT_EQ(KVPORT_PseudoPixelToPixel(f144, KVPORT_PseudoPixelScaling_ExactFactor, 3), 4);
    EXPECT_EQ(KVPORT_PseudoPixelToPixel(f144, KVPORT_PseudoPixelScaling_ExactFactorEven, 3), 4);
    EXPECT_EQ(KVPORT_PseudoPixelToPixel(f144, KVPORT_PseudoPixelScaling_SnappedFactor, 3), 3);
    EXPECT_EQ(KVPORT_PseudoPixelToPixel(f144, KVPORT_PseudoPixelScaling_ExactFactorEven, -2), -2);
    const KVPORT_OneAxisPseudoPixelScalingFactorsType f192 = KVPORT_CalculatePseudoPixelScalingFactors(192);
    EXPECT_EQ(KVPORT_PseudoPixelToPixel(f192, KVPORT_PseudoPixelScaling_ExactFactor, -3), -6);
    const KVPORT_OneAxisPseudoPixelScalingFactorsType f112 = KVPORT_CalculatePseudoPixelScalingFactors(112);
    EXPECT_EQ(KVPORT_PseudoPixelToPixel(f112, KVPORT_PseudoPixelScaling_ExactFactorEven, -3),
              -2); // -3.5 -> -3
    const KVPORT_PseudoPixelScalingFactorsType same = KVPORT_CalculatePseudoPixelScalingFactors(144, 144);
    EXPECT_EQ(std::memcmp(&same.X, &same.Y, sizeof same.X), 0);
    const KVPORT_PseudoPixelScalingFactorsType two = KVPORT_CalculatePseudoPixelScalingFactors(96, 192);
    const KV_Point<int32_t> p =
        KVPORT_PseudoPixelToPixel(two, KVPORT_PseudoPixelScaling_IntegerFactor, {5, 5});
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 10);
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    EXPECT_EQ(KVPORT_PseudoPixelToPixel(f144, static_cast<KVPORT_PseudoPixelScalingMethodType>(9), 7), 7);
}

TEST(KVPORT_EndianToggle, ReversesBytes) {
    EXPECT_EQ(KVPORT_EndianToggle(static_cast<short>(0x1234)), 0x3412);
    EXPECT_EQ(KVPORT_EndianToggle(static_cast<unsigned short>(0x1234)), 0x3412);
    EXPECT_EQ(KVPORT_EndianToggle(int32_t{0x12345678}), 0x78563412);
    EXPECT_EQ(KVPORT_EndianToggle(uint32_t{0x12345678}), 0x78563412u);
    EXPECT_EQ(KVPORT_EndianToggle(static_cast<unsigned char>(0xAB)), 0xAB);
    const double d = 1234.5678;
    const float f = -3.25f;
    EXPECT_EQ(KVPORT_EndianToggle(KVPORT_EndianToggle(d)), d);
    EXPECT_EQ(KVPORT_EndianToggle(KVPORT_EndianToggle(f)), f);
    EXPECT_EQ(KVPORT_EndianToggle(KVPORT_EndianToggle(static_cast<short>(-2))), -2);
    const double one = KVPORT_EndianToggle(1.0);
    unsigned char bytes[8];
    std::memcpy(bytes, &one, 8);
    EXPECT_EQ(bytes[0], 0x3F);
    EXPECT_EQ(bytes[1], 0xF0);
}

TEST(KVPORT_OperatingSystem, WindowsVersionTable) {
    const struct {
        DWORD Platform, Major, Minor, Build;
        const char *Csd;
        KVPORT_OperatingSystemType Os;
        KVPORT_OperatingSystemVersionType Version;
        int32_t ExpectedBuild;
        bool Uses16Bit;
        const char *Name;
    } cases[] = {
        {0, 3, 1, 0x20005, "", KVPORT_OS_Win32s, KVPORT_OSVersion_Win32s, 5, true, "Win32s, build 5"},
        {1, 4, 0, 0x40003B6, "", KVPORT_OS_Windows9x, KVPORT_OSVersion_Windows95, 950, true,
         "Windows 95, build 950"},
        {1, 4, 10, 1998, " A ", KVPORT_OS_Windows9x, KVPORT_OSVersion_Windows98, 1998, true,
         "Windows 98, build 1998,  A "},
        {1, 4, 90, 3000, "", KVPORT_OS_Windows9x, KVPORT_OSVersion_WindowsMe, 3000, true,
         "Windows Me, build 3000"},
        {2, 3, 51, 1057, "", KVPORT_OS_WindowsNT, KVPORT_OSVersion_WindowsNT351, 1057, false,
         "Windows NT 3.51, build 1057"},
        {2, 5, 1, 2600, "Service Pack 3", KVPORT_OS_WindowsNT, KVPORT_OSVersion_WindowsXP, 2600, false,
         "Windows XP, build 2600, Service Pack 3"},
        {2, 6, 3, 9600, "", KVPORT_OS_WindowsNT, KVPORT_OSVersion_Windows8, 9600, false,
         "Windows 8.1, build 9600"},
        {2, 6, 4, 1, "", KVPORT_OS_WindowsNT, KVPORT_OSVersion_Windows10, 1, false,
         "Post-Windows 8, build 1"},
        {2, 10, 0, 19045, "", KVPORT_OS_WindowsNT, KVPORT_OSVersion_Windows10, 19045, false,
         "Windows 10, build 19045"},
        {2, 10, 1, 5, "", KVPORT_OS_WindowsNT, KVPORT_OSVersion_PostWindows10, 5, false,
         "Post-Windows 10, build 5"},
        {2, 8, 0, 5, "", KVPORT_OS_WindowsNT, KVPORT_OSVersion_PostWindows10, 5, false,
         "Post-Windows 10, build 5"},
        {7, 1, 0, 5, "", KVPORT_OS_Unknown, KVPORT_OSVersion_Unknown, 1, false,
         "Unknown Windows Operating System"},
    };
    for (const auto &c : cases) {
        OSVERSIONINFOA info;
        std::memset(&info, 0, sizeof info);
        info.dwOSVersionInfoSize = sizeof info;
        info.dwPlatformId = c.Platform;
        info.dwMajorVersion = c.Major;
        info.dwMinorVersion = c.Minor;
        info.dwBuildNumber = c.Build;
        std::strcpy(info.szCSDVersion, c.Csd);
        const KVPORT_OperatingSystemInfoType r = KVPORT_DescribeWindowsVersion(info);
        EXPECT_EQ(r.OperatingSystem, c.Os) << c.Name;
        EXPECT_EQ(r.Version, c.Version) << c.Name;
        EXPECT_EQ(r.Build, c.ExpectedBuild) << c.Name;
        EXPECT_EQ(r.Uses16BitCoordinates, c.Uses16Bit) << c.Name;
        EXPECT_EQ(Str(r.Name), c.Name);
    }
}

TEST(KVPORT_OperatingSystem, ThisSystemIsReportedAsItIs) {
    const KV_String name = KVPORT_GetOperatingSystemName();
    EXPECT_TRUE(name.Contains("Linux")) << Str(name);
    EXPECT_FALSE(name.Contains("Windows"));
    EXPECT_EQ(KVPORT_GetOperatingSystem(), KVPORT_OS_Unknown);
    EXPECT_EQ(KVPORT_GetOperatingSystemVersion(), KVPORT_OSVersion_Unknown);
    EXPECT_EQ(KVPORT_GetOperatingSystemBuild(), 1);
    EXPECT_FALSE(KVPORT_OperatingSystemUses16BitCoordinates());
}

namespace {

LPARAM LastMonitorParameter = 12345;
int MonitorMessages = 0;

LRESULT CALLBACK MonitorWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == 0x112 && wParam == 0xF170) {
        ++MonitorMessages;
        LastMonitorParameter = lParam;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND TestMainWindow = nullptr;
HWND GetTestMainWindow() {
    return TestMainWindow;
}

} // namespace

TEST(KVHARDWEAR_Hardwear, MonitorStateGoesToTheMainWindow) {
    KVHARDWEAR_SetMonitorState(KVHARDWEAR_MonitorState_Off); // no main window: nothing happens
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = &MonitorWindowProc;
    wc.lpszClassName = "KVHARDWEAR_TestMainWindow";
    RegisterClassA(&wc);
    TestMainWindow =
        CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(TestMainWindow, nullptr);
    KVF_SetMainWindowHandleAccessor(&GetTestMainWindow);
    const struct {
        KVHARDWEAR_MonitorStateType State;
        LPARAM Parameter;
    } cases[] = {{KVHARDWEAR_MonitorState_On, -1},
                 {KVHARDWEAR_MonitorState_Off, 2},
                 {KVHARDWEAR_MonitorState_LowPower, 1}};
    for (const auto &c : cases) {
        KVHARDWEAR_SetMonitorState(c.State);
        EXPECT_EQ(LastMonitorParameter, c.Parameter);
    }
    {
        ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
        DebugLogCapture log;
        KVHARDWEAR_SetMonitorState(static_cast<KVHARDWEAR_MonitorStateType>(7));
        EXPECT_EQ(LastMonitorParameter, 0);
        EXPECT_NE(log.Text().find("lib/KVHARDWEAR_Hardwear"), std::string::npos);
    }
    EXPECT_EQ(MonitorMessages, 4);
    KVF_SetMainWindowHandleAccessor(nullptr);
    EXPECT_EQ(KVF_GetMainWindowHandle(), nullptr);
    DestroyWindow(TestMainWindow);
}

TEST(KVHARDWEAR_Hardwear, PowerAndMemory) {
    const KVHARDWEAR_PowerStatusInfoType power = KVHARDWEAR_GetPowerStatusInfo();
    EXPECT_GE(power, KVHARDWEAR_PowerStatus_Battery);
    EXPECT_LE(power, KVHARDWEAR_PowerStatus_Unknown);
    const KVHARDWEAR_MemoryInfoType memory = KVHARDWEAR_GetMemoryInfo();
    EXPECT_TRUE(memory.Valid);
    EXPECT_GT(memory.TotalPhysical, 0u);
    EXPECT_LE(memory.AvailablePhysical, memory.TotalPhysical);
    EXPECT_LE(memory.MemoryLoad, 100u);
}
