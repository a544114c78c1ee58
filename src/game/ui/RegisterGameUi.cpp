/*
 * Fills the component registry with the game's interface types, pairing template keys with members
 * or with small readers. Plain members go through Field; values that need a check, a conversion or
 * a setter go through Custom, where ReadEase and the path check throw TemplateError on a bad
 * value. The engine's render and UI types are registered first, then the game's own, with shared
 * or long field groups moved into helpers. Run-time state such as PreloadWindow's over and
 * ScrollViewItem's inited is left unbound.
 */
#include "game/ui/RegisterGameUi.h"

#include <string>

#include "engine/anim/Ease.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/WorldRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "game/ui/ButtonEffectFunction.h"
#include "game/ui/CoinsAnim.h"
#include "game/ui/ControllerTable.h"
#include "game/ui/EnterCloseAnim.h"
#include "game/ui/LocalizedLabel.h"
#include "game/ui/LongScreenFit.h"
#include "game/ui/MakeScaleFixed.h"
#include "game/ui/PreloadWindow.h"
#include "game/ui/RotateAnim.h"
#include "game/ui/SaveFileButton.h"
#include "game/ui/ScaleAnim.h"
#include "game/ui/ScrollViewItem.h"
#include "game/ui/ScrollViewTool.h"
#include "game/ui/TextRendererSorting.h"
#include "game/ui/UICircleImage.h"
#include "game/ui/UICircleImageTool.h"
#include "game/ui/UIRoot.h"

namespace {

using eng::Json;
using eng::TemplateBuild;
using eng::TemplateError;

// An ease by name ("OutBack") or by its number.
eng::Ease ReadEase(const Json& j) {
    // Only a JSON integer counts as a number here: 3 is taken if it is below kEaseCount, while
    // 3.0, -1 or a number past the end falls through to the throw.
    if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        if (v >= 0 && v < eng::kEaseCount) return static_cast<eng::Ease>(v);
    } else if (j.is_string()) {
        // An unknown name gives an empty result and ends in the same error as a wrong type.
        if (auto e = eng::EaseFromName(j.get<std::string>())) return *e;
    }
    throw TemplateError("expected an ease name such as \"OutBack\" or \"InOutSine\"");
}

template <class T>
void EaseField(eng::TypeBuilder<T>& b, const std::string& name, eng::Ease T::*member) {
    // The lambda keeps the member pointer by value, so it stays usable after this call returns,
    // and one reader serves both e_esae and c_esae.
    b.Custom(name, [member](T& c, const Json& j, TemplateBuild&) { c.*member = ReadEase(j); });
}

template <class T>
void CircleFields(eng::TypeBuilder<T>& b) {
    // UICircleImage and UICircleImageTool both have these four members, and as a template this
    // works on either without asking for a common base.
    b.Field("FillPercent", &T::FillPercent)
        .Field("Fill", &T::Fill)
        .Field("Thickness", &T::Thickness)
        .Field("Segements", &T::Segements);
}

void DefineEnterCloseAnim(eng::ComponentRegistry& reg) {
    using A = EnterCloseAnim;
    // The builder is kept in a named variable because EaseField takes it by reference after the
    // chain of plain fields.
    auto b = reg.Define<A>("EnterCloseAnim");
    b.Field("_enterAnim", &A::_enterAnim)
        .Field("e_autoPlay", &A::e_autoPlay)
        .Field("e_AnimTime", &A::e_AnimTime)
        .Field("e_DelayTime", &A::e_DelayTime)
        .Field("e_alpha", &A::e_alpha)
        .Field("e_scale", &A::e_scale)
        .Field("e_dx", &A::e_dx)
        .Field("e_dy", &A::e_dy)
        .Field("e_isHeight", &A::e_isHeight)
        .Field("e_width", &A::e_width)
        .Field("e_height", &A::e_height)
        .Field("e_rotAngle", &A::e_rotAngle)
        .Field("_closeAnim", &A::_closeAnim)
        .Field("c_AnimTime", &A::c_AnimTime)
        .Field("c_DelayTime", &A::c_DelayTime)
        .Field("c_alpha", &A::c_alpha)
        .Field("c_scale", &A::c_scale)
        .Field("c_dx", &A::c_dx)
        .Field("c_dy", &A::c_dy)
        .Field("c_isHeight", &A::c_isHeight)
        .Field("c_width", &A::c_width)
        .Field("c_height", &A::c_height)
        .Field("c_rotAngle", &A::c_rotAngle);
    EaseField(b, "e_esae", &A::e_esae);
    EaseField(b, "c_esae", &A::c_esae);
}

}  // namespace

void RegisterGameUiComponents() {
    // The game's types build on the widget and renderer types (images, texts, sprites).
    eng::RegisterRenderComponents();
    eng::RegisterUiComponents();
    auto& reg = eng::ComponentRegistry::Instance();

    reg.Define<UIRoot>("UIRoot").Field("mainCamera", &UIRoot::mainCamera);
    reg.Define<ControllerTable>("ControllerTable")
        .Field("Name", &ControllerTable::Name)
        .Field("KeyList", &ControllerTable::KeyList)
        .Field("ValueList", &ControllerTable::ValueList);
    reg.Define<PreloadWindow>("PreloadWindow")
        .Field("sp", &PreloadWindow::sp)
        .Field("bg", &PreloadWindow::bg);

    reg.Define<ScrollViewTool>("ScrollViewTool")
        .Field("item", &ScrollViewTool::item)
        .Custom("prefab",
                [](ScrollViewTool& t, const Json& j, TemplateBuild&) {
                    if (!j.is_string()) throw TemplateError("expected a template path");
                    t.prefab = j.get<std::string>();
                    // An empty path is accepted and means no item template; a path that is set
                    // must exist, so a typing error shows while the template is read instead of
                    // when the list's Awake tries to instantiate it.
                    if (!t.prefab.empty() && !eng::TemplateLoader::Exists(t.prefab))
                        throw TemplateError("no template \"" + t.prefab + "\"");
                })
        .Field("startPos", &ScrollViewTool::startPos)
        .Field("maxReuse", &ScrollViewTool::maxReuse)
        .Field("centerOnChild", &ScrollViewTool::centerOnChild);
    reg.Define<ScrollViewItem>("ScrollViewItem").Field("noLazy", &ScrollViewItem::noLazy);

    DefineEnterCloseAnim(reg);
    // RotateAnim and ScaleAnim name this type as their base instead of listing time and delay
    // again.
    reg.Define<UIEffect>("UIEffect")
        .Field("time", &UIEffect::time)
        .Field("delay", &UIEffect::delay);
    reg.Define<RotateAnim>("RotateAnim")
        .Base("UIEffect")
        .Field("clockwise", &RotateAnim::clockwise)
        .Field("outDegree", &RotateAnim::outDegree)
        .Field("step", &RotateAnim::step);
    reg.Define<ScaleAnim>("ScaleAnim")
        .Base("UIEffect")
        .Field("minScale", &ScaleAnim::minScale)
        .Field("maxScale", &ScaleAnim::maxScale);
    reg.Define<ButtonEffectFunction>("ButtonEffectFunction")
        .Field("ratio", &ButtonEffectFunction::ratio)
        .Field("time", &ButtonEffectFunction::time);
    reg.Define<CoinsAnim>("CoinsAnim").Field("coinsAnimation", &CoinsAnim::coinsAnimation);

    // Both sorting values go through setters, so each reader decodes into a local first instead of
    // writing a member.
    reg.Define<TextRendererSorting>("TextRendererSorting")
        .Custom(TextRendererSorting::sortingLayerField.Name,
                [](TextRendererSorting& s, const Json& j, TemplateBuild& b) {
                    std::string layer;
                    eng::FieldCodec<std::string>::Read(layer, j, b);
                    s.setSortingLayer(layer);
                })
        .Custom("sortingOrder", [](TextRendererSorting& s, const Json& j, TemplateBuild& b) {
            int order = 0;
            eng::FieldCodec<int>::Read(order, j, b);
            s.setSortingOrder(order);
        });
    reg.Define<LongScreenFit>("LongScreenFit");
    reg.Define<MakeScaleFixed>("MakeScaleFixed").Field("sc", &MakeScaleFixed::sc);
    auto circle = reg.Define<UICircleImage>("UICircleImage").Base("Image");
    CircleFields(circle);
    auto circleTool = reg.Define<UICircleImageTool>("UICircleImageTool");
    CircleFields(circleTool);

    reg.Define<LocalizedLabel>("LocalizedLabel").Field("key", &LocalizedLabel::key);
    // The action text is not checked here; SaveFileButton::Awake logs an unknown one and leaves
    // the button without its handler.
    reg.Define<SaveFileButton>("SaveFileButton").Field("action", &SaveFileButton::action);
}
