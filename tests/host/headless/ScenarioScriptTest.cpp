/*
 * Checks how scenario text is turned into commands, without running any of them. Single lines go
 * through onlyCommand(), whose result the tests compare field by field, while scripts of several
 * lines go to parse() directly. One bad line refuses the whole script, and the ScenarioFailure
 * passed in then holds its number and the reason. Everything here is text in and values out, so no
 * session or application is set up.
 */
#include "platform/host/headless/ScenarioScript.h"

#include <gtest/gtest.h>

namespace {

using host::ScenarioCommand;
using host::ScenarioScript;
using Kind = ScenarioCommand::Kind;

// For a line that must give exactly one command. Otherwise it returns a default command, so the
// caller's comparisons have something to work on instead of an index out of range.
ScenarioCommand onlyCommand(const std::string& line)
{
    host::ScenarioFailure failure;
    auto script = ScenarioScript::parse(line, &failure);
    // EXPECT and not ASSERT, because the ASSERT macros can only be used in functions that return
    // void.
    EXPECT_TRUE(script) << line << " -> " << failure.message();
    if (!script || script->commands().size() != 1)
        return {};
    return script->commands()[0];
}

TEST(ScenarioScriptTest, ReadsEveryCommandWithItsArguments)
{
    auto drag = onlyCommand("drag 300 240.5 20 -4 1.5");
    EXPECT_EQ(drag.kind, Kind::Drag);
    // 240.5 has an exact float value, so comparing for equality is sound.
    EXPECT_EQ(drag.point, (ui::Point{300, 240.5f}));
    EXPECT_EQ(drag.endPoint, (ui::Point{20, -4}));
    EXPECT_DOUBLE_EQ(drag.seconds, 1.5);
    // The time is optional for a drag and defaults to 0.3 seconds.
    EXPECT_DOUBLE_EQ(onlyCommand("drag 1 2 3 4").seconds, 0.3);

    auto pinch = onlyCommand("  pinch 160 240 2.5   # zoom in");
    EXPECT_EQ(pinch.kind, Kind::Pinch);
    EXPECT_FLOAT_EQ(pinch.scale, 2.5f);
    // The source loses the indentation but keeps the trailing comment, although the arguments were
    // read without it.
    EXPECT_EQ(pinch.source, "pinch 160 240 2.5   # zoom in");

    auto expect = onlyCommand("expect-tag -19 hidden");
    EXPECT_EQ(expect.tag, -19);
    EXPECT_EQ(expect.expectation, ScenarioCommand::Expectation::Hidden);

    // Only the one space after the command word is a separator; the second belongs to the text.
    EXPECT_EQ(onlyCommand("type  two  spaces").text, " two  spaces") << "typed text is taken as written";
    EXPECT_EQ(onlyCommand("tap-text Save as #2").text, "Save as #2") << "no comments inside a text";
    EXPECT_EQ(onlyCommand("expect-text \"Page 2\"").text, "Page 2");
    EXPECT_EQ(onlyCommand("key backspace").key, ui::Key::Backspace);
    EXPECT_EQ(onlyCommand("key left").key, ui::Key::Left);
    EXPECT_FALSE(onlyCommand("key left").shortcut);
    EXPECT_EQ(onlyCommand("key ctrl+s").shortcut, ui::KeyCommand::withCommand(U's'));
    EXPECT_EQ(onlyCommand("key ctrl+P").shortcut, ui::KeyCommand::withCommand(U'p')) << "lower case, as Shift would";
    auto wheel = onlyCommand("wheel 160 240.5 -2.5");
    EXPECT_EQ(wheel.kind, Kind::Wheel);
    EXPECT_EQ(wheel.point, (ui::Point{160, 240.5f}));
    EXPECT_DOUBLE_EQ(wheel.notches, -2.5);
    auto drop = onlyCommand("drop my photos/a.jpg");
    EXPECT_EQ(drop.kind, Kind::Drop);
    EXPECT_EQ(drop.text, "my photos/a.jpg");
    EXPECT_DOUBLE_EQ(onlyCommand("wait-for-tag 3 0.5").seconds, 0.5);
    EXPECT_DOUBLE_EQ(onlyCommand("wait-for-tag 3").seconds, 5);
    // The bare word cancel is an answer of its own and not a file name.
    EXPECT_TRUE(onlyCommand("pick-photo cancel").cancelPicker);
    EXPECT_EQ(onlyCommand("pick-photo my photos/a.jpg").text, "my photos/a.jpg");
    EXPECT_EQ(onlyCommand("memory-warning").kind, Kind::MemoryWarning);
}

TEST(ScenarioScriptTest, WaitForTextKeepsBothReadingsOfATrailingNumber)
{
    // The 2 may be part of the text or a time limit. The command holds both readings: "Page 2"
    // with the default 5 seconds, and "Page" with 2 seconds.
    auto plain = onlyCommand("wait-for-text Page 2");
    EXPECT_EQ(plain.text, "Page 2");
    EXPECT_DOUBLE_EQ(plain.seconds, 5);
    ASSERT_TRUE(plain.shorterText);
    EXPECT_EQ(*plain.shorterText, "Page");
    EXPECT_DOUBLE_EQ(plain.shorterTextSeconds, 2);

    auto quoted = onlyCommand("wait-for-text \"Page 2\" 3");
    EXPECT_EQ(quoted.text, "Page 2");
    EXPECT_DOUBLE_EQ(quoted.seconds, 3);
    // The closing quote settles where the text ends, so no second reading is kept.
    EXPECT_FALSE(quoted.shorterText);

    EXPECT_FALSE(onlyCommand("wait-for-text Done").shorterText);
}

TEST(ScenarioScriptTest, SkipsCommentsAndBlankLinesButCountsThem)
{
    auto script = ScenarioScript::parse("# start\n\n   \r\ntap 1 2\r\n  # indented comment\nquit\n", nullptr);
    ASSERT_TRUE(script);
    ASSERT_EQ(script->commands().size(), 2u);
    EXPECT_EQ(script->commands()[0].line, 4);
    EXPECT_EQ(script->commands()[1].line, 6);
    EXPECT_EQ(script->commands()[1].kind, Kind::Quit);
}

TEST(ScenarioScriptTest, ReportsTheFirstBadLineBeforeAnythingRuns)
{
    // Each reason is compared in full, so a change of wording in the parser has to be repeated
    // here. Note that nan is refused even though readers such as strtod accept it, and that a tag
    // must be a whole number.
    const struct {
        const char* line;
        const char* reason;
    } bad[] = {
        {"swipe 1 2", "unknown command 'swipe'"},
        {"tap 1", "wrong number of arguments"},
        {"tap 1 2 3", "wrong number of arguments"},
        {"tap 1 y", "'y' is not a number"},
        {"tap 1 nan", "'nan' is not a number"},
        {"pinch 1 2 0", "the scale must be above 0"},
        {"drag 1 2 3 4 -1", "the time cannot be negative"},
        {"wait -1", "the time cannot be negative"},
        {"tap-tag 2.5", "'2.5' is not a tag"},
        {"wait-for-tag 3 soon", "'soon' is not a time in seconds"},
        {"expect-tag 3 shown", "expects visible, hidden or absent after the tag"},
        {"key enter", "expects return, backspace, escape, left, right, up, down, home, end, delete or ctrl+LETTER"},
        {"key ctrl+1", "expects return, backspace, escape, left, right, up, down, home, end, delete or ctrl+LETTER"},
        {"key ctrl+st", "expects return, backspace, escape, left, right, up, down, home, end, delete or ctrl+LETTER"},
        {"key alt+s", "expects return, backspace, escape, left, right, up, down, home, end, delete or ctrl+LETTER"},
        {"wheel 1 2", "wrong number of arguments"},
        {"wheel 1 2 0", "the notches must be between -100 and 100, and not 0"},
        {"wheel 1 2 -101", "the notches must be between -100 and 100, and not 0"},
        {"drop", "needs a file name"},
        {"type", "needs a text"},
        {"expect-text   ", "needs a text"},
        {"screenshot", "needs a file name"},
        {"quit now", "takes no arguments"},
    };
    for (const auto& entry : bad) {
        host::ScenarioFailure failure;
        // The bad line comes third, after a valid command and a comment, so the expected number 3
        // shows that comments are counted.
        auto script = ScenarioScript::parse(std::string("wait 1\n# fine so far\n") + entry.line + "\nquit\n", &failure);
        EXPECT_FALSE(script) << entry.line;
        EXPECT_EQ(failure.line, 3) << entry.line;
        EXPECT_EQ(failure.reason, entry.reason) << entry.line;
    }
    host::ScenarioFailure failure;
    // The blank first line counts, and the message shows the command without the blanks around it.
    ScenarioScript::parse("\n  tap 1 y  \n", &failure);
    EXPECT_EQ(failure.message(), "line 2: tap 1 y: 'y' is not a number");
}

} // namespace
