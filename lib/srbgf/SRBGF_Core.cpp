/*
 * Gives each section a checksum and a state number on demand and keeps other code's results in a
 * linked list on it. GetChecksum and GetStateKey bring a section and everything below it up to
 * date, while a change clears the flags upward through the parents. The upward walk stops at the
 * first invalid section, so a current section must never have an invalid child. The rest serves
 * sections with unknown tags and records the application's name, version and path.
 */
#include "SRBGF_Core.h"

#include "KV_MD4.h"
#include "SRBGF_SectionVisitor.h"

#include <atomic>

namespace {
// The last state number drawn by any section.
std::atomic<uint64_t> LastStateNumber{0};
// The first word of every state key, which no checksum's use compares with a state key.
constexpr uint32_t StateKeyTag = 0x53544154;
} // namespace

// The section owns its cached entries; Next is read before the entry holding it is deleted.
SRBGF_Section::~SRBGF_Section() {
    while (CachedAttributes) {
        SRBGF_CachedAttributeStruct *next = CachedAttributes->Next;
        delete CachedAttributes;
        CachedAttributes = next;
    }
}

// CloneSelf copies only the section's own fields, so the children are cloned one by one and
// appended in order. Without children the result is a single unlinked section, and in both cases
// checksums are computed anew when asked for.
SRBGF_Section *SRBGF_Section::Clone(bool withChildren) const {
    SRBGF_Section *copy = CloneSelf();
    if (withChildren)
        for (auto it = GetDirectChildIterator(); it.IsValid(); it.Increment())
            copy->AddAsLastChild(it.Value()->Clone(true));
    return copy;
}

KV_UID SRBGF_Section::GetChecksum() const {
    // A section can be current with no checksum yet, after GetStateKey; the second flag catches
    // that case.
    if (!ChecksumValid || !ChecksumComputed)
        CalculateChecksum();
    return Checksum;
}

void SRBGF_Section::CalculateChecksum() const {
    KV_Hasher hasher;
    UpdateWithMyState(hasher);
    UpdateWithChildrensChecksums(hasher);
    Checksum = hasher.GetHash();
    // A section already made current by TakeUpState keeps its number. If it holds 7 when its
    // checksum is first asked for, it still holds 7 afterwards, so results cached under that key
    // stay valid.
    if (!ChecksumValid)
        StateNumber = ++LastStateNumber;
    ChecksumValid = true;
    ChecksumComputed = true;
}

KV_UID SRBGF_Section::GetStateKey() const {
    if (!ChecksumValid)
        TakeUpState();
    // The 64-bit number is split into two words: 0x100000002 gives 1 and 2 as the last two.
    // Numbers are incremented before use, so the first one given out is 1.
    return KV_UID(StateKeyTag, 0, static_cast<uint32_t>(StateNumber >> 32),
                  static_cast<uint32_t>(StateNumber));
}

// Makes the section and every one below it that is not current current, each with a new state
// number and its checksum left to be computed; a change to any of them invalidates it and those
// above it, as a computed checksum is invalidated.
void SRBGF_Section::TakeUpState() const {
    // A current child is skipped with its whole subtree, since everything below it is current too.
    for (auto it = GetDirectChildIterator(); it.IsValid(); it.Increment())
        if (!it.Value()->ChecksumValid)
            it.Value()->TakeUpState();
    StateNumber = ++LastStateNumber;
    ChecksumComputed = false;
    ChecksumValid = true;
}

void SRBGF_Section::UpdateWithChildrensChecksums(KV_Hasher &hasher) const {
    for (auto it = GetDirectChildIterator(); it.IsValid(); it.Increment())
        hasher << it.Value()->GetChecksum();
}

void SRBGF_Section::InvalidateChecksum() {
    // An invalid section's ancestors are invalid already, so the walk stops at the first one.
    for (SRBGF_Section *s = this; s && s->ChecksumValid; s = s->GetParentSection()) {
        s->ChecksumValid = false;
        s->ChecksumComputed = false;
    }
}

// Clears this section whatever its flags say, then leaves the parents to the walk that stops
// early. With root, A and B nested and all current, a change to B clears all three.
void SRBGF_Section::Imp_InvalidateChecksum() {
    ChecksumValid = false;
    ChecksumComputed = false;
    if (SRBGF_Section *parent = GetParentSection())
        parent->InvalidateChecksum();
}

SRBGF_CachedAttributeStruct *SRBGF_Section::FindCachedAttributeWithMatchingKey(void *key) const {
    for (SRBGF_CachedAttributeStruct *e = CachedAttributes; e; e = e->Next)
        if (e->Key == key)
            return e;
    return nullptr;
}

void SRBGF_Section::DeleteCachedAttributeWithMatchingKey(void *key) const {
    // The link is the pointer that leads to the entry, so the head of the list and later entries
    // are unlinked alike. Stopping at the first match is enough because SetCachedAttribute keeps
    // keys unique.
    for (SRBGF_CachedAttributeStruct **link = &CachedAttributes; *link; link = &(*link)->Next)
        if ((*link)->Key == key) {
            SRBGF_CachedAttributeStruct *doomed = *link;
            *link = doomed->Next;
            delete doomed;
            return;
        }
}

SRBGF_CachedAttributeStruct *SRBGF_Section::GetCachedAttribute(void *key, KV_UID validFor) const {
    SRBGF_CachedAttributeStruct *e = FindCachedAttributeWithMatchingKey(key);
    if (!e)
        return nullptr;
    if (e->ValidFor == validFor)
        return e;
    // A stale entry is deleted during the lookup, so a pointer obtained earlier for this key must
    // not be used after asking with a different validFor.
    DeleteCachedAttributeWithMatchingKey(key);
    return nullptr;
}

// Takes ownership of value, which must come from new and must not already be in the list, because
// the old entry under the key is deleted first.
void SRBGF_Section::SetCachedAttribute(void *key, SRBGF_CachedAttributeStruct *value, KV_UID validFor) const {
    DeleteCachedAttributeWithMatchingKey(key);
    value->Key = key;
    value->ValidFor = validFor;
    value->Next = CachedAttributes;
    CachedAttributes = value;
}

// With an indent of two spaces, "a\r\nb" is written as "a", then "  b", each ending in a plain
// newline. An empty value still writes one newline.
void SRBGF_Section::WriteStringValue(KV_TextStreamFormatter &out, const KV_String &value,
                                     const KV_String &indent) const {
    const char *p = value.GetCharPtr();
    const int32_t n = value.GetLength();
    int32_t start = 0;
    bool first = true;
    for (;;) {
        int32_t end = start;
        while (end < n && p[end] != '\n')
            ++end;
        int32_t lineEnd = end;
        // Only a carriage return directly before a newline is dropped; one at the very end of the
        // text stays. The check against start keeps an empty line from looking at the character
        // before it.
        if (end < n && lineEnd > start && p[lineEnd - 1] == '\r')
            --lineEnd;
        if (!first)
            out << indent;
        out << KV_String(p + start, lineEnd - start) << "\n";
        first = false;
        // A text that ends in a newline takes one more pass, which writes the indent and an empty
        // line.
        if (end >= n)
            break;
        start = end + 1;
    }
}

void SRBGF_Section_Unrecognized::Accept(SRBGF_ReadOnlySectionVisitor &visitor) const {
    visitor.VisitSection_Unrecognized(*this);
}
void SRBGF_Section_Unrecognized::Accept(SRBGF_ReadWriteSectionVisitor &visitor) {
    visitor.VisitSection_Unrecognized(*this);
}

KVR_Bitmap SRBGF_Section_Unrecognized::GetSectionBitmap() const {
    static const KVR_Bitmap bitmap(KV_String("SRBGF_Section_Unrecognized_Bitmap"));
    return bitmap;
}

void SRBGF_Section_Unrecognized::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << Name;
    // The smaller of the two lengths bounds the loop, so a stated Length beyond the stored bytes
    // never reads past them.
    const int32_t n = Length < Data.GetLength() ? Length : Data.GetLength();
    for (int32_t i = 0; i < n; ++i)
        hasher << static_cast<int32_t>(static_cast<signed char>(Data[i]));
    hasher << static_cast<int32_t>(Format);
}

void SRBGF_Section_Unrecognized::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Unrecognized section\n";
    out << "    Name   : " << Name << "\n";
    out << "    Length : " << Length << " bytes\n";
    out << "    Format : " << (Format != 0 ? "ASCII" : "Binary") << "\n";
    if (Format == Format_ASCII) {
        const int32_t n = Length < Data.GetLength() ? Length : Data.GetLength();
        // An empty array has no first element to point at, hence the empty literal.
        out << "  Contents : " << KV_String(n ? &Data[0] : "", n) << "\n";
    }
}

namespace {
struct AppMetrics {
    KV_String Name = "Unknown";
    KV_String Version = "1.0";
    float VersionNumber = 1.0f;
    KV_String FullPathName = "Unknown";
};
// Built on the first call, so the metrics are ready even when used while other globals are still
// being initialized.
AppMetrics &Metrics() {
    static AppMetrics metrics;
    return metrics;
}
} // namespace

// Replaces all four values; until the first call the getters answer with the defaults in
// AppMetrics.
void SRBGF_RegisterAppMetrics(KV_String name, KV_String version, float versionNumber,
                              KV_String fullPathName) {
    AppMetrics &m = Metrics();
    m.Name = name;
    m.Version = version;
    m.VersionNumber = versionNumber;
    m.FullPathName = fullPathName;
}
KV_String SRBGF_GetAppName() {
    return Metrics().Name;
}
KV_String SRBGF_GetAppVersion() {
    return Metrics().Version;
}
float SRBGF_GetAppVersionNumber() {
    return Metrics().VersionNumber;
}
KV_String SRBGF_GetAppFullPathName() {
    return Metrics().FullPathName;
}
