#pragma once
// Scenario scripts: the plain-text QA language (docs/scenarios.md), parsed into commands before
// anything runs, so that a script with a syntax problem runs no step at all.
#include <optional>
#include <string>
#include <vector>

namespace app {

// One word of a line: `text` without its quotes, `raw` as written; `quoted` when the word has
// double quotes in it.
struct Token {
    std::string text;
    bool quoted = false;
    std::string raw;
};

// Splits a line into words: spaces separate, double quotes group (and may sit inside a word, as in
// timezone="Pakistan Standard Time"), \" and \\ escape inside quotes. A line whose first word starts
// with '#', or the words from a lone '#' on, are a comment. Returns nothing for an unclosed quote.
std::optional<std::vector<Token>> tokenize(const std::string& line);

enum class Verb {
    Load,
    AdvanceFrames,
    AdvanceSeconds,
    TimeScale,
    Device,
    PrefsSet,
    PrefsClear,
    Press,
    Slide,
    Touch,
    Key,
    Call,
    Set,
    Activate,
    Place,
    Enable,
    Event,
    Print,
    Expect,
    WaitUntil,  // wait until CONDITION within S s: frame by frame until the expectation holds
    Ads,        // ads NETWORK FORMAT ...: how a stand-in ad network behaves (sdk_settings.hpp)
    Consent     // consent SETTING...: how the consent stand-in behaves
};

// What print and expect look at.
enum class SubjectKind {
    Field,          // PATH Component.field (nested: Component.record.field, Component.array[2])
    Active,         // active PATH: the object's active-in-hierarchy
    Text,           // text PATH: the Text's string
    Fill,           // fill PATH: the Image's fill amount
    Slider,         // slider PATH: the Slider's value
    Position,       // position PATH: the object's world position
    Rotation,       // rotation PATH: the object's world rotation, Euler angles in degrees
    Scale,          // scale PATH: the object's world scale
    LocalPosition,  // localposition PATH: relative to its parent, as scene files write it
    LocalRotation,  // localrotation PATH
    LocalScale,     // localscale PATH
    Enabled,        // enabled PATH Component: the component's own enabled flag
    Material,       // material NAME PROPERTY: a property of a material of the asset table
    Timeline,       // timeline PATH: the TimelinePlayer's state; timeline PATH time: its time
    Sounds,         // sounds PATH: what the AudioSource started since the last sounds check of it
    Result,         // result: what the last call returned
    Pref,           // pref KEY: one preference entry
    Prefs,          // prefs: every preference entry (print only)
    Log,            // log: lines since the last log check
    Analytics,      // analytics: events since the last analytics check
    Urls,           // urls: addresses opened since the last urls check
    Scene,          // scene: the active scene's name
    TimeScale,      // timescale
    Time,           // time: game seconds
    Frame,          // frame: frames run
    Quit,           // quit: whether the game asked to quit
    Ad              // ad: the title of the full-screen ad (or consent form) on screen, or none
};

enum class Compare { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains, NotContains };

struct Subject {
    SubjectKind kind = SubjectKind::Scene;
    std::string path;    // object path or "#id"; a material's name
    std::string member;  // Component.field..., a component type, a material property, "time" (timeline)
    std::string key;     // preference key
    std::string text;    // as written, for output
};

struct Command {
    int line = 0;
    Verb verb = Verb::Load;
    std::vector<Token> args;  // the words after the verb (Print/Expect: see subject and expectation)
    Subject subject;
    Compare compare = Compare::Equal;
    Token expected;
    std::optional<double> tolerance;
    std::string toleranceText;  // as written, for output
    double waitSeconds = 0;     // WaitUntil: how long at most
    std::string waitText;       // as written, for output
};

struct Script {
    std::string file;
    std::vector<Command> commands;
    std::vector<std::string> errors;  // "FILE:LINE: ..." for each line that does not parse
};

Script parseScript(const std::string& file, const std::string& text);

// "==" and friends as written.
const char* compareText(Compare compare);

// Whether the subject is a list checked with contains / not contains.
bool isListSubject(SubjectKind kind);

}  // namespace app
