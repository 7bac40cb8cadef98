#pragma once
// Every item of a window program's menu bar chosen as its user chooses it, on a desktop (an X
// server with a window manager): the menu opened with Alt and its mnemonic (F10 and the arrows
// where the bar item has none of its own, and where Alt and the mnemonic fail to open it, which
// is a failure of its own), the item taken by its mnemonic or the arrows and Enter, submenus the
// same way. What the menus hold is read from the program's menu record (SONDREL_MENU_RECORD, see
// platform/user/w32u_menu_record.h) as each menu opens, so that an item added to a menu is swept
// without anyone listing it; grayed items are left, as a user cannot choose them. Whatever an
// item opens is closed again the way a user closes it: a dialog with Escape (the window manager's
// close button when Escape leaves it open), a message box with Escape, or No where it asks Yes or
// No, work that goes on behind a window of its own (a movie) cancelled with Escape there.
//
// Before a dialog an item opens is closed, the first time a dialog of its title opens, Tab goes
// round its controls: every enabled button it shows (OK, Cancel, a field's "...", a list's row
// buttons) must be reached by Tab and have a key, its mnemonic, Enter or Escape (the default and
// cancel buttons), a key of its own (a toolbar-like window's: Ctrl+P for Print), or Alt+Down in
// the field whose "..." it is; no two of its controls may answer one mnemonic (its "mnemonics"
// line). The program tells what the dialog holds and where each Tab went in its record ("keys" and
// "focus" lines of the window framework); a window without them is only closed. Each button with a key of its
// own (the print preview's) is then pressed by that key: the window must say that the key pressed that
// button, and what the press opens closes with Escape. Every input a dialog shows must be reached by Tab too;
// those no access key reaches are listed. A dialog of several pages (it names the page it shows in a "page"
// line) is taken to each further page by Ctrl+Tab, as a user goes through them, and Tab goes round each. The
// dialogs a start shows before the main window are checked too, once each, on a start of their
// own (Tab leaves the focus where the answer does not expect it).
//
// An item fails when the program shows a fatal error for it (a message box whose caption says
// "Fatal Error") or leaves a fatal-error report, when the program ends for it (File > Exit must end
// it, and is the only item allowed to; it is chosen last, on a fresh start), when what it opens
// does not close, or when the program stops answering. The program is started again, on desktop
// folders of its own, after an item that ended it, after a failure, after an item that opened
// nothing (it did its work at once: a new document, a view closed, a model run started), and when
// an item changed what is open (its main window's title or its menu bar), so that one item's
// fault hides none of the others and each item meets the document the sweep was asked for.

// GoogleTest before the X headers, whose macros (None) its templates would otherwise meet.
#include <gtest/gtest.h>

#include <X11/X.h>

#include <memory>
#include <string>
#include <vector>

#include "X11TestSupport.h"

namespace x11test {

// A dialog that a start of the program shows before its main window, and the keys that answer it.
struct StartUpAnswer {
    std::string TitleStart;
    std::vector<KeySym> Keys;
};

struct MenuSweepProgram {
    // The command line (program first) and its working folder.
    std::vector<std::string> Arguments;
    std::string WorkingFolder;
    // What the failures name: the program and what it has open ("lumara with a grid").
    std::string Description;
    // The main window's title starts so.
    std::string MainTitleStart;
    // The dialogs each start shows first, answered in any order as they come.
    std::vector<StartUpAnswer> StartUp;
    // Where the starts' desktop folders go (XDG_CONFIG_HOME, XDG_STATE_HOME, XDG_DATA_HOME and
    // TMPDIR), one set a start; fatal-error reports are looked for in their state/sondrel/.
    std::string DesktopRoot;
    // Further changes to the environment.
    Environment Extra;
};

struct MenuSweepResult {
    // The items chosen and the items left grayed, each as its menu path ("Grid > Add Value to
    // Grid...").
    std::vector<std::string> Chosen, Grayed;
    // Items of a menu as first seen that a later start's menu no longer held.
    std::vector<std::string> Unreached;
    // The titles of the dialogs whose buttons were checked.
    std::vector<std::string> Tabbed;
    // The buttons with keys of their own pressed by those keys, each as "WINDOW: "NAME" at KEY:
    // STATE", the state being what the window said it showed after the press.
    std::vector<std::string> Pressed;
    // The inputs of the dialogs that Tab reaches but no access key does (no letter of their label
    // marked), each as "ITEM: "DIALOG": the input labelled "LABEL" "; listed, not failed: many
    // labels are still to be given keys.
    std::vector<std::string> InputsWithoutAKey;
    // One line a failing item: its path, the program and what went wrong.
    std::vector<std::string> Failures;
    // How often the program was started.
    int Starts = 0;
    // A fault of the sweep itself (the program never reached its main window): nothing was swept.
    std::string Broken;

    // What the sweep of the program described did, for the test's log: the items chosen, those
    // left grayed, those no longer in their menus and the dialogs tabbed round, one a line.
    std::string Account(const std::string &description) const;
    // The items of a recorded list (menu paths as Chosen names them, without the title of what
    // they opened) that the sweep did not choose: every item a sweep once reached must be reached
    // again.
    std::vector<std::string> NotChosen(const std::vector<std::string> &recorded) const;
};

// The menu paths of a recorded list file, one a line (blank lines and those starting with "#"
// aside); false when the file cannot be read.
bool ReadMenuItemList(const std::string &file, std::vector<std::string> *items);

MenuSweepResult SweepMenus(const XvfbServer &server, const MenuSweepProgram &program);

// A drop-down of the program (a list, or a "..." button that opens a dialog) and the keys that
// bring the focus to it from the main window as the program starts, each a key with its
// modifiers as the walk-throughs write them ("Alt+L", "Shift+Tab", "F"), or "window TITLE",
// which waits until a window whose title starts so (a dialog the keys before opened) has the
// input focus.
struct DropDownProbe {
    std::string What;
    std::vector<std::string> Keys;
};

// Alt+Down on each drop-down, then Down, then Escape, each drop-down on a fresh start of the
// program, twice: with Down let go first, then with Alt let go first (the order a quick hand often
// takes). Alt+Down must open a window of the program's (the list, or the dialog of a "..."
// button), Down must leave it open, Escape must close it, and from Alt+Down on no menu of the bar
// may open nor the bar's loop start: Alt let go after another key is no menu key. One line a
// failing drop-down, naming the program, the drop-down and the key.
std::vector<std::string> CheckDropDowns(const XvfbServer &server, const MenuSweepProgram &program,
                                        const std::vector<DropDownProbe> &dropDowns);

// The window each probe's keys open from the main window (its last step a "window TITLE"), each
// on a fresh start, checked as the sweep checks a dialog an item opens: Tab round it, and each
// button with a key of its own pressed by that key. A window the menus reach only in a state the
// sweep does not start in (the editor's print preview wants a chosen object) is checked so.
MenuSweepResult CheckWindows(const XvfbServer &server, const MenuSweepProgram &program,
                             const std::vector<DropDownProbe> &windows);

// What of the framework's print preview the result did not press by its keys: one line a button
// of the preview that no press of its key reached, or whose press left the wrong mouse tool.
std::vector<std::string> PrintPreviewPressFailures(const MenuSweepResult &result,
                                                   const std::string &description);

// A folder of a sweep's own in the temporary folder ($TMPDIR), removed with what it holds.
class SweepFolder {
public:
    SweepFolder();
    ~SweepFolder();
    SweepFolder(const SweepFolder &) = delete;
    SweepFolder &operator=(const SweepFolder &) = delete;
    const std::string &Path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The test fixture of a sweep: a virtual desktop (an X server with its window manager) and a folder
// of the sweep's own, made before each test; where no X server can start the test is skipped,
// saying why. Base is the fixture's own GoogleTest base (TestWithParam for a sweep of each kind).
template <class Base = ::testing::Test> class SweepOnADesktop : public Base {
protected:
    void SetUp() override {
        std::string why;
        Server = XvfbServer::StartDesktop(&why);
        if (!Server)
            GTEST_SKIP() << why;
        ASSERT_FALSE(Folder.Path().empty());
    }

    std::unique_ptr<XvfbServer> Server;
    SweepFolder Folder;
};

} // namespace x11test
