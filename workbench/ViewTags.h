#pragma once

// Tags of the main screen's views that other code finds again by tag, looked up depth first from
// the main screen's root view (or, for the button row's views, from the navigation bar).
namespace ViewTags {

constexpr int kWorkbench = -1;
constexpr int kPhotoView = -2;
constexpr int kBackgroundPaging = -3;
constexpr int kFramePaging = -4;
constexpr int kDecorationPalette = -6;
constexpr int kDecorationButton = -10;
constexpr int kDecorationCaption = -11;
constexpr int kPickerButton = -12;
constexpr int kNoteTextLabel = -13;
constexpr int kDecorationPicture = -14;
constexpr int kDecorationMenu = -15;
constexpr int kPhotoMenu = -16;
constexpr int kBackwardArrow = -17;
constexpr int kForwardArrow = -18;
constexpr int kScrollIndicator = -19;
constexpr int kButtonRow = -201;
constexpr int kToolbar = -202;

// Placed decorations keep their identities (-200, -201, ...), but their views are tagged in a range
// of their own far below every fixed tag: the second and third identities equal the button row's
// and the toolbar's tags, and a depth-first lookup of the toolbar would otherwise find a decoration
// inside the workbench first.
constexpr int kDecorationTagOffset = -1000000;

constexpr int decorationViewTag(int instanceID) { return instanceID + kDecorationTagOffset; }
constexpr int decorationInstanceID(int viewTag) { return viewTag - kDecorationTagOffset; }
constexpr bool isDecorationViewTag(int viewTag) { return viewTag <= kDecorationTagOffset; }

static_assert(decorationViewTag(-200) != kButtonRow && decorationViewTag(-201) != kButtonRow
              && decorationViewTag(-202) != kToolbar && !isDecorationViewTag(kToolbar)
              && decorationInstanceID(decorationViewTag(-202)) == -202,
              "decoration views must never take a fixed tag");

} // namespace ViewTags
