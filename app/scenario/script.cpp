/*
 * Turns the text of a scenario script into checked commands without running them. parseScript
 * takes the text line by line: tokenize splits a line into words, then parseCommand picks a branch
 * by the first word and checks the others, leaving conditions to parseCondition, which starts with
 * parseSubject. The checks report a bad line by throwing LineError, and parseScript catches it per
 * line, so one bad line costs its own command while later lines are still checked. The state
 * passed along is the Command being filled in; it joins the script once its whole line has passed.
 */
#include "app/scenario/script.hpp"

#include <map>
#include <sstream>
#include <string_view>

#include "app/scenario/numbers.hpp"
#include "app/scenario/sdk_settings.hpp"

namespace app {
namespace {

// A problem with one line; thrown inside the parser and turned into "FILE:LINE: what".
struct LineError {
    std::string what;
};

// Callers rely on this never returning: parseSubject, for example, reads args[1] right after a
// size test whose only way out is this call. The message carries no file or line, since
// parseScript puts those in front.
[[noreturn]] void fail(std::string what) { throw LineError{std::move(what)}; }

// Joins the words from `from` up to but not including `to`, stopping early at the end of the list.
// Quotes go around the whole word, wherever they stood in the script, so a="b c" comes out as "a=b
// c".
std::string words(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < tokens.size(); ++i) {
        if (!out.empty()) out += ' ';
        out += tokens[i].quoted ? "\"" + tokens[i].text + "\"" : tokens[i].text;
    }
    return out;
}

// Both bounds are inclusive. Branches of parseCommand call this before they index into the words,
// so the count has to be checked first.
void expectCount(const std::vector<Token>& args, std::size_t min, std::size_t max, const std::string& usage) {
    if (args.size() < min || args.size() > max) fail("expected " + usage);
}

// A number that a float holds (every number the runner hands on is one).
void requireNumber(const Token& t, const std::string& what, bool nonNegative = false) {
    // Zero passes the non-negative test. The number is only checked here and not kept; a caller
    // that needs the value converts the text again, as parseCondition does for the tolerance.
    if (const auto n = scenarioNumber(t.text); !n || (nonNegative && *n < 0))
        fail(what + " must be a" + (nonNegative ? " non-negative" : "") + " number that a float holds, not \"" +
             t.text + "\"");
}

// The sign is not tested, so a negative whole number passes. A caller that needs a count, such as
// advance, tests for that itself.
void requireInt(const Token& t, const std::string& what) {
    if (!scenarioInt(t.text)) fail(what + " must be a whole number, not \"" + t.text + "\"");
}

// Case matters: "On" is refused.
void requireOnOff(const Token& t) {
    if (t.text != "on" && t.text != "off") fail("expected on or off, not \"" + t.text + "\"");
}

// Looks at the first dot only, and wants text on both sides of it. "Door.open" and
// "Door.lock.open" pass, while "Door", ".open" and "Door." fail. Whether the component or field
// exists is not known at this point.
void requireMember(const Token& t, const std::string& usage) {
    const auto dot = t.text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == t.text.size())
        fail("expected " + usage + ", not \"" + t.text + "\"");
}

// Besides giving parseCondition its operators, this table lets parseSubject notice an operator
// standing where a component or property name belongs.
const std::map<std::string, Compare> kCompares = {{"==", Compare::Equal},  {"!=", Compare::NotEqual},
                                                  {"<", Compare::Less},    {"<=", Compare::LessEqual},
                                                  {">", Compare::Greater}, {">=", Compare::GreaterEqual}};

// Subjects of two words, the keyword and an object path; timeline may take a third word. A keyword
// added here also belongs in the list of subjects in parseSubject's last error message.
const std::map<std::string, SubjectKind> kObjectSubjects = {{"active", SubjectKind::Active},
                                                            {"text", SubjectKind::Text},
                                                            {"fill", SubjectKind::Fill},
                                                            {"slider", SubjectKind::Slider},
                                                            {"position", SubjectKind::Position},
                                                            {"rotation", SubjectKind::Rotation},
                                                            {"scale", SubjectKind::Scale},
                                                            {"localposition", SubjectKind::LocalPosition},
                                                            {"localrotation", SubjectKind::LocalRotation},
                                                            {"localscale", SubjectKind::LocalScale},
                                                            {"timeline", SubjectKind::Timeline},
                                                            {"sounds", SubjectKind::Sounds}};
// Subjects of two words: the object (or material) and a component type (or property).
const std::map<std::string, std::pair<SubjectKind, std::string>> kPairSubjects = {
    {"enabled", {SubjectKind::Enabled, "enabled PATH Component"}},
    {"material", {SubjectKind::Material, "material NAME PROPERTY"}}};
// Subjects of a single word, which take no path or key.
const std::map<std::string, SubjectKind> kWorldSubjects = {
    {"prefs", SubjectKind::Prefs},   {"log", SubjectKind::Log},     {"analytics", SubjectKind::Analytics},
    {"urls", SubjectKind::Urls},     {"scene", SubjectKind::Scene}, {"timescale", SubjectKind::TimeScale},
    {"time", SubjectKind::Time},     {"frame", SubjectKind::Frame}, {"quit", SubjectKind::Quit},
    {"result", SubjectKind::Result}, {"ad", SubjectKind::Ad}};

// Reads a subject at the start of `args`; returns how many words it took.
std::size_t parseSubject(const std::vector<Token>& args, Subject& subject) {
    // Reached by a bare print or expect. The test must come first because the next line reads
    // args[0].
    if (args.empty()) fail("expected what to look at (see docs/scenarios.md)");
    const std::string& first = args[0].text;
    std::size_t used = 1;
    // A keyword counts only when it is written without quotes. Quoting it makes the word an object
    // path, so an object called time can still be reached with "time" Clock.hour, which falls
    // through to the last branch.
    if (auto w = kWorldSubjects.find(first); w != kWorldSubjects.end() && !args[0].quoted) {
        subject.kind = w->second;
    } else if (auto o = kObjectSubjects.find(first); o != kObjectSubjects.end() && !args[0].quoted) {
        if (args.size() < 2) fail("expected " + first + " PATH");
        subject.kind = o->second;
        subject.path = args[1].text;
        used = 2;
        // The third word is taken only if it is an unquoted time. In "timeline Intro time > 2"
        // three words are used, and in "timeline Intro == Playing" two, which leaves the operator
        // for parseCondition.
        if (subject.kind == SubjectKind::Timeline && args.size() > 2 && args[2].text == "time" && !args[2].quoted) {
            subject.member = "time";
            used = 3;
        }
    } else if (auto p = kPairSubjects.find(first); p != kPairSubjects.end() && !args[0].quoted) {
        // Catches a forgotten third word. In "enabled Door == on" the word after the path is an
        // operator, so the line is refused with the usage text instead of taking == as the
        // component.
        if (args.size() < 3 || kCompares.contains(args[2].text)) fail("expected " + p->second.second);
        subject.kind = p->second.first;
        subject.path = args[1].text;
        subject.member = args[2].text;
        used = 3;
    } else if (first == "pref" && !args[0].quoted) {
        if (args.size() < 2) fail("expected pref KEY");
        subject.kind = SubjectKind::Pref;
        subject.key = args[1].text;
        used = 2;
    } else {
        // No keyword matched, so the first word is taken as an object path. A mistyped keyword on
        // its own ends up here too, which is why the message lists the keywords.
        if (args.size() < 2)
            fail(
                "expected PATH Component.field, or one of active, text, fill, slider, position, rotation, scale, "
                "localposition, localrotation, localscale, enabled, material, timeline, sounds, pref, prefs, log, "
                "analytics, urls, scene, timescale, time, frame, quit, result, ad");
        requireMember(args[1], "PATH Component.field");
        subject.kind = SubjectKind::Field;
        subject.path = args[0].text;
        subject.member = args[1].text;
        used = 2;
    }
    // Set last, when the number of words is known, so that messages show the subject alone without
    // the operator and value after it.
    subject.text = words(args, 0, used);
    return used;
}

// SUBJECT OP VALUE [within TOLERANCE], or a list's contains / not contains.
void parseCondition(const std::vector<Token>& args, Command& c) {
    // The number of words used marks where the subject ends. For "pref coins >= 10" it is 2, and
    // `rest` becomes >= and 10.
    const std::size_t used = parseSubject(args, c.subject);
    std::vector<Token> rest(args.begin() + static_cast<long>(used), args.end());
    // Must come before the comparison code below: prefs is not a list subject, so "prefs == 3"
    // would otherwise parse as an ordinary comparison.
    if (c.subject.kind == SubjectKind::Prefs) fail("prefs can only be printed; expect pref KEY ... instead");
    if (isListSubject(c.subject.kind)) {
        // An unquoted not is removed, so both forms are left with exactly two words, contains and
        // the text. The text has to be one word, so a phrase with spaces needs quotes.
        const bool negated = !rest.empty() && rest[0].text == "not" && !rest[0].quoted;
        if (negated) rest.erase(rest.begin());
        if (rest.size() != 2 || rest[0].text != "contains")
            fail("expected " + c.subject.text + " contains TEXT or " + c.subject.text + " not contains TEXT");
        c.compare = negated ? Compare::NotContains : Compare::Contains;
        c.expected = rest[1];
        return;
    }
    // Two words are an operator and a value; four add within and a tolerance. A value with spaces
    // that is not quoted gives a different count or fails the within test below.
    if (rest.size() != 2 && rest.size() != 4) fail("expected " + c.subject.text + " OP VALUE [within TOLERANCE]");
    const auto op = kCompares.find(rest[0].text);
    if (op == kCompares.end() || rest[0].quoted) fail("expected one of == != < <= > >=, not \"" + rest[0].text + "\"");
    c.compare = op->second;
    c.expected = rest[1];
    if (rest.size() == 4) {
        if (rest[2].text != "within") fail("expected within TOLERANCE, not \"" + rest[2].text + "\"");
        requireNumber(rest[3], "the tolerance", true);
        // The text passed requireNumber on the line before, so this holds a value. Without a
        // tolerance the field stays empty, which differs from a tolerance of 0.
        c.tolerance = scenarioNumber(rest[3].text);
        c.toleranceText = rest[3].text;
    }
}

// wait until CONDITION within S s
void parseWaitUntil(Command& c) {
    const auto& a = c.args;
    const std::string usage = "wait until CONDITION within S s";
    // The time limit is read from the end of the line, because the condition may hold a within of
    // its own. In "until time == 5 within 0.1 within 3 s" the last three words give the limit of
    // 3, and the earlier within stays with the condition as its tolerance. The size test comes
    // first so that the index from the end cannot wrap around.
    if (a.size() < 5 || a[0].text != "until" || a[a.size() - 3].text != "within" || a.back().text != "s")
        fail("expected " + usage);
    const Token& seconds = a[a.size() - 2];
    requireNumber(seconds, "the seconds", true);
    c.waitSeconds = *scenarioNumber(seconds.text);
    c.waitText = seconds.text;
    // Drops until at the front and the three words of the limit at the back. What is left follows
    // the same rules as an expect line.
    parseCondition(std::vector<Token>(a.begin() + 1, a.end() - 3), c);
}

// Each branch checks the shape of its line and then sets the verb. Most words stay as text in
// c.args; names of scenes, objects and components are not looked up here. A failure leaves by
// LineError, and parseScript then drops the half-filled command.
void parseCommand(const std::string& verb, Command& c) {
    auto& a = c.args;
    if (verb == "load") {
        expectCount(a, 1, 1, "load SCENE");
        c.verb = Verb::Load;
    } else if (verb == "advance") {
        expectCount(a, 2, 2, "advance N frames or advance S s");
        if (a[1].text == "frames" || a[1].text == "frame") {
            c.verb = Verb::AdvanceFrames;
            // Zero is accepted, so "advance 0 frames" parses and "advance -1 frames" does not.
            if (const auto n = scenarioInt(a[0].text); !n || *n < 0)
                fail("the frame count must be a whole number >= 0, not \"" + a[0].text + "\"");
        } else if (a[1].text == "s") {
            c.verb = Verb::AdvanceSeconds;
            requireNumber(a[0], "the seconds", true);
        } else {
            fail("expected advance N frames or advance S s, not \"" + a[1].text + "\"");
        }
    } else if (verb == "timescale") {
        expectCount(a, 1, 1, "timescale X");
        requireNumber(a[0], "the time scale", true);
        c.verb = Verb::TimeScale;
    } else if (verb == "device") {
        if (a.empty()) fail("expected device KEY=VALUE ...");
        // The search for '=' also protects front(): an empty word such as "" has no '=' and fails
        // before front() is called.
        for (const Token& t : a)
            if (t.text.find('=') == std::string::npos || t.text.front() == '=')
                fail("expected KEY=VALUE, not \"" + t.text + "\"");
        c.verb = Verb::Device;
    } else if (verb == "prefs") {
        // clear is tested first because it takes no further words. A bare prefs goes to the other
        // branch, where the count check reports both forms.
        if (!a.empty() && a[0].text == "clear") {
            expectCount(a, 1, 1, "prefs clear");
            c.verb = Verb::PrefsClear;
        } else {
            expectCount(a, 4, 4, "prefs set KEY int|float|string VALUE, or prefs clear");
            if (a[0].text != "set") fail("expected prefs set or prefs clear, not \"prefs " + a[0].text + "\"");
            if (a[2].text == "int") {
                if (!scenarioInt(a[3].text)) fail("the value must be a 32-bit int, not \"" + a[3].text + "\"");
            } else if (a[2].text == "float") {
                requireNumber(a[3], "the value");
            } else if (a[2].text != "string") {
                fail("expected int, float or string, not \"" + a[2].text + "\"");
            }
            c.verb = Verb::PrefsSet;
        }
    } else if (verb == "press") {
        expectCount(a, 1, 1, "press PATH");
        c.verb = Verb::Press;
    } else if (verb == "slide") {
        expectCount(a, 2, 2, "slide PATH VALUE");
        requireNumber(a[1], "the slider value");
        c.verb = Verb::Slide;
    } else if (verb == "touch") {
        if (a.empty()) fail("expected touch down|move|up|cancel ID ...");
        const std::string& what = a[0].text;
        // The action decides how many words follow: down, hold and move need an id and a position,
        // the others only an id.
        if (what == "down" || what == "hold" || what == "move") {
            expectCount(a, 4, 4, "touch " + what + " ID X Y");
            requireNumber(a[2], "x");
            requireNumber(a[3], "y");
        } else if (what == "up" || what == "release" || what == "cancel") {
            expectCount(a, 2, 2, "touch " + what + " ID");
        } else {
            fail("expected touch down, hold, move, up, release or cancel, not \"touch " + what + "\"");
        }
        // Safe to index here, since both branches above have checked that an id is present.
        requireInt(a[1], "the touch id");
        c.verb = Verb::Touch;
    } else if (verb == "key") {
        expectCount(a, 2, 2, "key down|up NAME");
        if (a[0].text != "down" && a[0].text != "hold" && a[0].text != "up" && a[0].text != "release")
            fail("expected key down, hold, up or release, not \"key " + a[0].text + "\"");
        c.verb = Verb::Key;
    } else if (verb == "call") {
        // Four words at most: the path, the operation and up to two arguments, which are kept as
        // written.
        expectCount(a, 2, 4, "call PATH Component.Operation [ARG [ARG]]");
        requireMember(a[1], "Component.Operation");
        c.verb = Verb::Call;
    } else if (verb == "set") {
        expectCount(a, 3, 3, "set PATH Component.field VALUE");
        requireMember(a[1], "Component.field");
        c.verb = Verb::Set;
    } else if (verb == "activate") {
        expectCount(a, 2, 2, "activate PATH on|off");
        requireOnOff(a[1]);
        c.verb = Verb::Activate;
    } else if (verb == "place") {
        expectCount(a, 2, 3, "place PATH [X,Y,Z] [YAW]");
        // Only a third word is checked as a number here; the second is kept as written.
        if (a.size() == 3) requireNumber(a[2], "the yaw in degrees");
        c.verb = Verb::Place;
    } else if (verb == "enable") {
        expectCount(a, 3, 3, "enable PATH Component on|off");
        requireOnOff(a[2]);
        c.verb = Verb::Enable;
    } else if (verb == "event") {
        expectCount(a, 2, 2, "event PATH NAME");
        c.verb = Verb::Event;
    } else if (verb == "print") {
        // Comparing the count with the size refuses trailing words, so "print time now" fails: the
        // subject takes one word of two.
        if (parseSubject(a, c.subject) != a.size()) fail("expected print SUBJECT and nothing after it");
        c.verb = Verb::Print;
    } else if (verb == "expect") {
        parseCondition(c.args, c);
        c.verb = Verb::Expect;
    } else if (verb == "wait") {
        parseWaitUntil(c);
        c.verb = Verb::WaitUntil;
    } else if (verb == "ads" || verb == "consent") {
        // Tries out the settings without a world, so a bad one is reported while parsing, before
        // any command runs.
        if (const std::string problem = checkSdkLine(verb, a); !problem.empty()) fail(problem);
        c.verb = verb == "ads" ? Verb::Ads : Verb::Consent;
    } else {
        fail("unknown command \"" + verb + "\"");
    }
}

}  // namespace

// Builds the words in one pass over the line. An empty result means a blank or comment line, while
// nullopt means an unclosed quote; parseScript treats the first as nothing to do and the second as
// an error.
std::optional<std::vector<Token>> tokenize(const std::string& line) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < line.size()) {
        // The carriage return counts as a space, so files with Windows line ends do not get it
        // stuck to their last word.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // A lone # has a blank or the end of the line after it. Past the first word only such a #
        // starts a comment, so "press #12" keeps #12 as an object id.
        const bool lone = line[i] == '#' && (i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t');
        if (line[i] == '#' && (out.empty() || lone)) break;  // a comment
        Token t;
        const std::size_t start = i;
        // A word runs until a blank outside quotes. Quoted and plain stretches join into one word,
        // so timezone="A B" gives the text timezone=A B.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] != '"') {
                t.text += line[i++];
                continue;
            }
            // Set even for "", so an empty quoted text is still a word with empty text.
            t.quoted = true;
            ++i;
            while (i < line.size() && line[i] != '"') {
                // Skips the backslash and takes the next character as it is, whichever it is; \n
                // in a script gives the letter n.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                t.text += line[i++];
            }
            // The line ended inside the quotes. Otherwise the character here is the closing quote,
            // which the next step passes over.
            if (i == line.size()) return std::nullopt;
            ++i;
        }
        t.raw = line.substr(start, i - start);
        out.push_back(std::move(t));
    }
    return out;
}

Script parseScript(const std::string& file, const std::string& text) {
    Script script;
    script.file = file;
    // Editors that save UTF-8 with a byte-order mark put it before the first command.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(byteOrderMark) ? text.substr(byteOrderMark.size()) : text);
    std::string line;
    // Blank and comment lines are counted too, so the numbers match those in an editor.
    for (int number = 1; std::getline(in, line); ++number) {
        const auto tokens = tokenize(line);
        const std::string where = file + ":" + std::to_string(number) + ": ";
        if (!tokens) {
            script.errors.push_back(where + "a quoted text is not closed");
            continue;
        }
        if (tokens->empty()) continue;
        Command c;
        c.line = number;
        // The first word is the verb and is left out. It exists, because empty lines were skipped
        // just above.
        c.args.assign(tokens->begin() + 1, tokens->end());
        try {
            parseCommand((*tokens)[0].text, c);
            // Inside the try block, so it is reached only if parseCommand did not throw. Commands
            // keep the order of the script.
            script.commands.push_back(std::move(c));
        } catch (const LineError& e) {
            script.errors.push_back(where + e.what);
        }
    }
    return script;
}

// There is no default case, so compilers that warn about unhandled enum values can point out a new
// Compare left out here. The "?" is for a value outside the enum.
const char* compareText(Compare compare) {
    switch (compare) {
    case Compare::Equal: return "==";
    case Compare::NotEqual: return "!=";
    case Compare::Less: return "<";
    case Compare::LessEqual: return "<=";
    case Compare::Greater: return ">";
    case Compare::GreaterEqual: return ">=";
    case Compare::Contains: return "contains";
    case Compare::NotContains: return "not contains";
    }
    return "?";
}

// Decides which grammar parseCondition applies. Prefs is not among these kinds, as it can be
// printed but not compared.
bool isListSubject(SubjectKind kind) {
    return kind == SubjectKind::Log || kind == SubjectKind::Analytics || kind == SubjectKind::Urls ||
           kind == SubjectKind::Sounds;
}

}  // namespace app
