/*
 * Fits a root canvas to the screen, lays out its tree when something changed and draws it by
 * walking the hierarchy. Layout calls on a nested canvas are passed to the outermost one, which
 * keeps the record of what the last layout was based on. For drawing, DrawCanvas brings the layout
 * up to date, gathers what the ancestors contribute and starts DrawNode, which recurses with the
 * matrix, parent rectangle, alpha and clip of each level.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiState.h"
#include "engine/ui/UiTypes.h"

namespace eng {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that don't meet give a size of zero, not a negative one: x from 0 to 10 against
    // 20 to 30 has x0 = 20 and x1 = 10, so the width is 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool Overlaps(const Rect& a, const Rect& b) {
    // Touching edges count as overlap, so a rectangle of zero width on the border still passes.
    return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

bool OverridesSorting(const RectTransform* rt) {
    const Canvas* c = rt ? UiParts::Active(rt->parts().canvas) : nullptr;
    return c && c->overrideSorting;
}

}  // namespace

float Canvas::ComputeScaleFactor(Vec2 screen, Vec2 reference, float match) {
    // LayOut passes a screen of 0 x 0 when there is no engine and later divides by the scale, so
    // this must be a usable number and not the result of log2(0).
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    // Blending the logarithms lets opposite deviations cancel out: a screen twice as wide and half
    // as high as the reference gives 1 and -1, so a match of 0.5 yields scale 1, where a plain
    // average of 2 and 0.5 would yield 1.25.
    return std::exp2(Lerp(logW, logH, Clamp01(match)));
}

float Canvas::ComputeScaleFactor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    const float sx = screen.x / reference.x, sy = screen.y / reference.y;
    // A screen of 1280 x 1136 against 640 x 1136 has ratios 2 and 1. Expand takes 1 and the canvas
    // becomes 1280 x 1136 units; Shrink takes 2 and it becomes 640 x 568.
    switch (mode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    return ComputeScaleFactor(screen, reference, match);
}

Canvas* Canvas::RootOf(const GameObject& go) {
    Canvas* root = nullptr;
    // The walk goes on to the top instead of stopping at the first canvas, so the last one found
    // is the outermost. Whether a canvas is enabled plays no part here.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (auto* rt = t->gameObject().GetComponent<RectTransform>())
            if (Canvas* c = rt->parts().canvas.Get()) root = c;
    return root;
}

void Canvas::Awake() {
    RectTransform::Ensure(gameObject()).parts().canvas = this;
}

void Canvas::OnEnable() {
    CanvasPassList::Current().Add(this);
    UiState::LayoutChanged();
}

void Canvas::OnDisable() {
    CanvasPassList::Current().Remove(this);
}

void Canvas::LateUpdate(float) {
    if (isRootCanvas()) EnsureLayout();
}

bool Canvas::isRootCanvas() const {
    return RootOf(gameObject()) == this;
}

Vec2 Canvas::size() const {
    auto* rt = gameObject().GetComponent<RectTransform>();
    return rt ? rt->size() : Vec2{};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    return transform().InverseTransformPoint(screen);
}

void Canvas::UpdateLayout() {
    LayOut(true);
}

void Canvas::LayOut(bool whole) {
    if (!isRootCanvas()) {
        if (Canvas* root = RootOf(gameObject())) root->LayOut(whole);
        return;
    }
    Engine* engine = Engine::TryCurrent();
    const int sw = engine ? engine->screenWidth() : 0, sh = engine ? engine->screenHeight() : 0;
    const Vec2 screen{float(sw), float(sh)};
    // The screen size is divided by the scale below, so a constant factor of zero or less falls
    // back to 1.
    m_scale =
        scaleMode == ScaleMode::ScaleWithScreenSize
            ? ComputeScaleFactor(screen, referenceResolution, screenMatchMode, matchWidthOrHeight)
            : (constantScaleFactor > 0 ? constantScaleFactor : 1.f);
    RectTransform& rt = RectTransform::Ensure(gameObject());
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    // Size times scale covers the screen exactly: 1280 x 2272 pixels at scale 2 make a canvas of
    // 640 x 1136 units, centred on pixel (640, 1136).
    rt.SetSizeDelta(screen / m_scale);
    rt.SetAnchoredPosition(screen * 0.5f);
    transform().SetLocalRotationZ(0);
    transform().SetLocalScale({m_scale, m_scale, 1});
    if (whole)
        UiLayout::LayoutTree(gameObject(), rt.ParentRect());
    else
        UiLayout::LayoutChanges(rt, rt.ParentRect());
    UiState& ui = UiState::Current();
    ui.layoutPasses++;
    // What the layout itself wrote to the watched inputs is no change to act on.
    UiLayout::PollInputs();
    // Recorded after the layout, because its own writes can move these values; recorded earlier,
    // they could make the next EnsureLayout see a change and lay out again.
    m_layoutGen = ui.layoutGeneration;
    m_treeVersion = gameObject().subtreeVersion();
    m_screenW = sw;
    m_screenH = sh;
    m_scaler = CurrentScaler();
}

void Canvas::EnsureLayout() {
    if (!isRootCanvas()) {
        if (Canvas* root = RootOf(gameObject())) root->EnsureLayout();
        return;
    }
    Engine* engine = Engine::TryCurrent();
    const int sw = engine ? engine->screenWidth() : 0, sh = engine ? engine->screenHeight() : 0;
    // Polled before the comparison so that changes in the watched inputs show up in the layout
    // generation.
    UiLayout::PollInputs();
    // Before the first layout m_screenW is -1, which differs even from the 0 used without an
    // engine, so the first call lays out.
    if (m_layoutGen != UiState::Current().layoutGeneration || sw != m_screenW || sh != m_screenH ||
        m_treeVersion != gameObject().subtreeVersion() || !(m_scaler == CurrentScaler()))
        LayOut(false);
}

void Canvas::DrawCanvas(DrawContext& dc) {
    if (!isActiveAndEnabled()) return;
    const bool root = isRootCanvas();
    if (!root && !overrideSorting) return;  // drawn by the canvas it belongs to
    // Must come before the matrices are read, as a layout may change the root's scale and
    // position.
    EnsureLayout();
    Canvas* rootCanvas = root ? this : RootOf(gameObject());
    // Taken from the root even for a nested canvas that sorts on its own, so both passes measure
    // in the same canvas units.
    const Mat3 screenToCanvas = rootCanvas->transform().WorldMatrix().Inverse();
    Transform* parent = transform().parent();
    const Mat3 parentWorld = parent ? parent->WorldMatrix() : Mat3{};
    // A nested pass starts in the middle of the tree, so the alpha that DrawNode would have handed
    // down is gathered here. It starts at the parent because DrawNode applies the group on the
    // canvas object itself. The null clip below means masks above the canvas do not cut this pass.
    const float alpha = parent ? CanvasGroup::EffectiveAlpha(parent->gameObject()) : 1.f;
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    DrawNode(dc, gameObject(), parentWorld, rt ? rt->ParentRect() : Rect{}, alpha, nullptr,
             screenToCanvas);
}

void Canvas::DrawNode(DrawContext& dc, GameObject& go, const Mat3& parentWorld,
                      const Rect& parentRect, float alpha, const Rect* clip,
                      const Mat3& screenToCanvas) {
    if (!go.activeInHierarchy()) return;
    const Mat3 world = parentWorld * LocalMatrixOf(go.transform());
    RectTransform* rt = go.GetComponent<RectTransform>();
    // An object without a rectangle draws nothing itself but still passes its matrix, alpha and
    // clip on; its children get an empty parent rectangle.
    if (!rt) {
        for (Transform* ch : go.transform().children())
            DrawNode(dc, ch->gameObject(), world, Rect{}, alpha, clip, screenToCanvas);
        return;
    }
    UiParts& parts = rt->parts();
    float a = alpha;
    // A group of 0.4 under an inherited alpha of 0.5 gives 0.2, or 0.4 when it ignores its
    // parents.
    if (const CanvasGroup* g = UiParts::Active(parts.canvasGroup))
        a = g->ignoreParentGroups ? g->alpha : a * g->alpha;
    const Mask* mask = UiParts::Active(parts.mask);
    const Rect rect = rt->RectIn(parentRect);
    // A mask that hides its own graphic still clips the children further down.
    if (!mask || mask->showMaskGraphic) {
        const UiDrawArgs args{world, a, screenToCanvas};
        // Lists inside a scroll view hold many rows off screen: skip what the clip hides.
        const bool visible = !clip || Overlaps(TransformedBounds(world, rect), *clip);
        for (size_t i = 0; visible && i < parts.graphics.size(); ++i)
            if (Graphic* g = UiParts::Active(parts.graphics[i])) g->Draw(dc, args);
    }
    Rect childClip;
    const Rect* clipForChildren = clip;
    if (mask) {
        // The clip is the bounding box of the transformed rectangle, so a rotated mask clips to
        // that box and not to its slanted edges. It is narrowed to the outer clip, so an inner
        // mask can't reveal what an outer one hides.
        childClip = TransformedBounds(world, rect);
        if (clip) childClip = Intersect(childClip, *clip);
        clipForChildren = &childClip;
        dc.PushClip(childClip);
    }
    for (Transform* ch : go.transform().children()) {
        GameObject& child = ch->gameObject();
        // This child is drawn by its own pass from DrawCanvas; going into it here would draw it
        // twice.
        if (OverridesSorting(child.GetComponent<RectTransform>())) continue;
        DrawNode(dc, child, world, rect, a, clipForChildren, screenToCanvas);
    }
    // Popped after the whole subtree, so the next siblings are drawn with the clip that was in
    // force before.
    if (mask) dc.PopClip();
}

}  // namespace eng
