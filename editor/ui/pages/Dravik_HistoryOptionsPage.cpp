// The "History" page of the application options dialog: the master switch as a check box that
// enables a grid of one row per kind of event (the user-defined kind is not listed), each with its
// action. The page type registers itself with the dialog as a static object. A stored action that
// names none of the three shows an empty cell and is kept unless the user picks one.

#include "Dravik_HistoryOptions.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_StandardGridColumns.h"
#include "KVF_StandardGridGlyph.h"
#include "KV_Assert.h"

namespace {
// Shows the live history options as a check box and a grid, and writes the user's choices back.
// Rows and event kinds are tied by position: row r stands for kind r + 1, because kind 0 is left
// out. Actions travel as text, from number to text when the grid is filled and back by comparing
// with the same texts when it is read. SaveData and RestoreData bypass the controls and copy the
// whole options object.
constexpr char SourceFile[] = "editor/chunks/Dravik_HistoryOptions";

class History_OptionsHierarchyDialogBoxPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    History_OptionsHierarchyDialogBoxPage()
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("History", nullptr),
          Column_EventAction("Event Action", "") {
        // The choices are the texts of actions 0 to 2. SaveControls searches the same range to
        // turn a text back into its number, so the two loops must change together.
        for (int32_t action = 0; action <= 2; ++action)
            Column_EventAction.AddElement(Dravik_HistoryEventActionToText(action));
    }

    void AddClientControls(KVF_ColumnGlyph *column) override {
        Control_EventTypeToActionTypeTable =
            new KVF_StandardGridGlyph(KVF_StandardGridGlyph::InitializeWithDefaults);
        Control_EventTypeToActionTypeTable->SetShowColumnHeader(false);
        Control_EventTypeToActionTypeTable->SetAutoUpdateColumnWidthsMethod(
            KVF_GridGlyph::IntelligentAutoUpdate);
        Control_EventTypeToActionTypeTable->SetExtraBoldFocusIndicator(true);
        // The column is a member because its address is also the key by which loading and saving
        // find a row's cell.
        Control_EventTypeToActionTypeTable->AddColumn(Column_EventAction);
        Control_RecordingActive = new KVF_CheckBoxContainerGlyph("Automatically record case history",
                                                                 Control_EventTypeToActionTypeTable);
        column->AddToBottom(Control_RecordingActive);
    }

    void LoadControls() const override {
        const Dravik_HistoryOptions &options = Dravik_GetHistoryOptions();
        Control_RecordingActive->SetValue(options.HistoryRecordingActive, 0);
        KVF_StandardGridGlyph *grid = Control_EventTypeToActionTypeTable;
        // Loading can happen more than once, so old rows go first; otherwise a second set would be
        // appended and the row count checked in SaveControls would be wrong.
        while (grid->GetNumRows() > 0)
            grid->RemoveRow(grid->GetNumRows() - 1);
        // Starts at 1 to leave out kind 0, so kind t lands in row t - 1.
        for (int32_t t = 1; t < Dravik_HistoryEventType_Num; ++t) {
            const auto type = static_cast<Dravik_HistoryEventTypeType>(t);
            KV_String header("When \"");
            header.Append(Dravik_HistoryEventTypeToUserName(type));
            header.Append("\" event occurs...");
            KVF_StandardGridRow *row = grid->AddRow(header, KVF_GridGlyph::AtEnd, 0);
            const KV_String text = Dravik_HistoryEventActionToText(options.GetStoredAction(type));
            if (text.GetLength() > 0)
                Column_EventAction.SetValue(grid->GetElementGlyph(row, &Column_EventAction), text);
        }
        // Widths are fitted last, when the headers and cell texts they depend on are in place.
        grid->FitRowHeaderWidth(0.5);
        grid->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
    }

    void SaveControls() override {
        Dravik_HistoryOptions &options = Dravik_GetHistoryOptions();
        options.HistoryRecordingActive = Control_RecordingActive->GetValue(0);
        KVF_StandardGridGlyph *grid = Control_EventTypeToActionTypeTable;
        KV_AssertText(grid->GetNumRows() == Dravik_HistoryEventType_Num - 1,
                      "Control_EventTypeToActionTypeTable->GetNumRows() == (Dravik_HistoryEventType_Num - 1)",
                      SourceFile);
        // Bounded by the kinds as well as by the rows, so a surplus row could not write an action
        // for a kind that does not exist.
        for (int32_t r = 0; r < grid->GetNumRows() && r + 1 < Dravik_HistoryEventType_Num; ++r) {
            const KV_String text = Column_EventAction.GetValue(grid->GetElementGlyph(r, &Column_EventAction));
            // An empty cell shows a stored action that names none; it stays as stored.
            if (text.GetLength() == 0)
                continue;
            bool known = false;
            for (int32_t action = 0; action <= 2; ++action)
                if (text == Dravik_HistoryEventActionToText(action)) {
                    // The key is the event kind, not the row: the choice in row 2 is stored for
                    // kind 3.
                    options.EventActions.AddOrUpdate(r + 1, action);
                    known = true;
                }
            // Reached with known still false when a cell holds a text that is none of the three
            // action texts; nothing is stored for that row.
            KV_AssertText(known, "false", SourceFile);
        }
    }

    // Takes the complete object, so kind 0, which has no row, is also kept and restored.
    void SaveData() override { Saved = Dravik_GetHistoryOptions(); }
    void RestoreData() override { Dravik_GetHistoryOptions() = Saved; }

private:
    KVF_StandardGridColumn_StringOneOf Column_EventAction;
    KVF_StandardGridGlyph *Control_EventTypeToActionTypeTable = nullptr;
    KVF_CheckBoxContainerGlyph *Control_RecordingActive = nullptr;
    Dravik_HistoryOptions Saved;
};

class History_ApplicationOptionsDialogBoxPageType : public KVF_PLUGIN_ApplicationOptionsDialogBoxPageType {
public:
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *CreateEditPage() override {
        auto *page = new History_OptionsHierarchyDialogBoxPage;
        page->AddHelpTopic("Dravik_HistoryEventChunk_id", 0);
        page->AddHelpTopic("Dravik_HistoryEventChunk_AppOptions_id", 1);
        return page;
    }
};

History_ApplicationOptionsDialogBoxPageType PageTypeInstance;
} // namespace
