/*
 * Cuts fixed-column text into fields and turns them into checked numbers. The column readers take
 * a field through columns, which pads it to full width, and pass it to the Fortran runtime with a
 * cached format, while readFree uses a list-directed read. A failed conversion comes back as
 * false. TESSAM_Record marks the columns its fields cover, and stray compares those marks with the
 * neighbours of each number, so it is meaningful only once all fields of the line have been read.
 */
#include "TESSAM_Text.h"

#include <fortrt.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <tuple>

namespace tessam {

namespace {

void adjust(std::string &text, bool toUpper) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return;
    // The leading blanks move to the end, so the length stays the same: "  AB" becomes "AB  ".
    if (first > 0) {
        text.erase(0, first);
        text.append(first, ' ');
    }
    for (char &c : text) {
        if (toUpper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!toUpper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

} // namespace

void LOWADJ(std::string &text) {
    adjust(text, false);
}
void UPADJ(std::string &text) {
    adjust(text, true);
}

std::string fixedWidth(std::string_view text, size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

std::string columns(std::string_view line, int c1, int c2) {
    const size_t width = static_cast<size_t>(c2 - c1 + 1);
    const size_t start = static_cast<size_t>(c1 - 1);
    // substr throws when its start lies beyond the end of the text, so a field wholly past the
    // line returns here as blanks.
    if (start >= line.size())
        return std::string(width, ' ');
    return fixedWidth(line.substr(start, width), width);
}

std::string trimRight(std::string_view text) {
    const size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

bool textAt(std::string_view text, size_t col, std::string_view word) {
    // The tests run in this order because col - 1 would wrap round for column 0, and substr would
    // throw past the end.
    return col >= 1 && text.size() >= col - 1 + word.size() && text.substr(col - 1, word.size()) == word;
}

bool sameTrimmed(std::string_view a, std::string_view b) {
    return trimRight(a) == trimRight(b);
}

namespace {

// Edit descriptors of the numeric fields, parsed once per width and decimals.
const fortrt::Format &fieldFormat(char kind, int width, int decimals) {
    static std::map<std::tuple<char, int, int>, fortrt::Format> formats;
    const auto key = std::make_tuple(kind, width, decimals);
    auto it = formats.find(key);
    if (it == formats.end()) {
        // Width 8 with 2 decimals gives "(F8.2)"; an integer field ignores the decimals.
        const std::string text = kind == 'I'
                                     ? "(I" + std::to_string(width) + ")"
                                     : "(F" + std::to_string(width) + "." + std::to_string(decimals) + ")";
        it = formats.emplace(key, fortrt::Format(text)).first;
    }
    // Map elements stay in place when others are added, so the reference remains valid after later
    // calls.
    return it->second;
}

} // namespace

bool readReal(std::string_view line, int c1, int c2, int implied, double &value) {
    const std::string field = columns(line, c1, c2);
    value = 0;
    const bool ok =
        fortrt::read(fortrt::iostat, field, fieldFormat('F', c2 - c1 + 1, implied), value) == fortrt::OK;
    // Fortran input also accepts words such as INF and NAN, which are refused here.
    return ok && std::isfinite(value);
}

bool readReal(std::string_view line, int c1, int c2, int implied, float &value) {
    double v = 0;
    // A number beyond single precision would become an infinite value.
    const bool ok = readReal(line, c1, c2, implied, v) && std::fabs(v) <= std::numeric_limits<float>::max();
    value = ok ? static_cast<float>(v) : 0.0f;
    return ok;
}

bool readInt(std::string_view line, int c1, int c2, int &value) {
    const std::string field = columns(line, c1, c2);
    int32_t v = 0;
    const bool ok = fortrt::read(fortrt::iostat, field, fieldFormat('I', c2 - c1 + 1, 0), v) == fortrt::OK;
    value = ok ? v : 0;
    return ok;
}

bool readFree(std::string_view text, double &value) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    const size_t last = text.find_last_not_of(' ');
    const std::string_view body = text.substr(first, last - first + 1);
    // A list-directed read would stop at an inner blank and accept "1 2" as 1.
    if (body.find(' ') != std::string_view::npos)
        return false;
    value = 0;
    return fortrt::read_list(fortrt::iostat, body, value) == fortrt::OK && std::isfinite(value);
}

void TESSAM_Record::hold(int c1, int c2) const {
    // Marks are indexed by 1-based column, and columns outside the line are passed over.
    for (int c = std::max(c1, 1); c <= c2 && static_cast<std::size_t>(c) <= line_.size(); ++c)
        held_[static_cast<std::size_t>(c)] = true;
}

TESSAM_Record::Stray TESSAM_Record::stray() const {
    const auto strayAt = [&](int c) {
        const auto at = static_cast<std::size_t>(c);
        // A carriage return left from a CRLF line end counts as blank.
        return c >= 1 && at <= line_.size() && !held_[at] && line_[at - 1] != ' ' && line_[at - 1] != '\r';
    };
    for (const Columns &n : numbers_)
        for (const int c : {n.first - 1, n.last + 1})
            if (strayAt(c))
                return {c, n.first, n.last};
    return {};
}

} // namespace tessam
