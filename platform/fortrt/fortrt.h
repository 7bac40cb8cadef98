#pragma once
// fortrt: the formatted-I/O run-time of the console models (Zephal10/11/10R, Tessam, Rivvel, Brisan,
// Felmark, the terrain tools). It gives C++ programs the record-oriented I/O of a Fortran run-time:
// numbered units connected to files or to the console, fixed-column records described by a
// compiled format ("(A8,2X,F6.1,I3)"), list-directed ("free-format") input and output, internal
// files (formatted I/O on a string), binary stream units, command-line arguments and STOP.
//
// Error model, in one paragraph: every I/O call returns a Status (0 = OK, END = -1 end of file,
// a positive number = an error). Whether the caller *tests* the status is chosen per call, as a
// Fortran statement chooses with END=, ERR= and IOSTAT=: the first argument may be a Catch value
// (`fortrt::iostat`, `fortrt::on_end`, `fortrt::on_err`); without one, nothing is caught and the
// run-time stops the program on end of file or error, with a message naming the unit, the file,
// the record and the offending text on standard error and exit status 2. So
//
//     static const fortrt::Format fmt("(A6,I4,I5,F6.0,3X,A1,3X,I2,F5.0)");
//     int st = fortrt::read(fortrt::on_end, 5, fmt, code, temp, rh, x, ver, n, deln);
//     if (st == fortrt::END) ...              // end of the deck; an error would have stopped
//     fortrt::write(6, "(1X,A,I5)", "COUNT=", n);   // any failure stops
//     if (fortrt::read(fortrt::iostat, field, "(I5)", num) != fortrt::OK) ...   // internal read
//
// The library is single-threaded (like the models). All state is in one unit table; open units are
// flushed and closed when the program ends (return from main, std::exit, fortrt::stop, or the
// run-time stop).
//
// Platform rules applied everywhere a file name is taken (open, inquire, find_file): leading and
// trailing blanks are removed (names arrive in blank-padded fixed-length fields); "\" and "/" both
// separate folders; when the exact name does not exist, an existing file or folder whose name
// differs only in ASCII letter case is used ("FLIGHT01.DAT" finds "Flight01.dat"), component by
// component. Readers accept LF and CRLF line ends (and ignore a final Ctrl-Z); writers end records
// with LF unless the unit is opened with OpenSpec::crlf. Text is bytes: no encoding is applied, but
// for the two bytes that hold a system name's double quote and backslash, which what a person reads
// shows as those letters (shown_text).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fortrt {

// ---------------------------------------------------------------------------------------------
// Status codes
// ---------------------------------------------------------------------------------------------

using Status = int;

inline constexpr Status OK = 0;
inline constexpr Status END = -1; // end of file (also: an internal file ran out of records)

// Positive codes are errors. The numbers are stable; new ones are only ever added.
inline constexpr Status ERR_FILE_NOT_FOUND = 1; // OPEN status Old (or a read-only open) of a missing file
inline constexpr Status ERR_FILE_EXISTS = 2;    // OPEN status New of an existing file
inline constexpr Status ERR_OPEN_FAILED = 3;    // the system refused the open (folder missing, rights...)
inline constexpr Status ERR_NOT_CONNECTED = 4;  // the unit is not open (and is not 5, 6 or star)
inline constexpr Status ERR_FORMAT = 5;         // the format has a syntax error, or items remain and
                                                // the format has no data edit descriptor
inline constexpr Status ERR_BAD_INTEGER = 6;    // an integer field or value cannot be read ("1.5", "12A")
inline constexpr Status ERR_BAD_REAL = 7;       // a real field or value cannot be read ("1.2.3", "ABC")
inline constexpr Status ERR_BAD_LOGICAL = 8;    // a logical field or value is neither T nor F
inline constexpr Status ERR_RANGE = 9;         // an input value does not fit the item's type (int32 overflow)
inline constexpr Status ERR_ITEM_TYPE = 10;    // the edit descriptor does not suit the item (I with a string)
inline constexpr Status ERR_READ_FAILED = 11;  // the system reported a read error
inline constexpr Status ERR_WRITE_FAILED = 12; // the system reported a write error (disk full...)
inline constexpr Status ERR_WRONG_ACCESS = 13; // formatted I/O on a stream unit or the reverse, writing a
                                               // unit opened for reading, reading one opened for writing
inline constexpr Status ERR_POSITION = 14;     // backspace/seek not possible (console, before the start)
inline constexpr Status ERR_BAD_ARGUMENT = 15; // an invalid request: unit number, argument number...
inline constexpr Status ERR_LIST_INPUT = 16;   // list-directed input holds a malformed value (bad repeat
                                               // count, unterminated quote at end of file...)

// A short English text for a status ("end of file", "file not found", ...).
const char *status_text(Status st);

// Details of the last status other than OK returned or reported by any call (kept until the next
// one). The run-time stop prints exactly these.
struct IoError {
    Status status = OK;
    int unit = 0;            // unit number; star for the console; internal_unit for a string
    std::string file;        // the file's path as opened ("" for the console and internal files)
    long long record = 0;    // number of the record concerned, counted from 1 since open/rewind
    std::string record_text; // the record being read or written (input: as read, without line end)
    std::string field;       // the offending field or value ("12A4"), when there is one
    std::string detail;      // what went wrong, in words ("bad integer in an I field")
    std::string message;     // full one-line description (status, field, unit, file, record, detail)
};
const IoError &last_error();

// ---------------------------------------------------------------------------------------------
// Catching: END=, ERR=, IOSTAT=
// ---------------------------------------------------------------------------------------------

// Passed as the optional first argument of every I/O call.
//   none   (default) end of file and errors stop the program (run-time stop, exit status 2);
//   end    END= only: END is returned, errors stop;
//   err    ERR= only: errors are returned, end of file stops;
//   all    IOSTAT= (or END= and ERR=): every status is returned.
enum class Catch { none, end, err, all };
inline constexpr Catch iostat = Catch::all;
inline constexpr Catch on_end = Catch::end;
inline constexpr Catch on_err = Catch::err;

// After an error while reading, the unit stands after the record that failed (as in Fortran), and
// the items read before the failure keep their new values; the others are unchanged. After END
// the unit stands at its end: a further read returns END again; backspace or rewind go back.

// ---------------------------------------------------------------------------------------------
// Units
// ---------------------------------------------------------------------------------------------

using Unit = int;

// Unit numbers with a fixed meaning:
//   5     standard input until a file is opened on it; again standard input after close(5);
//   6     the console (standard output; "the text window") until a file is opened on it, and again
//         after close(6);
//   star  the console for writing and standard input for reading, always (WRITE(*,..), PRINT,
//         READ(*,..)); opening or closing unit 6 does not change it. Writing to star and to an
//         unredirected unit 6 goes to the same stream, in order.
//   0     standard error (never redirected by the models; usable for diagnostics).
// Every other number (1 to 2147483647) is free for open().
inline constexpr Unit star = -1;
inline constexpr Unit stdin_unit = 5;
inline constexpr Unit console_unit = 6;
inline constexpr Unit internal_unit = -2; // only ever seen in IoError::unit

enum class FileStatus {
    Unknown, // open an existing file, create it when missing (writing a sequential file at its
             // start cuts the old contents after the written record, as usual)
    Old,     // the file must exist: missing -> ERR_FILE_NOT_FOUND
    New,     // the file must not exist: existing -> ERR_FILE_EXISTS; it is created
    Replace, // created, or cut to zero length when it exists
    Scratch  // an unnamed temporary file, deleted on close or at program end (file name ignored)
};
enum class Action {
    ReadWrite, // read and write; falls back to Read when the file cannot be opened for writing
    Read,      // read only: a missing file is ERR_FILE_NOT_FOUND whatever the status says
    Write      // write only
};
enum class Access {
    Sequential, // formatted records (lines)
    Stream      // unformatted byte stream: read_bytes/write_bytes/read_binary/write_binary, seek
};
enum class Position { AsIs, Rewind, Append }; // where an opened file stands (AsIs = Rewind here)

// Usually written inline: fortrt::open(5, {.file = name, .status = fortrt::FileStatus::Old}).
// `file` only refers to the name: an OpenSpec kept in a variable must not outlive that string.
// (g++ -Wextra warns about a designated initializer that leaves out the first member: write
// `.file = {}` for a scratch file.)
struct OpenSpec {
    std::string_view file;                   // FILE=; blank or empty: ask on the console (see open)
    FileStatus status = FileStatus::Unknown; // STATUS=
    Action action = Action::ReadWrite;       // ACTION=
    Access access = Access::Sequential;      // ACCESS= / FORM=
    Position position = Position::AsIs;      // POSITION=
    bool blank_zero = false;       // BLANK='ZERO': blanks inside numeric input fields are zeros. Default
                                   // BLANK='NULL': blanks are ignored, an all-blank field reads as 0.
    bool carriage_control = false; // CARRIAGECONTROL='FORTRAN' on written records, see below
    bool crlf = false;             // end written records with CR LF instead of LF
    bool shown = false;            // a file people read (a listing, a log): see shown_text
};

// OPEN. Connects the unit to the file; a unit already open is closed first (like Fortran when the
// file differs). A file name that is blank asks on the console, as the compiler run-time did:
// it writes "File name missing or blank - please enter file name", a line end, and "UNIT n? "
// (n the unit number), reads one line from standard input, and repeats while that line is blank;
// when standard input ends, the open fails with ERR_OPEN_FAILED. Opening 5 or 6 redirects them.
Status open(Unit u, const OpenSpec &spec);
Status open(Catch c, Unit u, const OpenSpec &spec);

// CLOSE. Flushes and closes; keep = false deletes the file (STATUS='DELETE'). Closing a unit that
// is not open is OK and does nothing; closing 5 or 6 connects them back to the console.
Status close(Unit u, bool keep = true);
Status close(Catch c, Unit u, bool keep = true);

// REWIND: back to the first record (record counter 0). On the console: OK, nothing happens.
Status rewind(Unit u);
Status rewind(Catch c, Unit u);

// BACKSPACE: back to the start of the record before the current position, so that the next read
// reads that record again. After END it only undoes the END (the unit stands at the end of the
// file again, before no record: a write there appends; a second backspace goes to the start of the
// last record). At the first record: OK, nothing happens. On the console: ERR_POSITION.
Status backspace(Unit u);
Status backspace(Catch c, Unit u);

// Writes out what is buffered for the unit (files are otherwise written in large blocks; the
// console is flushed after every write call).
Status flush(Unit u);
Status flush(Catch c, Unit u);

// The models hold a system name's double quote and backslash as the two bytes the code page leaves
// unassigned (w32_cp1252.h), so that a name passes through their decks and arguments whole. What a
// person reads names the file as the system does: the console and standard error always, and a file
// opened with OpenSpec::shown, get each formatted record with those bytes as the letters they hold.
// Records of other files keep the bytes, as the next program must read the name back.
std::string shown_text(std::string_view text);

// INQUIRE.
bool inquire_exists(std::string_view file); // EXIST=: the file exists (case-insensitive lookup)
bool inquire_opened(Unit u);                // OPENED=: the unit is connected to a file
std::string inquire_name(Unit u);           // NAME=: the path it is connected to ("" if none)
// The number of records read or written on the unit since it was opened or rewound: after a read,
// the number of the record read (0 when the unit is not open). For a reader that reads a record and
// then its fields from the text, and must name the record's line in its own messages.
long long inquire_record(Unit u);
// The actual path of an existing file under the platform rules above ("" when none exists).
std::string find_file(std::string_view file);

// File operations of the run-time's library extensions (INQUIRE SIZE=, RENAME, UNLINK), under
// the same platform rules. They never stop the program: the caller tests the result.
long long file_size(std::string_view file); // bytes of an existing plain file; -1 otherwise
bool is_directory(std::string_view file);   // an existing folder
Status rename_file(std::string_view from, std::string_view to); // replaces an existing `to`
Status delete_file(std::string_view file);                      // OK also when there was no such file

// Writing a file in place safely: the records go to a new temporary file beside `target`
// (created exclusively, never through a link), and commit_replacement renames it over the
// target once it is complete, so a failed or interrupted run leaves the old file (or none)
// rather than a half-written one. The unit is opened with `spec` (its file name is ignored).
// abandon_replacement closes the unit and deletes the temporary file; a replacement still open
// when the program ends (STOP, the run-time stop, return from main) is abandoned. The folders the
// committed ones were renamed into are flushed to the disk once each when the program ends, but for
// the scratch folder of the run that started the program (w32si_fileflush.h), never flushed.
Status open_replacement(Unit u, std::string_view target, const OpenSpec &spec);
// The temporary file of the unit's replacement ("" when none), for a writer that closes the unit
// and reopens the file (to complete a header) before it commits.
std::string replacement_name(Unit u);
Status commit_replacement(Unit u);
void abandon_replacement(Unit u);

// ---------------------------------------------------------------------------------------------
// Carriage control and the console ("text window")
// ---------------------------------------------------------------------------------------------
//
// By default the first character of a record is ordinary data, on files and on the console (the
// preprocessors' listings start a page with a form-feed character in column 1, written as such).
// With carriage control on (OpenSpec::carriage_control for a file; set_console_carriage_control
// for the console, i.e. units 6 and star when not redirected), the first character of every written
// record is taken away and means:
//   ' '  (and any character not below) start a new line;
//   '0'  an empty line, then a new line;
//   '1'  a new page: a form feed (code 12) starts the line;
//   '+'  write over the current line. On a terminal the line is rewritten in place (carriage
//        return, then the text); to a file or a pipe each record simply becomes its own line.
// An empty record is an empty line.
void set_console_carriage_control(bool on);

// Zephal10/11 ran in a text window that their run-time could close by itself at the end. Here the
// window is the console; this call only records the choice (nothing waits at the end either way).
// There are no error dialogs to switch off either: FOR_NOERROR_DIALOGS changes nothing here.
void set_window_autoclose(bool on);

// ---------------------------------------------------------------------------------------------
// Formats
// ---------------------------------------------------------------------------------------------
//
// A Format is parsed once and kept; make hot formats `static const`. Every function taking a
// `const Format&` also accepts a string literal or std::string (parsed on each call: fine for
// one-off records, not for inner loops). The outer parentheses may be left out.
//
// Edit descriptors (case-insensitive; r is an optional repeat count, w width, d decimals,
// m minimum digits, e exponent digits, n a count):
//   rIw  rIw.m        integer. Input: blanks per BN/BZ, optional sign, digits; anything else (a
//                     point, a letter) is ERR_BAD_INTEGER; all blank reads 0. Output: right-aligned,
//                     at least m digits (zero-padded); Iw.0 writes 0 as blanks.
//   rFw.d             fixed point. Input: [sign] digits [. digits] [exponent]; with no point written
//                     the last d digits are decimals ("12345" with F5.2 is 123.45; "123.4" is 123.4);
//                     the exponent is E, D, e or d with optional sign and digits, or a bare sign and
//                     digits ("1.0+05", "1.0D5", "1.0e-5"); all blank reads 0. Output: rounded to d
//                     decimals (ties away from zero), right-aligned; the zero before the point is
//                     left out only when the field would otherwise be too narrow (".50" in F3.2);
//                     a negative value keeps its sign even when it rounds to zero ("-0.00"; an
//                     exact zero, even -0.0, has none).
//   rEw.d  rEw.dEe    exponent form. Input as F. Output 0.ddddE+xx (with kP: k digits before the
//                     point); exponent of e digits (default 2, or 3 digits without the letter for
//                     exponents above 99, "0.1234+100").
//   rDw.d             as E with the letter D on output ("0.385000000000D+02" is D19.12).
//   rESw.d            scientific output d.dddE+xx (input as F).
//   rGw.d  rGw.dEe    general: output uses F form with trailing blanks when 0.1 <= |x| < 10**d,
//                     E form otherwise; for an integer item it acts as Iw, for a logical as Lw, for
//                     a character item as Aw. Input as F.
//   rLw               logical: input optional blanks and ".", then T or F (either case), the rest
//                     ignored; output w-1 blanks and T or F.
//   rA   rAw          characters. Input Aw: the next w characters (blanks past the record end); A
//                     with no width: the rest of the record, or the item's length for a fixed-length
//                     item. Output A: the whole value; Aw: a longer value is cut to its first w
//                     characters, a shorter one gets blanks on the LEFT (the Fortran rule for a
//                     value shorter than its field). To get a text blank-padded on the right to
//                     its declared length, pass chars(s, n) (a CHARACTER*n view), see below.
//   nX                skip n columns on input; write n blanks on output.
//   Tn  TLn  TRn      go to column n / n columns left / n columns right of the current column.
//                     On output a later write into a gap fills it with blanks; TRn = nX.
//   /                 end of the record; the next item goes into (comes from) a new record.
//   :                 end the statement here when no items remain.
//   'text'  "text"    literal text (output only; a doubled quote stands for one); also nHtext.
//   kP                scale factor k (output E/D/G: k digits before the point; F: value * 10**k;
//                     input without exponent: value / 10**k), lasts to the end of the statement.
//   BN  BZ            blanks in numeric input fields ignored / taken as zeros (from here on).
//   SP  SS  S         plus sign on output shown / not shown / default (not shown).
//   $  \              (output) no line end after this record: the console stays on the line
//                     (prompts); on a file the next record continues the line.
//   r(...)            group, repeated r times; groups nest.
// Items and the format: the format is run from the left; each data descriptor takes the next item
// (array items supply their elements in order). When items remain at the closing parenthesis, the
// record ends and the format starts again at the last top-level group (with its repeat count), or
// at its beginning when it has none ("reversion"). When the items have run out, the statement ends
// at the next data descriptor, at ':' or at the end of the format (literals, X, T and '/' before
// that are still done). An input record shorter than the format reads as if padded with blanks; a
// longer one has the rest skipped. Every read or write call starts a new record.
//
// On output a number that does not fit its field is written as w asterisks ("*****" for 1000.0 in
// F5.1; "****" for 12000 in I4).

namespace detail {
struct FormatOp {
    uint8_t code = 0;       // internal operation code
    uint8_t exp_letter = 0; // E/D output letter
    int16_t reserved = 0;
    int32_t w = 0, d = 0, e = 0; // width, decimals (or min digits / count / scale), exponent digits
    int32_t a = 0, b = 0;        // operands: literal offset/length, group repeat, jump target
};
} // namespace detail

class Format {
public:
    Format(); // the empty format "()" (writes an empty record, reads and skips one record)
    Format(std::string_view text);
    Format(const char *text) : Format(std::string_view(text)) {}
    Format(const std::string &text) : Format(std::string_view(text)) {}

    bool ok() const { return error_.empty(); }          // false: a syntax error; I/O with it is ERR_FORMAT
    const std::string &error() const { return error_; } // what and where ("column 7: width expected")
    const std::string &text() const { return text_; }

    // Internals for the engine.
    const std::vector<detail::FormatOp> &ops() const { return ops_; }
    const std::string &literals() const { return literals_; }
    std::size_t reversion() const { return reversion_; }
    bool has_data() const { return has_data_; }

private:
    std::string text_;
    std::string error_;
    std::string literals_;
    std::vector<detail::FormatOp> ops_;
    std::size_t reversion_ = 0;
    bool has_data_ = false;
};

// ---------------------------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------------------------
//
// Items of read and write calls are passed directly, by reference for reads:
//   integers   int, int32_t, int16_t, int64_t, long, unsigned ... (INTEGER; input range-checked)
//   reals      float (REAL), double (DOUBLE PRECISION); input converted with correct rounding to
//              the item's own precision
//   logical    bool
//   character  std::string (its length is its current size on output; input with Aw sets it to
//              exactly w characters, A to the rest of the record, list-directed to the value);
//              chars(s, n): s as CHARACTER*n: always exactly n characters, blank-padded on the right
//              or cut, with the Fortran rules for Aw against the length n;
//              char: CHARACTER*1;
//              char arrays char[N] and std::span<char> as input items are CHARACTER*N (filled with
//              N characters, NO terminating NUL); as output items char arrays and const char* are
//              written up to their first NUL (string literals: the literal's text), std::span<char>
//              and std::string_view whole.
//   arrays     std::span<T>, std::vector<T>, std::array<T, N>, T[N] of the types above (not char):
//              the elements in order, like an implied-DO list; std::vector<std::string> works too.
//              For part of an array pass std::span(v).subspan(first, count).
// Reads require modifiable lvalues (or chars()/span adaptors); writes take any value or expression.

// A std::string seen as CHARACTER*n (see Items).
struct FixedText {
    std::string *s;
    std::size_t n;
};
struct FixedTextConst {
    std::string_view s;
    std::size_t n;
};
inline FixedText chars(std::string &s, std::size_t n) {
    return FixedText{&s, n};
}
inline FixedTextConst chars(std::string_view s, std::size_t n) {
    return FixedTextConst{s, n};
}

namespace detail {
// Int, Real, Logical, Char1 (a char), String (std::string), Fixed (std::string as CHARACTER*len),
// CharBuf (char[len] as CHARACTER*len), Text (output text of len bytes), TextFixed (output text of
// text_len bytes seen as CHARACTER*len).
enum class Kind : uint8_t { Int, Real, Logical, Char1, String, Fixed, CharBuf, Text, TextFixed };
struct Item {
    Kind kind;
    uint8_t size = 0; // bytes of an Int/Real element
    bool is_unsigned = false;
    bool is_const = false;    // output-only item
    void *p = nullptr;        // first element
    std::size_t count = 1;    // number of elements
    std::size_t len = 0;      // character length (declared length for Fixed/CharBuf/TextFixed)
    std::size_t text_len = 0; // TextFixed: length of the text
    std::size_t stride = 0;   // bytes between elements
};

template <class T> struct is_std_vector : std::false_type {};
template <class T, class A> struct is_std_vector<std::vector<T, A>> : std::true_type {};
template <class T> struct is_std_array : std::false_type {};
template <class T, std::size_t N> struct is_std_array<std::array<T, N>> : std::true_type {};
template <class T> struct is_span : std::false_type {};
template <class T, std::size_t E> struct is_span<std::span<T, E>> : std::true_type {};
template <class T> struct is_char_span : std::false_type {};
template <class T, std::size_t E>
struct is_char_span<std::span<T, E>> : std::is_same<std::remove_cv_t<T>, char> {};

template <class T>
inline constexpr bool is_scalar_v =
    (std::is_arithmetic_v<T> && !std::is_same_v<T, long double>) || std::is_same_v<T, std::string>;

template <class T> Item scalar_item(const T *p, bool is_const) {
    Item it{Kind::Int};
    it.p = const_cast<void *>(static_cast<const void *>(p));
    it.is_const = is_const;
    it.stride = sizeof(T);
    if constexpr (std::is_same_v<T, bool>) {
        it.kind = Kind::Logical;
    } else if constexpr (std::is_same_v<T, char>) {
        it.kind = Kind::Char1;
        it.len = 1;
    } else if constexpr (std::is_integral_v<T>) {
        it.kind = Kind::Int;
        it.size = sizeof(T);
        it.is_unsigned = std::is_unsigned_v<T>;
    } else if constexpr (std::is_floating_point_v<T>) {
        it.kind = Kind::Real;
        it.size = sizeof(T);
    } else if constexpr (std::is_same_v<T, std::string>) {
        it.kind = Kind::String;
    }
    return it;
}

std::size_t bounded_strlen(const char *s, std::size_t max);

// Input items.
template <class T> Item in_item(T &&x) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, FixedText>) {
        Item it{Kind::Fixed};
        it.p = x.s;
        it.len = x.n;
        it.stride = sizeof(std::string);
        return it;
    } else if constexpr (is_span<U>::value) {
        using E = typename U::element_type;
        static_assert(!std::is_const_v<E>, "fortrt::read: a span of const elements cannot be read into");
        static_assert(is_scalar_v<E>, "fortrt::read: unsupported span element");
        if constexpr (std::is_same_v<E, char>) { // std::span<char>: a CHARACTER*size buffer
            Item it{Kind::CharBuf};
            it.p = x.data();
            it.len = x.size();
            return it;
        } else {
            Item it = scalar_item<E>(x.data(), false);
            it.count = x.size();
            return it;
        }
    } else {
        static_assert(std::is_lvalue_reference_v<T &&> && !std::is_const_v<std::remove_reference_t<T>>,
                      "fortrt::read: items must be modifiable lvalues (or chars()/std::span)");
        if constexpr (std::is_array_v<U>) {
            using E = std::remove_extent_t<U>;
            if constexpr (std::is_same_v<E, char>) {
                Item it{Kind::CharBuf};
                it.p = &x[0];
                it.len = std::extent_v<U>;
                return it;
            } else {
                static_assert(is_scalar_v<E>, "fortrt::read: unsupported array element type");
                Item it = scalar_item<E>(&x[0], false);
                it.count = std::extent_v<U>;
                return it;
            }
        } else if constexpr (is_std_vector<U>::value || is_std_array<U>::value) {
            using E = typename U::value_type;
            static_assert(is_scalar_v<E> && !std::is_same_v<E, char> && !std::is_same_v<E, bool>,
                          "fortrt::read: unsupported container element type");
            Item it = scalar_item<E>(x.data(), false);
            it.count = x.size();
            return it;
        } else {
            static_assert(is_scalar_v<U>, "fortrt::read: unsupported item type");
            return scalar_item<U>(&x, false);
        }
    }
}

// Output items.
template <class T> Item out_item(const T &x) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, FixedText>) {
        Item it{Kind::Fixed};
        it.p = x.s;
        it.len = x.n;
        it.is_const = true;
        it.stride = sizeof(std::string);
        return it;
    } else if constexpr (std::is_same_v<U, FixedTextConst>) {
        Item it{Kind::TextFixed};
        it.p = const_cast<char *>(x.s.data());
        it.text_len = x.s.size();
        it.len = x.n;
        it.is_const = true;
        return it;
    } else if constexpr (std::is_same_v<U, std::string_view>) {
        Item it{Kind::Text};
        it.p = const_cast<char *>(x.data());
        it.len = x.size();
        it.is_const = true;
        return it;
    } else if constexpr (std::is_same_v<U, const char *> || std::is_same_v<U, char *>) {
        Item it{Kind::Text};
        it.p = const_cast<char *>(x);
        it.len = x ? std::char_traits<char>::length(x) : 0;
        it.is_const = true;
        return it;
    } else if constexpr (std::is_array_v<U>) {
        using E = std::remove_cv_t<std::remove_extent_t<U>>;
        if constexpr (std::is_same_v<E, char>) {
            Item it{Kind::Text};
            it.p = const_cast<char *>(&x[0]);
            it.len = bounded_strlen(&x[0], std::extent_v<U>);
            it.is_const = true;
            return it;
        } else {
            static_assert(is_scalar_v<E>, "fortrt::write: unsupported array element type");
            Item it = scalar_item<E>(&x[0], true);
            it.count = std::extent_v<U>;
            return it;
        }
    } else if constexpr (is_char_span<U>::value) {
        Item it{Kind::Text};
        it.p = const_cast<char *>(x.data());
        it.len = x.size();
        it.is_const = true;
        return it;
    } else if constexpr (is_span<U>::value || is_std_vector<U>::value || is_std_array<U>::value) {
        using E = std::remove_cv_t<typename U::value_type>;
        static_assert(is_scalar_v<E> && !std::is_same_v<E, char> && !std::is_same_v<E, bool>,
                      "fortrt::write: unsupported container element type");
        Item it = scalar_item<E>(x.data(), true);
        it.count = x.size();
        return it;
    } else {
        static_assert(is_scalar_v<U>, "fortrt::write: unsupported item type");
        return scalar_item<U>(&x, true);
    }
}

// The engine (fortrt.cpp).
Status read_fmt(Catch c, Unit u, const Format &f, const Item *items, std::size_t n);
Status write_fmt(Catch c, Unit u, const Format &f, const Item *items, std::size_t n);
Status read_fmt_internal(Catch c, std::string_view text, const Format &f, const Item *items, std::size_t n);
Status write_fmt_internal(Catch c, std::string &out, const Format &f, const Item *items, std::size_t n);
Status read_list(Catch c, Unit u, const Item *items, std::size_t n);
Status write_list(Catch c, Unit u, const Item *items, std::size_t n);
Status read_list_internal(Catch c, std::string_view text, const Item *items, std::size_t n);
Status write_list_internal(Catch c, std::string &out, const Item *items, std::size_t n);
Status read_binary(Catch c, Unit u, const Item *items, std::size_t n);
Status write_binary(Catch c, Unit u, const Item *items, std::size_t n);

template <class... T> std::array<Item, sizeof...(T)> in_items(T &&...x) {
    return {in_item(std::forward<T>(x))...};
}
template <class... T> std::array<Item, sizeof...(T)> out_items(const T &...x) {
    return {out_item(x)...};
}
} // namespace detail

// ---------------------------------------------------------------------------------------------
// Formatted I/O on units
// ---------------------------------------------------------------------------------------------

// READ(u, fmt) items: reads one or more records (one per '/', plus reversion) into the items.
template <class... T> Status read(Catch c, Unit u, const Format &f, T &&...items) {
    auto a = detail::in_items(std::forward<T>(items)...);
    return detail::read_fmt(c, u, f, a.data(), a.size());
}
template <class... T> Status read(Unit u, const Format &f, T &&...items) {
    return read(Catch::none, u, f, std::forward<T>(items)...);
}

// WRITE(u, fmt) items.
template <class... T> Status write(Catch c, Unit u, const Format &f, const T &...items) {
    auto a = detail::out_items(items...);
    return detail::write_fmt(c, u, f, a.data(), a.size());
}
template <class... T> Status write(Unit u, const Format &f, const T &...items) {
    return write(Catch::none, u, f, items...);
}

// Whole records, the fast path for READ(u,'(A)') line / WRITE(u,'(A)') text. read_record sets line
// to the record's bytes without its line end (reusing line's storage).
Status read_record(Unit u, std::string &line);
Status read_record(Catch c, Unit u, std::string &line);
Status write_record(Unit u, std::string_view text);
Status write_record(Catch c, Unit u, std::string_view text);
// Reads and drops one record (READ(u,*) or READ(u,'()') with no items).
Status skip_record(Unit u);
Status skip_record(Catch c, Unit u);

// ---------------------------------------------------------------------------------------------
// Internal files (formatted I/O on strings)
// ---------------------------------------------------------------------------------------------
//
// Input: the text is the record; a line feed inside it separates records (so '/' moves on to the
// next line); running out of records is END. Output: out is replaced by the record(s) written,
// joined by line feeds, with no final line end and no blank padding beyond what the format writes.

template <class... T> Status read(Catch c, std::string_view text, const Format &f, T &&...items) {
    auto a = detail::in_items(std::forward<T>(items)...);
    return detail::read_fmt_internal(c, text, f, a.data(), a.size());
}
template <class... T> Status read(std::string_view text, const Format &f, T &&...items) {
    return read(Catch::none, text, f, std::forward<T>(items)...);
}
template <class... T> Status write(Catch c, std::string &out, const Format &f, const T &...items) {
    auto a = detail::out_items(items...);
    return detail::write_fmt_internal(c, out, f, a.data(), a.size());
}
template <class... T> Status write(std::string &out, const Format &f, const T &...items) {
    return write(Catch::none, out, f, items...);
}
// The same as an expression: fortrt::format("(F8.2)", x) -> "  123.45". Errors stop.
template <class... T> std::string format(const Format &f, const T &...items) {
    std::string out;
    write(Catch::none, out, f, items...);
    return out;
}

// ---------------------------------------------------------------------------------------------
// List-directed ("free-format") I/O:  READ(u,*)  WRITE(u,*)
// ---------------------------------------------------------------------------------------------
//
// Input: each call starts at a new record. Values are separated by blanks, commas or line ends
// (tabs count as blanks); a read goes on across lines until every item is filled and then skips
// the rest of its last record. Forms: numbers (integer items: optional sign and digits; a point or
// exponent is ERR_BAD_INTEGER; real items: as the F descriptor, without implied decimals); logical
// T, F, .TRUE., .FALSE. (first letter after an optional point decides); character values quoted
// with ' or " (a doubled quote inside stands for one; a quoted value may run across a line end,
// which is not part of it) or unquoted (up to the next blank, comma, slash or line end);
// r*value repeats a value r times; r* alone is r null values; a null value (nothing between two
// commas, or a comma first on the line) leaves its item unchanged; a slash ends the read and leaves
// the remaining items unchanged. End of file before every item is filled (and before a slash) is END.
// Internal input: the text's lines are the records.
//
// Output: every record starts with one blank (so a carriage-control console shows it as a normal
// line). Then the items in order: an integer in its minimal width, a real in its shortest form that
// reads back exactly, with a point ("150.0", "0.1", "1.0E-05"; floats at single precision), a
// logical as T or F, a character value as it is (no quotes). Between two values there is one blank,
// except between two adjacent character values, which are joined. There is no line wrapping.

template <class... T> Status read_list(Catch c, Unit u, T &&...items) {
    auto a = detail::in_items(std::forward<T>(items)...);
    return detail::read_list(c, u, a.data(), a.size());
}
template <class... T> Status read_list(Unit u, T &&...items) {
    return read_list(Catch::none, u, std::forward<T>(items)...);
}
template <class... T> Status read_list(Catch c, std::string_view text, T &&...items) {
    auto a = detail::in_items(std::forward<T>(items)...);
    return detail::read_list_internal(c, text, a.data(), a.size());
}
template <class... T> Status read_list(std::string_view text, T &&...items) {
    return read_list(Catch::none, text, std::forward<T>(items)...);
}
template <class... T> Status write_list(Catch c, Unit u, const T &...items) {
    auto a = detail::out_items(items...);
    return detail::write_list(c, u, a.data(), a.size());
}
template <class... T> Status write_list(Unit u, const T &...items) {
    return write_list(Catch::none, u, items...);
}
template <class... T> Status write_list(Catch c, std::string &out, const T &...items) {
    auto a = detail::out_items(items...);
    return detail::write_list_internal(c, out, a.data(), a.size());
}
template <class... T> Status write_list(std::string &out, const T &...items) {
    return write_list(Catch::none, out, items...);
}

// ---------------------------------------------------------------------------------------------
// Stream (binary) units: OpenSpec::access = Access::Stream
// ---------------------------------------------------------------------------------------------
//
// Unformatted bytes with no record markers, native byte order (little-endian on every machine we
// build for). Reading past the end returns END (the bytes that were there are stored, the rest of
// the items are unchanged); the position is then the end of the file.

Status read_bytes(Unit u, void *data, std::size_t n);
Status read_bytes(Catch c, Unit u, void *data, std::size_t n);
// The same, telling how many bytes were read (n, or fewer with END: the last, short block).
Status read_bytes(Catch c, Unit u, void *data, std::size_t n, std::size_t &got);
Status write_bytes(Unit u, const void *data, std::size_t n);
Status write_bytes(Catch c, Unit u, const void *data, std::size_t n);
// Byte position from the start of the file (0-based).
Status seek(Unit u, long long position);
Status seek(Catch c, Unit u, long long position);
long long tell(Unit u); // -1 when the unit is not a stream unit

// Items as in formatted I/O, written as their bytes: integers and reals at their own size, bool as
// one byte, std::string / chars() / char arrays as their characters (reads: std::string items keep
// their size and are filled with that many bytes; chars(s, n) with n bytes).
template <class... T> Status read_binary(Catch c, Unit u, T &&...items) {
    auto a = detail::in_items(std::forward<T>(items)...);
    return detail::read_binary(c, u, a.data(), a.size());
}
template <class... T> Status read_binary(Unit u, T &&...items) {
    return read_binary(Catch::none, u, std::forward<T>(items)...);
}
template <class... T> Status write_binary(Catch c, Unit u, const T &...items) {
    auto a = detail::out_items(items...);
    return detail::write_binary(c, u, a.data(), a.size());
}
template <class... T> Status write_binary(Unit u, const T &...items) {
    return write_binary(Catch::none, u, items...);
}

// ---------------------------------------------------------------------------------------------
// Command line, STOP, clock
// ---------------------------------------------------------------------------------------------

// Call first thing in main. Without it the arguments are taken from /proc/self/cmdline.
void init(int argc, char **argv);

int nargs();                  // NARGS(): the number of arguments including the program name
int iargc();                  // IARGC() = COMMAND_ARGUMENT_COUNT(): without the program name
int command_argument_count(); // the same
// GETARG(n, value): argument n (0 = the program name); "" when n is out of range.
std::string getarg(int n);
// GET_COMMAND_ARGUMENT: value as getarg; length = the argument's full length; returns OK, or
// ERR_BAD_ARGUMENT when n is out of range (value ""), never stops.
Status get_command_argument(int n, std::string &value, int *length = nullptr);
// GETARG into a CHARACTER*n field: blank-padded or cut to n characters.
void getarg(int n, FixedText field);

// STOP [message]: flushes and closes every unit, writes message (when not empty) as one line on
// the console (standard output; a pending overwritable line is ended first), and ends the process
// with the exit code (0 to 255; other values are taken modulo 256).
[[noreturn]] void stop(std::string_view message = {}, int code = 0);
[[noreturn]] void stop(int code);

// The run-time stop, also used by the library itself for uncaught end of file and errors: flushes
// the units, writes "fortrt: run-time error: ..." with the unit, the file, the record number,
// the record's text and the offending field on standard error, and exits with status 2.
[[noreturn]] void runtime_stop(const IoError &e);

// Local date and time (DATE_AND_TIME). The environment variable SONDREL_FIXED_TIME
// ("YYYY-MM-DD hh:mm:ss") fixes the clock, for reproducible outputs in tests.
struct DateTime {
    int year, month, day, hour, minute, second, millisecond;
};
DateTime now();
std::string time_text(); // TIME(): "hh:mm:ss"
std::string date_text(); // DATE(): "dd-Mmm-yy" ("05-Jan-24")

} // namespace fortrt
