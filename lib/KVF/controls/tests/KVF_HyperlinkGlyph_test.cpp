// Hyperlinks: the address made from the text, the desktop opener's argument vector for links
// followed by a click (the shell stand-in runs a fake opener found on PATH that writes its
// arguments into a FIFO), the keyboard activation at the release, a disabled link, the size and
// the underline.

#include "KVF_HyperlinkGlyph.h"
#include "SondrelTestProcess.h"

#include "KVFControlTestSupport.h"
#include "KVF_Metrics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(KVF_HyperlinkGlyph, AddressMadeFromTheText) {
    struct Case {
        const char *text, *url, *expected;
    };
    const Case cases[] = {
        {"example.org", "", "http://example.org"},
        {"//example.org/a", "", "http://example.org/a"},
        {"someone@example.org", "", "mailto:someone@example.org"},
        // A colon wins over an at sign: the text is taken as it is.
        {"mailto:someone@example.org", "", "mailto:someone@example.org"},
        {"https://example.org", "", "https://example.org"},
        // A given address is kept whatever the text.
        {"Our site", "https://example.org/x", "https://example.org/x"},
        {"a@b", "http://c", "http://c"},
    };
    for (const Case &c : cases) {
        // The address is ready straight after construction: this link has no parent, no computed
        // size and no layout.
        URL_LinkGlyph link(c.text, c.url);
        EXPECT_EQ(Str(link.GetURL()), c.expected) << c.text;
    }
}

// A fake desktop opener on PATH that writes its arguments, one a line, into a FIFO; reading the
// FIFO waits for the opener without sleeping.
class FakeOpener {
public:
    FakeOpener() {
        // The process number keeps test processes that run at the same time apart. Two openers
        // alive in one process would share this directory, so each test makes one at most.
        Root = fs::temp_directory_path() / ("hyperlink_test_" + std::to_string(getpid()));
        fs::remove_all(Root);
        fs::create_directories(Root / "bin");
        Fifo = Root / "args.fifo";
        if (const char *path = std::getenv("PATH"))
            SavedPath = path;
        // PATH is replaced, not extended, so a real opener on the machine cannot be found. The
        // script must then manage without external programs: it names its shell by an absolute
        // path and otherwise uses shell syntax and printf, a builtin in common shells.
        setenv("PATH", (Root / "bin").c_str(), 1);
        const fs::path opener = Root / "bin/xdg-open";
        // The redirection stands after the whole loop, so the FIFO is opened once and the reader
        // meets the end of file after the last argument. The quoted "$@" keeps an argument with
        // blanks in one piece. The stream is a temporary, so the script is flushed and closed
        // before it is made executable and run.
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                              << sondrel_test::ShellQuoted(Fifo.string()) << "\n";
        fs::permissions(opener, fs::perms::owner_all);
    }
    ~FakeOpener() {
        if (SavedPath)
            setenv("PATH", SavedPath->c_str(), 1);
        else
            unsetenv("PATH");
        fs::remove_all(Root);
    }
    // Call this before the click: without a FIFO in place the script's redirection would create a
    // regular file, and the reader would have nothing to wait on. Removing a missing file is no
    // error, so the first call needs no special case.
    void Expect() {
        fs::remove(Fifo);
        EXPECT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    }
    // The arguments the opener was started with, one a line.
    std::string Arguments() const {
        // Opening for reading blocks until the opener opens the other end, so this must follow a
        // click that starts it. The opener blocks in the same way until this line, so the click
        // has to return without waiting for it to end.
        std::ifstream in(Fifo);
        // Reading raw characters keeps the newlines, so an address split into two arguments would
        // show as two lines.
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    fs::path Root, Fifo;
    // Empty when PATH was not set at all, which the destructor restores by unsetting it; a PATH
    // set to an empty string is kept as such.
    std::optional<std::string> SavedPath;
};

struct PlacedLink {
    explicit PlacedLink(KVF_HyperlinkGlyph *l) : link(l) {
        EnsureFrameworkInitialized();
        root.AddChild(link);
        // The size must be computed before it is read. The link then gets exactly its natural
        // size, and the centre of that box is where the mouse messages go.
        link->UpdateDesiredSize();
        const KVF_Point size = link->GetDesiredSize().GetNatural();
        root.LayoutChild(link, KVF_Rectangle(KVF_Point(10, 10), size));
    }
    KVF_Point Over() const { return Centre(link->GetBoundingBox()); }
    void Click() {
        KVF_LeftDownMouseMessage down(Over());
        root.Dispatch(down);
        KVF_LeftUpMouseMessage up(Over());
        root.Dispatch(up);
    }
    FocusRoot root;
    KVF_HyperlinkGlyph *link;
};

TEST(KVF_HyperlinkGlyph, AClickOpensTheAddressThroughTheDesktopOpener) {
    FakeOpener opener;
    struct Case {
        const char *text, *argument;
    };
    const Case cases[] = {
        {"example.org", "http://example.org\n"},
        {"//example.org", "http://example.org\n"},
        {"someone@example.org", "mailto:someone@example.org\n"},
        // Blanks and semicolons are encoded, and the address arrives as one argument.
        {"-x; rm -rf y", "http://-x%3B%20rm%20-rf%20y\n"},
    };
    for (const Case &c : cases) {
        PlacedLink placed(new URL_LinkGlyph(c.text, ""));
        opener.Expect();
        placed.Click();
        EXPECT_EQ(opener.Arguments(), c.argument) << c.text;
    }
}

TEST(KVF_HyperlinkGlyph, KeysFollowAtTheReleaseAndADisabledLinkOnlyKeepsItsCursor) {
    int followed = 0;
    PlacedLink placed(
        new KVF_CallbackHyperlinkGlyph("Details", KV_Functor<void>([&followed] { ++followed; })));
    // Keys carry no position; the link gets them from the root because it is on the focus path.
    placed.link->PutOnFocusPath();
    for (char key : {' ', '\r'}) {
        KVF_DownKeyMessage down(key);
        placed.root.Dispatch(down);
        EXPECT_TRUE(down.IsHandled());
        // The count is 0 at the blank's press and 1 at Return's press, because the blank's release
        // has followed the link in between.
        EXPECT_EQ(followed, key == ' ' ? 0 : 1) << "a press alone follows nothing";
        KVF_UpKeyMessage up(key);
        placed.root.Dispatch(up);
        EXPECT_TRUE(up.IsHandled());
    }
    EXPECT_EQ(followed, 2);
    KVF_DownKeyMessage other('a');
    placed.root.Dispatch(other);
    EXPECT_FALSE(other.IsHandled());
    placed.Click();
    EXPECT_EQ(followed, 3);
    // A press elsewhere and a release over the link also follows it.
    KVF_LeftUpMouseMessage up(placed.Over());
    placed.root.Dispatch(up);
    EXPECT_EQ(followed, 4);

    // From here the count must stay at 4: neither the click nor the blank's press and release may
    // follow the link.
    placed.link->SetEnabled(false);
    placed.Click();
    KVF_DownKeyMessage down(' ');
    placed.root.Dispatch(down);
    KVF_UpKeyMessage release(' ');
    placed.root.Dispatch(release);
    EXPECT_EQ(followed, 4);
    EXPECT_FALSE(release.IsHandled());
    // Starting from the default cursor makes sure that the pointing hand found below was set by
    // the message.
    KVR_Cursor::SetCursor(KVF_GetCursorMetric(KVF_CursorMetric_Default));
    KVF_SetCursorMouseMessage cursor(placed.Over());
    placed.root.Dispatch(cursor);
    EXPECT_TRUE(cursor.IsHandled());
    EXPECT_TRUE(KVR_Cursor::GetCursor() == KVF_GetCursorMetric(KVF_CursorMetric_PointingHand));
}

TEST(KVF_HyperlinkGlyph, SizeIsTheTextPlusMarginsAndTheUnderline) {
    EnsureFrameworkInitialized();
    const KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVR_ConcreteFont &font = KVF_GetFontMetric(KVF_FontMetric_Label);
    URL_LinkGlyph link("example.org", "");
    link.UpdateDesiredSize();
    const KVF_Point text = font.GetSize("example.org", dc.GetDC());
    EXPECT_EQ(link.GetDesiredSize().GetNatural(), KVF_Point(text.x + 2, text.y + 3));
    EXPECT_EQ(link.GetDesiredSize().GetMinimum(), link.GetDesiredSize().GetNatural());
    EXPECT_EQ(link.GetDesiredSize().GetMaximum(), link.GetDesiredSize().GetNatural());
    // An empty text is measured as one blank, so the link keeps the height of a text line instead
    // of shrinking to its margins.
    URL_LinkGlyph empty("", "http://example.org");
    empty.UpdateDesiredSize();
    const KVF_Point blank = font.GetSize(" ", dc.GetDC());
    EXPECT_EQ(empty.GetDesiredSize().GetNatural(), KVF_Point(blank.x + 2, blank.y + 3));
}

TEST(KVF_HyperlinkGlyph, EnabledLinksAreUnderlinedInTheLinkColourDisabledOnesAreNot) {
    PlacedLink placed(new URL_LinkGlyph("example.org", ""));
    const KVF_Rectangle box = placed.link->GetBoundingBox();
    // The second row from the bottom: with y 10 and height 18 the box ends at row 27 and the
    // underline lies in row 26.
    const int underline = box.y + box.height - 2;
    const KVR_Color link = KVF_GetColorMetric(KVF_ColorMetric_Hyperlink);
    auto countInk = [&](bool enabled) {
        placed.link->SetEnabled(enabled);
        BitmapCanvas canvas(200, 60);
        placed.root.Draw(canvas.Canvas);
        int n = 0;
        for (int x = box.x; x < box.x + box.width; ++x)
            n += canvas.At(x, underline) == link ? 1 : 0;
        return n;
    };
    // The line spans the whole box, margins included, which the strokes of the letters alone could
    // not fill.
    EXPECT_EQ(countInk(true), box.width);
    // The bound is half the width rather than zero, so a few pixels that happen to match do not
    // count as an underline.
    EXPECT_LT(countInk(false), box.width / 2);
}

TEST(KVF_HyperlinkGlyph, ACallbackLinkNeedsACallback) {
    EnsureFrameworkInitialized();
    EXPECT_NE(ReportedAssertions([] {
                  KVF_CallbackHyperlinkGlyph link("x", KV_Functor<void>());
              }).find("not aCallback.IsEmpty()"),
              std::string::npos);
}

} // namespace
