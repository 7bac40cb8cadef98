// The elevation page: the case reference point's elevation (which holds where no source has data),
// the elevation sources, the grid's spacing and area, the map display and the grid's build.

#include "Dravik_View_Elevation.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_DrawElevation.h"
#include "Dravik_Model.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_TerrainView.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"

namespace {

KVF_Glyph *CreateExplanation(const char *text) {
    auto *glyph = new KVF_SimpleBreakingTextDisplayGlyph(text);
    glyph->SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_AtLineFeedsOnly);
    glyph->SetAllowVerticalStretching(false);
    return glyph;
}

Dravik_Chunk_Site *CurrentSite() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    return aCase ? Dravik_GetSite(*aCase) : nullptr;
}

} // namespace

class Dravik_View_Elevation : public Dravik_ElevationTerrainView {
public:
    using Dravik_ElevationTerrainView::Dravik_ElevationTerrainView;

protected:
    void AddDefaultValueControls(KVF_ColumnGlyph *column) override {
        column->AddToBottom(Dravik_CreateSectionLabelGlyph("Default Elevation"));
        column->AddToBottom(
            CreateExplanation("For areas where no other elevation data is specified, the ground \n"
                              "elevation is assumed to equal the reference point elevation."));
        Control_ReferencePointElevation = new Dravik_ValueWithUnitsInputGlyph_ShortDistance(
            Dravik_GetMinHeightOrAltitude(), Dravik_GetMaxHeightOrAltitude(), 0);
        auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        row->AddToRightEdge(new KVF_InlineStoredLabelGlyph("&Reference Point Elevation"));
        row->AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space24));
        row->AddToRightEdge(Control_ReferencePointElevation);
        row->AddToRightEdge(new KVF_InlineStoredLabelGlyph(" above mean sea level"));
        column->AddToBottom(
            new Dravik_SelectedControl_Envelope(row, KV_String("ReferencePointElevationControls")));
    }
    // Only with a site: without one the input is neither read nor written.
    void LoadDefaultValue(const Dravik_Chunk_Elevation &) override {
        if (const Dravik_Chunk_Site *site = CurrentSite())
            Control_ReferencePointElevation->LoadStoredValue(site->GetReferencePointElevation());
    }
    void SaveDefaultValue(Dravik_Chunk_Elevation &) override {
        if (Dravik_Chunk_Site *site = CurrentSite())
            site->SetReferencePointElevation(Control_ReferencePointElevation->GetValue());
    }

private:
    Dravik_ValueWithUnitsInputGlyph *Control_ReferencePointElevation = nullptr;
};

void Dravik_View_Elevation_ManageMapDrawing(const Dravik_Chunk_Elevation *chunk,
                                            Dravik_ChunkDrawContext &context) {
    if (const Dravik_ElevationTerrainView *view = Dravik_ElevationTerrainView::GetInstance())
        view->ManageMapDrawing(chunk, context);
    else
        Dravik_DrawElevation(chunk, context);
}

class Dravik_ViewType_Elevation : public Dravik_ViewType {
public:
    Dravik_ViewType_Elevation() : Dravik_ViewType(Dravik_GetElevationChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Elevation(viewId);
    }
};

namespace {
const Dravik_ViewType_Elevation ViewType_Elevation;
} // namespace
