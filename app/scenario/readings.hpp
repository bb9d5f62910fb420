#pragma once
// Readings: values as the scenario runner prints and compares them.
//
// Numbers print in their shortest exact form (2.5, 0.1), texts in double quotes, vectors and colours
// as [x, y, z], records as {"field": value, ...}, arrays as [...], object references as the object's
// path ("Canvas/Title") and component references as "Canvas/Title [Text]", or null when empty.
// Arrays compare item by item, each as its own kind, so a list of names matches as testers write it:
// [Primer, Red], ["Primer", "Red"] or "[Primer, Red]".
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/scenario/script.hpp"
#include "engine/runtime/reflection.hpp"

namespace app {

// A problem with the scenario itself (an unknown path, a value that cannot be compared): the run of
// the file stops with exit code 2.
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Reading {
    enum class Kind { Number, Bool, Text, Numbers, List, Other, None };
    Kind kind = Kind::None;
    double number = 0;
    bool flag = false;
    std::string text;  // Text: the string itself
    std::vector<double> numbers;
    std::vector<Reading> items;  // List
    std::string shown = "none";

    static Reading ofNumber(double value);
    static Reading ofFloat(float value);
    static Reading ofBool(bool value);
    static Reading ofText(std::string value);
    static Reading ofNumbers(std::vector<float> values);
    static Reading ofList(std::vector<Reading> items);
    static Reading ofOther(std::string shown);
};

// The shortest text that reads back as the same float.
std::string formatFloat(float value);

// The value of a registered field stored at `member`.
Reading readField(const engine::FieldType& type, const void* member);

// What an operation returned: none when it returned nothing.
Reading readValue(const engine::Value& value);

// Whether `actual OP expected` holds. Numbers compare within `tolerance` (default 1e-4); == and !=
// work for every kind, the orderings for numbers only. Throws ScenarioError when `expected` cannot be
// read as the actual value's kind.
bool holds(const Reading& actual, Compare compare, const Token& expected, std::optional<double> tolerance);

// A contains / not contains check of a list subject's entries since its last check. `contains` holds
// when an entry has the text and consumes the entries up to and including the first such one, so the
// next check starts after it (a failing `contains` consumes nothing); `not contains` holds when no
// entry has the text and consumes every entry it looked at.
struct ListCheck {
    bool holds = false;
    std::size_t consumed = 0;
    std::string got;  // the entries looked at, for a failure: ["a", "b"] or none
};
ListCheck checkList(const std::vector<std::string>& entries, Compare compare, const std::string& text);

}  // namespace app
