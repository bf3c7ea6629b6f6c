// The CSV reader's dialect and the tables built on it (bubble kinds, zone objects, level-map points).
#include <fstream>
#include <iterator>

#include "DataTestSupport.h"

namespace {

using datatest::DataTest;
using Rows = std::vector<std::vector<std::string>>;

// One input text with the rows the reader must cut from it. The columns value is the field count
// of the widest row, not of the first. The name becomes the suffix of the generated test name, so
// it must be unique and hold only letters and digits.
struct DialectCase {
    const char* name;
    std::string text;
    Rows rows;
    int columns;
};

// Joins the parameter interface to the data fixture, so that each case can write its own file
// through resource() before the reader opens it.
class CsvDialectTest : public DataTest, public ::testing::WithParamInterface<DialectCase> {};

// Each case goes through openFile() rather than split(), so the cutting into lines is tested along
// with the cutting into fields. Rows are compared whole: a lost empty field or an extra row at the
// end fails the case.
TEST_P(CsvDialectTest, FileIsCutIntoRowsAndFields) {
    const DialectCase& c = GetParam();
    resource("CSV/t.csv", c.text);
    HCSVFile reader;
    ASSERT_TRUE(reader.openFile("CSV/t.csv"));
    EXPECT_EQ(reader.getRows(), c.rows);
    EXPECT_EQ(reader.getColumnCount(), c.columns);
}

// The texts are C++ literals, so the second case is the file text "x""y", which reads as the one
// field x"y. A separator at the end of a line opens one more, empty field: a,,c, has four. A final
// newline adds no row, and a last line without one still counts.
INSTANTIATE_TEST_SUITE_P(
    Dialect, CsvDialectTest,
    ::testing::Values(
        DialectCase{"TrailingSeparatorGivesEmptyField", "a,,c,\n", {{"a", "", "c", ""}}, 4},
        DialectCase{"DoubledQuoteInsideQuotes", "\"x\"\"y\"\n", {{"x\"y"}}, 1},
        DialectCase{"TextAfterClosingQuoteIsKept", "\"ab\"cd,\n", {{"abcd", ""}}, 2},
        DialectCase{"SeparatorInsideQuotesIsText", "\"a,b\",c", {{"a,b", "c"}}, 2},
        DialectCase{"UnclosedQuoteRunsToLineEnd", "\"ab,cd\n", {{"ab,cd"}}, 1},
        DialectCase{"CarriageReturnStaysOnLastField", "k,1\r\nm,2\r\n", {{"k", "1\r"}, {"m", "2\r"}}, 2},
        DialectCase{"BlankLinesGiveNoRows", "\n\nh1,h2\n\n\nx,y", {{"h1", "h2"}, {"x", "y"}}, 2},
        DialectCase{"FieldsAreNotTrimmed", " a , b ", {{" a ", " b "}}, 2},
        DialectCase{"ColumnCountIsTheWidestRow", "a\nb,c,d\ne,f", {{"a"}, {"b", "c", "d"}, {"e", "f"}}, 3}),
    [](const ::testing::TestParamInfo<DialectCase>& info) { return std::string(info.param.name); });

// The two lookups take their arguments differently: getData() wants row then column,
// findColsData() wants column then text and returns the row. Row 0 is the header and is searched
// too, so the first "red" is row 1. A row or column outside the table gives an empty text or -1.
TEST_F(DataTest, CsvReaderLookupsStayInsideTheRows) {
    resource("CSV/t.csv", "key,v\nred,1\nblue\nred,3\n");
    HCSVFile reader;
    ASSERT_TRUE(reader.openFile("CSV/t.csv"));
    EXPECT_EQ(reader.getData(1, 1), "1");
    EXPECT_EQ(reader.getData(2, 1), ""); // past the end of a short row
    EXPECT_EQ(reader.getData(9, 0), "");
    EXPECT_EQ(reader.findColsData(0, "red"), 1); // the first of two
    EXPECT_EQ(reader.findColsData(1, "3"), 3);
    EXPECT_EQ(reader.findColsData(0, "green"), -1);
    EXPECT_EQ(reader.findColsData(5, "red"), -1);
}

// A missing file and an empty one both make openFile() return false, and the rows read earlier
// must survive both failures.
TEST_F(DataTest, CsvReaderLeavesRowsUnchangedWhenTheFileCannotBeRead) {
    resource("CSV/t.csv", "a,b\n");
    resource("CSV/empty.csv", "");
    HCSVFile reader;
    ASSERT_TRUE(reader.openFile("CSV/t.csv"));
    EXPECT_FALSE(reader.openFile("CSV/missing.csv"));
    EXPECT_FALSE(reader.openFile("CSV/empty.csv"));
    // The parentheses around the expected value are needed: the preprocessor does not treat braces
    // as grouping, so the comma between "a" and "b" would split the macro argument.
    EXPECT_EQ(reader.getRows(), (Rows{{"a", "b"}}));
    // A second file appends its rows.
    ASSERT_TRUE(reader.openFile("CSV/t.csv"));
    // One row from the first load, none from the two failures and one from the repeat. A caller
    // that wants only the new file needs a fresh reader.
    EXPECT_EQ(reader.getRowCount(), 2u);
}

// Blanks before the number are skipped, then one sign and the digits up to the first other
// character count; without digits the result is 0. Values beyond the range of int stop at its
// limits instead of wrapping. The "3\r" case matters because the last field of a CR LF line keeps
// its carriage return.
TEST(CsvDecimal, ConversionTakesSignAndLeadingDigits) {
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so the
    // negated literal would have a wider type.
    const std::vector<std::pair<std::string, int>> cases = {{"12", 12},
                                                            {"-7", -7},
                                                            {"+3", 3},
                                                            {"  42x", 42},
                                                            {"3\r", 3},
                                                            {"abc", 0},
                                                            {"", 0},
                                                            {"-", 0},
                                                            {"1.9", 1},
                                                            {"99999999999", 2147483647},
                                                            {"-99999999999", -2147483647 - 1}};
    for (const auto& [text, value] : cases) EXPECT_EQ(HCSVFile::parseInt(text), value) << '"' << text << '"';
}

// The semicolon must stay text: "a;b,c" splits into "a;b" and "c", hence 2. This is a plain TEST
// without a fixture to clean up after it, so it destroys the shared reader itself.
TEST(CsvShared, SharedReaderUsesCommaAndIsMadeOnce) {
    HCSVFile* shared = HCSVFile::sharedHCSVFile();
    EXPECT_EQ(shared, HCSVFile::sharedHCSVFile());
    std::vector<std::string> fields;
    EXPECT_EQ(shared->split(fields, "a;b,c"), 2);
    HCSVFile::destroyInstance();
}

// Fourteen columns, counted from 0, so the score tag is column 13. The header ends in CR LF even
// where a test adds rows ending in a bare newline; the stray carriage return then sits only on the
// header's last name.
constexpr const char* kBubbleHeader =
    "key,color,armature,n,e4,e5,e6,e7,bodyMode,armatureFile,variantCount,kind,unused,scoreTag\r\n";

// The blank first line gives no row, so the header is still the row that is left out of the
// records. In the gem row column 12 holds 77, which must turn up in no field, while the score tag
// comes from column 13.
TEST_F(DataTest, BubbleTableReadsCrLfRowsAndSkipsColumnTwelve) {
    resource("CSV/Bubble.csv",
             std::string("\n") + kBubbleHeader +
                 "red,1,hong,Red,,,,,0,Bubble/hong/hong.ExportJson,0,0,99,normal\r\n"
                 "\n"
                 "gem,0,baoshi_%d,Gem,a,b,c,d,1,Bubble/baoshi_%d/baoshi_%d.ExportJson,6,6,77,gem\r\n");
    BubbleData* table = BubbleData::SharedBubbleDate();
    table->initData();
    ASSERT_EQ(table->GetBubbleDate().size(), 2u);
    const BUBBLE_DATA& gem = table->GetBubbleDate()[1];
    EXPECT_EQ(gem.key, "gem");
    EXPECT_EQ(gem.color, "0");
    EXPECT_EQ(gem.armature, "baoshi_%d");
    // The number in an extra field's name is its column counted from 0: column 3 holds "Gem" and
    // column 7 holds "d".
    EXPECT_EQ(gem.extra3, "Gem");
    EXPECT_EQ(gem.extra7, "d");
    EXPECT_EQ(gem.bodyMode, "1");
    EXPECT_EQ(gem.armatureFile, "Bubble/baoshi_%d/baoshi_%d.ExportJson");
    EXPECT_EQ(gem.variantCount, 6);
    EXPECT_EQ(gem.kind, 6);
    // The table has no column for the part index or the variant, so both are expected to be 0
    // after loading, even for a kind with six variants.
    EXPECT_EQ(gem.partIndex, 0);
    EXPECT_EQ(gem.variant, 0);
    EXPECT_EQ(gem.scoreTag, "gem\r"); // the line's carriage return stays on the last field
}

// The rock row stops after three fields. Each later column reads as an empty text, and an empty
// text converts to 0, so the row still becomes a record and the full row after it loads as usual.
TEST_F(DataTest, BubbleTableShortRowReadsEmptyTextsAndZeros) {
    resource("CSV/Bubble.csv",
             std::string(kBubbleHeader) + "rock,0,shitou\n" + "red,1,hong,,,,,,0,f.ExportJson,2,0,,normal\n");
    BubbleData* table = BubbleData::SharedBubbleDate();
    table->initData();
    ASSERT_EQ(table->GetBubbleDate().size(), 2u);
    const BUBBLE_DATA& rock = table->GetBubbleDate()[0];
    EXPECT_EQ(rock.armature, "shitou");
    EXPECT_EQ(rock.bodyMode, "");
    EXPECT_EQ(rock.armatureFile, "");
    EXPECT_EQ(rock.variantCount, 0);
    EXPECT_EQ(rock.kind, 0);
    EXPECT_EQ(rock.scoreTag, "");
}

// The last row repeats the key "red" on purpose. Its "dup" can be reached only through the
// fallback, so the test tells a first match from a fallback. A caller that must know whether a key
// was found has to compare the key of the returned record.
TEST_F(DataTest, BubbleLookupFallsBackToTheLastRow) {
    resource("CSV/Bubble.csv", std::string(kBubbleHeader) + "red,1,hong,,,,,,0,a,0,0,,r\n" +
                                   "blue,3,lan,,,,,,0,b,0,0,,b\n" + "red,9,dup,,,,,,0,c,0,0,,d\n");
    BubbleData* table = BubbleData::SharedBubbleDate();
    table->initData();
    EXPECT_EQ(table->GetBubbleDateByKey("red").armature, "hong"); // first match wins
    EXPECT_EQ(table->GetBubbleDateByKey("blue").armature, "lan");
    EXPECT_EQ(table->GetBubbleDateByKey("nope").armature, "dup");
    EXPECT_EQ(table->GetBubbleDateByKey("").armature, "dup");
    // Records handed out are copies.
    BUBBLE_DATA copy = table->GetBubbleDateByKey("red");
    copy.armature = "changed";
    EXPECT_EQ(table->GetBubbleDateByKey("red").armature, "hong");
}

// No file is written here. The table still counts as loaded, so isLoaded() does not prove that
// there are records. With no last row to fall back on, a lookup gives a record with empty texts
// and zeros, and a warning names the file.
TEST_F(DataTest, BubbleTableMissingFileIsEmptyAndLookupsGiveEmptyRecord) {
    BubbleData* table = BubbleData::SharedBubbleDate();
    table->initData();
    EXPECT_TRUE(table->isLoaded());
    EXPECT_TRUE(table->GetBubbleDate().empty());
    const BUBBLE_DATA none = table->GetBubbleDateByKey("red");
    EXPECT_EQ(none.key, "");
    EXPECT_EQ(none.armature, "");
    EXPECT_EQ(none.kind, 0);
    EXPECT_EQ(none.variantCount, 0);
    EXPECT_TRUE(warned("CSV/Bubble.csv"));
}

// The file is rewritten with two other rows between the calls, so both kinds of second read would
// show: replacing the records would give 2 and appending would give 3.
TEST_F(DataTest, BubbleTableIsReadOnce) {
    resource("CSV/Bubble.csv", std::string(kBubbleHeader) + "red,1,hong,,,,,,0,a,0,0,,r\n");
    BubbleData* table = BubbleData::SharedBubbleDate();
    table->initData();
    resource("CSV/Bubble.csv",
             std::string(kBubbleHeader) + "blue,3,lan,,,,,,0,b,0,0,,b\n" + "green,4,lv,,,,,,0,c,0,0,,g\n");
    table->initData();
    ASSERT_EQ(table->GetBubbleDate().size(), 1u);
    EXPECT_EQ(table->GetBubbleDate()[0].key, "red");
}

// The lower and upper zone tables share one column layout, with the animation file in column 6 and
// the variant count in column 7. Any unknown key gets the last row, here "moon".
TEST_F(DataTest, ZoneTablesLoadTheirColumnsAndFallBackToTheLastRow) {
    const std::string header = "key,name,armature,e3,e4,e5,armatureFile,variantCount,extra8\n";
    resource("CSV/BubbleDown.csv", header + "star,Star,star,a,b,c,Bubble/star/star.ExportJson,0,7\n" +
                                       "moon,Moon,moon,,,,Bubble/moon_%d/moon_%d.ExportJson,3,x\n");
    resource("CSV/BubbleUp.csv", header + "cloud,Cloud,yunduo,,,,Bubble/yunduo/yunduo.ExportJson,-1,0\n");

    DownData* down = DownData::SharedDownDate();
    down->initData();
    ASSERT_EQ(down->GetDownDate().size(), 2u);
    const Down_Ddata star = down->GetDownDateByKey("star");
    EXPECT_EQ(star.extra1, "Star");
    EXPECT_EQ(star.armature, "star");
    EXPECT_EQ(star.extra5, "c");
    EXPECT_EQ(star.armatureFile, "Bubble/star/star.ExportJson");
    EXPECT_EQ(star.extra8, 7);
    EXPECT_EQ(down->GetDownDateByKey("nothing").key, "moon");
    EXPECT_EQ(down->GetDownDateByKey("moon").variantCount, 3);
    EXPECT_EQ(down->GetDownDateByKey("moon").extra8, 0); // no digits

    UpData* up = UpData::SharedUpDate();
    up->initData();
    ASSERT_EQ(up->GetUpDate().size(), 1u);
    // "N" is no key in this table. Its only row is also its last, so the lookup lands on the
    // cloud.
    EXPECT_EQ(up->GetUpDateByKey("N").armature, "yunduo");
    // The sign survives loading: a negative variant count is neither raised to 0 nor refused.
    EXPECT_EQ(up->GetUpDate()[0].variantCount, -1);
}

// Both zone tables must cope with an absent file: their lookups return an empty record instead of
// reaching for a last row that is not there.
TEST_F(DataTest, ZoneTableMissingFileGivesEmptyRecords) {
    UpData* up = UpData::SharedUpDate();
    up->initData();
    EXPECT_TRUE(up->GetUpDate().empty());
    EXPECT_EQ(up->GetUpDateByKey("cloud").armature, "");
    DownData* down = DownData::SharedDownDate();
    down->initData();
    EXPECT_EQ(down->GetDownDateByKey("star").variantCount, 0);
}

// The points are there without a call to initData() first. Coordinates are read as real numbers
// with exponents, so -12e1 is -120 and "abc" is 0, while the page is an integer that stops at the
// first other character, so "2x" is 2.
TEST_F(DataTest, LevelMapPointsAreReadOnceWithRealPositions) {
    resource("CSV/Point.csv", "id,x,y,c3,page\n1,360.5,160.25,0,1\n2,-12e1,abc,4,2x\n");
    LevelMapData* map = LevelMapData::ShareLevelMapData();
    const std::vector<UserLevelData>& points = map->GetUserLevelData();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].id, 1);
    EXPECT_FLOAT_EQ(points[0].x, 360.5f);
    EXPECT_FLOAT_EQ(points[0].y, 160.25f);
    EXPECT_EQ(points[1].x, -120.f);
    EXPECT_EQ(points[1].y, 0.f);
    EXPECT_EQ(points[1].extra3, 4);
    EXPECT_EQ(points[1].page, 2);
    // A later load (the level map asks again on every visit) reads nothing new.
    resource("CSV/Point.csv", "id,x,y,c3,page\n1,0,0,0,1\n");
    map->initData();
    EXPECT_EQ(map->GetUserLevelData().size(), 2u);
}

// Without the points file the list is empty, so users of the list must allow for having no points.
TEST_F(DataTest, LevelMapMissingFileHasNoDesignedLevels) {
    EXPECT_TRUE(LevelMapData::ShareLevelMapData()->GetUserLevelData().empty());
}

} // namespace

// Found by the fuzzer as the slowest input of the CSV target: one row 1800 fields wide among short rows
// made every row read at the widest row's width, and every lookup scan all rows. Loading is linear now
// (bench_csv times it); the records and lookups come out as before.
TEST_F(DataTest, FuzzFoundStrayWideRowLeavesTheBubbleRecordsAndLookupsAsTheyWere) {
    // Binary mode hands the reader the fixture's bytes as they are, line endings included.
    std::ifstream in(std::string(SHOOTPOP_TEST_FIXTURES) + "/data/csv_speed/stray_wide_row.csv",
                     std::ios::binary);
    // The parentheses around the first iterator keep the line from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    resource("CSV/Bubble.csv", text);
    HCSVFile reader;
    ASSERT_TRUE(reader.openFile("CSV/Bubble.csv"));
    // The header and 300 records.
    ASSERT_EQ(reader.getRowCount(), 301u);
    EXPECT_EQ(reader.getColumnCount(), 1814);
    // The header is row 0, so key k0 is in row 1 and k299 in row 300.
    for (size_t row = 1; row < reader.getRowCount(); ++row)
        EXPECT_EQ(reader.findColsData(0, "k" + std::to_string(row - 1)), int(row));
    EXPECT_EQ(reader.findColsData(1, "6"), 7) << "the first of many";
    // An empty search text matches a field that exists and is empty, not one that is absent. The
    // widest row has columns 0 to 1813, so the next search, in column 1814, finds nothing.
    EXPECT_EQ(reader.findColsData(1813, ""), 0) << "only the wide row has that column";
    EXPECT_EQ(reader.findColsData(1814, ""), -1);

    BubbleData* table = BubbleData::SharedBubbleDate();
    table->initData();
    ASSERT_EQ(table->GetBubbleDate().size(), 300u);
    const BUBBLE_DATA& full = table->GetBubbleDate()[290];
    EXPECT_EQ(full.key, "k290");
    EXPECT_EQ(full.armatureFile, "Bubble/k290.ExportJson");
    EXPECT_EQ(full.variantCount, 0);
    EXPECT_EQ(full.kind, 2);
    EXPECT_EQ(full.scoreTag, "tag290");
    // The last record comes from a short row: its color is present, but the columns from the
    // armature on read as empty, not as leftovers of the wide row.
    const BUBBLE_DATA& shortRow = table->GetBubbleDate()[299];
    EXPECT_EQ(shortRow.color, "5");
    EXPECT_EQ(shortRow.armature, "");
    EXPECT_EQ(shortRow.scoreTag, "");
    EXPECT_EQ(table->GetBubbleDateByKey("k123").color, "4");
}
