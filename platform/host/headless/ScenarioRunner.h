#pragma once

#include "platform/host/headless/ScenarioFailure.h"
#include "platform/host/headless/ScenarioScript.h"

#include <optional>
#include <string>

namespace host {

class EventSynthesizer;

// Plays a scenario through the synthesizer, line after line, until its end, a quit or the first
// line that fails.
class ScenarioRunner {
public:
    explicit ScenarioRunner(EventSynthesizer& synthesizer) : synthesizer_(synthesizer) {}

    // Null when every line ran and held.
    std::optional<ScenarioFailure> run(const ScenarioScript& script);
    bool didQuit() const { return quit_; }

private:
    // The reason a command failed, or null.
    std::optional<std::string> perform(const ScenarioCommand& command);
    std::optional<std::string> key(const ScenarioCommand& command);
    std::optional<std::string> dropFile(const std::string& path);
    std::optional<std::string> tapTag(int tag);
    std::optional<std::string> tapText(const std::string& text);
    std::optional<std::string> waitForTag(int tag, double seconds);
    std::optional<std::string> waitForText(const ScenarioCommand& command);
    std::optional<std::string> pickPhoto(const ScenarioCommand& command);
    std::optional<std::string> expectTag(int tag, ScenarioCommand::Expectation expectation);
    std::optional<std::string> expectText(const std::string& text);
    std::optional<std::string> screenshot(const std::string& path);
    std::optional<std::string> dumpTree(const std::string& path);
    std::optional<std::string> changeLife(ScenarioCommand::Kind kind);
    std::optional<std::string> deliverNotification(const ScenarioCommand& command);
    std::optional<std::string> switchService(const ScenarioCommand& command);
    std::optional<std::string> expectMail(const std::string& subject);
    std::optional<std::string> expectLink(const std::string& url);

    EventSynthesizer& synthesizer_;
    bool quit_ = false;
};

} // namespace host
