#pragma once
// KVF_MarginGlyph surrounds one client with four margins: it asks for the client's request plus
// the margins and gives the client the rectangle inside them. Optionally the margins fall away
// while the glyph is shown in a full-screen window.

#include "KVF_Glyph.h"

#include <cstdint>

class KVF_MarginGlyph : public KVF_OrganizationalGlyph {
public:
    enum OptionType : uint32_t { OmitInFullScreenWindow = 1 };
    static constexpr int32_t DefaultMargin = 10;

    KVF_MarginGlyph(KVF_Glyph *client, uint32_t options);
    KVF_MarginGlyph(KVF_Glyph *client, int32_t margin, uint32_t options);
    KVF_MarginGlyph(KVF_Glyph *client, KVF_Point margins, uint32_t options);
    KVF_MarginGlyph(KVF_Glyph *client, int32_t vertical, int32_t horizontal, uint32_t options);
    KVF_MarginGlyph(KVF_Glyph *client, int32_t top, int32_t bottom, int32_t left, int32_t right,
                    uint32_t options);
    ~KVF_MarginGlyph() override;

    // Each setter repaints; the client moves at the next resize.
    void SetTopMargin(int32_t m);
    void SetBottomMargin(int32_t m);
    void SetLeftMargin(int32_t m);
    void SetRightMargin(int32_t m);
    void SetVerticalMargin(int32_t m);
    void SetHorizontalMargin(int32_t m);

    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;

private:
    bool MarginsOmitted() const { return (Options & OmitInFullScreenWindow) && IsInFullScreenWindow(); }

    int32_t TopMargin;
    int32_t BottomMargin;
    int32_t LeftMargin;
    int32_t RightMargin;
    uint32_t Options;
};
