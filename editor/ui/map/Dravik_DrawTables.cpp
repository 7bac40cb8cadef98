/*
 * Places and draws the segment tables of a flight profile or flight track, and lets the user move
 * or hide them by a handle. The work runs in two passes that each rebuild the table data from the
 * chunk id: the first measures each shown table, settles its corner and reserves its box, the
 * second draws at the corners the first returned. Both passes measure and draw from the same
 * document text and border options, which keeps the reserved box and the drawn table in step. The
 * handle writes its changes into the chunk's own options, from which the next pass computes the
 * corner again. The only state shared outside the objects is the corner at which the current drag
 * began.
 */
#include "Dravik_DrawTables.h"

#include "Dravik_CanvasDamageAccessor.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_FlightSymbolContexts.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_ObjectOptionsDialogBox.h"
#include "Dravik_Picture.h"
#include "Dravik_Symbols.h"

#include "KVFO_DocumentStream.h"
#include "KVFO_DrawDocumentOnCanvas.h"
#include "KVPIC_CanvasPreciousRecorders.h"
#include "KV_Assert.h"
#include "KV_StringSubroutines.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace {

const char *const SourceFile = "editor/ui/map/Dravik_DrawTables";

using Location = Dravik_TableDisplayOptions::TableLocationType;

// The margin by which a candidate box grows before it is rated, so that drawing close beside the
// table counts against a corner as well.
constexpr double CandidateWidening = 3.0;
constexpr double CanvasShrinking = 0.1;
constexpr double BorderLineWidth = 0.2;
// The corners must keep the values 0 to 3: the search casts a loop counter to Location, and the
// drag code computes the same numbers from the mouse position.
constexpr int32_t NumCorners = 4;
// Every location value, the automatic and default ones included, has an availability mark.
constexpr int32_t NumLocations = 6;

// ChunkTable points at these two strings instead of copying them, so they must outlive every
// table; as namespace constants they do.
const KV_String TrackSegmentTableSymbol("{TrackSegmentTable}");
const KV_String ProfileSegmentTableSymbol("{ProfileSegmentTable}");

// One table of a chunk: which kind, the options that apply and the compiler of its symbols.
struct ChunkTable {
    Dravik_TableDisplayOptions Options{
        false, KV_String(), Dravik_TableDisplayOptions::TableLocation_AutomaticallySelectBestLocation};
    // Null means that the chunk has no table of this kind. Dravik_DrawTables tests it before
    // drawing, because GetTableDocument dereferences it.
    const KV_String *Symbol = nullptr;
    std::unique_ptr<KVFO_DocumentStreamContentCompiler> Compiler;
};

// The id of a profile fills only Profile and the id of a track only Track; the other entry stays
// as built, with a null Symbol.
struct ChunkTables {
    ChunkTable Profile;
    ChunkTable Track;
};

bool Printing(const Dravik_ChunkDrawContext &context) {
    return context.Canvas.GetDestination() == KVPIC_Canvas::Destination_Printer;
}

// A profile has the profile segment table, a track the track segment table.
ChunkTables GetChunkTables(const Dravik_ChunkDrawContext &context, const KV_UID &chunkId) {
    // Looks the chunk up by id in the current case, which must exist. The compilers are built from
    // the chunk found here, so the result is meant for use within one pass and not for keeping.
    ChunkTables tables;
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    // Without plot options there is nothing to lay the object's options over; both symbols stay
    // null and no table is placed or drawn.
    if (!context.PlotOptions)
        return tables;
    if (const Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(chunkId, aCase)) {
        tables.Profile.Options = Dravik_DrawTables_ComputeTableOptionsToUse(
            Printing(context), context.PlotOptions->GetTableOptions_ProfileSegments(),
            profile->GetLocalProfileTableOptions());
        tables.Profile.Symbol = &ProfileSegmentTableSymbol;
        tables.Profile.Compiler =
            std::make_unique<Dravik_DocumentStreamContentCompiler_FlightProfileContext>(profile, true);
    }
    if (const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(chunkId, aCase)) {
        tables.Track.Options = Dravik_DrawTables_ComputeTableOptionsToUse(
            Printing(context), context.PlotOptions->GetTableOptions_TrackSegments(),
            track->GetLocalTrackTableOptions());
        tables.Track.Symbol = &TrackSegmentTableSymbol;
        tables.Track.Compiler =
            std::make_unique<Dravik_DocumentStreamContentCompiler_FlightTrackContext>(track, true);
    }
    return tables;
}

// Used for measuring and for drawing alike. A border set in only one of the two places would make
// the reserved box differ from the drawn table.
KVFO_DrawDocumentOptions GetDrawDocumentOptions(const Dravik_TableDisplayOptions &options) {
    KVFO_DrawDocumentOptions drawOptions;
    drawOptions.TopBorderThickness = BorderLineWidth;
    drawOptions.RightBorderThickness = BorderLineWidth;
    drawOptions.BottomBorderThickness = BorderLineWidth;
    drawOptions.LeftBorderThickness = BorderLineWidth;
    drawOptions.BorderColor = options.TextColor;
    return drawOptions;
}

KVFO_Document GetTableDocument(const ChunkTable &table) {
    KVFO_DocumentStream stream;
    // The text is already a complete document, so it is assigned through the string base of the
    // stream as a whole.
    static_cast<KV_String &>(stream) =
        Dravik_DrawTables_GetTableDocumentText(table.Options, *table.Symbol, table.Compiler.get());
    return stream.GetDocument();
}

// A range test: it holds only while the four corner values stay next to each other, with lower
// left first and upper right last.
bool IsCorner(Location corner) {
    return corner >= Dravik_TableDisplayOptions::TableLocation_LowerLeftCorner &&
           corner <= Dravik_TableDisplayOptions::TableLocation_UpperRightCorner;
}

// Boxes start at their lower left and y grows upward. On a canvas at 0, 0 of 200 by 150, a table
// of 60 by 20 has right = 140 and top = 130, so its upper right box starts at 140, 130.
KVPIC_BBox ComputeTableBBox(const KVPIC_BBox &canvas, const KVPIC_Size &size, Location corner) {
    const double right = canvas.x + canvas.width - size.x;
    const double top = canvas.y + canvas.height - size.y;
    switch (corner) {
    case Dravik_TableDisplayOptions::TableLocation_LowerLeftCorner:
        return KVPIC_BBox(canvas.x, canvas.y, size.x, size.y);
    case Dravik_TableDisplayOptions::TableLocation_LowerRightCorner:
        return KVPIC_BBox(right, canvas.y, size.x, size.y);
    case Dravik_TableDisplayOptions::TableLocation_UpperLeftCorner:
        return KVPIC_BBox(canvas.x, top, size.x, size.y);
    case Dravik_TableDisplayOptions::TableLocation_UpperRightCorner:
        return KVPIC_BBox(right, top, size.x, size.y);
    default:
        KV_AssertFailed("false", SourceFile);
        return KVPIC_BBox(0, 0, size.x, size.y);
    }
}

// The overlap of two boxes; an empty box (of zero size) when they do not meet.
KVPIC_BBox Intersect(const KVPIC_BBox &a, const KVPIC_BBox &b) {
    const double left = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
    const double right = std::min(a.x + a.width, b.x + b.width);
    const double top = std::min(a.y + a.height, b.y + b.height);
    // For boxes that do not meet, the differences are negative and are clamped: with a ending at x
    // 63 and b starting at x 70, the width is max(0, 63 - 70) = 0.
    return KVPIC_BBox(left, bottom, std::max(0.0, right - left), std::max(0.0, top - bottom));
}

// Rates a corner by what is already drawn there; the caller takes the lowest value. For a table of
// 60 by 20 at the lower left of a 200 by 150 canvas at 0, 0, the widened box runs from -3 to 63
// and from -3 to 23. Cut to the shrunken canvas, it becomes 0.1 to 63 by 0.1 to 23.
double ComputeTableLocationDamageIndex(const Dravik_ChunkDrawContext &context, const KVPIC_BBox &canvas,
                                       const KVPIC_Size &size, Location corner) {
    KVPIC_BBox candidate = ComputeTableBBox(canvas, size, corner);
    candidate.Inset(-CandidateWidening);
    // The widened box sticks out over the canvas edge at each corner, so it is cut to a box
    // slightly inside the canvas before the accessor sees it.
    KVPIC_BBox inside = canvas;
    inside.Inset(CanvasShrinking);
    return context.DamageAccessor->ComputeDamageIndex(KVCG_Polygon(Intersect(candidate, inside)));
}

// The position is both input and output: it arrives holding the default corner of the table kind
// and is replaced only when the options name a corner or ask for the automatic choice. The chosen
// corner is also struck from the available ones for the next table.
void FindCornerToDraw(const Dravik_ChunkDrawContext &context, const ChunkTable &table,
                      std::array<bool, NumLocations> &available, Location &position) {
    if (!table.Options.Show)
        return;
    KVPIC_Canvas &canvas = context.Canvas.GetPictureCanvas();
    const KVPIC_Size size = KVFO_CanvasDrawDocumentGetBBoxSizeInMillimeters(
        canvas, GetTableDocument(table), GetDrawDocumentOptions(table.Options));
    const KVPIC_BBox canvasBox = context.Canvas.GetCanvasBoundingBoxInCanvasCoords();
    if (table.Options.Location == Dravik_TableDisplayOptions::TableLocation_AutomaticallySelectBestLocation) {
        // The result if no free corner rates below the starting maximum.
        position = Dravik_TableDisplayOptions::TableLocation_LowerLeftCorner;
        double best = std::numeric_limits<double>::max();
        for (int32_t c = 0; c < NumCorners; ++c) {
            if (!available[c])
                continue;
            const double rating = ComputeTableLocationDamageIndex(context, canvasBox, size, Location(c));
            // The strict comparison lets the first of equal corners win. On an empty part of the
            // map, where all ratings are the same, the order of the values decides, starting at
            // the lower left.
            if (rating < best) {
                best = rating;
                position = Location(c);
            }
        }
    } else if (IsCorner(table.Options.Location)) {
        // A fixed corner is taken as it is, without rating it or looking at the availability
        // marks.
        position = table.Options.Location;
    }
    // Any other stored value (a damaged file's) keeps the table kind's default corner.
    if (position >= 0 && position < NumLocations)
        available[position] = false;
    // A location that is not a corner has no box to reserve.
    if (!IsCorner(position))
        return;
    // The box reserved has the table's measured size, without the widening used for rating.
    const KVCG_Polygon box(ComputeTableBBox(canvasBox, size, position));
    context.PreciousLineRecorder->AddToPreciousLine(box);
    // The outline alone would not meet a small label lying wholly inside the box; the interior
    // lines cover that case.
    context.PreciousLineRecorder->AddInteriorGridLinesToPreciousLine(box);
}

struct Anchor {
    KVPIC_Point Point;
    KVPIC_Canvas::HorizontalJustificationType Horizontal;
    KVPIC_Canvas::VerticalJustificationType Vertical;
};

// Pairs each canvas corner with the justification that makes the document grow inward from it. At
// the upper right, for example, the anchor is the document's own right top point, so no table size
// is needed here.
Anchor GetCornerAnchor(const KVPIC_BBox &b, Location corner) {
    switch (corner) {
    case Dravik_TableDisplayOptions::TableLocation_LowerLeftCorner:
        return {{b.x, b.y},
                KVPIC_Canvas::HorizontalJustification_Left,
                KVPIC_Canvas::VerticalJustification_Bottom};
    case Dravik_TableDisplayOptions::TableLocation_LowerRightCorner:
        return {{b.x + b.width, b.y},
                KVPIC_Canvas::HorizontalJustification_Right,
                KVPIC_Canvas::VerticalJustification_Bottom};
    case Dravik_TableDisplayOptions::TableLocation_UpperLeftCorner:
        return {{b.x, b.y + b.height},
                KVPIC_Canvas::HorizontalJustification_Left,
                KVPIC_Canvas::VerticalJustification_Top};
    case Dravik_TableDisplayOptions::TableLocation_UpperRightCorner:
        return {{b.x + b.width, b.y + b.height},
                KVPIC_Canvas::HorizontalJustification_Right,
                KVPIC_Canvas::VerticalJustification_Top};
    default:
        KV_AssertFailed("false", SourceFile);
        return {{0, 0}, KVPIC_Canvas::HorizontalJustification_Right, KVPIC_Canvas::VerticalJustification_Top};
    }
}

// Needs a corner value: with the automatic or default location GetCornerAnchor would assert. The
// positions from the selecting pass meet this.
void DrawCornerLabel(const Dravik_ChunkDrawContext &context, const ChunkTable &table, Location corner,
                     const KV_UID &chunkId) {
    if (!table.Options.Show)
        return;
    KVPIC_Canvas &canvas = context.Canvas.GetPictureCanvas();
    const Anchor anchor = GetCornerAnchor(context.Canvas.GetCanvasBoundingBoxInCanvasCoords(), corner);
    // The justification must be set before the document is drawn, since the drawing call itself is
    // given only the anchor point.
    canvas.SetHorizontalJustification(anchor.Horizontal);
    canvas.SetVerticalJustification(anchor.Vertical);
    const KVCG_Polygon area = KVFO_CanvasDrawDocument(canvas, GetTableDocument(table), anchor.Point,
                                                      GetDrawDocumentOptions(table.Options));
    // Without a selection manager the drawing is not interactive, and the table is left without a
    // handle.
    if (!context.SelectionManager)
        return;
    // The name is built from the chunk id and a fixed suffix, so every redraw asks for the same
    // handle, also in the middle of a drag.
    auto *handle = context.SelectionManager->AccessObject<Dravik_TableSelectableObject>(
        chunkId.GetTextRepresentation() + "~TableLocation");
    // The area is the polygon returned by the drawing call, so the handle follows the table's size
    // when its contents change.
    handle->SetArea(area);
    handle->SetParameters(chunkId, corner);
}

// The corner a table handle's drag started from; one drag runs at a time.
Location &CornerAtDragBegin() {
    static Location corner = Dravik_TableDisplayOptions::TableLocation_LowerLeftCorner;
    return corner;
}

} // namespace

Dravik_TableDisplayOptions
Dravik_DrawTables_ComputeTableOptionsToUse(bool printing, const Dravik_TableDisplayOptions &plotOptions,
                                           const Dravik_ObjectSpecificTableDisplayOptions &objectOptions) {
    // Starts from the plot-wide options and lets the object override them field by field. For
    // Show, 0 keeps the plot-wide value, 1 shows and 2 hides; another number asserts and changes
    // nothing.
    Dravik_TableDisplayOptions options = plotOptions;
    if (objectOptions.Show == 1)
        options.Show = true;
    else if (objectOptions.Show == 2)
        options.Show = false;
    else if (objectOptions.Show != 0)
        KV_AssertFailed("false", SourceFile);
    // This must follow the object's show value. Placed earlier, an object with Show 1 would bring
    // a table meant only for printing back onto the screen.
    if (options.ShowOnlyWhenPrinting && !printing)
        options.Show = false;
    // The object's title replaces the plot-wide one even when it is empty, which is how a single
    // object can drop the title.
    if (objectOptions.ShowTitle == 1)
        options.Title = objectOptions.Title;
    else if (objectOptions.ShowTitle != 0)
        KV_AssertFailed("false", SourceFile);
    // A stored location outside the list (a damaged file's) is taken as the default location.
    if (objectOptions.Location >= Dravik_TableDisplayOptions::TableLocation_LowerLeftCorner &&
        objectOptions.Location < Dravik_TableDisplayOptions::TableLocation_DefaultLocation)
        options.Location = Location(objectOptions.Location);
    return options;
}

KV_String Dravik_DrawTables_GetTableDocumentText(const Dravik_TableDisplayOptions &options,
                                                 const KV_String &symbolText,
                                                 KVFO_DocumentStreamContentCompiler *compiler) {
    KVFO_DocumentStream stream;
    stream << "<kvfo_document";
    stream.InsertTextColorAttribute(options.TextColor);
    stream.InsertBackgroundColorAttribute(options.BackgroundColor);
    stream.InsertFontAttributes(options.Font);
    stream << ">\n<kvfo_section><kvfo_blockstream>\n";
    // A title of blanks strips to nothing and its paragraph is left out, so no empty line stands
    // above the table.
    const KV_String title = KV_StringSubs::StripWhiteSpace(options.Title, Strip_Both);
    if (!title.IsEmpty()) {
        stream << "<kvfo_para line_preformatted='true' justification='center' block_space_after='0 mm'>";
        // With a null compiler the paragraphs are written but stay empty; neither the title nor
        // the symbol text is put into the document uncompiled.
        if (compiler)
            compiler->Compile(title, stream);
        stream << "</kvfo_para>";
    }
    stream << "<kvfo_para line_preformatted='true' block_space_before='6 pt'>";
    if (compiler)
        compiler->Compile(symbolText, stream);
    stream << "</kvfo_para></kvfo_blockstream></kvfo_section></kvfo_document>";
    // Returns a copy of the string part only, as the stream itself ends with this function.
    return static_cast<const KV_String &>(stream);
}

Dravik_DrawTables_SelectedCornerTablePositions
Dravik_DrawTables_SelectAutomaticallyPositionedTableLocations(const Dravik_ChunkDrawContext &context,
                                                              const KV_UID &chunkId) {
    // The early returns below hand back these defaults, which are corners and therefore valid for
    // drawing.
    Dravik_DrawTables_SelectedCornerTablePositions positions;
    KV_AssertText(context.DamageAccessor, "Context.DamageAccessor", SourceFile);
    KV_AssertText(context.PreciousLineRecorder, "Context.PreciousLineRecorder", SourceFile);
    if (!context.DamageAccessor || !context.PreciousLineRecorder)
        return positions;
    const ChunkTables tables = GetChunkTables(context, chunkId);
    if (!tables.Profile.Options.Show && !tables.Track.Options.Show)
        return positions;
    std::array<bool, NumLocations> available;
    available.fill(true);
    // Fixed corners are marked before any table is placed. With an automatic profile table and a
    // track table fixed at the lower left, available[0] is already false when the profile table,
    // which goes first, looks for its corner, so it chooses among the other three. The range test
    // keeps a damaged location from indexing outside the array.
    for (const ChunkTable *table : {&tables.Profile, &tables.Track})
        if (table->Options.Show &&
            table->Options.Location !=
                Dravik_TableDisplayOptions::TableLocation_AutomaticallySelectBestLocation &&
            table->Options.Location >= 0 && table->Options.Location < NumLocations)
            available[table->Options.Location] = false;
    // The order matters when both tables are automatic: the first takes the best corner and marks
    // it, and the second chooses from the rest.
    FindCornerToDraw(context, tables.Profile, available, positions.ProfileSegmentTable);
    FindCornerToDraw(context, tables.Track, available, positions.TrackSegmentTable);
    return positions;
}

// Expects the positions that the selecting pass returned for the same chunk. With others the
// tables would land outside the areas reserved for them, where labels may already stand.
void Dravik_DrawTables(const Dravik_ChunkDrawContext &context, const KV_UID &chunkId,
                       const Dravik_DrawTables_SelectedCornerTablePositions &positions) {
    const ChunkTables tables = GetChunkTables(context, chunkId);
    if (tables.Profile.Symbol)
        DrawCornerLabel(context, tables.Profile, positions.ProfileSegmentTable, chunkId);
    if (tables.Track.Symbol)
        DrawCornerLabel(context, tables.Track, positions.TrackSegmentTable, chunkId);
}

// ---- The table handle ----

void Dravik_TableSelectableObject::SetParameters(const KV_UID &chunkId, Location corner) {
    ChunkId = chunkId;
    Corner = corner;
}

void Dravik_TableSelectableObject::Edit() {
    Dravik_DisplayObjectSpecificOptionsDialogBox_OptionsType options;
    options.InitialPage = 1;
    options.InitialPointIndex = -1;
    Dravik_DisplayObjectOptionsDialogBox(options);
}

void Dravik_TableSelectableObject::NoteDeleteRequest() {
    // Starts from the object's present options, so its title and location survive the hiding and
    // apply again once the table is shown.
    Dravik_ObjectSpecificTableDisplayOptions options = GetTableOptions();
    options.Show = 2;
    UpdateTableOptions(options, Dravik_UserAction_ChangeData);
}

void Dravik_TableSelectableObject::NoteLeftMouseDragBegin(KVPIC_Point) {
    // Both values are needed until the drag ends: the options to compute from or go back to, and
    // the corner because a redraw during the drag overwrites Corner.
    DragBeginOptions = GetTableOptions();
    CornerAtDragBegin() = Corner;
}

void Dravik_TableSelectableObject::NoteLeftMouseDragMove(KVPIC_Point, KVPIC_Point current) {
    // Each move is computed from the options kept at the start and not from the previous move, so
    // passing through several quadrants leaves no trace and returning to the first one restores
    // the location.
    UpdateTableOptions(ComputeTableOptionsFromMouseLocation(current),
                       Dravik_UserAction_ChangeDataWhileDragging);
}

void Dravik_TableSelectableObject::NoteLeftMouseDragEnd(KVPIC_Point, KVPIC_Point end, bool cancelled) {
    // A cancelled drag must write as well, because the moves before it have already changed the
    // chunk; the kept options put it back.
    UpdateTableOptions(cancelled ? DragBeginOptions : ComputeTableOptionsFromMouseLocation(end),
                       Dravik_UserAction_ChangeData);
}

Dravik_ObjectSpecificTableDisplayOptions Dravik_TableSelectableObject::GetTableOptions() const {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    // The track is tried before the profile here and in UpdateTableOptions; both must resolve the
    // id in the same way, or options read from one object would be stored in another.
    if (const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(ChunkId, aCase))
        return track->GetLocalTrackTableOptions();
    if (const Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(ChunkId, aCase))
        return profile->GetLocalProfileTableOptions();
    KV_AssertFailed("false", SourceFile);
    return Dravik_ObjectSpecificTableDisplayOptions();
}

void Dravik_TableSelectableObject::UpdateTableOptions(const Dravik_ObjectSpecificTableDisplayOptions &options,
                                                      Dravik_UserActionType action) const {
    // The before and after notes must stay paired around the change. There is no early return
    // between them, so the action is closed even when the chunk is not found.
    Dravik_NoteUserAction_Before(action);
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    if (Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(ChunkId, aCase))
        track->SetLocalTrackTableOptions(options);
    else if (Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(ChunkId, aCase))
        profile->SetLocalProfileTableOptions(options);
    Dravik_NoteUserAction_After(action);
}

Dravik_ObjectSpecificTableDisplayOptions
Dravik_TableSelectableObject::ComputeTableOptionsFromMouseLocation(KVPIC_Point point) const {
    Dravik_ObjectSpecificTableDisplayOptions options = DragBeginOptions;
    // Without the map glyph there is no canvas centre to compare with, so the options from the
    // start of the drag stand.
    if (!Dravik_GISPictureGlyphExists())
        return options;
    const KVPIC_Point center = Dravik_GetGISPictureGlyph()->GetCanvasCenterInCanvasCoords();
    // Adds 2 for the upper half and 1 for the right half, which yields the corner values. With the
    // centre at 100, 75, the point 150, 20 gives 0 + 1 = 1, lower right, and 150, 120 gives 2 + 1
    // = 3, upper right. A point exactly on a centre line counts as upper or right.
    const int32_t corner = (point.y < center.y ? 0 : 2) + (point.x < center.x ? 0 : 1);
    // Writing the corner without this test would turn an automatic or default location into a
    // fixed one after the slightest drag within the same quadrant.
    if (corner != CornerAtDragBegin())
        options.Location = corner;
    return options;
}
