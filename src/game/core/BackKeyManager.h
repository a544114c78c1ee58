#pragma once
// The handlers of the back key, as a stack: the newest window's entry is on top and is
// the one the key calls. Entries leave only through unregisterBackEvent, one per
// registration. State lives in the run's context.
#include "game/core/Callbacks.h"

class BackKeyManager {
  public:
    static void registerBackEvent(Callbacks::Callback callback);
    // Removes the top entry, whoever registered it; nothing when the stack is empty.
    static void unregisterBackEvent();
    // Calls the top entry without removing it; nothing when the stack is empty.
    static void callEvnet();
    static int count();
};
