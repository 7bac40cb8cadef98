#pragma once
// KVF_CharacterSampleGlyph shows one character outside the programs' code page as itself, large,
// in a typeface of wide coverage: the letter that a notice names, so that a person sees the
// letter they typed or pasted beside its code. A combining mark stands on a dotted circle. A
// character that shows nothing or would mislead (a control, a space, a direction mark) is not
// sampled, nor one the typeface has no glyph for: CanShow says so before a notice adds the glyph.

#include "KVF_Glyph.h"
#include "KVR_ConcreteFont.h"

#include <cstdint>

class KVF_CharacterSampleGlyph : public KVF_DrawableGlyph {
public:
    explicit KVF_CharacterSampleGlyph(uint32_t codePoint);
    ~KVF_CharacterSampleGlyph() override;

    // Whether the character is one to sample and the typeface draws it.
    static bool CanShow(uint32_t codePoint);
    uint32_t GetCodePoint() const { return CodePoint; }

    void UpdateMyDesiredSize() override;
    void DrawSelf(KVF_Canvas &canvas) override;

private:
    uint32_t CodePoint;
    KVR_ConcreteFont Font;
};
