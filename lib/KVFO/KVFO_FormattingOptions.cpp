/*
 * Computes the hashes that identify option bodies, keeps their reference counts and settles the
 * break between two blocks. A handle takes a count on both bodies when it is built, copied or
 * assigned to, and gives them back when it is destroyed or assigned something else.
 */
#include "KVFO_FormattingOptions.h"

#include "KV_MD4.h"

#include <algorithm>

using Options = KVFO_FormattingOptions;

// The factory looks bodies up by this hash alone, so an option left out here would let two
// different sets share one body. The font metrics can be left out because they are measured from
// the font, which is included.
KV_UID Options::OptionsRef1Type::GetCurrentOptionsHash() const {
    KV_Hasher h;
    h << LinkTarget;
    h << BlockLeftIndent << BlockRightIndent << int32_t(BlockJustification)
      << int32_t(BlockVerticalJustification);
    h << LineFirstIndent << LineSubsequentIndent << int32_t(LineJustification);
    h << BlockKeepTogether << int32_t(BlockBreakBefore) << int32_t(BlockBreakAfter) << BlockSpaceBefore
      << BlockSpaceAfter;
    h << Font << int32_t(UnderlineStyle) << LineSpacing << LinePreformatted;
    h << TextColor << BackgroundColor << int32_t(BackgroundColorMode) << int32_t(LineVerticalAlignment)
      << int32_t(WordBreakAfter);
    h << CellLeftMargin << CellRightMargin << CellTopMargin << CellBottomMargin;
    h << CellLeftBorderThickness << CellRightBorderThickness << CellTopBorderThickness
      << CellBottomBorderThickness;
    h << CellLeftBorderColor << CellRightBorderColor << CellTopBorderColor << CellBottomBorderColor;
    return h.GetHash();
}

Options::OptionsRef1Type &Options::OptionsRef1Type::GetDefaultInstance() {
    // This body does not come from new, so its count must never fall to zero.
    static OptionsRef1Type instance;
    return instance;
}

void Options::OptionsRef1Type::DecrementReferenceCount() {
    // After this call the caller must not touch the body unless it holds another count.
    if (--ReferenceCount == 0)
        delete this;
}

KV_UID Options::OptionsRef2Type::GetCurrentOptionsHash() const {
    KV_Hasher h;
    h << Ids;
    return h.GetHash();
}

Options::OptionsRef2Type &Options::OptionsRef2Type::GetDefaultInstance() {
    static OptionsRef2Type instance;
    return instance;
}

void Options::OptionsRef2Type::DecrementReferenceCount() {
    if (--ReferenceCount == 0)
        delete this;
}

KVFO_FormattingOptions::KVFO_FormattingOptions()
    : KVFO_FormattingOptions(&OptionsRef1Type::GetDefaultInstance(), &OptionsRef2Type::GetDefaultInstance()) {
}

KVFO_FormattingOptions::KVFO_FormattingOptions(OptionsRef1Type *options, OptionsRef2Type *ids)
    : Ref1(options), Ref2(ids) {
    // The default and copy constructors delegate here, so each handle is counted once. Neither
    // pointer may be null.
    ++Ref1->ReferenceCount;
    ++Ref2->ReferenceCount;
}

KVFO_FormattingOptions::KVFO_FormattingOptions(const KVFO_FormattingOptions &other)
    : KVFO_FormattingOptions(other.Ref1, other.Ref2) {}

KVFO_FormattingOptions &KVFO_FormattingOptions::operator=(const KVFO_FormattingOptions &other) {
    // The new counts are taken before the old ones are dropped. On self-assignment a body with a
    // count of 1 goes to 2 and back to 1; in the opposite order it would be deleted while still in
    // use.
    ++other.Ref1->ReferenceCount;
    ++other.Ref2->ReferenceCount;
    Ref1->DecrementReferenceCount();
    Ref2->DecrementReferenceCount();
    Ref1 = other.Ref1;
    Ref2 = other.Ref2;
    return *this;
}

KVFO_FormattingOptions::~KVFO_FormattingOptions() {
    Ref1->DecrementReferenceCount();
    Ref2->DecrementReferenceCount();
}

Options::BlockBreakType KVFO_FormattingOptions::GetInterblockBreak(BlockBreakType after,
                                                                   BlockBreakType before) {
    // Never has to be tested first: its number, 1, is below Column at 2, so the maximum would let
    // a column break beat it.
    if (after == BlockBreakType::Never || before == BlockBreakType::Never)
        return BlockBreakType::Never;
    // The remaining kinds are numbered from weakest (as needed) to strongest (odd page).
    return std::max(after, before);
}
