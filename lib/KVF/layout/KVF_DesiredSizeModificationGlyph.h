#pragma once
// KVF_DesiredSizeModificationGlyph changes its client's size request without touching the
// client: each of the six values (natural, minimum and maximum width and height) is passed
// through, replaced by a value stored on the wrapper, or forced by a rule (minimum = natural,
// minimum = 0, maximum = natural, maximum unlimited), as the option bits say. Dialog layouts use
// it to make a control stretchable, rigid or of a fixed width.

#include "KVF_NullContainerGlyph.h"

#include <cstdint>

class KVF_DesiredSizeModificationGlyph : public KVF_NullContainerGlyph {
public:
    // Per value: keep the stored value, or a rule (which wins over keeping; the first rule wins).
    enum : uint32_t {
        KeepMinimumWidth = 0x0001,
        MinimumWidthIsNatural = 0x0002,
        MinimumWidthIsZero = 0x0004,
        KeepNaturalWidth = 0x0008,
        KeepMaximumWidth = 0x0010,
        MaximumWidthIsNatural = 0x0020,
        MaximumWidthIsUnlimited = 0x0040,
        KeepMinimumHeight = 0x0080,
        MinimumHeightIsNatural = 0x0100,
        MinimumHeightIsZero = 0x0200,
        KeepNaturalHeight = 0x0400,
        KeepMaximumHeight = 0x0800,
        MaximumHeightIsNatural = 0x1000,
        MaximumHeightIsUnlimited = 0x2000,
    };

    KVF_DesiredSizeModificationGlyph(KVF_Glyph *client, uint32_t options);
    ~KVF_DesiredSizeModificationGlyph() override;

    // The setters write the stored request and nothing else; the caller resizes. A request that
    // awaits recomputation keeps awaiting it.
    void SetDesiredSize(KVF_Point natural, KVF_Point minimum, KVF_Point maximum);
    void SetRigidDesiredSize(KVF_Point size) { SetDesiredSize(size, size, size); }
    void SetHorizontallyRigidDesiredSize(KVF_Coordinate width) {
        SetHorizontalDesiredSize(width, width, width);
    }
    void SetVerticallyRigidDesiredSize(KVF_Coordinate height) {
        SetVerticalDesiredSize(height, height, height);
    }
    void SetHorizontalDesiredSize(KVF_Coordinate natural, KVF_Coordinate minimum, KVF_Coordinate maximum);
    void SetVerticalDesiredSize(KVF_Coordinate natural, KVF_Coordinate minimum, KVF_Coordinate maximum);
    void SetNaturalDesiredSize(KVF_Point size);
    void SetMimimumDesiredSize(KVF_Point size);
    void SetMaximumDesiredSize(KVF_Point size);
    void SetNaturalWidthDesiredSize(KVF_Coordinate width) { StoreNaturalWidth(width); }
    void SetMinimumWidthDesiredSize(KVF_Coordinate width) { DesiredSize.Minimum.x = width; }
    void SetMaximumWidthDesiredSize(KVF_Coordinate width) { DesiredSize.Maximum.x = width; }
    void SetNaturalHeightDesiredSize(KVF_Coordinate height) { DesiredSize.Natural.y = height; }
    void SetMinimumHeightDesiredSize(KVF_Coordinate height) { DesiredSize.Minimum.y = height; }
    void SetMaximumHeightDesiredSize(KVF_Coordinate height) { DesiredSize.Maximum.y = height; }
    void MakeHorizontallyStretchable() { DesiredSize.MakeHorizontallyStretchable(); }
    void MakeVerticallyStretchable() { DesiredSize.MakeVerticallyStretchable(); }
    void MakeStretchable() {
        MakeHorizontallyStretchable();
        MakeVerticallyStretchable();
    }
    void MakeHorizontallyCompressable() { DesiredSize.MakeHorizontallyCompressable(); }
    void MakeVerticallyCompressable() { DesiredSize.MakeVerticallyCompressable(); }
    void MakeCompressable() {
        MakeHorizontallyCompressable();
        MakeVerticallyCompressable();
    }

    void UpdateMyDesiredSize() override;

private:
    void StoreNaturalWidth(KVF_Coordinate width);

    uint32_t Options;
};
