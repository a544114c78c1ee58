#pragma once
// A template file after parsing and checking: the node tree with every component type and
// field already looked up, values kept as JSON for the field readers. Shared (read-only)
// by every instance built from it and by the records that let parts of it be copied.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"

namespace eng {

struct CompiledTemplate;

// A field's value with its reader, looked up once when the file is checked.
struct TemplateField {
    std::string name;
    Json value;
    const FieldDef* def = nullptr;
};

struct TemplateFieldValues {
    std::string type;
    const ComponentTypeDef* def = nullptr;
    // In the order written: some fields are setters that build on earlier ones.
    std::vector<TemplateField> fields;
    std::string keyPath;  // "children[1].components[0]"
};

struct TemplateComponentEntry : TemplateFieldValues {
    bool enabled = true;
};

// A "set" entry of a nested instance: fields for a component inside it.
struct TemplateOverride : TemplateFieldValues {
    std::string objectPath;  // from the nested instance's root
};

struct TemplateNode {
    std::string name;
    std::string path;     // from the file's root by names ("" for the root)
    std::string keyPath;  // where it is written ("" for the root, "children[2]", ...)
    std::optional<bool> active;
    std::optional<std::string> tag;
    std::optional<Vec3> position;
    std::optional<float> rotation;
    std::optional<Vec3> scale;
    std::vector<TemplateComponentEntry> components;
    std::vector<TemplateNode> children;
    // An instance of another template (then components and children stay empty).
    std::shared_ptr<const CompiledTemplate> nested;
    std::vector<TemplateOverride> overrides;
};

struct CompiledTemplate {
    std::string path;  // resource path, "UI/PreloadWindow"
    std::string file;  // for messages, "assets/templates/UI/PreloadWindow.json"
    TemplateNode root;
};

}  // namespace eng
