// The gallery under a private X server: the dialogs page (a standard dialog over the main window),
// the colour pick dialog and the text page give the same pixels as under the headless display, the
// framework's own file dialog takes a typed name and Enter as its answer and Escape as the common dialogs'
// cancel, and a text edit exchanges its Windows-1252 text with other programs' UTF-8 through the clipboard.

#include "SondrelTestProcess.h"
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "SondrelTempFolder.h"
#include "X11TestSupport.h"

namespace {

using x11test::Environment;
using x11test::RunningProgram;
using x11test::XvfbServer;

constexpr int kPatienceMs = 20000;
constexpr int kWidth = 1920, kHeight = 1080; // the headless screen's, and the test server's

class GalleryX11 : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        server_ = XvfbServer::Start(&why, kWidth, kHeight);
        if (!server_)
            GTEST_SKIP() << "no X server for the gallery's display tests: " << why;
        peer_ = XOpenDisplay(server_->Display().c_str());
        ASSERT_NE(peer_, nullptr);
    }
    void TearDown() override {
        if (peer_)
            XCloseDisplay(peer_);
        if (!dump_.empty())
            std::remove(dump_.c_str());
    }
    Environment X11() const { return {{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server_->Display()}}; }

    // Pixels of the program's windows (the mapped top-level windows: the frames around them are
    // the business of an X window manager, which the test server has none of) that differ between
    // the X screen and the headless screen, read again until they agree or the patience runs out.
    long Differences(const std::vector<uint32_t> &headless) {
        return x11test::ScreenDifferences(peer_, headless, 0, kPatienceMs);
    }

    // Waits until the program shows the given number of windows; false when the patience runs out.
    bool WaitForWindows(unsigned count) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
        while (std::chrono::steady_clock::now() < limit) {
            XSync(peer_, False);
            Window rootReturn, parent, *children = nullptr;
            unsigned n = 0, viewable = 0;
            const x11test::VanishedWindowsIgnored vanished(peer_);
            XQueryTree(peer_, DefaultRootWindow(peer_), &rootReturn, &parent, &children, &n);
            for (unsigned i = 0; i < n; ++i) {
                XWindowAttributes a;
                if (XGetWindowAttributes(peer_, children[i], &a) && a.map_state == IsViewable)
                    ++viewable;
            }
            if (children)
                XFree(children);
            if (viewable >= count)
                return true;
        }
        return false;
    }

    std::unique_ptr<RunningProgram> StartUnderX11(std::vector<const char *> args) {
        args.insert(args.begin(), KVF_GALLERY_PROGRAM);
        args.push_back(nullptr);
        return RunningProgram::Start(args.data(), X11());
    }
    static bool WaitForLine(RunningProgram &program, const std::string &start, std::string *line) {
        while (program.ReadLine(line, kPatienceMs))
            if (line->rfind(start, 0) == 0)
                return true;
        return false;
    }

    // At most allowedDifferences pixels may differ; the X screen is kept as
    // "gallery-x11-<page>.png" when asked and xwd and GraphicsMagick are there.
    void ExpectPageAsUnderTheHeadlessDisplay(const char *page, long allowedDifferences = 0,
                                             bool keepScreenshot = false);

    std::unique_ptr<XvfbServer> server_;
    Display *peer_ = nullptr;
    std::string dump_;
};

void TypeName(Display *d, const char *text) {
    for (const char *c = text; *c; ++c)
        x11test::FakeTap(d, XStringToKeysym(std::string(1, *c).c_str()));
}

// A key pressed with a modifier held.
void TapWith(Display *d, KeySym modifier, KeySym key) {
    x11test::FakeKey(d, modifier, true);
    x11test::FakeTap(d, key);
    x11test::FakeKey(d, modifier, false);
    XSync(d, False);
}

} // namespace

// Shows one page headless and under X11; the program's windows must agree pixel for pixel.
void GalleryX11::ExpectPageAsUnderTheHeadlessDisplay(const char *page, long allowedDifferences,
                                                     bool keepScreenshot) {
    std::string folder = sondrel_test::TempPattern("sondrel-gallery-XXXXXX");
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    dump_ = std::string(folder) + "/" + page + ".rgb";
    const char *headlessArgs[] = {KVF_GALLERY_PROGRAM, "--show",      page,
                                  "--screen-dump",     dump_.c_str(), nullptr};
    std::string out, errors;
    ASSERT_EQ(x11test::RunProgram(headlessArgs, {{"SONDREL_DISPLAY", "headless"}}, "", &out, &errors), 0)
        << errors;
    std::vector<uint32_t> headless(size_t(kWidth) * kHeight);
    {
        std::ifstream in(dump_, std::ios::binary);
        in.read(reinterpret_cast<char *>(headless.data()), std::streamsize(headless.size() * 4));
        ASSERT_TRUE(in) << "no screen dump";
    }
    std::remove(dump_.c_str());
    rmdir(folder.c_str());

    auto program = StartUnderX11({"--show", page});
    ASSERT_NE(program, nullptr);
    std::string line;
    ASSERT_TRUE(WaitForLine(*program, "ready", &line)) << program->Errors();
    EXPECT_LE(Differences(headless), allowedDifferences) << page;
    dump_.clear();
    if (keepScreenshot && sondrel_test::ProgramOnPath("xwd") && sondrel_test::ProgramOnPath("gm")) {
        const std::string png = std::string("gallery-x11-") + page + ".png";
        EXPECT_EQ(sondrel_test::SaveDisplayAsPng(server_->Display(), png), 0) << png;
    }
}

TEST_F(GalleryX11, DialogsPageLooksAsUnderTheHeadlessDisplay) {
    ExpectPageAsUnderTheHeadlessDisplay("dialogs");
}

// The grids, and the same page with a one-of cell's list open in its own window over the grid.
TEST_F(GalleryX11, GridsPageLooksAsUnderTheHeadlessDisplay) {
    for (const char *page : {"grids", "grids-dropdown"}) {
        SCOPED_TRACE(page);
        ExpectPageAsUnderTheHeadlessDisplay(page);
    }
}

// Text edits in both fonts, characters above 127, a selected single-line edit, scroll bars.
TEST_F(GalleryX11, TextPageLooksAsUnderTheHeadlessDisplay) {
    ExpectPageAsUnderTheHeadlessDisplay("text");
}

// The open dropdown is an override-redirect window of its own over the dialog.
TEST_F(GalleryX11, ADialogWithItsDropdownOpenLooksAsUnderTheHeadlessDisplay) {
    ExpectPageAsUnderTheHeadlessDisplay("dialogs-dropdown");
}

// A colour input with its list of swatches open, and the colour pick dialog, whose map is a
// picture in device pixels.
TEST_F(GalleryX11, ColorListAndPickDialogLookAsUnderTheHeadlessDisplay) {
    for (const char *page : {"color-list", "color-pick"}) {
        SCOPED_TRACE(page);
        ExpectPageAsUnderTheHeadlessDisplay(page);
    }
}

// The document pages: the browser, the print preview at four pages and the simple document
// dialog. Each X screen is left beside the test as "gallery-x11-<page>.png", taken with xwd and
// GraphicsMagick as a person would, when both are there. The preview's page pictures are drawn
// oversampled by a factor that follows the time drawing takes, real time on the X server and
// virtual time headless, so their small text may differ in a few pixels; every other pixel agrees.
TEST_F(GalleryX11, DocumentPagesLookAsUnderTheHeadlessDisplay) {
    for (const char *page : {"documents-browser", "documents-preview", "documents-simple-dialog"}) {
        SCOPED_TRACE(page);
        const long allowed = std::string(page) == "documents-preview" ? long(kWidth) * kHeight / 100 - 1 : 0;
        ExpectPageAsUnderTheHeadlessDisplay(page, allowed, true);
    }
}

// A chart drawn through its graph picture in a picture control.
// The style dialogs over the main window: the symbol dialog with its library page, thumbnails
// and preview, the brush dialog with a recoloured crosshatch; both screenshots are kept.
TEST_F(GalleryX11, SymbolDialogLooksAsUnderTheHeadlessDisplay) {
    ExpectPageAsUnderTheHeadlessDisplay("symbol-dialog", 0, true);
}

TEST_F(GalleryX11, BrushDialogLooksAsUnderTheHeadlessDisplay) {
    ExpectPageAsUnderTheHeadlessDisplay("brush-dialog", 0, true);
}

TEST_F(GalleryX11, ChartPageLooksAsUnderTheHeadlessDisplay) {
    ExpectPageAsUnderTheHeadlessDisplay("chart", 0, true);
}

// The form editor: its sample on a page, the cell tree and both toolbars.
TEST_F(GalleryX11, FormsPageLooksAsUnderTheHeadlessDisplay) {
    ExpectPageAsUnderTheHeadlessDisplay("forms", 0, true);
}

// The map control on a turned map with its north arrow.
TEST_F(GalleryX11, MapPageLooksAsUnderTheHeadlessDisplay) {
    ExpectPageAsUnderTheHeadlessDisplay("map", 0, true);
}

TEST_F(GalleryX11, FileDialogTakesATypedNameAndEnter) {
    auto program = StartUnderX11({"--ask-open-file"});
    ASSERT_NE(program, nullptr);
    // The main window and the dialog, whose name field has the focus.
    ASSERT_TRUE(WaitForWindows(2)) << program->Errors();
    TypeName(peer_, "report");
    x11test::FakeTap(peer_, XK_Return);
    XSync(peer_, False);
    std::string line;
    WaitForLine(*program, "chose", &line);
    EXPECT_EQ(line, "chose /cases/report") << program->Errors();
    std::string rest;
    EXPECT_EQ(program->Wait(&rest, kPatienceMs), 0) << program->Errors();
}

TEST_F(GalleryX11, FileDialogEscapeIsTheCommonDialogCancel) {
    auto program = StartUnderX11({"--ask-open-file"});
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(WaitForWindows(2)) << program->Errors();
    x11test::FakeTap(peer_, XK_Escape);
    XSync(peer_, False);
    std::string line;
    WaitForLine(*program, "cancelled", &line);
    EXPECT_EQ(line, "cancelled 0") << program->Errors();
    std::string rest;
    EXPECT_EQ(program->Wait(&rest, kPatienceMs), 0) << program->Errors();
}

// The text page's focused single-line edit holds a Windows-1252 text, all of it selected. Ctrl+C
// gives it to other programs as UTF-8; a text that another program put on the clipboard pastes
// with Ctrl+V (its first line, the edit having one, with a notice of the rest) as the same
// characters, which the next copy gives back unchanged: an edit holding anything but Windows-1252
// would come back altered.
TEST_F(GalleryX11, TextEditClipboardSpeaksUtf8WithOtherPrograms) {
    if (!x11test::HaveProgram("xclip"))
        GTEST_SKIP() << "xclip is not installed";
    const std::string display = server_->Display();
    // The clipboard as xclip reads it, once it reads the expected text or the patience runs out.
    auto clipboardBecomes = [&display](const std::string &expected) {
        const char *argv[] = {"xclip", "-o", "-selection", "clipboard", nullptr};
        std::string out;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
        do {
            out.clear();
            if (x11test::RunWithDisplay(display, argv, "", &out) == 0 && out == expected)
                break;
        } while (std::chrono::steady_clock::now() < limit);
        return out;
    };
    auto program = StartUnderX11({"--show", "text"});
    ASSERT_NE(program, nullptr);
    std::string line;
    ASSERT_TRUE(WaitForLine(*program, "ready", &line)) << program->Errors();

    TapWith(peer_, XK_Control_L, XK_c);
    EXPECT_EQ(clipboardBecomes("Caf\xC3\xA9 cr\xC3\xA8me, s'il vous pla\xC3\xAEt"),
              "Caf\xC3\xA9 cr\xC3\xA8me, s'il vous pla\xC3\xAEt");

    const Atom clipboard = XInternAtom(peer_, "CLIPBOARD", False);
    const Window before = XGetSelectionOwner(peer_, clipboard);
    const char *set[] = {"xclip", "-i", "-selection", "clipboard", nullptr};
    ASSERT_EQ(
        x11test::RunWithDisplay(display, set, "na\xC3\xAFve \xE2\x82\xAC 5\xC2\xBD\nsecond line", nullptr),
        0);
    // xclip takes the selection from a process of its own, a moment after the command returns.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (XGetSelectionOwner(peer_, clipboard) == before && std::chrono::steady_clock::now() < limit)
        XSync(peer_, False);
    // The edit takes the first line and says in a notice what it left out; Enter closes the
    // notice, and the keys after it reach the edit again.
    const size_t windowsBefore = x11test::MappedWindows(peer_).size();
    TapWith(peer_, XK_Control_L, XK_v);
    const auto noticeLimit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (x11test::MappedWindows(peer_).size() <= windowsBefore &&
           std::chrono::steady_clock::now() < noticeLimit)
        XSync(peer_, False);
    ASSERT_GT(x11test::MappedWindows(peer_).size(), windowsBefore) << "no notice of the lines left out";
    x11test::FakeTap(peer_, XK_Return);
    XSync(peer_, False);
    while (x11test::MappedWindows(peer_).size() > windowsBefore &&
           std::chrono::steady_clock::now() < noticeLimit)
        XSync(peer_, False);
    ASSERT_EQ(x11test::MappedWindows(peer_).size(), windowsBefore) << "the notice stayed open";
    TapWith(peer_, XK_Shift_L, XK_Home);
    TapWith(peer_, XK_Control_L, XK_c);
    EXPECT_EQ(clipboardBecomes("na\xC3\xAFve \xE2\x82\xAC 5\xC2\xBD"), "na\xC3\xAFve \xE2\x82\xAC 5\xC2\xBD");
}

// Tab moves the focus through a page as through a dialog: into the multi-line edit, which takes
// no tabs, and out of it again to the auto-resizing edit below, where typing then lands.
TEST_F(GalleryX11, TabLeavesAMultiLineEditThatTakesNoTabs) {
    if (!x11test::HaveProgram("xclip"))
        GTEST_SKIP() << "xclip is not installed";
    auto program = StartUnderX11({"--show", "text"});
    ASSERT_NE(program, nullptr);
    std::string line;
    ASSERT_TRUE(WaitForLine(*program, "ready", &line)) << program->Errors();
    // Single line, password, multi-line, auto-resizing.
    for (int i = 0; i < 3; ++i)
        x11test::FakeTap(peer_, XK_Tab);
    x11test::FakeTap(peer_, XK_x);
    TapWith(peer_, XK_Shift_L, XK_End);
    TapWith(peer_, XK_Control_L, XK_c);
    const char *argv[] = {"xclip", "-o", "-selection", "clipboard", nullptr};
    std::string out;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    do {
        out.clear();
        x11test::RunWithDisplay(server_->Display(), argv, "", &out);
    } while (out != "An auto-resizing edit" && std::chrono::steady_clock::now() < limit);
    EXPECT_EQ(out, "An auto-resizing edit");
}

// Under a German keyboard layout the text edit receives exactly what was typed: the letters
// that have keys of their own, a dead key's accent and compose sequences, read back through the
// clipboard as UTF-8. The typist connects after the layout changed, so it presses the new keys.
TEST_F(GalleryX11, GermanLayoutTypesIntoTheTextEdit) {
    if (!x11test::HaveProgram("xclip") || !x11test::HaveProgram("setxkbmap"))
        GTEST_SKIP() << "xclip or setxkbmap is not installed";
    auto program = StartUnderX11({"--show", "text"});
    ASSERT_NE(program, nullptr);
    std::string line;
    ASSERT_TRUE(WaitForLine(*program, "ready", &line)) << program->Errors();
    const char *layout[] = {"setxkbmap", "-layout", "de", "-option", "compose:ralt", nullptr};
    std::string out;
    ASSERT_EQ(x11test::RunWithDisplay(server_->Display(), layout, "", &out), 0) << out;
    Display *typist = XOpenDisplay(server_->Display().c_str());
    ASSERT_NE(typist, nullptr);
    // The focused edit's text is all selected: the first key replaces it.
    for (KeySym k : {XK_udiaeresis, XK_Odiaeresis, XK_adiaeresis, XK_ssharp, XK_z, XK_dead_acute, XK_e,
                     XK_Multi_key, XK_o, XK_c, XK_Multi_key, XK_e, XK_equal})
        EXPECT_TRUE(x11test::TypeKeysym(typist, k)) << XKeysymToString(k);
    TapWith(typist, XK_Shift_L, XK_Home);
    TapWith(typist, XK_Control_L, XK_c);
    XCloseDisplay(typist);
    const std::string typed = "\xC3\xBC\xC3\x96\xC3\xA4\xC3\x9Fz\xC3\xA9\xC2\xA9\xE2\x82\xAC"; // üÖäßzé©€
    const char *argv[] = {"xclip", "-o", "-selection", "clipboard", nullptr};
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    do {
        out.clear();
        x11test::RunWithDisplay(server_->Display(), argv, "", &out);
    } while (out != typed && std::chrono::steady_clock::now() < limit);
    EXPECT_EQ(out, typed);
}

// The controls page shows where Tab put the focus: the row of buttons (above the page's
// animations) changes with each Tab.
TEST_F(GalleryX11, TabShowsTheFocusMarkOnTheControlsPage) {
    auto program = StartUnderX11({"--show", "controls"});
    ASSERT_NE(program, nullptr);
    std::string line;
    ASSERT_TRUE(WaitForLine(*program, "ready", &line)) << program->Errors();
    // The buttons' part of the screen as the server has it now.
    constexpr int kTop = 80, kWidthShown = 600, kHeightShown = 80;
    auto screen = [this] {
        XSync(peer_, False);
        XImage *image = XGetImage(peer_, DefaultRootWindow(peer_), 0, kTop, kWidthShown, kHeightShown,
                                  AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        if (!image)
            return pixels;
        for (int y = 0; y < kHeightShown; ++y)
            for (int x = 0; x < kWidthShown; ++x)
                pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    };
    std::vector<uint32_t> before = screen();
    for (int tab = 1; tab <= 2; ++tab) {
        x11test::FakeTap(peer_, XK_Tab);
        XSync(peer_, False);
        // Until the program has drawn the mark (or the patience runs out).
        std::vector<uint32_t> after;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
        do
            after = screen();
        while (after == before && std::chrono::steady_clock::now() < limit);
        EXPECT_NE(after, before) << "Tab " << tab;
        before = after;
    }
}

// The web-tile layer's options dialog, opened through its layer; its X screen is left beside the
// test as "gallery-x11-web-tile-options.png".
TEST_F(GalleryX11, WebTileOptionsDialogLooksAsUnderTheHeadlessDisplay) {
    ExpectPageAsUnderTheHeadlessDisplay("web-tile-options", 0, true);
}

// The map layer list, and the shapefile layer options dialog on its "Drawing" page over the main
// window; each X screen is left beside the test as "gallery-x11-<page>.png".
TEST_F(GalleryX11, LayerPagesLookAsUnderTheHeadlessDisplay) {
    for (const char *page : {"layer-list", "shapefile-options"}) {
        SCOPED_TRACE(page);
        ExpectPageAsUnderTheHeadlessDisplay(page, 0, true);
    }
}

// ---- Screens of other sizes and resolutions ----

namespace {

// A top-level window of the program as the X server has it.
struct ShownWindow {
    Window id;
    int x, y, width, height;
    std::string title; // _NET_WM_NAME
    std::string type;  // the name of its _NET_WM_WINDOW_TYPE atom, or empty
    Window transientFor;
};

std::string WindowTypeOf(Display *d, Window w) {
    Atom type = None, actual;
    int format;
    unsigned long items, after;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), 0, 1, False, XA_ATOM, &actual,
                           &format, &items, &after, &data) == Success &&
        data && items == 1)
        type = *reinterpret_cast<Atom *>(data);
    if (data)
        XFree(data);
    if (type == None)
        return {};
    char *name = XGetAtomName(d, type);
    std::string text = name ? name : "";
    if (name)
        XFree(name);
    return text;
}

// The mapped top-level windows other than override-redirect ones (menus, tips), bottom first.
std::vector<ShownWindow> ShownWindows(Display *d) {
    std::vector<ShownWindow> out;
    XSync(d, False);
    const x11test::VanishedWindowsIgnored vanished(d);
    Window rootReturn, parent, *children = nullptr;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &rootReturn, &parent, &children, &n);
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable || a.override_redirect ||
            a.c_class != InputOutput)
            continue;
        ShownWindow w{children[i], a.x, a.y, a.width, a.height, {}, WindowTypeOf(d, children[i]), 0};
        XTextProperty name{};
        if (XGetTextProperty(d, children[i], &name, XInternAtom(d, "_NET_WM_NAME", False)) && name.value) {
            w.title.assign(reinterpret_cast<const char *>(name.value), name.nitems);
            XFree(name.value);
        }
        XGetTransientForHint(d, children[i], &w.transientFor);
        out.push_back(w);
    }
    if (children)
        XFree(children);
    return out;
}

// Shows a page of the gallery under a server and answers its windows once it is drawn.
std::vector<ShownWindow> ShowPage(const XvfbServer &server, Display *peer, const char *page) {
    const char *argv[] = {KVF_GALLERY_PROGRAM, "--show", page, nullptr};
    auto program = RunningProgram::Start(argv, {{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server.Display()}});
    if (!program)
        return {};
    std::string line;
    while (program->ReadLine(&line, kPatienceMs) && line != "ready") {
    }
    return ShownWindows(peer);
}

std::string Describe(const ShownWindow &w) {
    return "\"" + w.title + "\" at " + std::to_string(w.x) + "," + std::to_string(w.y) + " size " +
           std::to_string(w.width) + "x" + std::to_string(w.height);
}

} // namespace

// On a screen smaller than the 1920 x 1080 the gallery was first laid out for, the main window
// and every dialog lie wholly on the screen; at twice the resolution on a larger screen the same
// dialogs are twice the size. Every window carries its caption as its X title, and a dialog is
// a dialog of the main window for the X window manager.
TEST(GalleryX11Screens, WindowsFitTheScreenAndScaleWithItsResolution) {
    struct ScreenCase {
        int width, height, dpi;
    } screens[] = {{1600, 1000, 96}, {2560, 1440, 192}};
    const char *pages[] = {"dialogs",
                           "dialogs-message",
                           "color-pick",
                           "symbol-dialog",
                           "brush-dialog",
                           "forms-cell-size",
                           "forms-cell-borders",
                           "web-tile-options",
                           "shapefile-options",
                           "coordinate-system-chooser",
                           "documents-simple-dialog"};
    std::map<std::string, std::vector<ShownWindow>> at96;
    for (const ScreenCase &screen : screens) {
        std::string why;
        auto server =
            XvfbServer::Start(&why, screen.width, screen.height, XvfbServer::Clients::Allowed, screen.dpi);
        if (!server)
            GTEST_SKIP() << "no X server for the gallery's display tests: " << why;
        Display *peer = XOpenDisplay(server->Display().c_str());
        ASSERT_NE(peer, nullptr);
        for (const char *page : pages) {
            SCOPED_TRACE(std::string(page) + " at " + std::to_string(screen.dpi) + " dpi");
            const std::vector<ShownWindow> windows = ShowPage(*server, peer, page);
            ASSERT_GE(windows.size(), 2u) << "the main window and a dialog";
            for (const ShownWindow &w : windows) {
                EXPECT_GE(w.x, 0) << Describe(w);
                EXPECT_GE(w.y, 0) << Describe(w);
                EXPECT_LE(w.x + w.width, screen.width) << Describe(w);
                EXPECT_LE(w.y + w.height, screen.height) << Describe(w);
                EXPECT_FALSE(w.title.empty()) << Describe(w);
            }
            const ShownWindow &dialog = windows.back();
            EXPECT_EQ(dialog.type, "_NET_WM_WINDOW_TYPE_DIALOG") << Describe(dialog);
            EXPECT_NE(dialog.transientFor, Window(0)) << Describe(dialog);
            if (screen.dpi == 96) {
                at96[page] = windows;
            } else if (!at96[page].empty() && 2 * at96[page].back().width < screen.width - 96 &&
                       2 * at96[page].back().height < screen.height - 96) {
                // Twice the pixels (give or take what the fonts round to) where twice the size
                // fits: a larger dialog is fitted to the screen.
                const ShownWindow &small = at96[page].back();
                EXPECT_NEAR(double(dialog.width) / small.width, 2.0, 0.15)
                    << Describe(small) << " " << Describe(dialog);
                EXPECT_NEAR(double(dialog.height) / small.height, 2.0, 0.15)
                    << Describe(small) << " " << Describe(dialog);
            }
        }
        XCloseDisplay(peer);
    }
}

// The caption the framework draws in a dialog shows whether the dialog is the active window: it
// changes when another program's window takes the keyboard and comes back when the dialog has
// it again.
TEST_F(GalleryX11, DialogCaptionShowsTheActiveState) {
    auto program = StartUnderX11({"--show", "dialogs"});
    ASSERT_NE(program, nullptr);
    std::string line;
    ASSERT_TRUE(WaitForLine(*program, "ready", &line)) << program->Errors();
    const std::vector<ShownWindow> windows = ShownWindows(peer_);
    ASSERT_GE(windows.size(), 2u);
    const ShownWindow dialog = windows.back();
    ASSERT_EQ(dialog.title, "Plot Options");
    auto caption = [&] {
        XSync(peer_, False);
        XImage *image = XGetImage(peer_, dialog.id, 0, 0, unsigned(dialog.width), 24, AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        if (!image)
            return pixels;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < dialog.width; ++x)
                pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    };
    // Waits until the caption is (or is not) the given picture.
    auto waitFor = [&](const std::vector<uint32_t> &picture, bool same) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
        std::vector<uint32_t> now;
        do
            now = caption();
        while ((now == picture) != same && std::chrono::steady_clock::now() < limit);
        return now;
    };
    // The dialog takes the X focus once it is mapped (until then the server would give it back).
    auto focusIs = [&](Window expected) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
        Window focus = 0;
        int revert = 0;
        do
            XGetInputFocus(peer_, &focus, &revert);
        while (focus != expected && std::chrono::steady_clock::now() < limit);
        return focus == expected;
    };
    ASSERT_TRUE(focusIs(dialog.id));
    const std::vector<uint32_t> active = caption();
    const Window other = XCreateSimpleWindow(peer_, DefaultRootWindow(peer_), 0, 0, 50, 50, 0, 0, 0);
    XMapWindow(peer_, other);
    XSync(peer_, False);
    XSetInputFocus(peer_, other, RevertToParent, CurrentTime);
    const std::vector<uint32_t> inactive = waitFor(active, false);
    EXPECT_NE(inactive, active);
    XSetInputFocus(peer_, dialog.id, RevertToParent, CurrentTime);
    EXPECT_EQ(waitFor(active, true), active);
    XDestroyWindow(peer_, other);
}
