#pragma once
// Fixtures of the form tests: a legend-like form built in code (organizers tiled both ways, text
// cells holding symbols, cells with every width and height rule, borders and margins of each
// kind), a content compiler that knows two legend symbols, the assertion action held for one
// test, and xmllint when it is installed.

#include "KVFORM_Form.h"
#include "KVFO_DocumentStreamContentCompiler.h"
#include "KV_Assert.h"
#include "KV_String.h"
#include "tests/KVTestSupport.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace kvform_test {

using ::Str;

// Colours of the legend's cells, read back from rendered pages.
constexpr KVR_Color TitleBackground(255, 255, 204);
constexpr KVR_Color SwatchLow(0, 128, 0), SwatchHigh(255, 0, 0);
constexpr KVR_Color FrameColor(0, 0, 128);
constexpr KVR_Color SwatchBorder(255, 0, 255);
constexpr double SwatchBorderThickness = 0.5; // mm, the high swatch's left border
constexpr double FrameThickness = 1.5;        // mm, the root's bottom border
constexpr double SwatchWidth = 12.0;          // mm, exactly
constexpr double SwatchHeight = 6.0;          // mm, at least

// Root (vertical, 1.5 mm navy bottom border, other borders 0):
//   title "{TITLE}" (centred, bold, AsLargeAsPossible width, cream background)
//   row (horizontal organizer, margins 1 mm):
//     swatch low  (Absolute Exactly 12 mm wide, Absolute AtLeast 6 mm high, green, no text)
//     label "{LEVEL} dB and up" (ContentRelative AtLeast width, right justified, bottom)
//     swatch high (red, 12 mm, a 0.5 mm magenta border on the left only)
//     label "< 65 & more" (ContentRelative Exactly width, vertical centre)
//   footer "Sondrel" (Automatic, margins 0)
KVFORM_FormElement *NewLegendTree();
inline KVFORM_Form LegendForm() {
    return KVFORM_Form(NewLegendTree());
}

// The n-th child (from 0) of an element.
KVFORM_FormElement *Child(KVFORM_FormElement *element, int n);
const KVFORM_FormElement *Child(const KVFORM_FormElement *element, int n);

// Knows {TITLE} ("Noise Contours") and {LEVEL} ("65").
class LegendCompiler : public KVFO_DocumentStreamContentCompiler {
protected:
    bool ImpProcessPlainTextSymbol(KV_String &symbol, const KV_String &argument) override;
};

// The document engine's whole document around a form's table.
std::string SampleDocumentText(const KVFORM_Form &form, KVFO_DocumentStreamContentCompiler &compiler);

using ::TemporaryFolder;

// Sets the assertion action for the life of the object.
class AssertAction {
public:
    explicit AssertAction(KV_BadAssertActionType action) : Saved(KV_GetBadAssertAction()) {
        KV_SetBadAssertAction(action);
    }
    ~AssertAction() { KV_SetBadAssertAction(Saved); }

private:
    KV_BadAssertActionType Saved;
};

bool XmllintAvailable();
// Runs xmllint over the file with the DTD; true when it reports the file valid.
bool XmllintValid(const std::string &file, const std::string &dtd);

void WriteFile(const std::string &path, const std::vector<unsigned char> &bytes);
std::string ReadFile(const std::string &path);

} // namespace kvform_test
