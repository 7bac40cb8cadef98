#pragma once
// The report's list of sections on its edit page: one row per section in report order, each an
// edit control that shows the section's description and opens the section's options dialog from
// a button. A new section goes into the report at once; edits, moves and deletions when the grid
// is saved. The grid keeps the report's UID and finds it again in the current case each time; its
// one column, the whole section, is declared once (Dravik_ColumnGridGlyph).

#include "Dravik_Chunk_Report.h"
#include "Dravik_ColumnGridGlyph.h"
#include "Dravik_ReportGenerator.h"

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <vector>

// Shows one section, read-only, 30 characters wide; only its button opens the section's dialog.
class Dravik_ReportGeneratorSectionEditControl : public KVF_TextRepresentedClientWithPopupButtonControlGlyph {
public:
    Dravik_ReportGeneratorSectionEditControl();

    // Shares the section's body until the first edit.
    void SetValue(const Dravik_ReportGeneratorSection &section);
    const Dravik_ReportGeneratorSection &GetValue() const { return Section; }

    // Edits a private copy; a cancelled dialog leaves the section and the text as they were.
    void ProcessPopupButtonPressed() override;
    bool Cust_ShowPopupOnClientClick() const override { return false; }
    KV_String Cust_GetButtonTooltipMessage() const override { return "Press to edit this section"; }

private:
    Dravik_ReportGeneratorSection Section;
};

// Makes the body of a map section for a chunk type; the report's own map section unless a test
// installs another. Without one the add menu offers no map lines.
using Dravik_ReportSectionCreator_ObjectMaps =
    Dravik_ReportGeneratorSectionImp *(*)(const KV_UID &chunkTypeId, ShowMethodType showMethod);
void Dravik_SetReportSectionCreator_ObjectMaps(Dravik_ReportSectionCreator_ObjectMaps creator);

class Dravik_ControlGridGlyph_ReportGeneratorSections
    : public Dravik_ColumnGridGlyph<Dravik_Chunk_Report, Dravik_ReportGeneratorSection> {
public:
    Dravik_ControlGridGlyph_ReportGeneratorSections(Dravik_View *view, const KV_UID &reportId);

    // The table keeps an empty field after the sections: its column's margin gives the grid its width.
    int32_t GetNumFields() const override { return 2; }
    // Asks for the kind of section among those the case's chunk types allow and inserts it at the
    // index; an empty separator line adds nothing, the user's cancel passes on.
    KV_String AddItems(int32_t &insertionIndex, const KV_String &requestText, bool &nothingAdded) override;

    // One line of the add menu: its text and the section it makes (type 0 for a separator).
    struct SectionCreatorHelperStruct {
        KV_String Text;
        Dravik_ReportGeneratorSection::TypeIdType TypeId = Dravik_ReportGeneratorSection::TypeId_EmptySection;
        KV_UID ChunkTypeId;
        ShowMethodType ShowMethod = ShowMethod_Details;
    };
    // The add menu's lines for the case's current noise models, in menu order.
    static std::vector<SectionCreatorHelperStruct> GetAddMenuLines();

protected:
    Dravik_Chunk_Report *EditedChunk() const override;
    KV_Array<Dravik_ReportGeneratorSection> GetItems(const Dravik_Chunk_Report &report) const override {
        return report.GetSections();
    }
    void SetItems(Dravik_Chunk_Report &report,
                  const KV_Array<Dravik_ReportGeneratorSection> &sections) const override;

private:
    KV_UID ReportId;
};
