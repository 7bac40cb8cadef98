// The CLIPBOARD selection: this process's CF_TEXT offered to other X programs (as UTF8_STRING,
// STRING and TEXT) and its CF_DIB image (as image/png), each in one piece or incrementally, and
// other programs' text fetched as
// Windows-1252. What other programs send is checked: only 8-bit text is taken, its length is
// capped, and a transfer that stalls is given up after a time limit.

#include "x11_backend.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "x11_text.h"

#include "w32si_refusedtext.h"

namespace x11 {
namespace {

// The largest piece sent in one property change: well below any server's request limit.
size_t PieceSize(Display *display) {
    long limit = XExtendedMaxRequestSize(display);
    if (limit <= 0)
        limit = XMaxRequestSize(display);
    return std::min<size_t>(size_t(limit) * 4 - 256, 256u << 10);
}

// The longest wait the clipboard gives the other program before it checks the time again.
int PollTimeout(unsigned long long deadline) {
    const unsigned long long now = MonotonicMs();
    return now >= deadline ? 0 : int(std::min<unsigned long long>(deadline - now, 1000));
}

// Ends a fetch that found no text it may take; text over the limit is said so once each time.
bool Refuse(PropertyRead read) {
    if (read == PropertyRead::TooLong)
        std::fprintf(stderr,
                     "The clipboard text of another program is longer than %zu bytes "
                     "(SONDREL_X11_CLIPBOARD_LIMIT) and is not taken.\n",
                     ClipboardLimit());
    return false;
}

// The length in bytes of the UTF-8 character whose first byte this is (1 for a stray byte).
size_t Utf8Length(unsigned char first) {
    return first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
}

// Every character of a refused text that the code page lacks, in order, from the first problem
// found on: the notice names each one, not only the first. Bytes that are not UTF-8 end the
// search there, as what follows them cannot be read as characters.
std::vector<W32SI_TextProblem> EveryProblem(const std::string &bytes, bool utf8, W32SI_TextProblem first) {
    std::vector<W32SI_TextProblem> problems{first};
    std::string ignored;
    while (problems.back().codePoint != 0) {
        const W32SI_TextProblem &last = problems.back();
        const size_t from =
            last.offset + (utf8 ? Utf8Length(static_cast<unsigned char>(bytes[last.offset])) : 1);
        if (from >= bytes.size())
            break;
        W32SI_TextProblem next;
        const std::string rest = bytes.substr(from);
        if (utf8 ? Utf8ToCp1252(rest, &ignored, &next) : Latin1ToCp1252(rest, &ignored, &next))
            break;
        next.offset += from;
        problems.push_back(next);
    }
    return problems;
}

} // namespace

std::string X11Backend::ClipboardBytes(Atom target, Atom *type) const {
    if (target == atoms_.imagePng) {
        *type = atoms_.imagePng;
        return clipboardPng_;
    }
    const std::string unix = ToUnixLineEnds(clipboardText_);
    if (target == atoms_.utf8String) {
        *type = atoms_.utf8String;
        return Cp1252ToUtf8(unix);
    }
    *type = XA_STRING;
    return SharedLatin1(unix);
}

void X11Backend::OfferClipboardText(const std::string &text) {
    clipboardText_ = text;
    offersText_ = true;
    TakeClipboard();
}

void X11Backend::OfferClipboardImage(const std::string &png) {
    clipboardPng_ = png;
    TakeClipboard();
}

void X11Backend::TakeClipboard() {
    if (!display_)
        return;
    ownedSince_ = lastEventTime_;
    offerRequest_ = NextRequest(display_);
    XSetSelectionOwner(display_, atoms_.clipboard, clipboardWindow_, ownedSince_);
    ownClipboard_ = XGetSelectionOwner(display_, atoms_.clipboard) == clipboardWindow_;
}

void X11Backend::WithdrawClipboardText() {
    clipboardText_.clear();
    offersText_ = false;
    clipboardPng_.clear();
    // Another program may have taken the clipboard since (its notice not yet read): giving up
    // ownership then would empty that program's clipboard.
    if (display_ && ownClipboard_ && XGetSelectionOwner(display_, atoms_.clipboard) == clipboardWindow_)
        XSetSelectionOwner(display_, atoms_.clipboard, None, lastEventTime_);
    ownClipboard_ = false;
    outgoing_.clear();
}

void X11Backend::AnswerSelectionRequest(const XSelectionRequestEvent &request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display_;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Old programs name no property; the target is the property then.
    const Atom property = request.property != None ? request.property : request.target;
    reply.property = None;
    const bool ours =
        ownClipboard_ && request.selection == atoms_.clipboard && request.owner == clipboardWindow_;
    const bool text = offersText_ && (request.target == atoms_.utf8String || request.target == XA_STRING ||
                                      request.target == atoms_.text);
    const bool image = !clipboardPng_.empty() && request.target == atoms_.imagePng;
    if (ours && request.target == atoms_.targets) {
        std::vector<Atom> targets{atoms_.targets, atoms_.timestamp};
        if (offersText_)
            targets.insert(targets.end(), {atoms_.utf8String, XA_STRING, atoms_.text});
        if (!clipboardPng_.empty())
            targets.push_back(atoms_.imagePng);
        XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(targets.data()), int(targets.size()));
        reply.property = property;
    } else if (ours && request.target == atoms_.timestamp) {
        const long since = long(ownedSince_);
        XChangeProperty(display_, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&since), 1);
        reply.property = property;
    } else if (ours && (text || image)) {
        Atom type;
        std::string bytes = ClipboardBytes(request.target, &type);
        if (bytes.size() <= PieceSize(display_)) {
            XChangeProperty(display_, request.requestor, property, type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(bytes.data()), int(bytes.size()));
        } else {
            // Too large for one request: INCR with the size, then the pieces, each after the
            // requestor has deleted the one before.
            const long size = long(bytes.size());
            XSelectInput(display_, request.requestor, PropertyChangeMask);
            XChangeProperty(display_, request.requestor, property, atoms_.incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(&size), 1);
            outgoing_.push_back(OutgoingTransfer{request.requestor, property, type, std::move(bytes), 0,
                                                 MonotonicMs() + kClipboardTimeLimitMs});
        }
        reply.property = property;
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent *>(&reply));
    XFlush(display_);
}

bool X11Backend::ServeClipboard(const XEvent &event) {
    switch (event.type) {
    case SelectionRequest:
        AnswerSelectionRequest(event.xselectionrequest);
        return true;
    case SelectionClear:
        if (event.xselectionclear.selection == atoms_.clipboard &&
            event.xselectionclear.window == clipboardWindow_ && !ClearIsStale(event.xselectionclear))
            ownClipboard_ = false;
        return true;
    case PropertyNotify:
        return ContinueOutgoing(event.xproperty);
    default:
        return false;
    }
}

bool X11Backend::ClearIsStale(const XSelectionClearEvent &event) const {
    // A copy gives the clipboard up and takes it again at once; the notice of giving it up comes
    // afterwards and must not end the new ownership. The server stamps an event with the last
    // request of ours it had processed: a notice sent before it processed the latest offer is
    // older than that offer. Its time says the same where both times are the server's own.
    if (long(event.serial - offerRequest_) < 0)
        return true;
    // X times are 32-bit milliseconds that wrap around.
    return ownedSince_ != CurrentTime && event.time != CurrentTime &&
           int32_t(uint32_t(event.time) - uint32_t(ownedSince_)) < 0;
}

bool X11Backend::ContinueOutgoing(const XPropertyEvent &event) {
    const unsigned long long now = MonotonicMs();
    bool matched = false;
    for (size_t i = 0; i < outgoing_.size();) {
        OutgoingTransfer &t = outgoing_[i];
        if (now > t.deadline) {
            XSelectInput(display_, t.requestor, NoEventMask);
            outgoing_.erase(outgoing_.begin() + long(i));
            continue;
        }
        if (event.state == PropertyDelete && event.window == t.requestor && event.atom == t.property) {
            matched = true;
            const size_t piece = std::min(PieceSize(display_), t.data.size() - t.sent);
            XChangeProperty(display_, t.requestor, t.property, t.type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(t.data.data() + t.sent), int(piece));
            t.sent += piece;
            XFlush(display_);
            // The last, empty piece ends the transfer.
            if (piece == 0) {
                XSelectInput(display_, t.requestor, NoEventMask);
                outgoing_.erase(outgoing_.begin() + long(i));
                continue;
            }
        }
        ++i;
    }
    return matched;
}

PropertyRead X11Backend::ReadProperty(Window window, Atom property, bool remove, std::string *data,
                                      Atom *type, size_t limit, int *format) {
    data->clear();
    *type = None;
    long offset = 0; // in 32-bit units, as the protocol counts
    for (;;) {
        Atom actualType = None;
        int actualFormat = 0;
        unsigned long items = 0, after = 0;
        unsigned char *bytes = nullptr;
        if (XGetWindowProperty(display_, window, property, offset, 1L << 16, False, AnyPropertyType,
                               &actualType, &actualFormat, &items, &after, &bytes) != Success)
            return PropertyRead::Missing;
        // Items of 32 bits come as longs, of 16 bits as shorts.
        const size_t itemBytes = actualFormat == 32 ? sizeof(long) : actualFormat == 16 ? sizeof(short) : 1;
        const size_t length = items * itemBytes;
        PropertyRead result = PropertyRead::Read;
        if (actualType == None || !(actualFormat == 8 || actualFormat == 16 || actualFormat == 32))
            result = PropertyRead::Missing;
        else if (data->size() + length + after > limit)
            result = PropertyRead::TooLong;
        else if (bytes)
            data->append(reinterpret_cast<const char *>(bytes), length);
        if (bytes)
            XFree(bytes);
        if (result != PropertyRead::Read) {
            // Text over the limit is refused and done with. A property that is not there is left
            // alone: deleting it could take away a piece the other program has just written.
            if (remove && result == PropertyRead::TooLong)
                XDeleteProperty(display_, window, property);
            return result;
        }
        *type = actualType;
        *format = actualFormat;
        offset += long(items * size_t(actualFormat) / 32);
        if (after == 0)
            break;
    }
    if (remove)
        XDeleteProperty(display_, window, property);
    return PropertyRead::Read;
}

bool X11Backend::WaitForClipboardEvent(int type, XEvent *event, unsigned long long deadline, Atom property) {
    struct Wanted {
        int type;
        Window window;
        Atom property;
    } wanted{type, clipboardWindow_, property};
    auto matches = [](Display *, XEvent *e, XPointer arg) -> Bool {
        const Wanted *w = reinterpret_cast<const Wanted *>(arg);
        if (e->type != w->type)
            return False;
        if (e->type == SelectionNotify)
            return e->xselection.requestor == w->window;
        return e->xproperty.window == w->window && e->xproperty.atom == w->property &&
               e->xproperty.state == PropertyNewValue;
    };
    for (;;) {
        if (XCheckIfEvent(display_, event, matches, reinterpret_cast<XPointer>(&wanted)))
            return true;
        if (MonotonicMs() >= deadline)
            return false;
        pollfd p{ConnectionNumber(display_), POLLIN, 0};
        poll(&p, 1, PollTimeout(deadline));
    }
}

Time X11Backend::ServerTime() {
    // A change of a property of our own that changes nothing: the server stamps its notice of
    // the change with its time.
    const unsigned char nothing = 0;
    XChangeProperty(display_, clipboardWindow_, atoms_.timeProbe, XA_STRING, 8, PropModeAppend, &nothing, 0);
    XFlush(display_);
    XEvent event;
    if (!WaitForClipboardEvent(PropertyNotify, &event, MonotonicMs() + kClipboardTimeLimitMs,
                               atoms_.timeProbe))
        return CurrentTime;
    return event.xproperty.time;
}

bool X11Backend::FetchClipboardText(std::string *text) {
    if (!display_)
        return false;
    const Window owner = XGetSelectionOwner(display_, atoms_.clipboard);
    // Another program that took the clipboard has its text read, even before the notice that
    // this program lost it has been read.
    if (owner != clipboardWindow_)
        ownClipboard_ = false;
    if (owner == clipboardWindow_ || owner == None)
        return false;
    const unsigned long long deadline = MonotonicMs() + kClipboardTimeLimitMs;
    for (Atom target : {atoms_.utf8String, Atom(XA_STRING)}) {
        XDeleteProperty(display_, clipboardWindow_, atoms_.transfer);
        XConvertSelection(display_, atoms_.clipboard, target, atoms_.transfer, clipboardWindow_,
                          lastEventTime_);
        XEvent event;
        if (!WaitForClipboardEvent(SelectionNotify, &event, deadline, atoms_.transfer))
            return false;
        if (event.xselection.property == None)
            continue; // not offered in this form
        std::string bytes;
        Atom type;
        int format = 0;
        PropertyRead read =
            ReadProperty(clipboardWindow_, atoms_.transfer, true, &bytes, &type, clipboardLimit_, &format);
        if (read != PropertyRead::Read)
            return Refuse(read);
        if (type == atoms_.incr) {
            // Incremental: each new value of the property is the next piece, an empty one ends.
            // A notice of a value already taken (the INCR announcement's own) is passed over.
            bytes.clear();
            for (;;) {
                if (!WaitForClipboardEvent(PropertyNotify, &event, deadline, atoms_.transfer))
                    return false;
                std::string piece;
                read = ReadProperty(clipboardWindow_, atoms_.transfer, true, &piece, &type,
                                    clipboardLimit_ - bytes.size(), &format);
                if (read == PropertyRead::Missing)
                    continue;
                if (read != PropertyRead::Read || format != 8)
                    return Refuse(read);
                if (piece.empty())
                    break;
                bytes += piece;
            }
        }
        // Text is 8-bit UTF-8 or ISO 8859-1, nothing else.
        if (format != 8 || (type != atoms_.utf8String && type != XA_STRING))
            return false;
        std::string converted;
        W32SI_TextProblem problem;
        const bool taken = type == atoms_.utf8String ? Utf8ToCp1252(bytes, &converted, &problem)
                                                     : Latin1ToCp1252(bytes, &converted, &problem);
        if (!taken) {
            // Each refused character is told once, with its code point, so the notice names every
            // one of them, also those no font here can draw.
            std::vector<uint32_t> told;
            for (const W32SI_TextProblem &p : EveryProblem(bytes, type == atoms_.utf8String, problem)) {
                if (p.codePoint != 0 && std::find(told.begin(), told.end(), p.codePoint) != told.end())
                    continue;
                told.push_back(p.codePoint);
                std::fprintf(stderr, "The clipboard text of another program holds %s, and is not taken.\n",
                             W32SI_DescribeTextProblemForSystem(p).c_str());
                const std::string message = "The clipboard text of another program holds " +
                                            W32SI_DescribeTextProblem(p) + ", and is not taken.";
                W32SI_NoteRefusedText(message.c_str(), p.codePoint);
            }
            return false;
        }
        *text = ToWindowsLineEnds(converted);
        return true;
    }
    return false;
}

} // namespace x11
