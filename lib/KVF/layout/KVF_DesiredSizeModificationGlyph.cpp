/*
 * Builds a size request out of the client's request, values stored by the setters and rules chosen
 * by option bits. The setters write straight into DesiredSize, which therefore serves both as the
 * store and as the result. UpdateMyDesiredSize then overwrites each value that the options do not
 * keep.
 */
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_UnlimitedSize.h"

namespace {
// One value of the request: where it comes from.
KVF_Coordinate Modified(uint32_t options, uint32_t keep, uint32_t firstRule, KVF_Coordinate firstRuleValue,
                        uint32_t secondRule, KVF_Coordinate secondRuleValue, KVF_Coordinate stored,
                        KVF_Coordinate client) {
    // A rule wins over a kept value, and the first rule over the second. With no bit set the
    // client's value is used.
    if (options & firstRule)
        return firstRuleValue;
    if (options & secondRule)
        return secondRuleValue;
    return (options & keep) ? stored : client;
}
} // namespace

KVF_DesiredSizeModificationGlyph::KVF_DesiredSizeModificationGlyph(KVF_Glyph *client, uint32_t options)
    : KVF_NullContainerGlyph(client), Options(options) {}

KVF_DesiredSizeModificationGlyph::~KVF_DesiredSizeModificationGlyph() = default;

// A negative natural width marks a request that awaits recomputation, so a new width is stored as
// its complement while the mark stands: 120 becomes -121. Stored plainly, it would make the
// request look valid and the recomputation could be missed.
void KVF_DesiredSizeModificationGlyph::StoreNaturalWidth(KVF_Coordinate width) {
    DesiredSize.Natural.x = !DesiredSize.IsValid() && width >= 0 ? ~width : width;
}

void KVF_DesiredSizeModificationGlyph::SetDesiredSize(KVF_Point natural, KVF_Point minimum,
                                                      KVF_Point maximum) {
    // The natural size goes through the setter that preserves the mark; the minimum and maximum
    // carry none.
    SetNaturalDesiredSize(natural);
    DesiredSize.Minimum = minimum;
    DesiredSize.Maximum = maximum;
}

void KVF_DesiredSizeModificationGlyph::SetHorizontalDesiredSize(KVF_Coordinate natural,
                                                                KVF_Coordinate minimum,
                                                                KVF_Coordinate maximum) {
    StoreNaturalWidth(natural);
    DesiredSize.Minimum.x = minimum;
    DesiredSize.Maximum.x = maximum;
}

void KVF_DesiredSizeModificationGlyph::SetVerticalDesiredSize(KVF_Coordinate natural, KVF_Coordinate minimum,
                                                              KVF_Coordinate maximum) {
    DesiredSize.Natural.y = natural;
    DesiredSize.Minimum.y = minimum;
    DesiredSize.Maximum.y = maximum;
}

void KVF_DesiredSizeModificationGlyph::SetNaturalDesiredSize(KVF_Point size) {
    StoreNaturalWidth(size.x);
    DesiredSize.Natural.y = size.y;
}

void KVF_DesiredSizeModificationGlyph::SetMimimumDesiredSize(KVF_Point size) {
    DesiredSize.Minimum = size;
}

void KVF_DesiredSizeModificationGlyph::SetMaximumDesiredSize(KVF_Point size) {
    DesiredSize.Maximum = size;
}

void KVF_DesiredSizeModificationGlyph::UpdateMyDesiredSize() {
    // The complement is undone before the options are applied, so that a kept width comes back as
    // it was set: -121 becomes 120. Without a client the stored request is the result.
    if (DesiredSize.Natural.x < 0)
        DesiredSize.Natural.x = ~DesiredSize.Natural.x;
    KVF_Glyph *client = GetClient();
    if (!client)
        return;
    const GlyphSizeRequest &c = client->GetDesiredSize();
    const KVF_Point natural = c.GetNatural(), minimum = c.GetMinimum(), maximum = c.GetMaximum();
    GlyphSizeRequest &d = DesiredSize;
    const uint32_t o = Options;
    // The rules refer to the client's natural size, not to the stored one. With a stored natural
    // width of 200 that is kept and a client's of 80, MinimumWidthIsNatural gives a minimum of 80.
    d.Minimum.x = Modified(o, KeepMinimumWidth, MinimumWidthIsNatural, natural.x, MinimumWidthIsZero, 0,
                           d.Minimum.x, minimum.x);
    d.Natural.x = (o & KeepNaturalWidth) ? d.Natural.x : natural.x;
    d.Maximum.x = Modified(o, KeepMaximumWidth, MaximumWidthIsNatural, natural.x, MaximumWidthIsUnlimited,
                           KVF_UnlimitedSize, d.Maximum.x, maximum.x);
    d.Minimum.y = Modified(o, KeepMinimumHeight, MinimumHeightIsNatural, natural.y, MinimumHeightIsZero, 0,
                           d.Minimum.y, minimum.y);
    d.Natural.y = (o & KeepNaturalHeight) ? d.Natural.y : natural.y;
    d.Maximum.y = Modified(o, KeepMaximumHeight, MaximumHeightIsNatural, natural.y, MaximumHeightIsUnlimited,
                           KVF_UnlimitedSize, d.Maximum.y, maximum.y);
}
