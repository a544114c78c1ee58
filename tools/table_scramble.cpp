// Scrambles one plain table for shipping: reads <in.csv>, checks that it parses as a table,
// and writes the scrambled text to <out> with the table key of <settings.ini> (or of the
// environment override the game also honours).
//
//   table_scramble <settings.ini> <in.csv> <out>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/Settings.h"
#include "engine/resources/Resources.h"
#include "game/tables/FMeta.h"
#include "game/tables/TableScramble.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: table_scramble <settings.ini> <in.csv> <out>\n");
        return 2;
    }
    const std::string settingsPath = argv[1], inPath = argv[2], outPath = argv[3];
    try {
        eng::ScopedContext context;
        const auto settings = eng::Resources::ReadFile(settingsPath);
        if (!settings) throw std::runtime_error("cannot read " + settingsPath);
        const auto source = eng::Resources::ReadFile(inPath);
        if (!source) throw std::runtime_error("cannot read " + inPath);
        const std::string& plain = *source;
        eng::Settings::SetAll(eng::Settings::Parse(*settings, settingsPath));

        const std::string table = std::filesystem::path(inPath).stem().string();
        const auto rows = FMeta::ParseCsv(plain, table);
        if (rows.empty()) throw std::runtime_error(inPath + ": the table has no rows");

        const std::string scrambled = TableScramble::simplecode(plain);
        if (TableScramble::simplecode(scrambled) != plain)
            throw std::runtime_error(inPath + ": does not unscramble");
        std::filesystem::create_directories(std::filesystem::path(outPath).parent_path());
        std::ofstream out(outPath, std::ios::binary);
        out << scrambled;
        if (!out.flush()) throw std::runtime_error("cannot write " + outPath);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "table_scramble: %s\n", e.what());
        std::filesystem::remove(outPath);
        return 1;
    }
    return 0;
}
