#pragma once
// The GUI metrics: process-wide tables of the colours, fonts, sizes in device pixels, screen
// areas, time constants, cursors, brushes, button pictures and yes/no settings that every glyph
// draws with, filled from the desktop's settings at initialization stage 1 and refilled when the
// desktop reports a change. The unit also owns the shared measuring device context (the metric
// DC), the monitor area queries and KVF_Color, a colour that is either fixed or names a metric.

#include "KVPORT_PseudoPixelScaling.h"
#include "KVR_AbstractFont.h"
#include "KVR_Bitmap.h"
#include "KVR_Brush.h"
#include "KVR_Color.h"
#include "KVR_ConcreteFont.h"
#include "KVR_Cursor.h"
#include "KVR_DeviceContext.h"
#include "KV_ElapsedTime.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"

#include <cstdint>

class KVF_Glyph;
class KVF_Window;

enum KVF_ColorMetricType : int32_t {
    KVF_ColorMetric_ActiveWindowBorder = 0,
    KVF_ColorMetric_ActiveTitleBar = 1,
    KVF_ColorMetric_ActiveTitleBarText = 2,
    KVF_ColorMetric_3DDarkShadow = 3,
    KVF_ColorMetric_3DShadow = 4,
    KVF_ColorMetric_3DLight = 5,
    KVF_ColorMetric_3DHighlight = 6,
    KVF_ColorMetric_ButtonFace = 7,
    KVF_ColorMetric_ButtonText = 8,
    KVF_ColorMetric_ControlBackground = 9,
    KVF_ColorMetric_ControlText = 10,
    KVF_ColorMetric_ButtonShadow = 11,
    KVF_ColorMetric_WindowBackground = 12,
    KVF_ColorMetric_ShadedWindowBackground = 13,
    KVF_ColorMetric_WindowText = 14,
    KVF_ColorMetric_InactiveWindowBorder = 15,
    KVF_ColorMetric_InactiveTitleBar = 16,
    KVF_ColorMetric_InactiveTitleBarText = 17,
    KVF_ColorMetric_AppWorkspace = 18,
    KVF_ColorMetric_Menu = 19,
    KVF_ColorMetric_MenuText = 20,
    KVF_ColorMetric_PaleButtonFace = 21,
    KVF_ColorMetric_PaleButtonText = 22,
    KVF_ColorMetric_ScrollBar = 23,
    KVF_ColorMetric_SelectionBackground = 24,
    KVF_ColorMetric_SelectionText = 25,
    KVF_ColorMetric_SecondButtonFace = 26,
    KVF_ColorMetric_SecondButtonText = 27,
    KVF_ColorMetric_TooltipBackground = 28,
    KVF_ColorMetric_TooltipText = 29,
    KVF_ColorMetric_FloatingNoteBackground = 30,
    KVF_ColorMetric_FloatingNoteText = 31,
    KVF_ColorMetric_FloatingNoteBorder = 32,
    KVF_ColorMetric_HyperlinkBackground = 33,
    KVF_ColorMetric_Hyperlink = 34,
    KVF_ColorMetric_DialogBackground = 35,
    KVF_ColorMetric_DialogText = 36,
    KVF_ColorMetric_NumBuiltIn = 37,
    // A colour that names no metric.
    KVF_ColorMetric_Undefined = 9999,
};
// Built-in colour metrics plus room for the custom ones.
inline constexpr int32_t KVF_ColorTableSize = 101;

enum KVF_FontMetricType : int32_t {
    KVF_FontMetric_Label = 0,
    KVF_FontMetric_FixedPitch = 1,
    KVF_FontMetric_TitleBar = 2,
    KVF_FontMetric_Button = 3,
    KVF_FontMetric_Control = 4,
    KVF_FontMetric_FloatingNote = 5,
    KVF_FontMetric_SmallSectionLabel = 6,
    KVF_FontMetric_SectionLabel = 7,
    KVF_FontMetric_NumBuiltIn = 8,
};
inline constexpr int32_t KVF_FontTableSize = 24;

enum KVF_SizeMetricType : int32_t {
    KVF_SizeMetric_Space1 = 0,
    KVF_SizeMetric_Space2 = 1,
    KVF_SizeMetric_Space3 = 2,
    KVF_SizeMetric_Space4 = 3,
    KVF_SizeMetric_Space6 = 4,
    KVF_SizeMetric_Space8 = 5,
    KVF_SizeMetric_Space12 = 6,
    KVF_SizeMetric_Space16 = 7,
    KVF_SizeMetric_Space24 = 8,
    KVF_SizeMetric_Space32 = 9,
    KVF_SizeMetric_ScrollBarWidth = 10,
    KVF_SizeMetric_EvenSpace6 = 11,
    KVF_SizeMetric_ScreenSizeInPixels = 12,
    KVF_SizeMetric_ScreenSizeInMillimeters = 13,
    KVF_SizeMetric_PixelsPerInch = 14,
    KVF_SizeMetric_DragThreshold = 15,
    KVF_SizeMetric_ResizeBorderWidth = 16,
    KVF_SizeMetric_FrameThickness = 17,
    KVF_SizeMetric_ScrollBarMargin = 18,
    KVF_SizeMetric_AutoscrollEdgeZone = 19,
    KVF_SizeMetric_Num = 20,
};

enum KVF_AreaMetricType : int32_t {
    KVF_AreaMetric_WorkArea = 0,
    KVF_AreaMetric_Screen = 1,
    KVF_AreaMetric_Num = 2,
};

enum KVF_TimeMetricType : int32_t {
    KVF_TimeMetric_AutorepeatDelay = 0,
    KVF_TimeMetric_AutorepeatInterval = 1,
    KVF_TimeMetric_CaretBlinkInterval = 2,
    KVF_TimeMetric_ChangeNotificationDelay = 3,
    KVF_TimeMetric_ShortTooltipDelay = 4,
    KVF_TimeMetric_TooltipDelay = 5,
    KVF_TimeMetric_Num = 6,
};

enum KVF_CursorMetricType : int32_t {
    KVF_CursorMetric_Default = 0,
    KVF_CursorMetric_IBeam = 1,
    KVF_CursorMetric_Wait = 2,
    KVF_CursorMetric_AppStarting = 3,
    KVF_CursorMetric_ResizeNS = 4,
    KVF_CursorMetric_ResizeEW = 5,
    KVF_CursorMetric_ResizeNESW = 6,
    KVF_CursorMetric_ResizeNWSE = 7,
    KVF_CursorMetric_ResizePaneNS = 8,
    KVF_CursorMetric_ResizePaneEW = 9,
    KVF_CursorMetric_NoDrop = 10,
    KVF_CursorMetric_Help = 11,
    KVF_CursorMetric_Magnify = 12,
    KVF_CursorMetric_PointingHand = 13,
    KVF_CursorMetric_UpArrow = 14,
    KVF_CursorMetric_Pan = 15,
    KVF_CursorMetric_Invisible = 16,
    KVF_CursorMetric_Num = 17,
};

enum KVF_BrushMetricType : int32_t {
    KVF_BrushMetric_Black = 0,
    KVF_BrushMetric_DarkGray = 1,
    KVF_BrushMetric_Gray = 2,
    KVF_BrushMetric_LightGray = 3,
    KVF_BrushMetric_Hollow = 4,
    KVF_BrushMetric_White = 5,
    KVF_BrushMetric_FaceCheckerboard = 6,
    KVF_BrushMetric_ShadowCheckerboard = 7,
    KVF_BrushMetric_Num = 8,
};

enum KVF_BitmapMetricType : int32_t {
    KVF_BitmapMetric_CheckBoxUp = 0,
    KVF_BitmapMetric_CheckBoxDown = 1,
    KVF_BitmapMetric_CheckBoxUnknown = 2,
    KVF_BitmapMetric_CheckBoxUpPressed = 3,
    KVF_BitmapMetric_CheckBoxDownPressed = 4,
    KVF_BitmapMetric_CheckBoxUnknownPressed = 5,
    KVF_BitmapMetric_CheckBoxUpDisabled = 6,
    KVF_BitmapMetric_CheckBoxDownDisabled = 7,
    KVF_BitmapMetric_CheckBoxUnknownDisabled = 8,
    KVF_BitmapMetric_RadioButtonUp = 9,
    KVF_BitmapMetric_RadioButtonDown = 10,
    KVF_BitmapMetric_RadioButtonUnknown = 11,
    KVF_BitmapMetric_RadioButtonUpPressed = 12,
    KVF_BitmapMetric_RadioButtonDownPressed = 13,
    KVF_BitmapMetric_RadioButtonUnknownPressed = 14,
    KVF_BitmapMetric_RadioButtonUpDisabled = 15,
    KVF_BitmapMetric_RadioButtonDownDisabled = 16,
    KVF_BitmapMetric_RadioButtonUnknownDisabled = 17,
    KVF_BitmapMetric_Question = 18,
    KVF_BitmapMetric_Information = 19,
    KVF_BitmapMetric_Warning = 20,
    KVF_BitmapMetric_Error = 21,
    KVF_BitmapMetric_Num = 22,
};

enum KVF_BoolMetricType : int32_t {
    KVF_BoolMetric_ShowKeyboardCues = 0,
    KVF_BoolMetric_DrawFocusIndicators = 1,
    KVF_BoolMetric_Num = 2,
};

enum KVF_GDICoordinateSizeType : int32_t {
    KVF_GDICoordinates16Bit = 0,
    KVF_GDICoordinates32Bit = 1,
};

// A GUI colour: a fixed colour, or a colour metric resolved when it is drawn so that it follows
// later changes of the metric.
class KVF_Color {
public:
    KVF_Color() : Metric(KVF_ColorMetric_DialogText), Fixed(0) {}
    KVF_Color(KVF_ColorMetricType metric) : Metric(metric), Fixed(0) {}
    KVF_Color(KVR_Color color) : Metric(KVF_ColorMetric_DialogText), Color(color), Fixed(1) {}

    // The other field keeps what it held.
    KVF_Color &operator=(KVF_ColorMetricType metric) {
        Metric = metric;
        Fixed = 0;
        return *this;
    }
    KVF_Color &operator=(KVR_Color color) {
        Color = color;
        Fixed = 1;
        return *this;
    }

    bool operator==(const KVF_Color &other) const {
        return Fixed == other.Fixed && (Fixed ? Color == other.Color : Metric == other.Metric);
    }
    bool operator!=(const KVF_Color &other) const { return !(*this == other); }

    bool IsFixed() const { return Fixed != 0; }
    bool IsUndefined() const { return !Fixed && Metric == KVF_ColorMetric_Undefined; }
    KVF_ColorMetricType GetMetric() const { return Metric; }
    // The colour now: the fixed one, or the metric's current value.
    KVR_Color GetColor() const;
    operator KVR_Color() const { return GetColor(); }

private:
    KVF_ColorMetricType Metric;
    KVR_Color Color;
    int32_t Fixed;
};

// Incremented after every metrics change that re-laid out the windows; units that cache sizes or
// colours compare it with the value they saw.
extern int32_t KVF_SystemMetricsChangeCounter;
extern bool KVF_SystemMetricsInitialized;

// Colours.
KVR_Color &KVF_GetColorMetric(KVF_ColorMetricType key);
// Stores the colour; later resets leave the colour table alone.
void KVF_SetColorMetric(KVF_ColorMetricType key, KVR_Color color);
// Lets the next reset read the colours from the desktop again.
void KVF_SetColorMetricsToSystemDefaults();
KVF_ColorMetricType KVF_RegisterNewCustomColorMetric(KVR_Color color);

// Fonts.
KVR_ConcreteFont &KVF_GetFontMetric(KVF_FontMetricType key);
// Realizes the font on the metric DC at the device's resolution; later resets leave the font
// table alone.
void KVF_SetFontMetric(KVF_FontMetricType key, const KVR_AbstractFont &font);
KVF_FontMetricType KVF_RegisterNewCustomFontMetric(const KVR_AbstractFont &font);

// Sizes in device pixels (x horizontal, y vertical) and the display's pseudo-pixel factors.
KV_Point<int32_t> KVF_GetSizeMetric(KVF_SizeMetricType key);
const KVPORT_PseudoPixelScalingFactorsType &KVF_GetPseudoPixelScalingFactors();

const KV_Rectangle<int32_t> &KVF_GetAreaMetric(KVF_AreaMetricType key);
KV_ElapsedTime KVF_GetTimeMetric(KVF_TimeMetricType key);
const KVR_Cursor &KVF_GetCursorMetric(KVF_CursorMetricType key);
const KVR_Brush &KVF_GetBrushMetric(KVF_BrushMetricType key);
const KVR_Bitmap &KVF_GetBitmapMetric(KVF_BitmapMetricType key);
bool KVF_GetBoolMetric(KVF_BoolMetricType key);

// Whether the next reset reads colours and yes/no settings from the desktop (true) or takes the
// built-in defaults.
void KVF_SetQuerySystemForMetrics(bool query);
void KVF_InsureSystemMetricsInitialized();
void KVF_ResetMetricsByQueryingSystem();
// A reset after the desktop's settings changed; with relayout the change counter moves on.
void KVF_NoteSystemMetricsChange(bool relayout);

// The display context shared by every measurement of one message, made on first use.
KVR_DeviceContext KVF_GetMetricDC();
void KVF_ReleaseMetricDC();

KVF_GDICoordinateSizeType KVF_GetGDICoordinateSize();

// Monitor areas (left, top, width, height). With one monitor each answers its fallback at once:
// the screen or work area metric, or the screen size metric for the sizes.
bool KVF_IsMultiMonitorSupportActive();
KV_Rectangle<int32_t> KVF_GetGlyphMonitorScreenArea(const KVF_Glyph *glyph);
KV_Rectangle<int32_t> KVF_GetGlyphMonitorWorkspaceArea(const KVF_Glyph *glyph);
// Of the window's monitor; a null window stands for the main window.
KV_Rectangle<int32_t> KVF_GetWindowMonitorScreenArea(KVF_Window *window);
KV_Rectangle<int32_t> KVF_GetWindowMonitorWorkspaceArea(KVF_Window *window);
// Of the main window's monitor.
KV_Rectangle<int32_t> KVF_GetApplicationMonitorScreenArea();
KV_Rectangle<int32_t> KVF_GetApplicationMonitorWorkspaceArea();
KV_Point<int32_t> KVF_GetApplicationMonitorScreenSizeInPixels();
KV_Rectangle<int32_t> KVF_GetMouseLocationMonitorScreenArea();
KV_Rectangle<int32_t> KVF_GetMouseLocationMonitorWorkspaceArea();
KV_Rectangle<int32_t> KVF_GetLocationMonitorScreenArea(KV_Point<int32_t> location);
KV_Point<int32_t> KVF_GetGlyphMonitorScreenSizeInPixels(const KVF_Glyph *glyph);
KV_Point<int32_t> KVF_GetMouseLocationMonitorScreenSizeInPixels();
KV_Rectangle<int32_t> KVF_GetVirtualScreenArea();
