/*
 * Appends one record per call, opening the file anew each time, and reports failure by its result
 * and a log warning.
 */
#include "engine/services/JsonLinesFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace eng {

bool JsonLinesFile::Append(const nlohmann::ordered_json& record) {
    // Indent -1 keeps the record on one line, and invalid UTF-8 is replaced where the default
    // would throw.
    const std::string line =
        record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // Cleared so that an older error is not reported as this one's cause.
    errno = 0;
    std::ofstream out(m_path, std::ios::binary | std::ios::app);
    const bool ok = out && out.write(line.data(), std::streamsize(line.size())) && out.flush();
    if (ok) {
        // A success arms the warning again, so each unbroken row of failures logs once.
        m_failing = false;
        return true;
    }
    const int err = errno;
    m_failures++;
    if (!m_failing)
        EngineLog::Warning("cannot write '" + m_path + "'" +
                           (err ? std::string(": ") + std::strerror(err) : std::string()) +
                           "; its records are lost until it can be written again");
    m_failing = true;
    return false;
}

}  // namespace eng
