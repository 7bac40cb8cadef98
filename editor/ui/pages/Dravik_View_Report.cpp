// The report page: buttons that view, print, preview and export the report, its name, notes and
// groups, and the table of its sections. While the page is shown the application's print, print
// preview and export commands act on the report. Every command saves the page first, so the
// document reflects the page as shown.

#include "Dravik_Case.h"
#include "Dravik_Chunk_Report.h"
#include "Dravik_ControlGridGlyph_ReportGeneratorSections.h"
#include "Dravik_ReportGenerator.h"
#include "Dravik_RowsView.h"
#include "Dravik_View.h"

#include "KVFOxKVF_ExportDocumentCommandMessage.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_StandardCommands.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Functor.h"

namespace {

class Dravik_View_Report : public Dravik_RowsView<Dravik_Chunk_Report> {
public:
    // The buttons and the table of sections are the page's own controls; the table edits the
    // report's sections itself.
    explicit Dravik_View_Report(const Dravik_ViewId &viewId) : Dravik_RowsView(viewId) {
        Rows.Place([this](Dravik_TableRowLayout &layout) {
            Dravik_TableCreator &creator = layout.AccessCreator();
            creator.AddControl_Start();
            creator.AddControl_AddControl(Button("&View Report", &Dravik_View_Report::ViewReport));
            creator.AddControl_AddSpace();
            creator.AddControl_AddControl(Button("&Print Report", &Dravik_View_Report::PrintReport));
            creator.AddControl_AddSpace();
            creator.AddControl_AddControl(
                Button("Print Previe&w Report", &Dravik_View_Report::PrintPreviewReport));
            creator.AddControl_AddSpace();
            creator.AddControl_AddControl(Button("E&xport Report", &Dravik_View_Report::ExportReport));
            creator.AddControl_End();
        });
        Rows.Space();
        Rows.Add("&Name", KVF_TextRow(), &Dravik_Chunk::GetInstanceName, &Dravik_Chunk::SetInstanceName);
        Rows.Add("N&otes", KVF_TextRow(0, KVF_TextEditGlyph::LineMode_AutoResizingMultiLine),
                 &Dravik_Chunk::GetNotes, &Dravik_Chunk::SetNotes);
        AddGroupRows();
        Rows.Space();
        Rows.Place([this](Dravik_TableRowLayout &layout) {
            Sections = new Dravik_ControlGridGlyph_ReportGeneratorSections(this, GetViewId().GetInstanceId());
            Sections->Initialize();
            layout.AccessCreator().AddLabel_TopJustified("&Sections");
            layout.AccessCreator().AddControl(Sections);
        });
    }

    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    void SaveControls() override {
        if (!Sections || !GetEditedChunkAs<Dravik_Chunk_Report>())
            return;
        Dravik_RowsView::SaveControls();
        Sections->Save();
    }
    // The table of sections shows them only as they were built: the page is built again.
    bool RefreshInPlace() override { return false; }

    void ViewReport() { ProduceReport(&Dravik_ReportGenerator::View); }
    void PrintReport() { ProduceReport(&Dravik_ReportGenerator::Print); }
    void PrintPreviewReport() { ProduceReport(&Dravik_ReportGenerator::PrintPreview); }
    void ExportReport() { ProduceReport(&Dravik_ReportGenerator::Export); }

    // The report's title: its instance name.
    static void SetReportOptions(Dravik_ReportOptions &options, const Dravik_Chunk_Report *report) {
        options.ReportName = report->GetInstanceName();
    }

private:
    using Ending = void (Dravik_ReportGenerator::*)(Dravik_ReportOptions) const;
    void ProduceReport(Ending ending);
    KVF_CallbackTextButtonGlyph *Button(const char *text, void (Dravik_View_Report::*command)()) {
        auto *button = new KVF_CallbackTextButtonGlyph(text, KV_Functor<void>(this, command));
        button->SetIsHorizontallyStretchable(false);
        return button;
    }

    Dravik_ControlGridGlyph_ReportGeneratorSections *Sections = nullptr;
};

void Dravik_View_Report::ProduceReport(Ending ending) {
    SaveControls();
    const Dravik_Chunk_Report *report = GetEditedChunkAs<Dravik_Chunk_Report>();
    if (!report)
        return;
    Dravik_ReportOptions options;
    options.ReportName = "Report";
    SetReportOptions(options, report);
    // The generator is copied: producing the document may run dialogs during which the case changes.
    const Dravik_ReportGenerator generator = report->GetReportGenerator();
    (generator.*ending)(options);
}

void Dravik_View_Report::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    Dravik_View::HandleCommand(message, secondTry);
    if (secondTry || message.IsHandled())
        return;
    if (dynamic_cast<KVF_PrintCommandMessage *>(&message)) {
        message.SetHandled();
        PrintReport();
    } else if (dynamic_cast<KVF_PrintPreviewCommandMessage *>(&message)) {
        message.SetHandled();
        PrintPreviewReport();
    } else if (dynamic_cast<KVFOxKVF_ExportDocumentCommandMessage *>(&message)) {
        message.SetHandled();
        ExportReport();
    }
}

void Dravik_View_Report::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    Dravik_View::HandleUpdate(message, secondTry);
    if (secondTry || message.IsHandled())
        return;
    if (dynamic_cast<KVF_PrintCommandUpdateMessage *>(&message) ||
        dynamic_cast<KVF_PrintPreviewCommandUpdateMessage *>(&message) ||
        dynamic_cast<KVFOxKVF_ExportDocumentCommandUpdateMessage *>(&message)) {
        static_cast<KVF_StandardCommandUpdateMessage &>(message).Enabled = true;
        message.SetHandled();
    }
}

class Dravik_ViewType_Report : public Dravik_ViewType {
public:
    Dravik_ViewType_Report() : Dravik_ViewType(Dravik_GetReportChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Report(viewId);
    }
};

const Dravik_ViewType_Report ViewType_Report;

} // namespace
