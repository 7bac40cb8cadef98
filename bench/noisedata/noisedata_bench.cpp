// Speed of the point-of-interest file on a dataset of 5,000 points with 20 flight and 20 static
// events each: formatting it, reading the text back, and combining two such datasets. The peers
// format and parse the same numbers with snprintf and strtod, the least any text format costs.
#include "TESSAM_PointOfInterestFile.h"

#include "KV_StringStreamSource.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// With 20 flight and 20 static events to a point, a dataset holds 200,000 events.
constexpr int32_t NumPoints = 5000;
constexpr int32_t NumEvents = 20;

// The offset shifts only the flight and static values of the points. Two datasets with different
// offsets therefore have the same ids, positions and events.
TESSAM_PointOfInterestDataset MakeDataset(double offset) {
    TESSAM_PointOfInterestDataset d;
    d.SetFlightEventsExtraColumn1ValueName("SEL");
    d.SetFlightEventsExtraColumn1ValueUnits("dB");
    d.SetStaticEventsExtraColumn1ValueName("ALM");
    d.SetStaticEventsExtraColumn1ValueUnits("dB");
    KV_List<TESSAM_PointOfInterest> points;
    for (int32_t i = 0; i < NumPoints; ++i) {
        TESSAM_PointOfInterest p;
        char id[16];
        // Zero padding gives ids of equal length, P00000 to P04999, and BM_PeerCombine builds the
        // same ones.
        std::snprintf(id, sizeof id, "P%05d", i);
        p.SetID(id);
        p.SetDescription("Receptor on the generated grid");
        p.SetLatitude(35 + i * 1e-4);
        p.SetLongitude(-116 - i * 1e-4);
        p.SetX(i * 100.0);
        p.SetY(-i * 50.0);
        p.SetZ(5);
        p.SetFlightValue(60 + offset + i % 10);
        p.SetStaticValue(50 + offset + i % 7);
        KV_Array<TESSAM_PointOfInterest_FlightEvent> flights(NumEvents);
        KV_Array<TESSAM_PointOfInterest_StaticEvent> statics(NumEvents);
        for (int32_t k = 0; k < NumEvents; ++k) {
            // A reference into the array, so the assignments below fill the element itself.
            TESSAM_PointOfInterest_FlightEvent &f = flights[k];
            f.AircraftName = "TX-38";
            f.EngineName = "J85";
            f.ProfileID = "DEP09";
            f.TrackType = "DEP";
            f.TrackID = "D1";
            f.Power = "103.00";
            f.PowerUnits = "%NC";
            f.Speed = 160;
            f.Altitude = 1000 + k;
            f.SlantDistance = 3000 + i % 100;
            f.NumDaytimeEvents = 12;
            f.NumEveningEvents = 2;
            f.NumNighttimeEvents = 0.5;
            f.ExtraColumn1Value = 90 + k * 0.5;
            // Stays within 40 to 69. As 7 and 30 share no factor, the 20 events of a point all get
            // different values; k = 5 and i = 3 give 38 % 30 = 8, so 48.
            f.PrimaryMetricValue = 40 + (k * 7 + i) % 30;
            TESSAM_PointOfInterest_StaticEvent &s = statics[k];
            s.AircraftName = "FX-16";
            s.EngineName = "RT-220";
            s.ProfileID = "RUNUP1";
            s.PadID = "PAD1";
            s.Heading = 270;
            s.Power = "95.00";
            s.PowerUnits = "%NC";
            s.NumEngines = 1;
            s.SlantDistance = 4924;
            s.Angle = -115;
            s.NumDaytimeEvents = 1;
            s.Duration = 300;
            s.ExtraColumn1Value = 80;
            // The same pattern within 30 to 54: k = 3 and i = 0 give 33 % 25 = 8, so 38.
            s.PrimaryMetricValue = 30 + (k * 11 + i) % 25;
        }
        p.SetFlightEvents(flights);
        p.SetStaticEvents(statics);
        points.AddToTail(p);
    }
    d.SetPoints(points);
    return d;
}

// Built on the first call and shared by the benchmarks. It is const, so a benchmark that changes
// points has to work on a copy, as BM_Combine does.
const TESSAM_PointOfInterestDataset &Dataset() {
    static const TESSAM_PointOfInterestDataset d = MakeDataset(0);
    return d;
}

// The formatted form of Dataset(), made once. It is the input of both readers and gives the byte
// counts for the rates.
const KV_String &Text() {
    static const KV_String text = TESSAM_FormatWritePointOfInterestDataset(Dataset());
    return text;
}

void BM_Format(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(TESSAM_FormatWritePointOfInterestDataset(Dataset()));
    // Text() formats the same dataset, so its length is the size of the output of one pass. It is
    // called after the loop, where the clock has stopped.
    state.SetBytesProcessed(state.iterations() * Text().GetLength());
    state.counters["file_MB"] = Text().GetLength() / 1e6;
}
BENCHMARK(BM_Format)->Unit(benchmark::kMillisecond);

void BM_Read(benchmark::State &state) {
    for (auto _ : state) {
        // A new source for each pass, so that reading starts at the beginning of the text again.
        // Making it is part of the measured time.
        KV_SeekableStreamSource source = KV_CreateStringStreamSource(Text());
        benchmark::DoNotOptimize(TESSAM_ReadPointOfInterestDataset(source));
    }
    state.SetBytesProcessed(state.iterations() * Text().GetLength());
}
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);

void BM_Combine(benchmark::State &state) {
    const TESSAM_PointOfInterestDataset other = MakeDataset(3);
    for (auto _ : state) {
        // Combine changes its target, so each pass starts from a fresh copy; otherwise the result
        // of one pass would be the input of the next. The copy is timed, and BM_PeerCombine copies
        // inside its loop as well.
        TESSAM_PointOfInterestDataset d = Dataset();
        d.Combine(other);
        d.ComputeCalculatedValues();
        benchmark::DoNotOptimize(d.GetChecksum());
    }
    state.SetItemsProcessed(state.iterations() * NumPoints);
}
BENCHMARK(BM_Combine)->Unit(benchmark::kMillisecond);

// ---- Peers: the same numbers through the C library ----

struct PlainEvent {
    // Three are printed as whole numbers and six with decimals.
    double Values[9];
};

void BM_PeerFormat(benchmark::State &state) {
    std::vector<PlainEvent> events(static_cast<size_t>(NumPoints) * NumEvents * 2);
    // Whole numbers from 40 to 69, so the casts to int in the row lose nothing. For i = 4 and v =
    // 5 this is 33 % 30 = 3, so 43.
    for (size_t i = 0; i < events.size(); ++i)
        for (int v = 0; v < 9; ++v)
            events[i].Values[v] = 40.0 + (i * 7 + v) % 30;
    for (auto _ : state) {
        std::string out;
        out.reserve(static_cast<size_t>(Text().GetLength()));
        char line[256];
        for (const PlainEvent &e : events) {
            // snprintf returns the length the full row would need, even when it had to cut it. The
            // append is therefore valid only while a row fits the buffer; this one takes 147
            // characters with its newline.
            const int n = std::snprintf(
                line, sizeof line,
                " %-10s%5d %-21s%-21s%-11s%6d %8d %5d %8.3f %8.3f %9.3f %12.1f %6.1f %6.1f\n", "P00001", 1,
                "TX-38", "J85", "DEP09", int(e.Values[0]), int(e.Values[1]), int(e.Values[2]), e.Values[3],
                e.Values[4], e.Values[5], e.Values[6], e.Values[7], e.Values[8]);
            out.append(line, static_cast<size_t>(n));
        }
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_PeerFormat)->Unit(benchmark::kMillisecond);

// Walks the same text as BM_Read row by row and only converts numbers, building no points or
// events.
void BM_PeerRead(benchmark::State &state) {
    const std::string text(Text().GetCharPtr(), static_cast<size_t>(Text().GetLength()));
    for (auto _ : state) {
        double sum = 0;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            // The numeric fields of a row: every 8 columns from column 108.
            for (size_t col = 107; col + 8 <= end - start; col += 8) {
                // Eight characters and a terminator, which copy does not add and strtod needs. A
                // row under 115 characters has no complete field and is passed over; one of 130
                // yields two, at offsets 107 and 115. Text that is not a number converts to 0 and
                // leaves the sum alone.
                char field[9];
                text.copy(field, 8, start + col);
                field[8] = 0;
                sum += std::strtod(field, nullptr);
            }
            // Steps over the newline. After a last row without one, start lies beyond the text and
            // the loop ends.
            start = end + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * Text().GetLength());
}
BENCHMARK(BM_PeerRead)->Unit(benchmark::kMillisecond);

void BM_PeerCombine(benchmark::State &state) {
    struct Plain {
        double Flight, Static;
        std::vector<PlainEvent> Events;
    };
    std::vector<std::pair<std::string, Plain>> a, b;
    for (int32_t i = 0; i < NumPoints; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "P%05d", i);
        // Flight and static events share one vector, with all values zero, since only the cost of
        // copying them matters here. The levels of b are 3 higher than those of a, as with
        // MakeDataset(3).
        a.push_back({id, {60.0 + i % 10, 50.0 + i % 7, std::vector<PlainEvent>(2 * NumEvents)}});
        b.push_back({id, {63.0 + i % 10, 53.0 + i % 7, std::vector<PlainEvent>(2 * NumEvents)}});
    }
    for (auto _ : state) {
        std::vector<std::pair<std::string, Plain>> result = a;
        // Points into result, so it is rebuilt for each new copy. The pointers hold because result
        // does not grow while the map is in use.
        std::unordered_map<std::string, Plain *> byID;
        for (auto &[id, p] : result)
            byID[id] = &p;
        for (const auto &[id, q] : b) {
            auto found = byID.find(id);
            if (found == byID.end())
                continue;
            Plain &p = *found->second;
            // Levels in decibels add as energies: 60 and 63 give 10 * log10(1000000 + 1995262),
            // about 64.8, not 123.
            p.Flight = 10 * std::log10(std::pow(10, p.Flight / 10) + std::pow(10, q.Flight / 10));
            p.Static = 10 * std::log10(std::pow(10, p.Static / 10) + std::pow(10, q.Static / 10));
            // Every id of b is also in a, so each point ends with 80 events.
            p.Events.insert(p.Events.end(), q.Events.begin(), q.Events.end());
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * NumPoints);
}
BENCHMARK(BM_PeerCombine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
