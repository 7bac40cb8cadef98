/*
 * Fills a menu group with developer entries from two constant tables that pair a label with a
 * plain function. Filling the menu runs none of these functions; each is wrapped in a functor and
 * waits for its entry to be chosen. The reporting actions collect text in a stream or string and
 * then show it in a dialog box, while the error actions hand one error code to KV_DebugCauseError
 * or call KV_ReportError. The timed redraw stands outside the tables, because it is a command
 * message that delivers its result through a callback.
 */
#include "KVF_DebugMenu.h"

#include "KVF_Application.h"
#include "KVF_GlyphBrowser.h"
#include "KVF_MenuElement.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_SimpleStringQueryDialogBox.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_TopLevelGlyph.h"
#include "KV_DebugLog.h"
#include "KV_DeveloperTest.h"
#include "KV_ErrorReport.h"
#include "KV_Sound.h"
#include "KV_StringStream.h"

#include <cstdlib>
#include <cstring>

KVF_Debug_ExecuteDebugCommandCommandMessage::~KVF_Debug_ExecuteDebugCommandCommandMessage() = default;

// The whole text has to match, not just its start: "Refresh" equals "refresh", but "zoom 2" does
// not equal "zoom". A glyph whose command carries arguments has to take GetDebugCommand apart
// itself.
bool KVF_Debug_ExecuteDebugCommandCommandMessage::DebugCommandEquals(const KV_String &text) const {
    return DebugCommand.CompareTo(text, KV_String::CaseCompare_Ignore) == 0;
}

namespace {

// The timed redraw's result, shown when the measure ends.
void ShowDrawingSpeed(const KV_String &result) {
    KVF_MessageDialogBox box(result, KV_String(), KVF_SimpleMessageDialogBox::PredefinedBitmap_Information,
                             KVF_MessageDialogBox::SelectedButton_OK, false);
    box.Run();
}

void ShowFixedWidthReport(const KV_String &text, const KV_String &title) {
    KVF_SimpleTextReportDialogBox report(text, title, KVF_SimpleTextReportDialogBox::Options_FixedWidthFont);
    report.Run();
}

void DisplaySystemInformation() {
    KV_StringStream information;
    KV_Debug_DumpStandardDebugInformation(information);
    ShowFixedWidthReport(information, "Debug Stats");
}

void ActivateGlyphBrowser() {
    KVF_Debug_ActivateGlyphBrowser(nullptr);
}

void CallTestFunction() {
    KV_TestFunction(KV_Log);
}

void SendDebugCommand() {
    // The last command sent is offered again the next time.
    static KV_String lastCommand;
    KVF_SimpleStringQueryDialogBox query("Enter Debug Command", "Enter debug command to send", lastCommand,
                                         0);
    query.Run();
    lastCommand = query.GetValue();
    KVF_Debug_ExecuteDebugCommandCommandMessage message(lastCommand);
    // Without an application object or a top-level glyph the message is never dispatched and stays
    // unhandled, so the beep below covers both a missing window and a command that no glyph took.
    KVF_TopLevelGlyph *top = KVF_ApplicationInstance ? KVF_ApplicationInstance->GetTopLevelGlyph() : nullptr;
    if (top)
        top->Dispatch(message);
    if (!message.IsHandled())
        KV_Beep();
}

void CallTimingFunction() {
    KV_StringStream statistics;
    KV_TimeCodeSegment(statistics, KV_TimeCodeSegmentCallback());
    // The figures go to the log before the report box opens, so they remain there after the box is
    // closed.
    KV_Log << nl << statistics << nl;
    ShowFixedWidthReport(statistics, "Results of timing test");
}

void CauseAssertionFailure() {
    KV_DebugCauseError(KV_DebugError_Assert);
}
void CauseDivideByZeroError() {
    KV_DebugCauseError(KV_DebugError_DivideByZeroThenAssert);
}
void CauseGPF() {
    KV_DebugCauseError(KV_DebugError_AccessViolation);
}
void CauseMathLibraryError() {
    KV_DebugCauseError(KV_DebugError_MathError);
}
void CauseExceptionSystemError() {
    KV_DebugCauseError(KV_DebugError_Terminate);
}
void CauseBadAllocError() {
    KV_DebugCauseError(KV_DebugError_OutOfMemory);
}
void CauseBadCastError() {
    KV_DebugCauseError(KV_DebugError_BadCast);
}
// This entry and the next call KV_ReportError directly instead of going through
// KV_DebugCauseError, so that the same reporting call can be seen at two levels.
void CauseKVReportError_Error() {
    KV_ReportError("Test Error", "Test Error Description", KV_ReportErrorLevel_Error);
}
void CauseKVReportError_Warning() {
    KV_ReportError("Test Warning", "Test Warning Description", KV_ReportErrorLevel_Warning);
}

struct DebugMenuEntry {
    const char *Text;
    void (*Action)();
};

// The ampersand marks the access key. The letters D, K, E, S and M here and T of the drawing speed
// entry are all different, so a new row needs a letter outside these six.
const DebugMenuEntry DebugEntries[] = {
    {"&Display System Information...", &DisplaySystemInformation},
    {"&KVF_Glyph Browser...", &ActivateGlyphBrowser},
    {"&Execute Test Function", &CallTestFunction},
    {"&Send Debug Command...", &SendDebugCommand},
    {"Execute Ti&ming Function", &CallTimingFunction},
};

const DebugMenuEntry ErrorGenerationEntries[] = {
    {"Cause Assertion Failure Error", &CauseAssertionFailure},
    {"Cause Divide by Zero Error", &CauseDivideByZeroError},
    {"Cause GPF Error", &CauseGPF},
    {"Cause Math Library Error", &CauseMathLibraryError},
    {"Cause Exception System Error", &CauseExceptionSystemError},
    {"Cause bad_alloc Error", &CauseBadAllocError},
    {"Cause bad_cast Error", &CauseBadCastError},
    {"Cause KV_ReportError Error", &CauseKVReportError_Error},
    {"Cause KV_ReportError Warning", &CauseKVReportError_Warning},
};

KVF_MenuElement *MakeEntry(const DebugMenuEntry &entry) {
    return new KVF_StandardTextMenuElement(entry.Text, KV_Functor<void>(entry.Action),
                                           KV_Functor<void, bool &>());
}

} // namespace

bool KVF_DebugMenuWanted() {
    const char *value = std::getenv(KVF_DebugMenuEnvironmentVariable);
    // Only the exact text "0" turns the menu off besides an unset or empty variable; "00", "no"
    // and "false" all turn it on.
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

void KVF_AddDebugMenuElements(KVF_GroupMenuElement *group) {
    for (const DebugMenuEntry &entry : DebugEntries)
        group->Add(MakeEntry(entry), KVF_MenuElement::AddPosition_LastChild);
    group->Add(
        new KVF_StandardTextMenuElement(
            "&Time Drawing Speed", new KVF_Debug_TimeDrawingSpeedCommandMessage(&ShowDrawingSpeed), nullptr),
        KVF_MenuElement::AddPosition_LastChild);
    // The submenu is filled first and appended last, so it stands below the entries a developer
    // uses more harmlessly.
    auto *errors = new KVF_SubmenuParentMenuElement("Error Generation");
    for (const DebugMenuEntry &entry : ErrorGenerationEntries)
        errors->Add(MakeEntry(entry), KVF_MenuElement::AddPosition_LastChild);
    group->Add(errors, KVF_MenuElement::AddPosition_LastChild);
}
