#pragma once
// The user-interface side of the grid transformations: each of the four transformations that take
// parameters (add a value, multiply by a value, merge with a second grid file, combine with one) is
// the grid library's transformation plus a dialog that asks for its parameters, starts from the
// answers last kept in the configuration store and keeps the confirmed ones there. A menu group of
// one item per transformation sends the command and update messages below; the owner of a grid
// document answers them through SRBGFxKVF_SectionTreeTransformation_HandleUpdate and
// SRBGFxKVF_SectionTreeTransformation_HandleCommand. The same source file tells the grid library,
// at "Initialize Global", which program is running, so the grid files it writes record it.

#include "SRBGF_SectionTreeDataHandle.h"
#include "SRBGF_SectionTreeTransformation.h"
#include "SRBGF_SectionTreeTransformation_CombineGrids.h"
#include "SRBGF_SectionTreeTransformation_MergeGrids.h"

#include "KVF_StandardCommands.h"

#include <cstdint>

class KVF_GroupMenuElement;

class SRBGFxKVF_SectionTreeTransformation : public virtual SRBGF_SectionTreeTransformation {
public:
    // Shows the parameter dialog; a cancel throws KV_CancelCurrentOperationException. The base
    // asks for nothing.
    virtual void QueryUserForTransformationParameters() {}
};

class SRBGFxKVF_SectionTreeTransformation_AddConstantToGrid
    : public SRBGF_SectionTreeTransformation_AddConstantToGrid,
      public SRBGFxKVF_SectionTreeTransformation {
public:
    explicit SRBGFxKVF_SectionTreeTransformation_AddConstantToGrid(double constant)
        : SRBGF_SectionTreeTransformation_AddConstantToGrid(constant) {}
    void QueryUserForTransformationParameters() override;
};

class SRBGFxKVF_SectionTreeTransformation_MultiplyGridByConstant
    : public SRBGF_SectionTreeTransformation_MultiplyGridByConstant,
      public SRBGFxKVF_SectionTreeTransformation {
public:
    explicit SRBGFxKVF_SectionTreeTransformation_MultiplyGridByConstant(double constant)
        : SRBGF_SectionTreeTransformation_MultiplyGridByConstant(constant) {}
    void QueryUserForTransformationParameters() override;
};

class SRBGFxKVF_SectionTreeTransformation_MergeGrids : public SRBGF_SectionTreeTransformation_MergeGrids,
                                                       public SRBGFxKVF_SectionTreeTransformation {
public:
    explicit SRBGFxKVF_SectionTreeTransformation_MergeGrids(const KV_FileName &secondGridFileName)
        : SRBGF_SectionTreeTransformation_MergeGrids(secondGridFileName) {}
    void QueryUserForTransformationParameters() override;
};

class SRBGFxKVF_SectionTreeTransformation_CombineGrids : public SRBGF_SectionTreeTransformation_CombineGrids,
                                                         public SRBGFxKVF_SectionTreeTransformation {
public:
    SRBGFxKVF_SectionTreeTransformation_CombineGrids(const KV_FileName &secondGridFileName,
                                                     const DataPointCombinationMethodType &method)
        : SRBGF_SectionTreeTransformation_CombineGrids(secondGridFileName, method) {}
    void QueryUserForTransformationParameters() override;
};

// Chosen from a grid menu item: apply the transformation to the grid of whoever handles it.
class SRBGFxKVF_SectionTreeTransformation_Apply_CommandMessage : public KVF_StandardCommandMessage {
public:
    enum ActionBeforeTransformationType : int32_t {
        ActionBeforeTransformation_None = 0,
        ActionBeforeTransformation_QueryUserForParameters = 1,
    };

    // The transformation is not owned; it outlives every menu.
    SRBGFxKVF_SectionTreeTransformation_Apply_CommandMessage(
        SRBGFxKVF_SectionTreeTransformation &transformation, ActionBeforeTransformationType action)
        : Transformation(transformation), Action(action) {}
    ~SRBGFxKVF_SectionTreeTransformation_Apply_CommandMessage() override;

    SRBGFxKVF_SectionTreeTransformation &GetTransformation() const { return Transformation; }
    bool QueryUserForParametersBeforeTransformation() const {
        return Action == ActionBeforeTransformation_QueryUserForParameters;
    }

private:
    SRBGFxKVF_SectionTreeTransformation &Transformation;
    ActionBeforeTransformationType Action;
};

// Asks whether the item's transformation applies to the grid of whoever handles it.
class SRBGFxKVF_SectionTreeTransformation_Apply_CommandUpdateMessage
    : public KVF_StandardCommandUpdateMessage {
public:
    explicit SRBGFxKVF_SectionTreeTransformation_Apply_CommandUpdateMessage(
        SRBGFxKVF_SectionTreeTransformation &transformation)
        : Transformation(transformation) {}
    ~SRBGFxKVF_SectionTreeTransformation_Apply_CommandUpdateMessage() override;

    SRBGFxKVF_SectionTreeTransformation &GetTransformation() const { return Transformation; }

private:
    SRBGFxKVF_SectionTreeTransformation &Transformation;
};

// Appends "&Add Value to Grid...", "Multipl&y Grid by Value...", "&Merge Grids..." and
// "&Combine Grids..." as the group's last children.
void SRBGFxKVF_SectionTreeTransformation_BuildMenu(KVF_GroupMenuElement *group);

// What the owner of a grid document does with the two messages. The update enables the item by the
// transformation's CanTransform on the tree opened read-only, and is handled. The command asks for
// the parameters first when the message says so (the user's cancel passes on outward, nothing
// transformed), then transforms the tree with write access that is ended whether Transform returns
// or throws, and is handled. A combination into a grid without a valid data point is refused with
// the grid's name before anything changes; afterwards the user is warned of the points the
// combination left missing, and of a grid left with none.
void SRBGFxKVF_SectionTreeTransformation_HandleUpdate(
    SRBGFxKVF_SectionTreeTransformation_Apply_CommandUpdateMessage &message,
    const SRBGF_SectionTreeHandle &document);
void SRBGFxKVF_SectionTreeTransformation_HandleCommand(
    SRBGFxKVF_SectionTreeTransformation_Apply_CommandMessage &message, SRBGF_SectionTreeHandle &document);

// Tells the user, as a warning, that a grid tool left the named grid with no valid data point, or
// with that many points that its combination left missing; says nothing otherwise.
void SRBGFxKVF_ReportMissingResults(const KV_String &gridName, int32_t numLeftMissing,
                                    int32_t numValidPoints);
