/*
 * Drives every added port's machine from one poll loop. Each round waits on the open ports'
 * descriptors and on wakeFd, for at most kStopCheckMs or until the nearest deadline. It then
 * passes read bytes to OnBytes and reports an end of file, a read error or a hang-up with
 * OnPortLost. Last, it fires OnTimeout for machines whose deadline has passed and that got no
 * bytes that round.
 */
#include "fleet/FleetRunner.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace pz::fleet {

namespace {
using Clock = std::chrono::steady_clock;
// The loop looks at the stop request at least this often.
constexpr int kStopCheckMs = 100;
} // namespace

void FleetRunner::AddPort(const std::string& device) {
    Device d;
    d.port = std::make_unique<PosixSerialPort>(device);
    d.timer = std::make_unique<DeadlineTimer>();
    // The port and timer live on the heap, so the references the fleet keeps stay valid when this
    // Device is moved into devices_ or the vector grows.
    d.machine = &fleet_.AddPort(device, *d.port, *d.timer);
    devices_.push_back(std::move(d));
}

void FleetRunner::Run(const std::function<bool()>& stopRequested, int wakeFd) {
    fleet_.Start();
    std::vector<pollfd> fds;
    std::vector<Device*> owners;
    uint8_t buf[512];
    while (!fleet_.Finished()) {
        if (stopRequested && stopRequested()) break;
        fds.clear();
        owners.clear();
        auto now = Clock::now();
        long long wait = kStopCheckMs;
        for (auto& d : devices_) {
            if (d.machine->Ended()) continue;
            // The wait is rounded up past the deadline. With 37.6 ms left, the cast truncates to
            // 37 and the +1 gives 38, so poll does not wake just short of it. A deadline already
            // passed gives 0, and poll returns at once.
            if (const auto& at = d.timer->Deadline())
                wait = std::min<long long>(
                    wait, std::max<long long>(
                              0, std::chrono::duration_cast<std::chrono::milliseconds>(*at - now).count() + 1));
            if (d.port->IsOpen()) {
                fds.push_back({d.port->Fd(), POLLIN, 0});
                owners.push_back(&d);
            }
        }
        fds.push_back({wakeFd, POLLIN, 0}); // a negative descriptor is passed over
        const int r = ::poll(fds.data(), fds.size(), static_cast<int>(wait));
        // This drops wakeFd again, so fds[i] pairs with owners[i] below. Its readiness only cuts
        // the wait short and is not read.
        fds.pop_back();
        // EINTR leaves r negative, so the read loop is skipped but time-outs are still checked.
        // Any other poll error ends the loop, and Stop still runs.
        if (r < 0 && errno != EINTR) break;
        for (std::size_t i = 0; r > 0 && i < fds.size(); ++i) {
            Device& d = *owners[i];
            // A callback may have closed or reopened the port meanwhile.
            if (fds[i].revents == 0 || d.port->Fd() != fds[i].fd || d.machine->Ended()) continue;
            if (fds[i].revents & POLLIN) {
                const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
                if (n > 0) {
                    d.machine->OnBytes(buf, static_cast<std::size_t>(n));
                    // What waits to be read comes before a time-out, as the
                    // late reply it may be.
                    d.hadData = true;
                    continue;
                }
                // A read of 0 is end of file. EAGAIN and EINTR only mean nothing came this time.
                if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
                d.machine->OnPortLost(n == 0 ? "the device went away" : std::strerror(errno));
                continue;
            }
            // This is only reached without POLLIN. While data is pending the read runs instead,
            // and the hang-up shows as a read of 0.
            if (fds[i].revents & (POLLHUP | POLLERR | POLLNVAL)) d.machine->OnPortLost("the device went away");
        }
        now = Clock::now();
        for (auto& d : devices_) {
            // The flag is reset every round, so incoming bytes hold off a time-out for that round
            // only.
            const bool hadData = std::exchange(d.hadData, false);
            if (d.machine->Ended() || hadData) continue;
            const auto& at = d.timer->Deadline();
            if (at && now >= *at) d.machine->OnTimeout();
        }
    }
    fleet_.Stop();
}

} // namespace pz::fleet
