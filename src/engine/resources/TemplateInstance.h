#pragma once
// Sits on the root of every object tree a template built (and on each nested instance and
// copy): which part of which template the tree came from, so the tree or a part of it can
// be copied later. Lives and dies with its object; not named in templates.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/resources/CompiledTemplate.h"
#include "engine/scene/Component.h"

namespace eng {

class TemplateInstance : public Component {
  public:
    struct Origin {
        std::shared_ptr<const CompiledTemplate> file;
        const TemplateNode* node = nullptr;
        std::string nodePath;  // node's path from the file's root
        // The live object of the file's root (references outside a copied part go there).
        Handle<GameObject> scopeRoot;
    };
    // The part this object is the root of.
    Origin self;
    // For a nested instance: the node of the including file that made it (with its
    // overrides), so that copying the instance keeps them.
    Origin outer;

    const char* TypeName() const override { return "TemplateInstance"; }
};

}  // namespace eng
