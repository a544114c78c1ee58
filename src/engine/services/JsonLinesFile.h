#pragma once
// A file of JSON objects, one per line, that the device side appends records to (analytics
// events, notifications). Each append opens, writes and closes the file, so a line is on disk
// when the call returns and nothing is held open. A failing write never reaches the caller:
// it is logged once as a warning, and further failures stay quiet until a write works again.
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class JsonLinesFile {
  public:
    explicit JsonLinesFile(std::string path) : m_path(std::move(path)) {}

    // Appends `record` as one line; false when it could not be written. Text that is not
    // valid UTF-8 is written with replacement characters.
    bool Append(const nlohmann::ordered_json& record);

    const std::string& path() const { return m_path; }
    // Appends that failed in this run.
    int failures() const { return m_failures; }

  private:
    std::string m_path;
    bool m_failing = false;
    int m_failures = 0;
};

}  // namespace eng
