#pragma once
// The database records that power setting tokens resolve against for one aircraft (after the
// case's substitutions), engine, noise suppressor and power units, found once for the many tokens
// of a profile's points instead of once a token, and only when a token's figure needs them. Each
// token's figure is the one the token's own resolution against the same database gives.

#include "Dravik_NoisefilePowerSetting.h"

#include "KV_String.h"

#include <memory>

class Dravik_NoisefilePowerSettingResolution {
public:
    Dravik_NoisefilePowerSettingResolution(Dravik_NoisefileFlavorType flavor,
                                           Dravik_Noisefile_RecordTypeType type, const KV_String &aircraft,
                                           const KV_String &engine, const KV_String &noiseSuppressor,
                                           const KV_String &powerUnits);
    ~Dravik_NoisefilePowerSettingResolution();
    Dravik_NoisefilePowerSettingResolution(const Dravik_NoisefilePowerSettingResolution &) = delete;
    Dravik_NoisefilePowerSettingResolution &
    operator=(const Dravik_NoisefilePowerSettingResolution &) = delete;

    // What the token's GetPowerSettingValueToDisplay answers with this resolution's arguments.
    double GetPowerSettingValueToDisplay(const Dravik_NoisefilePowerSettingToken &token) const;

private:
    struct Records;
    std::unique_ptr<Records> Found;
};
