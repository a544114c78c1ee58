/*
 * Shows a badge for a defender's level, or hides it. The level, the owner's wish and the player's
 * setting arrive separately, through SetLevel, SetShown and the colour-blind message. Each path
 * ends in Refresh, which works out the result from all three, so they may come in any order.
 */
#include "game/battle/TierMark.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/Logs.h"
#include "game/state/PlayerSettings.h"

// Tiers repeat every ten levels: 1 gives 0, 10 gives 9 and 11 gives 0 again. Levels below 1 are
// kept from the remainder, which would be negative for them.
int TierMark::TierOf(int level) {
    return level >= 1 ? (level - 1) % kTiers : -1;
}

const char* TierMark::Art(int tier) {
    static constexpr const char* kArt[kTiers] = {
        "art/battle/tier_mark_0", "art/battle/tier_mark_1", "art/battle/tier_mark_2",
        "art/battle/tier_mark_3", "art/battle/tier_mark_4", "art/battle/tier_mark_5",
        "art/battle/tier_mark_6", "art/battle/tier_mark_7", "art/battle/tier_mark_8",
        "art/battle/tier_mark_9"};
    // A tier out of range, the -1 of no defender included, gets the first art, so the table is not
    // read past its ends.
    return tier >= 0 && tier < kTiers ? kArt[tier] : kArt[0];
}

TierMark* TierMark::OnPicture(eng::GameObject& picture, int level) {
    TierMark* mark = nullptr;
    if (eng::Transform* t = picture.transform().Find(kName))
        mark = t->gameObject().GetComponent<TierMark>();
    if (!mark) {
        if (level <= 0) return nullptr;  // nothing to show: make nothing
        eng::GameObject* go = eng::TemplateLoader::Instantiate(picture.scene(), kPictureTemplate,
                                                               &picture.transform());
        mark = go ? go->GetComponent<TierMark>() : nullptr;
        if (!mark) {
            Logs::Error(kPictureTemplate, "has no TierMark");
            // A copy without the component is removed, or each further try would leave another one
            // under the picture.
            if (go) picture.scene().Destroy(go);
            return nullptr;
        }
        // The name is what Find looks for on the next call; without it a second mark could be
        // made.
        go->SetName(kName);
    }
    mark->SetLevel(level);
    return mark;
}

eng::MessageTable TierMark::Messages() const {
    static const eng::MessageEntry table[] = {
        eng::Msg<&TierMark::Refresh>(PlayerSettings::colorblindMessage)};
    return table;
}

void TierMark::Awake() {
    m_sprite = gameObject().GetComponent<eng::SpriteRenderer>();
    m_image = gameObject().GetComponent<eng::Image>();
    Refresh();
}

void TierMark::SetLevel(int level) {
    m_level = level;
    Refresh();
}

void TierMark::SetShown(bool shown) {
    m_shown = shown;
    Refresh();
}

bool TierMark::Visible() const {
    return gameObject().activeInHierarchy();
}

void TierMark::Refresh() {
    const bool on = m_shown && m_level > 0 && PlayerSettings::getColorblind();
    if (on) {
        // Chosen only when the mark is to show; a hidden one keeps its old art until then.
        const char* art = Art(TierOf(m_level));
        if (eng::SpriteRenderer* s = m_sprite.Get(); s && s->sprite != art) s->sprite = art;
        if (eng::Image* i = m_image.Get(); i && i->sprite != art) i->sprite = art;
    }
    // Compares the mark's own flag, not activeInHierarchy as Visible does: under a hidden parent
    // that is false even for a mark that is switched on.
    if (gameObject().activeSelf() != on) gameObject().SetActive(on);
}
