#pragma once
// A material: the name of the look to draw with ("Sprites/Default", "Sprites/Fill",
// "UI/HoleMask") and the named properties the game sets on it. A plain value: copying a
// material gives an independent copy, as the game does when it makes a tinted variant.
//
// Properties the renderer reads:
//   "_FillColor" (colour) and "_FillPhase" (0..1): tint towards the colour, any shader;
//   "_FillAmount" (0..1): with "Sprites/Fill", only the left part of the sprite shows;
//   "_MaskType" (0 round hole, else rectangle), "_Center" (x, y, -, -), "_Rectangle"
//   (left, bottom, right, top), "_Radius", "_Softness": with "UI/HoleMask", the sprite's
//   colour dims everything but the hole. Hole coordinates are in the drawer's local space.
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Math.h"

namespace eng {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_ = 0, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vec4&) const = default;
};

class DrawSignature;

class Material {
  public:
    static constexpr const char* kDefaultShader = "Sprites/Default";
    static constexpr const char* kFillShader = "Sprites/Fill";
    static constexpr const char* kHoleMaskShader = "UI/HoleMask";

    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    std::string shader = kDefaultShader;

    void SetFloat(const std::string& name, float v) { m_floats[name] = v; }
    float GetFloat(const std::string& name, float fallback = 0) const;
    void SetColor(const std::string& name, Color c) { m_colors[name] = c; }
    Color GetColor(const std::string& name, Color fallback = Color::White()) const;
    void SetVector(const std::string& name, Vec4 v) { m_vectors[name] = v; }
    Vec4 GetVector(const std::string& name, Vec4 fallback = {}) const;
    bool HasProperty(const std::string& name) const;

    // From template data: {"shader": "Sprites/Fill", "_FillAmount": 0.5, "_FillColor": "#ff0000",
    // "_Center": [x, y, z, w]}. Numbers are floats; names containing "Color" are colours;
    // other lists of up to four numbers are vectors. Throws TemplateError naming the key.
    static Material FromJson(const nlohmann::json& j);

    bool operator==(const Material&) const = default;
    // Feeds the shader and every property into a draw signature.
    void AddTo(DrawSignature& h) const;

  private:
    std::map<std::string, float> m_floats;
    std::map<std::string, Color> m_colors;
    std::map<std::string, Vec4> m_vectors;
};

}  // namespace eng
