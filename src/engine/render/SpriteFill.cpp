#include "engine/render/SpriteFill.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace eng {

void SpriteFill::setFillAmount(float v) {
    _fillAmount = eng::Clamp01(v);
    Apply();
}

void SpriteFill::Apply() {
    auto* r = gameObject().GetComponent<eng::SpriteRenderer>();
    if (!r) return;
    // A copy with the fill look, keeping the other properties the sprite had.
    if (r->material.shader != eng::Material::kFillShader)
        r->material.shader = eng::Material::kFillShader;
    r->material.SetFloat("_FillAmount", _fillAmount);
}

}  // namespace eng
