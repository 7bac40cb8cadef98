#include "RIV_NoiseData.h"

#include "RIV_Io.h"

#include <ModelCommon_Limits.h>
#include <Zephal_NoiseDeckKeywords.h>

#include <iterator>
#include <string_view>

namespace rivvel {

namespace {

// The file being read, as the command line gave it, and its lines read so far.
std::string noiseFile;
int linesRead = 0;

// Every failure names the line it met, so that a damaged value can be found.
[[noreturn]] void ReadFailure(const std::string &detail = std::string()) {
    LogRaw("Error reading in noise data!");
    if (!detail.empty())
        LogRaw(detail);
    LogRaw("Problem detected at line number >" + Int(linesRead, 5));
    LogRaw("Problem detected in the deck >" + noiseFile);
    fortrt::close(fortrt::iostat, NoiseUnit);
    StopRun("Process Stopped.");
}

// Stops the run at a dataset value outside its field's range, naming the profile and the field.
void RequireData(double value, const NoiseDataField &f, const NoiseDataset &ds) {
    if (!f.range.holds(value))
        ReadFailure("The " + std::string(f.name) + " of profile " + ds.id + " is " + model::Shown(value) +
                    "; it must lie within " + f.range.text() + ".");
}

// Stops the run at a number that reaches into the blank column before or after its field: it would
// be read cut to the field (-990.0 as 990.0, a preprocessor's 9999.0 of a level without data as
// 999.0, -1001.0 as -100.1).
void RequireWithinField(const std::string &line, const NoiseDataField &f, const NoiseDataset &ds) {
    if (Columns(line, f.c1 - 1, f.c1 - 1) != " " || Columns(line, f.c2 + 1, f.c2 + 1) != " ")
        ReadFailure("The " + std::string(f.name) + " of profile " + ds.id + " runs past its columns " +
                    std::to_string(f.c1) + " to " + std::to_string(f.c2) + ".");
}

// Stops the run at a field left blank: it would read as 0.
void RequireFilled(const std::string &line, const NoiseDataField &f, const NoiseDataset &ds) {
    if (Columns(line, f.c1, f.c2).find_first_not_of(" \r") == std::string::npos)
        ReadFailure("The " + std::string(f.name) + " of profile " + ds.id + " in columns " +
                    std::to_string(f.c1) + " to " + std::to_string(f.c2) + " is empty.");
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
    // The noise data's fields stand in fixed columns: a tab would move every field after it, or
    // stand in a field for the blanks of an empty value.
    if (line.find('\t') != std::string::npos)
        ReadFailure("The line holds a tab; the noise data's fields stand in fixed columns.");
}

} // namespace

void ReadNoiseData(Run &run, const std::string &file) {
    static const fortrt::Format countFmt(
        "(T" + std::to_string(NoisePowerSettingCount.c1) + ",I" +
        std::to_string(NoisePowerSettingCount.c2 - NoisePowerSettingCount.c1 + 1) + ")");
    static const fortrt::Format profileFmt("(A9,T19,A8,T33,F9.0,T51,I10)");
    static const fortrt::Format rowFmt("(T12,F5.1,T19,F5.1,T28,F5.1,T35,F5.1,T44,F5.1,T51,F5.1)");
    static const fortrt::Format distanceFmt("(F7.0)");
    static const fortrt::Format levelFmt("(F5.1)");
    run.datasets.clear();
    linesRead = 0;
    noiseFile = file;
    fortrt::OpenSpec spec;
    spec.file = file;
    spec.status = fortrt::FileStatus::Old;
    spec.action = fortrt::Action::Read;
    bool open = !file.empty() && fortrt::open(fortrt::iostat, NoiseUnit, spec) == fortrt::OK;
    // An input that is not there is named as such, not reported as an input without noise data.
    if (!file.empty() && !open) {
        Log("***  READ ERROR FROM RIVVEL  ***");
        Log("File Not Found > " + file);
        StopRun(" Process Stopped. Please try again.");
    }
    std::string line;
    bool found = false;
    const std::string_view keyword = Zephal_NoiseDeckKeywords::FlightNoise;
    while (open && Next(line)) {
        if (Columns(line, 1, static_cast<int>(keyword.size())) == keyword) {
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
        for (int k = 0; k < NoiseHeaderLines; ++k)
            if (!Next(line)) {
                fortrt::close(NoiseUnit);
                return;
            }
        NeedLine(line);
        // Blank (a count line left out, the line after it read in its place) or running on past its
        // columns, the count is not the file's.
        const NoiseDataField &c = NoisePowerSettingCount;
        if (Columns(line, c.c1, c.c2).find_first_not_of(" \r") == std::string::npos)
            ReadFailure("The " + std::string(c.name) + " in columns " + std::to_string(c.c1) + " to " +
                        std::to_string(c.c2) + " is empty.");
        if (Columns(line, c.c1 - 1, c.c1 - 1) != " " ||
            line.find_first_not_of(" \r", static_cast<std::size_t>(c.c2)) != std::string::npos)
            ReadFailure("The " + std::string(c.name) + " runs past its columns " + std::to_string(c.c1) +
                        " to " + std::to_string(c.c2) + ".");
        int count = 0;
        if (fortrt::read(fortrt::iostat, line, countFmt, count) != fortrt::OK)
            ReadFailure();
        // A count below 0 is a damaged file, not an aircraft without power settings.
        if (!c.range.holds(count))
            ReadFailure("The " + std::string(c.name) + " is " + std::to_string(count) +
                        "; it must lie within " + c.range.text() + ".");
        for (int p = 0; p < count; ++p) {
            NoiseDataset ds;
            for (int k = 0; k < NoiseLinesBeforeProfile; ++k)
                NeedLine(line);
            NeedLine(line);
            int speed = 0;
            if (fortrt::read(fortrt::iostat, line, profileFmt, fortrt::chars(ds.id, 9),
                             fortrt::chars(ds.interp, 8), ds.power, speed) != fortrt::OK)
                ReadFailure();
            ds.speed = speed;
            RequireWithinField(line, NoisePowerSetting, ds);
            RequireFilled(line, NoisePowerSetting, ds);
            RequireData(ds.power, NoisePowerSetting, ds);
            for (int k = 0; k < NoiseLinesBeforeRows; ++k)
                NeedLine(line);
            for (int r = 0; r < NoiseRows; ++r) {
                NeedLine(line);
                RequireFilled(line, NoiseRowDistance, ds);
                double distance = 0;
                if (fortrt::read(fortrt::iostat, Columns(line, NoiseRowDistance.c1, NoiseRowDistance.c2),
                                 distanceFmt, distance) != fortrt::OK)
                    ReadFailure();
                RequireData(distance, NoiseRowDistance, ds);
                for (const NoiseDataField &f : NoiseRowLevels) {
                    RequireWithinField(line, f, ds);
                    RequireFilled(line, f, ds);
                }
                for (const NoiseDataField &f : NoiseRowUnreadLevels) {
                    RequireWithinField(line, f, ds);
                    RequireFilled(line, f, ds);
                    double level = 0;
                    if (fortrt::read(fortrt::iostat, Columns(line, f.c1, f.c2), levelFmt, level) !=
                        fortrt::OK)
                        ReadFailure();
                    RequireData(level, f, ds);
                }
                if (fortrt::read(fortrt::iostat, line, rowFmt, ds.selAG[r], ds.selGG[r], ds.epnlAG[r],
                                 ds.epnlGG[r], ds.almAG[r], ds.almGG[r]) != fortrt::OK)
                    ReadFailure();
                const double *levels[] = {&ds.selAG[r],  &ds.selGG[r], &ds.epnlAG[r],
                                          &ds.epnlGG[r], &ds.almAG[r], &ds.almGG[r]};
                for (std::size_t k = 0; k < std::size(levels); ++k)
                    RequireData(*levels[k], NoiseRowLevels[k], ds);
            }
            run.datasets.push_back(std::move(ds));
        }
    }
}

} // namespace rivvel
