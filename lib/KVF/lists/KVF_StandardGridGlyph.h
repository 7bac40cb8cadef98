#pragma once
// The standard grid: the ready-to-use form of the grid glyph. A row carries a header text and one
// cell glyph per column; a column carries a header text and knows how to make a cell glyph for its
// value type, read and write the value in it and copy it from one cell to another. A program adds
// its columns first, then rows by header text, and reads or writes cells through the column
// objects (KVF_StandardGridColumn<T>::GetValue / SetValue on GetElementGlyph). A model row, never
// shown, holds one sample cell per column whose sizes drive the size request and column sizing.

#include "KVF_GridGlyph.h"
#include "KV_Array.h"
#include "KV_String.h"

class KVF_StandardGridRow : public KVF_GridRow {
public:
    KVF_StandardGridRow(int32_t numElements, const KV_String &headerText);
    ~KVF_StandardGridRow() override;

    KVF_Point GetHeaderNaturalSize() const override;
    void DrawHeader(KVF_Canvas &canvas, bool enabled) const override;
    // Visible cells are laid out; the others are moved out of sight without a layout.
    void PositionElement(int32_t column, const KVF_Rectangle &cell, KVF_GridGlyph *grid,
                         bool visible) override;
    // The cells are glyphs: they draw themselves.
    void DrawElement(KVF_Canvas &, int32_t, const KVF_Rectangle &) const override {}
    KVF_Glyph *GetElementGlyphIfItExists(int32_t column) const override;
    virtual KV_String GetHeaderText() const { return HeaderText; }

    // The row does not own its cell glyphs: the grid deletes them with the row.
    void SetElementGlyph(int32_t column, KVF_Glyph *glyph);
    int32_t GetNumElements() const { return ElementGlyphs.GetLength(); }

    // The x a cell out of sight is moved to.
    static constexpr KVF_Coordinate ParkedX = 0x10000000;

private:
    KV_String HeaderText;
    KV_Array<KVF_Glyph *> ElementGlyphs;
};

class KVF_StandardGridColumnBase : public KVF_GridColumn {
public:
    explicit KVF_StandardGridColumnBase(const KV_String &headerText);
    ~KVF_StandardGridColumnBase() override;

    KVF_Point GetHeaderNaturalSize() const override;
    void DrawHeader(KVF_Canvas &canvas, bool enabled) const override;
    virtual void CopyValue(KVF_Glyph *source, KVF_Glyph *destination) const = 0;
    virtual KVF_Glyph *CreateNewElementGlyph() const = 0;

    const KV_String &GetHeaderText() const { return HeaderText; }
    // The column's index in its standard grid; -1 until it is added to one.
    int32_t GridColumnIndex = -1;

private:
    KV_String HeaderText;
};

// A column of values of type T.
template <class T> class KVF_StandardGridColumn : public KVF_StandardGridColumnBase {
public:
    using KVF_StandardGridColumnBase::KVF_StandardGridColumnBase;
    void CopyValue(KVF_Glyph *source, KVF_Glyph *destination) const override {
        SetValue(destination, GetValue(source));
    }
    virtual T GetValue(const KVF_Glyph *glyph) const = 0;
    virtual void SetValue(KVF_Glyph *glyph, const T &value) const = 0;
};

class KVF_StandardGridGlyph : public KVF_GridGlyph {
public:
    enum NewRowInitializationMethodType : int32_t {
        // A new row copies the values of the row that had the focus when it was added.
        InitializeFromFocusRow = 0,
        // New cells keep the values their column gives them.
        InitializeWithDefaults = 1,
    };
    using RowHandle = KVF_StandardGridRow *;

    // The columns belong to the caller and must outlive the grid.
    explicit KVF_StandardGridGlyph(NewRowInitializationMethodType method);
    ~KVF_StandardGridGlyph() override;

    void SetNewRowInitializationMethod(NewRowInitializationMethodType method) {
        NewRowInitialization = method;
    }
    NewRowInitializationMethodType GetNewRowInitializationMethod() const { return NewRowInitialization; }

    KVF_GridRow *GetModelRow() override;
    int32_t AddColumn(KVF_GridColumn *column, AddColumnLocationType location, int32_t index) override;
    int32_t AddRow(KVF_GridRow *row, AddRowLocationType location, int32_t index) override;
    bool CanAddRowToSelf() const override { return true; }
    // The insert-row command's row: an empty header text.
    void AddRow(AddRowLocationType location, int32_t index) override;

    // Columns are added before any row exists (and before the size request uses the model row).
    virtual void AddColumn(KVF_StandardGridColumnBase &column);
    virtual RowHandle AddRow(const KV_String &headerText, AddRowLocationType location, int32_t index);
    virtual KV_String Cust_GetHeaderText(const KVF_StandardGridRow *row) const;
    virtual KVF_StandardGridRow *Cust_CreateNewStandardGridRow(int32_t numColumns,
                                                               const KV_String &headerText);

    KVF_StandardGridRow *GetRow(int32_t RowIndex) const;
    KVF_StandardGridRow *GetFocusRow() const;
    KVF_Glyph *GetElementGlyph(const KVF_StandardGridRow *row,
                               const KVF_StandardGridColumnBase *column) const;
    KVF_Glyph *GetElementGlyph(int32_t row, const KVF_StandardGridColumnBase *column) const;
    KV_String GetRowHeaderText(int32_t row) const;
    // Empty without a focus row.
    KV_String GetFocusRowRowHeaderText() const;

private:
    static KVF_StandardGridRow *AsStandardRow(KVF_GridRow *row);
    KVF_StandardGridColumnBase *GetStandardColumn(int32_t column) const;

    bool NewColumnLock = false;
    NewRowInitializationMethodType NewRowInitialization;
    KVF_StandardGridRow *ModelRow = nullptr;
};
