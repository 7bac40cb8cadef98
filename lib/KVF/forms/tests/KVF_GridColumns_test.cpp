// The grid columns over a small item edited through a getter and setter pair, data members and a
// field descriptor, with a label column and a column of the grid's own making: the headers with
// their units as they are when read, loading and saving rows in order through typed cells, that a
// column hidden by its rule keeps, saves and copies its values, and that copying takes exactly the
// chosen columns' fields.

#include "KVF_GridColumns.h"

#include "KVFTestSupport.h"
#include "KV_ToString.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The values double as positions in the choice row's list: Turn::Right is 1, and the loading test
// expects its cell to answer index 1. Renumbering the enum makes that test fail.
enum class Turn : int32_t { Left = 0, Right = 1 };

struct Leg {
    double GetAngle() const { return Angle; }
    void SetAngle(double angle) { Angle = angle; }

    int32_t Count = 1;
    Turn Direction = Turn::Left;
    KV_String Notes;
    // Edited by no column: a saved row leaves it at its default.
    int32_t Untouched = 0;

private:
    // Private, so the angle column can reach it only through GetAngle and SetAngle, while Count
    // and Direction are reached through member pointers.
    double Angle = 0;
};

// A field descriptor of the kind record field lists carry.
struct NotesDescriptor {
    // The descriptor has no state of its own. The leg comes in with each call, so one descriptor
    // serves all rows.
    KV_String Get(const Leg &leg) const { return leg.Notes; }
    void Set(Leg &leg, const KV_String &notes) const { leg.Notes = notes; }
};

// The cells of a grid, held by the test.
class Cells : public KVF_GridCells {
public:
    int32_t GetNumCellRows() const override { return Rows; }
    // Answers null for a place that was not set or was removed. It looks up with find because
    // operator[] would add an empty entry, and could not be used in a const method anyway.
    KVF_Glyph *GetCell(int32_t row, int32_t column) const override {
        const auto it = Held.find({row, column});
        return it == Held.end() ? nullptr : it->second.get();
    }
    // Takes ownership of the glyph. Setting a place again deletes the glyph held there, so a
    // pointer fetched before a row is reloaded must not be used afterwards.
    void SetCell(int32_t row, int32_t column, KVF_Glyph *cell) override {
        Held[{row, column}].reset(cell);
        Rows = std::max(Rows, row + 1);
    }
    // Deletes the cell but leaves Rows as it is: the row still counts, with one of its places
    // answering null.
    void Remove(int32_t row, int32_t column) { Held.erase({row, column}); }

private:
    std::map<std::pair<int32_t, int32_t>, std::unique_ptr<KVF_Glyph>> Held;
    int32_t Rows = 0;
};

// The unit and hiding lambdas capture this, and the reference members point into the object's own
// columns. A Grid must therefore be used where it was built and not be copied.
struct Grid {
    using Columns = KVF_GridColumns<Leg>;
    KV_String AngleUnit = "deg";
    bool CountsHidden = false;
    // Must stand before the reference members: members are initialised in declaration order, and
    // the initialiser of each reference adds a column here. That order also sets the indexes, from
    // angle 0 and count 1 to total 3, notes 4 and twice 5.
    Columns columns;
    Columns::Column<KVF_FloatInputGlyph> &angle =
        columns.Add("Angle", KVF_FloatRow(0, 6, -360, 360), &Leg::GetAngle, &Leg::SetAngle).Unit([this] {
            return AngleUnit;
        });
    Columns::Column<KVF_IntegerInputGlyph> &count =
        columns.Add("Count", KVF_IntegerRow(1, 0, 99, 2), &Leg::Count).HideWhen([this] {
            return CountsHidden;
        });
    Columns::Column<KVF_ChoiceRow::Control> &direction =
        columns.Add("Turn", KVF_ChoiceRow({"Left", "Right"}), &Leg::Direction);
    // No field of the leg is named here, so the column has nothing to load or save; a test fills
    // its text by hand.
    Columns::Column<KVF_StoredAttributeLabelGlyph> &total =
        columns.Label("Total", 8, KVF_Canvas::HJustify_Right).NotCopyable();
    Columns::Column<KVF_TextEditGlyph> &notes = columns.Add("Notes", KVF_TextRow(20), NotesDescriptor());
    // Shows the leg's count doubled, read-only.
    Columns::Column<KVF_StoredLabelGlyph> &twice = columns.Own<KVF_StoredLabelGlyph>(
        "Twice", [](const Leg &leg) { return new KVF_StoredLabelGlyph(KV_ToString(2 * leg.Count)); });
};

Leg MakeLeg(double angle, int32_t count, Turn direction, const char *notes) {
    Leg leg;
    leg.SetAngle(angle);
    leg.Count = count;
    leg.Direction = direction;
    leg.Notes = notes;
    // Differs from the default 0, so a save or copy that took the whole leg instead of the
    // columns' fields would show up in the checks of Untouched.
    leg.Untouched = 77;
    return leg;
}

class KVF_GridColumnsTest : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

TEST_F(KVF_GridColumnsTest, HeadersCarryTheirUnitAsItIsWhenRead) {
    Grid grid;
    std::vector<std::string> headers;
    for (int32_t c = 0; c < grid.columns.GetNumColumns(); ++c)
        headers.push_back(Str(grid.columns.GetColumn(c).GetHeaderText()));
    EXPECT_EQ(headers, (std::vector<std::string>{"Angle\ndeg", "Count", "Turn", "Total", "Notes", "Twice"}));
    // Changed after the columns were added: a header text fixed at that time would still end in
    // "deg".
    grid.AngleUnit = "mil";
    EXPECT_EQ(Str(grid.angle.GetHeaderText()), "Angle\nmil");
    // Each column knows its place, which the grid's cells and the copied field numbers use.
    EXPECT_EQ(grid.notes.GetIndex(), 4);
}

TEST_F(KVF_GridColumnsTest, RowsAreLoadedAndSavedInOrderThroughTypedCells) {
    Grid grid;
    Cells cells;
    const Leg legs[] = {MakeLeg(30, 2, Turn::Right, "first"), MakeLeg(-45.5, 7, Turn::Left, "second")};
    for (int32_t row = 0; row < 2; ++row)
        grid.columns.LoadRow(cells, row, legs[row]);

    struct Shown {
        double angle;
        int32_t count;
        long direction;
        std::string notes, twice;
    };
    // The last value is derived from the count by the column's own lambda: 2 * 2 gives "4" and 2 *
    // 7 gives "14".
    const Shown shown[] = {{30, 2, 1, "first", "4"}, {-45.5, 7, 0, "second", "14"}};
    for (int32_t row = 0; row < 2; ++row) {
        EXPECT_DOUBLE_EQ(grid.angle.Cell(cells, row)->GetValue(), shown[row].angle) << row;
        EXPECT_EQ(grid.count.Cell(cells, row)->GetValue(), shown[row].count) << row;
        EXPECT_EQ(grid.direction.Cell(cells, row)->GetValueByIndex(), shown[row].direction) << row;
        EXPECT_EQ(Str(grid.notes.Cell(cells, row)->GetText()), shown[row].notes) << row;
        EXPECT_EQ(Str(grid.twice.Cell(cells, row)->GetLabelText()), shown[row].twice) << row;
        EXPECT_EQ(grid.notes.Cell(cells, row)->GetMaxNumCharacters(), 20) << "made as the kind says";
        EXPECT_EQ(Str(grid.total.Cell(cells, row)->GetLabelText()), "") << "a label starts empty";
    }

    // The user edits the second row; the grid fills a label, which saves nothing.
    grid.angle.Cell(cells, 1)->SetValue(90);
    grid.count.Cell(cells, 1)->SetValue(3);
    grid.direction.Cell(cells, 1)->SetValueByIndex(1);
    grid.notes.Cell(cells, 1)->SetValue("edited");
    grid.total.Cell(cells, 1)->SetLabelText("99");
    // Both legs start from the defaults: angle 0, count 1, Left and no notes. None of the values
    // expected of those four fields below equals its default, so each must have come out of a
    // cell.
    Leg saved[2];
    for (int32_t row = 0; row < 2; ++row)
        grid.columns.SaveRow(cells, row, saved[row]);
    // Row 0 was not edited, so its loaded values must come back even though row 1 changed in every
    // editable column.
    EXPECT_DOUBLE_EQ(saved[0].GetAngle(), 30);
    EXPECT_EQ(saved[0].Count, 2);
    EXPECT_EQ(saved[0].Direction, Turn::Right);
    EXPECT_EQ(Str(saved[0].Notes), "first");
    EXPECT_DOUBLE_EQ(saved[1].GetAngle(), 90);
    EXPECT_EQ(saved[1].Count, 3);
    EXPECT_EQ(saved[1].Direction, Turn::Right);
    EXPECT_EQ(Str(saved[1].Notes), "edited");
    EXPECT_EQ(saved[1].Untouched, 0) << "no column edits it";

    // Loading again replaces the row's cells with ones showing the new item.
    grid.columns.LoadRow(cells, 1, legs[0]);
    EXPECT_EQ(grid.count.Cell(cells, 1)->GetValue(), 2);
    EXPECT_EQ(Str(grid.total.Cell(cells, 1)->GetLabelText()), "");
}

TEST_F(KVF_GridColumnsTest, ARowWithoutACellLeavesThatField) {
    Grid grid;
    Cells cells;
    grid.columns.LoadRow(cells, 0, MakeLeg(10, 4, Turn::Right, "kept"));
    cells.Remove(0, grid.count.GetIndex());
    EXPECT_EQ(grid.count.Cell(cells, 0), nullptr);
    Leg saved;
    // 55 is neither the loaded count 4 nor the default 1, so the check below tells a field left
    // alone from one that was saved or reset.
    saved.Count = 55;
    grid.columns.SaveRow(cells, 0, saved);
    EXPECT_EQ(saved.Count, 55);
    EXPECT_DOUBLE_EQ(saved.GetAngle(), 10);
    EXPECT_EQ(Str(saved.Notes), "kept");
}

TEST_F(KVF_GridColumnsTest, AColumnHiddenByItsRuleKeepsSavesAndCopiesItsValues) {
    Grid grid;
    EXPECT_TRUE(grid.count.HasHidingRule());
    EXPECT_FALSE(grid.angle.HasHidingRule());
    EXPECT_FALSE(grid.count.IsHiddenByRule());
    grid.CountsHidden = true;
    EXPECT_TRUE(grid.count.IsHiddenByRule()) << "the rule is read when asked, not when declared";

    Cells cells;
    grid.columns.LoadRow(cells, 0, MakeLeg(1, 8, Turn::Left, ""));
    ASSERT_NE(grid.count.Cell(cells, 0), nullptr) << "a hidden column still has its cells";
    EXPECT_EQ(grid.count.Cell(cells, 0)->GetValue(), 8);
    Leg saved;
    grid.columns.SaveRow(cells, 0, saved);
    EXPECT_EQ(saved.Count, 8);

    KV_Set<int32_t> chosen;
    chosen.Add(grid.count.GetIndex());
    Leg to;
    // The source leg says 9 while the grid's cell still shows 8: the copy reads the leg it is
    // given and not the cells.
    grid.columns.CopyFields(MakeLeg(1, 9, Turn::Left, ""), to, chosen);
    EXPECT_EQ(to.Count, 9);
}

TEST_F(KVF_GridColumnsTest, CopyTakesTheChosenColumnsFieldsAndNoOther) {
    Grid grid;
    const Leg from = MakeLeg(120, 5, Turn::Right, "from");
    // A set of chosen columns and the four field values the target must have after the copy.
    struct Case {
        std::vector<int32_t> chosen;
        double angle;
        int32_t count;
        Turn direction;
        std::string notes;
    };
    const int32_t angle = grid.angle.GetIndex(), count = grid.count.GetIndex();
    const int32_t direction = grid.direction.GetIndex(), notes = grid.notes.GetIndex();
    const int32_t total = grid.total.GetIndex(), twice = grid.twice.GetIndex();
    // The target starts as -1, 1, Left, "to" and the source is 120, 5, Right, "from". Choosing
    // count and notes therefore gives -1, 5, Left, "from". Choosing direction, total and twice
    // changes only the turn, since the other two have no field in the leg.
    const Case cases[] = {
        {{}, -1, 1, Turn::Left, "to"},
        {{angle}, 120, 1, Turn::Left, "to"},
        {{count, notes}, -1, 5, Turn::Left, "from"},
        {{direction, total, twice}, -1, 1, Turn::Right, "to"},
        {{angle, count, direction, total, notes, twice}, 120, 5, Turn::Right, "from"},
    };
    for (const Case &c : cases) {
        KV_Set<int32_t> chosen;
        for (int32_t column : c.chosen)
            chosen.Add(column);
        Leg to = MakeLeg(-1, 1, Turn::Left, "to");
        // MakeLeg gives the source 77 here, so 3 must survive even when all six columns are
        // chosen.
        to.Untouched = 3;
        grid.columns.CopyFields(from, to, chosen);
        // The cases choose 0, 1, 2, 3 and 6 columns. As the sizes differ, the size alone tells
        // which case failed.
        const std::string label = "chosen " + std::to_string(c.chosen.size());
        EXPECT_DOUBLE_EQ(to.GetAngle(), c.angle) << label;
        EXPECT_EQ(to.Count, c.count) << label;
        EXPECT_EQ(to.Direction, c.direction) << label;
        EXPECT_EQ(Str(to.Notes), c.notes) << label;
        EXPECT_EQ(to.Untouched, 3) << label;
    }
}

TEST_F(KVF_GridColumnsTest, ANotCopyableColumnIsNotCopiedEvenWhenChosen) {
    KVF_GridColumns<Leg> columns;
    // NotCopyable hands back the column, so its index can be read in the same chain.
    const int32_t count =
        columns.Add("Count", KVF_IntegerRow(1, 0, 99, 2), &Leg::Count).NotCopyable().GetIndex();
    const int32_t notes = columns.Add("Notes", KVF_TextRow(20), NotesDescriptor()).GetIndex();
    KV_Set<int32_t> chosen;
    chosen.Add(count);
    chosen.Add(notes);
    Leg to = MakeLeg(-1, 1, Turn::Left, "to");
    columns.CopyFields(MakeLeg(120, 5, Turn::Right, "from"), to, chosen);
    // The count stays 1 although the source has 5 and its column is chosen. The notes are copied
    // by the same call, so the refusal concerns one column and not the whole copy.
    EXPECT_EQ(to.Count, 1);
    EXPECT_EQ(Str(to.Notes), "from");
}

} // namespace
