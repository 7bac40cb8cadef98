// The value inputs' clipboard keys and the registry document they carry through the clipboard.

#include "KVF_ClipboardTransfer.h"

#include "KVF_KeyCodes.h"
#include "KVF_Message.h"
#include "KVR_Clipboard.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks which key presses count as copy or paste, and that a registry folder survives the trip
// through the clipboard. The key table feeds one parameterized test, which builds a key-down
// message from each row and compares the resulting command. The document tests copy a folder under
// a name and a UID, then either paste it back or put something unsuitable on the clipboard first.
// They share one clipboard, so each test writes the contents it needs before it pastes.
struct KeyCase {
    const char *name;
    char key;
    bool shift, control, alt;
    KVF_ClipboardKeyCommand command;
};

// Letters match in either case and with or without Shift, but Alt turns the match off. Insert is
// stricter: Control alone copies, Shift alone pastes, and both together give None.
const KeyCase KeyCases[] = {
    {"ctrl_c", 'C', false, true, false, KVF_ClipboardKeyCommand::Copy},
    {"ctrl_lower_c", 'c', false, true, false, KVF_ClipboardKeyCommand::Copy},
    {"ctrl_shift_c", 'C', true, true, false, KVF_ClipboardKeyCommand::Copy},
    {"ctrl_insert", KVF_Key_Insert, false, true, false, KVF_ClipboardKeyCommand::Copy},
    {"ctrl_v", 'V', false, true, false, KVF_ClipboardKeyCommand::Paste},
    {"ctrl_shift_lower_v", 'v', true, true, false, KVF_ClipboardKeyCommand::Paste},
    {"shift_insert", KVF_Key_Insert, true, false, false, KVF_ClipboardKeyCommand::Paste},
    {"plain_c", 'C', false, false, false, KVF_ClipboardKeyCommand::None},
    {"ctrl_alt_c", 'C', false, true, true, KVF_ClipboardKeyCommand::None},
    {"ctrl_alt_v", 'V', false, true, true, KVF_ClipboardKeyCommand::None},
    {"ctrl_shift_insert", KVF_Key_Insert, true, true, false, KVF_ClipboardKeyCommand::None},
    {"plain_insert", KVF_Key_Insert, false, false, false, KVF_ClipboardKeyCommand::None},
    {"shift_alt_insert", KVF_Key_Insert, true, false, true, KVF_ClipboardKeyCommand::None},
    {"ctrl_x", 'X', false, true, false, KVF_ClipboardKeyCommand::None},
};

class ClipboardKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(ClipboardKeys, AskForTheirCommand) {
    const KeyCase &c = GetParam();
    EXPECT_EQ(KVF_GetClipboardKeyCommand(KVF_DownKeyMessage(c.key, c.shift, c.control, c.alt)), c.command);
}

INSTANTIATE_TEST_SUITE_P(KVF_ClipboardTransfer, ClipboardKeys, testing::ValuesIn(KeyCases),
                         [](const testing::TestParamInfo<KeyCase> &param) {
                             // GoogleTest accepts only letters, digits and underscores here, so a
                             // new row needs a unique name of that form.
                             return std::string(param.param.name);
                         });

// The two UIDs differ only in their last byte, ff against 00, so a paste that compared less than
// the whole UID would accept the wrong document.
const KV_UID DocumentUID(0x0018a81c, 0x0000e33e, 0x041cfc08, 0x1ce9f4ff);
const KV_UID OtherUID(0x0018a81c, 0x0000e33e, 0x041cfc08, 0x1ce9f400);

KV_RegistryFolder FolderWith(const char *value) {
    KV_RegistryFolder folder;
    KV_SetString(&folder, "Value", value);
    return folder;
}

std::string ValueIn(const KV_RegistryFolder &folder) {
    return KV_GetString(&folder, "Value", "<none>").GetCharPtr();
}

TEST(KVF_ClipboardTransfer, ACopiedFolderPastesBackAsTheSameDocument) {
    KVF_CopyRegistryDocumentToClipboard(FolderWith("dash & dot <1>"), "Sample", DocumentUID);
    ASSERT_TRUE(KVR_Clipboard::ContentsAvailableAsText());
    KV_RegistryFolder pasted;
    ASSERT_TRUE(KVF_PasteRegistryDocumentFromClipboard(pasted, "Sample", DocumentUID));
    EXPECT_EQ(ValueIn(pasted), "dash & dot <1>");
}

TEST(KVF_ClipboardTransfer, PasteRefusesWhatIsNoDocumentOfTheUIDAndLeavesTheFolder) {
    KV_RegistryFolder target = FolderWith("kept");

    KVF_CopyRegistryDocumentToClipboard(FolderWith("other"), "Sample", OtherUID);
    EXPECT_FALSE(KVF_PasteRegistryDocumentFromClipboard(target, "Sample", DocumentUID));

    KVR_Clipboard::SetContents(KV_String("Value = other"));
    EXPECT_FALSE(KVF_PasteRegistryDocumentFromClipboard(target, "Sample", DocumentUID));

    // sizeof counts the terminating zero too, so 9 bytes go onto the clipboard under a format that
    // is not text.
    const char picture[] = "not text";
    KVR_Clipboard::SetContents(KVR_Clipboard::Format_DIB, picture, sizeof picture);
    EXPECT_FALSE(KVF_PasteRegistryDocumentFromClipboard(target, "Sample", DocumentUID));

    // One target goes through all three refusals, so a single check at the end shows that none of
    // them touched it.
    EXPECT_EQ(ValueIn(target), "kept");
}

TEST(KVF_ClipboardTransfer, ADocumentTheReaderRefusesThrowsAndLeavesTheFolder) {
    KVF_CopyRegistryDocumentToClipboard(FolderWith("whole"), "Sample", DocumentUID);
    // The value "whole" must appear literally in the text: if find returned npos, resize would
    // throw before the paste was tried.
    std::string text = KVR_Clipboard::GetContentsAsText().GetCharPtr();
    // Cut the document short after its UID: the reader finds the type but not a whole document.
    text.resize(text.find("whole"));
    KVR_Clipboard::SetContents(KV_String(text.c_str()));
    KV_RegistryFolder target = FolderWith("kept");
    EXPECT_THROW(KVF_PasteRegistryDocumentFromClipboard(target, "Sample", DocumentUID), KV_Exception);
    EXPECT_EQ(ValueIn(target), "kept");
}

} // namespace
