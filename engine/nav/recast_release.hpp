#pragma once
// Owning pointers for Recast and Detour objects, for the navigation sources only.
#include <memory>

namespace engine {

// Frees a Recast or Detour object with the library's own release function.
template <auto Free>
struct Release {
    template <typename T>
    void operator()(T* object) const {
        Free(object);
    }
};

template <typename T, auto Free>
using ReleasedPtr = std::unique_ptr<T, Release<Free>>;

}  // namespace engine
