#pragma once

#include "platform/host/headless/ScenarioCommand.h"
#include "platform/host/headless/ScenarioFailure.h"

#include <optional>
#include <string>
#include <vector>

namespace host {

// A scenario: one command a line; a line starting with "#" is a comment and blank lines are
// skipped. Points are screen points, times seconds, tags integers.
//   tap X Y | double-tap X Y | drag X1 Y1 X2 Y2 [SECONDS] | pinch X Y SCALE | wheel X Y NOTCHES
//   tap-tag TAG | tap-text TEXT | type TEXT | key return|backspace|escape|left|right|up|down|home|end|delete
//   key ctrl+LETTER | wait SECONDS | wait-for-tag TAG [SECONDS] | wait-for-text TEXT [SECONDS]
//   pick-photo PATH|cancel | drop PATH | expect-tag TAG visible|hidden|absent | expect-text TEXT
//   screenshot FILE | draw | dump-tree FILE | background | foreground | memory-warning | quit
//   notify TEXT (a payload {"aps": {"alert": TEXT}}) | notify-payload JSON-OBJECT
//   mail-handler present|none | network reachable|unreachable | expect-mail SUBJECT | expect-link URL
// A TEXT is the rest of the line; written in double quotes it is taken without them (so
// wait-for-text "Page 2" 3 is unambiguous). Unquoted, a wait-for-text whose last word is a number
// accepts either reading: the whole text within the default time, or the text before the number
// within that many seconds. Commands without free text allow a trailing "# comment".
class ScenarioScript {
public:
    // The whole script is read before anything runs; null with the first bad line in failure.
    static std::optional<ScenarioScript> parse(const std::string& text, ScenarioFailure* failure);

    const std::vector<ScenarioCommand>& commands() const { return commands_; }

private:
    std::vector<ScenarioCommand> commands_;
};

} // namespace host
