#pragma once
// The edit pages' two-column form (Dravik_TableCreator) as the layout of a KVF_FormRows: each row's
// label in the first column, its control, in its selected-control envelope, in the second. A unit
// placed beside its input is an inline label of exactly its text in the same row; a trailing unit
// is the table's trailing text. A label at the top stands at the top of its row.

#include "Dravik_View.h"

#include "KVF_FormRows.h"

class Dravik_TableRowLayout : public KVF_FormRowLayout {
public:
    explicit Dravik_TableRowLayout(Dravik_TableCreator &creator) : Creator(creator) {}

    void AddRow(const Placing &row, KVF_Glyph *control) override;
    std::function<void(bool)> NextRowHider() override;
    void AddSpace() override;
    void AddSection(const KV_String &label) override;
    // The table, for what a page lays out itself among its rows.
    Dravik_TableCreator &AccessCreator() { return Creator; }

private:
    Dravik_TableCreator &Creator;
};
