// A radio link without time or devices: the fake port hands what the
// program writes to a simulated radio at once, and the pump delivers the
// radio's answer or, when nothing comes, fires the reply time-out.
#pragma once

#include <deque>
#include <functional>

#include "link/Transfer.h"
#include "sim/RadioSim.h"

namespace pz::test {

class FakePort : public LinkPort {
  public:
    explicit FakePort(sim::RadioSim& radio) : radio_(radio) {}
    bool Open(int, std::string& error) override {
        if (refuse) {
            error = "permission denied";
            return false;
        }
        open_ = true;
        ++opens;
        return true;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    void ClearBuffers() override { pending.clear(); }
    void Write(const Bytes& bytes) override {
        written.push_back(bytes);
        if (dropIf && dropIf(bytes)) {
            pending.insert(pending.end(), bytes.begin(), bytes.end()); // only the echo
            return;
        }
        for (auto& chunk : radio_.Receive(bytes.data(), bytes.size()))
            pending.insert(pending.end(), chunk.Data.begin(), chunk.Data.end());
    }
    std::deque<uint8_t> pending;
    std::vector<Bytes> written;
    std::function<bool(const Bytes&)> dropIf; // the radio does not answer these requests
    bool refuse = false;
    int opens = 0;

    int Count(uint8_t first) const {
        int n = 0;
        for (const auto& w : written)
            if (!w.empty() && w[0] == first) ++n;
        return n;
    }

  private:
    sim::RadioSim& radio_;
    bool open_ = false;
};

class FakeTimer : public LinkTimer {
  public:
    void Start(int) override { running = true; }
    void Stop() override { running = false; }
    bool running = false;
};

// Runs the transfer to its end; returns the number of time-outs fired.
inline int Pump(TransferController& t, FakePort& port, FakeTimer& timer, int limit = 100000) {
    int timeouts = 0;
    while (t.Active() && limit-- > 0) {
        if (!port.pending.empty()) {
            Bytes chunk(port.pending.begin(), port.pending.end());
            port.pending.clear();
            t.OnBytes(chunk.data(), chunk.size());
        } else if (timer.running) {
            ++timeouts;
            t.OnWaitTimeout();
        } else {
            break;
        }
    }
    return timeouts;
}

} // namespace pz::test
