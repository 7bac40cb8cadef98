#pragma once
// KVF_CheckBoxContainerGlyph is a column of check boxes, each optionally with a client glyph
// below it, indented in a margin glyph. A client is enabled exactly while its box is checked; a
// press on the greyed client of an unchecked box checks the box first, so the press then reaches
// the client enabled.

#include "KVF_ColumnGlyph.h"
#include "KV_String.h"

#include <cstdint>

class KVF_CheckBoxGlyph;

class KVF_CheckBoxContainerGlyph : public KVF_ColumnGlyph {
public:
    // With a label, the first box and its client.
    explicit KVF_CheckBoxContainerGlyph(const KV_String &label = KV_String(), KVF_Glyph *client = nullptr);
    ~KVF_CheckBoxContainerGlyph() override;

    void SetLeftClientMarginThickness(long thickness) { LeftClientMarginThickness = thickness; }
    void SetTopClientMarginThickness(long thickness) { TopClientMarginThickness = thickness; }

    void AddToTop(const KV_String &label, KVF_Glyph *client);
    void AddToBottom(const KV_String &label, KVF_Glyph *client);
    // The margin glyph that indents a box's client.
    virtual KVF_Glyph *GetClientMarginGlyph(KVF_Glyph *client);

    KVF_CheckBoxGlyph *GetCheckBoxByIndex(int32_t index) const;
    // Without notification; the client follows unless the container is disabled.
    void SetValue(bool checked, int32_t index) { SetChecked(checked, index); }
    void SetChecked(bool checked, int32_t index);
    bool GetValue(int32_t index) const { return IsChecked(index); }
    bool IsChecked(int32_t index) const;

    // Checks the unchecked box whose client holds the point (client coordinates).
    void ClickOnDisabledClientTest(KVF_Point point);

    void SetChildrenEnabled(bool enabled) override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) override;
    void HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) override;

private:
    long LeftClientMarginThickness;
    long TopClientMarginThickness;
};
