#pragma once
// The sorted and filtered tree of one chunk type's chunks that the list pane, the reports and the
// exports show: the chunks that pass the filter are its leaves, and above them stand group nodes,
// one level per sorting key, labelled with the key values. A group node's view id depends only
// on its value, its key's name and its parent's id, so rebuilding the tree keeps every id.

#include "Dravik_FilteringOptions.h"
#include "Dravik_SortingOptions.h"
#include "Dravik_ViewId.h"

#include "KV_Hierarchy.h"
#include "KV_Iterator.h"
#include "KV_Map.h"
#include "KV_RegularExpression.h"
#include "KV_String.h"
#include "KV_Vector.h"

class Dravik_Case;
class KV_RegistryFolder;

class Dravik_ViewIdHierarchyElement : public KV_SubclassedHierarchyElement<Dravik_ViewIdHierarchyElement> {
public:
    // The root.
    Dravik_ViewIdHierarchyElement() = default;
    Dravik_ViewIdHierarchyElement(const Dravik_ViewId &viewId, const KV_String &name,
                                  const KV_String &longName, const KV_String &typeName, bool isSynthesized)
        : ViewId(viewId), Name(name), LongName(longName), TypeName(typeName), IsSynthesized(isSynthesized) {}
    ~Dravik_ViewIdHierarchyElement() override { delete ChildrenByName; }

    // A leaf: the chunk's type and instance. A group: the type and the digest of its place.
    Dravik_ViewId ViewId;
    // A leaf's instance name, a group's key value.
    KV_String Name;
    KV_String LongName;
    // A leaf's chunk type name, a group's key name.
    KV_String TypeName;
    bool IsSynthesized = false;
    // The groups by value, only while the tree is built.
    KV_Map<KV_String, Dravik_ViewIdHierarchyElement *> *ChildrenByName = nullptr;
};

// A filter's test compiled as the filters match it: ignoring case, with backslash escapes. The
// test's surrounding blanks are not part of it. An unclosed "[" throws a KV_Exception.
KV_RegularExpression Dravik_CompileFilterTest(const KV_String &test);

// What a filter editor falls back to when the user gives no condition: every chunk, or none.
enum Dravik_DefaultFilterType : int32_t {
    DefaultFilter_PassAll = 0,
    DefaultFilter_PassNone = 1,
};

// One value of the value picker of a filter condition, and whether it is checked.
struct Dravik_FilterValueChoice {
    KV_String Value;
    bool Checked = false;
};

// The values the picker offers for the key (those the case uses, sorted by bytes, one of those
// differing only in case), each checked when the condition's text matches it; a blank text
// matches everything under the pass-all default and nothing else under the pass-none default.
KV_Vector<Dravik_FilterValueChoice> Dravik_GetFilterValueChoices(const KV_UID &key, const KV_UID &chunkTypeId,
                                                                 Dravik_Case &aCase, const KV_String &text,
                                                                 Dravik_DefaultFilterType defaultFilter);
// The condition's text after the user checked the choices: unchanged when no check differs from
// what the text matched, so a hand-written pattern survives an unchanged visit; else the checked
// values quoted and joined by ", ", or the empty text when that means the default anyway.
KV_String Dravik_GetFilterTextFromChoices(const KV_String &text,
                                          const KV_Vector<Dravik_FilterValueChoice> &choices,
                                          Dravik_DefaultFilterType defaultFilter);

// Options that pass exactly the listed chunks of the type; nothing when the list is empty.
Dravik_FilteringOptions Dravik_GetPassSpecificChunkInstancesFilter(const KV_UID &chunkTypeId,
                                                                   KV_ReadOnlyIterator<KV_UID> instanceIds);

// A new tree that the caller owns. With the flag, chunks whose link was lost are grouped under
// "None (was <previous name>)".
Dravik_ViewIdHierarchyElement *
Dravik_SortingAndFiltering_GetViewIdHierarchy(const Dravik_SortingOptions &sorting,
                                              const Dravik_FilteringOptions &filtering, Dravik_Case &aCase,
                                              bool showPreviousLinkName);
// The instance UIDs of the childless nodes below the node, depth first.
KV_ReadOnlyIterator<KV_UID>
Dravik_SortingAndFiltering_GetInstanceIdIterator(const Dravik_ViewIdHierarchyElement *node);
// The chunks that pass the filter, in grouped order.
KV_ReadOnlyIterator<KV_UID> Dravik_SortingAndFiltering_GetInstanceIdIterator(
    const Dravik_SortingOptions &sorting, const Dravik_FilteringOptions &filtering, Dravik_Case &aCase);

// Whether flight track types are listed in their own order (arrival, departure, closed pattern,
// interfacility) rather than alphabetically; process-wide, initially true. It lives in the
// configuration store's named topic "DravikSortingOptions", read at start-up and written at the end.
bool Dravik_GetSpecialSortingForFlightTrackTypes();
void Dravik_SetSpecialSortingForFlightTrackTypes(bool value);
const char *Dravik_GetSortingOptionsTopicName();
// An absent item leaves the current value.
void Dravik_LoadSortingApplicationOptions(const KV_RegistryFolder *folder);
void Dravik_SaveSortingApplicationOptions(KV_RegistryFolder *folder);
