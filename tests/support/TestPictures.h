#pragma once

#include <QImage>

#include <string>

// Pictures encoded on the fly for tests of every folder (no binary fixtures are checked in).
//
// Content: a gradient over the stored pixel grid, red rising from left (0) to right (255), green
// rising from top (0) to bottom (255), blue fixed at 64. Corners are therefore distinguishable
// (top-left dark, top-right red, bottom-left green, bottom-right yellow), so a wrong rotation, a
// mirrored picture or a scaling bug shows in a pixel check.
//
// With alpha: the left half is opaque, alpha falls linearly from 255 to 0 across the third
// quarter, and the right quarter (x >= 3 * width / 4) is fully transparent.
namespace testsupport {

// The gradient above as an image (Format_ARGB32 when withAlpha, else Format_RGB32).
QImage gradientImage(int width, int height, bool withAlpha = false);

// The expected (unpremultiplied) colour of the gradient at a stored pixel position.
QColor gradientColourAt(int x, int y, int width, int height, bool withAlpha = false);

// A baseline JPEG whose stored (encoded) size is width x height. When exifOrientation != 1 an
// EXIF APP1 segment carrying that orientation tag (1-8) is written right after the SOI marker;
// the pixels are not transformed, so for orientations 5-8 the upright picture is height x width.
std::string jpegBytes(int width, int height, int exifOrientation = 1, int quality = 90);

// Any picture as a JPEG at quality 90, baseline or progressive.
std::string jpegBytesOf(const QImage& image, bool progressive = false);

// A PNG (8-bit RGB, or RGBA when withAlpha) of the gradient.
std::string pngBytes(int width, int height, bool withAlpha);

// Writes bytes to path, replacing the file; fails the current test on an error.
void writeFile(const std::string& path, const std::string& bytes);

// The EXIF APP1 segment (marker included) that carries only the orientation tag.
std::string exifOrientationSegment(int exifOrientation);

} // namespace testsupport
