// Decodes a generated screen video of 1280 x 1024 pixels and 3,000 frames, a key frame every 100:
// key frames are whole PNG pictures of a desktop (a gradient with window rectangles), the frames
// between deflated differences that move a window and a text cursor (a few thousand changed
// pixels each). Timed: every frame in order, and 200 seeks to random frames (each decoding from
// the latest key frame). The peer does the same work with libpng and zlib directly into a plain
// buffer, in the same process; the ratios are printed.
//
//   video_decoding_bench [frames] [seeks]        (default 3000 and 200)

#include "../../lib/KVSAF/tests/KVSAFTestEncoder.h"
#include "KVLOW_WIN_Core.h"
#include "KVSAF_VideoReader.h"

#include <png.h>
#include <w32_kernel.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace kvsaftest;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t Width = 1280;
constexpr int32_t Height = 1024;
constexpr int32_t KeyFrameInterval = 100;
constexpr int32_t FrameMilliseconds = 40;

Picture Desktop(int32_t k) {
    Picture p(size_t(Width) * Height);
    for (int32_t row = 0; row < Height; ++row)
        for (int32_t x = 0; x < Width; ++x)
            p[size_t(row) * Width + x] = uint8_t(40 + (row * 60) / Height + ((x / 64 + k) % 7 == 0 ? 30 : 0));
    // Three windows with title bars and text lines.
    for (int32_t w = 0; w < 3; ++w) {
        const int32_t left = 100 + 300 * w + 10 * k, top = 150 + 180 * w, right = left + 420,
                      bottom = top + 360;
        for (int32_t row = top; row < bottom; ++row)
            for (int32_t x = left; x < right && x < Width; ++x) {
                uint8_t v = 230;
                if (row < top + 24)
                    v = 90;
                else if ((row - top) % 16 < 9 && (x - left) % 97 < 80 && x > left + 8)
                    v = uint8_t(20 + (x * 7 + row) % 40);
                p[size_t(Height - 1 - row) * Width + x] = v;
            }
    }
    return p;
}

// A text cursor blinking, a window edge and a band of redrawn text moving down the screen.
std::vector<PixelRun> Changes(int32_t i) {
    std::vector<PixelRun> runs;
    const int32_t band = (i * 7) % (Height - 40);
    for (int32_t row = band; row < band + 24; ++row) {
        std::vector<uint8_t> values(300);
        for (size_t x = 0; x < values.size(); ++x)
            values[x] = uint8_t((x * 13 + size_t(row) * 3 + size_t(i)) % 200 + 30);
        runs.emplace_back(uint16_t(row), uint16_t(200 + (i % 50)), std::move(values));
    }
    for (int32_t row = 500; row < 516; ++row)
        runs.emplace_back(uint16_t(row), uint16_t(900), std::vector<uint8_t>(2, uint8_t(i % 2 ? 0 : 230)));
    return runs;
}

Video MakeVideo(int32_t frames) {
    Video v;
    v.Width = Width;
    v.Height = Height;
    v.Duration = frames * FrameMilliseconds;
    for (int32_t i = 0; i < frames; ++i) {
        if (i % KeyFrameInterval == 0)
            v.AddKeyFrame(i * FrameMilliseconds, Desktop(i / KeyFrameInterval), i % Width, i % Height);
        else
            v.AddDifference(i * FrameMilliseconds, Changes(i), i % Width, i % Height);
    }
    return v;
}

// The peer: libpng and zlib on the same payloads, into a buffer of bottom-up rows.
class PeerDecoder {
public:
    explicit PeerDecoder(const std::string &file)
        : File(file), Buffer(size_t(Width) * Height), Runs(1 << 20) {}

    uint32_t Code(int32_t i) const { return Get32(64 + 12 * i); }
    void Decode(int32_t i) {
        const uint32_t offset = Get32(64 + 12 * i + 8);
        const uint32_t length = Get32(offset + 8);
        const auto *payload = reinterpret_cast<const unsigned char *>(File.data() + offset + 12);
        if ((Code(i) & KVSAF_FrameTypeCode_CompressionMask) == 0) {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            png_image_begin_read_from_memory(&image, payload, length);
            image.format = PNG_FORMAT_GRAY;
            // A negative stride stores the rows bottom-up, as the frame buffer keeps them.
            png_image_finish_read(&image, nullptr, Buffer.data(), -Width, nullptr);
            return;
        }
        if (length == 0)
            return;
        uLongf size = uLongf(Runs.size());
        while (uncompress(Runs.data(), &size, payload, length) == Z_BUF_ERROR) {
            Runs.resize(Runs.size() * 2);
            size = uLongf(Runs.size());
        }
        for (size_t at = 0; at + 6 <= size;) {
            const unsigned char *r = Runs.data() + at;
            const size_t row = r[0] | (r[1] << 8), first = r[2] | (r[3] << 8), last = r[4] | (r[5] << 8);
            std::memcpy(Buffer.data() + row * Width + first, r + 6, last - first + 1);
            at += 6 + last - first + 1;
        }
    }
    void Show(int32_t target, int32_t &last) {
        int32_t start = target;
        while (!(start == last + 1 || (Code(start) & KVSAF_FrameTypeCode_KeyFrameFlagMask)))
            --start;
        for (int32_t i = start; i <= target; ++i)
            Decode(i);
        last = target;
    }
    const std::vector<uint8_t> &Pixels() const { return Buffer; }

private:
    uint32_t Get32(size_t at) const {
        uint32_t v;
        std::memcpy(&v, File.data() + at, 4);
        return v;
    }
    const std::string &File;
    std::vector<uint8_t> Buffer;
    std::vector<unsigned char> Runs;
};

template <class F> double Seconds(F &&f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv) {
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    const int32_t frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3000;
    const int32_t seeks = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    Video video = MakeVideo(frames);
    const std::string file = video.Encode();
    std::mt19937 random(12345);
    std::vector<int32_t> targets(static_cast<size_t>(seeks));
    for (int32_t &t : targets)
        t = int32_t(random() % uint32_t(frames));

    KVSAF_VideoReader reader(Bytes(file), "bench.kvsaf");
    const double reading = Seconds([&] { reader.Read(); });
    if (!reader.IsVideoDataValid()) {
        std::fprintf(stderr, "the generated video does not read\n");
        return 1;
    }
    const double inOrder = Seconds([&] {
        for (int32_t i = 1; i < frames; ++i)
            reader.ShowFrame(i);
    });
    const double seeking = Seconds([&] {
        for (int32_t t : targets)
            reader.ShowFrame(t);
    });

    PeerDecoder peer(file);
    int32_t peerLast = -1;
    const double peerInOrder = Seconds([&] {
        for (int32_t i = 0; i < frames; ++i)
            peer.Show(i, peerLast);
    });
    const double peerSeeking = Seconds([&] {
        for (int32_t t : targets)
            peer.Show(t, peerLast);
    });
    const Picture ours = PixelsOf(reader.GetFrameBufferImage());
    const bool same = std::equal(peer.Pixels().begin(), peer.Pixels().end(), ours.begin());

    std::printf("video %d x %d, %d frames, a key frame every %d, file %.1f MB\n", Width, Height, frames,
                KeyFrameInterval, double(file.size()) / 1e6);
    std::printf("read and check, first frame  %8.1f ms\n", reading * 1e3);
    std::printf("in order      %8.1f ms  (%.0f frames/s)   peer %8.1f ms  ratio %.2f\n", inOrder * 1e3,
                (frames - 1) / inOrder, peerInOrder * 1e3, inOrder / peerInOrder);
    std::printf("%d seeks     %8.1f ms  (%.2f ms a seek)   peer %8.1f ms  ratio %.2f\n", seeks, seeking * 1e3,
                seeking * 1e3 / seeks, peerSeeking * 1e3, seeking / peerSeeking);
    std::printf("last frame equal to the peer's: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
