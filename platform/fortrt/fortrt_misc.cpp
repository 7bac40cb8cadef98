// Status texts, error reporting and the run-time stop, STOP, the command line and the clock.

#include "fortrt_internal.h"

#include "w32_kernel.h"
#include "w32si_codepage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include <sys/time.h>
#include <unistd.h>

namespace fortrt {

using namespace detail;

namespace {

// Holds the most recent failure. report() overwrites it each time, and last_error() hands out a
// reference to it, so a caller that needs an earlier error must copy it before the next failure.
IoError &err_store() {
    static IoError *e = new IoError(); // never destroyed: units are closed from atexit
    return *e;
}

void write_fd(int fd, const std::string &s);

// The arguments in the models' code page; one it cannot hold is left out and named on the console.
std::vector<std::string> program_arguments(const std::vector<std::string> &given) {
    std::vector<std::string> refused;
    std::vector<std::string> a = W32SI_ProgramArguments(given, &refused);
    for (const std::string &message : refused)
        write_fd(2, message + "\n");
    return a;
}

// The list is read from /proc/self/cmdline on the first call, so the arguments are there even when
// init() was not called. init() assigns through this same reference and so replaces whatever was
// loaded here.
std::vector<std::string> &args() {
    static std::vector<std::string> a;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        if (a.empty()) {
            std::ifstream f("/proc/self/cmdline", std::ios::binary);
            std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            std::size_t p = 0;
            std::vector<std::string> given;
            // Every argument ends with a zero byte, so "prog\0a\0\0" gives "prog", "a" and an
            // empty third argument. A last argument without its zero byte runs to the end of the
            // data.
            while (p < all.size()) {
                std::size_t z = all.find('\0', p);
                if (z == std::string::npos)
                    z = all.size();
                given.emplace_back(all.substr(p, z - p));
                p = z + 1;
            }
            a = program_arguments(given);
        }
    }
    return a;
}

bool g_init_called = false;

// Writes straight to the descriptor, past the unit buffers, so callers flush the console first
// where the order of output matters. Partial writes are continued. The first error ends the
// attempt without a report, as this is itself the last channel for messages.
void write_fd(int fd, const std::string &s) {
    const char *p = s.data();
    std::size_t n = s.size();
    while (n > 0) {
        ssize_t k = ::write(fd, p, n);
        if (k <= 0)
            return;
        p += k;
        n -= static_cast<std::size_t>(k);
    }
}

// Makes control bytes visible: a tab becomes \x09. Bytes from 128 up pass unchanged, so letters of
// the code page survive.
std::string quoted_text(std::string_view s) {
    std::string r = "\"";
    for (char c : s) {
        // Where char is signed, a byte such as 0xE9 would compare as -23 and be taken for a
        // control character without this conversion.
        auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            r += buf;
        } else {
            r += c;
        }
    }
    r += '"';
    return r;
}

} // namespace

const char *status_text(Status st) {
    switch (st) {
    case OK:
        return "no error";
    case END:
        return "end of file";
    case ERR_FILE_NOT_FOUND:
        return "file not found";
    case ERR_FILE_EXISTS:
        return "file already exists";
    case ERR_OPEN_FAILED:
        return "cannot open the file";
    case ERR_NOT_CONNECTED:
        return "unit not connected";
    case ERR_FORMAT:
        return "format error";
    case ERR_BAD_INTEGER:
        return "bad integer in input";
    case ERR_BAD_REAL:
        return "bad real number in input";
    case ERR_BAD_LOGICAL:
        return "bad logical value in input";
    case ERR_RANGE:
        return "input value out of range";
    case ERR_ITEM_TYPE:
        return "edit descriptor does not fit the item";
    case ERR_READ_FAILED:
        return "read error";
    case ERR_WRITE_FAILED:
        return "write error";
    case ERR_WRONG_ACCESS:
        return "operation not allowed on this unit";
    case ERR_POSITION:
        return "positioning not possible";
    case ERR_BAD_ARGUMENT:
        return "invalid argument";
    case ERR_LIST_INPUT:
        return "bad list-directed input";
    default:
        return "unknown error";
    }
}

const IoError &last_error() {
    return err_store();
}

namespace detail {

// The text need not be terminated: at most max bytes are looked at, and max is returned when none
// of them is zero.
std::size_t bounded_strlen(const char *s, std::size_t max) {
    const void *z = std::memchr(s, '\0', max);
    return z ? static_cast<std::size_t>(static_cast<const char *>(z) - s) : max;
}

// Tells whether the caller handles the status itself. END and errors are separate: an END with
// Catch::err is not caught, so report() stops the program.
bool catches(Catch c, Status st) {
    if (st == OK)
        return true;
    if (st == END)
        return c == Catch::end || c == Catch::all;
    return c == Catch::err || c == Catch::all;
}

namespace {
// The common way out for failures: it stores the error, composes the message and either returns
// the status or ends the run. With all parts present, a message starts like: bad integer in input:
// "12x" (unit 5, file a.dat), record 3.
Status report(Catch c, IoError &&e) {
    IoError &s = err_store();
    s = std::move(e);
    s.message = std::string(status_text(s.status));
    if (!s.message.empty() && !s.field.empty())
        s.message += ": " + quoted_text(s.field);
    if (s.unit == internal_unit)
        s.message += " (internal file)";
    else
        s.message += " (unit " + (s.unit == star ? std::string("*") : std::to_string(s.unit)) +
                     (s.file.empty() ? std::string() : ", file " + s.file) + ")";
    if (s.record > 0)
        s.message += ", record " + std::to_string(s.record);
    if (!s.detail.empty())
        s.message += ": " + s.detail;
    if (catches(c, s.status))
        return s.status;
    // No return follows because runtime_stop() leaves through std::exit().
    runtime_stop(s);
}
} // namespace

// A null unit is accepted and leaves the unit, file and record at their defaults. The texts are
// copied because a record view can point into a read buffer that the next read overwrites.
Status fail(Catch c, Status st, const UnitState *u, std::string_view record, std::string_view field,
            std::string_view detail) {
    IoError e;
    e.status = st;
    if (u) {
        e.unit = u->number;
        e.file = u->role == Role::File ? u->path : std::string();
        if (u->role == Role::ConsoleIn)
            e.file = "(standard input)";
        else if (u->role == Role::ConsoleOut)
            e.file = "(console)";
        e.record = u->record;
    }
    e.record_text = std::string(record);
    e.field = std::string(field);
    e.detail = std::string(detail);
    return report(c, std::move(e));
}

// The counterpart for internal files: there is no unit to ask, so the caller supplies the record
// number, and internal_unit selects the "internal file" wording.
Status fail_internal(Catch c, Status st, long long record_no, std::string_view record, std::string_view field,
                     std::string_view detail) {
    IoError e;
    e.status = st;
    e.unit = internal_unit;
    e.record = record_no;
    e.record_text = std::string(record);
    e.field = std::string(field);
    e.detail = std::string(detail);
    return report(c, std::move(e));
}

} // namespace detail

void runtime_stop(const IoError &e) {
    // Output written before the error must appear before the message. Flushing does not go through
    // report(), so e stays intact even when it refers to the stored last error.
    flush_all();
    std::string m = "fortrt: run-time error " + std::to_string(e.status) + ": " + status_text(e.status);
    if (!e.detail.empty())
        m += " (" + e.detail + ")";
    m += "\n";
    if (e.unit == internal_unit)
        m += "  internal file";
    else
        m += "  unit " + (e.unit == star ? std::string("*") : std::to_string(e.unit));
    if (!e.file.empty())
        m += ", file " + e.file;
    if (e.record > 0)
        m += ", record " + std::to_string(e.record);
    m += "\n";
    if (!e.record_text.empty() || !e.field.empty())
        m += "  record text: " + quoted_text(e.record_text) + "\n";
    if (!e.field.empty())
        m += "  offending text: " + quoted_text(e.field) + "\n";
    write_fd(2, shown_text(m));
    // std::exit() runs close_all(), which closes the units and drops replacements that were not
    // committed.
    std::exit(2);
}

void stop(int code) {
    stop({}, code);
}

void stop(std::string_view message, int code) {
    flush_all();
    if (!message.empty()) {
        UnitState *con = unit_for_write(star);
        // end_console_line() only adds to the buffer, so the flush must follow before the message
        // is written directly to the descriptor.
        con->end_console_line();
        con->flush();
        write_fd(1, shown_text(message) + "\n");
    }
    // Only the low eight bits reach the system: 256 becomes 0 and -1 becomes 255. close_all() can
    // still turn the status into 2 when output was lost.
    std::exit(code & 255);
}

// ---- command line ---------------------------------------------------------------------------

void init(int argc, char **argv) {
    std::vector<std::string> given;
    // A null entry becomes an empty argument, so the ones behind it keep their numbers.
    for (int i = 0; i < argc; ++i)
        given.emplace_back(argv[i] ? argv[i] : "");
    args() = program_arguments(given);
    g_init_called = true;
}

int nargs() {
    return static_cast<int>(args().size());
}
// Counts without the program name: three entries give 2. An empty list gives 0, not -1.
int iargc() {
    return args().empty() ? 0 : static_cast<int>(args().size()) - 1;
}
int command_argument_count() {
    return iargc();
}

// Number 0 is the program name. A number outside the list gives an empty string, which looks the
// same as an empty argument; get_command_argument() tells the two apart.
std::string getarg(int n) {
    auto &a = args();
    if (n < 0 || n >= static_cast<int>(a.size()))
        return {};
    return a[static_cast<std::size_t>(n)];
}

Status get_command_argument(int n, std::string &value, int *length) {
    auto &a = args();
    if (n < 0 || n >= static_cast<int>(a.size())) {
        value.clear();
        if (length)
            *length = 0;
        return ERR_BAD_ARGUMENT;
    }
    value = a[static_cast<std::size_t>(n)];
    if (length)
        *length = static_cast<int>(value.size());
    return OK;
}

// Cuts or blank-pads to exactly field.n characters: "abc" in a field of 5 becomes "abc" and two
// blanks.
void getarg(int n, FixedText field) {
    std::string v = getarg(n);
    if (v.size() > field.n)
        v.resize(field.n);
    else
        v.append(field.n - v.size(), ' ');
    *field.s = std::move(v);
}

// ---- clock ------------------------------------------------------------------------------------

DateTime now() {
    DateTime d{};
    // A fixed time counts only when all six numbers are read, and its milliseconds stay 0.
    // Otherwise the system's local time is used.
    if (const char *fixed = std::getenv("SONDREL_FIXED_TIME")) {
        if (std::sscanf(fixed, "%d-%d-%d %d:%d:%d", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                        &d.second) == 6)
            return d;
        d = DateTime{};
    }
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    std::tm tm{};
    time_t t = tv.tv_sec;
    ::localtime_r(&t, &tm);
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.millisecond = static_cast<int>(tv.tv_usec / 1000);
    return d;
}

std::string time_text() {
    DateTime d = now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour % 100, d.minute % 100, d.second % 100);
    return buf;
}

// Gives 05-Mar-24 for 5 March 2024. A fixed time is not range-checked, so a month outside 1 to 12
// is shown as Jan rather than indexing past the table.
std::string date_text() {
    static const char *mon[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    DateTime d = now();
    char buf[16];
    int m = d.month >= 1 && d.month <= 12 ? d.month - 1 : 0;
    std::snprintf(buf, sizeof buf, "%02d-%s-%02d", d.day % 100, mon[m], d.year % 100);
    return buf;
}

} // namespace fortrt
