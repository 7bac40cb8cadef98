// The contours page: the noise levels at which a run exports its contour shapefile, the coordinate
// system of that shapefile, and the user-editable elements of the metadata file written beside it.
// Levels are kept as entered, in their order and with repeats; the list input refuses what lies
// outside its range or an empty list before any user action reaches the case.

#include "Dravik_Case.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_ContourMetadataSet.h"
#include "Dravik_ContourMetadataSetInputGlyph.h"
#include "Dravik_View.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_NumberListInputGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVGISxKVF_CoordinateSystemInputGlyph.h"
#include "KV_Array.h"
#include "KV_List.h"

namespace {

constexpr int32_t LevelDigits = 6;
constexpr double LowestLevel = -100000000.0;
constexpr double HighestLevel = 100000000.0;
constexpr int32_t LeastLevels = 1;

// A paragraph of fixed lines between the rows.
KVF_Glyph *Explanation(const KV_String &text) {
    auto *display = new KVF_SimpleBreakingTextDisplayGlyph(text);
    display->SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_AtLineFeedsOnly);
    display->SetAllowVerticalStretching(false);
    return display;
}

class Dravik_View_Contours : public Dravik_View {
public:
    using Dravik_View::Dravik_View;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void SaveControls() override;

private:
    KVF_FloatListInputGlyph *Control_ContourLevels = nullptr;
    KVGISxKVF_CoordinateSystemInputGlyph *Control_ContourCoordinateSystem = nullptr;
    Dravik_ContourMetadataSetInputGlyph *Control_ContourMetadata = nullptr;
};

void Dravik_View_Contours::AddAndLoadControls(KVF_ColumnGlyph *column) {
    Control_ContourLevels = new KVF_FloatListInputGlyph(
        KV_ReadOnlyIterator<double>(KV_CreateNullReadOnlyIteratorReference<double>()), LevelDigits,
        LowestLevel, HighestLevel, LeastLevels);
    Control_ContourCoordinateSystem =
        new KVGISxKVF_CoordinateSystemInputGlyph(KVGISxKVF_CoordinateSystemInput_Options_Usage_Storeage);
    Control_ContourMetadata = new Dravik_ContourMetadataSetInputGlyph(
        Dravik_GetCaseDefaultContourMetadataSet(*Dravik_GetCurrentCase()));

    Dravik_TableCreator creator(column);
    creator.Add(
        KV_String(),
        Explanation("When Dravik runs a case, it exports noise level contours to a file in ARC/INFO\n"
                    "Shapefile format (a common GIS format that most GIS systems can import).  Select\n"
                    "the contour level(s) and the coordinate system of the shapefile."));
    creator.AddSpace_SingleLine();
    creator.Add("Contour Le&vels", Control_ContourLevels);
    creator.AddLabel_TopJustified("Coordinate S&ystem");
    creator.AddControl(Control_ContourCoordinateSystem);
    creator.AddSpace_SingleLine();
    creator.Add(KV_String(),
                Explanation("When Dravik creates a noise contour shapefile, it also creates a metadata file\n"
                            "containing information about the shapefile.  The following user-editable\n"
                            "information is included in the metadata file."));
    creator.AddSpace_SingleLine();
    creator.AddLabel_TopJustified("Contour Meta&data");
    creator.AddControl(Control_ContourMetadata);

    const Dravik_Chunk_Contours *contours = GetEditedChunkAs<Dravik_Chunk_Contours>();
    if (!contours)
        return;
    // A hand-edited case may hold levels outside the range or none: they are shown as stored and
    // refused at the next action, never asserted on.
    KV_Array<double> levels = contours->GetContourLevels();
    Control_ContourLevels->LoadStoredValue(levels.GetIterator());
    Control_ContourCoordinateSystem->SetValue(contours->GetContourCoordinateSystem());
    Control_ContourMetadata->SetValue(contours->GetContourMetadataSet());
}

void Dravik_View_Contours::SaveControls() {
    Dravik_Chunk_Contours *contours = GetEditedChunkAs<Dravik_Chunk_Contours>();
    if (!contours || !Control_ContourLevels)
        return;
    KV_Array<double> levels;
    levels.SetElements(Control_ContourLevels->GetValue());
    contours->SetContourLevels(levels);
    contours->SetContourCoordinateSystem(Control_ContourCoordinateSystem->GetValue());
    contours->SetContourMetadataSet(Control_ContourMetadata->GetValue());
}

class Dravik_ViewType_Contours : public Dravik_ViewType {
public:
    Dravik_ViewType_Contours() : Dravik_ViewType(Dravik_GetContoursChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Contours(viewId);
    }
};

const Dravik_ViewType_Contours ViewType_Contours;

} // namespace
