// Parsing of format texts into the flat operation list that the I/O engine runs.

#include "fortrt_internal.h"

#include <cctype>

namespace fortrt {

using namespace detail;

namespace {

// Compiles a format text in one left-to-right pass, by recursive descent over a single cursor, p_.
// The entry point strips the outer parentheses and hands the rest to list, which loops over item;
// a parenthesised group calls list again one level deeper. Operations are appended to ops_ as they
// are recognised, and refer to each other and to the literal pool by index. An error is kept in
// err_ and travels up as false. Format's constructor runs the parser once and, on an error, leaves
// a program of nothing but OP_END, so the list ends with that operation either way.
class Parser {
public:
    Parser(std::string_view t, std::vector<FormatOp> &ops, std::string &lits)
        : t_(t), ops_(ops), lits_(lits) {}

    // Returns the error text ("" when fine).
    std::string run(std::size_t &reversion, bool &has_data) {
        skip();
        bool outer = peek() == '(';
        if (outer)
            ++p_;
        // SIZE_MAX stands for no top-level group seen. It becomes index 0 below, so a format
        // without groups reverts to its beginning.
        std::size_t top_last_group = SIZE_MAX;
        if (!list(outer ? ')' : '\0', 0, top_last_group))
            return err_;
        if (outer) {
            ++p_; // ')'
            skip();
            if (p_ != t_.size())
                return at("text after the closing parenthesis");
        }
        FormatOp end{};
        end.code = OP_END;
        ops_.push_back(end);
        reversion = top_last_group == SIZE_MAX ? 0 : top_last_group;
        has_data = has_data_;
        return {};
    }

private:
    std::string_view t_;
    std::vector<FormatOp> &ops_;
    std::string &lits_;
    std::size_t p_ = 0;
    std::string err_;
    bool has_data_ = false;

    char peek() const { return p_ < t_.size() ? t_[p_] : '\0'; }
    char upeek() const { return static_cast<char>(std::toupper(static_cast<unsigned char>(peek()))); }
    void skip() {
        while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t'))
            ++p_;
    }
    bool digit() const { return p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_])); }
    std::string at(std::string_view what) {
        // The column counts from one and is taken at the cursor, so the cursor must still stand
        // where the message is to point.
        err_ = "column " + std::to_string(p_ + 1) + ": " + std::string(what);
        return err_;
    }
    bool bad(std::string_view what) {
        at(what);
        return false;
    }
    int number() {
        long long v = 0;
        while (digit()) {
            v = v * 10 + (t_[p_] - '0');
            // Blanks between digits are skipped, so 1 2 reads as 12. The value is held at
            // 1000000000: one more digit then gives at most 10000000009, which fits a long long,
            // and the result and its negative fit an int.
            if (v > 1000000000)
                v = 1000000000;
            ++p_;
            skip();
        }
        return static_cast<int>(v);
    }
    void push(uint8_t code, int w = 0, int d = 0, int e = 0) {
        FormatOp op{};
        op.code = code;
        op.w = w;
        op.d = d;
        op.e = e;
        ops_.push_back(op);
    }

    // Wraps ops_[from..] in a group repeated rep times (pseudo group: not a reversion point).
    void wrap(std::size_t from, int rep) {
        if (rep == 1)
            return;
        FormatOp b{};
        b.code = OP_GBEGIN;
        b.a = rep;
        // The insertion moves later entries up by one. Recorded group indices stay right because
        // the caller passes the index of the operation it has just added, and they all lie below
        // it. 3I5 at index 0 becomes OP_GBEGIN (a=3, b=2), OP_I, OP_GEND (a=0).
        ops_.insert(ops_.begin() + static_cast<std::ptrdiff_t>(from), b);
        FormatOp g{};
        g.code = OP_GEND;
        g.a = static_cast<int32_t>(from);
        ops_.push_back(g);
        ops_[from].b = static_cast<int32_t>(ops_.size() - 1);
    }

    bool list(char close, int depth, std::size_t &top_last_group) {
        // Depth 50 is the deepest list accepted, which allows 50 nested groups. A repeated
        // descriptor inside them adds one more level, and these 51 frames fit the engine's stack
        // of 64.
        if (depth > 50)
            return bad("groups nested too deeply");
        for (;;) {
            skip();
            char c = peek();
            if (c == '\0') {
                if (close == '\0')
                    return true;
                return bad("missing closing parenthesis");
            }
            // The closing character is left unread; the caller steps over it.
            if (c == close)
                return true;
            // Commas are simply skipped, so they may be missing between items or doubled.
            if (c == ',') {
                ++p_;
                continue;
            }
            if (!item(depth, top_last_group))
                return false;
        }
    }

    bool literal(char q) {
        ++p_;
        std::string s;
        for (;;) {
            if (p_ >= t_.size())
                return bad("unterminated literal text");
            char c = t_[p_++];
            if (c == q) {
                // A doubled quote stands for one, so 'it''s' gives it's. The other quote character
                // is ordinary text.
                if (p_ < t_.size() && t_[p_] == q) {
                    s += q;
                    ++p_;
                    continue;
                }
                break;
            }
            s += c;
        }
        FormatOp op{};
        op.code = OP_LIT;
        // The text goes into the shared pool and the operation keeps its offset and length, so the
        // offset must be taken before the append.
        op.a = static_cast<int32_t>(lits_.size());
        op.b = static_cast<int32_t>(s.size());
        lits_ += s;
        ops_.push_back(op);
        return true;
    }

    // One item of a list: literal text, a control character, or a repeat count with what it repeats.
    bool item(int depth, std::size_t &top_last_group) {
        char c = peek();
        if (c == '\'' || c == '"')
            return literal(c);
        // Tried before the count, so a slash on its own is taken here and 3/ further down.
        if (control(c))
            return true;
        bool neg = false;
        if (c == '-' || c == '+') {
            neg = c == '-';
            ++p_;
            skip();
            if (!digit())
                return bad("digits expected after the sign");
        }
        bool have_n = digit();
        int n = have_n ? number() : 1;
        if (neg)
            n = -n;
        skip();
        char u = upeek();
        if (neg && u != 'P')
            return bad("a sign is only allowed before P");
        if (u == 'P') { // scale factor
            ++p_;
            if (!have_n)
                return bad("scale factor needs a number");
            push(OP_P, 0, n);
            return true; // a following descriptor may come without a comma
        }
        // 0X passes as a move of no columns; a zero count before other items is refused.
        if (have_n && n <= 0 && u != 'X')
            return bad("repeat count must be positive");
        if (u == '(')
            return group(n, depth, top_last_group);
        if (u == '/') {
            ++p_;
            // 3/ is unrolled into three OP_SLASH in a row, with no group around them.
            for (int i = 0; i < n; ++i)
                push(OP_SLASH);
            return true;
        }
        if (u == 'H')
            return hollerith(n, have_n);
        if (u == '\'' || u == '"') // a repeat before text: not allowed
            return bad("literal text cannot be repeated");
        if (!std::isalpha(static_cast<unsigned char>(u)))
            return bad("edit descriptor expected");
        return descriptor(u, n, have_n);
    }

    // The one-character items: "/" a new record, ":" the end of the items, "$" or "\\" no new line.
    bool control(char c) {
        uint8_t code;
        switch (c) {
        case '/':
            code = OP_SLASH;
            break;
        case ':':
            code = OP_COLON;
            break;
        case '$':
        case '\\':
            code = OP_DOLLAR;
            break;
        default:
            return false;
        }
        ++p_;
        push(code);
        return true;
    }

    // A parenthesised group repeated n times; the last one at the top level is the reversion point.
    bool group(int n, int depth, std::size_t &top_last_group) {
        // An index is kept instead of a reference, because ops_ may reallocate while the body is
        // parsed. The b field is filled in at the end, when the place of OP_GEND is known.
        const std::size_t from = ops_.size();
        ++p_;
        FormatOp b{};
        // A count of 1 still gets its OP_GBEGIN, unlike in wrap, since reversion needs an
        // operation to jump to.
        b.code = OP_GBEGIN;
        b.a = n;
        ops_.push_back(b);
        // Groups inside this one report to dummy, so they cannot replace the reversion point.
        std::size_t dummy = SIZE_MAX;
        if (!list(')', depth + 1, dummy))
            return false;
        ++p_;
        FormatOp g{};
        g.code = OP_GEND;
        g.a = static_cast<int32_t>(from);
        ops_.push_back(g);
        ops_[from].b = static_cast<int32_t>(ops_.size() - 1);
        if (depth == 0)
            top_last_group = from;
        return true;
    }

    // nHtext: the n characters after the H, as literal text.
    bool hollerith(int n, bool have_n) {
        if (!have_n)
            return bad("H needs a count");
        ++p_;
        // No blanks are skipped after the H, and quotes are ordinary characters: 4HIT'S gives
        // IT'S. n is at least 1 here, as item refuses a zero count.
        if (p_ + static_cast<std::size_t>(n) > t_.size())
            return bad("H text runs past the end");
        FormatOp op{};
        op.code = OP_LIT;
        op.a = static_cast<int32_t>(lits_.size());
        op.b = n;
        lits_.append(t_.substr(p_, static_cast<std::size_t>(n)));
        p_ += static_cast<std::size_t>(n);
        ops_.push_back(op);
        return true;
    }

    // A field width; false when no digits follow.
    bool width(int &w) {
        skip();
        if (!digit())
            return false;
        w = number();
        return true;
    }

    // ".d"; false when there is no point, or (with the error set) no digits after it.
    bool decimals(int &d) {
        skip();
        if (peek() != '.')
            return false;
        ++p_;
        skip();
        if (!digit()) {
            bad("digits expected after the point");
            return false;
        }
        d = number();
        return true;
    }

    // An edit descriptor with its letter u already seen, repeated n times. Data descriptors mark the
    // format as having data; the positioning and mode descriptors do not repeat.
    bool descriptor(char u, int n, bool have_n) {
        const std::size_t from = ops_.size();
        ++p_;
        // Read without skipping blanks, so the two letters of ES, TL, BN or SP must stand
        // together.
        char u2 = upeek();
        int w = 0, d = 0, e = 0;
        switch (u) {
        case 'I':
            if (!width(w))
                return bad("width expected after I");
            d = -1;
            // decimals returns false both for a missing point and for missing digits after it. In
            // the first case err_ is still empty and d keeps its -1, meaning no minimum number of
            // digits.
            if (!decimals(d) && !err_.empty())
                return false;
            push(OP_I, w, d);
            break;
        case 'F':
        case 'D':
        case 'E':
        case 'G': {
            uint8_t code = u == 'F' ? OP_F : u == 'G' ? OP_G : OP_E;
            if (u == 'E' && (u2 == 'S' || u2 == 'N')) {
                if (u2 == 'N')
                    return bad("EN is not supported");
                ++p_;
                code = OP_ES;
            }
            if (!width(w))
                return bad(std::string("width expected after ") + u);
            if (!decimals(d) && !err_.empty())
                return false;
            skip();
            if (code != OP_F && u != 'D' && upeek() == 'E') {
                // An E after the decimals is an exponent width if digits follow, as in E12.4E3. In
                // E12.4 ES10.3 it starts the next descriptor, so the cursor goes back to it.
                std::size_t save = p_;
                ++p_;
                skip();
                if (digit())
                    e = number();
                else
                    p_ = save;
            }
            push(code, w, d, e);
            // This must come before wrap below, which can make OP_GEND the last entry.
            ops_.back().exp_letter = static_cast<uint8_t>(u == 'D' ? 'D' : 'E');
            break;
        }
        case 'L':
            if (!width(w))
                return bad("width expected after L");
            push(OP_L, w);
            break;
        case 'A':
            if (!width(w))
                w = 0;
            push(OP_A, w);
            break;
        case 'X':
            // The count becomes the distance, so 3X is one move of 3 columns. Returning here
            // leaves has_data_ alone and skips wrap.
            push(OP_X, have_n ? n : 1);
            return true;
        case 'T':
            if (u2 == 'L' || u2 == 'R') {
                ++p_;
                if (!width(w))
                    return bad("count expected after T" + std::string(1, u2));
                push(u2 == 'L' ? OP_TL : OP_TR, w);
            } else {
                // Column 0 is refused because the engine subtracts one to get a zero-based
                // position.
                if (!width(w) || w < 1)
                    return bad("column expected after T");
                push(OP_T, w);
            }
            return true;
        case 'B':
            if (u2 == 'N' || u2 == 'Z') {
                ++p_;
                push(u2 == 'N' ? OP_BN : OP_BZ);
                return true;
            }
            return bad("BN or BZ expected");
        case 'S':
            if (u2 == 'P' || u2 == 'S') {
                ++p_;
                push(u2 == 'P' ? OP_SP : OP_SS);
            } else {
                push(OP_SS);
            }
            return true;
        default:
            // Steps back so that the column and the letter in the message are those of the unknown
            // descriptor.
            --p_;
            return bad(std::string("unknown edit descriptor '") + peek() + "'");
        }
        has_data_ = true;
        // One operation has been added since from, so the group holds just this descriptor.
        wrap(from, n);
        return true;
    }
};

} // namespace

Format::Format() : Format(std::string_view("()")) {}

Format::Format(std::string_view text) : text_(text) {
    Parser p(text_, ops_, literals_);
    error_ = p.run(reversion_, has_data_);
    if (!error_.empty()) {
        // The parser may have stopped with half a program and groups still open, so the list is
        // replaced by an empty one and both results get fixed values.
        ops_.clear();
        FormatOp end{};
        end.code = OP_END;
        ops_.push_back(end);
        reversion_ = 0;
        has_data_ = false;
    }
}

} // namespace fortrt
