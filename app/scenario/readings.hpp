#pragma once
// Readings: values as the scenario runner prints and compares them.
//
// Numbers print in their shortest exact form (2.5, 0.1), texts in double quotes, vectors and colours
// as [x, y, z], records as {"field": value, ...}, arrays as [...], object references as the object's
// path ("Canvas/Title") and component references as "Canvas/Title [Text]", or null when empty.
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
    enum class Kind { Number, Bool, Text, Numbers, Other, None };
    Kind kind = Kind::None;
    double number = 0;
    bool flag = false;
    std::string text;  // Text: the string itself
    std::vector<double> numbers;
    std::string shown = "none";

    static Reading ofNumber(double value);
    static Reading ofFloat(float value);
    static Reading ofBool(bool value);
    static Reading ofText(std::string value);
    static Reading ofNumbers(std::vector<float> values);
    static Reading ofOther(std::string shown);
};

// The shortest text that reads back as the same float.
std::string formatFloat(float value);

// The value of a registered field stored at `member`.
Reading readField(const engine::FieldType& type, const void* member);

// Whether `actual OP expected` holds. Numbers compare within `tolerance` (default 1e-4); == and !=
// work for every kind, the orderings for numbers only. Throws ScenarioError when `expected` cannot be
// read as the actual value's kind.
bool holds(const Reading& actual, Compare compare, const Token& expected, std::optional<double> tolerance);

}  // namespace app
