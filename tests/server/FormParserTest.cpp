/*
 * Checks how a form body is turned into an ordered list of decoded keys and values, and which
 * bodies are refused. Good bodies are compared field by field; for bad ones there must be no
 * result and an error text must be set.
 */
#include <gtest/gtest.h>

#include "server/http/FormParser.h"

namespace server {
namespace {

using Fields = std::vector<game::ParamsKeyAndValue>;

TEST(FormParserTest, DecodesFieldsInOrder) {
    struct Case {
        const char* body;
        Fields fields;
    };
    // Splitting comes before decoding, so %3D and %26 stay inside the value "x=y&z". An empty body
    // is a valid form without fields, not an error.
    const Case cases[] = {
        {"", {}},
        {"a=1", {{"a", "1"}}},
        {"score=&page=-1", {{"score", ""}, {"page", "-1"}}},
        {"b=2&a=1", {{"b", "2"}, {"a", "1"}}},
        {"n=a+b%20c", {{"n", "a b c"}}},
        {"n=%E3%81%82%e3%81%84", {{"n", "あい"}}},
        {"n=%27%3B--", {{"n", "';--"}}},
        {"n=x%3Dy%26z", {{"n", "x=y&z"}}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto got = FormParser::Parse(c.body, error);
        ASSERT_TRUE(got) << c.body << ": " << error;
        ASSERT_EQ(got->size(), c.fields.size()) << c.body;
        for (size_t i = 0; i < got->size(); ++i) {
            EXPECT_EQ((*got)[i].key, c.fields[i].key) << c.body;
            EXPECT_EQ((*got)[i].value, c.fields[i].value) << c.body;
        }
    }
}

TEST(FormParserTest, RefusesWhatTheGameNeverSends) {
    const std::string tooMany = [] {
        std::string s;
        // The loop includes kMaxFields itself, giving one field too many; the keys differ, so the
        // count is what gets it refused.
        for (int i = 0; i <= static_cast<int>(FormParser::kMaxFields); ++i)
            s += (i ? "&k" : "k") + std::to_string(i) + "=v";
        return s;
    }();
    // Among the escapes, %C0%AF is an overlong form and %ED%A0%80 a lone surrogate, neither of
    // which is valid UTF-8.
    const std::string bodies[] = {
        "a",    "a=1&",  "&a=1",  "a=1&&b=2", "=1",    "a=1&a=2",     "a=%",
        "a=%4", "a=%zz", "a=%FF", "a=%C0%AF", "%FF=1", "a=%ED%A0%80", tooMany,
    };
    for (const std::string& body : bodies) {
        std::string error;
        EXPECT_FALSE(FormParser::Parse(body, error)) << body;
        EXPECT_FALSE(error.empty()) << body;
    }
}

}  // namespace
}  // namespace server
