/*
 * Shows the tutorial in a modeless dialog, opened from a Help menu entry that is added at startup
 * when lesson files exist. The manager glyph loads lessons and progress, builds the display and
 * three buttons, and switches between the lesson index and the steps of one lesson. Button, key
 * and link handlers change the state and the shown document; a repeating action then brings
 * buttons and title into line with that state. OpenBrowser holds the open dialog, and a dialog
 * that closes itself is deleted later through the action queue. The manager's destructor writes
 * the progress back, so the owner dialog must still be usable at that point.
 */
#include "KVTUT_TutorialBrowser.h"
#include "KVF_UnlimitedSize.h"

#include "KVFO_DocumentStream.h"
#include "KVF_ActionQueue.h"
#include "KVF_ApplicationMetrics.h"
#include "KVF_GlueGlyph.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_RowGlyph.h"
#include "KVR_Color.h"
#include "KVXML_Reader.h"
#include "KVXML_Tree.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_InitializationService.h"

#include <algorithm>

// Tells lesson links from others: ShowLessonIndex puts it before the id and FollowLinkCallback
// takes it off, so the lesson "intro" has the target "LessonLink_intro".
const KV_String LessonLinkPrefix = "LessonLink_";

namespace {

constexpr const char *SourceFile = "lib/KVTUT/KVTUT_TutorialBrowser";
constexpr const char *DialogName = "TutorialDialogBox";

constexpr const char *KVTUT_ToolbarButtonBitmap_LessonIndexButton =
    "KVTUT_ToolbarButtonBitmap_LessonIndexButton";
constexpr const char *KVTUT_ToolbarButtonBitmap_LastStepButton = "KVTUT_ToolbarButtonBitmap_LastStepButton";
constexpr const char *KVTUT_ToolbarButtonBitmap_NextStepButton_FirstPage =
    "KVTUT_ToolbarButtonBitmap_NextStepButton_FirstPage";
constexpr const char *KVTUT_ToolbarButtonBitmap_NextStepButton_NextPage =
    "KVTUT_ToolbarButtonBitmap_NextStepButton_NextPage";
constexpr const char *KVTUT_ToolbarButtonBitmap_NextStepButton_Done =
    "KVTUT_ToolbarButtonBitmap_NextStepButton_Done";

// The next-step button's picture and tooltip in each of its states.
struct NextStepLook {
    int32_t State;
    const char *Bitmap;
    const char *Tooltip;
};
// Searched by State, so the order is free, but each state the button can take needs an entry, or
// it would keep the picture and tooltip of the state before. The disabled state shares the look of
// the next step.
const NextStepLook NextStepLooks[] = {
    {KVF_TutorialBrowserDialogBoxManager::ButtonState_Finish, KVTUT_ToolbarButtonBitmap_NextStepButton_Done,
     "Lesson complete.  Return to lesson index."},
    {KVF_TutorialBrowserDialogBoxManager::ButtonState_FirstStep,
     KVTUT_ToolbarButtonBitmap_NextStepButton_FirstPage, "Begin lesson"},
    {KVF_TutorialBrowserDialogBoxManager::ButtonState_NextStep,
     KVTUT_ToolbarButtonBitmap_NextStepButton_NextPage, "Proceed to the next lesson step"},
    {KVF_TutorialBrowserDialogBoxManager::ButtonState_Disabled,
     KVTUT_ToolbarButtonBitmap_NextStepButton_NextPage, "Proceed to the next lesson step"},
};

// The lesson index's colours: finished lessons in purple, the others blue on pale yellow.
// Colours go into the markup by their standard name, or else by their web name: the document
// engine reads both, while the "RGB r,g,b" form would read as black.
KV_String MarkupColour(const KVR_Color &colour) {
    const KV_String name = colour.GetNameIfStandardColor();
    return name.IsEmpty() ? colour.GetWebName() : name;
}
constexpr KVR_Color CompletedLessonTextColor = KVR_Purple;
constexpr KVR_Color OpenLessonBackgroundColor{255, 255, 224};
constexpr KVR_Color OpenLessonTextColor = KVR_Blue;

// How the lesson name (and the id in the link) are encoded in the index's markup.
constexpr uint32_t IndexTextEncoding = 0x61f;

// Null while no browser is open. Both the closing function and the destructor clear it, so that it
// does not outlive the dialog.
KVTUT_TutorialBrowserDialogBox *OpenBrowser = nullptr;

void InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal) {
        KVF_PLUGIN_AppMainMenu *menu = KVF_PLUGIN_GetAppMainMenu();
        // The folder is searched only if there is a menu to add to; without a lesson file the
        // entry does not appear.
        if (menu && KVTUT_TutorialAvailable())
            menu->AddElement(
                new KVF_StandardTextMenuElement(
                    "&Tutorial",
                    KV_Functor<void>(&KVTUT_TutorialBrowserDialogBox::OpenTutorialBrowserDialogBox),
                    KV_Functor<void, bool &>()),
                KVF_PLUGIN_AppMainMenu::MenuSection_Help_Help, KVF_PLUGIN_AppMainMenu::SectionLocation_After);
    } else if (stage == KV_InitializationService::Stage_DeinitializeInteractive) {
        KVTUT_TutorialBrowserDialogBox::CloseTutorialBrowserDialogBoxIfOpen();
    }
}

// Exists for its side effect: initializing it registers the callback during static initialization,
// and the comma expression supplies the value true.
const bool Registered = (KV_InitializationService::Register(&InitializationServiceCallback), true);

} // namespace

void KVTUT_OpenTutorialBrowserDialogBox() {
    KVTUT_TutorialBrowserDialogBox::OpenTutorialBrowserDialogBox();
}

// ---- the dialog ----------------------------------------------------------------------------------

KVTUT_TutorialBrowserDialogBox::KVTUT_TutorialBrowserDialogBox() : KVF_DialogBox(Modeless, "Tutorial") {}

KVTUT_TutorialBrowserDialogBox::~KVTUT_TutorialBrowserDialogBox() {
    // Compared first, because the closing function has already cleared the pointer before
    // deleting, and a pointer to another dialog must not be lost.
    if (OpenBrowser == this)
        OpenBrowser = nullptr;
}

void KVTUT_TutorialBrowserDialogBox::OpenTutorialBrowserDialogBox() {
    // Keeps the number of browsers at one: choosing the menu entry again replaces the open dialog,
    // and the new one starts at the lesson index.
    CloseTutorialBrowserDialogBoxIfOpen();
    auto *dialog = new KVTUT_TutorialBrowserDialogBox;
    // The manager's constructor asks the dialog for this folder to load the progress, so it is set
    // before the dialog runs.
    dialog->SetUserConfigurationFolder(KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(DialogName));
    OpenBrowser = dialog;
    dialog->Run();
}

void KVTUT_TutorialBrowserDialogBox::CloseTutorialBrowserDialogBoxIfOpen() {
    // The pointer is copied and cleared before the deletion, so code that runs during destruction
    // finds no open browser. With none open, deleting the null pointer does nothing.
    KVTUT_TutorialBrowserDialogBox *browser = OpenBrowser;
    OpenBrowser = nullptr;
    delete browser;
}

KVTUT_TutorialBrowserDialogBox *KVTUT_TutorialBrowserDialogBox::GetOpenTutorialBrowserDialogBox() {
    return OpenBrowser;
}

void KVTUT_TutorialBrowserDialogBox::Close() {
    KVF_DialogBox::Close();
    // Close can be called from the dialog's own glyphs, as HandleKey does, so deleting at once
    // would destroy objects whose methods are still running. The action is queued under null
    // rather than under the manager, whose destructor removes the actions queued under itself. It
    // works on OpenBrowser, not on this dialog, so it finds null if the browser has been deleted
    // in the meantime.
    KVF_ActionQueue::QueueOnetimeAction(KV_Functor<void>(&CloseTutorialBrowserDialogBoxIfOpen), nullptr,
                                        KVF_ActionQueue::AddLocation_Back);
}

KVF_Glyph *KVTUT_TutorialBrowserDialogBox::Init_CreateClientGlyphTree() {
    return new KVF_TutorialBrowserDialogBoxManager(this);
}

// ---- the manager -----------------------------------------------------------------------------------

KVF_TutorialBrowserDialogBoxManager::KVF_TutorialBrowserDialogBoxManager(KVF_DialogBox *owner)
    : KVF_ColumnGlyph(ColumnJustify_Left), OwnerDialogBox(owner) {
    // Lessons come before progress: the records are matched against the ids of loaded lessons, and
    // with an empty list none would apply.
    KVTUT::LoadLessons(Lessons, NumLessons);
    KVTUT::LoadLessonProgress(OwnerDialogBox->GetUserConfigurationFolder(), Lessons, NumLessons);

    // The dummy document only fills the display until ShowLessonIndex, further down, sets the
    // first real one.
    DocumentDisplay =
        new KVFOxKVF_DocumentDisplayGlyph(KVFOxKVF_DocumentDisplayGlyph::GetDummyDefaultDocument());
    DocumentDisplay->SetFollowLinkCallback(KVFOxKVF_DocumentDisplayGlyph::FollowLinkCallbackType(
        this, &KVF_TutorialBrowserDialogBoxManager::FollowLinkCallback));
    AddToEnd(DocumentDisplay);
    DocumentDisplay->PutOnFocusPath();

    AddToEnd(new KVF_VerticalGlueGlyph(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y));

    LastStepButton = new KVF_CallbackStandardBitmapButtonGlyph(
        KVTUT_ToolbarButtonBitmap_LastStepButton,
        KV_Functor<void>(this, &KVF_TutorialBrowserDialogBoxManager::RespondToLastStepRequest));
    NextStepButton = new KVF_CallbackStandardBitmapButtonGlyph(
        KVTUT_ToolbarButtonBitmap_NextStepButton_NextPage,
        KV_Functor<void>(this, &KVF_TutorialBrowserDialogBoxManager::RespondToNextStepRequest));
    LessonIndexButton = new KVF_CallbackStandardBitmapButtonGlyph(
        KVTUT_ToolbarButtonBitmap_LessonIndexButton,
        KV_Functor<void>(this, &KVF_TutorialBrowserDialogBoxManager::RespondToShowLessonIndexRequest));
    // The next-step button is left out here because its tooltip changes with the state and comes
    // from NextStepLooks.
    LastStepButton->SetTooltipMessageText("Return to the last lesson step");
    LessonIndexButton->SetTooltipMessageText("Go to the lessons index");

    const KV_Point<int32_t> space8 = KVF_GetSizeMetric(KVF_SizeMetric_Space8);
    const KV_Point<int32_t> space32 = KVF_GetSizeMetric(KVF_SizeMetric_Space32);
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddToEnd(LessonIndexButton);
    row->AddToEnd(new KVF_HorizontalGlueGlyph(space8.x));
    row->AddToEnd(LastStepButton);
    // This glue can stretch without limit, so spare width goes between the buttons and keeps the
    // next-step button apart from the other two.
    row->AddToEnd(new KVF_HorizontalGlueGlyph(space32.x, space8.x, KVF_UnlimitedSize));
    row->AddToEnd(NextStepButton);
    AddToEnd(row);

    AddToEnd(new KVF_VerticalGlueGlyph(KVF_GetSizeMetric(KVF_SizeMetric_Space4).y));

    // The index is set up first, because the update that follows derives buttons and title from
    // DisplayState. Calling the update directly makes them right at once, without waiting for the
    // queue.
    ShowLessonIndex();
    InsureDisplayStateConsistient();
    // Queued under this manager, the key by which the destructor takes the action out again.
    KVF_ActionQueue::QueueRepeatingAction(
        KV_Functor<void>(this, &KVF_TutorialBrowserDialogBoxManager::InsureDisplayStateConsistient), this,
        KVF_ActionQueue::AddLocation_Back);
}

KVF_TutorialBrowserDialogBoxManager::~KVF_TutorialBrowserDialogBoxManager() {
    // The repeating action calls a method of this object, so it has to leave the queue before the
    // object is gone.
    KVF_ActionQueue::RemoveAllActions(this);
    // Lessons holds the progress loaded at the start raised by what was done since, so the
    // complete record is written anew.
    KVTUT::SaveLessonProgress(OwnerDialogBox->GetUserConfigurationFolder(), Lessons, NumLessons);
}

// Writes the index as formatting markup, so that one display glyph serves both the index and the
// lessons. It is built afresh at each call and therefore shows the progress made in the lesson
// just left.
void KVF_TutorialBrowserDialogBoxManager::ShowLessonIndex() {
    DisplayState = DisplayState_LessonIndex;
    KVFO_DocumentStream s;
    s << "<?xml version='1.0'?>" << nl << "<kvfo_document>" << nl << "<kvfo_section>" << nl
      << "<kvfo_blockstream>" << nl;
    s << "<kvfo_para font_family='sansserif' font_height='18 pt' font_weight='bold' "
         "block_justification='center' "
         "block_space_after='4 pt'>Lesson Index</kvfo_para>"
      << nl;
    s << "<kvfo_para font_family='sansserif' font_height='10 pt' font_weight='bold' "
         "block_justification='center' "
         "block_space_after='10 pt'>Click on the lesson you wish to take, then proceed through the lesson "
         "using "
         "the buttons at the bottom of this window.</kvfo_para>"
      << nl;
    s << "<kvfo_table>" << nl;
    s << "<kvfo_row background_color='standard color - subtle highlighted background' text_color='standard "
         "color - "
         "subtle highlighted text' font_family='sansserif' font_height='10 pt' font_weight='bold' "
         "cell_bottom_border_thickness='2 pt' cell_bottom_border_color='standard color - default text' "
         "justification='center'>"
      << nl;
    s << "<kvfo_flowcell>Status</kvfo_flowcell><kvfo_flowcell>Lesson</kvfo_flowcell>" << nl;
    s << "</kvfo_row>" << nl;
    // With no loaded lesson the table has its heading row alone. That can happen although the menu
    // entry exists, since the entry depends on file names only.
    for (int32_t i = 0; i < NumLessons; ++i) {
        const KVTUT::LessonInfoType &lesson = Lessons[i];
        s << "<kvfo_row font_family='sansserif' font_height='10 pt' font_weight='bold'";
        // Only the first lesson row gets the margin, to set it off from the heading's bottom
        // border.
        if (i == 0)
            s << " cell_top_margin='+ 2pt'";
        // Lessons not taken and lessons in progress share one look; the status column tells them
        // apart.
        if (lesson.Progress == KVTUT::LessonProgress_Completed)
            s << " text_color='" << MarkupColour(CompletedLessonTextColor) << "'";
        else
            s << " background_color='" << MarkupColour(OpenLessonBackgroundColor) << "' text_color='"
              << MarkupColour(OpenLessonTextColor) << "'";
        // The id is encoded as the name is: an id holding a quote must not end the attribute.
        s << " link_target='" << LessonLinkPrefix
          << KVXML_EncodeSpecialCharacters(lesson.Id, IndexTextEncoding) << "'>" << nl;
        // Nonbreaking spaces keep "Not Taken" and "In Progress" on one line each.
        s << "<kvfo_flowcell block_justification='center'>"
          << KVXML_MakeSpacesNonbreaking(KVTUT::LessonProgressTypeToName(lesson.Progress))
          << "</kvfo_flowcell>" << nl;
        s << "<kvfo_flowcell block_justification='left'>"
          << KVXML_EncodeSpecialCharacters(lesson.Name, IndexTextEncoding) << "</kvfo_flowcell>" << nl;
        s << "</kvfo_row>" << nl;
    }
    s << "</kvfo_table>" << nl << "</kvfo_blockstream>" << nl << "</kvfo_section>" << nl << "</kvfo_document>"
      << nl;
    DocumentDisplay->SetInputDocument(s.GetDocument(), KVFOxKVF_DocumentDisplayGlyph::UnrelatedDocument);
}

void KVF_TutorialBrowserDialogBoxManager::ShowLesson(int32_t NewLessonIndex) {
    KV_Assert(NewLessonIndex < NumLessons, SourceFile);
    // The assertion covers the upper bound only; this test covers both and leaves the current
    // state unchanged for a bad index.
    if (NewLessonIndex < 0 || NewLessonIndex >= NumLessons)
        return;
    // These fields are set before ShowStep, which refuses to work outside the lesson state, takes
    // its upper bound from NumSteps and finds the lesson through CurrentLessonIndex.
    DisplayState = DisplayState_LessonDisplay;
    CurrentLessonIndex = NewLessonIndex;
    CurrentLessonName = Lessons[NewLessonIndex].Name;
    NumSteps = Lessons[NewLessonIndex].NumSteps;
    ShowStep(0);
    // Runs each time the lesson is opened, not just the first time. It comes last, so if a command
    // text does not parse and the exception leaves this method, the lesson is already set up at
    // its first step.
    Lessons[NewLessonIndex].OnLoadProgram.Run();
}

void KVF_TutorialBrowserDialogBoxManager::ShowStep(int32_t NewStepIndex) {
    KV_Assert(DisplayState == DisplayState_LessonDisplay, SourceFile);
    KV_Assert(0 <= NewStepIndex, SourceFile);
    KV_Assert(NewStepIndex < NumSteps, SourceFile);
    if (DisplayState != DisplayState_LessonDisplay || NewStepIndex < 0 || NewStepIndex >= NumSteps)
        return;
    KVTUT::LessonInfoType &lesson = Lessons[CurrentLessonIndex];
    // Reaching the last step counts as completion: with four steps, indexes 0 to 2 give In
    // Progress and 3 gives Completed. A lesson of one step is completed as soon as it is opened.
    const KVTUT::LessonProgressType level =
        NewStepIndex == NumSteps - 1 ? KVTUT::LessonProgress_Completed : KVTUT::LessonProgress_InProgress;
    // Progress never falls here: reopening a completed lesson at step 0 compares 2 with 1 and
    // keeps 2. This relies on the enumerators growing with progress.
    lesson.Progress = std::max(lesson.Progress, level);
    CurrentStepIndex = NewStepIndex;

    const KVXML_Tree &tree = lesson.Document.GetFormattingObjectsTree();
    const KVXML_Node *step = tree.GetElementById(lesson.StepIds[NewStepIndex]);
    // The pruned tree goes into this copy, because the lesson's own document must keep the whole
    // tree for its other steps. Name and external context come along with the copy.
    KVFO_Document document = lesson.Document;
    // Drops the siblings on the way from the step up to the root, which leaves the step inside its
    // enclosing elements.
    if (step)
        document.SetFormattingObjectsTree(KVXML_XMLTreeUtil_PruneSiblingsConcreteNodesToRoot(tree, step));
    else
        // The formatting lost the step's id: the whole lesson is better than nothing.
        KV_Log << "Tutorial lesson \"" << lesson.Name << "\": the step \"" << lesson.StepIds[NewStepIndex]
               << "\" is not in the formatted lesson; the whole lesson is shown." << nl;
    DocumentDisplay->SetInputDocument(document, KVFOxKVF_DocumentDisplayGlyph::UnrelatedDocument);
}

// "Last" means the previous step here. The state is checked again although the button is disabled
// at step 0 and in the index, because the keys in HandleKey call this too.
void KVF_TutorialBrowserDialogBoxManager::RespondToLastStepRequest() {
    if (DisplayState == DisplayState_LessonDisplay && CurrentStepIndex > 0)
        ShowStep(CurrentStepIndex - 1);
}

void KVF_TutorialBrowserDialogBoxManager::RespondToNextStepRequest() {
    if (DisplayState != DisplayState_LessonDisplay)
        return;
    // On the last step the request leads back to the index: with three steps, index 2 gives 2 + 1
    // < 3, which is false.
    if (CurrentStepIndex + 1 < NumSteps)
        ShowStep(CurrentStepIndex + 1);
    else
        RespondToShowLessonIndexRequest();
}

void KVF_TutorialBrowserDialogBoxManager::RespondToShowLessonIndexRequest() {
    // Nothing happens when the index is already shown, so its document is not rebuilt for a
    // repeated key.
    if (DisplayState == DisplayState_LessonDisplay)
        ShowLessonIndex();
}

bool KVF_TutorialBrowserDialogBoxManager::FollowLinkCallback(const KV_String &link) {
    // A link without the prefix is answered with false, as not handled here.
    if (!link.BeginsWith(LessonLinkPrefix))
        return false;
    // The id was encoded for the markup only; the comparison expects the decoded text, as it
    // stands in the lesson record.
    const KV_String id = link.Remainder(LessonLinkPrefix.GetLength());
    for (int32_t i = 0; i < NumLessons; ++i)
        if (Lessons[i].Id == id)
            ShowLesson(i);
    // Also true when no lesson has the id: the link counts as handled and the display stays as it
    // is.
    return true;
}

// Called again and again from the action queue, so the handlers need not touch buttons or title
// themselves. It works out the wanted button states, compares them with those applied last, and
// changes a button only where they differ.
void KVF_TutorialBrowserDialogBoxManager::InsureDisplayStateConsistient() {
    int32_t lessonIndex = ButtonState_Disabled, lastStep = ButtonState_Disabled,
            nextStep = ButtonState_Disabled;
    // In a lesson of three steps, index 0 gives the first-step state with the way back disabled,
    // index 1 the next-step state and index 2 the finish state, both with the way back enabled. In
    // the index all three buttons stay disabled.
    if (DisplayState == DisplayState_LessonDisplay) {
        lessonIndex = ButtonState_Enabled;
        lastStep = CurrentStepIndex > 0 ? ButtonState_Enabled : ButtonState_Disabled;
        // The first step wins over the last: a one-step lesson shows "Begin lesson" on its only
        // step, and the next request still finishes it.
        nextStep = CurrentStepIndex == 0             ? ButtonState_FirstStep
                   : CurrentStepIndex < NumSteps - 1 ? ButtonState_NextStep
                                                     : ButtonState_Finish;
    }
    if (lessonIndex != LessonIndexButtonState) {
        LessonIndexButtonState = lessonIndex;
        LessonIndexButton->SetEnabled(DisplayState != DisplayState_LessonIndex);
    }
    if (lastStep != LastStepButtonState) {
        LastStepButtonState = lastStep;
        LastStepButton->SetEnabled(lastStep == ButtonState_Enabled);
    }
    if (nextStep != NextStepButtonState) {
        NextStepButtonState = nextStep;
        // Tested against the disabled state, because this button has three different states in
        // which it can be pressed.
        NextStepButton->SetEnabled(nextStep != ButtonState_Disabled);
        for (const NextStepLook &look : NextStepLooks)
            if (look.State == nextStep) {
                NextStepButton->SetButtonImage(look.Bitmap);
                NextStepButton->SetTooltipMessageText(look.Tooltip);
                break;
            }
    }

    KV_String title = KVF_GetApplicationMetrics()->GetAppName() + " Tutorial - ";
    if (DisplayState == DisplayState_LessonIndex)
        title += "Lesson Index";
    else if (DisplayState == DisplayState_LessonDisplay)
        title += CurrentLessonName;
    else
        KV_AssertFailed("false", SourceFile);
    // Compared with the dialog's actual title rather than a remembered one, so a title changed
    // elsewhere is put right on the next pass, and an unchanged one is not set again.
    if (OwnerDialogBox->GetTitle() != title)
        OwnerDialogBox->SetTitle(title);
}

// Sets the size from the metric alone, without asking the child glyphs. If the metric were 32 by
// 32, the width would be 640 by preference and at least 416, the height at least 96. The preferred
// height is unlimited, so the browser takes what height it can get.
void KVF_TutorialBrowserDialogBoxManager::UpdateMyDesiredSize() {
    const KV_Point<int32_t> m = KVF_GetSizeMetric(KVF_SizeMetric_Space32);
    int32_t naturalWidth = 20 * m.x, minimumWidth = 13 * m.x, maximum = KVF_UnlimitedSize;
    int32_t naturalHeight = KVF_UnlimitedSize, minimumHeight = 3 * m.y;
    DesiredSize.SetHorizontal(naturalWidth, minimumWidth, maximum);
    DesiredSize.SetVertical(naturalHeight, minimumHeight, maximum);
}

void KVF_TutorialBrowserDialogBoxManager::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    // The keys act on the first try only; on a second try the message goes straight to the column
    // glyph.
    if (!secondTry) {
        switch (message.Key) {
        case 13:
        case ' ':
        case 'N':
        case 'n':
            message.SetHandled();
            RespondToNextStepRequest();
            break;
        case 'L':
        case 'l':
            message.SetHandled();
            RespondToLastStepRequest();
            break;
        case 'I':
        case 'i':
        case 'R':
        case 'r':
            message.SetHandled();
            RespondToShowLessonIndexRequest();
            break;
        case 27:
            message.SetHandled();
            // The browser's Close queues the deletion instead of doing it at once, so this glyph
            // still exists for the call at the end.
            OwnerDialogBox->Close();
            break;
        default:
            break;
        }
    }
    // Passed on in every case; a key acted on above arrives there already marked as handled.
    KVF_ColumnGlyph::HandleKey(message, secondTry);
}
