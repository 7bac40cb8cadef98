#include "ModelCommon_DeckSweep.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace model {

namespace {

struct Line {
    std::string text; // without its line end
    std::string end;  // "\n", "\r\n" or "" for a last line without one
};

std::vector<Line> SplitLines(const std::string &deck) {
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < deck.size()) {
        std::size_t nl = deck.find('\n', at);
        Line l;
        if (nl == std::string::npos) {
            l.text = deck.substr(at);
            at = deck.size();
        } else {
            l.text = deck.substr(at, nl - at);
            l.end = "\n";
            at = nl + 1;
        }
        if (!l.text.empty() && l.text.back() == '\r') {
            l.text.pop_back();
            l.end = "\r" + l.end;
        }
        lines.push_back(std::move(l));
    }
    return lines;
}

std::string Joined(const std::vector<Line> &lines, std::size_t skip, std::size_t replaced,
                   const std::string &replacement) {
    std::string deck;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k == skip)
            continue;
        deck += k == replaced ? replacement : lines[k].text;
        deck += lines[k].end;
    }
    return deck;
}

bool BeginsWith(const std::string &line, const std::string &label) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.size() - at < label.size())
        return false;
    for (std::size_t k = 0; k < label.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(line[at + k])) !=
            std::toupper(static_cast<unsigned char>(label[k])))
            return false;
    return true;
}

bool BeginsWithAny(const std::string &line, const std::vector<std::string> &labels) {
    for (const std::string &l : labels)
        if (BeginsWith(line, l))
            return true;
    return false;
}

bool Delimiter(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '=' || c == '(' || c == ')';
}

// The numbers of a line outside quotes: first column and length of each.
std::vector<std::pair<std::size_t, std::size_t>> Numbers(const std::string &line) {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    bool quoted = false;
    std::size_t k = 0;
    while (k < line.size()) {
        if (line[k] == '"') {
            quoted = !quoted;
            ++k;
            continue;
        }
        if (quoted || Delimiter(line[k])) {
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < line.size() && !Delimiter(line[end]) && line[end] != '"')
            ++end;
        const std::string word = line.substr(k, end - k);
        char *stop = nullptr;
        std::strtod(word.c_str(), &stop);
        const bool digit = word.find_first_of("0123456789") != std::string::npos;
        const bool plain = word.find_first_not_of("0123456789.+-eE") == std::string::npos;
        // A number one blank after a word of letters is part of a name ("EXAMPLE JET 1").
        const bool named =
            k >= 2 && line[k - 1] == ' ' && std::isalpha(static_cast<unsigned char>(line[k - 2]));
        if (digit && plain && !named && stop == word.c_str() + word.size())
            found.emplace_back(k, end - k);
        k = end;
    }
    return found;
}

// The line with the number at [from, from + length) replaced by `by`: right-aligned over the number
// and the blanks before it (keeping the blank after a "=", where labelled values begin), else left-
// aligned over the number and the blanks after it; empty when it fits neither way.
std::string Replaced(const std::string &line, std::size_t from, std::size_t length, const std::string &by) {
    const std::size_t end = from + length;
    std::size_t start = from;
    while (start > 0 && line[start - 1] == ' ')
        --start;
    if (start < from && start > 0 && line[start - 1] == '=')
        ++start;
    if (end - start >= by.size()) {
        const std::size_t begin = end - std::max(by.size(), length);
        return line.substr(0, begin) + std::string(end - begin - by.size(), ' ') + by + line.substr(end);
    }
    std::size_t stop = end;
    while (stop < line.size() && line[stop] == ' ')
        ++stop;
    if (stop == line.size() || stop - from >= by.size() + 1) {
        const std::size_t after = std::min(line.size(), from + std::max(by.size(), length));
        return line.substr(0, from) + by +
               std::string(after - from - std::min(by.size(), after - from), ' ') + line.substr(after);
    }
    return std::string();
}

// A number as Shown, with a decimal point.
std::string WithPoint(double v) {
    const std::string text = Shown(v);
    return text.find_first_of(".e") == std::string::npos ? text + ".0" : text;
}

// The first column (0-based) of the blanks just before a field's value that lie within its field.
std::size_t BlanksBefore(const DeckField &f) {
    const std::size_t lowest = f.c1 > 0 ? static_cast<std::size_t>(f.c1 - 1) : 0;
    std::size_t b = f.from;
    while (b > lowest && f.text[b - 1] == ' ')
        --b;
    return b;
}

std::string Emptied(const DeckField &f) {
    std::string t = f.text;
    t.replace(f.from, f.length, f.length, ' ');
    return t;
}

// A labelled value with nothing after its "=".
std::string NothingAfterEquals(const DeckField &f) {
    if (!f.labelled)
        return std::string();
    return f.text.substr(0, f.text.rfind('=', f.from) + 1) + f.text.substr(f.from + f.length);
}

std::string TabAmongBlanks(const DeckField &f) {
    const std::size_t b = BlanksBefore(f);
    if (b == f.from)
        return std::string();
    std::string t = f.text;
    t[b] = '\t';
    return t;
}

std::string TabInBlankField(const DeckField &f) {
    std::string t = Emptied(f);
    t[f.c1 > 0 ? static_cast<std::size_t>(f.c1 - 1) : f.from] = '\t';
    return t;
}

// The value moved one column to the left over the blank before it, which must lie within its
// field (`ownColumn`) or be one the format leaves blank; `last` is written in the value's old last
// column.
std::string ShiftedLeft(const DeckField &f, char last, bool intoBlankColumn) {
    if (f.from == 0 || f.text[f.from - 1] != ' ')
        return std::string();
    const bool within = f.c1 > 0 && static_cast<int>(f.from) >= f.c1; // the column before is c1 or later
    if (!within && !intoBlankColumn)
        return std::string();
    std::string t = f.text;
    t.erase(f.from - 1, 1);
    t.insert(f.from + f.length - 1, 1, last);
    return t;
}

std::string Sign(const DeckField &f, char sign) {
    if (!f.whole)
        return std::string();
    std::string t = f.text;
    if (f.code) {
        t[f.from] = sign;
        return t;
    }
    if (sign == '-') {
        // A negative value its range holds is a legal one, swept as such with -1.
        const double v = std::strtod(f.text.substr(f.from, f.length).c_str(), nullptr);
        if (v != 0.0 && (f.range == nullptr || f.range->holds(-v)))
            return std::string();
    }
    if (f.c1 == 0) {
        t.insert(f.from, 1, sign);
        return t;
    }
    if (BlanksBefore(f) == f.from)
        return std::string();
    t[f.from - 1] = sign;
    return t;
}

std::string Plus(const DeckField &f) {
    return Sign(f, '+');
}

std::string Minus(const DeckField &f) {
    return Sign(f, '-');
}

std::string Point(const DeckField &f) {
    if (!f.whole)
        return std::string();
    std::string t = f.text;
    if (f.code) {
        t[f.from] = '.';
        return t;
    }
    if (f.c1 == 0) {
        t.insert(f.from + f.length, 1, '.');
        return t;
    }
    return BlanksBefore(f) == f.from ? std::string() : ShiftedLeft(f, '.', false);
}

// One column narrower: the value ends one column before its place, within its field.
std::string Narrower(const DeckField &f) {
    if (f.c1 == 0 || f.code || BlanksBefore(f) == f.from)
        return std::string();
    return ShiftedLeft(f, ' ', false);
}

// One column wider: the value of a field that ends at its last column runs into the blank column
// after it.
std::string Wider(const DeckField &f) {
    const std::size_t end = f.from + f.length;
    if (f.c2 == 0 || !f.pastField || static_cast<int>(end) != f.c2 || f.code)
        return std::string();
    if (end < f.text.size() && f.text[end] != ' ')
        return std::string();
    std::string t = f.text;
    t.insert(f.from, 1, ' ');
    if (t.size() > end + 1)
        t.erase(end + 1, 1);
    return t;
}

std::string DigitPastField(const DeckField &f) {
    if (!f.pastField || f.c2 == 0 || static_cast<int>(f.from + f.length) != f.c2)
        return std::string();
    const std::size_t end = f.from + f.length;
    return f.text.substr(0, end) + "9" + f.text.substr(end);
}

// A section line left out: the line after it takes its place (for a count line, read as the count).
std::vector<std::string> LeftOut(const std::vector<std::string> &lines, std::size_t k, std::size_t) {
    std::vector<std::string> damaged = lines;
    damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(k));
    return damaged;
}

// Moved after the records it announces, before the next section.
std::vector<std::string> Moved(const std::vector<std::string> &lines, std::size_t k, std::size_t end) {
    if (end <= k + 1)
        return {};
    std::vector<std::string> damaged = lines;
    const std::string moved = damaged[k];
    damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(k));
    damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(end - 1), moved);
    return damaged;
}

std::vector<std::string> Doubled(const std::vector<std::string> &lines, std::size_t k, std::size_t) {
    std::vector<std::string> damaged = lines;
    damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(k), lines[k]);
    return damaged;
}

// Whether the sample keeps an edit of the catalogues: a hash of its name and the seed.
bool Sampled(const DeckSweepDeclaration &d, const std::string &name) {
    if (d.sample <= 1)
        return true;
    std::uint64_t h = 1469598103934665603ull ^ d.seed;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h % static_cast<std::uint64_t>(d.sample) == 0;
}

} // namespace

const std::vector<DeckFieldDamage> &DeckFieldDamages() {
    static const std::vector<DeckFieldDamage> classes = {
        {" emptied", DeckEditKind::NumberEmptied, Emptied},
        {" with nothing after its =", DeckEditKind::NumberEmptied, NothingAfterEquals},
        {" tab among its blanks", DeckEditKind::FieldTab, TabAmongBlanks},
        {" blank with a tab", DeckEditKind::FieldTab, TabInBlankField},
        {" with a plus sign", DeckEditKind::FieldSign, Plus},
        {" with a minus sign", DeckEditKind::FieldSign, Minus},
        {" with a point", DeckEditKind::FieldPoint, Point},
        {" one column narrower", DeckEditKind::FieldShifted, Narrower},
        {" one column wider", DeckEditKind::FieldShifted, Wider},
        {" past its field", DeckEditKind::NumberPastField, DigitPastField},
    };
    return classes;
}

const std::vector<DeckSectionDamage> &DeckSectionDamages() {
    static const std::vector<DeckSectionDamage> classes = {
        {" count line deleted", DeckEditKind::CountLineDropped, LeftOut},
        {" moved after its records", DeckEditKind::SectionLineMoved, Moved},
        {" doubled", DeckEditKind::SectionLineDoubled, Doubled},
    };
    return classes;
}

std::vector<DeckEdit> DeckSweep(const std::string &deck, const DeckSweepDeclaration &declaration) {
    const std::vector<Line> lines = SplitLines(deck);
    std::vector<DeckEdit> edits;
    const std::size_t none = lines.size();
    // The line of the next title after line k (1-based), or the deck's last line: a count above its
    // records meets that title where a record should stand.
    const auto nextTitle = [&](std::size_t k) {
        std::size_t next = k + 1;
        while (next < lines.size() && !BeginsWithAny(lines[next].text, declaration.titles))
            ++next;
        return static_cast<int>(std::min(next + 1, lines.size()));
    };
    std::size_t k = 0;
    // Each class of the field catalogue on one declared field of line k.
    const auto fieldDamages = [&](const DeckField &site, int number, const std::string &name) {
        for (const DeckFieldDamage &c : DeckFieldDamages()) {
            const std::string named = name + c.name;
            if (c.kind != DeckEditKind::NumberPastField && !Sampled(declaration, named))
                continue;
            const std::string damaged = c.damage(site);
            if (damaged.empty())
                continue;
            // A free-form list takes a value left out from the next line, where the refusal may fall.
            const bool leftOut = c.kind == DeckEditKind::NumberEmptied || c.damage == TabInBlankField;
            const int lastLine = site.c1 == 0 && leftOut ? number + 1 : number;
            edits.push_back({named, number, lastLine, c.kind, Joined(lines, none, k, damaged)});
        }
    };
    for (k = 0; k < lines.size(); ++k) {
        const int number = static_cast<int>(k) + 1;
        const std::string &text = lines[k].text;
        const std::string at = "line " + std::to_string(number);
        if (BeginsWithAny(text, declaration.titles))
            edits.push_back({at + " title deleted", number, number, DeckEditKind::TitleDeleted,
                             Joined(lines, k, none, "")});
        bool swept = number >= declaration.firstLine && number <= declaration.lastLine;
        for (const auto &[from, to] : declaration.moreLines)
            swept = swept || (number >= from && number <= to);
        if (!swept)
            continue;
        const bool counts = BeginsWithAny(text, declaration.countLabels);
        const auto numbers = Numbers(text);
        bool holdsCount = false;
        bool countsNone = false; // a count of 0: the line announces no records
        if (declaration.cuts && !numbers.empty()) {
            const std::size_t half = text.size() / 2;
            // Every line after the cut moves one down: a reader that steps over lines by their number
            // finds the damage where the layout breaks, at the latest at the next title.
            edits.push_back({at + " cut in two", number, nextTitle(k) + 1, DeckEditKind::RecordCut,
                             Joined(lines, none, k,
                                    text.substr(0, half) + (lines[k].end.empty() ? "\n" : lines[k].end) +
                                        text.substr(half))});
        }
        if (declaration.tabs && !numbers.empty()) {
            const std::size_t from = numbers.front().first;
            std::size_t blanks = from;
            while (blanks > 0 && text[blanks - 1] == ' ')
                --blanks;
            if (blanks < from)
                edits.push_back({at + " tab", number, number, DeckEditKind::Tab,
                                 Joined(lines, none, k, text.substr(0, blanks) + "\t" + text.substr(from))});
        }
        for (std::size_t n = 0; n < numbers.size(); ++n) {
            const int first = static_cast<int>(numbers[n].first) + 1;
            const int last = first + static_cast<int>(numbers[n].second) - 1;
            const std::pair<int, int> *code = nullptr;
            for (const auto &columns : declaration.textColumns)
                if (first >= columns.first && last <= columns.second)
                    code = &columns;
            const std::string which = numbers.size() > 1 ? " number " + std::to_string(n + 1) : "";
            DeckField site{text, numbers[n].first, numbers[n].second};
            std::size_t before = site.from;
            while (before > 0 && text[before - 1] == ' ')
                --before;
            site.labelled = before > 0 && text[before - 1] == '=';
            if (code) {
                // A code is damaged only by the catalogue: its digits are a text's.
                site.c1 = code->first;
                site.c2 = code->second;
                site.whole = site.code = true;
                fieldDamages(site, number, at + which);
                continue;
            }
            const DeckNumberRange *field = nullptr;
            for (const DeckNumberRange &r : declaration.ranges) {
                const bool onLine = r.label.empty()
                                        ? number >= r.line && number <= std::max(r.line, r.lastLine)
                                        : BeginsWith(text, r.label);
                const bool inField =
                    r.c1 > 0 ? first >= r.c1 && last <= r.c2 : r.number == static_cast<int>(n) + 1;
                if (onLine && inField)
                    field = &r;
            }
            const bool isCount = counts || (field && field->count);
            holdsCount = holdsCount || isCount;
            if (isCount &&
                text.substr(numbers[n].first, numbers[n].second).find_first_not_of("0") == std::string::npos)
                countsNone = true;
            const Range *declared = field && !field->count ? &field->range : nullptr;
            if (field || isCount) {
                site.c1 = field ? field->c1 : 0;
                site.c2 = field ? field->c2 : 0;
                site.whole = isCount || field->whole;
                site.pastField = field && field->pastField;
                site.range = field ? &field->range : nullptr;
                fieldDamages(site, number, at + which);
            }
            if (field && field->beforeField && field->c1 > 1 &&
                static_cast<std::size_t>(field->c1 - 1) <= text.size() &&
                text[static_cast<std::size_t>(field->c1 - 2)] == ' ') {
                std::string digit = text;
                digit[static_cast<std::size_t>(field->c1 - 2)] = '9';
                edits.push_back({at + which + " digit before its field", number, number,
                                 DeckEditKind::NumberBeforeField, Joined(lines, none, k, digit)});
            }
            struct Change {
                std::string to;
                DeckEditKind kind;
                DeckEditKind undeclared = kind; // the kind without the declared range
            };
            const std::string word = text.substr(numbers[n].first, numbers[n].second);
            std::vector<Change> changes;
            if (isCount) {
                changes.push_back({"-1", DeckEditKind::CountNegative});
                // One off its records, where the count is a whole number: a count of 0 has no
                // record to lose (one below it is the -1 above).
                char *stop = nullptr;
                const long said = std::strtol(word.c_str(), &stop, 10);
                if (stop == word.c_str() + word.size() && said >= 0) {
                    if (said >= 1)
                        changes.push_back({std::to_string(said - 1), DeckEditKind::CountShort});
                    changes.push_back({std::to_string(said + 1), DeckEditKind::CountOver});
                }
            } else {
                changes = {{"nan", DeckEditKind::NumberNaN},
                           {"1e308", DeckEditKind::NumberHuge},
                           {"-1", DeckEditKind::NumberNegative}};
                if (declared) {
                    // Just beyond each end, then every change that leaves the range must be refused.
                    // A decimal point is written, as a field with implied decimals needs it.
                    if (declared->hi < 1e300)
                        changes.push_back(
                            {WithPoint(declared->hi + std::max(1.0, std::fabs(declared->hi) * 1e-6)),
                             DeckEditKind::NumberBeyondRange});
                    if (declared->lo > -1e300)
                        changes.push_back(
                            {WithPoint(declared->lo - std::max(1.0, std::fabs(declared->lo) * 1e-6)),
                             DeckEditKind::NumberBeyondRange});
                    for (Change &c : changes)
                        if (!declared->holds(std::strtod(c.to.c_str(), nullptr)))
                            c.kind = DeckEditKind::NumberBeyondRange;
                }
            }
            // One edit for each text: a value just beyond may be one of the three above.
            for (std::size_t a = 0; a < changes.size(); ++a)
                for (std::size_t b = a + 1; b < changes.size();)
                    if (changes[b].to == changes[a].to)
                        changes.erase(changes.begin() + static_cast<std::ptrdiff_t>(b));
                    else
                        ++b;
            for (Change &c : changes) {
                if (word == c.to)
                    continue;
                const std::string changed = Replaced(text, numbers[n].first, numbers[n].second, c.to);
                if (changed.empty())
                    continue;
                // Right-aligned over the number, the replacement begins this many columns earlier.
                if (declared && field->withinColumns && field->c1 > 0 &&
                    last - static_cast<int>(c.to.size()) + 1 < field->c1) {
                    if (c.undeclared == DeckEditKind::NumberBeyondRange)
                        continue;
                    c.kind = c.undeclared;
                }
                const bool offByOne = c.kind == DeckEditKind::CountShort || c.kind == DeckEditKind::CountOver;
                edits.push_back({at + which + (isCount ? " count" : "") + " to " + c.to, number,
                                 offByOne ? nextTitle(k) : number, c.kind, Joined(lines, none, k, changed)});
            }
        }
        const bool title = BeginsWithAny(text, declaration.titles);
        // A count line that announces no records, left out, moved or doubled, leaves a legal deck
        // that asks for less or more.
        if ((holdsCount && !countsNone) || title) {
            // The records a title or count announces: the lines up to the next title.
            std::size_t end = k + 1;
            while (end < lines.size() && !BeginsWithAny(lines[end].text, declaration.titles))
                ++end;
            std::vector<std::string> whole;
            for (const Line &l : lines)
                whole.push_back(l.text + l.end);
            for (const DeckSectionDamage &c : DeckSectionDamages()) {
                // A title left out is swept above, wherever it stands.
                if (title && c.kind == DeckEditKind::CountLineDropped)
                    continue;
                const std::string name = at + c.name;
                if (!Sampled(declaration, name))
                    continue;
                std::vector<std::string> damaged = c.damage(whole, k, end);
                if (damaged.empty())
                    continue;
                std::string joined;
                for (std::size_t m = 0; m < damaged.size(); ++m) {
                    joined += damaged[m];
                    if (m + 1 < damaged.size() && (joined.empty() || joined.back() != '\n'))
                        joined += lines.back().end.empty() ? "\n" : lines.back().end;
                }
                // The reader finds the damage where the section's layout breaks, at the latest at the
                // next section's title.
                edits.push_back({name, number, static_cast<int>(end) + 2, c.kind, joined});
            }
        }
    }
    if (!declaration.comment.empty()) {
        bool first = true;
        for (k = 0; k < lines.size(); ++k) {
            if (!BeginsWithAny(lines[k].text, declaration.titles))
                continue;
            if (!first) {
                const int number = static_cast<int>(k) + 1;
                edits.push_back({"comment before line " + std::to_string(number), number, number,
                                 DeckEditKind::CommentLine,
                                 Joined(lines, none, k,
                                        declaration.comment + (lines[k].end.empty() ? "\n" : lines[k].end) +
                                            lines[k].text)});
            }
            first = false;
        }
    }
    if (!lines.empty()) {
        const std::string &end = lines.back().end;
        const std::string blank = end == "\r\n" ? "\r\n" : "\n";
        const int number = static_cast<int>(lines.size()) + 1;
        edits.push_back({"blank line after the last", number, number, DeckEditKind::TrailingBlank,
                         deck + (end.empty() ? blank : "") + blank});
    }
    return edits;
}

void SampleDeckSweep(DeckSweepDeclaration &declaration) {
    const char *seed = std::getenv("SONDREL_DECK_SWEEP_SEED");
    const std::string text = seed ? seed : "1";
    declaration.sample = text == "all" ? 0 : 2;
    declaration.seed = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
}

bool DeckEditAccepted(DeckEditKind kind, const DeckEditOutcome &o) {
    // A refusal names where the damage is: the file and its line.
    const bool named = o.refused && o.namesTheLine && o.namesTheFile;
    switch (kind) {
    case DeckEditKind::TitleDeleted:
        return o.refused || o.same;
    case DeckEditKind::CountNegative:
    case DeckEditKind::CountShort:
    case DeckEditKind::CountOver:
    case DeckEditKind::NumberBeyondRange:
    case DeckEditKind::NumberPastField:
    case DeckEditKind::NumberBeforeField:
    case DeckEditKind::CountLineDropped:
        return named;
    case DeckEditKind::TrailingBlank:
        return o.same;
    case DeckEditKind::RecordCut:
    case DeckEditKind::Tab:
    case DeckEditKind::CommentLine:
    // A field the run does not read may be left empty, or hold a character it has no place for,
    // without effect; one it reads is refused naming the line.
    case DeckEditKind::NumberEmptied:
        return named || o.same || o.namesTheDefault;
    case DeckEditKind::FieldTab:
    case DeckEditKind::FieldSign:
    case DeckEditKind::FieldPoint:
    case DeckEditKind::FieldShifted:
    case DeckEditKind::SectionLineMoved:
    case DeckEditKind::SectionLineDoubled:
        return named || o.same;
    case DeckEditKind::NumberNaN:
        return named || o.same;
    case DeckEditKind::NumberHuge:
    case DeckEditKind::NumberNegative:
        return o.refused || o.completed;
    }
    return false;
}

bool DeckEditNamed(const DeckEdit &edit, const std::string &report, const std::string &locator) {
    for (std::size_t at = report.find(locator); at != std::string::npos; at = report.find(locator, at + 1)) {
        const char *from = report.c_str() + at + locator.size();
        char *stop = nullptr;
        const long named = std::strtol(from, &stop, 10);
        if (stop != from && named >= edit.line && named <= std::max(edit.line, edit.lastLine))
            return true;
    }
    return false;
}

bool DeckEditNamesFile(const std::string &report, const std::string &file) {
    // A letter, digit or one of these just beside the name would make it part of another name.
    const auto partOfAName = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-' || c == '/';
    };
    const auto holds = [&](const std::string &name) {
        if (name.empty())
            return false;
        for (std::size_t at = report.find(name); at != std::string::npos; at = report.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            const bool before = at > 0 && partOfAName(report[at - 1]) && report[at - 1] != '/';
            // A sentence's full stop may follow the name.
            const bool after =
                end < report.size() && partOfAName(report[end]) &&
                !(report[end] == '.' && (end + 1 == report.size() || !partOfAName(report[end + 1])));
            if (!before && !after)
                return true;
        }
        return false;
    };
    const std::size_t slash = file.find_last_of('/');
    return holds(file) || (slash != std::string::npos && holds(file.substr(slash + 1)));
}

void PrintTo(const DeckEdit &edit, std::ostream *out) {
    *out << edit.name;
}

std::string DeckEditIdentifier(const std::string &name) {
    std::string id;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            id += c;
        else if (c == '-')
            id += "minus";
        else if (c == '.')
            id += "point";
        else if (!id.empty() && id.back() != '_')
            id += '_';
    }
    return id;
}

} // namespace model
