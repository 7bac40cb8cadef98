/*
 * Looks up and edits the primary sections of a grid tree. The lookups rest on one pair of
 * templates that walk the primary sections and test each by its C++ type, and the descriptions,
 * attributes, warnings, thresholds and modification records build on those lookups. Whether a
 * function takes the tree as const matters: a lookup through a changeable tree first separates it
 * from other handles on the same root. Sections created here are linked into the tree, which then
 * holds them.
 */
#include "SRBGF_SectionTreeUtil.h"

#include "SRBGF_SectionUtil.h"

#include "KV_StringStream.h"
#include "KV_UniqueNameGenerator.h"

#include <cmath>

namespace {
// The match is by dynamic_cast, not by section name, and the walk stops at the first hit. The
// pointer belongs to the tree and must not outlive it; null means no such section.
template <class S> const S *FindPrimary(const SRBGF_SectionTree &tree) {
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (auto *s = dynamic_cast<const S *>(it.Value()))
            return s;
    return nullptr;
}

// The changeable form first gives a shared tree its own body, so the section found is its own.
template <class S> S *FindPrimary(SRBGF_SectionTree &tree) {
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (auto *s = dynamic_cast<S *>(it.Value()))
            return s;
    return nullptr;
}

// The lowest and the largest finite 32-bit float, as doubles.
constexpr double LowestFloat = -3.4028234663852886e38;
constexpr double LargestFloat = 3.4028234663852886e38;
} // namespace

const SRBGF_Section_CART *SRBGF_SectionTreeUtil_FindSection_CART(const SRBGF_SectionTree &tree) {
    return FindPrimary<SRBGF_Section_CART>(tree);
}
const SRBGF_Section_DAPY *SRBGF_SectionTreeUtil_FindSection_DAPY(const SRBGF_SectionTree &tree) {
    return FindPrimary<SRBGF_Section_DAPY>(tree);
}
// On a shared tree this overload costs a deep copy even when nothing is found, so a caller that
// only wants to look should pass a const tree.
SRBGF_Section_DAPY *SRBGF_SectionTreeUtil_FindSection_DAPY(SRBGF_SectionTree &tree) {
    return FindPrimary<SRBGF_Section_DAPY>(tree);
}
const SRBGF_Section_GRID *SRBGF_SectionTreeUtil_FindSection_GRID(const SRBGF_SectionTree &tree) {
    return FindPrimary<SRBGF_Section_GRID>(tree);
}
const SRBGF_Section_GTSH *SRBGF_SectionTreeUtil_FindSection_GTSH(const SRBGF_SectionTree &tree) {
    return FindPrimary<SRBGF_Section_GTSH>(tree);
}
SRBGF_Section_GTSH *SRBGF_SectionTreeUtil_FindSection_GTSH(SRBGF_SectionTree &tree) {
    return FindPrimary<SRBGF_Section_GTSH>(tree);
}
const SRBGF_Section_MTRC *SRBGF_SectionTreeUtil_FindSection_MTRC(const SRBGF_SectionTree &tree) {
    return FindPrimary<SRBGF_Section_MTRC>(tree);
}
SRBGF_Section_MTRC *SRBGF_SectionTreeUtil_FindSection_MTRC(SRBGF_SectionTree &tree) {
    return FindPrimary<SRBGF_Section_MTRC>(tree);
}
const SRBGF_Section_SORC *SRBGF_SectionTreeUtil_FindSection_SORC(const SRBGF_SectionTree &tree) {
    return FindPrimary<SRBGF_Section_SORC>(tree);
}
SRBGF_Section_SORC *SRBGF_SectionTreeUtil_FindSection_SORC(SRBGF_SectionTree &tree) {
    return FindPrimary<SRBGF_Section_SORC>(tree);
}
const SRBGF_Section_UTMC *SRBGF_SectionTreeUtil_FindSection_UTMC(const SRBGF_SectionTree &tree) {
    return FindPrimary<SRBGF_Section_UTMC>(tree);
}

// Since a recorded modification nests the former SORC inside the new one, the PROG found here is
// normally that of the latest change, not of the grid's first creation.
const SRBGF_Section_PROG *SRBGF_SectionTreeUtil_FindSection_SORC_PROG(const SRBGF_SectionTree &tree) {
    const SRBGF_Section_SORC *sorc = SRBGF_SectionTreeUtil_FindSection_SORC(tree);
    if (!sorc)
        return nullptr;
    for (auto it = sorc->GetDirectChildIterator(); it.IsValid(); it.Increment())
        if (auto *p = dynamic_cast<const SRBGF_Section_PROG *>(it.Value()))
            return p;
    return nullptr;
}

// An empty answer can mean no SORC, no DESS in it, or a DESS with empty text; the caller cannot
// tell these apart.
KV_String SRBGF_SectionTreeUtil_GetGridShortDescription(const SRBGF_SectionTree &tree) {
    const SRBGF_Section_SORC *sorc = SRBGF_SectionTreeUtil_FindSection_SORC(tree);
    const SRBGF_Section_DESS *d = sorc ? SRBGF_SectionUtil_GetChildSection_DESS(*sorc) : nullptr;
    return d ? d->Text : KV_String();
}

KV_String SRBGF_SectionTreeUtil_GetGridLongDescription(const SRBGF_SectionTree &tree) {
    const SRBGF_Section_SORC *sorc = SRBGF_SectionTreeUtil_FindSection_SORC(tree);
    const SRBGF_Section_DESL *d = sorc ? SRBGF_SectionUtil_GetChildSection_DESL(*sorc) : nullptr;
    return d ? d->Text : KV_String();
}

// The empty string passed on is the default for a missing attribute, so a missing SORC and a
// missing attribute give the same answer.
KV_String SRBGF_SectionTreeUtil_GetStringAttribute(const SRBGF_SectionTree &tree, const KV_String &name) {
    const SRBGF_Section_SORC *sorc = SRBGF_SectionTreeUtil_FindSection_SORC(tree);
    return sorc ? SRBGF_SectionUtil_GetStringAttribute(*sorc, name, KV_String()) : KV_String();
}

void SRBGF_SectionTreeUtil_SetStringAttribute(SRBGF_SectionTree &tree, const KV_String &name,
                                              const KV_String &value) {
    SRBGF_Section_SORC *sorc = SRBGF_SectionTreeUtil_FindSection_SORC(tree);
    if (!sorc) {
        sorc = new SRBGF_Section_SORC("Modified");
        tree.AddAfterTITLSection(sorc);
    }
    SRBGF_SectionUtil_SetStringAttribute(*sorc, name, value);
}

namespace {
// Only blanks at the two ends are dropped; inner ones still count, so 'm Gal ' equals 'm Gal' but
// not 'mGal'.
bool MetricStringsEquivalent(KV_String a, KV_String b) {
    return KV_Strip(a, Strip_Both, ' ') == KV_Strip(b, Strip_Both, ' ');
}
} // namespace

void SRBGF_SectionTreeUtil_IssueDifferentMetricsWarningIfNecessary(SRBGF_SectionTree &tree,
                                                                   const SRBGF_SectionTree &second) {
    // The cast picks the const lookup, so a shared first tree is not copied when there turns out
    // to be nothing to warn about.
    const SRBGF_Section_MTRC *m1 =
        SRBGF_SectionTreeUtil_FindSection_MTRC(static_cast<const SRBGF_SectionTree &>(tree));
    const SRBGF_Section_MTRC *m2 = SRBGF_SectionTreeUtil_FindSection_MTRC(second);
    if (!m1 || !m2)
        return;
    if (MetricStringsEquivalent(m1->MetricName, m2->MetricName) &&
        MetricStringsEquivalent(m1->Units, m2->Units))
        return;
    // The text is completed before the changeable lookup below, which may move the tree to a
    // private copy and leave m1 pointing into the old one.
    KV_StringStream text;
    text << "Grids have different metrics" << nl << nl << "The two grids have different grid metrics." << nl
         << nl;
    text << "The first grid measures '" << m1->MetricName << "' in units of '" << m1->Units << "'." << nl;
    text << "The second grid measures '" << m2->MetricName << "' in units of '" << m2->Units << "'." << nl;
    auto *warn = new SRBGF_Section_WARN(text);
    if (SRBGF_Section_SORC *sorc = SRBGF_SectionTreeUtil_FindSection_SORC(tree))
        sorc->AddAsLastChild(warn);
    else
        tree.AddAfterTITLSection(warn);
}

// Each call wraps the history one level deeper: after two calls on a tree with SORC A, the newest
// SORC holds the second, which holds A. The result stays linked in the tree, so the caller may add
// to it but must not delete it.
SRBGF_Section_SORC *SRBGF_SectionTreeUtil_RecordSectionTreeModification(SRBGF_SectionTree &tree,
                                                                        const KV_String &category,
                                                                        const KV_String &shortDescription,
                                                                        const KV_String &longDescription,
                                                                        SRBGF_Section *extra) {
    auto *sorc = new SRBGF_Section_SORC(category);
    SRBGF_Section_SORC *old = SRBGF_SectionTreeUtil_FindSection_SORC(tree);
    if (old) {
        // The new section is linked beside the old one before the old one is unlinked, since the
        // old one marks the place to take. After the removal this function owns the old section
        // until it is added again as a child below.
        old->AddAsNextSibling(sorc);
        tree.RemovePrimarySection(old);
    } else {
        tree.AddAfterTITLSection(sorc);
    }
    if (shortDescription.GetLength() > 0)
        sorc->AddAsLastChild(new SRBGF_Section_DESS(shortDescription));
    if (longDescription.GetLength() > 0)
        sorc->AddAsLastChild(new SRBGF_Section_DESL(longDescription));
    if (old)
        sorc->AddAsLastChild(old);
    if (extra)
        sorc->AddAsLastChild(extra);
    sorc->AddAsLastChild(SRBGF_SectionUtil_CreateCurrentTimeSection());
    sorc->AddAsLastChild(SRBGF_SectionUtil_CreateCurrentDateSection());
    sorc->AddAsLastChild(SRBGF_SectionUtil_CreateCurrentProgramSection());
    return sorc;
}

void SRBGF_SectionTreeUtil_GridThresholds_Set(SRBGF_SectionTree &tree, SRBGF_Float minimum,
                                              SRBGF_Float maximum) {
    if (SRBGF_Section_GTSH *g = SRBGF_SectionTreeUtil_FindSection_GTSH(tree)) {
        // The limits are plain fields written directly, so the checksum has to be invalidated by
        // hand; otherwise results cached for the former limits could still be taken as valid.
        g->InvalidateChecksum();
        g->MinimumValidValue = minimum;
        g->MaximumValidValue = maximum;
    } else {
        tree.AddAfterTITLSection(new SRBGF_Section_GTSH(minimum, maximum));
    }
}

// The result lies below the minimum by a ten-thousandth of its size, but by at least 0.0001: a
// minimum of 0 gives -0.0001, and -5000 gives -5000.5. The tree may be changed on the way, so the
// value belongs to the limits as they stand after the call.
SRBGF_Float SRBGF_SectionTreeUtil_GridThresholds_GetIllegalValue(SRBGF_SectionTree &tree) {
    double m;
    if (SRBGF_Section_GTSH *g = SRBGF_SectionTreeUtil_FindSection_GTSH(tree)) {
        m = g->MinimumValidValue;
        // A minimum this close to the lowest float leaves no room below it, so it is raised a
        // little. The test uses 0.99981 and the new minimum 0.9998, so a second call finds the
        // raised value above the bound and leaves it alone.
        if (m <= LowestFloat * 0.99981) {
            g->InvalidateChecksum();
            g->MinimumValidValue = LowestFloat * 0.9998;
            m = g->MinimumValidValue;
        }
    } else {
        // From this minimum the step below leads to about 0.9999 times the lowest float, which is
        // still finite.
        m = LowestFloat * 0.9998;
        tree.AddAfterTITLSection(new SRBGF_Section_GTSH(m, LargestFloat));
    }
    return m - std::max(1.0, std::fabs(m)) * 0.0001;
}

// Returns the name the grid finally has. The tree takes the grid over, so it must not already be
// linked elsewhere.
KV_String SRBGF_SectionTreeUtil_AppendSection_GRID(SRBGF_SectionTree &tree, SRBGF_Section_GRID *grid,
                                                   KV_String baseName) {
    KV_String result = grid->Name;
    // Without a base name, the grid keeps its own name unless another primary GRID has it; then
    // that name becomes the base for a new one.
    if (baseName.GetLength() == 0)
        for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
            if (auto *g = dynamic_cast<const SRBGF_Section_GRID *>(it.Value()); g && g->Name == result) {
                baseName = result;
                break;
            }
    // A base name given by the caller always leads to a generated name, even if the grid's own
    // name is free. The grid is not yet in the tree, so its present name is not among the used
    // ones on its own account.
    if (baseName.GetLength() > 0) {
        KV_UniqueNameGenerator names(baseName, KV_UniqueNameGenerator::CaseSensitive);
        for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
            if (auto *g = dynamic_cast<const SRBGF_Section_GRID *>(it.Value()))
                names.AddUsedName(g->Name);
        result = names.GenerateName();
    }
    if (result != grid->Name)
        grid->SetName(result);
    tree.AddBeforeENDFSection(grid);
    return result;
}
