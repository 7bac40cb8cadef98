// The gallery's containers page: tabs on top holding a table, a property list and exclusive
// alternatives beside a check box container, tabs on the left holding nested adjustable panes
// with a dual pane; the main window's toolbar and status bar; and the long operation that the
// File menu and the "progress" page start: a progress dialog with a status log under a floating
// note.

#include "GalleryApplication.h"
#include "KVF_FormLayout.h"

#include "KVF_Application.h"
#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_EdgeContainerGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FloatingNote.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_ProgressIndicatorDialogBox.h"
#include "KVF_PropertyListGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardCommands.h"
#include "KVF_StatusBarGlyph.h"
#include "KVF_TabSelectableClientGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_ToolbarGlyph.h"
#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "KV_Sleep.h"

#include <w32_kernel.h>
#include <w32_user_api.h>

#include <memory>
#include <string>

namespace {

using namespace KVF_FormLayout;

// Sample pages, the main window's page commands and a simulated long operation are put together
// here. The page functions build a new glyph tree at each call, from small helpers up to
// ContainersPage, because the gallery deletes the old page's glyphs before it shows the next. The
// toolbar's back and forward buttons reach PageCommandsEdgeContainer, which calls GalleryShowPage,
// and that in turn updates the status bar fields kept in this file. The long operation runs either
// to its end from GalleryRunLongOperation, or halfway, held in Paused between OpenProgressPage and
// CloseProgressPage.
KVF_Glyph *Edit(const char *text) {
    auto *edit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    edit->SetText(text);
    using DSM = KVF_DesiredSizeModificationGlyph;
    auto *sized = new DSM(edit, DSM::KeepNaturalWidth);
    // The width is a multiple of a framework size metric rather than a pixel count, so the edits
    // follow the metric when it changes.
    sized->SetHorizontalDesiredSize(KVF_GetSizeMetric(KVF_SizeMetric_Space32).x * 4, 0, 0);
    return sized;
}

// Three operations a row, their names, counts and levels in columns.
KVF_Glyph *OperationsTable() {
    const char *const cells[][3] = {
        {"Operation", "Count", "Level"},
        {"Arrival 09", "124", "65.2"},
        {"Departure 27", "88", "71.9"},
        {"Touch and go", "12", "58.4"},
    };
    // The size given here, the loop limits and the cells array must agree. Row 0 becomes plain
    // labels as the heading, rows 1 to 3 become edits.
    auto *table = new KVF_TableLayoutGlyph(4, 3);
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 3; ++c)
            table->SetClient(r, c,
                             r == 0 ? static_cast<KVF_Glyph *>(new KVF_StoredLabelGlyph(cells[r][c]))
                                    : Edit(cells[r][c]));
    return Spaced(table);
}

KVF_Glyph *CaseProperties() {
    auto *list = new KVF_PropertyListGlyph;
    list->Add("Case name:", Edit("Site A"));
    list->Add("Airfield elevation:", Edit("124"), "ft");
    list->Add("Temperature:", Edit("15"), "deg C");
    list->AddSpace_DoubleLine();
    list->Add("Humidity:", Edit("70"), "%");
    return Spaced(list);
}

KVF_Glyph *Choices() {
    using Group_ = KVF_ExclusiveAlternativeControlGroupGlyph;
    // The alias ends in an underscore because the plain name would hide the Group function called
    // further down for the frames.
    auto *alternatives = new Group_;
    alternatives->AddToBottom("&Standard atmosphere", nullptr, Group_::ClientPlacement_Below);
    alternatives->AddToBottom("&Measured weather", Edit("weather.txt"), Group_::ClientPlacement_Below);
    alternatives->AddToBottom("&Seasonal average", Edit("summer"), Group_::ClientPlacement_Below);
    alternatives->SetValue(1);
    auto *boxes = new KVF_CheckBoxContainerGlyph("&Terrain", Edit("elevation.grd"));
    boxes->AddToBottom("&Ground cover", Edit("soft"));
    boxes->SetChecked(true, 0);
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
    row->AddToRightEdge(Group("Atmosphere", alternatives));
    row->AddToRightEdge(Group("Propagation", boxes));
    return row;
}

KVF_Glyph *Text(const char *text) {
    return Spaced(new KVF_StoredLabelGlyph(text));
}

// Serves as the Build function of both pages added at the end of the file, so it must not keep
// glyphs between calls.
KVF_Glyph *ContainersPage() {
    auto *top = new KVF_TabSelectableClientGlyph(KVF_TabSelectableClientGlyph::TabsLocation_Top);
    // Kept in a variable because the tab to select is named by its client glyph, not by its
    // position.
    KVF_Glyph *table = OperationsTable();
    top->AddTab("&Operations", table);
    top->AddTab("&Case", CaseProperties());
    top->AddTab("&Weather", Choices());
    top->SetSelectedTabByClient(table, false);

    auto *left = new KVF_TabSelectableClientGlyph(KVF_TabSelectableClientGlyph::TabsLocation_Left);
    KVF_Glyph *panes = GalleryPanesPage();
    left->AddTab("&Panes", panes);
    left->AddTab("&Notes", Text("Notes about this case."));
    left->AddTab("&History", Text("No history yet."));
    left->SetSelectedTabByClient(panes, false);
    left->SetSelectedTabBackgroundColorSaturationBoost(60);

    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->SetInterglyphMargin(Gap());
    column->AddToEnd(top);
    column->AddToEnd(left);
    return Spaced(column);
}

// The main window's edge container, around the toolbar, the status bar and the pages: it goes back
// and forward through the pages for the toolbar, whose buttons ask their own ancestors.
class PageCommandsEdgeContainer : public KVF_EdgeContainerGlyph {
public:
    using KVF_EdgeContainerGlyph::KVF_EdgeContainerGlyph;
    // Sets whether the two browse buttons are enabled. On the first page, index 0, back is off;
    // with ten pages, forward is on at index 8 (9 < 10) and off at index 9. Other messages return
    // before SetHandled, so they stay open to other handlers.
    void HandleUpdate(KVF_UpdateMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        // Null when the message is of another kind. It is used only in the two browse branches,
        // which rely on those message types being standard command updates too.
        auto *update = dynamic_cast<KVF_StandardCommandUpdateMessage *>(&m);
        if (dynamic_cast<KVF_BrowseBackCommandUpdateMessage *>(&m))
            update->Enabled = GalleryCurrentPage() > 0;
        else if (dynamic_cast<KVF_BrowseForwardCommandUpdateMessage *>(&m))
            update->Enabled = GalleryCurrentPage() + 1 < GalleryPages().size();
        else
            return;
        m.SetHandled();
    }
    // Back on page 0 makes the unsigned index wrap to the largest size_t, which GalleryShowPage
    // turns away as out of range; the page stays and the message still counts as handled. Forward
    // on the last page ends the same way.
    void HandleCommand(KVF_CommandMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        if (dynamic_cast<KVF_BrowseBackCommandMessage *>(&m))
            GalleryShowPage(GalleryCurrentPage() - 1);
        else if (dynamic_cast<KVF_BrowseForwardCommandMessage *>(&m))
            GalleryShowPage(GalleryCurrentPage() + 1);
        else
            return;
        m.SetHandled();
    }
};

// Both fields are null until GalleryInstallToolbarAndStatusBar has run.
KVF_StatusBarLabelGlyph *PageField = nullptr;
KVF_StatusBarLabelGlyph *NumberField = nullptr;

// ---- the long operation ----

// The operation's pace: steps of 50 ms.
constexpr int32_t OperationSteps = 40;
// A full run of GalleryRunLongOperation pauses 40 times for the outer steps and 4 times 5 for the
// partial results: 60 pauses of 50 ms, 3 seconds in all.
constexpr int32_t InnerSteps = 5;
constexpr int64_t StepMilliseconds = 50;

// Lets the steps' time pass: on the headless display's virtual clock at once, on a real display by
// sleeping, as a long computation would take it.
void Pause(int32_t steps) {
    // The 64-bit constant makes the product 64 bits wide before it is narrowed. Steps must not be
    // negative, or the cast would give a huge time; 12 steps give 600 ms.
    const DWORD milliseconds = DWORD(steps * StepMilliseconds);
    // A return of 0 alone does not tell that the clock is unsupported, so the last error decides.
    // It is cleared first, as an ERROR_NOT_SUPPORTED left by an earlier call would otherwise lead
    // to a real sleep.
    SetLastError(0);
    if (W32SI_AdvanceVirtualClock(milliseconds) == 0 && GetLastError() == ERROR_NOT_SUPPORTED)
        KV_Sleep(KV_ElapsedTime(milliseconds));
}

// The operation the page keeps running while its picture is taken.
struct PausedOperation {
    // Members are destroyed in reverse order, so if the program ends with the page still open the
    // inner task goes first and the note last, as in CloseProgressPage.
    std::unique_ptr<KVF_PersistentFloatingNote> Note;
    std::unique_ptr<KVF_ProgressIndicatorDialogBox> Dialog;
    std::unique_ptr<KV_ProgressReportService_Task> Outer, Inner;
};
PausedOperation Paused;

// Returns with the dialog up and the caller still in control; the caller does the work and ends
// the dialog by destroying it. The log parameter is an output: whatever formatter it held is
// replaced by the dialog's status log.
std::unique_ptr<KVF_ProgressIndicatorDialogBox> MakeProgressDialog(KV_TextStreamFormatter &log) {
    auto dialog = std::make_unique<KVF_ProgressIndicatorDialogBox>("Running Tessam");
    log = dialog->ShowStatusLog();
    dialog->Run();
    return dialog;
}

void OpenProgressPage() {
    Paused.Note =
        std::make_unique<KVF_PersistentFloatingNote>("Computing noise contours ...", KV_ElapsedTime());
    KV_TextStreamFormatter log;
    Paused.Dialog = MakeProgressDialog(log);
    Paused.Outer = std::make_unique<KV_ProgressReportService_Task>("Computing the grid", OperationSteps);
    for (int32_t step = 1; step <= OperationSteps / 2; ++step) {
        Pause(12);
        log << "Row " << step << " done\n";
        Paused.Outer->UpdateNumStepsComplete(step);
    }
    Paused.Inner = std::make_unique<KV_ProgressReportService_Task>("Writing Site A.grd", InnerSteps);
    Pause(4);
    Paused.Inner->UpdateNumStepsComplete(2);
}

// Ends things in the reverse of the order they were started: the nested task before the one around
// it, and both before their dialog. Resetting an empty pointer does nothing, so a second call is
// harmless.
void CloseProgressPage() {
    Paused.Inner.reset();
    Paused.Outer.reset();
    Paused.Dialog.reset();
    Paused.Note.reset();
}

} // namespace

// Runs in the caller's thread and returns once the work is done or cancelled. The note is declared
// before the dialog and so outlasts it on the way out.
void GalleryRunLongOperation() {
    KVF_PersistentFloatingNote note("Computing noise contours ...", KV_ElapsedTime());
    KV_TextStreamFormatter log;
    std::unique_ptr<KVF_ProgressIndicatorDialogBox> dialog = MakeProgressDialog(log);
    try {
        KV_ProgressReportService_Task outer("Computing the grid", OperationSteps);
        for (int32_t step = 1; step <= OperationSteps; ++step) {
            // True at steps 10, 20, 30 and 40, so the last partial result comes just before the
            // final row.
            if (step % 10 == 0) {
                KV_ProgressReportService_Task inner("Writing a partial result", InnerSteps);
                for (int32_t i = 1; i <= InnerSteps; ++i) {
                    Pause(1);
                    // A true result means cancel. The exception leaves both loops at once and ends
                    // the inner task, then the outer one, before the handler is entered.
                    if (inner.UpdateNumStepsComplete(i))
                        throw KV_CancelCurrentOperationException();
                }
            }
            Pause(1);
            // Logged before the cancel is checked, so the row of the step at which the user
            // cancels still appears.
            log << "Row " << step << " done\n";
            if (outer.UpdateNumStepsComplete(step))
                throw KV_CancelCurrentOperationException();
        }
    } catch (const KV_CancelCurrentOperationException &) {
        // The user's cancel: the tasks have ended, the dialog goes below.
    }
}

KVF_Glyph *GalleryMakeEdgeContainer(KVF_Glyph *client) {
    return new PageCommandsEdgeContainer(client);
}

// Needs the application's edge container to exist already, and must come before the first
// GalleryStatusBar_ShowPage, which would otherwise find no fields to fill.
void GalleryInstallToolbarAndStatusBar() {
    // In the toolbar's context the buttons do not follow the focused page's edits, so every page
    // shows the same toolbar whichever display draws it.
    auto *toolbar = new KVF_ToolbarGlyph(KVF_ToolbarGlyph::ButtonActive_InToolbarContext, KVF_Point(-1, -1));
    // These two buttons depend on PageCommandsEdgeContainer for their state and their action.
    toolbar->AddStandardButton(KVF_ToolbarGlyph::StandardButton_BrowseBack);
    toolbar->AddStandardButton(KVF_ToolbarGlyph::StandardButton_BrowseForward);
    toolbar->AddSpacer(1);
    toolbar->AddStandardButton(KVF_ToolbarGlyph::StandardButton_Cut);
    toolbar->AddStandardButton(KVF_ToolbarGlyph::StandardButton_Copy);
    toolbar->AddStandardButton(KVF_ToolbarGlyph::StandardButton_Paste);
    toolbar->AddSpacer(1);
    toolbar->AddStandardButton(KVF_ToolbarGlyph::StandardButton_Undo);
    toolbar->AddStandardButton(KVF_ToolbarGlyph::StandardButton_Redo);
    toolbar->AddSpacer(1);
    toolbar->AddStandardButton(KVF_ToolbarGlyph::StandardButton_Add);
    toolbar->AddStandardButton(KVF_ToolbarGlyph::StandardButton_Delete);
    toolbar->AddStandardButton(KVF_ToolbarGlyph::StandardButton_Properties);
    toolbar->AddStandardButton(KVF_ToolbarGlyph::StandardButton_Inspect);
    toolbar->AddSpacer(1);
    toolbar->AddStandardButton(KVF_ToolbarGlyph::StandardButton_PageSetup);
    toolbar->AddStandardButton(KVF_ToolbarGlyph::StandardButton_PrintPreview);
    toolbar->AddStandardButton(KVF_ToolbarGlyph::StandardButton_Print);
    KVF_ToolbarGlyph::InstallIntoApplication(toolbar);

    auto *bar = new KVF_StatusBarGlyph;
    // The texts start empty; the names stay in file variables so that later page changes can reach
    // the labels inside the bar.
    PageField = new KVF_StatusBarLabelGlyph("");
    NumberField = new KVF_StatusBarLabelGlyph("");
    bar->AddClient("Page:", PageField, KVF_StatusBarGlyph::StandardSpacing);
    bar->AddClient("Number:", NumberField, KVF_StatusBarGlyph::StandardSpacing);
    if (auto *edges = dynamic_cast<KVF_EdgeContainerGlyph *>(KVF_ApplicationInstance->GetEdgeContainer()))
        edges->AddEdgeChild(new KVF_MarginGlyph(bar, KVF_GetSizeMetric(KVF_SizeMetric_Space2).x, 0),
                            KVF_EdgeContainerGlyph::Edge_Bottom);
}

// Takes the index counted from 0 and shows it counted from 1: index 0 reads "1". Before the bar is
// installed the call does nothing.
void GalleryStatusBar_ShowPage(const std::string &name, size_t index) {
    if (PageField)
        PageField->SetLabelText(name.c_str());
    if (NumberField)
        NumberField->SetLabelText(std::to_string(index + 1).c_str());
}

void AddContainersPages(std::vector<GalleryPage> &pages) {
    pages.push_back({"containers", &ContainersPage});
    // The same glyphs as the page above, but with windows opened over them. The entry above leaves
    // Open and Close empty, which the gallery tests for before calling them.
    pages.push_back({"progress", &ContainersPage, &OpenProgressPage, &CloseProgressPage});
}
