#pragma once
// The plain warnings an import gathers, each text once in the order first met, shown together in
// one dialog when the import ends.

#include "KV_Iterator.h"
#include "KV_List.h"
#include "KV_Set.h"
#include "KV_String.h"

class Dravik_WarningSet {
public:
    void AddWarning(const KV_String &text);
    bool AreWarnings() const { return !Warnings.IsEmpty(); }
    KV_ReadOnlyIterator<KV_String> GetWarningMessages() const;
    // The report's text: what was being done (completing "while ..."), then each warning.
    KV_String GetReportText(const KV_String &activity) const;
    // Shows the warnings in a modal report; nothing without warnings. Closing it is no error.
    void DisplayWarnings(const KV_String &activity) const;

private:
    KV_List<KV_String> Warnings;
    KV_Set<KV_String> WarningSet;
};
