#include "game/ui/GameMainWindow.h"

GameMainWindow* GameMainWindow::Show() {
    UIRoot* root = UIRoot::root();
    return root ? root->showWindow<GameMainWindow>(kName, InstanceHandle()) : nullptr;
}
