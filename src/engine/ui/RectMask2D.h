#pragma once
// A mask that clips to its rectangle and always shows its own graphic.
#include "engine/ui/Mask.h"

namespace eng {

class RectMask2D : public Mask {
  public:
    const char* TypeName() const override { return "RectMask2D"; }
};

}  // namespace eng
