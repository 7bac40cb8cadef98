// The pages of the import options dialog. Each page moves its own options between its controls
// and the options folder, and keeps a snapshot of them, taken when the dialog opens, in a folder
// of its own: Cancel puts back every page's snapshot and "Undo Page" the current page's.

#include "Dravik_ImportFromNoiseCaseFilePages.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_FilteringOptionsEditingGlyph.h"
#include "Dravik_Model.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_PropertyListGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_AccumulatingIterator.h"
#include "KV_Array.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"
#include "KV_Vector.h"

namespace Dravik_ImportFromNoiseCaseFile {
namespace {
using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// Builds the pages that let the user choose what an import brings in and how it is changed.
// AddImportOptionsPages creates them in display order, with one page per importable chunk type
// under a common "Import" page and a summary at the end. The pages share no controls: what is
// entered on one reaches another through the options folder, into which a page's controls are
// stored when it loses focus. The base class turns snapshot and restore into one copy operation,
// run in either direction, which the pages with options override. The list of groups is worked out
// once and given to both the group page and the summary, so they agree.
KV_Vector<KV_UID> ApplicableGroups(Dravik_Case &importedCase) {
    KV_Vector<KV_UID> ids;
    for (auto it = GetApplicableInitialGroups(importedCase, *Dravik_GetCurrentCase()); it.IsValid();
         it.Increment())
        ids.Append(it.Value());
    return ids;
}

// Takes the vertical part of the metric, since the result is used as the gap between glyphs
// stacked in a column.
KVF_Coordinate SizeMetric(KVF_SizeMetricType metric) {
    return KVF_GetSizeMetric(metric).y;
}

// A text shown as it is, broken only at its own line ends.
KVF_Glyph *FixedText(const KV_String &text) {
    auto *display = new KVF_SimpleBreakingTextDisplayGlyph(text);
    display->SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_AtLineFeedsOnly);
    // Keeps the display from being stretched by the layout around it, since the line breaks in the
    // text already settle its shape.
    display->SetAllowStretching(false);
    return display;
}

// Returns the label that wraps the control, and that is what must be added to the column. Callers
// that need the control again for loading and saving keep their own pointer to it.
KVF_Glyph *Captioned(const KV_String &caption, KVF_Glyph *control) {
    return new KVF_StoredTextClientLabelGlyph(control, caption,
                                              KVF_ClientLabelGlyph::LabelPosition_AboveIndented);
}

// Looks the group up in the current case, not the imported one, because the groups offered are
// those the imported case lacks. Callers use the result without testing it, so the id must be that
// of a group in the current case; the ids from ApplicableGroups are meant to be such.
Dravik_Chunk_Group *CurrentCaseGroup(const KV_UID &id) {
    Dravik_Chunk_Group *group = Dravik_GetGroup(id, *Dravik_GetCurrentCase());
    KV_AssertText(group != nullptr, "Group", "editor/ui/pages/Dravik_ImportFromNoiseCaseFilePages");
    return group;
}

// Common base of the pages, and also used as it stands for the "Import" page, which has no
// controls of its own. It holds the case by reference and the folder by pointer, so both must
// outlive the page.
class ImportOptionsDialogBoxPage_Abstract : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    ImportOptionsDialogBoxPage_Abstract(const KV_String &label,
                                        KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                        Dravik_Case &importedCase, KV_RegistryFolder *optionsFolder)
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(label, parent), ImportedCase(importedCase),
          OptionsFolder(optionsFolder) {}

    // The copy runs from folder to folder and does not look at the controls. Whatever is to be
    // part of the snapshot must therefore be in the options folder by then.
    void SaveData() override { CopyPageOptions(OptionsFolder, &Snapshot); }
    // The same copy with the arguments exchanged. It changes the folder but not the controls,
    // which show the restored values after the next LoadControls.
    void RestoreData() override { CopyPageOptions(&Snapshot, OptionsFolder); }
    // Leaving a page stores its controls in the options folder. The summary depends on this, since
    // it reads the folder and knows nothing of the other pages' controls.
    bool Cust_SaveControlsUponFocusLoss() const override { return true; }

    // Does nothing here because the "Import" page and the summary own no options. It cannot be
    // made pure, as this class is itself instantiated. A page that does own options must override
    // it, or its snapshot stays empty and Cancel has nothing to put back for it.
    virtual void CopyPageOptions(KV_RegistryFolder *, KV_RegistryFolder *) {}

protected:
    Dravik_Case &ImportedCase;
    // The options being edited, shared by the pages. Changes arrive here while the dialog is still
    // open, which is why a snapshot is needed to undo them.
    KV_RegistryFolder *OptionsFolder;

private:
    KV_RegistryFolder Snapshot;
};

// Edits the five texts added to imported objects: a prefix and suffix for the name, the same for
// the long name, and a text put before the notes.
class ImportOptionsDialogBoxPage_ImportedChunkNameChangeOptions : public ImportOptionsDialogBoxPage_Abstract {
public:
    using ImportOptionsDialogBoxPage_Abstract::ImportOptionsDialogBoxPage_Abstract;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        column->SetInterglyphMargin(SizeMetric(KVF_SizeMetric_Space16));
        // The limit is asked for and formatted here, so the warning below follows it if it
        // changes; the text uses the number twice.
        KV_StringStream digits;
        digits << Dravik_GetTessamMaxIdNameLength();
        const KV_String n = digits;
        // The call also sets the two member pointers, which are passed by reference. The warning
        // goes into the returned column, so it stands beneath the fields and under the same
        // caption.
        KVF_ColumnGlyph *names = PrefixSuffixRow(InstanceNamePrefix, InstanceNameSuffix);
        names->AddToBottom(
            FixedText("Warning: For most types of objects, Tessam limits the length of the name\nto " + n +
                      " characters.  If the length of an imported object's name, plus\nthe prefix and "
                      "suffix, is longer "
                      "than " +
                      n +
                      " characters, it will be truncated.\nTherefore, the name prefix and suffix should be "
                      "very short."));
        column->AddToBottom(
            Captioned("Add the following prefix and/or suffix to each imported object's name:", names));
        column->AddToBottom(
            Captioned("Add the following prefix and/or suffix to each imported object's long name:",
                      PrefixSuffixRow(LongNamePrefix, LongNameSuffix)));
        // Notes can run over several lines, so this field is multi-line, unlike the prefix and
        // suffix fields.
        NotesPrefix = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_AutoResizingMultiLine);
        column->AddToBottom(Captioned(
            "Add the following text to the beginning of each imported object's notes:", NotesPrefix));
    }

    void LoadControls() const override {
        const ImportedChunkNameChangeOptionsType options = GetImportedChunkNameChangeOptions(OptionsFolder);
        InstanceNamePrefix->SetText(options.InstanceNamePrefix);
        InstanceNameSuffix->SetText(options.InstanceNameSuffix);
        LongNamePrefix->SetText(options.LongNamePrefix);
        LongNameSuffix->SetText(options.LongNameSuffix);
        NotesPrefix->SetText(options.NotesPrefix);
    }

    // A blank between a prefix or suffix and the name is meant; blanks on the far side are not.
    void SaveControls() override {
        // The values fill the options by position, so their order must match that of the fields.
        // For example, a prefix typed as "  New " is stored as "New " and a suffix "  old " as "
        // old". The notes text is stripped at its beginning alone, so a blank or line break typed
        // after it still parts it from the notes that follow.
        SetImportedChunkNameChangeOptions(
            {KV_Strip(InstanceNamePrefix->GetText(), Strip_Leading, ' '),
             KV_Strip(InstanceNameSuffix->GetText(), Strip_Trailing, ' '),
             KV_Strip(LongNamePrefix->GetText(), Strip_Leading, ' '),
             KV_Strip(LongNameSuffix->GetText(), Strip_Trailing, ' '),
             KV_StringSubs::StripWhiteSpace(NotesPrefix->GetText(), Strip_Leading,
                                            KV_StringSubs::StripMode_SingleLine)},
            OptionsFolder);
    }

    // Reading and writing through the typed functions limits the copy to this page's options; the
    // other options in the target folder are left alone. The other pages' overrides work in the
    // same way.
    void CopyPageOptions(KV_RegistryFolder *from, KV_RegistryFolder *to) override {
        SetImportedChunkNameChangeOptions(GetImportedChunkNameChangeOptions(from), to);
    }

private:
    // Creates both edit fields and stores them through the references, so the caller's members are
    // set on return. The row is wrapped in a column so that a caller can add something below it,
    // as is done with the length warning.
    static KVF_ColumnGlyph *PrefixSuffixRow(KVF_TextEditGlyph *&prefix, KVF_TextEditGlyph *&suffix) {
        auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        column->SetInterglyphMargin(SizeMetric(KVF_SizeMetric_Space8));
        auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        prefix = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        suffix = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        row->AddToRightEdge(new KVF_InlineStoredTextClientLabelGlyph("Prefix: ", prefix));
        row->AddToRightEdge(new KVF_InlineStoredTextClientLabelGlyph("    Suffix: ", suffix));
        column->AddToBottom(row);
        return column;
    }

    // These pointers are null until AddClientControls has run, so LoadControls and SaveControls
    // must come after it. CopyPageOptions does not use them and has no such condition.
    KVF_TextEditGlyph *InstanceNamePrefix = nullptr;
    KVF_TextEditGlyph *InstanceNameSuffix = nullptr;
    KVF_TextEditGlyph *LongNamePrefix = nullptr;
    KVF_TextEditGlyph *LongNameSuffix = nullptr;
    KVF_TextEditGlyph *NotesPrefix = nullptr;
};

// Edits a single yes-or-no option, so loading, saving and copying each move one value.
class ImportOptionsDialogBoxPage_LinkedObjectsChangeOptions : public ImportOptionsDialogBoxPage_Abstract {
public:
    using ImportOptionsDialogBoxPage_Abstract::ImportOptionsDialogBoxPage_Abstract;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        column->SetInterglyphMargin(SizeMetric(KVF_SizeMetric_Space16));
        ImportLinked = new KVF_CheckBoxGlyph("Automatically import linked objects");
        column->AddToBottom(ImportLinked);
        column->AddToBottom(FixedText(
            "If this option is selected, Dravik will automatically import any objects that\nare linked "
            "to the objects you choose to import.  For example, if you choose to\nimport a flight "
            "profile, then the flight track associated with that profile\nwill also be imported, as "
            "will the runway associated with that track."));
    }

    void LoadControls() const override {
        ImportLinked->SetValue(GetAutomaticallyImportLinkedChunks(OptionsFolder));
    }
    void SaveControls() override {
        SetAutomaticallyImportLinkedChunks(ImportLinked->GetValue(), OptionsFolder);
    }

    void CopyPageOptions(KV_RegistryFolder *from, KV_RegistryFolder *to) override {
        SetAutomaticallyImportLinkedChunks(GetAutomaticallyImportLinkedChunks(from), to);
    }

private:
    KVF_CheckBoxGlyph *ImportLinked = nullptr;
};

// Offers one dropdown per group that imported objects would otherwise have no value for. Items are
// shown by name but stored by id, so loading and saving translate between the two through the
// group in the current case.
class ImportOptionsDialogBoxPage_InitialGroupSettings : public ImportOptionsDialogBoxPage_Abstract {
public:
    ImportOptionsDialogBoxPage_InitialGroupSettings(const KV_String &label, Dravik_Case &importedCase,
                                                    KV_RegistryFolder *optionsFolder,
                                                    const KV_Vector<KV_UID> &groups)
        : ImportOptionsDialogBoxPage_Abstract(label, nullptr, importedCase, optionsFolder), GroupIds(groups) {
        // Gives the array its full length now, so that AddClientControls can assign by index;
        // Dropdowns[i] belongs to GroupIds[i].
        Dropdowns.SetLength(groups.GetNumElements(), nullptr);
    }

    void AddClientControls(KVF_ColumnGlyph *column) override {
        column->SetInterglyphMargin(SizeMetric(KVF_SizeMetric_Space16));
        // Chooses between singular and plural wording. One group gives "The following group
        // appears" and "the value for this group"; two give "The following groups appear" and "the
        // value for each group".
        const bool several = GroupIds.GetNumElements() > 1;
        column->AddToBottom(
            FixedText(KV_String("The following group") + (several ? "s appear" : " appears") +
                      " in the current case but not in the\ncase that you are importing from.  "
                      "Select the value for " +
                      (several ? "each" : "this") + "\ngroup that should be given to imported objects."));
        auto *list = new KVF_PropertyListGlyph;
        for (int32_t i = 0; i < GroupIds.GetNumElements(); ++i) {
            const Dravik_Chunk_Group *group = CurrentCaseGroup(GroupIds[i]);
            Dropdowns[i] = new Dropdown(KV_String("MMMMMMMMMMMMMMMMMMMM"));
            // The item names become the entries, and SaveControls later finds the item by the
            // chosen name, so they must be added unaltered.
            for (int32_t k = 0; k < group->GetItems().GetLength(); ++k)
                Dropdowns[i]->AddElement(group->GetItems()[k].GetName());
            list->Add(group->GetInstanceName(), Dropdowns[i]);
        }
        column->AddToBottom(list);
    }

    void LoadControls() const override {
        const KV_Map<KV_UID, KV_UID> settings = GetInitialGroupSettings(OptionsFolder);
        for (int32_t i = 0; i < GroupIds.GetNumElements(); ++i) {
            // Declared inside the loop, so a group without a stored setting starts from a default
            // id and not from the item of the group before it.
            KV_UID item;
            settings.GetValue(GroupIds[i], item);
            Dropdowns[i]->SetValue(CurrentCaseGroup(GroupIds[i])->GetItemNameFromItemId(item));
        }
    }

    // Only the groups of this page keep a value.
    void SaveControls() override {
        // Starts empty and replaces the stored map as a whole, so a setting kept earlier for a
        // group not listed here is dropped.
        KV_Map<KV_UID, KV_UID> settings;
        for (int32_t i = 0; i < GroupIds.GetNumElements(); ++i)
            settings.AddOrUpdate(
                GroupIds[i], CurrentCaseGroup(GroupIds[i])->GetItemIdFromItemName(Dropdowns[i]->GetValue()));
        SetInitialGroupSettings(settings, OptionsFolder);
    }

    // Copies the map as stored, including settings for groups that are not on this page. Restoring
    // therefore also brings back entries that SaveControls dropped.
    void CopyPageOptions(KV_RegistryFolder *from, KV_RegistryFolder *to) override {
        SetInitialGroupSettings(GetInitialGroupSettings(from), to);
    }

private:
    // A copy of its own, because the list in AddImportOptionsPages is a local variable that is
    // gone once the pages have been added.
    KV_Vector<KV_UID> GroupIds;
    KV_Array<Dropdown *> Dropdowns;
};

// For a chunk type with a single instance there is nothing to filter, so the page asks just
// whether to import it. The type's id selects which entry of the options folder the page reads and
// writes, which lets one class serve several types.
class ImportOptionsDialogBoxPage_SingleInstanceChunkType : public ImportOptionsDialogBoxPage_Abstract {
public:
    ImportOptionsDialogBoxPage_SingleInstanceChunkType(const Dravik_ChunkType *type,
                                                       KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                                       Dravik_Case &importedCase,
                                                       KV_RegistryFolder *optionsFolder)
        : ImportOptionsDialogBoxPage_Abstract(type->GetPluralName(), parent, importedCase, optionsFolder),
          ChunkType(type), ChunkTypeId(type->GetId()) {}

    void AddClientControls(KVF_ColumnGlyph *column) override {
        // The container is used without any content, as a plain check box; its value is still read
        // and set with the index 0.
        Import = new KVF_CheckBoxContainerGlyph("Import " + ChunkType->GetLowerCaseName() + " options");
        column->AddToBottom(Import);
    }

    void LoadControls() const override {
        Import->SetValue(GetSingleInstanceChunkImportOptions(ChunkTypeId, OptionsFolder).Import, 0);
    }
    void SaveControls() override {
        SetSingleInstanceChunkImportOptions({Import->GetValue(0)}, ChunkTypeId, OptionsFolder);
    }

    void CopyPageOptions(KV_RegistryFolder *from, KV_RegistryFolder *to) override {
        SetSingleInstanceChunkImportOptions(GetSingleInstanceChunkImportOptions(ChunkTypeId, from),
                                            ChunkTypeId, to);
    }

private:
    const Dravik_ChunkType *ChunkType;
    KV_UID ChunkTypeId;
    KVF_CheckBoxContainerGlyph *Import = nullptr;
};

// For a chunk type with many instances, the page combines a filter that picks the objects with one
// dropdown per link field, which says how that link is set in the imported objects.
class ImportOptionsDialogBoxPage_MultipleInstanceChunkType : public ImportOptionsDialogBoxPage_Abstract {
public:
    ImportOptionsDialogBoxPage_MultipleInstanceChunkType(const Dravik_ChunkType *type,
                                                         KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                                         Dravik_Case &importedCase,
                                                         KV_RegistryFolder *optionsFolder)
        : ImportOptionsDialogBoxPage_Abstract(type->GetPluralName(), parent, importedCase, optionsFolder),
          ChunkType(type), ChunkTypeId(type->GetId()) {
        // The fields come from an iterator but are needed again by position when building, loading
        // and saving, so they are gathered once. Dropdowns[i] then belongs to LinkFields[i].
        for (auto it = type->GetChunkLinkFields(); it.IsValid(); it.Increment())
            LinkFields.Append(it.Value());
        Dropdowns.SetLength(LinkFields.GetNumElements(), nullptr);
    }

    void AddClientControls(KVF_ColumnGlyph *column) override {
        column->SetInterglyphMargin(SizeMetric(KVF_SizeMetric_Space16));
        // The filter is given the imported case, since the objects to choose from are there and
        // not in the current case.
        Filter = new Dravik_FilteringOptionsEditingGlyph(ChunkTypeId, ImportedCase, DefaultFilter_PassNone,
                                                         "import", KV_String());
        column->AddToBottom(Filter);
        for (int32_t i = 0; i < LinkFields.GetNumElements(); ++i) {
            // Put in lower case because it stands in the middle of a sentence that runs from the
            // caption into the entry. For a type "flight profile" and a field "Flight Track" it
            // reads "Initialize each imported flight profile's flight track by... attempting to
            // find a flight track in the current case with a matching name".
            const KV_String field = KV_ToLower(LinkFields[i].Name);
            const KV_String findByName =
                "attempting to find a " + field + " in the current case with a matching name";
            Dropdowns[i] = new Dropdown(findByName);
            // The order of the two entries matters. Loading and saving use the entry's index as
            // the stored number, so this one must stand at ChunkLinkField_FindByName and the next
            // at ChunkLinkField_LeaveUndefined.
            Dropdowns[i]->AddElement(findByName);
            Dropdowns[i]->AddElement("leaving it undefined");
            column->AddToBottom(Captioned("Initialize each imported " + ChunkType->GetLowerCaseName() +
                                              "'s " + field + " by...",
                                          Dropdowns[i]));
        }
    }

    void LoadControls() const override {
        const MultipleInstanceChunkImportOptionsType options =
            GetMultipleInstanceChunkImportOptions(ChunkTypeId, OptionsFolder);
        Filter->SetValue(options.FilteringOptions);
        for (int32_t i = 0; i < LinkFields.GetNumElements(); ++i) {
            // A fresh value for each field, so one without a stored choice does not take over the
            // choice of the field before it.
            ChunkLinkFieldOptionsType choice;
            options.ChunkLinkFieldOptions.GetValue(LinkFields[i].Index, choice);
            // Only a hand-edited store holds another number; the import takes it as a search by name.
            const bool known = choice.InitialValue == ChunkLinkField_FindByName ||
                               choice.InitialValue == ChunkLinkField_LeaveUndefined;
            // Keeps the index within the two entries. The folder is not changed by this, but the
            // next SaveControls writes the choice shown in place of the unknown number.
            Dropdowns[i]->SetValueByIndex(known ? choice.InitialValue : ChunkLinkField_FindByName);
        }
    }

    // Builds the options from nothing and stores them as a whole, with an entry for each link
    // field of the type. The entries are keyed by the field's own Index, as in LoadControls, and
    // not by the position i in the list.
    void SaveControls() override {
        MultipleInstanceChunkImportOptionsType options;
        options.FilteringOptions = Filter->GetValue();
        for (int32_t i = 0; i < LinkFields.GetNumElements(); ++i)
            options.ChunkLinkFieldOptions.AddOrUpdate(
                LinkFields[i].Index,
                ChunkLinkFieldOptionsType{static_cast<int32_t>(Dropdowns[i]->GetValueByIndex())});
        SetMultipleInstanceChunkImportOptions(options, ChunkTypeId, OptionsFolder);
    }

    // The filter and the link choices are copied together, and for this page's chunk type alone,
    // so undoing one type's page leaves the other types as they are.
    void CopyPageOptions(KV_RegistryFolder *from, KV_RegistryFolder *to) override {
        SetMultipleInstanceChunkImportOptions(GetMultipleInstanceChunkImportOptions(ChunkTypeId, from),
                                              ChunkTypeId, to);
    }

private:
    const Dravik_ChunkType *ChunkType;
    KV_UID ChunkTypeId;
    KV_Vector<Dravik_ChunkType_ChunkLinkFieldInfoType> LinkFields;
    Dravik_FilteringOptionsEditingGlyph *Filter = nullptr;
    KV_Array<Dropdown *> Dropdowns;
};

// Built anew each time it is shown, after the page left last has stored its controls, so it
// always describes the options as they stand.
class ImportOptionsDialogBoxPage_Summary : public ImportOptionsDialogBoxPage_Abstract {
public:
    ImportOptionsDialogBoxPage_Summary(Dravik_Case &importedCase, KV_RegistryFolder *optionsFolder,
                                       const KV_FileName &fileName, const KV_Vector<KV_UID> &groups)
        : ImportOptionsDialogBoxPage_Abstract("Summary", nullptr, importedCase, optionsFolder),
          FileName(fileName), GroupIds(groups) {}

    void AddClientControls(KVF_ColumnGlyph *column) override {
        auto *text = new KVF_StoredAttributeTextEditGlyph(KVF_TextEditGlyph::LineMode_MultiLine);
        // The text is made here, from the options folder, and not in LoadControls, so it is
        // brought up to date by building the controls again. The group list is passed as an
        // iterator over the member, which must stay in place while the text is made.
        text->SetText(GetSummaryText(
            ImportedCase, FileName,
            KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(GroupIds)),
            OptionsFolder));
        // It describes the other pages' options: scrolled and copied, never typed in.
        text->SetReadOnlyMode(true);
        // Without a border and in the dialog's own colours, the edit control looks like plain text
        // on the page while its text can still be selected.
        text->SetBorder(KVF_Canvas::Border_None);
        text->SetBackgroundColor(KVF_Color(KVF_ColorMetric_DialogBackground));
        text->SetTextColor(KVF_Color(KVF_ColorMetric_DialogText));
        column->AddToBottom(text);
    }

    // Makes the dialog run AddClientControls again when the user comes back to this page. Without
    // it the summary would go on showing the options as they were when it was first built.
    bool Cust_AlwaysRebuildClientUponFocusGain() const override { return true; }

private:
    KV_FileName FileName;
    KV_Vector<KV_UID> GroupIds;
};
} // namespace

// Neither the case nor the folder is copied: the pages keep referring to both, so they must exist
// for as long as the dialog uses its pages. The file name and the group list are copied by the
// pages that need them.
void AddImportOptionsPages(KVF_PLUGIN_OptionsHierarchyDialogBox &dialog, Dravik_Case &importedCase,
                           const KV_FileName &fileName, KV_RegistryFolder *folder) {
    const KV_Vector<KV_UID> groups = ApplicableGroups(importedCase);
    dialog.AddPage(new ImportOptionsDialogBoxPage_ImportedChunkNameChangeOptions("Name and Notes", nullptr,
                                                                                 importedCase, folder));
    dialog.AddPage(new ImportOptionsDialogBoxPage_LinkedObjectsChangeOptions("Linked Objects", nullptr,
                                                                             importedCase, folder));
    // With no such group the page would have a heading text and an empty list, so it is left out.
    if (groups.GetNumElements() > 0)
        dialog.AddPage(new ImportOptionsDialogBoxPage_InitialGroupSettings("Group Settings", importedCase,
                                                                           folder, groups));
    // Serves as parent for the chunk type pages, so it is created and added before them and its
    // pointer is kept for the loop.
    auto *importPage = new ImportOptionsDialogBoxPage_Abstract("Import", nullptr, importedCase, folder);
    dialog.AddPage(importPage);
    // The type pages come in the order in which the registry lists the types; those that are not
    // import types get no page.
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment()) {
        const Dravik_ChunkType *type = it.Value();
        if (!IsImportChunkType(type))
            continue;
        // Types marked as single get the check box page, and whatever else passes the test above
        // gets the page with the filter.
        if (type->GetInstanceNumber() == Dravik_ChunkType::InstanceNumber_Single)
            dialog.AddPage(new ImportOptionsDialogBoxPage_SingleInstanceChunkType(type, importPage,
                                                                                  importedCase, folder));
        else
            dialog.AddPage(new ImportOptionsDialogBoxPage_MultipleInstanceChunkType(type, importPage,
                                                                                    importedCase, folder));
    }
    // Added last, so the summary follows the pages it describes. It receives the same group list
    // as the group page, even when that list is empty and the group page was left out.
    dialog.AddPage(new ImportOptionsDialogBoxPage_Summary(importedCase, folder, fileName, groups));
}

} // namespace Dravik_ImportFromNoiseCaseFile
