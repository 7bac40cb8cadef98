/*
 * Adds a Tools menu command that opens a modal dialog for converting one point between two
 * coordinate systems. The point passes in and out of its input as WGS 84 longitude and latitude;
 * the from system governs how it is shown and typed, and the result is text formatted by the to
 * system from that base. Control changes arrive at the organizer glyph, which rebuilds the point
 * input if the from system changed and then renews the text. Settings are loaded while the
 * dialog's content is made and are saved to the same folder, so that folder has to be set before
 * the dialog runs.
 */
#include "KVGISxKVF_CoordinateSystemConversionTool.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_ControlGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_MenuElement.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGISxKVF_CoordinateInputGlyph.h"
#include "KVGISxKVF_CoordinateSystemInputGlyph.h"
#include "KVR_Clipboard.h"
#include "KV_InitializationService.h"
#include "KV_Point.h"

namespace {

const char *const DialogConfigurationName = "KVGIS_TOOLS_PLUGINCoordinateSystemConversionToolDialogBox";
// The three keys below serve both loading and saving; a key changed on one side alone would bring
// back the default instead of the stored setting.
const char *const Key_FromCoordinateSystem = "FromCoordinateSystem";
const char *const Key_ToCoordinateSystem = "ToCoordinateSystem";
const char *const Key_PointInBaseCoordinates = "PointInBaseCoordinates";

KVF_Glyph *Label(const char *text) {
    return new KVF_StoredLabelGlyph(text);
}

// The tool's content: the explanation and the table of the two systems, the point and the result.
class PrimaryOrganizerGlyph : public KVF_ColumnGlyph {
public:
    // Both systems of the point input start as the base system. Its value system stays that way,
    // while LoadConfiguration and later changes replace the interaction system. The last argument
    // makes the input keep the room of its widest layout, so another from system does not change
    // the space it asks for.
    PrimaryOrganizerGlyph()
        : KVF_ColumnGlyph(ColumnJustify_Left),
          BaseCoordinateSystem(KVGIS_CreateCoordinateSystem_LongLat(
              KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)))),
          PointInput(new KVGISxKVF_CoordinateInputGlyph(BaseCoordinateSystem, BaseCoordinateSystem, true)),
          Result(new KVF_StoredAttributeTextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine)),
          From(new KVGISxKVF_CoordinateSystemInputGlyph(KVGISxKVF_CoordinateSystemInput_Options_Usage_Input)),
          To(new KVGISxKVF_CoordinateSystemInputGlyph(KVGISxKVF_CoordinateSystemInput_Options_Usage_Output)) {
        SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
        auto *intro = new KVF_SimpleBreakingTextDisplayGlyph(
            "This tool allows you to convert a geographic point from one coordinate system to another. \n"
            "Select the coordinate system you are converting from, enter the point in those coordinates, and "
            "\n"
            "then select the coordinate system that you would like to convert to.");
        // The line feeds written in the text decide where its lines end.
        intro->SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_AtLineFeedsOnly);
        AddToBottom(intro);

        // The result is written by UpdateToCoordinate alone; read-only mode keeps the user from
        // typing a point that nothing would convert back.
        Result->SetReadOnlyMode(true);
        Result->SetTextColor(KVF_GetColorMetric(KVF_ColorMetric_DialogText));
        Result->SetBackgroundColor(KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));

        // Four rows and two columns: the row count has to agree with the rows array and with the
        // bound of the loop that fills the table.
        auto *table = new KVF_TableLayoutGlyph(4, 2, 0);
        const struct {
            const char *label;
            KVF_Glyph *control;
            KVF_SizeMetricType gapAbove;
        } rows[] = {{"From Coordinate System:", From, KVF_SizeMetric_Space1},
                    {"From Point:", PointInput, KVF_SizeMetric_Space8},
                    {"To Coordinate System:", To, KVF_SizeMetric_Space8},
                    {"To Point:", Result, KVF_SizeMetric_Space16}};
        // Labels go into column 0 and controls into column 1. Top margins start with the second
        // row, since the column's own interglyph margin already parts the table from the
        // introduction.
        for (int32_t r = 0; r < 4; ++r) {
            table->SetClient(r, 0, Label(rows[r].label));
            table->SetClient(r, 1, rows[r].control);
            if (r > 0)
                table->AccessRowFormatInfo(r).TopMargin = KVF_GetSizeMetric(rows[r].gapAbove).y;
        }
        table->AccessColumnFormatInfo(1).LeftMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space16).x;
        AddToBottom(table);
    }

    // Setting values from the program sends no change notification, so the two steps
    // HandleNotification would take are called here by hand: first the from system is handed to
    // the point input, then the result text is made. Without them the dialog would open with the
    // point in the base layout and no result.
    void LoadConfiguration(KV_RegistryFolder *folder) {
        const KVGIS_CoordinateSystemInputToken none;
        From->SetValue(KVGIS_GetCoordinateSystemInputToken(folder, Key_FromCoordinateSystem, none));
        To->SetValue(KVGIS_GetCoordinateSystemInputToken(folder, Key_ToCoordinateSystem, none));
        // The stored numbers are base coordinates, so they can be set before the input gets its
        // from system. The default is longitude 0, latitude 0.
        PointInput->SetValue(KV_GetPoint(folder, Key_PointInBaseCoordinates, KV_Point<double>(0, 0)));
        NoteChangeInFromCoordinateSystem();
        UpdateToCoordinate();
    }

    // Saves the point as the input hands it out, in base coordinates and not in the digits on
    // screen, so the stored point does not depend on the from system saved beside it.
    void SaveConfiguration(KV_RegistryFolder *folder) const {
        KVGIS_SetCoordinateSystemInputToken(folder, Key_FromCoordinateSystem, From->GetValue(),
                                            KVGIS_CoordinateSystemInputToken_SaveAllOptions);
        KVGIS_SetCoordinateSystemInputToken(folder, Key_ToCoordinateSystem, To->GetValue(),
                                            KVGIS_CoordinateSystemInputToken_SaveAllOptions);
        KV_SetPoint(folder, Key_PointInBaseCoordinates, PointInput->GetValue());
    }

    // The input shows the same point in the new system. A point at longitude -75 and latitude 40
    // stays there when the choice goes from decimal degrees to UTM; the fields and their numbers
    // change.
    void NoteChangeInFromCoordinateSystem() {
        PointInput->SetInteractionCoordinateSystem(From->GetValue().GetCorrespondingCoordinateSystem());
    }

    void UpdateToCoordinate() {
        const KVGIS_CoordinateSystem to = To->GetValue().GetCorrespondingCoordinateSystem();
        // The base system goes along as the second argument because the point is expressed in it,
        // whatever the from system is.
        Result->SetText(to.Format(PointInput->GetValue(), BaseCoordinateSystem));
    }

    // Copies the text as it stands in the result field, with the formatting of the to system.
    void CopyToPoint() const { KVR_Clipboard::SetContents(Result->GetText()); }

    // Takes every control change from the content below it and passes other messages on to the
    // column. A new from system needs the point input rebuilt; a new to system or an edited point
    // needs just the new result text, which all three cases get.
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override {
        auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message);
        if (!change) {
            KVF_ColumnGlyph::HandleNotification(message, secondTry);
            return;
        }
        if (change->GetControl() == From)
            NoteChangeInFromCoordinateSystem();
        UpdateToCoordinate();
        message.SetHandled();
    }

private:
    // Declared ahead of PointInput because members are initialized in the order of declaration,
    // and the initializer of PointInput reads this one.
    KVGIS_CoordinateSystem BaseCoordinateSystem;
    KVGISxKVF_CoordinateInputGlyph *PointInput;
    KVF_StoredAttributeTextEditGlyph *Result;
    KVGISxKVF_CoordinateSystemInputGlyph *From;
    KVGISxKVF_CoordinateSystemInputGlyph *To;
};

// The frame around the organizer glyph. Organizer stays null until Init_AddClientControls has run,
// and saving and copying both go through it.
class SystemConversionToolDialogBox : public KVF_StandardDialogBox {
public:
    SystemConversionToolDialogBox()
        : KVF_StandardDialogBox(Modal, "Coordinate System Conversion Tool", ButtonsBelowRight, false) {}
    ~SystemConversionToolDialogBox() override = default;

    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override {
        organizer->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space12).y);
        Organizer = new PrimaryOrganizerGlyph;
        // Reads the folder given by SetUserConfigurationFolder, which therefore has to be called
        // before the content is made.
        Organizer->LoadConfiguration(GetUserConfigurationFolder());
        organizer->AddToBottom(new KVF_MarginGlyph(Organizer, KVF_GetSizeMetric(KVF_SizeMetric_Space16), 0));
    }
    void SaveControls() override { Organizer->SaveConfiguration(GetUserConfigurationFolder()); }
    void Init_AddButtons() override {
        auto *copy = new KVF_StandardTextButtonGlyph(
            "&Copy To Point to Clipboard", KVF_ButtonGlyph::ToggleMode_OneState, KVF_ButtonGlyph::State_Up);
        copy->SetTooltipMessageText("Copy the To Point to the clipboard");
        // The lambda looks up Organizer when the button is pressed, not when it is added, so the
        // buttons may be made before the content.
        AddButton(copy, false, [this] { Organizer->CopyToPoint(); });
        AddOKButton(nullptr, true, KV_Functor<void>());
    }

private:
    PrimaryOrganizerGlyph *Organizer = nullptr;
};

// Acts in the global initialization stage and returns at once in the others, so the item is added
// in that stage alone. Where there is no main menu, nothing is added.
void KVGIS_TOOLS_PLUGIN_CoordinateSystemConversionTool_InitializationServiceCallback(
    KV_InitializationService::StageType stage) {
    if (stage != KV_InitializationService::Stage_InitializeGlobal)
        return;
    KVF_PLUGIN_AppMainMenu *menu = KVF_PLUGIN_GetAppMainMenu();
    if (!menu)
        return;
    // Always enabled: the empty query leaves the item as it is.
    auto *item = new KVF_StandardTextMenuElement(
        "&Coordinate System Conversion Tool",
        KV_Functor<void>(&KVGIS_TOOLS_PLUGIN_RunCoordinateSystemConversionTool), KV_Functor<void, bool &>());
    menu->AddElement(item, KVF_PLUGIN_AppMainMenu::MenuSection_Tools_Tools,
                     KVF_PLUGIN_AppMainMenu::SectionLocation_Last);
}

// The comma expression turns the registration into an initializer: Register runs during static
// initialization, its result is dropped and the constant becomes true. The constant exists for
// that side effect.
const bool CallbackRegistered =
    (KV_InitializationService::Register(
         &KVGIS_TOOLS_PLUGIN_CoordinateSystemConversionTool_InitializationServiceCallback),
     true);

} // namespace

void KVGIS_TOOLS_PLUGIN_RunCoordinateSystemConversionTool() {
    SystemConversionToolDialogBox dialog;
    dialog.AddHelpTopic("KVGIS_TOOLS_PLUGIN_CoordinateSystemConversionTool_id", -1);
    // Has to come before Run, as the content loads its settings from this folder while the dialog
    // is built.
    dialog.SetUserConfigurationFolder(
        KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(DialogConfigurationName));
    dialog.Run();
}
