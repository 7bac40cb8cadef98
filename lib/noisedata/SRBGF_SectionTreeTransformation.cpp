/*
 * Changes the point values of a section tree by one arithmetic rule and puts into words what was
 * done. The shared Transform writes the history record into a copy of the tree, then has the grid
 * walk call TransformPoint, which sends the value through the subclass's virtual Apply. A subclass
 * supplies that rule and its texts. The progress task, point count and throttle live in the object
 * between those calls, so one object cannot serve two runs at once. The free functions at the end
 * build a transformation, set its metadata switch and run it.
 */
#include "SRBGF_SectionTreeTransformation.h"

#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_SectionUtil.h"

#include "KV_Exception.h"
#include "KV_StringStream.h"

#include <cmath>
#include <limits>

namespace {
// ln 10: 10^x is computed as e^(x ln 10).
constexpr double Ln10 = 2.302585092994046;

} // namespace

// The text is built anew on each call, so names and records follow a later SetConstant.
KV_String SRBGF_SectionTreeTransformation_PointWiseWithConstant::GetConstantText() const {
    KV_StringStream s;
    s << Constant;
    return s;
}

// An energy of 100 gives 10 * log10(100) = 20, and an energy of 1 gives 0.
double SRBGF_EnergyToDecibels(double energy) {
    // The negated test also catches not-a-number, which fails every comparison. It is handed back
    // as it came, while 0 and negative energies become minus infinity.
    if (!(energy > 0))
        return energy != energy ? energy : -std::numeric_limits<double>::infinity();
    return 10 * std::log10(energy);
}

// A level of 20 gives e^(2 ln 10) = 100. Minus infinity gives 0, so an energy of -5 sent through
// both functions comes back as 0.
double SRBGF_DecibelsToEnergy(double level) {
    return std::exp(level / 10 * Ln10);
}

void SRBGF_SectionTreeTransformation_PointWise::TransformPoint(SRBGF_GridPointInfoStruct &point) {
    point.Value = Apply(point.Value);
    // Counted before the report below, so the number shown includes this point.
    ++NumPointsDone;
    // A cancel asked for through the progress display ends the walk; the caller's tree is untouched.
    if (Task &&
        (Throttle.Due() ? Task->UpdateNumStepsComplete(NumPointsDone) : KV_CurrentOperationCanceled()))
        throw KV_CancelCurrentOperationException();
}

void SRBGF_SectionTreeTransformation_PointWise::Transform(SRBGF_SectionTree &tree) {
    // A cancel already pending returns quietly with no exception, whereas one noticed during the
    // walk leaves as KV_CancelCurrentOperationException.
    if (KV_CurrentOperationCanceled())
        return;
    SRBGF_SectionTree work = tree;
    // The switch governs the history record alone; the values are transformed either way.
    if (!InhibitMetadataModifications) {
        KV_StringStream longDescription;
        // The subclass lines end with their own newline, so this nl yields the empty line. A new
        // subclass must end its text the same way.
        longDescription << GetLongDescriptionLines() << nl
                        << SRBGF_SectionUtil_GetOperationPerformanceDescription();
        // The last argument is null because no second grid contributes a source history, unlike
        // when two grids are combined.
        SRBGF_SectionTreeUtil_RecordSectionTreeModification(work, "Modified", GetShortDescription(),
                                                            longDescription, nullptr);
    }
    KV_ProgressReportService_Task task(GetProgressMessage(), SRBGF_SectionTreeUtil_GetNumGridPoints(work), 0);
    // Task points at a local, so it must be cleared on every way out, exceptions included, or a
    // later TransformPoint would use a dead task. Declared after the task, the scope is destroyed
    // first.
    struct TaskScope {
        SRBGF_SectionTreeTransformation_PointWise &T;
        ~TaskScope() { T.Task = nullptr; }
    } scope{*this};
    Task = &task;
    // Restarted for each run, so a reused object does not carry over the previous count.
    NumPointsDone = 0;
    // One count runs on through all grids of the tree, since BeginTransformingNewGrid does
    // nothing.
    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        work,
        SRBGF_ConstGridInfoStructFunctor(
            this, &SRBGF_SectionTreeTransformation_PointWise::BeginTransformingNewGrid),
        SRBGF_GridPointInfoStructFunctor(this, &SRBGF_SectionTreeTransformation_PointWise::TransformPoint));
    tree = work;
}

KV_String SRBGF_SectionTreeTransformation_AddConstantToGrid::GetName() const {
    return "Add the constant " + GetConstantText() + " to all grid points";
}
// Transform stores this text in the tree's history, so it speaks of the change as done, while
// GetName offers it as a choice.
KV_String SRBGF_SectionTreeTransformation_AddConstantToGrid::GetShortDescription() const {
    return "The value " + GetConstantText() + " was added to all grid points";
}
KV_String SRBGF_SectionTreeTransformation_AddConstantToGrid::GetLongDescriptionLines() const {
    return "This grid was modified by adding " + GetConstantText() + " to the value of \nevery grid point.\n";
}
KV_String SRBGF_SectionTreeTransformation_AddConstantToGrid::GetProgressMessage() const {
    return "Adding " + GetConstantText() + " to all grid points";
}

KV_String SRBGF_SectionTreeTransformation_MultiplyGridByConstant::GetName() const {
    return "Multiply the value of all grid points by " + GetConstantText();
}
KV_String SRBGF_SectionTreeTransformation_MultiplyGridByConstant::GetShortDescription() const {
    return "All grid points were multiplied by " + GetConstantText();
}
KV_String SRBGF_SectionTreeTransformation_MultiplyGridByConstant::GetLongDescriptionLines() const {
    return "This grid was modified by multiplying every grid point by " + GetConstantText() + ".\n";
}
KV_String SRBGF_SectionTreeTransformation_MultiplyGridByConstant::GetProgressMessage() const {
    return "Multiplying all grid points by " + GetConstantText();
}

KV_String SRBGF_SectionTreeTransformation_EnergyToDecibelDomain::GetName() const {
    return "Convert from noise energy to noise decibel domain (10*Log10(x))";
}
KV_String SRBGF_SectionTreeTransformation_EnergyToDecibelDomain::GetShortDescription() const {
    return "The grid was converted from the noise energy to the noise decibel domain";
}
KV_String SRBGF_SectionTreeTransformation_EnergyToDecibelDomain::GetLongDescriptionLines() const {
    return "This grid was modified by converting each point from the noise energy\n"
           "to the noise decibel domain by applying the function 10*Log10(x).\n";
}
KV_String SRBGF_SectionTreeTransformation_EnergyToDecibelDomain::GetProgressMessage() const {
    return "Converting from noise energy to noise decibel domain";
}
double SRBGF_SectionTreeTransformation_EnergyToDecibelDomain::Apply(double value) const {
    return SRBGF_EnergyToDecibels(value);
}

KV_String SRBGF_SectionTreeTransformation_DecibelToEnergyDomain::GetName() const {
    return "Convert from noise decibel to noise energy domain (10^(x/10))";
}
KV_String SRBGF_SectionTreeTransformation_DecibelToEnergyDomain::GetShortDescription() const {
    return "The grid was converted from the noise decibel to the noise energy domain";
}
KV_String SRBGF_SectionTreeTransformation_DecibelToEnergyDomain::GetLongDescriptionLines() const {
    return "This grid was modified by converting each point from the noise decibel\n"
           "to the noise energy domain by applying the function 10^(x/10).\n";
}
KV_String SRBGF_SectionTreeTransformation_DecibelToEnergyDomain::GetProgressMessage() const {
    return "Converting from noise decibel to noise energy domain";
}
double SRBGF_SectionTreeTransformation_DecibelToEnergyDomain::Apply(double value) const {
    return SRBGF_DecibelsToEnergy(value);
}

// A cancel during the walk reaches the caller as an exception; the local transformation is then
// discarded.
void SRBGF_AddConstantToGrid(SRBGF_SectionTree &tree, double constant, bool inhibitMetadataModifications) {
    SRBGF_SectionTreeTransformation_AddConstantToGrid t(constant);
    t.SetInhibitMetadataModifications(inhibitMetadataModifications);
    t.Transform(tree);
}
void SRBGF_MultiplyGridByConstant(SRBGF_SectionTree &tree, double constant,
                                  bool inhibitMetadataModifications) {
    SRBGF_SectionTreeTransformation_MultiplyGridByConstant t(constant);
    t.SetInhibitMetadataModifications(inhibitMetadataModifications);
    t.Transform(tree);
}
void SRBGF_ConvertFromEnergyToDecibelDomain(SRBGF_SectionTree &tree, bool inhibitMetadataModifications) {
    SRBGF_SectionTreeTransformation_EnergyToDecibelDomain t;
    t.SetInhibitMetadataModifications(inhibitMetadataModifications);
    t.Transform(tree);
}
void SRBGF_ConvertFromDecibelToEnergyDomain(SRBGF_SectionTree &tree, bool inhibitMetadataModifications) {
    SRBGF_SectionTreeTransformation_DecibelToEnergyDomain t;
    t.SetInhibitMetadataModifications(inhibitMetadataModifications);
    t.Transform(tree);
}
