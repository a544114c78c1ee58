/*
 * Copies engine log lines to a file through a sink, and counts the bytes itself so that rotation
 * needs no disk query per line.
 */
#include "app/LogFile.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace app {

namespace fs = std::filesystem;

LogFile::LogFile(const std::string& path, uintmax_t maxBytes) : m_path(path), m_maxBytes(maxBytes) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(m_path, ec);
    if (!ec) m_size = size;
    if (m_size >= m_maxBytes) Rotate();
    m_out.open(m_path, std::ios::app);
    if (m_out) eng::EngineLog::AddSink([this](eng::LogLevel, std::string_view t) { Write(t); });
}

// The sink captured this object's pointer, so it must go before the members do.
LogFile::~LogFile() {
    eng::EngineLog::ClearSinks();
}

void LogFile::Write(std::string_view line) {
    if (!m_out) return;
    m_out << line << '\n';
    m_out.flush();
    m_size += line.size() + 1;
    if (m_size < m_maxBytes) return;
    m_out.close();
    Rotate();
    m_out.open(m_path, std::ios::app);
}

void LogFile::Rotate() {
    // Failures leave the file growing rather than losing lines.
    std::error_code ec;
    // The older file moves first, or the next rename would overwrite it.
    fs::rename(m_path + ".1", m_path + ".2", ec);
    ec.clear();
    fs::rename(m_path, m_path + ".1", ec);
    if (!ec) m_size = 0;
}

}  // namespace app
