/*
 * Gathers warning texts and joins them into one report. The set finds duplicates and the list
 * keeps the order; AddWarning fills both together, and the rest reads the list alone.
 */
#include "Dravik_WarningSet.h"

#include "Dravik_CaseUserInterface.h"

#include "KV_Assert.h"
#include "KV_Exception.h"

void Dravik_WarningSet::AddWarning(const KV_String &text) {
    // Adding "A", "B", "A" leaves the list as "A", "B".
    if (WarningSet.Contains(text))
        return;
    WarningSet.Add(text);
    Warnings.AddToTail(text);
}

KV_ReadOnlyIterator<KV_String> Dravik_WarningSet::GetWarningMessages() const {
    // Callers must check AreWarnings() first, as an empty collection fails this assertion.
    KV_AssertText(AreWarnings(), "AreWarnings()", "editor/case/Dravik_WarningSet");
    return Warnings.GetIterator();
}

KV_String Dravik_WarningSet::GetReportText(const KV_String &activity) const {
    KV_String text("Please note the following warnings that occurred while\n");
    text.Append(activity);
    text.Append(".\n\n");
    for (auto it = Warnings.GetIterator(); it.IsValid(); it.Increment()) {
        text.Append("\n\n");
        text.Append(it.Value());
        text.Append("\n");
    }
    return text;
}

void Dravik_WarningSet::DisplayWarnings(const KV_String &activity) const {
    if (!AreWarnings())
        return;
    Dravik_GetCaseUserInterface().ShowReport(GetReportText(activity), "Warning");
}
