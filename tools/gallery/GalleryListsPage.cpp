// The gallery's lists page: a tree with node pictures and lines, a list of check boxes, a string
// dropdown and a history field; and a dialog over the main window with its dropdown open.

#include "GalleryApplication.h"
#include "GalleryLayout.h"
#include "GallerySteps.h"

#include "KVF_ActionQueue.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextHistoryListDropdownControlGlyph.h"

#include <w32_user_api.h>

#include <memory>

namespace {

using namespace KVF_FormLayout;
using GalleryLayout::PlainBackground;

using StringDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// Gives only the horizontal part of the metric. ListsPage uses it for the vertical gaps of its
// controls column too, whereas the dialog takes the y part for its own.
KVF_Coordinate Space(KVF_SizeMetricType key) {
    return KVF_GetSizeMetric(key).x;
}

// Takes the glyph first and the label second, the reverse of the Labelled that the inputs page
// calls. Being declared in this namespace, it hides that one for the calls below.
KVF_Glyph *Labelled(KVF_Glyph *client, const char *label) {
    return new KVF_StoredTextClientLabelGlyph(client, label,
                                              KVF_ClientLabelGlyph::LabelPosition_AboveIndented);
}

// An airfield's operations: runways with their tracks, and the aircraft groups.
KVF_Glyph *OperationsTree() {
    auto *tree = new KVF_ListGlyph(KVF_ListGlyph::ListMode_Hierarchical);
    tree->SetShowHierarchicalLines(true);
    tree->SetDesiredSize(KV_Point<int32_t>(220, 200), KV_Point<int32_t>(60, 60), KV_Point<int32_t>(220, 200));
    // A null parent makes the text a root, any other parent gets it as its last child, so the
    // order of the calls is the order in the tree. The element is returned so that it can be the
    // parent of later calls.
    auto add = [tree](KVF_ListGlyphElement *parent, const char *text) {
        auto *e = new KVF_StoredStringListGlyphElement(text);
        if (parent)
            tree->InsertAsLastChild(parent, e);
        else
            tree->InsertAsLastRoot(e);
        return e;
    };
    KVF_ListGlyphElement *runways = add(nullptr, "Runways");
    KVF_ListGlyphElement *r09 = add(runways, "Runway 09");
    add(r09, "Departure track D1");
    add(r09, "Arrival track A1");
    KVF_ListGlyphElement *r27 = add(runways, "Runway 27");
    add(r27, "Departure track D2");
    add(r27, "Closed pattern C1");
    KVF_ListGlyphElement *aircraft = add(nullptr, "Aircraft groups");
    add(aircraft, "Fighters");
    add(aircraft, "Transports");
    add(nullptr, "Run-up pads");
    // OpenAll has to come before Close: the other way round it would open "Aircraft groups" again,
    // and the tree would show no closed node with children.
    tree->OpenAll();
    tree->Close(aircraft);
    // The focus is set first because SelectFocusElement names no element: it selects whichever has
    // the focus, here "Runway 27".
    tree->SetFocus(r27, true);
    tree->SelectFocusElement(true);
    return tree;
}

KVF_Glyph *LayersList() {
    auto *list = new KVF_ListGlyph(KVF_ListGlyph::ListMode_Flat);
    list->SetDesiredSize(KV_Point<int32_t>(180, 120), KV_Point<int32_t>(60, 40), KV_Point<int32_t>(180, 120));
    // Each row pairs a text with the check box state handed to its element: 1 for three of the
    // layers and 0 for the other two, so the list shows both states.
    const struct {
        const char *text;
        long state;
    } layers[] = {
        {"Contours", 1}, {"Flight tracks", 1}, {"Receptor grid", 0}, {"Terrain", 0}, {"Place names", 1}};
    for (const auto &l : layers)
        list->InsertAsLastRoot(new KVF_StoredStringCheckboxAndStringElement(l.text, l.state));
    return list;
}

// Returns the concrete type, not KVF_Glyph, because the dialog keeps the pointer and later calls
// DropdownActive and CreateDropdown on it.
StringDropdown *MetricDropdown() {
    auto *dropdown = new StringDropdown(StringDropdown::Width_WidestElement);
    for (const char *m : {"DNL", "CNEL", "Leq", "SEL", "Lmax"})
        dropdown->AddElement(m);
    return dropdown;
}

KVF_Glyph *SearchField() {
    auto *field = new KVF_TextHistoryListDropdownControlGlyph(24);
    KV_List<KV_String> history;
    for (const char *t : {"Runway 27", "F-16 departures", "night operations"})
        history.AddToTail(t);
    field->SetHistoryList(history.GetIterator());
    return field;
}

KVF_Glyph *ListsPage() {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
    row->SetInterglyphMargin(Space(KVF_SizeMetric_Space16));
    row->AddToEnd(Labelled(OperationsTree(), "Operations:"));
    row->AddToEnd(Labelled(LayersList(), "Layers shown:"));
    auto *controls = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    controls->SetInterglyphMargin(Space(KVF_SizeMetric_Space12));
    controls->AddToEnd(Labelled(MetricDropdown(), "Noise metric:"));
    controls->AddToEnd(Labelled(SearchField(), "Find:"));
    row->AddToEnd(controls);
    return new KVF_MarginGlyph(row, Space(KVF_SizeMetric_Space16), 0);
}

// A modeless dialog with a dropdown, opened once it is shown.
class ContourMetricDialog : public KVF_StandardDialogBox {
public:
    ContourMetricDialog() : KVF_StandardDialogBox(Modeless, "Contour Metric", ButtonsBelowRight, false) {}

    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override {
        organizer->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space12).y);
        Metric = MetricDropdown();
        organizer->AddToEnd(Labelled(Metric, "&Noise metric:"));
        organizer->AddToEnd(Labelled(SearchField(), "&Find:"));
    }
    void Init_AddButtons() override {
        AddOKButton(nullptr, true, KV_Functor<void>());
        AddCancelButton(nullptr, false, KV_Functor<void>());
    }

    // Null until Init_AddClientControls has run. The queued step in OpenDialogWithDropdown tests
    // for that before it uses the pointer.
    StringDropdown *Metric = nullptr;
};

// Owns the one dialog for the opener, its queued step and CloseDialog; null while none is open.
std::unique_ptr<ContourMetricDialog> &Dialog() {
    static std::unique_ptr<ContourMetricDialog> dialog;
    return dialog;
}

// Storing the new dialog destroys one still held from before. Because the dialog is modeless,
// control comes back from Run and the step that opens the list can be queued behind it.
void OpenDialogWithDropdown() {
    Dialog() = std::make_unique<ContourMetricDialog>();
    Dialog()->Run();
    GallerySteps::OpenLater(KVF_ActionQueueCallback([] {
        // Looks the dialog up again when the step runs instead of capturing a pointer, as
        // CloseDialog may have destroyed it by then. A list that is already open is left as it is.
        if (Dialog() && Dialog()->Metric && !Dialog()->Metric->DropdownActive())
            Dialog()->Metric->CreateDropdown();
    }));
}

void CloseDialog() {
    // Destroys the dialog and leaves the holder null, so a queued step that runs later does
    // nothing; with no dialog held, this has no effect.
    Dialog().reset();
}

} // namespace

void AddListsPages(std::vector<GalleryPage> &pages) {
    pages.push_back({"lists", &ListsPage});
    // The entry gives the page's name, its builder, the opener and the closer; "lists" above opens
    // no window and so leaves out the last two.
    pages.push_back({"dialogs-dropdown", &PlainBackground, &OpenDialogWithDropdown, &CloseDialog});
}
