#pragma once
// Internals shared by the fortrt sources: the unit table with its buffered file state, the edit
// conversions, error reporting and path lookup. Not for use outside platform/fortrt.

#include "fortrt.h"

#include <memory>
#include <string>
#include <string_view>

namespace fortrt::detail {

// Format operation codes (FormatOp::code).
enum Op : uint8_t {
    OP_END,    // the closing parenthesis of the whole format
    OP_I,      // w, d = minimum digits (-1 none)
    OP_F,      // w, d
    OP_E,      // w, d, e (0 = default), exp_letter 'E' or 'D'
    OP_ES,     // w, d, e
    OP_G,      // w, d, e
    OP_L,      // w
    OP_A,      // w (0 = no width)
    OP_X,      // w = n
    OP_T,      // w = column
    OP_TL,     // w = n
    OP_TR,     // w = n
    OP_SLASH,  //
    OP_COLON,  //
    OP_LIT,    // a = offset in literals, b = length
    OP_P,      // d = scale factor
    OP_BN,     //
    OP_BZ,     //
    OP_SP,     //
    OP_SS,     //
    OP_DOLLAR, //
    OP_GBEGIN, // a = repeat count, b = index of the matching OP_GEND
    OP_GEND,   // a = index of the matching OP_GBEGIN
};

inline bool is_data_op(uint8_t c) {
    return c >= OP_I && c <= OP_A;
}

// ---- errors ---------------------------------------------------------------------------------

struct UnitState;

// Fills last_error() and either returns st (when c catches it) or stops the program.
Status fail(Catch c, Status st, const UnitState *u, std::string_view record, std::string_view field,
            std::string_view detail);
Status fail_internal(Catch c, Status st, long long record_no, std::string_view record, std::string_view field,
                     std::string_view detail);
bool catches(Catch c, Status st);

// ---- units ------------------------------------------------------------------------------------

enum class Role : uint8_t { File, ConsoleIn, ConsoleOut, ConsoleErr };

struct UnitState {
    int number = 0;
    Role role = Role::File;
    std::string path;       // as opened (resolved)
    std::string shown_name; // the name messages give, when not the path (a replacement's target)
    int fd = -1;
    bool seekable = false;
    bool can_read = true, can_write = true;
    Access access = Access::Sequential;
    bool blank_zero = false;
    bool carriage_control = false;
    bool crlf = false;
    bool shown = false; // records are written with a system name's letters as themselves (shown_text)
    bool scratch = false;
    bool is_tty = false;

    // Reading: buffer holds file bytes [buf_off, buf_off + rend); the logical position is
    // buf_off + rpos.
    std::unique_ptr<char[]> rbuf;
    std::size_t rcap = 0, rpos = 0, rend = 0;
    long long buf_off = 0;
    bool os_eof = false;  // the system reported end of file
    bool at_end = false;  // END was returned; the unit stands after the end of file
    long long record = 0; // records read or written since open/rewind
    long long last_rec_start = -1;
    std::string cur_record; // copy of the record text for error messages, made only when needed

    // Writing: wbuf holds bytes to be written at file offset woff.
    std::string wbuf;
    long long woff = 0;
    bool writing = false;
    bool line_open = false;     // console with carriage control on a terminal: a line awaits its end
    bool continue_line = false; // the last record was written with '$': no line end yet
    // A write to the file failed (disk full...): what it holds is incomplete. A file that was
    // written from its start (not appended to) is then removed when the unit is closed.
    bool write_failed = false;
    bool appending = false;

    // ---- operations (fortrt_units.cpp) ----
    // Next record of a sequential unit, without its line end. OK, END or ERR_READ_FAILED.
    Status next_record(std::string_view &rec);
    // Raw bytes of a stream unit; returns the number of bytes read (< n at end of file).
    std::size_t read_raw(void *dst, std::size_t n, Status &st);
    Status write_raw(const void *src, std::size_t n);
    // Writes one record (line end per unit settings and carriage control).
    Status put_record(std::string_view rec, bool advance);
    Status flush();
    Status rewind();
    Status backspace();
    Status seek(long long pos);
    long long tell() const;
    Status begin_read();  // switches from writing to reading
    Status begin_write(); // switches from reading to writing (cuts the file at the position)
    void end_console_line();
};

// The unit that a read from u uses (nullptr: not connected, error already set in *st).
UnitState *unit_for_read(Unit u);
UnitState *unit_for_write(Unit u);
// Called at the end of every write statement on a unit (flushes the console).
void after_write(UnitState *us);

void flush_all();
void close_all();

// Records a failed write to a file unit: the unit's flag, and the run's list that the end of the
// program reports (a run whose output was not written never ends with status 0).
void note_write_failure(UnitState &u, int error_number);

std::string normalise_name(std::string_view name);

// ---- conversions (fortrt_edit.cpp) ------------------------------------------------------------

// Output: each appends exactly w characters (asterisks when the value does not fit; w = 0:
// minimal width).
void put_int(std::string &out, long long v, int w, int m, bool plus);
void put_uint(std::string &out, unsigned long long v, int w, int m, bool plus);
void put_fixed(std::string &out, double v, int w, int d, int scale, bool plus);
void put_exp(std::string &out, double v, int w, int d, int e, char letter, int scale, bool plus);
void put_sci(std::string &out, double v, int w, int d, int e, bool plus);
void put_general(std::string &out, double v, int w, int d, int e, int scale, bool plus);
void put_logical(std::string &out, bool v, int w);

// List-directed forms.
void put_list_real(std::string &out, double v, bool single);

// Input of a numeric field (blank_zero: BZ in effect). Returns OK or the error status.
Status get_int(std::string_view field, bool blank_zero, long long &v, bool &overflow);
Status get_real(std::string_view field, bool blank_zero, int implied_d, int scale, bool single, double &v);
Status get_logical(std::string_view field, bool &v);

// Stores an integer into an item element of the given size; false when out of range.
bool store_int(void *p, uint8_t size, bool is_unsigned, long long v);
long long load_int(const void *p, uint8_t size, bool is_unsigned, unsigned long long *uv);

} // namespace fortrt::detail
