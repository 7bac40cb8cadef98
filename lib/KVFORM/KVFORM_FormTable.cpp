// A form written as nested kvfo_ tables: every cell becomes a block cell, an organizer's cell
// holds an inner table whose rows tile its children, and a content cell holds one preformatted
// paragraph with its compiled text.

#include "KVFORM_Form.h"

#include "KVFO_DocumentStream.h"
#include "KVFO_DocumentStreamContentCompiler.h"
#include "KV_Assert.h"

namespace {

const char *const SourceFile = "KVFORM_FormTable.cpp";

// The outer cell keeps the form's own borders clear of whatever surrounds the table.
constexpr double OuterCellMargin = 0.5; // millimetres

// Each caller passes one of the two directions; whatever is not WidthDimension is taken as the
// height.
const char *DimensionAttributeName(KVFORM_FormElement::DimensionDirectionType direction) {
    return direction == KVFORM_FormElement::WidthDimension ? "width" : "height";
}

// Null for a value outside the enumeration.
const char *HorizontalJustificationName(KVFORM_FormElement::HorizontalJustificationType justification) {
    switch (justification) {
    case KVFORM_FormElement::JustifyLeft:
        return "left";
    case KVFORM_FormElement::JustifyHorizontalCenter:
        return "center";
    case KVFORM_FormElement::JustifyRight:
        return "right";
    }
    return nullptr;
}

// As with the horizontal names, a value outside the enumeration falls through the switch to null,
// and WriteJustification reports it.
const char *VerticalJustificationName(KVFORM_FormElement::VerticalJustificationType justification) {
    switch (justification) {
    case KVFORM_FormElement::JustifyTop:
        return "top";
    case KVFORM_FormElement::JustifyVerticalCenter:
        return "center";
    case KVFORM_FormElement::JustifyBottom:
        return "bottom";
    }
    return nullptr;
}

// The closing quote is written on both paths, so if the assertion call returns, the tag still has
// a complete attribute with an empty value.
void WriteJustification(KVFO_DocumentStream &s, const char *attribute, const char *name) {
    s << " " << attribute << "='";
    if (name)
        s << name;
    else
        KV_AssertFailed("false", SourceFile);
    s << "'";
}

// Starts with a space so that calls can follow each other inside an open tag: 0.5 for
// cell_left_margin gives cell_left_margin='0.5 mm'.
void WriteMillimetres(KVFO_DocumentStream &s, const char *attribute, double value) {
    s << " " << attribute << "='" << value << " mm'";
}

void WriteColor(KVFO_DocumentStream &s, const char *attribute, KVR_Color color) {
    s << " " << attribute << "='" << color.GetWebName() << "'";
}

} // namespace

// The form is wrapped twice: an outer table with one row and one block cell, and inside it a
// second table whose single row takes the cell of the root element. The attribute text goes into
// the opening tag unchanged, so it must already be written as attributes; an empty string leaves a
// plain table. The compiler is told of the start before the first tag and of the end after the
// last one.
void KVFORM_Form::GenerateTable(KVFO_DocumentStream &stream, KVFO_DocumentStreamContentCompiler &compiler,
                                const KV_String &tableAttributes) const {
    compiler.NoteDocumentStart(stream);
    stream << "<kvfo_table " << tableAttributes << ">" << nl;
    // The row refuses breaks before, after and inside itself, so the form is laid out as one block
    // together with its neighbours.
    stream << "<kvfo_row block_left_indent='0 in' block_right_indent='0 in' block_break_before='never' "
              "block_break_after='never' block_keep_together='true'>"
           << nl;
    // Both sizes are 'any', the value a cell sized AsLargeAsPossible gets, so the outer cell does
    // not hold back a root that wants all the room there is.
    stream << "<kvfo_blockcell "
           << " width='any'"
           << " height='any'";
    WriteMillimetres(stream, "cell_left_margin", OuterCellMargin);
    WriteMillimetres(stream, "cell_right_margin", OuterCellMargin);
    WriteMillimetres(stream, "cell_top_margin", OuterCellMargin);
    WriteMillimetres(stream, "cell_bottom_margin", OuterCellMargin);
    stream << "><kvfo_table><kvfo_row>" << nl;
    // Holds plain pointers to the caller's stream and compiler, so it is good for this one walk
    // over the tree and must not outlive the call.
    KVFORM_GenerateTableContextType context;
    context.Stream = &stream;
    context.Compiler = &compiler;
    // The root writes one block cell and no row of its own; the row opened above and closed below
    // is what makes that cell valid.
    GetRootElement()->GenerateTable(context);
    stream << "</kvfo_row></kvfo_table></kvfo_blockcell>" << nl;
    stream << "</kvfo_row></kvfo_table>" << nl;
    compiler.NoteDocumentEnd(stream);
}

void KVFORM_Form::GenerateTable(KVFO_DocumentStream &stream,
                                KVFO_DocumentStreamContentCompiler &compiler) const {
    GenerateTable(stream, compiler, KV_String());
}

// Uses a plain base-class compiler made for this call. A form whose texts hold symbols known to a
// derived compiler needs the overload that takes one.
void KVFORM_Form::GenerateTable(KVFO_DocumentStream &stream) const {
    KVFO_DocumentStreamContentCompiler compiler;
    GenerateTable(stream, compiler, KV_String());
}

// Recursive: an element writes exactly one block cell, with its children nested inside, and relies
// on the caller to have a row open. A kind outside the enumeration asserts before anything is
// written for it.
void KVFORM_FormElement::GenerateTable(KVFORM_GenerateTableContextType &context) const {
    KVFO_DocumentStream &s = *context.Stream;
    switch (ElementType) {
    case OrganizerElement:
        s << "<kvfo_blockcell ";
        GenerateCellAttributes(context);
        s << "><kvfo_table><kvfo_row>" << nl;
        // Horizontal tiling leaves all children in the row opened above. Vertical tiling ends the
        // row after each child that has a next sibling: three children give three rows, and the
        // last one is closed by the tags after the loop, so no empty row trails behind.
        for (auto children = GetDirectChildIterator(); children.IsValid(); children.Increment()) {
            const KVFORM_FormElement *child = children.Value();
            child->GenerateTable(context);
            if (TileDirection == TileVertically && child->GetNextSibling())
                s << "</kvfo_row>" << nl << "<kvfo_row>";
        }
        s << "</kvfo_row></kvfo_table>" << nl << "</kvfo_blockcell>" << nl;
        return;
    case ContentElement:
        s << "<kvfo_blockcell ";
        GenerateCellAttributes(context);
        s << ">";
        // Forms made by the editor have no cells inside a content cell; read ones may.
        for (auto children = GetDirectChildIterator(); children.IsValid(); children.Increment())
            children.Value()->GenerateTable(context);
        s << "<kvfo_para line_preformatted='true'>";
        // The compiler writes directly into the stream between the paragraph tags. An empty text
        // still gets its paragraph.
        context.Compiler->Compile(Content, s);
        s << "</kvfo_para></kvfo_blockcell>" << nl;
        return;
    }
    KV_AssertFailed("false", SourceFile);
}

// Must be called between the opening of the kvfo_blockcell tag and its closing bracket, since it
// writes attributes only. Both kinds of cell share it. Values equal to the defaults are written
// too; just the id is left out when empty.
void KVFORM_FormElement::GenerateCellAttributes(KVFORM_GenerateTableContextType &context) const {
    KVFO_DocumentStream &s = *context.Stream;
    GenerateCellDimensionAttributes(context, Width, WidthDimension);
    GenerateCellDimensionAttributes(context, Height, HeightDimension);
    if (Id.GetLength() > 0)
        s << " id='" << Id << "'";
    WriteJustification(s, "justification", HorizontalJustificationName(HorizontalJustification));
    WriteJustification(s, "vertical_justification", VerticalJustificationName(VerticalJustification));
    s.InsertFontAttributes(Font);
    s.InsertTextColorAttribute(TextColor);
    s.InsertBackgroundColorAttribute(BackgroundColor);
    WriteMillimetres(s, "cell_left_margin", LeftMargin);
    WriteMillimetres(s, "cell_right_margin", RightMargin);
    WriteMillimetres(s, "cell_top_margin", TopMargin);
    WriteMillimetres(s, "cell_bottom_margin", BottomMargin);
    WriteMillimetres(s, "cell_left_border_thickness", LeftBorderThickness);
    WriteMillimetres(s, "cell_right_border_thickness", RightBorderThickness);
    WriteMillimetres(s, "cell_top_border_thickness", TopBorderThickness);
    WriteMillimetres(s, "cell_bottom_border_thickness", BottomBorderThickness);
    WriteColor(s, "cell_left_border_color", LeftBorderColor);
    WriteColor(s, "cell_right_border_color", RightBorderColor);
    WriteColor(s, "cell_top_border_color", TopBorderColor);
    WriteColor(s, "cell_bottom_border_color", BottomBorderColor);
}

// Turns a sizing rule into one attribute, where the prefix "above" stands for AtLeast. Absolute,
// AtLeast, 6 as a height gives height='above 6 mm', and Absolute, Exactly, 12 as a width gives
// width='12 mm'. The modifier of a method that is not in use is ignored.
void KVFORM_FormElement::GenerateCellDimensionAttributes(KVFORM_GenerateTableContextType &context,
                                                         KVFORM_FormElementDimension dimension,
                                                         DimensionDirectionType direction) const {
    using D = KVFORM_FormElementDimension;
    KVFO_DocumentStream &s = *context.Stream;
    const char *name = DimensionAttributeName(direction);
    switch (dimension.Method) {
    // The one method whose result depends on the kind of cell. An organizer gets 'auto' both ways;
    // a content cell gets 'above auto' for its width, so it may become wider than its text, and
    // plain 'auto' for its height.
    case D::Automatic:
        if (ElementType == OrganizerElement)
            s << " " << name << "='auto'";
        else if (ElementType == ContentElement)
            s << " " << name << (direction == WidthDimension ? "='above auto'" : "='auto'");
        else
            KV_AssertFailed("false", SourceFile);
        return;
    case D::Absolute:
        s << " " << name << "='" << (dimension.AbsoluteSizeModifier == D::AtLeast ? "above " : "")
          << dimension.AbsoluteSize << " mm'";
        return;
    case D::ContentRelative:
        s << " " << name << "='" << (dimension.ContentRelativeSizeModifier == D::AtLeast ? "above " : "")
          << "auto'";
        return;
    case D::AsLargeAsPossible:
        s << " " << name << "='any'";
        return;
    }
    KV_AssertFailed("false", SourceFile);
}
