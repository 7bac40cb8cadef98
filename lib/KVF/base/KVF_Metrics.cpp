/*
 * Fills and serves the tables of display metrics: colours, fonts, sizes, areas, times, cursors,
 * brushes, bitmaps and switches, taken from Windows or from built-in defaults. A full reset runs
 * one routine per table in a fixed order, because brushes and bitmaps are drawn in colours
 * computed earlier, and the drawing-related routines share one cached display DC. Accessors check
 * the key and answer a blank value when it is out of range. Setting a colour or font raises a flag
 * that makes later resets leave that table alone. Initialization stages trigger the first reset
 * and release the heap tables.
 */
#include "KVF_Metrics.h"

#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"

#include "KVLOW_WINGDI.h"
#include "KVLOW_WINUSER.h"
#include "KVLOW_WIN_Core.h"
#include "KVPORT_OperatingSystem.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_InitializationService.h"
#include <w32_kernel.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

// Goes up by one for each metrics change that also lays the windows out again; a change without
// relayout leaves it alone.
int32_t KVF_SystemMetricsChangeCounter = 0;
bool KVF_SystemMetricsInitialized = false;

namespace {

const char *const SourceFile = "lib/KVF/KVF_Metrics";

// The shells the metrics tell apart: a system colour or setting is read only from the shell
// that has it on. A record whose shell is Shell_Never always takes its default.
enum ShellType : int32_t {
    // The order of the values matters: a row is read from the system when its shell is not above
    // the current one. GetCurrentShell answers at most 3, so Shell_Never, 4, fails that test on
    // each system. Zero marks a shell not determined yet.
    Shell_Unknown = 0,
    Shell_Win32s = 1,
    Shell_Windows95 = 2,
    Shell_Windows98 = 3,
    Shell_Never = 4,
};

// Row i describes colour metric i, so the rows must stay in the order of the metric enumeration.
struct ColorInfo {
    // The index for GetSysColor. In Shell_Never rows the 0 is a filler and is not read, although 0
    // is also a real index, COLOR_SCROLLBAR.
    int SystemColor;
    ShellType Shell;
    KVR_Color Default;
};

// The default of row 5 changes on palette displays, and the change stays for later resets.
ColorInfo ColorInfoTable[KVF_ColorMetric_NumBuiltIn] = {
    {COLOR_ACTIVEBORDER, Shell_Win32s, KVR_Color(0xC0, 0xC0, 0xC0)},
    {COLOR_ACTIVECAPTION, Shell_Win32s, KVR_Color(0xC0, 0xC0, 0xC0)},
    {COLOR_CAPTIONTEXT, Shell_Win32s, KVR_Color(0x00, 0x00, 0x00)},
    {COLOR_3DDKSHADOW, Shell_Windows95, KVR_Color(0x00, 0x00, 0x00)},
    {COLOR_BTNSHADOW, Shell_Windows95, KVR_Color(0x80, 0x80, 0x80)},
    {COLOR_3DLIGHT, Shell_Windows95, KVR_Color(0xE0, 0xE0, 0xE0)},
    {COLOR_BTNHIGHLIGHT, Shell_Windows95, KVR_Color(0xFF, 0xFF, 0xFF)},
    {COLOR_BTNFACE, Shell_Windows95, KVR_Color(0xC0, 0xC0, 0xC0)},
    {COLOR_BTNTEXT, Shell_Win32s, KVR_Color(0x00, 0x00, 0x00)},
    {COLOR_WINDOW, Shell_Win32s, KVR_Color(0xFF, 0xFF, 0xFF)},
    {COLOR_WINDOWTEXT, Shell_Win32s, KVR_Color(0x00, 0x00, 0x00)},
    {COLOR_BTNSHADOW, Shell_Win32s, KVR_Color(0x80, 0x80, 0x80)},
    {COLOR_WINDOW, Shell_Win32s, KVR_Color(0xFF, 0xFF, 0xFF)},
    {0, Shell_Never, KVR_Color(0xF5, 0xF1, 0xE6)},
    {COLOR_WINDOWTEXT, Shell_Win32s, KVR_Color(0x00, 0x00, 0x00)},
    {COLOR_INACTIVEBORDER, Shell_Win32s, KVR_Color(0xC0, 0xC0, 0xC0)},
    {COLOR_INACTIVECAPTION, Shell_Win32s, KVR_Color(0xC0, 0xC0, 0xC0)},
    {COLOR_INACTIVECAPTIONTEXT, Shell_Win32s, KVR_Color(0x80, 0x80, 0x80)},
    {COLOR_APPWORKSPACE, Shell_Win32s, KVR_Color(0x80, 0x80, 0x80)},
    {COLOR_MENU, Shell_Win32s, KVR_Color(0xC0, 0xC0, 0xC0)},
    {COLOR_MENUTEXT, Shell_Win32s, KVR_Color(0x00, 0x00, 0x00)},
    {COLOR_BTNFACE, Shell_Windows95, KVR_Color(0xE0, 0xE0, 0xE0)},
    {COLOR_BTNTEXT, Shell_Win32s, KVR_Color(0x00, 0x00, 0x00)},
    {COLOR_SCROLLBAR, Shell_Win32s, KVR_Color(0xE0, 0xE0, 0xE0)},
    {COLOR_HIGHLIGHT, Shell_Win32s, KVR_Color(0x00, 0x00, 0x80)},
    {COLOR_HIGHLIGHTTEXT, Shell_Win32s, KVR_Color(0xFF, 0xFF, 0xFF)},
    {COLOR_BTNFACE, Shell_Windows95, KVR_Color(0xC0, 0xC0, 0xC0)},
    {COLOR_BTNTEXT, Shell_Win32s, KVR_Color(0x00, 0x00, 0x00)},
    {COLOR_INFOBK, Shell_Windows95, KVR_Color(0xFF, 0xFD, 0xF3)},
    {COLOR_INFOTEXT, Shell_Windows95, KVR_Color(0x00, 0x00, 0x00)},
    {0, Shell_Never, KVR_Color(0xFA, 0xEC, 0xD4)},
    {0, Shell_Never, KVR_Color(0x00, 0x00, 0x00)},
    {0, Shell_Never, KVR_Color(0x4D, 0x48, 0x41)},
    {COLOR_BTNFACE, Shell_Windows95, KVR_Color(0xC0, 0xC0, 0xC0)},
    {COLOR_HOTLIGHT, Shell_Windows98, KVR_Color(0x00, 0x00, 0xFF)},
    {COLOR_BTNFACE, Shell_Windows95, KVR_Color(0xC0, 0xC0, 0xC0)},
    {COLOR_BTNTEXT, Shell_Win32s, KVR_Color(0x00, 0x00, 0x00)},
};

// A length at the reference resolution and the rule that scales it. The one length serves both
// axes, each scaled to the display's own resolution.
struct SizeMetricRecord {
    int32_t PseudoPixels;
    KVPORT_PseudoPixelScalingMethodType Method;
};

// Rows 12 to 14 are measured, not scaled; they are overwritten after the conversion.
constexpr SizeMetricRecord SizeMetricRecordTable[KVF_SizeMetric_Num] = {
    {1, KVPORT_PseudoPixelScaling_IntegerFactor},    {2, KVPORT_PseudoPixelScaling_IntegerFactor},
    {3, KVPORT_PseudoPixelScaling_IntegerFactor},    {4, KVPORT_PseudoPixelScaling_IntegerFactor},
    {6, KVPORT_PseudoPixelScaling_IntegerFactor},    {8, KVPORT_PseudoPixelScaling_IntegerFactor},
    {12, KVPORT_PseudoPixelScaling_IntegerFactor},   {16, KVPORT_PseudoPixelScaling_IntegerFactor},
    {24, KVPORT_PseudoPixelScaling_IntegerFactor},   {32, KVPORT_PseudoPixelScaling_IntegerFactor},
    {13, KVPORT_PseudoPixelScaling_ExactFactorEven}, {6, KVPORT_PseudoPixelScaling_ExactFactorEven},
    {0, KVPORT_PseudoPixelScaling_IntegerFactor},    {0, KVPORT_PseudoPixelScaling_IntegerFactor},
    {0, KVPORT_PseudoPixelScaling_IntegerFactor},    {3, KVPORT_PseudoPixelScaling_ExactFactor},
    {13, KVPORT_PseudoPixelScaling_ExactFactorEven}, {3, KVPORT_PseudoPixelScaling_ExactFactor},
    {2, KVPORT_PseudoPixelScaling_ExactFactor},      {13, KVPORT_PseudoPixelScaling_ExactFactor},
};

// In milliseconds, one per time metric. The caret entry is only a placeholder, as ResetTimeMetrics
// replaces it with the desktop's blink time.
constexpr int64_t DefaultTimeMetricTable[KVF_TimeMetric_Num] = {350, 50, 500, 200, 100, 500};
// In milliseconds. A longer finite blink time is cut to this.
constexpr int64_t MaximumCaretBlinkInterval = 1000;
// What a caret that never blinks waits: one hundred years of 365 days.
constexpr int64_t NoBlinkInterval = int64_t(100) * 365 * 24 * 3600 * 1000;

// Row i describes cursor metric i. The stock cursor is tried first, and the program's own resource
// is the fallback.
struct CursorInfo {
    const char *StockCursor; // null: the resource only
    const char *ResourceName;
};

const CursorInfo CursorInfoTable[KVF_CursorMetric_Num] = {
    {IDC_ARROW, "KVF_DefaultCursor"},       {IDC_IBEAM, "KVF_IBeamCursor"},
    {IDC_WAIT, "KVF_WaitCursor"},           {IDC_APPSTARTING, "KVF_AppStartingCursor"},
    {IDC_SIZENS, "KVF_ResizeNSCursor"},     {IDC_SIZEWE, "KVF_ResizeEWCursor"},
    {IDC_SIZENESW, "KVF_ResizeNESWCursor"}, {IDC_SIZENWSE, "KVF_ResizeNWSECursor"},
    {IDC_SIZENS, "KVF_ResizePaneNSCursor"}, {IDC_SIZEWE, "KVF_ResizePaneEWCursor"},
    {IDC_NO, "KVF_NoDropCursor"},           {IDC_HELP, "KVF_HelpCursor"},
    {IDC_CROSS, "KVF_MagnifyCursor"},       {IDC_HAND, "KVF_PointingHandCursor"},
    {IDC_UPARROW, "KVF_DefaultCursor"},     {IDC_SIZEALL, "KVF_DefaultCursor"},
    {nullptr, "KVF_InvisibleCursor"},
};

// Row i describes switch i. The action is handed to SystemParametersInfoA; a Shell_Never row is
// not asked and stays false.
struct BoolInfo {
    UINT Action;
    ShellType Shell;
};

const BoolInfo BoolInfoTable[KVF_BoolMetric_Num] = {
    {SPI_GETKEYBOARDCUES, Shell_Windows98},
    {0, Shell_Never},
};

// The button pictures: each resource gives a normal, a pressed and a disabled rendering.
struct ButtonBitmapInfo {
    const char *ResourceName;
    KVF_BitmapMetricType Normal, Pressed, Disabled;
};

const ButtonBitmapInfo ButtonBitmapTable[] = {
    {"KVF_CheckBoxUpBitmap", KVF_BitmapMetric_CheckBoxUp, KVF_BitmapMetric_CheckBoxUpPressed,
     KVF_BitmapMetric_CheckBoxUpDisabled},
    {"KVF_CheckBoxDownBitmap", KVF_BitmapMetric_CheckBoxDown, KVF_BitmapMetric_CheckBoxDownPressed,
     KVF_BitmapMetric_CheckBoxDownDisabled},
    {"KVF_CheckBoxUnknownBitmap", KVF_BitmapMetric_CheckBoxUnknown, KVF_BitmapMetric_CheckBoxUnknownPressed,
     KVF_BitmapMetric_CheckBoxUnknownDisabled},
    {"KVF_RadioButtonUpBitmap", KVF_BitmapMetric_RadioButtonUp, KVF_BitmapMetric_RadioButtonUpPressed,
     KVF_BitmapMetric_RadioButtonUpDisabled},
    {"KVF_RadioButtonDownBitmap", KVF_BitmapMetric_RadioButtonDown, KVF_BitmapMetric_RadioButtonDownPressed,
     KVF_BitmapMetric_RadioButtonDownDisabled},
    {"KVF_RadioButtonUnknownBitmap", KVF_BitmapMetric_RadioButtonUnknown,
     KVF_BitmapMetric_RadioButtonUnknownPressed, KVF_BitmapMetric_RadioButtonUnknownDisabled},
};

// The key colours of the button pictures and the metrics that replace them.
struct KeyColorInfo {
    KVR_Color Key;
    KVF_ColorMetricType Replacement;
};

// Only the two keys that are recoloured again between renderings have names. Their values are row
// numbers of KeyColorTable, and Key_Num is the length of that table.
enum ButtonKeyType { Key_Text = 0, Key_Background = 1, Key_Num = 7 };

// The first two rows must stay in the order of ButtonKeyType. A yellow palette entry, for example,
// is drawn in the control background colour, and a black one in the control text colour.
const KeyColorInfo KeyColorTable[Key_Num] = {
    {KVR_Color(0, 0, 0), KVF_ColorMetric_ControlText},
    {KVR_Color(255, 255, 0), KVF_ColorMetric_ControlBackground},
    {KVR_Color(192, 192, 192), KVF_ColorMetric_DialogBackground},
    {KVR_Color(0, 128, 128), KVF_ColorMetric_3DShadow},
    {KVR_Color(0, 0, 128), KVF_ColorMetric_3DDarkShadow},
    {KVR_Color(0, 255, 0), KVF_ColorMetric_3DLight},
    {KVR_Color(0, 255, 255), KVF_ColorMetric_3DHighlight},
};

// The message pictures, in the order of their metrics from KVF_BitmapMetric_Question on.
const char *const MessageBitmapNames[] = {"KVF_QuestionBitmap", "KVF_InformationBitmap", "KVF_WarningBitmap",
                                          "KVF_ErrorBitmap"};

// Built-in metrics fill the front and registered custom colours follow. A reset rewrites only the
// built-in part, so custom colours survive it.
KVR_Color ColorTable[KVF_ColorTableSize];
int32_t NumRegisteredColorMetrics = KVF_ColorMetric_NumBuiltIn;
// The tables of display objects and the metric DC are released at stage 13, never by the static
// destructors at exit: by then the drawing layer that made the objects may be gone.
std::vector<KVR_ConcreteFont> *FontMetricTable = nullptr;
// Also the index the next custom font will get; it only grows.
int32_t NumRegisteredFontMetrics = KVF_FontMetric_NumBuiltIn;
KV_Point<int32_t> SizeMetricTable[KVF_SizeMetric_Num];
// Starts out for 96 dots per inch, so the factors are usable before the first reset has measured
// the display.
KVPORT_PseudoPixelScalingFactorsType PseudoPixelScalingFactors =
    KVPORT_CalculatePseudoPixelScalingFactors(96, 96);
KV_Rectangle<int32_t> AreaMetricTable[KVF_AreaMetric_Num];
KV_ElapsedTime TimeMetricTable[KVF_TimeMetric_Num];
std::vector<KVR_Cursor> *CursorMetricTable = nullptr;
std::vector<KVR_Brush> *BrushMetricTable = nullptr;
std::vector<KVR_Bitmap> *BitmapMetricTable = nullptr;
bool BoolTable[KVF_BoolMetric_Num];
// When false, a reset takes the default colours and leaves the switches false instead of asking
// Windows.
bool QuerySystemForMetrics = true;
// While set, ResetColorMetrics returns at once and keeps the whole table.
bool ColorMetricsManuallySet = false;
// Raised by KVF_SetFontMetric; while set, ResetFontMetrics returns at once and keeps the table.
bool FontMetricsManuallySet = false;
// The answer of GetCurrentShell, kept after the first call, since the operating system cannot
// change while the program runs.
ShellType CurrentShell = Shell_Unknown;

// The wrapper is made on first use, so it does not depend on the order of static initialization.
// Releasing the DC empties the wrapper but keeps the object.
KVR_DeviceContext &CachedMetricDC() {
    static KVR_DeviceContext *dc = new KVR_DeviceContext;
    return *dc;
}

// Takes the pointer by reference so that the table ends up null. Accessors can then tell that it
// is gone, and a later reset allocates it again.
template <class T> void ReleaseTable(std::vector<T> *&table) {
    delete table;
    table = nullptr;
}

// What a failed key check answers instead of a table entry, so that nothing is read or written
// outside a table whatever the assertion action does.
template <class T> T &Dummy() {
    // One object per type, shared by all failed lookups. It is blanked on each call, so a value
    // written through an earlier reference does not turn up in the next answer.
    static T dummy;
    dummy = T();
    return dummy;
}

bool CheckKey(int32_t key, int32_t limit, const char *text) {
    // Keys are enumeration values passed as signed integers, so a negative one has to be caught as
    // well as one at or past the limit.
    const bool inRange = key >= 0 && key < limit;
    KV_AssertText(inRange, text, SourceFile);
    return inRange;
}

template <class T>
T &TableEntry(std::vector<T> *table, int32_t key, int32_t limit, const char *keyText, const char *tableText) {
    if (!CheckKey(key, limit, keyText))
        return Dummy<T>();
    // The heap tables are null before their first reset and after deinitialization, so a good key
    // alone is not enough.
    KV_AssertText(table != nullptr, tableText, SourceFile);
    return table ? (*table)[size_t(key)] : Dummy<T>();
}

ShellType GetCurrentShell() {
    if (CurrentShell != Shell_Unknown)
        return CurrentShell;
    const KVPORT_OperatingSystemVersionType version = KVPORT_GetOperatingSystemVersion();
    switch (KVPORT_GetOperatingSystem()) {
    case KVPORT_OS_Win32s:
        CurrentShell = Shell_Win32s;
        break;
    case KVPORT_OS_Windows9x:
        // NT systems are placed on the Windows 9x scale by the features they share: Windows 2000
        // and later count as Windows 98 and are asked for the hot-light colour and the keyboard
        // cues, while earlier NT counts as Windows 95.
        CurrentShell = version >= KVPORT_OSVersion_Windows98 ? Shell_Windows98 : Shell_Windows95;
        break;
    case KVPORT_OS_WindowsNT:
        CurrentShell = version >= KVPORT_OSVersion_Windows2000 ? Shell_Windows98 : Shell_Windows95;
        break;
    default:
        // A system that is not recognised counts as the most capable shell, so all rows except the
        // Shell_Never ones are asked for.
        CurrentShell = Shell_Windows98;
        break;
    }
    return CurrentShell;
}

void ResetColorMetrics() {
    if (ColorMetricsManuallySet)
        return;
    KVR_DeviceContext dc = KVF_GetMetricDC();
    // GetDeviceCaps gives -1 for NUMCOLORS when the display has more than 8 bits per pixel, so a
    // positive count means a display with few colours. The light 3D edge then shares the dialog
    // background's default.
    if (KVLOW_WINGDI::GetDeviceCaps(dc.GetDC(), NUMCOLORS) > 0)
        ColorInfoTable[KVF_ColorMetric_3DLight].Default =
            ColorInfoTable[KVF_ColorMetric_DialogBackground].Default;
    const ShellType shell = GetCurrentShell();
    for (int32_t i = 0; i < KVF_ColorMetric_NumBuiltIn; ++i) {
        const ColorInfo &info = ColorInfoTable[i];
        // On a Windows 95 shell, 2, the button face row, also 2, is read from the system, while
        // the hot-light row, 3, takes its default blue.
        const KVR_Color value = QuerySystemForMetrics && info.Shell <= shell
                                    ? KVR_Color(uint32_t(KVLOW_WINUSER::GetSysColor(info.SystemColor)))
                                    : info.Default;
        // The device's nearest colour is stored, so the table holds colours the display can show
        // as solid ones.
        ColorTable[i] =
            KVR_Color(uint32_t(KVLOW_WINGDI::GetNearestColor(dc.GetDC(), value.GetPackedValue())));
    }
    // Has to follow the loop, because it mixes two entries that the loop fills. When the system is
    // not queried, the entry keeps what the loop gave it.
    if (QuerySystemForMetrics)
        ColorTable[KVF_ColorMetric_ShadedWindowBackground] = KVR_InterpolateColor(
            ColorTable[KVF_ColorMetric_WindowBackground], ColorTable[KVF_ColorMetric_WindowText], 0.1);
}

// A slot whose stock and resource loads both fail keeps what it held.
void ResetCursorMetrics() {
    // Allocated once and refilled by later resets, so references handed out by KVF_GetCursorMetric
    // stay valid, though the cursor behind them may change.
    if (!CursorMetricTable)
        CursorMetricTable = new std::vector<KVR_Cursor>(KVF_CursorMetric_Num);
    for (int32_t i = 0; i < KVF_CursorMetric_Num; ++i) {
        const CursorInfo &info = CursorInfoTable[i];
        try {
            // A stock cursor that loads skips the resource. If loading throws, the empty handler
            // lets control fall through to the resource below; a row without a stock cursor goes
            // there directly.
            if (info.StockCursor) {
                (*CursorMetricTable)[size_t(i)] = KVR_Cursor::LoadStockCursor(info.StockCursor);
                continue;
            }
        } catch (const KV_Exception &) {
        }
        try {
            (*CursorMetricTable)[size_t(i)] = KVR_Cursor(KV_String(info.ResourceName));
        } catch (const KV_Exception &) {
        }
    }
}

void ResetFontMetrics() {
    if (FontMetricsManuallySet)
        return;
    // Sized for custom fonts too, so registering one does not move the table and invalidate
    // references to its entries. It must exist before the KVF_SetFontMetric calls below, which
    // write into it.
    if (!FontMetricTable)
        FontMetricTable = new std::vector<KVR_ConcreteFont>(KVF_FontTableSize);
    std::vector<KVR_ConcreteFont> &fonts = *FontMetricTable;
    // Gives each built-in slot a stock font first, so that those without a choice of their own
    // below still hold a usable one.
    for (int32_t i = 0; i < KVF_FontMetric_NumBuiltIn; ++i)
        fonts[size_t(i)] = KVR_ConcreteFont(ANSI_VAR_FONT);
    {
        KVR_DeviceContext dc = KVF_GetMetricDC();
        fonts[KVF_FontMetric_SmallSectionLabel] = KVR_ConcreteFont(
            dc.GetDC(), KVR_ConcreteFont::Typeface_Arial, 8, KVR_ConcreteFont::Style_Bold, 0);
        fonts[KVF_FontMetric_SectionLabel] = KVR_ConcreteFont(dc.GetDC(), KVR_ConcreteFont::Typeface_Arial,
                                                              10, KVR_ConcreteFont::Style_Bold, 0);
        fonts[KVF_FontMetric_FloatingNote] =
            KVR_ConcreteFont(dc.GetDC(), KVR_ConcreteFont::Typeface_Calibri, 16, 0, 0);
    }
    fonts[KVF_FontMetric_FixedPitch] = KVR_ConcreteFont(ANSI_FIXED_FONT);
    // One description serves four metrics; KVF_SetFontMetric builds a separate concrete font from
    // it for each.
    const KVR_AbstractFont label("Lucida Sans Unicode", 9, 400, KVR_AbstractFont::ItalicStyle_Normal, 0,
                                 KVR_AbstractFont::Pitch_Default);
    for (KVF_FontMetricType key :
         {KVF_FontMetric_TitleBar, KVF_FontMetric_Button, KVF_FontMetric_Control, KVF_FontMetric_Label})
        KVF_SetFontMetric(key, label);
    KVF_SetFontMetric(KVF_FontMetric_FixedPitch,
                      KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_CourierNew, 10, 400,
                                       KVR_AbstractFont::ItalicStyle_Normal, 0));
}

void ResetSizeMetrics() {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    // Horizontal and vertical resolution are read separately, as a device may report different
    // values for them.
    const int32_t dpiX = KVLOW_WINGDI::GetDeviceCaps(dc.GetDC(), LOGPIXELSX);
    const int32_t dpiY = KVLOW_WINGDI::GetDeviceCaps(dc.GetDC(), LOGPIXELSY);
    PseudoPixelScalingFactors = KVPORT_CalculatePseudoPixelScalingFactors(dpiX, dpiY);
    for (int32_t i = 0; i < KVF_SizeMetric_Num; ++i) {
        const SizeMetricRecord &r = SizeMetricRecordTable[i];
        // Both coordinates start from the same length and can differ afterwards only through the
        // factors of the two axes.
        SizeMetricTable[i] = KVPORT_PseudoPixelToPixel(PseudoPixelScalingFactors, r.Method,
                                                       KV_Point<int32_t>(r.PseudoPixels, r.PseudoPixels));
    }
    const int32_t width = KVLOW_WINUSER::GetSystemMetrics(SM_CXSCREEN);
    const int32_t height = KVLOW_WINUSER::GetSystemMetrics(SM_CYSCREEN);
    // These three entries are written after the loop, which would otherwise overwrite them with
    // scaled zeros.
    SizeMetricTable[KVF_SizeMetric_ScreenSizeInPixels] = KV_Point<int32_t>(width, height);
    SizeMetricTable[KVF_SizeMetric_PixelsPerInch] = KV_Point<int32_t>(dpiX, dpiY);
    // An inch is 25.4 millimetres, and taking the ceiling after subtracting a half rounds to the
    // nearest whole. For example, 1080 pixels at 96 dots per inch are 285.75 millimetres, and the
    // ceiling of 285.25 is 286. A resolution of zero gives 0 instead of a division by zero.
    auto millimetres = [](int32_t pixels, int32_t dpi) {
        return dpi > 0 ? int32_t(std::ceil(pixels * 25.4 / dpi - 0.5)) : 0;
    };
    SizeMetricTable[KVF_SizeMetric_ScreenSizeInMillimeters] =
        KV_Point<int32_t>(millimetres(width, dpiX), millimetres(height, dpiY));
}

void ResetAreaMetrics() {
    const KV_Rectangle<int32_t> screen(0, 0, KVLOW_WINUSER::GetSystemMetrics(SM_CXSCREEN),
                                       KVLOW_WINUSER::GetSystemMetrics(SM_CYSCREEN));
    AreaMetricTable[KVF_AreaMetric_Screen] = screen;
    // This shell is not asked for a work area, so the whole screen stands in for it.
    if (GetCurrentShell() == Shell_Win32s) {
        AreaMetricTable[KVF_AreaMetric_WorkArea] = screen;
        return;
    }
    // Starts zeroed, so if the query fails without filling it, the work area is empty rather than
    // random.
    RECT work{};
    KVLOW_WINUSER::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Windows gives the edges, while the table holds a corner and a size. Edges of 60, 0, 1920,
    // 1080, as with a bar along the left side, become the corner 60, 0 and the size 1860 by 1080.
    AreaMetricTable[KVF_AreaMetric_WorkArea] =
        KV_Rectangle<int32_t>(work.left, work.top, work.right - work.left, work.bottom - work.top);
}

// The caret follows the desktop whatever QuerySystemForMetrics says.
void ResetTimeMetrics() {
    for (int32_t i = 0; i < KVF_TimeMetric_Num; ++i)
        TimeMetricTable[i] = KV_ElapsedTime(DefaultTimeMetricTable[i]);
    // INFINITE means the caret does not blink. It is tested before the limit is applied, or it
    // would be cut to one second and the caret would blink. Of the finite values, 530 stays 530
    // and 1200 becomes 1000.
    const UINT blink = KVLOW_WINUSER::GetCaretBlinkTime();
    TimeMetricTable[KVF_TimeMetric_CaretBlinkInterval] = KV_ElapsedTime(
        blink == INFINITE ? NoBlinkInterval : std::min<int64_t>(blink, MaximumCaretBlinkInterval));
}

// An 8 x 8 pattern brush of the black-on-white checkerboard with black drawn in the first colour
// and white in the second.
KVR_Brush CheckerboardBrush(const KVR_Bitmap &checkerboard, KVF_ColorMetricType black,
                            KVF_ColorMetricType white) {
    // The two colours are drawn into the bitmap and so fixed in the brush. A colour change reaches
    // the brush only when it is built again.
    KVR_Bitmap pattern = KVR_Bitmap::CreateScreenCompatiableBitmap(KV_Point<int32_t>(8, 8));
    KVR_DeviceContext dc = KVF_GetMetricDC();
    pattern.BitBlt(checkerboard, SRCCOPY, KVF_GetColorMetric(black), KVF_GetColorMetric(white),
                   KVF_GetBrushMetric(KVF_BrushMetric_White), KV_Point<int32_t>(0, 0),
                   KV_Point<int32_t>(-1, -1), KV_Point<int32_t>(0, 0), KV_Point<int32_t>(-1, -1), dc.GetDC());
    return KVR_Brush(pattern);
}

void ResetBrushMetrics() {
    if (!BrushMetricTable)
        BrushMetricTable = new std::vector<KVR_Brush>(KVF_BrushMetric_Num);
    std::vector<KVR_Brush> &brushes = *BrushMetricTable;
    // The stock brush codes double as the first indices of the table. They are loaded first
    // because CheckerboardBrush reads KVF_BrushMetric_White from this same table.
    for (int32_t i = 0; i < KVR_Brush::StockBrushCode_Num; ++i)
        brushes[size_t(i)] = KVR_Brush(KVR_Brush::StockBrushCodeType(i));
    const KVR_Bitmap checkerboard(KV_String("KVF_FineCheckerboardBitmap_BlackOnWhite"));
    brushes[KVF_BrushMetric_FaceCheckerboard] =
        CheckerboardBrush(checkerboard, KVF_ColorMetric_ButtonFace, KVF_ColorMetric_3DHighlight);
    brushes[KVF_BrushMetric_ShadowCheckerboard] =
        CheckerboardBrush(checkerboard, KVF_ColorMetric_3DDarkShadow, KVF_ColorMetric_3DShadow);
}

// A copy of a 4-bit button picture whose palette entries for the key colours can be replaced.
class ButtonPicture {
public:
    // A picture that cannot be found, loaded or accepted leaves Valid false. Callers must check
    // IsValid before Recolor or CreateDDB, which use the bytes without further checks.
    explicit ButtonPicture(const char *resourceName) {
        HINSTANCE instance = KVLOW_WIN_GetInstanceHandle();
        HRSRC found = ::FindResourceA(instance, resourceName, RT_BITMAP);
        KV_AssertText(found != nullptr, "hRsrc", SourceFile);
        if (!found)
            return;
        HGLOBAL loaded = ::LoadResource(instance, found);
        const auto *data = static_cast<const BYTE *>(loaded ? ::LockResource(loaded) : nullptr);
        const DWORD size = ::SizeofResource(instance, found);
        if (!data || size < sizeof(BITMAPINFOHEADER))
            return;
        // Works on a private copy, because resource memory is not meant to be written and Recolor
        // changes the palette in place.
        Bytes.assign(data, data + size);
        BITMAPINFOHEADER header;
        std::memcpy(&header, Bytes.data(), sizeof header);
        KV_AssertText(header.biBitCount == 4, "lpbi->biBitCount == 4", SourceFile);
        // A negative height marks a bitmap stored from the top down, and only its magnitude counts
        // here. It is widened before the negation, as the lowest 32-bit value has no positive
        // counterpart.
        const int64_t width = header.biWidth,
                      height = header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight;
        // Rows of 4-bit pixels are padded to a multiple of four bytes. A width of 13 needs 52
        // bits, which rounds up to two 32-bit units, or 8 bytes.
        const int64_t stride = (width * 4 + 31) / 32 * 4;
        // A bitmap resource has no file header: the info header comes first, then 16 palette
        // entries of four bytes, then the pixels. With a 40-byte header the pixels start at 104.
        const int64_t bitsOffset = int64_t(header.biSize) + PaletteSize * 4;
        // A picture that is not what the reset expects is left out rather than read past its end.
        if (header.biBitCount != 4 || header.biSize < sizeof header || width <= 0 || height <= 0 ||
            width > 4096 || height > 4096 || bitsOffset + stride * height > int64_t(Bytes.size())) {
            Bytes.clear();
            return;
        }
        // The entries are looked up while the palette still holds the key colours. Later
        // recolouring goes by index, so the same entry can be changed again after its key colour
        // is gone.
        for (int k = 0; k < Key_Num; ++k)
            KeyEntries[k] = FindEntry(KeyColorTable[k].Key);
        Valid = true;
    }

    bool IsValid() const { return Valid; }

    void Recolor(int key, KVR_Color color) {
        RGBQUAD &q = Palette()[KeyEntries[key]];
        // RGBQUAD stores blue first, then green, red and a reserved byte, the reverse of the usual
        // order.
        q = RGBQUAD{color.GetBlue(), color.GetGreen(), color.GetRed(), 0};
    }

    KVR_Bitmap CreateDDB() const {
        const auto *info = reinterpret_cast<const BITMAPINFO *>(Bytes.data());
        KVR_DeviceContext dc = KVF_GetMetricDC();
        // CBM_INIT fills the new bitmap from the pixels and the palette as it stands now. Bitmaps
        // made earlier are independent and keep their colours when the palette is changed again.
        return KVR_Bitmap(KVLOW_WINGDI::CreateDIBitmap(
            dc.GetDC(), &info->bmiHeader, CBM_INIT, Bytes.data() + info->bmiHeader.biSize + PaletteSize * 4,
            info, DIB_RGB_COLORS));
    }

private:
    static constexpr int PaletteSize = 16;

    RGBQUAD *Palette() {
        BITMAPINFOHEADER header;
        std::memcpy(&header, Bytes.data(), sizeof header);
        // Points into Bytes itself, so writes through it reach the palette that CreateDDB uses.
        // The header's own size field gives the start, which allows for longer header types.
        return reinterpret_cast<RGBQUAD *>(Bytes.data() + header.biSize);
    }

    // The first entry of the colour; a key colour missing from the palette falls back to entry 0.
    int FindEntry(KVR_Color color) {
        const RGBQUAD *palette = Palette();
        for (int i = 0; i < PaletteSize; ++i)
            if (palette[i].rgbRed == color.GetRed() && palette[i].rgbGreen == color.GetGreen() &&
                palette[i].rgbBlue == color.GetBlue())
                return i;
        KV_AssertFailed("false", SourceFile);
        return 0;
    }

    // The whole bitmap resource in one block: header, palette and pixels.
    std::vector<BYTE> Bytes;
    // For each row of KeyColorTable, the palette index where its key colour was found.
    int KeyEntries[Key_Num] = {};
    bool Valid = false;
};

void CreateButtonBitmaps(const ButtonBitmapInfo &info, std::vector<KVR_Bitmap> &bitmaps) {
    ButtonPicture picture(info.ResourceName);
    // The three entries keep what they held when the picture could not be used.
    if (!picture.IsValid())
        return;
    for (int k = 0; k < Key_Num; ++k)
        picture.Recolor(k, KVF_GetColorMetric(KeyColorTable[k].Replacement));
    bitmaps[info.Normal] = picture.CreateDDB();
    // The renderings build on each other, so their order matters. Pressed differs from normal only
    // in its background; disabled keeps that background and also draws the text in the shadow
    // colour.
    picture.Recolor(Key_Background, KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    bitmaps[info.Pressed] = picture.CreateDDB();
    picture.Recolor(Key_Text, KVF_GetColorMetric(KVF_ColorMetric_3DShadow));
    bitmaps[info.Disabled] = picture.CreateDDB();
}

void ResetBitmapMetrics() {
    if (!BitmapMetricTable)
        BitmapMetricTable = new std::vector<KVR_Bitmap>(KVF_BitmapMetric_Num);
    std::vector<KVR_Bitmap> &bitmaps = *BitmapMetricTable;
    for (const ButtonBitmapInfo &info : ButtonBitmapTable)
        CreateButtonBitmaps(info, bitmaps);
    // The three pictures of a kind share one size.
    struct SameSize {
        KVF_BitmapMetricType First, Other;
        const char *Text;
    };
    const SameSize sameSizes[] = {
        {KVF_BitmapMetric_CheckBoxUp, KVF_BitmapMetric_CheckBoxDown,
         "(*BitmapMetricTable) [KVF_BitmapMetric_CheckBoxUp ].GetSize() == (*BitmapMetricTable) "
         "[KVF_BitmapMetric_CheckBoxDown ].GetSize()"},
        {KVF_BitmapMetric_CheckBoxUp, KVF_BitmapMetric_CheckBoxUnknown,
         "(*BitmapMetricTable) [KVF_BitmapMetric_CheckBoxUp ].GetSize() == (*BitmapMetricTable) "
         "[KVF_BitmapMetric_CheckBoxUnknown ].GetSize()"},
        {KVF_BitmapMetric_RadioButtonUp, KVF_BitmapMetric_RadioButtonDown,
         "(*BitmapMetricTable) [KVF_BitmapMetric_RadioButtonUp ].GetSize() == (*BitmapMetricTable) "
         "[KVF_BitmapMetric_RadioButtonDown ].GetSize()"},
        {KVF_BitmapMetric_RadioButtonUp, KVF_BitmapMetric_RadioButtonUnknown,
         "(*BitmapMetricTable) [KVF_BitmapMetric_RadioButtonUp ].GetSize() == (*BitmapMetricTable) "
         "[KVF_BitmapMetric_RadioButtonUnknown ].GetSize()"},
    };
    // Comparing the normal renderings is enough, because pressed and disabled come from the same
    // resource and have its size.
    for (const SameSize &c : sameSizes)
        KV_AssertText(bitmaps[c.First].GetSize() == bitmaps[c.Other].GetSize(), c.Text, SourceFile);
    for (size_t i = 0; i < std::size(MessageBitmapNames); ++i)
        bitmaps[KVF_BitmapMetric_Question + i] = KVR_Bitmap(KV_String(MessageBitmapNames[i]));
}

void ResetBoolMetrics() {
    const ShellType shell = GetCurrentShell();
    for (int32_t i = 0; i < KVF_BoolMetric_Num; ++i) {
        const BoolInfo &info = BoolInfoTable[i];
        // Windows writes a four-byte BOOL, so the answer goes into a local of that type and not
        // straight into the bool table. A row that is not asked, or a query that fails without
        // writing, counts as false.
        BOOL value = FALSE;
        if (QuerySystemForMetrics && info.Shell <= shell)
            KVLOW_WINUSER::SystemParametersInfoA(info.Action, 0, &value, 0);
        BoolTable[i] = value != FALSE;
    }
}

// Only objects with a display handle need releasing; the other tables are plain arrays. Afterwards
// the accessors of the four heap tables find null and answer blank objects.
void DeinitializeMetricUnit() {
    KVF_ReleaseMetricDC();
    ReleaseTable(BrushMetricTable);
    ReleaseTable(BitmapMetricTable);
    ReleaseTable(FontMetricTable);
    ReleaseTable(CursorMetricTable);
}

void StageCallback(KV_InitializationService::StageType stage) {
    // Does nothing when an earlier caller has already forced the first reset.
    if (stage == KV_InitializationService::Stage_InitializeDefinition)
        KVF_InsureSystemMetricsInitialized();
    else if (stage == KV_InitializationService::Stage_DeinitializeDefinition)
        DeinitializeMetricUnit();
}

// The comma expression lets a constant's initializer register the callback during static
// initialization, so no other code has to call into this unit for it.
const bool Registered = (KV_InitializationService::Register(&StageCallback), true);

} // namespace

// --- colours --------------------------------------------------------------------------------------

KVR_Color KVF_Color::GetColor() const {
    // A colour bound to a metric is looked up on each call and so follows resets and changes; a
    // fixed one stays as it was given.
    return Fixed ? Color : KVF_GetColorMetric(Metric);
}

KVR_Color &KVF_GetColorMetric(KVF_ColorMetricType key) {
    // The limit is the number registered so far, so a slot that exists but has not been handed out
    // is refused too.
    if (!CheckKey(key, NumRegisteredColorMetrics, "ColorKey < NumRegisteredColorMetrics"))
        return Dummy<KVR_Color>();
    // The reference allows writing. Such a write does not raise ColorMetricsManuallySet, so the
    // next reset replaces it if the metric is built in.
    return ColorTable[key];
}

void KVF_SetColorMetric(KVF_ColorMetricType key, KVR_Color color) {
    if (!CheckKey(key, NumRegisteredColorMetrics, "ColorKey < NumRegisteredColorMetrics"))
        return;
    ColorTable[key] = color;
    // Shields the whole colour table from resets, not just this entry, until
    // KVF_SetColorMetricsToSystemDefaults is called.
    ColorMetricsManuallySet = true;
}

void KVF_SetColorMetricsToSystemDefaults() {
    // Only lifts the shield; the colours themselves change at the next reset.
    ColorMetricsManuallySet = false;
}

KVF_ColorMetricType KVF_RegisterNewCustomColorMetric(KVR_Color color) {
    const int32_t index = NumRegisteredColorMetrics;
    // The first custom colour gets the index just past the built-in ones. When the table is full
    // the count stays unchanged and the undefined key is returned.
    if (!CheckKey(index, KVF_ColorTableSize, "NewMetricIndex < KVF_ColorTableSize"))
        return KVF_ColorMetric_Undefined;
    ++NumRegisteredColorMetrics;
    // Stored exactly as given, without the nearest-colour step of the built-in ones, and without
    // stopping later resets of those.
    ColorTable[index] = color;
    return KVF_ColorMetricType(index);
}

// --- fonts ------------------------------------------------------------------------------------------

KVR_ConcreteFont &KVF_GetFontMetric(KVF_FontMetricType key) {
    // Checked against the whole table and not against the registered count, so a slot not handed
    // out yet answers a default-constructed font.
    return TableEntry(FontMetricTable, key, KVF_FontTableSize, "FontKey < KVF_FontTableSize",
                      "FontMetricTable");
}

void KVF_SetFontMetric(KVF_FontMetricType key, const KVR_AbstractFont &font) {
    FontMetricsManuallySet = true;
    if (!CheckKey(key, KVF_FontTableSize, "FontKey < KVF_FontTableSize"))
        return;
    KV_AssertText(FontMetricTable != nullptr, "FontMetricTable", SourceFile);
    // Without a table there is nowhere to keep the font, and it is dropped.
    // KVF_RegisterNewCustomFontMetric therefore creates the table before it calls here.
    if (!FontMetricTable)
        return;
    KVR_DeviceContext dc = KVF_GetMetricDC();
    (*FontMetricTable)[size_t(key)] = KVR_ConcreteFont(dc.GetDC(), font, 0);
}

KVF_FontMetricType KVF_RegisterNewCustomFontMetric(const KVR_AbstractFont &font) {
    // Lets a font be registered before the first full reset, which would otherwise be what creates
    // the table.
    if (!FontMetricTable)
        ResetFontMetrics();
    const int32_t index = NumRegisteredFontMetrics;
    // A full table returns its own size as the key, which the font accessors refuse as out of
    // range.
    if (!CheckKey(index, KVF_FontTableSize, "NewMetricIndex < KVF_FontTableSize"))
        return KVF_FontMetricType(KVF_FontTableSize);
    ++NumRegisteredFontMetrics;
    KVF_SetFontMetric(KVF_FontMetricType(index), font);
    return KVF_FontMetricType(index);
}

// --- the other tables -------------------------------------------------------------------------------

KV_Point<int32_t> KVF_GetSizeMetric(KVF_SizeMetricType key) {
    if (!CheckKey(key, KVF_SizeMetric_Num, "SizeMetricKey < KVF_SizeMetric_Num"))
        return KV_Point<int32_t>(0, 0);
    return SizeMetricTable[key];
}

const KVPORT_PseudoPixelScalingFactorsType &KVF_GetPseudoPixelScalingFactors() {
    return PseudoPixelScalingFactors;
}

const KV_Rectangle<int32_t> &KVF_GetAreaMetric(KVF_AreaMetricType key) {
    if (!CheckKey(key, KVF_AreaMetric_Num, "AreaMetricKey < KVF_AreaMetric_Num"))
        return Dummy<KV_Rectangle<int32_t>>();
    // Refers to the live table: the reference outlives a reset but then shows the new rectangle,
    // so a caller that needs the old one must copy it.
    return AreaMetricTable[key];
}

KV_ElapsedTime KVF_GetTimeMetric(KVF_TimeMetricType key) {
    if (!CheckKey(key, KVF_TimeMetric_Num, "TimeMetricKey < KVF_TimeMetric_Num"))
        return KV_ElapsedTime();
    return TimeMetricTable[key];
}

const KVR_Cursor &KVF_GetCursorMetric(KVF_CursorMetricType key) {
    return TableEntry(CursorMetricTable, key, KVF_CursorMetric_Num, "CursorMetricKey < KVF_CursorMetric_Num",
                      "CursorMetricTable");
}

const KVR_Brush &KVF_GetBrushMetric(KVF_BrushMetricType key) {
    return TableEntry(BrushMetricTable, key, KVF_BrushMetric_Num, "BrushMetricKey < KVF_BrushMetric_Num",
                      "BrushMetricTable");
}

const KVR_Bitmap &KVF_GetBitmapMetric(KVF_BitmapMetricType key) {
    return TableEntry(BitmapMetricTable, key, KVF_BitmapMetric_Num, "BitmapMetricKey < KVF_BitmapMetric_Num",
                      "BitmapMetricTable");
}

bool KVF_GetBoolMetric(KVF_BoolMetricType key) {
    if (!CheckKey(key, KVF_BoolMetric_Num, "BoolKey < KVF_BoolMetric_Num"))
        return false;
    return BoolTable[key];
}

// --- resets -------------------------------------------------------------------------------------------

void KVF_SetQuerySystemForMetrics(bool query) {
    // Takes effect at the next reset; the tables filled so far are not touched.
    QuerySystemForMetrics = query;
}

void KVF_InsureSystemMetricsInitialized() {
    if (!KVF_SystemMetricsInitialized)
        KVF_ResetMetricsByQueryingSystem();
}

void KVF_ResetMetricsByQueryingSystem() {
    // Set before the work starts, so a call to KVF_InsureSystemMetricsInitialized made during the
    // reset returns at once instead of starting a second one.
    KVF_SystemMetricsInitialized = true;
    // A DC opened earlier may describe the display as it was, so it is dropped and the resets
    // below measure through a new one.
    KVF_ReleaseMetricDC();
    // Must come before the brushes and bitmaps, which are drawn with these colours. Run the other
    // way round, they would show the colours of the previous reset.
    ResetColorMetrics();
    ResetCursorMetrics();
    ResetFontMetrics();
    ResetSizeMetrics();
    ResetAreaMetrics();
    ResetTimeMetrics();
    ResetBrushMetrics();
    ResetBitmapMetrics();
    ResetBoolMetrics();
}

// Every window's tree asks for its sizes afresh and is laid out again with the new metrics.
void KVF_NoteSystemMetricsChange(bool relayout) {
    KVF_ResetMetricsByQueryingSystem();
    // Without relayout the tables are fresh, but windows keep their present layout and the change
    // counter does not move.
    if (!relayout)
        return;
    for (auto it = KVF_Window::GetWindowIterator(); it.IsValid(); it.Increment()) {
        // A window without a top-level glyph has nothing to lay out and is passed over.
        if (KVF_TopLevelGlyph *top = it.Value()->GetTopLevelGlyph()) {
            top->InvalidateDescendantLayout();
            top->ProcessResize();
        }
    }
    // Counted after the loop, so during the relayout the counter still shows its previous value.
    ++KVF_SystemMetricsChangeCounter;
}

// --- the metric DC and the platform -------------------------------------------------------------------

KVR_DeviceContext KVF_GetMetricDC() {
    KVR_DeviceContext &cached = CachedMetricDC();
    // Opened on first need and kept for later calls. The handle comes from CreateDC, so it has to
    // be freed with DeleteDC and not ReleaseDC, which the delete method records. If opening fails
    // the handle stays null and the next call tries again.
    if (!cached.GetDC())
        cached = KVR_DeviceContext(KVLOW_WINGDI::CreateDCA("DISPLAY", nullptr, nullptr, nullptr),
                                   DeleteMethod_DeleteDC, nullptr);
    return cached;
}

void KVF_ReleaseMetricDC() {
    KVR_DeviceContext &cached = CachedMetricDC();
    // Leaves an empty wrapper behind, and the next KVF_GetMetricDC opens a new DC. Calling this
    // with none open does nothing.
    if (cached.GetDC())
        cached = KVR_DeviceContext();
}

KVF_GDICoordinateSizeType KVF_GetGDICoordinateSize() {
    // Determined once per run. GDI on Win32s and Windows 9x keeps only 16 bits of a coordinate, so
    // values beyond about 32,000 do not work there, while NT systems take 32 bits.
    static const KVF_GDICoordinateSizeType size =
        KVPORT_GetOperatingSystem() == KVPORT_OS_Win32s || KVPORT_GetOperatingSystem() == KVPORT_OS_Windows9x
            ? KVF_GDICoordinates16Bit
            : KVF_GDICoordinates32Bit;
    return size;
}
