#pragma once
// The reader of the one-line quick-add commands typed into an item grid's quick-add box, such as
// "tr90r5000". A caller registers the parameters its command language knows, parses one text,
// then asks which parameters were present and their values (an absent one gives its default).
// Names are matched without regard to case, in registration order, with a look-ahead at the
// character after the name. Every failure of the text is a message for the user, marked with
// where it occurred; nothing is thrown. A parse does not reset the records, so every text gets a
// newly built parser. The parser knows nothing of units: the caller converts ranges and values, and
// names the unit and the digits a page shows them with.

#include "KV_Array.h"
#include "KV_String.h"

#include <cstdint>

class Dravik_QuickAddParser {
public:
    struct ParameterInfoType {
        enum ParameterTypeType : int32_t {
            ParameterType_Flag = 0,
            ParameterType_Double = 1,
            ParameterType_Int32 = 2,
            ParameterType_String = 3,
            ParameterType_DoubleString = 4,
            ParameterType_DoubleFlag = 5,
        };

        ParameterTypeType ParameterType = ParameterType_Flag;
        int32_t Id = 0;
        // Lower case.
        KV_String Name;
        double MinValue = 0;
        double MaxValue = 0;
        // How a message names a number parameter's limits: as the page's input shows a number of
        // the parameter's field, to its significant digits (0: as written, bare) and with its unit's
        // name (empty: none).
        int32_t SignificantDigits = 0;
        KV_String UnitName;
        int32_t MinInt32Value = 0;
        int32_t MaxInt32Value = 0;
        // The flag words of a number-with-flag parameter, one a line.
        KV_String FlagNames;
        bool IsRequired = false;
        bool WasPresent = false;
        double DoubleValue = 0;
        int32_t Int32Value = 0;
        KV_String StringValue;
        KV_String FlagValue;

        // The name with the form of its value, as messages and callers' help lists show it.
        KV_String GetHumanName() const;
    };

    Dravik_QuickAddParser();
    ~Dravik_QuickAddParser();

    void AddFlagParameter(int32_t id, const KV_String &name);
    void AddOptionalDoubleParameter(int32_t id, const KV_String &name, double minValue, double maxValue,
                                    double defaultValue);
    void AddRequiredDoubleParameter(int32_t id, const KV_String &name, double minValue, double maxValue);
    void AddOptionalInt32Parameter(int32_t id, const KV_String &name, int32_t minValue, int32_t maxValue,
                                   int32_t defaultValue);
    void AddRequiredInt32Parameter(int32_t id, const KV_String &name, int32_t minValue, int32_t maxValue);
    void AddOptionalStringParameter(int32_t id, const KV_String &name, const KV_String &defaultValue);
    void AddRequiredStringParameter(int32_t id, const KV_String &name);
    void AddOptionalDoubleStringParameter(int32_t id, const KV_String &name, double minValue, double maxValue,
                                          double defaultValue, const KV_String &defaultText);
    void AddOptionalDoubleWithOptionalFlagParameter(int32_t id, const KV_String &name,
                                                    const KV_String &flagNames, double minValue,
                                                    double maxValue, double defaultValue,
                                                    const KV_String &defaultFlag);

    // A number parameter's limits are named in messages as the page's input shows a number of the
    // field it sets (the limits are in the unit named); a number typed as a message names a limit is
    // taken as that limit.
    void SetParameterShownAs(int32_t id, int32_t significantDigits, const KV_String &unitName);

    // Empty when the text was understood; otherwise the whole message for the user, ending with a
    // copy of the text marked where the error occurred.
    KV_String Parse(const KV_String &text);

    bool WasParameterPresent(int32_t id) const;
    double GetDoubleParameterValue(int32_t id) const;
    int32_t GetInt32ParameterValue(int32_t id) const;
    KV_String GetStringParameterValue(int32_t id) const;
    KV_String GetFlagParameterValue(int32_t id) const;
    KV_String GetParameterHumanName(int32_t id) const;

private:
    bool ParameterAlreadyAdded(int32_t id) const;
    ParameterInfoType &AddParameter(int32_t id, const KV_String &name,
                                    ParameterInfoType::ParameterTypeType type);
    const ParameterInfoType &FindParameter(int32_t id) const;
    // Reads the whole working text, consuming it from the front; a message on the first failure.
    KV_String ParseImp(KV_CaseInsensitiveString &work);
    KV_String ReadValue(ParameterInfoType &parameter, KV_CaseInsensitiveString &work);
    KV_String Diagnose(KV_CaseInsensitiveString &work) const;

    KV_AutosizeArray<ParameterInfoType> Parameters;
    // The records in use; the array grows ahead of them.
    int32_t NumParameters = 0;
};
