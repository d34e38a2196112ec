// SPDX-License-Identifier: MIT
// The clipboard wrapper: counted openings, and the picture behind CF_BITMAP.
#include "TClipboard.h"

#include "ClipboardSource.h"
#include "ClipboardWait.h"
#include "Exception.h"
#include "Decode.h"
#include "HeldPicture.h"
#include "ScreenColourProfile.h"
#include "WindowSystem.h"

#include <malloc.h>

TClipboard::TClipboard() = default;
TClipboard::~TClipboard() = default;

void TClipboard::Open()
{
    if (openCount_ == 0) {
        auto wait = std::make_unique<clipview::qt::ClipboardWait>();
        source_ = clipview::OpenClipboardSource(*wait);
        wait_ = std::move(wait);
    }
    ++openCount_;
}

// At the last Close, everything read from the clipboard is let go.
void TClipboard::Close()
{
    if (openCount_ == 0 || --openCount_ > 0)
        return;
    bitmaps_.clear();
    source_.reset();
    wait_.reset();
    // A read leaves the heap with freed working memory between live blocks, which free() alone
    // does not hand back; the window then holds little more than its picture.
    malloc_trim(0);
}

THandle TClipboard::GetAsHandle(unsigned format)
{
    Open();
    struct Closer {
        TClipboard& clipboard;
        ~Closer() { clipboard.Close(); }
    } closer{*this};
    return format == CF_BITMAP ? ReadBitmap() : 0;
}

// Owners list their types in their own order; ours is the order of reading, and a type whose
// data does not decode gives way to the next one.
THandle TClipboard::ReadBitmap()
{
    // Read at each press: a colour manager may set another profile while the program runs.
    const std::vector<std::uint8_t> screenProfile = clipview::qt::ScreenColourProfile();
    for (const std::string& type : clipview::ReadingOrder(source_->OfferedAmong(clipview::ClipboardImageTypes()))) {
        std::optional<clipview::transfer::Bytes> data = source_->Read(type);
        if (!data)
            continue;
        try {
            // Decoded no finer than the largest screen shows, where the type allows. The bytes
            // stay with the picture, a fraction of its pixels' size, until its screen's copy is
            // made, to decode it again should a view need more before that.
            const clipview::qt::ScreenSize screen = clipview::qt::LargestScreen();
            auto picture = std::make_unique<clipview::HeldPicture>(type, std::move(*data), screen.width, screen.height,
                                                                   screenProfile);
            bitmaps_.emplace(++lastHandle_, std::move(picture));
            return lastHandle_;
        } catch (const EInvalidGraphic&) {
        }
    }
    return 0;
}

clipview::HeldPicture TClipboard::TakeBitmap(THandle handle)
{
    const auto found = bitmaps_.find(handle);
    if (found == bitmaps_.end())
        throw EInvalidGraphic("The clipboard holds no bitmap for this handle");
    clipview::HeldPicture picture = std::move(*found->second);
    bitmaps_.erase(found);
    return picture;
}

TClipboard* Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}
