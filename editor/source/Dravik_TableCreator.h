#pragma once
// Lays out the labelled rows of an edit page or dialog as a two-column table: the labels on the
// left, their controls on the right. A row's control may itself be a run of controls, blanks and
// further labels, built between AddControl_Start and AddControl_End.

#include "KV_String.h"

#include <cstdint>

class KVF_ColumnGlyph;
class KVF_Glyph;
class KVF_RowGlyph;
class KVF_TableLayoutGlyph;

class Dravik_TableCreator {
public:
    // The table is added to the bottom of the column at once; the column owns it.
    explicit Dravik_TableCreator(KVF_ColumnGlyph *column);
    Dravik_TableCreator(const Dravik_TableCreator &) = delete;
    Dravik_TableCreator &operator=(const Dravik_TableCreator &) = delete;

    // A row of a label and one control; the table owns the control.
    void Add(const KV_String &label, KVF_Glyph *control);
    // Starts a row with its label; the row's controls follow between AddControl_Start and _End.
    void AddLabel(const KV_String &label);
    void AddControl_Start();
    void AddControl_AddControl(KVF_Glyph *control);
    // A blank of the width of one character between two controls of the row.
    void AddControl_AddSpace();
    void AddControl_AddLabel(const KV_String &label);
    void AddControl_End();
    // An empty line of the height of one row of text.
    void AddSpace_SingleLine();

private:
    KVF_TableLayoutGlyph *Table;
    int32_t NextRow = 0;
    KVF_RowGlyph *OpenRow = nullptr;
};
