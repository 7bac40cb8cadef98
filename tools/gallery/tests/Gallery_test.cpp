// The gallery on a real X server: started under Xvfb with the x11 back end, its main window with
// the File menu opened by Alt+F is, pixel for pixel, the "menu-open" picture that its headless
// screenshot run writes; Exit chosen from that menu then ends it with exit code 0. The X screen
// as read is left beside the test as "gallery-x11-menu-open.png" for a person to look at.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SondrelTempFolder.h"
#include "X11TestSupport.h"

#ifndef KVF_GALLERY
#define KVF_GALLERY ""
#endif

namespace {

using x11test::XvfbServer;

constexpr int kPatienceMs = 20000;
// The headless screen's size, which the test server is given too.
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

// A PNG as 0x00RRGGBB pixels, row by row; empty when it cannot be read or has another size.
std::vector<uint32_t> ReadPng(const std::string &path, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(size_t(image.width) * image.height);
    const bool ok = int(image.width) == width && int(image.height) == height &&
                    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    png_image_free(&image);
    if (!ok)
        return {};
    for (uint32_t &p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

void WritePng(const std::string &path, std::vector<uint32_t> pixels, int width, int height) {
    for (uint32_t &p : pixels)
        p |= 0xFF000000;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_BGRA;
    png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
}

class GalleryFolder {
public:
    GalleryFolder() {
        std::string name = sondrel_test::TempPattern("sondrel-gallery-XXXXXX");
        if (mkdtemp(name.data()))
            path_ = name;
    }
    ~GalleryFolder() {
        if (!path_.empty())
            std::filesystem::remove_all(path_);
    }
    const std::string &Path() const { return path_; }

private:
    std::string path_;
};

TEST(Gallery, TheMenuOpenUnderX11IsTheHeadlessPicture) {
    if (!*KVF_GALLERY)
        GTEST_SKIP() << "the gallery is not built";
    std::string why;
    auto server = XvfbServer::Start(&why, kScreenWidth, kScreenHeight);
    if (!server)
        GTEST_SKIP() << "no X server for the gallery's test: " << why;
    GalleryFolder folder;
    ASSERT_FALSE(folder.Path().empty());

    // Headless: the gallery drives itself and writes its pictures, a full-screen PNG per page, which
    // takes longer than one program's patience as the pages grow and the machine is busy.
    const char *headless[] = {KVF_GALLERY, "--screenshots", folder.Path().c_str(), nullptr};
    std::string out, errors;
    constexpr int kScreenshotRunMs = 3 * kPatienceMs;
    ASSERT_EQ(x11test::RunProgram(headless, {{"SONDREL_DISPLAY", "headless"}, {"DISPLAY", std::nullopt}}, "",
                                  &out, &errors, kScreenshotRunMs),
              0)
        << errors;
    const std::vector<uint32_t> expected =
        ReadPng(folder.Path() + "/menu-open.png", kScreenWidth, kScreenHeight);
    ASSERT_FALSE(expected.empty()) << out;

    // X11: the test is the user.
    Display *peer = XOpenDisplay(server->Display().c_str());
    ASSERT_NE(peer, nullptr);
    const char *shown[] = {KVF_GALLERY, nullptr};
    auto program =
        x11test::RunningProgram::Start(shown, {{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}});
    ASSERT_NE(program, nullptr);
    // The keys go to the window under the pointer, in the middle of the screen, once the main
    // window is shown there.
    auto shownUnderThePointer = [&] {
        for (const XWindowAttributes &w : x11test::MappedWindows(peer))
            if (w.x <= kScreenWidth / 2 && kScreenWidth / 2 < w.x + w.width && w.y <= kScreenHeight / 2 &&
                kScreenHeight / 2 < w.y + w.height)
                return true;
        return false;
    };
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (!shownUnderThePointer() && std::chrono::steady_clock::now() < limit) {
    }
    ASSERT_TRUE(shownUnderThePointer()) << program->Errors();
    XTestFakeMotionEvent(peer, -1, kScreenWidth / 2, kScreenHeight / 2, 0);
    x11test::FakeKey(peer, XK_Alt_L, true);
    x11test::FakeTap(peer, XK_f);
    x11test::FakeKey(peer, XK_Alt_L, false);
    XSync(peer, False);
    std::vector<uint32_t> screen;
    EXPECT_EQ(x11test::ScreenDifferences(peer, expected, 0, kPatienceMs, &screen), 0);
    WritePng("gallery-x11-menu-open.png", screen, kScreenWidth, kScreenHeight);

    // Exit, chosen by its mnemonic in the open menu.
    x11test::FakeTap(peer, XK_x);
    XSync(peer, False);
    std::string rest;
    EXPECT_EQ(program->Wait(&rest, kPatienceMs), 0) << program->Errors();
    XCloseDisplay(peer);
}

// The screen once the program's windows are drawn: read until two reads agree and show more than
// a blank window.
std::vector<uint32_t> SettledScreen(Display *peer) {
    std::vector<uint32_t> previous(size_t(kScreenWidth) * kScreenHeight, 0), screen;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (std::chrono::steady_clock::now() < limit) {
        const long differences = x11test::ScreenDifferences(peer, previous, 0, 1, &screen);
        std::vector<uint32_t> colours(screen);
        std::sort(colours.begin(), colours.end());
        const bool drawn = std::unique(colours.begin(), colours.end()) - colours.begin() > 16;
        if (differences == 0 && drawn && x11test::MappedWindows(peer).size() >= 2)
            return screen;
        previous = screen;
    }
    return screen;
}

// The file and font dialogs on a real X server, over the gallery's main window: the file dialog
// browses a folder made here; both are left as pictures in the build's demo folder for a person
// to look at, and Escape and Enter end them as the common dialogs' cancel and OK.
TEST(Gallery, FileAndFontDialogsUnderX11) {
    if (!*KVF_GALLERY)
        GTEST_SKIP() << "the gallery is not built";
    std::string why;
    auto server = XvfbServer::Start(&why, kScreenWidth, kScreenHeight);
    if (!server)
        GTEST_SKIP() << "no X server for the gallery's test: " << why;
    GalleryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    std::filesystem::create_directories(folder.Path() + "/Airfield cases");
    std::filesystem::create_directories(folder.Path() + "/routes");
    for (const char *name : {"base.case", "night ops.case", "Weekend.case", "notes.txt"})
        std::ofstream(folder.Path() + "/" + name) << std::string(1500, 'x');
    std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
    Display *peer = XOpenDisplay(server->Display().c_str());
    ASSERT_NE(peer, nullptr);
    const x11test::Environment x11{{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}};
    const struct {
        std::vector<const char *> args;
        const char *picture;
        KeySym key;
        const char *answer;
    } dialogs[] = {
        {{"--ask-open-file", "--dialog-folder", folder.Path().c_str()},
         "file-dialog-x11.png",
         XK_Escape,
         "cancelled 0"},
        {{"--ask-font"}, "font-dialog-x11.png", XK_Return, "font Liberation Sans 120 400"},
    };
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d.picture);
        // The windows seen next must be this program's, not those of the one before it, which
        // stay on the screen until the server has seen that program's connection close.
        ASSERT_TRUE(x11test::NoWindowMappedWithin(peer, kPatienceMs));
        std::vector<const char *> argv{KVF_GALLERY};
        argv.insert(argv.end(), d.args.begin(), d.args.end());
        argv.push_back(nullptr);
        auto program = x11test::RunningProgram::Start(argv.data(), x11);
        ASSERT_NE(program, nullptr);
        const std::vector<uint32_t> screen = SettledScreen(peer);
        ASSERT_GE(x11test::MappedWindows(peer).size(), 2u) << program->Errors();
        ASSERT_EQ(screen.size(), size_t(kScreenWidth) * kScreenHeight);
        WritePng((std::string(SONDREL_BINARY_DIR) + "/demo/") + d.picture, screen, kScreenWidth,
                 kScreenHeight);
        // The dialog is centred on the screen, under the pointer that the keys follow.
        XTestFakeMotionEvent(peer, -1, kScreenWidth / 2, kScreenHeight / 2, 0);
        x11test::FakeTap(peer, d.key);
        XSync(peer, False);
        std::string line;
        while (program->ReadLine(&line, kPatienceMs) && line.rfind(d.answer, 0) != 0) {
        }
        EXPECT_EQ(line, d.answer) << program->Errors();
        std::string rest;
        EXPECT_EQ(program->Wait(&rest, kPatienceMs), 0) << program->Errors();
    }
    XCloseDisplay(peer);
}

} // namespace
