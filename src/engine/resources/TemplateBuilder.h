#pragma once
// Writes a template tree in code, for test fixtures: the same data a template file holds,
// registered under a resource path and then built by the loader like any file.
//   TemplateBuilder("Win").Component("Image", {{"color", "#ff0000"}})
//       .Child(TemplateBuilder("btnClose").Component("Button")).Register("UI/Win");
#include <string>

#include "engine/core/Math.h"
#include "engine/resources/TemplateLoader.h"

namespace eng {

class TemplateBuilder {
  public:
    using OrderedJson = TemplateLoader::OrderedJson;

    explicit TemplateBuilder(const std::string& name) { m_tree["name"] = name; }

    TemplateBuilder& Active(bool active) {
        m_tree["active"] = active;
        return *this;
    }
    TemplateBuilder& Tag(const std::string& tag) {
        m_tree["tag"] = tag;
        return *this;
    }
    TemplateBuilder& Position(Vec3 p) {
        m_tree["position"] = {p.x, p.y, p.z};
        return *this;
    }
    TemplateBuilder& Rotation(float degrees) {
        m_tree["rotation"] = degrees;
        return *this;
    }
    TemplateBuilder& Scale(float s) {
        m_tree["scale"] = s;
        return *this;
    }
    // A component with fields in the order given.
    TemplateBuilder& Component(const std::string& type,
                               OrderedJson fields = OrderedJson::object()) {
        OrderedJson c = OrderedJson::object();
        c["type"] = type;
        for (auto it = fields.begin(); it != fields.end(); ++it) c[it.key()] = it.value();
        m_tree["components"].push_back(std::move(c));
        return *this;
    }
    TemplateBuilder& Child(const TemplateBuilder& child) {
        m_tree["children"].push_back(child.m_tree);
        return *this;
    }
    // An instance of another template; `extra` may add "position", "active", "set", ...
    TemplateBuilder& Instance(const std::string& templatePath, const std::string& name,
                              OrderedJson extra = OrderedJson::object()) {
        OrderedJson n = OrderedJson::object();
        n["template"] = templatePath;
        n["name"] = name;
        for (auto it = extra.begin(); it != extra.end(); ++it) n[it.key()] = it.value();
        m_tree["children"].push_back(std::move(n));
        return *this;
    }

    const OrderedJson& tree() const { return m_tree; }
    // Makes the loader answer `path` with this tree.
    const TemplateBuilder& Register(const std::string& path) const {
        TemplateLoader::Register(path, m_tree);
        return *this;
    }

  private:
    OrderedJson m_tree = OrderedJson::object();
};

}  // namespace eng
