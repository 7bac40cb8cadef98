#pragma once
// A text paired with one flag per character that says whether the character stays. The kept
// characters are answered as a string, computed on demand and cached until the next change.

#include "KV_BoolSet.h"
#include "KV_String.h"

class KV_StringStencil {
public:
    KV_StringStencil();
    // Every character kept.
    explicit KV_StringStencil(const KV_String &aText);
    // The stencil must have one cell per character.
    KV_StringStencil(const KV_String &aText, const KV_BoolSet &aStencil);

    int32_t GetFullLength() const { return Text.GetLength(); }
    int32_t GetFilteredLength() const;
    const KV_String &GetFilteredString() const;

    // Keeps only the characters from start to start + length - 1, each in its present state.
    void Crop(int32_t start, int32_t length);
    void IncludeSection(int32_t start, int32_t length);
    void RemoveSection(int32_t start, int32_t length);
    void IncludeChar(int32_t index);
    void RemoveChar(int32_t index);

    const KV_String &GetText() const { return Text; }
    const KV_BoolSet &GetStencil() const { return Stencil; }

private:
    KV_String Text;
    KV_BoolSet Stencil;
    mutable KV_String FilteredText;
    mutable bool FilteredTextValid;

    void UpdateFilteredText() const;
};

bool operator==(const KV_StringStencil &a, const KV_StringStencil &b);
inline bool operator!=(const KV_StringStencil &a, const KV_StringStencil &b) {
    return !(a == b);
}
