#pragma once
// The window's clock: wall-clock frames of any length are turned into whole world steps of the
// fixed step, the same step headless runs take, so what a player does in the window replays exactly
// headless. A frame may run several steps or none; the time left over is drawn as a blend between
// the last two stepped states.
namespace app {

class FixedSteps {
public:
    // A wall-clock frame longer than this (a stall, a debugger) runs no more steps than this covers.
    static constexpr double kLongestFrame = 0.25;

    explicit FixedSteps(double step) : step_(step) {}

    // Adds a frame of `seconds` of wall-clock time; returns the steps now due (each taken off).
    int advance(double seconds);
    // The time left over as a share of a step, from 0 (draw the last step) up to but not including 1.
    float blend() const { return static_cast<float>(pending_ / step_); }

private:
    double step_;
    double pending_ = 0;
};

}  // namespace app
