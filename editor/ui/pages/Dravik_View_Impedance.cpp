// The ground impedance page: the default impedance (which holds where no source has data), the
// impedance sources, the grid's spacing and area, the map display and the grid's build.

#include "Dravik_View_Impedance.h"

#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_DrawImpedance.h"
#include "Dravik_GoToField.h"
#include "Dravik_ImpedanceValueInputGlyph.h"
#include "Dravik_TerrainView.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"

class Dravik_View_Impedance : public Dravik_ImpedanceTerrainView {
public:
    explicit Dravik_View_Impedance(const Dravik_ViewId &viewId)
        : Dravik_ImpedanceTerrainView(viewId, "DefaultImpedanceControls") {
        DefaultRows.Section("Default Ground Impedance");
        DefaultRows.Place([](KVF_FormColumnLayout &layout) {
            auto *explanation = new KVF_SimpleBreakingTextDisplayGlyph(
                "The default ground impedance is used for areas where\nno "
                "other ground impedance data is specified.");
            explanation->SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_AtLineFeedsOnly);
            explanation->SetAllowVerticalStretching(false);
            layout.AccessColumn()->AddToBottom(explanation);
        });
        Default = &DefaultRows.Add(Dravik_DeclarationOf<Dravik_Chunk_Impedance>("DefaultImpedance").Label,
                                   KVF_CustomRow<Dravik_ImpedanceValueInputGlyph>(
                                       [] { return new Dravik_ImpedanceValueInputGlyph(); }),
                                   &Dravik_Chunk_Impedance::GetDefaultImpedance,
                                   &Dravik_Chunk_Impedance::SetDefaultImpedance);
    }

    // A cover of the ground cover library is edited in the default impedance's input: its dropdown
    // lists the covers, and its buttons add and delete them.
    KVF_Glyph *FindFieldControl(const KV_String &key) const override {
        if (Dravik_ParseFieldPlace(key).ListKey == KV_String("GroundCoverLibrary"))
            return Default->Get();
        return Dravik_ImpedanceTerrainView::FindFieldControl(key);
    }

private:
    Rows::Row<KVF_CustomRow<Dravik_ImpedanceValueInputGlyph>> *Default = nullptr;
};

void Dravik_View_Impedance_ManageMapDrawing(const Dravik_Chunk_Impedance *chunk,
                                            Dravik_ChunkDrawContext &context) {
    if (const Dravik_ImpedanceTerrainView *view = Dravik_ImpedanceTerrainView::GetInstance())
        view->ManageMapDrawing(chunk, context);
    else
        Dravik_DrawImpedance(chunk, context);
}

class Dravik_ViewType_Impedance : public Dravik_ViewType {
public:
    Dravik_ViewType_Impedance() : Dravik_ViewType(Dravik_GetImpedanceChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Impedance(viewId);
    }
};

namespace {
const Dravik_ViewType_Impedance ViewType_Impedance;
} // namespace
