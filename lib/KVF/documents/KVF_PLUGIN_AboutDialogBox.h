#pragma once
// The plug-ins that describe the program to its user: the about box behind "&About" in the Help
// menu (the program's picture, name and version, its description, version and build, installed
// extensions, copyright, home page and the company's details, all from the application metrics),
// and "Show &ReadMe File" and "Show &Version History", offered when those files lie beside the
// program and shown in a text report dialog. A program customises the about box by registering a
// subclass of the about plug-in whose CreateAboutDialogBox returns a subclass of the dialog.

#include "KVF_PLUGIN_ApplicationPersonality.h"
#include "KVF_StandardCommands.h"
#include "KVF_StandardDialogBox.h"
#include "KV_FileName.h"
#include "KV_String.h"
#include "KV_UniquePtr.h"

class KVF_ColumnGlyph;
class KVF_Message;
class KVF_RowGlyph;
class KVF_PLUGIN_AppMainMenu;

// Static objects in extension code name their extension in the about box.
class KVF_PLUGIN_AboutDialogBox_RegisterExtension {
public:
    explicit KVF_PLUGIN_AboutDialogBox_RegisterExtension(const KV_String &name);
};

// A private build's label, shown under the program's name; one a program.
class KVF_PLUGIN_AboutDialogBox_RegisterPrivateBuild {
public:
    explicit KVF_PLUGIN_AboutDialogBox_RegisterPrivateBuild(const KV_String &label);
};

class KVF_PLUGIN_AboutDialogBox : public KVF_StandardDialogBox {
public:
    KVF_PLUGIN_AboutDialogBox();

    void Init_SetTitle() override;
    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override;
    void Init_AddButtons() override;
    KVF_ControlGlyph *Init_GetInitiallySelectedControl() override;

    virtual void AddPrimaryRow(KVF_ColumnGlyph *column);
    virtual KVF_RowGlyph *CreatePrimaryRow();
    virtual void AddElementsToPrimaryRow(KVF_RowGlyph *row);
    virtual void AddLeftColumn(KVF_RowGlyph *row);
    virtual KVF_ColumnGlyph *CreateLeftColumn();
    virtual void AddElementsToLeftColumn(KVF_ColumnGlyph *column);
    virtual void AddPrimaryBitmap(KVF_ColumnGlyph *column);
    virtual KVF_Glyph *CreatePrimaryBitmap();
    virtual void AddPrimaryBitmapLabel(KVF_ColumnGlyph *column);
    virtual KVF_Glyph *CreatePrimaryBitmapLabel();
    virtual KV_String GetPrimaryBitmapLabelText();
    virtual void AddPrivateBuildBitmapLabel(KVF_ColumnGlyph *column);
    virtual void AddRightColumn(KVF_RowGlyph *row);
    virtual KVF_ColumnGlyph *CreateRightColumn();
    virtual void AddElementsToRightColumn(KVF_ColumnGlyph *column);
    virtual void AddBodyTextLabel(KVF_ColumnGlyph *column);
    virtual KVF_Glyph *CreateBodyTextLabel();
    virtual KV_String GetBodyTextLabelText();
    virtual void AddBodyText(KVF_ColumnGlyph *column);
    virtual void AddVersionInfoToBodyText(KVF_ColumnGlyph *column);
    virtual void AddExtensionsInfoToBodyText(KVF_ColumnGlyph *column);
    virtual void AddAppCopyrightInfoToBodyText(KVF_ColumnGlyph *column);
    virtual void AddAppHomePageToBodyText(KVF_ColumnGlyph *column);
    virtual void AddAdditionalInfoToBodyText(KVF_ColumnGlyph *) {}
    virtual void AddCompanyInfoToBodyText(KVF_ColumnGlyph *column);
    virtual void AddCompanyInfo(KVF_ColumnGlyph *column);
    virtual void AddCompanyLogoToBodyText(KVF_ColumnGlyph *column);
    virtual int32_t GetCompanyLogoSize();
    virtual void AddCompanyNameToBodyText(KVF_ColumnGlyph *column);
    virtual void AddCompanyLocationToBodyText(KVF_ColumnGlyph *column);
    virtual void AddCompanyEmailAddressToBodyText(KVF_ColumnGlyph *column);
    virtual void AddCompanyHomePageToBodyText(KVF_ColumnGlyph *column);

    void AddLineToBodyText(KVF_ColumnGlyph *column, const KV_String &text);
    void AddBlankLineToBodyText(KVF_ColumnGlyph *column);
    void AddURLToBodyText(KVF_ColumnGlyph *column, const KV_String &text, const KV_String &url);
};

class KVF_PLUGIN_AboutCommandMessage : public KVF_StandardCommandMessage {
public:
    ~KVF_PLUGIN_AboutCommandMessage() override;
};

class KVF_PLUGIN_AboutCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {
public:
    ~KVF_PLUGIN_AboutCommandUpdateMessage() override;
};

class KVF_PLUGIN_AboutDialogBoxPlugin : public KVF_PLUGIN_AbstractPlugin {
public:
    ~KVF_PLUGIN_AboutDialogBoxPlugin() override;
    void Initialize(KV_InitializationService::StageType stage) override;
    virtual void InstallMenuElement();
    virtual void InstallHook();
    virtual KV_UniquePtr<KVF_PLUGIN_AboutDialogBox> CreateAboutDialogBox();

private:
    void HookCallback(KVF_Message &message);
};

class KVF_PLUGIN_ShowAppInfoPlugin : public KVF_PLUGIN_AbstractPlugin {
public:
    void Initialize(KV_InitializationService::StageType stage) override;
    virtual void InstallMenuElements();
    virtual void InstallReadMeAndHistoryMenuElements(KVF_PLUGIN_AppMainMenu *menu);
    virtual bool DoShowAppReadMe() const { return DefaultImp_DoShowAppReadMe(); }
    virtual bool DoShowAppVersionHistory() const { return DefaultImp_DoShowAppVersionHistory(); }
    virtual void ShowAppReadMe() const { DefaultImp_ShowAppReadMe(); }
    virtual void ShowAppVersionHistory() const { DefaultImp_ShowAppVersionHistory(); }

    static bool DefaultImp_DoShowAppReadMe();
    static bool DefaultImp_DoShowAppVersionHistory();
    static void DefaultImp_ShowAppReadMe();
    static void DefaultImp_ShowAppVersionHistory();
    static void DisplayFile(const KV_FileName &file, KV_String title, KV_String helpTopic);
};
