/*
 * Checks how table text becomes rows, how several tables merge into one and how rows become typed
 * objects. ParseCsv turns text into a dictionary of rows in file order, each cell remembering its
 * table, line and column. MergeCsv adds the columns of extra tables to a base table. Load, GetMeta
 * and GetMetas do this for shipped files and keep the result in a context. Faults surface as
 * MetaDataError, whose table, line and column the tests compare with the place in the text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "game/tables/FMeta.h"
#include "game/tables/MetaDataError.h"
#include "support/TableFixture.h"

namespace {

MetaDict<MetaRow> Parse(const std::string& text) {
    // The name "t" is what the error tests expect to find in the exception.
    return FMeta::ParseCsv(text, "t");
}

// Flattens a row to name and text pairs in column order, so that one comparison covers names,
// order and untrimmed text.
std::vector<std::pair<std::string, std::string>> Cells(const MetaRow& row) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, cell] : row.cells()) out.emplace_back(name, cell.text);
    return out;
}

using CellList = std::vector<std::pair<std::string, std::string>>;

TEST(FMetaParse, FormatRules) {
    struct Case {
        const char* what;
        std::string text;
        int id;
        CellList cells;
    };
    // Empty header names are dropped before cells are paired with columns: "@id,,a," leaves id and
    // a, so the row "11,p,q" gives a = p and not q. "##" stands for a comma inside a cell. Blanks
    // around an id are skipped for its number but stay in the cell's text, as in " +12 ".
    const std::vector<Case> cases = {
        {"commas in a cell",
         "@id,name,note\n3,Fire##Ice,,\n",
         3,
         {{"id", "3"}, {"name", "Fire,Ice"}, {"note", ""}}},
        {"CR LF line ends", "@id,name\r\n4,x\r\n", 4, {{"id", "4"}, {"name", "x"}}},
        {"spreadsheet filler line", "@id,a\n,,,,,\n5,y\n", 5, {{"id", "5"}, {"a", "y"}}},
        {"indented comment", "@id,a\n  # 6,no\n6,z\n", 6, {{"id", "6"}, {"a", "z"}}},
        {"blank lines", "\n  \t\n@id,a\n\n7,w\n\n", 7, {{"id", "7"}, {"a", "w"}}},
        {"extra cells ignored", "@id,a\n8,p,q,r\n", 8, {{"id", "8"}, {"a", "p"}}},
        {"several commas", "@id,a\n9,a##b##c\n", 9, {{"id", "9"}, {"a", "a,b,c"}}},
        {"inner blanks kept", "@id,a,b\n10, x ,y\n", 10, {{"id", "10"}, {"a", " x "}, {"b", "y"}}},
        {"empty header names dropped", "@id,,a,\n11,p,q\n", 11, {{"id", "11"}, {"a", "p"}}},
        {"signed id with blanks",
         "@a,id,b\nq, +12 ,r\n",
         12,
         {{"a", "q"}, {"id", " +12 "}, {"b", "r"}}},
        {"negative id", "@id\n-13\n", -13, {{"id", "-13"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = Parse(c.text);
        // One row in each case also proves that comments, blank lines and lines of bare commas
        // make no row.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().first, c.id);
        EXPECT_EQ(Cells(rows.front().second), c.cells);
    }
}

TEST(FMetaParse, CrLfParsesLikeLf) {
    const std::string lf = "# t\n@id,a,b\n1,x,y\n2,,z\n";
    std::string crlf;
    // Turns each line feed into CR LF and copies every other character, so the two texts differ in
    // their line ends alone.
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const auto a = Parse(lf), b = Parse(crlf);
    // Equal sizes must be certain first, because the loop below tests only the first iterator for
    // its end.
    ASSERT_EQ(a.size(), b.size());
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        EXPECT_EQ(ia->first, ib->first);
        EXPECT_EQ(Cells(ia->second), Cells(ib->second));
    }
}

TEST(FMetaParse, SecondHeaderAppliesBelowIt) {
    // A new header replaces the old columns instead of adding to them: row 2 has no a, and row 1
    // keeps the columns it was read with.
    const auto rows = Parse("@id,a\n1,x\n@id,b,c\n2,y,z\n");
    EXPECT_EQ(Cells(rows.at(1)), (CellList{{"id", "1"}, {"a", "x"}}));
    EXPECT_EQ(Cells(rows.at(2)), (CellList{{"id", "2"}, {"b", "y"}, {"c", "z"}}));
}

TEST(FMetaParse, KeepsFileOrderAndPositions) {
    const auto rows = Parse("@id,a\n5,p\n1,q\n3,r\n");
    std::vector<int> ids;
    for (const auto& [id, row] : rows) ids.push_back(id);
    // The order is that of the file, not sorted by id.
    EXPECT_EQ(ids, (std::vector<int>{5, 1, 3}));
    const MetaCell& cell = rows.at(1).Cell("a");
    EXPECT_EQ(cell.line, 3);
    EXPECT_EQ(cell.column, 2);
    EXPECT_EQ(*cell.table, "t");
}

TEST(FMetaParse, FatalErrorsNameTableLineAndColumn) {
    struct Case {
        const char* what;
        std::string text;
        int line, column;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"data before any header", "# c\n1,a\n@id,a\n", 2, 1, "before any header"},
        {"header without id", "@name\nx\n", 2, 1, "no \"id\" column"},
        {"fewer cells than columns", "@id,a,b\n1,x\n", 2, 3, "\"b\" is missing"},
        {"column named twice", "@id,a,,a\n", 1, 4, "\"a\" twice"},
        {"id not an integer", "@id\nabc\n", 2, 1, "\"abc\" is not an integer"},
        {"id with a fraction", "@a,id\nx,1.5\n", 2, 2, "\"1.5\" is not an integer"},
        {"empty id", "@id,a\n,x\n", 2, 1, "is not an integer"},
        {"id used twice", "@id\n1\n# c\n1\n", 4, 1, "already used at line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Parse(c.text);
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run; FAIL
            // would leave the test.
            ADD_FAILURE() << "no error";
        } catch (const MetaDataError& e) {
            EXPECT_EQ(e.table(), "t");
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
            const std::string where = "table \"t\" line " + std::to_string(c.line) + " column " +
                                      std::to_string(c.column);
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(FMetaMerge, BaseIdsAndEarliestColumnWin) {
    const auto base = FMeta::ParseCsv("@id,a,b\n2,x,y\n1,p,q\n", "base");
    const auto extra = FMeta::ParseCsv("@id,b,c\n1,Q,R\n2,Y,Z\n9,n,n\n", "extra");
    // The base decides which ids exist and in what order. Column b is in both tables and keeps the
    // base's q for id 1, while c comes from extra with R.
    const auto merged = FMeta::MergeCsv({base, extra});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged.front().first, 2);  // base order
    EXPECT_FALSE(merged.contains(9));
    EXPECT_EQ(Cells(merged.at(1)), (CellList{{"id", "1"}, {"a", "p"}, {"b", "q"}, {"c", "R"}}));
    // A merged cell still names the table it came from, so a later error points to the right file.
    EXPECT_EQ(*merged.at(2).Cell("c").table, "extra");

    // Merging a single table changes nothing.
    EXPECT_EQ(Cells(FMeta::MergeCsv({base}).at(1)), Cells(base.at(1)));
}

// The opposite case, an id found only in the extra table, is dropped silently; an id the extra
// table lacks is an error blamed on that table.
TEST(FMetaMerge, ExtraTableMustHaveEveryBaseId) {
    const auto base = FMeta::ParseCsv("@id\n1\n2\n", "base");
    const auto extra = FMeta::ParseCsv("@id,c\n1,x\n", "extra");
    try {
        FMeta::MergeCsv({base, extra});
        FAIL() << "no error";
    } catch (const MetaDataError& e) {
        EXPECT_EQ(e.table(), "extra");
        EXPECT_NE(std::string(e.what()).find("id 2"), std::string::npos) << e.what();
    }
}

// A row class of the tests' own table.
class ProbeMeta : public MetaClass<ProbeMeta> {
  public:
    static constexpr const char* TableName = "probe";
    std::string name;
    void OnLoad(const MetaRow& source) override {
        id = source.Int("id");
        name = source.Text("name");
    }
};

class FMetaResources : public TableFixture {};

TEST_F(FMetaResources, GetMetaAndGetMetasMakeRowObjects) {
    Ship("probe", "@id,name\n2,two\n1,one\n");
    // GetMeta looks up by id, not by position: row 1 is the second in the file.
    ProbeMeta one = FMeta::GetMeta<ProbeMeta>(ProbeMeta::Context(), 1);
    EXPECT_EQ(one.id, 1);
    EXPECT_EQ(one.name, "one");
    const auto all = FMeta::GetMetas<ProbeMeta>(ProbeMeta::Context());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.front().second.name, "two");
    EXPECT_EQ(all.table(), "probe");

    try {
        FMeta::GetMeta<ProbeMeta>(ProbeMeta::Context(), 3);
        FAIL() << "no error";
    } catch (const MetaDataError& e) {
        EXPECT_EQ(e.table(), "probe");
        EXPECT_NE(std::string(e.what()).find("no row with id 3"), std::string::npos);
    }
}

// Rows already loaded stay for the rest of the run, so the third version of the file is never
// seen. An empty result is not kept, which is why the second version is.
TEST_F(FMetaResources, RowsAreReadOnceButAnEmptyTableAgain) {
    Ship("probe", "@id,name\n");
    EXPECT_TRUE(FMeta::GetMetas<ProbeMeta>(ProbeMeta::Context()).empty());
    Ship("probe", "@id,name\n1,one\n");
    EXPECT_EQ(FMeta::GetMetas<ProbeMeta>(ProbeMeta::Context()).size(), 1u);
    Ship("probe", "@id,name\n1,changed\n2,two\n");
    const auto kept = FMeta::GetMetas<ProbeMeta>(ProbeMeta::Context());
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.at(1).name, "one");
}

TEST_F(FMetaResources, EachRunReadsItsOwnRows) {
    Ship("probe", "@id,name\n1,one\n");
    EXPECT_EQ(FMeta::GetMetas<ProbeMeta>(ProbeMeta::Context()).size(), 1u);
    // Starts a new run inside the old one. Loaded rows belong to the run, so the table is read
    // again and gives two rows.
    eng::ScopedContext fresh;
    Ship("probe", "@id,name\n1,one\n2,two\n");
    EXPECT_EQ(FMeta::GetMetas<ProbeMeta>(ProbeMeta::Context()).size(), 2u);
}

TEST_F(FMetaResources, LoadMergesTheContextsTables) {
    Ship("probe", "@id,name\n1,one\n");
    Ship("probeExtra", "@id,name,more\n1,ignored,extra\n");
    // The first name is the base table and the list holds the extra ones. Both tables have a name
    // column, and the base's "one" wins over "ignored".
    MetaContext context("probe", {"probeExtra"});
    FMeta::Load(context);
    EXPECT_EQ(context.FileSource.at(1).Text("name"), "one");
    EXPECT_EQ(context.FileSource.at(1).Text("more"), "extra");
}

TEST_F(FMetaResources, MissingOrBrokenResourceIsFatal) {
    struct Case {
        const char* what;
        bool ship;
        std::string bytes;
        const char* says;
    };
    // The byte position counts from 0: the header and its line feed take bytes 0 to 3, so the
    // first bad byte is number 4.
    const std::vector<Case> cases = {
        {"missing", false, "", "\"Metas/probe\" not found"},
        {"not UTF-8", true, std::string("@id\n\xff\xfe\n"), "not UTF-8 text at byte 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what another case may have shipped; removing a file that is not there is no
        // error.
        std::filesystem::remove(m_dir / "Metas" / "probe.txt");
        if (c.ship) ShipRaw("probe", c.bytes);
        try {
            FMeta::LoadCsv("probe");
            ADD_FAILURE() << "no error";
        } catch (const MetaDataError& e) {
            EXPECT_EQ(e.table(), "probe");
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST_F(FMetaResources, BadCellsOfARowNameTheirPlace) {
    Ship("probe", "@id,name\n1,one\n");
    // Loading succeeds although a later conversion will fail, because cells are converted only
    // when they are asked for. The written return type makes the lambda hand back the row inside
    // the context instead of a copy.
    const MetaRow& row = []() -> const MetaRow& {
        FMeta::Load(ProbeMeta::Context());
        return ProbeMeta::Context().FileSource.at(1);
    }();
    try {
        row.Int("name");
        FAIL() << "no error";
    } catch (const MetaDataError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.column(), 2);
        EXPECT_NE(std::string(e.what()).find("column \"name\", cell \"one\": not an integer"),
                  std::string::npos)
            << e.what();
    }
    try {
        row.Text("price");
        FAIL() << "no error";
    } catch (const MetaDataError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_NE(std::string(e.what()).find("no column \"price\""), std::string::npos) << e.what();
    }
}

}  // namespace
