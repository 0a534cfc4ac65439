#pragma once

#include <cstring>
#include <optional>

// What a source draws, which decides its sizes, its file format and the rules it must keep.
enum class ArtKind {
    Interface,
    Background,
    Frame,
    Decoration,
    Icon,
};

// The kind as the build names it on the renderer's command line.
inline std::optional<ArtKind> artKindNamed(const char* name)
{
    const struct {
        const char* name;
        ArtKind kind;
    } kinds[] = {
        {"interface", ArtKind::Interface},
        {"background", ArtKind::Background},
        {"frame", ArtKind::Frame},
        {"decoration", ArtKind::Decoration},
        {"icon", ArtKind::Icon},
    };
    for (const auto& known : kinds) {
        if (std::strcmp(name, known.name) == 0)
            return known.kind;
    }
    return std::nullopt;
}
