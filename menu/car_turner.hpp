#pragma once
// The swipe-to-turn control of the garage as the garage sees it: the garage points it at the pivot of
// the car on show. The scene behaviours build the control itself on this, so the menu need not know
// them.
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class CarTurner : public engine::Component {
public:
    engine::ObjectRef Car;  // the object the swipe turns
};
