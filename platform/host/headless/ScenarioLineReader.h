/*
 * Declares the reader for the arguments of a single scenario line. The name of the command goes
 * through kindNamed() first; a reader built on the command and the rest of the line then fills in
 * the other fields.
 */
#pragma once

#include "platform/host/headless/ScenarioCommand.h"

#include <optional>
#include <string>
#include <vector>

namespace host {

// Reads the arguments of one scenario line into its command; the first complaint wins.
class ScenarioLineReader {
public:
    // The command is held by reference: it has to outlive the reader, and its kind has to be set
    // before read().
    ScenarioLineReader(ScenarioCommand& command, std::string rest) : command_(command), rest_(std::move(rest)) {}

    // The reason the arguments do not fit the command, or null.
    std::optional<std::string> read();

    static std::optional<ScenarioCommand::Kind> kindNamed(const std::string& name);
    static bool isBlank(char c);
    static std::string trimmed(const std::string& text);

private:
    // Like read(), the private readers answer null when the arguments fit, else the complaint.
    std::optional<std::string> readNumbers(std::size_t required, std::size_t optional, std::vector<double>& values);
    std::optional<std::string> readPoints(std::size_t points);
    std::optional<std::string> readTag(std::size_t extraWords);
    std::optional<std::string> readText(const char* what);
    std::optional<std::string> readSecondsAfterTag();
    std::optional<std::string> readWaitForText();
    std::optional<std::string> readKey();
    std::optional<std::string> readWheel();
    std::optional<std::string> readWait();
    std::optional<std::string> readExpectation();
    std::optional<std::string> readPhotoAnswer();
    std::optional<std::string> readNothing();
    std::optional<std::string> readNotification();
    std::optional<std::string> readSwitch(const char* onWord, const char* offWord);

    ScenarioCommand& command_;
    std::string rest_;
};

} // namespace host
