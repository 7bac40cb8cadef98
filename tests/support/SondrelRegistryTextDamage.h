#pragma once
// The damage catalogue of a keyed file: the classes of damage a hand edit does to one element of a
// registry's XML text (a case file, a plot file), each swept over every element of a good file: a
// value's text spoilt, and any element (a value, a folder, a list) left out, moved, doubled or of
// another kind. The text is read as the registry writer lays it out, one element a line. A class
// added to `RegistryValueDamages` is swept over every element of every reader whose tests run it.
// A reader must refuse each damaged file naming the file and the key, read it with the default it
// takes named, or read it as written or unchanged: never as another value without a word.

#include "SondrelTextLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace sondrel_test {

// A step from the registry's root to an item: a key, or a 1-based place in a sequence (Key empty).
struct RegistryStep {
    std::string Key;
    int32_t Place = 0;
};

// An element of the text and where it stands: a value, or a folder or a sequence with the lines
// it holds.
struct RegistryValueLine {
    std::size_t Line = 0;  // 0-based, in the text's lines
    std::size_t End = 0;   // its last line: Line for a value, the closing line of a folder or sequence
    std::string Kind;      // the element's name: "float", "int", "text", "bool", "folder", "sequence" ...
    std::string Name;      // its key; empty for an element of a sequence
    std::string Value;     // the value attribute as written
    std::size_t Open = 0;  // the line that opens the folder or sequence holding it
    std::size_t Close = 0; // the line that closes it
    bool InSequence = false;
    bool InRoot = false;            // held by the registry element itself
    std::vector<RegistryStep> Path; // from the root down to the value, the value's own step last
};

enum class RegistryDamageKind {
    Emptied,          // value=''
    TabAmongBlanks,   // blanks holding a tab before the value (a value of blanks and a tab)
    SignAdded,        // a '+' before the value
    PointAdded,       // a decimal point after the value's last digit
    DigitBefore,      // a digit just before the value
    DigitAfter,       // a digit just after it
    LeftOut,          // the element deleted
    MovedInItsFolder, // the element moved to the end of the folder or sequence holding it
    MovedOutOfFolder, // the element moved just after the folder holding it, into the one above
    Doubled,          // the element written twice
    KindChanged,      // a number written as a text element, a text or a switch as a number
};

struct RegistryValueDamage {
    const char *Name; // " emptied": what a run's name says after the value
    RegistryDamageKind Kind;
    // The damaged text's lines, or none where the class has no place for the value.
    std::vector<std::string> (*Damage)(const std::vector<std::string> &lines, const RegistryValueLine &value);
};

namespace registry_damage_detail {

inline std::string Attribute(const std::string &line, const std::string &name) {
    const std::string start = " " + name + "='";
    const std::size_t at = line.find(start);
    if (at == std::string::npos)
        return std::string();
    const std::size_t from = at + start.size();
    const std::size_t end = line.find('\'', from);
    return end == std::string::npos ? std::string() : line.substr(from, end - from);
}

inline std::string Element(const std::string &line) {
    const std::size_t at = line.find('<');
    if (at == std::string::npos)
        return std::string();
    std::size_t end = at + 1 < line.size() && line[at + 1] == '/' ? at + 2 : at + 1;
    while (end < line.size() && line[end] != ' ' && line[end] != '>' && line[end] != '/')
        ++end;
    return line.substr(at + 1, end - at - 1);
}

inline bool IsContainerKind(const std::string &kind) {
    return kind == "folder" || kind == "sequence";
}

inline std::vector<std::string> WithValue(const std::vector<std::string> &lines, const RegistryValueLine &v,
                                          const std::string &value) {
    if (value == v.Value || IsContainerKind(v.Kind))
        return {};
    std::vector<std::string> changed = lines;
    std::string &line = changed[v.Line];
    const std::size_t from = line.find(" value='") + 8;
    line.replace(from, line.find('\'', from) - from, value);
    return changed;
}

inline std::vector<std::string> WithKind(const std::vector<std::string> &lines, const RegistryValueLine &v,
                                         const std::string &kind) {
    std::vector<std::string> changed = lines;
    std::string &line = changed[v.Line];
    line.replace(line.find('<') + 1, v.Kind.size(), kind);
    return changed;
}

// The element's lines moved to stand before the line `to` of the text (after the element).
inline std::vector<std::string> Moved(const std::vector<std::string> &lines, const RegistryValueLine &v,
                                      std::size_t to) {
    const auto at = [&lines](std::size_t k) { return lines.begin() + std::ptrdiff_t(k); };
    std::vector<std::string> changed(lines.begin(), at(v.Line));
    changed.insert(changed.end(), at(v.End + 1), at(to));
    changed.insert(changed.end(), at(v.Line), at(v.End + 1));
    changed.insert(changed.end(), at(to), lines.end());
    return changed;
}

// Where a character goes just after the value's last digit that is not part of a character reference
// ("&#10;"), or at its end where it has none.
inline std::size_t AfterLastDigit(const std::string &value) {
    std::size_t after = std::string::npos;
    for (std::size_t k = 0; k < value.size(); ++k) {
        if (value[k] == '&') {
            const std::size_t end = value.find(';', k);
            if (end != std::string::npos) {
                k = end;
                continue;
            }
        }
        if (value[k] >= '0' && value[k] <= '9')
            after = k + 1;
    }
    return after == std::string::npos ? value.size() : after;
}

inline bool IsNumberKind(const std::string &kind) {
    return kind == "float" || kind == "int" || kind == "int64" || kind == "uint" || kind == "uint64";
}

} // namespace registry_damage_detail

inline const std::vector<RegistryValueDamage> &RegistryValueDamages() {
    using namespace registry_damage_detail;
    using Lines = std::vector<std::string>;
    static const std::vector<RegistryValueDamage> damages = {
        {" emptied", RegistryDamageKind::Emptied,
         [](const Lines &lines, const RegistryValueLine &v) { return WithValue(lines, v, ""); }},
        {" given blanks holding a tab", RegistryDamageKind::TabAmongBlanks,
         [](const Lines &lines, const RegistryValueLine &v) { return WithValue(lines, v, " \t" + v.Value); }},
        {" given a sign", RegistryDamageKind::SignAdded,
         [](const Lines &lines, const RegistryValueLine &v) { return WithValue(lines, v, "+" + v.Value); }},
        {" given a point", RegistryDamageKind::PointAdded,
         [](const Lines &lines, const RegistryValueLine &v) {
             std::string value = v.Value;
             value.insert(AfterLastDigit(value), ".");
             return WithValue(lines, v, value);
         }},
        {" given a digit before", RegistryDamageKind::DigitBefore,
         [](const Lines &lines, const RegistryValueLine &v) { return WithValue(lines, v, "7" + v.Value); }},
        {" given a digit after", RegistryDamageKind::DigitAfter,
         [](const Lines &lines, const RegistryValueLine &v) { return WithValue(lines, v, v.Value + "7"); }},
        {" left out", RegistryDamageKind::LeftOut,
         [](const Lines &lines, const RegistryValueLine &v) {
             Lines changed = lines;
             changed.erase(changed.begin() + std::ptrdiff_t(v.Line),
                           changed.begin() + std::ptrdiff_t(v.End + 1));
             return changed;
         }},
        {" moved to the end of its folder", RegistryDamageKind::MovedInItsFolder,
         [](const Lines &lines, const RegistryValueLine &v) {
             return v.End + 1 == v.Close ? Lines() : Moved(lines, v, v.Close);
         }},
        {" moved out of its folder", RegistryDamageKind::MovedOutOfFolder,
         [](const Lines &lines, const RegistryValueLine &v) {
             return v.InRoot ? Lines() : Moved(lines, v, v.Close + 1);
         }},
        {" doubled", RegistryDamageKind::Doubled,
         [](const Lines &lines, const RegistryValueLine &v) {
             Lines changed = lines;
             changed.insert(changed.begin() + std::ptrdiff_t(v.End + 1),
                            lines.begin() + std::ptrdiff_t(v.Line),
                            lines.begin() + std::ptrdiff_t(v.End + 1));
             return changed;
         }},
        {" of another kind", RegistryDamageKind::KindChanged,
         [](const Lines &lines, const RegistryValueLine &v) {
             if (IsNumberKind(v.Kind))
                 return WithKind(lines, v, "text");
             if (v.Kind == "text" || v.Kind == "bool")
                 return WithKind(lines, v, v.Kind == "text" ? "float" : "int");
             if (!IsContainerKind(v.Kind))
                 return Lines();
             // A number where the folder or the list stands.
             Lines changed(lines.begin(), lines.begin() + std::ptrdiff_t(v.Line));
             const std::string &line = lines[v.Line];
             changed.push_back(
                 line.substr(0, line.find('<')) +
                 (v.Name.empty() ? "<int value='1'/>" : "<int name='" + v.Name + "' value='1'/>"));
             changed.insert(changed.end(), lines.begin() + std::ptrdiff_t(v.End + 1), lines.end());
             return changed;
         }},
    };
    return damages;
}

// Every element of the text below the registry element (values, folders and sequences), with the
// path of keys and places that leads to it.
inline std::vector<RegistryValueLine> RegistryValueLines(const std::vector<std::string> &lines) {
    using namespace registry_damage_detail;
    struct Open {
        std::size_t Line;
        bool Sequence;
        int32_t Items = 0;
        std::size_t Value = 0;                // the first of its own elements in `values`
        std::size_t Self = std::string::npos; // its own element in `values` (none for the root)
    };
    std::vector<RegistryValueLine> values;
    std::vector<Open> open;
    std::vector<RegistryStep> path;
    const auto step = [&open](const std::string &name) {
        if (!open.empty() && open.back().Sequence)
            return RegistryStep{std::string(), ++open.back().Items};
        return RegistryStep{name, 0};
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        const std::string element = Element(line);
        if (element.empty() || element[0] == '?' || element[0] == '!')
            continue;
        const bool selfClosing = line.find("/>") != std::string::npos;
        if (element == "registry") {
            open.push_back({i, false, 0, values.size()});
            continue;
        }
        if (element[0] == '/') {
            if (open.empty())
                continue;
            for (std::size_t v = open.back().Value; v < values.size(); ++v)
                if (values[v].Open == open.back().Line)
                    values[v].Close = i;
            if (open.back().Self != std::string::npos)
                values[open.back().Self].End = i;
            open.pop_back();
            if (!path.empty() && !open.empty())
                path.pop_back();
            continue;
        }
        const std::string name = Attribute(line, "name");
        if (element == "folder" || element == "sequence" || element == "data") {
            const RegistryStep s = step(name);
            std::size_t self = std::string::npos;
            if (element != "data" && !open.empty()) {
                RegistryValueLine v;
                v.Line = v.End = i;
                v.Kind = element;
                v.Name = name;
                v.Open = open.back().Line;
                v.InSequence = open.back().Sequence;
                v.InRoot = open.size() == 1;
                v.Path = path;
                v.Path.push_back(s);
                self = values.size();
                values.push_back(std::move(v));
            }
            if (!selfClosing && line.find("</") == std::string::npos) {
                path.push_back(s);
                open.push_back({i, element == "sequence", 0, values.size(), self});
            }
            continue;
        }
        if (line.find(" value='") == std::string::npos || open.empty())
            continue;
        RegistryValueLine v;
        v.Line = v.End = i;
        v.Kind = element;
        v.Name = name;
        v.Value = Attribute(line, "value");
        v.Open = open.back().Line;
        v.InSequence = open.back().Sequence;
        v.InRoot = open.size() == 1;
        v.Path = path;
        v.Path.push_back(step(name));
        values.push_back(std::move(v));
    }
    return values;
}

// Whether the sweep runs its n-th damaged file: one in `every` of them, drawn with the seed in
// SONDREL_DECK_SWEEP_SEED (1 when unset), as the decks' sweeps are sampled; "all" runs every one.
inline bool RegistrySweepRuns(std::size_t n, unsigned every) {
    const char *seed = std::getenv("SONDREL_DECK_SWEEP_SEED");
    if (seed && std::string(seed) == "all")
        return true;
    const unsigned s = seed ? unsigned(std::strtoul(seed, nullptr, 10)) : 1u;
    // A mix of the seed and the place, so that every place is in reach of some seed.
    uint64_t x = (uint64_t(n) + 1) * 0x9E3779B97F4A7C15ull ^ (uint64_t(s) * 0xBF58476D1CE4E5B9ull);
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    return every <= 1 || x % every == 0;
}

// A sweep passes when no run went wrong; else it fails listing every run that did.
inline ::testing::AssertionResult NoRunWentWrong(const std::vector<std::string> &wrong, std::size_t runs) {
    if (wrong.empty())
        return ::testing::AssertionSuccess();
    std::string all;
    for (const std::string &w : wrong)
        all += w + "\n";
    return ::testing::AssertionFailure() << wrong.size() << " of " << runs << " runs went wrong:\n" << all;
}

} // namespace sondrel_test
