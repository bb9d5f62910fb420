#pragma once
// One object per player car, in the order of the level controller's car list: enabling the
// component switches on the one of the car the level uses (the controller's `CurrentCarIndex`). It
// never switches the others off. The level controller is required.
#include <vector>

#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class ActivePlayerReffCar : public engine::Component {
public:
    // ---- Fields ------------------------------------------------------------------------------------
    std::vector<engine::ObjectRef> PlayerReffCars;

    // ---- Events ------------------------------------------------------------------------------------
    void onEnabled() override;

    // ---- Operations --------------------------------------------------------------------------------
    // Activates slot `indexValue`; nothing for an empty list, an index outside it or an empty slot.
    void ActiveCar(int indexValue);
};

// Registers ActivePlayerReffCar with its scene fields and operations.
void registerActivePlayerReffCarTypes();
