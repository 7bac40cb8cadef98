/*
 * Produces made-up iterator sequences and test objects whose life cycle is counted. Each object
 * owns one heap string through Ref; copying duplicates the string, moving hands the pointer over
 * and leaves the source null. The constructors, CopyAssign, MoveAssign and Destroy all add to the
 * global KV_TestObjectStats_Current. A test can save that record, run the container code and
 * subtract the saved record to see just the operations in between.
 */
#include "KV_TestObject.h"

#include "KV_Assert.h"
#include "KV_MD4.h"
#include "KV_StackTrace.h"
#include "KV_TextStreamFormatter.h"
#include "KV_ToString.h"

namespace {
constexpr char SourceFile[] = "lib/KV_TestObject";
} // namespace

// The counters are updated without locking, so they are exact only while one thread at a time
// handles test objects.
KV_TestObjectStatsType KV_TestObjectStats_Current;

// --- dummy iterators ---

KV_Iterator<KV_String> KV_GetDummyStringIterator(int32_t NumStringsToReturn) {
    KV_TRACE("KV_Iterator<KV_String> KV_GetDummyStringIterator(int32)");
    KV_TRACE_VARIABLE(NumStringsToReturn);
    // A count of 3 gives "String Number 1" to "String Number 3". With 0 the iterator starts out
    // invalid, as position 1 is already past the count.
    return KV_Iterator<KV_String>(new KV_DummyStringIterRef(NumStringsToReturn));
}

KV_Iterator<int32_t> KV_GetDummyInt32Iterator(int32_t NumIntegersToReturn) {
    KV_TRACE("KV_Iterator<int32> KV_GetDummyInt32Iterator(int32)");
    KV_TRACE_VARIABLE(NumIntegersToReturn);
    return KV_Iterator<int32_t>(new KV_DummyInt32IterRef(NumIntegersToReturn));
}

KV_String KV_DummyStringIterValue(int32_t position) {
    return "String Number " + KV_ToString(position);
}

// --- statistics ---

void KV_TestObjectStatsType::VerifyThatConstructionsEqualDestructions() const {
    // Holds only when every counted object is gone again: 3 default, 2 copy and 1 move
    // constructions need 6 destructions. Moved-from objects count too, since their destructors
    // also run.
    KV_Assert((ConstructorCount_Default + ConstructorCount_Copy + ConstructorCount_Move) == DestructorCount,
              SourceFile);
}

KV_TestObjectStatsType operator-(const KV_TestObjectStatsType &a, const KV_TestObjectStatsType &b) {
    KV_TestObjectStatsType d;
    d.ConstructorCount_Default = a.ConstructorCount_Default - b.ConstructorCount_Default;
    d.ConstructorCount_Copy = a.ConstructorCount_Copy - b.ConstructorCount_Copy;
    d.ConstructorCount_Move = a.ConstructorCount_Move - b.ConstructorCount_Move;
    d.DestructorCount = a.DestructorCount - b.DestructorCount;
    d.AssignmentCount_Copy = a.AssignmentCount_Copy - b.AssignmentCount_Copy;
    d.AssignmentCount_Move = a.AssignmentCount_Move - b.AssignmentCount_Move;
    return d;
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_TestObjectStatsType &stats) {
    const auto line = [&f](const char *label, int64_t count) {
        f << label << KV_ToString(static_cast<long long>(count), ",r[width=13]") << nl;
    };
    f << nl;
    line("    Constructor Count - Default =", stats.ConstructorCount_Default);
    line("    Destructor Count            =", stats.DestructorCount);
    f << nl;
    line("    Constructor Count - Copy    =", stats.ConstructorCount_Copy);
    line("    Assignment Count - Copy     =", stats.AssignmentCount_Copy);
    f << nl;
    line("    Constructor Count - Move    =", stats.ConstructorCount_Move);
    line("    Assignment Count - Move     =", stats.AssignmentCount_Move);
    return f;
}

// --- test objects ---

KV_TestObjectBase::KV_TestObjectBase(const KV_String &s) : Ref(new KV_String(s)) {
    // Construction from a string is counted as default.
    ++KV_TestObjectStats_Current.ConstructorCount_Default;
}

KV_TestObjectBase::KV_TestObjectBase(const KV_TestObjectBase &rhs) : Ref(nullptr) {
    KV_Assert(rhs.Ref, SourceFile);
    Ref = new KV_String(rhs.Ref ? *rhs.Ref : KV_String());
    // Counted after the allocation: if that throws, no destructor runs for the object and the
    // counts stay balanced.
    ++KV_TestObjectStats_Current.ConstructorCount_Copy;
}

KV_TestObjectBase::KV_TestObjectBase(KV_TestObjectBase &&rhs) noexcept : Ref(rhs.Ref) {
    KV_Assert(rhs.Ref, SourceFile);
    // Leaves one owner for the string; otherwise both destructors would delete it.
    rhs.Ref = nullptr;
    ++KV_TestObjectStats_Current.ConstructorCount_Move;
}

void KV_TestObjectBase::CopyAssign(const KV_TestObjectBase &rhs) {
    KV_Assert(Ref, SourceFile);
    KV_Assert(rhs.Ref, SourceFile);
    if (Ref && rhs.Ref)
        *Ref = *rhs.Ref;
    ++KV_TestObjectStats_Current.AssignmentCount_Copy;
}

void KV_TestObjectBase::MoveAssign(KV_TestObjectBase &rhs) {
    KV_Assert(rhs.Ref, SourceFile);
    // Moving an object onto itself would otherwise delete the string and then lose the pointer.
    // The target may be moved-from, as deleting null does nothing, so only the source is asserted.
    if (this != &rhs) {
        delete Ref;
        Ref = rhs.Ref;
        rhs.Ref = nullptr;
    }
    ++KV_TestObjectStats_Current.AssignmentCount_Move;
}

// The base class has no destructor of its own, so each derived destructor must call this once.
// Classes that can be moved pass false because a moved-from object holds no string.
void KV_TestObjectBase::Destroy(bool mustHoldString) {
    if (mustHoldString)
        KV_Assert(Ref, SourceFile);
    delete Ref;
    Ref = nullptr;
    ++KV_TestObjectStats_Current.DestructorCount;
}

void KV_TestObjectBase::SetS(const KV_String &s) {
    KV_Assert(Ref, SourceFile);
    if (Ref)
        *Ref = s;
}

const KV_String &KV_TestObjectBase::GetS() const {
    // The result is a reference, so the fallback for a null Ref must outlive the call.
    static const KV_String Empty;
    KV_Assert(Ref, SourceFile);
    return Ref ? *Ref : Empty;
}

bool KV_TestObjectBase::operator<(const KV_TestObjectBase &rhs) const {
    KV_Assert(Ref, SourceFile);
    KV_Assert(rhs.Ref, SourceFile);
    return GetS().CompareTo(rhs.GetS()) < 0;
}

uint32_t KV_Quick32BitHash(const KV_TestObjectBase &object) {
    return object.GetS().Hash();
}

KV_Hasher &operator<<(KV_Hasher &h, const KV_TestObjectBase &object) {
    const KV_String &s = object.GetS();
    h.Update(s.GetCharPtr(), s.GetLength());
    return h;
}
