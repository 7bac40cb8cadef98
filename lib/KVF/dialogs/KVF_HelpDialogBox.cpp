/*
 * Shows the user's guide in one modeless help window at a time. The display functions build a
 * KVF_HelpDialogBox and hand it to Show, which deletes the dialog held in CurrentHelpDialog and
 * runs the new one. The dialog's client, KVF_HelpDialogBoxManager, loads the guide and has the
 * document window hooks create the browser for it. The stage callback opens help asked for on the
 * command line and deletes a remaining dialog when the interactive stage ends.
 */
#include "KVF_HelpDialogBox.h"

#include "KVF_ActionQueue.h"
#include "KVF_DocumentWindowHooks.h"
#include "KVF_HelpFormattingDoc.h"
#include "KVF_KeyCodes.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_WindowBorderGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_CommandLine.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"

#include <algorithm>

namespace {
using IS = KV_InitializationService;

// Owns the dialog on show; null when there is none.
KVF_HelpDialogBox *CurrentHelpDialog = nullptr;
KV_SimpleFlagCommandLineElement ShowHelpCommandLineElement("help", false);
KV_OneParameterFlagCommandLineElement LoadHelpCommandLineElement("loadhelp", "");

KV_String HelpTitle() {
    return KV_Format("{$1} User's Guide", KV_GetApplicationMetrics()->GetAppName());
}

// The pointer is cleared first, so code that calls GetCurrent during the destructor gets null and
// not a half-destroyed dialog. Calling this with no dialog does nothing.
void DeleteCurrentHelpDialog() {
    KVF_HelpDialogBox *dialog = CurrentHelpDialog;
    CurrentHelpDialog = nullptr;
    delete dialog;
}

// Replaces the help dialog on show with the new one and shows it.
void Show(KVF_HelpDialogBox *dialog) {
    DeleteCurrentHelpDialog();
    // Set before Run, so that GetCurrent already finds the dialog while it is being shown.
    CurrentHelpDialog = dialog;
    dialog->Run();
}

// If both options are given, the guide opened by "help" is replaced at once by the file of
// "loadhelp", as each goes through Show.
void StageCallback(IS::StageType stage) {
    if (stage == IS::Stage_InitializeInteractive) {
        if (ShowHelpCommandLineElement.WasPresent()) {
            // KVF_Help_DisplayContents makes no such check itself, so the user is told here that
            // there is no help.
            if (!KVF_Help_HelpAvailable())
                throw KV_Exception("No Help Available",
                                   "Sorry, but no help is available for this application.");
            KVF_Help_DisplayContents();
        }
        if (LoadHelpCommandLineElement.WasPresent())
            KVF_HelpDialogBox_DisplayContents(
                KV_FileName(LoadHelpCommandLineElement.GetFirstParameterText()));
    } else if (stage == IS::Stage_DeinitializeInteractive) {
        DeleteCurrentHelpDialog();
    }
}

// The constructor of the static object registers the callback during static initialization, before
// the program's stages run.
struct Registration {
    Registration() { IS::Register(&StageCallback); }
} TheRegistration;
} // namespace

// Linked into every program that shows help (the top-level glyph's help commands call into this
// unit), so the command-line options and the stage callback are always registered.

KVF_HelpDialogBox::KVF_HelpDialogBox(const KV_FileName &helpFile, const KV_String &topicId)
    : KVF_DialogBox(Modeless, HelpTitle()), HelpFile(helpFile), TopicId(topicId) {
    InitializeCommon();
}

KVF_HelpDialogBox::KVF_HelpDialogBox(const KV_FileName &helpFile,
                                     KV_ReadOnlyIterator<KVF_Help_TopicType> topics)
    : KVF_DialogBox(Modeless, HelpTitle()), HelpFile(helpFile) {
    // The topics are copied because the client glyph tree is built in a later call, when the
    // caller's iterator may no longer be usable.
    for (KV_ReadOnlyIterator<KVF_Help_TopicType> it = topics; it.IsValid(); it.Increment())
        Topics.push_back(it.Value());
    InitializeCommon();
}

void KVF_HelpDialogBox::InitializeCommon() {
    // The manager uses the same folder name to load and save the browser's options, so a new name
    // must be set in its constructor and destructor too.
    SetUserConfigurationFolder(KV_AppConfigRegistry_GetDialogBoxConfigFolder("HelpDialogBox"));
    AddHelpTopic("KVF_Help_id", 0);
    AddHelpTopic("KVF_Help_Reader_id", 0);
}

// Null when no help is on show. After Close it still returns the closing dialog until the queued
// deletion has run.
KVF_HelpDialogBox *KVF_HelpDialogBox::GetCurrent() {
    return CurrentHelpDialog;
}

void KVF_HelpDialogBox::Close() {
    KVF_DialogBox::Close();
    // The dialog may be closing from inside its own glyphs: it is deleted once that has unwound.
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback(&DeleteCurrentHelpDialog));
}

void KVF_HelpDialogBox::Init_SetWindowBorderOptions(KVF_WindowBorderGlyphOptionsSet &options) {
    KVF_DialogBox::Init_SetWindowBorderOptions(options);
    // Set after the base class has filled in its options, so that this height is the one that
    // stays.
    options.SetTitleBarMarginHeight(KVF_GetSizeMetric(KVF_SizeMetric_Space2).y);
}

// The iterator runs over the dialog's own Topics; the manager walks it completely inside its
// constructor and does not keep it.
KVF_Glyph *KVF_HelpDialogBox::Init_CreateClientGlyphTree() {
    return new KVF_HelpDialogBoxManager(
        this, HelpFile, TopicId,
        KV_ReadOnlyIterator<KVF_Help_TopicType>(
            new KV_ArrayIteratorReference<KVF_Help_TopicType>(Topics.data(), int32_t(Topics.size()))));
}

// --- the client -------------------------------------------------------------------------------------

KVF_HelpDialogBoxManager::KVF_HelpDialogBoxManager(KVF_HelpDialogBox *dialog, const KV_FileName &helpFile,
                                                   KV_String topicId,
                                                   KV_ReadOnlyIterator<KVF_Help_TopicType> topics)
    : KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left), Dialog(dialog), HelpFile(helpFile) {
    const KVFO_Document document = KVF_HelpDialogBox_GetHelpFormattingDoc(helpFile);
    const KVXML_Tree &tree = document.GetFormattingObjectsTree();
    // Topics the guide lacks are dropped; the best (highest priority, then the latest) comes first.
    std::vector<KVF_Help_TopicType> kept;
    for (KV_ReadOnlyIterator<KVF_Help_TopicType> it = topics; it.IsValid(); it.Increment())
        if (tree.GetElementById(it.Value().Topic))
            kept.push_back(it.Value());
    // The comparison is turned round to sort in descending order of the topic type's own operator.
    std::sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return b < a; });
    const KVF_DocumentWindowHooks &hooks = KVF_GetDocumentWindowHooks();
    // Without a hook to create a browser the column stays without a child.
    if (!hooks.CreateHelpBrowser)
        return;
    std::vector<KV_String> topicsOfInterest;
    for (const KVF_Help_TopicType &topic : kept)
        topicsOfInterest.push_back(topic.Topic);
    // The browser gets the topics in sorted order, a callback that closes this dialog, and the
    // folder its options are kept in.
    Browser =
        hooks.CreateHelpBrowser(document, topicId, topicsOfInterest,
                                KV_Functor<void>(static_cast<KVF_DialogBox *>(Dialog), &KVF_DialogBox::Close),
                                KV_AppConfigRegistry_GetDialogBoxConfigFolder("HelpDialogBox"));
    AddChild(Browser);
}

// The options are saved here because the base class destructor runs only after this body, so the
// glyph tree is still whole. The dialog may be deleted late in shutdown, hence the test that the
// configuration registry can still be used.
KVF_HelpDialogBoxManager::~KVF_HelpDialogBoxManager() {
    const KVF_DocumentWindowHooks &hooks = KVF_GetDocumentWindowHooks();
    if (Browser && hooks.SaveHelpBrowserOptions && KV_ApplicationConfigurationRegistryUsable())
        hooks.SaveHelpBrowserOptions(Browser, KV_AppConfigRegistry_GetDialogBoxConfigFolder("HelpDialogBox"));
}

void KVF_HelpDialogBoxManager::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (!secondTry && message.Key == KVF_Key_Escape) {
        message.SetHandled();
        // Close only queues the deletion, so this glyph still exists when the call returns.
        Dialog->Close();
        return;
    }
    KVF_ColumnGlyph::HandleKey(message, secondTry);
}

// --- display functions ------------------------------------------------------------------------------

void KVF_HelpDialogBox_DisplayContents(const KV_FileName &helpFile) {
    Show(new KVF_HelpDialogBox(helpFile, KV_String()));
}

void KVF_HelpDialogBox_DisplayTopic(const KV_FileName &helpFile, const KV_String &topicId) {
    // The new dialog is built before Show deletes the old one, so a topic id that belongs to the
    // old dialog can still be read by the constructor.
    Show(new KVF_HelpDialogBox(helpFile, topicId));
}

void KVF_HelpDialogBox_DisplayTopics(const KV_FileName &helpFile,
                                     KV_ReadOnlyIterator<KVF_Help_TopicType> topics) {
    Show(new KVF_HelpDialogBox(helpFile, topics));
}

// Opens the application's own help file without testing that there is one; a caller should ask
// KVF_Help_HelpAvailable first, as the stage callback does.
void KVF_Help_DisplayContents() {
    KVF_HelpDialogBox_DisplayContents(KV_FileName(KVF_Help_GetHelpFileName()));
}

void KVF_Help_DisplayTopic(const KV_String &topicId) {
    KVF_HelpDialogBox_DisplayTopic(KV_FileName(KVF_Help_GetHelpFileName()), topicId);
}

// The topics may come in any order and may name some the guide lacks, since the manager drops and
// sorts them.
void KVF_Help_DisplayTopics(KV_ReadOnlyIterator<KVF_Help_TopicType> topics) {
    KVF_HelpDialogBox_DisplayTopics(KV_FileName(KVF_Help_GetHelpFileName()), topics);
}
