#pragma once
// The five noise models of the suite, one bit each, with their names and descriptions and the one
// display order (Orvat, Tessam, Rivvel, Brisan, Kaldo) that every list of models follows.

#include "KV_String.h"

#include <cstdint>

enum Dravik_NoiseModelIdType : uint32_t {
    Dravik_NoiseModelId_Tessam = 1,
    Dravik_NoiseModelId_Rivvel = 2,
    Dravik_NoiseModelId_Kaldo = 4,
    Dravik_NoiseModelId_Orvat = 8,
    Dravik_NoiseModelId_Brisan = 16,
};

// The bits that name a model.
inline constexpr uint32_t Dravik_AllNoiseModelBits = 31;

struct Dravik_NoiseModelInfo {
    Dravik_NoiseModelIdType Id;
    const char *Name;
    const char *Description;
};

// The models in display order.
inline constexpr Dravik_NoiseModelInfo Dravik_NoiseModels[] = {
    {Dravik_NoiseModelId_Orvat, "Orvat", "next-generation model of aircraft noise"},
    {Dravik_NoiseModelId_Tessam, "Tessam", "model of aircraft flight and run-up noise near air bases"},
    {Dravik_NoiseModelId_Rivvel, "Rivvel",
     "model of subsonic aircraft noise from Military Operations Area (MOA) and Military Training Route (MTR) "
     "operations"},
    {Dravik_NoiseModelId_Brisan, "Brisan", "airborne weaponry noise model"},
    {Dravik_NoiseModelId_Kaldo, "Kaldo", "model of helicopter and tilt-wing aircraft noise"},
};

// The model's name; a value that is not one model is a programming error.
KV_String Dravik_NoiseModelIdToName(Dravik_NoiseModelIdType id);
KV_String Dravik_NoiseModelIdToDescription(Dravik_NoiseModelIdType id);
// Name, " - ", description.
KV_String Dravik_NoiseModelIdToNameAndDescription(Dravik_NoiseModelIdType id);
KV_String Dravik_GetNoiseModelName_Unknown();
