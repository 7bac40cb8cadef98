#pragma once
// What the walk-through tests share: a temporary folder, the test program run with a script
// (argument vector, no shell; output and errors collected) and PNG files read back.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SondrelTempFolder.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace walktest {

class TempFolder {
public:
    TempFolder() {
        std::string name = sondrel_test::TempPattern("sondrel-walk-XXXXXX");
        path_ = sondrel_test::MadeTempFolder(name);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string &Path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteText(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct Outcome {
    int status = -1; // the exit status; -1 when the program did not end normally
    std::string output, errors;
};

// Runs the test program with the environment changed and the arguments, its output and errors
// going to files in the folder.
inline Outcome RunProgram(const std::string &program, const Environment &changes, const TempFolder &folder,
                          const std::vector<std::string> &arguments = {}) {
    const std::string out = folder / "stdout.txt", err = folder / "stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto &[name, value] : changes) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr))
            _exit(126);
        std::vector<char *> argv{const_cast<char *>(program.c_str())};
        for (const std::string &a : arguments)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    Outcome o;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        o.status = WEXITSTATUS(status);
    o.output = ReadText(out);
    o.errors = ReadText(err);
    return o;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A main window's caption: the headless display draws it, the x11 back end leaves it to a window
// manager (the private server has none), so a comparison of the two starts below it.
constexpr int CaptionRows = 19;

// A part of a picture: columns Left to Right and rows Top to Bottom, each end excluded.
struct PictureArea {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The differing pixels in the area; -1 for pictures of different sizes or smaller than the area.
inline int DifferingPixelsIn(const Picture &a, const Picture &b, const PictureArea &area) {
    if (a.width != b.width || a.height != b.height || a.width < area.Right || a.height < area.Bottom)
        return -1;
    int n = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            n += a.At(x, y) != b.At(x, y);
    return n;
}

// The differing pixels from the row on; -1 for pictures of different sizes.
inline int DifferingPixels(const Picture &a, const Picture &b, int fromRow) {
    if (a.width != b.width || a.height != b.height)
        return -1;
    return DifferingPixelsIn(a, b, {0, fromRow, a.width, a.height});
}

// Reads an RGB PNG as the runner writes it; an empty picture when it cannot.
inline Picture ReadPng(const std::string &path) {
    Picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return p;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return p;
    }
    p.width = int(image.width);
    p.height = int(image.height);
    p.pixels.resize(size_t(p.width) * size_t(p.height));
    for (size_t i = 0; i < p.pixels.size(); ++i)
        p.pixels[i] = uint32_t(bytes[i * 3]) << 16 | uint32_t(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
    return p;
}

// Whether the lines appear in the text in this order (other lines may come between).
inline ::testing::AssertionResult LinesInOrder(const std::string &text,
                                               const std::vector<std::string> &lines) {
    std::istringstream in(text);
    std::string line;
    size_t next = 0;
    while (next < lines.size() && std::getline(in, line))
        if (line == lines[next])
            ++next;
    if (next == lines.size())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << lines[next] << "\" is missing (or out of order) in:\n"
                                         << text;
}

// The files under a folder, each with its size and time of last change, for a tree a run must
// leave as it was (a program is too big to hold its bytes).
inline std::map<std::string, std::string> FilesWithSizeAndTime(const std::filesystem::path &folder) {
    std::map<std::string, std::string> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] =
                std::to_string(entry.file_size()) + "@" +
                std::to_string(entry.last_write_time().time_since_epoch().count());
    return files;
}

// The fatal-error reports under a folder, by name.
inline std::vector<std::string> FatalErrorReports(const std::filesystem::path &folder) {
    std::vector<std::string> found;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find("Fatal Error Report") != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}

} // namespace walktest
