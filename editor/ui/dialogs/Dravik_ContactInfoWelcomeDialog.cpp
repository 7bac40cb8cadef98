/*
 * Asks once for the default contact information and hands the outcome back to the record's keeper.
 * A flag read first ends the call early; otherwise a modal dialog, filled with the present
 * default, collects the entry. Confirming passes the entered values on, cancelling passes null,
 * and both paths then mark the query done and save the configuration.
 */
#include "Dravik_ContactInfoWelcomeDialog.h"

#include "Dravik_ContactInfo.h"
#include "Dravik_ContactInfoInputGlyph.h"

#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KV_Exception.h"

#include <optional>

namespace {
const char WelcomeText[] =
    "If you do not wish to enter contact information at this time, you can enter it later by selecting "
    "\"Application Options\" from the \"Tools\" menu, then going to the \"Contact Information\" page.";
} // namespace

void Dravik_QueryForInitialDefaultContactInfoIfNecessary() {
    if (Dravik_WasInitialDefaultContactInfoQueried())
        return;
    KVF_SimpleDialogBox dialog("Welcome to Dravik", KVF_StandardDialogBox::ButtonsBelowRight, false);
    dialog.SetDisplayCancelButton(false);
    // The glyph is read again after Run, so it must live as long as the dialog that shows it.
    auto *entries = new Dravik_ContactInfoInputGlyph(true);
    entries->SetValue(Dravik_GetDefaultContactInfo());
    dialog.AddToClientArea(
        entries, "Please enter contact information for the person who typically uses this computer:");
    KV_String text(WelcomeText);
    text.Append("\n\n");
    text.Append(Dravik_GetContactInfoPurposesText());
    dialog.AddToClientArea(new KVF_SimpleBreakingTextDisplayGlyph(text), KV_String());
    // Stays empty when Run throws, so a cancel reaches the note call below as null.
    std::optional<Dravik_ContactInfo> entered;
    try {
        dialog.Run();
        entered = entries->GetValue();
    } catch (const KV_CancelCurrentOperationException &) {
        // The record stays as it was; the query still counts as shown.
    }
    Dravik_NoteInitialDefaultContactInfoQueried(entered ? &*entered : nullptr);
    KVF_PLUGIN_InsureAppConfigRegistrySaved();
}
