#pragma once
// The "Category" and "Name" columns of the annotation rule grids. Each cell is a text field with
// a popup button that lists the categories (in a name column: the names under the category typed
// in the same row) that the plot's primary grid file holds for the column's family of
// annotations, lets the user tick the ones of interest and writes them back as a filter pattern.
// The grid file last read is kept for the whole run, shared by every column, so that a popup reads
// the file again only when the primary grid file has changed.

#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardGridGlyph.h"
#include "KV_List.h"
#include "KV_String.h"
#include "Lumara_PlotOptionsSet.h"
#include "SRBGF_SectionTree.h"

class Lumara_PlotOptionsDialogBox_CategoryAndNameColumn : public KVF_StandardGridColumn<KV_String> {
public:
    enum AnnotationsFamilyType : int32_t {
        // Sections "PNTM" and "PNTS".
        AnnotationsFamily_Point = 0,
        // Sections "LINC", "LINM" and "LINS".
        AnnotationsFamily_Line = 1,
        // Sections "AREM" and "ARES".
        AnnotationsFamily_Area = 2,
    };

    // Only the options' primary grid file name is read, whenever a popup opens.
    Lumara_PlotOptionsDialogBox_CategoryAndNameColumn(const KV_String &title, const KV_String &defaultValue,
                                                      const LumaraPlotOptionsSet &options,
                                                      AnnotationsFamilyType family);
    ~Lumara_PlotOptionsDialogBox_CategoryAndNameColumn() override;

    // Set once, before the columns are added to the grid.
    void SetContainingGrid(KVF_SimpleGridGlyph *grid);
    // Makes this column a name column, whose choices follow the row's category; set once.
    void SetCategoryColumn(Lumara_PlotOptionsDialogBox_CategoryAndNameColumn *categoryColumn);
    // "names" or "categories".
    KV_String GetConditionName() const;

    KVF_Glyph *CreateNewElementGlyph() const override;
    KV_String GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KV_String &value) const override;

    // The strings the popup offers, each once, sorted.
    KV_List<KV_String> GetAvailableStrings() const;
    void ShowNoAvailableStringsError() const;
    // The primary grid file's sections; the grid library's errors pass on.
    const SRBGF_SectionTree &GetSectionTree() const;
    // The category and name of an annotation section of this column's family; others leave both.
    void GetCategoryAndName(const SRBGF_Section &section, KV_String &category, KV_String &name) const;

private:
    bool IsNameColumn() const { return CategoryColumn != nullptr; }
    // The category column's text in the focus row.
    KV_String GetFocusRowCategory() const;
    // The options' primary grid file as a full path.
    KV_FileName GetAbsoluteGridFileName() const;

    KV_String DefaultValue;
    const LumaraPlotOptionsSet &Options;
    KVF_SimpleGridGlyph *SimpleGrid = nullptr;
    Lumara_PlotOptionsDialogBox_CategoryAndNameColumn *CategoryColumn = nullptr;
    AnnotationsFamilyType Family;
};
