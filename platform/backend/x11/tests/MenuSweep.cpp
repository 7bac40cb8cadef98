// The menu sweep (MenuSweep.h): one program start at a time, driven through XTest as a user's
// keyboard, and followed through the program's menu record.

#include "MenuSweep.h"

#include "SondrelTempFolder.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace x11test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What the program is given to answer a step: a start under the sanitizers, a dialog that reads
// a large grid. Beyond it the program counts as no longer answering.
constexpr int kAnswerMs = 30000;
// What the window manager is given to activate a window the program has shown.
constexpr int kActivationMs = 20000;
// How long one look at the record and the program waits for either.
constexpr int kLookMs = 10;
// How many windows, one after the other, an item may open before the sweep gives up closing them.
constexpr int kMostWindowsClosed = 12;
// How long the program stays quiet after an idle before what was typed counts as handled: the key
// events are on the program's connection once the server has taken them, so a further idle comes
// at once if it comes at all.
constexpr int kQuietMs = 1500;
// Escape presses on one window before the sweep uses its close button, and before it gives up.
constexpr int kEscapesBeforeClose = 2;
constexpr int kPressesBeforeGivingUp = 4;
// Tab presses a round of a dialog's Tab stops may take (a grid's cells among them), and how many
// beyond the Tab stops go at a time.
constexpr int kMostTabsInARound = 600;
constexpr int kTabsInABatch = 24;
constexpr const char *kRecordVariable = "SONDREL_MENU_RECORD";
constexpr const char *kFatalCaption = "Fatal Error";
constexpr const char *kReportName = "Fatal Error Report";

// ---- The record ----

struct Item {
    std::string flags, text;
    bool Grayed() const { return flags.find('g') != std::string::npos; }
    bool Separator() const { return flags.find('s') != std::string::npos; }
    bool Submenu() const { return flags.find('p') != std::string::npos; }
};

struct Event {
    std::string kind;
    std::vector<std::string> fields; // after the kind, unescaped
};

std::string Unescape(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
    }
    return out;
}

Event ParseEvent(const std::string &line) {
    Event e;
    std::vector<std::string> fields;
    size_t from = 0;
    for (;;) {
        const size_t tab = line.find('\t', from);
        fields.push_back(
            Unescape(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from)));
        if (tab == std::string::npos)
            break;
        from = tab + 1;
    }
    e.kind = fields.front();
    e.fields.assign(fields.begin() + 1, fields.end());
    return e;
}

std::vector<Item> ItemsOf(const std::vector<std::string> &fields, size_t from) {
    std::vector<Item> items;
    for (size_t i = from; i < fields.size(); ++i) {
        const size_t colon = fields[i].find(':');
        items.push_back(
            Item{fields[i].substr(0, colon), colon == std::string::npos ? "" : fields[i].substr(colon + 1)});
    }
    return items;
}

// An item's text as the menu shows it: without its mnemonic marks and its accelerator.
std::string Shown(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// The mnemonic of a text, lower-cased, as the menu loop finds it; 0 for none.
char Mnemonic(const std::string &text) {
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            const char c = text[i + 1];
            return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
        }
    return 0;
}

// How an item is reached by its mnemonic: the key, how often it is pressed, and whether Enter
// then chooses the item. A mnemonic of one item chooses it at the first press; a mnemonic that
// several items share selects them in turn, each press the next after the item lit, so the
// presses count from the item lit as the menu opens (lit; -1 for none; the item lit itself is
// reached round the others) and Enter follows. The key is NoSymbol where only the arrows reach
// the item.
struct MnemonicPresses {
    KeySym Key = NoSymbol;
    int Presses = 0;
    bool Enter = false;
};

MnemonicPresses MnemonicKey(const std::vector<Item> &items, size_t index, int lit) {
    const char m = Mnemonic(items[index].text);
    if (!((m >= 'a' && m <= 'z') || (m >= '0' && m <= '9')))
        return {};
    std::vector<int> sharing;
    for (size_t i = 0; i < items.size(); ++i)
        if (Mnemonic(items[i].text) == m)
            sharing.push_back(int(i));
    MnemonicPresses presses;
    presses.Key = XStringToKeysym(std::string(1, m).c_str());
    presses.Enter = sharing.size() > 1;
    // At least one press: the item lit as the menu opens is reached round the others.
    int selected = lit;
    do {
        const auto next = std::find_if(sharing.begin(), sharing.end(), [&](int i) { return i > selected; });
        selected = next == sharing.end() ? sharing.front() : *next;
        ++presses.Presses;
    } while (selected != int(index) && presses.Presses <= int(sharing.size()));
    return presses;
}

// The item a drop-down lights as it opens: that of the bar its first item that is no separator,
// a submenu none.
int LitAsOpened(const std::vector<Item> &items, size_t level) {
    if (level > 0)
        return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].Separator())
            return int(i);
    return -1;
}

// The record file read as it grows; only whole lines are taken.
class RecordReader {
public:
    explicit RecordReader(std::string path) : path_(std::move(path)) {}
    bool Next(Event *event) {
        size_t end;
        while ((end = pending_.find('\n')) == std::string::npos) {
            std::ifstream in(path_, std::ios::binary);
            if (!in)
                return false;
            in.seekg(std::streamoff(offset_));
            std::string more((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (more.empty())
                return false;
            offset_ += more.size();
            pending_ += more;
        }
        const std::string line = pending_.substr(0, end);
        *event = ParseEvent(line);
        pending_.erase(0, end + 1);
        recent_.push_back(line);
        if (recent_.size() > kRecentLines)
            recent_.pop_front();
        return true;
    }
    // The last lines read, for a failure's message.
    std::string Recent() const {
        std::string out;
        for (const std::string &line : recent_)
            out += "\n    " + line;
        return out;
    }

private:
    static constexpr size_t kRecentLines = 8;
    std::string path_;
    size_t offset_ = 0;
    std::string pending_;
    std::deque<std::string> recent_;
};

// ---- The menus as learnt ----

struct Node {
    Item item;
    bool learnt = false;
    std::vector<Node> children;
};

// A long text (a fatal error's advice to send the report) cut after its first lines.
std::string Shortened(const std::string &text) {
    constexpr size_t kShown = 400;
    return text.size() > kShown ? text.substr(0, kShown) + "..." : text;
}

std::string Joined(const std::vector<std::string> &names) {
    std::string out;
    for (const std::string &n : names)
        out += (out.empty() ? "" : " > ") + n;
    return out;
}

// Window titles quoted, for a message ("" for a window without one, as a drop-down's list).
std::string Titles(const std::vector<std::string> &titles) {
    std::string out;
    for (const std::string &t : titles)
        out += (out.empty() ? "\"" : ", \"") + t + "\"";
    return out;
}

// What choosing an item came to.
enum class Reached { Chosen, Opened, Grayed, Missing, Again };

class Sweeper {
public:
    Sweeper(const XvfbServer &server, const MenuSweepProgram &program, MenuSweepResult &result)
        : server_(server), program_(program), result_(result), watch_(server.Display()) {}
    ~Sweeper() {
        running_.reset();
        if (user_)
            XCloseDisplay(user_);
    }

    // Connects to the server as the user and starts the program; false with the reason in
    // result_.Broken.
    bool Begin() {
        user_ = XOpenDisplay(server_.Display().c_str());
        if (!user_ || !watch_.Connected()) {
            result_.Broken = "cannot connect to the X server " + server_.Display();
            return false;
        }
        std::string why;
        if (!Start(&why)) {
            result_.Broken = why;
            return false;
        }
        return true;
    }

    void Run() {
        if (!Begin())
            return;
        for (const Item &item : bar_)
            menus_.push_back(Node{item, false, {}});
        for (size_t b = 0; b < menus_.size(); ++b) {
            if (menus_[b].item.Separator())
                continue;
            if (menus_[b].item.Grayed()) {
                result_.Grayed.push_back(Shown(menus_[b].item.text));
                continue;
            }
            SweepMenu({b});
        }
        // File > Exit last, on a fresh start: with nothing changed it ends the program unasked.
        if (exitItem_) {
            changed_ = true;
            TestItem(*exitItem_);
        }
    }

    // Alt+Down on the drop-down, then Down, then Escape, on a fresh start; empty when it passes,
    // else what went wrong.
    std::string CheckDropDown(const DropDownProbe &probe) {
        if (!Ready())
            return "the program does not start: " + result_.Failures.back();
        changed_ = true; // whatever the probe leaves open, the next one starts afresh
        WaitForFocus(main_);
        std::vector<Event> events;
        std::vector<std::string> before;
        if (std::string fault = TypeSteps(probe.Keys, &events, &before); !fault.empty())
            return fault;
        // What is shown once the keys are handled: a press of Shift, which no window acts on.
        Tap(XK_Shift_L);
        if (!Quiet(&events, &before))
            return "the program does not answer" + ErrorsTail();
        const auto account = [&](const std::string &what) {
            return what + "\n  the program's menu record last said:" + record_->Recent();
        };
        // Each key is followed until the program has handled it, and no menu may have come
        // meanwhile.
        const auto handled = [&](const std::string &what, std::vector<std::string> *shown) -> std::string {
            events.clear();
            if (!Quiet(&events, shown))
                return account(what + ": the program does not answer" + ErrorsTail());
            for (const Event &e : events)
                if (e.kind == "bar" || e.kind == "popup" || e.kind == "command")
                    return account(
                        what + ": " +
                        (e.kind == "bar" ? "the menu bar's loop started" : "a menu " + e.kind + " came"));
            return {};
        };
        // A user lets go of Down first, or of Alt first; either way Alt was no menu key.
        for (const bool altLetGoFirst : {false, true}) {
            const std::string altDown = altLetGoFirst ? "Alt+Down, Alt let go first" : "Alt+Down";
            std::vector<std::string> opened, now;
            FakeKey(user_, XK_Alt_L, true);
            FakeKey(user_, XK_Down, true);
            FakeKey(user_, altLetGoFirst ? XK_Alt_L : XK_Down, false);
            FakeKey(user_, altLetGoFirst ? XK_Down : XK_Alt_L, false);
            XSync(user_, False);
            if (std::string fault = handled(altDown, &opened); !fault.empty())
                return fault;
            if (Added(before, opened).empty())
                return account(altDown + " opens no window (shown: " + Titles(opened) + ")");
            Tap(XK_Down);
            if (std::string fault = handled("Down after " + altDown, &now); !fault.empty())
                return fault;
            if (now != opened)
                return account("Down after " + altDown + " closes what it opened (shown: " + Titles(now) +
                               ")");
            Tap(XK_Escape);
            if (std::string fault = handled("Escape after " + altDown + " and Down", &now); !fault.empty())
                return fault;
            if (now != before)
                return account("Escape after " + altDown +
                               " leaves open what it opened (shown: " + Titles(now) + ")");
        }
        return {};
    }

    // The window the probe's keys open, from the main window on a fresh start, checked as a
    // dialog an item opens is: Tab round it, and its buttons with keys of their own pressed by
    // them. Then it is closed with Escape.
    void CheckWindow(const DropDownProbe &probe) {
        if (!Ready())
            return;
        changed_ = true;
        WaitForFocus(main_);
        std::vector<Event> events;
        std::vector<std::string> windows;
        sawKeys_ = false;
        if (std::string fault = TypeSteps(probe.Keys, &events, &windows); !fault.empty()) {
            result_.Failures.push_back(program_.Description + ": " + probe.What + ": " + fault);
            return;
        }
        const Window window = WaitForOtherActive();
        if (!window) {
            result_.Failures.push_back(program_.Description + ": " + probe.What +
                                       ": the keys open no window" + ErrorsTail());
            return;
        }
        CheckDialogKeys(probe.What, window);
        Tap(XK_Escape);
        Quiet(&events, &windows);
    }

private:
    // ---- Typing ----

    // The keys of a probe (a key with its modifiers, or "window TITLE" to wait for that window to
    // have the focus), each followed until the program has handled it; empty when they went so,
    // else what went wrong.
    std::string TypeSteps(const std::vector<std::string> &keys, std::vector<Event> *events,
                          std::vector<std::string> *windows) {
        for (const std::string &step : keys) {
            if (step.rfind("window ", 0) == 0) {
                const std::string title = step.substr(7);
                const Window w = watch_.WaitForActiveTitleStart(title, kActivationMs);
                if (!w || !WaitForFocus(w))
                    return "no window \"" + title + "...\" has the focus (active: \"" +
                           watch_.TitleOf(watch_.Active()) + "\")" + ErrorsTail();
                continue;
            }
            if (!Press(step))
                return "no key for \"" + step + "\"";
            if (!Quiet(events, windows))
                return "the program does not answer \"" + step + "\"" + ErrorsTail();
        }
        return {};
    }

    // A key with its modifiers, as the walk-throughs write it ("Alt+L", "Shift+Tab", "Down");
    // false when a name is no key.
    bool Press(const std::string &chord) {
        std::vector<KeySym> held;
        size_t from = 0;
        for (size_t plus; (plus = chord.find('+', from)) != std::string::npos && plus + 1 < chord.size();
             from = plus + 1) {
            const std::string modifier = chord.substr(from, plus - from);
            held.push_back(modifier == "Alt"     ? XK_Alt_L
                           : modifier == "Shift" ? XK_Shift_L
                           : modifier == "Ctrl"  ? XK_Control_L
                                                 : NoSymbol);
            if (held.back() == NoSymbol)
                return false;
        }
        std::string name = chord.substr(from);
        if (name.size() == 1)
            name[0] = char(std::tolower((unsigned char)name[0]));
        else if (name == "Enter")
            name = "Return";
        else if (name == "Space")
            name = "space";
        const KeySym key = XStringToKeysym(name.c_str());
        if (key == NoSymbol || !XKeysymToKeycode(user_, key))
            return false;
        for (KeySym k : held)
            FakeKey(user_, k, true);
        FakeTap(user_, key);
        for (auto k = held.rbegin(); k != held.rend(); ++k)
            FakeKey(user_, *k, false);
        XSync(user_, False);
        return true;
    }

    // Waits until the program has handled what was typed: an idle, after which no other comes
    // for a while. The events on the way are added to events, the windows of the last idle (the
    // transient ones among them) left in windows; false when no idle came.
    bool Quiet(std::vector<Event> *events, std::vector<std::string> *windows) {
        bool idle = false;
        Event e;
        for (int wait = kAnswerMs; WaitFor({}, &e, wait);) {
            events->push_back(e);
            if (e.kind == "idle") {
                idle = true;
                *windows = WindowsOf(e, true);
                wait = kQuietMs;
            }
        }
        return idle;
    }

    // The windows of after that before did not show (as many of each title as it added).
    static std::vector<std::string> Added(std::vector<std::string> before,
                                          const std::vector<std::string> &after) {
        std::vector<std::string> added;
        for (const std::string &w : after) {
            const auto found = std::find(before.begin(), before.end(), w);
            if (found == before.end())
                added.push_back(w);
            else
                before.erase(found);
        }
        return added;
    }

    // ---- Starting and stopping ----

    bool Start(std::string *why) {
        running_.reset();
        ++result_.Starts;
        const fs::path desktop = fs::path(program_.DesktopRoot) / ("start-" + std::to_string(result_.Starts));
        fs::create_directories(desktop / "tmp");
        state_ = desktop / "state";
        const std::string record = (desktop / "menu-record.txt").string();
        record_ = std::make_unique<RecordReader>(record);
        reportsSeen_.clear();
        Environment env = {{"SONDREL_DISPLAY", "x11"},
                           {"DISPLAY", server_.Display()},
                           {"XDG_CONFIG_HOME", (desktop / "config").string()},
                           {"XDG_STATE_HOME", state_.string()},
                           {"XDG_DATA_HOME", (desktop / "data").string()},
                           // A model run's folder, which a program ended mid-run leaves behind.
                           {"TMPDIR", (desktop / "tmp").string()},
                           {kRecordVariable, record}};
        env.insert(env.end(), program_.Extra.begin(), program_.Extra.end());
        std::vector<const char *> argv;
        for (const std::string &a : program_.Arguments)
            argv.push_back(a.c_str());
        argv.push_back(nullptr);
        const fs::path before = fs::current_path();
        fs::current_path(program_.WorkingFolder);
        running_ = RunningProgram::Start(argv.data(), env);
        fs::current_path(before);
        if (!running_) {
            *why = program_.Description + ": the program does not start";
            return false;
        }
        // The start-up dialogs, answered as they come, until the main window is active and the
        // program shows it alone (the main window may be activated before a dialog over it is).
        std::set<Window> answered;
        const auto limit = Clock::now() + std::chrono::milliseconds(2 * kAnswerMs);
        main_ = 0;
        std::vector<std::string> windows;
        while (!main_) {
            if (Clock::now() > limit || running_->EndsWithin(kLookMs)) {
                *why = program_.Description + ": no main window \"" + program_.MainTitleStart +
                       "...\" alone (active: \"" + watch_.TitleOf(watch_.Active()) +
                       "\"; shown: " + Joined(windows) + ")" + ErrorsTail();
                return false;
            }
            Event e;
            while (record_->Next(&e)) {
                if (e.kind == "keys")
                    sawKeys_ = true;
                if (e.kind == "message") {
                    *why = program_.Description + ": a message box \"" + e.fields[2] +
                           "\" at the start: " + e.fields[3] + ErrorsTail();
                    return false;
                }
            }
            const Window active = watch_.Active();
            const std::string title = watch_.TitleOf(active);
            if (!active || answered.count(active))
                continue;
            bool answer = false;
            for (const StartUpAnswer &a : program_.StartUp)
                if (title.rfind(a.TitleStart, 0) == 0 && Focused(active)) {
                    // A dialog Tab went round is left as it is; the next start answers it.
                    if (CheckStartUpDialogKeys(title))
                        return Start(why);
                    answered.insert(active);
                    for (KeySym k : a.Keys)
                        FakeTap(user_, k);
                    XSync(user_, False);
                    answer = true;
                    break;
                }
            if (answer || title.rfind(program_.MainTitleStart, 0) != 0 || !Focused(active))
                continue;
            if (Probe(&windows) && windows.size() == 1 &&
                windows.front().rfind(program_.MainTitleStart, 0) == 0 &&
                windows.front().find(" (disabled)") == std::string::npos && watch_.Active() == active)
                main_ = active;
        }
        mainTitle_ = windows.front();
        FakeTap(user_, XK_F10);
        XSync(user_, False);
        Event e;
        if (!WaitFor({"bar"}, &e)) {
            *why = program_.Description + ": F10 does not open the menu bar" + ErrorsTail();
            return false;
        }
        bar_ = ItemsOf(e.fields, 0);
        FakeTap(user_, XK_Escape);
        XSync(user_, False);
        if (!WaitFor({"closed"}, &e)) {
            *why = program_.Description + ": Escape does not leave the menu bar" + ErrorsTail();
            return false;
        }
        changed_ = false;
        return true;
    }

    // The dialogs a start shows before the main window are checked as the menus' are, once each:
    // Tab round it, every button reached and with a key. Tab leaves the focus elsewhere than the
    // answer expects, so the start is given up after the check; true when it was made.
    bool CheckStartUpDialogKeys(const std::string &title) {
        if (!checkedDialogs_.insert(title).second)
            return false;
        std::vector<DialogButton> buttons;
        std::map<std::string, std::string> keyOf;
        if (TabRound(program_.Description + ": at the start: \"" + title + "\": ", sawKeys_, &buttons,
                     &keyOf))
            result_.Tabbed.push_back(title);
        sawKeys_ = false;
        return true;
    }

    std::string ErrorsTail() const {
        if (!running_)
            return {};
        std::string errors = running_->Errors();
        if (errors.size() > 1500)
            errors = "..." + errors.substr(errors.size() - 1500);
        return errors.empty() ? std::string() : "; standard error: " + errors;
    }

    bool Alive() { return running_ && !running_->EndsWithin(0); }

    // ---- Waiting ----

    // The next event of one of the kinds (others are passed over; no kinds takes any); false when
    // the program ended or none came within the time limit.
    bool WaitFor(const std::vector<std::string> &kinds, Event *event, int timeLimitMs = kAnswerMs) {
        const auto limit = Clock::now() + std::chrono::milliseconds(timeLimitMs);
        const auto wanted = [&] {
            return kinds.empty() || std::find(kinds.begin(), kinds.end(), event->kind) != kinds.end();
        };
        for (;;) {
            while (record_->Next(event)) {
                if (event->kind == "keys")
                    sawKeys_ = true;
                if (event->kind == "page")
                    lastPage_ = *event;
                if (wanted())
                    return true;
            }
            std::string line;
            while (running_->ReadLine(&line, 0)) {
            } // output nobody reads must not fill its pipe
            if (running_->EndsWithin(kLookMs)) {
                // What it wrote before it ended.
                while (record_->Next(event))
                    if (wanted())
                        return true;
                return false;
            }
            if (Clock::now() > limit)
                return false;
        }
    }

    // A press of Shift, which no window acts on, and the windows the program shows once it has
    // handled it.
    bool Probe(std::vector<std::string> *windows) {
        FakeTap(user_, XK_Shift_L);
        XSync(user_, False);
        Event e;
        if (!WaitFor({"idle"}, &e))
            return false;
        *windows = WindowsOf(e);
        return true;
    }

    // The windows of an idle event, by their titles; transient ones (a drop-down's list) only
    // when asked for.
    static std::vector<std::string> WindowsOf(const Event &idle, bool transient = false) {
        std::vector<std::string> windows;
        for (const std::string &w : idle.fields)
            if (w[0] != 't' || transient)
                windows.push_back(w.substr(2) + (w[0] == 'd'   ? " (disabled)"
                                                 : w[0] == 't' ? " (transient)"
                                                               : ""));
        return windows;
    }

    bool Focused(Window window) { return FocusIsIn(user_, window); }

    // Waits until the window manager has activated a window other than the main one, and given
    // it the input focus.
    Window WaitForOtherActive() {
        const auto limit = Clock::now() + std::chrono::milliseconds(kActivationMs);
        do {
            const Window active = watch_.Active();
            if (active && active != main_ && Focused(active))
                return active;
        } while (Clock::now() < limit && !running_->EndsWithin(kLookMs));
        return 0;
    }

    // Waits until the window has the input focus.
    bool WaitForFocus(Window window) {
        const auto limit = Clock::now() + std::chrono::milliseconds(kActivationMs);
        do {
            if (Focused(window))
                return true;
        } while (Clock::now() < limit && !running_->EndsWithin(kLookMs));
        return false;
    }

    void Tap(KeySym k) {
        FakeTap(user_, k);
        XSync(user_, False);
    }

    // ---- The menus ----

    std::vector<std::string> NamesOf(const std::vector<size_t> &path) const {
        std::vector<std::string> names;
        const std::vector<Node> *level = &menus_;
        for (size_t i : path) {
            names.push_back(Shown((*level)[i].item.text));
            level = &(*level)[i].children;
        }
        return names;
    }

    Node &NodeAt(const std::vector<size_t> &path) {
        Node *node = &menus_[path[0]];
        for (size_t k = 1; k < path.size(); ++k)
            node = &node->children[path[k]];
        return *node;
    }

    void SweepMenu(std::vector<size_t> path) {
        if (!NodeAt(path).learnt && !Learn(path))
            return;
        const size_t count = NodeAt(path).children.size();
        for (size_t i = 0; i < count; ++i) {
            const Item item = NodeAt(path).children[i].item;
            std::vector<size_t> inner = path;
            inner.push_back(i);
            if (item.Separator())
                continue;
            if (item.Grayed()) {
                result_.Grayed.push_back(Joined(NamesOf(inner)));
                continue;
            }
            if (item.Submenu())
                SweepMenu(inner);
            else if (IsExit(inner))
                exitItem_ = inner;
            else
                TestItem(inner);
        }
    }

    bool IsExit(const std::vector<size_t> &path) const {
        const std::vector<std::string> names = NamesOf(path);
        return names.size() == 2 && names[0] == "File" && names[1] == "Exit";
    }

    // Opens the menu at the path and notes its items, then closes the menus again.
    bool Learn(const std::vector<size_t> &path) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!Ready())
                return false;
            std::vector<Item> items;
            const Reached r = Reach(path, &items);
            if (r == Reached::Opened) {
                Node &node = NodeAt(path);
                node.children.clear();
                for (const Item &item : items)
                    node.children.push_back(Node{item, false, {}});
                node.learnt = true;
                return LeaveMenus(path.size());
            }
            if (r == Reached::Grayed || r == Reached::Missing) {
                LeaveMenus(path.size() - 1);
                return false;
            }
            changed_ = true; // Again: start afresh and look once more
        }
        result_.Failures.push_back(program_.Description + ": " + Joined(NamesOf(path)) +
                                   ": the menu does not open" + ErrorsTail());
        changed_ = true;
        return false;
    }

    // Escape once for each open level and once for the bar.
    bool LeaveMenus(size_t levels) {
        for (size_t k = 0; k <= levels; ++k)
            FakeTap(user_, XK_Escape);
        XSync(user_, False);
        Event e;
        return WaitFor({"closed", "command"}, &e);
    }

    // Opens the menus along the path: the bar's item with Alt and its mnemonic (or F10 and the
    // arrows), each further item with its mnemonic or the arrows and Enter. For a submenu the
    // items it shows are answered; for a command it is chosen.
    Reached Reach(const std::vector<size_t> &path, std::vector<Item> *opened) {
        // Keys reach the window with the input focus, and the window manager gives it back to
        // the main window in its own time once a box or dialog has gone: a user types when the
        // main window has it.
        WaitForFocus(main_);
        const size_t b = path[0];
        // A bar item is opened with Alt and its own mnemonic; one the bar's items share is
        // reached by F10 and the arrows.
        const MnemonicPresses barPresses = MnemonicKey(bar_, b, -1);
        const KeySym barKey = barPresses.Enter ? NoSymbol : barPresses.Key;
        Event e;
        bool open = false;
        if (barKey != NoSymbol && !altRefused_.count(b)) {
            FakeKey(user_, XK_Alt_L, true);
            FakeTap(user_, barKey);
            FakeKey(user_, XK_Alt_L, false);
            XSync(user_, False);
            open = WaitFor({"bar"}, &e, kAnswerMs);
            if (!open && Alive()) {
                // A fault of its own; the menu's items are still reached through F10.
                altRefused_.insert(b);
                const char letter = char(std::toupper((unsigned char)Mnemonic(bar_[b].text)));
                result_.Failures.push_back(program_.Description + ": " + Shown(bar_[b].text) + ": Alt+" +
                                           std::string(1, letter) + " does not open the menu" +
                                           "\n  the program's menu record last said:" + record_->Recent());
            }
        }
        if (!open) {
            Tap(XK_F10);
            for (size_t k = 0; k < b; ++k)
                FakeTap(user_, XK_Right);
            Tap(XK_Down);
            if (!WaitFor({"bar"}, &e, kAnswerMs))
                return Reached::Again;
        }
        std::vector<std::string> now, then;
        for (const Item &i : ItemsOf(e.fields, 0))
            now.push_back(i.text);
        for (const Item &i : bar_)
            then.push_back(i.text);
        if (now != then) {
            LeaveMenus(1);
            return Reached::Again;
        }
        for (size_t level = 0;; ++level) {
            if (!WaitFor({"popup", "command", "closed"}, &e, kAnswerMs) || e.kind != "popup" ||
                e.fields[0] != std::to_string(level))
                return Reached::Again;
            const std::vector<Item> items = ItemsOf(e.fields, 1);
            if (level + 1 == path.size()) {
                *opened = items;
                return Reached::Opened;
            }
            // The item by its text where the menu changed since it was learnt.
            std::vector<size_t> known(path.begin(), path.begin() + ptrdiff_t(level + 2));
            const std::string expected = NodeAt(known).item.text;
            size_t index = path[level + 1];
            if (index >= items.size() || items[index].text != expected) {
                index = items.size();
                for (size_t i = 0; i < items.size(); ++i)
                    if (items[i].text == expected)
                        index = i;
                if (index == items.size())
                    return Reached::Missing;
            }
            const bool last = level + 2 == path.size();
            if (items[index].Grayed())
                return Reached::Grayed;
            const MnemonicPresses presses = MnemonicKey(items, index, LitAsOpened(items, level));
            // Every item runs at its key as the menu shows it: one the arrows alone reach fails.
            if (presses.Key == NoSymbol && noMnemonic_.insert(Joined(NamesOf(known))).second)
                result_.Failures.push_back(program_.Description + ": " + Joined(NamesOf(known)) +
                                           ": the item has no mnemonic; only the arrows reach it");
            if (presses.Key != NoSymbol) {
                for (int k = 0; k < presses.Presses; ++k)
                    Tap(presses.Key);
                if (presses.Enter)
                    Tap(XK_Return);
            } else {
                // The drop-down of the bar opens with its first item lit, a submenu with none.
                int downs = 0;
                bool lit = level > 0;
                for (size_t i = 0; i <= index; ++i) {
                    if (items[i].Separator())
                        continue;
                    if (lit)
                        ++downs;
                    lit = true;
                }
                for (int k = 0; k < downs; ++k)
                    FakeTap(user_, XK_Down);
                Tap(XK_Return);
            }
            if (last && !items[index].Submenu()) {
                if (!WaitFor({"command", "closed"}, &e) || e.kind != "command")
                    return Reached::Again;
                return Reached::Chosen;
            }
        }
    }

    // The program running and settled with its main window alone, as it started; started again
    // when not.
    bool Ready() {
        if (!changed_ && Alive())
            return true;
        std::string why;
        if (Start(&why))
            return true;
        result_.Failures.push_back(why);
        return false;
    }

    void Fail(const std::vector<size_t> &path, const std::string &what) {
        result_.Failures.push_back(program_.Description + ": " + Joined(NamesOf(path)) + ": " + what +
                                   "\n  the program's menu record last said:" + record_->Recent());
        changed_ = true; // a fresh start for the next item
    }

    void TestItem(const std::vector<size_t> &path) {
        const std::string name = Joined(NamesOf(path));
        Reached r = Reached::Again;
        for (int attempt = 0; attempt < 2 && r == Reached::Again; ++attempt) {
            if (!Ready())
                return;
            std::vector<Item> unused;
            r = Reach(path, &unused);
            if (r == Reached::Again)
                changed_ = true;
        }
        switch (r) {
        case Reached::Chosen:
            break;
        case Reached::Grayed:
            result_.Grayed.push_back(name);
            LeaveMenus(path.size() - 1);
            return;
        case Reached::Missing:
            result_.Unreached.push_back(name);
            LeaveMenus(path.size() - 1);
            return;
        default:
            Fail(path, "cannot be chosen: its menu does not open" + ErrorsTail());
            return;
        }
        result_.Chosen.push_back(name);
        seen_.clear();
        sawKeys_ = false;
        lastPage_.reset();
        Settle(path);
        std::string seen;
        for (const std::string &what : seen_)
            seen += (seen.empty() ? " (" : ", ") + what;
        if (!seen.empty())
            result_.Chosen.back() += seen + ")";
        // An item that opens nothing has done its work at once (a new document, a view closed,
        // the full screen): what it changed may show nowhere in the menus or the title.
        if (seen_.empty())
            changed_ = true;
        if (Alive())
            CheckReports(path);
    }

    void Saw(const std::string &what) {
        if (std::find(seen_.begin(), seen_.end(), what) == seen_.end())
            seen_.push_back(what);
    }

    // Fatal-error reports the program left in its state folder since the last look.
    void CheckReports(const std::vector<size_t> &path) {
        std::error_code ec;
        for (const auto &entry : fs::recursive_directory_iterator(state_, ec)) {
            const std::string file = entry.path().filename().string();
            if (file.find(kReportName) == std::string::npos || reportsSeen_.count(entry.path().string()))
                continue;
            reportsSeen_.insert(entry.path().string());
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            Fail(path, "left the fatal-error report \"" + file + "\": " + Shortened(text));
        }
    }

    // Answers a message box as a cautious user does: Escape, or No where it asks Yes or No
    // without a Cancel, Abort where it offers Abort, Retry and Ignore.
    void AnswerMessage(const Event &e) {
        const int type = std::stoi(e.fields[0]), focused = std::stoi(e.fields[1]);
        if (const Window box = watch_.WaitForActiveTitle(e.fields[2], kActivationMs))
            WaitForFocus(box);
        int target = -1;
        if (type == 4) // MB_YESNO: No is the second button
            target = 1;
        else if (type == 2) // MB_ABORTRETRYIGNORE: Abort is the first
            target = 0;
        if (target < 0) {
            Tap(XK_Escape);
        } else {
            const int buttons = type == 4 ? 2 : 3;
            for (int k = 0; k < (target - focused + buttons) % buttons; ++k)
                FakeTap(user_, XK_Tab);
            Tap(XK_Return);
        }
        Event answer;
        if (!WaitFor({"answer"}, &answer, kActivationMs))
            Tap(XK_Return);
    }

    // Follows what the chosen item does until the main window is alone again, closing what it
    // opens; a failure names the item.
    void Settle(const std::vector<size_t> &path) {
        const bool isExit = IsExit(path);
        std::string fatal, lastWindow;
        int pressesOnWindow = 0, windowsClosed = 0;
        for (;;) {
            Event e;
            const bool got = WaitFor({"idle", "message"}, &e);
            if (!got && !Alive()) {
                std::string rest;
                const std::string errors = ErrorsTail();
                const int code = running_->Wait(&rest, kAnswerMs);
                running_.reset();
                changed_ = true;
                if (!fatal.empty())
                    Fail(path, "fatal error: " + fatal + " (exit " + std::to_string(code) + ")" + errors);
                else if (!isExit)
                    Fail(path, "the program ended (exit " + std::to_string(code) + ")" + errors);
                else if (code != 0)
                    Fail(path, "the program ended with exit " + std::to_string(code) + errors);
                return;
            }
            if (!got) {
                // Work that goes on without waiting for input: cancelled on its window, if it
                // shows one.
                if (++pressesOnWindow <= kPressesBeforeGivingUp && WaitForOtherActive()) {
                    Tap(XK_Escape);
                    continue;
                }
                Fail(path, "the program does not answer" + ErrorsTail());
                running_.reset();
                return;
            }
            if (e.kind == "message") {
                Saw("message box \"" + e.fields[2] + "\"");
                if (e.fields[2].find(kFatalCaption) != std::string::npos && fatal.empty())
                    fatal = "\"" + e.fields[2] + "\": " + Shortened(e.fields[3]);
                AnswerMessage(e);
                continue;
            }
            const std::vector<std::string> windows = WindowsOf(e);
            for (const std::string &w : windows)
                if (w != mainTitle_ && w.find(" (disabled)") == std::string::npos)
                    Saw("\"" + w + "\"");
            if (windows.size() == 1 && windows.front() == mainTitle_)
                break;
            if (windows.size() == 1 && windows.front().find(" (disabled)") == std::string::npos &&
                windows.front().rfind(program_.MainTitleStart, 0) == 0) {
                changed_ = true; // another document, or the same one changed: a fresh start next
                break;
            }
            if (isExit && windows.empty())
                continue; // the windows are gone; the end follows
            // A window of the item's: Escape on it, then its close button.
            const std::string window = Joined(windows);
            if (window != lastWindow) {
                lastWindow = window;
                pressesOnWindow = 0;
                if (++windowsClosed > kMostWindowsClosed) {
                    Fail(path, "opens window after window: " + window);
                    running_.reset();
                    return;
                }
            }
            const Window active = WaitForOtherActive();
            if (++pressesOnWindow > kPressesBeforeGivingUp || !active) {
                Fail(path, "its window does not close (shown: " + window + ")" + ErrorsTail());
                running_.reset();
                return;
            }
            if (pressesOnWindow == 1)
                CheckDialogKeys(Joined(NamesOf(path)), active);
            if (pressesOnWindow <= kEscapesBeforeClose) {
                Tap(XK_Escape);
            } else {
                SendCloseRequest(user_, active);
                XSync(user_, False);
                FakeTap(user_, XK_Shift_L); // for a record of what the close left
                XSync(user_, False);
            }
        }
        if (isExit) {
            Fail(path, "the program did not end");
            running_.reset();
        }
    }

    // A button of a dialog as its "keys" line gives it.
    struct DialogButton {
        std::string flags, id, name;
        bool Has(char flag) const { return flags.find(flag) != std::string::npos; }
    };

    // Tab round a dialog the item opened, once for each title: every enabled button it shows
    // must be reached by Tab and have a key (its mnemonic, Enter or Escape as the default or
    // cancel button, or Alt+Down in the field it belongs to). The program tells what its dialog
    // holds and where each Tab went in its "keys" and "focus" lines; a window without them (no
    // dialog of the framework's) is left to be closed.
    void CheckDialogKeys(const std::string &what, Window dialog) {
        const std::string title = watch_.TitleOf(dialog);
        if (!checkedDialogs_.insert(title).second)
            return;
        const std::string where = program_.Description + ": " + what + ": \"" + title + "\": ";
        const std::optional<Event> firstPage = lastPage_;
        std::vector<DialogButton> buttons;
        std::map<std::string, std::string> keyOf;
        if (!TabRound(where, sawKeys_, &buttons, &keyOf))
            return;
        result_.Tabbed.push_back(title + PageNamed(firstPage));
        PressButtonsByTheirKeys(where, dialog, buttons, keyOf);
        // A dialog of several pages: each further page in turn by Ctrl+Tab, and its buttons by Tab.
        const int pages =
            firstPage && firstPage->fields.size() > 1 ? std::atoi(firstPage->fields[1].c_str()) : 1;
        std::string from = PageNamed(firstPage);
        for (int k = 1; k < pages; ++k) {
            std::vector<Event> events;
            std::vector<std::string> windows;
            Press("Ctrl+Tab");
            if (!Quiet(&events, &windows))
                return;
            const auto page =
                std::find_if(events.rbegin(), events.rend(), [](const Event &e) { return e.kind == "page"; });
            if (page == events.rend() || page->fields.size() < 3) {
                result_.Failures.push_back(where + "Ctrl+Tab does not go on from the page" + from);
                return;
            }
            from = PageNamed(*page);
            if (!TabRound(where + "the page" + from + ": ", true, &buttons, &keyOf))
                return;
            result_.Tabbed.push_back(title + from);
        }
    }

    // A page as the record's "page" line names it, for a message (" \"Display > Contours\""); empty
    // for none.
    static std::string PageNamed(const std::optional<Event> &page) {
        return page && page->fields.size() > 2 ? " \"" + page->fields[2] + "\"" : std::string();
    }

    // Tab round what the dialog shows: every enabled button must be reached by Tab and have a key.
    // The buttons and their keys of their own are left in buttons and keyOf; false when the window
    // tells nothing of its keys or no longer answers.
    bool TabRound(const std::string &where, bool shownKeys, std::vector<DialogButton> *buttons,
                  std::map<std::string, std::string> *keyOf) {
        std::vector<Event> events;
        std::vector<std::string> windows;
        buttons->clear();
        keyOf->clear();
        Tap(XK_Tab);
        if (!Quiet(&events, &windows))
            return false; // the closing that follows names a program that no longer answers
        const auto count = [](const std::vector<Event> &all, const char *kind) {
            return std::count_if(all.begin(), all.end(), [&](const Event &e) { return e.kind == kind; });
        };
        if (!count(events, "keys") && !shownKeys)
            return false;
        // Tab goes on round the Tab stops until it comes back to where it first went; a grid takes a
        // Tab for each of its cells but the last (as a spreadsheet's does) and tells no focus line
        // meanwhile, so the presses go in batches.
        const auto keys =
            std::find_if(events.rbegin(), events.rend(), [](const Event &e) { return e.kind == "keys"; });
        const int stops =
            keys == events.rend() || keys->fields.empty() ? 0 : std::atoi(keys->fields[0].c_str());
        const auto focusIds = [&] {
            std::vector<std::string> ids;
            for (const Event &e : events)
                if (e.kind == "focus" && !e.fields.empty())
                    ids.push_back(e.fields[0]);
            return ids;
        };
        const auto roundDone = [&] {
            const std::vector<std::string> ids = focusIds();
            return ids.size() > 1 && std::find(ids.begin() + 1, ids.end(), ids.front()) != ids.end();
        };
        for (int presses = 1; !roundDone() && presses < kMostTabsInARound;) {
            const int batch = stops + kTabsInABatch;
            for (int k = 0; k < batch; ++k)
                FakeTap(user_, XK_Tab);
            XSync(user_, False);
            presses += batch;
            if (!Quiet(&events, &windows))
                return false;
        }
        if (focusIds().empty()) {
            result_.Failures.push_back(where +
                                       "Tab does not move the focus from the control the dialog opens on");
            return false;
        }
        if (!roundDone())
            result_.Failures.push_back(where + "Tab does not come back round to where it first went in " +
                                       std::to_string(kMostTabsInARound) + " presses");
        std::set<std::string> reached;
        // The mnemonics shown as the round leaves them, each with what answers it.
        const std::vector<std::string> *mnemonics = nullptr;
        for (const Event &e : events) {
            if (e.kind == "mnemonics")
                mnemonics = &e.fields;
            if (e.kind == "focus")
                reached.insert(e.fields.begin(), e.fields.end());
            if (e.kind == "shortcuts")
                for (size_t i = 0; i + 1 < e.fields.size(); i += 2)
                    (*keyOf)[e.fields[i]] = e.fields[i + 1];
            if (e.kind != "keys")
                continue;
            // The buttons as the round leaves them: going through a grid's cells moves its chosen
            // row, and a row button may be disabled by the time Tab comes to it.
            buttons->clear();
            for (size_t i = 1; i < e.fields.size(); ++i) {
                const std::string &f = e.fields[i];
                const size_t a = f.find(':'), b = a == std::string::npos ? a : f.find(':', a + 1);
                if (b == std::string::npos)
                    continue;
                DialogButton button{f.substr(0, a), f.substr(a + 1, b - a - 1), f.substr(b + 1)};
                if (std::none_of(buttons->begin(), buttons->end(),
                                 [&](const DialogButton &known) { return known.id == button.id; }))
                    buttons->push_back(button);
            }
        }
        // A letter that two controls answer reaches only the first of them.
        std::map<std::string, std::vector<std::string>> owners;
        for (size_t i = 0; mnemonics && i + 1 < mnemonics->size(); i += 2)
            owners[(*mnemonics)[i]].push_back((*mnemonics)[i + 1]);
        for (const auto &[letter, names] : owners)
            if (names.size() > 1) {
                std::string list;
                for (const std::string &name : names)
                    list += (list.empty() ? "\"" : ", \"") + name + "\"";
                result_.Failures.push_back(where + "the mnemonic " + letter + " is taken by " + list +
                                           ": Alt and the letter reach only the first");
            }
        for (const DialogButton &button : *buttons) {
            if (button.Has('i')) {
                // An input: reached by Tab, and by its own or its label's access key.
                const std::string named = where + "the " + button.name + " ";
                if (!reached.count(button.id))
                    result_.Failures.push_back(named + (button.Has('t')
                                                            ? "is a Tab stop that Tab does not reach"
                                                            : "is not in the Tab order"));
                if (!button.Has('m'))
                    result_.InputsWithoutAKey.push_back(named.substr(program_.Description.size() + 2));
                continue;
            }
            const std::string named = where + "the button \"" + button.name + "\" ";
            if (!reached.count(button.id))
                result_.Failures.push_back(named + (button.Has('t') ? "is a Tab stop that Tab does not reach"
                                                                    : "is not in the Tab order"));
            if (!button.Has('m') && !button.Has('d') && !button.Has('c') && !button.Has('a') &&
                !button.Has('k'))
                result_.Failures.push_back(named + "has no key: no mnemonic, not the default or cancel "
                                                   "button, no key of its own, and no field's Alt+Down "
                                                   "opens it");
            if (button.Has('k') && !keyOf->count(button.id))
                result_.Failures.push_back(named + "has a key of its own that the window does not name");
        }
        return true;
    }

    // Each button with a key of its own (a toolbar-like window's) pressed by that key, in the
    // order the window shows them: the window must say the key pressed that very button (its
    // "pressed" line), and what the press opened (a print dialog) closes with Escape, back to the
    // window.
    void PressButtonsByTheirKeys(const std::string &where, Window dialog,
                                 const std::vector<DialogButton> &buttons,
                                 const std::map<std::string, std::string> &keyOf) {
        std::vector<std::string> before;
        std::vector<Event> events;
        Tap(XK_Shift_L);
        if (!Quiet(&events, &before))
            return;
        for (const DialogButton &button : buttons) {
            const auto key = keyOf.find(button.id);
            if (key == keyOf.end())
                continue;
            const std::string named = where + "the button \"" + button.name + "\" at " + key->second + " ";
            events.clear();
            std::vector<std::string> now;
            if (!Press(key->second)) {
                result_.Failures.push_back(named + "names no key of the keyboard");
                continue;
            }
            if (!Quiet(&events, &now))
                return; // the closing that follows names a program that no longer answers
            // What the press opened, closed with Escape as a user closes it.
            for (int k = 0; k < kEscapesBeforeClose && !Added(before, now).empty(); ++k) {
                if (const Window opened = WaitForOtherActive(); opened && opened != dialog) {
                    Tap(XK_Escape);
                    if (!Quiet(&events, &now))
                        return;
                }
            }
            if (!Added(before, now).empty()) {
                result_.Failures.push_back(named + "opens what Escape does not close (shown: " + Titles(now) +
                                           ")");
                return;
            }
            if (!WaitForFocus(dialog)) {
                result_.Failures.push_back(named + "leaves the window without the focus");
                return;
            }
            const auto pressed = std::find_if(events.begin(), events.end(), [&](const Event &e) {
                return e.kind == "pressed" && !e.fields.empty() && e.fields[0] == button.id;
            });
            if (pressed == events.end()) {
                result_.Failures.push_back(named + "does not press it" +
                                           "\n  the program's menu record last said:" + record_->Recent());
                continue;
            }
            result_.Pressed.push_back(watch_.TitleOf(dialog) + ": \"" + button.name + "\" at " + key->second +
                                      (pressed->fields.size() > 1 ? ": " + pressed->fields[1] : ""));
        }
    }

    const XvfbServer &server_;
    const MenuSweepProgram &program_;
    MenuSweepResult &result_;
    ActiveWindowWatch watch_;
    Display *user_ = nullptr;
    std::unique_ptr<RunningProgram> running_;
    std::unique_ptr<RecordReader> record_;
    fs::path state_;
    std::set<std::string> reportsSeen_;
    // Items of the bar whose Alt and mnemonic do not open their menu.
    std::set<size_t> altRefused_;
    // The items already named as reached only by the arrows.
    std::set<std::string> noMnemonic_;
    // The titles of the dialogs whose buttons were checked.
    std::set<std::string> checkedDialogs_;
    // The program wrote a "keys" line since the item being followed was chosen.
    bool sawKeys_ = false;
    // The last "page" line since then: the page a dialog of several pages shows.
    std::optional<Event> lastPage_;
    Window main_ = 0;
    std::string mainTitle_;
    std::vector<Item> bar_;
    std::vector<Node> menus_;
    std::optional<std::vector<size_t>> exitItem_;
    // The windows and message boxes the item being followed showed.
    std::vector<std::string> seen_;
    // The program is to be started afresh before the next item.
    bool changed_ = false;
};

} // namespace

SweepFolder::SweepFolder() {
    std::string pattern = (fs::temp_directory_path() / "sondrel-menus-XXXXXX").string();
    path_ = sondrel_test::MadeTempFolder(pattern);
}

SweepFolder::~SweepFolder() {
    std::error_code ignored;
    if (!path_.empty())
        fs::remove_all(path_, ignored);
}

MenuSweepResult SweepMenus(const XvfbServer &server, const MenuSweepProgram &program) {
    MenuSweepResult result;
    Sweeper(server, program, result).Run();
    return result;
}

std::vector<std::string> CheckDropDowns(const XvfbServer &server, const MenuSweepProgram &program,
                                        const std::vector<DropDownProbe> &dropDowns) {
    MenuSweepResult result;
    Sweeper sweeper(server, program, result);
    if (!sweeper.Begin())
        return {program.Description + ": " + result.Broken};
    std::vector<std::string> failures;
    for (const DropDownProbe &probe : dropDowns) {
        const std::string fault = sweeper.CheckDropDown(probe);
        if (!fault.empty())
            failures.push_back(program.Description + ": " + probe.What + ": " + fault);
    }
    return failures;
}

MenuSweepResult CheckWindows(const XvfbServer &server, const MenuSweepProgram &program,
                             const std::vector<DropDownProbe> &windows) {
    MenuSweepResult result;
    Sweeper sweeper(server, program, result);
    if (!sweeper.Begin())
        return result;
    for (const DropDownProbe &probe : windows)
        sweeper.CheckWindow(probe);
    return result;
}

std::vector<std::string> PrintPreviewPressFailures(const MenuSweepResult &result,
                                                   const std::string &description) {
    // The preview's buttons in the order they are pressed: the mouse tools by their mnemonics (the
    // selection tool second, and it stays), the others by the keys their tips name.
    struct PreviewButton {
        const char *Name, *Key, *ToolAfter;
    };
    const char *inspection = "; page inspection tool", *selection = "; page selection tool";
    const PreviewButton buttons[] = {
        {"Page Inspection Mouse Tool", "I", inspection},
        {"Page Selection Mouse Tool", "S", selection},
        {"Page setup", "Ctrl+Shift+P", selection},
        {"Print", "Ctrl+P", selection},
        {"Go to first page", "Home", selection},
        {"Go back number of pages", "Page_Up", selection},
        {"Go back one page", "Left", selection},
        {"Go forward one page", "Right", selection},
        {"Go forward number of pages", "Page_Down", selection},
        {"Go to last page", "End", selection},
        {"Show 1 page at a time", "Ctrl+1", selection},
        {"Show 2 pages at a time", "Ctrl+2", selection},
        {"Show 4 pages at a time", "Ctrl+3", selection},
        {"Show 8 pages at a time", "Ctrl+4", selection},
        {"Show 16 pages at a time", "Ctrl+5", selection},
        {"Show 32 pages at a time", "Ctrl+6", selection},
        {"Show 64 pages at a time", "Ctrl+7", selection},
    };
    std::vector<std::string> failures;
    for (const PreviewButton &b : buttons) {
        const auto pressed =
            std::find_if(result.Pressed.begin(), result.Pressed.end(), [&](const std::string &p) {
                return p.find(" - Print Preview") != std::string::npos &&
                       p.find(std::string(": \"") + b.Name) != std::string::npos &&
                       p.find(std::string("\" at ") + b.Key + ": ") != std::string::npos;
            });
        const std::string tool = b.ToolAfter;
        if (pressed == result.Pressed.end())
            failures.push_back(description + ": the print preview's \"" + b.Name + "\" was not pressed by " +
                               b.Key);
        else if (pressed->size() < tool.size() ||
                 pressed->compare(pressed->size() - tool.size(), tool.size(), tool))
            failures.push_back(description + ": the print preview's \"" + b.Name + "\" at " + b.Key +
                               " left the wrong tool: " + *pressed);
    }
    return failures;
}

std::vector<std::string> MenuSweepResult::NotChosen(const std::vector<std::string> &recorded) const {
    // A chosen item is its menu path, then the title of what it opened in brackets ("File > Open...
    // (\"Select a File\")").
    const auto path = [](const std::string &chosen) {
        const std::size_t opened = chosen.find(" (\"");
        return opened == std::string::npos ? chosen : chosen.substr(0, opened);
    };
    std::vector<std::string> missing;
    for (const std::string &item : recorded)
        if (std::none_of(Chosen.begin(), Chosen.end(), [&](const std::string &c) { return path(c) == item; }))
            missing.push_back(item);
    return missing;
}

bool ReadMenuItemList(const std::string &file, std::vector<std::string> *items) {
    std::ifstream in(file);
    if (!in)
        return false;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            items->push_back(line);
    return true;
}

std::string MenuSweepResult::Account(const std::string &description) const {
    const auto lines = [](const std::vector<std::string> &items) {
        std::string text;
        for (const std::string &item : items)
            text += "  " + item + "\n";
        return text;
    };
    return description + ": " + std::to_string(Chosen.size()) + " items chosen in " + std::to_string(Starts) +
           " starts:\n" + lines(Chosen) + "grayed, left:\n" + lines(Grayed) + "no longer in their menus:\n" +
           lines(Unreached) + "dialogs whose buttons were reached by Tab and checked for a key:\n" +
           lines(Tabbed) + "buttons pressed by their own keys, and what the window then showed:\n" +
           lines(Pressed) + "inputs that no access key reaches (Tab does):\n" + lines(InputsWithoutAKey);
}

} // namespace x11test
