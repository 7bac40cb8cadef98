#pragma once
// Glyphs for the framework's glyph tests: a named glyph that logs every handler call it gets and
// can be told to handle a family on either try, or to run an action inside the handler.

#include "KVF_Glyph.h"
#include "KVF_Message.h"
#include "KV_InitializationService.h"
#include "tests/KVTestSupport.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// What the assertions that f fails report, with the action that lets the program go on.
inline std::string ReportedAssertions(const std::function<void()> &f) {
    ScopedBadAssertAction logging(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture capture;
    f();
    return capture.Text();
}

// Runs the initialization stages that register the framework's fixed state, once per process.
inline void EnsureFrameworkInitialized() {
    using IS = KV_InitializationService;
    if (IS::GetMostRecentStageStarted() < IS::Stage_InitializeTranslationUnit) {
        IS::PerformStage(IS::Stage_InitializeDefinition);
        IS::PerformStage(IS::Stage_InitializeTranslationUnit);
    }
}

// One handler call: who, and on which try.
struct HandlerCall {
    std::string Name;
    bool SecondTry;
    bool operator==(const HandlerCall &o) const { return Name == o.Name && SecondTry == o.SecondTry; }
};

inline std::ostream &operator<<(std::ostream &os, const HandlerCall &c) {
    return os << c.Name << (c.SecondTry ? "(2)" : "(1)");
}

class LoggingGlyph : public KVF_Glyph {
public:
    enum HandleWhen { Never, FirstTry, SecondTry, Both };

    LoggingGlyph(std::string name, std::vector<HandlerCall> *log) : Name(std::move(name)), Log(log) {}

    void SetRect(int32_t x, int32_t y, int32_t w, int32_t h) { BoundingBox = KVF_Rectangle(x, y, w, h); }

    void HandleCommand(KVF_CommandMessage &m, bool s) override { Note(m, s); }
    void HandleNotification(KVF_NotificationMessage &m, bool s) override { Note(m, s); }
    void HandleUpdate(KVF_UpdateMessage &m, bool s) override { Note(m, s); }
    void HandleGenericMessage(KVF_GenericMessage &m, bool s) override { Note(m, s); }
    void HandleKey(KVF_DownKeyMessage &m, bool s) override { Note(m, s); }
    void HandleFocusChange(KVF_FocusChangeMessage &m, bool s) override { Note(m, s); }
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &m, bool s) override { Note(m, s); }

    std::string Name;
    std::vector<HandlerCall> *Log;
    HandleWhen Handles = Never;
    // Runs inside the handler, before the glyph decides whether it handles.
    std::function<void()> OnCall;

private:
    void Note(KVF_Message &m, bool secondTry) {
        Log->push_back({Name, secondTry});
        if (OnCall)
            OnCall();
        if (Handles == Both || (Handles == FirstTry && !secondTry) || (Handles == SecondTry && secondTry))
            m.SetHandled();
    }
};

// A glyph with a fixed request that records its layout calls.
class FixedGlyph : public KVF_Glyph {
public:
    explicit FixedGlyph(KVF_Point natural = KVF_Point(10, 10)) : Natural(natural) {}
    void UpdateMyDesiredSize() override {
        ++SizeUpdates;
        DesiredSize.SetHorizontal(Natural.x, Natural.x, Natural.x);
        DesiredSize.SetVertical(Natural.y, Natural.y, Natural.y);
    }
    void AcceptLayout() override { ++Layouts; }
    // Gives the glyph a rectangle as its parent's layout would, then lays out its children.
    void Place(const KVF_Rectangle &r) {
        BoundingBox = r;
        AcceptLayout();
    }
    KVF_Point Natural;
    int SizeUpdates = 0;
    int Layouts = 0;
};
