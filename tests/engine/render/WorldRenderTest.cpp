// The render system over a headless engine: camera mapping, draw order, canvases, capture,
// and the template registration of the render components.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SavePng.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "support/RenderTestUtil.h"

using namespace eng;
using rendertest::At;
using rendertest::Count;
using rendertest::Near;

namespace {

constexpr rendertest::Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};

// The platform is declared first because engine and render both take it, so it outlives them.
// Members are destroyed in reverse order, so render goes before engine. That is why TearDown takes
// render out of the engine while both are still alive.
struct WorldFixture : ::testing::Test {
    ScopedContext ctx;
    rendertest::ResourceRootsGuard roots{{rendertest::DataDir()}};
    HeadlessPlatform platform{100, 100};
    Engine engine{&platform, std::make_unique<SimulatedWallClock>(0.0)};
    RenderSystem render{platform};
    // Borrowed from the scene, which owns the camera. After scene().Clear() it no longer names a
    // live camera, so a test that goes on using it must point it at a new one.
    Camera* cam = nullptr;

    void SetUp() override {
        engine.AddSystem(&render);
        GameObject* go = engine.scene().CreateGameObject("Main Camera");
        go->SetTag(Camera::kMainCameraTag);
        cam = go->AddComponent<Camera>();
        cam->orthographicSize = 50;  // one world unit per pixel on a 100 px high screen
        cam->backgroundColor = Color::Black();
    }
    void TearDown() override { engine.RemoveSystem(&render); }

    // Adds a plain coloured rectangle, with pos as its centre: x -30 with width 20 covers -40 to
    // -20. Under the fixture's camera a size in world units is also its size in pixels. The scene
    // owns the result.
    SpriteRenderer* Box(Vec2 pos, Vec2 size, Color c, const std::string& layer = "Default",
                        int order = 0) {
        GameObject* go = engine.scene().CreateGameObject("box");
        go->transform().SetLocalPosition(pos);
        auto* s = go->AddComponent<SpriteRenderer>();
        s->size = size;
        s->color = c;
        s->sortingLayerName = layer;
        s->sortingOrder = order;
        return s;
    }
    // Runs one whole frame, then reads back the picture it left. The check is EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value, so after a failed
    // read the caller still gets an image and its own checks run on it.
    ImageData Frame() {
        engine.Frame(1 / 60.f);
        ImageData img;
        EXPECT_TRUE(render.ReadLastFrame(img));
        return img;
    }
};

// A canvas pass that fills one rectangle with one colour. The rectangle is in canvas units, where
// y grows upwards, while image rows are counted from the top.
struct FillPass : ICanvasPass {
    Color color;
    int order;
    Rect rect;
    FillPass(Color c, int o, Rect r) : color(c), order(o), rect(r) {}
    void DrawCanvas(DrawContext& dc) override {
        // The corners go round the edge in turn; a zigzag order would not describe a rectangle.
        const Vec2 q[4] = {{rect.x, rect.y},
                           {rect.xMax(), rect.y},
                           {rect.xMax(), rect.yMax()},
                           {rect.x, rect.yMax()}};
        dc.DrawQuad(nullptr, q, {0, 0, 1, 1}, color);
    }
    int CanvasSortOrder() const override { return order; }
};

}  // namespace

TEST_F(WorldFixture, SpritesLandWhereTheCameraShowsThem) {
    Box({-30, 20}, {20, 10}, {1, 0, 0, 1});
    ImageData img = Frame();
    // World x -40..-20 -> screen 10..30; world y 15..25 -> canvas 65..75 -> image rows 25..35.
    EXPECT_EQ(Count(img, kRed), 200);
    // The count over the whole image was 200 as well, so together the two checks show that no red
    // pixel lies outside this window.
    EXPECT_EQ(Count(img, kRed, 10, 25, 30, 35), 200);

    cam->transform().SetLocalPosition(Vec3(-30, 20, -10));  // the box is now centred
    img = Frame();
    // Seen from the camera the box covers -10..10 by -5..5, which around the screen centre (50,
    // 50) gives columns 40..60 and rows 45..55.
    EXPECT_EQ(Count(img, kRed, 40, 45, 60, 55), 200);

    // Art with no size set takes its own size; flipping mirrors it.
    cam->transform().SetLocalPosition(Vec3(0, 0, -10));
    engine.scene().Clear();
    // Clearing the scene removed the main camera too, so the SetUp steps are repeated here and cam
    // is set to the new one.
    GameObject* go = engine.scene().CreateGameObject("Main Camera");
    go->SetTag(Camera::kMainCameraTag);
    cam = go->AddComponent<Camera>();
    cam->orthographicSize = 50;
    cam->backgroundColor = Color::Black();
    auto* art = engine.scene().CreateGameObject("art")->AddComponent<SpriteRenderer>();
    art->sprite = "left_green";  // 100 x 50, green on its left half
    img = Frame();
    EXPECT_EQ(Count(img, kGreen, 0, 25, 50, 75, 8), 50 * 50);
    // The art spans the full width and rows 25..75. Mirroring moves its green half from columns
    // 0..50 to 50..100, with the area still 50 x 50.
    art->flipX = true;
    img = Frame();
    EXPECT_EQ(Count(img, kGreen, 50, 25, 100, 75, 8), 50 * 50);
}

TEST_F(WorldFixture, DrawOrderIsLayerThenOrderThenCreation) {
    struct Case {
        const char* layerA;
        int orderA;
        const char* layerB;
        int orderB;
        rendertest::Rgba top;  // A is red and made first, B is blue
    };
    // Taken together the rows give the layers from back to front as Default, sprite, before,
    // overlay. The order values often pull the other way, to prove that they count only within one
    // layer: overlay at 0 still covers before at 99. In the first row layer and order are equal,
    // so the box made later, blue, is on top.
    const Case cases[] = {
        {"Default", 0, "Default", 0, kBlue},   {"Default", 3, "Default", 2, kRed},
        {"sprite", 0, "Default", 50, kRed},    {"before", -10, "sprite", 100, kRed},
        {"Default", 0, "sprite", -100, kBlue}, {"overlay", 0, "before", 99, kRed},
    };
    for (const Case& c : cases) {
        SpriteRenderer* a = Box({0, 0}, {10, 10}, {1, 0, 0, 1}, c.layerA, c.orderA);
        SpriteRenderer* b = Box({0, 0}, {10, 10}, {0, 0, 1, 1}, c.layerB, c.orderB);
        EXPECT_TRUE(Near(At(Frame(), 50, 50), c.top))
            << c.layerA << c.orderA << " vs " << c.layerB << c.orderB;
        // Both boxes go at once, because one left over could cover the pixel that the next row
        // looks at.
        engine.scene().DestroyImmediate(&a->gameObject());
        engine.scene().DestroyImmediate(&b->gameObject());
    }
    // The list runs from back to front, so Default now covers before. Red is made first, so
    // creation order alone would have put blue on top.
    SortingLayers::SetOrder({"before", "sprite", "Default"});
    Box({0, 0}, {10, 10}, {1, 0, 0, 1}, "Default");
    Box({0, 0}, {10, 10}, {0, 0, 1, 1}, "before");
    EXPECT_TRUE(Near(At(Frame(), 50, 50), kRed));
}

TEST_F(WorldFixture, HiddenRenderersAreNotDrawn) {
    SpriteRenderer* off = Box({0, 0}, {10, 10}, {1, 0, 0, 1});
    off->gameObject().SetActive(false);
    SpriteRenderer* disabled = Box({0, 0}, {10, 10}, {1, 0, 0, 1});
    disabled->SetEnabled(false);
    Box({0, 0}, {10, 10}, {1, 0, 0, 0});  // fully transparent
    EXPECT_EQ(Count(Frame(), kRed), 0);
    // The one renderer counted is the transparent box. An inactive object or a disabled component
    // keeps a renderer out of the collection, but zero alpha does not.
    EXPECT_EQ(render.lastWorldRendererCount(), 1);
    EXPECT_EQ(RenderSystem::CollectWorldRenderers().size(), 1u);
}

TEST_F(WorldFixture, MainCameraAndScreenMapping) {
    EXPECT_EQ(Camera::main(), cam);
    // An untagged camera made earlier does not win over the tagged one...
    engine.scene().Clear();
    auto* first = engine.scene().CreateGameObject("ui camera")->AddComponent<Camera>();
    GameObject* tagged = engine.scene().CreateGameObject("battle camera");
    tagged->SetTag(Camera::kMainCameraTag);
    auto* battle = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), battle);
    // ...unless the tagged one is switched off.
    tagged->SetActive(false);
    // With no active tagged camera left, main() falls back to an untagged one instead of returning
    // null.
    EXPECT_EQ(Camera::main(), first);

    first->orthographicSize = 25;  // 2 px per unit on 100 px
    first->transform().SetLocalPosition(Vec3(10, -5, 0));
    EXPECT_EQ(first->WorldToScreenPoint(Vec3(10, -5, 0)), Vec3(50, 50, 0));
    // The point is (10, 5) units from the camera. At 2 px per unit that is 20 px right and 10 px
    // up from the centre (50, 50), so screen y grows upwards here.
    EXPECT_EQ(first->WorldToScreenPoint(Vec3(20, 0, 0)), Vec3(70, 60, 0));
    const Vec3 back = first->ScreenToWorldPoint(first->WorldToScreenPoint(Vec3(-7, 3, 0)));
    EXPECT_NEAR(back.x, -7, 1e-4);
    EXPECT_NEAR(back.y, 3, 1e-4);
    // The visible height is twice orthographicSize, 2 x 25. The width is the height times the
    // screen's aspect ratio, which is 1 on a 100 x 100 screen.
    EXPECT_FLOAT_EQ(first->visibleHeight(), 50);
    EXPECT_FLOAT_EQ(first->visibleWidth(), 50);
}

// main() answers from the live cameras, so every change to them must show at once.
TEST_F(WorldFixture, MainCameraFollowsEveryChange) {
    // Drops the camera made in SetUp, so that main() can be seen returning null when there is
    // none.
    engine.scene().Clear();
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* a = engine.scene().CreateGameObject("a");
    auto* ca = a->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), ca);
    GameObject* b = engine.scene().CreateGameObject("b");
    auto* cb = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), ca);      // scene order settles two untagged cameras
    b->SetTag(Camera::kMainCameraTag);  // tagged after the camera was added
    EXPECT_EQ(Camera::main(), cb);
    a->SetTag(Camera::kMainCameraTag);  // two tagged: scene order again
    EXPECT_EQ(Camera::main(), ca);
    ca->SetEnabled(false);
    EXPECT_EQ(Camera::main(), cb);
    ca->SetEnabled(true);
    engine.scene().Destroy(a);  // pending destruction already loses the tag race
    EXPECT_EQ(Camera::main(), cb);
    // a is already queued for destruction. Removing both objects at once lets the empty case be
    // checked without running a frame.
    engine.scene().DestroyImmediate(a);
    engine.scene().DestroyImmediate(b);
    EXPECT_EQ(Camera::main(), nullptr);
    // A second camera on one object is not the one the object answers with.
    GameObject* c = engine.scene().CreateGameObject("c");
    auto* first = c->AddComponent<Camera>();
    auto* second = c->AddComponent<Camera>();
    first->SetEnabled(false);
    // second is still enabled, yet main() gives null: an object is judged by its first camera
    // alone.
    EXPECT_EQ(Camera::main(), nullptr);
    second->SetEnabled(false);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
}

TEST_F(WorldFixture, WorldTextIsDrawnAtItsPositionAndAlignment) {
    GameObject* go = engine.scene().CreateGameObject("label");
    auto* t = go->AddComponent<TextRenderer>();
    t->text = "88";
    t->fontSize = 20;
    t->color = {0, 1, 0, 1};
    t->alignment = 0;  // starts at the object's position (screen x 50)
    ImageData img = Frame();
    const int inkLeft = Count(img, kGreen, 0, 0, 50, 100, 60);
    const int inkRight = Count(img, kGreen, 50, 0, 100, 100, 60);
    // The object sits at world x 0, which is column 50, so text that starts there must leave the
    // left half empty.
    EXPECT_EQ(inkLeft, 0);
    EXPECT_GT(inkRight, 20);
    // With alignment 2 the text ends at the object's position, so the ink moves to the left half.
    // The check on the right starts at column 51, which leaves the column at the boundary itself
    // out of it.
    t->alignment = 2;
    img = Frame();
    EXPECT_GT(Count(img, kGreen, 0, 0, 50, 100, 60), 20);
    EXPECT_EQ(Count(img, kGreen, 51, 0, 100, 100, 60), 0);
}

TEST_F(WorldFixture, CanvasPassesDrawAfterTheWorldInSortOrder) {
    Box({0, 0}, {100, 100}, {1, 0, 0, 1});
    FillPass green({0, 1, 0, 1}, 5, {0, 0, 50, 100});
    FillPass blue({0, 0, 1, 1}, -5, {0, 0, 100, 100});
    // Added against their sort order on purpose. If passes were drawn in the order they were
    // added, blue would come last and cover the whole picture, leaving no green.
    CanvasPassList::Current().Add(&green);
    CanvasPassList::Current().Add(&blue);
    ImageData img = Frame();
    // Blue at -5 first fills all 100 x 100 pixels, hiding the red box. Green at 5 then takes the
    // left 50 x 100, which leaves 5000 pixels of each.
    EXPECT_EQ(Count(img, kGreen), 5000);  // drawn last, over the blue
    EXPECT_EQ(Count(img, kBlue), 5000);
    // The passes are locals registered by address, so they have to leave the list before they go
    // out of scope. Without them the red box fills the frame again.
    CanvasPassList::Current().Remove(&green);
    CanvasPassList::Current().Remove(&blue);
    EXPECT_EQ(Count(Frame(), kRed), 10000);
}

TEST_F(WorldFixture, CaptureAndSaveTheFrame) {
    Box({0, 0}, {10, 10}, {1, 0, 0, 1});
    ImageData captured;
    // The request is made before the frame and answered while it runs. The callback copies the
    // image out, so captured can be compared with the read-back afterwards.
    render.CaptureNextFrame([&](const ImageData& img) { captured = img; });
    ImageData last = Frame();
    // If the callback had not run, captured would still be an empty image, so the test stops here
    // before trying to save it.
    ASSERT_EQ(captured.width, 100);
    EXPECT_EQ(captured.rgba, last.rgba);

    const std::string file = ::testing::TempDir() + "render_capture.png";
    std::string error;
    ASSERT_TRUE(SavePng(captured, file, &error)) << error;
    std::ifstream in(file, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG file begins with the byte 0x89 followed by the letters PNG, hence the offset of one.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    EXPECT_FALSE(SavePng(ImageData{}, file, &error));
    EXPECT_NE(error.find("empty"), std::string::npos);
    // A folder that does not exist makes the save return false; it is not created on the way.
    EXPECT_FALSE(SavePng(captured, "/no/such/dir/x.png", &error));
}

namespace {
// The least a field reader needs to run outside the loader: object lookups find nothing and
// deferred work runs at once. The name is a member because fileName() returns a reference to it.
struct NoRefs : TemplateBuild {
    std::string name = "test.json";
    GameObject* FindObject(const std::string&) override { return nullptr; }
    void Defer(std::function<void()> fn) override { fn(); }
    const std::string& fileName() const override { return name; }
};
}  // namespace

TEST_F(WorldFixture, RenderComponentsReadTheirTemplateFields) {
    RegisterRenderComponents();
    auto& reg = ComponentRegistry::Instance();
    const ComponentTypeDef* sprite = reg.Find("SpriteRenderer");
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(reg.Find("Camera"));
    ASSERT_TRUE(reg.Find("TextRenderer"));
    for (const char* f : {"sprite", "size", "pivot", "color", "flipX", "flipY", "sortingLayerName",
                          "sortingOrder", "material"})
        EXPECT_TRUE(sprite->fields.count(f)) << f;
    EXPECT_TRUE(reg.Find("TextRenderer")->fields.count("sortingLayerName"));

    // The component comes from the registered factory and is not attached to any object, so the
    // material field is read without one.
    auto comp = sprite->create();
    NoRefs build;
    sprite->fields.at("material")
        .read(
            *comp,
            Json::parse(R"({"shader": "Sprites/Fill", "_FillAmount": 0.25, "_FillColor": "#ff0000",
                                     "_Center": [1, 2]})"),
            build);
    // A number is read back as a float, a # string as a colour and a list as a vector. Parts left
    // out are filled in: #ff0000 gets alpha 1, and [1, 2] becomes (1, 2, 0, 0).
    const Material& m = static_cast<SpriteRenderer&>(*comp).material;
    EXPECT_EQ(m.shader, "Sprites/Fill");
    EXPECT_FLOAT_EQ(m.GetFloat("_FillAmount"), 0.25f);
    EXPECT_EQ(m.GetColor("_FillColor"), Color(1, 0, 0, 1));
    EXPECT_EQ(m.GetVector("_Center"), Vec4(1, 2, 0, 0));

    // In turn: not an object, a shader that is not a string, a colour with bad hex digits, a
    // vector with five parts, and text that is not a colour. Each must end in a TemplateError; any
    // other exception type would escape the catch and fail the test.
    for (const char* bad : {R"([1, 2])", R"({"shader": 3})", R"({"_FillColor": "#zz0000"})",
                            R"({"_Center": [1, 2, 3, 4, 5]})", R"({"_FillAmount": "half"})"}) {
        try {
            Material::FromJson(Json::parse(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const TemplateError& e) {
            EXPECT_FALSE(std::string(e.what()).empty());
        }
    }
}
