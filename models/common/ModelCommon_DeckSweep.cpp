#include "ModelCommon_DeckSweep.h"

#include <algorithm>
#include <cctype>
#include <cmath>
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

} // namespace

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
    for (std::size_t k = 0; k < lines.size(); ++k) {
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
            bool inText = false;
            for (const auto &[from, to] : declaration.textColumns)
                inText = inText || (first >= from && last <= to);
            if (inText)
                continue;
            const std::string which = numbers.size() > 1 ? " number " + std::to_string(n + 1) : "";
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
            const Range *declared = field && !field->count ? &field->range : nullptr;
            if (declaration.empties && (field || isCount)) {
                std::string emptied = text;
                emptied.replace(numbers[n].first, numbers[n].second, numbers[n].second, ' ');
                // A free-form list takes the value left out from the next line, where the refusal
                // may fall.
                edits.push_back({at + which + " emptied", number, number + 1, DeckEditKind::NumberEmptied,
                                 Joined(lines, none, k, emptied)});
            }
            if (field && field->pastField && field->c2 > 0 && last == field->c2)
                edits.push_back({at + which + " past its field", number, number,
                                 DeckEditKind::NumberPastField,
                                 Joined(lines, none, k,
                                        text.substr(0, static_cast<std::size_t>(last)) + "9" +
                                            text.substr(static_cast<std::size_t>(last)))});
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
        // The line that took the lost count line's place is read as the count.
        if (declaration.dropCounts && holdsCount)
            edits.push_back({at + " count line deleted", number, number, DeckEditKind::CountLineDropped,
                             Joined(lines, k, none, "")});
    }
    if (!declaration.comment.empty()) {
        bool first = true;
        for (std::size_t k = 0; k < lines.size(); ++k) {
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

bool DeckEditAccepted(DeckEditKind kind, const DeckEditOutcome &o) {
    switch (kind) {
    case DeckEditKind::TitleDeleted:
        return o.refused || o.same;
    case DeckEditKind::CountNegative:
    case DeckEditKind::CountShort:
    case DeckEditKind::CountOver:
    case DeckEditKind::NumberBeyondRange:
    case DeckEditKind::NumberEmptied:
    case DeckEditKind::NumberPastField:
    case DeckEditKind::NumberBeforeField:
    case DeckEditKind::CountLineDropped:
        return o.refused && o.namesTheLine;
    case DeckEditKind::TrailingBlank:
        return o.same;
    case DeckEditKind::RecordCut:
    case DeckEditKind::Tab:
    case DeckEditKind::CommentLine:
        return (o.refused && o.namesTheLine) || o.same;
    case DeckEditKind::NumberNaN:
        return (o.refused && o.namesTheLine) || o.same;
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
