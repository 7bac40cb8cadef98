#pragma once
// The metrics chunk, the case's one object of the system type "Metrics": how the case shows
// quantities and positions. Values are stored in the base units of their categories and positions
// in the storage system; this chunk chooses the units of twelve kinds of quantity and the
// coordinate system positions are shown and entered in. Only each category's default-unit name is
// stored; the categories themselves come from the program.

#include "Dravik_Chunk.h"

#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVPU_PhysicalUnits.h"
#include "KV_FieldList.h"

#include <cstdint>
#include <string_view>

// X(field): the unit categories in their declaration, file and hash order.
#define DRAVIK_METRICS_UNITS(X)                                                                              \
    X(ShortDistance)                                                                                         \
    X(LongDistance)                                                                                          \
    X(Area)                                                                                                  \
    X(Temperature)                                                                                           \
    X(Humidity)                                                                                              \
    X(Pressure)                                                                                              \
    X(Frequency)                                                                                             \
    X(Heading)                                                                                               \
    X(Angle)                                                                                                 \
    X(Airspeed)                                                                                              \
    X(ElapsedTime)                                                                                           \
    X(Impedance)

class Dravik_Chunk_Metrics : public Dravik_Chunk {
public:
    // Stored numbers outside the tables are kept as stored.
    enum CoordinateSystemMethodType : int32_t {
        CoordinateSystemMethod_WithRespectToReferencePoint = 0,
        CoordinateSystemMethod_Manual = 1,
    };
    enum CoordinateSystem_WithRespectToReferencePoint_UnitsType : int32_t {
        CoordinateSystem_WithRespectToReferencePoint_Units_Feet = 0,
        CoordinateSystem_WithRespectToReferencePoint_Units_Meters = 1,
    };

    Dravik_Chunk_Metrics();
    Dravik_Chunk_Metrics(const Dravik_Chunk_Metrics &other);
    static const KV_FieldList<Dravik_Chunk_Metrics> &GetFieldList();

    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Metrics(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

    CoordinateSystemMethodType GetCoordinateSystemMethod() const { return CoordinateSystemMethod; }
    void SetCoordinateSystemMethod(CoordinateSystemMethodType method);
    CoordinateSystem_WithRespectToReferencePoint_UnitsType
    GetCoordinateSystem_WithRespectToReferencePoint_Units() const {
        return CoordinateSystem_WithRespectToReferencePoint_Units;
    }
    void SetCoordinateSystem_WithRespectToReferencePoint_Units(
        CoordinateSystem_WithRespectToReferencePoint_UnitsType units);
    const KVGIS_CoordinateSystemInputToken &GetCoordinateSystem_Manual_InputToken() const {
        return CoordinateSystem_Manual_InputToken;
    }
    void SetCoordinateSystem_Manual_InputToken(const KVGIS_CoordinateSystemInputToken &token);

#define DRAVIK_METRICS_ACCESSORS(field)                                                                      \
    const KVPU_PhysicalUnitsCategory &GetUnits_##field() const {                                             \
        return Units_##field;                                                                                \
    }                                                                                                        \
    void SetUnits_##field(const KVPU_PhysicalUnitsCategory &category) {                                      \
        NoteUpdate();                                                                                        \
        Units_##field = category;                                                                            \
    }
    DRAVIK_METRICS_UNITS(DRAVIK_METRICS_ACCESSORS)
#undef DRAVIK_METRICS_ACCESSORS

    // The system positions are shown in; the reference-point system follows the site's
    // reference point, and a method outside the table is taken as that one.
    KVGIS_CoordinateSystem GetCurrentCoordinateSystem() const;

    // The category of the quantity of that name ("ShortDistance"), or null for another name.
    const KVPU_PhysicalUnitsCategory *FindUnits(const KV_String &quantity) const;

private:
    CoordinateSystemMethodType CoordinateSystemMethod;
    CoordinateSystem_WithRespectToReferencePoint_UnitsType CoordinateSystem_WithRespectToReferencePoint_Units;
    KVGIS_CoordinateSystemInputToken CoordinateSystem_Manual_InputToken;
#define DRAVIK_METRICS_MEMBER(field) KVPU_PhysicalUnitsCategory Units_##field;
    DRAVIK_METRICS_UNITS(DRAVIK_METRICS_MEMBER)
#undef DRAVIK_METRICS_MEMBER
};

// The program's categories, each with its default units, that a new chunk copies.
#define DRAVIK_METRICS_DEFAULT(field) const KVPU_PhysicalUnitsCategory &GetDefaultValue_Units_##field();
DRAVIK_METRICS_UNITS(DRAVIK_METRICS_DEFAULT)
#undef DRAVIK_METRICS_DEFAULT
// The program's category of the quantity of that name ("ShortDistance"), or null for another name:
// the units a page shows without a case.
const KVPU_PhysicalUnitsCategory *Dravik_FindDefaultUnits(const KV_String &quantity);

// The significant digits the editor's inputs show a quantity with, and so the messages that name a
// value of it, so that what a message says can be typed back on the page: six, and seven for long
// distances, which are typed to the metre over tens of kilometres.
constexpr int32_t Dravik_QuantitySignificantDigits = 6;
constexpr int32_t Dravik_LongDistanceSignificantDigits = 7;
constexpr int32_t Dravik_GetQuantitySignificantDigits(std::string_view quantity) {
    return quantity == "LongDistance" ? Dravik_LongDistanceSignificantDigits
                                      : Dravik_QuantitySignificantDigits;
}
// Long-lat in decimal degrees, latitude first.
const KVGIS_CoordinateSystemInputToken &GetDefaultValue_CoordinateSystem_Manual_InputToken();

KV_UID Dravik_GetMetricsChunkTypeId();
Dravik_Chunk_Metrics *Dravik_GetMetrics(Dravik_Case &aCase);
