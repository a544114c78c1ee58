/*
 * Keeps a material's properties in three maps by type, so one name can hold a float, a colour and
 * a vector at once, and a getter sees only its own kind and otherwise returns the caller's
 * fallback. FromJson picks the map for each key through the setters, and AddTo feeds the same maps
 * into a draw signature in their sorted order, so the order of setting does not change the hash.
 */
#include "engine/render/Material.h"

#include "engine/render/DrawSignature.h"
#include "engine/resources/ComponentRegistry.h"

namespace eng {

float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? fallback : it->second;
}

Color Material::GetColor(const std::string& name, Color fallback) const {
    auto it = m_colors.find(name);
    return it == m_colors.end() ? fallback : it->second;
}

Vec4 Material::GetVector(const std::string& name, Vec4 fallback) const {
    auto it = m_vectors.find(name);
    return it == m_vectors.end() ? fallback : it->second;
}

bool Material::HasProperty(const std::string& name) const {
    return m_floats.count(name) || m_colors.count(name) || m_vectors.count(name);
}

Material Material::FromJson(const nlohmann::json& j) {
    if (!j.is_object())
        throw TemplateError("expected a material object {\"shader\": ..., properties}");
    Material m;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "shader") {
            if (!v.is_string() || v.get<std::string>().empty())
                throw TemplateError("material key 'shader': expected a shader name");
            m.shader = v.get<std::string>();
        } else if (key.find("Color") != std::string::npos) {
            // The name decides before the value's type does, so a number under "_FillColor" goes
            // to ParseColor and never to the floats. The error is thrown again to add the key.
            try {
                m.SetColor(key, detail::ParseColor(v));
            } catch (const TemplateError& e) {
                throw TemplateError("material key '" + key + "': " + e.what());
            }
        } else if (v.is_number()) {
            m.SetFloat(key, v.get<float>());
        } else if (v.is_array() && !v.empty() && v.size() <= 4) {
            // Missing components stay 0: [3, 4] is stored as (3, 4, 0, 0). An empty list or one of
            // five numbers falls to the error below.
            float c[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number())
                    throw TemplateError("material key '" + key + "': expected numbers");
                c[i] = v[i].get<float>();
            }
            m.SetVector(key, {c[0], c[1], c[2], c[3]});
        } else {
            throw TemplateError("material key '" + key +
                                "': expected a number, a colour or up to four numbers");
        }
    }
    return m;
}

void Material::AddTo(DrawSignature& h) const {
    h.Add(shader);
    // Each name goes in before its value, so equal values under different names feed different
    // bytes.
    for (const auto& [k, v] : m_floats) h.Add(k).Add(v);
    for (const auto& [k, c] : m_colors) h.Add(k).Add(c.r).Add(c.g).Add(c.b).Add(c.a);
    for (const auto& [k, v] : m_vectors) h.Add(k).Add(v.x).Add(v.y).Add(v.z).Add(v.w);
}

}  // namespace eng
