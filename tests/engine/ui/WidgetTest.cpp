#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace uitest;

namespace {

// Adds half the absolute cross product of each triangle, so the winding does not matter but
// overlaps count twice. Corners (0,0), (60,0), (0,100) give 60 * 100 / 2 = 3000. A quad entry has
// no indices and would give 0.
float Area(const DrawOp& op) {
    float a = 0;
    for (size_t i = 0; i + 2 < op.indices.size(); i += 3) {
        const Vec2 p = op.points[size_t(op.indices[i])], q = op.points[size_t(op.indices[i + 1])],
                   r = op.points[size_t(op.indices[i + 2])];
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}

struct SliderFixture : UiFixture {
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
    SliderFixture() {
        GameObject* go = Node("slider", nullptr, {400, 40});
        Add<Image>(go);  // the track takes the presses
        slider = Add<Slider>(go);
        GameObject* fillArea = Node("fillArea", go, {400, 40});
        // With a size of zero the fill covers just the span of the anchors that the slider sets.
        fill = Node("fill", fillArea, {0, 0})->GetComponent<RectTransform>();
        Add<Image>(&fill->gameObject());
        GameObject* handleArea = Node("handleArea", go, {400, 40});
        handle = Node("handle", handleArea, {20, 0})->GetComponent<RectTransform>();
        Add<Image>(&handle->gameObject());
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->minValue = 0;
        slider->maxValue = 150;
        // Keeps every notified value in order, so tests can check how often the slider notifies as
        // well as what it sends.
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
        Frame();
    }
};

}  // namespace

TEST_F(SliderFixture, ValueIsClampedAndDrivesFillAndHandle) {
    slider->SetValue(60);
    EXPECT_FLOAT_EQ(slider->value(), 60);
    // 60 of 0..150 is 0.4 of the way.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.4f);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.4f);
    slider->SetValue(1000);
    EXPECT_FLOAT_EQ(slider->value(), 150);
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value(), 0);
    slider->wholeNumbers = true;
    slider->SetValue(12.6f);
    EXPECT_FLOAT_EQ(slider->value(), 13);
    // Listeners get the value after clamping and rounding, not the argument: 1000 arrives as 150
    // and 12.6 as 13.
    EXPECT_EQ(values, (std::vector<float>{60, 150, 0, 13}));
    slider->SetValue(13);  // unchanged: no notification
    EXPECT_EQ(values.size(), 4u);
    slider->direction = Slider::Direction::RightToLeft;
    slider->SetValueWithoutNotify(30);
    // 30 of 150 is 0.2, now measured from the right edge: 1 - 0.2 = 0.8.
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.8f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.f);
}

TEST_F(SliderFixture, PressAndDragSetTheValue) {
    // The slider spans x 120..520; a press at 220 is a quarter of the way.
    Down({220, 568});
    // (220 - 120) / 400 = 0.25, and 0.25 * 150 = 37.5.
    EXPECT_NEAR(slider->value(), 37.5f, 1e-3);
    MoveTo({420, 568});  // drags start at once, no threshold
    EXPECT_NEAR(slider->value(), 112.5f, 1e-3);
    // Far outside the slider and the screen: the drag still holds and the value stops at the
    // maximum.
    MoveTo({900, 568});
    EXPECT_FLOAT_EQ(slider->value(), 150);
    Up({900, 568});
    slider->interactable = false;
    Down({220, 568});
    // The same press gave 37.5 before, so an unchanged 150 shows that it was ignored.
    EXPECT_FLOAT_EQ(slider->value(), 150);
}

TEST_F(UiFixture, FilledImagesDrawThePartAsked) {
    auto* img = Add<Image>(Node("bar", nullptr, {200, 100}));
    img->sprite = "art/bar";
    img->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        float area;  // of 200 x 100
    } cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.3f, 6000},
        {Image::FillMethod::Vertical, 1, 0.5f, 10000},
        {Image::FillMethod::Radial360, 0, 0.25f, 5000},
        {Image::FillMethod::Radial360, 2, 0.125f, 2500},
        {Image::FillMethod::Radial360, 3, 0.625f, 12500},
        {Image::FillMethod::Horizontal, 0, 0, 0},
    };
    // Each area is the amount times 20000. For the radial fills this means the sweep is stretched
    // with the rectangle: an eighth of a turn ends at a corner and covers 100 * 50 / 2 = 2500,
    // which a true 45 degree angle would not.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.method) << " origin " << c.origin << " amount " << c.amount);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        RecordingDrawContext dc = Draw();
        // An amount of zero must record no draw at all, and there is then no first entry to
        // measure.
        if (c.area == 0) {
            EXPECT_TRUE(dc.ops.empty());
            continue;
        }
        ASSERT_EQ(dc.ops.size(), 1u);
        EXPECT_EQ(dc.ops[0].texture, "art/bar");
        EXPECT_NEAR(Area(dc.ops[0]), c.area, 0.5f);
    }
    // Horizontal from the right: the right 30 % with the right 30 % of the picture.
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillOrigin = 1;
    img->fillAmount = 0.3f;
    RecordingDrawContext dc = Draw();
    // The bar spans x 220..420, and 30 % of its width is 60.
    EXPECT_NEAR(dc.ops[0].points[0].x, 420 - 60, 1e-3);
    EXPECT_NEAR(dc.ops[0].uvs[0].x, 0.7f, 1e-5);
}

TEST_F(UiFixture, PreserveAspectFitsTheArtInsideTheRectangle) {
    auto* img = Add<Image>(Node("portrait", nullptr, {200, 100}));
    img->sprite = "art/tall";
    img->preserveAspect = true;
    // The art's size has to be known before the canvas draws, so the context is made here.
    RecordingDrawContext dc;
    dc.artSizes["art/tall"] = {50, 100};
    canvas->DrawCanvas(dc);
    ASSERT_EQ(dc.ops.size(), 1u);
    const auto& c = dc.ops[0].points;
    EXPECT_NEAR(c[1].x - c[0].x, 50, 1e-3);  // 100 high, half as wide
    // At full height the art is 50 wide and centred on 320.
    EXPECT_NEAR(c[0].x, 320 - 25, 1e-3);
}

TEST_F(UiFixture, TextWrapsAlignsAndFits) {
    auto* text = Add<Text>(Node("label", nullptr, {160, 100}));
    text->fontSize = 20;
    text->text = "aaaa bbbb cccc dddd";  // estimated 11 px per letter, 6.67 per space
    const Text::Layout& l = text->LayoutFor(1);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].text, "aaaa bbbb cccc");
    EXPECT_EQ(l.lines[1].text, "dddd");

    // Chinese breaks between any two characters; a word longer than the line is cut.
    text->text = "一二三四五六七八九十一二";
    EXPECT_EQ(text->LayoutFor(1).lines.size(), 2u);
    // ... but a closing mark stays with the character before it (8 fit a line of 160 px),
    text->text = "一二三四五六七八。九";
    ASSERT_EQ(text->LayoutFor(1).lines.size(), 2u);
    EXPECT_EQ(text->LayoutFor(1).lines[1].text, "八。九");
    // and Korean, though as wide, breaks only between its words.
    text->text = "가나다 라마바 사아자";
    ASSERT_EQ(text->LayoutFor(1).lines.size(), 2u);
    EXPECT_EQ(text->LayoutFor(1).lines[0].text, "가나다 라마바");
    EXPECT_EQ(text->LayoutFor(1).lines[1].text, "사아자");
    text->text = std::string(30, 'x');
    EXPECT_EQ(text->LayoutFor(1).lines.size(), 3u);  // 14 a line
    text->wrap = false;
    EXPECT_EQ(text->LayoutFor(1).lines.size(), 1u);

    // Best fit: the largest size whose lines fit the rectangle.
    text->wrap = true;
    text->bestFit = true;
    text->minSize = 8;
    text->maxSize = 60;
    text->text = "aaaa bbbb";
    // At 40 it takes two lines of 50 px; at 41 neither one nor two lines fit.
    EXPECT_EQ(text->LayoutFor(1).fontSize, 40);
    EXPECT_EQ(text->LayoutFor(1).lines.size(), 2u);
    text->text = std::string(1000, 'x');
    EXPECT_EQ(text->LayoutFor(1).fontSize, 8);  // nothing fits: the smallest

    // Lower-right alignment puts the line against the bottom-right corner, on whole pixels.
    text->bestFit = false;
    text->text = "ab";
    text->alignment = TextAnchor::LowerRight;
    RecordingDrawContext dc = Draw();
    ASSERT_EQ(dc.ops.size(), 1u);
    EXPECT_EQ(dc.ops[0].texture, "text:ab");
    EXPECT_NEAR(dc.ops[0].points[1].x, 400, 1e-3);
    EXPECT_NEAR(dc.ops[0].points[1].y, 518, 1e-3);
    EXPECT_EQ(dc.ops[0].points[0].x, std::round(dc.ops[0].points[0].x));
}

// The player's text size multiplies every size; a line that then runs out of its box shrinks
// until it fits (never below half), and a text that fits keeps its size.
TEST_F(UiFixture, TextGrowsWithTheTextScaleAndShrinksToFitItsBox) {
    auto* text = Add<Text>(Node("label", nullptr, {160, 30}));
    text->fontSize = 20;
    text->wrap = false;
    text->text = "aaaa";  // 44 px at 20
    EXPECT_EQ(text->LayoutFor(1).fontSize, 20);
    Text::SetTextScale(1.5f);
    EXPECT_EQ(text->LayoutFor(1).fontSize, 30);
    EXPECT_EQ(text->PreferredSize(0), text->LayoutFor(1).widthPx());
    text->text = "aaaa bbbb cccc";  // 143 px at 20: too wide at 30, shrunk to fit
    const Text::Layout& l = text->LayoutFor(1);
    EXPECT_LT(l.fontSize, 30);
    EXPECT_GE(l.fontSize, 20);
    EXPECT_LE(l.widthPx(), 160.5f);
    text->text = std::string(100, 'x');  // nothing fits: half the size, no less
    EXPECT_EQ(text->LayoutFor(1).fontSize, 15);
    // Wrapped text too tall for its box shrinks as well; one line in a flat box is left alone.
    text->wrap = true;
    text->text = "aaaa bbbb cccc dddd";  // two lines even at 20
    EXPECT_EQ(text->LayoutFor(1).lines.size(), 1u);
    EXPECT_LE(text->LayoutFor(1).heightPx(), 30.5f);
    text->text = "aa";
    text->fontSize = 40;
    EXPECT_EQ(text->LayoutFor(1).fontSize, 60);
    Text::SetTextScale(1);
    EXPECT_EQ(text->LayoutFor(1).fontSize, 40);
}

TEST_F(UiFixture, TextIsRasterisedAtScreenPixelSize) {
    engine.SetScreenSize(1280, 2272);  // scale 2
    auto* text = Add<Text>(Node("label", nullptr, {200, 100}));
    text->fontSize = 20;
    text->text = "hello";
    text->alignment = TextAnchor::MiddleCenter;
    Frame();
    RecordingDrawContext dc = Draw();
    ASSERT_EQ(dc.ops.size(), 1u);
    const Vec2 expected = TextMetrics::Estimate("hello", {40, false});
    EXPECT_NEAR(dc.ops[0].points[1].x - dc.ops[0].points[0].x, expected.x, 1e-3);
    EXPECT_EQ(text->LayoutFor(2).fontPx, 40);
}
