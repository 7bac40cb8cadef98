#pragma once
// A small screen-video encoder for the tests: frames are PNG key frames of a whole picture,
// deflated differences (runs of changed pixels) or empty differences, each with a pointer
// position; Encode lays them out as a file. Damage is made by patching the encoded bytes at the
// positions the encoder reports, or by frames whose payload the test gives as raw bytes. A model
// decoder applies the frames in order, for comparison with what the reader shows.

#include "KVIMGIO_ImageFile.h"
#include "KVIMG_Image.h"
#include "KVSAF_VideoReader.h"
#include "KVZIP_ZLib.h"
#include "KV_String.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace kvsaftest {

struct PixelRun {
    PixelRun(uint16_t row, uint16_t firstColumn, std::vector<uint8_t> values)
        : Row(row), FirstColumn(firstColumn), Values(std::move(values)) {}
    PixelRun(uint16_t row, uint16_t firstColumn, std::vector<uint8_t> values, uint16_t lastColumn)
        : Row(row), FirstColumn(firstColumn), Values(std::move(values)), LastColumn(lastColumn) {}
    uint16_t Row;
    uint16_t FirstColumn;
    // The pixels from the first column on; the last column follows from their count unless given.
    std::vector<uint8_t> Values;
    std::optional<uint16_t> LastColumn;
};

// The pixels of a frame, row 0 at the bottom as the frame buffer keeps them.
using Picture = std::vector<uint8_t>;

struct Frame {
    enum Kind { KeyFrame, Difference, EmptyDifference, RawPayload };
    Kind Type = KeyFrame;
    int32_t Time = 0;
    int32_t PointerX = -999999999;
    int32_t PointerY = -999999999;
    Picture Pixels;              // KeyFrame
    std::vector<PixelRun> Runs;  // Difference
    std::string Payload;         // RawPayload: written as it is
    uint32_t TypeCode = 0;       // RawPayload
    bool MarkAsKeyFrame = false; // Difference: a difference frame flagged as key frame
};

struct Video {
    int32_t Width = 8;
    int32_t Height = 6;
    int32_t Duration = 1000;
    int32_t Version = 1;
    std::vector<Frame> Frames;

    // Where the parts of the last encoding lie.
    static constexpr int32_t IndexEntry(int32_t frame) { return 64 + 12 * frame; }
    std::vector<int32_t> FrameDataOffsets;

    Picture Filled(uint8_t value) const { return Picture(size_t(Width) * size_t(Height), value); }

    void AddKeyFrame(int32_t time, const Picture &pixels, int32_t px = -999999999, int32_t py = -999999999) {
        Frame f;
        f.Type = Frame::KeyFrame;
        f.Time = time;
        f.Pixels = pixels;
        f.PointerX = px;
        f.PointerY = py;
        Frames.push_back(f);
    }
    void AddDifference(int32_t time, std::vector<PixelRun> runs, int32_t px = -999999999,
                       int32_t py = -999999999) {
        Frame f;
        f.Type = Frame::Difference;
        f.Time = time;
        f.Runs = std::move(runs);
        f.PointerX = px;
        f.PointerY = py;
        Frames.push_back(f);
    }
    void AddEmptyDifference(int32_t time, int32_t px = -999999999, int32_t py = -999999999) {
        Frame f;
        f.Type = Frame::EmptyDifference;
        f.Time = time;
        f.PointerX = px;
        f.PointerY = py;
        Frames.push_back(f);
    }
    void AddRawFrame(int32_t time, uint32_t typeCode, std::string payload) {
        Frame f;
        f.Type = Frame::RawPayload;
        f.Time = time;
        f.TypeCode = typeCode;
        f.Payload = std::move(payload);
        Frames.push_back(f);
    }

    static void Put32(std::string &out, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(char((v >> (8 * i)) & 0xFF));
    }
    static void Put16(std::string &out, uint16_t v) {
        out.push_back(char(v & 0xFF));
        out.push_back(char(v >> 8));
    }
    static void Patch32(std::string &data, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data[at + i] = char((v >> (8 * i)) & 0xFF);
    }

    std::string PngOf(const Picture &pixels, int32_t width, int32_t height) const {
        KVIMG_Image image(KVIMG_Size(width, height), 8);
        for (int32_t row = 0; row < height; ++row)
            std::memcpy(image.Get8BPPScanLine_ReadWrite(row), pixels.data() + size_t(row) * size_t(width),
                        size_t(width));
        const KV_String png = KVIMGIO_SaveToBuffer_PNG(image);
        return std::string(png.GetCharPtr(), png.GetLength());
    }

    static std::string RunsOf(const std::vector<PixelRun> &runs) {
        std::string out;
        for (const PixelRun &r : runs) {
            Put16(out, r.Row);
            Put16(out, r.FirstColumn);
            Put16(out, r.LastColumn ? *r.LastColumn : uint16_t(r.FirstColumn + r.Values.size() - 1));
            out.append(reinterpret_cast<const char *>(r.Values.data()), r.Values.size());
        }
        return out;
    }

    static std::string Deflated(const std::string &bytes) {
        const KV_String d =
            ZLib_Deflate(KV_String(bytes.data(), int32_t(bytes.size())), ZLib_DeflateOptions());
        return std::string(d.GetCharPtr(), d.GetLength());
    }

    std::string Encode() {
        std::string out = "KVSAF File  ";
        Put32(out, uint32_t(Version));
        out.append(32, '\0');
        Put32(out, uint32_t(Width));
        Put32(out, uint32_t(Height));
        Put32(out, uint32_t(Frames.size()));
        Put32(out, uint32_t(Duration));
        std::vector<std::string> payloads;
        std::vector<uint32_t> codes;
        for (const Frame &f : Frames) {
            switch (f.Type) {
            case Frame::KeyFrame:
                payloads.push_back(PngOf(f.Pixels, Width, Height));
                codes.push_back(KVSAF_FrameTypeCode_KeyFrameFlag_KeyFrame);
                break;
            case Frame::Difference:
                payloads.push_back(Deflated(RunsOf(f.Runs)));
                codes.push_back(KVSAF_FrameTypeCode_Compression_ZLibDeflatedDifferenceFromLastFrame |
                                (f.MarkAsKeyFrame ? KVSAF_FrameTypeCode_KeyFrameFlag_KeyFrame : 0));
                break;
            case Frame::EmptyDifference:
                payloads.push_back(std::string());
                codes.push_back(KVSAF_FrameTypeCode_Compression_ZLibDeflatedDifferenceFromLastFrame);
                break;
            case Frame::RawPayload:
                payloads.push_back(f.Payload);
                codes.push_back(f.TypeCode);
                break;
            }
        }
        int32_t offset = 64 + 12 * int32_t(Frames.size());
        FrameDataOffsets.clear();
        for (size_t i = 0; i < Frames.size(); ++i) {
            Put32(out, codes[i]);
            Put32(out, uint32_t(Frames[i].Time));
            Put32(out, uint32_t(offset));
            FrameDataOffsets.push_back(offset);
            offset += 12 + int32_t(payloads[i].size());
        }
        for (size_t i = 0; i < Frames.size(); ++i) {
            Put32(out, uint32_t(Frames[i].PointerX));
            Put32(out, uint32_t(Frames[i].PointerY));
            Put32(out, uint32_t(payloads[i].size()));
            out += payloads[i];
        }
        return out;
    }

    // The picture after the frames from the latest key frame to the last applied in order.
    Picture Model(int32_t last) const {
        Picture p = Filled(0);
        int32_t start = last;
        while (start > 0 && Frames[size_t(start)].Type != Frame::KeyFrame)
            --start;
        for (int32_t i = start; i <= last; ++i) {
            const Frame &f = Frames[size_t(i)];
            if (f.Type == Frame::KeyFrame)
                p = f.Pixels;
            else if (f.Type == Frame::Difference)
                for (const PixelRun &r : f.Runs)
                    std::memcpy(p.data() + size_t(r.Row) * size_t(Width) + r.FirstColumn, r.Values.data(),
                                r.Values.size());
        }
        return p;
    }
};

inline KV_String Bytes(const std::string &s) {
    return KV_String(s.data(), int32_t(s.size()));
}

// The frame buffer's pixels, row 0 first.
inline Picture PixelsOf(const KVIMG_Image &image) {
    Picture p;
    for (int32_t row = 0; row < image.GetHeight(); ++row) {
        const uint8_t *line = image.Get8BPPScanLine_ReadOnly(row);
        p.insert(p.end(), line, line + image.GetWidth());
    }
    return p;
}

} // namespace kvsaftest
