// The message document: a set of every kind of message gives exactly the committed markup, which
// reads as a formatted document; the out-of-date warning follows the current case's undo
// checksum, through an edit and through storing and reading the case back.

#include "DravikTestSupport.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_FormatMessageSet.h"
#include "Dravik_RequiredChunks.h"

#include "KV_StringStream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {
const KV_UID Tower(KV_String("aaaa-0000-0000-0000-0000-0000-0000-0001"));
const KV_UID Unnamed(KV_String("aaaa-0000-0000-0000-0000-0000-0000-0002"));
const KV_UID Deleted(KV_String("dddd-0000-0000-0000-0000-0000-0000-0009"));

std::string Markup(const Dravik_MessageSet &set, const char *prefix, bool check) {
    KV_StringStream stream(0);
    Dravik_WriteMessageSetMarkup(stream, set, prefix, check);
    return KV_String(stream).GetCharPtr();
}

std::string ReadFixture(const char *name) {
    std::ifstream in(std::string(SONDREL_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Dravik_Message Message(int32_t category, const char *text, std::initializer_list<KV_UID> ids = {},
                       bool formatted = false) {
    Dravik_Message m;
    m.Category = static_cast<Dravik_MessageCategoryType>(category);
    m.Description = text;
    m.Formatted = formatted;
    for (const KV_UID &id : ids)
        m.ChunkIds.AddToTail(id);
    return m;
}

// A current case holding two points of interest, one named with markup characters and one with
// blanks only.
void MakeCurrentCase() {
    Dravik_Case empty;
    Dravik_GetCurrentCase()->Copy(empty);
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_AddPointOfInterest(Tower, current)->SetInstanceName("Tower <A&B>");
    Dravik_AddPointOfInterest(Unnamed, current)->SetInstanceName("   ");
    Dravik_InsureRequiredChunksPresent(current);
}

bool HasOutOfDateParagraph(const std::string &markup) {
    return markup.find("Report Out Of Date - ") != std::string::npos;
}
} // namespace

TEST(FormatMessageSet, EveryKindOfMessageGivesTheCommittedMarkup) {
    MakeCurrentCase();
    Dravik_MessageSet set;
    set.SetTitle("Check of \"Field\" <A&B>");
    set.SetRegenerationInstructions("Check again.");
    set.AddMessage(Message(Dravik_MessageCategory_Error, "Run canceled by user."));
    set.AddMessage(Message(Dravik_MessageCategory_Error, "run canceled at 3 o'clock\n\nSee <log> & retry",
                           {Tower, Unnamed, Deleted, Dravik_GetPointOfInterestChunkTypeId()}));
    set.AddMessage(Message(Dravik_MessageCategory_Warning, "Warning about \"quotes\"",
                           {Deleted, Dravik_GetSiteChunkTypeId()}));
    set.AddMessage(Message(Dravik_MessageCategory_Success, "Checked in 0.5 s"));
    set.AddMessage(Message(Dravik_MessageCategory_Important, "Caf\xe9"));
    set.AddMessage(Message(Dravik_MessageCategory_Note, "A note\n"));
    set.AddMessage(Message(Dravik_MessageCategory_Tip,
                           "<kvfo_para>Use <kvfo_flowgroup font_weight='bold'>this</kvfo_flowgroup> &#38; "
                           "that</kvfo_para>",
                           {}, true));
    set.AddMessage(Message(7, "From a newer program"));

    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    const std::string markup = Markup(set, "~~ChunkId~~", false);
    EXPECT_EQ(markup, ReadFixture("MessageDocument.kvfo"));
    EXPECT_TRUE(set.GetCaseStateChecksum().IsNull()) << "no stamp without the check";
    const KVFO_Document document = Dravik_FormatMessageSet(set, "~~ChunkId~~", false);
    EXPECT_STREQ(document.GetName().GetCharPtr(), "Dravik Messages");
}

TEST(FormatMessageSet, AnEmptySetTellsHowToCheckTheCase) {
    MakeCurrentCase();
    EXPECT_EQ(Markup(Dravik_MessageSet(), "", false),
              "<kvfo_document><kvfo_section><kvfo_blockstream>\n"
              "<kvfo_para font_weight='bold'>No Current Messages</kvfo_para>\n"
              "<kvfo_para>Choose <kvfo_flowgroup font_family='sansserif' font_height='- 2 pt'>Check "
              "Case</kvfo_flowgroup> from the <kvfo_flowgroup font_family='sansserif' font_height='- 2 "
              "pt'>Case</kvfo_flowgroup> menu to check this Dravik case for errors.</kvfo_para>\n"
              "</kvfo_blockstream></kvfo_section></kvfo_document>\n");
}

TEST(FormatMessageSet, TheWarningFollowsTheUndoChecksumOfTheCurrentCase) {
    MakeCurrentCase();
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_MessageSetGenerator generator("Results", "Choose Check Case & look again.");
    generator.AddError("Bad", Tower);
    Dravik_GetMessages(current)->SetMessageSet(generator.GetMessageSet());
    const Dravik_MessageSet &set = Dravik_GetMessages(current)->GetMessageSet();

    EXPECT_FALSE(HasOutOfDateParagraph(Markup(set, "", true))) << "shown first: stamped";
    EXPECT_EQ(set.GetCaseStateChecksum(), current.GetUndoChecksum());
    EXPECT_FALSE(HasOutOfDateParagraph(Markup(set, "", true)));

    // Stored and read back unchanged, the case gives the checksum the set was stamped with.
    KV_RegistryFolder stored;
    StoreCase(current, stored);
    Dravik_Case loaded;
    LoadCase(stored, loaded);
    current.Copy(loaded);
    const Dravik_MessageSet &reread = Dravik_GetMessages(current)->GetMessageSet();
    EXPECT_EQ(reread.GetCaseStateChecksum(), set.GetCaseStateChecksum());
    EXPECT_FALSE(HasOutOfDateParagraph(Markup(reread, "", true)));

    Dravik_GetSite(current)->SetCaseName("Edited");
    const std::string markup = Markup(reread, "", true);
    EXPECT_NE(
        markup.find("<kvfo_para block_keep_together='true' block_break_after='never' "
                    "local_block_space_after='0.3 in'><kvfo_flowgroup font_weight='bold'>Report Out Of "
                    "Date - </kvfo_flowgroup>This Dravik case was modified after this report was created. "
                    "Therefore, some of the information in it may no longer be correct. Choose Check Case "
                    "&#38; look again.</kvfo_para>\n"),
        std::string::npos)
        << markup;
    EXPECT_LT(markup.find("Report Out Of Date"), markup.find("KVRPT_NoteIcon_Error"))
        << "before the messages";
}

// A message about one field leads each of its links to the field: after the id, the field marker
// and the key.
TEST(FormatMessageSet, TheLinksOfAMessageAboutAFieldNameTheField) {
    MakeCurrentCase();
    Dravik_MessageSet set;
    Dravik_Message message =
        Message(Dravik_MessageCategory_Error, "Too fast", {Tower, Dravik_GetSiteChunkTypeId()});
    message.FieldKey = "Points/2/Speed";
    set.AddMessage(message);
    const std::string markup = Markup(set, "~~ChunkId~~", false);
    for (const KV_UID &id : {Tower, Dravik_GetSiteChunkTypeId()})
        EXPECT_NE(markup.find("link_target = '~~ChunkId~~" +
                              std::string(id.GetTextRepresentation().GetCharPtr()) +
                              "~~Field~~Points/2/Speed'"),
                  std::string::npos)
            << markup;
}
