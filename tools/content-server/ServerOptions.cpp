/*
 * Turns the command line into a ServerOptions, or into one line saying what is wrong with it.
 * Flags are handled first, and every other option takes the argument after it as its value.
 * Parsing stops at the first mistake. Options given twice overwrite the earlier value, except
 * --fault and --served-size, which add up in the order given.
 */
#include "ServerOptions.h"

#include <charconv>
#include <cstring>

namespace contentserver {

namespace {

// Null unless the whole text is one number that fits the type: "80x", "" and " 80" are all
// refused, and so is "-1" for an unsigned type.
template <typename Number>
std::optional<Number> numberIn(const std::string& text)
{
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so the end has to be compared
    // as well.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "PATH=VALUE" split at the last "=" (a path may hold one, a value never does).
std::optional<std::pair<std::string, std::string>> assignment(const std::string& text)
{
    // "a=b.zip=stall" gives "a=b.zip" and "stall"; "=stall" and "a.zip=" give null, as neither
    // side may be empty.
    auto equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size())
        return std::nullopt;
    return std::pair(text.substr(0, equals), text.substr(equals + 1));
}

} // namespace

std::optional<ServerOptions> ServerOptions::parse(int argc, char** argv, std::string defaultContentFolder,
                                                  std::string& error)
{
    ServerOptions options;
    options.contentFolder = std::move(defaultContentFolder);
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            // Parsing goes on, so a mistake later on the line is still reported instead of the
            // help.
            options.help = true;
            continue;
        }
        if (option == "--write-list") {
            options.writeList = true;
            continue;
        }
        // Whatever gets this far needs a value, so it cannot be the last argument.
        if (i + 1 >= argc) {
            error = option.rfind("--", 0) == 0 ? option + " needs a value" : "unknown argument " + option;
            return std::nullopt;
        }
        std::string value = argv[++i];
        if (option == "--host") {
            options.host = value;
        } else if (option == "--port") {
            auto port = numberIn<int>(value);
            // 0 is let through because it asks for a free port. A number too big for an int is
            // already null here.
            if (!port || *port < 0 || *port > 65535) {
                error = "--port takes a number from 0 to 65535, not " + value;
                return std::nullopt;
            }
            options.port = *port;
        } else if (option == "--content") {
            options.contentFolder = value;
        } else if (option == "--push-log") {
            options.pushLogPath = value;
        } else if (option == "--port-file") {
            options.portFile = value;
        } else if (option == "--fault") {
            auto parts = assignment(value);
            // A missing "=" and an unknown mode both end as a null fault, so one message covers
            // the two.
            auto fault = parts ? faultNamed(parts->second) : std::nullopt;
            if (!fault) {
                error = "--fault takes PATH=drop-mid-body|stall|wrong-length|error-500, not " + value;
                return std::nullopt;
            }
            options.faults.emplace_back(parts->first, *fault);
        } else if (option == "--served-size") {
            auto parts = assignment(value);
            // 0 bytes is a valid size; a negative one fails in numberIn.
            auto bytes = parts ? numberIn<std::uint64_t>(parts->second) : std::nullopt;
            if (!bytes) {
                error = "--served-size takes PATH=BYTES, not " + value;
                return std::nullopt;
            }
            options.servedSizes.emplace_back(parts->first, *bytes);
        } else {
            error = "unknown option " + option;
            return std::nullopt;
        }
    }
    return options;
}

const char* ServerOptions::usage()
{
    return "usage: content-server [--host ADDRESS] [--port PORT] [--content DIR] [--push-log FILE]\n"
           "                      [--port-file FILE] [--fault PATH=MODE]... [--served-size PATH=BYTES]...\n"
           "                      [--write-list]\n"
           "Serves a content folder at the paths the application asks for (127.0.0.1, a free port by default).\n"
           "  --port 0          picks a free port; --port-file writes the port chosen, for scripts\n"
           "  --push-log FILE   appends the push registrations received (none are kept without it)\n"
           "  --fault PATH=MODE misbehaves on PATH (no leading slash): drop-mid-body, stall, wrong-length,\n"
           "                    error-500\n"
           "  --served-size PATH=BYTES answers PATH with exactly BYTES bytes\n"
           "  --write-list      prints the package list built from the folder (a static get_res_lists.php)\n";
}

std::optional<Fault> ServerOptions::faultNamed(const std::string& mode)
{
    // The --fault message in parse and the text of usage() spell these names out too, so a new
    // mode has to be added in all three places. The match is exact, including case.
    const struct {
        const char* name;
        Fault fault;
    } modes[] = {
        {"drop-mid-body", Fault::DropMidBody},
        {"stall", Fault::Stall},
        {"wrong-length", Fault::WrongLength},
        {"error-500", Fault::ErrorPage500},
    };
    for (const auto& known : modes) {
        if (mode == known.name)
            return known.fault;
    }
    return std::nullopt;
}

} // namespace contentserver
