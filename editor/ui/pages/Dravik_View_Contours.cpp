// The contours page: the noise levels at which a run exports its contour shapefile, the coordinate
// system of that shapefile, and the user-editable elements of the metadata file written beside it.
// Levels are kept as entered, in their order and with repeats; the list input refuses what lies
// outside its range or an empty list before any user action reaches the case.

#include "Dravik_Case.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_ContourMetadataSet.h"
#include "Dravik_ContourMetadataSetInputGlyph.h"
#include "Dravik_Model.h"
#include "Dravik_RowsView.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_NumberListInputGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVGISxKVF_CoordinateSystemInputGlyph.h"
#include "KV_Array.h"
#include "KV_List.h"

namespace {

constexpr int32_t LevelDigits = 6;

// A paragraph of fixed lines between the rows.
KVF_Glyph *Explanation(const KV_String &text) {
    auto *display = new KVF_SimpleBreakingTextDisplayGlyph(text);
    display->SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_AtLineFeedsOnly);
    display->SetAllowVerticalStretching(false);
    return display;
}

using Contours = Dravik_Chunk_Contours;

// The levels as stored: a hand-edited case may hold levels outside the range or none, shown as
// stored and refused at the next action, never asserted on.
struct LevelsRow : KVF_CustomRow<KVF_FloatListInputGlyph> {
    LevelsRow()
        : KVF_CustomRow([] {
              return new KVF_FloatListInputGlyph(
                  KV_ReadOnlyIterator<double>(KV_CreateNullReadOnlyIteratorReference<double>()), LevelDigits,
                  Dravik_DeclarationOf<Contours>("ContourLevels").Lowest,
                  Dravik_DeclarationOf<Contours>("ContourLevels").Highest, Dravik_GetMinNumContourLevels());
          }) {}
    static void Show(KVF_FloatListInputGlyph &input, KV_Array<double> levels) {
        input.LoadStoredValue(levels.GetIterator());
    }
    static KV_Array<double> Take(const KVF_FloatListInputGlyph &input) {
        KV_Array<double> levels;
        levels.SetElements(input.GetValue());
        return levels;
    }
};

class Dravik_View_Contours : public Dravik_RowsView<Contours> {
public:
    explicit Dravik_View_Contours(const Dravik_ViewId &viewId) : Dravik_RowsView(viewId) {
        AddExplanation("When Dravik runs a case, it exports noise level contours to a file in ARC/INFO\n"
                       "Shapefile format (a common GIS format that most GIS systems can import).  Select\n"
                       "the contour level(s) and the coordinate system of the shapefile.");
        Rows.Space();
        Rows.Add(Label("ContourLevels"), LevelsRow(), &Contours::GetContourLevels,
                 &Contours::SetContourLevels);
        Rows.Add(Label("ContourCoordinateSystem"), KVF_CustomRow<KVGISxKVF_CoordinateSystemInputGlyph>([] {
                     return new KVGISxKVF_CoordinateSystemInputGlyph(
                         KVGISxKVF_CoordinateSystemInput_Options_Usage_Storeage);
                 }),
                 &Contours::GetContourCoordinateSystem, &Contours::SetContourCoordinateSystem)
            .LabelAtTop();
        Rows.Space();
        AddExplanation("When Dravik creates a noise contour shapefile, it also creates a metadata file\n"
                       "containing information about the shapefile.  The following user-editable\n"
                       "information is included in the metadata file.");
        Rows.Space();
        Rows.Add(Label("ContourMetadataSet"), KVF_CustomRow<Dravik_ContourMetadataSetInputGlyph>([] {
                     return new Dravik_ContourMetadataSetInputGlyph(
                         Dravik_GetCaseDefaultContourMetadataSet(*Dravik_GetCurrentCase()));
                 }),
                 &Contours::GetContourMetadataSet, &Contours::SetContourMetadataSet)
            .LabelAtTop();
    }

private:
    // The label the contours' declaration gives the field under the key.
    static const KV_String &Label(const char *key) { return Dravik_DeclarationOf<Contours>(key).Label; }

    void AddExplanation(const char *text) {
        Rows.Place([text](Dravik_TableRowLayout &layout) {
            layout.AccessCreator().Add(KV_String(), Explanation(text));
        });
    }
};

class Dravik_ViewType_Contours : public Dravik_ViewType {
public:
    Dravik_ViewType_Contours() : Dravik_ViewType(Dravik_GetContoursChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Contours(viewId);
    }
};

const Dravik_ViewType_Contours ViewType_Contours;

} // namespace
