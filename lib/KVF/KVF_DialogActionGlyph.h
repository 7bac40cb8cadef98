#pragma once
// Dialog keyboard navigation. KVF_MnemonicQueryMessage is how a dialog finds the glyph that owns
// the mnemonic of a pressed key: it asks one glyph at a time, and a glyph whose label marks that
// character with "&" answers by marking the query handled (and acts when the perform flag is set).
// The same unit's helpers tell labels where their mnemonic is and how their text is shown.

#include "KVF_Message.h"
#include "KV_String.h"

class KVF_MnemonicQueryMessage : public KVF_GenericMessage {
public:
    explicit KVF_MnemonicQueryMessage(char mnemonic) : Mnemonic(mnemonic) {}

    // The query reaches only the glyph it is dispatched to.
    KVF_MessageRouter *GetRouter() override;

    // Whether the text marks the queried character (either case) as its mnemonic: the first "&"
    // followed by it counts, unless that "&" is the second half of an escaped "&&".
    bool ContainsMnemonic(const KV_String &text) const;
    // The text as shown: each single "&" dropped, each "&&" shown as one "&".
    static KV_String RemoveMenomics(const KV_String &text);

    // Set by the sender before the final dispatch to the chosen glyph, which then carries out its
    // action.
    bool Perform = false;
    char Mnemonic;
};
