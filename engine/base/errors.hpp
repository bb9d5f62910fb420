#pragma once
// Scene-data errors. Game code relies on references and indices that come from scene files; when one
// is missing or out of range the engine throws one of these, and the dispatch boundary (the engine
// call that ran the event, timed call, routine step or tween completion) catches it, logs one error
// line naming the object, the component and what was missing, and the frame goes on.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class SceneDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown when an empty handle is dereferenced. The boundary looks the handle's address up among the
// component's registered fields so the log line can name the field ("TP_Player is empty").
class EmptyReferenceError : public SceneDataError {
public:
    EmptyReferenceError(const void* handleAddress, std::string_view targetType)
        : SceneDataError("empty reference to " + std::string(targetType)), handleAddress_(handleAddress) {}
    const void* handleAddress() const { return handleAddress_; }

private:
    const void* handleAddress_;
};

// An engine fault (any other exception) met at the dispatch boundary, passed on in worlds that
// rethrow them (WorldOptions::rethrowInternalErrors). Its text is the logged line.
class InternalError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// For messages: the noun with its indefinite article, by its first letter ("an audio clip", "a sprite").
std::string withArticle(std::string_view noun);

[[noreturn]] void throwIndexError(std::string_view what, long long index, std::size_t size);

// Bounds-checked element access for scene-data arrays: `at(GameModes, CurrentMode, "GameModes")`.
template <class Container>
auto& at(Container& items, long long index, std::string_view what) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) throwIndexError(what, index, items.size());
    return items[static_cast<std::size_t>(index)];
}

}  // namespace engine
