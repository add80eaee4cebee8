#pragma once

#include <QByteArray>

// Pictures whose decoding needs more memory than the image reader allows, made in a few lines.
namespace picture_test_files {

// A valid black picture of one bit a pixel; its rows are zeros, which pack to little.
QByteArray monochromePng(int width, int height);
// One pixel on a logical screen of 65535 × 65535, which the decoder paints the frame onto.
QByteArray wideScreenGif();

} // namespace picture_test_files
