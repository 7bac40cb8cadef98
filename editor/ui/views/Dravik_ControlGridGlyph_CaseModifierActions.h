#pragma once
// The scenario's list of changes on its edit page: one row per action of its case modifier, each
// an edit control that shows the action's description and opens its dialog from a button. New
// changes go into the scenario at once; edits, moves and deletions when the grid is saved. The
// grid keeps the scenario's UID and finds it again in the current case for every operation; its
// one column, the whole action, is declared once (Dravik_ColumnGridGlyph).

#include "Dravik_CaseModifier.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_ColumnGridGlyph.h"

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KV_UID.h"

// Shows one action, read-only, 30 characters wide; only its button opens the action's dialog.
class Dravik_CaseModifierActionEditControl : public KVF_TextRepresentedClientWithPopupButtonControlGlyph {
public:
    Dravik_CaseModifierActionEditControl();

    // Shares the action's implementation until the first edit.
    void SetValue(const Dravik_CaseModifierAction &action);
    const Dravik_CaseModifierAction &GetValue() const { return Action; }

    // Edits a private copy; a cancelled dialog leaves the action and the text as they were.
    void ProcessPopupButtonPressed() override;
    bool Cust_ShowPopupOnClientClick() const override { return false; }
    KV_String Cust_GetButtonTooltipMessage() const override { return "Press to edit this change"; }

private:
    Dravik_CaseModifierAction Action;
};

class Dravik_ControlGridGlyph_CaseModifierActions
    : public Dravik_ColumnGridGlyph<Dravik_Chunk_Scenario, Dravik_CaseModifierAction> {
public:
    Dravik_ControlGridGlyph_CaseModifierActions(Dravik_View *view, const KV_UID &scenarioId);

    // The table keeps an empty field after the changes: its column's margin gives the grid its width.
    int32_t GetNumFields() const override { return 2; }
    // Asks for the kind of change among those the current models use and inserts a new action of
    // that kind at the index; the user's cancel adds nothing.
    KV_String AddItems(int32_t &insertionIndex, const KV_String &requestText, bool &nothingAdded) override;

    // The kinds offered, in the order of the choice.
    static std::vector<Dravik_CaseModifierAction::TypeIdType> GetOfferedKinds();

protected:
    Dravik_Chunk_Scenario *EditedChunk() const override;
    KV_Array<Dravik_CaseModifierAction> GetItems(const Dravik_Chunk_Scenario &scenario) const override {
        return scenario.GetCaseModifier().GetActions();
    }
    void SetItems(Dravik_Chunk_Scenario &scenario,
                  const KV_Array<Dravik_CaseModifierAction> &actions) const override;

private:
    KV_UID ScenarioId;
};
