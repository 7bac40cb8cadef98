// The edit conversions: numbers to fixed-width fields and back. Rounding on output is to nearest
// with ties away from zero, on the exact binary value; input is converted with correct rounding
// (std::from_chars) to the precision of the receiving item.

#include "fortrt_internal.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace fortrt::detail {

namespace {

// A width of zero or less still gives one asterisk, so a field that cannot be written never
// vanishes from the output.
void stars(std::string &out, int w) {
    out.append(static_cast<std::size_t>(w > 0 ? w : 1), '*');
}

// True when ax (finite, > 0) lies exactly half-way between two multiples of 10**-dd.
bool is_tie(double ax, int dd) {
    // frexp and the trailing-zero count below need a nonzero finite value; __builtin_ctzll is
    // undefined for 0.
    if (!(ax > 0) || !std::isfinite(ax))
        return false;
    int k = 0;
    double fr = std::frexp(ax, &k); // ax = fr * 2^k, fr in [0.5, 1)
    auto m = static_cast<unsigned long long>(std::ldexp(fr, 53));
    k -= 53;
    int t = __builtin_ctzll(m);
    m >>= t;
    k += t; // ax = m * 2^k, m odd
    // With ax = m * 2^k, ax * 10^dd equals m * 5^dd * 2^(k+dd). It is an odd multiple of one half
    // just when k + dd = -1 and the factor of five leaves an integer. For 0.125 and dd = 2, m = 1
    // and k = -3, so the sum here is 0 and it is a tie between 0.12 and 0.13.
    if (k + 1 + dd != 0)
        return false;
    // Multiplying by 5^dd keeps an odd integer odd, so no further test is needed.
    if (dd >= 0)
        return true;
    // 5^27 is the largest power of five that fits in 64 bits, and m is below 2^53, so a larger
    // power could not divide it anyway.
    if (-dd > 27)
        return false;
    unsigned long long p5 = 1;
    for (int i = 0; i < -dd; ++i)
        p5 *= 5;
    // Negative dd rounds to tens, hundreds and so on, which divides by 5^-dd. For 250 and dd = -2,
    // m = 125 and k = 1; 25 divides 125, so 250 is half-way between 200 and 300.
    return m % p5 == 0;
}

// Adds one to the last digit of a digit string (digits only); returns true when it grew by a digit.
bool increment(std::string &digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            return false;
        }
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// ax > 0, finite: s significant digits (ties away) and the decimal exponent x of the first digit
// (ax ~ d.ddd * 10^x).
void sig_digits(double ax, int s, std::string &digits, int &x) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, s - 1);
    std::string_view v(buf, static_cast<std::size_t>(r.ptr - buf));
    std::size_t epos = v.find('e');
    int ex = 0;
    // from_chars rejects a leading '+', so it is stepped over; a '-' is left for it to parse.
    std::from_chars(v.data() + epos + 1 + (v[epos + 1] == '+'), v.data() + v.size(), ex);
    // s digits starting at 10^ex end at decimal place s - 1 - ex, which is the place is_tie has to
    // test.
    if (is_tie(ax, s - 1 - ex)) {
        r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, s);
        v = std::string_view(buf, static_cast<std::size_t>(r.ptr - buf));
        epos = v.find('e');
        std::from_chars(v.data() + epos + 1 + (v[epos + 1] == '+'), v.data() + v.size(), ex);
        digits.clear();
        for (std::size_t i = 0; i < epos; ++i)
            if (v[i] != '.')
                digits += v[i];
        digits.pop_back();
        if (increment(digits)) {
            // A carry out of the top leaves a one followed by zeros, so dropping the last zero
            // restores s digits and the exponent takes up the factor of ten.
            digits.pop_back();
            ++ex;
        }
    } else {
        digits.clear();
        for (std::size_t i = 0; i < epos; ++i)
            if (v[i] != '.')
                digits += v[i];
    }
    x = ex;
}

// Right-justifies body in w columns. A width of zero or less means no padding and no limit; a body
// that is too long is replaced by asterisks, not cut.
void right(std::string &out, std::string_view body, int w) {
    if (w <= 0) {
        out.append(body);
        return;
    }
    if (static_cast<int>(body.size()) > w) {
        stars(out, w);
        return;
    }
    out.append(static_cast<std::size_t>(w) - body.size(), ' ');
    out.append(body);
}

// Writes the whole field and returns true for NaN and infinities, so the callers stop there; a
// finite value leaves out untouched. NaN gets no sign, even with plus.
bool special(std::string &out, double v, int w, bool plus) {
    if (std::isfinite(v))
        return false;
    std::string s;
    if (std::isnan(v)) {
        s = "NaN";
    } else {
        s = v < 0 ? "-" : plus ? "+" : "";
        // The long form is used when its 8 letters fit beside the sign: -Infinity needs w = 9, and
        // at w = 8 the field holds "-Inf" padded on the left.
        s += (w >= static_cast<int>(s.size()) + 8 || w <= 0) ? "Infinity" : "Inf";
    }
    right(out, s, w);
    return true;
}

// The exponent part ("E+02", "+100", "E+0002"); false when it cannot be written.
bool exponent(std::string &s, int ex, int e, char letter) {
    int a = ex < 0 ? -ex : ex;
    char sign = ex < 0 ? '-' : '+';
    char buf[16];
    if (e > 0) {
        int lim = 1;
        // Stopping at 10^9 keeps lim within int for large e.
        for (int i = 0; i < e && lim < 1000000000; ++i)
            lim *= 10;
        if (a >= lim)
            return false;
        auto r = std::to_chars(buf, buf + sizeof buf, a);
        s += letter;
        s += sign;
        // Zero padding to e digits; the limit test above ensures the number has no more than e
        // digits, so the unsigned difference cannot wrap. For a = 2 and e = 4 three zeros go in
        // front.
        s.append(static_cast<std::size_t>(e) - static_cast<std::size_t>(r.ptr - buf), '0');
        s.append(buf, r.ptr);
        return true;
    }
    auto r = std::to_chars(buf, buf + sizeof buf, a);
    std::size_t n = static_cast<std::size_t>(r.ptr - buf);
    if (a <= 99) {
        s += letter;
        s += sign;
        if (n < 2)
            s += '0';
        s.append(buf, r.ptr);
        return true;
    }
    if (a <= 999) {
        s += sign;
        s.append(buf, r.ptr);
        return true;
    }
    return false;
}

} // namespace

namespace {
// Appends sign + body right-aligned in w (w = 0: as it is); asterisks when too wide.
void place(std::string &out, char sign, const char *body, std::size_t n, int w) {
    std::size_t total = n + (sign ? 1 : 0);
    if (w > 0) {
        if (total > static_cast<std::size_t>(w)) {
            stars(out, w);
            return;
        }
        out.append(static_cast<std::size_t>(w) - total, ' ');
    }
    if (sign)
        out += sign;
    out.append(body, n);
}

// The digits start in the middle of buf so that the zeros required by m can be put in front
// without moving them: a = 7 with m = 3 gives "007". The sign is not counted in m.
void put_magnitude(std::string &out, char sign, unsigned long long a, int w, int m) {
    char buf[48];
    char *digits = buf + 24;
    std::size_t n = 0;
    // Zero with m = 0 has no digits at all, so the field is w blanks, and a requested plus sign is
    // dropped too.
    if (!(a == 0 && m == 0)) {
        auto r = std::to_chars(digits, buf + sizeof buf, a);
        n = static_cast<std::size_t>(r.ptr - digits);
        while (m > 0 && static_cast<std::size_t>(m) > n && digits > buf) {
            *--digits = '0';
            ++n;
        }
    } else if (sign == '+') {
        sign = 0;
    }
    place(out, sign, digits, n, w);
}
} // namespace

void put_uint(std::string &out, unsigned long long v, int w, int m, bool plus) {
    put_magnitude(out, plus ? '+' : 0, v, w, m);
}

// The magnitude is formed by unsigned subtraction because negating LLONG_MIN as a signed value
// would overflow.
void put_int(std::string &out, long long v, int w, int m, bool plus) {
    if (v >= 0)
        put_magnitude(out, plus ? '+' : 0, static_cast<unsigned long long>(v), w, m);
    else
        put_magnitude(out, '-', 0ULL - static_cast<unsigned long long>(v), w, m);
}

// Writes the value times 10^scale with d decimals and always a decimal point, even for d = 0. A
// quick integer route handles the usual cases; values near a rounding boundary, large values and d
// above 15 go through to_chars with an explicit tie test.
void put_fixed(std::string &out, double v, int w, int d, int scale, bool plus) {
    if (special(out, v, w, plus))
        return;
    // The sign comes from v before rounding, so negative zero prints without a minus, while -0.001
    // with d = 2 prints "-0.00".
    bool neg = std::signbit(v) && v != 0;
    double ax = std::fabs(v);
    if (scale != 0)
        ax *= std::pow(10.0, scale);
    char sign = neg ? '-' : plus ? '+' : 0;
    // Fast path: y = ax * 10^d carries an error below margin, so when y is not that close to a
    // half the rounded integer is exact.
    static const double p10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (d >= 0 && d <= 15) {
        double y = ax * p10[d];
        // Below 1e15 y is well under 2^53, so its integer part is held exactly and converts to an
        // integer without loss.
        if (y < 1e15) {
            double fl = std::floor(y);
            double frac = y - fl;
            double margin = y * 6.7e-16 + 1e-300;
            // 2.675 with d = 2 shows the need: the product comes out as 267.5, yet the stored
            // double is slightly below 2.675. It falls through to the slow path, which gives
            // "2.67".
            if (std::fabs(frac - 0.5) > margin) {
                // q is the whole number without its point; the point goes back d digits from the
                // right. 3.14159 with d = 2 gives q = 314 and "3.14".
                auto q = static_cast<unsigned long long>(fl) + (frac > 0.5 ? 1 : 0);
                char dig[32];
                auto r = std::to_chars(dig, dig + sizeof dig, q);
                auto nd = static_cast<std::size_t>(r.ptr - dig);
                char body[48];
                std::size_t n = 0;
                auto ud = static_cast<std::size_t>(d);
                // With no digits left for the integer part a zero stands in for it: 0.05 with d =
                // 3 gives q = 50 and "0.050".
                if (nd <= ud) { // "0." then zeros then the digits
                    body[n++] = '0';
                    body[n++] = '.';
                    for (std::size_t i = nd; i < ud; ++i)
                        body[n++] = '0';
                    std::memcpy(body + n, dig, nd);
                    n += nd;
                } else {
                    std::memcpy(body, dig, nd - ud);
                    n = nd - ud;
                    body[n++] = '.';
                    std::memcpy(body + n, dig + nd - ud, ud);
                    n += ud;
                }
                const char *bp = body;
                std::size_t total = n + (sign ? 1 : 0);
                // The leading zero is optional and gives way when the field is one column short.
                // With d = 0 it must stay, or only a point would remain.
                if (w > 0 && total > static_cast<std::size_t>(w) && n >= 2 && body[0] == '0' && d > 0) {
                    ++bp;
                    --n;
                }
                place(out, sign, bp, n, w);
                return;
            }
        }
    }
    char buf[1300];
    char *b = buf + 1; // room for a carry digit in front
    bool tie = is_tie(ax, d);
    // A tie at d decimals has an exact expansion of d + 1 decimals ending in 5, so asking for one
    // more digit involves no rounding.
    int prec = tie ? d + 1 : d;
    // The end is held back by two bytes so that the point added for d = 0 still fits. Output that
    // does not fit in buf becomes asterisks.
    auto r = std::to_chars(b, buf + sizeof buf - 2, ax, std::chars_format::fixed, prec);
    if (r.ec != std::errc()) {
        stars(out, w);
        return;
    }
    std::size_t n = static_cast<std::size_t>(r.ptr - b);
    if (tie) { // drop the final '5' and round away from zero
        --n;
        std::size_t i = n;
        bool carry = true;
        // Same carry as in increment, but stepping over the decimal point: 0.125 with d = 2 goes
        // from "0.12" to "0.13".
        while (carry && i-- > 0) {
            if (b[i] == '.')
                continue;
            if (b[i] == '9') {
                b[i] = '0';
            } else {
                ++b[i];
                carry = false;
            }
        }
        // The carry ran through every digit, as in 9.5 with d = 0, where "9." turns into "0." and
        // then "10.". The byte kept free in front of b takes the 1.
        if (carry) {
            *--b = '1';
            ++n;
        }
        if (d == 0 && n > 0 && b[n - 1] == '.')
            --n; // "12." from "12.5" -> the point is added below
    }
    if (d == 0)
        b[n++] = '.';
    std::size_t total = n + (sign ? 1 : 0);
    if (w > 0 && total > static_cast<std::size_t>(w) && n >= 2 && b[0] == '0' && b[1] == '.' && d > 0) {
        ++b; // ".50" in F3.2
        --n;
    }
    place(out, sign, b, n, w);
}

// The scale factor moves the point in the mantissa and the exponent makes up for it, so the value
// is unchanged. 1234 with d = 3 gives "0.123E+04" for scale 0 and "1.234E+03" for scale 1.
void put_exp(std::string &out, double v, int w, int d, int e, char letter, int scale, bool plus) {
    if (special(out, v, w, plus))
        return;
    bool neg = std::signbit(v) && v != 0;
    double ax = std::fabs(v);
    int k = scale;
    // This range guarantees at least one significant digit below and keeps both substr calls on
    // the mantissa within the digits.
    if (k <= -d || k > d + 1) { // scale factor out of the allowed range
        stars(out, w);
        return;
    }
    // For k <= 0, -k of the d decimals are leading zeros, leaving d + k digits. For k > 0, k
    // digits precede the point and d - k + 1 follow, d + 1 in total.
    int s_digits = k <= 0 ? d + k : d + 1;
    std::string digits;
    int x = 0;
    if (ax == 0) {
        digits.assign(static_cast<std::size_t>(s_digits > 0 ? s_digits : 0), '0');
    } else if (s_digits > 0) {
        sig_digits(ax, s_digits, digits, x);
    }
    // x is the exponent for one digit before the point; with k digits there it falls by k - 1.
    // Zero has no first digit, so its exponent is set to 0.
    int ex = ax == 0 ? 0 : x + 1 - k;
    std::string s;
    if (neg)
        s += '-';
    else if (plus)
        s += '+';
    std::string mant;
    if (k <= 0) {
        mant = "0.";
        mant.append(static_cast<std::size_t>(-k), '0');
        mant += digits;
    } else {
        mant = digits.substr(0, static_cast<std::size_t>(k));
        mant += '.';
        mant += digits.substr(static_cast<std::size_t>(k));
    }
    std::string expo;
    if (!exponent(expo, ex, e, letter)) {
        stars(out, w);
        return;
    }
    // Only for k <= 0 does the mantissa start with a zero that can be spared; right still writes
    // asterisks if the field stays too wide.
    if (w > 0 && s.size() + mant.size() + expo.size() > static_cast<std::size_t>(w) && k <= 0)
        mant.erase(0, 1); // leave out the optional zero
    s += mant;
    s += expo;
    right(out, s, w);
}

// One digit goes before the point and d after it, so the exponent from sig_digits is used as it
// is, with no scale factor. Zero prints all zeros with exponent 0.
void put_sci(std::string &out, double v, int w, int d, int e, bool plus) {
    if (special(out, v, w, plus))
        return;
    bool neg = std::signbit(v) && v != 0;
    double ax = std::fabs(v);
    std::string digits;
    int x = 0;
    if (ax == 0)
        digits.assign(static_cast<std::size_t>(d + 1), '0');
    else
        sig_digits(ax, d + 1, digits, x);
    std::string s;
    if (neg)
        s += '-';
    else if (plus)
        s += '+';
    s += digits[0];
    s += '.';
    s += digits.substr(1);
    if (!exponent(s, x, e, 'E')) {
        stars(out, w);
        return;
    }
    right(out, s, w);
}

// Chooses between fixed and exponent form by the magnitude after rounding to d digits. The fixed
// form ends in n blanks, the columns an exponent would have taken, so both forms line up.
void put_general(std::string &out, double v, int w, int d, int e, int scale, bool plus) {
    // Tested before the field is split, so NaN and infinities are right-justified in the full w.
    if (special(out, v, w, plus))
        return;
    int n = e > 0 ? e + 2 : 4;
    double ax = std::fabs(v);
    if (d == 0) { // G w.0: E form unless zero
        put_exp(out, v, w, d, e, 'E', scale, plus);
        return;
    }
    int i = 0;
    if (ax == 0) {
        i = 1;
    } else {
        std::string digits;
        int x = 0;
        sig_digits(ax, d, digits, x);
        // i counts the digits before the point. 12.34 with w = 10 and d = 3 gives i = 2, so "12.3"
        // in 6 columns and 4 blanks. 999.6 with d = 3 rounds to 1000, giving i = 4, and takes the
        // exponent form.
        i = x + 1;
        if (i < 0 || i > d) {
            put_exp(out, v, w, d, e, 'E', scale, plus);
            return;
        }
    }
    // A remaining width of zero would reach put_fixed as "no limit", so it has to be caught here.
    if (w > 0 && w - n <= 0) {
        stars(out, w);
        return;
    }
    // The scale is passed as 0 because in fixed form it would change the printed value; it affects
    // the exponent form alone.
    put_fixed(out, v, w > 0 ? w - n : 0, d - i, 0, plus);
    out.append(static_cast<std::size_t>(n), ' ');
}

void put_logical(std::string &out, bool v, int w) {
    if (w > 1)
        out.append(static_cast<std::size_t>(w - 1), ' ');
    out += v ? 'T' : 'F';
}

// Writes the shortest digits that read back as the same value, and adds ".0" when the mantissa has
// no point: 1e+20 becomes "1.0E+20".
void put_list_real(std::string &out, double v, bool single) {
    if (!std::isfinite(v)) {
        out += std::isnan(v) ? "NaN" : v < 0 ? "-Infinity" : "Infinity";
        return;
    }
    char buf[64];
    // Narrowing first makes the digits the shortest for a float; as a double, 0.1f would print as
    // 0.10000000149011612.
    std::to_chars_result r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v))
                                    : std::to_chars(buf, buf + sizeof buf, v);
    std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    std::size_t epos = s.find('e');
    std::string_view mant = s.substr(0, epos);
    out.append(mant);
    if (mant.find('.') == std::string_view::npos)
        out += ".0";
    if (epos != std::string_view::npos) {
        int ex = 0;
        std::from_chars(s.data() + epos + 1 + (s[epos + 1] == '+'), s.data() + s.size(), ex);
        // The result can be ignored: a double's decimal exponent has at most three digits, so
        // exponent succeeds.
        exponent(out, ex, 0, 'E');
    }
}

// ---- input --------------------------------------------------------------------------------

Status get_int(std::string_view field, bool blank_zero, long long &v, bool &overflow) {
    overflow = false;
    bool neg = false, sign_seen = false, digit_seen = false;
    unsigned long long acc = 0;
    for (char c : field) {
        if (c == ' ' || c == '\t') {
            // Blanks before the first sign or digit are skipped in either mode. After that "1 2"
            // reads as 12, or as 102 with blank_zero.
            if (blank_zero && (sign_seen || digit_seen)) {
                c = '0';
            } else {
                continue;
            }
        }
        if (c == '+' || c == '-') {
            if (sign_seen || digit_seen)
                return ERR_BAD_INTEGER;
            sign_seen = true;
            neg = c == '-';
            continue;
        }
        if (c < '0' || c > '9')
            return ERR_BAD_INTEGER;
        digit_seen = true;
        // The bound is set so that acc * 10 + 9 still fits. After an overflow the loop goes on, so
        // later bad characters are still reported.
        if (acc > (ULLONG_MAX - 9) / 10)
            overflow = true;
        else
            acc = acc * 10 + static_cast<unsigned>(c - '0');
    }
    // The negative side reaches one further, so a magnitude of 2^63 is accepted with a minus sign
    // and becomes LLONG_MIN.
    if (!overflow && acc > static_cast<unsigned long long>(LLONG_MAX) + (neg ? 1 : 0))
        overflow = true;
    if (overflow) {
        v = 0;
        return OK;
    }
    v = neg ? static_cast<long long>(0ULL - acc) : static_cast<long long>(acc);
    return OK;
}

// Gathers the digits without their point, works out one decimal exponent and lets from_chars
// convert "digits e exponent" in a single rounding. A field without digits or exponent reads as
// zero, keeping a minus sign. v is written only when OK is returned.
Status get_real(std::string_view field, bool blank_zero, int implied_d, int scale, bool single, double &v) {
    // Collect sign, mantissa digits, point position and exponent.
    char mbuf[128];
    std::string big;
    char *m = mbuf;
    std::size_t mcap = sizeof mbuf - 16, mlen = 0;
    bool neg = false, sign_seen = false, point = false, any = false;
    long long frac_digits = 0;
    std::size_t i = 0, n = field.size();
    // Blanks follow BN/BZ; under BZ blanks before the first sign, digit or point are leading zeros
    // (ignored). The field holds only characters of the record (padding is not passed in).
    auto add_digit = [&](char c) {
        if (mlen >= mcap) {
            if (big.empty())
                big.assign(m, mlen);
            big += c;
            ++mlen;
            return;
        }
        if (!big.empty()) {
            big += c;
            ++mlen;
            return;
        }
        m[mlen++] = c;
    };
    for (; i < n; ++i) {
        char c = field[i];
        if (c == ' ' || c == '\t') {
            if (blank_zero && (any || sign_seen || point))
                c = '0';
            else
                continue;
        }
        if (c == '+' || c == '-') {
            // A sign after a digit or the point starts the exponent, so "1.5+3" reads as 1500.
            if (any || point) {
                break; // exponent without letter
            }
            if (sign_seen)
                return ERR_BAD_REAL;
            sign_seen = true;
            neg = c == '-';
            continue;
        }
        if (c == '.') {
            if (point)
                return ERR_BAD_REAL;
            point = true;
            continue;
        }
        if (c >= '0' && c <= '9') {
            any = true;
            add_digit(c);
            if (point)
                ++frac_digits;
            continue;
        }
        break;
    }
    long long ex = 0;
    bool has_exp = false;
    if (i < n) {
        char c = field[i];
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
            ++i;
        } else if (c != '+' && c != '-') {
            return ERR_BAD_REAL;
        }
        if (!any)
            return ERR_BAD_REAL;
        has_exp = true;
        bool eneg = false, esign = false, edig = false;
        for (; i < n; ++i) {
            char e = field[i];
            if (e == ' ' || e == '\t') {
                if (blank_zero && (edig || esign))
                    e = '0';
                else
                    continue;
            }
            if (e == '+' || e == '-') {
                if (esign || edig)
                    return ERR_BAD_REAL;
                esign = true;
                eneg = e == '-';
                continue;
            }
            if (e < '0' || e > '9')
                return ERR_BAD_REAL;
            edig = true;
            // Capping the growth prevents overflow of ex while the remaining characters are still
            // checked.
            if (ex < 100000)
                ex = ex * 10 + (e - '0');
        }
        if (!edig)
            return ERR_BAD_REAL;
        if (eneg)
            ex = -ex;
    }
    if (!any) {
        v = neg ? -0.0 : 0.0;
        return OK;
    }
    // An explicit point overrides implied_d: "12345" with implied_d = 2 is 123.45, but "1.5" stays
    // 1.5.
    long long e10 = ex - (point ? frac_digits : implied_d);
    // The scale divides by 10^scale, and only when the field has no exponent: "1.5" with scale 2
    // becomes 15e-3, or 0.015.
    if (!has_exp)
        e10 -= scale;
    // Build "digits e e10" for from_chars.
    std::string_view digits = big.empty() ? std::string_view(m, mlen) : std::string_view(big);
    std::string tmp;
    char sbuf[192];
    char *s = sbuf;
    // The 24 extra bytes hold the 'e' and any long long exponent with its sign.
    std::size_t need = digits.size() + 24;
    if (need > sizeof sbuf) {
        tmp.resize(need);
        s = tmp.data();
    }
    std::size_t k = 0;
    std::memcpy(s, digits.data(), digits.size());
    k = digits.size();
    s[k++] = 'e';
    auto r = std::to_chars(s + k, s + need, e10);
    k = static_cast<std::size_t>(r.ptr - s);
    if (single) {
        float f = 0;
        // Parsed directly as float, since going through double would round twice.
        auto res = std::from_chars(s, s + k, f);
        if (res.ec == std::errc::result_out_of_range) {
            // from_chars leaves f unchanged: decide between overflow and underflow.
            f = e10 + static_cast<long long>(digits.size()) > 0 ? HUGE_VALF : 0.0f;
            if (f != 0)
                return ERR_RANGE;
        } else if (res.ec != std::errc()) {
            return ERR_BAD_REAL;
        }
        v = neg ? -static_cast<double>(f) : static_cast<double>(f);
    } else {
        double d = 0;
        auto res = std::from_chars(s, s + k, d);
        if (res.ec == std::errc::result_out_of_range) {
            d = e10 + static_cast<long long>(digits.size()) > 0 ? HUGE_VAL : 0.0;
            if (d != 0)
                return ERR_RANGE;
        } else if (res.ec != std::errc()) {
            return ERR_BAD_REAL;
        }
        v = neg ? -d : d;
    }
    return OK;
}

// Only the first letter after blanks and an optional point counts, so "T", ".true." and "False"
// are accepted and the rest is ignored. Unlike in the number readers, a blank field is an error.
Status get_logical(std::string_view field, bool &v) {
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t'))
        ++i;
    if (i < field.size() && field[i] == '.')
        ++i;
    if (i >= field.size())
        return ERR_BAD_LOGICAL;
    char c = field[i];
    if (c == 'T' || c == 't') {
        v = true;
        return OK;
    }
    if (c == 'F' || c == 'f') {
        v = false;
        return OK;
    }
    return ERR_BAD_LOGICAL;
}

// Returns false without touching *p when v does not fit, such as 300 in one unsigned byte or a
// negative value in any unsigned item. Sizes other than 1, 2 and 4 are stored as 8 bytes, so p
// must point to an item that large.
bool store_int(void *p, uint8_t size, bool is_unsigned, long long v) {
    if (is_unsigned) {
        if (v < 0)
            return false;
        auto u = static_cast<unsigned long long>(v);
        switch (size) {
        case 1:
            if (u > 0xFFu)
                return false;
            *static_cast<uint8_t *>(p) = static_cast<uint8_t>(u);
            return true;
        case 2:
            if (u > 0xFFFFu)
                return false;
            *static_cast<uint16_t *>(p) = static_cast<uint16_t>(u);
            return true;
        case 4:
            if (u > 0xFFFFFFFFu)
                return false;
            *static_cast<uint32_t *>(p) = static_cast<uint32_t>(u);
            return true;
        default:
            *static_cast<uint64_t *>(p) = u;
            return true;
        }
    }
    switch (size) {
    case 1:
        if (v < INT8_MIN || v > INT8_MAX)
            return false;
        *static_cast<int8_t *>(p) = static_cast<int8_t>(v);
        return true;
    case 2:
        if (v < INT16_MIN || v > INT16_MAX)
            return false;
        *static_cast<int16_t *>(p) = static_cast<int16_t>(v);
        return true;
    case 4:
        if (v < INT32_MIN || v > INT32_MAX)
            return false;
        *static_cast<int32_t *>(p) = static_cast<int32_t>(v);
        return true;
    default:
        *static_cast<int64_t *>(p) = v;
        return true;
    }
}

// For unsigned items *uv carries the full value, and a return of -1 means it exceeds LLONG_MAX and
// must be taken from there. For signed items *uv is 0 and -1 is an ordinary value.
long long load_int(const void *p, uint8_t size, bool is_unsigned, unsigned long long *uv) {
    *uv = 0;
    if (is_unsigned) {
        unsigned long long u = 0;
        switch (size) {
        case 1:
            u = *static_cast<const uint8_t *>(p);
            break;
        case 2:
            u = *static_cast<const uint16_t *>(p);
            break;
        case 4:
            u = *static_cast<const uint32_t *>(p);
            break;
        default:
            u = *static_cast<const uint64_t *>(p);
            break;
        }
        *uv = u;
        return u > static_cast<unsigned long long>(LLONG_MAX) ? -1 : static_cast<long long>(u);
    }
    switch (size) {
    case 1:
        return *static_cast<const int8_t *>(p);
    case 2:
        return *static_cast<const int16_t *>(p);
    case 4:
        return *static_cast<const int32_t *>(p);
    default:
        return *static_cast<const int64_t *>(p);
    }
}

} // namespace fortrt::detail
