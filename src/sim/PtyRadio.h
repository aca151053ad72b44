// Runs a simulated radio behind a pseudo-terminal, in a thread of its own,
// so that the program talks to it through a real serial device path.
// Optionally paced at 9600 baud, 10 bits per byte, like a real cable.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "sim/RadioSim.h"

namespace pz::sim {

class PtyRadio {
  public:
    explicit PtyRadio(RadioSim& radio, bool paced = false) : radio_(radio), paced_(paced) {}
    ~PtyRadio() { Stop(); }
    PtyRadio(const PtyRadio&) = delete;
    PtyRadio& operator=(const PtyRadio&) = delete;

    bool Start(std::string& error);
    void Stop();
    // Runs in the calling thread until Stop (from a signal) or a hang-up.
    void RunHere();
    const std::string& DevicePath() const { return path_; }
    // Lets a caller look at or change the radio while the loop runs.
    template <class F> void WithRadio(F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        f(radio_);
    }

  private:
    bool Open(std::string& error);
    void Loop();

    RadioSim& radio_;
    bool paced_;
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
};

} // namespace pz::sim
