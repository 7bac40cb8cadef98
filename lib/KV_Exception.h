#pragma once
// KV_Exception is how every failure reaches the user: a name (the title of an error dialog) and a
// readable description. A handler on the way up may add a paragraph of context with
// AppendToDescription and throw the same object on.

#include "KV_String.h"

class KV_Exception {
public:
    KV_Exception(const KV_String &name, const KV_String &description)
        : Name(name), Description(description) {}
    virtual ~KV_Exception() = default;

    void SetName(const KV_String &name) { Name = name; }
    const KV_String &GetName() const { return Name; }
    // The description, or the name when the description is empty.
    KV_String GetDescription() const;
    KV_String GetNameAndDescription() const;
    // Adds the text as a new paragraph: it always stands after an empty line.
    void AppendToDescription(const KV_String &text);

private:
    KV_String Name;
    KV_String Description;
};

// Thrown when the user cancels the operation under way (a cancelled file dialog, the cancel button
// of a progress display). It is not an error and is never reported; it carries nothing.
class KV_CancelCurrentOperationException {};
