#pragma once
// The base of every row class: a row's id and the one step that fills a row object from
// the loader's strings. `MetaClass<Self>` gives each row class its own context, kept in the
// run's context so that a fresh run reads the tables afresh.
#include <optional>

#include "engine/core/Context.h"
#include "game/tables/MetaContext.h"
#include "game/tables/MetaRow.h"

class MetaBase {
  public:
    virtual ~MetaBase() = default;
    int id = 0;
    // Reads and converts the row class's columns; throws MetaDataError for a bad cell.
    virtual void OnLoad(const MetaRow& source) = 0;
};

// Self names its table with `static constexpr const char* TableName`.
template <class Self>
class MetaClass : public MetaBase {
  public:
    static MetaContext& Context() {
        auto& slot = eng::Context::Current().Get<Slot>();
        if (!slot.context) slot.context.emplace(Self::TableName);
        return *slot.context;
    }

  private:
    struct Slot {
        std::optional<MetaContext> context;
    };
};
