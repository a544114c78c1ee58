/*
 * Paints a full-screen video screen and turns pointer input into a single close request.
 * SetProgress stores the countdown that DrawCanvas paints, while Update watches the pointer and
 * latches a click until TakeCloseClick reads it. Update and DrawCanvas both take the button from
 * CloseButtonRect, so the hit area and the drawn square follow one formula. The overlay is on the
 * canvas pass list from OnEnable until OnDisable or OnDestroy.
 */
#include "engine/services/VideoOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Engine.h"

namespace eng {
namespace {

constexpr Color kCover = Color::Rgb(0x0b0d12);
constexpr Color kPanel = Color::Rgb(0x1b2030);
constexpr Color kBarBack = Color::Rgb(0x2c3346);
constexpr Color kBar = Color::Rgb(0xf2b632);
constexpr Color kButton = Color::Rgb(0x3a4152);
constexpr Color kText = Color::Rgb(0xf4f4f6);
constexpr Color kHint = Color::Rgb(0x9aa3b5);

void FillRect(DrawContext& dc, const Texture* tex, Rect r, Color c) {
    const Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    dc.DrawQuad(tex, corners, {0, 0, 1, 1}, c);
}

void DrawLabel(DrawContext& dc, const std::string& text, float px, Vec2 centre, Color c) {
    TextStyle style;
    style.fontSize = std::max(8, int(std::lround(px)));
    const Vec2 size = dc.MeasureText(text, style);
    // Whole pixels keep the glyphs sharp.
    const Vec2 topLeft{std::round(centre.x - size.x / 2),
                       std::round(centre.y - size.y / 2) + size.y};
    // The matrix flips y because text runs downwards while the canvas runs upwards; adding size.y
    // above moves the start to the top edge of the line.
    dc.DrawTextLine(text, style, Mat3{1, 0, 0, -1, topLeft.x, topLeft.y}, c);
}

}  // namespace

VideoOverlay* VideoOverlay::Create(Scene& scene) {
    GameObject* go = scene.CreateGameObject(kObjectName);
    scene.CreateGameObject(kCloseButtonName, &go->transform());
    return go->AddComponent<VideoOverlay>();
}

void VideoOverlay::OnEnable() {
    CanvasPassList::Current().Add(this);
}
void VideoOverlay::OnDisable() {
    CanvasPassList::Current().Remove(this);
}
// The list was given a plain pointer to this object, which must not stay there once the object is
// gone.
void VideoOverlay::OnDestroy() {
    CanvasPassList::Current().Remove(this);
}

Rect VideoOverlay::CloseButtonRect(float w, float h) {
    // On 1280x720 the side is 79.2 and the margin 31.68, which puts the corner at (1169.12,
    // 609.12), the top right as y grows upwards.
    const float side = std::clamp(std::min(w, h) * 0.11f, 40.f, 96.f);
    const float margin = side * 0.4f;
    return {w - margin - side, h - margin - side, side, side};
}

void VideoOverlay::SetProgress(double secondsLeft, double length, bool rewardEarned) {
    m_secondsLeft = std::max(0.0, secondsLeft);
    // The tiny floor keeps the division by the length in DrawCanvas defined for a zero length.
    m_length = std::max(1e-6, length);
    m_rewardEarned = rewardEarned;
}

bool VideoOverlay::TakeCloseClick() {
    const bool clicked = m_closeClicked;
    m_closeClicked = false;
    return clicked;
}

void VideoOverlay::Update(float) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    const Rect close = CloseButtonRect(float(engine->screenWidth()), float(engine->screenHeight()));
    if (Transform* button = transform().Find(kCloseButtonName))
        button->SetPosition(Vec3(close.center()));

    Input& in = engine->input();
    const Vec2 pos = in.mousePosition();
    // A release counts only if its press began on the button, so dragging onto it does not close
    // the video.
    if (in.GetMouseButtonDown(0)) m_pressedOnClose = close.Contains(pos);
    if (in.GetMouseButtonUp(0)) {
        if (m_pressedOnClose && close.Contains(pos)) m_closeClicked = true;
        m_pressedOnClose = false;
    }
    // Nothing under the video sees this frame's input: the button counts as released and
    // the frame's edges (presses, back key, text, wheel) are cleared.
    if (in.GetMouseButton(0)) in.PointerUp(pos);
    // Has to come after the press and release tests above, which read the edges it clears.
    in.BeginFrame();
}

void VideoOverlay::DrawCanvas(DrawContext& dc) {
    const float w = float(dc.screenWidth()), h = float(dc.screenHeight());
    const float unit = std::min(w, h);
    FillRect(dc, nullptr, {0, 0, w, h}, kCover);

    // The "video": a 16:9 panel in the middle.
    const float pw = w * 0.9f, ph = pw * 9.f / 16.f;
    const Rect panel{(w - pw) / 2, (h - ph) / 2, pw, ph};
    FillRect(dc, nullptr, panel, kPanel);
    DrawLabel(dc, "Video", unit * 0.075f, {w / 2, panel.yMax() + unit * 0.09f}, kText);

    const Rect bar{panel.x, panel.y, panel.w, std::max(4.f, unit * 0.012f)};
    FillRect(dc, nullptr, bar, kBarBack);
    // With 2 of 5 seconds left the bar is 0.6 full; an earned reward fills it whatever time is
    // stored.
    const double done = m_rewardEarned ? 1.0 : 1.0 - m_secondsLeft / m_length;
    FillRect(dc, nullptr, {bar.x, bar.y, bar.w * float(std::clamp(done, 0.0, 1.0)), bar.h}, kBar);

    const Vec2 mid = panel.center();
    if (m_rewardEarned) {
        DrawLabel(dc, "Reward earned", unit * 0.07f, mid, kText);
    } else {
        // Rounds up, so 4.2 seconds shows 5 and 0 appears only at the end; the small subtraction
        // keeps a rounding error just above 3 from showing 4.
        const int seconds = int(std::ceil(m_secondsLeft - 1e-9));
        DrawLabel(dc, fmt::format("{}", seconds), unit * 0.16f, mid, kText);
        DrawLabel(dc, "Closing now loses the reward", unit * 0.035f,
                  {w / 2, panel.y - unit * 0.06f}, kHint);
    }

    const Rect close = CloseButtonRect(w, h);
    FillRect(dc, nullptr, close, kButton);
    DrawLabel(dc, "\xC3\x97", close.h * 0.7f, close.center(), kText);  // a multiplication sign
}

}  // namespace eng
