/*
 * Binds the members of the render components to the names a template uses for them. Most fields go
 * straight to a member; the material and the fill amount go through small readers, since one is
 * built from Json and the other has to pass through a setter. Both sprite and text renderers get
 * their sorting fields from one shared helper.
 */
#include "engine/render/RegisterRender.h"

#include "engine/render/Camera.h"
#include "engine/render/RendererSortOrderBefore.h"
#include "engine/render/SpriteFill.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/resources/ComponentRegistry.h"

namespace eng {
namespace {
template <class T>
void SortingFields(TypeBuilder<T>& b) {
    // For an inherited member, &T::name has the type of a pointer into the base class. The typed
    // locals convert it to a pointer into T, the component that the builder describes.
    std::string T::*layer = &T::sortingLayerName;
    int T::*order = &T::sortingOrder;
    b.Field("sortingLayerName", layer).Field("sortingOrder", order);
}
}  // namespace

void RegisterRenderComponents() {
    auto& reg = ComponentRegistry::Instance();
    reg.Define<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);

    auto sprite = reg.Define<SpriteRenderer>("SpriteRenderer");
    SortingFields(sprite);
    sprite.Field("sprite", &SpriteRenderer::sprite)
        .Field("size", &SpriteRenderer::size)
        .Field("pivot", &SpriteRenderer::pivot)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Custom("material", [](SpriteRenderer& r, const Json& j, TemplateBuild&) {
            r.material = Material::FromJson(j);
        });

    auto text = reg.Define<TextRenderer>("TextRenderer");
    SortingFields(text);
    text.Field("text", &TextRenderer::text)
        .Field("fontSize", &TextRenderer::fontSize)
        .Field("color", &TextRenderer::color)
        .Field("alignment", &TextRenderer::alignment)
        .Field("bold", &TextRenderer::bold);

    reg.Define<SpriteFill>("SpriteFill")
        .Custom("fillAmount", [](SpriteFill& s, const Json& j, TemplateBuild& b) {
            float v = 0;
            FieldCodec<float>::Read(v, j, b);
            // The number is read into a local first, so the component changes only through its
            // setter.
            s.setFillAmount(v);
        });
    reg.Define<RendererSortOrderBefore>("RendererSortOrderBefore")
        .Field("target", &RendererSortOrderBefore::target)
        .Field("lift", &RendererSortOrderBefore::lift);
}

}  // namespace eng
