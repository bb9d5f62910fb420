#pragma once
// A class-wide event without arguments. Handlers may be added and removed from any thread; raising
// runs a copy of the handler list on the raising thread, so a handler may add or remove handlers.
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

class AdEvent {
public:
    using Handler = std::function<void()>;
    using Token = std::uint64_t;

    // Returns the token that removes this handler again.
    Token add(Handler handler);
    void remove(Token token);
    void clear();
    bool hasHandlers() const;
    // Runs every handler, in the order added.
    void raise() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<Token, Handler>> handlers_;
    Token next_ = 1;
};

// The three events of the primary manager, named as the manager's handlers are.
using SM_Showdelegate = AdEvent;
using MRec_Showdelegate = AdEvent;
using RewardAdLoaded = AdEvent;
