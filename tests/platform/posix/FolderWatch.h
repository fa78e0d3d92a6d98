#pragma once
// What happens to the files of one folder, as the kernel reports it (inotify): which files are
// opened and written, so that a test can count the reads of a file or act the moment a file is
// being written.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace posix_test {

class TFolderWatch {
public:
    struct TEvent {
        std::uint32_t Mask = 0;
        std::string Name;
    };

    TFolderWatch(const std::string& aFolder, std::uint32_t aMask)
        : FFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (FFd < 0 || ::inotify_add_watch(FFd, aFolder.c_str(), aMask) < 0)
            throw std::runtime_error("Cannot watch " + aFolder);
    }
    ~TFolderWatch() { ::close(FFd); }
    TFolderWatch(const TFolderWatch&) = delete;
    TFolderWatch& operator=(const TFolderWatch&) = delete;

    // The events reported so far, waiting up to aWait for the first one.
    std::vector<TEvent> Take(std::chrono::milliseconds aWait = std::chrono::milliseconds(0))
    {
        std::vector<TEvent> events;
        pollfd ready{FFd, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(aWait.count())) <= 0)
            return events;
        alignas(inotify_event) char buffer[64 * 1024];
        ssize_t got;
        while ((got = ::read(FFd, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                events.push_back({event->mask, event->len ? std::string(event->name) : std::string()});
                at += sizeof(inotify_event) + event->len;
            }
        }
        return events;
    }

    // How many events of aMask name aName, of those reported so far.
    std::size_t Count(std::uint32_t aMask, const std::string& aName)
    {
        std::size_t count = 0;
        for (const TEvent& event : Take())
            count += (event.Mask & aMask) != 0 && event.Name == aName;
        return count;
    }

private:
    int FFd;
};

} // namespace posix_test
