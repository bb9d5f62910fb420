#pragma once
// Registers the passenger and pedestrian components: PickUpManager, Passenger, TouchArea,
// ExitManager, People and PeopleSpawner.
void registerPassengersTypes();
