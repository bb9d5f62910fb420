/*
 * Builds the wording of scene-data messages. withArticle goes by spelling, not sound, so "hour"
 * gets "a".
 */
#include "engine/base/errors.hpp"

namespace engine {

std::string withArticle(std::string_view noun) {
    const bool vowel = !noun.empty() && std::string_view("aeiouAEIOU").find(noun.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

// The index is signed, so a negative one is printed as it was passed.
void throwIndexError(std::string_view what, long long index, std::size_t size) {
    throw SceneDataError("index " + std::to_string(index) + " is outside " + std::string(what) + " (size " +
                         std::to_string(size) + ")");
}

}  // namespace engine
