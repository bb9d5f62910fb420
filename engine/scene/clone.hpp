#pragma once
// Copying a scene object subtree at run time, the way a prefab is placed in the world: traffic cars
// from their template, markers, effects.
//
// The copy has the source's names, tags, layers, active flags and local transforms, and every
// component whose type is registered (reflection.hpp), made through its TypeInfo::create and given
// the values of all its registered fields (base types' fields included):
//   - plain values, enums, registered records and arrays are copied element by element;
//   - references (scene objects, component handles, scene-event bindings) that point into the copied
//     subtree are redirected to the matching copy; references to anything else are kept as they are;
//   - assets are shared, not duplicated: the copy refers to the same asset of the world's asset table
//     (found by kind and name); an asset that is not in the table leaves the copy's field empty and a
//     warning names it.
// Unregistered run-time state is not copied: the copy starts from its components' defaults there.
// A component whose type was never registered cannot be made by name; it is left out and a warning
// names it.
//
// Events: the whole copy is built and filled while its root is inactive, so the components' created
// and enabled events see the copied values. The root then takes the source's active flag, unless
// `startInactive` asks to keep it off so the caller can set it up first.
#include "engine/runtime/scene_object.hpp"

namespace engine {

SceneObject& cloneObject(SceneObject& source, SceneObject* parent = nullptr, bool startInactive = false);

}  // namespace engine
