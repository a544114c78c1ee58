/*
 * Checks that UI components can be created and set up by type name from JSON settings, as
 * templates do. Tests look a type up in the component registry, create it on an object and pass
 * each setting to the reader registered for that field, while a small fake build answers object
 * lookups and collects deferred work. That work has to be run before references are checked.
 * Further tests check the error text for bad settings and, through the template builder and
 * loader, where stretched rectangles end up on several screen shapes.
 */
#include "UiTestSupport.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace uitest;

namespace {

// Stands in for the template loader: objects by name under one root, deferred work run at
// the end.
struct FakeBuild : TemplateBuild {
    GameObject* root;
    std::vector<std::function<void()>> deferred;
    std::string file = "test.json";
    explicit FakeBuild(GameObject* r) : root(r) {}
    // Paths are relative to root; an empty path or "." means root itself, and a path that leads
    // nowhere gives null.
    GameObject* FindObject(const std::string& path) override {
        if (path.empty() || path == ".") return root;
        Transform* t = root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // Held until Finish, so a setting can name an object or component that is built after it.
    void Defer(std::function<void()> fn) override { deferred.push_back(std::move(fn)); }
    const std::string& fileName() const override { return file; }
    void Finish() {
        for (auto& fn : deferred) fn();
        deferred.clear();
    }
};

struct RegisterFixture : UiFixture {
    // Runs for every test, as each gets a fresh fixture, so registering the same types again in
    // one process has to work.
    RegisterFixture() { RegisterUiComponents(); }

    // Makes `type` on `go` from template settings, as the loader would.
    template <class T>
    T* Build(GameObject* go, const std::string& type, const Json& settings, FakeBuild& b) {
        const ComponentTypeDef* def = ComponentRegistry::Instance().Find(type);
        EXPECT_NE(def, nullptr) << type;
        // Puts off Awake until EndConstruct, so the component wakes with its settings already in
        // place.
        scene().BeginConstruct();
        Component* c = go->AddComponentRaw(def->create());
        // Settings are applied in the order Json hands them out, one reader per key. A reader also
        // gets the build, through which it can find objects by path or defer work.
        for (auto it = settings.begin(); it != settings.end(); ++it) {
            auto f = def->fields.find(it.key());
            if (f == def->fields.end()) throw TemplateError("unknown field " + it.key());
            f->second.read(*c, *it, b);
        }
        scene().EndConstruct();
        return dynamic_cast<T*>(c);
    }
};

}  // namespace

// Goes from the expected names to the registry, so a missing type or field fails while an extra
// one goes unnoticed. An empty list still checks that the type can be created.
TEST_F(RegisterFixture, EveryWidgetIsRegisteredWithItsFields) {
    const std::map<std::string, std::vector<std::string>> expected = {
        {"RectTransform",
         {"anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition", "offsetMin",
          "offsetMax"}},
        {"Canvas",
         {"referenceResolution", "matchWidthOrHeight", "sortingOrder", "overrideSorting",
          "scaleMode"}},
        {"GraphicRaycaster", {}},
        {"EventSystem", {"dragThreshold"}},
        {"Image",
         {"color", "raycastTarget", "material", "sprite", "imageType", "fillMethod", "fillOrigin",
          "fillAmount"}},
        {"Text",
         {"color", "text", "fontSize", "alignment", "wrap", "lineSpacing", "bestFit", "minSize",
          "maxSize"}},
        {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}},
        {"Button", {"interactable", "targetGraphic", "pressedColor"}},
        {"EventListener", {}},
        {"ScrollRect",
         {"content", "viewport", "horizontal", "vertical", "movementType", "elasticity",
          "inertia"}},
        {"Slider",
         {"fillRect", "handleRect", "direction", "minValue", "maxValue", "wholeNumbers", "value"}},
        {"InputField", {"textComponent", "placeholder", "characterLimit", "text", "interactable"}},
        {"Mask", {"showMaskGraphic"}},
        {"RectMask2D", {}},
        {"VerticalLayoutGroup",
         {"padding", "spacing", "childAlignment", "childControlWidth", "childForceExpandHeight"}},
        {"ContentSizeFitter", {"horizontalFit", "verticalFit"}},
        {"LayoutElement", {"ignoreLayout", "preferredHeight", "flexibleWidth"}},
    };
    for (const auto& [type, fields] : expected) {
        const ComponentTypeDef* def = ComponentRegistry::Instance().Find(type);
        ASSERT_NE(def, nullptr) << type;
        auto made = def->create();
        ASSERT_NE(made, nullptr) << type;
        EXPECT_EQ(std::string(made->TypeName()), type);
        for (const auto& f : fields) EXPECT_TRUE(def->fields.count(f)) << type << "." << f;
    }
}

TEST_F(RegisterFixture, SettingsAreReadByNameOrNumberAndReferencesResolve) {
    GameObject* go = scene().CreateGameObject("list", &root->transform());
    GameObject* content = scene().CreateGameObject("content", &go->transform());
    // The build's root is the list object, so the path "content" below finds its child.
    FakeBuild b(go);
    auto* rt = Build<RectTransform>(go, "RectTransform",
                                    {{"anchorMin", {0, 1}},
                                     {"anchorMax", {0, 1}},
                                     {"pivot", {0, 1}},
                                     {"sizeDelta", {200, 300}},
                                     {"anchoredPosition", {10, -20}}},
                                    b);
    Build<RectTransform>(content, "RectTransform", Json::object(), b);
    // "Clamped" is accepted with a capital although the error text in the next test lists
    // "clamped": the case of the first letter does not matter.
    auto* scroll = Build<ScrollRect>(go, "ScrollRect",
                                     {{"content", "content"}, {"movementType", "Clamped"}}, b);
    // The last two hex digits are alpha: 80 is 128 of 255, about 0.502.
    auto* text = Build<Text>(
        content, "Text", {{"alignment", "middleCenter"}, {"color", "#ff000080"}, {"text", "x"}}, b);
    // The number 4 must mean the same alignment as "middleCenter", given by name to the text.
    auto* group = Build<VerticalLayoutGroup>(
        content, "VerticalLayoutGroup",
        {{"padding", {{"top", 8}, {"left", 2}}}, {"childAlignment", 4}}, b);
    // The value comes before its range: it is kept and clamped once the range is known.
    auto* slider =
        Build<Slider>(go, "Slider", {{"value", 90}, {"maxValue", 50}, {"minValue", 10}}, b);
    auto* image = Build<Image>(
        content, "Image", {{"imageType", "filled"}, {"fillMethod", 0}, {"fillAmount", 0.5}}, b);
    b.Finish();

    // The canvas is 640 x 1136 with its pivot at the centre, so its top-left corner is (-320, 568)
    // and the list's pivot lands at (-310, 548).
    ExpectNear(go->transform().localPosition().xy(), {-320 + 10, 568 - 20});
    EXPECT_NEAR(rt->rect().h, 300, 1e-3);
    EXPECT_EQ(scroll->content.Get(), content->GetComponent<RectTransform>());
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    EXPECT_NEAR(text->color.a, 128 / 255.f, 1e-5);
    EXPECT_EQ(group->padding.top, 8);
    EXPECT_EQ(group->padding.left, 2);
    EXPECT_EQ(group->childAlignment, TextAnchor::MiddleCenter);
    // 90 is above the range 10 to 50, so it ends at the upper limit.
    EXPECT_FLOAT_EQ(slider->value(), 50);
    EXPECT_EQ(image->type, Image::Type::Filled);
    EXPECT_EQ(image->fillMethod, Image::FillMethod::Horizontal);
}

// Each case has one bad setting: an unknown name, a number out of range, a resource that does not
// exist, an unknown padding side or a value of the wrong kind.
TEST_F(RegisterFixture, BadSettingsAreErrorsThatSayWhatIsExpected) {
    struct Case {
        const char* type;
        Json settings;
        // A part of the error text that may stand anywhere in the message, so the wording around
        // it can change.
        const char* message;
    } cases[] = {
        {"Text", {{"alignment", "centre"}}, "expected one of: upperLeft"},
        {"Text", {{"fontSize", 0}}, "expected an integer from 1"},
        {"Image", {{"sprite", "art/no/such/picture"}}, "no art resource 'art/no/such/picture'"},
        {"Image", {{"fillOrigin", 7}}, "expected an integer from 0 to 3"},
        {"CanvasGroup", {{"alpha", 2}}, "expected a number from 0"},
        {"VerticalLayoutGroup", {{"padding", {{"middle", 3}}}}, "unknown side 'middle'"},
        {"ScrollRect", {{"movementType", true}}, "expected one of: unrestricted, elastic, clamped"},
        {"Canvas", {{"referenceResolution", {640, 0}}}, "positive resolution"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GameObject* go = scene().CreateGameObject("bad", &root->transform());
        FakeBuild b(go);
        try {
            // Getting past this line means the setting was accepted, which is recorded as a
            // failure without stopping the other cases.
            Build<Component>(go, c.type, c.settings, b);
            ADD_FAILURE() << "no error";
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Built by the loader as a window is: a full-screen window, a sized panel, and rectangles
// that follow their parent's edges without giving an anchored position. Each must sit on
// its anchors (a top-left pivot at the top-left corner, a left-anchored bar fill growing
// from the left), under a scaled canvas and whatever the screen shape.
TEST_F(RegisterFixture, StretchedRectanglesOfATemplateFollowTheirParentsEdges) {
    using TB = TemplateBuilder;
    // The viewport gives no anchored position: its top-left pivot sits on the panel's top-left
    // corner and it measures 570 x 860 canvas units inside 600 x 900. The fill starts with both
    // anchors at x = 0 and so has no width.
    TB("Win")
        .Component("RectTransform",
                   {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}})
        .Child(
            TB("panel")
                .Component("RectTransform",
                           {{"sizeDelta", {600, 900}}, {"anchoredPosition", {0, -50}}})
                .Child(
                    TB("viewport")
                        .Component("RectTransform", {{"anchorMin", {0, 0}},
                                                     {"anchorMax", {1, 1}},
                                                     {"pivot", {0, 1}},
                                                     {"sizeDelta", {-30, -40}}})
                        .Child(TB("content").Component("RectTransform", {{"anchorMin", {0, 1}},
                                                                         {"anchorMax", {1, 1}},
                                                                         {"pivot", {0, 1}},
                                                                         {"sizeDelta", {0, 300}}})))
                .Child(TB("bar")
                           .Component("RectTransform",
                                      {{"sizeDelta", {420, 36}}, {"anchoredPosition", {0, -200}}})
                           .Child(TB("fill").Component("RectTransform", {{"anchorMin", {0, 0}},
                                                                         {"anchorMax", {0, 1}},
                                                                         {"sizeDelta", {0, 0}}}))))
        .Register("Test/StretchWin");
    for (Vec2 screen : {Vec2{450, 800}, Vec2{390, 844}, Vec2{1280, 720}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        engine.SetScreenSize(int(screen.x), int(screen.y));
        canvas->UpdateLayout();
        GameObject* win =
            TemplateLoader::Instantiate(scene(), "Test/StretchWin", &root->transform());
        // Looks the object up by its full path on each call, so the bounds, in screen pixels,
        // reflect the layout at that moment.
        auto bounds = [&](const char* path) {
            return scene()
                .Find(std::string("UIRoot/Win/") + path)
                ->GetComponent<RectTransform>()
                ->WorldBounds();
        };
        // Moves the right anchor to a quarter of the bar; with a size delta of 0 the fill becomes
        // 105 of the bar's 420 units wide.
        scene()
            .Find("UIRoot/Win/panel/bar/fill")
            ->GetComponent<RectTransform>()
            ->SetAnchors({0, 0}, {0.25f, 1});
        Frame();
        // Pixels per canvas unit, measured on the panel's fixed width of 600, so the checks need
        // not repeat how the canvas works out its scale. At 0.5 the viewport's inset of 30 would
        // be 15 pixels.
        const float s = bounds("panel").w / 600;
        const Rect panel = bounds("panel"), viewport = bounds("panel/viewport");
        EXPECT_NEAR(viewport.w, panel.w - 30 * s, 1e-2);
        EXPECT_NEAR(viewport.h, panel.h - 40 * s, 1e-2);
        EXPECT_NEAR(viewport.x, panel.x, 1e-2);  // the insets fall right and below the pivot
        EXPECT_NEAR(viewport.yMax(), panel.yMax(), 1e-2);
        const Rect content = bounds("panel/viewport/content");
        EXPECT_NEAR(content.x, viewport.x, 1e-2);
        EXPECT_NEAR(content.yMax(), viewport.yMax(), 1e-2);
        EXPECT_NEAR(content.w, viewport.w, 1e-2);
        EXPECT_NEAR(content.h, 300 * s, 1e-2);
        const Rect bar = bounds("panel/bar"), fill = bounds("panel/bar/fill");
        EXPECT_NEAR(fill.x, bar.x, 1e-2);
        EXPECT_NEAR(fill.w, bar.w / 4, 1e-2);
        EXPECT_NEAR(fill.y, bar.y, 1e-2);
        EXPECT_NEAR(fill.h, bar.h, 1e-2);
        // The next window gets the same path, and bounds must find that one and not this.
        scene().DestroyImmediate(win);
    }
}
