#include "engine/base/errors.hpp"

namespace engine {

void throwIndexError(std::string_view what, long long index, std::size_t size) {
    throw SceneDataError("index " + std::to_string(index) + " is outside " + std::string(what) + " (size " +
                         std::to_string(size) + ")");
}

}  // namespace engine
