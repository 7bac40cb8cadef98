#include "Dravik_ContourPicturePlot.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_StringStream.h"
#include "KV_TextStreamFormatter.h"
#include "KV_UID.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "TESSAM_PlotDocumentType.h"
#include "TESSAM_PlotOptionKeys.h"

#include <cstring>

namespace {

// The plot options' keys and values this plot sets.
const char *const ContourLevelsMethodKey = TESSAM_PlotKey_ContourLevelsMethod;
const char *const ManualExactLevelsKey = TESSAM_PlotKey_ManualExactLevels;
const char *const ContourStylesKey = TESSAM_PlotKey_ContourStyles;
const char *const ContourLabelMethodKey = TESSAM_PlotKey_ContourLabelMethod;
const char *const ClipAtGridEdgeKey = TESSAM_PlotKey_ClipContoursAtGridEdge;
const char *const LegendFormKey = TESSAM_PlotKey_LegendForm;
// Every level is drawn in the first style, the primary contours', labelled with its level and the
// grid's units.
const char *const PrimaryStyleLabel = "{Level} {Units}";
// The model plot's key cell is the one that speaks of the contours; its title names the plot
// file, which for the picture's own plot file is the grid's name.
const char *const KeyCellMark = "{Metric} contours";
const char *const PlotNameSymbol = "{PlotFilename";
const char *const GridNameSymbol = "{GridFilename";

KV_String Joined(const std::vector<KV_String> &items) {
    KV_String text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

std::vector<KV_String> LevelTexts(const KV_Array<double> &levels) {
    std::vector<KV_String> texts;
    for (int32_t i = 0; i < levels.GetLength(); ++i)
        texts.push_back(Dravik_FormatContourPictureLevel(levels[i]));
    return texts;
}

std::vector<KV_String> LevelTexts(const std::vector<double> &levels) {
    std::vector<KV_String> texts;
    for (double level : levels)
        texts.push_back(Dravik_FormatContourPictureLevel(level));
    return texts;
}

// The words of the model plot's texts that name the grid's units, left out of a plot of a grid
// without units (a number-above metric counts events): a title never ends in a dangling "in".
const char *const UnitPhrases[] = {" in {Units}", " ({Units})", " {Units}"};

// Each occurrence of what replaced by by.
KV_String Replaced(KV_String text, const char *what, const char *by) {
    const int32_t length = int32_t(std::strlen(what));
    for (int32_t at = text.FindIndexOfFirstOccurrence(what); at >= 0;
         at = text.FindIndexOfFirstOccurrence(what))
        text.Replace(at, length, by);
    return text;
}

// The plotter's number list: the values separated by commas.
KV_String NumberList(const KV_Array<double> &levels) {
    KV_String text;
    for (int32_t i = 0; i < levels.GetLength(); ++i) {
        if (i > 0)
            text += ", ";
        text += Dravik_FormatContourPictureLevel(levels[i]);
    }
    return text;
}

// A text without its words on the grid's units.
KV_String WithoutUnits(KV_String text) {
    for (const char *phrase : UnitPhrases)
        text = Replaced(text, phrase, "");
    return text;
}

// The form's text cells, every level down: the key cell gets the key text, the plot's name in any
// cell becomes the grid's, and for a grid without units the words on its units go.
void RewriteFormTexts(KV_RegistryFolder &folder, const KV_String &keyText, bool gridHasUnits) {
    const KV_String content("Content");
    if (folder.DoesExist(content) && !folder.IsFolder(content)) {
        const KV_String text = KV_GetString(&folder, content, KV_String());
        const KV_String rewritten = text.FindIndexOfFirstOccurrence(KeyCellMark) >= 0
                                        ? keyText
                                        : Replaced(text, PlotNameSymbol, GridNameSymbol);
        KV_SetString(&folder, content, gridHasUnits ? rewritten : WithoutUnits(rewritten));
    }
    for (auto it = folder.GetKeyItemPairs(); it.IsValid(); it.Increment())
        if (it.Value().Value->GetKind() == KV_RegistryItemKind::Folder)
            RewriteFormTexts(static_cast<KV_RegistryFolder &>(*it.Value().Value), keyText, gridHasUnits);
}

KV_RegistryFolder *PrimaryStyle(KV_RegistryFolder &plot, const KV_FileName &modelPlot) {
    KV_RegistryItemSequence *styles =
        plot.GetSequenceIfExists(ContourStylesKey) ? plot.GetSequence(KV_String(ContourStylesKey)) : nullptr;
    KV_RegistryItem *first = styles ? styles->GetItem(0) : nullptr;
    if (!first || first->GetKind() != KV_RegistryItemKind::Folder ||
        !static_cast<KV_RegistryFolder *>(first)->IsFolder("ID"))
        throw KV_Exception("Picture Not Drawn",
                           "The model plot \"" + modelPlot.GetPathName() +
                               "\" has no contour style to draw the case's contours in.");
    return static_cast<KV_RegistryFolder *>(first);
}

} // namespace

KV_String Dravik_FormatContourPictureLevel(double level) {
    KV_StringStream s;
    s << KV_TextFormatterAttributeType_Precision(6) << level;
    return s;
}

std::vector<double> Dravik_GetContourLevelsReachingGridEdge(const SRBGF_SectionTree &grid,
                                                            const KV_Array<double> &levels) {
    std::vector<SRBGF_Float> asked;
    for (int32_t i = 0; i < levels.GetLength(); ++i)
        asked.push_back(SRBGF_Float(levels[i]));
    const std::vector<KVCG_Polygon> contours = SRBGF_SectionTreeUtil_ComputeContours(grid, asked);
    std::vector<double> reaching;
    // The contour's points along the defined area's boundary carry no point information.
    for (int32_t i = 0; i < levels.GetLength(); ++i)
        if (contours[size_t(i)].HasInfo() && contours[size_t(i)].ContainsInfo(nullptr))
            reaching.push_back(levels[i]);
    return reaching;
}

KV_String Dravik_GetContourPictureKeyText(const KV_Array<double> &levels,
                                          const std::vector<double> &reachingEdge, bool gridHasUnits) {
    // Short lines: the key shares its row with the scale bar and the north arrow.
    KV_String text;
    if (levels.GetLength() == 0) {
        text = "{Metric} in {Units}: the case exports\nno contour levels, so none are drawn";
    } else {
        text = "{Metric} contours in {Units} at " + Joined(LevelTexts(levels)) +
               ",\nthe case's contour levels, each labelled with its level";
        if (reachingEdge.size() == 1)
            text += "\nThe " + Dravik_FormatContourPictureLevel(reachingEdge[0]) +
                    " contour is left open at the grid's edge:\nthe grid is smaller than it";
        else if (!reachingEdge.empty())
            text += "\nThe " + Joined(LevelTexts(reachingEdge)) +
                    " contours are left open at the grid's edge:\nthe grid is smaller than they are";
    }
    text += "\nGrid {GridFilename {FileName}}";
    return gridHasUnits ? text : WithoutUnits(text);
}

void Dravik_WriteContourPicturePlot(const KV_FileName &modelPlot, const KV_FileName &plotFile,
                                    const KV_Array<double> &levels, const KV_String &keyText,
                                    bool gridHasUnits) {
    KV_RegistryFolder plot;
    KVXREG_LoadFolderFromFileInXMLFormat(modelPlot, plot, TESSAM_PlotDocumentTypeName,
                                         TESSAM_GetPlotDocumentTypeUID());
    KV_RegistryFolder *primary = PrimaryStyle(plot, modelPlot);
    KV_SetString(primary, "Label",
                 gridHasUnits ? KV_String(PrimaryStyleLabel) : WithoutUnits(PrimaryStyleLabel));
    KV_SetBool(primary, "DrawOutline", true);

    // One list of exact levels, all in the primary style.
    KV_RegistryItemSequence *list = KV_GetClearedSequence(&plot, ManualExactLevelsKey);
    if (levels.GetLength() > 0) {
        KV_RegistryFolder scratch;
        KV_RegistryFolder *entry = scratch.GetFolder(KV_String(KV_SequenceItemKey));
        KV_SetString(entry, "Levels", NumberList(levels));
        entry->AssumeOwnership("StyleID", primary->GetExistingFolder("ID")->Clone());
        KV_MoveSequenceItem(scratch, list);
    }
    KV_SetInt32(&plot, ContourLevelsMethodKey, TESSAM_PlotOption::ContourLevelsMethod_ManualExact);
    KV_SetInt32(&plot, ContourLabelMethodKey, TESSAM_PlotOption::ContourLabelMethod_Automatic);
    KV_SetBool(&plot, ClipAtGridEdgeKey, true);
    KV_SetBool(&plot, "ShowContours", levels.GetLength() > 0);
    if (KV_RegistryFolder *form = plot.GetFolderIfExists(LegendFormKey))
        RewriteFormTexts(*form, keyText, gridHasUnits);
    KVXREG_SaveFolderToFileInXMLFormat(plotFile, plot, TESSAM_PlotDocumentTypeName,
                                       TESSAM_GetPlotDocumentTypeUID());
}
