#pragma once
// A small badge on a defender picture whose shape names the defender's tier (a dot, a
// square, ... a crown), drawn only while the colour-blind marks are on: ten disc colours are
// too close for many players to tell apart. It sits on its own object under the picture,
// with a SpriteRenderer (the board) or an Image (windows); the owner tells it the level when
// the picture changes, and it follows the setting when it is switched ("OnColorblind").
// The art is chosen only then, never per frame. Lives as long as its picture.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class GameObject;
class Image;
class SpriteRenderer;
}  // namespace eng

class TierMark : public eng::Component {
  public:
    static constexpr const char* kBoardTemplate = "Defender/tierMark";
    static constexpr const char* kPictureTemplate = "DefenderUI/tierMark";
    // The mark's object name under a window picture.
    static constexpr const char* kName = "tierMark";
    static constexpr int kTiers = 10;

    // 0..9 for levels from 1; -1 for no defender.
    static int TierOf(int level);
    // The badge art of a tier (0..9).
    static const char* Art(int tier);
    // The mark on the window picture `picture` for defender `level` (0: none, hidden), made
    // from the picture template under it the first time. Null when it cannot be made.
    static TierMark* OnPicture(eng::GameObject& picture, int level);

    const char* TypeName() const override { return "TierMark"; }
    eng::MessageTable Messages() const override;
    void Awake() override;

    void SetLevel(int level);
    int level() const { return m_level; }
    // The owner hides the mark while its picture is hidden (an egg, a unit going away).
    void SetShown(bool shown);
    // Whether the mark is drawn now.
    bool Visible() const;
    // Picks the art and the visibility again (the setting changed).
    void Refresh();

  private:
    eng::Handle<eng::SpriteRenderer> m_sprite;
    eng::Handle<eng::Image> m_image;
    int m_level = 0;
    bool m_shown = true;
};
