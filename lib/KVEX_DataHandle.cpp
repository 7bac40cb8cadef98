#include "KVEX_DataHandle.h"

#include "KV_FatalError.h"
#include "KV_Vector.h"

namespace {

const char SourceFile[] = "lib/KVEX_DataHandle";

// An iterator over its own copy of the instance pointers.
class InstanceSnapshotIteratorReference : public KV_IteratorReference<KVEX_DataInstanceBase *> {
public:
    explicit InstanceSnapshotIteratorReference(const KV_Vector<KVEX_DataInstanceBase *> &instances)
        : Instances(instances) {}
    bool Increment() override {
        KV_Assert(IsValid(), SourceFile);
        if (IsValid())
            ++Index;
        return IsValid();
    }
    bool IsValid() const override { return Index < Instances.GetNumElements(); }
    void Reset() override { Index = 0; }
    KVEX_DataInstanceBase *&Value() override { return Instances[Index]; }
    InstanceSnapshotIteratorReference *Clone() const override {
        return new InstanceSnapshotIteratorReference(*this);
    }

private:
    KV_Vector<KVEX_DataInstanceBase *> Instances;
    int32_t Index = 0;
};

} // namespace

// --- KVEX_DataTypeBase ---

KVEX_DataTypeBase::KVEX_DataTypeBase(int32_t initialHashTableSize) {
    InstanceTable.InitTable(initialHashTableSize);
}

KVEX_DataTypeBase::~KVEX_DataTypeBase() {
    KV_AssertText(InstanceTable.GetNumElements() == 0, "InstanceTable.IsEmpty()", SourceFile);
}

bool KVEX_DataTypeBase::ContainsThisTypeOfData(const KV_FileName &fileName) const {
    if (FindInInstanceTable(fileName))
        return true;
    return FileContainsDataOfThisType(fileName);
}

void KVEX_DataTypeBase::SaveAllDocumentsOfThisType() const {
    for (KV_Iterator<KVEX_DataInstanceBase *> i = GetInstanceIterator(); i.IsValid(); i.Increment())
        if (i.Value()->NeedsToBeSaved)
            i.Value()->Save();
}

KV_Iterator<KVEX_DataInstanceBase *> KVEX_DataTypeBase::GetInstanceIterator() const {
    KV_Vector<KVEX_DataInstanceBase *> instances;
    for (KV_Iterator<KVEX_DataInstanceBase *> i = InstanceTable.GetValueIterator(); i.IsValid();
         i.Increment())
        instances.Append(i.Value());
    return KV_Iterator<KVEX_DataInstanceBase *>(new InstanceSnapshotIteratorReference(instances));
}

void KVEX_DataTypeBase::AddInstance(KVEX_DataInstanceBase *instance) {
    InstanceTable.AddNew(instance->FileName, instance);
}

void KVEX_DataTypeBase::RemoveInstance(KVEX_DataInstanceBase *instance) {
    // Only the entry of this very instance is removed: after a refused second instance of a name
    // the entry belongs to the first one.
    KVEX_DataInstanceBase **entry = InstanceTable.GetPointerToValue(instance->FileName);
    KV_Assert(entry && *entry == instance, SourceFile);
    if (entry && *entry == instance)
        InstanceTable.RemoveExisting(instance->FileName);
}

KVEX_DataInstanceBase *KVEX_DataTypeBase::FindInInstanceTable(const KV_FileName &fileName) const {
    KVEX_DataInstanceBase **entry = InstanceTable.GetPointerToValue(fileName);
    return entry ? *entry : nullptr;
}

// --- KVEX_DataInstanceBase ---

KVEX_DataInstanceBase::KVEX_DataInstanceBase(KVEX_DataTypeBase *type, const KV_FileName &fileName,
                                             bool inTable)
    : Type(type), FileName(fileName), CurrentReadWriteView(nullptr), NeedsToBeSaved(false), InTable(inTable) {
    if (InTable)
        Type->AddInstance(this);
}

KVEX_DataInstanceBase::~KVEX_DataInstanceBase() {
    try {
        if (InTable)
            Type->RemoveInstance(this);
    } catch (const KV_Exception &e) {
        KV_ProcessFatalError(e);
    }
}

void KVEX_DataInstanceBase::AddView(KVEX_DataViewBase *view) {
    Views.AddToHead(view);
}

void KVEX_DataInstanceBase::RemoveView(KVEX_DataViewBase *view) {
    Views.RemoveByValue(view);
    // A view that goes while it holds read-write access gives the access up, so that the
    // remaining views can still edit the document.
    if (CurrentReadWriteView == view && !Views.Contains(view))
        CurrentReadWriteView = nullptr;
    if (Views.IsEmpty())
        delete this;
}

int32_t KVEX_DataInstanceBase::CountNumViews() const {
    int32_t n = 0;
    for (auto *link = Views.GetHead(); link; link = link->Next)
        ++n;
    return n;
}

void KVEX_DataInstanceBase::Save() const {
    if (!NeedsToBeSaved)
        return;
    Type->WriteInstanceToFile(FileName, this);
    NeedsToBeSaved = false;
}

void KVEX_DataInstanceBase::Write() const {
    Type->WriteInstanceToFile(FileName, this);
    NeedsToBeSaved = false;
}

void KVEX_DataInstanceBase::Reload() {
    Type->ReadInstanceFromFile(FileName, this);
    CallDataChangedCallbacks();
    NeedsToBeSaved = false;
}

void KVEX_DataInstanceBase::NoteDataChange() {
    NeedsToBeSaved = true;
    CallDataChangedCallbacks();
}

void KVEX_DataInstanceBase::CallDataChangedCallbacks() {
    for (auto *link = Views.GetHead(); link; link = link->Next)
        link->Value->CallDataChangedCallback();
}

// --- KVEX_DataViewBase ---

KVEX_DataViewBase::KVEX_DataViewBase() : Ref(nullptr) {}

KVEX_DataViewBase::KVEX_DataViewBase(KVEX_DataInstanceBase *instance) : Ref(instance) {
    if (Ref)
        Ref->AddView(this);
}

KVEX_DataViewBase::KVEX_DataViewBase(const KVEX_DataViewBase &other) : Ref(other.Ref) {
    if (Ref)
        Ref->AddView(this);
}

KVEX_DataViewBase &KVEX_DataViewBase::operator=(const KVEX_DataViewBase &other) {
    if (this == &other)
        return *this;
    KVEX_DataInstanceBase *const previous = Ref;
    if (other.Ref)
        other.Ref->AddView(this);
    Ref = other.Ref;
    if (previous)
        previous->RemoveView(this);
    return *this;
}

KVEX_DataViewBase::~KVEX_DataViewBase() {
    if (!Ref)
        return;
    try {
        Ref->RemoveView(this);
    } catch (const KV_Exception &e) {
        KV_ProcessFatalError(e);
    }
}

KV_FileName KVEX_DataViewBase::GetFileName() const {
    KV_Assert(Ref, SourceFile);
    return Ref ? Ref->FileName : KV_FileName();
}

int32_t KVEX_DataViewBase::CountNumViews() const {
    KV_Assert(Ref, SourceFile);
    return Ref ? Ref->CountNumViews() : 0;
}

bool KVEX_DataViewBase::NeedsToBeSaved() const {
    KV_Assert(Ref, SourceFile);
    return Ref ? Ref->NeedsToBeSaved : false;
}

void KVEX_DataViewBase::Save() const {
    KV_Assert(Ref, SourceFile);
    if (Ref)
        Ref->Save();
}

void KVEX_DataViewBase::Write() const {
    KV_Assert(Ref, SourceFile);
    if (Ref)
        Ref->Write();
}

void KVEX_DataViewBase::Reload() {
    KV_Assert(Ref, SourceFile);
    if (Ref)
        Ref->Reload();
}

void KVEX_DataViewBase::CallDataChangedCallback() {
    if (!DataChangedCallback.IsEmpty())
        DataChangedCallback();
}

const KVEX_DataInstanceBase *KVEX_DataViewBase::Imp_AccessData_ReadOnly() const {
    KV_Assert(Ref, SourceFile);
    return Ref;
}

KVEX_DataInstanceBase *KVEX_DataViewBase::Imp_AccessData_ReadWrite_Begin() {
    KV_Assert(Ref, SourceFile);
    if (!Ref)
        return nullptr;
    KV_Assert(Ref->CurrentReadWriteView == nullptr, SourceFile);
    Ref->CurrentReadWriteView = this;
    Ref->NeedsToBeSaved = true;
    return Ref;
}

void KVEX_DataViewBase::Imp_AccessData_ReadWrite_End() {
    KV_Assert(Ref, SourceFile);
    if (!Ref)
        return;
    KV_Assert(Ref->CurrentReadWriteView == this, SourceFile);
    Ref->CallDataChangedCallbacks();
    Ref->CurrentReadWriteView = nullptr;
}

void KVEX_DataViewBase::BindDataToNewFileName(const KV_FileName &NewFileName) {
    KV_Assert(Ref, SourceFile);
    if (!Ref)
        return;
    KV_Assert(Ref->CurrentReadWriteView == nullptr, SourceFile);
    if (NewFileName == Ref->FileName)
        return;
    KVEX_DataTypeBase *const type = Ref->Type;
    if (Ref->CountNumViews() <= 1) {
        // Only this view: the instance itself moves to the new name. An own copy of a file joins
        // the table there, unless another instance is open under that name.
        const bool joins = Ref->InTable || !type->FindInInstanceTable(NewFileName);
        if (Ref->InTable)
            type->RemoveInstance(Ref);
        Ref->FileName = NewFileName;
        if (joins)
            type->AddInstance(Ref);
        Ref->InTable = joins;
    } else {
        // Shared: the other views keep the old instance under the old name; this view takes a
        // copy of the data under the new name. The copy is made before the view moves, so that a
        // failure leaves everything as it was.
        KVEX_DataInstanceBase *const old = Ref;
        KVEX_DataInstanceBase *const fresh = type->CreateNewInstance(NewFileName);
        try {
            type->CopyData(old, fresh);
        } catch (...) {
            delete fresh;
            throw;
        }
        fresh->AddView(this);
        Ref = fresh;
        fresh->FileName = NewFileName;
        old->RemoveView(this);
    }
    Ref->NeedsToBeSaved = true;
}
