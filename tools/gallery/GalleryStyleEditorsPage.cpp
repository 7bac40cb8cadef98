// The style editors: a brush, a symbol and a line pattern input with their previews, a disabled
// symbol input; then the brush dialog on a crosshatched pattern, the symbol dialog on a library
// symbol and the line pattern dialog on a custom pattern, each over the main window.

#include "GalleryApplication.h"
#include "GalleryLayout.h"
#include "GallerySteps.h"

#include "KVF_ActionQueue.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVPICxKVF_BrushInputGlyph.h"
#include "KVPICxKVF_BrushQueryDialogBox.h"
#include "KVPICxKVF_DashLinePatternInput.h"
#include "KVPICxKVF_SymbolInputGlyph.h"
#include "KVPICxKVF_SymbolQueryDialogBox.h"
#include "KV_Exception.h"
#include "KV_List.h"

#include <w32_user_api.h>

namespace {

using namespace KVF_FormLayout;
using GalleryLayout::PlainBackground;

KVPIC_Brush CrosshatchBrush() {
    KVPIC_Brush brush(KVPIC_GeometricPatternId_CrosshatchedLines, 2, 9, 5);
    brush.SetRecoloring(KVR_Color(0, 90, 160), KVR_White);
    return brush;
}

KVPIC_Symbol AirplaneSymbol() {
    return KVPIC_Symbol(KV_String("Airplane"), 36, KVR_Color(0, 90, 160), KVR_White);
}

KVPIC_DashLinePattern CustomPattern() {
    KVPIC_DashLinePattern pattern;
    KV_List<double> lengths;
    for (const double l : {4.0, 1.0, 1.0, 1.0})
        lengths.AddToTail(l);
    pattern.SetSegmentLengths(lengths.GetIterator());
    return pattern;
}

KVF_Glyph *StyleInputsPage() {
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).x);
    column->AddToBottom(Rigid(LabelledAbove("Fill:", new KVPICxKVF_BrushInputGlyph(CrosshatchBrush()))));
    column->AddToBottom(Rigid(LabelledAbove(
        "Solid fill:", new KVPICxKVF_BrushInputGlyph(KVPIC_Brush(KVR_Color(200, 60, 40), 60)))));
    column->AddToBottom(Rigid(LabelledAbove("Symbol:", new KVPICxKVF_SymbolInputGlyph(AirplaneSymbol()))));
    auto *disabled = new KVPICxKVF_SymbolInputGlyph(KVPIC_GetDefaultSymbol());
    disabled->SetEnabled(false);
    column->AddToBottom(Rigid(LabelledAbove("Disabled symbol:", disabled)));
    column->AddToBottom(
        Rigid(LabelledAbove("Line pattern:", new KVPICxKVF_DashLinePatternInputGlyph(CustomPattern()))));
    return new KVF_MarginGlyph(column, KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, 0);
}

// Runs a dialog on the value from idle work, over the main window; the page's close cancels it with
// Escape. The dialog stands alone, so nothing of the page is touched once it has gone.
template <class Dialog, class Value> void OpenDialog(const Value &value) {
    GallerySteps::OpenLater(KVF_ActionQueueCallback([value] {
        try {
            Dialog dialog(value);
            dialog.Run();
        } catch (const KV_CancelCurrentOperationException &) {
        }
    }));
}

// The symbol dialog takes its symbol after construction.
class SymbolDialog : public KVPICxKVF_SymbolQueryDialogBox {
public:
    explicit SymbolDialog(const KVPIC_Symbol &symbol) : KVPICxKVF_SymbolQueryDialogBox(false) {
        SetSymbol(symbol);
    }
};

} // namespace

void AddStyleEditorPages(std::vector<GalleryPage> &pages) {
    pages.push_back({"style-inputs", &StyleInputsPage});
    pages.push_back({"brush-dialog", &PlainBackground,
                     [] { OpenDialog<KVPICxKVF_BrushQueryDialogBox>(CrosshatchBrush()); },
                     &GallerySteps::CloseWithEscape});
    pages.push_back({"symbol-dialog", &PlainBackground, [] { OpenDialog<SymbolDialog>(AirplaneSymbol()); },
                     &GallerySteps::CloseWithEscape});
    pages.push_back({"line-pattern-dialog", &PlainBackground,
                     [] { OpenDialog<KVPICxKVF_DashLinePatternQueryDialogBox>(CustomPattern()); },
                     &GallerySteps::CloseWithEscape});
}
