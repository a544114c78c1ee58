#include "app/LogFile.h"

#include "engine/core/Log.h"

namespace app {

LogFile::LogFile(const std::string& path) : m_out(path, std::ios::app) {
    if (m_out)
        eng::EngineLog::AddSink([this](eng::LogLevel, std::string_view t) {
            m_out << t << '\n';
            m_out.flush();
        });
}

LogFile::~LogFile() {
    eng::EngineLog::ClearSinks();
}

}  // namespace app
