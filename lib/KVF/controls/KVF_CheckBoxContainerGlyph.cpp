/*
 * Keeps check boxes and their indented clients as siblings in one column, where a client's margin
 * glyph comes directly after its box; that order is the only link between the two. Changes by
 * program code update the client in SetChecked, clicks on a box do so through the button-up
 * notification, and presses on a greyed client through the mouse-down handlers. A glyph inserted
 * between a box and its margin would break the pairing.
 */
#include "KVF_CheckBoxContainerGlyph.h"

#include "KVF_ButtonGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_CheckBoxContainerGlyph";

// The margin glyph after a box is its client, enabled and disabled as a whole.
void SetEnabledStateOfAssociatedClient(KVF_CheckBoxGlyph *box, bool enabled) {
    KV_AssertText(box != nullptr, "CheckBox", SourceFile);
    if (!box || !box->GetParent())
        return;
    // A box without a client is followed by another box or by nothing; the cast then gives null
    // and nothing changes.
    if (auto *margin = dynamic_cast<KVF_MarginGlyph *>(box->GetParent()->GetNextChild(box)))
        margin->SetEnabled(enabled);
}
} // namespace

// During construction the virtual call to GetClientMarginGlyph resolves to this class, so a
// subclass's override does not shape the client given here.
KVF_CheckBoxContainerGlyph::KVF_CheckBoxContainerGlyph(const KV_String &label, KVF_Glyph *client)
    : KVF_ColumnGlyph(ColumnJustify_Left),
      LeftClientMarginThickness(KVF_GetSizeMetric(KVF_SizeMetric_Space32).x),
      TopClientMarginThickness(KVF_GetSizeMetric(KVF_SizeMetric_Space4).y) {
    if (label.GetLength() > 0)
        AddToTop(label, client);
}

KVF_CheckBoxContainerGlyph::~KVF_CheckBoxContainerGlyph() = default;

// The thicknesses are read when the margin is made, so the setters affect only clients added
// afterwards.
KVF_Glyph *KVF_CheckBoxContainerGlyph::GetClientMarginGlyph(KVF_Glyph *client) {
    return new KVF_MarginGlyph(client, static_cast<int32_t>(TopClientMarginThickness),
                               KVF_GetSizeMetric(KVF_SizeMetric_Space8).y,
                               static_cast<int32_t>(LeftClientMarginThickness), 0, 0);
}

void KVF_CheckBoxContainerGlyph::AddToTop(const KV_String &label, KVF_Glyph *client) {
    // Each insertion goes above the earlier ones, so the margin goes in first and the box then
    // lands directly above it.
    if (client)
        KVF_ColumnGlyph::AddToTop(GetClientMarginGlyph(client));
    auto *box = new KVF_CheckBoxGlyph(label);
    KVF_ColumnGlyph::AddToTop(box);
    // A new box is unchecked: its client starts greyed.
    SetEnabledStateOfAssociatedClient(box, false);
}

void KVF_CheckBoxContainerGlyph::AddToBottom(const KV_String &label, KVF_Glyph *client) {
    auto *box = new KVF_CheckBoxGlyph(label);
    KVF_ColumnGlyph::AddToBottom(box);
    if (client)
        KVF_ColumnGlyph::AddToBottom(GetClientMarginGlyph(client));
    // Must follow both insertions, because the margin is found through the box's parent and next
    // sibling.
    SetEnabledStateOfAssociatedClient(box, false);
}

// Counts only boxes, from zero at the top: with a box, its margin and a second box, index 1 gives
// the third child. AddToTop therefore shifts the indices of the boxes already there. An index out
// of range asserts and gives null.
KVF_CheckBoxGlyph *KVF_CheckBoxContainerGlyph::GetCheckBoxByIndex(int32_t index) const {
    int32_t i = 0;
    for (KVF_Glyph *c = GetFirstChild(); c; c = GetNextChild(c))
        if (auto *box = dynamic_cast<KVF_CheckBoxGlyph *>(c))
            if (i++ == index)
                return box;
    KV_AssertFailed("false", SourceFile);
    return nullptr;
}

void KVF_CheckBoxContainerGlyph::SetChecked(bool checked, int32_t index) {
    KVF_CheckBoxGlyph *box = GetCheckBoxByIndex(index);
    if (!box)
        return;
    // No notification goes out, so HandleNotification does not see this change and the client has
    // to be updated here.
    box->SetChecked(checked, false);
    if (IsEnabled())
        SetEnabledStateOfAssociatedClient(box, checked);
}

bool KVF_CheckBoxContainerGlyph::IsChecked(int32_t index) const {
    const KVF_CheckBoxGlyph *box = GetCheckBoxByIndex(index);
    return box && box->IsChecked();
}

void KVF_CheckBoxContainerGlyph::ClickOnDisabledClientTest(KVF_Point point) {
    // The box directly above the current child, or null once a margin or another glyph has come
    // between.
    KVF_CheckBoxGlyph *lastBox = nullptr;
    for (KVF_Glyph *c = GetFirstChild(); c; c = GetNextChild(c)) {
        if (auto *box = dynamic_cast<KVF_CheckBoxGlyph *>(c)) {
            lastBox = box;
            continue;
        }
        auto *margin = dynamic_cast<KVF_MarginGlyph *>(c);
        if (!margin) {
            lastBox = nullptr;
            continue;
        }
        KV_AssertText(lastBox != nullptr, "LastCheckBox", SourceFile);
        KVF_Glyph *client = margin->GetFirstChild();
        KV_AssertText(client != nullptr, "Client", SourceFile);
        // The client itself must contain the point, so a press on the indentation beside it checks
        // nothing.
        if (lastBox && client && client->ContainsPoint(point) && !lastBox->IsChecked()) {
            lastBox->SetChecked(true, true);
            margin->SetEnabled(true);
            return;
        }
        lastBox = nullptr;
    }
}

void KVF_CheckBoxContainerGlyph::SetChildrenEnabled(bool enabled) {
    KVF_ColumnGlyph::SetChildrenEnabled(enabled);
    if (!enabled)
        return;
    // Enabling the children as a whole also reaches the clients of unchecked boxes, which must be
    // greyed again.
    for (KVF_Glyph *c = GetFirstChild(); c; c = GetNextChild(c))
        if (auto *box = dynamic_cast<KVF_CheckBoxGlyph *>(c))
            if (!box->IsChecked())
                SetEnabledStateOfAssociatedClient(box, false);
}

void KVF_CheckBoxContainerGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (!secondTry) {
        if (auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message)) {
            auto *box = dynamic_cast<KVF_CheckBoxGlyph *>(up->GetButton());
            // A box nested inside a client has another parent and must not switch anything in this
            // column.
            if (box && box->GetParent() == this)
                SetEnabledStateOfAssociatedClient(box, box->IsChecked());
        }
    }
    KVF_ColumnGlyph::HandleNotification(message, secondTry);
}

void KVF_CheckBoxContainerGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    // Has to come before the base call, which would otherwise meet the client still greyed.
    if (!secondTry)
        ClickOnDisabledClientTest(message.Location);
    KVF_ColumnGlyph::HandleMouseLeftDown(message, secondTry);
}

void KVF_CheckBoxContainerGlyph::HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) {
    if (!secondTry)
        ClickOnDisabledClientTest(message.Location);
    KVF_ColumnGlyph::HandleMouseRightDown(message, secondTry);
}

void KVF_CheckBoxContainerGlyph::HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) {
    if (!secondTry)
        ClickOnDisabledClientTest(message.Location);
    KVF_ColumnGlyph::HandleMouseMiddleDown(message, secondTry);
}
