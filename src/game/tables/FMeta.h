#pragma once
// Reads the shipped tables: a scrambled comma-separated text per table, resource
// "Metas/" + name, into rows of strings keyed by their integer id, and turns rows into
// row objects. Stateless; the rows are kept by each row class's MetaContext.
//
// Format of the unscrambled text: lines cut at LF and trimmed; empty lines, lines of only
// commas and blanks, and lines starting with "#" are skipped; a line starting with "@"
// names the columns of the lines below it; every other line is a data row whose cells are
// cut at "," (untrimmed, "##" standing for a comma) and whose "id" cell keys the row.
// Every fault is a MetaDataError naming the table, the line and the column.
#include <string>
#include <string_view>
#include <vector>

#include "game/tables/MetaBase.h"
#include "game/tables/MetaContext.h"
#include "game/tables/MetaDict.h"
#include "game/tables/MetaRow.h"

class FMeta {
  public:
    static constexpr std::string_view ResourceFolder = "Metas/";

    // The rows of one table resource, in file order.
    static MetaDict<MetaRow> LoadCsv(const std::string& csvPath);
    // The rows of a plain (unscrambled) table text; `table` names it in messages.
    static MetaDict<MetaRow> ParseCsv(std::string_view text, const std::string& table);
    // The ids of the base table (the first), each row combined column by column with the
    // rows of the same id in the others; an earlier table's column wins.
    static MetaDict<MetaRow> MergeCsv(const std::vector<MetaDict<MetaRow>>& csvArray);
    static void Load(MetaContext& context);

    // A new row object for `id`; loads the context first when it has no rows.
    template <class T>
    static T GetMeta(MetaContext& context, int id) {
        EnsureLoaded(context);
        T meta;
        meta.OnLoad(context.FileSource.at(id));
        return meta;
    }
    // A new row object for every row, in table order.
    template <class T>
    static MetaDict<T> GetMetas(MetaContext& context) {
        EnsureLoaded(context);
        MetaDict<T> metas(context.FileSource.table());
        metas.reserve(context.FileSource.size());
        for (const auto& [id, row] : context.FileSource) {
            T meta;
            meta.OnLoad(row);
            metas.insert(id, std::move(meta));
        }
        return metas;
    }

  private:
    static void EnsureLoaded(MetaContext& context) {
        if (context.FileSource.empty()) Load(context);
    }
};
