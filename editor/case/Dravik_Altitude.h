#pragma once
// Dravik_Altitude, a height as the user gives it: a magnitude in metres above ground level or
// above mean sea level. This unit holds the value, its heights in either reference for a case,
// its text form in a case file and its hash.

#include "KV_MD4.h"
#include "KV_String.h"

#include <cstdint>
#include <optional>

class Dravik_Case;
class KV_RegistryFolder;

enum Dravik_AltitudeReferenceType : int32_t {
    Dravik_AltitudeReference_AGL = 0,
    Dravik_AltitudeReference_MSL = 1,
};

// The significant digits a height's input shows (one more than a length's), and so the messages
// that name a height.
constexpr int32_t Dravik_AltitudeSignificantDigits = 7;

// Nothing the case places stands, and no aircraft flies, below the ground: the lowest height above
// ground of a flight profile's point, a point of interest, a target, an operating area's floor and
// an altitude band's floor, which their pages, quick-adds, imports and the case check hold.
inline constexpr double Dravik_LowestHeightAboveGround = 0.0;

extern const KV_String Dravik_AltitudeReferenceName_AGL;
extern const KV_String Dravik_AltitudeReferenceName_MSL;

class Dravik_Altitude {
public:
    Dravik_Altitude(double magnitude, Dravik_AltitudeReferenceType reference)
        : Magnitude(magnitude), Reference(reference) {}
    double GetMagnitude() const { return Magnitude; }
    Dravik_AltitudeReferenceType GetReference() const { return Reference; }

private:
    double Magnitude;
    Dravik_AltitudeReferenceType Reference;
};

// "AGL" or "MSL"; the empty text for any other number.
KV_String Dravik_AltitudeReferenceToName(Dravik_AltitudeReferenceType reference);
// The reference named exactly so; AGL for any other text.
Dravik_AltitudeReferenceType Dravik_AltitudeNameToReference(const KV_String &name);

// With the elevation of the site's reference point.
double Dravik_GetHeight_AGL(const Dravik_Altitude &altitude, Dravik_Case &aCase);
double Dravik_GetHeight_MSL(const Dravik_Altitude &altitude, Dravik_Case &aCase);
double Dravik_GetHeight_UserReference(const Dravik_Altitude &altitude, Dravik_AltitudeReferenceType wanted,
                                      Dravik_Case &aCase);

// A floor (an operating area's, a training route point's, an altitude band's) as its page, its
// quick-add, the imports and the case check hold it. A floor given above ground lies no lower than
// Dravik_LowestHeightAboveGround; one given above sea level is held to the models' heights only, as
// a site may lie below sea level.
bool Dravik_FloorLiesBelowGround(const Dravik_Altitude &floor);
// A floor lies no higher than its ceiling, the two compared as heights above ground; equal passes.
bool Dravik_FloorLiesAboveCeiling(const Dravik_Altitude &floor, const Dravik_Altitude &ceiling,
                                  Dravik_Case &aCase);
// An import's refusal of a floor above its ceiling, the two heights in the file's unit.
KV_String Dravik_FloorAboveCeilingRefusal(double floor, double ceiling, const KV_String &unitName);

// The magnitude, then the reference.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_Altitude &altitude);

// The magnitude to 17 significant digits, a blank and the reference's name, as a string item.
void Dravik_SetAltitude(KV_RegistryFolder *folder, const KV_String &key, const Dravik_Altitude &altitude);
// A missing key gives the default; a text that does not read whole is a damaged field
// (Dravik_DamagedFieldException naming the key and the text). An altitude beyond the model's
// heights is read as stored: the case check names it (Dravik_PageLimitsFinder::Altitude).
Dravik_Altitude Dravik_GetAltitude(const KV_RegistryFolder *folder, const KV_String &key,
                                   const Dravik_Altitude &defaultAltitude);
// What the damaged-field message says an altitude text holds.
extern const char Dravik_WhatAnAltitudeTextHolds[];
// The stored text form read whole: a finite magnitude, one blank and "AGL" or "MSL"; nothing for
// any other text.
std::optional<Dravik_Altitude> Dravik_ParseAltitudeText(const KV_String &text);
