#pragma once
// The root of a screen-space interface. Its world positions are screen pixels (origin bottom-left,
// y up): the canvas's rectangle sits at the screen centre, sized screen / scale and scaled by the
// scale factor, so the layout below works in reference units (640 x 1136 by default). With the
// expand match the whole reference rectangle stays on screen at every window shape: the scale
// fits the smaller dimension and the canvas grows along the other one. It lays out its tree when
// something the layout reads changed (a rectangle, the objects or components below it, a text
// that sizes something, the screen or the scaler settings); when the frame is drawn it draws its
// graphics in hierarchy order (children after parents, later siblings on top), with canvas group
// alphas and mask clipping.
//
// A canvas inside another canvas is part of it, unless it overrides sorting: then it is drawn as a
// pass of its own with its sorting order. Lives as long as its object.
#include "engine/render/DrawContext.h"
#include "engine/scene/Component.h"

namespace eng {

class GameObject;

class Canvas : public Component, public ICanvasPass {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    // How a screen of another shape than the reference is met: by a blend of width and height
    // (matchWidthOrHeight), by fitting the reference inside (expand) or by covering the screen
    // with it (shrink).
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    const char* TypeName() const override { return "Canvas"; }
    // Lays out before the late updates of ordinary components (scroll views read it).
    int ExecutionOrder() const override { return -40; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate(float dt) override;

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vec2 referenceResolution{640, 1136};
    // 0 matches the width, 1 the height, in between a logarithmic blend.
    float matchWidthOrHeight = 0;
    float constantScaleFactor = 1;
    int sortingOrder = 0;
    bool overrideSorting = false;

    static float ComputeScaleFactor(Vec2 screen, Vec2 reference, float match);
    static float ComputeScaleFactor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match);
    // The outermost canvas on `go` or above it; null when there is none.
    static Canvas* RootOf(const GameObject& go);

    bool isRootCanvas() const;
    // Screen pixels per canvas unit (as of the last layout).
    float scaleFactor() const { return m_scale; }
    // The canvas rectangle's size in canvas units.
    Vec2 size() const;
    Vec2 ScreenToCanvas(Vec2 screen) const;

    // Lays out the whole tree now.
    void UpdateLayout();
    // Lays out when anything changed since the last layout.
    void EnsureLayout();

    void DrawCanvas(DrawContext& dc) override;
    int CanvasSortOrder() const override { return sortingOrder; }

  private:
    // Lays out the whole tree, or only what changed since the last layout.
    void LayOut(bool whole);
    void DrawNode(DrawContext& dc, GameObject& go, const Mat3& parentWorld, const Rect& parentRect,
                  float alpha, const Rect* clip, const Mat3& screenToCanvas);

    struct Scaler {
        ScaleMode scaleMode;
        ScreenMatchMode screenMatchMode;
        Vec2 referenceResolution;
        float matchWidthOrHeight, constantScaleFactor;
        bool operator==(const Scaler&) const = default;
    };
    Scaler CurrentScaler() const {
        return {scaleMode, screenMatchMode, referenceResolution, matchWidthOrHeight,
                constantScaleFactor};
    }

    float m_scale = 1;
    uint64_t m_layoutGen = 0;
    uint64_t m_treeVersion = ~uint64_t(0);
    int m_screenW = -1, m_screenH = -1;
    Scaler m_scaler{};
};

}  // namespace eng
