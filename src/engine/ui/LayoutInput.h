#pragma once
// What the layout reads from plain fields (a text's content, a layout element's sizes, a
// layout group's spacing): nothing is told when such a field is written, so the canvas asks
// every watched input before it decides whether to lay out again.
namespace eng {

class ILayoutInput {
  public:
    virtual ~ILayoutInput() = default;
    // True once after a value the layout reads has changed since the last call (the first
    // call compares with the defaults).
    virtual bool TakeLayoutChange() = 0;
};

}  // namespace eng
