#include "Dravik_ChunkFieldKinds.h"

#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"

#include "KV_Format.h"
#include "KV_LimitText.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <mutex>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {
// A walk may make the field list of another type as it runs, which adds that list's walk: the walks
// already held stay where they are (a deque), and the lock may be taken again by the same thread.
struct OutsideLimitsWalks {
    std::recursive_mutex Lock;
    std::deque<Dravik_FieldsOutsideLimitsWalk> Walks;
    // For each type of chunk met, the walks that are for it, in their order, among the first Known.
    struct ForType {
        size_t Known = 0;
        std::vector<size_t> Walks;
    };
    std::unordered_map<std::type_index, ForType> Types;
    std::deque<Dravik_FieldInfoFinder> Finders;
    std::deque<Dravik_FieldInfoWalk> InfoWalks;
};

OutsideLimitsWalks &Walks() {
    static OutsideLimitsWalks walks;
    return walks;
}
} // namespace

void Dravik_AddFieldsOutsideLimitsWalk(Dravik_FieldsOutsideLimitsWalk walk) {
    OutsideLimitsWalks &walks = Walks();
    const std::lock_guard<std::recursive_mutex> hold(walks.Lock);
    walks.Walks.push_back(std::move(walk));
}

void Dravik_AddFieldInfoFinder(Dravik_FieldInfoFinder finder) {
    OutsideLimitsWalks &walks = Walks();
    const std::lock_guard<std::recursive_mutex> hold(walks.Lock);
    walks.Finders.push_back(std::move(finder));
}

void Dravik_AddFieldInfoWalk(Dravik_FieldInfoWalk walk) {
    OutsideLimitsWalks &walks = Walks();
    const std::lock_guard<std::recursive_mutex> hold(walks.Lock);
    walks.InfoWalks.push_back(std::move(walk));
}

std::vector<const KV_FieldInfo *> Dravik_DeclaredFields(const Dravik_Chunk &chunk) {
    OutsideLimitsWalks &walks = Walks();
    const std::lock_guard<std::recursive_mutex> hold(walks.Lock);
    std::vector<const KV_FieldInfo *> declared;
    for (size_t i = 0; i < walks.InfoWalks.size(); ++i)
        walks.InfoWalks[i](chunk, [&declared](const KV_FieldInfo &info) {
            for (const KV_FieldInfo *known : declared)
                if (known->Key == info.Key)
                    return;
            declared.push_back(&info);
        });
    return declared;
}

const KV_FieldInfo *Dravik_FindFieldInfo(const Dravik_Chunk &chunk, const KV_String &key) {
    OutsideLimitsWalks &walks = Walks();
    const std::lock_guard<std::recursive_mutex> hold(walks.Lock);
    const KV_FieldInfo *info = nullptr;
    for (size_t i = 0; i < walks.Finders.size() && !info; ++i)
        info = walks.Finders[i](chunk, key);
    return info;
}

bool Dravik_KeyChangesResults(const Dravik_Chunk &chunk, const KV_String &path) {
    const Dravik_ChunkType *type = chunk.GetChunkType();
    if (type && !type->ChangesRunResults())
        return false;
    const int32_t slash = path.FindIndexOfFirstOccurrence('/');
    const KV_String key = slash < 0 ? path : path.Left(slash);
    if (const KV_FieldInfo *info = Dravik_FindFieldInfo(chunk, key))
        return info->ChangesResults;
    // A key a field writes beside its own (the names of the objects a link or a list of links
    // points to) is what the field is found again by when its own key finds nothing: the run reads
    // the field's own key.
    for (const KV_FieldInfo *info : Dravik_DeclaredFields(chunk))
        if (std::find(info->ExtraKeys.begin(), info->ExtraKeys.end(), key) != info->ExtraKeys.end())
            return false;
    return true;
}

namespace {
// The category a quantity is shown in: the case's, else the program's; null for no quantity.
const KVPU_PhysicalUnitsCategory *ShownUnits(Dravik_Case *aCase, const KV_String &quantity) {
    if (quantity.IsEmpty())
        return nullptr;
    if (const Dravik_Chunk_Metrics *metrics = aCase ? Dravik_GetMetrics(*aCase) : nullptr)
        if (const KVPU_PhysicalUnitsCategory *units = metrics->FindUnits(quantity))
            return units;
    return Dravik_FindDefaultUnits(quantity);
}

// How the page's input writes a number of the unit: converted into the unit shown (none: as
// stored), to its significant digits (0: exactly, as a refusal names a number), then the unit's
// name (empty for none).
struct ShownForm {
    const KVPU_PhysicalUnits *Units = nullptr;
    KV_String Name;
    int32_t Digits = 0;

    double Number(double stored) const { return Units ? Units->FromBase(stored) : stored; }
};

ShownForm FormOf(Dravik_Case *aCase, const Dravik_ShownUnit &unit) {
    if (const KVPU_PhysicalUnitsCategory *units = ShownUnits(aCase, unit.Quantity))
        return {&units->GetDefaultUnits(), units->GetDefaultUnitsName(),
                unit.SignificantDigits > 0
                    ? unit.SignificantDigits
                    : Dravik_GetQuantitySignificantDigits(std::string_view(unit.Quantity.GetCharPtr()))};
    return {nullptr, unit.Units, unit.SignificantDigits};
}

// The text formatter's rule that never writes an exponent, as the quantity inputs write a number.
constexpr int32_t ShowExponent_Never = 1;
// Significant digits that write any double so that it reads back unchanged.
constexpr int32_t RoundTripDigits = 17;

// The longest plain decimal a message writes: a number far beyond any page's limits (a spacing of
// 1e-300 from a damaged file) would run to hundreds of digits, and takes an exponent instead.
constexpr int32_t LongestPlainNumberText = 32;

// The form the quantity inputs write a number in: to the digits, as a plain decimal.
KV_StringStream InputFormat(int32_t digits) {
    KV_StringStream format;
    format.Set<KV_TextFormatterAttributeType_Precision>(digits);
    format.Set<KV_TextFormatterAttributeType_ShowExponent>(ShowExponent_Never);
    return format;
}

KV_String DigitsText(double number, int32_t digits) {
    if (digits <= 0 || !std::isfinite(number))
        return Dravik_NumberText(number);
    KV_StringStream text = InputFormat(digits);
    text << number;
    if (KV_String(text).GetLength() <= LongestPlainNumberText)
        return KV_String(text);
    KV_StringStream exponent;
    exponent.Set<KV_TextFormatterAttributeType_Precision>(digits);
    exponent << number;
    return KV_String(exponent);
}

// The number a text of DigitsText reads back as.
double ReadBack(const KV_String &text) {
    bool error = false;
    const double number = KV_StringSubs::StringToDouble(text, error);
    return error ? std::numeric_limits<double>::quiet_NaN() : number;
}

// "<lowest> and <highest> <unit>", each limit as Dravik_ShownLimitText writes it.
KV_String BetweenText(Dravik_Case *aCase, const Dravik_ShownUnit &unit, double lowest, double highest) {
    const ShownForm form = FormOf(aCase, unit);
    const double low = form.Number(lowest), high = form.Number(highest);
    return Dravik_ShownLimitText(low, low, high, form.Digits) + " and " +
           Dravik_AppendUnitName(Dravik_ShownLimitText(high, low, high, form.Digits), form.Name);
}
} // namespace

KV_String Dravik_AppendUnitName(const KV_String &number, const KV_String &unitName) {
    if (unitName.IsEmpty())
        return number;
    return number + (unitName[0] == '\xB0' ? "" : " ") + unitName;
}

KV_String Dravik_ShownLimitText(double limit, double lowest, double highest, int32_t significantDigits) {
    if (significantDigits <= 0 || !std::isfinite(limit))
        return Dravik_NumberText(limit);
    return KV_LimitText(InputFormat(significantDigits), limit, lowest, highest);
}

KV_String Dravik_NumberWithUnit(Dravik_Case *aCase, const Dravik_ShownUnit &unit, double stored) {
    const ShownForm form = FormOf(aCase, unit);
    return Dravik_AppendUnitName(DigitsText(form.Number(stored), form.Digits), form.Name);
}

KV_String Dravik_StoredNumberWithUnit(Dravik_Case *aCase, const Dravik_ShownUnit &unit, double stored,
                                      double lowest, double highest) {
    const ShownForm form = FormOf(aCase, unit);
    const double number = form.Number(stored);
    KV_String text = DigitsText(number, form.Digits);
    // Rounded to the input's digits a value just outside reads as a limit, which the input would
    // take as that limit; written with every digit it shows as outside.
    const double low = form.Number(lowest), high = form.Number(highest);
    const double read = ReadBack(text);
    if (form.Digits > 0 && !(number >= low && number <= high) &&
        read >= ReadBack(DigitsText(low, form.Digits)) && read <= ReadBack(DigitsText(high, form.Digits)))
        text = DigitsText(number, RoundTripDigits);
    return Dravik_AppendUnitName(text, form.Name);
}

KV_String Dravik_LimitsText(Dravik_Case *aCase, const Dravik_ShownUnit &unit, double lowest, double highest) {
    return "the value must be between " + BetweenText(aCase, unit, lowest, highest);
}

std::optional<KV_String> Dravik_FieldNumberAsShown(const Dravik_Chunk &chunk, const KV_String &key,
                                                   double stored) {
    const KV_FieldInfo *info = Dravik_FindFieldInfo(chunk, key);
    if (!info || info->Quantity.IsEmpty())
        return std::nullopt;
    return Dravik_NumberWithUnit(chunk.GetContainingCase(), Dravik_ShownUnit::Of(*info), stored);
}

KV_String Dravik_LabelAsShown(const KV_String &label) {
    std::string shown;
    for (int32_t i = 0; i < label.GetLength(); ++i) {
        // "&&" shows one ampersand; a single one marks the access key's letter.
        if (label[i] == '&' && ++i >= label.GetLength())
            break;
        // A heading's lines are read as one line of words.
        shown += label[i] == '\n' ? ' ' : label[i];
    }
    while (!shown.empty() && (shown.back() == ':' || shown.back() == ' '))
        shown.pop_back();
    return KV_String(shown.c_str());
}

KV_String Dravik_PageOfChunk(const Dravik_Chunk &chunk) {
    const Dravik_ChunkType *type = chunk.GetChunkType();
    if (!type)
        return "of the object";
    // A system chunk has no page of its own among the objects: its settings are named by its type.
    if (type->GetCategory() != Dravik_ChunkType::Category_User)
        return "of the " + type->GetLowerCaseName();
    if (type->IsMultipleInstance())
        return KV_Format("on the page of the {$1} \"{$2}\"", type->GetLowerCaseName(),
                         chunk.GetInstanceName());
    return KV_Format("on the \"{$1}\" page", type->GetName());
}

namespace {
// The steps of a path below a chunk's folder ("Segments/3/Distance").
std::vector<KV_String> StepsOf(const KV_String &path) {
    std::vector<KV_String> steps;
    std::string step;
    for (int32_t i = 0; i <= path.GetLength(); ++i)
        if (i == path.GetLength() || path[i] == '/') {
            steps.emplace_back(step.c_str());
            step.clear();
        } else
            step += path[i];
    return steps;
}

KV_String JoinedSteps(const std::vector<KV_String> &steps, size_t from) {
    KV_String joined;
    for (size_t i = from; i < steps.size(); ++i)
        joined += (i == from ? "" : "/") + steps[i];
    return joined;
}

bool IsPlace(const KV_String &step) {
    if (step.IsEmpty())
        return false;
    for (int32_t i = 0; i < step.GetLength(); ++i)
        if (step[i] < '0' || step[i] > '9')
            return false;
    return true;
}

KV_String Quoted(const KV_String &text) {
    return "\"" + text + "\"";
}

// The steps from `from` on, below a field labelled `label` (empty: none known): the label, with the
// coordinate of a point after it ("Start Location" (X)); without a label, the steps' keys.
KV_String InnerName(const std::vector<KV_String> &steps, size_t from, const KV_String &label) {
    if (label.IsEmpty())
        return Quoted(JoinedSteps(steps, from));
    const KV_String &last = steps.back();
    if (steps.size() == from + 2 && (last == "X" || last == "Y"))
        return Quoted(Dravik_LabelAsShown(label)) + " (" + last + ")";
    return Quoted(Dravik_LabelAsShown(label));
}
} // namespace

KV_String Dravik_FieldAsLabelled(const Dravik_Chunk &chunk, const KV_String &path, const KV_String &label) {
    const std::vector<KV_String> steps = StepsOf(path);
    // A key a field writes beside its own is shown on the page as the field is (the monthly
    // humidities in the "Monthly Weather" table). A field declared without a label keeps its key.
    const KV_FieldInfo *info = Dravik_FindFieldInfo(chunk, steps[0]);
    if (!info)
        for (const KV_FieldInfo *declared : Dravik_DeclaredFields(chunk))
            if (std::find(declared->ExtraKeys.begin(), declared->ExtraKeys.end(), steps[0]) !=
                declared->ExtraKeys.end())
                info = declared;
    const KV_String topLabel = info ? Dravik_LabelAsShown(info->Label) : KV_String();
    const KV_String top = Quoted(topLabel.IsEmpty() ? steps[0] : topLabel);
    if (steps.size() == 1)
        return top;
    if (IsPlace(steps[1])) {
        // An element of a list of bare values ("ContourLevels/3"), labelled where its row shows
        // more than it ("Temperature" of row 1 of "Monthly Weather"), or a field of an element.
        if (steps.size() == 2)
            return label.IsEmpty()
                       ? top + " (item " + steps[1] + ")"
                       : Quoted(Dravik_LabelAsShown(label)) + " of row " + steps[1] + " of " + top;
        return InnerName(steps, 2, label) + " of row " + steps[1] + " of " + top;
    }
    // A value inside the field's folder. Labelled as the field, it is what the field's input shows
    // (a power's level); labelled apart, an input of its own beside the field's.
    if (!label.IsEmpty())
        return Dravik_LabelAsShown(label) == topLabel ? top : InnerName(steps, 1, label) + " of " + top;
    // A coordinate of a point, or a value of the folder's own that no declaration labels (a
    // coordinate system's options): its key is kept after the field's label.
    return top + " (" + JoinedSteps(steps, 1) + ")";
}

namespace {
// Hands the finder every value the walks of the chunk's type hold to limits; under the walks' lock.
// A type met before takes the walks that were for it; the walks added since are tried on it as
// every walk was the first time. A walk that makes another list adds that list's walk, which the
// loop then tries too.
void RunWalks(const Dravik_Chunk &chunk, const Dravik_PageLimitsFinder &finder) {
    OutsideLimitsWalks &walks = Walks();
    OutsideLimitsWalks::ForType &forType = walks.Types[std::type_index(typeid(chunk))];
    for (const size_t i : forType.Walks)
        walks.Walks[i](chunk, finder);
    for (; forType.Known < walks.Walks.size(); ++forType.Known)
        if (walks.Walks[forType.Known](chunk, finder))
            forType.Walks.push_back(forType.Known);
}
} // namespace

bool Dravik_CheckFieldsWithinPageLimits(const Dravik_Chunk &chunk, Dravik_MessageSetGenerator &generator) {
    OutsideLimitsWalks &walks = Walks();
    const std::lock_guard<std::recursive_mutex> hold(walks.Lock);
    bool found = false;
    // The page's phrase is made for the first value found only.
    KV_String page;
    const std::function<void(const Dravik_FieldOutsideLimits &)> report =
        [&](const Dravik_FieldOutsideLimits &field) {
            if (!found)
                page = Dravik_PageOfChunk(chunk);
            found = true;
            const KV_String named = Dravik_FieldAsLabelled(chunk, field.Key, field.Label);
            Dravik_Case *aCase = chunk.GetContainingCase();
            // Each number as the field's input shows it, so that a limit named can be typed back.
            const auto held = [&](double value) {
                return Dravik_StoredNumberWithUnit(aCase, field.Unit, value, field.Lowest, field.Highest);
            };
            const KV_String between = BetweenText(aCase, field.Unit, field.Lowest, field.Highest);
            if (field.AboveSeaLevel)
                generator.AddError(
                    KV_Format("The field {$1} {$2} holds the height {$3} above ground, which over "
                              "the site's elevation is {$4} above sea level, beyond the heights the models "
                              "read: a height above sea level must be between {$5}.  Correct it on the page "
                              "before running the case.",
                              named, page, Dravik_NumberWithUnit(aCase, field.Unit, field.Value),
                              held(*field.AboveSeaLevel), between),
                    chunk.GetInstanceId());
            else
                generator.AddError(
                    KV_Format("The field {$1} {$2} holds the value {$3}, outside the limits "
                              "of its page: {$4}.  Correct it on the page before running the case.",
                              named, page, held(field.Value), "the value must be between " + between),
                    chunk.GetInstanceId());
            // Its go-to link opens the page at the field.
            generator.SetFieldKeyOfLastMessage(field.Key);
        };
    // The models read a height above ground above sea level, over the site's elevation.
    std::optional<double> siteElevation;
    if (Dravik_Case *aCase = chunk.GetContainingCase())
        if (const Dravik_Chunk_Site *site = Dravik_GetSite(*aCase))
            siteElevation = site->GetReferencePointElevation();
    RunWalks(chunk, Dravik_PageLimitsFinder(report, siteElevation));
    return found;
}

std::vector<Dravik_FieldOutsideLimits> Dravik_FieldsHeldToPageLimits(const Dravik_Chunk &chunk) {
    const std::lock_guard<std::recursive_mutex> hold(Walks().Lock);
    std::vector<Dravik_FieldOutsideLimits> held;
    const std::function<void(const Dravik_FieldOutsideLimits &)> note =
        [&held](const Dravik_FieldOutsideLimits &field) { held.push_back(field); };
    RunWalks(chunk, Dravik_PageLimitsFinder::EveryValue(note));
    return held;
}

const KV_FieldKind<Dravik_ObjectSpecificTableDisplayOptions> Dravik_FieldKind_ObjectTableOptions{
    [](KV_RegistryFolder *f, const KV_String &k, const Dravik_ObjectSpecificTableDisplayOptions &v) {
        if (!v.AllOptionsSetToDefault())
            Dravik_SetObjectSpecificTableDisplayOptions(f, k, v);
    },
    [](const KV_RegistryFolder *f, const KV_String &k, const Dravik_ObjectSpecificTableDisplayOptions &d) {
        return Dravik_GetObjectSpecificTableDisplayOptions(f, k, d);
    },
    KV_HashWithOperator<Dravik_ObjectSpecificTableDisplayOptions>, nullptr,
    [](const Dravik_ObjectSpecificTableDisplayOptions &v) {
        // Another place, shown: options that are stored, as a change of the title alone is not.
        Dravik_ObjectSpecificTableDisplayOptions other(v);
        other.Show = 1;
        other.Location = v.Location == 2 ? 3 : 2;
        return other;
    }};

const KV_FieldKind<KV_Point<double>> Dravik_FieldKind_Point{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_Point<double> &v) { Dravik_SetPoint(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_Point<double> &d) {
        return Dravik_GetStoredPoint(f, k, d);
    },
    KV_HashWithOperator<KV_Point<double>>, nullptr,
    [](const KV_Point<double> &v) { return KV_Point<double>(v.x + 10.0, v.y + 20.0); }};

// Another location is the point's other, stepped back where that would leave the globe.
const KV_FieldKind<KV_Point<double>> Dravik_FieldKind_Location{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_Point<double> &v) { Dravik_SetPoint(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_Point<double> &d) {
        return Dravik_GetStoredLocation(f, k, d);
    },
    KV_HashWithOperator<KV_Point<double>>, nullptr,
    [](const KV_Point<double> &v) {
        return KV_Point<double>(v.x + 10.0 <= Dravik_MaxLongitude ? v.x + 10.0 : v.x - 10.0,
                                v.y + 20.0 <= Dravik_MaxLatitude ? v.y + 20.0 : v.y - 20.0);
    }};

const KV_FieldKind<KV_FileName> Dravik_FieldKind_FileName = [] {
    KV_FieldKind<KV_FileName> kind = KV_FieldKind_FileName;
    kind.Load = Dravik_GetFileName;
    return kind;
}();

const KV_FieldKind<Dravik_Altitude> Dravik_FieldKind_Altitude{
    [](KV_RegistryFolder *f, const KV_String &k, const Dravik_Altitude &v) { Dravik_SetAltitude(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const Dravik_Altitude &d) {
        return Dravik_GetAltitude(f, k, d);
    },
    KV_HashWithOperator<Dravik_Altitude>,
    [](const Dravik_Altitude &a, const Dravik_Altitude &b) {
        return a.GetMagnitude() == b.GetMagnitude() && a.GetReference() == b.GetReference();
    },
    [](const Dravik_Altitude &v) { return Dravik_Altitude(v.GetMagnitude() + 1.5, v.GetReference()); }};
