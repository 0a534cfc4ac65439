/*
 * Turns the argument list into a HostOptions in one pass, then checks that the options agree with
 * each other. A step that fails writes its reason to the caller's error string, if there is one,
 * and returns false or null, which ends the parse at the first problem. Combinations are checked
 * last, so the options may come in any order.
 */
#include "platform/host/HostOptions.h"

#include <set>

namespace host {

namespace {

const std::set<std::string> kDevices = {"iphone", "iphone-retina", "ipad"};

// A lone "--" is no option name and so may be a value, as may "-", which --script takes for
// standard input.
bool isOptionName(const std::string& argument)
{
    return argument.size() > 2 && argument.compare(0, 2, "--") == 0;
}

// Takes the value after an option; a missing value or another option in its place is wrong usage.
std::optional<std::string> takeValue(int argc, char** argv, int& index, std::string* error)
{
    std::string option = argv[index];
    if (index + 1 >= argc || isOptionName(argv[index + 1]) || std::string(argv[index + 1]).empty()) {
        if (error)
            *error = option + " needs a value";
        return std::nullopt;
    }
    // Moves the caller's index onto the value: with "--device ipad" at 1 and 2 it becomes 2, and
    // the loop goes on at 3.
    return std::string(argv[++index]);
}

bool fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

// Without a value the target stays as it was; an option given twice keeps the last one.
bool assign(std::optional<std::string>& target, std::optional<std::string> value)
{
    if (!value)
        return false;
    target = std::move(value);
    return true;
}

bool checkCombination(const HostOptions& options, std::string* error)
{
    if (!kDevices.count(options.device))
        return fail(error, "unknown device '" + options.device + "'");
    if (options.script && !options.headless)
        return fail(error, "--script needs --headless");
    if (options.headless && !options.script)
        return fail(error, "--headless needs --script FILE");
    // A --script beside --notify needs no test here: without --headless the check above has
    // refused it, and with --headless this one does.
    if (options.notify && (options.headless || options.picturesDir || options.contentServer))
        return fail(error, "--notify runs nothing: it takes --data-dir only");
    return true;
}

} // namespace

std::optional<HostOptions> HostOptions::parse(int argc, char** argv, std::string* error)
{
    HostOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        bool taken = true;
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--device") {
            // The device is a plain string with a default, so the value passes through a
            // temporary.
            std::optional<std::string> device;
            if ((taken = assign(device, takeValue(argc, argv, i, error))))
                options.device = *device;
        } else if (argument == "--data-dir") {
            taken = assign(options.dataDir, takeValue(argc, argv, i, error));
        } else if (argument == "--pictures-dir") {
            taken = assign(options.picturesDir, takeValue(argc, argv, i, error));
        } else if (argument == "--content-server") {
            taken = assign(options.contentServer, takeValue(argc, argv, i, error));
        } else if (argument == "--notify") {
            taken = assign(options.notify, takeValue(argc, argv, i, error));
        } else if (argument == "--script") {
            taken = assign(options.script, takeValue(argc, argv, i, error));
        } else {
            taken = fail(error, "unknown argument '" + argument + "'");
        }
        if (!taken)
            return std::nullopt;
    }
    if (!checkCombination(options, error))
        return std::nullopt;
    return options;
}

std::string HostOptions::usage(const std::string& program)
{
    // The 7 is the length of "usage: ". For a program named "app" the indent is 10 spaces, and the
    // bracket after it lands in the same column as the first line's.
    std::string indent(program.size() + 7, ' ');
    return "usage: " + program + " [--device iphone|iphone-retina|ipad] [--data-dir DIR] [--pictures-dir DIR]\n"
        + indent + " [--content-server URL]\n"
        + "       " + program + " --headless [--device iphone|iphone-retina|ipad] [--data-dir DIR]\n"
        + indent + " [--pictures-dir DIR] [--content-server URL] --script FILE\n"
        + indent + " (FILE may be - for standard input)\n"
        + "       " + program + " [--data-dir DIR] --notify TEXT\n";
}

} // namespace host
