#pragma once
// The case options dialog ("Dravik Case Options"): the coordinate system, units and map drawing
// options of the whole case, edited on a working copy of the case inside one command user action.
// The main window's "Edit Case Options..." item, its Ctrl+O key and the toolbar open it. OK copies
// the working copy back whole; Cancel ends the run with the user's cancel and copies nothing.
//
// Every page edits the working copy through one contract: it loads its fields into its controls,
// saves its controls into the same fields, and copies exactly those fields from one case to
// another, which is also how "Undo Page" and Cancel put a page's fields back from the current case.

#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KV_Functor.h"
#include "KV_String.h"

class Dravik_Case;

class Dravik_CaseDialogBoxPage_Abstract : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    // The case is the page's to edit (the dialog's working copy); a null parent makes a root page.
    Dravik_CaseDialogBoxPage_Abstract(Dravik_Case &aCase, const KV_String &title,
                                      Dravik_CaseDialogBoxPage_Abstract *parentPage);
    ~Dravik_CaseDialogBoxPage_Abstract() override;

    // Puts the page's fields of its case back to those of the current case.
    void RestoreData() override;
    // Copies exactly the fields the page edits; the base copies nothing.
    virtual void CopyPageOptions(Dravik_Case &fromCase, Dravik_Case &toCase);

    Dravik_Case &GetCase() const { return Case; }

private:
    Dravik_Case &Case;
};

// Adds pages of its own to the dialog, under the given "Style" page, after the flight profile
// style page. Nothing in the editor registers one.
using Dravik_CaseOptionsDialogBox_RegisterPageFunType =
    KV_Functor<void, Dravik_Case &, KVF_PLUGIN_OptionsHierarchyDialogBox *,
               Dravik_CaseDialogBoxPage_Abstract *>;
void Dravik_CaseOptionsDialogBox_SetExtensionPage_AfterFlightProfileStyle(
    Dravik_CaseOptionsDialogBox_RegisterPageFunType registerPages);

// Opens the dialog on the page of that title; an empty name or one no page has opens the first
// page, "Coordinate System". A cancelled dialog leaves with KV_CancelCurrentOperationException.
void Dravik_DisplayCaseOptionsDialogBox(const KV_String &initialPageName);
