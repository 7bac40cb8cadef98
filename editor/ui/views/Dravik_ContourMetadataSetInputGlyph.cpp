/*
 * Edits a metadata set as an indented outline: headings come from the elements' slash-separated
 * paths, and under them sits one row per element with its text, a reset button and a definition
 * button. Each row tracks whether it stands for the default or for a value of the user's own, and
 * reports the default as a reserved code instead of as text. The set glyph translates between that
 * code and an element being unset, so defaults shown on screen are not written into the set it
 * returns.
 */
#include "Dravik_ContourMetadataSetInputGlyph.h"

#include "KVF_ChildGlyphIterator.h"
#include "KVF_ControlGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <string>
#include <vector>

// Marks "use the default" in SetValue and GetValue. It is kept apart from the default's text so
// that a user's value that happens to equal the default still counts as set. It is never put in
// the text entry by SetValue, which shows the default's text in its place.
const KV_String Dravik_MetadataElementInputGlyph::DefaultValueCode("~2#p+ Unlikely Real Value");

namespace {
// Monospaced text, with margins.
constexpr uint32_t DefinitionDialogOptions = 3;

// Splits at each slash: "A/B/C" gives A, B and C. A null or empty path gives no components, a
// trailing slash adds none, and a doubled slash gives an empty one between its neighbours.
std::vector<std::string> PathComponents(const char *path) {
    std::vector<std::string> components;
    std::string rest = path ? path : "";
    for (size_t slash; (slash = rest.find('/')) != std::string::npos; rest.erase(0, slash + 1))
        components.push_back(rest.substr(0, slash));
    if (!rest.empty())
        components.push_back(rest);
    return components;
}

// Indents by depth steps of the 32-space metric's width; depth 0 gives glue of no width.
KVF_RowGlyph *IndentedRow(int32_t depth, KVF_Glyph *content) {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Bottom);
    row->AddToRightEdge(new KVF_HorizontalGlueGlyph(depth * KVF_GetSizeMetric(KVF_SizeMetric_Space32).x));
    row->AddToRightEdge(content);
    return row;
}
} // namespace

Dravik_MetadataElementInputGlyph::Dravik_MetadataElementInputGlyph(Dravik_MetadataElementIdType id,
                                                                   const KV_String &defaultValue)
    : KVF_RowGlyph(RowJustify_Center), ElementId(id), DefaultValue(defaultValue) {
    const Dravik_MetadataElementInfo &info = Dravik_GetMetadataElementInfo(id);
    Input = new KVF_TextEditGlyph(info.IsMultiLine ? KVF_TextEditGlyph::LineMode_AutoResizingMultiLine
                                                   : KVF_TextEditGlyph::LineMode_SingleLine);
    Input->SetText(DefaultValue);
    ResetButton =
        new KVF_StandardBitmapButtonGlyph("Dravik_ResetToDefaultValue_SmallButton",
                                          KVF_ButtonGlyph::ToggleMode_OneState, KVF_ButtonGlyph::State_Up);
    ResetButton->SetDisabledButtonImage("Dravik_ResetToDefaultValue_Disabled_SmallButton");
    ResetButton->SetTooltipMessageText("Reset element to default value");
    // The entry starts out showing the default, so there is nothing to reset yet.
    ResetButton->SetEnabled(false);
    DefinitionButton = new KVF_StandardBitmapButtonGlyph("Dravik_ShowInformation_SmallButton");
    DefinitionButton->SetTooltipMessageText("Show element definition");
    const int32_t gap = KVF_GetSizeMetric(KVF_SizeMetric_Space16).x;
    AddToRightEdge(Input);
    AddToRightEdge(new KVF_HorizontalGlueGlyph(gap));
    AddToRightEdge(ResetButton);
    AddToRightEdge(new KVF_HorizontalGlueGlyph(gap));
    AddToRightEdge(DefinitionButton);
}

Dravik_MetadataElementInputGlyph::~Dravik_MetadataElementInputGlyph() = default;

// While the default is in use the entry's text is not consulted; the code is returned even though
// the entry shows the default's text.
KV_String Dravik_MetadataElementInputGlyph::GetValue() const {
    return UsingDefault ? DefaultValueCode : Input->GetText();
}

// Only the code selects the default. Passing text equal to the default makes it a set value and
// leaves the reset button enabled.
void Dravik_MetadataElementInputGlyph::SetValue(const KV_String &value) {
    UsingDefault = value == DefaultValueCode;
    Input->SetText(UsingDefault ? DefaultValue : value);
    ResetButton->SetEnabled(!UsingDefault);
}

void Dravik_MetadataElementInputGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    // On the second try change is null, so every branch below is skipped and the message goes
    // straight to the base class.
    auto *change = secondTry ? nullptr : dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message);
    if (change && change->GetControl() == Input) {
        // The first keystroke makes the element the user's, even if the text ends as the default.
        if (UsingDefault) {
            // From here on GetValue returns the entry's text, not the code.
            UsingDefault = false;
            ResetButton->SetEnabled(true);
        }
    } else if (change && change->GetControl() == ResetButton) {
        SetValue(DefaultValueCode);
        // SetValue has just disabled the reset button that was pressed, so the focus is put on the
        // first control the iterator finds in this row.
        KV_Iterator<KVF_ControlGlyph *> first = KVF_GetTopmostChildControlGlyphIterator(this, true);
        if (first.IsValid())
            first.Value()->PutOnFocusPath();
    } else if (change && change->GetControl() == DefinitionButton) {
        ShowElementDefinition();
        // Only this branch marks the message handled; edits and resets still reach the base class
        // below.
        message.SetHandled();
    }
    if (!message.IsHandled())
        KVF_RowGlyph::HandleNotification(message, secondTry);
}

KV_String Dravik_MetadataElementInputGlyph::DefinitionText(Dravik_MetadataElementIdType id) {
    const Dravik_MetadataElementInfo &info = Dravik_GetMetadataElementInfo(id);
    KV_String text(info.Path);
    text.Append("\n\n");
    text.Append(info.Definition);
    text.Append("\n\n");
    text.Append("For more information, see FGDC-STD-001-1998, \"Content Standard\n");
    text.Append("for Digital Geospatial Metadata Workbook\", Version 2.0, Federal\n");
    text.Append("Geographic Data Committee, May 1, 2000.\n");
    return text;
}

void Dravik_MetadataElementInputGlyph::ShowElementDefinition() {
    KVF_SimpleTextReportDialogBox dialog(DefinitionText(ElementId), "Metadata Element Definition",
                                         DefinitionDialogOptions);
    dialog.Run();
}

Dravik_ContourMetadataSetInputGlyph::Dravik_ContourMetadataSetInputGlyph(
    const Dravik_ContourMetadataSet &defaultSet)
    : KVF_ColumnGlyph(ColumnJustify_Left), DefaultSet(defaultSet) {
    const int32_t gap = KVF_GetSizeMetric(KVF_SizeMetric_Space8).y;
    // Holds the path of the element just before, the only one compared against. Elements sharing a
    // heading must therefore have neighbouring ids, or the heading appears again.
    std::vector<std::string> previous;
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i) {
        const auto id = static_cast<Dravik_MetadataElementIdType>(i);
        const std::vector<std::string> path = PathComponents(Dravik_GetMetadataElementInfo(id).Path);
        for (size_t depth = 0; depth < path.size(); ++depth) {
            // A component equal to the one at the same depth in the previous path already has its
            // heading. After "A/B", the path "A/C" adds just "C:" at depth 1, and its input row
            // goes in at depth 2.
            if (depth < previous.size() && previous[depth] == path[depth])
                continue;
            // No gap above the very first heading.
            if (GetFirstChild())
                AddToBottom(new KVF_VerticalGlueGlyph(gap));
            AddToBottom(IndentedRow(static_cast<int32_t>(depth),
                                    new KVF_InlineStoredLabelGlyph((path[depth] + ":").c_str())));
        }
        // The array index is the element's id; SetValue and GetValue rely on that.
        ElementInputs[i] = new Dravik_MetadataElementInputGlyph(id, DefaultSet.GetElementValue(id));
        AddToBottom(new KVF_VerticalGlueGlyph(gap));
        AddToBottom(IndentedRow(static_cast<int32_t>(path.size()), ElementInputs[i]));
        previous = path;
    }
}

Dravik_ContourMetadataSetInputGlyph::~Dravik_ContourMetadataSetInputGlyph() = default;

// Replaces every row's state: an element missing from the set goes back to its default, discarding
// what the row held.
void Dravik_ContourMetadataSetInputGlyph::SetValue(const Dravik_ContourMetadataSet &set) {
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i) {
        const auto id = static_cast<Dravik_MetadataElementIdType>(i);
        ElementInputs[i]->SetValue(set.ElementValueIsSet(id)
                                       ? set.GetElementValue(id)
                                       : Dravik_MetadataElementInputGlyph::DefaultValueCode);
    }
}

// Rows on their default are left out, so passing the result back to SetValue shows them as
// defaults again. An entry the user emptied is not on its default, and its empty text is stored.
Dravik_ContourMetadataSet Dravik_ContourMetadataSetInputGlyph::GetValue() const {
    Dravik_ContourMetadataSet set;
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i) {
        const KV_String value = ElementInputs[i]->GetValue();
        if (value != Dravik_MetadataElementInputGlyph::DefaultValueCode)
            set.SetElementValue(static_cast<Dravik_MetadataElementIdType>(i), value);
    }
    return set;
}
