/*
 * Turns the text of an input field into a number and back. Reading goes through the static
 * parsers, which write their result only when the whole text is accepted, so a refused entry
 * leaves the caller's value as it was and the message can quote it. Showing a value formats it,
 * then clears the message and the red colour.
 */
#include "tools/editor/NumberField.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace {

const engine::Vec4 kTextColour(0.08f, 0.09f, 0.12f, 1);
const engine::Vec4 kBadColour(0.85f, 0.1f, 0.1f, 1);

}  // namespace

bool NumberField::ParseInt(const std::string& text, int& out) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+') ++begin;
    int v = 0;
    const auto r = std::from_chars(begin, end, v);
    // A partial match is refused too: "12a" stops at the "a", short of the end. The plus sign is
    // skipped above because from_chars does not accept one.
    if (begin == end || r.ec != std::errc() || r.ptr != end) return false;
    out = v;
    return true;
}

bool NumberField::ParseFloat(const std::string& text, float& out) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+') ++begin;
    float v = 0;
    const auto r = std::from_chars(begin, end, v, std::chars_format::fixed);
    // The fixed format leaves an exponent unread, so "1e3" is refused; from_chars does accept
    // "inf" and "nan", which isfinite turns away.
    if (begin == end || r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string NumberField::FormatFloat(float value) {
    // The largest float needs 39 digits, a sign, a point and three decimals, 44 characters, so it
    // fits.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(value));
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point stops the zero stripping, so 100.000 becomes "100." and then "100"; -0.0001 prints
    // as "-0.000" and ends as "0".
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

void NumberField::Mark(bool bad) {
    if (field_ != nullptr && field_->textComponent != nullptr)
        field_->textComponent->color = bad ? kBadColour : kTextColour;
}

bool NumberField::ReadInt(int& value) {
    if (field_ == nullptr) return false;
    const std::string& text = field_->text();
    if (ParseInt(text, value)) {
        problem_.clear();
        Mark(false);
        return true;
    }
    problem_ = label_ + ": \"" + text + "\" is not a whole number; keeping " + std::to_string(value);
    Mark(true);
    return false;
}

bool NumberField::ReadFloat(float& value) {
    if (field_ == nullptr) return false;
    const std::string& text = field_->text();
    if (ParseFloat(text, value)) {
        problem_.clear();
        Mark(false);
        return true;
    }
    problem_ = label_ + ": \"" + text + "\" is not a number; keeping " + FormatFloat(value);
    Mark(true);
    return false;
}

void NumberField::ShowInt(int value) {
    if (field_ != nullptr) field_->SetText(std::to_string(value));
    problem_.clear();
    Mark(false);
}

void NumberField::ShowFloat(float value) {
    if (field_ != nullptr) field_->SetText(FormatFloat(value));
    problem_.clear();
    Mark(false);
}
