/*
 * Turns script text into a list of commands, all or nothing: the first bad line discards what was
 * read before it. parse() walks the lines, and readCommand() splits off the command word, looks up
 * its kind and leaves the arguments to ScenarioLineReader.
 */
#include "platform/host/headless/ScenarioScript.h"

#include "platform/host/headless/ScenarioLineReader.h"

#include <sstream>

namespace host {

namespace {

// The command word and what follows it (for typed text, everything after the one blank).
std::pair<std::string, std::string> splitCommand(const std::string& line)
{
    // Only one blank after the word is dropped: "  type  hi" gives "type" and " hi", so typed text
    // keeps its own leading blanks.
    std::size_t begin = 0;
    while (begin < line.size() && ScenarioLineReader::isBlank(line[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < line.size() && !ScenarioLineReader::isBlank(line[end]))
        ++end;
    // A bare word such as "draw" ends at the line's end, where substr(end + 1) would throw.
    std::string rest = end < line.size() ? line.substr(end + 1) : std::string();
    return {line.substr(begin, end - begin), rest};
}

// The reason the line is no command, or null.
std::optional<std::string> readCommand(const std::string& line, ScenarioCommand& command)
{
    auto [name, rest] = splitCommand(line);
    auto kind = ScenarioLineReader::kindNamed(name);
    if (!kind)
        return "unknown command '" + name + "'";
    command.kind = *kind;
    return ScenarioLineReader(command, rest).read();
}

} // namespace

std::optional<ScenarioScript> ScenarioScript::parse(const std::string& text, ScenarioFailure* failure)
{
    ScenarioScript script;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Skipped lines count too, so reported numbers match the file.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The trimmed copy serves the skip test and reports; the arguments come from the untrimmed
        // line.
        auto source = ScenarioLineReader::trimmed(line);
        if (source.empty() || source[0] == '#')
            continue;
        ScenarioCommand command;
        command.line = number;
        command.source = source;
        if (auto problem = readCommand(line, command)) {
            if (failure)
                *failure = {number, source, *problem};
            return std::nullopt;
        }
        script.commands_.push_back(std::move(command));
    }
    return script;
}

} // namespace host
