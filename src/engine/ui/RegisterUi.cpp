/*
 * Tells the component registry how interface components are filled from JSON templates.
 * RegisterUiComponents binds each template key either straight to a member or to a lambda, which
 * converts the value with the reader functions or a codec and then assigns it or calls a setter.
 * The readers throw TemplateError on a bad value, before the assignment, so the member keeps what
 * it had. Some work has to wait for other keys: the slider's value and the input field's text go
 * through Defer, and the rectangle's final placement through AfterFields.
 */
#include "engine/ui/RegisterUi.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace eng {
namespace {

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// An enumeration by name (any case) or by its number.
template <class E>
struct EnumReader {
    // The index of a name is cast to E, so the names must stand in the order of the enumerators,
    // which must count up from 0 without gaps.
    std::vector<const char*> names;
    E operator()(const Json& j) const {
        // A number written as 1.0 is a float to the JSON library, not an integer, and ends in the
        // error below.
        if (j.is_number_integer()) {
            const long long v = j.get<long long>();
            // Checked before the cast, so that no value without an enumerator gets through: with
            // three names, 0 to 2 pass, while -1 and 3 fall through to the error.
            if (v >= 0 && v < static_cast<long long>(names.size())) return static_cast<E>(v);
        } else if (j.is_string()) {
            const std::string s = Lower(j.get<std::string>());
            int i = 0;
            for (const char* n : names) {
                // Both sides are lowered, so "FILLED" finds "filled"; the position in the list
                // becomes the value.
                if (Lower(n) == s) return static_cast<E>(i);
                ++i;
            }
        }
        // A wrong JSON type, an unknown name and a number out of range all end here. The message
        // lists the names, as in "expected one of: simple, filled".
        std::string list;
        for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
        throw TemplateError("expected one of: " + list);
    }
};

// The names run row by row from the top and left to right within a row, so the number 4 reads as
// middleCenter. TextAnchor must keep that order.
TextAnchor ReadAnchor(const Json& j) {
    return EnumReader<TextAnchor>{{"upperLeft", "upperCenter", "upperRight", "middleLeft",
                                   "middleCenter", "middleRight", "lowerLeft", "lowerCenter",
                                   "lowerRight"}}(j);
}

ContentSizeFitter::FitMode ReadFit(const Json& j) {
    return EnumReader<ContentSizeFitter::FitMode>{{"unconstrained", "minSize", "preferredSize"}}(j);
}

float Number(const Json& j, float lo, float hi) {
    if (!j.is_number()) throw TemplateError("expected a number");
    const float v = j.get<float>();
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too. Both limits are allowed values, and a value outside them is an error rather
    // than being clamped.
    if (!(v >= lo && v <= hi))
        throw TemplateError("expected a number from " + std::to_string(lo) + " to " +
                            std::to_string(hi));
    return v;
}

int Integer(const Json& j, int lo, int hi) {
    if (!j.is_number_integer()) throw TemplateError("expected an integer");
    // Read as long long and compared before narrowing: 4294967297 cast straight to a 32-bit int
    // would become 1 and pass as a valid value.
    const long long v = j.get<long long>();
    if (v < lo || v > hi)
        throw TemplateError("expected an integer from " + std::to_string(lo) + " to " +
                            std::to_string(hi));
    return int(v);
}

// Wraps the codec, which fills an existing variable, so that the setters below can be handed a
// value. The build context is passed along because the codec asks for it.
Vec2 ReadVec2(const Json& j, TemplateBuild& b) {
    Vec2 v;
    FieldCodec<Vec2>::Read(v, j, b);
    return v;
}

// Takes one number for all four sides, an array of exactly four numbers, or an object that names
// sides. Sides left out of the object keep RectOffset's defaults. An array of another length or
// with a non-number in it matches no branch and ends in the last error.
RectOffset ReadPadding(const Json& j) {
    RectOffset p;
    if (j.is_number()) {
        p.left = p.right = p.top = p.bottom = j.get<float>();
    } else if (j.is_array() && j.size() == 4 &&
               std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); })) {
        // The order is left, right, top, bottom, so [10, 10, 4, 8] gives top 4 and bottom 8. It
        // relies on RectOffset taking its values in that same order.
        p = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    } else if (j.is_object()) {
        // An unknown key is an error, so a misspelt side is reported instead of leaving that side
        // at its default.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it->is_number())
                throw TemplateError("padding '" + it.key() + "': expected a number");
            const float v = it->get<float>();
            if (it.key() == "left")
                p.left = v;
            else if (it.key() == "right")
                p.right = v;
            else if (it.key() == "top")
                p.top = v;
            else if (it.key() == "bottom")
                p.bottom = v;
            else
                throw TemplateError("padding: unknown side '" + it.key() +
                                    "' (left, right, top, bottom)");
        }
    } else {
        throw TemplateError(
            "expected padding as a number, [left, right, top, "
            "bottom] or {\"left\": ...}");
    }
    return p;
}

// Takes an rvalue so that the result of Define can be passed in directly. Image and Text name
// Graphic as their base instead of listing these keys again.
void DefineGraphicFields(TypeBuilder<Graphic>&& b) {
    b.Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Custom("material", [](Graphic& g, const Json& j, TemplateBuild&) {
            g.SetMaterial(Material::FromJson(j));
        });
}

}  // namespace

// Nothing is read from a template here. The lambdas are handed to the registry and do their work
// when they are called with a component and its JSON value.
void RegisterUiComponents() {
    auto& reg = ComponentRegistry::Instance();

    // The keys go through the setters because the members are private and a change has to mark the
    // layout. The offset setters work from the pivot and size delta held at that moment and
    // rewrite both the size delta and the anchored position, so a template that mixes them with
    // those keys depends on the order in which the keys are applied.
    reg.Define<RectTransform>("RectTransform")
        .Custom("anchorMin", [](RectTransform& r, const Json& j,
                                TemplateBuild& b) { r.SetAnchorMin(ReadVec2(j, b)); })
        .Custom("anchorMax", [](RectTransform& r, const Json& j,
                                TemplateBuild& b) { r.SetAnchorMax(ReadVec2(j, b)); })
        .Custom("pivot", [](RectTransform& r, const Json& j,
                            TemplateBuild& b) { r.SetPivot(ReadVec2(j, b)); })
        .Custom("sizeDelta", [](RectTransform& r, const Json& j,
                                TemplateBuild& b) { r.SetSizeDelta(ReadVec2(j, b)); })
        .Custom("anchoredPosition", [](RectTransform& r, const Json& j,
                                       TemplateBuild& b) { r.SetAnchoredPosition(ReadVec2(j, b)); })
        .Custom("offsetMin", [](RectTransform& r, const Json& j,
                                TemplateBuild& b) { r.SetOffsetMin(ReadVec2(j, b)); })
        .Custom("offsetMax", [](RectTransform& r, const Json& j,
                                TemplateBuild& b) { r.SetOffsetMax(ReadVec2(j, b)); })
        // A template's rectangle sits where its anchors and anchored position (0 when left
        // out) put it. Without this it would take its place from the transform's origin,
        // which for anchors or a pivot off the parent's pivot lies off the anchors.
        .AfterFields([](RectTransform& r) { r.SetAnchoredPosition(r.anchoredPosition()); });

    reg.Define<Canvas>("Canvas")
        .Custom("scaleMode",
                [](Canvas& c, const Json& j, TemplateBuild&) {
                    // The names follow the order of the enumerators, so a name added to the
                    // enumeration must be added here at the same place.
                    c.scaleMode = EnumReader<Canvas::ScaleMode>{
                        {"constantPixelSize", "scaleWithScreenSize"}}(j);
                })
        .Custom("screenMatchMode",
                [](Canvas& c, const Json& j, TemplateBuild&) {
                    c.screenMatchMode = EnumReader<Canvas::ScreenMatchMode>{
                        {"matchWidthOrHeight", "expand", "shrink"}}(j);
                })
        .Custom("referenceResolution",
                [](Canvas& c, const Json& j, TemplateBuild& b) {
                    const Vec2 v = ReadVec2(j, b);
                    // Both parts must be above 0, so (1920, 0) is refused. The test comes before
                    // the assignment, and a refused value leaves the old resolution in place.
                    if (v.x <= 0 || v.y <= 0) throw TemplateError("expected a positive resolution");
                    c.referenceResolution = v;
                })
        .Custom("matchWidthOrHeight",
                [](Canvas& c, const Json& j, TemplateBuild&) {
                    c.matchWidthOrHeight = Number(j, 0, 1);
                })
        .Custom("constantScaleFactor",
                [](Canvas& c, const Json& j, TemplateBuild&) {
                    // The lower limit above 0 rules out a scale of zero as well as a negative one.
                    c.constantScaleFactor = Number(j, 0.01f, 100);
                })
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);

    // Has no keys of its own; it is defined so that the registry knows the type by name.
    reg.Define<GraphicRaycaster>("GraphicRaycaster");
    reg.Define<EventSystem>("EventSystem")
        .Custom("dragThreshold", [](EventSystem& e, const Json& j, TemplateBuild&) {
            e.dragThreshold = Number(j, 0, 1000);
        });

    DefineGraphicFields(reg.Define<Graphic>("Graphic"));
    reg.Define<Image>("Image")
        .Base("Graphic")
        .Custom(
            "sprite",
            [](Image& img, const Json& j, TemplateBuild& b) {
                // The type is tested first, since reading a string out of another JSON type would
                // raise the JSON library's own error instead of a TemplateError.
                if (!j.is_string()) throw TemplateError("expected an art resource path");
                const std::string path = j.get<std::string>();
                // An empty path is accepted without a lookup. Other paths are looked up just when
                // the build checks assets, and either extension will do; otherwise the path is
                // stored as given.
                if (!path.empty() && b.checksAssets() && !Resources::Locate(path, {".svg", ".png"}))
                    throw TemplateError("no art resource '" + path + "' (.svg or .png)");
                img.sprite = path;
            })
        .Custom("imageType",
                [](Image& img, const Json& j, TemplateBuild&) {
                    img.type = EnumReader<Image::Type>{{"simple", "filled"}}(j);
                })
        .Field("preserveAspect", &Image::preserveAspect)
        .Custom("fillMethod",
                [](Image& img, const Json& j, TemplateBuild&) {
                    // Numbers work here too: 2 reads as radial360.
                    img.fillMethod =
                        EnumReader<Image::FillMethod>{{"horizontal", "vertical", "radial360"}}(j);
                })
        .Custom("fillOrigin", [](Image& img, const Json& j,
                                 TemplateBuild&) { img.fillOrigin = Integer(j, 0, 3); })
        .Custom("fillAmount",
                [](Image& img, const Json& j, TemplateBuild&) { img.fillAmount = Number(j, 0, 1); })
        .Field("fillClockwise", &Image::fillClockwise);

    // The sizes must be whole numbers from 1 to 1000, so 12.5 is refused and not rounded. The line
    // spacing may be a fraction, from 0.1 to 10.
    reg.Define<Text>("Text")
        .Base("Graphic")
        .Field("text", &Text::text)
        .Custom("fontSize",
                [](Text& t, const Json& j, TemplateBuild&) { t.fontSize = Integer(j, 1, 1000); })
        .Field("bold", &Text::bold)
        .Custom("alignment",
                [](Text& t, const Json& j, TemplateBuild&) { t.alignment = ReadAnchor(j); })
        .Field("wrap", &Text::wrap)
        .Custom("lineSpacing",
                [](Text& t, const Json& j, TemplateBuild&) { t.lineSpacing = Number(j, 0.1f, 10); })
        .Field("bestFit", &Text::bestFit)
        .Custom("minSize",
                [](Text& t, const Json& j, TemplateBuild&) { t.minSize = Integer(j, 1, 1000); })
        .Custom("maxSize",
                [](Text& t, const Json& j, TemplateBuild&) { t.maxSize = Integer(j, 1, 1000); });

    reg.Define<CanvasGroup>("CanvasGroup")
        .Custom("alpha",
                [](CanvasGroup& g, const Json& j, TemplateBuild&) { g.alpha = Number(j, 0, 1); })
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    reg.Define<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
    // Does not name Mask as its base, so showMaskGraphic is not listed for it: this mask is meant
    // to keep its graphic shown.
    reg.Define<RectMask2D>("RectMask2D");

    // Button, Slider and InputField name this definition as their base, so a key changed here
    // concerns them as well.
    reg.Define<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
    reg.Define<Button>("Button").Base("Selectable");
    reg.Define<EventListener>("EventListener");

    // ScrollRect uses its own rectangle when the viewport is empty and does not scroll without
    // content. The deceleration rate is held to 0 to 1 because the velocity is multiplied by a
    // power of it: a rate above 1 would speed the glide up.
    reg.Define<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Custom("movementType",
                [](ScrollRect& s, const Json& j, TemplateBuild&) {
                    s.movementType = EnumReader<ScrollRect::MovementType>{
                        {"unrestricted", "elastic", "clamped"}}(j);
                })
        .Custom("elasticity", [](ScrollRect& s, const Json& j,
                                 TemplateBuild&) { s.elasticity = Number(j, 0, 10); })
        .Field("inertia", &ScrollRect::inertia)
        .Custom("decelerationRate", [](ScrollRect& s, const Json& j,
                                       TemplateBuild&) { s.decelerationRate = Number(j, 0, 1); })
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);

    reg.Define<Slider>("Slider")
        .Base("Selectable")
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Custom("direction",
                [](Slider& s, const Json& j, TemplateBuild&) {
                    s.direction = EnumReader<Slider::Direction>{
                        {"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"}}(j);
                })
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Custom("value", [](Slider& s, const Json& j, TemplateBuild& b) {
            // The value is read at once, so a bad one fails at this key, and just the store is put
            // off. The deferred lambda copies v but refers to the slider, which must therefore
            // still exist when it runs.
            float v = 0;
            FieldCodec<float>::Read(v, j, b);
            // The range may come later in the template: the value is clamped when read.
            b.Defer([&s, v] { s.SetValueWithoutNotify(v); });
        });

    // The character limit is a whole number from 0 to 100000, with both ends accepted.
    reg.Define<InputField>("InputField")
        .Base("Selectable")
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Custom("characterLimit", [](InputField& f, const Json& j,
                                     TemplateBuild&) { f.characterLimit = Integer(j, 0, 100000); })
        .Custom("text", [](InputField& f, const Json& j, TemplateBuild& b) {
            std::string t;
            FieldCodec<std::string>::Read(t, j, b);
            // Put off like the slider's value, so that a characterLimit that follows the text in
            // the template is set before the text is stored. The string is copied into the lambda
            // because the local is gone by then.
            b.Defer([&f, t] { f.SetTextWithoutNotify(t); });
        });

    // The alignment takes the same nine names as a Text does. Spacing and the flags go straight
    // into their members, where the layout reads them as plain fields.
    reg.Define<VerticalLayoutGroup>("VerticalLayoutGroup")
        .Custom("padding", [](VerticalLayoutGroup& g, const Json& j,
                              TemplateBuild&) { g.padding = ReadPadding(j); })
        .Field("spacing", &VerticalLayoutGroup::spacing)
        .Custom("childAlignment", [](VerticalLayoutGroup& g, const Json& j,
                                     TemplateBuild&) { g.childAlignment = ReadAnchor(j); })
        .Field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &VerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight);

    // The two axes are read separately with the same names, and an axis that is left out keeps the
    // component's default.
    reg.Define<ContentSizeFitter>("ContentSizeFitter")
        .Custom("horizontalFit", [](ContentSizeFitter& f, const Json& j,
                                    TemplateBuild&) { f.horizontalFit = ReadFit(j); })
        .Custom("verticalFit", [](ContentSizeFitter& f, const Json& j, TemplateBuild&) {
            f.verticalFit = ReadFit(j);
        });

    // Plain fields suffice, because LayoutElement finds a change by comparing them with its stored
    // copy when it is next polled. No range is enforced, since a negative size is a legal value
    // that means not set.
    reg.Define<LayoutElement>("LayoutElement")
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

}  // namespace eng
