/*
 * Runs the data checks in groups and turns their results into report lines and a count of
 * failures. A shared wrapper calls each group's lambda, which returns a summary or throws, so a
 * fault in one group is reported and the later groups still run. The table check stands outside
 * the wrapper because it writes to the stream itself. The groups the rules need come first, which
 * lets the shallow depth return before the templates, pictures and sounds are touched. CheckData
 * reduces the count to an exit code.
 */
#include "app/DataCheck.h"

#include <fmt/format.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <stdexcept>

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

int RunDataChecks(std::ostream& out, DataCheckDepth depth) {
    int failures = 0;
    // The type of fn stays generic so each group can pass its own lambda. Only a std::exception
    // counts as a failed check; its text becomes the fault on the FAIL line.
    auto check = [&](const char* what, auto fn) {
        try {
            const std::string summary = fn();
            out << fmt::format("ok    {:<10} {}\n", what, summary);
        } catch (const std::exception& e) {
            failures++;
            out << fmt::format("FAIL  {:<10} {}\n", what, e.what());
        }
    };
    eng::ScopedContext context;
    check("settings", [] {
        eng::Settings::Load();
        // The store cannot be read or written without its pass phrase.
        if (eng::Settings::Require("prefs.passphrase").empty())
            throw eng::SettingsError("settings.ini: 'prefs.passphrase' is empty");
        return std::string("assets/settings.ini");
    });
    check("languages", [] {
        std::string codes;
        for (const std::string& code : GameLocalizationWrap::ShippedLanguages()) {
            // A missing language ends this group at once, since the comparison below works on
            // loaded languages.
            if (!GameLocalizationWrap::LoadLanguageResource(code))
                throw std::runtime_error("lang/" + code + ".txt: missing");
            codes += (codes.empty() ? "" : ", ") + code;
        }
        // Faults of both language checks are gathered before throwing, so one run shows them
        // together, still counted as one failure.
        auto problems = GameLocalizationWrap::CheckLoadedLanguages();
        for (auto& p : GameLocalizationWrap::CheckConfiguredLanguages()) problems.push_back(p);
        if (!problems.empty()) {
            std::string all;
            for (auto& p : problems) all += (all.empty() ? "" : "\n          ") + p;
            throw std::runtime_error(all);
        }
        return codes + ": keys and placeholders of " + GameLocalizationWrap::SourceLanguage;
    });
    // The table check answers with a single bool, so it adds at most one to the count.
    if (!MetaManager::CheckData(out)) failures++;
    if (depth == DataCheckDepth::Rules) return failures;
    check("templates", [] {
        RegisterAllComponents();
        // A null platform and a simulated clock at zero let templates be compiled without a
        // window. The engine lives only until this lambda returns.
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
            // The error code keeps a root without an art folder from throwing; it is just skipped.
            // The iterator below takes none, so a folder that cannot be walked throws and fails
            // the check.
            if (!std::filesystem::is_directory(art, ec)) continue;
            for (const auto& e : std::filesystem::recursive_directory_iterator(art))
                if (e.path().extension() == ".svg") {
                    // The picture is discarded; a small size is enough to run the file through the
                    // rasteriser.
                    eng::SvgRasterizer::RasterizeFile(e.path().string(), 32,
                                                      32);  // throws naming the file
                    n++;
                }
        }
        return std::to_string(n) + " pictures";
    });
    check("audio", [] {
        auto all = eng::AudioClipLoader::ListAll();
        // Stops at the first clip that fails to load, so the fault names one path.
        for (const auto& path : all)
            if (!eng::AudioClipLoader::Load(path))
                throw std::runtime_error(path + ": cannot be loaded");
        return std::to_string(all.size()) + " clips rendered";
    });
    return failures;
}

int CheckData() {
    const int failures = RunDataChecks(std::cout);
    if (failures)
        std::cout << "check-data: " << failures << " problem(s)\n";
    else
        std::cout << "check-data: all good\n";
    std::cout.flush();
    // The count is not the exit code: three failures print "3 problem(s)" and still return 1.
    return failures ? 1 : 0;
}

}  // namespace app
