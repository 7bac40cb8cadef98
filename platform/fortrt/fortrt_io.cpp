// The I/O engine: runs a compiled format over the items against records of a unit or a string,
// list-directed input and output, whole-record and binary transfers.

#include "fortrt_internal.h"

#include <cstring>

namespace fortrt {

using namespace detail;

namespace {

// ---- items ------------------------------------------------------------------------------------

struct Elem {
    Kind kind;
    uint8_t size;
    bool uns;
    // For String and Fixed this points at a std::string object, for the other kinds at the value
    // or the characters themselves.
    char *p;
    // The declared length for Fixed, CharBuf and TextFixed; for Text the number of characters.
    std::size_t len;
    // Read for TextFixed alone: the characters really present, which may be fewer or more than
    // len.
    std::size_t text_len;
};

// Walks the elements of an item array as one sequence, with i as the item and e as the element
// inside it. Scalars and arrays look alike to the callers, so a format runs on across the border
// between two items.
struct ItemIter {
    const Item *items;
    std::size_t n;
    std::size_t i = 0, e = 0;
    bool has_next() {
        // Moves past used-up items and items with a count of zero, so the answer is about
        // elements, not items. Calling it again without next changes nothing.
        while (i < n && e >= items[i].count) {
            ++i;
            e = 0;
        }
        return i < n;
    }
    Elem next() {
        // Steps on when the previous call took the last element of an item. The caller must have
        // seen has_next return true, as items[i] is read right after.
        has_next();
        const Item &it = items[i];
        // stride is in bytes, since p is cast to char: with a stride of 8, element 2 lies 16 bytes
        // on.
        Elem el{it.kind, it.size,    it.is_unsigned, static_cast<char *>(it.p) + e * it.stride,
                it.len,  it.text_len};
        ++e;
        return el;
    }
};

// Text and TextFixed count as characters but serve for output: in_field refuses them and
// store_text has no case for them.
bool is_char(Kind k) {
    return k == Kind::Char1 || k == Kind::String || k == Kind::Fixed || k == Kind::CharBuf ||
           k == Kind::Text || k == Kind::TextFixed;
}

const char *kind_name(Kind k) {
    switch (k) {
    case Kind::Int:
        return "an integer";
    case Kind::Real:
        return "a real";
    case Kind::Logical:
        return "a logical";
    default:
        return "a character";
    }
}

double real_value(const Elem &el) {
    // Size 4 means float; any other size is taken as double.
    return el.size == 4 ? static_cast<double>(*reinterpret_cast<const float *>(el.p))
                        : *reinterpret_cast<const double *>(el.p);
}

void store_real(const Elem &el, double v) {
    if (el.size == 4)
        *reinterpret_cast<float *>(el.p) = static_cast<float>(v);
    else
        *reinterpret_cast<double *>(el.p) = v;
}

// The text of an output character element, and its length as CHARACTER (declared length).
struct TextView {
    std::string_view s; // the characters held
    std::size_t len;    // the length as CHARACTER: s padded with blanks (or cut) to len
};

TextView text_of(const Elem &el) {
    switch (el.kind) {
    case Kind::Char1:
        return {std::string_view(el.p, 1), 1};
    case Kind::String: {
        auto *s = reinterpret_cast<const std::string *>(el.p);
        return {*s, s->size()};
    }
    case Kind::Fixed: {
        auto *s = reinterpret_cast<const std::string *>(el.p);
        std::string_view v(*s);
        // Characters beyond the declared length are cut. A shorter string keeps its own size in s,
        // and len tells append_text how many blanks to add.
        if (v.size() > el.len)
            v = v.substr(0, el.len);
        return {v, el.len};
    }
    case Kind::CharBuf:
        return {std::string_view(el.p, el.len), el.len};
    case Kind::Text:
        return {std::string_view(el.p, el.len), el.len};
    case Kind::TextFixed: {
        std::string_view v(el.p, el.text_len);
        if (v.size() > el.len)
            v = v.substr(0, el.len);
        return {v, el.len};
    }
    default:
        return {{}, 0};
    }
}

// Characters [from, from + n) of a TextView (blanks past the held characters).
void append_text(std::string &out, const TextView &t, std::size_t from, std::size_t n) {
    // Held text AB with from 0 and n 5 gives AB and three blanks: k is 2 and n drops to 3. With
    // from at or past the end the result is n blanks.
    if (from < t.s.size()) {
        std::size_t k = std::min(n, t.s.size() - from);
        out.append(t.s.substr(from, k));
        n -= k;
    }
    out.append(n, ' ');
}

// Stores input characters into a character element (Fortran assignment to CHARACTER*len:
// blank-padded or cut; std::string items take the value as it is).
void store_text(const Elem &el, std::string_view v) {
    switch (el.kind) {
    case Kind::Char1:
        *el.p = v.empty() ? ' ' : v[0];
        break;
    case Kind::String:
        reinterpret_cast<std::string *>(el.p)->assign(v);
        break;
    case Kind::Fixed: {
        auto *s = reinterpret_cast<std::string *>(el.p);
        // Both branches leave the string exactly len characters long.
        if (v.size() >= el.len) {
            s->assign(v.substr(0, el.len));
        } else {
            s->assign(v);
            s->append(el.len - v.size(), ' ');
        }
        break;
    }
    case Kind::CharBuf: {
        std::size_t k = std::min(v.size(), el.len);
        // The array is filled with blanks up to its end, and no terminating zero is written.
        std::memcpy(el.p, v.data(), k);
        std::memset(el.p + k, ' ', el.len - k);
        break;
    }
    default:
        break;
    }
}

// Declared length of an input character element (0 for std::string: no fixed length).
std::size_t in_len(const Elem &el) {
    switch (el.kind) {
    case Kind::Char1:
        return 1;
    case Kind::Fixed:
    case Kind::CharBuf:
        return el.len;
    // A std::string sets no length. Text and TextFixed would land here too, but in_field has
    // refused them by then.
    default:
        return 0;
    }
}

// ---- record sources and sinks ------------------------------------------------------------------

struct Source {
    virtual ~Source() = default;
    // Gives the next record in rec, without its line end. The view may not survive the following
    // call, so text that must last longer is copied, as ListReader does for repeated values.
    virtual Status next(std::string_view &rec) = 0;
    // Reports an error together with its place, which is the unit or the record number inside a
    // string. It returns st if c catches that status.
    virtual Status fail(Catch c, Status st, std::string_view rec, std::string_view field,
                        std::string_view d) = 0;
};

struct UnitSource final : Source {
    UnitState *us;
    explicit UnitSource(UnitState *u) : us(u) {}
    Status next(std::string_view &rec) override { return us->next_record(rec); }
    Status fail(Catch c, Status st, std::string_view rec, std::string_view field,
                std::string_view d) override {
        // The qualification is needed, because plain fail would find the member function.
        return detail::fail(c, st, us, rec, field, d);
    }
};

// Splits a string into records at line feeds. The text is viewed, not copied, so it must stay
// alive during the read.
struct TextSource final : Source {
    std::string_view text;
    std::size_t pos = 0;
    long long rec_no = 0;
    bool done = false;
    explicit TextSource(std::string_view t) : text(t) {}
    Status next(std::string_view &rec) override {
        // An empty text still yields one empty record, while a final line feed does not open
        // another: the letter a and a line feed give the record a, then END.
        if (done || (pos >= text.size() && rec_no > 0))
            return END;
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            rec = text.substr(pos);
            pos = text.size();
            done = true;
        } else {
            rec = text.substr(pos, nl - pos);
            pos = nl + 1;
        }
        // A carriage return at the end of the record belongs to the line end.
        if (!rec.empty() && rec.back() == '\r')
            rec.remove_suffix(1);
        ++rec_no;
        return OK;
    }
    Status fail(Catch c, Status st, std::string_view rec, std::string_view field,
                std::string_view d) override {
        return fail_internal(c, st, rec_no, rec, field, d);
    }
};

struct Sink {
    virtual ~Sink() = default;
    // Takes a finished record. advance is false when its line is to stay open, as after '$'.
    virtual Status put(std::string_view rec, bool advance) = 0;
    virtual Status fail(Catch c, Status st, std::string_view rec, std::string_view field,
                        std::string_view d) = 0;
};

struct UnitSink final : Sink {
    UnitState *us;
    explicit UnitSink(UnitState *u) : us(u) {}
    Status put(std::string_view rec, bool advance) override { return us->put_record(rec, advance); }
    Status fail(Catch c, Status st, std::string_view rec, std::string_view field,
                std::string_view d) override {
        return detail::fail(c, st, us, rec, field, d);
    }
};

struct StringSink final : Sink {
    std::string &out;
    long long n = 0;
    bool cont = false;
    // The old content goes before the items are read, so out must not be one of them.
    explicit StringSink(std::string &o) : out(o) { out.clear(); }
    Status put(std::string_view rec, bool advance) override {
        // The line feed goes in front of a record instead of after it, so records a and b give a,
        // line feed, b with nothing trailing.
        if (n > 0 && !cont)
            out += '\n';
        out.append(rec);
        cont = !advance;
        ++n;
        return OK;
    }
    Status fail(Catch c, Status st, std::string_view rec, std::string_view field,
                std::string_view d) override {
        // n counts finished records, so the one being built is number n + 1.
        return fail_internal(c, st, n + 1, rec, field, d);
    }
};

// ---- the format engine -------------------------------------------------------------------------

struct GroupFrame {
    std::size_t begin;
    // Passes still to run, the current one included. A count of 3 falls to 2, 1 and 0 at OP_GEND,
    // so the body runs three times.
    int left;
};

// Interprets a format's operation list against the items. read and write attach a source or a
// sink, and run steps through the operations, handing data descriptors to in_field or out_field.
// An object serves one statement, since the item iterator and the edit modes are not reset between
// calls.
class Engine {
public:
    Engine(const Format &f, const Item *items, std::size_t n, bool blank_zero)
        : f_(f), ops_(f.ops()), it_{items, n}, bz_(blank_zero) {}

    Status read(Catch c, Source &src) {
        src_ = &src;
        c_ = c;
        // Checked before a record is fetched, so a bad format consumes no input.
        if (!f_.ok())
            return src.fail(c, ERR_FORMAT, {}, f_.text(), "format error: " + f_.error());
        // The first record is taken even when there are no items, so reading with an empty format
        // skips one record.
        Status st = src.next(rec_);
        if (st != OK)
            return src.fail(c, st, {}, {}, "reading past the end of the file");
        pos_ = 0;
        return run(true);
    }

    Status write(Catch c, Sink &sink, std::string &line) {
        sink_ = &sink;
        c_ = c;
        line_ = &line;
        line.clear();
        if (!f_.ok())
            return sink.fail(c, ERR_FORMAT, {}, f_.text(), "format error: " + f_.error());
        pos_ = 0;
        Status st = run(false);
        // The unfinished line is dropped on an error, while records already sent by a slash or by
        // reversion stay in the sink.
        if (st != OK)
            return st;
        // The last record is sent here and not in run, so an empty format writes one empty record.
        st = sink.put(line, advance_);
        if (st != OK)
            return sink.fail(c, st, line, {}, "write failed");
        return OK;
    }

private:
    const Format &f_;
    const std::vector<FormatOp> &ops_;
    ItemIter it_;
    // Whether blanks in numeric input fields count as zeros. BN and BZ change it for the fields
    // that follow.
    bool bz_;
    bool plus_ = false;
    // The scale factor k of kP. Like the sign and blank modes it holds until an operation changes
    // it, also across reversion, and a new statement starts at 0.
    int scale_ = 0;
    bool advance_ = true;
    Catch c_ = Catch::none;
    // read sets src_ and write sets sink_; err picks the one to report through by testing src_.
    Source *src_ = nullptr;
    Sink *sink_ = nullptr;
    std::string_view rec_;
    std::string *line_ = nullptr;
    // Zero-based column of the next field. It may lie beyond the end of the record or line: input
    // then finds empty fields, and output fills the gap with blanks.
    std::size_t pos_ = 0;
    // The parser's nesting limit keeps the depth below this size, and run tests it as well.
    GroupFrame stack_[64];
    int sp_ = 0;

    Status err(Status st, std::string_view field, const std::string &d) {
        if (src_)
            return src_->fail(c_, st, rec_, field, d);
        return sink_->fail(c_, st, *line_, field, d);
    }

    Status type_error(const FormatOp &op, const Elem &el) {
        // Indexed by operation code, so the order must follow enum Op from OP_END to OP_A. D has
        // no code of its own and is recognised by its exponent letter.
        static const char *names[] = {"", "I", "F", "E", "ES", "G", "L", "A"};
        std::string d = "edit descriptor ";
        d += op.code == OP_E && op.exp_letter == 'D' ? "D" : names[op.code];
        d += " does not fit ";
        d += kind_name(el.kind);
        d += " item";
        return err(ERR_ITEM_TYPE, {}, d);
    }

    Status new_record(bool input) {
        if (input) {
            Status st = src_->next(rec_);
            pos_ = 0;
            if (st != OK)
                return err(st, {}, st == END ? "reading past the end of the file" : "read failed");
            return OK;
        }
        // A record sent in the middle of a format is a complete line; '$' affects the last one,
        // which write sends.
        Status st = sink_->put(*line_, true);
        line_->clear();
        pos_ = 0;
        if (st != OK)
            return err(st, {}, "write failed");
        return OK;
    }

    std::string_view take(std::size_t w) {
        std::string_view f;
        if (pos_ < rec_.size())
            f = rec_.substr(pos_, w);
        // The column moves by the full width even when the record is short, so later fields keep
        // their places. With record 12345, column 3 and width 4 the field is 45 and the column
        // becomes 7.
        pos_ += w;
        return f;
    }

    // Output: the place where the next field goes; returns the string to append to (the line
    // itself when at its end, else a scratch that place() puts in).
    std::string &field_start() {
        // Appending in place spares a copy when fields simply follow one another.
        if (pos_ == line_->size())
            return *line_;
        scratch_.clear();
        return scratch_;
    }
    void field_end(std::string &s) {
        if (&s == line_) {
            pos_ = line_->size();
            return;
        }
        // A tab beyond the end has left a gap, which becomes blanks.
        if (pos_ > line_->size())
            line_->resize(pos_, ' ');
        // Overwrites what is there and lengthens the line by the rest. Line ABCDEF at column 2
        // with the field xy becomes ABxyEF, and the column becomes 4.
        std::size_t over = std::min(s.size(), line_->size() - pos_);
        line_->replace(pos_, over, s);
        pos_ += s.size();
    }
    std::string scratch_;

    Status run(bool input) {
        std::size_t pc = 0;
        // Tells whether a data descriptor has taken an item since the start or the last reversion.
        // Without it, (I5,(' x')) with two items would go back without end to a group that takes
        // none.
        bool consumed = false;
        for (;;) {
            const FormatOp &op = ops_[pc];
            switch (op.code) {
            case OP_END:
                if (!it_.has_next())
                    return OK;
                if (!consumed)
                    return err(ERR_FORMAT, f_.text(),
                               "items remain but the format has no data edit descriptor");
                // The format is used up but items are left, so it goes on with a new record.
                // (I5,2(F8.2)) with five items uses I5 and two F8.2, then two more F8.2 on the
                // next record.
                if (Status st = new_record(input); st != OK)
                    return st;
                // With a top-level group this lands on its OP_GBEGIN, so the repeat count applies
                // again.
                pc = f_.reversion();
                sp_ = 0;
                consumed = false;
                continue;
            case OP_GBEGIN:
                if (sp_ >= 64)
                    return err(ERR_FORMAT, f_.text(), "groups nested too deeply");
                stack_[sp_++] = GroupFrame{pc, op.a};
                ++pc;
                continue;
            case OP_GEND:
                if (sp_ > 0 && --stack_[sp_ - 1].left > 0) {
                    // Jumps behind OP_GBEGIN, as passing through it would push a second frame.
                    pc = stack_[sp_ - 1].begin + 1;
                } else {
                    if (sp_ > 0)
                        --sp_;
                    ++pc;
                }
                continue;
            case OP_COLON:
                // Stops before text that belongs between items. 10(I3,:,',') with the items 1 and
                // 2 writes both numbers with one comma between them and none after the 2.
                if (!it_.has_next())
                    return OK;
                ++pc;
                continue;
            case OP_SLASH:
                if (Status st = new_record(input); st != OK)
                    return st;
                ++pc;
                continue;
            case OP_X:
            case OP_TR:
                if (input) {
                    pos_ += static_cast<std::size_t>(op.w);
                } else {
                    // X and TR add blanks for new columns at once, so trailing ones are part of
                    // the record. Columns that already hold text are passed over unchanged.
                    std::size_t target = pos_ + static_cast<std::size_t>(op.w);
                    if (target > line_->size())
                        line_->resize(target, ' ');
                    pos_ = target;
                }
                ++pc;
                continue;
            case OP_T:
                // T counts from column 1, and the parser refuses anything less. The line itself is
                // not lengthened here.
                pos_ = static_cast<std::size_t>(op.w - 1);
                ++pc;
                continue;
            case OP_TL:
                // Stops at the first column; the unsigned subtraction would wrap otherwise.
                pos_ = pos_ > static_cast<std::size_t>(op.w) ? pos_ - static_cast<std::size_t>(op.w) : 0;
                ++pc;
                continue;
            case OP_LIT:
                if (input) {
                    // Literal text in an input format skips as many columns, and the characters
                    // are not compared.
                    pos_ += static_cast<std::size_t>(op.b);
                } else {
                    std::string &s = field_start();
                    s.append(f_.literals(), static_cast<std::size_t>(op.a), static_cast<std::size_t>(op.b));
                    field_end(s);
                }
                ++pc;
                continue;
            case OP_P:
                scale_ = op.d;
                ++pc;
                continue;
            case OP_BN:
                bz_ = false;
                ++pc;
                continue;
            case OP_BZ:
                bz_ = true;
                ++pc;
                continue;
            case OP_SP:
                plus_ = true;
                ++pc;
                continue;
            case OP_SS:
                plus_ = false;
                ++pc;
                continue;
            case OP_DOLLAR:
                advance_ = false;
                ++pc;
                continue;
            // Data descriptors leave the switch for the code below, which ends the statement once
            // the items are used up. Text before that point is already in the line: (I3,' and',I3)
            // with the single item 1 writes the number followed by and.
            default:
                break;
            }
            // A data edit descriptor.
            if (!it_.has_next())
                return OK;
            Elem el = it_.next();
            consumed = true;
            Status st = input ? in_field(op, el) : out_field(op, el);
            if (st != OK)
                return st;
            ++pc;
        }
    }

    Status in_field(const FormatOp &op, const Elem &el) {
        uint8_t code = op.code;
        // G takes the form that suits the item. code selects the case, while op.code stays OP_G,
        // so type_error names the descriptor as it was written.
        if (code == OP_G) {
            if (el.kind == Kind::Int)
                code = OP_I;
            else if (el.kind == Kind::Logical)
                code = OP_L;
            else if (is_char(el.kind))
                code = OP_A;
            else
                code = OP_F;
        }
        switch (code) {
        case OP_I: {
            if (el.kind != Kind::Int)
                return type_error(op, el);
            std::string_view f = take(static_cast<std::size_t>(op.w));
            long long v = 0;
            bool overflow = false;
            if (get_int(f, bz_, v, overflow) != OK)
                return err(ERR_BAD_INTEGER, f, "bad integer in an I field");
            // The range is tested twice, by the conversion itself and against the item's size: 300
            // converts well but does not fit a one-byte integer.
            if (overflow || !store_int(el.p, el.size, el.uns, v))
                return err(ERR_RANGE, f, "integer out of range");
            return OK;
        }
        case OP_F:
        case OP_E:
        case OP_ES: {
            if (el.kind != Kind::Real)
                return type_error(op, el);
            std::string_view f = take(static_cast<std::size_t>(op.w));
            double v = 0;
            // One conversion serves F, E and ES. It gets d and the current scale factor, which
            // list-directed input passes as 0.
            Status st = get_real(f, bz_, op.d, scale_, el.size == 4, v);
            if (st != OK)
                return err(st, f, st == ERR_RANGE ? "real number out of range" : "bad real number");
            store_real(el, v);
            return OK;
        }
        case OP_L: {
            if (el.kind != Kind::Logical)
                return type_error(op, el);
            std::string_view f = take(static_cast<std::size_t>(op.w));
            bool v = false;
            if (get_logical(f, v) != OK)
                return err(ERR_BAD_LOGICAL, f, "bad logical value");
            *reinterpret_cast<bool *>(el.p) = v;
            return OK;
        }
        case OP_A: {
            if (!is_char(el.kind) || el.kind == Kind::Text || el.kind == Kind::TextFixed)
                return type_error(op, el);
            std::size_t len = in_len(el);
            std::size_t w = static_cast<std::size_t>(op.w);
            // A without a width takes the declared length or, for a std::string, the rest of the
            // record, which may be nothing.
            if (w == 0)
                w = len ? len : (pos_ < rec_.size() ? rec_.size() - pos_ : 0);
            std::string_view f = take(w);
            if (len == 0) { // std::string: exactly w characters
                auto *s = reinterpret_cast<std::string *>(el.p);
                s->assign(f);
                // f is at most w characters long, so the count cannot fall below zero.
                s->append(w - f.size(), ' ');
                return OK;
            }
            if (w >= len) { // the rightmost len characters of the field
                // ABCDE under A5 into a length of 3 skips 2 and stores CDE. If the record ended
                // after ABCD, the item gets CD and a blank.
                std::size_t skip = w - len;
                std::string_view v = skip < f.size() ? f.substr(skip) : std::string_view();
                store_text(el, v); // padded if the record ended inside the field
            } else {
                // A field narrower than the item supplies the leading characters: AB under A2 into
                // a length of 4 is stored as AB and two blanks.
                store_text(el, f);
            }
            return OK;
        }
        default:
            return err(ERR_FORMAT, f_.text(), "unexpected edit descriptor");
        }
    }

    Status out_field(const FormatOp &op, const Elem &el) {
        uint8_t code = op.code;
        int w = op.w;
        // Unlike on input, reals keep OP_G here, because put_general writes them.
        if (code == OP_G) {
            if (el.kind == Kind::Int)
                code = OP_I;
            else if (el.kind == Kind::Logical)
                code = OP_L;
            else if (is_char(el.kind))
                code = OP_A;
        }
        // This may be the line itself or the scratch string, so field_end must run once the text
        // is added. The type checks return before anything has been appended.
        std::string &s = field_start();
        switch (code) {
        case OP_I: {
            if (el.kind != Kind::Int)
                return type_error(op, el);
            unsigned long long uv = 0;
            // load_int returns the signed value and gives the unsigned one through uv; the item's
            // signedness decides which is printed.
            long long v = load_int(el.p, el.size, el.uns, &uv);
            int m = op.d < 0 ? -1 : op.d;
            if (el.uns)
                put_uint(s, uv, w, m, plus_);
            else
                put_int(s, v, w, m, plus_);
            break;
        }
        case OP_F:
            if (el.kind != Kind::Real)
                return type_error(op, el);
            put_fixed(s, real_value(el), w, op.d, scale_, plus_);
            break;
        case OP_E:
            if (el.kind != Kind::Real)
                return type_error(op, el);
            put_exp(s, real_value(el), w, op.d, op.e, static_cast<char>(op.exp_letter), scale_, plus_);
            break;
        case OP_ES:
            if (el.kind != Kind::Real)
                return type_error(op, el);
            put_sci(s, real_value(el), w, op.d, op.e, plus_);
            break;
        case OP_G:
            put_general(s, real_value(el), w, op.d, op.e, scale_, plus_);
            break;
        case OP_L:
            if (el.kind != Kind::Logical)
                return type_error(op, el);
            put_logical(s, *reinterpret_cast<const bool *>(el.p), w);
            break;
        case OP_A: {
            if (!is_char(el.kind))
                return type_error(op, el);
            TextView t = text_of(el);
            if (w == 0) {
                append_text(s, t, 0, t.len);
            } else if (static_cast<std::size_t>(w) <= t.len) {
                // A width below the length keeps the leftmost characters, while input keeps the
                // rightmost: ABCDE under A3 writes ABC.
                append_text(s, t, 0, static_cast<std::size_t>(w));
            } else {
                // A wider field is right-justified: AB under A5 gives three blanks and AB.
                s.append(static_cast<std::size_t>(w) - t.len, ' ');
                append_text(s, t, 0, t.len);
            }
            break;
        }
        default:
            return err(ERR_FORMAT, f_.text(), "unexpected edit descriptor");
        }
        field_end(s);
        return OK;
    }
};

// Line buffer of write_fmt and write_list, one per thread, which lets later statements reuse its
// memory. Both reset it before they build a record.
thread_local std::string t_line;

// ---- unit checks ---------------------------------------------------------------------------------

Status not_connected(Catch c, Unit u) {
    // An unopened unit has no state, so a temporary one carries the number into the message.
    UnitState tmp;
    tmp.number = u;
    return fail(c, ERR_NOT_CONNECTED, &tmp, {}, {}, "unit " + std::to_string(u) + " is not open");
}

// The unit for a transfer in one direction, checked and switched to that direction; nullptr
// (with st set, or the program stopped) when the transfer is not possible.
UnitState *transfer_unit(Catch c, Unit u, Access acc, bool writing, Status &st) {
    UnitState *us = writing ? unit_for_write(u) : unit_for_read(u);
    if (!us) {
        st = not_connected(c, u);
        return nullptr;
    }
    const char *dir = writing ? "writing" : "reading";
    // Permission and access kind are tested before the switch of direction below, because
    // begin_write cuts the file at the position and a refused transfer must not do that.
    if (!(writing ? us->can_write : us->can_read)) {
        st = fail(c, ERR_WRONG_ACCESS, us, {}, {}, std::string("the unit is not open for ") + dir);
        return nullptr;
    }
    if (us->access != acc) {
        st = fail(c, ERR_WRONG_ACCESS, us, {}, {},
                  std::string(acc == Access::Stream ? "binary " : "formatted ") + dir +
                      (acc == Access::Stream ? " on a formatted unit" : " on a stream unit"));
        return nullptr;
    }
    if (Status s = writing ? us->begin_write() : us->begin_read(); s != OK) {
        st = fail(c, s, us, {}, {}, writing ? "cannot write at this position" : "write failed");
        return nullptr;
    }
    // The callers declare st without a value, so it has to be set on success too; read_binary, for
    // one, tests it after read_raw.
    st = OK;
    return us;
}

UnitState *read_unit(Catch c, Unit u, Access acc, Status &st) {
    return transfer_unit(c, u, acc, false, st);
}
UnitState *write_unit(Catch c, Unit u, Access acc, Status &st) {
    return transfer_unit(c, u, acc, true, st);
}

// ---- list-directed input ------------------------------------------------------------------------

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
bool is_sep(char c) {
    // These characters end an unquoted value. The text 12/5 therefore gives 12, and the slash then
    // ends the list.
    return c == ' ' || c == '\t' || c == ',' || c == '/';
}

// Reads items from free-form text: values separated by blanks, commas or line ends, with repeats
// r*value, null values and a slash that ends the list. run asks next_value for one value per
// element, and assign converts it to the element's kind. What is left of the last record is
// dropped with the reader, so the next statement starts on a new record.
class ListReader {
public:
    ListReader(Source &src, const Item *items, std::size_t n) : src_(src), it_{items, n} {}

    Status run(Catch c) {
        c_ = c;
        Status st = src_.next(rec_);
        if (st != OK)
            return src_.fail(c, st, {}, {}, "reading past the end of the file");
        pos_ = 0;
        while (it_.has_next()) {
            Elem el = it_.next();
            Value v;
            st = next_value(v);
            if (st != OK)
                return st;
            // A slash ends the statement with success, and the remaining items keep their old
            // values.
            if (v.kind == VK::Slash)
                return OK;
            // A null value uses up the element without changing it.
            if (v.kind == VK::Null)
                continue;
            st = assign(el, v);
            if (st != OK)
                return st;
        }
        return OK;
    }

private:
    enum class VK { Null, Slash, Token };
    struct Value {
        VK kind = VK::Null;
        bool quoted = false;
        // A view into rec_, qbuf_ or rbuf_, so it must be used before the next value is read.
        std::string_view text;
    };

    Source &src_;
    ItemIter it_;
    Catch c_ = Catch::none;
    std::string_view rec_;
    std::size_t pos_ = 0;
    bool after_value_ = false; // the last value ended with blanks or a line end
    // Uses of repeat_ still to come: with 3*7 it is 2 after the first value.
    int repeat_left_ = 0;
    Value repeat_;
    // qbuf_ holds the latest quoted text, rbuf_ the text behind repeat_.
    std::string qbuf_, rbuf_;

    Status fail(Status st, std::string_view field, std::string_view d) {
        return src_.fail(c_, st, rec_, field, d);
    }

    Status fetch() {
        Status st = src_.next(rec_);
        pos_ = 0;
        // An END here comes in the middle of the list, so it gets other words than one at the
        // first record.
        if (st != OK)
            return fail(st, {},
                        st == END ? "end of file before all items of a list-directed read" : "read failed");
        return OK;
    }

    // Skips blanks and line ends up to the next character.
    Status skip_space() {
        for (;;) {
            // After OK the position is inside the record, so callers may index rec_[pos_] at once.
            // Empty records are passed over like blanks.
            while (pos_ < rec_.size() && is_blank(rec_[pos_]))
                ++pos_;
            if (pos_ < rec_.size())
                return OK;
            if (Status st = fetch(); st != OK)
                return st;
        }
    }

    void end_value() {
        while (pos_ < rec_.size() && is_blank(rec_[pos_]))
            ++pos_;
        // The comma after a value is taken along with it. If none is found the question stays
        // open, because the comma may be the first character of the next record.
        if (pos_ < rec_.size() && rec_[pos_] == ',') {
            ++pos_;
            after_value_ = false;
        } else {
            after_value_ = true;
        }
    }

    Status quoted(std::string &out) {
        char q = rec_[pos_++];
        out.clear();
        for (;;) {
            if (pos_ >= rec_.size()) {
                // Quoted text goes on in the next record with nothing added for the line end: 'ab
                // on one line and cd' on the next give abcd.
                if (Status st = fetch(); st != OK)
                    return st;
                continue;
            }
            char ch = rec_[pos_++];
            if (ch == q) {
                // Two quotes in a row give one, but both must be in the same record. A quote at
                // the end of a record closes the text.
                if (pos_ < rec_.size() && rec_[pos_] == q) {
                    out += q;
                    ++pos_;
                    continue;
                }
                return OK;
            }
            out += ch;
        }
    }

    Status next_value(Value &v) {
        // Pending repeats are served before the record is touched, so the position already stands
        // behind the repeated value.
        if (repeat_left_ > 0) {
            --repeat_left_;
            v = repeat_;
            return OK;
        }
        for (;;) {
            bool had_value = after_value_;
            if (Status st = skip_space(); st != OK)
                return st;
            char ch = rec_[pos_];
            if (ch == ',') {
                ++pos_;
                // With 5 at the end of one line and ,7 on the next, the comma belongs to the 5 and
                // the next value is 7. In 1,,3 the first comma went with the 1, so the second one
                // yields a null value.
                if (had_value) { // the comma ends the previous value
                    after_value_ = false;
                    continue;
                }
                after_value_ = false;
                v = Value{};
                return OK;
            }
            break;
        }
        after_value_ = false;
        char ch = rec_[pos_];
        if (ch == '/') {
            ++pos_;
            v.kind = VK::Slash;
            return OK;
        }
        // A repeat count r*.
        std::size_t p = pos_;
        // The digits are a repeat count if a star follows directly. Otherwise pos_ has not moved
        // and they are read again as a value.
        while (p < rec_.size() && rec_[p] >= '0' && rec_[p] <= '9')
            ++p;
        int rep = 1;
        if (p > pos_ && p < rec_.size() && rec_[p] == '*') {
            std::string_view digits = rec_.substr(pos_, p - pos_);
            long long r = 0;
            // Held at 1000000000, so a long row of digits does not overflow and the cast to int
            // fits.
            for (char d : digits)
                r = std::min(r * 10 + (d - '0'), 1000000000LL);
            if (r <= 0)
                return fail(ERR_LIST_INPUT, rec_.substr(pos_, p + 1 - pos_), "repeat count must be positive");
            rep = static_cast<int>(r);
            pos_ = p + 1;
            if (pos_ >= rec_.size() || is_sep(rec_[pos_])) { // r* : r null values
                // In 2*,7 the comma goes with the nulls, giving null, null, 7. A slash is left
                // unread and ends the list after them.
                if (pos_ >= rec_.size() || rec_[pos_] != '/')
                    end_value();
                v = Value{};
                repeat_ = v;
                repeat_left_ = rep - 1;
                return OK;
            }
        }
        Value val;
        val.kind = VK::Token;
        char c0 = rec_[pos_];
        if (c0 == '\'' || c0 == '"') {
            if (Status st = quoted(qbuf_); st != OK)
                return st;
            val.quoted = true;
            if (rep > 1) {
                rbuf_ = qbuf_;
                val.text = rbuf_;
            } else {
                val.text = qbuf_;
            }
        } else {
            std::size_t b = pos_;
            // Takes at least one character, as blanks, commas and slashes have been dealt with
            // above. A quote inside the token is ordinary text.
            while (pos_ < rec_.size() && !is_sep(rec_[pos_]))
                ++pos_;
            val.text = rec_.substr(b, pos_ - b);
            if (rep > 1) { // the record may change before the repeats are used
                rbuf_.assign(val.text);
                val.text = rbuf_;
            }
        }
        // end_value moves along the record but does not fetch another, so a view into rec_ stays
        // valid.
        end_value();
        v = val;
        if (rep > 1) {
            // This call delivers the first of the rep values itself.
            repeat_ = val;
            repeat_left_ = rep - 1;
        }
        return OK;
    }

    Status assign(const Elem &el, const Value &v) {
        switch (el.kind) {
        case Kind::Int: {
            long long x = 0;
            bool overflow = false;
            // Quoted text is refused for an integer, even '12', and likewise for reals and
            // logicals below.
            if (v.quoted || v.text.empty() || get_int(v.text, false, x, overflow) != OK)
                return fail(ERR_BAD_INTEGER, v.text, "bad integer in list-directed input");
            if (overflow || !store_int(el.p, el.size, el.uns, x))
                return fail(ERR_RANGE, v.text, "integer out of range");
            return OK;
        }
        case Kind::Real: {
            double x = 0;
            // Implied decimals and scale factor are 0, as no descriptor supplies them.
            Status st =
                v.quoted || v.text.empty() ? ERR_BAD_REAL : get_real(v.text, false, 0, 0, el.size == 4, x);
            if (st != OK)
                return fail(st, v.text,
                            st == ERR_RANGE ? "real number out of range"
                                            : "bad real number in list-directed input");
            store_real(el, x);
            return OK;
        }
        case Kind::Logical: {
            bool b = false;
            if (v.quoted || get_logical(v.text, b) != OK)
                return fail(ERR_BAD_LOGICAL, v.text, "bad logical value in list-directed input");
            *reinterpret_cast<bool *>(el.p) = b;
            return OK;
        }
        default:
            // Character items accept text with or without quotes, cut or padded to their length; a
            // std::string takes it as it is.
            store_text(el, v.text);
            return OK;
        }
    }
};

// ---- list-directed output ---------------------------------------------------------------------

void list_line(std::string &line, const Item *items, std::size_t n) {
    // The record starts with a blank, as is customary for Fortran list-directed output.
    line.assign(1, ' ');
    ItemIter it{items, n};
    bool first = true, prev_char = false;
    while (it.has_next()) {
        Elem el = it.next();
        bool ch = is_char(el.kind);
        // Neighbouring character items are joined directly, other neighbours get a blank between
        // them. The items x=, 5, a and b give x= 5 ab after the leading blank.
        if (!first && !(ch && prev_char))
            line += ' ';
        first = false;
        prev_char = ch;
        switch (el.kind) {
        case Kind::Int: {
            unsigned long long uv = 0;
            long long v = load_int(el.p, el.size, el.uns, &uv);
            // Width 0 and -1 ask for the minimal width and no minimum number of digits.
            if (el.uns)
                put_uint(line, uv, 0, -1, false);
            else
                put_int(line, v, 0, -1, false);
            break;
        }
        case Kind::Real:
            put_list_real(line, real_value(el), el.size == 4);
            break;
        case Kind::Logical:
            line += *reinterpret_cast<const bool *>(el.p) ? 'T' : 'F';
            break;
        default: {
            TextView t = text_of(el);
            append_text(line, t, 0, t.len);
            break;
        }
        }
    }
}

} // namespace

// ---- entry points -----------------------------------------------------------------------------

namespace detail {

Status read_fmt(Catch c, Unit u, const Format &f, const Item *items, std::size_t n) {
    Status st;
    UnitState *us = read_unit(c, u, Access::Sequential, st);
    if (!us)
        return st;
    UnitSource src(us);
    // The unit's blank setting is a starting value; BN and BZ in the format change the engine's
    // copy, not the unit.
    Engine e(f, items, n, us->blank_zero);
    return e.read(c, src);
}

Status write_fmt(Catch c, Unit u, const Format &f, const Item *items, std::size_t n) {
    Status st;
    UnitState *us = write_unit(c, u, Access::Sequential, st);
    if (!us)
        return st;
    UnitSink sink(us);
    // Blank handling concerns input fields, so a plain false will do for output.
    Engine e(f, items, n, false);
    st = e.write(c, sink, t_line);
    // Also runs when the engine returns an error, as records before the failing one may have been
    // sent.
    after_write(us);
    return st;
}

Status read_fmt_internal(Catch c, std::string_view text, const Format &f, const Item *items, std::size_t n) {
    TextSource src(text);
    Engine e(f, items, n, false);
    return e.read(c, src);
}

Status write_fmt_internal(Catch c, std::string &out, const Format &f, const Item *items, std::size_t n) {
    StringSink sink(out);
    // The engine builds records in a line of its own, and the sink joins them in out.
    Engine e(f, items, n, false);
    std::string line;
    return e.write(c, sink, line);
}

Status read_list(Catch c, Unit u, const Item *items, std::size_t n) {
    Status st;
    UnitState *us = read_unit(c, u, Access::Sequential, st);
    if (!us)
        return st;
    UnitSource src(us);
    ListReader r(src, items, n);
    return r.run(c);
}

Status read_list_internal(Catch c, std::string_view text, const Item *items, std::size_t n) {
    TextSource src(text);
    // The reader used for units serves strings too, with line feeds as record ends.
    ListReader r(src, items, n);
    return r.run(c);
}

Status write_list(Catch c, Unit u, const Item *items, std::size_t n) {
    Status st;
    UnitState *us = write_unit(c, u, Access::Sequential, st);
    if (!us)
        return st;
    list_line(t_line, items, n);
    st = us->put_record(t_line, true);
    // Comes before the error check, because fail may stop the program.
    after_write(us);
    if (st != OK)
        return fail(c, st, us, t_line, {}, "write failed");
    return OK;
}

Status write_list_internal(Catch, std::string &out, const Item *items, std::size_t n) {
    // out itself is the line and is overwritten from the start, so it must not be one of the
    // items. No step here reports a status, so the Catch argument stays unnamed.
    list_line(out, items, n);
    return OK;
}

Status read_binary(Catch c, Unit u, const Item *items, std::size_t n) {
    Status st;
    UnitState *us = read_unit(c, u, Access::Stream, st);
    if (!us)
        return st;
    // Bytes go straight into the items as they lie in memory, without record marks or conversion.
    ItemIter it{items, n};
    while (it.has_next()) {
        Elem el = it.next();
        std::size_t k = 0;
        void *dst = el.p;
        switch (el.kind) {
        case Kind::Int:
        case Kind::Real:
            k = el.size;
            break;
        case Kind::Logical:
            k = 1;
            break;
        case Kind::Char1:
            k = 1;
            break;
        case Kind::String: {
            auto *s = reinterpret_cast<std::string *>(el.p);
            // The present size says how much to read, so the caller sizes the string first; an
            // empty one asks for no bytes.
            k = s->size();
            dst = s->data();
            break;
        }
        case Kind::Fixed: {
            auto *s = reinterpret_cast<std::string *>(el.p);
            // Brought to the declared length first, so there is room for len bytes.
            s->resize(el.len, ' ');
            k = el.len;
            dst = s->data();
            break;
        }
        case Kind::CharBuf:
            k = el.len;
            break;
        default:
            break;
        }
        // The byte is read apart and compared with 0, because a bool must not receive other bit
        // patterns. If no byte arrives the item stays unchanged.
        if (el.kind == Kind::Logical) {
            unsigned char b = 0;
            std::size_t got = us->read_raw(&b, 1, st);
            if (got == 1)
                *reinterpret_cast<bool *>(el.p) = b != 0;
        } else {
            us->read_raw(dst, k, st);
        }
        // Items before the failing one keep what they received.
        if (st != OK)
            return fail(c, st, us, {}, {}, st == END ? "reading past the end of the file" : "read failed");
    }
    return OK;
}

Status write_binary(Catch c, Unit u, const Item *items, std::size_t n) {
    Status st;
    UnitState *us = write_unit(c, u, Access::Stream, st);
    if (!us)
        return st;
    ItemIter it{items, n};
    std::string tmp;
    while (it.has_next()) {
        Elem el = it.next();
        switch (el.kind) {
        case Kind::Int:
        case Kind::Real:
            // Written as stored, so the byte order is that of the machine.
            st = us->write_raw(el.p, el.size);
            break;
        case Kind::Logical: {
            unsigned char b = *reinterpret_cast<const bool *>(el.p) ? 1 : 0;
            st = us->write_raw(&b, 1);
            break;
        }
        default: {
            TextView t = text_of(el);
            // Text is padded or cut to its CHARACTER length, so a Fixed item fills the len bytes
            // that read_binary expects. A String goes out without its size, which the reading side
            // must know.
            tmp.clear();
            append_text(tmp, t, 0, t.len);
            st = us->write_raw(tmp.data(), tmp.size());
            break;
        }
        }
        if (st != OK)
            return fail(c, st, us, {}, {}, "write failed");
    }
    return OK;
}

} // namespace detail

// ---- whole records and raw bytes ----------------------------------------------------------------

Status read_record(Unit u, std::string &line) {
    return read_record(Catch::none, u, line);
}
namespace {
// The next record of a sequential unit (valid until the next transfer on it).
Status next_record_of(Catch c, Unit u, std::string_view &rec) {
    Status st;
    UnitState *us = read_unit(c, u, Access::Sequential, st);
    if (!us)
        return st;
    st = us->next_record(rec);
    if (st != OK)
        return fail(c, st, us, {}, {}, st == END ? "reading past the end of the file" : "read failed");
    return OK;
}
} // namespace

Status read_record(Catch c, Unit u, std::string &line) {
    std::string_view rec;
    Status st = next_record_of(c, u, rec);
    // Copied because the view does not outlast the next transfer on the unit. On a failure line
    // keeps its old text.
    if (st == OK)
        line.assign(rec);
    return st;
}

Status skip_record(Unit u) {
    return skip_record(Catch::none, u);
}
Status skip_record(Catch c, Unit u) {
    // The record is read like others and its view dropped, so no copy is made.
    std::string_view rec;
    return next_record_of(c, u, rec);
}

Status write_record(Unit u, std::string_view text) {
    return write_record(Catch::none, u, text);
}
Status write_record(Catch c, Unit u, std::string_view text) {
    Status st;
    UnitState *us = write_unit(c, u, Access::Sequential, st);
    if (!us)
        return st;
    // put_record adds the line end and applies the unit's settings, so text comes without a line
    // end.
    st = us->put_record(text, true);
    after_write(us);
    if (st != OK)
        return fail(c, st, us, text, {}, "write failed");
    return OK;
}

Status read_bytes(Unit u, void *data, std::size_t n) {
    return read_bytes(Catch::none, u, data, n);
}
Status read_bytes(Catch c, Unit u, void *data, std::size_t n) {
    // Serves callers that need no byte count; a short read still shows in the status.
    std::size_t got = 0;
    return read_bytes(c, u, data, n, got);
}
Status read_bytes(Catch c, Unit u, void *data, std::size_t n, std::size_t &got) {
    Status st;
    // Set first, so that it has a value when the unit is refused.
    got = 0;
    UnitState *us = read_unit(c, u, Access::Stream, st);
    if (!us)
        return st;
    // Assigned before the error check, so a caller that catches END learns how many bytes did
    // arrive.
    got = us->read_raw(data, n, st);
    if (st != OK)
        return fail(c, st, us, {}, {}, st == END ? "reading past the end of the file" : "read failed");
    return OK;
}

Status write_bytes(Unit u, const void *data, std::size_t n) {
    return write_bytes(Catch::none, u, data, n);
}
Status write_bytes(Catch c, Unit u, const void *data, std::size_t n) {
    Status st;
    UnitState *us = write_unit(c, u, Access::Stream, st);
    if (!us)
        return st;
    // The bytes form no record, so no line end or carriage control applies.
    st = us->write_raw(data, n);
    if (st != OK)
        return fail(c, st, us, {}, {}, "write failed");
    return OK;
}

} // namespace fortrt
