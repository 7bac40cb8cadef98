// Editing a text edit by keys: one table of key sequences against the resulting text, caret and
// anchor (typing, overtype, blanks that fill up to the caret, autoindent and its Backspace,
// trailing blanks, the character limit, Delete and Backspace, the word moves), the keys left to
// others, the edit's own undo and redo and Ctrl+A, the clipboard keys, the notifications they send, the
// standard commands and the context menu's entries.

#include "KVF_TextEditGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_Menu.h"
#include "KVF_MenuElement.h"
#include "KVF_Message.h"
#include "KVF_StandardCommands.h"
#include "KVR_Clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TE = KVF_TextEditGlyph;

// Key codes the window writes into key messages.
constexpr char PageDown = 2, Home = 3, End = 4, Insert = 5, Delete = 6, Backspace = 8, Tab = 9, Left = 11,
               Enter = 13, Right = 14, Up = 15, Down = 16;

// A press with its modifier flags, in the order shift, control, alt. The defaults let a table
// write a plain key as {Enter}, while {End, true, true} stands for Ctrl+Shift+End.
struct Key {
    char code;
    bool shift = false, control = false, alt = false;
};
Key Shift(char c) {
    return {c, true, false, false};
}
Key Ctrl(char c) {
    return {c, false, true, false};
}
Key Alt(char c) {
    return {c, false, false, true};
}

// Plain keys for every character of a string.
std::vector<Key> Typed(const std::string &s) {
    // The character code itself carries the case: Typed("XY") yields 'X' and 'Y' with shift left
    // false.
    std::vector<Key> keys;
    for (char c : s)
        keys.push_back({c});
    return keys;
}
// Takes the first list by value, extends that copy and returns it, so calls nest and read in the
// order of the key presses: Then(Typed("ab"), {Z}) is a, b, Ctrl+Z.
std::vector<Key> Then(std::vector<Key> a, const std::vector<Key> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Built from pointer and length, so the comparison covers the whole stored text and would not end
// early at a zero byte.
std::string Text(const TE &edit) {
    return std::string(edit.GetText().GetCharPtr(), size_t(edit.GetText().GetLength()));
}

// An edit that counts its change notifications and shows its anchor; nothing else about its
// behaviour differs from the class under test.
class KeyEdit : public TE {
public:
    using TE::TE;
    // Counts first, then passes on to the base class, which has to stay: the program test at the
    // end counts the messages that arrive at the parent.
    void Util_DispatchChangeNotification() override {
        ++Notifications;
        TE::Util_DispatchChangeNotification();
    }
    // An index into the whole text in which a line feed counts as one character: in "ab\ncd" the
    // start of the second line is 3.
    int32_t Anchor() const { return UtilImp_GetAnchorLocationIndex(); }
    int Notifications = 0;
};

// An initialized, laid-out edit of five lines' height in a focused root.
struct KeyFixture {
    // Builds the tree from the outside in: recorder into the root, edit into the recorder, then
    // initialization and layout. The recorder already exists when this body runs, because its
    // member initializer has made it.
    KeyFixture(TE::LineModeType mode, const char *text, uint32_t options = 0) {
        root.AddChild(recorder);
        edit = new KeyEdit(mode);
        // The height of 120 decides how many lines show. The page tests count on eight, so
        // changing it shifts their expected lines.
        recorder->Add(edit, KVF_Rectangle(10, 10, 300, 120));
        edit->SetText(text);
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
        // Each mask test turns into a bool, so every mode is set explicitly, off as well as on.
        // The text is already in place by then, so the starting text is given to the edit before
        // stripping or read-only mode is switched on.
        edit->SetAllowCursorMoveBeyondEndOfLine(options & TE::Option_AllowCursorMoveBeyondEndOfLine);
        edit->SetAutoindentMode(options & TE::Option_Autoindent);
        edit->SetStripTrailingBlanksMode(options & TE::Option_StripTrailingBlanks);
        edit->SetAllowTabs(options & TE::Option_AllowTabs);
        edit->SetReadOnlyMode(options & TE::Option_ReadOnly);
    }
    // Answers whether the edit took the key.
    bool Press(const Key &k) {
        // One message object goes through both tries. As it must still be unhandled after the
        // first, the answer returned at the end tells only what the second try did.
        KVF_DownKeyMessage message(k.code, k.shift, k.control, k.alt);
        edit->HandleKey(message, false);
        EXPECT_FALSE(message.IsHandled()) << "keys are acted on only on the second try";
        edit->HandleKey(message, true);
        return message.IsHandled();
    }
    // Drops the answer for each key; callers of this overload look at the state after the last
    // one.
    void Press(const std::vector<Key> &keys) {
        for (const Key &k : keys)
            Press(k);
    }
    // Declared first, so it is built before the recorder is made and is destroyed last of the
    // members. The two pointers below point into the tree that hangs from it.
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
    KeyEdit *edit;
};

class KVF_TextEditGlyphKeysTest : public testing::Test {
protected:
    // Runs before each test body, so the glyphs a KeyFixture creates find the framework already
    // set up.
    void SetUp() override { EnsureFrameworkInitialized(); }
};

constexpr uint32_t Beyond = TE::Option_AllowCursorMoveBeyondEndOfLine, Indent = TE::Option_Autoindent,
                   Strip = TE::Option_StripTrailingBlanks;

// One row: the options and text to start from, where the caret stands, the keys, and the state
// they must leave behind.
struct KeyCase {
    const char *name;
    uint32_t options;
    const char *text;
    int32_t line, column; // the caret before the keys
    std::vector<Key> keys;
    const char *result;
    // The caret is given as line and column because it may stand right of the last character,
    // which an index into the text cannot express. The anchor is such an index: after two blanks
    // typed at the end of "abc" with Beyond and Strip, the caret's column is 5 but the anchor is
    // 3.
    int32_t caretLine, caretColumn, anchor;
};

TEST_F(KVF_TextEditGlyphKeysTest, KeySequences) {
    // Backspace in leading blanks goes back to a smaller indent found above: with lines indented
    // by 4 and 8 and the caret at column 8 of the third, 4 blanks remain. The anchor is then 6 +
    // 10 + 4 = 20, the two lines above with their line feeds plus the blanks. Autoindent at the
    // end of the text writes no blanks: with Beyond the caret just stands at column 4, without it
    // at column 0. In mid-line the blanks are written, so the anchor is 7 + 4 = 11.
    const std::vector<KeyCase> cases = {
        {"typing", 0, "", 0, 0, Typed("ab c"), "ab c", 0, 4, 4},
        {"overtype replaces", 0, "abcd", 0, 1, Then({{Insert}}, Typed("XY")), "aXYd", 0, 3, 3},
        {"overtype inserts at the end", 0, "ab", 0, 2, Then({{Insert}}, Typed("c")), "abc", 0, 3, 3},
        {"overtype Enter replaces", 0, "abcd", 0, 2, {{Insert}, {Enter}}, "ab\nd", 1, 0, 3},
        {"Insert twice types over nothing", 0, "ab", 0, 0, Then({{Insert}, {Insert}}, Typed("x")), "xab", 0,
         1, 1},
        {"fill beyond the end", Beyond, "abc", 0, 6, Typed("x"), "abc   x", 0, 7, 7},
        {"blanks at the end only move", Beyond | Strip, "abc", 0, 3, Typed("  "), "abc", 0, 5, 3},
        {"a letter after those blanks", Beyond | Strip, "abc", 0, 3, Typed("  x"), "abc  x", 0, 6, 6},
        {"autoindent beyond the end", Beyond | Indent, "    ab", 0, 6, {{Enter}}, "    ab\n", 1, 4, 7},
        {"autoindent without beyond", Indent, "    ab", 0, 6, {{Enter}}, "    ab\n", 1, 0, 7},
        {"autoindent mid-line", Indent, "    abcd", 0, 6, {{Enter}}, "    ab\n    cd", 1, 4, 11},
        {"Enter strips the line above", Strip, "ab  cd", 0, 4, {{Enter}}, "ab\ncd", 1, 0, 3},
        {"Backspace outdents",
         Indent,
         "    a\n        b\n        ",
         2,
         8,
         {{Backspace}},
         "    a\n        b\n    ",
         2,
         4,
         20},
        {"Backspace in text deletes one", Indent, "    ab", 0, 6, {{Backspace}}, "    a", 0, 5, 5},
        {"Backspace", 0, "abc", 0, 3, {{Backspace}, {Backspace}}, "a", 0, 1, 1},
        {"Backspace at the start", 0, "abc", 0, 0, {{Backspace}}, "abc", 0, 0, 0},
        {"Backspace right of the end moves", Beyond, "ab", 0, 4, {{Backspace}}, "ab", 0, 3, 2},
        {"Backspace joins lines", 0, "ab\ncd", 1, 0, {{Backspace}}, "abcd", 0, 2, 2},
        {"Delete", 0, "abc", 0, 0, {{Delete}}, "bc", 0, 0, 0},
        {"Delete joins lines", 0, "ab\ncd", 0, 2, {{Delete}}, "abcd", 0, 2, 2},
        {"Delete right of the end joins without blanks", Beyond, "ab\ncd", 0, 5, {{Delete}}, "abcd", 0, 2, 2},
        {"Delete at the end", 0, "ab", 0, 2, {{Delete}}, "ab", 0, 2, 2},
        {"typing over a selection", 0, "abcd", 0, 1, Then({Shift(Right), Shift(Right)}, Typed("x")), "axd", 0,
         2, 2},
        {"Delete a selection", 0, "abcd", 0, 3, {Shift(Left), Shift(Left), {Delete}}, "ad", 0, 1, 1},
        {"the character limit", 0, "abcde", 0, 0, Typed("x"), "xabcd", 0, 1, 1},
        {"Ctrl+Right to the next word", 0, "abc def", 0, 1, {Ctrl(Right)}, "abc def", 0, 4, 4},
        {"Alt+Right to the word's end", 0, "abc def", 0, 1, {Alt(Right)}, "abc def", 0, 3, 3},
        {"Ctrl+Left to the word's start", 0, "abc def", 0, 6, {Ctrl(Left), Ctrl(Left)}, "abc def", 0, 0, 0},
        {"Alt+Left to the previous word's end", 0, "abc def", 0, 5, {Alt(Left)}, "abc def", 0, 3, 3},
        {"underscores join, hyphens part",
         0,
         "a_b-c.d",
         0,
         0,
         {Ctrl(Right), Ctrl(Right)},
         "a_b-c.d",
         0,
         6,
         6},
        {"word moves cross lines", 0, "ab\ncd", 0, 1, {Ctrl(Right)}, "ab\ncd", 1, 0, 3},
        {"Shift extends", 0, "abcd", 0, 0, {Shift(Right), Shift(Right)}, "abcd", 0, 2, 0},
        {"Ctrl+Shift+End to the end of the text",
         0,
         "ab\ncd\nef",
         0,
         1,
         {{End, true, true}},
         "ab\ncd\nef",
         2,
         2,
         1},
        {"Ctrl+End to the end of the text", 0, "ab\ncd\nefg", 0, 1, {Ctrl(End)}, "ab\ncd\nefg", 2, 3, 9},
        {"Ctrl+PageDown to the last line's start",
         0,
         "ab\ncd\nefg",
         0,
         1,
         {Ctrl(PageDown)},
         "ab\ncd\nefg",
         2,
         0,
         6},
        {"Home and End", 0, "ab\ncdef", 1, 2, {{Home}, Shift(End)}, "ab\ncdef", 1, 4, 3},
        {"left stops at the line start", 0, "ab\ncd", 1, 0, {{Left}}, "ab\ncd", 1, 0, 3},
        {"right stops at the line end", 0, "ab\ncd", 0, 2, {{Right}}, "ab\ncd", 0, 2, 2},
        {"Up and Down keep the column",
         0,
         "abcd\nx\nabcd",
         0,
         3,
         {{Down}, {Down}},
         "abcd\nx\nabcd",
         2,
         3,
         10},
        // Eight lines show; a page move goes one line less.
        {"Page Down",
         0,
         "0\n1\n2\n3\n4\n5\n6\n7\n8\n9",
         0,
         0,
         {{PageDown}},
         "0\n1\n2\n3\n4\n5\n6\n7\n8\n9",
         7,
         0,
         14},
        {"Tab without tabs", 0, "", 0, 0, {{Tab}}, "", 0, 0, 0},
        {"Tab with tabs", TE::Option_AllowTabs, "", 0, 0, {{Tab}}, "\t", 0, 1, 1},
        {"a letter of another language", 0, "a", 0, 1, {{char(0xFC)}, {char(0xDF)}}, "a\xFC\xDF", 0, 3, 3},
        {"the euro sign", 0, "a", 0, 1, {{char(0x80)}}, "a\x80", 0, 2, 2},
        {"DEL types nothing", 0, "a", 0, 1, {{char(127)}}, "a", 0, 1, 1},
        {"a code Windows-1252 leaves unassigned", 0, "a", 0, 1, {{char(0x81)}}, "a", 0, 1, 1},
    };
    // Each row gets its own fixture, so overtype mode, undo history and options cannot leak from
    // one row into the next.
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        KeyFixture f(TE::LineMode_MultiLine, c.text, c.options);
        // The limit is tied to the row by its name, so renaming the row means changing this string
        // too. With five characters allowed and "abcde" already there, typing x at the start
        // pushes out the last character: "xabcd".
        if (std::string(c.name) == "the character limit")
            f.edit->SetMaxNumCharacters(5);
        // Collapse brings the anchor along, so no row starts with a selection. The fixture has set
        // the options by now, which matters for rows that start beyond the end, such as column 6
        // on "abc".
        f.edit->UtilImp_MoveCaret(c.line, c.column, TE::SelectionMode_Collapse);
        f.Press(c.keys);
        EXPECT_EQ(Text(*f.edit), c.result);
        EXPECT_EQ(f.edit->UtilImp_GetCaretLine(), c.caretLine);
        EXPECT_EQ(f.edit->UtilImp_GetCaretColumn(), c.caretColumn);
        EXPECT_EQ(f.edit->Anchor(), c.anchor);
    }
}

// A key that is not taken must stay unhandled and leave the text as it was, so that something else
// can act on it.
TEST_F(KVF_TextEditGlyphKeysTest, KeysLeftToOthers) {
    struct Case {
        const char *name;
        TE::LineModeType mode;
        uint32_t options;
        Key key;
        // Whether the edit marks the message handled. That is not the same as changing the text: a
        // read-only edit takes Down and Ctrl+C and still keeps its text.
        bool taken;
    } cases[] = {
        {"Enter in a single line", TE::LineMode_SingleLine, 0, {Enter}, false},
        {"Enter in multiple lines", TE::LineMode_MultiLine, 0, {Enter}, true},
        {"Alt+a", TE::LineMode_MultiLine, 0, Alt('a'), false},
        {"Ctrl+Backspace", TE::LineMode_MultiLine, 0, Ctrl(Backspace), false},
        {"Tab", TE::LineMode_MultiLine, 0, {Tab}, false},
        {"DEL", TE::LineMode_MultiLine, 0, {char(127)}, false},
        {"a code Windows-1252 leaves unassigned", TE::LineMode_MultiLine, 0, {char(0x9D)}, false},
        {"a letter", TE::LineMode_MultiLine, 0, {'a'}, true},
        {"read-only letter", TE::LineMode_MultiLine, TE::Option_ReadOnly, {'a'}, false},
        {"read-only Down", TE::LineMode_MultiLine, TE::Option_ReadOnly, {Down}, true},
        {"read-only Ctrl+C", TE::LineMode_MultiLine, TE::Option_ReadOnly, Ctrl('c'), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KeyFixture f(c.mode, "text", c.options);
        EXPECT_EQ(f.Press(c.key), c.taken);
        // The expected text is derived from the row: a key taken by an editable edit goes in at
        // the caret, still at the start, giving "atext" or "\ntext". The expression knows only the
        // letter a and Enter, so a row with another taken key on an editable edit needs its own
        // case here.
        EXPECT_EQ(Text(*f.edit), c.taken && !(c.options & TE::Option_ReadOnly)
                                     ? (c.key.code == Enter ? "\ntext" : "atext")
                                     : "text");
    }
}

Key CtrlShift(char c) {
    return {c, true, true, false};
}

// The edit undoes its own changes: Ctrl+Z steps back one change (a run of typing is one), Ctrl+Y
// and Ctrl+Shift+Z step forward again, a new change ends what could be redone; the text and the
// selection come back as they were. Ctrl+A selects the whole text, so that typing replaces it.
TEST_F(KVF_TextEditGlyphKeysTest, UndoRedoAndSelectAll) {
    // Capital codes with shift left false. Elsewhere the tests send the small letters, as in
    // Ctrl('a') and Ctrl('v'), so both spellings of a shortcut are covered.
    const Key Z = Ctrl('Z'), Y = Ctrl('Y');
    // In "two steps back", typing ab, Left and c gives "acb". Left has ended the first run, so one
    // Ctrl+Z returns to "ab" with the caret at 1 and the second to the empty text. The paste row
    // shows that a paste does not join the typing before it: "onextwo" goes back to "onex". The
    // deleted selection returns with its direction, anchor 3 and caret 1, because it was made with
    // Shift+Left from the end.
    const std::vector<KeyCase> cases = {
        {"a run of typing is one step", 0, "", 0, 0, Then(Typed("abc"), {Z}), "", 0, 0, 0},
        {"Ctrl+Y redoes", 0, "", 0, 0, Then(Typed("abc"), {Z, Y}), "abc", 0, 3, 3},
        {"Ctrl+Shift+Z redoes", 0, "", 0, 0, Then(Typed("abc"), {Z, CtrlShift('Z')}), "abc", 0, 3, 3},
        {"a caret move ends the run", 0, "", 0, 0, Then(Typed("ab"), Then({{Left}}, Then(Typed("c"), {Z}))),
         "ab", 0, 1, 1},
        {"two steps back", 0, "", 0, 0, Then(Typed("ab"), Then({{Left}}, Then(Typed("c"), {Z, Z}))), "", 0, 0,
         0},
        {"a paste is a step", 0, "one", 0, 3, Then(Typed("x"), {Ctrl('V'), Z}), "onex", 0, 4, 4},
        {"a delete comes back selected",
         0,
         "abc",
         0,
         3,
         {Shift(Left), Shift(Left), {Delete}, Z},
         "abc",
         0,
         1,
         3},
        {"a backspace comes back", 0, "abc", 0, 3, {{Backspace}, Z}, "abc", 0, 3, 3},
        {"nothing to undo", 0, "abc", 0, 1, {Z, Y}, "abc", 0, 1, 1},
        {"a new change ends redo", 0, "", 0, 0, Then(Typed("ab"), Then({Z}, Then(Typed("c"), {Y}))), "c", 0,
         1, 1},
        {"undo over lines", 0, "a", 0, 1, {{Enter}, {'b'}, Z}, "a", 0, 1, 1},
        {"Ctrl+A then typing replaces the text", 0, "abc", 0, 1, Then({Ctrl('A')}, Typed("x")), "x", 0, 1, 1},
        {"and the replacing is undone", 0, "abc", 0, 1, Then({Ctrl('a')}, Then(Typed("x"), {Z})), "abc", 0, 0,
         3},
    };
    // Set once for all rows: only the paste row reads the clipboard, and no row copies or cuts, so
    // the contents last through the loop.
    KVR_Clipboard::SetContents(KV_String("two"));
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        KeyFixture f(TE::LineMode_MultiLine, c.text, c.options);
        f.edit->UtilImp_MoveCaret(c.line, c.column, TE::SelectionMode_Collapse);
        f.Press(c.keys);
        EXPECT_EQ(Text(*f.edit), c.result);
        EXPECT_EQ(f.edit->UtilImp_GetCaretLine(), c.caretLine);
        EXPECT_EQ(f.edit->UtilImp_GetCaretColumn(), c.caretColumn);
        EXPECT_EQ(f.edit->Anchor(), c.anchor);
    }
}

// With nothing of its own to undo or redo the field leaves the keys to the program's undo (which
// acts on them on their way back up); a text the program sets starts the history afresh, and an
// undo tells the change as typing does.
TEST_F(KVF_TextEditGlyphKeysTest, UndoKeysAreTheFieldsWhileItHasChangesAndAProgramTextStartsAfresh) {
    // The steps build on one another in a single edit, so their order matters: first an empty
    // history, then one run of typing, then a text set by the program.
    KeyFixture f(TE::LineMode_SingleLine, "");
    for (const Key &k : {Ctrl('Z'), Ctrl('Y'), CtrlShift('Z')})
        EXPECT_FALSE(f.Press(k)) << k.code;
    // Selecting all is taken even while the text is empty, unlike the undo keys just tried.
    EXPECT_TRUE(f.Press(Ctrl('A')));
    f.Press(Typed("ab"));
    // The two letters are one run, so a single Ctrl+Z empties the field and a single Ctrl+Y brings
    // both back; that leaves nothing for the second Ctrl+Y.
    EXPECT_TRUE(f.Press(Ctrl('Z')));
    EXPECT_TRUE(f.Press(Ctrl('Y')));
    EXPECT_FALSE(f.Press(Ctrl('Y'))) << "nothing more to redo";
    // Puts a change into the history just before SetText. Without it, the Ctrl+Z below would have
    // nothing to undo in any case and would prove nothing.
    f.Press(Typed("ab"));
    f.edit->SetText("program");
    f.Press(Ctrl('Z'));
    EXPECT_EQ(Text(*f.edit), "program");
    f.Press(Typed("x"));
    // Read after the x is typed, so that the difference counts the undo alone.
    const int before = f.edit->Notifications;
    f.Press(Ctrl('Z'));
    EXPECT_EQ(Text(*f.edit), "program");
    EXPECT_EQ(f.edit->Notifications, before + 1);
}

TEST_F(KVF_TextEditGlyphKeysTest, DisabledEditTakesNoKeys) {
    KeyFixture f(TE::LineMode_MultiLine, "text");
    f.edit->SetSelfEnabled(false);
    // An editable, enabled edit takes this same letter, as the table of keys left to others shows,
    // so the refusal comes from the disabled state.
    EXPECT_FALSE(f.Press(Key{'a'}));
    EXPECT_EQ(Text(*f.edit), "text");
}

TEST_F(KVF_TextEditGlyphKeysTest, ReadOnlyKeysScrollWithoutMovingTheCaret) {
    // Each of the 30 numbers ends in a line feed, which leaves an empty last line: 31 lines in
    // all. With 8 visible, the last possible top line is 31 - 8 = 23.
    std::string lines;
    for (int i = 0; i < 30; ++i)
        lines += std::to_string(i) + "\n";
    KeyFixture f(TE::LineMode_MultiLine, lines.c_str(), TE::Option_ReadOnly);
    const int32_t page = f.edit->GetNumVisibleLines();
    ASSERT_EQ(page, 8);
    f.Press(Key{Down});
    EXPECT_EQ(f.edit->UtilImp_GetTopLine(), 1);
    // Without a caret to move, the page is the full number of visible lines, one more than the
    // seven lines Page Down moves the caret in an editable edit.
    f.Press(Key{PageDown});
    EXPECT_EQ(f.edit->UtilImp_GetTopLine(), 1 + page);
    f.Press(Ctrl(End));
    EXPECT_EQ(f.edit->UtilImp_GetTopLine(), 31 - page);
    f.Press(Shift(Home));
    EXPECT_EQ(f.edit->UtilImp_GetTopLine(), 31 - page) << "Home without Control scrolls only sideways";
    f.Press(Ctrl(Home));
    EXPECT_EQ(f.edit->UtilImp_GetTopLine(), 0);
    EXPECT_EQ(f.edit->UtilImp_GetCaretLine(), 0);
    EXPECT_EQ(f.edit->UtilImp_GetCaretColumn(), 0);
}

TEST_F(KVF_TextEditGlyphKeysTest, OneNotificationPerTypedCharacter) {
    KeyFixture f(TE::LineMode_MultiLine, "");
    f.Press(Key{'a'});
    EXPECT_EQ(f.edit->Notifications, 1);
    f.Press(Key{Left});
    // Switches to overtype, which the last line of the test finds still on after SetText.
    f.Press(Key{Insert});
    EXPECT_EQ(f.edit->Notifications, 1) << "moves and mode changes leave the text";
    // A text set by the program is not announced: the count stays at the one for the typed letter.
    f.edit->SetText("program");
    EXPECT_EQ(f.edit->Notifications, 1);
    EXPECT_TRUE(f.edit->GetOvertypeMode());
}

TEST_F(KVF_TextEditGlyphKeysTest, ClipboardKeys) {
    KeyFixture f(TE::LineMode_MultiLine, "one two");
    // A known text to start with, so that a copy that wrongly took place would show up.
    KVR_Clipboard::SetContents(KV_String("before"));
    f.Press(Ctrl('C'));
    EXPECT_EQ(std::string(KVR_Clipboard::GetContentsAsText().GetCharPtr()), "before")
        << "nothing selected, nothing copied";

    // The arguments are start and length: three characters from index 4 of "one two" are "two".
    f.edit->SetSelection(4, 3);
    f.Press(Ctrl(Insert));
    EXPECT_EQ(std::string(KVR_Clipboard::GetContentsAsText().GetCharPtr()), "two");
    // Shift+Delete cuts, so the clipboard holds "two" for the pastes that follow.
    f.Press(Shift(Delete));
    EXPECT_EQ(Text(*f.edit), "one ");
    f.Press(Key{Home});
    f.Press(Shift(Insert));
    EXPECT_EQ(Text(*f.edit), "twoone ");
    // The caret stands behind the text just pasted, at 3, so the second paste goes in there and
    // leaves the caret at 6.
    f.Press(Ctrl('v'));
    EXPECT_EQ(Text(*f.edit), "twotwoone ");
    // Three steps left from index 6 select the second "two", and the cut leaves the caret at 3.
    f.Press({Shift(Left), Shift(Left), Shift(Left), Ctrl('X')});
    EXPECT_EQ(Text(*f.edit), "twoone ");
    // Two cuts and two pastes; the two copy keys changed no text and so add nothing.
    EXPECT_EQ(f.edit->Notifications, 4);

    KVR_Clipboard::SetContents(KV_String("a\r\nb"));
    f.Press(Shift(Insert));
    // The paste goes in at index 3, between "two" and "one ", where the last cut left the caret.
    EXPECT_EQ(Text(*f.edit), "twoa\nbone ") << "carriage returns are removed";
}

// A one-line field takes the first line of what is pasted, and none of the control characters a
// key could not type there: a name pasted with a tab or a form feed went on into the model inputs.
TEST_F(KVF_TextEditGlyphKeysTest, SingleLineEditPastesTheFirstLineWithoutControlCharacters) {
    // The third literal is split because a hex escape takes in all hex digits after it: written
    // together, the c after the form feed and the d after the DEL would belong to the escapes.
    // Only the control characters vanish, the letters around them stay. A tab survives when tabs
    // are allowed, and a code above 127 such as \xe9 is kept.
    const struct {
        const char *Pasted;
        uint32_t Options;
        const char *Result;
    } rows[] = {
        {"first\nsecond", 0, "xfirst"},
        {"first\r\nsecond", 0, "xfirst"},
        {"a\tb\x0c"
         "c\x7f"
         "d\x01",
         0, "xabcd"},
        {"a\tb", TE::Option_AllowTabs, "xa\tb"},
        {"caf\xe9", 0, "xcaf\xe9"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Pasted);
        KeyFixture f(TE::LineMode_SingleLine, "x", row.Options);
        KVR_Clipboard::SetContents(KV_String(row.Pasted));
        // The caret starts before the x. Moving it to the end makes the x a witness that the paste
        // is inserted at the caret and replaces nothing.
        f.Press(Key{End});
        f.Press(Ctrl('V'));
        EXPECT_EQ(Text(*f.edit), row.Result);
    }
}

TEST_F(KVF_TextEditGlyphKeysTest, ReadOnlyCopyTakesTheWholeText) {
    // Nothing is selected here. An editable edit would then copy nothing, a read-only one gives
    // its whole text, line feed included.
    KeyFixture f(TE::LineMode_MultiLine, "all of\nit", TE::Option_ReadOnly);
    KVR_Clipboard::SetContents(KV_String("before"));
    f.Press(Ctrl('c'));
    EXPECT_EQ(std::string(KVR_Clipboard::GetContentsAsText().GetCharPtr()), "all of\nit");
    // Shift+Delete is a cut in an editable edit; here it must leave the text alone.
    f.Press(Shift(Delete));
    EXPECT_EQ(Text(*f.edit), "all of\nit");
}

TEST_F(KVF_TextEditGlyphKeysTest, StandardCommandsAndTheirUpdates) {
    // Sends one update request and turns the outcome into a word, keeping "off" apart from
    // "unanswered": a disabled command is still answered by the edit, an unanswered one is left
    // for others. The rvalue reference lets each call below pass a temporary message.
    auto enabled = [](TE &edit, KVF_StandardCommandUpdateMessage &&update) -> std::string {
        edit.HandleUpdate(update, true);
        return update.IsHandled() ? (update.Enabled ? "on" : "off") : "unanswered";
    };
    // A read-only edit does not answer for cut, paste and delete at all, and offers copy even
    // without a selection, as it would copy the whole text.
    struct Row {
        uint32_t options;
        bool selection;
        const char *cut, *copy, *paste, *del, *selectAll;
    } rows[] = {
        {0, false, "off", "off", "on", "off", "on"},
        {0, true, "on", "on", "on", "on", "on"},
        {TE::Option_ReadOnly, false, "unanswered", "on", "unanswered", "unanswered", "on"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.options << r.selection);
        KeyFixture f(TE::LineMode_MultiLine, "abc", r.options);
        // Text on the clipboard is set before the requests, so that Paste has something to offer
        // in the editable rows.
        KVR_Clipboard::SetContents(KV_String("clip"));
        if (r.selection)
            f.edit->SetSelection(0, 1);
        EXPECT_EQ(enabled(*f.edit, KVF_CutCommandUpdateMessage()), r.cut);
        EXPECT_EQ(enabled(*f.edit, KVF_CopyCommandUpdateMessage()), r.copy);
        EXPECT_EQ(enabled(*f.edit, KVF_PasteCommandUpdateMessage()), r.paste);
        EXPECT_EQ(enabled(*f.edit, KVF_DeleteCommandUpdateMessage()), r.del);
        EXPECT_EQ(enabled(*f.edit, KVF_SelectAllCommandUpdateMessage()), r.selectAll);
    }

    // A fresh edit for the commands themselves; each works on what the one before it left: select
    // all, cut, paste, undo.
    KeyFixture f(TE::LineMode_MultiLine, "abc");
    KVF_SelectAllCommandMessage selectAll;
    f.edit->HandleCommand(selectAll, true);
    EXPECT_TRUE(selectAll.IsHandled());
    EXPECT_TRUE(f.edit->IsAllTextSelected());
    KVF_CutCommandMessage cut;
    f.edit->HandleCommand(cut, true);
    EXPECT_EQ(Text(*f.edit), "");
    EXPECT_EQ(f.edit->Notifications, 1);
    // The clipboard held "clip" until the cut above replaced it with "abc", so getting "abc" back
    // also shows that the cut had copied.
    KVF_PasteCommandMessage paste;
    f.edit->HandleCommand(paste, true);
    EXPECT_EQ(Text(*f.edit), "abc");
    KVF_UndoCommandMessage undo;
    f.edit->HandleCommand(undo, true);
    // The undo command is left to others although the cut and the paste have just changed the
    // text; the edit's own undo is reached by its keys.
    EXPECT_FALSE(undo.IsHandled());
}

// Keys typed into a program's window reach the focused edit through the window's key codes.
TEST(KVF_TextEditGlyphKeysProgram, TypedKeysEditTheFocusedEdit) {
    RUN_IN_A_FRESH_PROCESS();
    // This and the counter are static so that the lambdas with an empty capture list, among them
    // the one that builds the edit, can use them.
    static KeyEdit *edit = nullptr;
    static int heard = 0;
    std::vector<std::string> texts;
    // Records text, caret column and the notifications heard since the previous record, then sets
    // the counter back, so each entry covers just one step of typing.
    auto note = [&texts] {
        texts.push_back(Text(*edit) + " caret " + std::to_string(edit->UtilImp_GetCaretColumn()) + " heard " +
                        std::to_string(heard));
        heard = 0;
        KeepGoing();
    };
    // Control is held down around the key and released again; left down, it would turn the text
    // typed afterwards into shortcuts.
    auto withControl = [](UINT vk) {
        W32SI_PressKey(VK_CONTROL, TRUE);
        W32SI_TypeKey(vk);
        W32SI_PressKey(VK_CONTROL, FALSE);
    };
    RunProgramHere(
        [] {
            auto *recorder = new PlacingRecorder;
            edit = new KeyEdit(TE::LineMode_MultiLine);
            recorder->Add(edit, KVF_Rectangle(10, 10, 300, 120));
            // Counts at the parent rather than in the edit, which shows that the messages arrive.
            // The cast lets other kinds of notification pass uncounted.
            recorder->OnNotification = [](KVF_NotificationMessage &m) {
                if (dynamic_cast<KVF_TextEditorTextChangeNotificationMessage *>(&m))
                    ++heard;
            };
            return recorder;
        },
        {
            [] {
                W32SI_TypeText("ab cd");
                KeepGoing();
            },
            note,
            [withControl] {
                // Home and Ctrl+Right bring the caret to column 3, before the c of "ab cd". In
                // overtype mode the X replaces it, giving "ab Xd" with one notification.
                W32SI_TypeKey(VK_HOME);
                withControl(VK_RIGHT);
                W32SI_TypeKey(VK_INSERT);
                W32SI_TypeText("X");
                KeepGoing();
            },
            note,
            // Still in overtype: Enter replaces the d, the Backspaces take the line feed and the X.
            [] {
                W32SI_TypeKey(VK_RETURN);
                W32SI_TypeKey(VK_BACK);
                W32SI_TypeKey(VK_BACK);
                KeepGoing();
            },
            note,
        });
    // The double blank in the last entry belongs to the text: once the line feed and the X are
    // gone, "ab " ends in a blank, and the note adds its own before "caret".
    EXPECT_EQ(Joined(texts), "ab cd caret 5 heard 5 ab Xd caret 4 heard 1 ab  caret 3 heard 3");
}

// The labels the edit adds to a context menu, section by section.
std::string ContextMenuLabels(TE &edit) {
    using Menu = KVF_ContextSensitiveMenuMessage;
    KVF_ContextSensitiveMenu menu;
    Menu message(menu);
    // The message is offered on both tries as in a real dispatch. Entries added on each of them
    // would appear twice in the labels.
    edit.HandleGenericMessage(message, false);
    edit.HandleGenericMessage(message, true);
    EXPECT_FALSE(message.IsHandled()) << "other glyphs may add entries too";
    std::string labels;
    for (Menu::MenuSectionType section :
         {Menu::MenuSection_Clipboard, Menu::MenuSection_Deletion, Menu::MenuSection_Selection}) {
        // Each section begins with a bar even when it is empty, so "|||Select All;" reads as
        // nothing under clipboard and deletion and one entry under selection. Elements that are
        // not text entries are skipped.
        labels += "|";
        for (KVF_MenuElement *e = menu.GetSection(section)->GetFirstChild(); e; e = e->GetNextSibling())
            if (auto *text = dynamic_cast<KVF_StandardTextMenuElement *>(e))
                labels += std::string(text->GetText().GetCharPtr()) + ";";
    }
    return labels;
}

TEST_F(KVF_TextEditGlyphKeysTest, ContextMenuEntries) {
    struct Case {
        uint32_t options;
        // Without a selection an editable edit leaves out Cut, Copy and Delete, and without text
        // on the clipboard it leaves out Paste. A read-only edit shows the same two entries with
        // and without a selection.
        bool selection, clipboardText;
        const char *labels;
    } cases[] = {
        {TE::Option_ReadOnly, false, true, "|Copy;||Select All;"},
        {TE::Option_ReadOnly, true, true, "|Copy;||Select All;"},
        {0, false, false, "|||Select All;"},
        {0, false, true, "|Paste;||Select All;"},
        {0, true, true, "|Cut;Copy;Paste;|Delete;|Select All;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.labels);
        KeyFixture f(TE::LineMode_MultiLine, "abc", c.options);
        f.edit->PutOnFocusPath();
        if (c.clipboardText)
            KVR_Clipboard::SetContents(KV_String("clip"));
        else
            KVR_Clipboard::SetContents(KV_String("KVFTestFormat"), KV_String("not text"));
        // Checks the setup before the menu is asked: in the row without text the clipboard is not
        // empty but holds another format, so Paste must depend on there being text, not just
        // contents.
        ASSERT_EQ(KVR_Clipboard::ContentsAvailableAsText(), c.clipboardText);
        if (c.selection)
            f.edit->SetSelection(0, 2);
        EXPECT_EQ(ContextMenuLabels(*f.edit), c.labels);
    }
}

} // namespace
