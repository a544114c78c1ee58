#pragma once
// The tables a row class reads and, once read, their rows. A row class owns one for the
// run; its rows are kept until the run ends.
#include <string>
#include <vector>

#include "game/tables/MetaDict.h"
#include "game/tables/MetaRow.h"

class MetaContext {
  public:
    // The base table first, then the extra tables merged into it.
    explicit MetaContext(std::string baseFile, std::vector<std::string> otherFiles = {});

    std::vector<std::string> FilePathList;
    MetaDict<MetaRow> FileSource;
};
