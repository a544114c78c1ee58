#pragma once
// The game's side of the rewarded-video service. For now it only answers whether a video
// is ready, always no: the start screen asks it, and the real wrapper (showing videos,
// their callbacks, the service modes) grows from here.
class ADWrap {
  public:
    static bool IsVideoPrepared();
};
