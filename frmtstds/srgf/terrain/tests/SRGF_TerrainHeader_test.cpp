// The unit rule of the terrain grids, held alike by every reader that calls the terrain header's
// reader: Tessam's, Brisan's and Felmark's. Each damaged grid is given to all three, which refuse it
// naming the file and the section, each in its own message form.

#include "SRGF_LengthUnit.h"
#include "SRGF_TerrainHeader.h"

#include "Gunnery_TerrainGrid.h"
#include "Gunnery_Units.h"
#include "TESSAM_Data.h"
#include "TESSAM_Output.h"
#include "TESSAM_Terrain.h"
#include "TESSAM_Text.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// One section of a grid file in the making: its tag and its words.
struct Section {
    std::string tag;
    std::vector<uint32_t> words;
};

uint32_t Real(float v) {
    uint32_t w;
    std::memcpy(&w, &v, 4);
    return w;
}

uint32_t Text(const char *t) {
    uint32_t w;
    std::memcpy(&w, t, 4);
    return w;
}

// A 3 x 2 node elevation grid in the 1.x form, 100 ft apart, that every reader takes.
std::vector<Section> Grid() {
    return {
        {"TITL", {Text("Grid"), Text("Vers"), 1, 0}},
        {"FEET", {}},
        {"DIDJ", {Real(100.0f), Real(100.0f)}},
        {"IRJR", {1, 1}},
        {"NINJ", {3, 2}},
        {"XRYR", {Real(500.0f), Real(800.0f)}},
        {"ZALT", {Real(10), Real(20), Real(30), Real(40), Real(50), Real(60)}},
        {"ENDF", {}},
    };
}

std::string Bytes(const std::vector<Section> &sections) {
    std::string bytes;
    for (const Section &s : sections) {
        bytes.append(s.tag, 0, 4);
        const int32_t count = static_cast<int32_t>(s.words.size());
        bytes.append(reinterpret_cast<const char *>(&count), 4);
        bytes.append(reinterpret_cast<const char *>(s.words.data()), 4 * s.words.size());
    }
    return bytes;
}

size_t IndexOf(const std::vector<Section> &sections, const std::string &tag) {
    for (size_t k = 0; k < sections.size(); ++k)
        if (sections[k].tag == tag)
            return k;
    ADD_FAILURE() << "no section " << tag;
    return 0;
}

// The unit section moved to stand before the section `before`.
std::vector<Section> UnitMovedBefore(const std::string &before) {
    std::vector<Section> g = Grid();
    const Section unit = g[IndexOf(g, "FEET")];
    g.erase(g.begin() + static_cast<long>(IndexOf(g, "FEET")));
    g.insert(g.begin() + static_cast<long>(IndexOf(g, before)), unit);
    return g;
}

// A second unit section put before the section `before`.
std::vector<Section> SecondUnitBefore(const char *unit, const std::string &before) {
    std::vector<Section> g = Grid();
    g.insert(g.begin() + static_cast<long>(IndexOf(g, before)), Section{unit, {}});
    return g;
}

class Folder {
public:
    Folder() {
        std::string name = (fs::temp_directory_path() / "terrain-header-XXXXXX").string();
        if (!mkdtemp(name.data()))
            throw std::runtime_error("no scratch folder");
        path_ = name;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // The file as the models name it.
    std::string Write(const std::string &name, const std::string &bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
        return sondrel_test::ProgramPath(path_ / name);
    }
    std::string IoPath() const { return sondrel_test::ProgramPath(path_) + "/"; }

private:
    fs::path path_;
};

// A reader's outcome: refused, and with what words (empty when it read the grid).
struct Outcome {
    bool refused = false;
    std::string message;
};

Outcome Brisan(const std::string &path) {
    Outcome o;
    try {
        gunnery::Grid grid;
        gunnery::GridReference ref;
        float unitFactor = 1.0f;
        gunnery::readTerrainGrid(path, "ZALT", unitFactor, grid, ref);
    } catch (const gunnery::RunStop &stop) {
        fortrt::close(gunnery::kGridUnit);
        o = {true, stop.what()};
    }
    return o;
}

Outcome Felmark(const std::string &path) {
    Outcome o;
    try {
        gunnery::GridHeader header;
        gunnery::GridReference ref;
        gunnery::RDGRID(path, header, ref);
    } catch (const gunnery::RunStop &stop) {
        fortrt::close(gunnery::kGridUnit);
        o = {true, stop.what()};
    }
    return o;
}

Outcome Tessam(const Folder &folder, const std::string &name) {
    std::ostringstream console;
    tessam::TESSAM_Output out(&console);
    auto p = std::make_unique<tessam::TESSAM_Program>();
    p->out = &out;
    p->run.ioPath = tessam::fixedWidth(folder.IoPath(), 243);
    p->run.elvFile = tessam::fixedWidth(name, 12);
    p->run.impFile = tessam::fixedWidth("t.imp", 12);
    Outcome o;
    try {
        tessam::TESSAM_TerrainDimensions(*p);
        tessam::TESSAM_TerrainRead(*p);
    } catch (const tessam::TESSAM_Stop &) {
        o = {true, console.str()};
    }
    return o;
}

} // namespace

TEST(TerrainHeader, EveryReaderRefusesAUnitSectionLeftOutMovedOrDoubled) {
    struct Damage {
        const char *what;
        std::vector<Section> sections;
        std::string refusal; // the rule's own words, from its declaration
    };
    std::vector<Section> noUnit = Grid();
    noUnit.erase(noUnit.begin() + static_cast<long>(IndexOf(noUnit, "FEET")));
    const Damage damages[] = {
        {"left out", noUnit, SRGF_LengthUnit::MissingText("DIDJ")},
        {"moved after the spacing", UnitMovedBefore("IRJR"), SRGF_LengthUnit::MissingText("DIDJ")},
        {"moved after every length", UnitMovedBefore("ENDF"), SRGF_LengthUnit::MissingText("DIDJ")},
        {"doubled, the same unit", SecondUnitBefore("FEET", "DIDJ"),
         SRGF_LengthUnit::DoubledText("FEET", "FEET")},
        {"doubled, the other unit first", SecondUnitBefore("METR", "FEET"),
         SRGF_LengthUnit::DoubledText("FEET", "METR")},
        {"doubled, the other unit after the lengths", SecondUnitBefore("METR", "ZALT"),
         SRGF_LengthUnit::DoubledText("METR", "FEET")},
    };
    Folder folder;
    // Tessam reads an impedance grid beside the elevation grid.
    std::vector<Section> impedance = Grid();
    impedance[IndexOf(impedance, "ZALT")].tag = "FLOW";
    folder.Write("t.imp", Bytes(impedance));

    // The undamaged grid reads in every reader.
    const std::string good = folder.Write("good.elv", Bytes(Grid()));
    EXPECT_FALSE(Brisan(good).refused) << Brisan(good).message;
    EXPECT_FALSE(Felmark(good).refused) << Felmark(good).message;
    EXPECT_FALSE(Tessam(folder, "good.elv").refused) << Tessam(folder, "good.elv").message;

    for (const Damage &d : damages) {
        SCOPED_TRACE(d.what);
        const std::string path = folder.Write("bad.elv", Bytes(d.sections));
        const struct {
            const char *reader;
            Outcome outcome;
        } outcomes[] = {
            {"Brisan", Brisan(path)}, {"Felmark", Felmark(path)}, {"Tessam", Tessam(folder, "bad.elv")}};
        for (const auto &o : outcomes) {
            EXPECT_TRUE(o.outcome.refused) << o.reader;
            EXPECT_NE(o.outcome.message.find("bad.elv"), std::string::npos)
                << o.reader << ": " << o.outcome.message;
            EXPECT_NE(o.outcome.message.find(d.refusal), std::string::npos)
                << o.reader << ": " << o.outcome.message;
        }
    }
}

// A header section whose count is short of the words it is read by would be read into the section
// after it: every reader refuses it, naming the file and the section.
TEST(TerrainHeader, EveryReaderRefusesAHeaderSectionShorterThanItsBody) {
    Folder folder;
    std::vector<Section> impedance = Grid();
    impedance[IndexOf(impedance, "ZALT")].tag = "FLOW";
    folder.Write("t.imp", Bytes(impedance));
    for (const char *tag : {"DIDJ", "XRYR", "IRJR"}) {
        SCOPED_TRACE(tag);
        std::vector<Section> g = Grid();
        g[IndexOf(g, tag)].words.pop_back();
        const std::string path = folder.Write("short.elv", Bytes(g));
        const struct {
            const char *reader;
            Outcome outcome;
        } outcomes[] = {
            {"Brisan", Brisan(path)}, {"Felmark", Felmark(path)}, {"Tessam", Tessam(folder, "short.elv")}};
        for (const auto &o : outcomes) {
            EXPECT_TRUE(o.outcome.refused) << o.reader;
            EXPECT_NE(o.outcome.message.find("short.elv"), std::string::npos)
                << o.reader << ": " << o.outcome.message;
            EXPECT_NE(o.outcome.message.find(std::string("section ") + tag + " "), std::string::npos)
                << o.reader << ": " << o.outcome.message;
        }
    }
}
