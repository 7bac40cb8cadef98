/*
 * Keeps at most one note window and changes the note by destroying that window and building
 * another. Persistent notes live on a stack: the constructor pushes and displays, the destructor
 * pops and brings back the new top. A momentary note never enters the stack; it covers the screen
 * until its timer ticks, and the tick shows the stack's top again. The window, glyph and timer
 * pointers are shared by these paths, and DisplayFloatingNote expects the old window to be gone,
 * so its callers run RemoveShownNote first.
 */
#include "KVF_FloatingNote.h"

#include "KVF_Canvas.h"
#include "KVF_Metrics.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_InitializationService.h"
#include "KV_Sleep.h"
#include "KV_Stack.h"
#include "KV_Timer.h"

namespace {

const char *const SourceFile = "lib/KVF/KVF_FloatingNote";

// How long the destructor of a persistent note sleeps between looks at the clock.
const KV_ElapsedTime MinimumDisplayPollInterval(50);

struct NoteEntry {
    KV_String Text;
    // When the note has shown for its minimum time.
    KV_TimeIntervalTest MinimumDisplay{KV_ElapsedTime()};
};

KV_Stack<NoteEntry> &PersistentFloatingNoteTextStack() {
    // Built on first use, so a note made during another file's static initialization still finds a
    // constructed stack.
    static KV_Stack<NoteEntry> stack;
    return stack;
}

KVF_Window *FloatingNoteWindow = nullptr;
KVF_FloatingNoteDisplayGlyph *FloatingNoteGlyph = nullptr;

// Ends a momentary note once: its tick deletes it.
class FloatingNoteTimer : public KV_Timer {
public:
    // The callback stays empty because the work is done in the Tick override.
    explicit FloatingNoteTimer(const KV_ElapsedTime &duration) : KV_Timer(duration, KV_TimerCallback()) {}
    void Tick() override;
};

FloatingNoteTimer *TheTimer = nullptr;

bool HasLineFeed(const KV_String &text) {
    return text.FindIndexOfFirstOccurrence('\n') != KV_NoMatch;
}

// The space between the border's outside and the text.
KVF_Point TextMargins() {
    // NoteRectangle adds these margins twice to the text size and DrawSelf takes them off again,
    // so both must get them from here.
    const KVF_Coordinate border = KVF_GetSizeMetric(KVF_SizeMetric_Space2).x;
    return KVF_Point(KVF_GetSizeMetric(KVF_SizeMetric_Space32).x + border,
                     KVF_GetSizeMetric(KVF_SizeMetric_Space12).y +
                         KVF_GetSizeMetric(KVF_SizeMetric_Space2).y);
}

void StopTimer() {
    delete TheTimer;
    TheTimer = nullptr;
}

void RemoveShownNote() {
    if (!FloatingNoteWindow)
        return;
    KVF_Window *window = FloatingNoteWindow;
    // The pointers are cleared before Destroy, so that code running while the window goes down
    // already finds no note.
    FloatingNoteWindow = nullptr;
    FloatingNoteGlyph = nullptr;
    window->Destroy();
}

KV_Rectangle<int32_t> NoteRectangle(const KV_String &text) {
    const KV_Rectangle<int32_t> monitor = KVF_GetApplicationMonitorScreenArea();
    const KVR_ConcreteFont &font = KVF_GetFontMetric(KVF_FontMetric_FloatingNote);
    KV_Point<int32_t> size;
    {
        KVR_DeviceContext dc = KVF_GetMetricDC();
        // The choice must match the one in DrawSelf. Text without a line feed is measured as one
        // line and gets no width limit here.
        size = HasLineFeed(text) ? font.ComputeSizeWithLineBreaks(text, monitor.width / 2, dc.GetDC())
                                 : font.GetSize(text, dc.GetDC());
    }
    const KVF_Point m = TextMargins();
    size += KV_Point<int32_t>(2 * m.x, 2 * m.y);
    // Centred in the monitor's lower half.
    const int32_t top = monitor.y + monitor.height / 2, height = monitor.height / 2;
    // On a 1920 x 1080 monitor at (0, 0), a note of 400 x 60 gets x = (1920 - 400) / 2 = 760 and y
    // = 540 + (540 - 60) / 2 = 780.
    return KV_Rectangle<int32_t>(monitor.x + (monitor.width - size.x) / 2, top + (height - size.y) / 2,
                                 size.x, size.y);
}

void DisplayFloatingNote(const KV_String &text) {
    KV_AssertText(FloatingNoteWindow == nullptr, "FloatingNoteWindow == nullptr", SourceFile);
    if (FloatingNoteWindow)
        RemoveShownNote();
    auto *glyph = new KVF_FloatingNoteDisplayGlyph(text);
    auto *window = new KVF_TransientWindow(new KVF_TopLevelGlyph(glyph));
    window->Construct(KV_Rectangle<int32_t>(0, 0, 0, 0));
    // The window is created empty and gets its rectangle before Show, so it does not appear at a
    // wrong size first.
    window->Move(NoteRectangle(text), true);
    window->MakeTopTopmost();
    window->DisablePush();
    window->Show(KVF_Show_Normal);
    // Painted now: the caller may go on working without returning to the message loop.
    window->Update();
    // Recorded only after the first paint; until here KVF_GetFloatingNoteWindow still answers
    // null.
    FloatingNoteWindow = window;
    FloatingNoteGlyph = glyph;
}

void ShowTopOfStackIfAny() {
    KV_Stack<NoteEntry> &stack = PersistentFloatingNoteTextStack();
    if (!stack.IsEmpty())
        DisplayFloatingNote(stack.GetTop().Text);
}

void FloatingNoteTimer::Tick() {
    KV_AssertText(TheTimer, "TheTimer", SourceFile);
    // Deleting the ticking timer is allowed; it fires only once.
    StopTimer();
    // The timer object no longer exists at this point, so the rest of the tick may use only
    // file-level functions and state, no member.
    RemoveShownNote();
    ShowTopOfStackIfAny();
}

void StageCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_DeinitializeMainWindow) {
        RemoveShownNote();
        StopTimer();
    }
}

// Registers the callback while the program's statics are initialized; the comma expression only
// turns the call into a value for the constant.
const bool Registered = (KV_InitializationService::Register(&StageCallback), true);

} // namespace

KVF_PersistentFloatingNote::KVF_PersistentFloatingNote(const KV_String &text,
                                                       const KV_ElapsedTime &minimumDisplayTime) {
    NoteEntry entry;
    entry.Text = text;
    entry.MinimumDisplay = KV_TimeIntervalTest(minimumDisplayTime);
    PersistentFloatingNoteTextStack().Push(entry);
    // A momentary note that is showing is cut short. Its timer has to go too, or its tick would
    // take this new note off the screen.
    StopTimer();
    RemoveShownNote();
    DisplayFloatingNote(text);
}

KVF_PersistentFloatingNote::~KVF_PersistentFloatingNote() {
    KV_Stack<NoteEntry> &stack = PersistentFloatingNoteTextStack();
    KV_AssertText(!stack.IsEmpty(), "not PersistentFloatingNoteTextStack.IsEmpty()", SourceFile);
    if (stack.IsEmpty())
        return;
    // Pops whatever is on top, so persistent notes must be destroyed in the reverse order of their
    // construction, as nested scopes do.
    const NoteEntry entry = stack.Pop();
    while (!entry.MinimumDisplay.HasIntervalElapsed())
        KV_Sleep(MinimumDisplayPollInterval);
    StopTimer();
    RemoveShownNote();
    ShowTopOfStackIfAny();
}

void KVF_PostMomentaryFloatingNote(const KV_String &text, const KV_ElapsedTime &duration) {
    // The previous momentary note's timer is dropped first; left running, it would end the new
    // note early.
    StopTimer();
    TheTimer = new FloatingNoteTimer(duration);
    RemoveShownNote();
    DisplayFloatingNote(text);
}

KVF_Window *KVF_GetFloatingNoteWindow() {
    return FloatingNoteWindow;
}

KV_String KVF_GetFloatingNoteText() {
    return FloatingNoteGlyph ? FloatingNoteGlyph->GetText() : KV_String();
}

KVF_FloatingNoteDisplayGlyph::~KVF_FloatingNoteDisplayGlyph() = default;

void KVF_FloatingNoteDisplayGlyph::UpdateMyDesiredSize() {
    DesiredSize.SetHorizontallyRigid(100);
    DesiredSize.SetVerticallyRigid(100);
}

void KVF_FloatingNoteDisplayGlyph::DrawSelf(KVF_Canvas &canvas) {
    const KVF_Rectangle r = GetBorderRect();
    const KVR_Color background = KVF_GetColorMetric(KVF_ColorMetric_FloatingNoteBackground);
    canvas.SetTextColor(KVF_GetColorMetric(KVF_ColorMetric_FloatingNoteText));
    canvas.SetBackgroundColor(background);
    canvas.SetFont(KVF_GetFontMetric(KVF_FontMetric_FloatingNote));
    canvas.Fill(r, background);
    canvas.DrawBorder(r, KVF_GetColorMetric(KVF_ColorMetric_FloatingNoteBorder),
                      KVF_GetSizeMetric(KVF_SizeMetric_Space2));
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
    if (HasLineFeed(Text)) {
        const KVF_Point m = TextMargins();
        canvas.DrawWithLineBreaks(Text,
                                  KVF_Rectangle(r.x + m.x, r.y + m.y, r.width - 2 * m.x, r.height - 2 * m.y),
                                  KVF_Canvas::HJustify_Center, KVF_Canvas::VJustify_Center);
    } else {
        canvas.Draw(Text, r, KVF_Canvas::HJustify_Center, KVF_Canvas::VJustify_Center);
    }
    // Sets opaque mode again for whatever is drawn on this canvas next.
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Opaque);
}
