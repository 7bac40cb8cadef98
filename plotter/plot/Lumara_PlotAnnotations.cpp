// The grid file's geographic features on the plot: point, line and area features are matched
// against the plot's rules (the first rule whose category and name patterns match decides, and a
// hidden rule hides the feature), drawn in their stage with their layer names and attribute
// records, and searched for the feature nearest to a clicked point.

#include "Lumara_PlotAnnotations.h"
#include "KVADT_Record.h"
#include "KVCG_TurtleCursor.h"
#include "KVGIS_Canvas.h"
#include "KVPIC_Brush.h"
#include "KV_Point.h"
#include "KV_RegularExpression.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"
#include "Lumara_ClosestObjectManager.h"
#include "Lumara_Plot.h"
#include "Lumara_PlotDrawers.h"
#include "SRBGF_SectionUtil.h"
#include "SRBGF_SectionVisitor.h"
#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_Metadata.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Set = LumaraPlotOptionsSet;

// Letters are compared without regard to case.
constexpr uint32_t PatternOptions = 1;

// One rule made ready for matching: its two filters compiled once per pass, so that no pattern is
// compiled again for each feature. RuleRef points into the plot's own options, so a table is good
// only while those rules stay in place; the visitors below therefore build theirs for one tour and
// drop it with themselves.
template <class Rule> struct RuleTableNodeStruct {
    KV_RegularExpression CategoryPattern;
    KV_RegularExpression NamePattern;
    double LabelOffset = 0; // points only: canvas millimetres from the point to the label's top
    const Rule *RuleRef = nullptr;
};

// Keeps the order of the rule list, which decides the outcome, since GetMatchingRuleNode stops at
// the first match.
template <class Rule> using RuleTableType = std::vector<RuleTableNodeStruct<Rule>>;

// Compiles every rule, the hidden ones too: a hidden rule has to stay in the table to stop its
// features from reaching a later rule that would show them.
template <class Rule> RuleTableType<Rule> InitializeRuleTable(const KV_List<Rule> &rules) {
    RuleTableType<Rule> table;
    for (auto *l = rules.GetHead(); l; l = l->Next) {
        RuleTableNodeStruct<Rule> node;
        // The filters lose their white space here and the feature's texts lose theirs in
        // GetMatchingRuleNode by the same routine; doing only one of the two would make names with
        // spaces miss their rule.
        node.CategoryPattern = KV_MakeSimpleRegularExpression(
            KV_StringSubs::RemoveWhiteSpace(l->Value.CategoryFilter), PatternOptions);
        node.NamePattern = KV_MakeSimpleRegularExpression(
            KV_StringSubs::RemoveWhiteSpace(l->Value.NameFilter), PatternOptions);
        // The address of the rule in the list itself, not of a copy, so the list passed in must
        // outlive the table unchanged.
        node.RuleRef = &l->Value;
        table.push_back(node);
    }
    return table;
}

// Point rules measure their symbol once per pass: the label hangs 1 mm below its lower edge.
RuleTableType<Set::PointAnnotations_RuleStruct> InitializePointRuleTable(const Set &options,
                                                                         KVGIS_Canvas *canvas) {
    auto table = InitializeRuleTable(options.GetPointAnnotations_Rules());
    // Without a canvas, as in the searches and in Lumara_Plot_DrawsPointFeature, no symbol can be
    // measured and the offsets stay 0; those callers place no label. With one, a symbol whose box
    // has its lower edge at y = -2 gives -2 - 1 = -3.
    if (canvas)
        for (auto &node : table)
            node.LabelOffset = node.RuleRef->Symbol
                                   .GetSymbolBoundingBoxInMillimeters(canvas->GetPictureCanvas(),
                                                                      KVPIC_SymbolDrawOptions_Default)
                                   .y -
                               1.0;
    return table;
}

// The first node whose patterns match, when its rule shows the feature; otherwise none.
template <class Rule>
const RuleTableNodeStruct<Rule> *GetMatchingRuleNode(KV_String category, KV_String name,
                                                     const RuleTableType<Rule> &table) {
    // The arguments are taken by value, so stripping them leaves the section's own texts as they
    // were.
    category = KV_StringSubs::RemoveWhiteSpace(category);
    name = KV_StringSubs::RemoveWhiteSpace(name);
    // Both patterns must match. A matching rule that does not show its features ends the search
    // with none, instead of passing on to the next rule: with a hiding rule for lakes above a rule
    // that shows everything, lakes stay hidden, while in the opposite order they are shown.
    for (const auto &node : table)
        if (node.CategoryPattern.Match(category) && node.NamePattern.Match(name))
            return node.RuleRef->Show ? &node : nullptr;
    // A feature that no rule matches is treated like a hidden one, so an empty rule list shows
    // nothing.
    return nullptr;
}

// The cast is unchecked: it relies on the children of a section being sections themselves.
// NextSibling relies on the same, and both give null at the end of the chain, which ends the loops
// over attributes.
template <class Section> const SRBGF_Section *FirstChild(const Section &section) {
    return static_cast<const SRBGF_Section *>(section.GetFirstChild());
}
const SRBGF_Section *NextSibling(const SRBGF_Section *s) {
    return static_cast<const SRBGF_Section *>(s->GetNextSibling());
}

// Compares the whole category without regard to case, but without the white space removal that
// rule matching does: " Runway" with a leading space can match a runway rule and still be labelled
// as an ordinary line.
bool IsRunway(const KV_String &category) {
    static const KV_String RunwayCategoryName("runway");
    return category.CompareTo(RunwayCategoryName, KV_String::CaseCompare_Ignore) == 0;
}

// The cast drops the fraction of the percentage, so 62.9 fills as 62.
KVPIC_Brush FillBrush(KVR_Color color, double opacityInPercent) {
    return KVPIC_Brush(color, static_cast<int32_t>(opacityInPercent));
}

// Draws the point features of one tour. The table holds label offsets measured on this canvas and
// the transformation leads to this canvas's projection, so a visitor cannot be reused for another
// canvas.
class DrawPointVisitor : public SRBGF_ReadOnlySectionVisitor {
public:
    DrawPointVisitor(KVGIS_Canvas &canvas, const LumaraPlot &plot)
        : Canvas(canvas), Table(InitializePointRuleTable(plot.AccessPlotOptionsSet_ReadOnly(), &canvas)),
          ToProjection(KVGIS_GetTransformation(plot.GetSectionTreeCoordinateSystem(),
                                               canvas.GetProjectionCoordinateSystem())) {}
    void VisitSection_PNTM(const SRBGF_Section_PNTM &s) override {
        // The smaller of the stated count and the stored locations, so that a count of 5 with 3
        // locations draws 3 points and does not read past the array.
        const int32_t n = std::min(s.NumberOfPoints, s.Locations.GetLength());
        // The name, the rule and the headings belong to the section and are found once for all its
        // points. Each heading runs through all the points, so 2 headings and 3 points give 6
        // calls of DrawPoint.
        Visit(s, s.Category, [&](double heading, const auto *node, const KV_String &name) {
            for (int32_t k = 0; k < n; ++k)
                DrawPoint(s.Locations[k], s.Category, name, *node, heading, s);
        });
    }
    void VisitSection_PNTS(const SRBGF_Section_PNTS &s) override {
        Visit(s, s.Category, [&](double heading, const auto *node, const KV_String &name) {
            DrawPoint(s.Location, s.Category, name, *node, heading, s);
        });
    }

private:
    // Finds the rule first and returns before reading any heading when the feature is not shown.
    // The callback runs once per heading, so a section for which no heading is returned draws
    // nothing.
    template <class F> void Visit(const SRBGF_Section &s, const KV_String &category, F draw) {
        const KV_String name = SRBGF_SectionUtil_GetProperName(s);
        const auto *node = GetMatchingRuleNode(category, name, Table);
        if (!node)
            return;
        const KV_Array<double> headings = SRBGF_SectionUtil_GetHeadings(s);
        for (int32_t h = 0; h < headings.GetLength(); ++h)
            draw(headings[h], node, name);
    }
    void DrawPoint(const KV_Point<double> &point, const KV_String &category, const KV_String &name,
                   const RuleTableNodeStruct<Set::PointAnnotations_RuleStruct> &node, double heading,
                   const SRBGF_Section &section) {
        const Set::PointAnnotations_RuleStruct &rule = *node.RuleRef;
        // Two steps: from the section tree's system to the canvas's projection, then to canvas
        // coordinates, in which the symbol is placed and the label offset is measured.
        const KVGIS_Point at = Canvas.ProjectionToCanvas(ToProjection.Transform(point));
        Canvas.SetDrawingColor(rule.Color);
        Canvas.SetDrawLayer(rule.PointLayerName);
        // The record is built by walking the section's children, so it is made only for canvases
        // that can store it. It is set before the symbol is drawn, as are the colour and the
        // layer.
        if (Canvas.GetCapability(KVGIS_Canvas::Capability_RecordAttribute))
            Canvas.SetAttributeRecord(
                Lumara_Plot_ConstructGeographicAnnotationAttributeRecord(section, name, category));
        KVPIC_SymbolDrawOptions options;
        options.Heading = heading;
        options.HeadingIncrement = 10;
        options.SetAlpha(255);
        // Called last, once the heading and its increment are set.
        options.UpdateHeadingToUse();
        Canvas.CanvasDraw(rule.Symbol, at, options);
        if (rule.ShowLabel) {
            Canvas.SetTextColor(rule.Color);
            Canvas.SetFont(rule.LabelFont);
            Canvas.SetTextLayer(rule.LabelLayerName);
            // The offset is added to the height of the point: with a point at y = 50 and an offset
            // of -3 the label's top is at 47. This counts on the top and centre justification that
            // Lumara_Plot_DrawPointAnnotations sets before the tour.
            Canvas.CanvasDraw(name, KVGIS_Point(at.x, at.y + node.LabelOffset));
        }
    }

    KVGIS_Canvas &Canvas;
    RuleTableType<Set::PointAnnotations_RuleStruct> Table;
    KVGIS_CoordinateSystemTransformation ToProjection;
};

// The line of a line feature in the section tree's system.
class LineSource {
public:
    explicit LineSource(const KVGIS_CoordinateSystem &treeSystem) : TreeSystem(treeSystem) {}
    KVCG_Line Of(const SRBGF_Section_LINC &s) const {
        // The tree's system is given for both arguments, so the result is in the same system as
        // the lines that LINM and LINS sections hold ready, and one transformation to the
        // projection serves all three.
        return SRBGF_SectionUtil_ConvertLINCSectionToLine(&s, TreeSystem, TreeSystem);
    }

private:
    KVGIS_CoordinateSystem TreeSystem;
};

// Draws the line features of one tour. The three section kinds differ only in where their line
// comes from; from Visit on they are handled alike.
class DrawLineVisitor : public SRBGF_ReadOnlySectionVisitor {
public:
    DrawLineVisitor(KVGIS_Canvas &canvas, const LumaraPlot &plot)
        : Canvas(canvas),
          Table(InitializeRuleTable(plot.AccessPlotOptionsSet_ReadOnly().GetLineAnnotations_Rules())),
          Lines(plot.GetSectionTreeCoordinateSystem()),
          ToProjection(KVGIS_GetTransformation(plot.GetSectionTreeCoordinateSystem(),
                                               canvas.GetProjectionCoordinateSystem())) {}
    void VisitSection_LINC(const SRBGF_Section_LINC &s) override { Visit(Lines.Of(s), s.Category, s); }
    void VisitSection_LINM(const SRBGF_Section_LINM &s) override { Visit(s.Line, s.Category, s); }
    void VisitSection_LINS(const SRBGF_Section_LINS &s) override { Visit(s.Line, s.Category, s); }

private:
    void Visit(const KVCG_Line &line, const KV_String &category, const SRBGF_Section &s) {
        const KV_String name = SRBGF_SectionUtil_GetProperName(s);
        if (const auto *node = GetMatchingRuleNode(category, name, Table))
            DrawLine(line, category, name, *node->RuleRef, s);
    }
    void DrawLine(const KVCG_Line &line, const KV_String &category, const KV_String &name,
                  const Set::LineAnnotations_RuleStruct &rule, const SRBGF_Section &section) {
        // Transformed once and used twice, for the runway's end label and for the line itself.
        const KVCG_Line projected = ToProjection.Transform(line);
        Canvas.SetDrawingColor(rule.Color);
        Canvas.SetLineWidthInMillimeters(rule.WidthInMillimeters);
        Canvas.SetDashLinePattern(rule.DashLinePattern);
        Canvas.SetDrawLayer(rule.LineLayerName);
        // Stays set on the canvas after the tour's last line, which is why
        // Lumara_Plot_DrawLineAnnotations sets the style again at its end.
        Canvas.SetLineEndcapStyle(KVGIS_Canvas::LineEndcap_Flat);
        if (Canvas.GetCapability(KVGIS_Canvas::Capability_RecordAttribute))
            Canvas.SetAttributeRecord(
                Lumara_Plot_ConstructGeographicAnnotationAttributeRecord(section, name, category));
        // Labelling is a state of the canvas that would carry over to the next line, so every
        // branch either gives a text or turns it off; a branch that did neither could write the
        // previous feature's name on this line.
        if (rule.ShowLabel) {
            Canvas.SetTextColor(rule.Color);
            Canvas.SetFont(rule.LabelFont);
            Canvas.SetTextLayer(rule.LabelLayerName);
            if (IsRunway(category)) {
                // The runway's name is written once at its end by DrawRunwayEndLabel, so it must
                // not be written along the line as well.
                Canvas.TurnLineLabelingOff();
                DrawRunwayEndLabel(projected, name, rule);
            } else if (name.IsEmpty()) {
                Canvas.TurnLineLabelingOff();
            } else {
                Canvas.SetLineLabelText(name);
            }
        } else {
            Canvas.TurnLineLabelingOff();
        }
        Canvas.ProjectionDraw(projected);
    }
    // One label just beyond the runway's first end, on the extension of its first segment, its
    // baseline square to the runway and its top towards it.
    void DrawRunwayEndLabel(const KVCG_Line &projected, const KV_String &name,
                            const Set::LineAnnotations_RuleStruct &rule) {
        KVCG_LineIterator it = projected.GetIterator();
        // Without two points in the first segment there is no direction to extend, so the label is
        // left out; the caller still draws the line.
        if (!it.IsAnotherSegment() || it.GetNumPointsInCurrentSegment() < 2)
            return;
        const KVGIS_Point first = Canvas.ProjectionToCanvas(it.GetPoint());
        it.NextPoint();
        const KVGIS_Point second = Canvas.ProjectionToCanvas(it.GetPoint());
        // Compared in canvas coordinates, where the direction is taken: two equal points give no
        // heading to turn to.
        if (first == second)
            return;
        // Starts on the first end, faces the second point, turns about and steps 0.2 canvas units
        // away. With the first end at (10, 10) and the second point at (20, 10), the label is
        // placed at (9.8, 10).
        KVCG_TurtleCursor cursor(first, 0, false);
        cursor.TurnToFacePoint(second, 0);
        cursor.TurnRight(180, 0);
        cursor.GoForward(0.2);
        // A copy, so that the angle worked out for this runway does not change the rule's font,
        // which other lines use too.
        KVR_AbstractFont font = rule.LabelFont;
        // A heading of 270 gives angle 0, upright text, and the text turns degree by degree with
        // the heading.
        font.SetAngleInDegrees(static_cast<float>(cursor.GetHeading() - 270));
        Canvas.SetFont(font);
        // The text hangs from the cursor's place with its middle on the runway's axis. The font
        // and justification set here stay on the canvas: the next labelled line sets its own font,
        // but not the justification.
        Canvas.SetVerticalJustification(KVGIS_Canvas::VerticalJustification_Top);
        Canvas.SetHorizontalJustification(KVGIS_Canvas::HorizontalJustification_Center);
        Canvas.CanvasDraw(name, cursor.GetLocation());
        // Set again for the labels of the lines that follow in the tour, which would otherwise
        // hang by their tops.
        Canvas.SetVerticalJustification(KVGIS_Canvas::VerticalJustification_Center);
    }

    KVGIS_Canvas &Canvas;
    RuleTableType<Set::LineAnnotations_RuleStruct> Table;
    LineSource Lines;
    KVGIS_CoordinateSystemTransformation ToProjection;
};

// Draws the area features for one of two stages. The same tour is made in the area stage and in
// the line stage, and DrawArea picks the one in which each area belongs, so no area is drawn
// twice.
class DrawAreaVisitor : public SRBGF_ReadOnlySectionVisitor {
public:
    DrawAreaVisitor(KVGIS_Canvas &canvas, const LumaraPlot &plot, KVPIC_DrawStageType stage)
        : Canvas(canvas), Stage(stage),
          Table(InitializeRuleTable(plot.AccessPlotOptionsSet_ReadOnly().GetAreaAnnotations_Rules())),
          ToProjection(KVGIS_GetTransformation(plot.GetSectionTreeCoordinateSystem(),
                                               canvas.GetProjectionCoordinateSystem())) {}
    void VisitSection_AREM(const SRBGF_Section_AREM &s) override { Visit(s.Area, s.Category, s); }
    void VisitSection_ARES(const SRBGF_Section_ARES &s) override { Visit(s.Area, s.Category, s); }

private:
    void Visit(const KVCG_Polygon &area, const KV_String &category, const SRBGF_Section &s) {
        const KV_String name = SRBGF_SectionUtil_GetProperName(s);
        if (const auto *node = GetMatchingRuleNode(category, name, Table))
            DrawArea(area, category, name, *node->RuleRef, s);
    }
    void DrawArea(const KVCG_Polygon &area, const KV_String &category, const KV_String &name,
                  const Set::AreaAnnotations_RuleStruct &rule, const SRBGF_Section &section) {
        // A filled area is drawn with its outline in the area stage; an outline alone in the line stage.
        const bool drawNow =
            rule.Fill ? Stage == KVPIC_DrawStage_Areas : rule.DrawOutline && Stage == KVPIC_DrawStage_Lines;
        // Left before the transformation, so an area that belongs to the other stage costs only
        // the rule match. An area with neither fill nor outline leaves here in both stages.
        if (!drawNow)
            return;
        const KVCG_Polygon projected = ToProjection.Transform(area);
        // The name is written as the line label of the outline, so colour, width, dashes and label
        // are set up together and only when there is an outline.
        if (rule.DrawOutline) {
            Canvas.SetDrawingColor(rule.OutlineColor);
            Canvas.SetLineWidthInMillimeters(rule.OutlineWidthInMillimeters);
            Canvas.SetDashLinePattern(rule.OutlineDashLinePattern);
            if (rule.ShowLabel && !name.IsEmpty()) {
                Canvas.SetTextColor(rule.OutlineColor);
                Canvas.SetFont(rule.LabelFont);
                Canvas.SetTextLayer(rule.LabelLayerName);
                Canvas.SetLineLabelText(name);
            } else {
                Canvas.TurnLineLabelingOff();
            }
        }
        Canvas.SetDrawLayer(rule.AreaLayerName);
        if (Canvas.GetCapability(KVGIS_Canvas::Capability_RecordAttribute))
            Canvas.SetAttributeRecord(
                Lumara_Plot_ConstructGeographicAnnotationAttributeRecord(section, name, category));
        if (rule.Fill) {
            Canvas.SetBrush(FillBrush(rule.FillColor, rule.FillOpacity));
            // The flag says whether the outline is drawn with the fill, using the pen set above.
            Canvas.ProjectionFill(projected, rule.DrawOutline);
        } else {
            // Reached only with an outline: an unfilled area without one has already been left out
            // above.
            Canvas.ProjectionDraw(projected);
        }
    }

    KVGIS_Canvas &Canvas;
    KVPIC_DrawStageType Stage;
    RuleTableType<Set::AreaAnnotations_RuleStruct> Table;
    KVGIS_CoordinateSystemTransformation ToProjection;
};

// The report texts of the picked features.
KV_String PointReport(const KV_Point<double> &point, const KV_String &category,
                      const SRBGF_Section &section) {
    // The location is printed as it was passed in; the search hands over the point in the section
    // tree's system, not in the projection.
    KV_StringStream s;
    s << "Point Geographic Feature\n\nCategory = " << category << "\nLocation = " << point << "\n"
      << SRBGF_SectionUtil_GetAttributeReport(section);
    return s;
}

// The result of a point search, kept until its report is asked for. It copies the point but refers
// to the category and the section inside the grid's section tree, so the report must be generated
// while that tree is still there and unchanged.
class ProcessUserPropertiesAtPoint_UserObjectAdaptor_PointAnnotation
    : public Lumara_Plot_ProcessUserPropertiesAtPoint_UserObjectAdaptor {
public:
    ProcessUserPropertiesAtPoint_UserObjectAdaptor_PointAnnotation(const KV_Point<double> &point,
                                                                   const KV_String &category,
                                                                   const SRBGF_Section &section)
        : Point(point), Category(category), Section(section) {}
    KV_String GenerateReport() const override { return PointReport(Point, Category, Section); }

private:
    KV_Point<double> Point;
    const KV_String &Category;
    const SRBGF_Section &Section;
};

// The result of a line search, which can hold several lines: those that lie about equally near the
// click, such as lines meeting at one end, are reported together instead of one hiding the others.
class ProcessUserPropertiesAtPoint_UserObjectAdaptor_LineAnnotation
    : public Lumara_Plot_ProcessUserPropertiesAtPoint_UserObjectAdaptor {
public:
    struct LineInfoStruct {
        KVCG_Line Line;
        KV_String Category;
        // Points into the grid's section tree, not to a copy; the tree must outlive the report,
        // although the line and the category are copied.
        const SRBGF_Section *Section;
    };
    void AddLine(const KVCG_Line &line, const KV_String &category, const SRBGF_Section &section) {
        Lines.push_back(LineInfoStruct{line, category, &section});
    }
    KV_String GenerateReport() const override {
        KV_StringStream s;
        s << "Line Geographic Feature";
        // Two or more lines turn the heading into the plural, and each report after the first is
        // set off by a row of 40 dashes.
        if (Lines.size() >= 2)
            s << "s\n";
        s << "\n\n";
        for (size_t i = 0; i < Lines.size(); ++i) {
            if (i > 0)
                s << "\n" << KV_String('-', 40) << "\n\n";
            s << "Category = " << Lines[i].Category << "\n"
              << SRBGF_SectionUtil_GetAttributeReport(*Lines[i].Section);
        }
        return s;
    }

private:
    std::vector<LineInfoStruct> Lines;
};

// The result of an area search. Like the point's, it refers to the category and the section in the
// grid's section tree and is good only as long as they are.
class ProcessUserPropertiesAtPoint_UserObjectAdaptor_AreaAnnotation
    : public Lumara_Plot_ProcessUserPropertiesAtPoint_UserObjectAdaptor {
public:
    ProcessUserPropertiesAtPoint_UserObjectAdaptor_AreaAnnotation(const KVCG_Polygon &area,
                                                                  const KV_String &category,
                                                                  const SRBGF_Section &section)
        : Area(area), Category(category), Section(section) {}
    KV_String GenerateReport() const override {
        KV_StringStream s;
        s << "Area Geographic Feature\n\nCategory = " << Category << "\n"
          << SRBGF_SectionUtil_GetAttributeReport(Section);
        return s;
    }

private:
    KVCG_Polygon Area;
    const KV_String &Category;
    const SRBGF_Section &Section;
};

// Finds the nearest point feature by the rules that drawing uses, so that only a shown feature can
// be picked. Distances are measured in the plot's projection system, in which the manager's point
// must therefore be given.
class SearchPointVisitor : public SRBGF_ReadOnlySectionVisitor {
public:
    SearchPointVisitor(Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &manager,
                       const LumaraPlot &plot)
        : Manager(manager), Table(InitializePointRuleTable(plot.AccessPlotOptionsSet_ReadOnly(), nullptr)),
          ToProjection(KVGIS_GetTransformation(plot.GetSectionTreeCoordinateSystem(),
                                               plot.GetProjectionCoordinateSystem())) {}
    void VisitSection_PNTM(const SRBGF_Section_PNTM &s) override {
        // The rule is the same for all points of the section, so it is checked once, before the
        // loop.
        if (!Matches(s, s.Category))
            return;
        // The same bound as in drawing, so exactly the points that can be drawn can be found.
        const int32_t n = std::min(s.NumberOfPoints, s.Locations.GetLength());
        for (int32_t k = 0; k < n; ++k)
            ProcessPoint(s.Locations[k], s.Category, s);
    }
    void VisitSection_PNTS(const SRBGF_Section_PNTS &s) override {
        if (Matches(s, s.Category))
            ProcessPoint(s.Location, s.Category, s);
    }

private:
    bool Matches(const SRBGF_Section &s, const KV_String &category) const {
        return GetMatchingRuleNode(category, SRBGF_SectionUtil_GetProperName(s), Table) != nullptr;
    }
    void ProcessPoint(const KV_Point<double> &point, const KV_String &category, const SRBGF_Section &s) {
        const KVGIS_Point p = ToProjection.Transform(point);
        const double d = KV_Distance(p, Manager.Point);
        // Asked before the adaptor is made, so one is allocated only for a point that the manager
        // will take. It is handed over to the manager; nothing here deletes it. It is given the
        // untransformed point, for the report.
        if (Manager.IsCandidate(d))
            Manager.SetClosestObject(
                d, new ProcessUserPropertiesAtPoint_UserObjectAdaptor_PointAnnotation(point, category, s));
    }

    Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &Manager;
    RuleTableType<Set::PointAnnotations_RuleStruct> Table;
    KVGIS_CoordinateSystemTransformation ToProjection;
};

// Finds the nearest line feature. Unlike the point and area searches it remembers its last result
// in Current, so that lines about as near as that one are added to it.
class SearchLineVisitor : public SRBGF_ReadOnlySectionVisitor {
public:
    SearchLineVisitor(Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &manager,
                      const LumaraPlot &plot)
        : Manager(manager),
          Table(InitializeRuleTable(plot.AccessPlotOptionsSet_ReadOnly().GetLineAnnotations_Rules())),
          Lines(plot.GetSectionTreeCoordinateSystem()),
          ToProjection(KVGIS_GetTransformation(plot.GetSectionTreeCoordinateSystem(),
                                               plot.GetProjectionCoordinateSystem())),
          HalfMillimeter(manager.SearchDistance / manager.SearchDistanceInMillimeters * 0.5) {}
    void VisitSection_LINC(const SRBGF_Section_LINC &s) override { Visit(Lines.Of(s), s.Category, s); }
    void VisitSection_LINM(const SRBGF_Section_LINM &s) override { Visit(s.Line, s.Category, s); }
    void VisitSection_LINS(const SRBGF_Section_LINS &s) override { Visit(s.Line, s.Category, s); }

private:
    void Visit(const KVCG_Line &line, const KV_String &category, const SRBGF_Section &s) {
        if (const auto *node = GetMatchingRuleNode(category, SRBGF_SectionUtil_GetProperName(s), Table))
            ProcessLine(line, category, s, *node->RuleRef);
    }
    // Measures to the edge of the drawn line, then either adds the line to the present result,
    // replaces the result, or passes the line over when it is farther away.
    void ProcessLine(const KVCG_Line &line, const KV_String &category, const SRBGF_Section &s,
                     const Set::LineAnnotations_RuleStruct &rule) {
        // A click on the drawn width of a line counts as on it.
        const double d = std::max(0.0, ToProjection.Transform(line).CalculateDistanceTo(Manager.Point) -
                                           HalfMillimeter * rule.WidthInMillimeters);
        // A distance equal to the search distance is already too far.
        if (!(d < Manager.SearchDistance))
            return;
        // Lines are gathered only while the manager still holds this visitor's own result; Current
        // must not be written to once another object has taken its place. The tolerance is a
        // fiftieth of the search distance: 10 for a search distance of 500.
        if (Current && Manager.GetClosestObject() == Current &&
            std::fabs(d - Manager.DistanceToClosestObject) < Manager.SearchDistance / 50) {
            // The manager's distance stays that of the line that started the result. With 100 held
            // and a tolerance of 10, lines at 105 and at 92 are both added and the distance
            // remains 100; a line at 85 then starts a new result.
            Current->AddLine(line, category, s);
        } else if (d < Manager.DistanceToClosestObject) {
            // A clearly nearer line starts afresh, and the lines gathered before are not carried
            // over. The comparison is strict, so at equal distance an object found by an earlier
            // search stays.
            Current = new ProcessUserPropertiesAtPoint_UserObjectAdaptor_LineAnnotation;
            Current->AddLine(line, category, s);
            Manager.SetClosestObject(d, Current);
        }
    }

    Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &Manager;
    // Not owned: the object belongs with the manager, and the pointer is compared with the
    // manager's object before it is used.
    ProcessUserPropertiesAtPoint_UserObjectAdaptor_LineAnnotation *Current = nullptr;
    RuleTableType<Set::LineAnnotations_RuleStruct> Table;
    LineSource Lines;
    KVGIS_CoordinateSystemTransformation ToProjection;
    double HalfMillimeter;
};

// Finds the area feature whose outline is nearest, in the plot's projection system. The drawing
// stage plays no part: filled and merely outlined areas are searched in one tour.
class SearchAreaVisitor : public SRBGF_ReadOnlySectionVisitor {
public:
    SearchAreaVisitor(Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &manager,
                      const LumaraPlot &plot)
        : Manager(manager),
          Table(InitializeRuleTable(plot.AccessPlotOptionsSet_ReadOnly().GetAreaAnnotations_Rules())),
          ToProjection(KVGIS_GetTransformation(plot.GetSectionTreeCoordinateSystem(),
                                               plot.GetProjectionCoordinateSystem())) {}
    void VisitSection_AREM(const SRBGF_Section_AREM &s) override { Visit(s.Area, s.Category, s); }
    void VisitSection_ARES(const SRBGF_Section_ARES &s) override { Visit(s.Area, s.Category, s); }

private:
    void Visit(const KVCG_Polygon &area, const KV_String &category, const SRBGF_Section &s) {
        const auto *node = GetMatchingRuleNode(category, SRBGF_SectionUtil_GetProperName(s), Table);
        // An area with neither fill nor outline is drawn in no stage, so it must not be found
        // either, although its rule is a shown one.
        if (!node || !(node->RuleRef->Fill || node->RuleRef->DrawOutline))
            return;
        // The distance to the outline: a click deep inside a large area is not near it.
        const double d =
            ToProjection.Transform(static_cast<const KVCG_Line &>(area)).CalculateDistanceTo(Manager.Point);
        if (Manager.IsCandidate(d))
            Manager.SetClosestObject(
                d, new ProcessUserPropertiesAtPoint_UserObjectAdaptor_AreaAnnotation(area, category, s));
    }

    Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &Manager;
    RuleTableType<Set::AreaAnnotations_RuleStruct> Table;
    KVGIS_CoordinateSystemTransformation ToProjection;
};

} // namespace

// Builds the record in two walks over the section's children, because the schema must be complete
// before a record can be made from it. Both walks must test the same section types, or the values
// would end up in the wrong fields.
KVADT_Record Lumara_Plot_ConstructGeographicAnnotationAttributeRecord(const SRBGF_Section &section,
                                                                      const KV_String &name,
                                                                      const KV_String &category) {
    KVADT_RecordSchema schema;
    schema.AddField("Category", KVADT_String);
    schema.AddField("Name", KVADT_String);
    for (const SRBGF_Section *c = FirstChild(section); c; c = NextSibling(c)) {
        if (auto *f = dynamic_cast<const SRBGF_Section_ATRF *>(c))
            schema.AddField(f->Name, KVADT_SRBGF_Float);
        else if (auto *i = dynamic_cast<const SRBGF_Section_ATRI *>(c))
            schema.AddField(i->Name, KVADT_SRBGF_Integer);
        else if (auto *s = dynamic_cast<const SRBGF_Section_ATRS *>(c))
            schema.AddField(s->Name, KVADT_SRBGF_String);
    }
    KVADT_Record record(schema);
    KVADT_StringDatatype::SetValue(record, 0, category);
    KVADT_StringDatatype::SetValue(record, 1, name);
    // Fields 0 and 1 are the category and the name. The counter advances only for attribute
    // children: with a float, a child of another kind and a string, the float goes to field 2 and
    // the string to field 3.
    int32_t field = 2;
    for (const SRBGF_Section *c = FirstChild(section); c; c = NextSibling(c)) {
        if (auto *f = dynamic_cast<const SRBGF_Section_ATRF *>(c))
            KVADT_SRBGF_FloatDatatype::SetValue(record, field++, f->Value);
        else if (auto *i = dynamic_cast<const SRBGF_Section_ATRI *>(c))
            KVADT_SRBGF_IntegerDatatype::SetValue(record, field++, i->Value);
        else if (auto *s = dynamic_cast<const SRBGF_Section_ATRS *>(c))
            KVADT_SRBGF_StringDatatype::SetValue(record, field++, s->Value);
    }
    return record;
}

void Lumara_Plot_DrawPointAnnotations(KVGIS_Canvas &canvas, const LumaraPlot &plot,
                                      KVPIC_DrawStageType stage) {
    if (stage != KVPIC_DrawStage_Points || !plot.AccessPlotOptionsSet_ReadOnly().GetPointAnnotations_Show())
        return;
    // Starts from the default state, so that nothing set by what was drawn before shows in the
    // annotations.
    canvas.SetToDefaultGraphicsState();
    // DrawPoint places each label by the middle of its top edge and does not set the justification
    // itself, so it must be set before the tour.
    canvas.SetHorizontalJustification(KVGIS_Canvas::HorizontalJustification_Center);
    canvas.SetVerticalJustification(KVGIS_Canvas::VerticalJustification_Top);
    // Made anew at every call, so changed rules and another canvas's measurements are taken up,
    // and the table's pointers into the options last no longer than the tour.
    DrawPointVisitor visitor(canvas, plot);
    plot.AccessPrimaryGridSectionTree_ReadOnly().TourTopLevelSections(visitor);
}

// Answers by the same switch and rules as the drawing, without needing a canvas. The rule table is
// compiled at each call.
bool Lumara_Plot_DrawsPointFeature(const LumaraPlot &plot, const KV_String &category, const KV_String &name) {
    const Set &options = plot.AccessPlotOptionsSet_ReadOnly();
    // The table is a temporary that lasts only to the end of this expression, so the node found
    // may be compared with null but not kept. With the points switched off no table is built at
    // all.
    return options.GetPointAnnotations_Show() &&
           GetMatchingRuleNode(category, name, InitializePointRuleTable(options, nullptr)) != nullptr;
}

void Lumara_Plot_DrawLineAnnotations(KVGIS_Canvas &canvas, const LumaraPlot &plot,
                                     KVPIC_DrawStageType stage) {
    if (stage != KVPIC_DrawStage_Lines || !plot.AccessPlotOptionsSet_ReadOnly().GetLineAnnotations_Show())
        return;
    canvas.SetToDefaultGraphicsState();
    DrawLineVisitor visitor(canvas, plot);
    plot.AccessPrimaryGridSectionTree_ReadOnly().TourTopLevelSections(visitor);
    // The flat ends set for the lines are replaced by style 0, so that they do not carry over to
    // what is drawn next.
    canvas.SetLineEndcapStyle(KVGIS_Canvas::LineEndcapStyleType(0));
}

void Lumara_Plot_DrawAreaAnnotations(KVGIS_Canvas &canvas, const LumaraPlot &plot,
                                     KVPIC_DrawStageType stage) {
    // Passes in both stages, since filled areas belong to one and bare outlines to the other; the
    // visitor is told the stage and sorts them.
    if ((stage != KVPIC_DrawStage_Areas && stage != KVPIC_DrawStage_Lines) ||
        !plot.AccessPlotOptionsSet_ReadOnly().GetAreaAnnotations_Show())
        return;
    canvas.SetToDefaultGraphicsState();
    DrawAreaVisitor visitor(canvas, plot, stage);
    plot.AccessPrimaryGridSectionTree_ReadOnly().TourTopLevelSections(visitor);
}

void Lumara_Plot_SearchForNearestPointAnnotation(
    const LumaraPlot &plot, Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &manager) {
    // Features switched off as a whole are not drawn, so they cannot be picked either; the line
    // and area searches keep to the same rule.
    if (!plot.AccessPlotOptionsSet_ReadOnly().GetPointAnnotations_Show())
        return;
    SearchPointVisitor visitor(manager, plot);
    plot.AccessPrimaryGridSectionTree_ReadOnly().TourTopLevelSections(visitor);
}

void Lumara_Plot_SearchForNearestLineAnnotation(
    const LumaraPlot &plot, Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &manager) {
    if (!plot.AccessPlotOptionsSet_ReadOnly().GetLineAnnotations_Show())
        return;
    // The manager may already hold the result of another search. A line takes its place only when
    // it is nearer, because the visitor starts with no result of its own to add to.
    SearchLineVisitor visitor(manager, plot);
    plot.AccessPrimaryGridSectionTree_ReadOnly().TourTopLevelSections(visitor);
}

void Lumara_Plot_SearchForNearestAreaAnnotation(
    const LumaraPlot &plot, Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &manager) {
    if (!plot.AccessPlotOptionsSet_ReadOnly().GetAreaAnnotations_Show())
        return;
    SearchAreaVisitor visitor(manager, plot);
    plot.AccessPrimaryGridSectionTree_ReadOnly().TourTopLevelSections(visitor);
}
