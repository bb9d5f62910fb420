/*
 * Turns engine values into Readings and tests them against the text of a scenario line. readField
 * follows a reflected type down through records and arrays, readValue handles a variant, and both
 * end in the Reading factories, which store the value by kind and build its shown text alongside.
 * holds lets the kind of the actual value decide how the expected text is parsed, and throws
 * ScenarioError when the text or the operator does not suit that kind. checkList stands apart: it
 * searches plain strings and reports how many of them the check used up.
 */
#include "app/scenario/readings.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/runtime/component.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/scene/binding.hpp"

namespace app {
namespace {

// Used when the line gives no tolerance. It easily covers float rounding: 0.1f widened to double
// is off from 0.1 by about 1.5e-9.
constexpr double kDefaultTolerance = 1e-4;

// The JSON form, so quotes, backslashes and line breaks in the text come out escaped. The text
// must be valid UTF-8, or dump throws.
std::string quote(const std::string& text) { return nlohmann::json(text).dump(); }

std::optional<double> parseNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The number must fill the whole text: "12abc", "" and "+1" all give nothing. "inf" does parse
    // here, unlike in scenarioNumber.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// "[1, 2, 3]", "1,2,3" or "1 2 3".
std::optional<std::vector<double>> parseNumbers(std::string text) {
    if (!text.empty() && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    std::vector<double> out;
    std::string part;
    auto flush = [&]() {
        // Comma and space both end a part, so "1, 2" meets an empty part between them; skipping it
        // keeps that from being an error.
        if (part.empty()) return true;
        const auto n = parseNumber(part);
        part.clear();
        if (!n) return false;
        out.push_back(*n);
        return true;
    };
    for (const char c : text) {
        if (c == ',' || c == ' ') {
            if (!flush()) return std::nullopt;
        } else {
            part += c;
        }
    }
    if (!flush()) return std::nullopt;
    // "[]" and blank text give an empty vector rather than nullopt, which leaves the count for the
    // caller to judge.
    return out;
}

// The items of a list as written, "[a, "b c", [1,2]]": split at the commas outside quotes and
// brackets, each item trimmed and unquoted (`raw` keeps the quotes). Nothing when it is not a list.
std::optional<std::vector<Token>> listItems(const std::string& text) {
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    std::vector<Token> items;
    Token item;
    int depth = 0;
    bool inQuotes = false;
    auto flush = [&]() {
        const auto first = item.raw.find_first_not_of(' ');
        const auto last = item.raw.find_last_not_of(' ');
        // An item of nothing but blanks becomes an empty item and is not dropped, so "[a,,b]" has
        // three.
        item.raw = first == std::string::npos ? "" : item.raw.substr(first, last - first + 1);
        // A quoted item keeps what was gathered between its quotes, outer blanks included; any
        // other takes its trimmed raw form.
        if (!item.quoted) item.text = item.raw;
        items.push_back(std::move(item));
        item = {};
    };
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i];
        // A backslash takes the next character literally, so an escaped quote does not end the
        // quoted part. `raw` keeps both characters, `text` just the second. The bound on i keeps
        // the list's closing bracket from being taken as the escaped character.
        if (inQuotes && c == '\\' && i + 2 < text.size()) {
            item.raw += c;
            item.text += text[++i];
            item.raw += text[i];
            continue;
        }
        // Quotes inside a nested list stay in `raw` untouched, because that list is split by a
        // later call when holds compares it.
        if (c == '"' && depth == 0) {
            inQuotes = !inQuotes;
            item.quoted = true;
        } else if (inQuotes) {
            item.text += c;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 0) {
            flush();
            continue;
        }
        item.raw += c;
    }
    if (inQuotes || depth != 0) return std::nullopt;
    // The last item has no comma after it. "[]" and "[ ]" give no items, while "[a,]" gives two,
    // the second empty.
    if (!items.empty() || item.raw.find_first_not_of(' ') != std::string::npos) flush();
    return items;
}

std::string listOf(const std::vector<std::string>& items, const char* open, const char* close) {
    std::string out = open;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
    return out + close;
}

bool ordered(double a, double b, Compare compare, double tolerance) {
    // The tolerance widens equality and narrows the strict comparisons to match. At 1e-4, 1.00005
    // against 1 is Equal, LessEqual and GreaterEqual, but neither Less nor Greater.
    switch (compare) {
    case Compare::Equal: return std::fabs(a - b) <= tolerance;
    case Compare::NotEqual: return std::fabs(a - b) > tolerance;
    case Compare::Less: return a < b - tolerance;
    case Compare::LessEqual: return a <= b + tolerance;
    case Compare::Greater: return a > b + tolerance;
    case Compare::GreaterEqual: return a >= b - tolerance;
    default: return false;
    }
}

// For kinds without an order: the caller works out whether the values are equal, and this applies
// the operator to that answer. `actual` serves just the error message.
bool equality(bool equal, Compare compare, const Reading& actual) {
    if (compare == Compare::Equal) return equal;
    if (compare == Compare::NotEqual) return !equal;
    throw ScenarioError(std::string(compareText(compare)) + " compares numbers, and " + actual.shown + " is not one");
}

}  // namespace

std::string formatFloat(float value) {
    char buffer[64];
    // Gives the fewest digits that read back as the same float: 0.1f becomes 0.1.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

Reading Reading::ofNumber(double value) {
    Reading r;
    r.kind = Kind::Number;
    r.number = value;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    r.shown.assign(buffer, result.ptr);
    return r;
}

Reading Reading::ofFloat(float value) {
    Reading r = ofNumber(value);
    // Replaces the text ofNumber made from the widened double, which for 0.1f would be
    // 0.10000000149011612. Comparisons still use the double.
    r.shown = formatFloat(value);
    return r;
}

Reading Reading::ofBool(bool value) {
    Reading r;
    r.kind = Kind::Bool;
    r.flag = value;
    r.shown = value ? "true" : "false";
    return r;
}

Reading Reading::ofText(std::string value) {
    Reading r;
    r.kind = Kind::Text;
    // Must come before the move below, which empties `value`.
    r.shown = quote(value);
    r.text = std::move(value);
    return r;
}

Reading Reading::ofNumbers(std::vector<float> values) {
    Reading r;
    r.kind = Kind::Numbers;
    std::vector<std::string> parts;
    for (const float v : values) {
        r.numbers.push_back(v);
        parts.push_back(formatFloat(v));
    }
    r.shown = listOf(parts, "[", "]");
    return r;
}

Reading Reading::ofList(std::vector<Reading> items) {
    Reading r;
    r.kind = Kind::List;
    std::vector<std::string> parts;
    for (const Reading& item : items) parts.push_back(item.shown);
    r.shown = listOf(parts, "[", "]");
    r.items = std::move(items);
    return r;
}

Reading Reading::ofOther(std::string shown) {
    Reading r;
    r.kind = Kind::Other;
    r.shown = std::move(shown);
    return r;
}

// `member` must point at a value of the very type that `type` describes, as the casts below are
// unchecked. Record fields and array elements come back through this function, so nesting may go
// to any depth.
Reading readField(const engine::FieldType& type, const void* member) {
    using engine::FieldKind;
    switch (type.kind) {
    case FieldKind::Int: return Reading::ofNumber(*static_cast<const int*>(member));
    case FieldKind::Float: return Reading::ofFloat(*static_cast<const float*>(member));
    case FieldKind::Bool: return Reading::ofBool(*static_cast<const bool*>(member));
    case FieldKind::String: return Reading::ofText(*static_cast<const std::string*>(member));
    case FieldKind::Vec2: {
        const auto& v = *static_cast<const engine::Vec2*>(member);
        return Reading::ofNumbers({v.x, v.y});
    }
    case FieldKind::Vec3: {
        const auto& v = *static_cast<const engine::Vec3*>(member);
        return Reading::ofNumbers({v.x, v.y, v.z});
    }
    case FieldKind::Color: {
        const auto& c = *static_cast<const engine::Color*>(member);
        return Reading::ofNumbers({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Object: {
        const engine::SceneObject* o = static_cast<const engine::ObjectRef*>(member)->get();
        // A null reference is an Other reading, shown as the bare word null, while a path is a
        // Text and is shown in quotes.
        return o ? Reading::ofText(o->path()) : Reading::ofOther("null");
    }
    case FieldKind::Component: {
        const engine::Component* c = type.getComponent(member);
        return c ? Reading::ofText(c->object().path() + " [" + c->typeName() + "]") : Reading::ofOther("null");
    }
    case FieldKind::Asset: {
        const std::string name = type.assetName(member);
        return name.empty() ? Reading::ofOther("null") : Reading::ofText(name);
    }
    case FieldKind::Enum: {
        const int value = type.getEnum(member);
        const engine::EnumInfo* info = engine::TypeRegistry::global().findEnum(type.record);
        // An unregistered enum or a value outside the list is read as its number: with the values
        // Off and On, 1 reads as "On" and 5 as 5.
        if (info && value >= 0 && static_cast<std::size_t>(value) < info->values.size())
            return Reading::ofText(info->values[static_cast<std::size_t>(value)]);
        return Reading::ofNumber(value);
    }
    case FieldKind::Record: {
        const engine::TypeInfo* info = engine::TypeRegistry::global().find(type.record);
        std::vector<std::string> parts;
        if (info)
            for (const engine::FieldInfo* f : info->allFields())
                parts.push_back(quote(f->name) + ": " +
                                readField(f->type, f->address(const_cast<void*>(member))).shown);
        // A record is compared by this text alone, for example {"speed": 3, "on": true}, so the
        // field order and spacing here matter to scenario lines. An unregistered record shows as
        // {}.
        return Reading::ofOther(listOf(parts, "{", "}"));
    }
    case FieldKind::Array: {
        std::vector<Reading> items;
        void* vector = const_cast<void*>(member);
        for (std::size_t i = 0; i < type.size(member); ++i)
            items.push_back(readField(*type.element, type.elementAt(vector, i)));
        return Reading::ofList(std::move(items));
    }
    case FieldKind::Event: {
        std::vector<std::string> parts;
        for (const engine::Binding& b : static_cast<const engine::SceneEvent*>(member)->bindings)
            parts.push_back(quote(b.description));
        return Reading::ofOther(listOf(parts, "[", "]"));
    }
    }
    return Reading::ofOther("?");
}

Reading readValue(const engine::Value& value) {
    return std::visit(
        [](const auto& v) -> Reading {
            using V = std::decay_t<decltype(v)>;
            // An alternative with no branch of its own lands in the last one, which compiles only
            // if it can be tested for null and has object() and typeName().
            if constexpr (std::is_same_v<V, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<V, int>)
                return Reading::ofNumber(v);
            else if constexpr (std::is_same_v<V, float>)
                return Reading::ofFloat(v);
            else if constexpr (std::is_same_v<V, bool>)
                return Reading::ofBool(v);
            else if constexpr (std::is_same_v<V, std::string>)
                return Reading::ofText(v);
            else if constexpr (std::is_same_v<V, engine::ObjectRef>)
                return v ? Reading::ofText(v->path()) : Reading::ofOther("null");
            else
                return v ? Reading::ofText(v->object().path() + " [" + v->typeName() + "]") : Reading::ofOther("null");
        },
        value);
}

bool holds(const Reading& actual, Compare compare, const Token& expected, std::optional<double> tolerance) {
    const double tol = tolerance.value_or(kDefaultTolerance);
    const std::string& e = expected.text;
    switch (actual.kind) {
    case Reading::Kind::Number: {
        const auto n = parseNumber(e);
        if (!n) throw ScenarioError("the expected value \"" + e + "\" is not a number, and " + actual.shown + " is");
        return ordered(actual.number, *n, compare, tol);
    }
    case Reading::Kind::Bool:
        if (e != "true" && e != "false")
            throw ScenarioError("expected true or false to compare with, not \"" + e + "\"");
        return equality(actual.flag == (e == "true"), compare, actual);
    case Reading::Kind::Numbers: {
        const auto n = parseNumbers(e);
        if (!n || n->size() != actual.numbers.size())
            throw ScenarioError("the expected value \"" + e + "\" is not " + std::to_string(actual.numbers.size()) +
                                " numbers like " + actual.shown);
        bool equal = true;
        // The sizes were found equal above, so both indexes are valid. Each pair must agree within
        // the tolerance: one number that is off makes the whole reading unequal.
        for (std::size_t i = 0; i < n->size(); ++i) equal = equal && std::fabs(actual.numbers[i] - (*n)[i]) <= tol;
        return equality(equal, compare, actual);
    }
    case Reading::Kind::List: {
        // `raw` still has the inner quotes, without which ["a, b", c] would split into three
        // items. If the whole list was written in quotes, `raw` starts with a quote mark and the
        // unquoted text is used.
        const auto parts = listItems(expected.raw.starts_with('[') ? expected.raw : e);
        if (!parts) throw ScenarioError("the expected value \"" + e + "\" is not a list like " + actual.shown);
        // Lists of different length are merely unequal, whereas Numbers of different length throw.
        // The loop stops at the first difference, so a later item of the wrong kind is not reached
        // and cannot throw.
        bool equal = parts->size() == actual.items.size();
        for (std::size_t i = 0; equal && i < parts->size(); ++i)
            equal = holds(actual.items[i], Compare::Equal, (*parts)[i], tolerance);
        return equality(equal, compare, actual);
    }
    // Text must match exactly; the tolerance plays no part.
    case Reading::Kind::Text: return equality(actual.text == e, compare, actual);
    case Reading::Kind::Other:
    case Reading::Kind::None: return equality(actual.shown == e, compare, actual);
    }
    return false;
}

ListCheck checkList(const std::vector<std::string>& entries, Compare compare, const std::string& text) {
    ListCheck check;
    const auto match = std::find_if(entries.begin(), entries.end(),
                                    [&](const std::string& e) { return e.find(text) != std::string::npos; });
    const bool found = match != entries.end();
    if (compare == Compare::Contains) {
        check.holds = found;
        // One past the first match, so a search can go on behind it: a match at index 2 of 5
        // entries consumes 3. No match consumes nothing, which leaves the entries for another try.
        // An empty `text` matches the first entry.
        check.consumed = found ? static_cast<std::size_t>(match - entries.begin()) + 1 : 0;
    } else {
        // Any operator other than Contains is taken as its opposite. That answer depends on all
        // the entries, so all are consumed.
        check.holds = !found;
        check.consumed = entries.size();
    }
    std::vector<std::string> quoted;
    for (const std::string& e : entries) quoted.push_back(quote(e));
    check.got = entries.empty() ? "none" : listOf(quoted, "[", "]");
    return check;
}

}  // namespace app
