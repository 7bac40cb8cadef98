#pragma once
// KVF_DropdownSelectableClientContainerGlyph puts a dropdown list of labels above a selectable
// client container: choosing a label shows the client registered under it, and the dropdown's
// change notification still travels on to the dialog. Constant clients above and below the
// switching part are shown whatever the choice. By default the dropdown is the caption of a group
// box around the clients; help on the container names the page that is shown.

#include "KVF_ColumnGlyph.h"
#include "KV_Map.h"
#include "KV_String.h"

#include <cstdint>

class KVF_RowGlyph;
class KVF_SelectableClientNullContainerGlyph;
template <class T> class KVF_ParameterizedStringListDropdownGlyph;

class KVF_DropdownSelectableClientContainerGlyph : public KVF_ColumnGlyph {
public:
    // Option bits: the clients' container is sized for the shown client (not for the largest); no
    // group box, the dropdown's row above the clients.
    static constexpr uint32_t Option_SizeForSelectedClient = 1;
    static constexpr uint32_t Option_NoGroupBorder = 2;
    // A negative spacing before a constant client: the standard gap.
    static constexpr int32_t StandardSpacing = -1;

    explicit KVF_DropdownSelectableClientContainerGlyph(uint32_t options);
    ~KVF_DropdownSelectableClientContainerGlyph() override;

    // A caption before the dropdown, followed by three spaces.
    void SetSelectionControlLabel(const KV_String &text);
    // A null client is an empty page; the shown client does not change.
    void AddClient(const KV_String &label, KVF_Glyph *client, const KV_String &helpTopics = KV_String());
    void AddConstantTopClient(KVF_Glyph *glyph, int32_t spacing);
    void AddConstantBottomClient(KVF_Glyph *glyph, int32_t spacing);
    void SetSelection(const KV_String &label);
    KV_String GetSelection() const;
    void SetSelectionByIndex(int32_t index);
    int32_t GetSelectionByIndex() const;
    bool ContainsClientWithLabel(const KV_String &label) const { return LabelToClient.ContainsKey(label); }
    // Shows the client registered under the dropdown's current label.
    void UpdateClientSelection();

    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetDropdown() const { return Dropdown; }
    KVF_SelectableClientNullContainerGlyph *GetSelectableContainer() const { return SelectableContainer; }

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleHelp(KVF_HelpMessage &message, bool secondTry) override;

private:
    // The gap between a constant client and the switching part: negative the standard one.
    static int32_t ConstantClientGap(int32_t spacing);

    KVF_SelectableClientNullContainerGlyph *SelectableContainer;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Dropdown;
    KVF_ColumnGlyph *ClientColumn;
    KVF_RowGlyph *SelectionRow;
    KV_Map<KV_String, KVF_Glyph *> LabelToClient;
    KV_Map<KV_String, KV_String> LabelToHelpTopics;
};
