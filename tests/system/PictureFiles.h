// SPDX-License-Identifier: MIT
// Picture files for clipboard tests: four coloured quadrants, so a screenshot shows where each
// part of the picture went, plus damaged and hostile variants.
#pragma once

#include <QColor>
#include <QSize>

#include <array>
#include <filesystem>

namespace clipview::systemtest {

// Top-left, top-right, bottom-left, bottom-right: far from each other and from grey.
inline const std::array<QColor, 4> kQuadrantColours{QColor(220, 20, 20), QColor(20, 20, 220),
                                                     QColor(20, 160, 20), QColor(200, 200, 20)};

// Written by ImageMagick; the format follows the file's extension.
void MakeQuadrantPicture(const std::filesystem::path& file, QSize size);
// One colour all over, written by ImageMagick.
void MakeSolidPicture(const std::filesystem::path& file, QSize size, QColor colour);
enum class PngCompression { Usual, Least };
// Quadrants with noise, as a photo has, so the file stays large; written by Qt. With alphas other
// than 255, the quadrants are that transparent, in kQuadrantColours' order. A PNG with the least
// compression is quick to write and to load, and large.
void MakeNoisyQuadrantPicture(const std::filesystem::path& file, QSize size,
                              std::array<int, 4> alphas = {255, 255, 255, 255},
                              PngCompression compression = PngCompression::Usual);
// A valid 1-bit grey PNG of this size whose rows are all white: tiny to send, huge to decode.
void MakePngBomb(const std::filesystem::path& file, QSize size);
// The first part of a file, as a transfer cut short leaves it.
void CopyTruncated(const std::filesystem::path& from, const std::filesystem::path& to, double keptFraction);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

} // namespace clipview::systemtest
