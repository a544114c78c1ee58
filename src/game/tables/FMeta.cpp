/*
 * Turns scrambled table resources into rows of text cells keyed by id. Load passes each path of
 * the context to LoadCsv, which unscrambles the text for ParseCsv; several tables are then joined
 * by MergeCsv with the first path as the base. Within ParseCsv the latest header line decides how
 * the data lines below it are named, while the ids seen so far are shared across headers. A fault
 * in a line throws at once, so no half-read table is returned.
 */
#include "game/tables/FMeta.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Trim.h"
#include "engine/resources/Resources.h"
#include "game/tables/MetaDataError.h"
#include "game/tables/TableScramble.h"

namespace {

bool OnlyCommasAndBlanks(std::string_view line) {
    for (char c : line)
        if (c != ',' && c != ' ' && c != '\t' && c != '\r' && c != '\v' && c != '\f') return false;
    return true;
}

// Cuts at every ","; empty pieces are kept.
template <class F>
void ForEachPiece(std::string_view line, F&& f) {
    // A line without a comma is one piece, and a trailing comma adds an empty one: "7,," gives
    // "7", "" and "".
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            f(line.substr(start));
            return;
        }
        f(line.substr(start, comma - start));
        start = comma + 1;
    }
}

std::string UnescapeCommas(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        // Runs after the cutting, so the comma made here cannot split a cell. Pairs are taken from
        // the left and a single "#" stays: "a###b" becomes "a,#b".
        if (cell[i] == '#' && i + 1 < cell.size() && cell[i + 1] == '#') {
            out += ',';
            ++i;
        } else {
            out += cell[i];
        }
    }
    return out;
}

struct Header {
    std::vector<std::string> names;
    int line = 0;
    int idIndex = -1;  // position of "id" among the names
};

Header ParseHeader(std::string_view line, int lineNo, const std::string& table) {
    Header h;
    h.line = lineNo;
    int column = 0;
    // The "@" is dropped first. Empty pieces raise column but add no name, so "@id,hp,," names two
    // columns.
    ForEachPiece(line.substr(1), [&](std::string_view piece) {
        ++column;
        const std::string_view name = eng::Trim(piece);
        if (name.empty()) return;
        for (const auto& earlier : h.names)
            if (earlier == name)
                throw MetaDataError(table, lineNo, column,
                                    fmt::format("the header names column \"{}\" twice", name));
        if (name == "id") h.idIndex = int(h.names.size());
        h.names.emplace_back(name);
    });
    return h;
}

}  // namespace

MetaDict<MetaRow> FMeta::LoadCsv(const std::string& csvPath) {
    const std::string resource = std::string(ResourceFolder) + csvPath;
    const auto scrambled = eng::Resources::LoadText(resource);
    if (!scrambled) throw MetaDataError(csvPath, 0, 0, "resource \"" + resource + "\" not found");
    std::string plain;
    // A text that cannot be unscrambled becomes a MetaDataError, the type MetaDataCheck::Run
    // catches.
    try {
        plain = TableScramble::simplecode(*scrambled);
    } catch (const std::invalid_argument& e) {
        throw MetaDataError(csvPath, 0, 0, "resource \"" + resource + "\": " + e.what());
    }
    return ParseCsv(plain, csvPath);
}

MetaDict<MetaRow> FMeta::ParseCsv(std::string_view text, const std::string& table) {
    const auto tableName = std::make_shared<const std::string>(table);
    MetaDict<MetaRow> rows(table);
    std::unordered_map<int, int> lineOfId;
    Header header;
    bool haveHeader = false;

    int lineNo = 0;
    // The last line sets pos to size + 1, which ends the loop. Skipped lines are counted too, so
    // lineNo matches the text.
    for (size_t pos = 0; pos <= text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = eng::Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;

        // A row whose first cell starts with "##" is skipped here as well, since escapes are
        // resolved only when cells are stored.
        if (line.empty() || line.front() == '#' || OnlyCommasAndBlanks(line)) continue;
        if (line.front() == '@') {
            header = ParseHeader(line, lineNo, table);
            haveHeader = true;
            continue;
        }
        if (!haveHeader)
            throw MetaDataError(table, lineNo, 1, "a data line before any header line");
        if (header.idIndex < 0)
            throw MetaDataError(
                table, lineNo, 1,
                fmt::format("the header at line {} has no \"id\" column", header.line));

        MetaRow row(tableName, lineNo);
        size_t k = 0;
        std::string_view idText;
        ForEachPiece(line, [&](std::string_view cell) {
            if (k < header.names.size()) {
                if (int(k) == header.idIndex) idText = cell;
                row.Add(header.names[k],
                        MetaCell{UnescapeCommas(cell), tableName, lineNo, int(k) + 1});
            }
            ++k;
        });
        // Cells past the last name were dropped but still counted. When the line is short, k is
        // the index of the first name without a cell: 2 cells for 3 names report column 3.
        if (k < header.names.size())
            throw MetaDataError(
                table, lineNo, int(k) + 1,
                fmt::format("the line has {} cells, the header at line {} names {} columns "
                            "(\"{}\" is missing)",
                            k, header.line, header.names.size(), header.names[k]));

        const int idColumn = header.idIndex + 1;
        const auto id = MetaText::ParseInt(idText);
        if (!id)
            throw MetaDataError(table, lineNo, idColumn,
                                fmt::format("id \"{}\" is not an integer", idText));
        if (auto [it, fresh] = lineOfId.emplace(*id, lineNo); !fresh)
            throw MetaDataError(table, lineNo, idColumn,
                                fmt::format("id {} is already used at line {}", *id, it->second));
        rows.insert(*id, std::move(row));
    }
    return rows;
}

// The base decides which ids exist: extra ids in later tables are ignored, but a base id that a
// later table lacks throws.
MetaDict<MetaRow> FMeta::MergeCsv(const std::vector<MetaDict<MetaRow>>& csvArray) {
    if (csvArray.empty()) return {};
    const auto& base = csvArray.front();
    if (csvArray.size() == 1) return base;
    MetaDict<MetaRow> merged(base.table());
    merged.reserve(base.size());
    for (const auto& [id, baseRow] : base) {
        MetaRow row = baseRow;
        for (size_t t = 1; t < csvArray.size(); ++t) {
            const MetaRow* extra = csvArray[t].find(id);
            if (!extra)
                throw MetaDataError(
                    csvArray[t].table(), 0, 0,
                    fmt::format("has no row with id {} of its base table \"{}\" (line {})", id,
                                base.table(), baseRow.line()));
            for (const auto& [column, cell] : extra->cells()) row.Add(column, cell);
        }
        merged.insert(id, std::move(row));
    }
    return merged;
}

void FMeta::Load(MetaContext& context) {
    if (context.FilePathList.empty())
        throw MetaDataError("?", 0, 0, "a table context without tables");
    std::vector<MetaDict<MetaRow>> tables;
    tables.reserve(context.FilePathList.size());
    for (const auto& file : context.FilePathList) tables.push_back(LoadCsv(file));
    // A single table is moved in without merging. FileSource is assigned last, so a throw before
    // that leaves the context's rows as they were.
    if (tables.size() == 1)
        context.FileSource = std::move(tables.front());
    else
        context.FileSource = MergeCsv(tables);
}
