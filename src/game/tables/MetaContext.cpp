/*
 * Lists the base table first, then the extras in the given order, which merging follows.
 */
#include "game/tables/MetaContext.h"

MetaContext::MetaContext(std::string baseFile, std::vector<std::string> otherFiles)
    : FileSource(baseFile) {
    FilePathList.reserve(otherFiles.size() + 1);
    FilePathList.push_back(std::move(baseFile));
    for (auto& f : otherFiles) FilePathList.push_back(std::move(f));
}
