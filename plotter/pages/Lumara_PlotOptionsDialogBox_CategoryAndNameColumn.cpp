/*
 * Builds the filter cells of the annotation rule grids and gathers the strings that their popups
 * offer. Pressing a cell's popup button calls back into the column, which walks the primary
 * sections of the plot's grid file and collects categories or names; the cell then shows them in a
 * tick list and turns the ticks into a comma-separated pattern. A column counts as a name column
 * once it has been given a category column, and it then narrows its names by the category text of
 * the row that has the focus. The section tree read last is held in function-level statics, so the
 * columns share one copy of it.
 */
#include "Lumara_PlotOptionsDialogBox_CategoryAndNameColumn.h"

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StoredSetOfStringsListGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_RegularExpression.h"
#include "KV_StringSubroutines.h"
#include "SRBGF_SectionTreeDataHandle.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_Metadata.h"

#include <functional>
#include <set>
#include <string>

namespace {
constexpr const char *SourceName = "plotter/pages/Lumara_PlotOptionsDialogBox_CategoryAndNameColumn";
using Column = Lumara_PlotOptionsDialogBox_CategoryAndNameColumn;

// Letters are compared without regard to case, as the drawing's rule matching does.
constexpr uint32_t PatternOptions = 1;
// The section tree read with errors reported and a missing file counted as an error.
constexpr uint32_t SectionTreeOptions = 3;

// White space is taken out of the whole pattern, inside as well as at the ends: "Main Road"
// becomes "MainRoad". Whatever is matched against the result must have its white space removed
// too, as both callers do, or a name with a space would not match itself.
KV_RegularExpression PatternOf(const KV_String &text) {
    return KV_MakeSimpleRegularExpression(
        KV_StringSubs::RemoveWhiteSpace(KV_StringSubs::StripWhiteSpace(text, Strip_Both)), PatternOptions);
}

// The grid file read last and its sections, shared by every column of every dialog for the run.
KV_FileName &LastGridFileName() {
    // Made on the first call, so it does not depend on the order in which static objects are set
    // up. It starts empty and is written by GetSectionTree alone.
    static KV_FileName name;
    return name;
}
SRBGF_SectionTreeHandle &LastSectionTree() {
    // Null until the first grid file has been read; GetSectionTree tests for that as well as for a
    // changed name.
    static SRBGF_SectionTreeHandle handle;
    return handle;
}

// A cell: the filter text with a popup button that offers the grid file's strings.
class SelectionEditingGlyph : public KVF_ClientWithPopupButtonControlGlyph {
public:
    // Both callbacks capture the column that makes the cell, so that column has to outlive its
    // cells.
    SelectionEditingGlyph(const KV_String &conditionName, std::function<KV_List<KV_String>()> available,
                          std::function<void()> showNoneAvailable)
        : KVF_ClientWithPopupButtonControlGlyph(FocusCode_Client), ConditionName(conditionName),
          Available(std::move(available)), ShowNoneAvailable(std::move(showNoneAvailable)) {}

    KVF_Glyph *CreateClientGlyph() override {
        auto *edit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        edit->SetBorder(KVF_Canvas::Border_None);
        edit->SetFixedSize(15, 1, KVF_TextEditGlyph::HorizontallyFixed, KVF_TextEditGlyph::VerticallyFixed);
        return edit;
    }
    KVF_TextEditGlyph *GetTextClient() {
        auto *edit = dynamic_cast<KVF_TextEditGlyph *>(GetClient());
        KV_AssertText(edit != nullptr, "TEG", SourceName);
        return edit;
    }
    // The const form borrows the other one for its cast and check; nothing is changed through the
    // cast.
    const KVF_TextEditGlyph *GetTextClient() const {
        return const_cast<SelectionEditingGlyph *>(this)->GetTextClient();
    }
    KV_String GetValue() const {
        const KVF_TextEditGlyph *edit = GetTextClient();
        return edit ? edit->GetText() : KV_String();
    }
    void SetValue(const KV_String &text) {
        if (KVF_TextEditGlyph *edit = GetTextClient())
            edit->SetText(text);
    }
    void ProcessPopupButtonPressed() override;
    KV_String Cust_GetButtonTooltipMessage() const override {
        return "Select " + ConditionName + " from list";
    }

private:
    KV_String ConditionName;
    std::function<KV_List<KV_String>()> Available;
    std::function<void()> ShowNoneAvailable;
};

// Reads the strings, lets the user tick them and writes the ticks back as text. With nothing to
// offer, the explanation is shown and the cell keeps its text.
void SelectionEditingGlyph::ProcessPopupButtonPressed() {
    const KV_List<KV_String> strings = Available();
    if (strings.IsEmpty()) {
        ShowNoneAvailable();
        return;
    }
    // Compiled once, before the dialog opens: the same pattern sets the opening ticks and later
    // decides whether a tick differs from them.
    const KV_RegularExpression current = PatternOf(GetValue());
    KVF_SimpleDialogBox dialog("Select " + ConditionName + " of interest",
                               KVF_StandardDialogBox::ButtonsBelowRight, false);
    dialog.AddHelpTopic("Lumara_PlotGeographicAnnotationsDisplayRules_id", 0);
    dialog.AddHelpTopic("Lumara_PlotGeographicAnnotationsDisplayRules_EditingRuleTables_id", 0);
    auto *list = new KVF_StoredSetOfStringsListGlyph(1);
    list->SetCaseSensitivity(KVF_StoredSetOfStringsListGlyph::CaseInsensitive);
    for (auto *s = strings.GetHead(); s; s = s->Next)
        list->AddElement(s->Value, current.Match(KV_StringSubs::RemoveWhiteSpace(s->Value)) ? 1 : 0);
    dialog.AddToClientArea(list, KV_String());
    // No result is looked at after this call, so a normal return counts as OK and the ticks are
    // read.
    dialog.Run();

    // An OK that changes no tick keeps a hand-written pattern as it was typed.
    bool changed = false;
    // Starts true, which is right since the list is known not to be empty here; one unticked
    // string makes it false for good.
    bool all = true;
    std::string ticked;
    for (auto *s = strings.GetHead(); s; s = s->Next) {
        const bool on = list->GetElementState(s->Value) != 0;
        changed = changed || on != current.Match(KV_StringSubs::RemoveWhiteSpace(s->Value));
        all = all && on;
        if (on)
            ticked += (ticked.empty() ? "" : ", ") + std::string(s->Value.GetCharPtr(), s->Value.GetLength());
    }
    // The strings come sorted, so with Parks, Rivers and Roads on offer, adding a tick for Parks
    // to the pattern "Roads" writes "Parks, Roads". Ticking all three writes "*", and clearing the
    // ticks writes an empty text.
    if (changed)
        SetValue(all ? KV_String("*") : KV_String(ticked.c_str()));
}

// The cells of this column come from CreateNewElementGlyph, so the cast holds for them; a glyph of
// another class trips the assertion. Const is dropped so that GetValue and SetValue can share it.
SelectionEditingGlyph *AsSelectionEditingGlyph(const KVF_Glyph *glyph) {
    auto *seg = dynamic_cast<SelectionEditingGlyph *>(const_cast<KVF_Glyph *>(glyph));
    KV_AssertText(seg != nullptr, "SEG", SourceName);
    return seg;
}
} // namespace

// The options are held by reference, not copied: they must outlive the column, and a change of the
// primary grid file is seen by the next popup.
Column::Lumara_PlotOptionsDialogBox_CategoryAndNameColumn(const KV_String &title,
                                                          const KV_String &defaultValue,
                                                          const LumaraPlotOptionsSet &options,
                                                          AnnotationsFamilyType family)
    : KVF_StandardGridColumn<KV_String>(title), DefaultValue(defaultValue), Options(options), Family(family) {
}

Column::~Lumara_PlotOptionsDialogBox_CategoryAndNameColumn() = default;

void Column::SetContainingGrid(KVF_SimpleGridGlyph *grid) {
    KV_AssertText(SimpleGrid == nullptr, "SimpleGrid == nullptr", SourceName);
    SimpleGrid = grid;
}

void Column::SetCategoryColumn(Column *categoryColumn) {
    KV_AssertText(CategoryColumn == nullptr, "CategoryColumn == nullptr", SourceName);
    CategoryColumn = categoryColumn;
}

KV_String Column::GetConditionName() const {
    return IsNameColumn() ? "names" : "categories";
}

KVF_Glyph *Column::CreateNewElementGlyph() const {
    auto *glyph = new SelectionEditingGlyph(
        GetConditionName(), [this] { return GetAvailableStrings(); },
        [this] { ShowNoAvailableStringsError(); });
    // The default value goes into the cell's inner text field, so the cell is initialized before
    // it is set.
    glyph->Initialize();
    glyph->SetBorder(KVF_Canvas::Border_None);
    glyph->SetValue(DefaultValue);
    return glyph;
}

KV_String Column::GetValue(const KVF_Glyph *glyph) const {
    SelectionEditingGlyph *seg = AsSelectionEditingGlyph(glyph);
    return seg ? seg->GetValue() : KV_String();
}

void Column::SetValue(KVF_Glyph *glyph, const KV_String &value) const {
    if (SelectionEditingGlyph *seg = AsSelectionEditingGlyph(glyph))
        seg->SetValue(value);
}

// Reads the category from the cell's control in the focus row, so text typed but not yet saved
// counts. Without a grid, a category column or a focus row the result is empty.
KV_String Column::GetFocusRowCategory() const {
    if (!SimpleGrid || !CategoryColumn)
        return KV_String();
    KVF_StandardGridGlyph *grid = SimpleGrid->AccessStandardGrid();
    const KVF_StandardGridRow *row = grid->GetFocusRow();
    return row ? CategoryColumn->GetValue(grid->GetElementGlyph(row, CategoryColumn)) : KV_String();
}

KV_FileName Column::GetAbsoluteGridFileName() const {
    return KV_FileUtils::StandardSearchForAbsolutePath(Options.GetPrimaryGridFilename(), KV_String(),
                                                       KV_String(), ';');
}

// Reads the file again when its full path differs from the last one or no tree is held yet. The
// reference points into the shared handle, so it should not be kept across a call that may load
// another file.
const SRBGF_SectionTree &Column::GetSectionTree() const {
    const KV_FileName file = GetAbsoluteGridFileName();
    if (!(file == LastGridFileName()) || LastSectionTree().IsNull()) {
        LastSectionTree() = SRBGF_GetSectionTreeHandle(file, SectionTreeOptions);
        // Stored after the read: if reading throws, the old name stays paired with the old tree
        // and the next call tries the new file again.
        LastGridFileName() = file;
    }
    return LastSectionTree().AccessData_ReadOnly();
}

void Column::GetCategoryAndName(const SRBGF_Section &section, KV_String &category, KV_String &name) const {
    // Points at the section's own category text. It stays null for a section of another family,
    // and then neither output is touched.
    const KV_String *found = nullptr;
    switch (Family) {
    case AnnotationsFamily_Point:
        if (auto *m = dynamic_cast<const SRBGF_Section_PNTM *>(&section))
            found = &m->Category;
        else if (auto *s = dynamic_cast<const SRBGF_Section_PNTS *>(&section))
            found = &s->Category;
        break;
    case AnnotationsFamily_Line:
        if (auto *c = dynamic_cast<const SRBGF_Section_LINC *>(&section))
            found = &c->Category;
        else if (auto *m = dynamic_cast<const SRBGF_Section_LINM *>(&section))
            found = &m->Category;
        else if (auto *s = dynamic_cast<const SRBGF_Section_LINS *>(&section))
            found = &s->Category;
        break;
    case AnnotationsFamily_Area:
        if (auto *m = dynamic_cast<const SRBGF_Section_AREM *>(&section))
            found = &m->Category;
        else if (auto *s = dynamic_cast<const SRBGF_Section_ARES *>(&section))
            found = &s->Category;
        break;
    default:
        KV_AssertText(false, "false", SourceName);
        return;
    }
    if (found) {
        category = *found;
        name = SRBGF_SectionUtil_GetProperName(section);
    }
}

// Walks the primary sections once and collects the category, or in a name column the proper name
// of those sections whose category matches the focus row.
KV_List<KV_String> Column::GetAvailableStrings() const {
    KV_RegularExpression categoryPattern;
    if (IsNameColumn())
        categoryPattern = PatternOf(GetFocusRowCategory());
    std::set<std::string> found;
    for (auto it = GetSectionTree().GetPrimarySectionIterator(); it.IsValid(); it.Increment()) {
        // Declared inside the loop so that both are empty for each section; one of another family
        // leaves them so and is passed over below.
        KV_String category, name;
        GetCategoryAndName(*it.Value(), category, name);
        const KV_String &value = IsNameColumn() ? name : category;
        if (value.IsEmpty())
            continue;
        if (IsNameColumn() && !categoryPattern.Match(KV_StringSubs::RemoveWhiteSpace(category)))
            continue;
        // The set drops repeats: three point sections of the category "Roads" give one entry.
        found.insert(std::string(value.GetCharPtr(), value.GetLength()));
    }
    // A std::set of bytes sorts exactly as the case-sensitive comparison does.
    KV_List<KV_String> strings;
    for (const std::string &s : found)
        strings.AddToTail(KV_String(s.c_str()));
    return strings;
}

void Column::ShowNoAvailableStringsError() const {
    static const char *const FamilyWords[] = {"point", "line", "area"};
    // The range test keeps a family outside the table from indexing past its three words; such a
    // value gives an empty word.
    const char *familyWord = Family >= 0 && Family <= AnnotationsFamily_Area ? FamilyWords[Family] : "";
    KV_String text = KV_String("The grid file \"") + GetAbsoluteGridFileName().GetPathName() +
                     "\" does not contain any " + familyWord + " geographic annotations";
    if (IsNameColumn())
        text = text + " with categories that match \"" + GetFocusRowCategory() + "\".";
    else
        text = text + ".";
    KVF_MessageDialogBox box(text, "No " + GetConditionName() + " available",
                             KVF_SimpleMessageDialogBox::PredefinedBitmap_Warning,
                             KVF_MessageDialogBox::SelectedButton_OK, false);
    // The message merely informs, so leaving it by cancel is treated like OK and does not end the
    // operation around it.
    try {
        box.Run();
    } catch (const KV_CancelCurrentOperationException &) {
    }
}
