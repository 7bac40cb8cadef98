#include "RIV_NoiseData.h"

#include "RIV_Io.h"

#include <ModelCommon_Limits.h>

namespace rivvel {

namespace {

// Lines of the file read so far.
int linesRead = 0;

// Every failure names the line it met, so that a damaged value can be found.
[[noreturn]] void ReadFailure(const std::string &detail = std::string()) {
    LogRaw("Error reading in noise data!");
    if (!detail.empty())
        LogRaw(detail);
    LogRaw("Problem detected at line number >" + Int(linesRead, 5));
    fortrt::close(fortrt::iostat, NoiseUnit);
    StopRun("Process Stopped.");
}

// Stops the run at a dataset value outside its range, naming the profile and the field.
void RequireData(double value, const model::Range &range, const NoiseDataset &ds, const char *field) {
    if (!range.holds(value))
        ReadFailure("The " + std::string(field) + " of profile " + ds.id + " is " + model::Shown(value) +
                    "; it must lie within " + range.text() + ".");
}

// Next line of the noise data; false at the end of the file. A read error stops the run.
bool Next(std::string &line) {
    fortrt::Status st = fortrt::read_record(fortrt::iostat, NoiseUnit, line);
    ++linesRead;
    if (st == fortrt::END)
        return false;
    if (st != fortrt::OK)
        ReadFailure();
    return true;
}

void NeedLine(std::string &line) {
    if (!Next(line))
        ReadFailure();
}

} // namespace

void ReadNoiseData(Run &run, const std::string &file) {
    static const fortrt::Format countFmt("(T38,I2)");
    static const fortrt::Format profileFmt("(A9,T19,A8,T33,F9.0,T51,I10)");
    static const fortrt::Format rowFmt("(T12,F5.1,T19,F5.1,T28,F5.1,T35,F5.1,T44,F5.1,T51,F5.1)");
    run.datasets.clear();
    linesRead = 0;
    fortrt::OpenSpec spec;
    spec.file = file;
    spec.status = fortrt::FileStatus::Old;
    spec.action = fortrt::Action::Read;
    bool open = !file.empty() && fortrt::open(fortrt::iostat, NoiseUnit, spec) == fortrt::OK;
    std::string line;
    bool found = false;
    while (open && Next(line)) {
        if (Columns(line, 1, 11) == "FLIGHTNOISE") {
            found = true;
            break;
        }
    }
    if (!found) {
        fortrt::close(fortrt::iostat, NoiseUnit);
        LogRaw("     ***No Noise data available***");
        LogRaw("     ***Process ending!***");
        StopRun("");
    }
    for (;;) {
        for (int k = 0; k < 6; ++k)
            if (!Next(line)) {
                fortrt::close(NoiseUnit);
                return;
            }
        NeedLine(line);
        int count = 0;
        if (fortrt::read(fortrt::iostat, line, countFmt, count) != fortrt::OK)
            ReadFailure();
        // A count below 0 is a damaged file, not an aircraft without power settings.
        if (!model::kCount.holds(count))
            ReadFailure("The number of power settings is " + std::to_string(count) + "; it must lie within " +
                        model::kCount.text() + ".");
        for (int p = 0; p < count; ++p) {
            NoiseDataset ds;
            for (int k = 0; k < 3; ++k)
                NeedLine(line);
            NeedLine(line);
            int speed = 0;
            if (fortrt::read(fortrt::iostat, line, profileFmt, fortrt::chars(ds.id, 9),
                             fortrt::chars(ds.interp, 8), ds.power, speed) != fortrt::OK)
                ReadFailure();
            ds.speed = speed;
            RequireData(ds.power, model::kPower, ds, "power setting");
            for (int k = 0; k < 3; ++k)
                NeedLine(line);
            for (int r = 0; r < 25; ++r) {
                NeedLine(line);
                if (fortrt::read(fortrt::iostat, line, rowFmt, ds.selAG[r], ds.selGG[r], ds.epnlAG[r],
                                 ds.epnlGG[r], ds.almAG[r], ds.almGG[r]) != fortrt::OK)
                    ReadFailure();
                for (const auto *levels :
                     {&ds.selAG, &ds.selGG, &ds.epnlAG, &ds.epnlGG, &ds.almAG, &ds.almGG})
                    RequireData((*levels)[static_cast<size_t>(r)], model::kLevelDb, ds, "noise level (dB)");
            }
            run.datasets.push_back(std::move(ds));
        }
    }
}

} // namespace rivvel
