// The read-out's name before the colon: the grid's metric name without blanks at its ends, or
// "Data level" for a name that says nothing.

#include "Lumara_RealtimePlotInfoDisplayGlyph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RealtimePlotInfo, MetricLabelIsTheTrimmedNameOrDataLevel) {
    struct Case {
        const char *Name, *Label;
    };
    for (const Case &c :
         {Case{"DNL", "DNL"}, Case{"  SEL ", "SEL"}, Case{"", "Data level"}, Case{"   ", "Data level"},
          Case{"?", "Data level"}, Case{" ? ", "Data level"}, Case{"MISSING", "Data level"},
          Case{"Unknown", "Data level"}, Case{"not KNOWN", "Data level"},
          Case{"not known yet", "not known yet"}, Case{"??", "??"}}) {
        const KV_String label = Lumara_RealtimePlotInfo_GetMetricLabel(c.Name);
        EXPECT_EQ(std::string(label.GetCharPtr(), label.GetLength()), c.Label) << '"' << c.Name << '"';
    }
}

} // namespace
