// The installed sample case on the map, rendered onto an image: every mappable type the sample
// holds draws each of its objects, alone as the object being edited, and an object with a location
// of its own draws at the pixel that location gives. A type that draws nothing (a missing link, a
// colour equal to the background) shows here by name.
#include "MapPixelTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Picture.h"
#include "Dravik_PointChunk.h"
#include "KV_FileName.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace map_pixels;

// Whether any pixel of the image, or of the square of that radius around a canvas point, differs
// from the map's background.
bool DrawsAnything(const PixelMap &map) {
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (map.Pixel(x, y) != MapBackground)
                return true;
    return false;
}

bool DrawsNear(const PixelMap &map, const KV_Point<double> &plane, int radius) {
    const KV_Point<double> canvas = map.CanvasOfPlane(plane);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (map.PixelAtCanvas(KV_Point<double>(canvas.x + dx / PixelsPerMillimeter,
                                                   canvas.y + dy / PixelsPerMillimeter)) != MapBackground)
                return true;
    return false;
}

} // namespace

TEST(SampleCaseMap, EveryMappableObjectOfTheSampleDrawsWhereItLies) {
    Dravik_Case sample;
    Dravik_LoadCase(
        KV_FileName(sondrel_test::ProgramText(std::string(SONDREL_SUITE_DIR) +
                                              "/cases/Sample Case - Kestrel Field/Kestrel Field.dravik")
                        .c_str()),
        sample);
    Dravik_GetCurrentCase()->Copy(sample);
    Dravik_Case &current = *Dravik_GetCurrentCase();
    std::set<std::string> typesDrawn;
    std::vector<std::string> blank, misplaced;
    for (auto type = Dravik_ChunkType::GetRegisteredTypes(); type.IsValid(); type.Increment()) {
        if (!Dravik_IsMappableChunkType(type.Value()->GetId()))
            continue;
        for (auto it = current.GetChunksByTypeId(type.Value()->GetId()); it.IsValid(); it.Increment()) {
            const Dravik_Chunk *chunk = it.Value().Chunk;
            const std::string name =
                std::string(chunk->GetTypeName().GetCharPtr()) + ": " + chunk->GetInstanceName().GetCharPtr();
            PixelMap map;
            map.Render(chunk->GetInstanceId(), Dravik_PlotPriority_SingleInstance, true);
            if (!DrawsAnything(map)) {
                blank.push_back(name);
                continue;
            }
            typesDrawn.insert(chunk->GetTypeName().GetCharPtr());
            if (const auto *point = dynamic_cast<const Dravik_PointChunk *>(chunk)) {
                const KV_Point<double> plane =
                    Dravik_GetStoreageToPlaneTransformation(current).Transform(point->GetLocation());
                if (!DrawsNear(map, plane, 3))
                    misplaced.push_back(name);
            }
        }
    }
    std::string drawn;
    for (const std::string &type : typesDrawn)
        drawn += type + "; ";
    EXPECT_TRUE(blank.empty()) << "drew nothing: " << ::testing::PrintToString(blank);
    EXPECT_TRUE(misplaced.empty()) << "not at their location: " << ::testing::PrintToString(misplaced);
    EXPECT_EQ(typesDrawn.size(), 18u) << drawn;
}
