// The editor's answer to what the report generator asks of a user interface: the document dialog,
// the print preview, the export's file-name query, the shared options dialog of the table, map and
// operations summary sections, and the map blocks drawn with the map pane's picture. Installed by
// a static object of this unit.

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_MapPrinting.h"
#include "Dravik_ReportGenerator_SharedOptionsDialogBox.h"
#include "Dravik_ReportUserInterface.h"
#include "Dravik_SortingOptionsEditingGlyph.h"

#include "KVFOxKVF_PrintPreviewDocument.h"
#include "KVFOxKVF_SimpleDocumentDialogBox.h"
#include "KVF_FileNameQueryDialogBox.h"
#include "KV_Exception.h"

namespace {

void ShowDocument(const KVFO_Document &document) {
    KVFOxKVF_SimpleDocumentDialogBox box(document, KVFOxKVF_SimpleDocumentDialogBox::Flag_OKButtonOnly);
    box.Run();
}

void PreviewDocument(const KVFO_Document &document) {
    KVFOxKVF_PrintPreviewDocument(document, 0);
}

bool AskExportFileName(const KV_FileName &proposed, KV_FileName &fileName, bool &asText) {
    static int textFilterMarker = 0;
    KVF_FileNameQueryDialogBox box;
    box.SetQueryMode(KVF_FileNameQueryDialogBox::QueryMode_Save);
    box.SetTitle("Export report");
    box.AddFilter("HTML", "htm,html", nullptr, false);
    box.AddFilter("Text", "txt", &textFilterMarker, false);
    box.SetDefaultExtension("htm");
    box.SetVerifyOnOverwrite(true);
    box.SetFileMustExist(false);
    box.SetInhibitAllFilesFilter(true);
    box.SetOptionsFolderName("Dravik_ReportGenerator_ExportReport");
    box.SetFileName(proposed);
    try {
        box.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        return false;
    }
    fileName = box.GetFileName();
    asText = box.GetSelectedFilter() == &textFilterMarker;
    return true;
}

// The pages each section type shows: its name first, then what it has of fields, map, sorting
// (where the type has keys to sort by) and filtering. A map section of a summary map has no
// object symbols in its titles and no sorting; one of a single-instance type no filtering.
void EditSection(const Dravik_ReportSectionEdit &edit) {
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(edit.ChunkTypeId);
    if (!type)
        return;
    const bool summaryMap = edit.Map && edit.ShowMethod == ShowMethod_Summary;
    SharedOptionsDialogBox dialog("Options for Report Section \"" + *edit.SectionName + "\"");
    dialog.AddPage(new SharedOptionsDialogBoxPage_SectionName(*edit.SectionName));
    if (edit.Fields)
        dialog.AddPage(new SharedOptionsDialogBoxPage_Fields(*edit.Fields, edit.ChunkTypeId));
    if (edit.Map)
        dialog.AddPage(new SharedOptionsDialogBoxPage_MapOptions(*edit.Map, summaryMap ? nullptr : type));
    if (edit.Sorting && !summaryMap &&
        Dravik_SortingOptionsEditingGlyph::AreAnySortingKeysAvailable(edit.ChunkTypeId,
                                                                      *Dravik_GetCurrentCase()))
        dialog.AddPage(new SharedOptionsDialogBoxPage_SortingOptions(*edit.Sorting, edit.ChunkTypeId));
    if (edit.Filtering &&
        (!edit.Map || type->GetInstanceNumber() == Dravik_ChunkType::InstanceNumber_Multiple))
        dialog.AddPage(new SharedOptionsDialogBoxPage_FilteringOptions(*edit.Filtering, edit.ChunkTypeId));
    dialog.Run();
}

void AddMap(KVFO_DocumentStream &stream, const Dravik_ReportMap &map) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_PictureOptions picture;
    if (map.SubjectId.IsNull()) {
        for (const KV_UID &id : map.ObjectIds)
            picture.AddElement(id, Dravik_PlotPriority_MultipleInstance);
    } else {
        picture.AddElement(map.SubjectId, Dravik_PlotPriority_SingleInstance);
        if (const Dravik_Chunk *chunk = aCase.GetChunkByInstanceId(map.SubjectId))
            Dravik_AddMapElements(picture, chunk->GetMapAnnotations(), aCase);
    }
    if (const Dravik_Chunk_PlotOptions *plotOptions = Dravik_GetPlotOptions(aCase))
        Dravik_AddMapElements(picture, plotOptions->GetMapAnnotations(), aCase);
    Dravik_MapPrintingOptions printing;
    printing.SetPrimaryTitle(map.PrimaryTitle);
    printing.SetSecondaryTitle(map.SecondaryTitle);
    printing.SetShowScale(map.ShowScale);
    printing.SetShowNorthArrow(map.ShowNorthArrow);
    printing.SetFixedSizeForMaps(map.FixedSize);
    printing.SetShowTextDescriptionOfScale(map.ShowTextDescriptionOfScale);
    Dravik_AddMapToDocumentBlockstream(stream, picture, printing);
}

struct InstallReportDialogs {
    InstallReportDialogs() {
        Dravik_SetReportUserInterface(
            {ShowDocument, PreviewDocument, AskExportFileName, EditSection, AddMap});
    }
} Installer;

} // namespace
