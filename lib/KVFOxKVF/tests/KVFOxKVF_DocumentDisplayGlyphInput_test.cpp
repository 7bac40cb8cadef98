// The document display in a program on the headless display, driven as a user drives it: keys,
// the wheel and the middle-button drag scroll; a click on a "#id" link jumps, one on a link of a
// scheme the program owns reaches its handler, any other link reaches the shell's opener as one
// argument; Ctrl+H exports to HTML and to text through the document engine's writers, checked
// with a document whose name, links and text hold quotes, "<" and "&". A browser's rendering of
// the exported page is left in the build's demo folder as "document-display-export.png".

#include "KVFOxKVFTestSupport.h"
#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVFOxKVF_InternalURIHandler.h"
#include "SondrelDemoShot.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"

#include "../../KVF/tests/KVFControlTestSupport.h"
#include "KVFO_ExternalContext.h"
#include "KVF_ScrollBarGlyph.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMG_Image.h"

#include <gtest/gtest.h>

#include <w32_commdlg_functions.h>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace kvfoxkvf_test;
using Display = KVFOxKVF_DocumentDisplayGlyph;

// The links' handler of a scheme of the program's own.
class PlayHandler : public KVFOxKVF_InternalURIHandler {
public:
    PlayHandler() : KVFOxKVF_InternalURIHandler("kvtestplay") {}
    std::vector<std::string> URIs;
    std::vector<Display *> Displays;

protected:
    void HandleImp(const KV_AbsoluteURI &uri, Display *display) override {
        URIs.push_back(Str(uri.GetURI()));
        Displays.push_back(display);
    }
};
PlayHandler Player;

std::string Paragraphs(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        text +=
            "<kvfo_para id='p" + std::to_string(i) + "'>Paragraph " + std::to_string(i) + "</kvfo_para>\n";
    return text;
}

KVFO_Document LinkDocument() {
    KVFO_Document d = MarkupDocument(
        "<kvfo_para>Quotes \"q\", a &lt;tag&gt; &amp; more: "
        "<kvfo_flowgroup id='jump' link_target='#p40'>seventy</kvfo_flowgroup>, "
        "<kvfo_flowgroup id='play' link_target='kvtestplay:clips/run.kvv'>play</kvfo_flowgroup>, "
        "<kvfo_flowgroup id='web' link_target='http://example.com/a b?q=&quot;x&quot;&amp;lt=&lt;y&gt;'>web</"
        "kvfo_flowgroup>, <kvfo_flowgroup id='odd' link_target='abc:'>odd</kvfo_flowgroup></kvfo_para>\n" +
            Paragraphs(80),
        "Results \"A\" <B> & C");
    KVFO_ExternalContext context = d.GetExternalContext();
    context.SetReferenceURI(KV_AbsoluteURI("file:/cases/report/index.xml", 0));
    d.SetExternalContext(context);
    return d;
}

struct DisplayProgram {
    Display *display = nullptr;
    std::vector<std::string> notes;
    KVF_Glyph *Make() {
        display = new Display(LinkDocument());
        return display;
    }
    std::function<void()> Note(std::function<std::string()> what) {
        return [this, what] {
            notes.push_back(what());
            KeepGoing();
        };
    }
    std::string Slider() const {
        return std::to_string(display->GetVerticalScrollBar()->GetSliderPosition());
    }
    // The client point at the middle of the text with the id.
    KVF_Point At(const char *id) const {
        KVFO_ContentAreaSearchResults found;
        display->SearchForContentAreaById(id, found);
        const KVFO_Rect &r = found.BoundingRectangle;
        return display->PageToClient(KV_Point<double>(r.x + r.width / 2, r.y + r.height / 2));
    }
    std::function<void()> ClickOn(const char *id) {
        return [this, id] {
            const KVF_Point p = At(id);
            const POINT s = ClientToScreenPoint(p.x, p.y);
            W32SI_Click(s.x, s.y, VK_LBUTTON);
        };
    }
};

void TypeWith(UINT modifier, UINT vk) {
    W32SI_PressKey(modifier, TRUE);
    W32SI_TypeKey(vk);
    W32SI_PressKey(modifier, FALSE);
}

// A stand-in for the desktop's opener that writes its argument count and arguments into a pipe
// the test reads, so the test waits for it without sleeping.
struct FakeOpener {
    explicit FakeOpener(const ScratchFolder &folder) : Pipe(folder.Path("opened")) {
        mkfifo(Pipe.c_str(), 0600);
        const std::filesystem::path script = folder.Path("xdg-open");
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > "
                              << sondrel_test::ShellQuoted(Pipe.string()) << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setenv("PATH", (folder.Path().string() + ":" + std::getenv("PATH")).c_str(), 1);
    }
    std::string Read() const {
        std::ifstream in(Pipe);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::path Pipe;
};

std::string ReadText(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The person's choice of the file the system names so, given to the dialog as the program names it.
void QueueSave(const std::filesystem::path &file, DWORD filterIndex) {
    static std::string name;
    name = sondrel_test::ProgramPath(file);
    W32SI_CommonDialogAnswer save;
    save.kind = W32SI_DIALOG_SAVEFILE;
    save.fileName = name.c_str();
    save.filterIndex = filterIndex;
    W32SI_QueueCommonDialogAnswer(&save);
}

TEST(KVFOxKVF_DocumentDisplayGlyphInput, KeysWheelDragLinksAndExport) {
    RUN_IN_A_FRESH_PROCESS();
    ScratchFolder folder;
    FakeOpener opener(folder);
    std::string opened;
    DisplayProgram p;
    // The line step, 64 pseudo-pixels; the metrics exist once the program runs.
    auto line = [] { return 2 * KVF_GetSizeMetric(KVF_SizeMetric_Space32).y; };
    int32_t page = 0, top40 = 0;
    RunProgramHere(
        [&p] { return p.Make(); },
        {
            // A press in the text gives the display the focus.
            [&] {
                const POINT s = ClientToScreenPoint(40, 200);
                W32SI_Click(s.x, s.y, VK_LBUTTON);
            },
            [&] {
                page = p.display->GetVerticalScrollBar()->GetPageSize();
                W32SI_TypeKey(VK_NEXT);
            },
            // A page down moves by the view less one line.
            p.Note([&] {
                return std::to_string(page - p.display->GetVerticalScrollBar()->GetSliderPosition());
            }),
            [] { W32SI_TypeKey(VK_DOWN); },
            p.Note([&] {
                return std::to_string(p.display->GetVerticalScrollBar()->GetSliderPosition() - page);
            }),
            [] { TypeWith(VK_CONTROL, VK_END); },
            p.Note([&] {
                auto *bar = p.display->GetVerticalScrollBar();
                return bar->GetSliderPosition() == bar->GetMaxSliderPosition() ? "end" : "not at the end";
            }),
            [] { W32SI_TypeKey(VK_HOME); },
            p.Note([&] { return p.Slider(); }),
            // One notch down scrolls its lines.
            [] {
                MovePointerInClient(60, 200);
                W32SI_TurnWheel(-360);
            },
            p.Note([&] {
                return std::to_string(p.display->GetVerticalScrollBar()->GetSliderPosition() / line());
            }),
            [] { W32SI_TypeKey(VK_HOME); },
            // The middle button held and the mouse moved down scrolls down as time passes.
            [] {
                MovePointerInClient(60, 200);
                W32SI_PressButton(VK_MBUTTON, TRUE);
            },
            [] { MovePointerInClient(60, 260); },
            [] { LetTimePass(500); },
            [] { W32SI_PressButton(VK_MBUTTON, FALSE); },
            p.Note([&] {
                return p.display->GetVerticalScrollBar()->GetSliderPosition() > 0 ? "dragged" : "still";
            }),
            [] { W32SI_TypeKey(VK_HOME); },
            // The links.
            p.ClickOn("jump"),
            p.Note([&] {
                top40 = p.display->GetVerticalScrollBar()->GetSliderPosition();
                KVFO_ContentAreaSearchResults p40;
                p.display->SearchForContentAreaById("p40", p40);
                const double top = p40.BoundingRectangle.y + p40.BoundingRectangle.height;
                const double view = p.display->GetScrollAmountInMillimeters().y;
                return std::abs(view - top - 1.0) <= 0.5 ? "jumped" : "jumped to " + std::to_string(view);
            }),
            [] { W32SI_TypeKey(VK_HOME); },
            p.ClickOn("play"),
            p.Note([&] { return Player.URIs.empty() ? "" : Player.URIs.back(); }),
            p.ClickOn("web"),
            [&] {
                opened = opener.Read();
                KeepGoing();
            },
            // Ctrl+H exports: first as HTML, then as text.
            [&] {
                QueueSave(folder.Path("export.htm"), 1);
                TypeWith(VK_CONTROL, 'H');
            },
            [&] {
                QueueSave(folder.Path("export.txt"), 2);
                TypeWith(VK_CONTROL, 'H');
            },
            // Shift+Ctrl+H does nothing.
            [&] {
                W32SI_PressKey(VK_SHIFT, TRUE);
                TypeWith(VK_CONTROL, 'H');
                W32SI_PressKey(VK_SHIFT, FALSE);
            },
            p.Note([&] { return std::to_string(W32SI_GetCommonDialogRecordCount()); }),
        });
    const std::vector<std::string> expected = {
        "64", "0", "end", "0", "3", "dragged", "jumped", "file:/cases/report/clips/run.kvv", "2",
    };
    EXPECT_EQ(p.notes, expected);
    EXPECT_GT(top40, 0);
    ASSERT_EQ(Player.Displays.size(), 1u);
    EXPECT_EQ(Player.Displays[0], p.display);
    // The shell's opener got the link unchanged, as one argument.
    EXPECT_EQ(opened, "1\nhttp://example.com/a%20b?q%3D\"x\"&lt%3D%3Cy%3E\n");

    // The writers escaped the name, the link and the text, and replaced their targets whole.
    const std::string html = ReadText(folder.Path("export.htm"));
    std::ofstream(sondrel_test::DemoShot("document-display-export.htm")) << html;
    EXPECT_NE(html.find("<title>Results \"A\" &#60;B&#62; &#38; C</title>"), std::string::npos);
    EXPECT_NE(html.find("href=\"http://example.com/a b?q=&#34;x&#34;&#38;lt=&#60;y&#62;\""),
              std::string::npos);
    EXPECT_NE(html.find("Quotes \"q\", a &#60;tag&#62; &#38; more"), std::string::npos);
    const std::string text = ReadText(folder.Path("export.txt"));
    EXPECT_NE(text.find("Quotes \"q\", a <tag> & more"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("Paragraph 80"), std::string::npos);
    for (const std::string &name : FilesIn(folder.Path()))
        EXPECT_TRUE(name == "export.htm" || name == "export.txt" || name == "xdg-open" || name == "opened")
            << name;

    if (!HaveTool("chromium"))
        GTEST_SKIP() << "chromium is not installed: the exported page was not rendered by a browser";
    const std::string shot = sondrel_test::DemoShot("document-display-export.png");
    std::filesystem::remove(shot);
    sondrel_test::ChromiumScreenshot(folder.Path("export.htm"), shot, "800,600");
    ASSERT_TRUE(std::filesystem::exists(shot)) << "no screenshot";
    const KVIMG_Image rendered =
        KVIMGIO_LoadFromFile_PNG(KV_FileName(sondrel_test::ProgramText(shot).c_str()), 0);
    int dark = 0;
    for (int32_t y = 0; y < rendered.GetHeight(); ++y)
        for (int32_t x = 0; x < rendered.GetWidth(); ++x)
            dark += rendered.GetPixelColor(x, y).GetRed() < 100;
    EXPECT_GT(dark, 500) << "the page shows its text";
}

} // namespace
