// Reading a walk-through script: lines split into words (double-quoted texts as one word), each
// line checked and turned into a step. A script is a text file of the system (UTF-8); the texts it
// hands to the program (what it types, the file names and font faces it answers with, the window
// titles it looks for) are taken into the programs' code page here, once, as a user's typing
// reaches them.

#include "w32u_walkthrough.h"

#include "w32si_codepage.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <strings.h>

namespace w32u::walk {
namespace {

// One piece of a line. An empty quoted text is still a word, with empty text and quoted set, so
// the readers can tell a missing word from an empty one, and the word cancel from a file named
// "cancel".
struct Word {
    std::string text;
    bool quoted = false;
};

// Splits a line into words; false with a reason for an unterminated quote.
bool SplitWords(const std::string &line, std::vector<Word> *words, std::string *why) {
    size_t i = 0;
    while (i < line.size()) {
        // The cast matters because the bytes of UTF-8 letters can be negative as plain char, and
        // the ctype functions are undefined for those.
        if (std::isspace((unsigned char)line[i])) {
            ++i;
            continue;
        }
        Word w;
        if (line[i] == '"') {
            w.quoted = true;
            // This loop has no condition of its own: it ends only at the closing quote or, at the
            // end of the line, with the error.
            for (++i;; ++i) {
                if (i >= line.size()) {
                    *why = "a quoted text is not closed";
                    return false;
                }
                if (line[i] == '"')
                    break;
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                    ++i;
                w.text += line[i];
            }
            // Steps over the closing quote. No blank is needed after it, so "a"b gives two words,
            // the quoted a and the plain b.
            ++i;
        } else {
            while (i < line.size() && !std::isspace((unsigned char)line[i]))
                w.text += line[i++];
        }
        words->push_back(std::move(w));
    }
    return true;
}

// The line without its comment: "#" outside a quoted text starts one.
std::string WithoutComment(const std::string &line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // Inside quotes the character after a backslash is skipped whatever it is, so that \" does
        // not end the text and a "#" after it is not taken for a comment. An unclosed quote is not
        // reported here; SplitWords does that later.
        if (line[i] == '\\' && quoted && i + 1 < line.size())
            ++i;
        else if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == '#' && !quoted)
            return line.substr(0, i);
    }
    return line;
}

std::string Trimmed(const std::string &s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace((unsigned char)s[b]))
        ++b;
    while (e > b && std::isspace((unsigned char)s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Compares without regard to ASCII case. Key, button and message-box names go through this, while
// the step words and the answer kinds are compared exactly.
bool Same(const std::string &a, const char *b) {
    return strcasecmp(a.c_str(), b) == 0;
}

struct KeyName {
    const char *name;
    UINT vk;
};

constexpr KeyName kKeyNames[] = {
    {"Enter", VK_RETURN},    {"Return", VK_RETURN}, {"Tab", VK_TAB},        {"Escape", VK_ESCAPE},
    {"Esc", VK_ESCAPE},      {"Space", VK_SPACE},   {"Backspace", VK_BACK}, {"Delete", VK_DELETE},
    {"Del", VK_DELETE},      {"Insert", VK_INSERT}, {"Home", VK_HOME},      {"End", VK_END},
    {"PageUp", VK_PRIOR},    {"PageDown", VK_NEXT}, {"Up", VK_UP},          {"Down", VK_DOWN},
    {"Left", VK_LEFT},       {"Right", VK_RIGHT},   {"Menu", VK_APPS},      {"Ctrl", VK_CONTROL},
    {"Control", VK_CONTROL}, {"Shift", VK_SHIFT},   {"Alt", VK_MENU},
};

// A key by its name: a letter or digit, F1 to F24, or a name of the table.
bool KeyByName(const std::string &name, UINT *vk) {
    // The virtual-key codes of letters and digits are their upper-case ASCII codes, so "s" and "S"
    // give the same key. No Shift is implied; a chord has to name it.
    if (name.size() == 1 && std::isalnum((unsigned char)name[0])) {
        *vk = UINT(std::toupper((unsigned char)name[0]));
        return true;
    }
    // A name such as F5 is parsed as the number 5 and gives VK_F1 + 4. The whole rest must be
    // digits: F25 or F5x falls through to the table, finds nothing there and is refused.
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        const char *end = name.data() + name.size();
        auto [p, ec] = std::from_chars(name.data() + 1, end, n);
        if (ec == std::errc() && p == end && n >= 1 && n <= 24) {
            *vk = VK_F1 + UINT(n - 1);
            return true;
        }
    }
    for (const KeyName &k : kKeyNames)
        if (Same(name, k.name)) {
            *vk = k.vk;
            return true;
        }
    return false;
}

bool IsModifier(UINT vk) {
    return vk == VK_CONTROL || vk == VK_SHIFT || vk == VK_MENU;
}

// "Ctrl+Shift+S": modifiers first, then one key (a modifier alone is a key too).
bool ParseChord(const std::string &chord, std::vector<UINT> *keys, std::string *why) {
    // Each pass takes the name up to the next "+". "Ctrl+Shift+S" yields VK_CONTROL, VK_SHIFT and
    // then the code of S. A trailing "+", as in "Ctrl+", leaves an empty last name, which is
    // refused as no key name.
    size_t start = 0;
    for (;;) {
        const size_t plus = chord.find('+', start);
        const std::string name =
            chord.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        UINT vk = 0;
        if (!KeyByName(name, &vk)) {
            *why = "\"" + name + "\" is not a key name";
            return false;
        }
        keys->push_back(vk);
        if (plus == std::string::npos)
            break;
        // Reached only when another "+" follows, so the last key may be anything while those
        // before it must be modifiers: "A+B" fails here at A. On failure, keys may already hold
        // the earlier names.
        if (!IsModifier(vk)) {
            *why = "only Ctrl, Shift and Alt can come before the key of a chord";
            return false;
        }
        start = plus + 1;
    }
    return true;
}

// Both limits are included. The number must fill the whole text, so "12px" is refused, as is "+5",
// since from_chars takes no plus sign. A number too large for int fails as well rather than
// wrapping.
bool ParseInt(const std::string &s, int lowest, int highest, int *value) {
    const char *end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, *value);
    return ec == std::errc() && p == end && !s.empty() && *value >= lowest && *value <= highest;
}

struct ButtonName {
    const char *name;
    int id;
};

constexpr ButtonName kMessageButtons[] = {
    {"OK", IDOK},       {"Cancel", IDCANCEL},     {"Abort", IDABORT},
    {"Retry", IDRETRY}, {"Ignore", IDIGNORE},     {"Yes", IDYES},
    {"No", IDNO},       {"TryAgain", IDTRYAGAIN}, {"Continue", IDCONTINUE},
};

// Reads the words of one line into a step; false with the reason.
class LineReader {
public:
    // The reader owns the words but only refers to the step, so the step must outlive it. The
    // words must not be empty, because Read looks at the first one at once.
    LineReader(std::vector<Word> words, Step *step) : words_(std::move(words)), step_(*step) {}

    bool Read(std::string *why) {
        const std::string &verb = words_[0].text;
        struct Verb {
            const char *name;
            bool (LineReader::*read)();
        };
        // A new step needs an entry here and a member that sets the step's kind and checks the
        // word count. The match is exact in case, and a quoted word is never a step.
        static const Verb kVerbs[] = {
            {"key", &LineReader::ReadKey},       {"type", &LineReader::ReadType},
            {"click", &LineReader::ReadClick},   {"doubleclick", &LineReader::ReadDoubleClick},
            {"drag", &LineReader::ReadDrag},     {"wheel", &LineReader::ReadWheel},
            {"wait", &LineReader::ReadWait},     {"idle", &LineReader::ReadIdle},
            {"expect", &LineReader::ReadExpect}, {"answer", &LineReader::ReadAnswer},
            {"shot", &LineReader::ReadShot},     {"close", &LineReader::ReadClose},
        };
        for (const Verb &v : kVerbs)
            if (!words_[0].quoted && verb == v.name) {
                // A reader that fails normally leaves its reason in why_; the general "malformed"
                // text stands in when it left none.
                if ((this->*v.read)())
                    return true;
                *why = why_.empty() ? std::string("malformed \"") + v.name + "\" step" : why_;
                return false;
            }
        *why = "\"" + verb + "\" is not a step";
        return false;
    }

private:
    size_t Count() const { return words_.size(); }
    // Returns false in every case, so a check can be written as "condition || Fail(reason)" and
    // sit inside a chain of && that stops at the first failure.
    bool Fail(const std::string &why) {
        why_ = why;
        return false;
    }
    // The text of word i in the programs' code page, into *text; false when the code page cannot
    // hold it (a CJK letter, say), so that the program is never handed another name.
    bool InCodePage(size_t i, std::string *text) {
        W32SI_TextProblem problem;
        if (W32SI_Utf8ToCodePage(words_[i].text, text, &problem))
            return true;
        return Fail(
            "\"" + W32SI_Utf8ForSystemMessage(words_[i].text) +
            "\" holds what the programs' code page cannot: " + W32SI_DescribeTextProblemForSystem(problem));
    }
    // A quoted window title at index i.
    bool Title(size_t i) {
        // The index is checked before the word is touched, so callers may ask for a title that is
        // not there. An empty title is refused because an empty Step::title means that no window
        // was named.
        if (i >= Count() || !words_[i].quoted || words_[i].text.empty())
            return Fail("the window's title must come in double quotes");
        return InCodePage(i, &step_.title);
    }
    // Whole numbers from index i on, as many as given.
    bool Numbers(size_t i, size_t count, int lowest, int highest) {
        // Values are appended to the step's numbers, so calls in a row build one list: a wheel
        // step ends up with x, y and then the notches. Quoted numbers are refused.
        for (size_t k = 0; k < count; ++k) {
            int v = 0;
            if (i + k >= Count() || words_[i + k].quoted ||
                !ParseInt(words_[i + k].text, lowest, highest, &v))
                return Fail("expected " + std::to_string(count) + " whole number(s) from " +
                            std::to_string(lowest) + " to " + std::to_string(highest));
            step_.numbers.push_back(v);
        }
        return true;
    }
    // The count includes the step word itself, while the message leaves it out: Exactly(4) reports
    // "expected 3 word(s) after".
    bool Exactly(size_t n) {
        return Count() == n ||
               Fail("expected " + std::to_string(n - 1) + " word(s) after \"" + words_[0].text + "\"");
    }

    // Coordinates may be negative, down to the same distance below zero.
    static constexpr int kCoordinate = 100000;

    bool ReadKey() {
        step_.kind = StepKind::Key;
        return Exactly(2) && ParseChord(words_[1].text, &step_.keys, &why_);
    }
    bool ReadType() {
        step_.kind = StepKind::Type;
        return Exactly(2) && (words_[1].quoted || Fail("the text to type must come in double quotes")) &&
               InCodePage(1, &step_.argument);
    }
    bool ReadClick() {
        step_.kind = StepKind::Click;
        // Five words mean that a button is named; with four the step keeps its default, the left
        // button.
        if (Count() == 5) {
            if (Same(words_[4].text, "right"))
                step_.button = VK_RBUTTON;
            else if (Same(words_[4].text, "middle"))
                step_.button = VK_MBUTTON;
            else if (!Same(words_[4].text, "left"))
                return Fail("the button is left, right or middle");
        } else if (!Exactly(4))
            return false;
        return Title(1) && Numbers(2, 2, -kCoordinate, kCoordinate);
    }
    bool ReadDoubleClick() {
        step_.kind = StepKind::DoubleClick;
        return Exactly(4) && Title(1) && Numbers(2, 2, -kCoordinate, kCoordinate);
    }
    // "drag TITLE X1 Y1 X2 Y2 [holding MODIFIERS]": the modifiers (Ctrl, Shift, Alt joined by "+")
    // go down before the press and up after the release.
    bool ReadDrag() {
        step_.kind = StepKind::Drag;
        // With "holding" there are eight words: the step word, the title, four numbers, "holding"
        // and the chord. Any other count than six ends in the error below.
        if (Count() == 8 && !words_[6].quoted && words_[6].text == "holding") {
            // An empty why_ tells that the word was quoted, since ParseChord leaves its own reason
            // there when it fails, and that reason must not be overwritten.
            if (words_[7].quoted || !ParseChord(words_[7].text, &step_.keys, &why_))
                return why_.empty() ? Fail("the keys held come without quotes") : false;
            // ParseChord lets the last key be anything, so "Ctrl+S" passes it and has to be caught
            // here.
            for (UINT vk : step_.keys)
                if (!IsModifier(vk))
                    return Fail("only Ctrl, Shift and Alt can be held during a drag");
        } else if (Count() != 6) {
            return Fail("expected \"drag\", a title, four numbers and perhaps \"holding\" and the keys held");
        }
        return Title(1) && Numbers(2, 4, -kCoordinate, kCoordinate);
    }
    bool ReadWheel() {
        step_.kind = StepKind::Wheel;
        return Exactly(5) && Title(1) && Numbers(2, 2, -kCoordinate, kCoordinate) && Numbers(4, 1, -100, 100);
    }
    bool ReadWait() {
        step_.kind = StepKind::Wait;
        // Milliseconds, from none up to one hour.
        return Exactly(2) && Numbers(1, 1, 0, 3600000);
    }
    bool ReadIdle() {
        step_.kind = StepKind::Idle;
        return Exactly(1);
    }
    bool ReadExpect() {
        step_.kind = StepKind::ExpectWindow;
        if (Count() < 2 || words_[1].quoted || words_[1].text != "window")
            return Fail("expected \"expect window\" and a title");
        return Exactly(3) && Title(2);
    }
    bool ReadAnswer() {
        // Only print and pagesetup may stand without an answer. For the other kinds this ensures a
        // third word, which the code below and ReadFontAnswer read without checking again.
        if (Count() < 2 || words_[1].quoted ||
            (Count() < 3 && words_[1].text != "print" && words_[1].text != "pagesetup"))
            return Fail("expected \"answer\", the kind of box or dialog, and the answer");
        const std::string &what = words_[1].text;
        if (what == "message")
            return ReadMessageAnswer();
        W32SI_WalkthroughDialogAnswer &d = step_.dialog;
        step_.kind = StepKind::AnswerDialog;
        // Only the unquoted word cancels, so a file that is really called cancel can still be
        // given as "cancel".
        const bool cancel = Count() > 2 && !words_[2].quoted && words_[2].text == "cancel";
        // Set before the kind is known, so each branch inherits it; a cancelled answer leaves the
        // dialog's other values at their defaults.
        d.confirm = !cancel;
        if (what == "open" || what == "save") {
            d.dialog = what == "open" ? W32SI_WalkthroughDialog::Open : W32SI_WalkthroughDialog::Save;
            if (cancel)
                return Exactly(3);
            return Exactly(3) &&
                   ((words_[2].quoted && !words_[2].text.empty()) ||
                    Fail("the file name must come in double quotes")) &&
                   InCodePage(2, &d.text);
        }
        if (what == "colour" || what == "color") {
            d.dialog = W32SI_WalkthroughDialog::Colour;
            if (cancel)
                return Exactly(3);
            // The range keeps each part within one byte for RGB. No numbers were read before in
            // this step, so the three parts sit at 0 to 2 of the list.
            if (!Exactly(5) || !Numbers(2, 3, 0, 255))
                return false;
            d.colour = RGB(step_.numbers[0], step_.numbers[1], step_.numbers[2]);
            return true;
        }
        if (what == "font")
            return ReadFontAnswer(cancel);
        if (what == "print" || what == "pagesetup") {
            d.dialog = what == "print" ? W32SI_WalkthroughDialog::Print : W32SI_WalkthroughDialog::PageSetup;
            // A bare "answer print" or "answer pagesetup" confirms the dialog, and copies keeps
            // its default.
            if (cancel || Count() == 2)
                return Exactly(Count());
            if (what == "pagesetup")
                return Exactly(3) && ((words_[2].text == "ok" && !words_[2].quoted) ||
                                      Fail("the page-setup dialog is answered with \"ok\" or \"cancel\""));
            if (!Exactly(3) || !Numbers(2, 1, 1, 9999))
                return false;
            d.copies = step_.numbers[0];
            return true;
        }
        return Fail("\"" + what +
                    "\" is not a box or dialog to answer (message, open, save, colour, font, print, "
                    "pagesetup)");
    }
    bool ReadMessageAnswer() {
        step_.kind = StepKind::AnswerMessage;
        if (!Exactly(3))
            return false;
        // Case does not matter, so "answer message yes" gives IDYES.
        for (const ButtonName &b : kMessageButtons)
            if (Same(words_[2].text, b.name)) {
                step_.messageAnswer = b.id;
                return true;
            }
        return Fail("\"" + words_[2].text + "\" is not a message-box button");
    }
    bool ReadFontAnswer(bool cancel) {
        W32SI_WalkthroughDialogAnswer &d = step_.dialog;
        d.dialog = W32SI_WalkthroughDialog::Font;
        if (cancel)
            return Exactly(3);
        if (!words_[2].quoted || words_[2].text.empty())
            return Fail("the font's face must come in double quotes");
        if (!InCodePage(2, &d.text))
            return false;
        // Numbers checks that the size is there; the face before it was already counted in
        // ReadAnswer.
        if (!Numbers(3, 1, 1, 1000))
            return false;
        // Kept as ten times the size written, so 12 becomes 120.
        d.pointSize = step_.numbers[0] * 10;
        // The style words may come in either order or be left out.
        for (size_t i = 4; i < Count(); ++i) {
            if (words_[i].text == "bold" && !words_[i].quoted)
                d.bold = true;
            else if (words_[i].text == "italic" && !words_[i].quoted)
                d.italic = true;
            else
                return Fail("after the size come only \"bold\" and \"italic\"");
        }
        return true;
    }
    bool ReadShot() {
        step_.kind = StepKind::Shot;
        if (Count() < 2 || Count() > 3 || words_[1].quoted)
            return Fail("expected \"shot\", a name and perhaps a window's title");
        std::string name = words_[1].text;
        // With no slash or backslash allowed, the name cannot carry a directory.
        for (char c : name)
            if (!std::isalnum((unsigned char)c) && c != '-' && c != '_' && c != '.')
                return Fail("a shot's name is a plain file name (letters, digits, '-', '_', '.')");
        // An unquoted word has at least one character, so front() is valid here. The rule also
        // refuses "..".
        if (name.front() == '.')
            return Fail("a shot's name does not start with '.'");
        // "main" becomes main.png, while "main.PNG" stays as it is. The length test comes first so
        // that the pointer to the last four characters never starts before the text.
        if (name.size() < 4 || strcasecmp(name.c_str() + name.size() - 4, ".png") != 0)
            name += ".png";
        step_.argument = name;
        // The title is optional; without one, Step::title stays empty.
        return Count() == 2 || Title(2);
    }
    bool ReadClose() {
        step_.kind = StepKind::Close;
        // A lone "close" names no window.
        return Count() == 1 || (Exactly(2) && Title(1));
    }

    std::vector<Word> words_;
    Step &step_;
    std::string why_;
};

} // namespace

// On failure the script keeps the steps read before the bad line, so the caller has to go by the
// result. On success error is left untouched.
bool ParseScript(const std::string &path, const std::string &text, Script *script, std::string *error) {
    script->path = path;
    script->steps.clear();
    size_t start = 0;
    // The line number advances in the loop header, so blank and comment lines count too and the
    // numbers match the file.
    for (int line = 1; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // The comment goes first, so that blanks before it are trimmed as well: "wait 500  #
        // pause" becomes "wait 500". Trimming also drops the carriage return of a CRLF line end.
        const std::string content = Trimmed(WithoutComment(text.substr(start, end - start)));
        // Moved on before the blank-line check, since continue would otherwise read the same line
        // for ever. For a last line without a newline this lands past the end and stops the loop.
        start = end + 1;
        if (content.empty())
            continue;
        std::vector<Word> words;
        std::string why;
        Step step;
        step.line = line;
        step.text = content;
        // The order counts: the words are moved into the reader only after SplitWords has filled
        // them. Since content is not empty, there is at least one word for Read to look at.
        if (!SplitWords(content, &words, &why) || !LineReader(std::move(words), &step).Read(&why)) {
            *error = path + ":" + std::to_string(line) + ": " + why + ": " + content;
            return false;
        }
        script->steps.push_back(std::move(step));
    }
    return true;
}

} // namespace w32u::walk
