// SPDX-License-Identifier: MIT
// The picture of an image control: empty, or one graphic it owns.
#pragma once

#include "TGraphic.h"

#include <functional>
#include <memory>

class TPicture {
public:
    explicit TPicture(std::function<void()> onChange) : onChange_(std::move(onChange)) {}

    TGraphic* Graphic() const { return graphic_.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

    // Loads a new graphic of the class registered for the format. On failure the picture keeps
    // the graphic it had.
    void LoadFromClipboardFormat(unsigned format, THandle data, HPALETTE palette);

private:
    std::unique_ptr<TGraphic> graphic_;
    std::function<void()> onChange_;
};
