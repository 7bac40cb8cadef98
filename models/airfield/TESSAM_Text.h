// Text helpers of Tessam: the two field normalisers LOWADJ and UPADJ, fixed-width text fields,
// and the conversion of fixed-column numeric fields as the model's input files write them
// (blanks ignored, an all-blank field reads as 0, a written decimal point wins over the implied
// decimals of the field).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessam {

// Left-adjusts a non-blank field and turns its capitals into small letters (LOWADJ) or its small
// letters into capitals (UPADJ); a blank field is left as it is. The field keeps its width.
void LOWADJ(std::string &text);
void UPADJ(std::string &text);

// `text` cut or blank-padded to `width` characters.
std::string fixedWidth(std::string_view text, size_t width);

// Columns c1..c2 (1-based, inclusive) of `line`, blank-padded where the line is shorter.
std::string columns(std::string_view line, int c1, int c2);

// The text without its trailing blanks.
std::string trimRight(std::string_view text);

// True when `text` holds `word` from 1-based column `col` on, or begins with it.
bool textAt(std::string_view text, size_t col, std::string_view word);
inline bool textBegins(std::string_view text, std::string_view word) {
    return textAt(text, 1, word);
}

// True when the two identifiers are equal once trailing blanks are removed.
bool sameTrimmed(std::string_view a, std::string_view b);

// Numeric conversion of columns c1..c2. `implied` is the number of implied decimals that apply
// when no decimal point is written. Returns false when the field holds anything but a number, or
// a number its type cannot hold.
bool readReal(std::string_view line, int c1, int c2, int implied, double &value);
bool readReal(std::string_view line, int c1, int c2, int implied, float &value);
bool readInt(std::string_view line, int c1, int c2, int &value);

// A free-format number (leading and trailing blanks allowed, nothing else). Returns false for
// an empty text or one that is not a number.
bool readFree(std::string_view text, double &value);

// One fixed-column record being taken apart: every conversion that fails clears `ok`, so a
// reader converts all fields of a line and then checks once. The record keeps the columns its
// fields were read from, so that a character just beside a number, in a column no field of the
// record holds (a digit the number's columns leave out), is found rather than passed over.
class TESSAM_Record {
public:
    explicit TESSAM_Record(std::string_view line) : line_(line), held_(line.size() + 2, false) {}
    // The whole line, as a test of what the line reads as (no field is taken from it).
    std::string_view line() const { return line_; }
    std::string text(int c1, int c2) const {
        hold(c1, c2);
        return columns(line_, c1, c2);
    }
    char letter(int c) const { return text(c, c)[0]; }
    float real(int c1, int c2, int implied = 0) {
        float v = 0;
        ok = readReal(held(c1, c2), 1, c2 - c1 + 1, implied, v) && ok;
        return v;
    }
    double real8(int c1, int c2, int implied = 0) {
        double v = 0;
        ok = readReal(held(c1, c2), 1, c2 - c1 + 1, implied, v) && ok;
        return v;
    }
    int integer(int c1, int c2) {
        int v = 0;
        ok = readInt(held(c1, c2), 1, c2 - c1 + 1, v) && ok;
        return v;
    }
    // Columns c1..c2 hold a number the reader takes from them.
    std::string held(int c1, int c2) const {
        numbers_.push_back({c1, c2});
        return text(c1, c2);
    }
    // A column just beside a number read from the record that holds a character although no field
    // of the record holds it: the number's columns and that column, or a column of 0 when there is
    // none.
    struct Stray {
        int column = 0;
        int first = 0, last = 0;
    };
    Stray stray() const;
    bool ok = true;

private:
    void hold(int c1, int c2) const;
    std::string_view line_;
    mutable std::vector<bool> held_;
    struct Columns {
        int first, last;
    };
    mutable std::vector<Columns> numbers_;
};

} // namespace tessam
