#pragma once
// What the report generator asks of a user interface: showing a report's document, previewing it,
// the file an export writes, a section's options dialog and the map blocks of a map section. The
// editor installs its dialogs and the map's drawing at start-up; with none installed (a batch
// run) a document is neither shown nor previewed, an export is cancelled before anything is
// generated, a section's options stay as they are and a map section's maps are left out, so
// nothing waits for a window.

#include "Dravik_FilteringOptions.h"
#include "Dravik_ReportGenerator.h"
#include "Dravik_SortingOptions.h"

#include "KVFO_Document.h"
#include "KVFO_DocumentStream.h"
#include "KVGIS_MapScale.h"
#include "KV_FileName.h"
#include "KV_Point.h"
#include "KV_String.h"
#include "KV_UID.h"
#include "KV_Vector.h"

#include <functional>
#include <vector>

// What a map section stores of its maps. The manual scale and centre are kept with the section,
// but no page edits them and every map is fitted to its objects.
struct Dravik_ReportMapFields {
    KV_String PrimaryTitle;
    KV_String SecondaryTitle;
    bool UseManualMapScale = false;
    KVGIS_MapScale ManualMapScale;
    bool UseManualMapCenter = false;
    KV_Point<double> ManualMapCenter;
    bool ShowMapScale = true;
    bool ShowNorthArrow = true;
};

// A section's options as its options dialog edits them, in place; an option the section does not
// have is null. May throw KV_CancelCurrentOperationException.
struct Dravik_ReportSectionEdit {
    Dravik_ReportGeneratorSection::TypeIdType TypeId = Dravik_ReportGeneratorSection::TypeId_EmptySection;
    KV_UID ChunkTypeId; // the type of the objects tabled, mapped or summarised
    ShowMethodType ShowMethod = ShowMethod_Details;
    KV_String *SectionName = nullptr;
    KV_Vector<KV_String> *Fields = nullptr; // a table's field symbols in order
    Dravik_ReportMapFields *Map = nullptr;
    Dravik_SortingOptions *Sorting = nullptr;
    Dravik_FilteringOptions *Filtering = nullptr;
};

// One map block of a map section: the objects drawn, the one the map is about (null for a
// summary map, whose objects are all of equal standing) with its own map annotations, and how
// the block is titled and scaled. The case's plot options' annotations are drawn on every map.
struct Dravik_ReportMap {
    KV_UID SubjectId;
    std::vector<KV_UID> ObjectIds;
    KV_String PrimaryTitle;
    KV_String SecondaryTitle;
    bool ShowScale = true;
    bool ShowNorthArrow = true;
    bool FixedSize = false; // the map's cell 6 inches high, for the on-screen report
    bool ShowTextDescriptionOfScale = true;
};

struct Dravik_ReportUserInterface {
    // The document in a dialog with OK alone.
    std::function<void(const KVFO_Document &)> ShowDocument;
    // The document in the print preview from its first page.
    std::function<void(const KVFO_Document &)> PreviewDocument;
    // The file an export writes, the proposed name first; false on Cancel. asText tells a text
    // file from HTML.
    std::function<bool(const KV_FileName &proposed, KV_FileName &fileName, bool &asText)> AskExportFileName;
    std::function<void(const Dravik_ReportSectionEdit &)> EditSection;
    // Appends one map block, which ends its page, to the document's block stream.
    std::function<void(KVFO_DocumentStream &, const Dravik_ReportMap &)> AddMap;
};

// Installs the interface and answers the one installed before.
Dravik_ReportUserInterface Dravik_SetReportUserInterface(Dravik_ReportUserInterface ui);
const Dravik_ReportUserInterface &Dravik_GetReportUserInterface();
// The section's options dialog, when a user interface is installed.
void Dravik_EditReportSection(const Dravik_ReportSectionEdit &edit);
