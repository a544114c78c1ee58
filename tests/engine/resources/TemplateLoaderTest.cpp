/*
 * Checks how JSON templates turn into scene objects: typed fields, references between objects,
 * nested templates with overrides, copies of built parts, caching, and the text of errors.
 * Templates come either from a builder or JSON tree registered in memory under a path, or from
 * files written to a temporary resource root. Two small component types receive the values, so a
 * test can read back what the loader stored. The field order log is shared by all tests and is
 * also written when a template is merely loaded, so it has to be cleared before an order is
 * checked.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "support/ResourceRootsBack.h"
#include "support/TempFolder.h"

using namespace eng;
using TB = TemplateBuilder;
using OJ = TemplateLoader::OrderedJson;

namespace {

// A component with one field of each kind the loader reads, recording what Awake saw.
struct Probe : Component {
    int count = 0;
    float speed = 0;
    std::string label;
    bool flag = false;
    Vec3 offset;
    Color tint;
    std::vector<int> list;
    Handle<GameObject> other;
    Handle<Component> peer;
    std::vector<std::string>* order = nullptr;  // set by Custom fields, in file order
    bool awakeSawOther = false;
    void Awake() override { awakeSawOther = bool(other); }
    const char* TypeName() const override { return "TlProbe"; }
};

// A second component type, used as the target of references written as path:type and of the
// overrides in a nested instance.
struct Marker : Component {
    int value = 0;
    const char* TypeName() const override { return "TlMarker"; }
};

// Shared by the whole process, since the field readers are registered once and cannot hold on to
// the fixture of a single test. The fixture clears it before each test.
std::vector<std::string>& FieldOrder() {
    static std::vector<std::string> v;
    return v;
}

void RegisterProbes() {
    auto& reg = ComponentRegistry::Instance();
    // SetUp calls this before every test, so types that are already defined are left as they are.
    if (reg.Find("TlProbe")) return;
    reg.Define<Probe>("TlProbe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("flag", &Probe::flag)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("list", &Probe::list)
        .Field("other", &Probe::other)
        .Field("peer", &Probe::peer)
        .Custom("z", [](Probe&, const Json&, TemplateBuild&) { FieldOrder().push_back("z"); })
        .Custom("a", [](Probe&, const Json&, TemplateBuild&) { FieldOrder().push_back("a"); });
    reg.Define<Marker>("TlMarker").Field("value", &Marker::value);
}

// scene refers into engine and so must be declared after it. The engine gets no platform, as
// nothing in these tests draws.
struct TemplateFixture : ::testing::Test {
    ScopedContext ctx;
    Engine engine{nullptr, std::make_unique<SimulatedWallClock>(1000.0)};
    Scene& scene = engine.scene();
    void SetUp() override {
        RegisterProbes();
        FieldOrder().clear();
    }
    // Returns the message of the error that building the tree raises, or a fixed text if it
    // succeeds, which then fails the caller's search. The same path is registered again on each
    // call, so the newest tree has to replace the one before.
    std::string ErrorOf(const OJ& tree) {
        TemplateLoader::Register("Test/Bad", tree);
        try {
            TemplateLoader::Instantiate(scene, "Test/Bad");
        } catch (const TemplateError& e) {
            return e.what();
        }
        return "(no error)";
    }
};

// The root holds 1 and its Icon child 2, so a test can tell which of the two an override reached.
// It returns a fresh builder each time, and every test registers its own.
TB Coin() {
    return TB("coin")
        .Component("TlMarker", {{"value", 1}})
        .Child(TB("Icon").Component("TlMarker", {{"value", 2}}));
}

}  // namespace

TEST_F(TemplateFixture, BuildsTreeWithFieldsPlacesAndReferences) {
    // Reference paths start at the template's root object: panel/btn names an object, and a type
    // after the colon picks a component on it. The probe's references point to objects further
    // down the tree, so they can only be resolved once those objects exist.
    TB("Win")
        .Tag("win")
        .Component("TlProbe", {{"count", 3},
                               {"speed", 1.5},
                               {"label", "hi"},
                               {"flag", true},
                               {"offset", {1, 2}},
                               {"tint", "#ff000080"},
                               {"list", {4, 5}},
                               {"z", 0},
                               {"a", 0},
                               {"other", "panel/btn"},
                               {"peer", "panel/btn:TlMarker"}})
        .Child(TB("panel")
                   .Position({10, 20, 0})
                   .Rotation(45)
                   .Scale(2)
                   .Child(TB("btn").Active(false).Component("TlMarker",
                                                            {{"value", 7}, {"enabled", false}})))
        .Register("Test/Win");
    TemplateLoader::Load("Test/Win");  // the check reads every field once, unwoken
    // Loading has already logged z and a once. Without this the list compared below would hold the
    // pair twice.
    FieldOrder().clear();
    const size_t before = scene.objectCount();
    GameObject* root = TemplateLoader::Instantiate(scene, "Test/Win");
    ASSERT_NE(root, nullptr);
    // Three objects: Win, panel and btn.
    EXPECT_EQ(scene.objectCount(), before + 3);
    EXPECT_EQ(root->name(), "Win");
    EXPECT_EQ(root->tag(), "win");
    auto* p = root->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_EQ(p->label, "hi");
    EXPECT_TRUE(p->flag);
    // The template gives two numbers for the offset, and the missing z is read as 0.
    EXPECT_EQ(p->offset, Vec3(1, 2, 0));
    // The last two hex digits of #ff000080 are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(p->tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(p->list, (std::vector<int>{4, 5}));
    EXPECT_EQ(FieldOrder(), (std::vector<std::string>{"z", "a"}));  // file order, not sorted

    // btn is inactive, so it is looked up by its full path; a bare name finds active objects only.
    GameObject* btn = scene.Find("Win/panel/btn");
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(p->other.Get(), btn);
    EXPECT_EQ(p->peer.Get(), btn->GetComponent<Marker>());
    EXPECT_TRUE(p->awakeSawOther);  // references are in place before anything wakes
    EXPECT_FALSE(btn->activeSelf());
    EXPECT_FALSE(btn->GetComponent<Marker>()->enabled());
    Transform& panel = btn->transform().parent()->gameObject().transform();
    EXPECT_EQ(panel.localPosition(), Vec3(10, 20, 0));
    EXPECT_FLOAT_EQ(panel.localRotationZ(), 45);
    // A single number given to Scale sets all three axes.
    EXPECT_EQ(panel.localScale(), Vec3(2, 2, 2));
}

TEST_F(TemplateFixture, NestedInstanceTakesOverridesAndSets) {
    Coin().Register("Test/Coin");
    // Two instances of one template, of which only gold is changed. A set key names an object
    // inside the instance and a component on it, and its value lists the fields to replace.
    TB("Host")
        .Component("TlProbe", {{"other", "gold/Icon"}})
        .Instance(
            "Test/Coin", "gold",
            {{"position", {5, 6}}, {"active", false}, {"set", {{"Icon:TlMarker", {{"value", 9}}}}}})
        .Instance("Test/Coin", "silver")
        .Register("Test/Host");
    GameObject* root = TemplateLoader::Instantiate(scene, "Test/Host");
    // Find gives null for a missing child, so the object is taken only if there is one, and the
    // ASSERT below reports the failure instead of a crash.
    GameObject* gold =
        root->transform().Find("gold") ? &root->transform().Find("gold")->gameObject() : nullptr;
    ASSERT_NE(gold, nullptr);
    EXPECT_FALSE(gold->activeSelf());
    EXPECT_EQ(gold->transform().localPosition(), Vec3(5, 6, 0));
    EXPECT_EQ(gold->GetComponent<Marker>()->value, 1);
    // Icon goes from 2 to 9 in gold, while gold's own marker stays 1 and silver's Icon stays 2, so
    // an override does not leak into the shared template.
    EXPECT_EQ(gold->transform().Find("Icon")->gameObject().GetComponent<Marker>()->value, 9);
    EXPECT_EQ(root->transform().Find("silver/Icon")->gameObject().GetComponent<Marker>()->value, 2);
    // A reference in the outer template can reach inside a nested instance through the instance's
    // name, here gold/Icon.
    EXPECT_EQ(root->GetComponent<Probe>()->other.Get(),
              &gold->transform().Find("Icon")->gameObject());
}

TEST_F(TemplateFixture, ErrorsNameTheFileAndTheKey) {
    TB("Leaf").Register("Test/Leaf");
    // Registering a template that includes itself is accepted. The loop has to be caught later,
    // when Test/Bad pulls it in.
    TemplateLoader::Register("Test/Loop",
                             OJ{{"children", {{{"template", "Test/Loop"}, {"name", "x"}}}}});
    // A registered tree is reported under the path its file would have, with a mark that it came
    // from memory.
    const std::string f = "templates/Test/Bad.json (registered): ";
    struct Case {
        OJ tree;
        std::string expected;
    };
    // Indexes in the key path count from 0, so children[1].components[0] is the first component of
    // the second child. A nested template without a name takes the last part of its path, which is
    // why Test/Leaf clashes with a sibling called Leaf. The path .:TlMarker means the root object
    // itself, which has only a TlProbe. The last two cases leave out the common prefix, because
    // their errors name the missing file or the chain of includes.
    const Case cases[] = {
        {{{"children", {{{"name", "a"}, {"colour", 1}}}}}, f + "children[0].colour: unknown key"},
        {{{"children",
           {{{"name", "a"}},
            {{"name", "b"}, {"components", {{{"type", "TlProbe"}, {"colour", 1}}}}}}}},
         f + "children[1].components[0].colour: unknown field"},
        {{{"components", {{{"type", "Nope"}}}}},
         f + "components[0].type: unknown component type \"Nope\""},
        {{{"components", {{{"type", "TlProbe"}, {"count", "three"}}}}},
         f + "components[0].count: expected an integer"},
        {{{"components", {{{"type", "TlProbe"}, {"other", "missing/obj"}}}}},
         f + "components[0].other: reference 'missing/obj': no such object in the template"},
        {{{"components", {{{"type", "TlProbe"}, {"peer", ".:TlMarker"}}}}},
         f + "components[0].peer: reference '.:TlMarker': no such component on the object"},
        {{{"children", {{{"name", "a"}}, {{"name", "a"}}}}},
         f + "children[1].name: duplicate sibling name \"a\""},
        {{{"children", {{{"template", "Test/Leaf"}}, {{"name", "Leaf"}}}}},
         f + "children[1].name: duplicate sibling name \"Leaf\""},
        {{{"children", {{{"active", true}}}}}, f + "children[0]: missing \"name\""},
        {{{"position", {1}}}, f + "position: expected [x, y] or [x, y, z]"},
        {{{"children",
           {{{"template", "Test/Leaf"}, {"set", {{"Nope:TlMarker", {{"value", 1}}}}}}}}},
         f + "children[0].set[\"Nope:TlMarker\"]: no object \"Nope\" in Test/Leaf"},
        {{{"children", {{{"template", "Test/Leaf"}, {"components", OJ::array()}}}}},
         f + "children[0].components: unknown key"},
        {{{"children", {{{"template", "Test/Missing"}}}}},
         "assets/templates/Test/Missing.json: no such template"},
        {{{"children", {{{"template", "Test/Loop"}}}}},
         "includes itself (Test/Bad -> Test/Loop -> Test/Loop)"},
    };
    for (const auto& c : cases) {
        const size_t before = scene.objectCount();
        // The expected text needs to be only a part of the message. The second call to ErrorOf
        // runs only when the check fails, since gtest evaluates the streamed text just then.
        EXPECT_NE(ErrorOf(c.tree).find(c.expected), std::string::npos)
            << ErrorOf(c.tree) << "\nwanted: " << c.expected;
        EXPECT_EQ(scene.objectCount(), before);  // a bad template leaves the scene as it was
    }
}

TEST_F(TemplateFixture, DeepNestingIsAnErrorNotAStackOverflow) {
    // Files 20,000 levels deep, in children and in a field value: both stop at the depth
    // limit with the file and the key path of the level that went too deep.
    testutil::TempFolder dir;
    // Made before the roots are changed. Locals are destroyed in reverse order, so this one goes
    // before the folder does.
    testutil::ResourceRootsBack restore;
    Resources::SetRoots({dir.str()});
    std::filesystem::create_directories(dir / "templates/Deep");
    constexpr int kDepth = 20000;
    std::string children, list;
    // All the openings come first and then as many closings, so the text is well formed and the
    // depth is the only thing wrong with it.
    for (int i = 0; i < kDepth; ++i) children += R"({"name": "n", "children": [)";
    for (int i = 0; i < kDepth; ++i) children += "]}";
    for (int i = 0; i < kDepth; ++i) list += "[";
    for (int i = 0; i < kDepth; ++i) list += "]";
    testutil::TempFolder::Write(dir / "templates/Deep/Tree.json",
                                R"({"children": [)" + children + "]}");
    testutil::TempFolder::Write(dir / "templates/Deep/Value.json",
                                R"({"components": [{"type": "TlProbe", "list": )" + list + "}]}");
    // Only loads the template, so the limit must already be enforced before any object is built.
    auto errorOf = [&](const std::string& path) -> std::string {
        try {
            TemplateLoader::Load(path);
        } catch (const TemplateError& e) {
            return e.what();
        }
        return "(no error)";
    };
    const std::string a = errorOf("Deep/Tree");
    EXPECT_NE(a.find("templates/Deep/Tree.json: children[0].children[0].children[0]"),
              std::string::npos)
        << a;
    // Each level adds children[0]. to the key path, 12 characters, so at 200 levels the message is
    // some 2,400 characters long. Only its start is printed on failure.
    EXPECT_NE(a.find("objects nested deeper than 200 levels"), std::string::npos)
        << a.substr(0, 200);
    // The field is a list of integers, yet the error must be about the depth and not about the
    // type of the elements.
    const std::string b = errorOf("Deep/Value");
    EXPECT_NE(b.find("templates/Deep/Value.json: components[0].list[0][0]"), std::string::npos)
        << b;
    EXPECT_NE(b.find("nested deeper than 200 levels"), std::string::npos) << b.substr(0, 200);
    // Absolute resource paths are refused like "..", whatever exists there.
    EXPECT_FALSE(Resources::Locate(dir.str() + "/templates/Deep/Tree", {".json"}));
    EXPECT_FALSE(Resources::Locate("../templates/Deep/Tree", {".json"}));
    // The file does exist, so the absolute path above was refused for its form and not for want of
    // a file.
    EXPECT_TRUE(Resources::Locate("templates/Deep/Tree", {".json"}));
}

TEST_F(TemplateFixture, FilesAreReadOnceAndCheckedAll) {
    testutil::TempFolder dir;
    testutil::ResourceRootsBack restore;
    Resources::SetRoots({dir.str()});
    std::filesystem::create_directories(dir / "templates/UI");
    // The leading // line checks that comments are accepted in template files, which plain JSON
    // does not allow.
    testutil::TempFolder::Write(
        dir / "templates/UI/Good.json",
        "// a comment\n{\"components\": [{\"type\": \"TlMarker\", \"value\": 4}]}");
    testutil::TempFolder::Write(dir / "templates/UI/Broken.json",
                                "{\n  \"name\": \"x\",\n  oops\n}");

    GameObject* good = TemplateLoader::Instantiate(scene, "UI/Good");
    // The file gives no name, so the object takes the last part of the template path.
    EXPECT_EQ(good->name(), "Good");
    // The file on disk is now invalid, so the next Instantiate can only succeed, and still give 4,
    // from the cached template.
    testutil::TempFolder::Write(dir / "templates/UI/Good.json", "{\"components\": 7}");
    EXPECT_EQ(TemplateLoader::Instantiate(scene, "UI/Good")->GetComponent<Marker>()->value,
              4);  // cached

    // Without this the good version in the cache would hide the damage to the file.
    TemplateLoader::ClearCache();
    auto v = TemplateLoader::ValidateAll();
    // Both files are counted though both fail: one bad file does not stop the check of the rest.
    // The errors come in the order of the paths, Broken before Good.
    EXPECT_EQ(v.checked, 2);
    ASSERT_EQ(v.errors.size(), 2u);
    // The position is line and column, both from 1: the stray word is on the third line after two
    // spaces, so 3:3.
    EXPECT_NE(v.errors[0].find("templates/UI/Broken.json:3:3: syntax error"), std::string::npos)
        << v.errors[0];
    EXPECT_NE(v.errors[1].find("templates/UI/Good.json: components: expected a list"),
              std::string::npos)
        << v.errors[1];
}

TEST_F(TemplateFixture, CloneCopiesPartsAndMapsReferencesIntoTheCopy) {
    Coin().Register("Test/Coin");
    // item's probe holds one reference into item itself and one to header, which lies outside it.
    // A copy has to treat the two differently.
    TB("List")
        .Child(TB("item")
                   .Active(false)
                   .Component("TlProbe", {{"other", "item/label"}, {"peer", "header:TlMarker"}})
                   .Child(TB("label").Component("TlMarker", {{"value", 3}})))
        .Child(TB("header").Component("TlMarker"))
        .Instance("Test/Coin", "gold", {{"set", {{"Icon:TlMarker", {{"value", 9}}}}}})
        .Register("Test/List");
    GameObject* root = TemplateLoader::Instantiate(scene, "Test/List");
    GameObject& item = root->transform().Find("item")->gameObject();
    // Moved after it was built, so the copy can show that it takes the object's present position
    // and not the one from the template.
    item.transform().SetLocalPosition({0, -120, 0});

    GameObject* copy = TemplateLoader::Clone(item, &root->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());  // as the original is now
    EXPECT_EQ(copy->transform().localPosition(), Vec3(0, -120, 0));
    auto* p = copy->GetComponent<Probe>();
    // The label was copied along with the item, so the reference now leads to the copy's own
    // label.
    EXPECT_EQ(p->other.Get(), &copy->transform().Find("label")->gameObject());
    // header was not part of the copied object, so the copy goes on sharing the original one.
    EXPECT_EQ(p->peer.Get(), root->transform().Find("header")->gameObject().GetComponent<Marker>());

    // A copy of a copy's part, and of a nested instance with its overrides.
    GameObject* label2 =
        TemplateLoader::Clone(copy->transform().Find("label")->gameObject(), &copy->transform());
    ASSERT_NE(label2, nullptr);
    EXPECT_EQ(label2->GetComponent<Marker>()->value, 3);
    GameObject* gold2 =
        TemplateLoader::Clone(root->transform().Find("gold")->gameObject(), nullptr);
    ASSERT_NE(gold2, nullptr);
    EXPECT_EQ(gold2->name(), "gold");
    // The 9 comes from the override in Test/List; copying from Test/Coin alone would have given 2.
    EXPECT_EQ(gold2->transform().Find("Icon")->gameObject().GetComponent<Marker>()->value, 9);

    // Made directly in the scene and not from a template, so Clone has nothing to build from. It
    // returns null and logs the reason instead of throwing.
    GameObject* loose = scene.CreateGameObject("loose");
    // Emptied first, so that the last entry read below can only come from this Clone call.
    EngineLog::ClearRecent();
    EXPECT_EQ(TemplateLoader::Clone(*loose, nullptr), nullptr);
    // Stops the test if nothing was logged, because back() on an empty list is undefined.
    ASSERT_FALSE(EngineLog::Recent().empty());
    EXPECT_NE(EngineLog::Recent().back().find("no template made it"), std::string::npos);
}
