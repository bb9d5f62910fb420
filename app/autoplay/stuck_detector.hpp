#pragma once
// Notices the bot getting nowhere: while it tries to move towards a goal, the distance left should
// shrink. When `window` seconds of trying have not brought it `minGain` metres nearer than its best
// so far, it is stuck (against a wall, a kerb, another car) and should back out.
namespace autoplay {

class StuckDetector {
public:
    StuckDetector(float window, float minGain) : window_(window), minGain_(minGain) {}

    // Forgets the past: a new goal, or the bot stopped trying for a while.
    void reset();
    // `seconds` more of trying, with `remaining` metres still to go. True once stuck; the watch then
    // starts over.
    bool update(float seconds, float remaining);

private:
    float window_;
    float minGain_;
    bool started_ = false;
    float best_ = 0;
    float sinceGain_ = 0;
};

}  // namespace autoplay
