/*
 * Saves and restores the keyboard focus as a triple of envelope id, position and count, instead of
 * a glyph pointer that a rebuilt form would leave stale. Reading goes down the workspace's focus
 * path and back up to the nearest envelope; restoring searches the workspace for an envelope with
 * that id. Both directions number controls with CollectTopmostControls, so they must keep using
 * the same walk for a saved index to mean the same control.
 */
#include "Dravik_SelectedControl.h"

#include "Dravik_Workspace.h"

#include "KVF_ControlGlyph.h"
#include "KV_MD4.h"

#include <cctype>
#include <string>
#include <vector>

namespace {
bool IsLeftOutOfEnvelopeId(char c) {
    return c == ' ' || c == '&';
}

// The control glyphs of the subtree below the glyph with no control between them and it, in
// pre-order; the glyph itself does not count.
void CollectTopmostControls(KVF_Glyph *glyph, std::vector<KVF_Glyph *> &controls) {
    for (KVF_Glyph *child = glyph->GetFirstChild(); child; child = glyph->GetNextChild(child)) {
        // A control is not descended into, so one built from several inner controls counts once.
        if (dynamic_cast<KVF_ControlGlyph *>(child))
            controls.push_back(child);
        else
            CollectTopmostControls(child, controls);
    }
}

// Pre-order search that includes the glyph itself; if two envelopes share an id, the first one met
// wins.
Dravik_SelectedControl_Envelope *FindMatchingEnvelopeImp(KVF_Glyph *glyph, const KV_UID &id) {
    if (auto *envelope = dynamic_cast<Dravik_SelectedControl_Envelope *>(glyph);
        envelope && envelope->GetId() == id)
        return envelope;
    for (KVF_Glyph *child = glyph->GetFirstChild(); child; child = glyph->GetNextChild(child))
        if (Dravik_SelectedControl_Envelope *found = FindMatchingEnvelopeImp(child, id))
            return found;
    return nullptr;
}

Dravik_SelectedControl_Envelope *FindMatchingEnvelope(const KV_UID &id) {
    KVF_Glyph *workspace = Dravik_GetWorkspace();
    return workspace ? FindMatchingEnvelopeImp(workspace, id) : nullptr;
}
} // namespace

Dravik_SelectedControl_Envelope::Dravik_SelectedControl_Envelope(KVF_Glyph *control, const KV_UID &id)
    : KVF_ChangeableClientNullContainerGlyph(control), Id(id) {}

// Id is computed from the parameters, not from RowLabel and InRowLabel: it is declared before
// them, so they are not yet constructed at that point.
Dravik_SelectedControl_Envelope::Dravik_SelectedControl_Envelope(KVF_Glyph *control,
                                                                 const KV_String &rowLabel,
                                                                 const KV_String &inRowLabel)
    : KVF_ChangeableClientNullContainerGlyph(control),
      Id(CreateEnvelopeIdFromControlLabelText(rowLabel + inRowLabel)), RowLabel(rowLabel),
      InRowLabel(inRowLabel) {}

Dravik_SelectedControl_Envelope::~Dravik_SelectedControl_Envelope() = default;

bool Dravik_SelectedControl_Envelope::IsLabelled(const KV_String &text) const {
    const KV_String wanted = Dravik_PlainLabelText(text);
    // An envelope made from an id alone has two empty labels, which an empty text would otherwise
    // match.
    if (wanted.IsEmpty())
        return false;
    return Dravik_PlainLabelText(RowLabel) == wanted || Dravik_PlainLabelText(InRowLabel) == wanted;
}

KV_String Dravik_PlainLabelText(const KV_String &label) {
    std::string shown;
    // A doubled ampersand yields one and moves the pointer past the second; a single one is
    // dropped, also at the end of the text, where c[1] is the terminator.
    for (const char *c = label.GetCharPtr(); *c; ++c)
        if (*c != '&' || c[1] == '&')
            shown += *c == '&' ? *++c : *c;
    const size_t first = shown.find_first_not_of(' ');
    if (first == std::string::npos)
        return KV_String();
    return KV_String(shown.substr(first, shown.find_last_not_of(' ') - first + 1).c_str());
}

KV_UID CreateEnvelopeIdFromControlLabelText(const KV_String &text) {
    std::string kept;
    // "Long &Name" and "long name" both become "longname" and so get the same id. The cast is
    // needed because tolower is undefined for negative char values.
    for (const char *c = text.GetCharPtr(); *c; ++c)
        if (!IsLeftOutOfEnvelopeId(*c))
            kept += char(std::tolower(static_cast<unsigned char>(*c)));
    KV_Hasher hasher;
    hasher.Update(kept.data(), int32_t(kept.size()));
    return hasher.GetHash();
}

Dravik_SelectedControlId Dravik_GetCurrentlySelectedControlId() {
    KVF_Glyph *workspace = Dravik_GetWorkspace();
    if (!workspace || !workspace->GetFocusChild())
        return Dravik_SelectedControlId();
    KVF_Glyph *focused = workspace;
    while (focused->GetFocusChild())
        focused = focused->GetFocusChild();

    KVF_Glyph *control = nullptr;
    Dravik_SelectedControl_Envelope *envelope = nullptr;
    // Each control met on the way up replaces the one before, so the loop ends with the outermost
    // control below the envelope.
    for (KVF_Glyph *g = focused; g && !envelope; g = g->GetParent()) {
        if (dynamic_cast<KVF_ControlGlyph *>(g))
            control = g;
        envelope = dynamic_cast<Dravik_SelectedControl_Envelope *>(g);
    }
    if (!envelope || !control)
        return Dravik_SelectedControlId();

    std::vector<KVF_Glyph *> controls;
    CollectTopmostControls(envelope, controls);
    int32_t index = 0;
    while (index < int32_t(controls.size()) && controls[size_t(index)] != control)
        ++index;
    // A control that is not in the list is saved with a count of 0, which matches no envelope that
    // has controls, so restoring falls back to the first one.
    const bool found = index < int32_t(controls.size());
    return Dravik_SelectedControlId(envelope->GetId(), index, found ? int32_t(controls.size()) : 0);
}

void Dravik_SetSelectedControl(const Dravik_SelectedControlId &id) {
    Dravik_SelectedControl_Envelope *envelope = FindMatchingEnvelope(id.GetEnvelopeId());
    if (!envelope)
        return;
    std::vector<KVF_Glyph *> controls;
    CollectTopmostControls(envelope, controls);
    if (controls.empty())
        return;
    const int32_t index = id.GetControlIndex();
    KVF_Glyph *chosen = index >= 0 && index < int32_t(controls.size()) ? controls[size_t(index)] : nullptr;
    // The count is compared as well because an index can be in range and yet name another control:
    // index 2 of 4 is still valid among 3, but the first control is taken.
    if (!chosen || !chosen->IsEnabled() || int32_t(controls.size()) != id.GetNumControls())
        chosen = controls.front();
    chosen->PutOnFocusPath();
}
