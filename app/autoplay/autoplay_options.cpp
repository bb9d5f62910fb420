/*
 * Turns the words after "autoplay" into a checked AutoplayOptions. One pass goes from left to
 * right; an option with a value takes the word after it, and numeric values go through converters
 * that share one strict number parser. The first problem met is thrown as an AutoplayUsageError,
 * so no partly filled result is returned.
 */
#include "app/autoplay/autoplay_options.hpp"

#include <charconv>
#include <cmath>
#include <numeric>

namespace autoplay {

namespace {

constexpr int kLevelsPerMode = 10;
constexpr int kFreeDriveMode = 2;

template <class T>
std::optional<T> parsed(const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what rejects "8x"
    // instead of reading it as 8.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int modeOf(const std::string& text) {
    const std::optional<int> mode = parsed<int>(text);
    // An empty optional is unequal to any number, so text that did not parse falls through to the
    // next test and throws there; the dereference below therefore has a value.
    if (mode == kFreeDriveMode)
        throw AutoplayUsageError{"--mode 2 is the free drive in traffic, which has no levels to complete"};
    if (mode != 0 && mode != 1)
        throw AutoplayUsageError{"--mode needs 0 (the levels) or 1 (Parking Mode), not \"" + text + "\""};
    return *mode;
}

int levelOf(const std::string& text) {
    const std::optional<int> level = parsed<int>(text);
    if (!level || *level < 0 || *level >= kLevelsPerMode)
        throw AutoplayUsageError{"--level needs a level index from 0 to 9, not \"" + text + "\""};
    return *level;
}

double secondsOf(const std::string& option, const std::string& text, double most) {
    const std::optional<double> seconds = parsed<double>(text);
    // Parsing a double accepts "inf" and "nan", hence the finite check. The upper limit itself is
    // allowed, zero is not.
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || *seconds > most)
        throw AutoplayUsageError{option + " needs a number of seconds above 0 and at most " +
                                 std::to_string(static_cast<int>(most)) + ", not \"" + text + "\""};
    return *seconds;
}

}  // namespace

AutoplayOptions parseAutoplayOptions(const std::vector<std::string>& args, std::filesystem::path content) {
    AutoplayOptions o;
    o.content = std::move(content);
    bool levelGiven = false, allGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, and the loop's own increment then steps past it. The reference a
        // stays on the option word, so messages still name the option. A value may start with a
        // dash: "--open --all" takes "--all" as the scene.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw AutoplayUsageError{a + " needs a value"};
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--mode") {
            o.mode = modeOf(value());
        } else if (a == "--level") {
            o.levels = {levelOf(value())};
            levelGiven = true;
        } else if (a == "--steps") {
            o.steps = true;
        } else if (a == "--all") {
            o.levels.resize(kLevelsPerMode);
            std::iota(o.levels.begin(), o.levels.end(), 0);
            allGiven = true;
        } else if (a == "--limit") {
            o.levelLimit = secondsOf(a, value(), 24 * 3600);
        } else if (a == "--open") {
            o.openScene = value();
        } else if (a == "--content") {
            o.content = value();
        } else if (a == "--step") {
            o.step = static_cast<float>(secondsOf(a, value(), 1));
        } else if (a == "--seed") {
            const std::string& text = value();
            const auto seed = parsed<std::uint64_t>(text);
            if (!seed) throw AutoplayUsageError{"--seed needs a whole number >= 0, not \"" + text + "\""};
            o.seed = *seed;
        } else if (a.starts_with("-")) {
            throw AutoplayUsageError{"unknown option " + a + " for autoplay"};
        } else {
            throw AutoplayUsageError{"autoplay takes no file or folder but its options, not \"" + a + "\""};
        }
    }
    // Tested after the loop, so the pair is refused in either order.
    if (levelGiven && allGiven) throw AutoplayUsageError{"--level and --all ask for different levels: give one"};
    return o;
}

}  // namespace autoplay
