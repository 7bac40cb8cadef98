#include "Dravik_Altitude.h"

#include "Dravik_CaseCoordinates.h"

#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_ToString.h"

#include <cstring>

namespace {
constexpr char SourceFile[] = "editor/case/Dravik_Altitude";
} // namespace

const KV_String Dravik_AltitudeReferenceName_AGL("AGL");
const KV_String Dravik_AltitudeReferenceName_MSL("MSL");

KV_String Dravik_AltitudeReferenceToName(Dravik_AltitudeReferenceType reference) {
    switch (reference) {
    case Dravik_AltitudeReference_AGL:
        return Dravik_AltitudeReferenceName_AGL;
    case Dravik_AltitudeReference_MSL:
        return Dravik_AltitudeReferenceName_MSL;
    }
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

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

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_Altitude &altitude) {
    return h << altitude.GetMagnitude() << static_cast<int32_t>(altitude.GetReference());
}

void Dravik_SetAltitude(KV_RegistryFolder *folder, const KV_String &key, const Dravik_Altitude &altitude) {
    KV_String text = KV_ToString(altitude.GetMagnitude(), "#17");
    text.Append(" ");
    text.Append(Dravik_AltitudeReferenceToName(altitude.GetReference()));
    KV_SetString(folder, key, text);
}

Dravik_Altitude Dravik_GetAltitude(const KV_RegistryFolder *folder, const KV_String &key,
                                   const Dravik_Altitude &defaultAltitude) {
    const KV_String text = KV_GetString(folder, key, KV_String());
    const int32_t blank = text.FindIndexOfFirstOccurrence(' ');
    if (text.GetLength() == 0 || blank < 0)
        return defaultAltitude;
    bool error = false;
    const double magnitude = KV_StringSubs::StringToDouble(text.GetCharPtr(), blank, error);
    if (error)
        return defaultAltitude;
    // The reference is the text after the blank up to its end or a NUL, compared in place.
    const char *reference = text.GetCharPtr() + blank + 1;
    if (std::strcmp(reference, Dravik_AltitudeReferenceName_AGL.GetCharPtr()) == 0)
        return Dravik_Altitude(magnitude, Dravik_AltitudeReference_AGL);
    if (std::strcmp(reference, Dravik_AltitudeReferenceName_MSL.GetCharPtr()) == 0)
        return Dravik_Altitude(magnitude, Dravik_AltitudeReference_MSL);
    return defaultAltitude;
}
