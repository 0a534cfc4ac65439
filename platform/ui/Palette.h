#pragma once

#include "platform/ui/Color.h"

// The toolkit's own look, shared by its bars, tables, menus and controls so that they match.
namespace ui::palette {

// The tint of selection, progress and the caret.
inline constexpr Color accent{0.0f, 0.48f, 1.0f, 1};
inline constexpr Color accentPressed{0.0f, 0.36f, 0.80f, 1};
inline constexpr Color destructive{0.92f, 0.22f, 0.20f, 1};

// Dark bars (navigation bar, segmented control in a bar): a gradient with a light top edge.
inline constexpr Color barTop{0.22f, 0.22f, 0.23f, 1};
inline constexpr Color barBottom{0.05f, 0.05f, 0.06f, 1};
inline constexpr Color barHighlight{0.36f, 0.36f, 0.38f, 1};
inline constexpr Color barShadow{0.0f, 0.0f, 0.0f, 1};
// How much a translucent bar lets through.
inline constexpr float barTranslucentAlpha = 0.78f;
// Bordered buttons on dark bars.
inline constexpr Color barButtonTop{0.30f, 0.30f, 0.32f, 1};
inline constexpr Color barButtonBottom{0.12f, 0.12f, 0.13f, 1};
inline constexpr Color barButtonBorder{0.0f, 0.0f, 0.0f, 0.85f};

// Tables.
inline constexpr Color groupedBackground{0.93f, 0.93f, 0.95f, 1};
inline constexpr Color cellBackground{1, 1, 1, 1};
inline constexpr Color cellBorder{0.74f, 0.74f, 0.77f, 1};
inline constexpr Color separator{0.80f, 0.80f, 0.82f, 1};
inline constexpr Color sectionHeaderText{0.30f, 0.34f, 0.42f, 1};
inline constexpr Color plainHeaderTop{0.62f, 0.66f, 0.71f, 1};
inline constexpr Color plainHeaderBottom{0.72f, 0.75f, 0.79f, 1};
inline constexpr Color primaryText{0.0f, 0.0f, 0.0f, 1};
inline constexpr Color secondaryText{0.45f, 0.45f, 0.48f, 1};
inline constexpr Color selectionGray{0.85f, 0.85f, 0.87f, 1};

// Panels over a dimmed screen (alerts, menus, the loading overlay).
inline constexpr Color dimming{0.0f, 0.0f, 0.0f, 0.45f};
inline constexpr Color panel{0.11f, 0.12f, 0.14f, 0.94f};
inline constexpr Color panelText{1, 1, 1, 1};
// Quieter text on a dark panel (an action sheet's title); light enough to read on every panel
// and sheet style, where secondaryText is not.
inline constexpr Color panelSecondaryText{0.78f, 0.79f, 0.82f, 1};
inline constexpr Color panelButtonTop{0.30f, 0.32f, 0.36f, 1};
inline constexpr Color panelButtonBottom{0.18f, 0.19f, 0.22f, 1};
inline constexpr Color panelDivider{1, 1, 1, 0.12f};

} // namespace ui::palette
