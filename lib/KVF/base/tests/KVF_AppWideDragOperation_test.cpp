// Application-wide drags through whole programs: an item pressed on the left of the window is
// dragged over a glyph that takes it, one that does not answer and a list whose row takes it;
// the cursor follows the answers, a release over the taker drops, a release elsewhere or Escape
// drops nothing, and the key states are those of the message's making.

#include "KVF_AppWideDragOperation.h"

#include "KVFControlTestSupport.h"
#include "KVFTestSupport.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_MessageRouter.h"
#include "KVF_Metrics.h"
#include "KVF_NullDrawableGlyph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What is dragged: a named item.
class ItemMessage : public KVF_DragOperationMessage {
public:
    std::string Item = "item-1";
};

// Starts a drag of its item on a left press.
class SourceGlyph : public KVF_NullDrawableGlyph {
public:
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        m.SetHandled();
        ItemMessage message; // the key states are sampled here
        KVF_StandardAppWideDragOperation drag(message, this);
        KVF_PerformDraggingOperation(drag);
        Note(std::string("ended:") + (drag.WasCanceled() ? "cancel" : "ok") +
             (message.Shift ? ":shift" : ""));
    }
};

// Takes items: answers the question, draws a frame and drops on the second phase.
class TargetGlyph : public KVF_NullDrawableGlyph {
public:
    void HandleGenericMessage(KVF_GenericMessage &m, bool secondTry) override {
        auto *item = dynamic_cast<ItemMessage *>(&m);
        if (!item || secondTry)
            return;
        item->SetHandled();
        if (item->IsDropPhase()) {
            Note("drop:" + item->Item + (item->Shift ? ":shift" : ""));
            return;
        }
        if (item->DrawingContext)
            item->DrawingContext->FillDottedArea(ClientToScreen(GetBoundingBox()));
    }
};

// A list row that takes items.
class TakingRow : public KVF_StoredStringListGlyphElement {
public:
    using KVF_StoredStringListGlyphElement::KVF_StoredStringListGlyphElement;
    void HandleDragOperationMessage(KVF_DragOperationMessage &m) override {
        m.SetHandled();
        if (m.IsDropPhase())
            Note("row-drop:" + std::string(GetText().GetCharPtr()));
    }
};

// Source | target | a glyph that does not answer | a list, side by side.
KVF_Glyph *Board() {
    auto *board = new PlacingRecorder;
    board->Add(new SourceGlyph, KVF_Rectangle(0, 0, 100, 300));
    board->Add(new TargetGlyph, KVF_Rectangle(100, 0, 100, 300));
    board->Add(new KVF_NullDrawableGlyph, KVF_Rectangle(200, 0, 100, 300));
    auto *list = new KVF_ListGlyph(KVF_ListGlyph::ListMode_Flat);
    list->InsertAsLastRoot(new TakingRow("alpha"));
    list->InsertAsLastRoot(new TakingRow("beta"));
    board->Add(list, KVF_Rectangle(300, 0, 100, 300));
    return board;
}

void PressSource() {
    MovePointerInClient(50, 150);
    W32SI_PressButton(VK_LBUTTON, TRUE);
}

// Moves in two steps: past the drag threshold, then to the place.
std::function<void()> MoveTo(int x, int y) {
    return [x, y] {
        MovePointerInClient(x - 5, y);
        MovePointerInClient(x, y);
    };
}

// The cursor the drag shows, once the moves before were handled.
void NoteCursor() {
    const HCURSOR shown = GetCursor();
    Note(shown == KVF_GetCursorMetric(KVF_CursorMetric_NoDrop).GetCursorHandle()    ? "no-drop"
         : shown == KVF_GetCursorMetric(KVF_CursorMetric_Default).GetCursorHandle() ? "can-drop"
                                                                                    : "other-cursor");
    KeepGoing();
}

void Release() {
    W32SI_PressButton(VK_LBUTTON, FALSE);
}

struct DragCase {
    const char *Name;
    std::vector<std::function<void()>> Steps;
    const char *Trace;
};

std::ostream &operator<<(std::ostream &os, const DragCase &c) {
    return os << c.Name;
}

class KVF_AppWideDrag : public ::testing::TestWithParam<DragCase> {};

// The events of the trace without the start-up and shut-down stages.
std::string Events(const std::string &trace) {
    std::string events;
    size_t start = 0;
    for (size_t end = trace.find(';'); end != std::string::npos;
         start = end + 1, end = trace.find(';', start))
        if (trace.compare(start, 5, "stage") != 0)
            events += trace.substr(start, end - start + 1);
    return events;
}

TEST_P(KVF_AppWideDrag, AsksTheGlyphUnderTheCursorAndDropsOnlyWhereItIsTaken) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::function<void()>> steps = GetParam().Steps;
    steps.push_back([] {
        Note("loop");
        KeepGoing();
    });
    EXPECT_EQ(RunProgramHere(&Board, steps), 0);
    EXPECT_EQ(Events(ProgramTrace()), GetParam().Trace);
}

const DragCase DragCases[] = {
    {"ReleasedOverTheTaker",
     {PressSource, MoveTo(150, 100), NoteCursor, MoveTo(250, 100), NoteCursor, MoveTo(150, 120), NoteCursor,
      Release},
     "can-drop;no-drop;can-drop;drop:item-1;ended:ok;loop;"},
    {"ReleasedWhereNobodyAnswers",
     {PressSource, MoveTo(150, 100), NoteCursor, MoveTo(250, 100), NoteCursor, Release},
     "can-drop;no-drop;ended:ok;loop;"},
    {"CancelledByEscapeSendsNothingAtTheEnd",
     {PressSource, MoveTo(150, 100), NoteCursor,
      [] {
          W32SI_PressKey(VK_ESCAPE, TRUE);
          W32SI_PressKey(VK_ESCAPE, FALSE);
      },
      Release},
     "can-drop;ended:cancel;loop;"},
    {"TheListRowUnderTheCursorTakesIt",
     {PressSource, MoveTo(320, 5), NoteCursor, Release},
     "can-drop;row-drop:alpha;ended:ok;loop;"},
    {"KeysAreThoseOfTheMessagesMaking",
     {[] { W32SI_PressKey(VK_SHIFT, TRUE); }, PressSource,
      [] {
          W32SI_PressKey(VK_SHIFT, FALSE);
          KeepGoing();
      },
      MoveTo(150, 100), NoteCursor, Release},
     "can-drop;drop:item-1:shift;ended:ok:shift;loop;"},
};

INSTANTIATE_TEST_SUITE_P(Cases, KVF_AppWideDrag, ::testing::ValuesIn(DragCases),
                         [](const auto &param) { return std::string(param.param.Name); });

TEST(KVF_AppWideDragMessage, ResetClearsTheAnswerTheCursorAndTheDrawingButKeepsWhereAndWhen) {
    EnsureFrameworkInitialized();
    KVF_DragOperationMessage message;
    KVF_DragOperationDrawingContext context;
    message.DrawingContext = &context;
    context.FillDottedArea(KV_Rectangle<int32_t>(0, 0, 10, 10));
    message.Location = KV_Point<long>(7, 9);
    message.DropPhase = 1;
    message.Cursor = KVF_GetCursorMetric(KVF_CursorMetric_NoDrop);
    message.SetHandled();
    message.Reset();
    EXPECT_FALSE(message.IsHandled());
    EXPECT_TRUE(context.IsEmpty());
    EXPECT_EQ(message.Cursor, KVF_GetCursorMetric(KVF_CursorMetric_Default));
    EXPECT_EQ(message.Location, KV_Point<long>(7, 9));
    EXPECT_EQ(message.DropPhase, 1);
    EXPECT_EQ(message.GetRouter(), &KVF_MouseMessageRouterInstance);
}

} // namespace
