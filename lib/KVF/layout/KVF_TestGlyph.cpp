/*
 * Paints a glyph whose size request can be changed by mouse, and logs control-change notifications
 * passing through a wrapper. The test glyph keeps its state in DesiredSize and a few flags: clicks
 * alter the request and ask for a new layout, and DrawSelf then shows both the area received and
 * the natural size requested. A request marked out of date holds the complement of its natural
 * width, so code that needs the true width goes through NaturalSize.
 */
#include "KVF_TestGlyph.h"

#include "KVF_Canvas.h"
#include "KVF_ControlGlyph.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KV_DebugLog.h"
#include "KV_ToString.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace {

// Every size the glyph asks for starts here.
constexpr KVF_Coordinate InitialSize = 30;
// How far the clip lines reach beyond the glyph on either side.
constexpr KVF_Coordinate ClipLineReach = 1000;
// Where the two clip lines cross the glyph.
constexpr KVF_Coordinate ClipLineOffset = 20;
// How much one left click grows and one right click shrinks every size.
constexpr KVF_Coordinate GrowStep = 10;
constexpr KVF_Coordinate ShrinkStep = -1;

// Draws both diagonals of a rectangle of the given size from the origin.
void DrawDiagonals(KVF_Canvas &canvas, KVF_Point size) {
    // The far corner is the last pixel inside, so a size of 30 by 30 runs from 0 to 29.
    canvas.DrawLine(0, 0, size.x - 1, size.y - 1);
    canvas.DrawLine(size.x - 1, 0, 0, size.y - 1);
}

// The dynamic class name of a message, as the debug log shows it.
KV_String RunTimeClassName(const KVF_Message &message) {
    // The demangler allocates its result with malloc, so it is released with free, and only after
    // the name has been built from it. If demangling fails, the raw name is used and free gets
    // null, which it accepts.
    const char *raw = typeid(message).name();
    int status = 0;
    char *demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    KV_String name(status == 0 && demangled ? demangled : raw);
    std::free(demangled);
    return name;
}

} // namespace

KVF_TestGlyph::KVF_TestGlyph() : BackgroundColor(KVR_Cyan) {
    DesiredSize.SetHorizontallyRigid(InitialSize);
    DesiredSize.SetVerticallyRigid(InitialSize);
    // Marked out of date, so that the first layout takes it.
    DesiredSize.Invalidate();
}

KVF_TestGlyph::~KVF_TestGlyph() = default;

void KVF_TestGlyph::DrawSelf(KVF_Canvas &canvas) {
    const KVF_Rectangle border = GetBorderRect();
    canvas.Fill(border, BackgroundColor);
    canvas.SetPenColor(KVR_Black);
    if (DrawBorder)
        canvas.Draw(border);
    // Blue serves the clip lines, the diagonals and the natural size alike; only the border is
    // black.
    canvas.SetPenColor(KVR_Blue);
    if (DrawClipLines) {
        canvas.DrawLine(-ClipLineReach, ClipLineOffset, ClipLineReach, ClipLineOffset);
        canvas.DrawLine(ClipLineOffset, -ClipLineReach, ClipLineOffset, ClipLineReach);
    }
    if (DrawX)
        DrawDiagonals(canvas, KVF_Point(border.width, border.height));
    if (DrawNaturalSize) {
        const KVF_Point natural = NaturalSize();
        canvas.Draw(KVF_Rectangle(0, 0, natural.x, natural.y));
        DrawDiagonals(canvas, natural);
    }
    // Counted before it is shown, so the first paint reads 1, and counted even while the display
    // is off.
    ++DrawCount;
    if (ShowDrawCount) {
        canvas.SetFont(KVF_GetFontMetric(KVF_FontMetric_Label));
        canvas.SetDrawMode(KVF_Canvas::DrawMode_Opaque);
        canvas.SetTextColor(KVR_Black);
        canvas.SetBackgroundColor(BackgroundColor);
        canvas.Draw(KV_ToString(DrawCount), border, KVF_Canvas::HJustify_Center, KVF_Canvas::VJustify_Center);
    }
}

KVF_Point KVF_TestGlyph::NaturalSize() const {
    // A marked width of 30 is stored as -31 and comes back as 30. The complement can mark a width
    // of 0 as well, as -1, which a change of sign could not.
    const KVF_Point n = DesiredSize.Natural;
    return KVF_Point(n.x < 0 ? ~n.x : n.x, n.y);
}

void KVF_TestGlyph::UpdateMyDesiredSize() {
    if (DesiredSize.Natural.x < 0)
        DesiredSize.Natural.x = ~DesiredSize.Natural.x;
}

void KVF_TestGlyph::Click(bool shift, bool control, KVF_Coordinate step) {
    if (shift) {
        QueueVisualStateUpdate();
    } else if (control) {
        ImmediatelyUpdateVisualState();
    } else {
        const KVF_Point d(step, step);
        // Starting from NaturalSize drops any mark, since adding 10 to -31 would give a
        // meaningless width.
        DesiredSize.Natural = NaturalSize() + d;
        DesiredSize.Minimum = DesiredSize.Minimum + d;
        DesiredSize.Maximum = DesiredSize.Maximum + d;
        Resize();
        PutOnFocusPath();
    }
}

void KVF_TestGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool) {
    Click(message.Shift, message.Control, GrowStep);
    message.SetHandled();
}

void KVF_TestGlyph::HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool) {
    Click(message.Shift, message.Control, ShrinkStep);
    message.SetHandled();
}

void KVF_TestGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    // The first try is let through untouched. On the second only the lower-case letters count, and
    // any other key stays unhandled.
    if (!secondTry)
        return;
    if (message.Key == 'r') {
        ReleaseMouse();
        message.SetHandled();
    } else if (message.Key == 'c') {
        CaptureMouse();
        message.SetHandled();
    }
}

int32_t KVF_MessageMonitoringGlyph::MonitorCount = 0;

KVF_MessageMonitoringGlyph::KVF_MessageMonitoringGlyph(KVF_Glyph *child, const KV_String &name)
    : KVF_NullContainerGlyph(child) {
    // Named monitors are counted too, so an unnamed one made after two named ones becomes "Monitor
    // 3". Destruction does not lower the count.
    ++MonitorCount;
    MonitorName = name.IsEmpty() ? KV_String("Monitor ") + KV_ToString(MonitorCount) : name;
}

KVF_MessageMonitoringGlyph::~KVF_MessageMonitoringGlyph() = default;

void KVF_MessageMonitoringGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    // Other kinds of notification travel on, neither logged nor marked as handled.
    if (!dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message))
        return;
    KV_Log << MonitorName << ":  Control Notification dispatched from glyph "
           << static_cast<const void *>(message.GetDispatchingGlyph()) << nl;
    KV_Log << "    SecondTry = " << secondTry << "  Type = " << RunTimeClassName(message) << nl;
    KV_Log << nl;
    message.SetHandled();
}
