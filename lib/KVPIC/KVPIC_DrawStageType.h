#pragma once
// The stage of a multi-pass draw: pictures made of layers draw every layer once per stage, in the
// order 0, 1, 2, so that area fills lie under lines and lines under point symbols whatever the
// order of the layers.

#include <cstdint>

enum KVPIC_DrawStageType : int32_t {
    KVPIC_DrawStage_Areas = 0,
    KVPIC_DrawStage_Lines = 1,
    KVPIC_DrawStage_Points = 2,
};

constexpr int32_t KVPIC_NumDrawStages = 3;
