// SPDX-License-Identifier: MIT
// The clipboard's bytes from our own X11 or Wayland reading, or from Qt's.
#include "ClipboardSource.h"

#include "QtClipboard.h"
#include "SelectionOffers.h"
#include "SelectionReader.h"
#include "WaylandClipboard.h"
#include "WindowSystem.h"

namespace clipview {
namespace {

// X11: Qt's own reading waits seconds on a silent owner with the window frozen, so we run the
// transfer ourselves, with deadlines and the window alive.
class X11ClipboardSource : public ClipboardSource {
public:
    explicit X11ClipboardSource(transfer::InputWait& wait) : reader_(wait) {}

    std::vector<std::string> OfferedAmong(const std::vector<std::string>& candidates) override
    {
        return reader_.OfferedAmong(candidates);
    }
    std::optional<transfer::Bytes> Read(std::string_view type) override
    {
        return reader_.Read(type);
    }

private:
    x11::SelectionReader reader_;
};

// Elsewhere Qt reads each type itself and gives up after a second of silence; the cutoff holds
// it to the same limits on time and size as our own readings.
class QtClipboardSource : public ClipboardSource {
public:
    std::vector<std::string> OfferedAmong(const std::vector<std::string>& candidates) override
    {
        return qt::QtClipboardOffers(candidates);
    }
    std::optional<transfer::Bytes> Read(std::string_view type) override
    {
        return qt::ReadQtClipboard(type);
    }
};

// Wayland: the selection as our own data device sees it, read through a pipe of our own in
// large chunks. Qt's reading stays behind it for compositors that treat a second data device
// differently: one may tell it nothing, and weston sends the data only for the offer it made
// last, which is Qt's, and closes our pipe empty.
class WaylandClipboardSource : public ClipboardSource {
public:
    WaylandClipboardSource(wayland::SelectionOffers& selection, transfer::InputWait& wait)
        : selection_(selection), wait_(wait)
    {
    }

    std::vector<std::string> OfferedAmong(const std::vector<std::string>& candidates) override
    {
        std::vector<std::string> offered = selection_.OfferedAmong(candidates);
        return offered.empty() ? qt_.OfferedAmong(candidates) : offered;
    }
    std::optional<transfer::Bytes> Read(std::string_view type) override
    {
        if (std::optional<transfer::Bytes> bytes = selection_.Read(type, wait_))
            return bytes;
        return qt_.Read(type);
    }

private:
    wayland::SelectionOffers& selection_;
    transfer::InputWait& wait_;
    QtClipboardSource qt_;
};

} // namespace

std::unique_ptr<ClipboardSource> OpenClipboardSource(transfer::InputWait& wait)
{
    qt::OpenWindowSystem();
    if (qt::RunsOnX11())
        return std::make_unique<X11ClipboardSource>(wait);
    if (wayland::SelectionOffers* selection = qt::WaylandSelection())
        return std::make_unique<WaylandClipboardSource>(*selection, wait);
    return std::make_unique<QtClipboardSource>();
}

} // namespace clipview
