#pragma once
// Edit pages that the editor's page tests register for themselves, on the pattern of the
// program's pages: a form page over a target (labelled controls, a row of two text boxes in one
// envelope, a value with a trailing text, the group rows and a hidden row) and a plain page over
// the single-instance plot options chunk, which has no page of its own. The form page's type has
// a UID of its own, so it never meets the program's target page in the registry. Switches change
// what the next build adds; counters record what the pages were asked to do.

#include "Dravik_View.h"

#include "KV_UID.h"

#include <string>
#include <vector>

class KVF_FloatInputGlyph;
class KVF_TextEditGlyph;

namespace dravik_test_pages {

KV_UID FormPageTypeId();

struct FormPageSettings {
    // Adds a third text box to the "&Pair" envelope.
    bool ExtraPairControl = false;
    // Builds the "&Pair" row's second text box disabled.
    bool DisableSecondPairControl = false;
    // Plain label rows after the controls, to make the page taller than the window.
    int ExtraRows = 0;
};
FormPageSettings &Settings();

// What the pages did: "save N" (N the group settings the chunk held as the save began) and
// "save settings"; and how often the form page's idle refresh ran.
std::vector<std::string> &Log();
int &IdleCalls();

// The controls of the form page shown last; null before a build.
struct FormControls {
    KVF_TextEditGlyph *Name = nullptr;
    KVF_TextEditGlyph *PairFirst = nullptr;
    KVF_TextEditGlyph *PairSecond = nullptr;
    // Limits -1000 to 10000.
    KVF_FloatInputGlyph *Height = nullptr;
    KVF_TextEditGlyph *Hidden = nullptr;
    int HiddenRow = -1;
};
FormControls &Controls();

} // namespace dravik_test_pages
