#pragma once
// The line pattern dialog "Select Line Pattern": a choice of solid, four stock dash patterns, the
// railroad pattern or a custom list of segment lengths, with an example line. Choosing a stock
// pattern refills the custom controls with its lengths, so "Custom" starts from the stock
// pattern last chosen; a pattern equal to a stock one opens as that stock choice.

#include "KVF_ColumnGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVPIC_DashLinePattern.h"

class KVF_CheckBoxGlyph;
class KVF_ExclusiveAlternativeControlGroupGlyph;
class KVF_FloatListInputGlyph;
class KVPICxKVF_DashLinePatternDisplayGlyph;

class KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager : public KVF_ColumnGlyph {
public:
    // The choices, in their order.
    enum ChoiceType : int32_t {
        Choice_Solid = 0,
        Choice_Dashed = 1,
        Choice_LongDashed = 2,
        Choice_Dotted = 3,
        Choice_DotDash = 4,
        Choice_Railroad = 5,
        Choice_Custom = 6,
    };
    static constexpr int32_t NumChoices = 7;

    KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager();
    ~KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager() override;

    // Selects the first choice the pattern matches and fills the custom controls from it.
    void SetDashLinePattern(const KVPIC_DashLinePattern &pattern);
    const KVPIC_DashLinePattern &GetDashLinePattern() const { return Pattern; }

    // Every notification from the controls rebuilds the pattern from them first.
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;

    KVF_ExclusiveAlternativeControlGroupGlyph *GetChoice() const { return Choice; }
    KVF_CheckBoxGlyph *GetFirstSegmentVisibleCheckBox() const { return FirstSegmentVisible; }
    KVF_FloatListInputGlyph *GetSegmentLengthsInput() const { return SegmentLengths; }
    KVPICxKVF_DashLinePatternDisplayGlyph *GetExample() const { return Example; }

    // The pattern a choice other than "Custom" stands for.
    static KVPIC_DashLinePattern GetChoicePattern(ChoiceType choice);

private:
    void FillCustomControls();

    KVPIC_DashLinePattern Pattern;
    KVF_ExclusiveAlternativeControlGroupGlyph *Choice = nullptr;
    KVF_CheckBoxGlyph *FirstSegmentVisible = nullptr;
    KVF_FloatListInputGlyph *SegmentLengths = nullptr;
    KVPICxKVF_DashLinePatternDisplayGlyph *Example = nullptr;
};

class KVPICxKVF_DashLinePatternQueryDialogBox : public KVF_SimpleDialogBox {
public:
    explicit KVPICxKVF_DashLinePatternQueryDialogBox(const KVPIC_DashLinePattern &pattern);
    ~KVPICxKVF_DashLinePatternQueryDialogBox() override;

    void SetDashLinePattern(const KVPIC_DashLinePattern &pattern) { Pattern = pattern; }
    KVPIC_DashLinePattern GetDashLinePattern() const { return Pattern; }
    KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager *GetControlManager() const {
        return ControlManager;
    }

    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override;
    void LoadControls() override;
    void SaveControls() override;

private:
    KVPIC_DashLinePattern Pattern;
    KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager *ControlManager = nullptr;
};
