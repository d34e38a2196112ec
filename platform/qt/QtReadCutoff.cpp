// SPDX-License-Identifier: MIT
// The watching runs from a timer signal on the one thread, while Qt's loop waits or reads: the
// handler does only what a signal handler may (fstat, dup2, open, read), and a poll it interrupts
// is started again by Qt on the same descriptor, which then holds /dev/null.
#include "QtReadCutoff.h"

#include "Exception.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace clipview::qt {
namespace {

// Bounds a blocking read by time and by growth in the process's resident memory. The constructor
// notes the open descriptors, sets the limits and starts a repeating SIGALRM; each tick checks the
// limits and, past one, records which and cuts the new pipes. ThrowIfCut turns that record into an
// exception once the read is back, and the destructor stops the timer. All of it shares the single
// global watch, so only one cutoff may live at a time.
constexpr int kWatchedDescriptors = 1024;
constexpr long kTickMicroseconds = 20'000;

enum class Cut : int { None, Time, Size };

struct Watch {
    std::array<bool, kWatchedDescriptors> openBefore{};
    int nullDevice = -1;
    long ticks = 0;
    long tickLimit = 0;
    long startPages = 0;
    long pageLimit = 0;
    volatile sig_atomic_t cut = 0;
    struct sigaction previousAction {};
};

Watch watch;

// Resident pages from /proc/self/statm, read without the allocator: a handler may not use it.
long ResidentPages()
{
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::array<char, 128> text{};
    const ssize_t length = read(fd, text.data(), text.size() - 1);
    close(fd);
    long pages = 0;
    ssize_t at = 0;
    while (at < length && text[std::size_t(at)] != ' ')
        ++at;
    // The second number is the resident count: from "5000 1200 300" this returns 1200.
    for (++at; at < length && text[std::size_t(at)] >= '0' && text[std::size_t(at)] <= '9'; ++at)
        pages = pages * 10 + (text[std::size_t(at)] - '0');
    return pages;
}

void CutNewPipes()
{
    for (int fd = 0; fd < kWatchedDescriptors; ++fd) {
        struct stat status {};
        // Pipes open before the watch began, and new files or sockets, are left alone.
        if (!watch.openBefore[std::size_t(fd)] && fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode))
            dup2(watch.nullDevice, fd);
    }
}

void OnTick(int)
{
    const int savedErrno = errno;
    // Once cut, later ticks change nothing, so the first reason stands.
    if (watch.cut == int(Cut::None)) {
        if (++watch.ticks >= watch.tickLimit)
            watch.cut = int(Cut::Time);
        else if (ResidentPages() - watch.startPages > watch.pageLimit)
            watch.cut = int(Cut::Size);
        if (watch.cut != int(Cut::None))
            CutNewPipes();
    }
    errno = savedErrno;
}

void SetTimer(long microseconds)
{
    itimerval interval{};
    interval.it_interval.tv_usec = microseconds;
    // Zero in it_value disarms the timer, which is how the destructor stops it.
    interval.it_value.tv_usec = microseconds;
    setitimer(ITIMER_REAL, &interval, nullptr);
}

} // namespace

QtReadCutoff::QtReadCutoff(const transfer::TransferLimits& limits)
{
    watch.openBefore = {};
    for (int fd = 0; fd < kWatchedDescriptors; ++fd)
        watch.openBefore[std::size_t(fd)] = fcntl(fd, F_GETFD) != -1;
    watch.nullDevice = open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Thrown before the handler and timer are in place, as no destructor runs after a failed
    // constructor.
    if (watch.nullDevice < 0)
        throw EClipboardException(std::string("/dev/null cannot be opened: ") + std::strerror(errno));
    watch.ticks = 0;
    // A total of 5000 ms gives 5000 * 1000 / 20000 = 250 ticks; a total under one tick still gets
    // one.
    watch.tickLimit = std::max<long>(1, long(limits.total.count()) * 1000 / kTickMicroseconds);
    watch.startPages = ResidentPages();
    watch.pageLimit = long(limits.maxBytes / std::size_t(sysconf(_SC_PAGESIZE)));
    watch.cut = int(Cut::None);
    struct sigaction action {};
    action.sa_handler = OnTick;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, &watch.previousAction);
    SetTimer(kTickMicroseconds);
}

QtReadCutoff::~QtReadCutoff()
{
    // The timer stops before the old handler returns, since SIGALRM's default action ends the
    // process, and /dev/null closes last because a tick may still need it.
    SetTimer(0);
    sigaction(SIGALRM, &watch.previousAction, nullptr);
    close(watch.nullDevice);
}

void QtReadCutoff::ThrowIfCut() const
{
    if (watch.cut == int(Cut::Time))
        throw EClipboardException("the transfer took longer than " +
                                  std::to_string(watch.tickLimit * kTickMicroseconds / 1000) + " ms in all");
    if (watch.cut == int(Cut::Size))
        throw EClipboardException("the data is larger than the limit of " +
                                  std::to_string(watch.pageLimit * sysconf(_SC_PAGESIZE)) + " bytes");
}

} // namespace clipview::qt
