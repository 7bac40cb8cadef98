#include "KVF_MouseWheel.h"

#include "KVF_Canvas.h"
#include "KVF_DragOperation.h"
#include "KVF_Metrics.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVLOW_WINBASE.h"
#include "KVLOW_WINUSER.h"
#include "KVR_Bitmap.h"
#include "KVR_Cursor.h"
#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "KV_Math.h"
#include "KV_Timer.h"

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <w32_sysinfo.h>
#include <w32_user_input.h>

namespace {
uint32_t MessageID = 0;
}

uint32_t KVF_MouseWheel_GetWheelMessageID() {
    if (MessageID != 0)
        return MessageID;
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    bool known = false;
    try {
        known = KVLOW_WINBASE::GetVersionExA(&version) != FALSE;
    } catch (const KV_Exception &) {
        // A system that will not say what it is is taken to be a new one.
    }
    const bool old =
        known && ((version.dwPlatformId != VER_PLATFORM_WIN32_NT && version.dwMajorVersion <= 4) ||
                  (version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion <= 3));
    MessageID = old ? KVLOW_WINUSER::RegisterWindowMessageA("MSWHEEL_ROLLMSG") : WM_MOUSEWHEEL;
    return MessageID;
}

// --- wheel scrolling ---------------------------------------------------------------------------

namespace {

const char *const SourceFile = "lib/KVF/KVF_MouseWheel";
constexpr int64_t TickMilliseconds = 50;

const KVR_Cursor &ScrollCursor(const char *name) {
    // Loaded on first use and kept for the run.
    static std::map<std::string, KVR_Cursor> cursors;
    auto found = cursors.find(name);
    if (found == cursors.end())
        found = cursors.emplace(name, KVR_Cursor(KV_String(name))).first;
    return found->second;
}

// The origin mark: the bitmap, its light grey clear.
class OriginGlyph : public KVF_DrawableGlyph {
public:
    void DrawSelf(KVF_Canvas &canvas) override {
        static const KVR_TransparentBitmap mark(KV_String("KVF_ScrollOriginBitmap"), KVR_Transparent,
                                                KVF_GetMetricDC().GetDC());
        canvas.Draw(mark, KVF_Point(0, 0), KVF_Point(BoundingBox.width, BoundingBox.height));
    }
};

KVF_Window *TooltipWindow = nullptr;

class MouseWheelScrollDragOperation : public KVF_DragOperation {
public:
    MouseWheelScrollDragOperation(KVF_Glyph *glyph, const KVF_MouseWheel_WheelScrollCallbackType &callback,
                                  KVF_MouseWheel_WheelScrollDirectionType direction,
                                  KVF_MouseWheel_WheelScrollResolutionType resolution, double minimumSpeed,
                                  double maximumSpeed)
        : KVF_DragOperation(glyph), Callback(callback), Direction(direction), Resolution(resolution),
          MaximumSpeed(maximumSpeed), DeadZoneRadius(KVF_GetSizeMetric(KVF_SizeMetric_Space12).x),
          Timer(KV_ElapsedTime(TickMilliseconds),
                KV_TimerCallback(this, &MouseWheelScrollDragOperation::Tick)),
          SpeedOffset(minimumSpeed - 1) {
        ClickDragAllowed = true;
        const double range = maximumSpeed - minimumSpeed + 1;
        if (range <= 0)
            KV_Math_RaiseLogError();
        GrowthRate = std::log(range) / (8 * KVF_GetSizeMetric(KVF_SizeMetric_Space32).x - DeadZoneRadius);
    }

    KVR_Cursor GetCursor() override;
    void StartDrag() override;
    void FinishDrag(bool canceled) override;

private:
    double Speed(int32_t d) const {
        if (std::abs(d) < DeadZoneRadius)
            return 0;
        const double v =
            std::min(MaximumSpeed, SpeedOffset + std::exp((std::abs(d) - DeadZoneRadius) * GrowthRate));
        return d < 0 ? -v : v;
    }
    void Tick();

    KVF_MouseWheel_WheelScrollCallbackType Callback;
    KVF_MouseWheel_WheelScrollDirectionType Direction;
    KVF_MouseWheel_WheelScrollResolutionType Resolution;
    double MaximumSpeed;
    int32_t DeadZoneRadius;
    KV_Timer Timer;
    KV_Stopwatch Stopwatch;
    double SpeedOffset;
    double GrowthRate = 0;
    double AccumulatedX = 0, AccumulatedY = 0;
};

void MouseWheelScrollDragOperation::Tick() {
    const double elapsed = double(Stopwatch.Read().GetAsMilliseconds());
    Stopwatch.Reset();
    const KV_Point<int32_t> d = CurrentMouseLocation - InitialMouseLocation;
    const double t = std::max(0.05, elapsed / 1000);
    AccumulatedX += Speed(d.x) * t;
    AccumulatedY += Speed(d.y) * t;
    KV_Point<double> step(0, 0);
    switch (Resolution) {
    case WheelScrollResolution_Integral:
        step = KV_Point<double>(std::trunc(AccumulatedX), std::trunc(AccumulatedY));
        AccumulatedX -= step.x;
        AccumulatedY -= step.y;
        break;
    case WheelScrollResolution_Continuous:
        step = KV_Point<double>(AccumulatedX, AccumulatedY);
        AccumulatedX = AccumulatedY = 0;
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        break;
    }
    if ((std::abs(step.x) > 0.01 || std::abs(step.y) > 0.01) && !Callback.IsEmpty())
        Callback(step);
}

KVR_Cursor MouseWheelScrollDragOperation::GetCursor() {
    const KV_Point<int32_t> d = CurrentMouseLocation - InitialMouseLocation;
    const int32_t r = DeadZoneRadius;
    const bool quietX = std::abs(d.x) < r, quietY = std::abs(d.y) < r;
    if ((quietX || Direction == WheelScrollDirection_Vertical) && quietY) {
        switch (Direction) {
        case WheelScrollDirection_Vertical:
            return ScrollCursor("KVF_ScrollNSCursor");
        case WheelScrollDirection_Horizontal:
            return ScrollCursor("KVF_ScrollEWCursor");
        case WheelScrollDirection_Both:
            return ScrollCursor("KVF_ScrollNSEWCursor");
        default:
            KV_AssertFailed("false", SourceFile);
            return ScrollCursor("KVF_ScrollNSCursor");
        }
    }
    if (quietX && Direction == WheelScrollDirection_Horizontal)
        return ScrollCursor("KVF_ScrollEWCursor");
    switch (Direction) {
    case WheelScrollDirection_Both: {
        // Screen y grows downwards: a positive angle points up.
        const double a = std::atan2(-double(d.y), double(d.x)) * 180 / std::numbers::pi;
        static const struct {
            double Below;
            const char *Cursor;
        } sectors[] = {{-157.5, "KVF_ScrollWCursor"}, {-112.5, "KVF_ScrollSWCursor"},
                       {-67.5, "KVF_ScrollSCursor"},  {-22.5, "KVF_ScrollSECursor"},
                       {22.5, "KVF_ScrollECursor"},   {67.5, "KVF_ScrollNECursor"},
                       {112.5, "KVF_ScrollNCursor"},  {157.5, "KVF_ScrollNWCursor"}};
        for (const auto &s : sectors)
            if (a < s.Below)
                return ScrollCursor(s.Cursor);
        return ScrollCursor("KVF_ScrollWCursor");
    }
    case WheelScrollDirection_Horizontal:
        return ScrollCursor(d.x < 1 ? "KVF_ScrollWCursor" : "KVF_ScrollECursor");
    case WheelScrollDirection_Vertical:
        return ScrollCursor(d.y < 1 ? "KVF_ScrollNCursor" : "KVF_ScrollSCursor");
    default:
        KV_AssertFailed("false", SourceFile);
        return ScrollCursor("KVF_ScrollNSCursor");
    }
}

void MouseWheelScrollDragOperation::StartDrag() {
    if (TooltipWindow) {
        TooltipWindow->Destroy();
        TooltipWindow = nullptr;
    }
    const KVR_Bitmap bitmap(KV_String("KVF_ScrollOriginBitmap"));
    const KV_Point<int32_t> size =
        KVPORT_PseudoPixelToPixel(KVF_GetPseudoPixelScalingFactors(), KVPORT_PseudoPixelScalingMethodType(0),
                                  KV_Point<int32_t>(bitmap.GetWidth(), bitmap.GetHeight()));
    const KV_Rectangle<int32_t> r(InitialMouseLocation.x - size.x / 2 + 1,
                                  InitialMouseLocation.y - size.y / 2 + 1, size.x, size.y);
    KV_AssertText(TooltipWindow == nullptr, "TooltipWindow == nullptr", SourceFile);
    auto *window = new KVF_TransientWindow(new KVF_TopLevelGlyph(new OriginGlyph));
    window->Construct(KV_Rectangle<int32_t>(0, 0, 0, 0));
    window->Move(r, true);
    window->MakeTopTopmost();
    window->DisablePush();
    // The mark never takes the activation, which would end the drag.
    window->Show(SW_SHOWNOACTIVATE);
    window->Update();
    TooltipWindow = window;
    KVF_DragOperation::StartDrag();
}

void MouseWheelScrollDragOperation::FinishDrag(bool canceled) {
    if (TooltipWindow) {
        TooltipWindow->Destroy();
        TooltipWindow = nullptr;
    }
    KVF_DragOperation::FinishDrag(canceled);
}

} // namespace

void KVF_MouseWheel_BeginWheelScrollDragOperation(KVF_Glyph *glyph,
                                                  const KVF_MouseWheel_WheelScrollCallbackType &callback,
                                                  KVF_MouseWheel_WheelScrollDirectionType direction,
                                                  KVF_MouseWheel_WheelScrollResolutionType resolution,
                                                  double minimumSpeed, double maximumSpeed) {
    MouseWheelScrollDragOperation drag(glyph, callback, direction, resolution, minimumSpeed, maximumSpeed);
    KVF_PerformDraggingOperation(drag);
}
