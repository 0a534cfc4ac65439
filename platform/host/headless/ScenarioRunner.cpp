/*
 * Plays the commands of a scenario in order against the running application and ends at the first
 * one that fails. run() gives each command to perform(), which picks the step by kind; a step
 * answers null when it held, else the reason, and run() adds the line to it. Touches, keys and
 * waits go through synthesizer_, changes of the application's life go to the shared application.
 * Mail and link checks read what the installed headless services have kept, so such a line belongs
 * after the one that causes the mail or link.
 */
#include "platform/host/headless/ScenarioRunner.h"

#include "platform/base/AtomicFile.h"
#include "platform/host/headless/EventSynthesizer.h"
#include "platform/host/headless/HeadlessLinkOpener.h"
#include "platform/host/headless/HeadlessMailComposer.h"
#include "platform/host/headless/HeadlessReachability.h"
#include "platform/host/headless/ViewFinder.h"
#include "platform/host/headless/ViewTreeDump.h"
#include "platform/media/Image.h"
#include "platform/media/PhotoPickerAnswers.h"
#include "platform/media/PickedPhoto.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace host {

namespace {

using Kind = ScenarioCommand::Kind;

const std::string kNoKeyWindow = "no window takes the input";
// Keeps the failure message of a crowded screen short.
constexpr std::size_t kTextsListed = 12;

// How the tag stands now: "visible", "hidden" (exists, not visible) or "absent".
std::string stateOfTag(int tag)
{
    // Visible is asked first, so when several views share a tag one visible view is enough. The
    // words have to stay those of kNames in expectTag().
    if (ViewFinder::findVisibleWithTag(tag))
        return "visible";
    return ViewFinder::findAnyWithTag(tag) ? "hidden" : "absent";
}

std::string inQuotes(const std::string& text)
{
    return "\"" + text + "\"";
}

// What the screen shows instead, front-most first, to say in a failure.
std::string visibleTexts()
{
    std::vector<std::string> texts;
    std::set<std::string> seen;
    // Every view is offered to the match, visible or not: the list takes only the visible ones.
    ViewFinder::findVisible([&](const ui::View& view) {
        // The match is used for its side effect: it answers false each time, so the search never
        // stops at a view. The insert into seen has to remain the last condition: were it earlier,
        // a hidden view would mark its text as seen and a visible view with the same text would be
        // left out.
        auto text = view.displayedText();
        if (!text.empty() && texts.size() < kTextsListed && ViewFinder::isVisible(view) && seen.insert(text).second)
            texts.push_back(text);
        return false;
    });
    if (texts.empty())
        return "no text is visible";
    std::string listed = "visible texts: ";
    for (std::size_t i = 0; i < texts.size(); ++i)
        listed += (i ? ", " : "") + inQuotes(texts[i]);
    return listed;
}

// Stream output drops trailing zeros: 2.0 gives "2 s" and 0.5 gives "0.5 s", where std::to_string
// would write 2.000000.
std::string seconds(double value)
{
    std::ostringstream out;
    out << value << " s";
    return out.str();
}

// Turns the synthesizer's yes or no into a step's answer; a no is reported as having no window for
// the input.
std::optional<std::string> inputResult(bool delivered)
{
    return delivered ? std::nullopt : std::optional<std::string>(kNoKeyWindow);
}

} // namespace

// Null means no command failed, also when quit ended the script early and later lines were not
// run. quit_ is cleared first so that the same runner can play another script after one that quit.
std::optional<ScenarioFailure> ScenarioRunner::run(const ScenarioScript& script)
{
    quit_ = false;
    for (const auto& command : script.commands()) {
        if (auto problem = perform(command))
            return ScenarioFailure{command.line, command.source, *problem};
        if (quit_)
            break;
    }
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::perform(const ScenarioCommand& command)
{
    auto& synthesizer = synthesizer_;
    switch (command.kind) {
    case Kind::Tap:
        return inputResult(synthesizer.tap(command.point));
    case Kind::DoubleTap:
        return inputResult(synthesizer.doubleTap(command.point));
    case Kind::Drag:
        return inputResult(synthesizer.drag(command.point, command.endPoint, command.seconds));
    case Kind::Pinch:
        return inputResult(synthesizer.pinch(command.point, command.scale));
    case Kind::TapTag:
        return tapTag(command.tag);
    case Kind::TapText:
        return tapText(command.text);
    case Kind::Type:
        return inputResult(synthesizer.type(command.text));
    case Kind::Key:
        return key(command);
    case Kind::Wheel:
        return inputResult(synthesizer.wheel(command.point, command.notches));
    case Kind::Drop:
        return dropFile(command.text);
    case Kind::Wait:
        synthesizer.wait(command.seconds);
        return std::nullopt;
    case Kind::WaitForTag:
        return waitForTag(command.tag, command.seconds);
    case Kind::WaitForText:
        return waitForText(command);
    case Kind::PickPhoto:
        return pickPhoto(command);
    case Kind::ExpectTag:
        return expectTag(command.tag, command.expectation);
    case Kind::ExpectText:
        return expectText(command.text);
    case Kind::Screenshot:
        return screenshot(command.text);
    case Kind::Draw:
        // The screen drawn as a display would show it, kept nowhere (launch timings).
        synthesizer_.screenshot();
        return std::nullopt;
    case Kind::DumpTree:
        return dumpTree(command.text);
    case Kind::Background:
    case Kind::Foreground:
    case Kind::MemoryWarning:
    case Kind::Quit:
        return changeLife(command.kind);
    case Kind::Notify:
    case Kind::NotifyPayload:
        return deliverNotification(command);
    case Kind::MailHandler:
    case Kind::Network:
        return switchService(command);
    case Kind::ExpectMail:
        return expectMail(command.text);
    case Kind::ExpectLink:
        return expectLink(command.text);
    }
    return std::string("cannot be run");
}

// A key nobody takes is no failure (backspace in an empty field); a shortcut is only ever sent
// for what it does, so one that nobody took says so.
std::optional<std::string> ScenarioRunner::key(const ScenarioCommand& command)
{
    if (!command.shortcut)
        return inputResult(synthesizer_.key(command.key));
    switch (synthesizer_.keyCommand(*command.shortcut)) {
    case EventSynthesizer::ShortcutOutcome::NoKeyWindow: return kNoKeyWindow;
    case EventSynthesizer::ShortcutOutcome::NotTaken:
        // ScenarioLineReader lets only a to z through, so the letter fits a char.
        return "no responder took ctrl+" + std::string(1, char(command.shortcut->letter));
    case EventSynthesizer::ShortcutOutcome::Taken: break;
    }
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::dropFile(const std::string& path)
{
    std::error_code error;
    // The path is made absolute before it is handed on, so it no longer depends on the current
    // folder; messages keep it as the scenario wrote it. The calls with an error code report
    // trouble here instead of throwing out of the run. A folder is refused like a missing file.
    auto absolute = std::filesystem::absolute(path, error);
    if (error || !std::filesystem::is_regular_file(absolute, error))
        return "no file at " + path;
    if (synthesizer_.dropFile(absolute.string()) == FileDropRouting::Taker::None)
        return "nothing took " + path + ": no picker waits for it and the application declined it";
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::tapTag(int tag)
{
    auto* view = synthesizer_.findVisibleView(tag);
    // A hidden view and an unused tag both end here; the state added to the message tells them
    // apart.
    if (!view)
        return "no visible view has tag " + std::to_string(tag) + ": it is " + stateOfTag(tag);
    return inputResult(synthesizer_.tapView(*view));
}

std::optional<std::string> ScenarioRunner::tapText(const std::string& text)
{
    auto* view = synthesizer_.findVisibleView(text);
    if (!view)
        return "no visible view shows " + inQuotes(text) + "; " + visibleTexts();
    return inputResult(synthesizer_.tapView(*view));
}

std::optional<std::string> ScenarioRunner::waitForTag(int tag, double limit)
{
    if (synthesizer_.waitForVisibleView([tag](const ui::View& view) { return view.tag() == tag; }, limit))
        return std::nullopt;
    return "not visible after " + seconds(limit) + ": it is " + stateOfTag(tag);
}

std::optional<std::string> ScenarioRunner::waitForText(const ScenarioCommand& command)
{
    // The line may have two readings, each with its own time, counted from here. For an unquoted
    // "Loading 30" the full text counts within command.seconds and "Loading" within 30 seconds.
    // The search has to run for the longer of the two, and the match below enforces the separate
    // limits, so a text that shows up after its own time is not accepted just because the other
    // reading is still waiting.
    double start = synthesizer_.now();
    double limit = command.seconds;
    if (command.shorterText)
        limit = std::max(limit, command.shorterTextSeconds);
    auto found = synthesizer_.waitForVisibleView(
        [&](const ui::View& view) {
            auto shown = view.displayedText();
            // The full text is judged by its own time alone and does not go on to the shorter
            // reading.
            if (shown == command.text)
                return synthesizer_.now() - start <= command.seconds + 1e-9;
            return command.shorterText && shown == *command.shorterText
                && synthesizer_.now() - start <= command.shorterTextSeconds + 1e-9;
        },
        limit);
    if (found)
        return std::nullopt;
    return "no visible view shows it after " + seconds(limit) + "; " + visibleTexts();
}

// Only queues the answer; no picker is opened or waited for here. The file is checked now, so a
// wrong path fails at this line and not later, where the picture is used.
std::optional<std::string> ScenarioRunner::pickPhoto(const ScenarioCommand& command)
{
    if (command.cancelPicker) {
        // The first field says cancelled, and the path stays empty.
        media::PhotoPickerAnswers::enqueue({true, {}});
        return std::nullopt;
    }
    std::error_code error;
    auto path = std::filesystem::absolute(command.text, error);
    if (error || !std::filesystem::is_regular_file(path, error))
        return "no picture file at " + command.text;
    // A photo library holds only pictures; the header is enough (a huge photo need not decode whole here).
    if (!media::PickedPhoto::fromFile(path.string()))
        return "no picture in " + command.text;
    media::PhotoPickerAnswers::enqueue({false, path.string()});
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::expectTag(int tag, ScenarioCommand::Expectation expectation)
{
    // Indexed by the value of Expectation, so the order has to match the enum: Visible is 0,
    // Hidden 1, Absent 2.
    static const char* const kNames[] = {"visible", "hidden", "absent"};
    auto state = stateOfTag(tag);
    if (state == kNames[int(expectation)])
        return std::nullopt;
    return "it is " + state;
}

std::optional<std::string> ScenarioRunner::expectText(const std::string& text)
{
    if (synthesizer_.findVisibleView(text))
        return std::nullopt;
    return visibleTexts();
}

std::optional<std::string> ScenarioRunner::screenshot(const std::string& path)
{
    auto png = synthesizer_.screenshot().pngData();
    // Checked before writing, so a failed encoding does not touch the file.
    if (!png)
        return std::string("the screen could not be encoded as PNG");
    std::string error;
    if (!base::AtomicFile::write(path, *png, &error))
        return "cannot write " + path + ": " + error;
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::dumpTree(const std::string& path)
{
    // Comes before the tree is read, so that the dump shows the state after this wait and not
    // before it.
    synthesizer_.wait(0);
    std::string error;
    if (!base::AtomicFile::write(path, ViewTreeDump::json(), &error))
        return "cannot write " + path + ": " + error;
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::changeLife(ScenarioCommand::Kind kind)
{
    auto& application = ui::Application::shared();
    if (kind == Kind::Background) {
        application.enterBackground();
    } else if (kind == Kind::Foreground) {
        // Coming back takes two steps in this order, entering the foreground and then becoming
        // active; launch() in HeadlessSession also ends with becoming active.
        application.enterForeground();
        application.becomeActive();
    } else if (kind == Kind::MemoryWarning) {
        application.receiveMemoryWarning();
    } else {
        // perform() passes only four kinds, so this branch is quit. Terminating returns here like
        // any other call; quit_ is what makes run() leave out the remaining lines.
        application.terminate();
        quit_ = true;
    }
    synthesizer_.wait(0);
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::deliverNotification(const ScenarioCommand& command)
{
    // Goes straight to the application, not through a push service. The payload was built when the
    // line was read, so notify and notify-payload are the same from here on.
    ui::Application::shared().receiveRemoteNotification(command.payload);
    synthesizer_.wait(0);
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::switchService(const ScenarioCommand& command)
{
    if (command.kind == Kind::Network) {
        HeadlessReachability::setReachable(command.on);
        return std::nullopt;
    }
    // Null when another kind of composer has been installed since the session began; the switch
    // exists only on the headless one.
    auto mail = HeadlessMailComposer::installed();
    if (!mail)
        return std::string("no headless mail composer is installed");
    mail->setHasMailHandler(command.on);
    return std::nullopt;
}

// Holds when any message kept so far has exactly this subject, not just the latest. Messages are
// not used up: one mail satisfies two such lines. A mail tried without a handler counts too, since
// the composer keeps it.
std::optional<std::string> ScenarioRunner::expectMail(const std::string& subject)
{
    auto mail = HeadlessMailComposer::installed();
    if (!mail)
        return std::string("no headless mail composer is installed");
    synthesizer_.wait(0);
    std::string subjects;
    for (const auto& message : mail->sentMessages()) {
        if (message.subject == subject)
            return std::nullopt;
        // Gathered for the failure message. A mail without a subject still adds a pair of quotes,
        // so an empty list really means that no mail was kept.
        subjects += (subjects.empty() ? "" : ", ") + inQuotes(message.subject);
    }
    return subjects.empty() ? std::string("no mail was composed") : "mails composed: " + subjects;
}

// Works like expectMail(): any link kept so far may match, and it stays for later lines. The
// comparison is exact, against the link as the application gave it, so a store link has to be
// written in its store form.
std::optional<std::string> ScenarioRunner::expectLink(const std::string& url)
{
    auto links = HeadlessLinkOpener::installed();
    if (!links)
        return std::string("no headless link opener is installed");
    synthesizer_.wait(0);
    std::string opened;
    for (const auto& link : links->openedURLs()) {
        if (link == url)
            return std::nullopt;
        opened += (opened.empty() ? "" : ", ") + inQuotes(link);
    }
    return opened.empty() ? std::string("no link was opened") : "links opened: " + opened;
}

} // namespace host
