// SPDX-License-Identifier: MIT
// A picture holding at most one graphic, loaded by clipboard format.
#include "TPicture.h"

#include "Exception.h"
#include "TBitmap.h"

namespace {

std::unique_ptr<TGraphic> NewGraphicFor(unsigned format)
{
    if (format == CF_BITMAP)
        return std::make_unique<TBitmap>();
    throw EInvalidGraphic("Unsupported clipboard format");
}

} // namespace

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic)
{
    graphic_ = std::move(graphic);
    if (onChange_)
        onChange_();
}

void TPicture::LoadFromClipboardFormat(unsigned format, THandle data, HPALETTE palette)
{
    std::unique_ptr<TGraphic> graphic = NewGraphicFor(format);
    graphic->LoadFromClipboardFormat(format, data, palette);
    SetGraphic(std::move(graphic));
}
