#include "RIV_GridOutput.h"

#include <algorithm>
#include <cmath>

#include "RIV_Io.h"
#include "w32_platform.h"

#include <SRGF_Tags.h>

namespace rivvel {

namespace {

// The avoidance circles' angle step of 10 degrees, times pi, as the grid files have always drawn them:
// with pi as 3.1415295, a step a little short of 10 degrees.
constexpr double AvoidanceStepPi = 31.415295;

void Put(const std::string &s) {
    fortrt::write_record(GridUnit, s);
}

// A text as the grid file's strings carry it: a double quote, a brace or a control character is written
// as its brace escape, so that a name or description holding one reads back as it was typed. Bytes
// from 0x80 up stand as they are.
std::string Escaped(const std::string &s) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '{' || c == '}')
            out += std::string("{") + c + "}";
        else if (c == '\n')
            out += "{n}";
        else if (c == '\r')
            out += "{r}";
        else if (byte < 0x20 || byte == 0x7F)
            out += std::string("{") + Hex[byte >> 4] + Hex[byte & 0xF] + "}";
        else
            out += c;
    }
    return out;
}

std::string Quoted(const std::string &s) {
    return "\"" + Escaped(s) + "\"";
}

std::string Coord(double x, double y) {
    return "(" + Minimal(x) + "," + Minimal(y) + ")";
}

// Lines 5 to 8 of the input file, trailing blanks removed (blank when the file is shorter).
std::vector<std::string> DescriptionLines(const std::string &file) {
    std::vector<std::string> out(4);
    fortrt::OpenSpec spec;
    spec.file = file;
    spec.status = fortrt::FileStatus::Old;
    spec.action = fortrt::Action::Read;
    if (fortrt::open(fortrt::iostat, EchoUnit, spec) != fortrt::OK)
        return out;
    std::string line;
    for (int n = 1; n <= 8; ++n) {
        if (fortrt::read_record(fortrt::iostat, EchoUnit, line) != fortrt::OK)
            break;
        if (n >= 5)
            out[n - 5] = TrimRight(line);
    }
    fortrt::close(fortrt::iostat, EchoUnit);
    return out;
}

// The opening of a section: its brace, its tag and the blank before its body.
std::string Open(const char *tag) {
    return std::string("{") + tag + " ";
}
namespace Tag = SRGF_Tags;

} // namespace

void WRTEXTGRID(Run &run, LevelGrid &grid) {
    const CaseValues &cv = run.cv;
    int nx = grid.nx, ny = grid.ny;
    for (float &v : grid.v)
        v = std::max(v, 35.0f);
    if (nx >= 2 && ny >= 2)
        grid.at(1, 1) = (grid.at(1, 2) + grid.at(2, 1) + grid.at(2, 2)) / 3.0f;
    fortrt::DateTime now = fortrt::now();
    Put(Open(Tag::TITL) + Tag::Grid + " " + Tag::Vers + " 2 5}");
    Put(Open(Tag::SORC) + Quoted("Model"));
    Put("   " + Open(Tag::PROG) + Quoted("Rivvel") + " " + Quoted(std::string("Rivvel") + W32SI_ExeSuffix) +
        " 1.001}");
    Put("   " + Open(Tag::DATE) + IntZero(now.day, 2) + " " + IntZero(now.month, 2) + " " +
        IntZero(now.year, 4) + "}");
    Put("   " + Open(Tag::TIME) + IntZero(now.hour, 2) + " " + IntZero(now.minute, 2) + " " +
        IntZero(now.second, 2) + "}");
    Put(Open(Tag::DESL) + "\"");
    // The description string spans these lines; what they copy from the input is escaped.
    Put("   #Case File Name: " + Escaped(TrimRight(run.inputName)));
    for (const std::string &l : DescriptionLines(run.inputName))
        Put("   " + Escaped(l));
    Put("");
    Put("#Temperature       :" + Int(cv.temperature, 3));
    Put("#Relative Humidity :" + Int(cv.humidity, 3));
    Put("   \"}");
    Put("}");
    Put(Open(Tag::MTRC) + Quoted(Pad(cv.metric, 5)) + " " + Quoted("dB") + "}");
    Put(Open(Tag::CART) + Minimal(cv.refLon) + " " + Minimal(cv.refLat) + " " + Minimal(cv.refX) + " " +
        Minimal(cv.refY) + " " + Tag::FEET + " 0.0 }");
    Put("   " + Open(Tag::PNTM) + Quoted("Grid Corners"));
    Put("     4");
    Put(Coord(cv.leftX, cv.lowerY));
    Put(Coord(cv.leftX, cv.upperY));
    Put(Coord(cv.rightX, cv.upperY));
    Put(Coord(cv.rightX, cv.lowerY));
    Put("}");
    auto nameLine = [](const std::string &name) { Put(Open(Tag::DESS) + Quoted(TrimRight(name)) + "}"); };
    for (const Track &t : run.tracks) {
        Put(Open(Tag::LINS) + Quoted("Military Training Route"));
        Put("    " + std::to_string(t.PointCount()));
        for (int p = 0; p < t.PointCount(); ++p)
            Put(Coord(t.x[p], t.y[p]));
        nameLine(t.name);
        Put("}");
    }
    for (const OperatingArea &a : run.areas) {
        // An area given only by its size has no boundary to draw.
        if (!a.HasBoundary())
            continue;
        Put(Open(Tag::ARES) + Quoted("Military Operating Area"));
        Put("    " + std::to_string(a.vertexCount));
        for (int v = 0; v < a.vertexCount; ++v)
            Put(Coord(a.x[v], a.y[v]));
        nameLine(a.name);
        Put("}");
    }
    for (const AvoidanceArea &av : run.avoidance) {
        Put(Open(Tag::ARES) + Quoted("Avoidance Area"));
        Put("    36");
        for (int k = 0; k < 36; ++k) {
            double ang = k * AvoidanceStepPi / 180.0;
            Put(Coord(av.x + av.radius * std::cos(ang), av.y + av.radius * std::sin(ang)));
        }
        nameLine(av.name);
        Put(Open(Tag::ZCRD) + Minimal(av.ceiling) + " " + Tag::FAGL + "}");
        Put("}");
    }
    for (const SpecificPoint &p : run.points) {
        Put(Open(Tag::PNTS) + Quoted("Point of Interest"));
        Put(Coord(p.x, p.y));
        Put(Open(Tag::DESS) + Quoted(TrimRight(p.name)) + "}}");
    }
    Put(Open(Tag::GRID) + " " + Quoted("Primary Receiver Grid"));
    Put("   " + Int(nx, 5) + " " + Int(ny, 5) + " " + Minimal(cv.dx) + " " + Minimal(cv.dy));
    Put(Tag::FEET);
    Put(Coord(cv.leftX, cv.lowerY) + " 0.0000000");
    static const fortrt::Format levelFmt("(F5.1)");
    std::string text;
    for (int i = 1; i <= nx; ++i)
        for (int j = 1; j <= ny; ++j) {
            fortrt::write(text, levelFmt, grid.at(i, j));
            Put(text);
        }
    Put("}");
    Put(std::string("{") + Tag::ENDF + "}");
    fortrt::close(GridUnit);
    run.gridFileOpen = false;
}

} // namespace rivvel
