/*
 * Edits a ground impedance through a dropdown filled from the current case's ground cover library.
 * Adding and deleting follow one path: run a dialog, fetch the library, change it, store it in the
 * impedance chunk, reload the dropdown, set the value and send a change notification. Buttons and
 * shortcuts both lead to the two request methods, and the callers here catch the exception by
 * which a user cancels a dialog. The dropdown holds a list loaded earlier, so a library changed
 * elsewhere shows only after the next load.
 */
#include "Dravik_ImpedanceValueInputGlyph.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Model.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"

#include "KVF_ButtonGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_KeyCodes.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_TextEditGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KV_Exception.h"

namespace {
constexpr char HelpTopic[] = "Dravik_ElevationAndImpedanceChunks_id";

Dravik_Chunk_Impedance *CurrentImpedanceChunk() {
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current ? Dravik_GetImpedance(*current) : nullptr;
}

void StoreLibrary(const KV_List<Dravik_ImpedanceValue> &library) {
    // Without a current case or an impedance chunk there is nowhere to store the library, and the
    // call does nothing.
    if (Dravik_Chunk_Impedance *chunk = CurrentImpedanceChunk())
        chunk->SetGroundCoverLibrary(library);
}

KVF_StandardBitmapButtonGlyph *MakeButton(const char *bitmap, const char *tooltip) {
    auto *button = new KVF_StandardBitmapButtonGlyph(bitmap);
    button->SetTooltipMessageText(tooltip);
    return button;
}
} // namespace

KV_List<Dravik_ImpedanceValue> Dravik_GetCurrentGroundCoverLibrary() {
    const Dravik_Chunk_Impedance *chunk = CurrentImpedanceChunk();
    return chunk ? chunk->GetGroundCoverLibrary() : KV_List<Dravik_ImpedanceValue>();
}

Dravik_ImpedanceValueInputGlyph::Dravik_ImpedanceValueInputGlyph()
    : KVF_RowGlyph(RowJustify_Center),
      Dropdown(new KVF_ParameterizedStringListDropdownGlyph<Dravik_ImpedanceValue>(
          KVF_AbstractStringListDropdownGlyph::Width_WidestElement)),
      AddButton(
          MakeButton("KVF_AddPlusSignToolbarButtonBitmap", "Add new ground cover to library  (Ctrl+A)")),
      DeleteButton(MakeButton("KVF_DeleteCrossToolbarButtonBitmap",
                              "Delete this ground cover from library  (Ctrl+Del)")) {
    AddToRightEdge(Dropdown);
    AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space8));
    AddToRightEdge(AddButton);
    AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space8));
    AddToRightEdge(DeleteButton);
    // Fills the dropdown from the case that is current at construction; a value outside the
    // library joins the choices later, through SetValue.
    LoadElements(nullptr);
}

void Dravik_ImpedanceValueInputGlyph::LoadElements(const Dravik_ImpedanceValue *extra) {
    KV_List<Dravik_ImpedanceValue> elements = Dravik_GetCurrentGroundCoverLibrary();
    // The extra value goes only into the list made for the dropdown. Nothing in this method is
    // stored, so showing a value does not add it to the library.
    if (extra && !elements.Contains(*extra))
        elements.AddToTail(*extra);
    KV_Sort(elements);
    Dropdown->SetElements(elements.GetIterator());
}

void Dravik_ImpedanceValueInputGlyph::SetValue(const Dravik_ImpedanceValue &value) {
    // The value must be among the choices before it is selected. Each reload starts again from the
    // library, so an outside value shown earlier drops out when another one is loaded.
    if (!Dropdown->IsMember(value))
        LoadElements(&value);
    Dropdown->SetValue(value);
}

void Dravik_ImpedanceValueInputGlyph::HandleAddRequest() {
    KVF_SimpleDialogBox dialog("Add New Ground Cover to Ground Impedance Library",
                               KVF_StandardDialogBox::ButtonsBelowRight, false);
    dialog.AddHelpTopic(HelpTopic, 0);
    dialog.SetUserConfigurationFolder(KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(
        "Dravik_ImpedanceValueInputGlyph_AddDialogBox"));
    auto *name = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    name->SetFixedSize(32, 1, KVF_TextEditGlyph::HorizontallyFixed, KVF_TextEditGlyph::VerticallyFixed);
    name->SetText("Unnamed");
    dialog.AddToClientArea(name, "Ground cover name (such as grass, bare rock, or concrete):");
    // A cover's impedance within the limits the library's declaration holds each cover to.
    const KV_FieldInfo &covers = Dravik_DeclarationOf<Dravik_Chunk_Impedance>("GroundCoverLibrary");
    auto *magnitude = new Dravik_ValueWithUnitsInputGlyph_Impedance(covers.Lowest, covers.Highest, 0);
    magnitude->SetValue(100.0);
    dialog.AddToClientArea(magnitude, "Ground impedance of this ground cover:");
    // A cancel leaves this call as an exception, so the lines below run only once the dialog is
    // accepted.
    dialog.Run();

    const Dravik_ImpedanceValue added(magnitude->GetValue(), name->GetText());
    KV_List<Dravik_ImpedanceValue> library = Dravik_GetCurrentGroundCoverLibrary();
    // A cover the library already holds is not added a second time and nothing is stored, but it
    // is still selected and announced below.
    if (!library.Contains(added)) {
        library.AddToTail(added);
        StoreLibrary(library);
        LoadElements(nullptr);
    }
    SetValue(added);
    // Sent after the value is set, so that a listener that asks for the value gets the new cover.
    Dropdown->DispatchControlChangeNotification();
}

void Dravik_ImpedanceValueInputGlyph::HandleDeleteRequest() {
    // Taken before the question, so the cover named in the dialog is the one that is removed.
    const Dravik_ImpedanceValue current = GetValue();
    KVF_YesOrNoDialogBox question("Delete the following ground cover from the ground impedance library?\n\n" +
                                      current.GetSynthesizedOneLineDescription(),
                                  "Delete?", KVF_YesOrNoDialogBox::SelectedButton_Yes, false, "&Yes", "&No",
                                  KV_String());
    question.Run();
    // Answering No returns normally, without reloading or notifying; a cancel would leave as an
    // exception instead.
    if (!question.AnswerWasYes())
        return;

    KV_List<Dravik_ImpedanceValue> library = Dravik_GetCurrentGroundCoverLibrary();
    // The shown value may be one from outside the library. Then nothing is removed or stored, but
    // the reload below still takes it out of the dropdown.
    if (library.Contains(current)) {
        library.RemoveByValue(current);
        // Deleting the only cover puts the default cover in its place before the library is
        // stored, so a library of one stays a library of one. If that cover was the default
        // itself, it comes straight back.
        if (!library.GetHead())
            library.AddToTail(Dravik_ImpedanceValue_GetDefaultGroundCover());
        StoreLibrary(library);
    }
    LoadElements(nullptr);
    // The library's first cover, not the first by magnitude; the default when there is none.
    SetValue(library.GetHead() ? library.GetHead()->Value : Dravik_ImpedanceValue_GetDefaultGroundCover());
    Dropdown->DispatchControlChangeNotification();
}

void Dravik_ImpedanceValueInputGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    auto *change = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message);
    if (change && !secondTry && (change->GetButton() == AddButton || change->GetButton() == DeleteButton)) {
        // Marked before the dialog runs, so the press counts as handled even when the user cancels
        // or the request ends early.
        message.SetHandled();
        try {
            if (change->GetButton() == AddButton)
                HandleAddRequest();
            else
                HandleDeleteRequest();
        } catch (const KV_CancelCurrentOperationException &) {
            // The user's cancel changes nothing.
        }
        // Button presses end here; all other notifications go on to the row.
        return;
    }
    KVF_RowGlyph::HandleNotification(message, secondTry);
}

void Dravik_ImpedanceValueInputGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    // The shortcuts are taken on the way down, before the dropdown that has the focus sees them.
    // A text field the focus is in keeps its editing keys.
    if (IsEnabled() && !secondTry && message.Control && !message.Alt &&
        !KVF_FocusedEditableTextTakesKey(this, message)) {
        const bool remove = message.Key == KVF_Key_Delete;
        const bool add = message.Key == 'A' || message.Key == 'a';
        // Other Ctrl combinations fall through to the row's own key handling.
        if (remove || add) {
            // Set before the dialog opens, so a cancelled request still uses up the key and the
            // dropdown does not act on it.
            message.SetHandled();
            try {
                if (add)
                    HandleAddRequest();
                else
                    HandleDeleteRequest();
            } catch (const KV_CancelCurrentOperationException &) {
            }
            return;
        }
    }
    KVF_RowGlyph::HandleKey(message, secondTry);
}

void Dravik_ImpedanceValueInputGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    // A press within the row first puts the dropdown on the focus path and is then handled by the
    // row as usual. With the focus inside this row, its shortcuts can reach HandleKey.
    if (IsEnabled() && !secondTry)
        Dropdown->PutOnFocusPath();
    KVF_RowGlyph::HandleMouseLeftDown(message, secondTry);
}
