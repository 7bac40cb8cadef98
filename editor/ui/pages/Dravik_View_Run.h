#pragma once
// What the run page lists and strips, apart from the page itself (Dravik_View_Run.cpp): the noise
// metrics offered for the site's models, each shown with the models that support it when not all
// of the site's models do, and the way back from a shown name to the metric.

#include "Dravik_NoiseModelIdSet.h"

#include "KV_String.h"
#include "TESSAM_NoiseMetric.h"

#include <vector>

// One entry of the run page's metric list.
struct Dravik_NoiseMetricListEntry {
    TESSAM_NoiseMetricType Metric;
    // The metric's name, followed by "  (", the supporting models among the site's and " only)"
    // when some of the site's models do not support it.
    KV_String DisplayName;
};

// The metrics that at least one of the models supports, sorted by display name in case-sensitive
// character order.
std::vector<Dravik_NoiseMetricListEntry> Dravik_GetNoiseMetricList(const Dravik_NoiseModelIdSet &models);

// The display name without its model list: cut at the first "  (" (two blanks), so that a metric
// name with a parenthesis after one blank, such as "SEL (all ops)", stays whole.
KV_String StripNoiseMetricModelListSuffix(const KV_String &displayName);
