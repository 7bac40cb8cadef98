// A stand-in for the outside acoustic model Orvat, for tests: "orvat RUNFILE" reads the run file in
// the current folder, appends its argument vector to "orvat-arguments.txt", and writes what the
// plotter reads of a run: the log ending with "Stop Date", the point-of-interest file with every
// alternative point at 50 dB plus one decibel per kilometre east of the origin, and the grid over
// the run's area at its spacing with the same rule. "FAIL" as the case description ends it with
// exit code 4 and nothing written.

#include "KV_Exception.h"
#include "KV_StringStream.h"
#include "SRBGF_SectionTree.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include "TESSAM_PointOfInterest.h"
#include "TESSAM_PointOfInterestDataset.h"
#include "TESSAM_PointOfInterestFile.h"
#include "TESSAM_RunDatasetFile.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

double Level(double x) {
    return 50.0 + x / 3280.84;
}

} // namespace

int main(int argc, char **argv) {
    {
        std::ofstream args("orvat-arguments.txt", std::ios::app);
        for (int i = 0; i < argc; ++i)
            args << "[" << argv[i] << "]";
        args << "\n";
    }
    if (argc != 2)
        return 2;
    try {
        const TESSAM::RunDataset rd = TESSAM::ReadRunDataset(KV_FileName(argv[1]));
        if (rd.GetCaseDescription() == KV_String("FAIL"))
            return 4;
        if (rd.GetComputePOI()) {
            TESSAM_PointOfInterestDataset dataset;
            dataset.SetMetric(rd.GetNoiseMetric());
            dataset.SetMetricUnits("dB");
            for (auto *n = rd.GetAlternativePointsOfInterest().GetHead(); n; n = n->Next) {
                TESSAM_PointOfInterest p;
                p.SetID(n->Value.ID);
                p.SetDescription(n->Value.Description);
                p.SetX(n->Value.X);
                p.SetY(n->Value.Y);
                p.SetZ(n->Value.Z);
                p.SetLongitude(n->Value.Longitude);
                p.SetLatitude(n->Value.Latitude);
                p.SetFlightValue(Level(n->Value.X));
                dataset.AddPoint(p);
            }
            TESSAM_WritePointOfInterestDataset(dataset, KV_FileName(rd.GetPOIFilename()));
        }
        if (rd.GetComputeGrid()) {
            const KV_Rectangle<double> area = rd.GetGridArea();
            const KV_Point<double> step = rd.GetGridSpacing();
            const int32_t ni = int32_t(area.width / step.x + 0.5) + 1,
                          nj = int32_t(area.height / step.y + 0.5) + 1;
            KV_Array2D<double> values(ni, nj);
            for (int32_t i = 0; i < ni; ++i)
                for (int32_t j = 0; j < nj; ++j)
                    values(i, j) = Level(area.x + i * step.x);
            SRBGF_SectionTree tree;
            tree.AddBeforeENDFSection(new SRBGF_Section_MTRC(rd.GetNoiseMetric(), "dB"));
            tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Orvat", ni, nj, step.x, step.y,
                                                             SRBGF_Section_GRID::Unit_Feet,
                                                             KV_Point<double>(area.x, area.y), 0, values));
            SRGF_WriteToSRGFFormatFile(KV_FileName(rd.GetGridFilename()), tree, SRGF_StreamWriter_Binary);
        }
        std::ofstream log(rd.GetLOGFilename().GetCharPtr());
        log << "Orvat (test stand-in)\nStart Date 2026-12-29\nStop Date 2026-12-29\n";
    } catch (const KV_Exception &e) {
        std::fprintf(stderr, "orvat: %s: %s\n", e.GetName().GetCharPtr(), e.GetDescription().GetCharPtr());
        return 1;
    }
    return 0;
}
