// How the core tells open windows that the document changed. The core never
// holds a window; a window subscribes and keeps the returned Subscription as a
// member, so its listener goes away with it however the window closes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace pz {

enum class Change {
    Channel,          // one channel, by Number
    AllChannels,      // the channel table as a whole (renumbering, paste over many)
    OptionRefs,       // the options that point at channels and FM presets were revalidated
    IdCodeLength,     // every channel's ID-code length was set anew
    DtmfMemories,     // the DTMF memories (the auto-dial picker follows them)
    FmPresets,        // the FM presets
    DocumentReplaced, // a new, opened or read document
    TransferProgress, // Number holds the percentage
    TransferEnded,
};

struct ChangeEvent {
    Change What;
    int Number = 0;
};

class ChangeNotifier {
  public:
    using Listener = std::function<void(const ChangeEvent&)>;

    // Ends the listening when destroyed; movable, not copyable.
    class Subscription {
      public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept { *this = std::move(other); }
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Reset(); }
        void Reset();
        bool Active() const { return id_ != 0 && !registry_.expired(); }

      private:
        friend class ChangeNotifier;
        struct Entry {
            int Id;
            Listener Fn;
        };
        using Registry = std::vector<Entry>;
        Subscription(std::weak_ptr<Registry> r, int id) : registry_(std::move(r)), id_(id) {}
        std::weak_ptr<Registry> registry_;
        int id_ = 0;
    };

    ChangeNotifier() : registry_(std::make_shared<Subscription::Registry>()) {}
    ChangeNotifier(const ChangeNotifier&) = delete;
    ChangeNotifier& operator=(const ChangeNotifier&) = delete;

    [[nodiscard]] Subscription Subscribe(Listener fn);
    // Calls every listener that is subscribed when the call starts and is
    // still subscribed when its turn comes (a listener may close a window).
    void Announce(const ChangeEvent& event) const;
    void Announce(Change what, int number = 0) const { Announce(ChangeEvent{what, number}); }
    std::size_t ListenerCount() const { return registry_->size(); }

    // While one lives, nothing is announced: the session holds another
    // document for a moment, which no window is to show.
    class Silence {
      public:
        explicit Silence(ChangeNotifier& n) : n_(n) { ++n_.silenced_; }
        ~Silence() { --n_.silenced_; }
        Silence(const Silence&) = delete;
        Silence& operator=(const Silence&) = delete;

      private:
        ChangeNotifier& n_;
    };

  private:
    std::shared_ptr<Subscription::Registry> registry_;
    int nextId_ = 1;
    int silenced_ = 0;
};

} // namespace pz
