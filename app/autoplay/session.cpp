#include "app/autoplay/session.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>

#include "app/autoplay/hands.hpp"
#include "app/autoplay/level_player.hpp"
#include "app/autoplay/screen.hpp"
#include "core/game_manager.hpp"
#include "engine/runtime/world.hpp"

namespace autoplay {

namespace {

constexpr const char* kLevelScene = "Gameplay";
constexpr const char* kMenuScene = "MainMenu";
constexpr double kOpenAfter = 3;         // seconds on the first scene before the harness opens a level
constexpr double kNoLevelAfter = 60;     // seconds without the menu or a level: the game showed no way on
constexpr double kMenuLimit = 120;       // seconds in the menu before the bot gives up finding its level
constexpr double kBetweenPresses = 0.5;  // seconds a player takes to read a screen before pressing
constexpr double kLoadingWait = 6;       // seconds the garage's loading screen may take
constexpr double kUnlockWait = 20;       // seconds an unlock video is given before it is asked for again
constexpr double kCountedAfter = 1;      // seconds the panel's numbers stay put once counted up
constexpr double kCountingLimit = 15;    // seconds the panel is watched at most
constexpr unsigned kRescanFrames = 600;  // frames between looks over the whole scene, for objects made since
constexpr int kLevelsShown = 10;         // level buttons in a mode's list
// The card on the mode screen of each mode with a level list, and the button that unlocks it when locked.
constexpr std::array<const char*, 2> kModeCards{"CITY MISSIONS", "PARKING MODE"};
constexpr std::array<const char*, 2> kModeUnlocks{"", "WATCH 1 VIDEO"};

enum class Stage { Starting, Menu, Playing, Counting, Leaving, Homing, Done };

class Run {
public:
    Run(engine::World& world, const SessionPlan& plan, std::ostream& out)
        : world_(world), plan_(plan), out_(out), screen_(world), hands_(world) {}

    std::vector<LevelResult> play();

private:
    double now() const { return world_.time().realTime; }
    bool requested(int level) const { return std::ranges::find(plan_.levels, level) != plan_.levels.end(); }
    int lastLevel() const { return plan_.levels.back(); }
    void tell(const std::string& what);
    void report(LevelResult result);
    void notReached(int fromLevel, const std::string& why);
    void start();
    bool chooseInStore();
    void menu();
    bool press(const char* label);
    bool chooseLevel();
    bool chooseMode();
    bool handleAd();
    void playLevel();
    void count();
    void leave();
    void home();
    void beginLevel();

    engine::World& world_;
    const SessionPlan& plan_;
    std::ostream& out_;
    Screen screen_;
    Hands hands_;
    std::optional<LevelPlayer> player_;
    std::vector<LevelResult> results_;
    Stage stage_ = Stage::Starting;
    bool opened_ = false;
    int level_ = 0;
    double levelStart_ = 0;
    double completedAt_ = 0;
    std::vector<long long> numbers_;
    double numbersSince_ = 0;
    double menuSince_ = 0;
    double nextPressAt_ = 0;
    std::optional<double> unlockAskedAt_;
    std::string scene_;
    const engine::SceneObject* adSeen_ = nullptr;  // the ad told of last
};

void Run::tell(const std::string& what) {
    if (plan_.progress) *plan_.progress << "bot: " << what << "\n";
}

void Run::report(LevelResult result) {
    printResult(out_, result);
    results_.push_back(std::move(result));
}

void Run::notReached(int fromLevel, const std::string& why) {
    for (const int level : plan_.levels)
        if (level >= fromLevel) report({plan_.mode, level, true, false, 0, std::nullopt, std::nullopt, why});
    stage_ = Stage::Done;
}

void Run::beginLevel() {
    tell("level " + std::to_string(level_ + 1) + " of mode " + std::to_string(plan_.mode) + " starts");
    levelStart_ = now();
    player_.emplace(screen_, hands_);
    screen_.rescan();
    stage_ = Stage::Playing;
}

// What the mode screen would do before opening a level: the mode goes into the progress store, which
// the level scene reads as it starts. Without a store only mode 0 can be played.
bool Run::chooseInStore() {
    GameManager* manager = GameManager::instance.get();
    if (!manager) return plan_.mode == 0;
    manager->CurrentMode = plan_.mode;
    return true;
}

void Run::start() {
    if (plan_.openScene && !opened_ && now() >= kOpenAfter) {
        if (!chooseInStore()) {
            notReached(0, "the content has no progress store to choose mode " + std::to_string(plan_.mode) + " in");
            return;
        }
        world_.loadScene(*plan_.openScene);
        opened_ = true;
    }
    // A level scene the first scene opens on its own is not the one the harness is to open.
    if (world_.activeSceneName() == kLevelScene && (!plan_.openScene || opened_)) {
        beginLevel();
    } else if (!plan_.openScene && world_.activeSceneName() == kMenuScene) {
        menuSince_ = now();
        nextPressAt_ = now() + kBetweenPresses;
        screen_.rescan();
        stage_ = Stage::Menu;
    } else if (now() > kNoLevelAfter) {
        notReached(0, "the game opened neither the menu nor a level");
    }
}

bool Run::press(const char* label) {
    engine::Button* button = screen_.button(label);
    if (!button || !hands_.press(*button)) return false;
    tell(std::string("pressed ") + label);
    nextPressAt_ = now() + kBetweenPresses;
    return true;
}

// A form (it has no countdown) is closed with its close button; an ad plays to its end, which earns
// a rewarded video's reward.
bool Run::handleAd() {
    engine::sdk::AdOverlay* ad = screen_.ad();
    if (!ad) {
        // What the ad granted lands a few frames after it went: the player looks again first.
        if (adSeen_) nextPressAt_ = now() + kBetweenPresses;
        adSeen_ = nullptr;
        return false;
    }
    if (adSeen_ != &ad->object()) {
        adSeen_ = &ad->object();
        tell("\"" + ad->title + "\" on the screen");
    }
    if (ad->length <= 0 && now() >= nextPressAt_)
        if (engine::Button* close = ad->closeButton.get(); close && hands_.press(*close)) {
            tell("closed \"" + ad->title + "\"");
            nextPressAt_ = now() + kBetweenPresses;
        }
    return true;
}

bool Run::chooseLevel() {
    int open = -1;
    for (int i = 0; i < kLevelsShown; ++i)
        if (const engine::Button* b = screen_.button(std::to_string(i + 1)); b && !screen_.marked(*b, "LOCKED"))
            open = i;
    if (open < 0) return false;
    level_ = std::min(plan_.levels.front(), open);
    if (level_ < plan_.levels.front())
        tell("level " + std::to_string(plan_.levels.front() + 1) + " is locked; playing from level " +
             std::to_string(level_ + 1));
    return press(std::to_string(level_ + 1).c_str());
}

bool Run::chooseMode() {
    if (!screen_.button(kModeCards[0])) return false;
    const char* unlock = kModeUnlocks[static_cast<std::size_t>(plan_.mode)];
    if (*unlock && screen_.button(unlock)) {
        // Locked: one press for the video, then the bot waits for it to play and the lock to go.
        if (!unlockAskedAt_ || now() - *unlockAskedAt_ > kUnlockWait) {
            unlockAskedAt_ = now();
            press(unlock);
        }
        return true;
    }
    return press(kModeCards[static_cast<std::size_t>(plan_.mode)]);
}

void Run::menu() {
    if (world_.activeSceneName() == kLevelScene) {
        beginLevel();
        return;
    }
    if (now() - menuSince_ > kMenuLimit) {
        notReached(0, "the menu showed no way into the level");
        return;
    }
    if (handleAd() || now() < nextPressAt_) return;
    // The first of these on the screen is pressed: notices first, the garage's Play last on the way.
    if (press("OK") || chooseLevel() || chooseMode() || press("PLAY")) return;
    // Play in the garage: its loading screen covers the garage until the level's scene comes.
    if (press("DRIVE")) nextPressAt_ = now() + kLoadingWait;
}

void Run::playLevel() {
    if (screen_.button("Next")) {
        completedAt_ = now();
        numbers_.clear();
        numbersSince_ = now();
        stage_ = Stage::Counting;
        return;
    }
    if (now() - levelStart_ > plan_.levelLimit) {
        report({plan_.mode, level_, requested(level_), false, now() - levelStart_, std::nullopt, std::nullopt,
                "the time limit ran out"});
        notReached(level_ + 1, "not reached: an earlier level was not completed");
        return;
    }
    screen_.look();
    player_->play(world_.time().deltaTime, world_.time().realDeltaTime);
}

void Run::count() {
    engine::Button* next = screen_.button("Next");
    std::vector<long long> numbers = next ? screen_.panelNumbers(*next) : std::vector<long long>{};
    if (numbers != numbers_) {
        numbers_ = std::move(numbers);
        numbersSince_ = now();
    }
    const bool counted = !numbers_.empty() && numbers_.front() > 0 && now() - numbersSince_ >= kCountedAfter;
    if (!counted && now() - completedAt_ < kCountingLimit) return;

    const std::optional<long long> reward = numbers_.empty() ? std::nullopt : std::optional(numbers_.front());
    const std::optional<long long> coins = numbers_.size() < 2 ? std::nullopt : std::optional(numbers_.back());
    report({plan_.mode, level_, requested(level_), true, completedAt_ - levelStart_, reward, coins, ""});

    if (level_ < lastLevel() && next && hands_.press(*next)) {
        ++level_;
        levelStart_ = now();
        stage_ = Stage::Leaving;
        return;
    }
    engine::Button* homeButton = screen_.button("Home");
    if (homeButton && hands_.press(*homeButton) && world_.scenes().find(kMenuScene)) {
        tell("pressed Home");
        levelStart_ = now();
        stage_ = Stage::Homing;
        return;
    }
    stage_ = Stage::Done;
}

void Run::leave() {
    // The next level's scene replaces the panel.
    if (!screen_.button("Next"))
        beginLevel();
    else if (now() - levelStart_ > plan_.levelLimit)
        notReached(level_, "not reached: the next level did not open");
}

void Run::home() {
    if (world_.activeSceneName() == kMenuScene) {
        tell("back in the menu");
        stage_ = Stage::Done;
    } else if (now() - levelStart_ > kNoLevelAfter) {
        tell("the menu did not open after Home");
        stage_ = Stage::Done;
    }
}

std::vector<LevelResult> Run::play() {
    if (plan_.mode < 0 || plan_.mode >= static_cast<int>(kModeCards.size())) {
        notReached(0, "the bot plays the level lists of modes 0 and 1 only");
        return results_;
    }
    world_.loadScene(0);
    world_.step();
    while (stage_ != Stage::Done) {
        if (world_.activeSceneName() != scene_) {
            scene_ = world_.activeSceneName();
            tell("scene \"" + scene_ + "\" at " + std::to_string(static_cast<long long>(now())) + " s");
            screen_.rescan();
        } else if (world_.time().frameCount % kRescanFrames == 0) {
            screen_.rescan();
        }
        switch (stage_) {
        case Stage::Starting: start(); break;
        case Stage::Menu: menu(); break;
        case Stage::Playing: playLevel(); break;
        case Stage::Counting: count(); break;
        case Stage::Leaving: leave(); break;
        case Stage::Homing: home(); break;
        case Stage::Done: break;
        }
        hands_.settle();
        if (stage_ != Stage::Done) world_.step();
    }
    hands_.letGo();
    return results_;
}

}  // namespace

std::vector<LevelResult> playSession(engine::World& world, const SessionPlan& plan, std::ostream& out) {
    return Run(world, plan, out).play();
}

}  // namespace autoplay
