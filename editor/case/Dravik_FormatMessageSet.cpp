/*
 * Writes a message set as document markup and has a document stream turn that markup into the
 * finished document. Control runs from the whole document down: title, optional out-of-date
 * warning, then either a hint that there are no messages or one block per message, made of a
 * heading, the text and the links. Chunk and type names are looked up in the current case at the
 * time of writing, so the result reflects the case as it then stands. Formatting with the
 * out-of-date check can also stamp the set, which later calls compare against.
 */
#include "Dravik_FormatMessageSet.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkType.h"

#include "KVFO_DocumentStream.h"
#include "KVXML_Tree.h"
#include "KV_String.h"
#include "KV_TextStreamFormatter.h"

#include <cstdint>

namespace {
// Markup characters, quotes, control characters other than line ends and 8-bit characters become
// character references; line ends stay, for the text is split at them first.
constexpr uint32_t DataTextEncoding = KVXML_Encode_LessThan | KVXML_Encode_GreaterThan |
                                      KVXML_Encode_Ampersand | KVXML_Encode_Apostrophe | KVXML_Encode_Quote |
                                      KVXML_Encode_OtherControls | KVXML_Encode_HighCharacters;

// Needed for attribute values as well as for text: link targets stand between apostrophes, so a
// bare apostrophe in a field key would end the attribute early.
KV_String Encode(const KV_String &text) {
    return KVXML_EncodeSpecialCharacters(text, DataTextEncoding);
}

struct CategoryLook {
    KV_String Label;
    const char *Icon;
    int32_t WidthInMillimeters;
};

// A stored category outside the table gets no label, no icon and no width: a newer program's
// message still shows its text.
CategoryLook LookOf(const Dravik_Message &message) {
    switch (message.Category) {
    case Dravik_MessageCategory_Error:
        // A canceled run is stored as an error and told apart only by how its description begins.
        // It gets its own label but keeps the error icon, so changing the wording of that message
        // changes the label here.
        return {message.Description.BeginsWith("Run canceled") ? "Run Canceled" : "Error",
                "KVRPT_NoteIcon_Error", 8};
    case Dravik_MessageCategory_Warning:
        return {"Warning", "KVRPT_NoteIcon_Warning", 8};
    case Dravik_MessageCategory_Success:
        return {"Success", "KVRPT_NoteIcon_Success", 8};
    case Dravik_MessageCategory_Important:
        return {"Important", "KVRPT_NoteIcon_Important", 8};
    case Dravik_MessageCategory_Note:
        return {"Note", "KVRPT_NoteIcon_Note", 12};
    case Dravik_MessageCategory_Tip:
        return {"Tip", "KVRPT_NoteIcon_Tip", 8};
    }
    return {KV_String(), "", 0};
}

// Needs a current case. The first checked formatting stamps the set and writes nothing; later ones
// compare. If the set is stamped at checksum A and the case then moves to B, the next formatting
// writes the warning, and the stamp stays A, so the warning is repeated while the checksums
// differ.
void WriteOutOfDateParagraph(KV_TextStreamFormatter &f, const Dravik_MessageSet &set) {
    Dravik_Case *current = Dravik_GetCurrentCase();
    const KV_UID now = current->GetUndoChecksum();
    if (set.GetCaseStateChecksum().IsNull()) {
        set.SetCaseStateChecksum(now);
        return;
    }
    if (set.GetCaseStateChecksum() == now)
        return;
    f << "<kvfo_para block_keep_together='true' block_break_after='never' local_block_space_after='0.3 in'>"
      << "<kvfo_flowgroup font_weight='bold'>Report Out Of Date - </kvfo_flowgroup>This Dravik case was "
         "modified after this report was created. Therefore, some of the information in it may no longer be "
         "correct. "
      << Encode(set.GetRegenerationInstructions()) << "</kvfo_para>\n";
}

void WriteNoMessages(KV_TextStreamFormatter &f) {
    f << "<kvfo_para font_weight='bold'>No Current Messages</kvfo_para>\n"
      << "<kvfo_para>Choose <kvfo_flowgroup font_family='sansserif' font_height='- 2 pt'>Check "
         "Case</kvfo_flowgroup> from the <kvfo_flowgroup font_family='sansserif' font_height='- 2 "
         "pt'>Case</kvfo_flowgroup> menu to check this Dravik case for errors.</kvfo_para>\n";
}

void WriteText(KV_TextStreamFormatter &f, const Dravik_Message &message) {
    // A formatted description is already markup and goes out as it is; encoding it would show its
    // tags as text.
    if (message.Formatted) {
        f << message.Description << "\n";
        return;
    }
    const KV_String &text = message.Description;
    int32_t start = 0;
    // The loop runs one step past the last character so that a final line without a line end is
    // written too. For "ab\n\ncd", i = 2 writes "ab", i = 3 finds an empty line and writes
    // nothing, and i = 6, the length, writes "cd". The length test comes first, so no character is
    // read at that last step.
    for (int32_t i = 0; i <= text.GetLength(); ++i) {
        if (i < text.GetLength() && text[i] != '\n')
            continue;
        if (i > start)
            f << "<kvfo_para>" << Encode(KV_String(text.GetCharPtr() + start, i - start)) << "</kvfo_para>\n";
        start = i + 1;
    }
}

// The kind of the link written last, kept to notice a change between type links and chunk links;
// None until the first link is out.
enum class Reference { None, Type, Chunk };

// True for the empty text too, so a chunk without a name and one named with blanks alone both
// appear as "unnamed".
bool IsBlank(const KV_String &text) {
    for (int32_t i = 0; i < text.GetLength(); ++i)
        if (text[i] != ' ')
            return false;
    return true;
}

// One link per id that names a registered type or a chunk of the current case; a single-instance
// chunk's id is its type's, so it links to the type.
void WriteChunkReferences(KV_TextStreamFormatter &f, const Dravik_Message &message, const KV_String &prefix) {
    f << "<kvfo_para>";
    Reference state = Reference::None;
    for (auto *link = message.ChunkIds.GetHead(); link; link = link->Next) {
        const KV_UID &id = link->Value;
        Reference kind = Reference::Type;
        KV_String text("Go to ");
        // Types are tried before chunks, which is what sends a single-instance chunk's id to its
        // type.
        if (const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(id)) {
            text.Append(type->GetLowerCasePluralName());
        } else {
            const Dravik_Chunk *chunk = Dravik_GetCurrentCase()->GetChunkByInstanceId(id);
            const Dravik_ChunkType *chunkType =
                chunk ? Dravik_ChunkType::GetTypeFromId(chunk->GetTypeId()) : nullptr;
            // An id that leads to no chunk, or to one whose type is not registered, is passed over
            // before anything is written for it, and the remembered kind stays as it was.
            if (!chunkType)
                continue;
            kind = Reference::Chunk;
            text.Append(chunkType->GetLowerCaseName());
            text.Append(" ");
            text.Append(IsBlank(chunk->GetInstanceName()) ? KV_String("unnamed") : chunk->GetInstanceName());
        }
        // A change of kind adds a line holding just a non-breaking space, which sets type links
        // apart from chunk links.
        if (state != Reference::None && state != kind)
            f << "&#160;"
              << "<kvfo_linebreak/>";
        // With prefix "P:", id text "X" and field key "Name" the target is "P:X~~Field~~Name";
        // without a field key it is "P:X". The same field key is added to each link of the
        // message.
        KV_String target(prefix);
        target.Append(id.GetTextRepresentation());
        if (!message.FieldKey.IsEmpty()) {
            target.Append(Dravik_MessageLinkFieldMarker());
            target.Append(message.FieldKey);
        }
        f << "<kvfo_flowgroup  link_target = '" << Encode(target)
          << "' hyperlink_text_color='standard color - hyperlink text'>" << Encode(text) << "\n"
          << "</kvfo_flowgroup>";
        if (link->Next)
            f << "<kvfo_linebreak/>";
        f << "\n";
        state = kind;
    }
    f << "</kvfo_para>\n";
}

void WriteMessage(KV_TextStreamFormatter &f, const Dravik_Message &message, const KV_String &prefix,
                  bool first) {
    const CategoryLook look = LookOf(message);
    f << "<kvfo_para";
    if (!first)
        f << " block_space_before='28 pt'";
    // The heading may not be parted from what follows by a page break, so icon and label stay with
    // the start of the message text.
    f << " block_keep_together='true'"
      << " block_break_after='never'"
      << " justification='left'"
      << " font_weight='bold'"
      << " font_italic='true'"
      << "> "
      << "<kvfo_img"
      << " src='intres:" << look.Icon << "'"
      << " width='" << look.WidthInMillimeters << " mm'"
      << " standard_colors='true'"
      << "/>"
      << "\n"
      << Encode(look.Label) << ":"
      << "\n"
      << "</kvfo_para>"
      << "\n";
    f << "<kvfo_blockgroup block_left_indent='+ 0.4 in'>"
      << "\n";
    WriteText(f, message);
    if (!message.ChunkIds.IsEmpty())
        WriteChunkReferences(f, message, prefix);
    f << "\n</kvfo_blockgroup>\n";
}
} // namespace

// Code that takes a link target apart must split it at this same text. The string is created on
// the first call and lives until the program ends, so the reference stays valid.
const KV_String &Dravik_MessageLinkFieldMarker() {
    static const KV_String marker("~~Field~~");
    return marker;
}

void Dravik_WriteMessageSetMarkup(KV_TextStreamFormatter &f, const Dravik_MessageSet &set,
                                  const KV_String &linkTargetPrefix, bool checkOutOfDate) {
    f << "<kvfo_document><kvfo_section><kvfo_blockstream>"
      << "\n";
    if (set.GetTitle().GetLength() > 0)
        f << "<kvfo_para block_keep_together='true' block_break_after='never' local_block_space_after='0.3 "
             "in' "
             "font_family='title' block_space_before='+ 24 pt' font_height='+ 6 pt' font_weight='bold' "
             "justification='center'>"
          << Encode(set.GetTitle()) << "</kvfo_para>"
          << "\n";
    // Runs before the test for messages, so an empty set is stamped or warned about as well.
    if (checkOutOfDate)
        WriteOutOfDateParagraph(f, set);
    if (!set.AreAnyMessages()) {
        WriteNoMessages(f);
    } else {
        bool first = true;
        for (auto it = set.GetMessages(); it.IsValid(); it.Increment()) {
            WriteMessage(f, it.Value(), linkTargetPrefix, first);
            first = false;
        }
    }
    f << "</kvfo_blockstream></kvfo_section></kvfo_document>"
      << "\n";
}

KVFO_Document Dravik_FormatMessageSet(const Dravik_MessageSet &set, const KV_String &linkTargetPrefix,
                                      bool checkOutOfDate) {
    // The stream serves as the formatter, and the document is taken from it only after the closing
    // tags have been written.
    KVFO_DocumentStream stream;
    stream.SetName("Dravik Messages");
    Dravik_WriteMessageSetMarkup(stream, set, linkTargetPrefix, checkOutOfDate);
    return stream.GetDocument();
}
