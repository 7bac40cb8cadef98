#pragma once
// The field lists of the case's chunks: a chunk's list notes every change through it as an update
// (so its cached checksums are recomputed), refuses a damaged value as a damaged case field, and
// lets the case check find the values held beyond their page's limits.
// The kinds of the value types the chunks share are here, each written once.

#include "Dravik_Altitude.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ObjectSpecificTableDisplayOptions.h"

#include "KV_Assert.h"
#include "KV_FieldList.h"
#include "KV_FileName.h"
#include "KV_Point.h"

#include <functional>
#include <optional>
#include <vector>

// Hands the finder each number field of the chunk that the list holds to limits; false for a chunk
// of a type the list is not for (which it leaves alone), so that the check walks a chunk of a type
// met before with the lists that are for it only.
using Dravik_FieldsOutsideLimitsWalk =
    std::function<bool(const Dravik_Chunk &, const Dravik_PageLimitsFinder &finder)>;
// Every chunk field list adds its walk as it is made, which a chunk's constructor sees to.
void Dravik_AddFieldsOutsideLimitsWalk(Dravik_FieldsOutsideLimitsWalk walk);

// The declaration of the chunk's field under key, from the list of the chunk's type, or null.
using Dravik_FieldInfoFinder =
    std::function<const KV_FieldInfo *(const Dravik_Chunk &, const KV_String &key)>;
void Dravik_AddFieldInfoFinder(Dravik_FieldInfoFinder finder);
// The declaration of the chunk's field under key, from the list of the chunk's type; null for a key
// no list of the chunk declares.
const KV_FieldInfo *Dravik_FindFieldInfo(const Dravik_Chunk &chunk, const KV_String &key);

// Hands the declaration of each field of the chunk that the list declares; false for a chunk of a
// type the list is not for.
using Dravik_FieldInfoWalk =
    std::function<bool(const Dravik_Chunk &, const std::function<void(const KV_FieldInfo &)> &)>;
void Dravik_AddFieldInfoWalk(Dravik_FieldInfoWalk walk);
// Whether a run's results depend on the value under the path below the chunk's folder ("Spacing",
// "Segments/2/Power"): the chunk's type and the declaration of the field the path begins with say
// so; a path no list declares changes them.
bool Dravik_KeyChangesResults(const Dravik_Chunk &chunk, const KV_String &path);

// The declarations of every field of the chunk, in their lists' order, each key once (a derived
// type's list holds its base's fields too).
std::vector<const KV_FieldInfo *> Dravik_DeclaredFields(const Dravik_Chunk &chunk);

// A stored number of the chunk's field under key as its page shows it, for a field shown as a
// quantity: in the case's units of the quantity, to the digits of its input, with their name
// ("200 ft", "60.96 m"); nothing for another field or key.
std::optional<KV_String> Dravik_FieldNumberAsShown(const Dravik_Chunk &chunk, const KV_String &key,
                                                   double stored);

// A number as its page's input shows it, with the name of its unit, so that what a message names can
// be typed back on the page: a quantity's in the unit the case chooses for it (the program's default
// without a case or its settings), to the significant digits of its input ("3280.84 ft",
// "86.89762 NM"); in its fixed unit ("85 dB") or bare without a unit, exactly. An unknown quantity
// shows the number in its stored unit, when it has one.
KV_String Dravik_NumberWithUnit(Dravik_Case *aCase, const Dravik_ShownUnit &unit, double stored);
// The same for a stored value held to lowest to highest, as the input shows it loaded: a value
// outside them that its digits would round to within them (999.0000001 ft to "999") is written with
// every digit, so that it is not read as a value the page takes.
KV_String Dravik_StoredNumberWithUnit(Dravik_Case *aCase, const Dravik_ShownUnit &unit, double stored,
                                      double lowest, double highest);
// "the value must be between <lowest> and <highest> <unit>", each limit as Dravik_ShownLimitText
// writes it in the unit shown.
KV_String Dravik_LimitsText(Dravik_Case *aCase, const Dravik_ShownUnit &unit, double lowest, double highest);
// A limit of lowest to highest (numbers in the unit shown) as an input with the significant digits
// writes it, with as many more digits as it takes to name the limit or a number within them: a limit
// rounded beyond itself (9999999 to six digits, 10000000) is no number the user could type and have
// taken as typed. No digits (0) write it exactly.
KV_String Dravik_ShownLimitText(double limit, double lowest, double highest, int32_t significantDigits);
// The number followed by the unit's name, as a page writes them: a degree sign directly ("400\xB0",
// "90\xB0 east of magnetic north"), another name after a blank ("3280.84 ft"); bare without one.
KV_String Dravik_AppendUnitName(const KV_String &number, const KV_String &unitName);

// A label as its page shows it, on one line: without the marks of its access key and a closing
// colon ("Point &Spacing" is shown "Point Spacing", "Rivvel noise c&alculation cutoff:" without the
// colon), a column heading's lines joined by blanks ("Day\nOps" is "Day Ops").
KV_String Dravik_LabelAsShown(const KV_String &label);
// Where the chunk's fields are edited, as the case check's messages name it after a field: on the
// "Grid" page for a single-instance type, on the page of the flight track "DEP18" for another; a
// system chunk, which has no page among the objects, by its type ("of the metrics").
KV_String Dravik_PageOfChunk(const Dravik_Chunk &chunk);
// The field under the path below the chunk's folder as the user finds it on the chunk's page, by the
// labels the declarations carry (Dravik_FindFieldInfo), each quoted: "Point Spacing" (X) for
// "Spacing/X", "Distance" of row 3 of "Segments" for "Segments/3/Distance", "Contour Levels" (item
// 2) for "ContourLevels/2". label is the one the value's own declaration carries where that is
// not a field of the chunk's list (a list element's field). A step that no declaration labels (a
// field of an element whose walk knows no label, a value inside a field's folder) keeps its key.
KV_String Dravik_FieldAsLabelled(const Dravik_Chunk &chunk, const KV_String &path,
                                 const KV_String &label = KV_String());

// The case check's errors for the chunk's number fields outside their page's limits, each naming
// the field by its page's label, the page, the value and the limits; true when it found any. A case file may
// hold such a value, which is read as stored so that the user can correct it on its page; no run starts with
// it, and no check that builds the object's geometry looks at it.
bool Dravik_CheckFieldsWithinPageLimits(const Dravik_Chunk &chunk, Dravik_MessageSetGenerator &generator);
// Every number of the chunk that the check holds to its page's limits, with the limits, within them
// or not: what the walks of its type declare.
std::vector<Dravik_FieldOutsideLimits> Dravik_FieldsHeldToPageLimits(const Dravik_Chunk &chunk);

// Adds a walk of the values a chunk type holds in lists (or in kinds of its own) to limits of their
// pages: walk(chunk, finder) hands the finder each of them.
template <class Chunk, class Walk> void Dravik_AddValuesOutsideLimitsWalk(Walk walk) {
    Dravik_AddFieldsOutsideLimitsWalk(
        [walk](const Dravik_Chunk &chunk, const Dravik_PageLimitsFinder &finder) {
            const auto *record = dynamic_cast<const Chunk *>(&chunk);
            if (record)
                walk(*record, finder);
            return record != nullptr;
        });
}

// Hands the finder each value of the record that its list holds to limits: every altitude (held
// to the model's heights) and every number declared with limits, under its key. For a record that
// is an element of a chunk's list, whose finder names its place.
template <class R>
void Dravik_FindFieldsOutsideLimits(const KV_FieldList<R> &list, const R &record,
                                    const Dravik_PageLimitsFinder &finder) {
    for (int32_t i = 0; i < list.GetNumFields(); ++i) {
        const KV_Field<R> &field = list.GetField(i);
        const KV_FieldInfo &info = field.GetInfo();
        if (const auto *a = dynamic_cast<const KV_TypedField<R, Dravik_Altitude> *>(&field))
            finder.Altitude(info.Key, a->Get(record),
                            info.Bounded ? std::optional<double>(info.Lowest) : std::nullopt, info.Label);
        else if (!info.Bounded)
            continue;
        else if (const auto *d = dynamic_cast<const KV_TypedField<R, double> *>(&field))
            finder.Number(info.Key, d->Get(record), info.Lowest, info.Highest, Dravik_ShownUnit::Of(info),
                          info.Label);
        else if (const auto *n = dynamic_cast<const KV_TypedField<R, int32_t> *>(&field))
            finder.Number(info.Key, static_cast<double>(n->Get(record)), info.Lowest, info.Highest,
                          Dravik_ShownUnit::Of(info), info.Label);
    }
}

// The declaration of the field under the key in the list of the chunk's type, which must declare
// it: a page takes its rows' labels and limits from it, so that they are those the case check
// holds a stored value to.
template <class Chunk> const KV_FieldInfo &Dravik_DeclarationOf(const char *key) {
    const KV_Field<Chunk> *field = Chunk::GetFieldList().FindField(key);
    KV_AssertText(field != nullptr, "a declared field", "editor/case/Dravik_ChunkFieldKinds");
    static const KV_FieldInfo none;
    return field ? field->GetInfo() : none;
}

template <class Chunk> class Dravik_ChunkFieldList : public KV_FieldList<Chunk> {
public:
    template <class Declare>
    explicit Dravik_ChunkFieldList(Declare declare)
        : KV_FieldList<Chunk>([](Chunk &chunk) { chunk.NoteUpdate(); }, Dravik_ThrowDamagedField, declare) {
        Dravik_AddFieldInfoFinder(
            [this](const Dravik_Chunk &chunk, const KV_String &key) -> const KV_FieldInfo * {
                const KV_Field<Chunk> *field =
                    dynamic_cast<const Chunk *>(&chunk) ? this->FindField(key) : nullptr;
                return field ? &field->GetInfo() : nullptr;
            });
        Dravik_AddFieldInfoWalk(
            [this](const Dravik_Chunk &chunk, const std::function<void(const KV_FieldInfo &)> &take) {
                if (!dynamic_cast<const Chunk *>(&chunk))
                    return false;
                for (int32_t i = 0; i < this->GetNumFields(); ++i)
                    take(this->GetField(i).GetInfo());
                return true;
            });
        Dravik_AddFieldsOutsideLimitsWalk(
            [this](const Dravik_Chunk &chunk, const Dravik_PageLimitsFinder &finder) {
                const auto *record = dynamic_cast<const Chunk *>(&chunk);
                if (!record)
                    return false;
                for (const LimitedField &limited : LimitedFields()) {
                    const KV_FieldInfo &info = this->GetField(limited.Index).GetInfo();
                    switch (limited.Kind) {
                    case LimitedKind::Altitude:
                        finder.Altitude(info.Key, Value<Dravik_Altitude>(limited, *record),
                                        info.Bounded ? std::optional<double>(info.Lowest) : std::nullopt);
                        break;
                    case LimitedKind::Number:
                        finder.Number(info.Key, Value<double>(limited, *record), info.Lowest, info.Highest,
                                      Dravik_ShownUnit::Of(info));
                        break;
                    case LimitedKind::Count:
                        finder.Number(info.Key, static_cast<double>(Value<int32_t>(limited, *record)),
                                      info.Lowest, info.Highest, Dravik_ShownUnit::Of(info));
                        break;
                    case LimitedKind::UnsignedCount:
                        finder.Number(info.Key, static_cast<double>(Value<uint32_t>(limited, *record)),
                                      info.Lowest, info.Highest, Dravik_ShownUnit::Of(info));
                        break;
                    case LimitedKind::Point:
                        finder.Point(info.Key, Value<KV_Point<double>>(limited, *record), info.Lowest,
                                     info.Highest, Dravik_ShownUnit::Of(info));
                        break;
                    case LimitedKind::WholePoint: {
                        const KV_Point<int32_t> &c = Value<KV_Point<int32_t>>(limited, *record);
                        finder.Point(info.Key, KV_Point<double>(c.x, c.y), info.Lowest, info.Highest,
                                     Dravik_ShownUnit::Of(info));
                        break;
                    }
                    }
                }
                return true;
            });
    }

private:
    // The fields the walk reads, each with the kind of its value, found once: an altitude is held
    // to the model's heights wherever it is, a number or a point to its limits where it has them. A
    // field a derived list takes from its base's is walked by the base's own list.
    enum class LimitedKind : uint8_t { Altitude, Number, Count, UnsignedCount, Point, WholePoint };
    struct LimitedField {
        int32_t Index;
        LimitedKind Kind;
        // The field as the typed field of its kind.
        const void *Typed;
    };
    template <class T> static const T &Value(const LimitedField &limited, const Chunk &record) {
        return static_cast<const KV_TypedField<Chunk, T> *>(limited.Typed)->Get(record);
    }
    // The walks run under the check's lock. A list is whole once made; should a field be added
    // later, the fields are found again.
    const std::vector<LimitedField> &LimitedFields() const {
        if (LimitedOf != this->GetNumFields()) {
            Limited.clear();
            for (int32_t i = 0; i < this->GetNumFields(); ++i) {
                const KV_Field<Chunk> &field = this->GetField(i);
                if (const auto *a = dynamic_cast<const KV_TypedField<Chunk, Dravik_Altitude> *>(&field))
                    Limited.push_back({i, LimitedKind::Altitude, a});
                else if (!field.GetInfo().Bounded)
                    continue;
                else if (const auto *d = dynamic_cast<const KV_TypedField<Chunk, double> *>(&field))
                    Limited.push_back({i, LimitedKind::Number, d});
                else if (const auto *n = dynamic_cast<const KV_TypedField<Chunk, int32_t> *>(&field))
                    Limited.push_back({i, LimitedKind::Count, n});
                else if (const auto *u = dynamic_cast<const KV_TypedField<Chunk, uint32_t> *>(&field))
                    Limited.push_back({i, LimitedKind::UnsignedCount, u});
                else if (const auto *p = dynamic_cast<const KV_TypedField<Chunk, KV_Point<double>> *>(&field))
                    Limited.push_back({i, LimitedKind::Point, p});
                else if (const auto *c =
                             dynamic_cast<const KV_TypedField<Chunk, KV_Point<int32_t>> *>(&field))
                    Limited.push_back({i, LimitedKind::WholePoint, c});
            }
            LimitedOf = this->GetNumFields();
        }
        return Limited;
    }
    mutable std::vector<LimitedField> Limited;
    // The number of the list's fields Limited was found among; none yet.
    mutable int32_t LimitedOf = -1;
};

// A choice stored as its number; a stored number outside lowest to highest is a damaged field.
template <class E, E Lowest, E Highest>
requires std::is_enum_v<E> KV_FieldKind<E> Dravik_FieldKind_Choice() {
    KV_FieldKind<E> kind = KV_FieldKind_Enum<E>();
    kind.Load = [](const KV_RegistryFolder *f, const KV_String &k, const E &d) {
        return Dravik_GetChoice(f, k, d, Lowest, Highest);
    };
    return kind;
}

// A chunk's own table options, stored only when more than their title differs from the defaults.
extern const KV_FieldKind<Dravik_ObjectSpecificTableDisplayOptions> Dravik_FieldKind_ObjectTableOptions;

// A point, as the case's point keys hold it: a stored folder must hold both coordinates.
extern const KV_FieldKind<KV_Point<double>> Dravik_FieldKind_Point;
// A location in storage coordinates (long-lat degrees): a stored point that is no place (a
// longitude beyond 180 degrees, a latitude beyond 90) is a damaged field.
extern const KV_FieldKind<KV_Point<double>> Dravik_FieldKind_Location;

// A file name, read as it is written (Dravik_GetFileName).
extern const KV_FieldKind<KV_FileName> Dravik_FieldKind_FileName;

// A height with its reference, stored as its text.
extern const KV_FieldKind<Dravik_Altitude> Dravik_FieldKind_Altitude;

// A value stored with the chunk's case (its links are written by the names of the chunks they
// point to), so its field needs the chunk. Equal values hash alike.
template <class T> struct Dravik_CaseFieldKind {
    void (*Save)(KV_RegistryFolder *, const KV_String &, const T &, Dravik_Case *) = nullptr;
    T (*Load)(const KV_RegistryFolder *, const KV_String &, const T &, Dravik_Case *) = nullptr;
};

template <class Chunk, class T>
KV_Field<Chunk> &Dravik_AddCaseField(KV_FieldList<Chunk> &list, const char *key, T Chunk::*member,
                                     Dravik_CaseFieldKind<T> kind, uint8_t checksums) {
    KV_RecordFieldOperations<Chunk> field;
    field.Save = [member, kind](const Chunk &c, KV_RegistryFolder *folder, const KV_String &k) {
        kind.Save(folder, k, c.*member, c.GetContainingCase());
    };
    field.Load = [member, kind](Chunk &c, const KV_RegistryFolder *folder, const KV_String &k) {
        c.NoteUpdate();
        c.*member = kind.Load(folder, k, T(), c.GetContainingCase());
    };
    field.Hash = [member](const Chunk &c, KV_Hasher &h) { h << c.*member; };
    field.Equal = [member](const Chunk &a, const Chunk &b) {
        return KV_EqualByHash<T, KV_HashWithOperator<T>>(a.*member, b.*member);
    };
    field.Copy = [member](Chunk &to, const Chunk &from) {
        to.NoteUpdate();
        to.*member = from.*member;
    };
    field.SetToDefault = [member](Chunk &c) {
        c.NoteUpdate();
        c.*member = T();
    };
    return list.AddRecordField(key, field, checksums);
}
