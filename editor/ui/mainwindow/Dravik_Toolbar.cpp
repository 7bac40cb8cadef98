/*
 * Builds the toolbar at one start-up stage, installs it at a later one and from then on refreshes
 * its changing parts through a repeating queued action. The glyphs are held in file-level pointers
 * that stay null until BuildMainToolbar has run, and the getters hand out those same pointers.
 * Buttons do no work themselves: they send a command message to act and an update message to learn
 * their state, and other glyphs answer both. The tutorial button is answered here, by the button
 * row. A static initializer registers the start-up callback.
 */
#include "Dravik_Toolbar.h"

#include "Dravik_AppMainMenu.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_MeasureMouseTool.h"
#include "Dravik_RealtimeReportInfoDisplayGlyph.h"
#include "Dravik_SelectAndAddMouseTools.h"
#include "Dravik_UserInterfaceMessages.h"

#include "KVF_ActionQueue.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_FullScreenMode.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVGISxKVF_NorthArrowGlyph.h"
#include "KVPICxKVF_ToolbarButtons.h"
#include "KVTUT_Tutorial.h"
#include "KVTUT_TutorialBrowser.h"
#include "KV_Assert.h"

namespace {

constexpr const char *SourceFile = "editor/ui/mainwindow/Dravik_Toolbar";
// The north arrow shows no magnetic north until the site's declination is set at the first idle pass.
constexpr double NoMagneticDeclination = -9.9e99;
constexpr const char *HomeViewHelp = "KVGISxKVF_HomeView_id";
constexpr const char *PanesHelp = "Dravik_WorkingWithPanes_id";

// BuildMainToolbar and the BuildButtonRow it calls set these pointers, and nothing here resets
// them, so code that runs earlier finds null.
KVF_ToolbarGlyph *DravikMainToolbar = nullptr;
KVF_ToolbarGlyph *ButtonRow = nullptr;
KVF_StandardBitmapButtonGlyph *EditObjectOptionsButton = nullptr;
KVGISxKVF_NorthArrowGlyph *NorthArrow = nullptr;
Dravik_RealtimeReportInfoDisplayGlyph *RealtimeReportInfoDisplay = nullptr;

// Made from the main toolbar on the first call and kept for the life of the program.
KVF_ToolbarSpike *MainToolbarSpike(KVF_ToolbarGlyph *toolbar) {
    // The static is initialized once, so the argument counts only on the first call; a later call
    // with another toolbar would still get the first one's spike. The address stays valid after
    // the return because a local static outlives the call.
    static KVF_ToolbarSpike spike = toolbar->AddSpike();
    return &spike;
}

// A command message whose answer is a call: the tutorial button's.
class DisplayTutorialCommandMessage : public KVF_StandardCommandMessage {};
// An empty type is enough: ButtonRowGlyph recognizes it by dynamic_cast, and the base class
// supplies the Enabled field that the row sets.
class DisplayTutorialCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};

// The button row answers the tutorial button, whose messages go up from the button through the row.
class ButtonRowGlyph : public KVF_ToolbarGlyph {
public:
    ButtonRowGlyph() : KVF_ToolbarGlyph(ButtonActive_OnFocusPath, KVF_Point(0, 0)) {}

    // The base class sees the message first. The row acts only if the message is still unhandled
    // and only on the first try.
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override {
        KVF_ToolbarGlyph::HandleCommand(message, secondTry);
        if (!secondTry && !message.IsHandled() && dynamic_cast<DisplayTutorialCommandMessage *>(&message)) {
            // Marked before the browser opens, so the message already counts as answered while
            // that call runs, and also if it throws.
            message.SetHandled();
            KVTUT_OpenTutorialBrowserDialogBox();
        }
    }
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override {
        KVF_ToolbarGlyph::HandleUpdate(message, secondTry);
        if (!secondTry && !message.IsHandled() &&
            dynamic_cast<DisplayTutorialCommandUpdateMessage *>(&message)) {
            // The dynamic_cast above has proved the type, which derives from the standard update
            // message, so a static_cast is enough. Enabled needs no condition because the button
            // is added only when a tutorial is available.
            static_cast<KVF_StandardCommandUpdateMessage &>(message).Enabled = true;
            message.SetHandled();
        }
    }
};

// Buttons appear in the order of these calls, with spacers between the groups. Where a button gets
// its own pair of messages, the command does the work and the update reports the button's state,
// so a new pair needs an answer in both HandleCommand and HandleUpdate of a glyph that receives
// it.
void BuildButtonRow(KVF_ToolbarGlyph *row) {
    using T = KVF_ToolbarGlyph;
    row->AddStandardButton(T::StandardButton_Print, KV_String(), "Print",
                           "Dravik_PrintingSelectedObject_id;Dravik_ReportChunk_id");
    row->AddStandardButton(T::StandardButton_PrintPreview, KV_String(), "Print Preview",
                           "KVFO_PrintPreview_id");
    row->AddSpacer(1);
    row->AddStandardButton(T::StandardButton_Properties, "Dravik_EditCaseOptions_ToolbarButton",
                           "Edit Case Options (Ctrl+O)", "Dravik_CaseOptionsDialogBox_id");
    // Kept because Dravik_Toolbar_UpdateDynamicItems later replaces this tooltip with one that
    // names the current object; the general text serves until then.
    EditObjectOptionsButton = row->AddBitmapButton(
        "Dravik_EditObjectOptions_ToolbarButton", new Dravik_ObjectPropertiesCommandMessage,
        new Dravik_ObjectPropertiesCommandUpdateMessage, "Edit Object Options (Ctrl+N)",
        "Dravik_ObjectOptionsDialogBox_id");
    row->AddSpacer(1);
    // Two blanks before the parenthesis, as the editor has always shown them.
    row->AddStandardButton(T::StandardButton_Undo, KV_String(), "Undo  (Ctrl+Z)",
                           "Dravik_UndoAndRedoButtons_id");
    row->AddStandardButton(T::StandardButton_Redo, KV_String(), "Redo  (Ctrl+Shift+Z)",
                           "Dravik_UndoAndRedoButtons_id");
    row->AddSpacer(1);
    row->AddStandardButton(T::StandardButton_BrowseBack, KV_String(), "Go Back  (Ctrl+B)",
                           "Dravik_BackAndForwardButtons_id");
    row->AddStandardButton(T::StandardButton_BrowseForward, KV_String(), "Go Forward  (Ctrl+Shift+B)",
                           "Dravik_BackAndForwardButtons_id");
    row->AddSpacer(1);
    KVPICxKVF_ToolbarButtons::AddHomeViewButton(row, HomeViewHelp);
    row->AddSpacer(1);
    // The workspace forwards the messages of this button and the next to the map pane.
    row->AddBitmapButton("Dravik_SetHomeView_ToolbarButton", new Dravik_SetHomeViewCommandMessage,
                         new Dravik_SetHomeViewCommandUpdateMessage,
                         "Set This Map's Home View to the Area Currently Displayed on the Screen",
                         HomeViewHelp);
    row->AddBitmapButton("Dravik_ResetHomeView_ToolbarButton", new Dravik_ResetHomeViewCommandMessage,
                         new Dravik_ResetHomeViewCommandUpdateMessage,
                         "Automatically Calculate This Map's Home View", HomeViewHelp);
    row->AddSpacer(1);
    Dravik_SelectAndAddMouseTools_AddSelectToolButton(row);
    Dravik_SelectAndAddMouseTools_AddAddToolButton(row);
    KVPICxKVF_ToolbarButtons::AddGrabbingHandPanToolButton(row, "Dravik_MouseTool_Pan_id");
    KVPICxKVF_ToolbarButtons::AddZoomToolButton(row, "Dravik_MouseTool_Zoom_id");
    Dravik_AddMeasureToolButton(row);
    row->AddSpacer(1);
    // The pane switches use toggle messages: on the command the workspace flips its flag, and on
    // the update it reports that flag as the pressed state. The keyboard shortcuts flip the same
    // flags, so the buttons stay in step with them.
    row->AddBitmapButton(
        "Dravik_ShowListPaneToolbarButtonBitmap", new Dravik_ShowListPaneToggleCommandMessage,
        new Dravik_ShowListPaneToggleCommandUpdateMessage, "Show or Hide List Pane (Ctrl+L)", PanesHelp);
    row->AddBitmapButton("Dravik_ShowMapPaneToolbarButtonBitmap", new Dravik_ShowMapPaneToggleCommandMessage,
                         new Dravik_ShowMapPaneToggleCommandUpdateMessage, "Show or Hide Map Pane (Ctrl+M)",
                         PanesHelp);
    row->AddBitmapButton(
        "Dravik_ShowTextPaneToolbarButtonBitmap", new Dravik_ShowTextPaneToggleCommandMessage,
        new Dravik_ShowTextPaneToggleCommandUpdateMessage, "Show or Hide Text Pane (Ctrl+T)", PanesHelp);
    // Availability is tested once, while the row is built, so a tutorial that becomes available
    // later gets no button. The spacer sits inside the test so that no gap is left at the end of
    // the row without one.
    if (KVTUT_TutorialAvailable()) {
        row->AddSpacer(1);
        KVF_StandardBitmapButtonGlyph *tutorial =
            row->AddBitmapButton("Dravik_DisplayTutorial_ToolbarButton", new DisplayTutorialCommandMessage,
                                 new DisplayTutorialCommandUpdateMessage, "Display Tutorial", KV_String(),
                                 T::ButtonActive_InToolbarContext);
        tutorial->SetTooltipMessageText("Display Tutorial");
    }
}

// Fills the file-level pointers from the inside out: first the button row, then the toolbar, then
// a left-justified column with the row above the status readout. The north arrow is added after
// the column, as a second client of the toolbar.
void BuildMainToolbar() {
    ButtonRow = new ButtonRowGlyph;
    BuildButtonRow(ButtonRow);
    DravikMainToolbar = new KVF_ToolbarGlyph(KVF_ToolbarGlyph::ButtonActive_OnFocusPath,
                                             KVF_Point(KVF_GetSizeMetric(KVF_SizeMetric_Space4).x, 0));
    DravikMainToolbar->AddHelpTopic("KVF_ApplicationMainToolbar_id", 0);
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space2).y);
    column->AddToBottom(ButtonRow);
    RealtimeReportInfoDisplay = new Dravik_RealtimeReportInfoDisplayGlyph;
    column->AddToBottom(RealtimeReportInfoDisplay);
    DravikMainToolbar->AddClient(column);
    // This call makes the spike, so the toolbar must already exist here.
    KVF_PLUGIN_FullScreenMode_SetRestoreButtonToolbarSpike(MainToolbarSpike(DravikMainToolbar));
    NorthArrow = new KVGISxKVF_NorthArrowGlyph(0, NoMagneticDeclination);
    DravikMainToolbar->AddClient(NorthArrow);
}

// Evaluating the lambda registers the callback; the 0 it returns has no meaning. The variable also
// gives Dravik_Toolbar_LinkAnchor an address to return, so a reference to that function brings
// this unit and its registration into the program.
int LinkAnchor = [] {
    KV_InitializationService::Register(&Dravik_Toolbar_InitializationServiceCallback);
    return 0;
}();

} // namespace

KVF_ToolbarGlyph *Dravik_GetMainToolbar() {
    KV_AssertText(DravikMainToolbar, "DravikMainToolbar", SourceFile);
    return DravikMainToolbar;
}

// Between the two stages other code can already reach the toolbar through Dravik_GetMainToolbar.
// If the first stage was not run, the pointer test skips both the installation and the repeating
// action.
void Dravik_Toolbar_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeTranslationUnit) {
        BuildMainToolbar();
    } else if (stage == KV_InitializationService::Stage_InitializeGlobal && DravikMainToolbar) {
        KVF_ToolbarGlyph::InstallIntoApplication(DravikMainToolbar);
        // Queued only after the build, because the action asserts that the north arrow and the
        // options button exist.
        KVF_ActionQueue::QueueRepeatingAction(KVF_ActionQueueCallback(&Dravik_Toolbar_UpdateDynamicItems),
                                              nullptr, KVF_ActionQueue::AddLocation_Back);
    }
}

// Recomputes both values on each run, so nothing has to tell the toolbar that the site or the
// object has changed. When the case has no site, the arrow keeps the declination it had.
void Dravik_Toolbar_UpdateDynamicItems() {
    KV_AssertText(NorthArrow, "NorthArrow", SourceFile);
    if (NorthArrow)
        if (const Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase()))
            NorthArrow->SetMagneticDeclination(site->GetMagneticDeclination());
    // If the object's name is "Road", for example, the tooltip becomes "Edit Road Options
    // (Ctrl+N)".
    const KV_String objectName = Dravik_GetObjectOptionsObjectName();
    KV_AssertText(EditObjectOptionsButton, "EditObjectOptionsButton", SourceFile);
    if (EditObjectOptionsButton)
        EditObjectOptionsButton->SetTooltipMessageText("Edit " + objectName + " Options (Ctrl+N)");
}

// Unlike Dravik_GetMainToolbar, this getter and the three after it do not assert, so a caller has
// to expect null.
KVF_ToolbarGlyph *Dravik_Toolbar_GetButtonRow() {
    return ButtonRow;
}
KVF_StandardBitmapButtonGlyph *Dravik_Toolbar_GetEditObjectOptionsButton() {
    return EditObjectOptionsButton;
}
KVGISxKVF_NorthArrowGlyph *Dravik_Toolbar_GetNorthArrow() {
    return NorthArrow;
}
Dravik_RealtimeReportInfoDisplayGlyph *Dravik_Toolbar_GetRealtimeReportInfoDisplay() {
    return RealtimeReportInfoDisplay;
}

int *Dravik_Toolbar_LinkAnchor() {
    return &LinkAnchor;
}
