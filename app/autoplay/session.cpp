/*
 * Plays the levels of one plan in a loop that steps the world frame by frame, with a stage
 * deciding what each frame does. Starting waits for a level scene, Playing hands each frame to a
 * LevelPlayer, Counting reads the rewards off the finished panel, and Leaving waits for the next
 * level, which leads back to Playing. Levels run upwards from 0 to the plan's last, so ones not
 * asked for are played on the way. Running out of time ends the session, and notReached() then
 * gives the remaining requested levels a result too.
 */
#include "app/autoplay/session.hpp"

#include <algorithm>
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
constexpr double kOpenAfter = 3;         // seconds on the first scene before the harness opens a level
constexpr double kNoLevelAfter = 60;     // seconds without a level: the game showed no way into one
constexpr double kCountedAfter = 1;      // seconds the panel's numbers stay put once counted up
constexpr double kCountingLimit = 15;    // seconds the panel is watched at most
constexpr unsigned kRescanFrames = 120;  // frames between looks over the whole scene

enum class Stage { Starting, Playing, Counting, Leaving, Done };

class Run {
public:
    Run(engine::World& world, const SessionPlan& plan, std::ostream& out)
        : world_(world), plan_(plan), out_(out), screen_(world), hands_(world) {}

    std::vector<LevelResult> play();

private:
    // Real time, so the limits go on running while a pause panel holds the game's clock.
    double now() const { return world_.time().realTime; }
    bool requested(int level) const { return std::ranges::find(plan_.levels, level) != plan_.levels.end(); }
    // Play stops after this level, so the plan's list must not be empty and its highest level must
    // come last.
    int lastLevel() const { return plan_.levels.back(); }
    void report(LevelResult result);
    void notReached(int fromLevel, const std::string& why);
    void start();
    bool chooseInStore();
    void playLevel();
    void count();
    void leave();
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
};

// Printed at once, so the lines appear as levels end and not only when the session does.
void Run::report(LevelResult result) {
    printResult(out_, result);
    results_.push_back(std::move(result));
}

// Covers only requested levels from `fromLevel` on. With levels 2 and 5 planned and level 3 out of
// time, playLevel() reports 3 itself, and this adds a line for 5 but none for 4.
void Run::notReached(int fromLevel, const std::string& why) {
    for (const int level : plan_.levels)
        if (level >= fromLevel) report({plan_.mode, level, true, false, 0, std::nullopt, std::nullopt, why});
    stage_ = Stage::Done;
}

// A new player for each level keeps pressed buttons, stuck timers and goals of the last one from
// carrying over. The rescan is needed before the first look, as the lists still hold the previous
// scene's components.
void Run::beginLevel() {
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
    // start() runs every frame until a level begins, so `opened_` keeps the scene from being
    // loaded again and again.
    if (plan_.openScene && !opened_ && now() >= kOpenAfter) {
        if (!chooseInStore()) {
            notReached(0, "the content has no progress store to choose mode " + std::to_string(plan_.mode) + " in");
            return;
        }
        world_.loadScene(*plan_.openScene);
        opened_ = true;
    }
    // A level scene the first scene opens on its own is not the one the harness is to open.
    if (world_.activeSceneName() == kLevelScene && (!plan_.openScene || opened_))
        beginLevel();
    else if (now() > kNoLevelAfter)
        notReached(0, "the game opened no level");
}

// A visible "Next" button is the sign of completion. It is checked before the time limit, so a
// level finished just as time runs out still counts as completed.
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

// Each change in the panel's numbers restarts the wait: a reward climbing to 50 is accepted once
// it has stood for a second. A first number of 0 is not accepted as final, since the count may not
// have begun, so a reward that stays 0 is reported only at the 15 second limit.
void Run::count() {
    engine::Button* next = screen_.button("Next");
    std::vector<long long> numbers = next ? screen_.panelNumbers(*next) : std::vector<long long>{};
    if (numbers != numbers_) {
        numbers_ = std::move(numbers);
        numbersSince_ = now();
    }
    const bool counted = !numbers_.empty() && numbers_.front() > 0 && now() - numbersSince_ >= kCountedAfter;
    if (!counted && now() - completedAt_ < kCountingLimit) return;

    // The first number is the reward and the last the coins. A single number is taken as the
    // reward alone, so it is not reported twice.
    const std::optional<long long> reward = numbers_.empty() ? std::nullopt : std::optional(numbers_.front());
    const std::optional<long long> coins = numbers_.size() < 2 ? std::nullopt : std::optional(numbers_.back());
    report({plan_.mode, level_, requested(level_), true, completedAt_ - levelStart_, reward, coins, ""});

    if (level_ < lastLevel() && next && hands_.press(*next)) {
        ++level_;
        // Until beginLevel() sets it again, this times the wait for the next level, which leave()
        // holds to the same limit.
        levelStart_ = now();
        stage_ = Stage::Leaving;
        return;
    }
    if (engine::Button* home = screen_.button("Home")) hands_.press(*home);
    stage_ = Stage::Done;
}

void Run::leave() {
    // The next level's scene replaces the panel.
    if (!screen_.button("Next"))
        beginLevel();
    else if (now() - levelStart_ > plan_.levelLimit)
        notReached(level_, "not reached: the next level did not open");
}

std::vector<LevelResult> Run::play() {
    if (plan_.mode != 0 && !plan_.openScene) {
        notReached(0, "the game shows no way to choose mode " + std::to_string(plan_.mode));
        return results_;
    }
    world_.loadScene(0);
    world_.step();
    while (stage_ != Stage::Done) {
        // Comes before the stage's work, so that stage already sees what was found. Something
        // created between scans can go unnoticed for up to 120 frames.
        if (world_.time().frameCount % kRescanFrames == 0) screen_.rescan();
        switch (stage_) {
        case Stage::Starting: start(); break;
        case Stage::Playing: playLevel(); break;
        case Stage::Counting: count(); break;
        case Stage::Leaving: leave(); break;
        case Stage::Done: break;
        }
        hands_.settle();
        if (stage_ != Stage::Done) world_.step();
    }
    // Reached from every way out of the loop, so no control stays held after the session.
    hands_.letGo();
    return results_;
}

}  // namespace

std::vector<LevelResult> playSession(engine::World& world, const SessionPlan& plan, std::ostream& out) {
    return Run(world, plan, out).play();
}

}  // namespace autoplay
