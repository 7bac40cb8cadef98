#pragma once
// The tutorial browser: a modeless dialog the user keeps beside the program's windows. It opens on
// the lesson index, a table of the lessons with each one's progress; a click on a lesson shows its
// first step and runs its onload commands; the buttons below (and Enter, Space, N, L, I, R) go to
// the next step, the last step and back to the index; Escape closes it. The progress is kept in
// the dialog's folder of the configuration store and written when the browser goes away. The
// program gains the Help menu's "&Tutorial" at start-up when lesson files exist; a program that
// offers the tutorial elsewhere (a toolbar button) calls KVTUT_OpenTutorialBrowserDialogBox.

#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DialogBox.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVTUT_Tutorial.h"
#include "KV_Array.h"
#include "KV_String.h"

#include <cstdint>

// The link target of a lesson's row in the index: this prefix followed by the lesson's id.
extern const KV_String LessonLinkPrefix;

// Opens the browser afresh (an open one is closed first, its progress written).
void KVTUT_OpenTutorialBrowserDialogBox();

class KVTUT_TutorialBrowserDialogBox : public KVF_DialogBox {
public:
    KVTUT_TutorialBrowserDialogBox();
    ~KVTUT_TutorialBrowserDialogBox() override;

    static void OpenTutorialBrowserDialogBox();
    static void CloseTutorialBrowserDialogBoxIfOpen();
    // The open browser, or null.
    static KVTUT_TutorialBrowserDialogBox *GetOpenTutorialBrowserDialogBox();

    // Closes the window; the dialog itself is deleted later, from the idle loop.
    void Close() override;
    KVF_Glyph *Init_CreateClientGlyphTree() override;
};

class KVF_TutorialBrowserDialogBoxManager : public KVF_ColumnGlyph {
public:
    enum DisplayStateType : int32_t {
        DisplayState_LessonIndex = 0,
        DisplayState_LessonDisplay = 1,
    };
    // The states the buttons were last given: 0 none yet, 1 disabled, 2 enabled; the next-step
    // button is 2 at the first step, 3 at a step in between and 4 at the last step.
    enum ButtonStateType : int32_t {
        ButtonState_None = 0,
        ButtonState_Disabled = 1,
        ButtonState_Enabled = 2,
        ButtonState_FirstStep = 2,
        ButtonState_NextStep = 3,
        ButtonState_Finish = 4,
    };

    explicit KVF_TutorialBrowserDialogBoxManager(KVF_DialogBox *owner);
    ~KVF_TutorialBrowserDialogBoxManager() override;

    void ShowLessonIndex();
    void ShowLesson(int32_t NewLessonIndex);
    void ShowStep(int32_t NewStepIndex);
    void RespondToLastStepRequest();
    void RespondToNextStepRequest();
    void RespondToShowLessonIndexRequest();
    void InsureDisplayStateConsistient();
    bool FollowLinkCallback(const KV_String &link);

    void UpdateMyDesiredSize() override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

    DisplayStateType GetDisplayState() const { return DisplayState; }
    int32_t GetNumLessons() const { return NumLessons; }
    const KVTUT::LessonInfoType &GetLesson(int32_t index) const { return Lessons[index]; }
    int32_t GetCurrentLessonIndex() const { return CurrentLessonIndex; }
    int32_t GetCurrentStepIndex() const { return CurrentStepIndex; }
    KVFOxKVF_DocumentDisplayGlyph *GetDocumentDisplay() const { return DocumentDisplay; }
    KVF_CallbackStandardBitmapButtonGlyph *GetLastStepButton() const { return LastStepButton; }
    KVF_CallbackStandardBitmapButtonGlyph *GetNextStepButton() const { return NextStepButton; }
    KVF_CallbackStandardBitmapButtonGlyph *GetLessonIndexButton() const { return LessonIndexButton; }
    int32_t GetNextStepButtonState() const { return NextStepButtonState; }

private:
    KVF_DialogBox *OwnerDialogBox;
    KVFOxKVF_DocumentDisplayGlyph *DocumentDisplay = nullptr;
    KVF_CallbackStandardBitmapButtonGlyph *LastStepButton = nullptr;
    KVF_CallbackStandardBitmapButtonGlyph *NextStepButton = nullptr;
    KVF_CallbackStandardBitmapButtonGlyph *LessonIndexButton = nullptr;
    int32_t LessonIndexButtonState = ButtonState_None;
    int32_t LastStepButtonState = ButtonState_None;
    int32_t NextStepButtonState = ButtonState_None;
    DisplayStateType DisplayState = DisplayState_LessonIndex;
    int32_t NumLessons = 0;
    KV_Array<KVTUT::LessonInfoType> Lessons;
    int32_t CurrentLessonIndex = -1;
    KV_String CurrentLessonName;
    int32_t NumSteps = 0;
    int32_t CurrentStepIndex = 0;
};
