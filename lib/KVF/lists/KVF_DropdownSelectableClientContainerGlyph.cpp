/*
 * Builds a column in which a dropdown picks the client page to be shown. The label ties the parts
 * together: AddClient enters it in the dropdown and in the maps to the client and its help topics,
 * and the dropdown's current value is later looked up there. A user's choice arrives through
 * HandleNotification, a program's choice through SetSelection or SetSelectionByIndex, and both end
 * in UpdateClientSelection. A page has to be added before its label can be selected.
 */
#include "KVF_DropdownSelectableClientContainerGlyph.h"

#include "KVF_BorderGlyph.h"
#include "KVF_DropdownControlGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_Help.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_SelectableClientNullContainerGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_DropdownSelectableClientContainerGlyph";
} // namespace

KVF_DropdownSelectableClientContainerGlyph::KVF_DropdownSelectableClientContainerGlyph(uint32_t options)
    : KVF_ColumnGlyph(ColumnJustify_Left), SelectableContainer(nullptr), Dropdown(nullptr),
      ClientColumn(nullptr), SelectionRow(nullptr) {
    SelectionRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    Dropdown = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
        KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    SelectionRow->AddToEnd(Dropdown);
    // The container gets one of two options, not both: without the size bit it is made the resize
    // anchor instead.
    SelectableContainer = new KVF_SelectableClientNullContainerGlyph(
        (options & Option_SizeForSelectedClient)
            ? KVF_SelectableClientNullContainerGlyph::Option_SizeForSelectedClient
            : KVF_SelectableClientNullContainerGlyph::Option_IsResizeAnchor);
    ClientColumn = new KVF_ColumnGlyph(ColumnJustify_Left);
    ClientColumn->AddToEnd(SelectableContainer);
    // Without the group box this column has two elements, the dropdown's row and the clients; with
    // it the border glyph is the single element and holds both.
    if (options & Option_NoGroupBorder) {
        SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
        AddToEnd(SelectionRow);
        AddToEnd(ClientColumn);
    } else {
        // A group box whose caption is the dropdown.
        AddToEnd(new KVF_BorderGlyph(ClientColumn, SelectionRow, KVF_BorderGlyph::LabelPosition_TopLeft,
                                     KVF_GetSizeMetric(KVF_SizeMetric_Space6), KVF_Canvas::Border_Etched, 0));
    }
}

KVF_DropdownSelectableClientContainerGlyph::~KVF_DropdownSelectableClientContainerGlyph() = default;

void KVF_DropdownSelectableClientContainerGlyph::SetSelectionControlLabel(const KV_String &text) {
    SelectionRow->AddToLeftEdge(new KVF_StoredLabelGlyph(text + "   ", 0));
}

void KVF_DropdownSelectableClientContainerGlyph::AddClient(const KV_String &label, KVF_Glyph *client,
                                                           const KV_String &helpTopics) {
    if (!client)
        client = new KVF_NullDrawableGlyph(KVF_Coordinate(0));
    // The lookup result is kept because the code goes on after the assertion and needs it again to
    // turn the duplicate away.
    const bool known = LabelToClient.ContainsKey(label);
    KV_AssertText(!known, "not LabelToClientMap.ContainsKey (aLabel)", SourceFile);
    if (known) {
        // The container owns what it is given; a second page under one label is not shown anywhere.
        delete client;
        return;
    }
    Dropdown->AddElement(label);
    // The pointer given here is the same one stored in LabelToClient, and UpdateClientSelection
    // hands it back to SelectClientGlyph to name the page.
    SelectableContainer->AddClient(client, client);
    LabelToClient.AddNew(label, client);
    LabelToHelpTopics.AddNew(label, helpTopics);
}

// A spacing of -1 gives the standard gap and 5 gives 5. A spacing of 0 stays 0, and the callers
// then add no glue at all.
int32_t KVF_DropdownSelectableClientContainerGlyph::ConstantClientGap(int32_t spacing) {
    return spacing < 0 ? KVF_GetSizeMetric(KVF_SizeMetric_Space16).y : spacing;
}

void KVF_DropdownSelectableClientContainerGlyph::AddConstantTopClient(KVF_Glyph *glyph, int32_t spacing) {
    if (const int32_t gap = ConstantClientGap(spacing))
        ClientColumn->AddToTop(new KVF_VerticalGlueGlyph(gap));
    ClientColumn->AddToTop(glyph);
}

void KVF_DropdownSelectableClientContainerGlyph::AddConstantBottomClient(KVF_Glyph *glyph, int32_t spacing) {
    if (const int32_t gap = ConstantClientGap(spacing))
        ClientColumn->AddToBottom(new KVF_VerticalGlueGlyph(gap));
    ClientColumn->AddToBottom(glyph);
}

void KVF_DropdownSelectableClientContainerGlyph::SetSelection(const KV_String &label) {
    // The value goes in first, since UpdateClientSelection takes the label from the dropdown and
    // not from the caller.
    Dropdown->SetValue(label);
    UpdateClientSelection();
}

KV_String KVF_DropdownSelectableClientContainerGlyph::GetSelection() const {
    return Dropdown->GetValue();
}

void KVF_DropdownSelectableClientContainerGlyph::SetSelectionByIndex(int32_t index) {
    Dropdown->SetValueByIndex(index);
    UpdateClientSelection();
}

int32_t KVF_DropdownSelectableClientContainerGlyph::GetSelectionByIndex() const {
    return int32_t(Dropdown->GetValueByIndex());
}

void KVF_DropdownSelectableClientContainerGlyph::UpdateClientSelection() {
    KVF_Glyph *client = nullptr;
    const bool known = LabelToClient.GetValue(Dropdown->GetValue(), client);
    KV_AssertText(known, "LabelToClientMap.ContainsKey (Dropdown->GetValue ())", SourceFile);
    if (known)
        SelectableContainer->SelectClientGlyph(client);
}

void KVF_DropdownSelectableClientContainerGlyph::HandleNotification(KVF_NotificationMessage &message,
                                                                    bool secondTry) {
    // The cast gives null for other kinds of message. The pointer comparison then sorts out
    // changes of other dropdowns, such as one inside a client page, which go to the base class.
    auto *change = dynamic_cast<KVF_DropdownControlChangeNotificationMessage *>(&message);
    if (change && change->GetDropdownControl() == Dropdown) {
        // Not marked handled: the dialog above learns of the change too.
        UpdateClientSelection();
        return;
    }
    KVF_ColumnGlyph::HandleNotification(message, secondTry);
}

void KVF_DropdownSelectableClientContainerGlyph::HandleHelp(KVF_HelpMessage &message, bool secondTry) {
    KVF_ColumnGlyph::HandleHelp(message, secondTry);
    // The topics start out empty, and with an empty string no page help is added to what the base
    // class has done.
    KV_String topics;
    LabelToHelpTopics.GetValue(Dropdown->GetValue(), topics);
    if (!topics.IsEmpty())
        KVF_Help_HandleHelpMessage(topics, message, secondTry);
}
