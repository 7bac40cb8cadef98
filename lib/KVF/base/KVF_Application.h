#pragma once
// KVF_Application is the application object of every window program: the program's entry point
// hands control to its WinMain, which runs the thirteen initialization stages around the building
// and showing of the main window, the main message loop with its idle work, and the shut-down
// stages. The object owns the main window's composed title and the replaceable client in the
// middle of the main window, and runs the nested message loops of modal operations. Each program
// defines exactly one static object of a subclass; its construction steps are virtual.

#include "KVF_Glyph.h"
#include "KV_CommandLine.h"
#include "KV_ErrorReport.h"
#include "KV_Functor.h"
#include "KV_String.h"

#include <w32_user.h>

#include <cstdint>
#include <map>
#include <vector>

class KVF_Window;
class KVF_TopLevelGlyph;

using KVF_Application_IdleProcessingCallback = KV_Functor<bool>;

class KVF_Application {
public:
    enum SpliceLocationType : int32_t { SpliceLocation_AroundClient = 0 };

    KVF_Application();
    KVF_Application(const KVF_Application &) = delete;
    KVF_Application &operator=(const KVF_Application &) = delete;
    virtual ~KVF_Application();

    // The whole life of the process; answers the exit code.
    virtual int32_t WinMain(HINSTANCE instance, const KV_String &commandLine, int32_t showCommand);
    virtual void InitializeErrorReportingFunction();
    virtual void DeinitializeErrorReportingFunction();
    virtual void PerformCustomStartupInitialization() {}
    virtual void InitializeInstance();
    virtual void InitializeMainWindow();
    virtual void DisplayMainWindow(int32_t showCommand);
    // The main window's glyph tree, built from the client outwards.
    virtual KVF_Glyph *Init_CreateEdgeContainer(KVF_Glyph *client);
    virtual KVF_Glyph *Init_CreateWindowBorderGlyph(KVF_Glyph *edgeContainer);
    virtual KVF_Glyph *Init_CreateMainWindowMessageHookGlyph(KVF_Glyph *border);
    virtual KVF_TopLevelGlyph *Init_CreateTopLevelGlyph(KVF_Glyph *hookGlyph);
    virtual KVF_Window *Init_CreateMainWindow(KVF_TopLevelGlyph *topLevelGlyph);
    virtual void Init_ConstructMainWindow(KVF_Window *window);
    virtual void Init_InitializeMainWindow(KVF_Window *window);
    virtual void Init_SetInitialTitle();
    virtual void Init_PositionMainWindow(KVF_Window *) {}
    virtual void Init_ShowMainWindow(KVF_Window *window, int32_t showCommand);
    virtual int32_t Init_GetNormalInitialWindowState();
    virtual void DeinitializeInstance() {}
    virtual void PreRunMessageLoop();
    virtual void StartMainMessageLoop();
    virtual void RunMessageLoop(HWND window);
    virtual void PostRunMessageLoop();
    virtual int32_t ExitInstance();
    virtual bool SpinIdleProcessing(HWND window);
    virtual bool OnIdle();
    // False for the quit message.
    virtual bool PumpMessage(HWND window);
    // Handles the messages waiting, then answers; false when the quit message came, which is put
    // back for the loops outside.
    virtual bool YieldToMessageLoop(KVF_Window *window);
    virtual KVF_Glyph *CreateDefaultClient();
    // Stages 8 and 9, while the main window and its glyphs still exist.
    virtual void PrepareForAppMainWindowDestruction();
    // Without a display: closes the main window and its documents and shuts the program down.
    void EndWithoutInput();

    bool IsValid() const;
    KVF_Window *GetMainWindow() const { return MainWindow; }
    KVF_TopLevelGlyph *GetTopLevelGlyph() const { return TopLevelGlyph; }
    KVF_Glyph *GetEdgeContainer() const { return EdgeContainer; }
    KVF_Glyph *GetMainWindowMessageHook() const { return MainWindowMessageHook; }
    KVF_Glyph *GetClient() const { return Client; }

    void SetClient(KVF_Glyph *newClient);
    void SpliceInGlyph(KVF_Glyph *glyph, SpliceLocationType location);

    void AddTitleText(const KV_String &text, int32_t id);
    void RemoveTitleText(int32_t id);
    const KV_String &GetTitle() const { return Title; }

    // Closes the main window in order at the next idle moment.
    void CloseApplication();
    // Called by the main window as it is destroyed.
    void NoteMainWindowDestroyed();

    // Nested message loops of modal operations.
    void PushMessageLoop();
    void PopMessageLoop();
    int32_t GetNumberMessageLoopsActive() const { return NumberMessageLoopsActive; }

    static void AddIdleProcessingCallback(const KVF_Application_IdleProcessingCallback &callback);
    static void RemoveIdleProcessingCallback(const KVF_Application_IdleProcessingCallback &callback);

private:
    void ProcessTitleUpdate();
    void CloseApplicationCallback();
    bool MessageInWinQueue(HWND window);
    bool MainWindowExists() const;

    KVF_Window *MainWindow = nullptr;
    KVF_TopLevelGlyph *TopLevelGlyph = nullptr;
    KVF_Glyph *EdgeContainer = nullptr;
    KVF_Glyph *DefaultClient = nullptr;
    KVF_Glyph *Client = nullptr;
    KVF_Glyph *MainWindowMessageHook = nullptr;
    std::map<int32_t, KV_String> TitleTexts;
    KV_String Title;
    std::vector<bool> MessageLoopExitFlags;
    int32_t NumberMessageLoopsActive = 0;
    // Stages 8 and 9 run once, however many close requests arrive.
    bool MainWindowDestructionPrepared = false;
};

extern KVF_Application *KVF_ApplicationInstance;

// Defining one static object of one of these selects how the main window first appears.
class KVF_Application_InitialAppWindowState_Hidden {
public:
    KVF_Application_InitialAppWindowState_Hidden();
};
class KVF_Application_InitialAppWindowState_Restore {
public:
    KVF_Application_InitialAppWindowState_Restore();
};

// The error report of the running GUI: the error is logged as "Error Occurred" with its name and
// description and shown in a modal message box titled with its name. Where no answer can ever come
// to the box (no display, nothing scripted), the error is said as its one line on standard error and
// the message queue's failure goes on, to end the program as a start without input ends.
void KVF_StandardErrorReportingFun(const KV_Exception &exception, KV_ReportErrorLevelType level);
// Whether the exception is the message queue's failure when nothing can ever arrive: no message
// queued, no timer set and no display to bring input (the headless back end with nothing scripted).
bool KVF_NothingCanArrive(const KV_Exception &e);
// The exit code of a program whose start-up ends through the cancel path (0 unless set), for
// start-up work that fails without a window to report in.
void KVF_SetStartUpCancelExitCode(int32_t code);
