/*
 * Builds the "Extensions" page of the application options and keeps the list of extensions behind
 * it. Constructors of extensions append to one shared list; the page and the stage callback both
 * walk it from head to tail, so buttons and stage calls follow the order of registration. The
 * stage callback is registered by a static initializer, before main runs, so it is in place when
 * the start-up stages begin. The destructor leaves the list untouched, so a registered extension
 * has to live as long as the list is walked.
 */
#include "Lumara_Extension.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_HelpDialogBox.h"
#include "KVF_LabelGlyph.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TableLayoutGlyph.h"

namespace {

// Column_Num is the table's column count, so a new column goes before it.
enum ExtensionColumnType : int32_t {
    Column_Name = 0,
    Column_Information = 1,
    Column_Properties = 2,
    Column_Num = 3
};

class DialogBoxPage_Lumara_Extension : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    DialogBoxPage_Lumara_Extension()
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(KV_String(), "Extensions", nullptr) {
        AddHelpTopic("Lumara_ApplicationOptions_ClientSpecificExtensions_Sondrel_id", 0);
        AddHelpTopic("Lumara_ApplicationOptions_ClientSpecificExtensions_id", 0);
    }

    // Walks the list twice because the table takes its number of rows when it is constructed. With
    // no extension registered, the table has 0 rows and only the heading shows.
    void AddClientControls(KVF_ColumnGlyph *column) override {
        const KV_List<LumaraExtension *> &extensions = GetRegisteredExtensionList();
        int32_t rows = 0;
        for (auto *link = extensions.GetHead(); link; link = link->Next)
            ++rows;
        auto *table = new KVF_TableLayoutGlyph(rows, Column_Num);
        int32_t row = 0;
        for (auto *link = extensions.GetHead(); link; link = link->Next, ++row) {
            LumaraExtension *extension = link->Value;
            table->SetClient(row, Column_Name, new KVF_StoredLabelGlyph(extension->GetName()));
            // An extension without information leaves its cell without a client, so the
            // "Properties" buttons still stand in their own column.
            if (extension->InformationAvailable())
                SetButton(
                    table, row, Column_Information,
                    new KVF_CallbackTextButtonGlyph(
                        "&Information", KV_Functor<void>(extension, &LumaraExtension::DisplayInformation)));
            if (extension->HasEditableProperties())
                SetButton(table, row, Column_Properties,
                          new KVF_CallbackTextButtonGlyph(
                              "&Properties",
                              KV_Functor<void>(extension, &LumaraExtension::DisplayEditPropertiesDialogBox)));
        }
        column->AddToBottom(new KVF_StoredTextClientLabelGlyph(
            table,
            "Installed Client-Specific Extensions:", KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
    }

private:
    // A button keeps its own width, at the left of its cell.
    static void SetButton(KVF_TableLayoutGlyph *table, int32_t row, int32_t column,
                          KVF_CallbackTextButtonGlyph *button) {
        button->SetIsHorizontallyStretchable(false);
        table->SetClient(row, column, button);
        table->AccessCellFormatInfo(row, column).HorizontalJustification =
            KVF_Rectangle::HorizontalJustification_Left;
    }
};

class ApplicationOptionsDialogBoxPageType_Lumara_Extension
    : public KVF_PLUGIN_ApplicationOptionsDialogBoxPageType {
public:
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *CreateEditPage() override {
        return new DialogBoxPage_Lumara_Extension;
    }
};

ApplicationOptionsDialogBoxPageType_Lumara_Extension AppOptDialogBoxPageType_Instance;

// The registration is the purpose of this initializer; the 0 it yields carries no meaning, since
// only the variable's address is handed out.
int LinkAnchor = [] {
    KV_InitializationService::Register(&Lumara_Extension_InitializationServiceCallback);
    return 0;
}();

} // namespace

LumaraExtension::LumaraExtension() {
    // The derived part of the object does not exist yet, so only the pointer may be stored here;
    // the virtual methods have to wait for the stages.
    GetRegisteredExtensionList().AddToTail(this);
}

LumaraExtension::~LumaraExtension() = default;

// A help topic wins: GetInformation is asked only when the topic is empty.
void LumaraExtension::DisplayInformation() const {
    const KV_String topic = GetInformationHelpTopic();
    if (!topic.IsEmpty()) {
        KVF_Help_DisplayTopic(topic);
        return;
    }
    KVF_SimpleTextReportDialogBox report(GetInformation(),
                                         "Information about the " + GetName() + " extension to Lumara", 0);
    report.Run();
}

KV_List<LumaraExtension *> &GetRegisteredExtensionList() {
    static KV_List<LumaraExtension *> list;
    return list;
}

void Lumara_Extension_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    // Shut-down stages run in the same order as start-up stages, not in reverse.
    for (auto *link = GetRegisteredExtensionList().GetHead(); link; link = link->Next)
        link->Value->Initialize(stage);
}

int *Lumara_Extension_LinkAnchor() {
    return &LinkAnchor;
}
