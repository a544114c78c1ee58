#pragma once
// The game's one-shot timer on the wall clock: a callback runs a number of seconds from
// now, also when that moment passed while the game was in the background. The clock is the
// game's forward-only time (TimeUtil), so a clock set back neither delays nor hastens a call. Ids
// are small integers handed out again once a call has run or been removed. Requests made at any
// time (also from a running callback) take effect at the next pump; the root component
// pumps once per frame. State lives in the run's context.
#include "game/core/Callbacks.h"

class InvokeFunc {
  public:
    struct _InvokeItem {
        int id = 0;
        float delay = 0;
        double startTime = 0;
        int repeatCount = 1;  // 0: never ends
        int nowRepeat = 0;
        Callbacks::Callback callback;
        // Runs the callback if due; true when the item has ended.
        bool Invoke();
    };

    // Runs `callback` on the first pump at or after now + delay seconds. Returns its id.
    static int AddInvokeFunc(float delay, Callbacks::Callback callback);
    // Drops the call at the start of the next pump (no effect once it has run); also a call
    // requested in this same frame.
    static void RemoveInvokeFunc(int upId);
    // A callback run once by every per-frame pump until removed.
    static int AddUpdateFunc(Callbacks::Callback callback);
    static void RemoveUpdateFunc(int upId);

    // The two pumps, in this order once per frame. A callback that throws ends the pass
    // there: the failure goes to the engine's log and the pump returns false (the failed
    // call is tried again next frame).
    static bool _HandleUpdateFuncs();
    static bool _HandleInvokeFuncs();

    // Calls pending or active (for tests and the run report).
    static int pendingCount();
};
