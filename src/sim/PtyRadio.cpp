#include "sim/PtyRadio.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>

namespace pz::sim {

namespace {
using Clock = std::chrono::steady_clock;
// 9600 baud, 10 bits a byte (start, 8 data, stop).
constexpr auto kByteTime = std::chrono::microseconds(1042);
} // namespace

bool PtyRadio::Open(std::string& error) {
    char name[256] = {};
    termios raw{};
    ::cfmakeraw(&raw);
    if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    path_ = name;
    return true;
}

bool PtyRadio::Start(std::string& error) {
    if (!Open(error)) return false;
    stop_ = false;
    thread_ = std::thread([this] { Loop(); });
    return true;
}

void PtyRadio::RunHere() {
    stop_ = false;
    Loop();
}

void PtyRadio::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    master_ = slave_ = -1;
}

void PtyRadio::Loop() {
    // What goes back on the cable, by the time it is due; equal times keep
    // their order.
    std::multimap<Clock::time_point, Bytes> queue;
    Clock::time_point echoFree = Clock::now();  // when the cable has echoed all so far
    Clock::time_point radioFree = Clock::now(); // when the radio has said all so far
    uint8_t buf[512];
    bool hungUp = false;
    auto schedule = [&](Clock::time_point at, Bytes data) {
        if (!paced_) {
            queue.emplace(at, std::move(data));
            return at;
        }
        for (uint8_t b : data) {
            at += kByteTime;
            queue.emplace(at, Bytes{b});
        }
        return at;
    };
    while (!stop_ && !hungUp) {
        int timeout = 20;
        const auto now = Clock::now();
        if (!queue.empty()) {
            auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(queue.begin()->first - now).count();
            timeout = static_cast<int>(std::clamp<long long>(wait, 0, 20));
        }
        pollfd p{master_, POLLIN, 0};
        int r = ::poll(&p, 1, timeout);
        if (r > 0 && (p.revents & POLLIN)) {
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0) {
                std::vector<Chunk> chunks;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    chunks = radio_.Receive(buf, static_cast<std::size_t>(n));
                    hungUp = radio_.HungUp();
                }
                const auto arrived = Clock::now();
                for (auto& c : chunks) {
                    if (!c.FromRadio) {
                        echoFree = schedule(std::max(arrived, echoFree) + std::chrono::milliseconds(c.DelayMs),
                                            std::move(c.Data));
                    } else {
                        // The radio answers once it has the whole frame, after
                        // its own delay, and after its earlier answers.
                        const auto start = std::max(echoFree, radioFree) + std::chrono::milliseconds(c.DelayMs);
                        radioFree = schedule(start, std::move(c.Data));
                    }
                }
            }
        }
        while (!queue.empty() && queue.begin()->first <= Clock::now()) {
            const Bytes& d = queue.begin()->second;
            if (::write(master_, d.data(), d.size()) < 0 && errno == EAGAIN) break;
            queue.erase(queue.begin());
        }
    }
    if (hungUp) {
        // The cable is pulled: what was still due is lost, and the line goes dead.
        ::close(master_);
        master_ = -1;
    }
}

} // namespace pz::sim
