// The elevation page: the case reference point's elevation (which holds where no source has data),
// the elevation sources, the grid's spacing and area, the map display and the grid's build.

#include "Dravik_View_Elevation.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_DrawElevation.h"
#include "Dravik_Model.h"
#include "Dravik_TerrainView.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"

#include <optional>

namespace {

KVF_Glyph *CreateExplanation(const char *text) {
    auto *glyph = new KVF_SimpleBreakingTextDisplayGlyph(text);
    // Lines break at the line feeds of the text alone, so the caller's line feeds set the width of
    // the paragraph and a narrower pane does not wrap it again.
    glyph->SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_AtLineFeedsOnly);
    glyph->SetAllowVerticalStretching(false);
    return glyph;
}

// Null without a current case or without a site; both accessors of the elevation row below test
// for it.
Dravik_Chunk_Site *CurrentSite() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    return aCase ? Dravik_GetSite(*aCase) : nullptr;
}

} // namespace

// The reference point's elevation is the site's: without a site the input is neither read nor
// written.
struct ReferencePointElevationRow : KVF_CustomRow<Dravik_ValueWithUnitsInputGlyph> {
    ReferencePointElevationRow()
        : KVF_CustomRow([] {
              return new Dravik_ValueWithUnitsInputGlyph_ShortDistance(Dravik_GetMinHeightOrAltitude(),
                                                                       Dravik_GetMaxHeightOrAltitude(), 0);
          }) {}
    static void Show(Dravik_ValueWithUnitsInputGlyph &input, const std::optional<double> &elevation) {
        if (elevation)
            input.LoadStoredValue(*elevation);
    }
    // Take gives a value even when Show was handed none. It is therefore the test for a site in
    // the row's setter that prevents a write, not an empty optional from here.
    static std::optional<double> Take(const Dravik_ValueWithUnitsInputGlyph &input) {
        return input.GetValue();
    }
};

class Dravik_View_Elevation : public Dravik_ElevationTerrainView {
public:
    explicit Dravik_View_Elevation(const Dravik_ViewId &viewId)
        : Dravik_ElevationTerrainView(viewId, "ReferencePointElevationControls") {
        DefaultRows.Section("Default Elevation");
        DefaultRows.Place([](KVF_FormColumnLayout &layout) {
            layout.AccessColumn()->AddToBottom(
                CreateExplanation("For areas where no other elevation data is specified, the ground \n"
                                  "elevation is assumed to equal the reference point elevation."));
        });
        // The row is declared on the elevation chunk, but both of its accessors ignore that chunk
        // and go to the site of the current case. Saving this page can therefore change the site.
        // The site is looked up at each call and not kept, so a change of case leaves no stale
        // pointer behind.
        DefaultRows
            .Add("&Reference Point Elevation", ReferencePointElevationRow(),
                 KVF_RowField<Dravik_Chunk_Elevation, std::optional<double>>{
                     [](const Dravik_Chunk_Elevation &) -> std::optional<double> {
                         if (const Dravik_Chunk_Site *site = CurrentSite())
                             return site->GetReferencePointElevation();
                         return std::nullopt;
                     },
                     [](Dravik_Chunk_Elevation &, const std::optional<double> &elevation) {
                         if (Dravik_Chunk_Site *site = CurrentSite(); site && elevation)
                             site->SetReferencePointElevation(*elevation);
                     }})
            .Unit(" above mean sea level");
    }
};

void Dravik_View_Elevation_ManageMapDrawing(const Dravik_Chunk_Elevation *chunk,
                                            Dravik_ChunkDrawContext &context) {
    // The instance is fetched at each drawing, since the page can be opened or closed between two
    // of them. Without a page the chunk is drawn directly, so the elevation's drawing does not
    // depend on the page being open.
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
