// One numeric entry of the course editor: an input field read as a whole decimal
// number (or a decimal fraction). Text that is not a number never reaches the course:
// the last valid value stays in force, the field's text turns red and problem() says
// why, until the text is a number again.
#pragma once

#include <string>

namespace engine {
class InputField;
}

class NumberField {
public:
    NumberField() = default;
    /// `label` names the field in problem() ("Course index").
    NumberField(engine::InputField* field, std::string label) : field_(field), label_(std::move(label)) {}

    /// Reads the field into `value`; false (value kept, problem() set) when its text is not a
    /// whole number in the range of int.
    bool ReadInt(int& value);
    /// Reads the field into `value`; false (value kept, problem() set) when its text is not a
    /// finite decimal number.
    bool ReadFloat(float& value);
    /// Shows `value` in the field and clears the problem.
    void ShowInt(int value);
    /// Shows `value` in the field (at most three decimals) and clears the problem.
    void ShowFloat(float value);
    /// Why the last read failed; empty when it succeeded.
    const std::string& problem() const { return problem_; }
    engine::InputField* field() const { return field_; }

    /// `text` as a whole decimal integer: optional sign, digits only, within int.
    static bool ParseInt(const std::string& text, int& out);
    /// `text` as a finite decimal number ("1.25", "-3", ".5").
    static bool ParseFloat(const std::string& text, float& out);
    /// `value` with at most three decimals and no trailing zeros ("1.25", "-3").
    static std::string FormatFloat(float value);

private:
    void Mark(bool bad);

    engine::InputField* field_ = nullptr;
    std::string label_;
    std::string problem_;
};
