#pragma once
// The short floating messages ("not enough coins"): one window shows the whole queue, one
// message after another, 1.2 s each (in 0.2 s, stay 0.8 s, out 0.2 s), and closes itself
// once the queue is empty. A message equal to the newest queued one is dropped, so a
// button pressed repeatedly does not stack the same tip. The queue lives in the run's
// context and outlives the window.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class TipWindow : public UIWindowOf<TipWindow> {
  public:
    static constexpr const char* kName = "TipWindow";
    static constexpr float kFadeTime = 0.2f;
    static constexpr float kStayTime = 0.8f;
    static constexpr float kRise = 50;
    // The time one message is on screen.
    static constexpr float kMessageTime = kFadeTime + kStayTime + kFadeTime;

    eng::Handle<eng::Image> sp;       // the message panel
    eng::Handle<eng::Text> labelMsg;  // the message

    // Queued messages, oldest first; the first is the one on screen.
    static std::vector<std::string>& msgs();

    // Queues `msg` (unless it repeats the newest one) and opens the window when it is not open.
    static void Show(const std::string& msg);

    void OnShow() override;
    void OnClose() override;
    const char* TypeName() const override { return "TipWindow"; }

  private:
    // Shows the first queued message, or closes when there is none.
    void ShowNext();
};
