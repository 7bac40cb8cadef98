#pragma once
// Grid transformations: changes made to a grid file held in memory, each recorded in the file's own
// source history. This is the root of every transformation and the four that change each valid data
// point by one rule (add a constant, multiply by one, noise energy to decibels and back), with free
// functions for callers that want the operation without an object. A transformation works on a copy
// of the tree and puts it in place only when it completes, so a cancel or a failure part-way leaves
// the caller's tree exactly as it was.

#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeUtil_GridPointApplicator.h"

#include "KV_ProgressReportService.h"
#include "KV_String.h"

class SRBGF_SectionTreeTransformation {
public:
    virtual ~SRBGF_SectionTreeTransformation() = default;
    virtual KV_String GetName() const { return "Null Transformation"; }
    virtual KV_String GetDescription() const { return GetName(); }
    virtual bool CanTransform(const SRBGF_SectionTree &) const { return true; }
    virtual void Transform(SRBGF_SectionTree &) {}
};

// The frame shared by the point-wise transformations: the metadata record, the point count, the
// progress task and the writable walk over a copy of the tree.
class SRBGF_SectionTreeTransformation_PointWise : public virtual SRBGF_SectionTreeTransformation {
public:
    void SetInhibitMetadataModifications(bool inhibit) { InhibitMetadataModifications = inhibit; }
    void BeginTransformingNewGrid(const SRBGF_GridInfoStruct &) {}
    void TransformPoint(SRBGF_GridPointInfoStruct &point);
    void Transform(SRBGF_SectionTree &tree) override;

protected:
    // What one transformation says about itself and does to a value.
    virtual KV_String GetShortDescription() const = 0;
    // The lines before the empty line and the operation-performance text.
    virtual KV_String GetLongDescriptionLines() const = 0;
    virtual KV_String GetProgressMessage() const = 0;
    virtual double Apply(double value) const = 0;

    bool InhibitMetadataModifications = false;
    int32_t NumPointsDone = 0;
    KV_ProgressReportService_Task *Task = nullptr;
    KV_ProgressReportService_LoopThrottle Throttle;
};

// A point-wise transformation with a constant, which its texts show in the framework's default
// number notation (3, 2.5).
class SRBGF_SectionTreeTransformation_PointWiseWithConstant
    : public SRBGF_SectionTreeTransformation_PointWise {
public:
    explicit SRBGF_SectionTreeTransformation_PointWiseWithConstant(double constant) : Constant(constant) {}
    double GetConstant() const { return Constant; }
    void SetConstant(double constant) { Constant = constant; }

protected:
    KV_String GetConstantText() const;
    double Constant;
};

class SRBGF_SectionTreeTransformation_AddConstantToGrid
    : public SRBGF_SectionTreeTransformation_PointWiseWithConstant {
public:
    using SRBGF_SectionTreeTransformation_PointWiseWithConstant::
        SRBGF_SectionTreeTransformation_PointWiseWithConstant;
    KV_String GetName() const override;

protected:
    KV_String GetShortDescription() const override;
    KV_String GetLongDescriptionLines() const override;
    KV_String GetProgressMessage() const override;
    double Apply(double value) const override { return value + Constant; }
};

class SRBGF_SectionTreeTransformation_MultiplyGridByConstant
    : public SRBGF_SectionTreeTransformation_PointWiseWithConstant {
public:
    using SRBGF_SectionTreeTransformation_PointWiseWithConstant::
        SRBGF_SectionTreeTransformation_PointWiseWithConstant;
    KV_String GetName() const override;

protected:
    KV_String GetShortDescription() const override;
    KV_String GetLongDescriptionLines() const override;
    KV_String GetProgressMessage() const override;
    double Apply(double value) const override { return value * Constant; }
};

// An energy of 0 or less has no decibel value: it becomes minus infinity, below every lower limit,
// so the point counts as missing data. The logarithm is never asked for it.
class SRBGF_SectionTreeTransformation_EnergyToDecibelDomain
    : public SRBGF_SectionTreeTransformation_PointWise {
public:
    KV_String GetName() const override;

protected:
    KV_String GetShortDescription() const override;
    KV_String GetLongDescriptionLines() const override;
    KV_String GetProgressMessage() const override;
    double Apply(double value) const override;
};

class SRBGF_SectionTreeTransformation_DecibelToEnergyDomain
    : public SRBGF_SectionTreeTransformation_PointWise {
public:
    KV_String GetName() const override;

protected:
    KV_String GetShortDescription() const override;
    KV_String GetLongDescriptionLines() const override;
    KV_String GetProgressMessage() const override;
    double Apply(double value) const override;
};

// 10 log10 of an energy; minus infinity for an energy of 0 or less.
double SRBGF_EnergyToDecibels(double energy);
// 10^(level / 10), through the natural exponential.
double SRBGF_DecibelsToEnergy(double level);

void SRBGF_AddConstantToGrid(SRBGF_SectionTree &tree, double constant, bool inhibitMetadataModifications);
void SRBGF_MultiplyGridByConstant(SRBGF_SectionTree &tree, double constant,
                                  bool inhibitMetadataModifications);
void SRBGF_ConvertFromEnergyToDecibelDomain(SRBGF_SectionTree &tree, bool inhibitMetadataModifications);
void SRBGF_ConvertFromDecibelToEnergyDomain(SRBGF_SectionTree &tree, bool inhibitMetadataModifications);
