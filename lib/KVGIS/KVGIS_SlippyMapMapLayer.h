#pragma once
// The web map tile layer (type "SlippyMap", code 7): a background map put together from the
// 256 x 256 tiles of a web tile service in the Web Mercator tile scheme, at the integer zoom level
// that suits the canvas. The layer keeps one map image per canvas, into which it copies the tiles
// the tile manager hands out, and draws it under every other layer; the attribution and, when
// asked, a block of debug data go over everything. An on-screen view (one that lends its canvas a
// persistent-picture support) never waits: it shows substitutes and is asked to redraw after
// 250 ms while visible tiles are still downloading. Any other rendering (export, printing) waits
// for its tiles, driving the download manager in polling mode. The layer demands the Web Mercator
// projection. Main thread only.

#include "KVGIS_OptionsMapLayer.h"
#include "KVGIS_SlippyMapTileManager.h"

#include "KVIMG_Image.h"
#include "KVPIC_Canvas.h"

#include "KV_InitializationService.h"
#include "KV_UID.h"

#include <cstdint>

class KVGIS_Canvas;

KV_String KVGIS_SlippyMapMapLayer_GetTileAddressingSchemeName(int32_t scheme);

struct KVGIS_SlippyMapMapLayerOptions {
    // The defaults below; in development mode the preset of the default tile service.
    KVGIS_SlippyMapMapLayerOptions();

    KV_String Name;
    KV_String TileURLPrefix;
    KV_String TileURLSuffix;
    int32_t TileAddressingScheme;
    int32_t MinZoomLevel;
    int32_t MaxZoomLevel;
    KV_String AttributionText;
    // "intres:" and the name of a bitmap resource of the program, or an image file's name.
    KV_String AttributionLogo;
    int32_t LuminanceDelta;  // percent
    int32_t SaturationDelta; // percent

    // The name of unnamed options.
    static KV_String GetDefaultOptionsName();

    bool operator==(const KVGIS_SlippyMapMapLayerOptions &other) const;
    bool operator!=(const KVGIS_SlippyMapMapLayerOptions &other) const { return !(*this == other); }

    enum DrawFlagsType : uint32_t {
        DrawFlags_Map = 1,
        DrawFlags_DebugDataAndAttribution = 2,
    };
    void Draw(KVGIS_Canvas &canvas, uint32_t flags) const;
};

// The development-mode preset: the default tile service, its name, addressing and attribution.
KVGIS_SlippyMapMapLayerOptions KVGIS_SlippyMapMapLayer_GetDevelopmentModePreset();

// The bytes of the three first strings, then the scheme, the zoom range and the two deltas as
// 4-byte little-endian integers, then the bytes of the attribution text and logo.
KV_Hasher &operator<<(KV_Hasher &hasher, const KVGIS_SlippyMapMapLayerOptions &options);
uint32_t KV_Quick32BitHash(const KVGIS_SlippyMapMapLayerOptions &options);

// With an empty name the folder itself is used; a missing sub-folder gives the defaults whole.
void KVGIS_SetSlippyMapMapLayerOptions(KV_RegistryFolder *folder, const KV_String &name,
                                       const KVGIS_SlippyMapMapLayerOptions &options);
KVGIS_SlippyMapMapLayerOptions
KVGIS_GetSlippyMapMapLayerOptions(const KV_RegistryFolder *folder, const KV_String &name,
                                  const KVGIS_SlippyMapMapLayerOptions &defaults);

// The last layout of the web tile layers on one canvas, kept in the canvas's persistent-picture
// support between draws (all web tile layers drawn on one canvas share it).
class KVGIS_SlippyMapPersistentPictureStateBase : public KVPIC_Canvas_PersistentPictureStateBase {
public:
    // Marks a zoom level or tile index of no layout.
    static constexpr int32_t NoLayout = -9999;

    double ScaleRatio = -9999.0001;
    KV_Rectangle<double> VisibleBBox{-9999.0001, -9999.0001, 1.0, 1.0};
    KV_UID OptionsHash;
    int32_t LayoutCount = 0;
    int32_t ZoomLevel = NoLayout;
    double RealZoomLevel = -9999.0;
    int32_t CurrentTileXIndex1 = NoLayout;
    int32_t CurrentTileXIndex2 = NoLayout;
    int32_t CurrentTileYIndex1 = NoLayout;
    int32_t CurrentTileYIndex2 = NoLayout;
    KVIMG_Image MapImage{KVIMG_Size(2, 2), 24};
    struct MapImageBBoxType {
        double Left = -9999.0, Bottom = -9999.0, Right = -9999.0, Top = -9999.0;
    } MapImageBBox;
    bool DownloadingVisible = false;
};

// The whole zoom level a canvas of the fractional level draws at: the level just below it (or the
// level it is within 0.001 of), kept within the options' range, the minimum winning. NoLayout for a
// level the tile scheme cannot address: a canvas level that is not a finite number (a view beyond
// Web Mercator's latitudes), or a result below 0 or above 30, where 32-bit tile indices end.
int32_t KVGIS_SlippyMapMapLayer_GetIntegerZoomLevel(double canvasZoomLevel,
                                                    const KVGIS_SlippyMapMapLayerOptions &options);

// The key of that state in a persistent-picture support.
extern const KV_UID KVGIS_SlippyMapPersistentPictureStateKey;

class KVGIS_SlippyMapMapLayerRef
    : public KVGIS_OptionsMapLayerRef<KVGIS_SlippyMapMapLayerRef, KVGIS_SlippyMapMapLayerOptions,
                                      &KVGIS_SetSlippyMapMapLayerOptions,
                                      &KVGIS_GetSlippyMapMapLayerOptions> {
public:
    explicit KVGIS_SlippyMapMapLayerRef(const KVGIS_MapLayerType &type) : KVGIS_OptionsMapLayerRef(type) {}
    KVGIS_SlippyMapMapLayerRef(const KVGIS_SlippyMapMapLayerRef &other) = default;
    ~KVGIS_SlippyMapMapLayerRef() override = default;

    KV_String GetName() const override;
    void DisplayOptionsDialogBox() override;
    bool ShouldDisplayOnlyAtSlippyMapZoomLevels() const override;
    // Always Web Mercator.
    bool RequiresProjection(KVGIS_CoordinateSystem &required, KV_Point<double> point,
                            const KVGIS_CoordinateSystem &current) const override;
    // All zero: the layer has no extent of its own.
    KVGIS_BBox GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const override;
    // The map in the first stage, the attribution and debug data in the last.
    void Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const override;
};

class KVGIS_SlippyMapMapLayerType : public KVGIS_MapLayerType {
public:
    KV_String GetTypeName() const override { return "SlippyMap"; }
    int32_t GetTypeCode() const override { return 7; }
    KVGIS_MapLayerRef *CreateNewRef() const override { return new KVGIS_SlippyMapMapLayerRef(*this); }
};
extern KVGIS_SlippyMapMapLayerType KVGIS_SlippyMapMapLayerTypeInstance;

KVGIS_MapLayer KVGIS_GetSlippyMapMapLayer();
KVGIS_MapLayer KVGIS_GetSlippyMapMapLayer(const KVGIS_SlippyMapMapLayerOptions &options);

// Kept in the configuration topic "SlippyMapGlobalOptions".
extern bool KVGIS_SlippyMapMapLayer_ConstrainToIntegerZoomLevels;
extern bool KVGIS_SlippyMapMapLayer_ShowDebugData;
// The host of the default tile service that the development-mode preset names (a setting of the
// same topic, "DefaultTileServiceHost").
extern KV_String KVGIS_SlippyMapMapLayer_DefaultTileServiceHost;

// Shows the options dialog and edits the options in place; throws KV_CancelCurrentOperationException
// when the user cancels. Set by the GIS user interface.
using SlippyMapMapLayerEditOptionsCallbackType = void (*)(KVGIS_SlippyMapMapLayerOptions &options);
extern SlippyMapMapLayerEditOptionsCallbackType SlippyMapMapLayerEditOptionsCallback;

// Registers the layer type at the first stage, loads the global options at the fourth and saves
// them at the tenth.
void KVGIS_SlippyMapMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage);
