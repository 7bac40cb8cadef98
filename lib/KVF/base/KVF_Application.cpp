#include "KVF_Application.h"

#include "KVF_ActionQueue.h"
#include "KVF_ApplicationMetrics.h"
#include "KVF_BusyCursor.h"
#include "KVF_CommandLineUsage.h"
#include "KVF_CommonDialogs.h"
#include "KVF_DevelopmentSupport.h"
#include "KVF_EdgeContainerGlyph.h"
#include "KVF_MainWindowHook.h"
#include "KVF_MarginGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_NullContainerGlyph.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_RefusedTextNotice.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"
#include "KV_InitializationService.h"

#include <w32_error.h>

namespace {
const char *const SourceFile = "lib/KVF/KVF_Application";

using IS = KV_InitializationService;

enum InitialWindowStateType : int32_t {
    InitialWindowState_Default = 0,
    InitialWindowState_Hidden = 1,
    InitialWindowState_Restored = 2,
};

int16_t NumApplicationInstances = 0;
int32_t StartUpCancelExitCode = 0;
int32_t InitialWindowState = InitialWindowState_Default;
KV_SimpleFlagCommandLineElement CommandLineElement_Hidden("hidden", false);

HWND MainWindowHandleAccessor() {
    KVF_Window *w = KVF_ApplicationInstance ? KVF_ApplicationInstance->GetMainWindow() : nullptr;
    return w ? w->GetWindowHandle() : nullptr;
}

void SetInitialWindowState(int32_t state) {
    KV_AssertText(InitialWindowState == InitialWindowState_Default,
                  "InitialWindowState == InitialWindowState_Default", SourceFile);
    InitialWindowState = state;
}

// The stages that start the program, in order, around the building of the main window.
void RunStartUp(KVF_Application &app, int32_t showCommand) {
    KV_InitializeDebuggingSupport();
    app.PerformCustomStartupInitialization();
    IS::PerformStage(IS::Stage_InitializeDefinition);
    IS::PerformStage(IS::Stage_InitializeTranslationUnit);
    IS::PerformStage(IS::Stage_InitializePackage);
    app.InitializeInstance();
    IS::PerformStage(IS::Stage_InitializeGlobal);
    app.InitializeMainWindow();
    IS::PerformStage(IS::Stage_InitializeMainWindow);
    app.DisplayMainWindow(showCommand);
    IS::PerformStage(IS::Stage_InitializeInteractive);
    IS::PerformStage(IS::Stage_InitializeComplete);
}

void RunShutDown(KVF_Application &app) {
    app.DeinitializeInstance();
    IS::PerformStage(IS::Stage_DeinitializeGlobal);
    IS::PerformStage(IS::Stage_DeinitializePackage);
    IS::PerformStage(IS::Stage_DeinitializeTranslationUnit);
    IS::PerformStage(IS::Stage_DeinitializeDefinition);
}
} // namespace

// The busy cursor registers itself at stage 4; this reference, kept because it can be seen from
// outside, links its unit into every window program.
void (*KVF_BusyCursorRegistration)() = &KVF_ProgressReportService_DisplayHook_BusyCursor::Register;
// Links the development support, which registers its stage callback and command-line option
// during static initialization, into every window program.
void (*KVF_DevelopmentSupportRegistration)(KV_InitializationService::StageType) =
    &KVF_DevelopmentSupport_InitializationServiceCallback;

void KVF_SetStartUpCancelExitCode(int32_t code) {
    StartUpCancelExitCode = code;
}

KVF_Application *KVF_ApplicationInstance = nullptr;

KVF_Application_InitialAppWindowState_Hidden::KVF_Application_InitialAppWindowState_Hidden() {
    SetInitialWindowState(InitialWindowState_Hidden);
}

KVF_Application_InitialAppWindowState_Restore::KVF_Application_InitialAppWindowState_Restore() {
    SetInitialWindowState(InitialWindowState_Restored);
}

KVF_Application::KVF_Application() {
    if (NumApplicationInstances++ != 0)
        KV_AssertText(NumApplicationInstances == 1, "NumApplicationInstances == 1", SourceFile);
    KVF_ApplicationInstance = this;
    KVF_SetMainWindowHandleAccessor(&MainWindowHandleAccessor);
}

KVF_Application::~KVF_Application() {
    --NumApplicationInstances;
    if (KVF_ApplicationInstance == this) {
        KVF_ApplicationInstance = nullptr;
        KVF_SetMainWindowHandleAccessor(nullptr);
    }
}

bool KVF_Application::IsValid() const {
    return NumApplicationInstances == 1;
}

// --- the life of the process ----------------------------------------------------------------

// The headless back end says on standard error why nothing can arrive.
bool KVF_NothingCanArrive(const KV_Exception &e) {
    return e.GetName() == "Function GetMessage Failed" &&
           e.GetDescription().FindIndexOfFirstOccurrence(
               KVLOW_WIN_Code_ErrorCodeToMessage(ERROR_POSSIBLE_DEADLOCK).GetCharPtr()) != KV_NoMatch;
}

int32_t KVF_Application::WinMain(HINSTANCE instance, const KV_String &commandLine, int32_t showCommand) {
    // "--help", and a start where no display can show the program, end here, before anything is
    // set up or written.
    if (const std::optional<int32_t> exitCode = KVF_CheckStartUp(commandLine))
        return *exitCode;
    KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
    KVLOW_WIN_SetInstanceHandle(instance);
    // On a real display the common dialogs are the framework's own; headless runs keep the
    // scripted answers.
    KVF_InstallCommonDialogsForDisplay();
    KVF_InstallRefusedTextNotice();
    int32_t exitCode = 0;
    try {
        RunStartUp(*this, showCommand);
        PreRunMessageLoop();
        StartMainMessageLoop();
        PostRunMessageLoop();
        RunShutDown(*this);
        exitCode = ExitInstance();
    } catch (const KV_CancelCurrentOperationException &) {
        exitCode = StartUpCancelExitCode;
    } catch (const KV_Exception &e) {
        if (KVF_NothingCanArrive(e)) {
            // Without a display (the headless back end with nothing scripted), no input ever comes:
            // the program ends with the reason, not as a fatal error of its own.
            KV_WriteStandardErrorLine(KV_ErrorAsOneLine(KV_Exception(
                "No Display", "Without a display no input can arrive, and the program ends.  Run it on "
                              "an X display (DISPLAY=:0).")));
            EndWithoutInput();
            exitCode = 1;
        } else {
            KV_ProcessFatalError(e);
        }
    } catch (...) {
        KV_ProcessFatalError("Unknown exception type thrown");
    }
    KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_FatalError);
    KV_DeinitializeDebuggingSupport();
    return exitCode;
}

// The main window and the documents opened from the command line go as the program ends, unsaved
// (no input could have changed them) and before the static data types that hold their data; a
// failure on the way changes nothing of the end. When the wait came during the start-up (a dialog
// that opens by itself before the main loop), the shut-down stages have no start-up to undo in
// order: the program ends as a start-up the user cancelled ends.
void KVF_Application::EndWithoutInput() {
    if (IS::GetMostRecentStageCompleted() < IS::Stage_InitializeComplete)
        return;
    try {
        if (MainWindowExists()) {
            PrepareForAppMainWindowDestruction();
            MainWindow->Destroy();
        }
        PostRunMessageLoop();
        RunShutDown(*this);
    } catch (const KV_Exception &) {
    }
}

void KVF_Application::InitializeErrorReportingFunction() {
    KV_SetErrorReportFunction(&KVF_StandardErrorReportingFun);
}

void KVF_Application::DeinitializeErrorReportingFunction() {
    KV_SetErrorReportFunctionToStandardInteractive();
}

void KVF_Application::InitializeInstance() {
    KV_AssertText(IsValid(), "IsValid()", SourceFile);
    Client = DefaultClient = CreateDefaultClient();
    EdgeContainer = Init_CreateEdgeContainer(Client);
    KVF_Glyph *border = Init_CreateWindowBorderGlyph(EdgeContainer);
    MainWindowMessageHook = Init_CreateMainWindowMessageHookGlyph(border);
    TopLevelGlyph = Init_CreateTopLevelGlyph(MainWindowMessageHook);
    MainWindow = Init_CreateMainWindow(TopLevelGlyph);
}

void KVF_Application::InitializeMainWindow() {
    Init_ConstructMainWindow(MainWindow);
    Init_InitializeMainWindow(MainWindow);
}

void KVF_Application::DisplayMainWindow(int32_t showCommand) {
    Init_SetInitialTitle();
    Init_PositionMainWindow(MainWindow);
    Init_ShowMainWindow(MainWindow, showCommand);
}

KVF_Glyph *KVF_Application::Init_CreateEdgeContainer(KVF_Glyph *client) {
    return new KVF_EdgeContainerGlyph(client);
}

KVF_Glyph *KVF_Application::Init_CreateWindowBorderGlyph(KVF_Glyph *edgeContainer) {
    const KV_Point<int32_t> frame = KVF_GetSizeMetric(KVF_SizeMetric_FrameThickness);
    return new KVF_MarginGlyph(edgeContainer, KVF_Point(frame.x / 2 - 1, frame.y / 2 - 1), 0);
}

KVF_Glyph *KVF_Application::Init_CreateMainWindowMessageHookGlyph(KVF_Glyph *border) {
    return new KVF_NullContainerGlyph(border);
}

KVF_TopLevelGlyph *KVF_Application::Init_CreateTopLevelGlyph(KVF_Glyph *hookGlyph) {
    return new KVF_MainApplicationTopLevelGlyph(hookGlyph);
}

KVF_Window *KVF_Application::Init_CreateMainWindow(KVF_TopLevelGlyph *topLevelGlyph) {
    return new KVF_MainApplicationWindow(topLevelGlyph);
}

void KVF_Application::Init_ConstructMainWindow(KVF_Window *window) {
    window->Construct(KV_Rectangle<int32_t>(0, 0, 0, 0));
}

void KVF_Application::Init_InitializeMainWindow(KVF_Window *window) {
    window->SetFocus();
}

void KVF_Application::Init_SetInitialTitle() {
    if (TitleTexts.count(0)) {
        ProcessTitleUpdate();
        return;
    }
    const KVF_ApplicationMetrics *metrics = KVF_GetApplicationMetrics();
    AddTitleText(metrics->GetAppName() + " " + metrics->GetAppVersion(), 0);
}

int32_t KVF_Application::Init_GetNormalInitialWindowState() {
    return KVF_Show_Maximized;
}

void KVF_Application::Init_ShowMainWindow(KVF_Window *window, int32_t showCommand) {
    int32_t code = showCommand;
    if (CommandLineElement_Hidden.WasPresent()) {
        code = KVF_Show_Hidden;
    } else {
        switch (InitialWindowState) {
        case InitialWindowState_Default:
            code = showCommand == SW_SHOWNORMAL ? Init_GetNormalInitialWindowState() : showCommand;
            break;
        case InitialWindowState_Hidden:
            code = KVF_Show_Hidden;
            break;
        case InitialWindowState_Restored:
            code = KVF_Show_Restored;
            break;
        default:
            KV_AssertFailed("false", SourceFile);
        }
    }
    window->Show(code);
    window->Update();
}

void KVF_Application::PreRunMessageLoop() {
    InitializeErrorReportingFunction();
}

void KVF_Application::StartMainMessageLoop() {
    KVF_ApplicationInstance->RunMessageLoop(nullptr);
}

void KVF_Application::PostRunMessageLoop() {
    DeinitializeErrorReportingFunction();
}

int32_t KVF_Application::ExitInstance() {
    KV_AssertText(IsValid(), "IsValid()", SourceFile);
    return 0;
}

KVF_Glyph *KVF_Application::CreateDefaultClient() {
    return new KVF_NullDrawableGlyph();
}

// --- closing ---------------------------------------------------------------------------------

bool KVF_Application::MainWindowExists() const {
    return MainWindow != nullptr;
}

void KVF_Application::NoteMainWindowDestroyed() {
    // The window object and its glyph tree are gone: nothing may reach them through us.
    MainWindow = nullptr;
    TopLevelGlyph = nullptr;
    EdgeContainer = nullptr;
    DefaultClient = nullptr;
    Client = nullptr;
    MainWindowMessageHook = nullptr;
    KVLOW_WIN_SetMainWindowHandle(nullptr);
}

void KVF_Application::PrepareForAppMainWindowDestruction() {
    if (MainWindowDestructionPrepared)
        return;
    IS::PerformStage(IS::Stage_DeinitializeInteractive);
    IS::PerformStage(IS::Stage_DeinitializeMainWindow);
    MainWindowDestructionPrepared = true;
}

void KVF_Application::CloseApplication() {
    KVF_ActionQueue::QueueOnetimeAction(
        KVF_ActionQueueCallback(this, &KVF_Application::CloseApplicationCallback), nullptr,
        KVF_ActionQueue::AddLocation_Front);
}

void KVF_Application::CloseApplicationCallback() {
    // A second request queued before the first one ran finds the window gone.
    if (!MainWindowExists())
        return;
    PrepareForAppMainWindowDestruction();
    MainWindow->Destroy();
}

// --- the client and the title ----------------------------------------------------------------

void KVF_Application::SetClient(KVF_Glyph *newClient) {
    KV_AssertText(DefaultClient != nullptr, "DefaultClient != nullptr", SourceFile);
    KV_AssertText(newClient != nullptr, "aNewClient != nullptr", SourceFile);
    if (!DefaultClient || !newClient)
        return;
    KVF_Glyph *parent = DefaultClient->GetParent();
    parent->AddBeforeChild(newClient, DefaultClient);
    if (parent->GetFocusChild() == DefaultClient)
        parent->SetFocusChild(newClient);
    parent->DeleteChild(DefaultClient);
    DefaultClient = nullptr;
    Client = newClient;
}

void KVF_Application::SpliceInGlyph(KVF_Glyph *glyph, SpliceLocationType location) {
    KV_AssertText(glyph != nullptr, "aGlyph", SourceFile);
    if (location != SpliceLocation_AroundClient) {
        KV_AssertFailed("false", SourceFile);
        return;
    }
    KV_AssertText(Client, "Client", SourceFile);
    if (glyph && Client)
        glyph->SpliceInToContain(Client);
}

void KVF_Application::AddTitleText(const KV_String &text, int32_t id) {
    TitleTexts[id] = text;
    ProcessTitleUpdate();
}

void KVF_Application::RemoveTitleText(int32_t id) {
    TitleTexts.erase(id);
    ProcessTitleUpdate();
}

void KVF_Application::ProcessTitleUpdate() {
    KV_String title;
    bool first = true;
    for (const auto &part : TitleTexts) {
        if (!first)
            title += " - ";
        title += part.second;
        first = false;
    }
    Title = title;
    if (MainWindowExists() && MainWindow->GetWindowHandle())
        MainWindow->SetTitleText(Title);
}

void KVF_StandardErrorReportingFun(const KV_Exception &exception, KV_ReportErrorLevelType level) {
    // The queue's failure handed on as an error to report goes on as what it is.
    if (KVF_NothingCanArrive(exception))
        throw exception;
    // A failing log write must not keep the report from the user.
    auto logged = [](auto write) {
        try {
            write();
        } catch (...) {
        }
    };
    logged([] { KV_Log << nl << nl << nl; });
    logged([] { KV_Log << "Error Occurred" << nl; });
    logged([&] { KV_Log << "Name = '" << exception.GetName() << "'" << nl; });
    logged([&] { KV_Log << "Description = '" << exception.GetDescription() << "'" << nl; });
    logged([] { KV_Log << nl; });
    logged([] { KV_Flush(KV_Log); });

    KVF_SimpleMessageDialogBox::PredefinedBitmapType picture =
        KVF_SimpleMessageDialogBox::PredefinedBitmap_Error;
    switch (level) {
    case KV_ReportErrorLevel_Error:
        break;
    case KV_ReportErrorLevel_Warning:
        picture = KVF_SimpleMessageDialogBox::PredefinedBitmap_Warning;
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        break;
    }
    try {
        KVF_MessageDialogBox box(exception.GetDescription(), exception.GetName(), picture,
                                 KVF_MessageDialogBox::SelectedButton_OK, false);
        box.Run();
    } catch (const KV_CancelCurrentOperationException &) {
    } catch (const KV_Exception &e) {
        // No answer can come to the box: the error is not lost, and no fatal error is made of the
        // queue's failure.
        if (!KVF_NothingCanArrive(e))
            KV_ProcessFatalError(exception);
        KV_WriteStandardErrorLine(KV_ErrorAsOneLine(exception));
        throw;
    } catch (...) {
        KV_ProcessFatalError(exception);
    }
}
