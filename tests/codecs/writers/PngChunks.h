// SPDX-License-Identifier: MIT
// Finds, edits and adds chunks of a PNG fixture, keeping CRCs right so only the edit is at fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where the named chunk starts (its length field).
std::size_t PngChunkAt(const std::vector<std::uint8_t>& png, const char* type);

// The length a chunk states for its data.
std::uint32_t PngChunkLength(const std::vector<std::uint8_t>& png, std::size_t chunk);

// Rewrites a chunk's CRC after an edit of its data.
void FixPngCrc(std::vector<std::uint8_t>& png, std::size_t chunk);

// Inserts a chunk with a correct CRC before the chunk that starts at `before`.
void InsertPngChunk(std::vector<std::uint8_t>& png, std::size_t before, const char* type,
                    const std::vector<std::uint8_t>& data);

// The image data of all IDAT chunks, joined: the zlib stream.
std::vector<std::uint8_t> PngImageData(const std::vector<std::uint8_t>& png);

// Splits the image data anew, as other encoders do: a chunk of each size in turn, then one with
// the rest. The IDAT chunks must follow one another, as they do in any valid PNG.
void SplitPngImageData(std::vector<std::uint8_t>& png, const std::vector<std::size_t>& sizes);
