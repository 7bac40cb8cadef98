#pragma once
// Stable identities of controls, so that the focus returns to the same control after a form has
// been rebuilt (undo, back and forward, option dialogs). Envelopes are invisible containers in
// the glyph tree, each with a 128-bit id; a control is named by its envelope's id, its position
// among the envelope's topmost controls and their number. An envelope made from a label text
// keeps its id from one build of a form to the next.

#include "KVF_ChangeableClientNullContainerGlyph.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class Dravik_SelectedControl_Envelope : public KVF_ChangeableClientNullContainerGlyph {
public:
    Dravik_SelectedControl_Envelope(KVF_Glyph *control, const KV_UID &id);
    // The id made by CreateEnvelopeIdFromControlLabelText from the row's label followed by the
    // label within the row that the control follows (none for a control alone on its row).
    Dravik_SelectedControl_Envelope(KVF_Glyph *control, const KV_String &rowLabel,
                                    const KV_String &inRowLabel = KV_String());
    ~Dravik_SelectedControl_Envelope() override;

    KV_UID GetId() const { return Id; }
    const KV_String &GetRowLabel() const { return RowLabel; }
    const KV_String &GetInRowLabel() const { return InRowLabel; }
    // Whether the control's row label or its label within the row reads as the plain text, its
    // access key marks and surrounding blanks left aside ("Lon&g Name" reads "Long Name"); an
    // envelope made from an id alone reads as no text.
    bool IsLabelled(const KV_String &text) const;

private:
    KV_UID Id;
    KV_String RowLabel;
    KV_String InRowLabel;
};

// The label as it reads on the page: without its access key marks ("R&&D" reads "R&D") and the
// blanks around it.
KV_String Dravik_PlainLabelText(const KV_String &label);

// The MD4 digest of the text in lower case without its blanks and ampersands, so that letter
// case, spacing and mnemonic markers do not change the id.
KV_UID CreateEnvelopeIdFromControlLabelText(const KV_String &text);

class Dravik_SelectedControlId {
public:
    // The empty id: null envelope, index 0, no controls.
    Dravik_SelectedControlId() = default;
    Dravik_SelectedControlId(const KV_UID &envelopeId, int32_t controlIndex, int32_t numControls)
        : EnvelopeId(envelopeId), ControlIndex(controlIndex), NumControls(numControls) {}

    KV_UID GetEnvelopeId() const { return EnvelopeId; }
    int32_t GetControlIndex() const { return ControlIndex; }
    int32_t GetNumControls() const { return NumControls; }

private:
    KV_UID EnvelopeId;
    int32_t ControlIndex = 0;
    int32_t NumControls = 0;
};

// The id of the control on the workspace's focus path (the outermost control below the nearest
// envelope), or the empty id.
Dravik_SelectedControlId Dravik_GetCurrentlySelectedControlId();
// Focuses the control the id names, searching the workspace's subtree only. When that control is
// missing or disabled, or the envelope's controls are no longer as many, the envelope's first
// control is focused instead (even a disabled one); an id whose envelope is gone is ignored.
void Dravik_SetSelectedControl(const Dravik_SelectedControlId &id);
