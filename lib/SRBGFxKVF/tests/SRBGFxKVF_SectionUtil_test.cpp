// The pane display of a grid file section: the section's own description in a read-only,
// fixed-pitch, borderless text of fixed size, and an empty text for an empty description.

#include "SRBGFxKVF_SectionUtil.h"

#include "../../KVF/tests/KVFTestSupport.h"
#include "../../srbgf/tests/SRBGFTestSupport.h"

#include "KVF_StandardFixedSizeReadOnlyTextEditGlyph.h"
#include "KV_StringStream.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A section that has nothing to describe.
class SilentSection : public SRBGF_Section_GTSH {
public:
    void WritePaneDisplayDescription(KV_TextStreamFormatter &) const override {}
};

std::string Description(const SRBGF_Section &section) {
    KV_StringStream text;
    section.WritePaneDisplayDescription(text);
    return Str(text);
}

TEST(SRBGFxKVF_SectionUtil, ThePaneDisplayHoldsTheSectionsDescriptionReadOnly) {
    EnsureFrameworkInitialized();
    std::unique_ptr<SRBGF_Section> grid(
        srbgf_test::Grid("North", 3, 2, 100, KV_Point<double>(5, 7), srbgf_test::Values(3, 2)));
    SilentSection silent;
    for (const SRBGF_Section *section :
         {static_cast<const SRBGF_Section *>(grid.get()), static_cast<const SRBGF_Section *>(&silent)}) {
        std::unique_ptr<KVF_Glyph> glyph(SRBGFxKVF_SectionUtil_CreatePaneDisplayGlyph(section));
        auto *edit = dynamic_cast<KVF_StandardFixedSizeReadOnlyTextEditGlyph *>(glyph.get());
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(Str(edit->GetText()), Description(*section));
        EXPECT_TRUE(edit->GetReadOnlyMode());
    }
    EXPECT_NE(Description(*grid).find("Grid Name     : North\n"), std::string::npos);
    EXPECT_EQ(Description(silent), "");
}

} // namespace
