#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/resources/TemplateLoader.h"

using namespace uitest;

// Every shipped template loads and checks clean, builds headless (widgets draw only in the
// render pass) and runs a few frames without logging an error.
TEST_F(UiFixture, EveryShippedTemplateBuildsAndRuns) {
    const auto check = eng::TemplateLoader::ValidateAll();
    EXPECT_GE(check.checked, 4);
    for (const auto& e : check.errors) ADD_FAILURE() << e;

    for (const std::string& path : eng::TemplateLoader::ListTemplates()) {
        if (path == UIRoot::kTemplate) continue;  // the fixture built it already
        SCOPED_TRACE(path);
        eng::GameObject* go = eng::TemplateLoader::Instantiate(path, &root->transform());
        ASSERT_NE(go, nullptr);
        Frames(3);
        scene.Destroy(go);
        Frames(1);
    }
    EXPECT_EQ(eng::EngineLog::ErrorCount(), 0);
}
