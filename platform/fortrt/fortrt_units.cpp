// The unit table: connection of unit numbers to files and to the console, buffered record reading
// and writing, positioning, and the case-insensitive file lookup.

#include "fortrt_internal.h"

#include "w32_kernel.h"
#include "w32si_codepage.h"
#include "w32si_fileflush.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fortrt {

using namespace detail;

namespace {

// The first size of a read buffer, which next_record() doubles for longer records.
constexpr std::size_t kReadBlock = 256 * 1024;
// A threshold, not a limit: a write buffer is flushed once it has reached this size, so one large
// record can exceed it.
constexpr std::size_t kWriteBlock = 256 * 1024;

// The console units exist from the first use of the table and stand outside the map, which holds
// only units connected by open(). The constructor registers close_all(), so leaving through
// std::exit() closes whatever is still connected.
struct Table {
    UnitState con_in, con_out, con_err;
    std::map<int, std::unique_ptr<UnitState>> units;
    bool console_cc = false;
    bool autoclose = true;
    std::vector<std::string> write_failures; // "file: reason", in the order they happened

    Table() {
        con_in.role = Role::ConsoleIn;
        con_in.fd = 0;
        con_in.number = stdin_unit;
        con_in.can_write = false;
        con_out.role = Role::ConsoleOut;
        con_out.fd = 1;
        con_out.number = console_unit;
        con_out.can_read = false;
        con_out.is_tty = ::isatty(1) == 1;
        con_out.shown = true;
        con_err.role = Role::ConsoleErr;
        con_err.fd = 2;
        con_err.number = 0;
        con_err.shown = true;
        con_err.can_read = false;
        std::atexit([] { close_all(); });
    }
};

Table &table() {
    static Table *t = new Table(); // never destroyed: used from atexit
    return *t;
}

// Continues after partial writes and interrupted calls. On false, errno still holds the reason,
// and UnitState::flush() reads it right after the call.
bool write_all(int fd, const char *p, std::size_t n) {
    while (n > 0) {
        ssize_t k = ::write(fd, p, n);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += k;
        n -= static_cast<std::size_t>(k);
    }
    return true;
}

// Knows only units connected by open(). The console defaults for unconnected numbers are added by
// unit_for_read() and unit_for_write().
UnitState *find_unit(Unit u) {
    auto &t = table();
    auto it = t.units.find(u);
    return it == t.units.end() ? nullptr : it->second.get();
}

bool exists(const std::string &p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// Resolves a normalised path with the kernel's case-insensitive lookup, component by component.
// With for_create, a missing last component is kept as given (its folder must exist). "" when
// nothing fits. The models name files in their code page; the path found is the system's.
std::string resolve(const std::string &name, bool for_create) {
    if (name.empty())
        return {};
    // The exact spelling is tried first, so it wins over a file whose name differs only in case.
    const std::string path = W32SI_CodePageToUtf8(name);
    if (exists(path))
        return path;
    const std::string found = W32SI_SystemPath(name.c_str());
    if (exists(found))
        return found;
    if (!for_create)
        return {};
    // The folder keeps its slash, so "/run.txt" checks "/" and "out/run.txt" checks "out/". A name
    // without a slash checks the current folder.
    const std::size_t slash = found.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : found.substr(0, slash + 1);
    return exists(folder) ? found : std::string();
}

// Drops the buffered bytes and makes off the next byte to read. The rule behind all positioning:
// buf_off is the file offset of rbuf[0], rpos is the next unread byte and rend the end of the
// valid ones, so the logical read position is buf_off + rpos.
void reset_read(UnitState &u, long long off) {
    u.rpos = u.rend = 0;
    u.buf_off = off;
    u.os_eof = false;
    u.at_end = false;
}

} // namespace

namespace detail {

// Trims blanks, tabs and zero bytes at both ends, since names from fixed-length fields arrive
// padded. " OUT\RUN.DAT " becomes "OUT/RUN.DAT", while blanks inside are kept. A blank name
// becomes empty, which callers treat as no name given.
std::string normalise_name(std::string_view name) {
    std::size_t a = 0, b = name.size();
    while (a < b && (name[a] == ' ' || name[a] == '\t' || name[a] == '\0'))
        ++a;
    while (b > a && (name[b - 1] == ' ' || name[b - 1] == '\t' || name[b - 1] == '\0'))
        --b;
    std::string s(name.substr(a, b - a));
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// The order of the tests matters: star is always the console, but a file opened on stdin_unit,
// console_unit or 0 hides the console default of that number. Null means the number is not
// connected.
UnitState *unit_for_read(Unit u) {
    if (u == star)
        return &table().con_in;
    if (UnitState *s = find_unit(u))
        return s;
    if (u == stdin_unit)
        return &table().con_in;
    if (u == console_unit)
        return &table().con_out; // refused by the caller: not readable
    if (u == 0)
        return &table().con_err;
    return nullptr;
}

// Same order as for reading, with the defaults for output. The result may be a unit that cannot be
// written, so the caller has to look at can_write.
UnitState *unit_for_write(Unit u) {
    if (u == star)
        return &table().con_out;
    if (UnitState *s = find_unit(u))
        return s;
    if (u == console_unit)
        return &table().con_out;
    if (u == 0)
        return &table().con_err;
    if (u == stdin_unit)
        return &table().con_in; // refused by the caller: not writable
    return nullptr;
}

// Console output appears after every write, while files wait until their buffer is full or
// something flushes them.
void after_write(UnitState *us) {
    if (us->role == Role::ConsoleOut || us->role == Role::ConsoleErr)
        us->flush();
}

// The results are not looked at here: a failed file write is remembered by note_write_failure()
// and comes up again at close and at the end of the run.
void flush_all() {
    auto &t = table();
    for (auto &[n, u] : t.units)
        u->flush();
    t.con_out.flush();
    t.con_err.flush();
}

void abandon_all_replacements();
void flush_renamed_folders();

// Records the first failure of a file, so one full disk gives one line per unit and not one per
// flush. The error number is a parameter because errno may change before the text is built.
// shown_name is preferred, so a replacement is reported under its target and not its temporary
// name.
void note_write_failure(UnitState &u, int error_number) {
    if (u.role != Role::File)
        return;
    if (!u.write_failed)
        table().write_failures.push_back((u.shown_name.empty() ? u.path : u.shown_name) + " (" +
                                         std::strerror(error_number) + ")");
    u.write_failed = true;
}

void close_all() {
    abandon_all_replacements(); // a run that ends before committing leaves the old file
    auto &t = table();
    // close() takes the entry out of the map before anything can fail, so the loop ends even when
    // closes fail. The number is copied because its entry disappears during the call.
    while (!t.units.empty()) {
        int n = t.units.begin()->first;
        close(Catch::all, n, true);
    }
    flush_renamed_folders(); // the renames of the files it replaced reach the disk
    t.con_out.end_console_line();
    t.con_out.flush();
    t.con_err.flush();
    if (!t.write_failures.empty()) {
        // The program ends after output it wrote was lost: whatever status it chose, the run failed.
        std::string m;
        for (const std::string &f : t.write_failures)
            m += "fortrt: the file " + f + " could not be written; the run did not complete\n";
        write_all(2, m.data(), m.size());
        // This runs inside std::exit(), which must not be called a second time, so _exit() is the
        // way to change the status. _exit() skips the flushing of stdio streams, which is
        // therefore done here.
        std::fflush(nullptr);
        ::_exit(2);
    }
}

// ---- UnitState --------------------------------------------------------------------------------

Status UnitState::begin_read() {
    // Going from writing to reading: the flush moves woff behind the last byte written, and
    // reading goes on from there. The switch is completed even when the flush failed, and the
    // failure is returned afterwards.
    if (writing) {
        Status st = flush();
        writing = false;
        reset_read(*this, woff);
        if (st != OK)
            return st;
    }
    // A prompt still in the console buffer must be visible before the program waits for input.
    if (role == Role::ConsoleIn)
        table().con_out.flush();
    return OK;
}

Status UnitState::begin_write() {
    if (writing)
        return OK;
    if (role != Role::File) {
        writing = true;
        return OK;
    }
    // The position counts what the program consumed, not what was read ahead. After an 80-byte
    // record from a 500-byte file this gives 80, and with sequential access the file is then cut
    // to 80 bytes.
    long long pos = buf_off + static_cast<long long>(rpos);
    // Writing a sequential or stream file in the middle: a sequential write cuts the rest.
    if (seekable) {
        if (access == Access::Sequential) {
            if (::ftruncate(fd, pos) != 0) {
                note_write_failure(*this, errno);
                return ERR_WRITE_FAILED;
            }
        }
    }
    woff = pos;
    writing = true;
    at_end = false;
    // Bytes read ahead would be stale once the file is written, so the read buffer is emptied.
    rpos = rend = 0;
    buf_off = pos;
    return OK;
}

Status UnitState::flush() {
    if (wbuf.empty())
        return OK;
    bool ok = true;
    int error_number = 0;
    // Regular files are written at woff because pread() and pwrite() leave the descriptor's own
    // offset alone. Pipes and devices have no offsets and take the bytes in order.
    if (role == Role::File && seekable) {
        const char *p = wbuf.data();
        std::size_t n = wbuf.size();
        long long off = woff;
        while (n > 0) {
            ssize_t k = ::pwrite(fd, p, n, off);
            if (k < 0) {
                if (errno == EINTR)
                    continue;
                ok = false;
                error_number = errno;
                break;
            }
            p += k;
            n -= static_cast<std::size_t>(k);
            off += k;
        }
    } else {
        ok = write_all(fd, wbuf.data(), wbuf.size());
        error_number = errno;
    }
    // The buffer is emptied and woff moves on even after a failure, so the same data is not tried
    // again. For a file the loss stays recorded in write_failed, which close() turns into an
    // error.
    woff += static_cast<long long>(wbuf.size());
    wbuf.clear();
    if (!ok)
        note_write_failure(*this, error_number);
    return ok ? OK : ERR_WRITE_FAILED;
}

// Only adds the line end to the buffer; the caller must flush to make it appear. Nothing happens
// when no line is open.
void UnitState::end_console_line() {
    if (line_open) {
        wbuf += '\n';
        line_open = false;
    }
}

// The view returned points into rbuf, without the line end, and holds only until the next read
// moves or refills the buffer. The data "ab\r\ncd" gives "ab", then "cd" although its line end is
// missing, then END.
Status UnitState::next_record(std::string_view &rec) {
    // END repeats until the unit is repositioned or switched to writing.
    if (at_end)
        return END;
    if (!rbuf) {
        rcap = kReadBlock;
        rbuf.reset(new char[rcap]);
    }
    for (;;) {
        char *start = rbuf.get() + rpos;
        std::size_t avail = rend - rpos;
        char *nl = avail ? static_cast<char *>(std::memchr(start, '\n', avail)) : nullptr;
        if (nl || (os_eof && avail > 0)) {
            std::size_t len = nl ? static_cast<std::size_t>(nl - start) : avail;
            last_rec_start = buf_off + static_cast<long long>(rpos);
            // Advances by the full length, line end included, before the carriage return is taken
            // off, since the file position must count both characters.
            rpos += nl ? len + 1 : len;
            if (len > 0 && start[len - 1] == '\r')
                --len;
            // The mark counts only as the sole byte after the last line end. Elsewhere it is
            // ordinary data.
            if (!nl && len == 1 && start[0] == '\x1a') { // a DOS end-of-file mark
                at_end = true;
                return END;
            }
            rec = std::string_view(start, len);
            ++record;
            return OK;
        }
        if (os_eof) {
            at_end = true;
            return END;
        }
        // Move the partial record to the front (or grow) and read more.
        if (rpos > 0) {
            // The ranges may overlap, hence memmove(). buf_off grows by what rpos loses, so the
            // logical position stays the same.
            std::memmove(rbuf.get(), start, avail);
            buf_off += static_cast<long long>(rpos);
            rpos = 0;
            rend = avail;
        }
        // A record longer than the buffer, for example over 256 KB at first, doubles it. Without
        // room the read would ask for zero bytes, and its result of 0 would pass for the end of
        // the file.
        if (rend == rcap) {
            std::size_t ncap = rcap * 2;
            std::unique_ptr<char[]> nb(new char[ncap]);
            std::memcpy(nb.get(), rbuf.get(), rend);
            rbuf = std::move(nb);
            rcap = ncap;
        }
        ssize_t k;
        // Regular files are read at an explicit offset, just behind the bytes already held. Other
        // descriptors deliver whatever comes next.
        do {
            k = seekable ? ::pread(fd, rbuf.get() + rend, rcap - rend, buf_off + static_cast<long long>(rend))
                         : ::read(fd, rbuf.get() + rend, rcap - rend);
        } while (k < 0 && errno == EINTR);
        if (k < 0)
            return ERR_READ_FAILED;
        if (k == 0)
            os_eof = true;
        rend += static_cast<std::size_t>(k);
    }
}

// Returns the number of bytes copied. A count below n comes with END or ERR_READ_FAILED in st, and
// the bytes before that point are already in dst. Records are neither recognised nor counted here.
std::size_t UnitState::read_raw(void *dst, std::size_t n, Status &st) {
    st = OK;
    if (!rbuf) {
        rcap = kReadBlock;
        rbuf.reset(new char[rcap]);
    }
    char *out = static_cast<char *>(dst);
    std::size_t got = 0;
    while (got < n) {
        std::size_t avail = rend - rpos;
        if (avail > 0) {
            std::size_t k = std::min(avail, n - got);
            std::memcpy(out + got, rbuf.get() + rpos, k);
            rpos += k;
            got += k;
            continue;
        }
        if (os_eof) {
            at_end = true;
            st = END;
            return got;
        }
        // The buffer is used up at this point, so nothing has to be kept and buf_off skips the
        // whole block.
        buf_off += static_cast<long long>(rend);
        rpos = rend = 0;
        ssize_t k;
        do {
            k = seekable ? ::pread(fd, rbuf.get(), rcap, buf_off) : ::read(fd, rbuf.get(), rcap);
        } while (k < 0 && errno == EINTR);
        if (k < 0) {
            st = ERR_READ_FAILED;
            return got;
        }
        if (k == 0)
            os_eof = true;
        rend = static_cast<std::size_t>(k);
    }
    return got;
}

// The bytes go out as they are, with no line end and no change to the record count. OK may mean
// only that they are buffered; a write error can surface at a later flush.
Status UnitState::write_raw(const void *src, std::size_t n) {
    wbuf.append(static_cast<const char *>(src), n);
    if (wbuf.size() >= kWriteBlock)
        return flush();
    return OK;
}

Status UnitState::put_record(std::string_view given, bool advance) {
    std::string converted;
    if (shown) {
        // The converted text lives in a variable of the whole function because given, and after it
        // rec, is only a view of it.
        converted = shown_text(given);
        given = converted;
    }
    const std::string_view rec = given;
    // The console follows the switch in the table, other units the setting from their OPEN.
    bool cc = role == Role::ConsoleOut ? table().console_cc : carriage_control;
    const char *eol = crlf ? "\r\n" : "\n";
    if (!cc) {
        wbuf.append(rec);
        if (advance)
            wbuf.append(eol);
        continue_line = !advance;
    } else {
        // With carriage control the first character is an order and is not printed: '0' asks for
        // an extra blank line, '1' for a form feed, '+' for overprinting, and others for a plain
        // new line. An empty record counts as a blank one.
        char c = rec.empty() ? ' ' : rec[0];
        std::string_view text = rec.empty() ? rec : rec.substr(1);
        // On a terminal the line end is written before the next record, not after this one, so '+'
        // can still return to the same line: " 40%" followed by "+50%" sends "40%", a carriage
        // return and "50%". line_open remembers the line end still owed.
        if (is_tty) {
            if (c == '+') {
                if (line_open)
                    wbuf += '\r';
            } else {
                if (line_open)
                    wbuf += '\n';
                if (c == '0')
                    wbuf += '\n';
                else if (c == '1')
                    wbuf += '\f';
            }
            wbuf.append(text);
            line_open = true;
        } else {
            // Away from a terminal the line end follows the text at once: "0abc" gives an empty
            // line and then "abc". A '+' is treated like a blank here.
            if (c == '0')
                wbuf.append(eol);
            else if (c == '1')
                wbuf += '\f';
            wbuf.append(text);
            if (advance)
                wbuf.append(eol);
        }
    }
    ++record;
    if (wbuf.size() >= kWriteBlock)
        return flush();
    return OK;
}

// Does nothing for the console. For a file both positions return to 0 even if the flush failed,
// and that status is returned.
Status UnitState::rewind() {
    if (role != Role::File)
        return OK;
    Status st = flush();
    writing = false;
    reset_read(*this, 0);
    woff = 0;
    record = 0;
    last_rec_start = -1;
    return st;
}

Status UnitState::backspace() {
    if (role != Role::File || !seekable)
        return ERR_POSITION;
    // The search below reads the file itself, so buffered output has to be there first. After this
    // flush woff is the end of everything written.
    Status st = flush();
    if (st != OK)
        return st;
    long long pos = writing ? woff : buf_off + static_cast<long long>(rpos);
    writing = false;
    // The position stays behind the last record, so another BACKSPACE is needed to reach that
    // record.
    if (at_end) { // undo the END only
        reset_read(*this, pos);
        return OK;
    }
    if (pos <= 0) {
        reset_read(*this, 0);
        return OK;
    }
    // Find the start of the record that ends just before pos.
    long long p = pos;
    // Example: for "ab\ncd\n" at position 6, byte 5 is a line end, so p becomes 5. The search
    // backwards from byte 4 finds the line end at 2, and the record starts at 3.
    char c;
    // Skip the line end of the previous record.
    if (::pread(fd, &c, 1, p - 1) == 1 && c == '\n')
        --p;
    char buf[4096];
    long long start = 0;
    while (p > 0) {
        // Searches backwards in blocks of up to 4096 bytes. When no line end is found down to
        // offset 0, start keeps its 0, the beginning of the first record.
        long long from = std::max(0LL, p - static_cast<long long>(sizeof buf));
        auto n = static_cast<std::size_t>(p - from);
        ssize_t k = ::pread(fd, buf, n, from);
        if (k != static_cast<ssize_t>(n))
            return ERR_READ_FAILED;
        void *hit = nullptr;
        for (std::size_t i = n; i-- > 0;)
            if (buf[i] == '\n') {
                hit = buf + i;
                break;
            }
        if (hit) {
            start = from + (static_cast<char *>(hit) - buf) + 1;
            break;
        }
        p = from;
    }
    reset_read(*this, start);
    // The count can be 0 although records lie before the position, as after opening for append,
    // and must not go negative.
    if (record > 0)
        --record;
    return OK;
}

// Sets the read and the write position together, so whichever comes next starts at pos. The record
// count is not changed.
Status UnitState::seek(long long pos) {
    if (role != Role::File || !seekable || pos < 0)
        return ERR_POSITION;
    Status st = flush();
    writing = false;
    reset_read(*this, pos);
    woff = pos;
    return st;
}

// Includes bytes not yet flushed: woff 100 with 20 bytes in the buffer gives 120.
long long UnitState::tell() const {
    if (writing)
        return woff + static_cast<long long>(wbuf.size());
    return buf_off + static_cast<long long>(rpos);
}

} // namespace detail

// ---- public unit calls -------------------------------------------------------------------------

namespace {

// fail() takes its unit and file from a UnitState, so a temporary one stands in for a unit that is
// not, or no longer, in the table.
Status unit_fail(Catch c, Status st, Unit u, std::string_view file, std::string_view detail) {
    UnitState tmp;
    tmp.number = u;
    tmp.path = std::string(file);
    return fail(c, st, &tmp, {}, {}, detail);
}

// Asks again after a blank name or one the code page cannot hold. Only the end of input or a read
// error gives up, with ok set to false, so that a run without a console does not loop for ever.
std::string ask_file_name(Unit u, bool &ok) {
    auto &t = table();
    for (;;) {
        t.con_out.end_console_line();
        std::string prompt =
            "File name missing or blank - please enter file name\nUNIT " + std::to_string(u) + "? ";
        t.con_out.wbuf += prompt;
        t.con_out.flush();
        std::string_view rec;
        t.con_in.begin_read();
        if (t.con_in.next_record(rec) != OK) {
            ok = false;
            return {};
        }
        // A name typed on the console is the system's text.
        std::string name;
        W32SI_TextProblem problem;
        if (!W32SI_Utf8ToCodePage(normalise_name(rec), &name, &problem)) {
            t.con_out.wbuf += "The name holds " + W32SI_DescribeTextProblem(problem) + ".\n";
            continue;
        }
        if (!name.empty()) {
            ok = true;
            return name;
        }
    }
}

} // namespace

Status open(Unit u, const OpenSpec &spec) {
    return open(Catch::none, u, spec);
}

Status open(Catch c, Unit u, const OpenSpec &spec) {
    if (u < 0)
        return unit_fail(c, ERR_BAD_ARGUMENT, u, spec.file, "invalid unit number for OPEN");
    // Opening a connected number closes the old connection first and keeps its file. An error in
    // that close does not prevent the new OPEN, and the old connection is gone even if the new one
    // fails.
    close(Catch::all, u, true);
    auto us = std::make_unique<UnitState>();
    us->number = u;
    us->access = spec.access;
    us->blank_zero = spec.blank_zero;
    us->carriage_control = spec.carriage_control;
    us->crlf = spec.crlf;
    us->shown = spec.shown;
    std::string name;
    if (spec.status == FileStatus::Scratch) {
        // In the temporary folder the environment names, like every other temporary file.
        const char *tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/fortrt-scratch-XXXXXX";
        // mkstemp() creates and opens the file in one step. Its name is removed right after, so
        // the space is released when the descriptor closes. The scratch flag keeps close() from
        // unlinking the placeholder path.
        int fd = ::mkstemp(tmpl.data());
        if (fd < 0)
            return unit_fail(c, ERR_OPEN_FAILED, u, "(scratch)", std::strerror(errno));
        ::unlink(tmpl.c_str());
        us->fd = fd;
        us->path = "(scratch)";
        us->scratch = true;
    } else {
        name = normalise_name(spec.file);
        if (name.empty()) {
            bool ok = false;
            name = ask_file_name(u, ok);
            if (!ok)
                return unit_fail(c, ERR_OPEN_FAILED, u, "", "no file name given on the console");
        }
        // An existing file is used under the name found on disk, whatever case was given. Only
        // when none exists does the second resolve() build a path to create, which is empty if the
        // folder is missing.
        std::string found = resolve(name, false);
        bool present = !found.empty();
        if (spec.status == FileStatus::Old && !present)
            return unit_fail(c, ERR_FILE_NOT_FOUND, u, name, "file not found (status OLD)");
        if (spec.action == Action::Read && !present)
            return unit_fail(c, ERR_FILE_NOT_FOUND, u, name, "file not found (opened for reading)");
        if (spec.status == FileStatus::New && present)
            return unit_fail(c, ERR_FILE_EXISTS, u, found, "file already exists (status NEW)");
        std::string path = present ? found : resolve(name, true);
        if (path.empty())
            return unit_fail(c, ERR_OPEN_FAILED, u, name, "the folder does not exist");
        struct stat st;
        if (present && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return unit_fail(c, ERR_OPEN_FAILED, u, path, "is a folder");
        int flags = O_CLOEXEC;
        if (spec.status == FileStatus::Replace)
            flags |= O_TRUNC;
        if (!present)
            flags |= O_CREAT;
        // O_EXCL lets the system refuse a file that appeared between the lookup above and this
        // open.
        if (spec.status == FileStatus::New)
            flags |= O_EXCL | O_CREAT;
        int fd = -1;
        switch (spec.action) {
        case Action::Read:
            // The flags that truncate or create are removed, so opening for reading leaves the
            // contents alone even with status Replace.
            fd = ::open(path.c_str(), (flags & ~(O_TRUNC | O_CREAT | O_EXCL)) | O_RDONLY, 0666);
            us->can_write = false;
            break;
        case Action::Write:
            fd = ::open(path.c_str(), flags | O_WRONLY, 0666);
            us->can_read = false;
            break;
        case Action::ReadWrite:
            fd = ::open(path.c_str(), flags | O_RDWR, 0666);
            if (fd < 0 && (errno == EACCES || errno == EROFS) && present &&
                spec.status != FileStatus::Replace) {
                // An existing file that may not be written is still opened for reading, with
                // can_write recording the limit. Replace is excluded because it has to truncate
                // the file.
                fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
                us->can_write = false;
            }
            break;
        }
        if (fd < 0)
            return unit_fail(c, ERR_OPEN_FAILED, u, path, std::strerror(errno));
        us->fd = fd;
        us->path = path;
    }
    struct stat st;
    // Only regular files are read and written by offset; pipes, terminals and devices are handled
    // as plain streams.
    us->seekable = ::fstat(us->fd, &st) == 0 && S_ISREG(st.st_mode);
    us->appending = spec.position == Position::Append;
    // Both positions start at the end: 500 for a 500-byte file. With os_eof set, a read reports
    // END at once, and a write goes behind the existing data.
    if (spec.position == Position::Append && us->seekable) {
        long long end = static_cast<long long>(st.st_size);
        us->buf_off = end;
        us->woff = end;
        us->os_eof = true;
    }
    // The unit enters the table only when everything has succeeded, so a failed OPEN leaves the
    // number unconnected.
    table().units[u] = std::move(us);
    return OK;
}

Status close(Unit u, bool keep) {
    return close(Catch::none, u, keep);
}

// Closing a number that is not connected counts as success. The file is deleted when keep is
// false, and also when an incomplete output file would otherwise remain.
Status close(Catch c, Unit u, bool keep) {
    auto &t = table();
    auto it = t.units.find(u);
    if (it == t.units.end())
        return OK;
    // The entry leaves the table first. If the error below is not caught, the program stops and
    // close_all() runs, which must not meet this unit again.
    std::unique_ptr<UnitState> us = std::move(it->second);
    t.units.erase(it);
    Status st = us->flush();
    bool ok = ::close(us->fd) == 0;
    if (!ok)
        note_write_failure(*us, errno);
    // An incomplete file written from its start is not left under its name to be taken for output.
    const bool incomplete = us->write_failed && !us->appending && us->seekable; // plain files only
    // A file opened for append is spared when incomplete, because it holds data from before this
    // run. A scratch file has lost its name already.
    if ((!keep || incomplete) && !us->scratch && !us->path.empty())
        ::unlink(us->path.c_str());
    // write_failed also covers a flush that failed earlier, even if the last one had nothing left
    // to write.
    if (st != OK || !ok || us->write_failed)
        return unit_fail(c, ERR_WRITE_FAILED, u, us->shown_name.empty() ? us->path : us->shown_name,
                         incomplete ? "the file could not be written completely and was removed"
                                    : "error while writing or closing the file");
    return OK;
}

Status rewind(Unit u) {
    return rewind(Catch::none, u);
}
Status rewind(Catch c, Unit u) {
    UnitState *us = find_unit(u);
    // Console numbers without a file of their own accept REWIND as a no-op; other unconnected
    // numbers are an error.
    if (!us)
        return (u == star || u == stdin_unit || u == console_unit || u == 0)
                   ? OK
                   : unit_fail(c, ERR_NOT_CONNECTED, u, "", "REWIND of a unit that is not open");
    Status st = us->rewind();
    return st == OK ? OK : fail(c, st, us, {}, {}, "REWIND failed");
}

Status backspace(Unit u) {
    return backspace(Catch::none, u);
}
Status backspace(Catch c, Unit u) {
    UnitState *us = find_unit(u);
    if (!us)
        return unit_fail(
            c, (u == star || u == stdin_unit || u == console_unit) ? ERR_POSITION : ERR_NOT_CONNECTED, u, "",
            "BACKSPACE not possible on this unit");
    Status st = us->backspace();
    return st == OK ? OK : fail(c, st, us, {}, {}, "BACKSPACE failed");
}

Status flush(Unit u) {
    return flush(Catch::none, u);
}
Status flush(Catch c, Unit u) {
    UnitState *us = unit_for_write(u);
    if (!us)
        return unit_fail(c, ERR_NOT_CONNECTED, u, "", "FLUSH of a unit that is not open");
    if (us->role == Role::ConsoleIn)
        return OK;
    Status st = us->flush();
    return st == OK ? OK : fail(c, st, us, {}, {}, "write failed");
}

// Works byte for byte, so the length stays the same. A byte for which the lookup gives 0 is kept
// as it is.
std::string shown_text(std::string_view text) {
    std::string s(text);
    for (char &c : s)
        if (const char letter = W32SI_NameLetterOfByte(static_cast<unsigned char>(c)))
            c = letter;
    return s;
}

// A folder counts as existing too; is_directory() tells the difference.
bool inquire_exists(std::string_view file) {
    std::string n = normalise_name(file);
    return !n.empty() && !resolve(n, false).empty();
}

bool inquire_opened(Unit u) {
    return find_unit(u) != nullptr;
}

namespace {

// A path of the system as the models spell it (every path here came from one of theirs).
std::string program_text(const std::string &path) {
    std::string text;
    return W32SI_SystemNameToCodePage(path, &text) ? text : W32SI_Utf8ForMessage(path);
}

// The system's path of an existing file, "" when there is none.
std::string find_system(std::string_view file) {
    std::string n = normalise_name(file);
    return n.empty() ? std::string() : resolve(n, false);
}

} // namespace

long long inquire_record(Unit u) {
    const UnitState *us = find_unit(u);
    return us ? us->record : 0;
}

std::string inquire_name(Unit u) {
    UnitState *us = find_unit(u);
    // A scratch unit returns its placeholder, which is not a system path and so is not converted.
    return us && !us->scratch ? program_text(us->path) : us ? us->path : std::string();
}

std::string find_file(std::string_view file) {
    const std::string found = find_system(file);
    return found.empty() ? found : program_text(found);
}

// Gives -1 for a missing file and for anything that is not a regular file, so 0 means an existing
// empty file.
long long file_size(std::string_view file) {
    const std::string path = find_system(file);
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<long long>(st.st_size);
}

bool is_directory(std::string_view file) {
    const std::string path = find_system(file);
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status rename_file(std::string_view from, std::string_view to) {
    const std::string source = find_system(from);
    if (source.empty())
        return ERR_FILE_NOT_FOUND;
    const std::string n = normalise_name(to);
    if (n.empty())
        return ERR_BAD_ARGUMENT;
    // If the target's folder does not exist this is empty, and rename() then fails with
    // ERR_OPEN_FAILED. An existing target file is replaced.
    const std::string target = resolve(n, true);
    return ::rename(source.c_str(), target.c_str()) == 0 ? OK : ERR_OPEN_FAILED;
}

Status delete_file(std::string_view file) {
    const std::string path = find_system(file);
    // Deleting a file that does not exist counts as success.
    if (path.empty())
        return OK;
    return ::unlink(path.c_str()) == 0 ? OK : ERR_OPEN_FAILED;
}

namespace {
// Units writing a replacement: unit -> (temporary path, target path).
std::map<Unit, std::pair<std::string, std::string>> &replacements() {
    static auto *r = new std::map<Unit, std::pair<std::string, std::string>>(); // used from atexit
    return *r;
}

// The folders a committed replacement was renamed into (system paths), flushed once each when the
// program ends: a run that replaces several files in one folder pays for one flush of it. A
// replacement in the scratch folder of the run that started the program is never flushed.
// Each folder is kept with the last file renamed into it: folder -> file.
std::map<std::string, std::string> &renamed_folders() {
    static auto *f = new std::map<std::string, std::string>(); // used from atexit
    return *f;
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
std::string parent_folder(const std::string &path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? std::string("/")
                                      : path.substr(0, slash);
}
} // namespace

namespace detail {
void abandon_all_replacements() {
    // abandon_replacement() erases the entry it is given, so the loop takes the first one anew
    // each time instead of walking the map.
    while (!replacements().empty())
        abandon_replacement(replacements().begin()->first);
}

void flush_renamed_folders() {
    for (const auto &[folder, file] : renamed_folders())
        W32SI_FlushFolderOf(file.c_str());
    renamed_folders().clear();
}
} // namespace detail

// Connects the unit to a temporary file, while the target keeps its old contents until
// commit_replacement() renames over it. The temporary file lies in the target's folder because
// rename() works only within one file system.
Status open_replacement(Unit u, std::string_view target, const OpenSpec &spec) {
    const std::string n = normalise_name(target);
    if (n.empty())
        return ERR_BAD_ARGUMENT;
    const std::string final_path = resolve(n, true);
    // A target whose folder does not exist resolves to nothing: the temporary file would go to the
    // current folder and the run end renaming it to no name.
    if (final_path.empty())
        return unit_fail(Catch::all, ERR_OPEN_FAILED, u, n, "the folder of the file does not exist");
    std::string temporary = final_path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data()); // exclusive create, no link followed
    if (fd < 0)
        return ERR_OPEN_FAILED;
    // mkstemp makes the file private; the finished file gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    OpenSpec s = spec;
    // open() takes names in the models' code page and converts them itself, so the system path is
    // turned back first.
    const std::string temporary_name = program_text(temporary);
    s.file = temporary_name;
    // mkstemp() has already created the file, so status New would refuse it.
    s.status = FileStatus::Replace;
    if (s.action == Action::Read)
        s.action = Action::Write;
    const Status st = open(Catch::all, u, s);
    if (st != OK) {
        ::unlink(temporary.c_str());
        return st;
    }
    // Registered only after a successful open, so the end of the run finds exactly the temporary
    // files still in use.
    replacements()[u] = {temporary, final_path};
    find_unit(u)->shown_name = final_path;
    return OK;
}

std::string replacement_name(Unit u) {
    auto it = replacements().find(u);
    return it == replacements().end() ? std::string() : program_text(it->second.first);
}

Status commit_replacement(Unit u) {
    auto it = replacements().find(u);
    if (it == replacements().end())
        return ERR_NOT_CONNECTED;
    // Copies, not references, because the next line erases the entry they come from.
    const auto [temporary, final_path] = it->second;
    replacements().erase(it);
    // The close comes before the rename so that the buffered data is in the file and write errors
    // are known. If either step fails, the old target stays and the temporary file is removed.
    Status st = close(Catch::all, u);
    if (st == OK && ::rename(temporary.c_str(), final_path.c_str()) != 0)
        st = unit_fail(Catch::all, ERR_WRITE_FAILED, u, final_path, std::strerror(errno));
    if (st != OK)
        ::unlink(temporary.c_str());
    else if (!W32SI_IsInScratchFolder(program_text(final_path).c_str()))
        renamed_folders()[parent_folder(final_path)] = final_path;
    return st;
}

// Closes the unit and deletes its temporary file, leaving the target as it was. Units without a
// replacement are left alone.
void abandon_replacement(Unit u) {
    auto it = replacements().find(u);
    if (it == replacements().end())
        return;
    const std::string temporary = it->second.first;
    replacements().erase(it);
    close(Catch::all, u);
    ::unlink(temporary.c_str());
}

void set_console_carriage_control(bool on) {
    auto &t = table();
    // Plain mode writes the line end after the text, so a line still open from carriage control is
    // finished first; otherwise the next record would continue on it.
    if (!on)
        t.con_out.end_console_line();
    t.console_cc = on;
}

void set_window_autoclose(bool on) {
    table().autoclose = on;
}

Status seek(Unit u, long long position) {
    return seek(Catch::none, u, position);
}
Status seek(Catch c, Unit u, long long position) {
    UnitState *us = find_unit(u);
    if (!us)
        return unit_fail(c, ERR_NOT_CONNECTED, u, "", "SEEK on a unit that is not open");
    Status st = us->seek(position);
    return st == OK ? OK : fail(c, st, us, {}, {}, "position not possible");
}

// Gives -1 for a unit that is not open or not opened for stream access, where no byte position is
// offered.
long long tell(Unit u) {
    UnitState *us = find_unit(u);
    if (!us || us->access != Access::Stream)
        return -1;
    return us->tell();
}

} // namespace fortrt
