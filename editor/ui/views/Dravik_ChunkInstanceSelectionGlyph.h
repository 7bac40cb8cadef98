#pragma once
// The control of a link field (a radial's navigational aid, a flight track's runway or pad ...): a
// dropdown of the objects of one or two chunk types, a button that goes to the selected object's
// page and a button that adds a new object of the linked type and links to it. The go-to button's
// state and tooltip follow the selection at idle time; an object whose type the site's noise models
// hide is explained instead of shown; with two applicable types the user picks the new object's
// type, and the choice is offered again for the same first type for the rest of the run.

#include "Dravik_IdSelectionGlyph.h"

#include "KVF_RowGlyph.h"
#include "KV_Array.h"
#include "KV_UID.h"

#include <cstdint>
#include <memory>

class KVF_StandardBitmapButtonGlyph;

class Dravik_ChunkInstanceSelectionGlyph : public KVF_RowGlyph {
public:
    enum OptionsType : uint32_t {
        // Each choice starts with its type's lower-case name.
        Options_ShowTypeNames = 1,
    };

    // The choices are the chunks of the types in the current case, then the empty choice; built
    // again from the case each time a value is set.
    Dravik_ChunkInstanceSelectionGlyph(const KV_UID &firstTypeId, const KV_UID &secondTypeId,
                                       uint32_t options);
    ~Dravik_ChunkInstanceSelectionGlyph() override;

    void UpdateMyDesiredSize() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

    // The selected chunk's instance id; null for the empty choice.
    KV_UID GetValue() const;
    // An id among no choice (a link to an object the case no longer holds) becomes a choice of its
    // own, "(not in the case)", so that the link is kept until the user picks another; the list
    // holds that choice once, for the id set last.
    void SetValue(const KV_UID &id);
    // While hidden the control asks for no space.
    void SetHidden(bool hidden);

    void GoToChunk();
    void AddChunk();
    // The control's types, in order, that apply to the site's noise models.
    KV_Array<KV_UID> GetTypeIdsApplicableToCurrentlySelectedNoiseModels() const;
    // The idle refresh of the go-to button.
    void InsureButtonsConsistient();

    Dravik_IdSelectionGlyph *GetDropdown() const { return Dropdown; }
    KVF_StandardBitmapButtonGlyph *GetGoToButton() const { return GoToButton; }
    KVF_StandardBitmapButtonGlyph *GetAddButton() const { return AddButton; }

private:
    // The case's chunks of the types, the empty choice, and the lost-link choice for the id when
    // the case lacks it.
    void LoadChoices(const KV_UID &id);

    KV_UID FirstTypeId;
    KV_UID SecondTypeId;
    bool ShowTypeNames;
    Dravik_IdSelectionGlyph *Dropdown;
    KVF_StandardBitmapButtonGlyph *GoToButton;
    KVF_StandardBitmapButtonGlyph *AddButton;
    bool Hidden = false;
    // Expires with the control, for the code that runs after the question's message loop.
    std::shared_ptr<int> Life = std::make_shared<int>(0);
};
