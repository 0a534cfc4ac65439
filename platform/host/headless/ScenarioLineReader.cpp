/*
 * Reads the arguments of a scenario line into the fields of its ScenarioCommand. The kind has to
 * be in the command before read() is called: read() switches on it and hands over to a reader for
 * that shape of arguments. The readers take their input from rest_, write into command_ and return
 * null or the complaint to show. Fields are written as they are read, so after a complaint the
 * command may be half filled and is not to be run. Readers that split into words accept a trailing
 * # comment; those that take a text keep the # as part of it.
 */
#include "platform/host/headless/ScenarioLineReader.h"

#include "platform/host/headless/EventSynthesizer.h"
#include "platform/services/RemoteNotificationPayload.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>

namespace host {

namespace {

using Kind = ScenarioCommand::Kind;

// Names are matched exactly, in lower case. A new kind needs an entry here, a case in read() and
// one in ScenarioRunner::perform().
const std::map<std::string, Kind> kCommandNames = {
    {"tap", Kind::Tap},
    {"double-tap", Kind::DoubleTap},
    {"drag", Kind::Drag},
    {"pinch", Kind::Pinch},
    {"tap-tag", Kind::TapTag},
    {"tap-text", Kind::TapText},
    {"type", Kind::Type},
    {"key", Kind::Key},
    {"wait", Kind::Wait},
    {"wait-for-tag", Kind::WaitForTag},
    {"wait-for-text", Kind::WaitForText},
    {"pick-photo", Kind::PickPhoto},
    {"expect-tag", Kind::ExpectTag},
    {"expect-text", Kind::ExpectText},
    {"screenshot", Kind::Screenshot},
    {"draw", Kind::Draw},
    {"dump-tree", Kind::DumpTree},
    {"background", Kind::Background},
    {"foreground", Kind::Foreground},
    {"memory-warning", Kind::MemoryWarning},
    {"quit", Kind::Quit},
    {"notify", Kind::Notify},
    {"notify-payload", Kind::NotifyPayload},
    {"mail-handler", Kind::MailHandler},
    {"network", Kind::Network},
    {"expect-mail", Kind::ExpectMail},
    {"expect-link", Kind::ExpectLink},
    {"wheel", Kind::Wheel},
    {"drop", Kind::Drop},
};

// A wheel turned further than this in one line spreads two fingers past any screen.
constexpr double kMostWheelNotches = 100;

// In the order the error message lists them.
const std::pair<const char*, ui::Key> kKeyNames[] = {
    {"return", ui::Key::Return}, {"backspace", ui::Key::Backspace}, {"escape", ui::Key::Escape},
    {"left", ui::Key::Left}, {"right", ui::Key::Right}, {"up", ui::Key::Up}, {"down", ui::Key::Down},
    {"home", ui::Key::Home}, {"end", ui::Key::End}, {"delete", ui::Key::Delete}};

// Case counts here, unlike in shortcutNamed(): "Return" is no key.
std::optional<ui::Key> keyNamed(const std::string& name)
{
    for (const auto& [keyName, key] : kKeyNames) {
        if (name == keyName)
            return key;
    }
    return std::nullopt;
}

// "ctrl+s": a letter with Ctrl, in either case (a shortcut's letter is lower case).
std::optional<ui::KeyCommand> shortcutNamed(const std::string& name)
{
    const std::string prefix = "ctrl+";
    // With the length fixed first, back() is the one character after the prefix: "ctrl+" and
    // "ctrl+ab" both stop here.
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    char letter = name.back();
    if (letter >= 'A' && letter <= 'Z')
        letter = char(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z')
        return std::nullopt;
    // The letter is between a and z by now, so widening it cannot meet a negative char.
    return ui::KeyCommand::withCommand(char32_t(letter));
}

// "a, b, c or ctrl+LETTER"
std::string keyNameList()
{
    std::string list;
    for (const auto& [name, key] : kKeyNames)
        list += std::string(name) + ", ";
    // Cuts the ", " left after the last name; this relies on the table not being empty.
    return list.substr(0, list.size() - 2) + " or ctrl+LETTER";
}

const std::map<std::string, ScenarioCommand::Expectation> kExpectationNames = {
    {"visible", ScenarioCommand::Expectation::Visible},
    {"hidden", ScenarioCommand::Expectation::Hidden},
    {"absent", ScenarioCommand::Expectation::Absent}};

// Words up to a trailing comment.
std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) {
        // A # starts a comment only at the start of a word: "10 20 # centre" gives two words,
        // while "a#b" stays one. Extraction never yields an empty word, so word[0] is there.
        if (word[0] == '#')
            break;
        words.push_back(word);
    }
    return words;
}

// The whole word has to be the number: "12px" stops the parse early and is refused. from_chars
// ignores the locale, so the decimal sign is a point everywhere, and it takes no leading plus. It
// does accept "inf" and "nan", hence the test for a finite value.
std::optional<double> numberFrom(const std::string& word)
{
    double value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Decimal, with an optional minus. "3.0" is refused because the parse stops at the point, and a
// value too large for int because from_chars reports it out of range.
std::optional<int> integerFrom(const std::string& word)
{
    int value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

// Takes off one enclosing pair of quotes and leaves inner ones alone. The length test keeps a lone
// quote character from counting as both ends of a pair.
std::string unquoted(const std::string& text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

} // namespace

// Appends the numbers to values. After a null answer a caller may index the first `required`
// values unchecked, but has to look at the size before using an optional one.
std::optional<std::string> ScenarioLineReader::readNumbers(std::size_t required, std::size_t optional,
                                                   std::vector<double>& values)
{
    auto words = wordsOf(rest_);
    if (words.size() < required || words.size() > required + optional)
        return std::string("wrong number of arguments");
    for (const auto& word : words) {
        auto value = numberFrom(word);
        if (!value)
            return "'" + word + "' is not a number";
        values.push_back(*value);
    }
    return std::nullopt;
}

// Serves tap, double-tap, pinch and drag. A pinch requires one number more, a drag allows one:
// "drag 10 20 30 40 0.5" needs four values and accepts the fifth, so the points are (10, 20) and
// (30, 40) and values[4] gives 0.5 seconds.
std::optional<std::string> ScenarioLineReader::readPoints(std::size_t points)
{
    std::vector<double> values;
    bool isDrag = command_.kind == Kind::Drag, isPinch = command_.kind == Kind::Pinch;
    if (auto problem = readNumbers(points * 2 + (isPinch ? 1 : 0), isDrag ? 1 : 0, values))
        return problem;
    command_.point = {float(values[0]), float(values[1])};
    if (isDrag) {
        command_.endPoint = {float(values[2]), float(values[3])};
        command_.seconds = values.size() > 4 ? values[4] : EventSynthesizer::kDefaultDragSeconds;
        if (command_.seconds < 0)
            return std::string("the time cannot be negative");
    }
    if (isPinch) {
        command_.scale = float(values[2]);
        // Tested after narrowing to float: 1e-60 is above 0 as a double but becomes 0 as a float,
        // and is refused.
        if (!(command_.scale > 0))
            return std::string("the scale must be above 0");
    }
    return std::nullopt;
}

// Reads only the tag. Up to extraWords further words are let through unread; the caller splits
// rest_ again to check them.
std::optional<std::string> ScenarioLineReader::readTag(std::size_t extraWords)
{
    auto words = wordsOf(rest_);
    if (words.empty() || words.size() > 1 + extraWords)
        return std::string("wrong number of arguments");
    auto tag = integerFrom(words[0]);
    if (!tag)
        return "'" + words[0] + "' is not a tag";
    command_.tag = *tag;
    return std::nullopt;
}

std::optional<std::string> ScenarioLineReader::readSecondsAfterTag()
{
    if (auto problem = readTag(1))
        return problem;
    auto words = wordsOf(rest_);
    // Stands when the line names no time. readTag(1) has left one or two words, so words[1] is the
    // only one still to look at.
    command_.seconds = EventSynthesizer::kDefaultWaitForSeconds;
    if (words.size() > 1) {
        auto seconds = numberFrom(words[1]);
        if (!seconds || *seconds < 0)
            return "'" + words[1] + "' is not a time in seconds";
        command_.seconds = *seconds;
    }
    return std::nullopt;
}

// `what` ends the complaint, as in "needs a text".
std::optional<std::string> ScenarioLineReader::readText(const char* what)
{
    // For "type" each blank and quote is a character to be typed, so the rest of the line is taken
    // untouched. Other texts lose their outer blanks and then one pair of quotes; blanks inside
    // the quotes survive. A text of just two quotes ends up empty and is refused.
    command_.text = command_.kind == Kind::Type ? rest_ : unquoted(trimmed(rest_));
    if (command_.text.empty())
        return std::string("needs ") + what;
    return std::nullopt;
}

// A number at the end of an unquoted line can be a time or part of the text, and the reader cannot
// tell which. It keeps both readings and ScenarioRunner::waitForText() accepts either. "Page 2"
// without quotes looks for "Page 2" for the default time and for "Page" for 2 seconds. Quotes
// settle it: with "Page 2" in quotes followed by 5, only that text is looked for, for 5 seconds.
std::optional<std::string> ScenarioLineReader::readWaitForText()
{
    auto text = trimmed(rest_);
    command_.seconds = EventSynthesizer::kDefaultWaitForSeconds;
    if (text.size() >= 2 && text.front() == '"') {
        auto close = text.find('"', 1);
        auto after = close == std::string::npos ? std::string() : trimmed(text.substr(close + 1));
        // If what follows the closing quote is neither nothing nor a number, the quotes are taken
        // as part of the text and the line is read as an unquoted one. A negative number does pass
        // this test, so that it is refused below as a time.
        if (close != std::string::npos && (after.empty() || numberFrom(after))) {
            command_.text = text.substr(1, close - 1);
            if (!after.empty())
                command_.seconds = *numberFrom(after);
            if (command_.seconds < 0)
                return std::string("the time cannot be negative");
            return command_.text.empty() ? std::optional<std::string>("needs a text") : std::nullopt;
        }
    }
    command_.text = text;
    if (text.empty())
        return std::string("needs a text");
    // The text is trimmed, so a blank found here has something on both sides and the shorter text
    // cannot be empty.
    auto lastSpace = text.find_last_of(" \t");
    if (lastSpace != std::string::npos) {
        auto seconds = numberFrom(text.substr(lastSpace + 1));
        // A negative number is no complaint in this form: "Score -5" is simply the text.
        if (seconds && *seconds >= 0) {
            command_.shorterText = trimmed(text.substr(0, lastSpace));
            command_.shorterTextSeconds = *seconds;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ScenarioLineReader::readNothing()
{
    if (!wordsOf(rest_).empty())
        return std::string("takes no arguments");
    return std::nullopt;
}

std::optional<std::string> ScenarioLineReader::readKey()
{
    auto words = wordsOf(rest_);
    const auto key = words.size() == 1 ? keyNamed(words[0]) : std::nullopt;
    // Named keys go first, a shortcut is tried only when none fits. When this reader succeeds
    // exactly one of them was found; shortcut being set is what tells the runner to ignore the key
    // field, which then still holds its default.
    command_.shortcut = words.size() == 1 && !key ? shortcutNamed(words[0]) : std::nullopt;
    if (!key && !command_.shortcut)
        return "expects " + keyNameList();
    if (key)
        command_.key = *key;
    return std::nullopt;
}

std::optional<std::string> ScenarioLineReader::readWheel()
{
    std::vector<double> values;
    if (auto problem = readNumbers(3, 0, values))
        return problem;
    command_.point = {float(values[0]), float(values[1])};
    command_.notches = values[2];
    // Both ends are included and fractions are allowed: 100 and 0.5 pass, 100.5 does not.
    if (command_.notches == 0 || std::abs(command_.notches) > kMostWheelNotches)
        return std::string("the notches must be between -100 and 100, and not 0");
    return std::nullopt;
}

std::optional<std::string> ScenarioLineReader::readWait()
{
    std::vector<double> values;
    if (auto problem = readNumbers(1, 0, values))
        return problem;
    // Zero is accepted, as a wait that takes no time.
    if (values[0] < 0)
        return std::string("the time cannot be negative");
    command_.seconds = values[0];
    return std::nullopt;
}

std::optional<std::string> ScenarioLineReader::readExpectation()
{
    if (auto problem = readTag(1))
        return problem;
    auto words = wordsOf(rest_);
    // readTag(1) also accepts a tag standing alone, so the missing second word is caught here. The
    // lookup before at() keeps at() from throwing.
    if (words.size() != 2 || !kExpectationNames.count(words[1]))
        return std::string("expects visible, hidden or absent after the tag");
    command_.expectation = kExpectationNames.at(words[1]);
    return std::nullopt;
}

std::optional<std::string> ScenarioLineReader::readPhotoAnswer()
{
    if (auto problem = readText("a picture file or cancel"))
        return problem;
    // Compared after the quotes are gone, so a quoted cancel cancels as well. A picture file of
    // that very name has to be written with a folder, as in ./cancel.
    command_.cancelPicker = command_.text == "cancel";
    return std::nullopt;
}

std::optional<std::string> ScenarioLineReader::readNotification()
{
    if (command_.kind == Kind::Notify) {
        // The text as written: quotes are part of it unless they enclose all of it.
        if (auto problem = readText("a text"))
            return problem;
        command_.payload = services::RemoteNotificationPayload::withAlert(command_.text);
        return std::nullopt;
    }
    // Only trimmed: the quotes in JSON belong to it.
    command_.text = trimmed(rest_);
    if (command_.text.empty())
        return std::string("needs a JSON object");
    std::string error;
    auto payload = services::RemoteNotificationPayload::fromJson(command_.text, &error);
    if (!payload)
        return "not a payload: " + error;
    command_.payload = std::move(*payload);
    return std::nullopt;
}

// The first word given is the one that sets `on`; both have to match exactly.
std::optional<std::string> ScenarioLineReader::readSwitch(const char* onWord, const char* offWord)
{
    auto words = wordsOf(rest_);
    if (words.size() != 1 || (words[0] != onWord && words[0] != offWord))
        return std::string("expects ") + onWord + " or " + offWord;
    command_.on = words[0] == onWord;
    return std::nullopt;
}

// There is no default case, so a compiler that checks switches over enums can point out a kind
// that was forgotten here.
std::optional<std::string> ScenarioLineReader::read()
{
    switch (command_.kind) {
    case Kind::Tap:
    case Kind::DoubleTap:
    case Kind::Pinch:
        return readPoints(1);
    case Kind::Drag:
        return readPoints(2);
    case Kind::TapTag:
        return readTag(0);
    case Kind::TapText:
    case Kind::ExpectText:
    case Kind::Type:
        return readText("a text");
    case Kind::WaitForText:
        return readWaitForText();
    case Kind::Key:
        return readKey();
    case Kind::Wait:
        return readWait();
    case Kind::WaitForTag:
        return readSecondsAfterTag();
    case Kind::ExpectTag:
        return readExpectation();
    case Kind::PickPhoto:
        return readPhotoAnswer();
    case Kind::Screenshot:
    case Kind::DumpTree:
        return readText("a file name");
    case Kind::Notify:
    case Kind::NotifyPayload:
        return readNotification();
    case Kind::MailHandler:
        return readSwitch("present", "none");
    case Kind::Network:
        return readSwitch("reachable", "unreachable");
    case Kind::ExpectMail:
        return readText("a subject");
    case Kind::ExpectLink:
        return readText("a link");
    case Kind::Wheel:
        return readWheel();
    case Kind::Drop:
        return readText("a file name");
    case Kind::Draw:
    case Kind::Background:
    case Kind::Foreground:
    case Kind::MemoryWarning:
    case Kind::Quit:
        return readNothing();
    }
    return std::string("unknown command");
}

std::optional<ScenarioCommand::Kind> ScenarioLineReader::kindNamed(const std::string& name)
{
    auto found = kCommandNames.find(name);
    if (found == kCommandNames.end())
        return std::nullopt;
    return found->second;
}

// Compares characters instead of calling std::isspace, which must not be given a negative char, as
// UTF-8 bytes can be.
bool ScenarioLineReader::isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The second loop stops at begin, so a text of nothing but blanks gives an empty string.
std::string ScenarioLineReader::trimmed(const std::string& text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace host
