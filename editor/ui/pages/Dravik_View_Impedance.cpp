// The ground impedance page: the default impedance (which holds where no source has data), the
// impedance sources, the grid's spacing and area, the map display and the grid's build.

#include "Dravik_View_Impedance.h"

#include "Dravik_DrawImpedance.h"
#include "Dravik_ImpedanceValueInputGlyph.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_TerrainView.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"

class Dravik_View_Impedance : public Dravik_ImpedanceTerrainView {
public:
    using Dravik_ImpedanceTerrainView::Dravik_ImpedanceTerrainView;

protected:
    void AddDefaultValueControls(KVF_ColumnGlyph *column) override {
        column->AddToBottom(Dravik_CreateSectionLabelGlyph("Default Ground Impedance"));
        auto *explanation =
            new KVF_SimpleBreakingTextDisplayGlyph("The default ground impedance is used for areas where\nno "
                                                   "other ground impedance data is specified.");
        explanation->SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_AtLineFeedsOnly);
        explanation->SetAllowVerticalStretching(false);
        column->AddToBottom(explanation);
        Control_DefaultImpedance = new Dravik_ImpedanceValueInputGlyph();
        auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        row->AddToRightEdge(new KVF_InlineStoredLabelGlyph("&Default Ground Impedance"));
        row->AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space24));
        row->AddToRightEdge(Control_DefaultImpedance);
        column->AddToBottom(new Dravik_SelectedControl_Envelope(row, KV_String("DefaultImpedanceControls")));
    }
    void LoadDefaultValue(const Dravik_Chunk_Impedance &chunk) override {
        Control_DefaultImpedance->SetValue(chunk.GetDefaultImpedance());
    }
    void SaveDefaultValue(Dravik_Chunk_Impedance &chunk) override {
        chunk.SetDefaultImpedance(Control_DefaultImpedance->GetValue());
    }

private:
    Dravik_ImpedanceValueInputGlyph *Control_DefaultImpedance = nullptr;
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
