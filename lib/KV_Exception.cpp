/*
 * Derives the texts shown for an exception, letting the name stand in for an empty description and
 * avoiding the same text twice.
 */
#include "KV_Exception.h"

KV_String KV_Exception::GetDescription() const {
    return Description.IsEmpty() ? Name : Description;
}

KV_String KV_Exception::GetNameAndDescription() const {
    const KV_String n = KV_Strip(Name, Strip_Both, ' ');
    const KV_String d = KV_Strip(Description, Strip_Both, ' ');
    if (d.IsEmpty())
        return n;
    if (n.IsEmpty())
        return d;
    if (n == d)
        return n;
    return n + "\n" + d;
}

void KV_Exception::AppendToDescription(const KV_String &text) {
    KV_String d = GetDescription();
    // One line end closes the text and a second makes the empty line: "A" with "B" appended
    // becomes "A\n\nB".
    if (!d.EndsWith(KV_String("\n")))
        d += "\n";
    d += "\n";
    d += text;
    Description = d;
}
