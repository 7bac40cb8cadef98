/*
 * Converts altitudes, each a magnitude with an AGL or MSL reference, between the two references
 * and to and from their stored text. Height queries return the magnitude unchanged when the
 * reference already matches and otherwise convert it with the help of the case, so the floor and
 * ceiling comparison can take mixed references. Saving writes the number, one blank and the
 * reference name; loading passes that text through the strict parser, and a text that fails it is
 * reported as a damaged field. The two name constants serve both directions.
 */
#include "Dravik_Altitude.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_KeysOnlySave.h"
#include "Dravik_Model.h"

#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_ToString.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace {
constexpr char SourceFile[] = "editor/case/Dravik_Altitude";
} // namespace

// These names are part of the stored format: the parser compares them exactly, case included, so
// changing one makes texts saved with the old name unreadable.
const KV_String Dravik_AltitudeReferenceName_AGL("AGL");
const KV_String Dravik_AltitudeReferenceName_MSL("MSL");

KV_String Dravik_AltitudeReferenceToName(Dravik_AltitudeReferenceType reference) {
    switch (reference) {
    case Dravik_AltitudeReference_AGL:
        return Dravik_AltitudeReferenceName_AGL;
    case Dravik_AltitudeReference_MSL:
        return Dravik_AltitudeReferenceName_MSL;
    }
    // Reached only by a value outside the two enumerators. Should the assertion return, the empty
    // name would give a stored text that the parser rejects.
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

// Expects one of the two exact names. Text that may be malformed belongs in
// Dravik_ParseAltitudeText, which reports failure by an empty result instead of an assertion.
Dravik_AltitudeReferenceType Dravik_AltitudeNameToReference(const KV_String &name) {
    if (name == Dravik_AltitudeReferenceName_AGL)
        return Dravik_AltitudeReference_AGL;
    if (name == Dravik_AltitudeReferenceName_MSL)
        return Dravik_AltitudeReference_MSL;
    KV_AssertFailed("false", SourceFile);
    return Dravik_AltitudeReference_AGL;
}

double Dravik_GetHeight_AGL(const Dravik_Altitude &altitude, Dravik_Case &aCase) {
    if (altitude.GetReference() == Dravik_AltitudeReference_AGL)
        return altitude.GetMagnitude();
    KV_AssertText(altitude.GetReference() == Dravik_AltitudeReference_MSL,
                  "Altitude.GetReference() == Dravik_AltitudeReference_MSL", SourceFile);
    return Dravik_Altitude_MSL_to_AGL(altitude.GetMagnitude(), aCase);
}

double Dravik_GetHeight_MSL(const Dravik_Altitude &altitude, Dravik_Case &aCase) {
    if (altitude.GetReference() == Dravik_AltitudeReference_MSL)
        return altitude.GetMagnitude();
    KV_AssertText(altitude.GetReference() == Dravik_AltitudeReference_AGL,
                  "Altitude.GetReference() == Dravik_AltitudeReference_AGL", SourceFile);
    return Dravik_Altitude_AGL_to_MSL(altitude.GetMagnitude(), aCase);
}

double Dravik_GetHeight_UserReference(const Dravik_Altitude &altitude, Dravik_AltitudeReferenceType wanted,
                                      Dravik_Case &aCase) {
    switch (wanted) {
    case Dravik_AltitudeReference_AGL:
        return Dravik_GetHeight_AGL(altitude, aCase);
    case Dravik_AltitudeReference_MSL:
        return Dravik_GetHeight_MSL(altitude, aCase);
    }
    KV_AssertFailed("false", SourceFile);
    return 0;
}

// An MSL floor gives false whatever its magnitude, since no case is at hand here to convert it. A
// floor exactly at the lowest height is accepted.
bool Dravik_FloorLiesBelowGround(const Dravik_Altitude &floor) {
    return floor.GetReference() == Dravik_AltitudeReference_AGL &&
           floor.GetMagnitude() < Dravik_LowestHeightAboveGround;
}

// Both heights are brought to AGL first, so the references may differ. Equal heights do not count
// as above.
bool Dravik_FloorLiesAboveCeiling(const Dravik_Altitude &floor, const Dravik_Altitude &ceiling,
                                  Dravik_Case &aCase) {
    return Dravik_GetHeight_AGL(floor, aCase) > Dravik_GetHeight_AGL(ceiling, aCase);
}

// Neither number is converted here, so the caller passes both already in the unit that unitName
// names.
KV_String Dravik_FloorAboveCeilingRefusal(double floor, double ceiling, const KV_String &unitName) {
    return "The floor " + Dravik_NumberText(floor) + " " + unitName + " lies above the ceiling " +
           Dravik_NumberText(ceiling) + " " + unitName + ".";
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_Altitude &altitude) {
    return h << altitude.GetMagnitude() << static_cast<int32_t>(altitude.GetReference());
}

void Dravik_SetAltitude(KV_RegistryFolder *folder, const KV_String &key, const Dravik_Altitude &altitude) {
    // In a keys-only save the key is still created, but with an empty text in place of the
    // altitude.
    if (Dravik_KeysOnlySave::IsUnderWay()) {
        KV_SetString(folder, key, KV_String());
        return;
    }
    KV_String text = KV_ToString(altitude.GetMagnitude(), "#17");
    text.Append(" ");
    text.Append(Dravik_AltitudeReferenceToName(altitude.GetReference()));
    KV_SetString(folder, key, text);
}

Dravik_Altitude Dravik_GetAltitude(const KV_RegistryFolder *folder, const KV_String &key,
                                   const Dravik_Altitude &defaultAltitude) {
    // The item is looked up once; a folder or a list under the key reads as an empty text.
    const KV_RegistryItem *item = folder->FindItem(key);
    // The default stands in only for an absent key. A key that is present with an unreadable text
    // ends in the throw below.
    if (!item)
        return defaultAltitude;
    Dravik_CheckStoredKind(key, item, KV_RegString());
    const auto *stored = dynamic_cast<const KV_RegString *>(item);
    const KV_String text = stored ? stored->Value : KV_String();
    // An altitude beyond the model's heights is read as stored, and the case check names it.
    if (const std::optional<Dravik_Altitude> altitude = Dravik_ParseAltitudeText(text))
        return *altitude;
    // A NUL is shown as "\0", so that the message shows the whole text.
    KV_String shown;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        shown += text.GetCharPtr()[i] == '\0' ? KV_String("\\0") : KV_String(text.GetCharPtr() + i, 1);
    Dravik_ThrowDamagedField(key, "\"" + shown + "\"", Dravik_WhatAnAltitudeTextHolds);
}

const char Dravik_WhatAnAltitudeTextHolds[] =
    "an altitude is a finite number, one blank and \"AGL\" or \"MSL\", and nothing else";

std::optional<Dravik_Altitude> Dravik_ParseAltitudeText(const KV_String &text) {
    // The first blank splits the text: in "1500 AGL" it is at index 4, so 4 characters form the
    // number and the remaining 8 - 4 - 1 = 3 the reference. A blank at index 0 means there is no
    // number. With two blanks the rest becomes " AGL", which matches neither name.
    const int32_t blank = text.FindIndexOfFirstOccurrence(' ');
    if (text.GetLength() == 0 || blank <= 0)
        return std::nullopt;
    bool error = false;
    const double magnitude = KV_StringSubs::StringToDouble(text.GetCharPtr(), blank, error);
    if (error || !std::isfinite(magnitude))
        return std::nullopt;
    // The reference is the rest of the text, compared in place: a name of a reference holds no NUL,
    // so a rest holding one matches neither.
    const std::string_view rest(text.GetCharPtr() + blank + 1, size_t(text.GetLength() - blank - 1));
    const auto names = [&rest](const KV_String &name) {
        return rest == std::string_view(name.GetCharPtr(), size_t(name.GetLength()));
    };
    if (names(Dravik_AltitudeReferenceName_AGL))
        return Dravik_Altitude(magnitude, Dravik_AltitudeReference_AGL);
    if (names(Dravik_AltitudeReferenceName_MSL))
        return Dravik_Altitude(magnitude, Dravik_AltitudeReference_MSL);
    return std::nullopt;
}
