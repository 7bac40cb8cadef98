#pragma once
// Data handles: a small document framework through which several parts of a program share one
// in-memory copy of a file's contents. A data type reads and writes one kind of file; each open
// file is one data instance, found by its file name and deleted with its last data view; views
// give read-only or read-write access and are called back whenever the data changes, and saving
// writes an instance back only when it was changed. Everything here runs on the GUI thread.

#include "KV_Array.h"
#include "KV_Assert.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_Functor.h"
#include "KV_Iterator.h"
#include "KV_List.h"
#include "KV_Map.h"
#include "KV_SequenceNameGenerator.h"
#include "KV_String.h"

#include <cstdint>
#include <optional>

// Options of KVEX_DataType::GetDataView.
enum : uint32_t {
    // A failure to read is reported through KV_ReportError and a view of an empty document is
    // returned in place of an exception.
    KVEX_GetDataView_ReportErrors = 0x1,
    // A missing file is an error, unless its base name begins with the default document name.
    KVEX_GetDataView_FileMustExist = 0x2,
    // The file's contents read afresh into an instance of this view's own, outside the table: the
    // open instance of the name, if any, is neither shared nor touched. A later view of the name
    // finds the open instance, not this one.
    KVEX_GetDataView_OwnCopyOfFile = 0x4,
};

class KVEX_DataInstanceBase;
class KVEX_DataViewBase;

// One long-lived object per kind of document, made by the subsystem that owns the format. Its
// table finds the open instance of a file name; it does not own the instances.
class KVEX_DataTypeBase {
public:
    explicit KVEX_DataTypeBase(int32_t initialHashTableSize);
    KVEX_DataTypeBase(const KVEX_DataTypeBase &) = delete;
    KVEX_DataTypeBase &operator=(const KVEX_DataTypeBase &) = delete;
    // The type must outlive its instances.
    virtual ~KVEX_DataTypeBase();

    virtual bool FileContainsDataOfThisType(const KV_FileName &fileName) const = 0;
    virtual void ReadInstanceFromFile(const KV_FileName &fileName, KVEX_DataInstanceBase *instance) = 0;
    virtual void WriteInstanceToFile(const KV_FileName &fileName, const KVEX_DataInstanceBase *instance) = 0;
    virtual void CopyData(const KVEX_DataInstanceBase *source, KVEX_DataInstanceBase *target) = 0;
    // A new, empty instance for the name, entered in the table.
    virtual KVEX_DataInstanceBase *CreateNewInstance(const KV_FileName &fileName) = 0;

    // True when an instance for the name is open, else the answer of FileContainsDataOfThisType.
    bool ContainsThisTypeOfData(const KV_FileName &fileName) const;
    // Saves every open instance that was changed.
    void SaveAllDocumentsOfThisType() const;
    // A snapshot of the open instances.
    KV_Iterator<KVEX_DataInstanceBase *> GetInstanceIterator() const;

    void AddInstance(KVEX_DataInstanceBase *instance);
    void RemoveInstance(KVEX_DataInstanceBase *instance);
    KVEX_DataInstanceBase *FindInInstanceTable(const KV_FileName &fileName) const;

private:
    KV_Map<KV_FileName, KVEX_DataInstanceBase *> InstanceTable;
};

// One open document; deleted by its last view.
class KVEX_DataInstanceBase {
public:
    // Enters itself in the type's table, unless it is a view's own copy kept out of it.
    KVEX_DataInstanceBase(KVEX_DataTypeBase *type, const KV_FileName &fileName, bool inTable = true);
    KVEX_DataInstanceBase(const KVEX_DataInstanceBase &) = delete;
    KVEX_DataInstanceBase &operator=(const KVEX_DataInstanceBase &) = delete;
    virtual ~KVEX_DataInstanceBase();

    // New views go to the front of the list.
    void AddView(KVEX_DataViewBase *view);
    // Takes the view out of the list; the instance deletes itself when no view is left.
    void RemoveView(KVEX_DataViewBase *view);
    int32_t CountNumViews() const;

    // Writes the data when it was changed.
    void Save() const;
    // Writes the data, changed or not: a save the user asked for writes the file as the data now
    // stands.
    void Write() const;
    // Reads the file again and tells every view.
    void Reload();
    // Marks the data changed and tells every view; for code that edited the data directly.
    void NoteDataChange();
    void CallDataChangedCallbacks();

    KVEX_DataTypeBase *Type;
    KV_FileName FileName;
    // The view that holds read-write access; null when none does.
    KVEX_DataViewBase *CurrentReadWriteView;
    // Saving clears the flag through a const instance, so it is mutable.
    mutable bool NeedsToBeSaved;
    // False for an own copy of a file, which the type's table does not list.
    bool InTable;
    KV_List<KVEX_DataViewBase *> Views;
};

// The handle to an instance; a null view refers to none.
class KVEX_DataViewBase {
public:
    KVEX_DataViewBase();
    explicit KVEX_DataViewBase(KVEX_DataInstanceBase *instance);
    // The copy refers to the same instance but starts without a data-changed callback.
    KVEX_DataViewBase(const KVEX_DataViewBase &other);
    // Takes over the other view's instance; the callback stays as it was.
    KVEX_DataViewBase &operator=(const KVEX_DataViewBase &other);
    virtual ~KVEX_DataViewBase();

    bool operator==(const KVEX_DataViewBase &other) const { return Ref == other.Ref; }
    bool operator!=(const KVEX_DataViewBase &other) const { return Ref != other.Ref; }
    bool IsNull() const { return Ref == nullptr; }
    bool IsNotNull() const { return Ref != nullptr; }

    KV_FileName GetFileName() const;
    // The number of views of the instance, this one included.
    int32_t CountNumViews() const;
    bool NeedsToBeSaved() const;
    void Save() const;
    void Write() const;
    void Reload();

    void SetDataChangedCallback(const KV_Functor<void> &callback) { DataChangedCallback = callback; }
    void CallDataChangedCallback();

    const KVEX_DataInstanceBase *Imp_AccessData_ReadOnly() const;
    // Starts the one read-write access of the instance and marks the data changed.
    KVEX_DataInstanceBase *Imp_AccessData_ReadWrite_Begin();
    // Ends this view's read-write access and tells every view of the change.
    void Imp_AccessData_ReadWrite_End();

    // Moves this view's document to another file name, as when it is saved under a new name. A
    // shared instance stays with the other views under the old name; this view gets a copy of
    // the data under the new one. Either way the document then needs saving.
    void BindDataToNewFileName(const KV_FileName &NewFileName);

protected:
    KVEX_DataInstanceBase *Ref;
    KV_Functor<void> DataChangedCallback;

    friend class KVEX_DataInstanceBase;
};

template <class T, class F> class KVEX_DataView;

// The open document of a data class T and its format information F.
template <class T, class F> class KVEX_DataInstance : public KVEX_DataInstanceBase {
public:
    KVEX_DataInstance(KVEX_DataTypeBase *type, const KV_FileName &fileName, bool inTable = true)
        : KVEX_DataInstanceBase(type, fileName, inTable) {}

    T Data{};
    F FormatInfo{};
};

// The data type of T and F. The concrete type of each format implements
// FileContainsDataOfThisType, ReadDataFromFile and WriteDataToFile.
template <class T, class F> class KVEX_DataType : public KVEX_DataTypeBase {
public:
    using Instance = KVEX_DataInstance<T, F>;
    using View = KVEX_DataView<T, F>;

    explicit KVEX_DataType(int32_t initialHashTableSize) : KVEX_DataTypeBase(initialHashTableSize) {}

    virtual void InitializeNewInstance(Instance *) {}
    virtual void ReadDataFromFile(const KV_FileName &fileName, T &data, F &formatInfo) = 0;
    virtual void WriteDataToFile(const KV_FileName &fileName, const T &data, const F &formatInfo) = 0;
    // Called before each access to the data.
    virtual void RespondToDataAccess(Instance *) {}

    void ReadInstanceFromFile(const KV_FileName &fileName, KVEX_DataInstanceBase *instance) override {
        Instance *typed = static_cast<Instance *>(instance);
        ReadDataFromFile(fileName, typed->Data, typed->FormatInfo);
    }
    void WriteInstanceToFile(const KV_FileName &fileName, const KVEX_DataInstanceBase *instance) override {
        const Instance *typed = static_cast<const Instance *>(instance);
        WriteDataToFile(fileName, typed->Data, typed->FormatInfo);
    }
    // The data only; the format information stays.
    void CopyData(const KVEX_DataInstanceBase *source, KVEX_DataInstanceBase *target) override {
        static_cast<Instance *>(target)->Data = static_cast<const Instance *>(source)->Data;
    }
    KVEX_DataInstanceBase *CreateNewInstance(const KV_FileName &fileName) override {
        return CreateInstance(fileName, true);
    }
    Instance *CreateInstance(const KV_FileName &fileName, bool inTable) {
        Instance *instance = new Instance(this, fileName, inTable);
        try {
            InitializeNewInstance(instance);
        } catch (...) {
            delete instance;
            throw;
        }
        return instance;
    }

    // A view of the open instance of the name, or of a new instance read from the file. A null
    // name gives a null view.
    View GetDataView(const KV_FileName &fileName, uint32_t Options);
};

// The typed handle.
template <class T, class F> class KVEX_DataView : public KVEX_DataViewBase {
public:
    using Instance = KVEX_DataInstance<T, F>;
    using Type = KVEX_DataType<T, F>;

    KVEX_DataView() = default;
    explicit KVEX_DataView(Instance *instance) : KVEX_DataViewBase(instance) {}

    const T &AccessData_ReadOnly() const {
        KV_Assert(IsNotNull(), "lib/KVEX_DataHandle");
        if (IsNull())
            return KV_ContainerDummyElement<T>();
        TypeOf()->RespondToDataAccess(InstanceOf());
        Imp_AccessData_ReadOnly();
        return InstanceOf()->Data;
    }

    // The caller ends the access with Imp_AccessData_ReadWrite_End, which fires the callbacks.
    T &AccessData_ReadWrite_Begin() {
        KV_Assert(IsNotNull(), "lib/KVEX_DataHandle");
        if (IsNull())
            return KV_ContainerDummyElement<T>();
        TypeOf()->RespondToDataAccess(InstanceOf());
        Imp_AccessData_ReadWrite_Begin();
        return InstanceOf()->Data;
    }

    // Stores the format information when it differs; the document needs saving either way.
    void SetFormatInfo(const F &formatInfo) {
        KV_Assert(IsNotNull(), "lib/KVEX_DataHandle");
        if (IsNull())
            return;
        if (!(InstanceOf()->FormatInfo == formatInfo))
            InstanceOf()->FormatInfo = formatInfo;
        Ref->NeedsToBeSaved = true;
    }

private:
    Instance *InstanceOf() const { return static_cast<Instance *>(Ref); }
    Type *TypeOf() const { return static_cast<Type *>(Ref->Type); }
};

template <class T, class F>
typename KVEX_DataType<T, F>::View KVEX_DataType<T, F>::GetDataView(const KV_FileName &fileName,
                                                                    uint32_t Options) {
    if (fileName.IsNull())
        return View();
    const bool inTable = !(Options & KVEX_GetDataView_OwnCopyOfFile);
    if (KVEX_DataInstanceBase *open = inTable ? FindInInstanceTable(fileName) : nullptr)
        return View(static_cast<Instance *>(open));

    const bool exists = KV_FileUtils::FileExists(fileName);
    Instance *instance = CreateInstance(fileName, inTable);
    std::optional<KV_Exception> heldError;
    if (exists) {
        try {
            ReadInstanceFromFile(fileName, instance);
        } catch (const KV_Exception &e) {
            // A half-read document is never handed out.
            delete instance;
            if (!(Options & KVEX_GetDataView_ReportErrors))
                throw;
            heldError.emplace(e.GetName(), e.GetDescription());
            instance = CreateInstance(fileName, inTable);
        } catch (...) {
            delete instance;
            throw;
        }
    } else if (Options & KVEX_GetDataView_FileMustExist) {
        // A name made from the default document name is a new, untitled document.
        const bool untitled = KV_ToLower(fileName.GetBase()).BeginsWith(KV_ToLower(KV_GetDefaultName()));
        if (!untitled) {
            KV_Exception error("Error reading file",
                               KV_Format("The file '{$1}' cannot be found.", fileName.GetAbsolutePathName()));
            if (!(Options & KVEX_GetDataView_ReportErrors)) {
                delete instance;
                throw error;
            }
            heldError.emplace(error);
        }
    }
    View view(instance);
    if (heldError)
        KV_ReportError(heldError->GetName(), heldError->GetDescription(), KV_ReportErrorLevel_Error);
    return view;
}
