// The case check names a stored value beyond its page's limits, and the limits, in the unit the page
// shows them in: a field of each unit kind in the case's units (the program's imperial defaults, and
// the metric ones a user may choose), to the digits the page's input shows them with (a limit with
// the digits more it takes to name a number within the limits); a fixed unit as the page names it; a
// count without one. The declarations' quantities are all the case's units know.

#include "DravikTestSupport.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Message.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The case's units as a user who works in metres, kilometres, degrees Celsius and millibars sets
// them (minutes for elapsed times).
void UseMetricUnits(Dravik_Case &aCase) {
    Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase);
    const auto choose = [metrics](const KVPU_PhysicalUnitsCategory &category, const char *units,
                                  void (Dravik_Chunk_Metrics::*set)(const KVPU_PhysicalUnitsCategory &)) {
        KVPU_PhysicalUnitsCategory c(category, KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
        c.SetDefaultUnits(KV_String(units));
        (metrics->*set)(c);
    };
    choose(metrics->GetUnits_ShortDistance(), "m", &Dravik_Chunk_Metrics::SetUnits_ShortDistance);
    choose(metrics->GetUnits_LongDistance(), "km", &Dravik_Chunk_Metrics::SetUnits_LongDistance);
    choose(metrics->GetUnits_Temperature(), "C", &Dravik_Chunk_Metrics::SetUnits_Temperature);
    choose(metrics->GetUnits_Pressure(), "mb", &Dravik_Chunk_Metrics::SetUnits_Pressure);
    choose(metrics->GetUnits_ElapsedTime(), "min", &Dravik_Chunk_Metrics::SetUnits_ElapsedTime);
}

// The case check's words on the chunk's values beyond their limits, from the value on.
std::vector<std::string> LimitErrors(Dravik_Chunk &chunk) {
    Dravik_MessageSetGenerator generator;
    Dravik_CheckFieldsWithinPageLimits(chunk, generator);
    std::vector<std::string> texts;
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment()) {
        const std::string text(it.Value().Description.GetCharPtr());
        const size_t from = text.find(" holds the value ");
        const size_t to = text.find(".  Correct it");
        texts.push_back(from == std::string::npos || to == std::string::npos
                            ? text
                            : text.substr(from + 17, to - from - 17));
    }
    return texts;
}

template <class Chunk>
std::function<Dravik_Chunk *(Dravik_Case &)> Set(Chunk *(*add)(Dravik_Case &), const char *key,
                                                 double value) {
    return [add, key, value](Dravik_Case &aCase) -> Dravik_Chunk * {
        Chunk *chunk = add(aCase);
        if (const auto *field = Chunk::GetFieldList().template FindTypedField<double>(key))
            field->Set(*chunk, value);
        else if (const auto *count = Chunk::GetFieldList().template FindTypedField<int32_t>(key))
            count->Set(*chunk, static_cast<int32_t>(value));
        else
            ADD_FAILURE() << key;
        return chunk;
    };
}

// The site with a declination of 200 degrees.
Dravik_Chunk *DeclinedSite(Dravik_Case &aCase) {
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    site->SetMagneticDeclination(200);
    return site;
}

// The metrics with a local X-Y system turned by 400 degrees.
Dravik_Chunk *TurnedLocalSystem(Dravik_Case &aCase) {
    Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase);
    KVGIS_CoordinateSystemInputToken token = metrics->GetCoordinateSystem_Manual_InputToken();
    KVGIS_CoordinateSystemOptions_XY xy = token.GetOptions_XY();
    xy.SetRotationInDegrees(400);
    token.SetOptions_XY(xy);
    metrics->SetCoordinateSystem_Manual_InputToken(token);
    return metrics;
}

} // namespace

TEST(FieldLimitUnits, TheCheckNamesValueAndLimitsInTheUnitThePageShows) {
    // The value, then the limits, as each system shows them.
    struct Shown {
        const char *Value;
        const char *Limits;
    };
    const struct {
        const char *Kind;
        std::function<Dravik_Chunk *(Dravik_Case &)> Spoil;
        Shown Imperial, Metric;
    } cases[] = {
        {"short distance",
         Set(&Dravik_AddRunway, "Width", 1000),
         {"3280.84 ft", "1 and 999 ft"},
         {"1000 m", "0.3048 and 304.495 m"}},
        {"long distance",
         Set(&Dravik_AddAvoidanceArea, "Radius", 1e9),
         {"539956.8 NM", "0.000164578834 and 1645.788 NM"},
         {"1000000 km", "0.0003048 and 3048 km"}},
        {"angle",
         Set(&Dravik_AddArc, "Angle", 400),
         {"400\xB0", "1 and 360\xB0"},
         {"400\xB0", "1 and 360\xB0"}},
        {"a profile point's angle",
         [](Dravik_Case &aCase) -> Dravik_Chunk * {
             Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
             Dravik_FlightProfileSegment rolled;
             rolled.SetRollAngle(200);
             Dravik_Chunk_FlightProfile::SegmentArray segments;
             segments.Append(rolled);
             profile->SetSegments(segments);
             return profile;
         },
         {"200\xB0", "-180 and 180\xB0"},
         {"200\xB0", "-180 and 180\xB0"}},
        {"a point label's direction",
         [](Dravik_Case &aCase) -> Dravik_Chunk * {
             Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
             Dravik_FlightProfileSegment labelled;
             labelled.SetLabelLocation(Dravik_FlightProfileSegment::LabelLocation_Manual);
             labelled.SetManualLabelLocation_Direction(400);
             Dravik_Chunk_FlightProfile::SegmentArray segments;
             segments.Append(labelled);
             profile->SetSegments(segments);
             return profile;
         },
         {"400\xB0 clockwise from top of map", "-360 and 360\xB0 clockwise from top of map"},
         {"400\xB0 clockwise from top of map", "-360 and 360\xB0 clockwise from top of map"}},
        {"heading",
         Set(&Dravik_AddRadial, "Heading", 400),
         {"400\xB0 east of magnetic north", "-360 and 360\xB0 east of magnetic north"},
         {"400\xB0 east of magnetic north", "-360 and 360\xB0 east of magnetic north"}},
        {"declination", DeclinedSite, {"200\xB0", "-180 and 180\xB0"}, {"200\xB0", "-180 and 180\xB0"}},
        // A coordinate system's angle, as its input names it.
        {"a local system's rotation",
         TurnedLocalSystem,
         {"400\xB0", "-360 and 360\xB0"},
         {"400\xB0", "-360 and 360\xB0"}},
        {"airspeed",
         Set(&Dravik_AddTrainingProfile, "Airspeed", 0),
         {"0 kts", "1 and 9999999 kts"},
         {"0 kts", "1 and 9999999 kts"}},
        {"elapsed time",
         Set(&Dravik_AddTrainingProfile, "AirTime", 0),
         {"0 sec", "1 and 60000000000 sec"},
         {"0 min", "0.0166667 and 1000000000 min"}},
        {"temperature",
         [](Dravik_Case &aCase) -> Dravik_Chunk * {
             Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
             Dravik_Chunk_Weather::GetFieldList()
                 .FindTypedField<double>("ManualTemperature")
                 ->Set(*weather, 150);
             return weather;
         },
         {"302 F", "-97.6 and 212 F"},
         {"150 C", "-72 and 100 C"}},
        // A point cannot fly below the ground; one 50 ft below sea level is within the limits.
        {"height above ground",
         [](Dravik_Case &aCase) -> Dravik_Chunk * {
             Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
             Dravik_FlightProfileSegment below, belowSea;
             below.SetAltitude(Dravik_Altitude(-15.24, Dravik_AltitudeReference_AGL));
             belowSea.SetAltitude(Dravik_Altitude(-15.24, Dravik_AltitudeReference_MSL));
             Dravik_Chunk_FlightProfile::SegmentArray segments;
             segments.Append(below);
             segments.Append(belowSea);
             profile->SetSegments(segments);
             return profile;
         },
         {"-50 ft", "0 and 100000 ft"},
         {"-15.24 m", "0 and 30480 m"}},
        {"fixed unit",
         Set(&Dravik_AddPointOfInterest, "NoiseReduction_WindowsOpen", 120),
         {"120 dB", "0 and 99 dB"},
         {"120 dB", "0 and 99 dB"}},
        {"no unit",
         [](Dravik_Case &aCase) -> Dravik_Chunk * {
             Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
             site->SetAnnualOperatingDays(400);
             return site;
         },
         {"400", "1 and 366"},
         {"400", "1 and 366"}},
    };
    for (const auto &c : cases)
        for (const bool metric : {false, true}) {
            Dravik_Case aCase;
            if (metric)
                UseMetricUnits(aCase);
            const std::vector<std::string> errors = LimitErrors(*c.Spoil(aCase));
            const Shown &shown = metric ? c.Metric : c.Imperial;
            EXPECT_EQ(errors, std::vector<std::string>{std::string(shown.Value) +
                                                       ", outside the limits of its page: the value must be "
                                                       "between " +
                                                       shown.Limits})
                << c.Kind << (metric ? ", metric" : ", imperial");
        }
}

// The whole message for an angle beyond its page: the value and both limits in degrees, the site's
// declination as its page shows it and a coordinate system's angle as its input does.
TEST(FieldLimitUnits, AnAngleIsNamedInDegreesThroughoutItsMessage) {
    const struct {
        const char *Kind;
        std::function<Dravik_Chunk *(Dravik_Case &)> Spoil;
        const char *Said;
    } cases[] = {
        {"declination", DeclinedSite,
         "The field \"Magnetic Declination\" on the \"Case\" page holds the value 200\xB0, outside the "
         "limits "
         "of its page: the value must be between -180 and 180\xB0.  Correct it on the page before running "
         "the case."},
        {"a local system's rotation", TurnedLocalSystem,
         "The field \"Coordinate System\" (Options_XY/RotationInDegrees) of the metrics holds the value "
         "400\xB0, outside the limits of its page: the value must be between -360 and 360\xB0.  Correct it "
         "on the page before running the case."},
    };
    for (const auto &c : cases) {
        Dravik_Case aCase;
        Dravik_MessageSetGenerator generator;
        Dravik_CheckFieldsWithinPageLimits(*c.Spoil(aCase), generator);
        std::vector<std::string> texts;
        const Dravik_MessageSet set = generator.GetMessageSet();
        for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
            texts.push_back(it.Value().Description.GetCharPtr());
        EXPECT_EQ(texts, std::vector<std::string>{c.Said}) << c.Kind;
    }
}

// Every quantity a declaration names is one the case's units settings hold, so that no field shows
// its limits bare for a misspelt name.
TEST(FieldLimitUnits, EveryDeclaredQuantityIsOneOfTheCasesUnits) {
    Dravik_Case aCase;
    const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase);
    int32_t quantities = 0;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment()) {
        const Dravik_ChunkType *type = it.Value();
        std::unique_ptr<Dravik_Chunk> chunk(type->CreateNewInstance());
        for (const KV_FieldInfo *info : Dravik_DeclaredFields(*chunk)) {
            if (info->Quantity.IsEmpty())
                continue;
            ++quantities;
            EXPECT_NE(metrics->FindUnits(info->Quantity), nullptr)
                << type->GetName().GetCharPtr() << " " << info->Key.GetCharPtr() << ": "
                << info->Quantity.GetCharPtr();
        }
    }
    EXPECT_GT(quantities, 0);
}

// A profile point's height above ground keeps the ground's floor (0) and its height above sea level
// the models' range, over sites from the Dead Sea (-430 m) to high ground: a point on the ground of
// a polder field (-3 m) was refused as "-9.84252 ft above sea level, beyond the heights the models
// read: a height above sea level must be between 0 and 100000 ft", though the models read it.
TEST(FieldLimitUnits, AProfilePointsHeightsKeepTheirOwnFloorsAtSitesBelowSeaLevelAndHigh) {
    using R = Dravik_AltitudeReferenceType;
    constexpr R AGL = Dravik_AltitudeReference_AGL, MSL = Dravik_AltitudeReference_MSL;
    const struct {
        const char *What;
        double Site; // m above sea level
        double Height;
        R Reference;
        // The check's words, from the value on; none for a height the models read.
        const char *Imperial, *Metric;
    } rows[] = {
        {"on the ground by the Dead Sea", -430, 0, AGL, nullptr, nullptr},
        {"on the ground of a polder", -3, 0, AGL, nullptr, nullptr},
        {"on the ground 30 m below sea level", -30, 0, AGL, nullptr, nullptr},
        {"on the ground at sea level", 0, 0, AGL, nullptr, nullptr},
        {"on the ground of high ground", 4000, 0, AGL, nullptr, nullptr},
        {"below the ground of a polder", -3, -1, AGL,
         "-3.28084 ft, outside the limits of its page: the value must be between 0 and 100000 ft",
         "-1 m, outside the limits of its page: the value must be between 0 and 30480 m"},
        {"below the ground by the Dead Sea", -430, -0.01, AGL,
         "-0.0328084 ft, outside the limits of its page: the value must be between 0 and 100000 ft",
         "-0.01 m, outside the limits of its page: the value must be between 0 and 30480 m"},
        {"below sea level above the Dead Sea", -430, -400, MSL, nullptr, nullptr},
        {"below sea level over a site above it", 100, -50, MSL, nullptr, nullptr},
        {"the models' lowest height above sea level", -3, -30480, MSL, nullptr, nullptr},
        {"below the models' lowest height above sea level", -3, -30481, MSL,
         "-100003.3 ft, outside the limits of its page: the value must be between -100000 and 100000 ft",
         "-30481 m, outside the limits of its page: the value must be between -30480 and 30480 m"},
        {"up to the models' highest over high ground", 4000, 26480, AGL, nullptr, nullptr},
        {"beyond the models' highest over high ground", 4000, 26481, AGL,
         "The field \"Height\" of row 1 of \"Profile Points\" on the page of the flight profile \"P\" "
         "holds "
         "the height 86879.92 ft above ground, which over the site's elevation is 100003.3 ft above sea "
         "level, beyond the heights the models read: a height above sea level must be between -100000 and "
         "100000 ft",
         "The field \"Height\" of row 1 of \"Profile Points\" on the page of the flight profile \"P\" "
         "holds "
         "the height 26481 m above ground, which over the site's elevation is 30481 m above sea level, "
         "beyond the heights the models read: a height above sea level must be between -30480 and 30480 m"},
    };
    for (const auto &row : rows)
        for (const bool metric : {false, true}) {
            SCOPED_TRACE(std::string(row.What) + (metric ? ", metric" : ", imperial"));
            Dravik_Case aCase;
            if (metric)
                UseMetricUnits(aCase);
            Dravik_GetSite(aCase)->SetReferencePointElevation(row.Site);
            Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
            profile->SetInstanceName("P");
            Dravik_FlightProfileSegment point;
            point.SetAltitude(Dravik_Altitude(row.Height, row.Reference));
            Dravik_Chunk_FlightProfile::SegmentArray segments;
            segments.Append(point);
            profile->SetSegments(segments);
            std::vector<std::string> errors = LimitErrors(*profile);
            for (std::string &error : errors)
                error = error.substr(0, error.find(".  Correct it"));
            const char *said = metric ? row.Metric : row.Imperial;
            EXPECT_EQ(errors, said ? std::vector<std::string>{said} : std::vector<std::string>());
        }
}
