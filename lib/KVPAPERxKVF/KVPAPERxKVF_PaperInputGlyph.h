#pragma once
// KVPAPERxKVF_PaperInputGlyph is the control with which the user chooses a paper: one of the
// standard sizes or a custom width and height in millimetres, and portrait or landscape. Choosing
// a standard size fills in its width and height; editing either turns the choice into "Custom
// Size". The control has no margin inputs: the paper it gives always has its size's default
// margins.

#include "KVF_TableLayoutGlyph.h"
#include "KVPAPER_Paper.h"

class KVF_FloatInputGlyph;
class KVF_RadioButtonGroupGlyph;
template <class T> class KVF_ParameterizedStringListDropdownGlyph;

class KVPAPERxKVF_PaperInputGlyph : public KVF_TableLayoutGlyph {
public:
    // The size drop-down's first entry; the standard sizes follow in their order.
    static constexpr const char *CustomSizeName = "Custom Size";

    KVPAPERxKVF_PaperInputGlyph();
    ~KVPAPERxKVF_PaperInputGlyph() override;

    KVPAPER_Paper GetValue() const;
    // Shows the paper's size and orientation; its own margins are not shown.
    void SetValue(const KVPAPER_Paper &paper);

    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetSizeInput() const { return SizeInput; }
    KVF_FloatInputGlyph *GetWidthInput() const { return WidthInput; }
    KVF_FloatInputGlyph *GetHeightInput() const { return HeightInput; }
    KVF_RadioButtonGroupGlyph *GetOrientationInput() const { return OrientationInput; }

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;

private:
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *SizeInput;
    KVF_FloatInputGlyph *WidthInput;
    KVF_FloatInputGlyph *HeightInput;
    KVF_RadioButtonGroupGlyph *OrientationInput;
};
