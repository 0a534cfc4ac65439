/*
 * Feeds texts to the JSON reader and compares the whole result, flattened to one line by a small
 * recursive renderer, with an expected rendering or with a refusal. Each table row picks one of
 * two entry points, one taking any top-level value and one taking only an array, and both share
 * the same checks. A refusal has to come with an error text as well as an empty result. Two
 * shorter tests cover finding members by key and the offset that ends the error text.
 */
#include "platform/base/JsonReader.h"

#include <gtest/gtest.h>

#include <cstdio>

using base::JsonReader;
using base::JsonValue;

namespace {

// A compact rendering to compare whole documents with (strings unescaped).
std::string render(const JsonValue& value)
{
    switch (value.type()) {
    case JsonValue::Type::Null:
        return "null";
    case JsonValue::Type::Bool:
        return value.boolValue() ? "true" : "false";
    // 17 significant digits are enough to tell any two doubles apart, and %g drops trailing zeros,
    // so 1e3 renders as 1000 and 12345678901234567890 as 1.2345678901234567e+19. The longest such
    // text is well under 32 characters.
    case JsonValue::Type::Number: {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value.numberValue());
        return text;
    }
    case JsonValue::Type::String:
        return '"' + value.stringValue() + '"';
    case JsonValue::Type::Array: {
        std::string text = "[";
        // A text longer than the opening bracket means an element is already there, so the comma
        // goes in front of each element but the first. Objects use the same test.
        for (const auto& element : value.elements())
            text += (text.size() > 1 ? "," : "") + render(element);
        return text + "]";
    }
    case JsonValue::Type::Object: {
        std::string text = "{";
        // Members are written in the order members() yields them, without sorting, so an expected
        // text has to list its keys in that order.
        for (const auto& [key, member] : value.members())
            text += (text.size() > 1 ? ",\"" : "\"") + key + "\":" + render(member);
        return text + "}";
    }
    }
    // Reached only when type() matches none of the cases above; it keeps every path returning a
    // string.
    return "?";
}

// Empty arrays inside each other: nested(3) is [[[]]].
std::string nested(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// Any sends the text to parse, ArrayOnly to parseArray, which also refuses well-formed documents
// whose top level is something else.
enum class Mode { Any, ArrayOnly };

struct Case {
    const char* what;
    Mode mode;
    std::string text;
    std::optional<std::string> expected; // the rendering, or null for no value
};

} // namespace

TEST(JsonReaderTest, InputsGiveTheirOutcomes)
{
    // The expected texts are in render's form, so whitespace is gone and escapes are already
    // decoded. EF BF BD is U+FFFD in UTF-8, put in place of a surrogate without its partner. Where
    // a literal is split before a letter such as b, the split keeps that letter from being read as
    // one more hex digit. The two depth rows place the nesting limit at 1,000 or more but below
    // 2,000.
    const std::vector<Case> cases = {
        {"package list", Mode::ArrayOnly,
         R"([{"filename":"night.zip","size":"10240","type":2},{"filename":"b.zip","size":5,"type":"2"}])",
         R"([{"filename":"night.zip","size":"10240","type":2},{"filename":"b.zip","size":5,"type":"2"}])"},
        {"nested", Mode::Any, R"( {"a":[1,[true,{"b":null}]],"c":false} )",
         R"({"a":[1,[true,{"b":null}]],"c":false})"},
        {"numbers as doubles", Mode::Any, "[2, \"2\", -0.5, 1e3, 12345678901234567890]",
         "[2,\"2\",-0.5,1000,1.2345678901234567e+19]"},
        {"a top-level string", Mode::Any, "\"x\"", "\"x\""},
        {"a top-level number", Mode::Any, " 42 ", "42"},
        {"a top-level null", Mode::Any, "null", "null"},
        {"two top-level values", Mode::Any, "1 2", std::nullopt},
        {"two top-level values with a comma", Mode::Any, "1,2", std::nullopt},
        {"a scalar closing a bracket", Mode::Any, "1],[2", std::nullopt},
        {"an object for an array", Mode::ArrayOnly, R"({"a":1})", std::nullopt},
        {"a string for an array", Mode::ArrayOnly, "\"[1]\"", std::nullopt},
        {"trailing comma", Mode::ArrayOnly, "[1,]", std::nullopt},
        {"unclosed object", Mode::Any, R"({"a":1)", std::nullopt},
        {"garbage after the value", Mode::ArrayOnly, "[1] x", std::nullopt},
        {"single quotes", Mode::Any, "{'a':1}", std::nullopt},
        {"an HTML page", Mode::ArrayOnly, "<html><body>Error</body></html>", std::nullopt},
        {"empty text", Mode::Any, "", std::nullopt},
        {"empty text for an array", Mode::ArrayOnly, "", std::nullopt},
        {"only whitespace", Mode::Any, " \n\t ", std::nullopt},
        {"1,000 deep", Mode::ArrayOnly, nested(1000), nested(1000)},
        {"2,000 deep", Mode::ArrayOnly, nested(2000), std::nullopt},
        {"a number too large", Mode::ArrayOnly, "[1e400]", std::nullopt},
        {"a lone high surrogate", Mode::ArrayOnly, R"(["\ud800"])", "[\"\xEF\xBF\xBD\"]"},
        {"a lone low surrogate", Mode::ArrayOnly, R"(["a\udc00b"])", "[\"a\xEF\xBF\xBD" "b\"]"},
        {"a surrogate pair", Mode::ArrayOnly, R"(["\ud83d\ude00"])", "[\"\xF0\x9F\x98\x80\"]"},
        {"a lone surrogate in a key", Mode::Any, R"({"\ud800":1})", "{\"\xEF\xBF\xBD\":1}"},
        {"a duplicate key keeps the last", Mode::Any, R"({"a":1,"a":2})", R"({"a":2})"},
        {"UTF-8 strings", Mode::ArrayOnly, "[\"Gr\xC3\xBC\xC3\x9F" "e\",\"\xE6\x97\xA5\xE6\x9C\xAC\"]",
         "[\"Gr\xC3\xBC\xC3\x9F" "e\",\"\xE6\x97\xA5\xE6\x9C\xAC\"]"},
        {"escapes", Mode::ArrayOnly, R"(["a\"b\\c\u00e9"])", "[\"a\"b\\c\xC3\xA9\"]"},
        {"invalid UTF-8", Mode::ArrayOnly, "[\"\xFF\"]", std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        // Fresh for each row, so a message left by an earlier refusal can't satisfy the check for
        // a non-empty error.
        std::string error;
        const auto value = testCase.mode == Mode::Any ? JsonReader::parse(testCase.text, &error)
                                                      : JsonReader::parseArray(testCase.text, &error);
        if (testCase.expected) {
            ASSERT_TRUE(value) << error;
            EXPECT_EQ(render(*value), *testCase.expected);
        } else {
            // The streamed part is evaluated only when the expectation fails, which is when value
            // holds something to render.
            EXPECT_FALSE(value) << render(*value);
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(JsonReaderTest, MembersAreFoundByKey)
{
    const auto value = JsonReader::parse(R"({"filename":"a.zip","size":10240,"tags":[]})");
    ASSERT_TRUE(value);
    ASSERT_TRUE(value->member("size"));
    EXPECT_EQ(value->member("size")->numberValue(), 10240);
    EXPECT_EQ(value->member("filename")->stringValue(), "a.zip");
    // Keys match by exact case.
    EXPECT_FALSE(value->member("Size"));
    // Asking an array for a member gives an empty result, not a failure.
    EXPECT_FALSE(value->member("tags")->member("size")); // no object
}

TEST(JsonReaderTest, TheErrorNamesTheProblemAndWhere)
{
    std::string error;
    EXPECT_FALSE(JsonReader::parse("[1,,2]", &error));
    EXPECT_NE(error.find("offset"), std::string::npos) << error;
    // Offsets count in the text as given, though a top-level scalar is parsed wrapped.
    std::string wrappedError;
    EXPECT_FALSE(JsonReader::parse("1 x", &wrappedError));
    // "1 x" is three characters long, so offset 3 is its end. An offset counted in the wrapped
    // text would be larger by whatever the wrapping puts in front.
    EXPECT_TRUE(wrappedError.ends_with("offset 3")) << wrappedError;
    // A default string_view has a null data pointer besides its zero length, and is refused like
    // other empty text.
    EXPECT_FALSE(JsonReader::parse(std::string_view()));
}
