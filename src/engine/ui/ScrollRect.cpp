/*
 * Scrolls a content rectangle within a viewport by drag, wheel, inertia and spring. Pointer events
 * move the content through SetContentPosition. LateUpdate passes the frame time to Step, which
 * springs or glides while no drag is on, estimates the velocity while one is, and ends in
 * NotifyIfChanged. They share m_viewBounds and m_contentBounds, both in the view's local space, so
 * UpdateBounds has to run before CalculateOffset or a scroll range is used.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace eng {
namespace {
// Below this (well under a pixel) the spring counts as settled: it snaps the rest of the way.
constexpr float kSettle = 0.1f;
}  // namespace

void ScrollRect::Awake() {
    RectTransform::Ensure(gameObject());
}

// A drag flag left set would keep Step from springing or gliding once the component is enabled
// again.
void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = {};
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

// Turns an overshoot into a stretch that grows ever more slowly and stays below the view's length.
// An overshoot of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43, with the sign of the
// overshoot.
float ScrollRect::RubberDelta(float over, float view) {
    if (view == 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / view + 1)) * view * (over < 0 ? -1.f : 1.f);
}

// One step of a critically damped spring; velocity is read and written, so the caller must keep it
// between steps. The polynomial approximates e^x, so a long frame shrinks the distance instead of
// making it explode.
float ScrollRect::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                             float dt) {
    // Keeps the division finite for an elasticity of 0, which templates may set.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    m_viewBounds = view ? view->rect() : Rect{};
    if (!view || !c) {
        // Equal bounds leave no range to scroll and nothing to correct.
        m_contentBounds = m_viewBounds;
        return;
    }
    // The content's rectangle in the viewport's space.
    const Mat3 toView = view->transform().WorldMatrix().Inverse() * c->transform().WorldMatrix();
    Rect b = TransformedBounds(toView, c->rect());
    // Content smaller than the view is treated as view-sized, pinned by its pivot.
    const Vec2 pivot = c->pivot();
    // For a view 300 high, content 100 high and pivot y 1, ey is 200: the bottom drops by 200 and
    // the top edge stays where it was.
    const float ex = m_viewBounds.w - b.w, ey = m_viewBounds.h - b.h;
    if (ex > 0) {
        b.x -= ex * pivot.x;
        b.w += ex;
    }
    if (ey > 0) {
        b.y -= ey * pivot.y;
        b.h += ey;
    }
    m_contentBounds = b;
}

// Gives the correction that brings the content back over the view after a move by delta. With the
// view at 0 to 300 and the content at 0 to 500, a delta of 20 leaves a gap on the left and yields
// -20. UpdateBounds makes the content at least view-sized, so one edge per axis at most needs
// correcting.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const float minX = m_contentBounds.x + delta.x, maxX = m_contentBounds.xMax() + delta.x;
    const float minY = m_contentBounds.y + delta.y, maxY = m_contentBounds.yMax() + delta.y;
    if (horizontal) {
        if (minX > m_viewBounds.x)
            offset.x = m_viewBounds.x - minX;
        else if (maxX < m_viewBounds.xMax())
            offset.x = m_viewBounds.xMax() - maxX;
    }
    if (vertical) {
        if (maxY < m_viewBounds.yMax())
            offset.y = m_viewBounds.yMax() - maxY;
        else if (minY > m_viewBounds.y)
            offset.y = m_viewBounds.y - minY;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    if (horizontal) cur.x = p.x;
    if (vertical) cur.y = p.y;
    if (cur == c->anchoredPosition()) return;
    const Vec2 moved = cur - c->anchoredPosition();
    c->SetAnchoredPosition(cur);
    // Shifted along with the content, so the bounds need no recalculation after the move.
    m_contentBounds.x += moved.x;
    m_contentBounds.y += moved.y;
}

bool ScrollRect::HandlesPointer(PointerEvent kind) const {
    return kind == PointerEvent::InitializePotentialDrag || kind == PointerEvent::BeginDrag ||
           kind == PointerEvent::Drag || kind == PointerEvent::EndDrag ||
           kind == PointerEvent::Scroll;
}

void ScrollRect::OnPointer(PointerEvent kind, PointerEventData& data) {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!view || !c) return;
    switch (kind) {
        case PointerEvent::InitializePotentialDrag:
            m_velocity = {};
            break;
        case PointerEvent::BeginDrag:
            UpdateBounds();
            // Drag positions are worked out from these two start values rather than added up from
            // event to event, so the content finds the pointer again after a stretch.
            m_pointerStart = view->ScreenToLocal(data.position);
            m_contentStart = c->anchoredPosition();
            m_dragging = true;
            break;
        case PointerEvent::Drag: {
            // Without a BeginDrag, or after OnDisable, the start values do not belong to this
            // drag.
            if (!m_dragging) break;
            UpdateBounds();
            const Vec2 delta = view->ScreenToLocal(data.position) - m_pointerStart;
            Vec2 pos = m_contentStart + delta;
            // Stretch rather than follow past the edges.
            const Vec2 offset = CalculateOffset(pos - c->anchoredPosition());
            // Pulled 100 past the left edge of a view 200 wide, the offset of -100 pins the edge,
            // and subtracting about -43 lets the content stretch 43 past it.
            pos += offset;
            if (movementType == MovementType::Elastic) {
                if (offset.x != 0) pos.x -= RubberDelta(offset.x, m_viewBounds.w);
                if (offset.y != 0) pos.y -= RubberDelta(offset.y, m_viewBounds.h);
            }
            SetContentPosition(pos);
            break;
        }
        case PointerEvent::EndDrag:
            m_dragging = false;
            break;
        case PointerEvent::Scroll: {
            UpdateBounds();
            // A positive wheel step lowers the content, which brings its top into view.
            Vec2 d{0, -data.scrollDelta};
            // A vertical-only list scrolls with the wheel; a horizontal-only one too.
            if (horizontal && !vertical) d = {data.scrollDelta, 0};
            Vec2 pos = c->anchoredPosition() + d * scrollSensitivity;
            // Elastic content may pass the edge here; Step then springs it back.
            if (movementType == MovementType::Clamped)
                pos += CalculateOffset(pos - c->anchoredPosition());
            SetContentPosition(pos);
            break;
        }
        default:
            break;
    }
}

void ScrollRect::LateUpdate(float) {
    Engine* engine = Engine::TryCurrent();
    // Without an engine the time is 0: Step moves nothing but still checks for changes.
    const float dt = engine ? engine->frameClock().unscaledDeltaTime() : 0.f;
    Step(dt);
}

void ScrollRect::Step(float dt) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    if (!m_dragging && dt > 0) {
        const Vec2 offset = CalculateOffset({});
        if (offset.x != 0 || offset.y != 0 || m_velocity.x != 0 || m_velocity.y != 0) {
            Vec2 pos = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (!(axis == 0 ? horizontal : vertical)) continue;
                float& p = axis == 0 ? pos.x : pos.y;
                float& v = axis == 0 ? m_velocity.x : m_velocity.y;
                const float off = axis == 0 ? offset.x : offset.y;
                if (movementType == MovementType::Elastic && off != 0) {
                    const float target = p + off;
                    p = SmoothDamp(p, target, v, inertia ? elasticity * 3 : elasticity, dt);
                    if (std::fabs(target - p) < kSettle) {
                        p = target;
                        v = 0;
                    }
                } else if (inertia) {
                    // The power makes the decay independent of the frame rate: at a rate of 0.25,
                    // two steps of 0.5 s give 0.5 * 0.5, the same as one step of 1 s.
                    v *= std::pow(decelerationRate, dt);
                    if (std::fabs(v) < 1) v = 0;
                    p += v * dt;
                } else {
                    v = 0;
                }
            }
            if (movementType == MovementType::Clamped) {
                const Vec2 off = CalculateOffset(pos - c->anchoredPosition());
                pos += off;
                // The edge stops the glide, or the velocity would go on pushing against it.
                if (off.x != 0) m_velocity.x = 0;
                if (off.y != 0) m_velocity.y = 0;
            }
            SetContentPosition(pos);
        }
    }
    if (m_dragging && inertia && dt > 0) {
        // m_prevPosition still holds the previous step's place, because NotifyIfChanged updates it
        // afterwards. A step of 0.02 s takes in 20% of the difference, which evens out jerky
        // frames.
        const Vec2 now = (c->anchoredPosition() - m_prevPosition) / dt;
        m_velocity = m_velocity + (now - m_velocity) * std::min(1.f, dt * 10);
    }
    NotifyIfChanged();
}

void ScrollRect::NotifyIfChanged() {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    const Vec2 pos = c->anchoredPosition();
    const bool changed = !m_hasPrev || pos != m_prevPosition ||
                         !(m_viewBounds == m_prevViewBounds) ||
                         !(Rect{0, 0, m_contentBounds.w, m_contentBounds.h} ==
                           Rect{0, 0, m_prevContentBounds.w, m_prevContentBounds.h});
    // Stored before the listeners run, so a position set by a listener counts as a change in the
    // next step. The first call just records the state.
    m_prevPosition = pos;
    m_prevViewBounds = m_viewBounds;
    m_prevContentBounds = m_contentBounds;
    const bool first = !m_hasPrev;
    m_hasPrev = true;
    if (changed && !first) onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    // Content 500 long starting at -50 in a view of 300 starting at 0 gives 50 / 200 = 0.25. With
    // no range to divide by, the answer is 0 or 1.
    auto axis = [](float viewMin, float contentMin, float viewLen, float contentLen) {
        const float range = contentLen - viewLen;
        if (std::fabs(range) < 1e-4f) return viewMin > contentMin + 1e-4f ? 1.f : 0.f;
        return (viewMin - contentMin) / range;
    };
    return {axis(m_viewBounds.x, m_contentBounds.x, m_viewBounds.w, m_contentBounds.w),
            axis(m_viewBounds.y, m_contentBounds.y, m_viewBounds.h, m_contentBounds.h)};
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    Vec2 pos = c->anchoredPosition();
    const float rangeX = m_contentBounds.w - m_viewBounds.w,
                rangeY = m_contentBounds.h - m_viewBounds.h;
    // Reverses the formula above: 0.25 of a range of 200 puts the content's start 50 before the
    // view's. Values outside 0 to 1 are not clamped.
    pos.x += (m_viewBounds.x - rangeX * n.x) - m_contentBounds.x;
    pos.y += (m_viewBounds.y - rangeY * n.y) - m_contentBounds.y;
    SetContentPosition(pos);
    m_velocity = {};
}

}  // namespace eng
