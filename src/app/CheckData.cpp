#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/GameApp.h"
#include "app/GameSetup.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/core/Context.h"
#include "engine/core/Settings.h"
#include "engine/render/SvgRasterizer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/tables/MetaManager.h"

namespace app {

int CheckData() {
    int failures = 0;
    auto check = [&](const char* what, auto fn) {
        try {
            std::string summary = fn();
            std::printf("ok    %-10s %s\n", what, summary.c_str());
        } catch (const std::exception& e) {
            failures++;
            std::printf("FAIL  %-10s %s\n", what, e.what());
        }
    };
    eng::ScopedContext context;
    check("settings", [] {
        eng::Settings::Load();
        return std::string("assets/settings.ini");
    });
    check("languages", [] {
        for (const char* code : {"en", "cn"})
            if (!GameLocalizationWrap::LoadLanguageResource(code))
                throw std::runtime_error(std::string("lang/") + code + ".txt: missing");
        auto problems = GameLocalizationWrap::CheckLoadedLanguages();
        if (!problems.empty()) {
            std::string all;
            for (auto& p : problems) all += (all.empty() ? "" : "; ") + p;
            throw std::runtime_error(all);
        }
        return std::string("en, cn: same keys, no empty values");
    });
    std::cout.flush();
    if (!MetaManager::CheckData(std::cout)) failures++;
    std::cout.flush();
    check("templates", [] {
        RegisterAllComponents();
        eng::Engine engine(nullptr, std::make_unique<eng::SimulatedWallClock>(0.0));
        auto v = eng::TemplateLoader::ValidateAll();
        if (!v.errors.empty()) {
            std::string all;
            for (auto& e : v.errors) all += (all.empty() ? "" : "\n          ") + e;
            throw std::runtime_error(all);
        }
        return std::to_string(v.checked) + " templates";
    });
    check("art", [] {
        int n = 0;
        for (const auto& root : eng::Resources::Roots()) {
            std::error_code ec;
            const std::filesystem::path art = std::filesystem::path(root) / "art";
            if (!std::filesystem::is_directory(art, ec)) continue;
            for (const auto& e : std::filesystem::recursive_directory_iterator(art))
                if (e.path().extension() == ".svg") {
                    eng::SvgRasterizer::RasterizeFile(e.path().string(), 32,
                                                      32);  // throws naming the file
                    n++;
                }
        }
        return std::to_string(n) + " pictures";
    });
    check("audio", [] {
        auto all = eng::AudioClipLoader::ListAll();
        for (const auto& path : all)
            if (!eng::AudioClipLoader::Load(path))
                throw std::runtime_error(path + ": cannot be loaded");
        return std::to_string(all.size()) + " clips rendered";
    });
    std::printf(failures ? "check-data: %d problem(s)\n" : "check-data: all good\n", failures);
    return failures ? 1 : 0;
}

}  // namespace app
