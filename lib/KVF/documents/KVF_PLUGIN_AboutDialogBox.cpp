#include "KVF_PLUGIN_AboutDialogBox.h"

#include "KVF_Application.h"
#include "KVF_ApplicationMetrics.h"
#include "KVF_ButtonGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_HyperlinkGlyph.h"
#include "KVF_ImageDisplayGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MenuElement.h"
#include "KVF_MessageHooks.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KV_Assert.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_StringStream.h"

#include <vector>

namespace {
const char *const SourceFile = "lib/KVF/KVF_PLUGIN_AboutDialogBox";

std::vector<KV_String> &Extensions() {
    static std::vector<KV_String> extensions;
    return extensions;
}

KV_String &PrivateBuildLabel() {
    static KV_String label;
    return label;
}

const KV_ApplicationMetrics &Metrics() {
    return *KV_GetApplicationMetrics();
}

// A centred, unstretched line of bold Arial.
KVF_SimpleBreakingTextDisplayGlyph *BoldLine(const KV_String &text, int32_t points) {
    auto *glyph = new KVF_SimpleBreakingTextDisplayGlyph(text);
    glyph->SetFont(KVR_ConcreteFont(KVF_GetMetricDC().GetDC(), KVR_ConcreteFont::Typeface_Arial, points,
                                    KVR_ConcreteFont::Style_Bold, 0));
    glyph->SetHorizontalJustification(KVF_Canvas::HJustify_Center);
    glyph->SetAllowStretching(false);
    return glyph;
}

KV_FileName HomeFile(const KV_String &name) {
    return KV_FileName(Metrics().GetHomeDirectory() + "/" + name);
}
} // namespace

KVF_PLUGIN_AboutDialogBox_RegisterExtension::KVF_PLUGIN_AboutDialogBox_RegisterExtension(
    const KV_String &name) {
    Extensions().push_back(name);
}

KVF_PLUGIN_AboutDialogBox_RegisterPrivateBuild::KVF_PLUGIN_AboutDialogBox_RegisterPrivateBuild(
    const KV_String &label) {
    KV_AssertText(PrivateBuildLabel().IsEmpty(), "PrivateBuildLabel.IsNull()", SourceFile);
    PrivateBuildLabel() = label;
}

// --- the dialog ------------------------------------------------------------------------------------

KVF_PLUGIN_AboutDialogBox::KVF_PLUGIN_AboutDialogBox()
    : KVF_StandardDialogBox(Modal, KV_String(), ButtonsBelowRight, false) {
    AddHelpTopic("KVF_Help_AboutBox_id", 0);
}

void KVF_PLUGIN_AboutDialogBox::Init_SetTitle() {
    SetTitle(KV_Format("About {$1}", Metrics().GetAppName()));
}

void KVF_PLUGIN_AboutDialogBox::Init_AddButtons() {
    AddOKButton(nullptr, true, KV_Functor<void>());
}

KVF_ControlGlyph *KVF_PLUGIN_AboutDialogBox::Init_GetInitiallySelectedControl() {
    return GetDefaultButton();
}

void KVF_PLUGIN_AboutDialogBox::Init_AddClientControls(KVF_ColumnGlyph *organizer) {
    organizer->AddChild(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space8));
    AddPrimaryRow(organizer);
    organizer->AddChild(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space16));
}

void KVF_PLUGIN_AboutDialogBox::AddPrimaryRow(KVF_ColumnGlyph *column) {
    KVF_RowGlyph *row = CreatePrimaryRow();
    AddElementsToPrimaryRow(row);
    column->AddChild(row);
}

KVF_RowGlyph *KVF_PLUGIN_AboutDialogBox::CreatePrimaryRow() {
    return new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
}

void KVF_PLUGIN_AboutDialogBox::AddElementsToPrimaryRow(KVF_RowGlyph *row) {
    const int32_t gap = KVF_GetSizeMetric(KVF_SizeMetric_Space16).x;
    row->AddChild(new KVF_HorizontalGlueGlyph(gap));
    AddLeftColumn(row);
    row->AddChild(new KVF_HorizontalGlueGlyph(int32_t(gap * 1.5)));
    AddRightColumn(row);
    row->AddChild(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space12));
}

void KVF_PLUGIN_AboutDialogBox::AddLeftColumn(KVF_RowGlyph *row) {
    KVF_ColumnGlyph *column = CreateLeftColumn();
    AddElementsToLeftColumn(column);
    row->AddChild(column);
}

KVF_ColumnGlyph *KVF_PLUGIN_AboutDialogBox::CreateLeftColumn() {
    return new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Center);
}

void KVF_PLUGIN_AboutDialogBox::AddElementsToLeftColumn(KVF_ColumnGlyph *column) {
    AddPrimaryBitmap(column);
    AddPrimaryBitmapLabel(column);
    AddPrivateBuildBitmapLabel(column);
}

void KVF_PLUGIN_AboutDialogBox::AddPrimaryBitmap(KVF_ColumnGlyph *column) {
    column->AddChild(CreatePrimaryBitmap());
}

KVF_Glyph *KVF_PLUGIN_AboutDialogBox::CreatePrimaryBitmap() {
    return new KVF_ImageDisplayGlyph(KVF_GetApplicationMetrics()->GetMainBitmap());
}

void KVF_PLUGIN_AboutDialogBox::AddPrimaryBitmapLabel(KVF_ColumnGlyph *column) {
    column->AddChild(CreatePrimaryBitmapLabel());
}

KVF_Glyph *KVF_PLUGIN_AboutDialogBox::CreatePrimaryBitmapLabel() {
    return BoldLine(GetPrimaryBitmapLabelText(), 16);
}

KV_String KVF_PLUGIN_AboutDialogBox::GetPrimaryBitmapLabelText() {
    return Metrics().GetAppName() + " " + Metrics().GetAppVersion();
}

void KVF_PLUGIN_AboutDialogBox::AddPrivateBuildBitmapLabel(KVF_ColumnGlyph *column) {
    if (!PrivateBuildLabel().IsEmpty())
        column->AddChild(BoldLine("\n" + PrivateBuildLabel(), 12));
}

void KVF_PLUGIN_AboutDialogBox::AddRightColumn(KVF_RowGlyph *row) {
    KVF_ColumnGlyph *column = CreateRightColumn();
    AddElementsToRightColumn(column);
    row->AddChild(column);
}

KVF_ColumnGlyph *KVF_PLUGIN_AboutDialogBox::CreateRightColumn() {
    return new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
}

void KVF_PLUGIN_AboutDialogBox::AddElementsToRightColumn(KVF_ColumnGlyph *column) {
    AddBodyTextLabel(column);
    AddBodyText(column);
}

void KVF_PLUGIN_AboutDialogBox::AddBodyTextLabel(KVF_ColumnGlyph *column) {
    column->AddChild(CreateBodyTextLabel());
}

KVF_Glyph *KVF_PLUGIN_AboutDialogBox::CreateBodyTextLabel() {
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Center);
    column->AddChild(BoldLine(GetBodyTextLabelText(), 12));
    return column;
}

KV_String KVF_PLUGIN_AboutDialogBox::GetBodyTextLabelText() {
    return Metrics().GetAppShortDescription();
}

void KVF_PLUGIN_AboutDialogBox::AddBodyText(KVF_ColumnGlyph *column) {
    AddVersionInfoToBodyText(column);
    AddExtensionsInfoToBodyText(column);
    AddAppCopyrightInfoToBodyText(column);
    AddAppHomePageToBodyText(column);
    AddAdditionalInfoToBodyText(column);
    AddCompanyInfoToBodyText(column);
}

void KVF_PLUGIN_AboutDialogBox::AddVersionInfoToBodyText(KVF_ColumnGlyph *column) {
    AddBlankLineToBodyText(column);
    AddLineToBodyText(column, KV_Format("Version {$1}, Build {$2}", Metrics().GetAppVersion(),
                                        Metrics().GetAppBuildNumber()));
}

void KVF_PLUGIN_AboutDialogBox::AddExtensionsInfoToBodyText(KVF_ColumnGlyph *column) {
    if (Extensions().empty())
        return;
    AddBlankLineToBodyText(column);
    AddLineToBodyText(column, "Installed Extensions:");
    for (const KV_String &name : Extensions())
        AddLineToBodyText(column, "    " + name);
}

void KVF_PLUGIN_AboutDialogBox::AddAppCopyrightInfoToBodyText(KVF_ColumnGlyph *column) {
    if (Metrics().GetAppCopyright().IsEmpty())
        return;
    AddBlankLineToBodyText(column);
    AddLineToBodyText(column, Metrics().GetAppCopyright());
}

void KVF_PLUGIN_AboutDialogBox::AddAppHomePageToBodyText(KVF_ColumnGlyph *column) {
    const KV_String url = Metrics().GetAppHomePageURL();
    if (url.IsEmpty())
        return;
    AddBlankLineToBodyText(column);
    AddLineToBodyText(column,
                      KV_Format("The latest version of {$1} can be obtained at", Metrics().GetAppName()));
    AddURLToBodyText(column, url, url);
}

void KVF_PLUGIN_AboutDialogBox::AddCompanyInfoToBodyText(KVF_ColumnGlyph *column) {
    for (int i = 0; i < 3; ++i)
        AddBlankLineToBodyText(column);
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Bottom);
    row->AddChild(new KVF_HorizontalGlueGlyph());
    auto *company = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Right);
    AddCompanyInfo(company);
    row->AddChild(company);
    column->AddChild(row);
}

void KVF_PLUGIN_AboutDialogBox::AddCompanyInfo(KVF_ColumnGlyph *column) {
    if (KVF_GetApplicationMetrics()->IsCompanyLogoAvailable())
        AddCompanyLogoToBodyText(column);
    else
        AddCompanyNameToBodyText(column);
    AddCompanyEmailAddressToBodyText(column);
    AddCompanyHomePageToBodyText(column);
}

void KVF_PLUGIN_AboutDialogBox::AddCompanyLogoToBodyText(KVF_ColumnGlyph *column) {
    KVF_ApplicationMetrics *metrics = KVF_GetApplicationMetrics();
    if (!metrics->IsCompanyLogoAvailable()) {
        KV_AssertFailed("KVF_GetApplicationMetrics()->IsCompanyLogoAvailable()", SourceFile);
        return;
    }
    auto *logo = new KVF_ImageDisplayGlyph(metrics->GetCompanyLogo());
    logo->SetDesiredImageSize(GetCompanyLogoSize(), -1);
    logo->SetRecolor(true);
    logo->SetResample(true);
    column->AddChild(logo);
}

int32_t KVF_PLUGIN_AboutDialogBox::GetCompanyLogoSize() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space32).x * 4;
}

void KVF_PLUGIN_AboutDialogBox::AddCompanyNameToBodyText(KVF_ColumnGlyph *column) {
    if (!Metrics().GetCompanyName().IsEmpty())
        AddLineToBodyText(column, Metrics().GetCompanyName());
}

void KVF_PLUGIN_AboutDialogBox::AddCompanyLocationToBodyText(KVF_ColumnGlyph *column) {
    if (!Metrics().GetCompanyLocation().IsEmpty())
        AddLineToBodyText(column, Metrics().GetCompanyLocation());
}

void KVF_PLUGIN_AboutDialogBox::AddCompanyEmailAddressToBodyText(KVF_ColumnGlyph *column) {
    const KV_String address = Metrics().GetCompanyEmailAddress();
    if (!address.IsEmpty())
        AddURLToBodyText(column, address, "mailto:" + address);
}

void KVF_PLUGIN_AboutDialogBox::AddCompanyHomePageToBodyText(KVF_ColumnGlyph *column) {
    const KV_String url = Metrics().GetCompanyHomePageURL();
    if (!url.IsEmpty())
        AddURLToBodyText(column, url, url);
}

void KVF_PLUGIN_AboutDialogBox::AddLineToBodyText(KVF_ColumnGlyph *column, const KV_String &text) {
    column->AddChild(new KVF_InlineStoredLabelGlyph(text));
}

void KVF_PLUGIN_AboutDialogBox::AddBlankLineToBodyText(KVF_ColumnGlyph *column) {
    AddLineToBodyText(column, KV_String());
}

void KVF_PLUGIN_AboutDialogBox::AddURLToBodyText(KVF_ColumnGlyph *column, const KV_String &text,
                                                 const KV_String &url) {
    column->AddChild(new URL_LinkGlyph(text, url));
}

// --- the about plug-in -------------------------------------------------------------------------------

KVF_PLUGIN_AboutCommandMessage::~KVF_PLUGIN_AboutCommandMessage() = default;
KVF_PLUGIN_AboutCommandUpdateMessage::~KVF_PLUGIN_AboutCommandUpdateMessage() = default;

void KVF_PLUGIN_AboutDialogBoxPlugin::Initialize(KV_InitializationService::StageType stage) {
    if (stage != KV_InitializationService::Stage_InitializeGlobal)
        return;
    InstallMenuElement();
    InstallHook();
}

void KVF_PLUGIN_AboutDialogBoxPlugin::InstallMenuElement() {
    KVF_PLUGIN_AppMainMenu *menu = KVF_PLUGIN_GetAppMainMenu();
    if (!menu)
        return;
    menu->AddElement(new KVF_StandardTextMenuElement("&About", new KVF_PLUGIN_AboutCommandMessage,
                                                     new KVF_PLUGIN_AboutCommandUpdateMessage),
                     KVF_PLUGIN_AppMainMenu::MenuSection_Help_About,
                     KVF_PLUGIN_AppMainMenu::SectionLocation_Last);
}

// The hook must not outlive the plug-in it calls.
KVF_PLUGIN_AboutDialogBoxPlugin::~KVF_PLUGIN_AboutDialogBoxPlugin() {
    KVF_UninstallStandardMessageHooks(this);
}

// The main window and its hook glyph are built after stage 4, so the about command is taken by
// the application's standard message hook, which commands and updates pass first.
void KVF_PLUGIN_AboutDialogBoxPlugin::InstallHook() {
    KVF_InstallStandardMessageHook(
        KVF_StandardMessageHookFunctor(this, &KVF_PLUGIN_AboutDialogBoxPlugin::HookCallback), this);
}

KV_UniquePtr<KVF_PLUGIN_AboutDialogBox> KVF_PLUGIN_AboutDialogBoxPlugin::CreateAboutDialogBox() {
    return KV_UniquePtr<KVF_PLUGIN_AboutDialogBox>(new KVF_PLUGIN_AboutDialogBox);
}

void KVF_PLUGIN_AboutDialogBoxPlugin::HookCallback(KVF_Message &message) {
    if (dynamic_cast<KVF_PLUGIN_AboutCommandMessage *>(&message)) {
        message.SetHandled();
        KV_UniquePtr<KVF_PLUGIN_AboutDialogBox> box = CreateAboutDialogBox();
        box->Run();
    } else if (auto *update = dynamic_cast<KVF_PLUGIN_AboutCommandUpdateMessage *>(&message)) {
        update->Enabled = true;
        message.SetHandled();
    }
}

// --- the show-app-info plug-in ---------------------------------------------------------------------

void KVF_PLUGIN_ShowAppInfoPlugin::Initialize(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        InstallMenuElements();
}

void KVF_PLUGIN_ShowAppInfoPlugin::InstallMenuElements() {
    if (KVF_PLUGIN_AppMainMenu *menu = KVF_PLUGIN_GetAppMainMenu())
        InstallReadMeAndHistoryMenuElements(menu);
}

void KVF_PLUGIN_ShowAppInfoPlugin::InstallReadMeAndHistoryMenuElements(KVF_PLUGIN_AppMainMenu *menu) {
    const bool readMe = DoShowAppReadMe(), history = DoShowAppVersionHistory();
    if (!readMe && !history)
        return;
    auto *group = new KVF_GroupMenuElement;
    menu->AddElement(group, KVF_PLUGIN_AppMainMenu::MenuSection_Help_Debug,
                     KVF_PLUGIN_AppMainMenu::SectionLocation_Before);
    if (readMe)
        group->Add(new KVF_StandardTextMenuElement(
                       "Show &ReadMe File",
                       KV_Functor<void>(static_cast<const KVF_PLUGIN_ShowAppInfoPlugin *>(this),
                                        &KVF_PLUGIN_ShowAppInfoPlugin::ShowAppReadMe),
                       KV_Functor<void, bool &>()),
                   KVF_MenuElement::AddPosition_LastChild);
    if (history)
        group->Add(new KVF_StandardTextMenuElement(
                       "Show &Version History",
                       KV_Functor<void>(static_cast<const KVF_PLUGIN_ShowAppInfoPlugin *>(this),
                                        &KVF_PLUGIN_ShowAppInfoPlugin::ShowAppVersionHistory),
                       KV_Functor<void, bool &>()),
                   KVF_MenuElement::AddPosition_LastChild);
}

bool KVF_PLUGIN_ShowAppInfoPlugin::DefaultImp_DoShowAppReadMe() {
    return KV_FileUtils::FileExists(HomeFile(Metrics().GetReadMeFileName()));
}

bool KVF_PLUGIN_ShowAppInfoPlugin::DefaultImp_DoShowAppVersionHistory() {
    return KV_FileUtils::FileExists(HomeFile(Metrics().GetVersionHistoryFileName()));
}

void KVF_PLUGIN_ShowAppInfoPlugin::DefaultImp_ShowAppReadMe() {
    DisplayFile(HomeFile(Metrics().GetReadMeFileName()),
                KV_Format("{$1} ReadMe File", Metrics().GetAppName()), "KVF_Help_DisplayingReadmeFile_id");
}

void KVF_PLUGIN_ShowAppInfoPlugin::DefaultImp_ShowAppVersionHistory() {
    DisplayFile(HomeFile(Metrics().GetVersionHistoryFileName()),
                KV_Format("{$1} Version History", Metrics().GetAppName()),
                "KVF_Help_DisplayingVersionHistory_id");
}

void KVF_PLUGIN_ShowAppInfoPlugin::DisplayFile(const KV_FileName &file, KV_String title,
                                               KV_String helpTopic) {
    KVF_SimpleTextReportDialogBox box(KV_LoadFileIntoString(file.GetPathName()), title, 1);
    box.AddHelpTopic(helpTopic, 0);
    box.Run();
}
