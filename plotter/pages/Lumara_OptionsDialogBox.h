#pragma once
// The plot options dialog: a tree of option pages beside the selected page, editing one plot's
// options set in place. It keeps a snapshot of the set taken when it opens, which "Undo Page" and
// Cancel copy back page by page; Apply and OK hand the edited set to the caller's callback. In
// overlay mode (the options of a grid laid over another plot) it has no Apply button, names its
// grid page "Overlay Grid" and remembers its layout apart from the default mode.

#include "KVF_FormRows.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "Lumara_EditPlotOptions.h"
#include "Lumara_GridFileInput.h"
#include "Lumara_PlotOptionsSet.h"

class KVF_FileNameInputGlyph;

class LumaraOptionsDialogBox : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    LumaraOptionsDialogBox(LumaraPlotOptionsSet &options, const KV_String &title, uint32_t flags,
                           const Lumara_EditPlotOptions_ApplyCallback &applyCallback);
    ~LumaraOptionsDialogBox() override;

    void Apply() override;
    bool Cust_ShowApplyButton() const override;

    bool IsOverlayMode() const { return (Flags & Lumara_EditPlotOptionsFlag_OverlayMode) != 0; }

private:
    void AddPages();

    LumaraPlotOptionsSet &EditedOptions;
    LumaraPlotOptionsSet Snapshot;
    Lumara_EditPlotOptions_ApplyCallback ApplyCallback;
    uint32_t Flags;
};

// The base of every page: the edited set and the dialog's snapshot, between which the page copies
// exactly the options its controls edit.
class LumaraOptionsDialogBoxPage_Abstract : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    LumaraOptionsDialogBoxPage_Abstract(const KV_String &description, const KV_String &label,
                                        KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                        LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot);

    // The edited options go into the snapshot.
    void SaveData() override;
    // The snapshot's options come back into the edited set.
    void RestoreData() override;
    virtual void CopyPageOptions(const LumaraPlotOptionsSet &, LumaraPlotOptionsSet &) const {}

    // Appends the control to the column under its label, indented below it.
    static void AddStandardControl(KVF_ColumnGlyph *column, KVF_Glyph *control, const KV_String &label);

protected:
    LumaraPlotOptionsSet *Options;
    LumaraPlotOptionsSet *Snapshot;
};

// A page that states its rows once: built under their labels down the page's column, loaded from
// the edited set, saved into it and copied between sets, all from the rows the page declares.
class LumaraOptionsDialogBoxPage_Rows : public LumaraOptionsDialogBoxPage_Abstract {
public:
    using LumaraOptionsDialogBoxPage_Abstract::LumaraOptionsDialogBoxPage_Abstract;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        KVF_FormColumnLayout layout(column);
        Rows.Build(layout, *Options);
    }
    void LoadControls() const override { Rows.Load(*Options); }
    void SaveControls() override { Rows.Save(*Options); }
    void CopyPageOptions(const LumaraPlotOptionsSet &source,
                         LumaraPlotOptionsSet &destination) const override {
        Rows.Copy(source, destination);
    }

protected:
    using PageRows = KVF_FormRows<LumaraPlotOptionsSet, KVF_FormColumnLayout>;
    template <class Kind> using Row = PageRows::Row<Kind>;
    PageRows Rows;
};

// The file name of the grid the plot contours (in overlay mode: of the overlaid grid).
class LumaraOptionsDialogBoxPage_PrimaryGrid : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_PrimaryGrid(LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot,
                                           bool overlayMode);

    void ValidatePage() override { Rows.Validate(); }
    // Pages that read the grid's contents see the name just entered.
    bool Cust_SaveControlsUponFocusLoss() const override { return true; }
};
