#pragma once
// The coordinate-system input: the chosen system's description as read-only text with a popup
// button that opens the chooser. The chooser shows one pane of parameters per coordinate-system
// type under a type dropdown, with the datum below every pane; it edits a whole
// KVGIS_CoordinateSystemInputToken, so the parameters typed in one pane survive a change of type
// and back. The chooser saves the choice to a "coordsys" file or a ".prj" file and loads it from
// a "coordsys" file; Ctrl+C and Ctrl+V copy and paste the choice as a small registry document.
// What the input is used for (usage bits) decides the long-lat display controls, whether a UTM
// zone may vary with the data, and whether the local X-Y system may be rotated.

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVF_NullContainerGlyph.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KV_UID.h"

#include <cstdint>

class KVF_CheckBoxContainerGlyph;
class KVF_DropdownSelectableClientContainerGlyph;
class KVF_ExclusiveAlternativeControlGroupGlyph;
class KVF_FloatInputGlyph;
class KVGISxKVF_CoordinateInputGlyph;
class KVGISxKVF_DatumInputGlyph;
class KVGISxKVF_LatitudeInputGlyph;
class KVPUxKVF_UnitsInputGlyph;
template <class T> class KVF_ParameterizedStringListDropdownGlyph;

enum KVGISxKVF_CoordinateSystemInput_OptionsType : uint32_t {
    KVGISxKVF_CoordinateSystemInput_Options_Usage_Input = 1,
    KVGISxKVF_CoordinateSystemInput_Options_Usage_Output = 2,
    KVGISxKVF_CoordinateSystemInput_Options_Usage_Storeage = 4,
    KVGISxKVF_CoordinateSystemInput_Options_Usage_Projection = 8,
    KVGISxKVF_CoordinateSystemInput_Options_ShowNameInLabel = 256,
};

class KVGISxKVF_CoordinateSystemInputGlyph : public KVF_TextRepresentedClientWithPopupButtonControlGlyph {
public:
    explicit KVGISxKVF_CoordinateSystemInputGlyph(unsigned long options);
    ~KVGISxKVF_CoordinateSystemInputGlyph() override;

    KVGIS_CoordinateSystemInputToken GetValue() const { return Token; }
    // Replaces the choice and its text; sends no notification.
    void SetValue(const KVGIS_CoordinateSystemInputToken &token);
    unsigned long GetOptions() const { return Options; }
    // The UTM zone the data lies in, which the chooser shows for a zone that varies with the data;
    // 0 for none known.
    void SetZoneOfData(int32_t zone) { ZoneOfData = zone; }

    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void ProcessPopupButtonPressed() override;
    KV_String Cust_GetButtonTooltipMessage() const override;
    KVR_Color Cust_GetInternalMarginColor() const override;
    void DispatchControlChangeNotification() override;

    void UpdateLabelText();
    void Copy();
    void Paste();

    static const char *const ClipboardDocumentType;
    static const KV_UID &GetClipboardDocumentUID();

private:
    unsigned long Options;
    KVGIS_CoordinateSystemInputToken Token;
    int32_t ZoneOfData = 0;
};

class KVGISxKVF_CompactCoordinateSystemInputGlyphChangeNotificationMessage
    : public KVF_ControlChangeNotificationMessage {
public:
    using KVF_ControlChangeNotificationMessage::KVF_ControlChangeNotificationMessage;
    ~KVGISxKVF_CompactCoordinateSystemInputGlyphChangeNotificationMessage() override;
    KVGISxKVF_CoordinateSystemInputGlyph *GetCompactCoordinateSystemInputGlyph() const;
};

// The chooser's editor of a whole token: the type dropdown with one pane per type.
class KVGISxKVF_LargeCoordinateSystemInputGlyph : public KVF_NullContainerGlyph {
public:
    explicit KVGISxKVF_LargeCoordinateSystemInputGlyph(unsigned long options);
    ~KVGISxKVF_LargeCoordinateSystemInputGlyph() override;

    // The UTM zone the data lies in (0 for none known): where the token's zone varies with the
    // data, the greyed zone choice shows this one, and the token keeps its own. Set before SetValue.
    void SetZoneOfData(int32_t zone) { ZoneOfData = zone; }
    // Fills every pane from the token, whichever type it selects.
    void SetValue(const KVGIS_CoordinateSystemInputToken &token);
    // Reads every pane, not only the selected one.
    KVGIS_CoordinateSystemInputToken GetValue() const;
    void ValidateSelf() override;

    // The parameter controls of one projection pane; the conic panes have standard parallels,
    // Web Mercator has only its false origin.
    struct ProjectionPane {
        KVGISxKVF_CoordinateInputGlyph *Center = nullptr;
        KVGISxKVF_LatitudeInputGlyph *FirstParallel = nullptr;
        KVGISxKVF_LatitudeInputGlyph *SecondParallel = nullptr;
        KVF_FloatInputGlyph *FalseEasting = nullptr;
        KVF_FloatInputGlyph *FalseNorthing = nullptr;
        KVPUxKVF_UnitsInputGlyph *Units = nullptr;
    };
    struct Controls {
        KVF_DropdownSelectableClientContainerGlyph *TypeContainer = nullptr;
        KVGISxKVF_DatumInputGlyph *Datum = nullptr;
        // Long-lat, with input or output usage only.
        KVF_ParameterizedStringListDropdownGlyph<KV_String> *Presentation = nullptr;
        KVF_ParameterizedStringListDropdownGlyph<KV_String> *Order = nullptr;
        // UTM; the check box only where the zone may vary.
        KVF_ParameterizedStringListDropdownGlyph<KV_String> *Zone = nullptr;
        KVF_CheckBoxContainerGlyph *ZoneFixed = nullptr;
        KVF_ExclusiveAlternativeControlGroupGlyph *FalseEastingMethod = nullptr;
        KVF_FloatInputGlyph *UserFalseEasting = nullptr;
        KVF_ExclusiveAlternativeControlGroupGlyph *FalseNorthingMethod = nullptr;
        KVF_FloatInputGlyph *UserFalseNorthing = nullptr;
        // Local X-Y; no rotation with projection usage.
        KVF_FloatInputGlyph *ReferenceX = nullptr;
        KVF_FloatInputGlyph *ReferenceY = nullptr;
        KVGISxKVF_CoordinateInputGlyph *LongLatReference = nullptr;
        KVPUxKVF_UnitsInputGlyph *XYUnits = nullptr;
        KVF_FloatInputGlyph *Rotation = nullptr;
        ProjectionPane AlbersConicalEqualArea, AzimuthalEquidistant, Equirectangular,
            LambertAzimuthalEqualArea, LambertConformalConic, Orthographic, Stereographic, WebMercator;
    };
    const Controls &GetControls() const { return C; }

    // The type dropdown's entries in order, each with its code and help topic.
    struct TypeEntry {
        const char *Label;
        KVGIS_CoordinateSystemCodeType Code;
        const char *HelpTopic;
    };
    static const TypeEntry TypeEntries[11];
    // The UTM zone dropdown's text of a zone.
    static KV_String GetZoneEntryText(int32_t zone);

private:
    KVF_Glyph *MakeLongLatPane();
    KVF_Glyph *MakeUTMPane();
    KVF_Glyph *MakeXYPane();
    KVF_Glyph *MakeProjectionPane(ProjectionPane &pane, bool withCenter, bool withParallels);
    bool HasUsage(unsigned long bits) const { return (Options & bits) != 0; }

    unsigned long Options;
    KVGIS_CoordinateSystemInputToken Token;
    int32_t ZoneOfData = 0;
    Controls C;
};
