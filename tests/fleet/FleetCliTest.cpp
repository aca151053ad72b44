// pzcps-cli fleet against simulated radios on pseudo-terminals: several
// ports at once, refused and failed radios, identities kept and resumed,
// Ctrl+C, a radio that stays, a port that goes away.
#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "TestSupport.h"
#include "app/DocumentFile.h"
#include "cli/CliRunner.h"
#include "fleet/FleetIdentity.h"
#include "fleet/FleetLog.h"
#include "link/MemoryMap.h"
#include "sim/PtyRadio.h"

using namespace pz;

namespace {

using Memory = std::array<uint8_t, 0x2000>;

// A cable with a row of radios; what each radio held as it left is kept.
struct Cable {
    sim::RadioSim radio;
    std::unique_ptr<sim::PtyRadio> pty;
    std::map<int, Memory> left;
    std::mutex mutex;

    void Start(const sim::FleetPlan& plan) {
        radio.OnLeave = [this](int i, const sim::RadioSim& r) {
            std::lock_guard<std::mutex> lock(mutex);
            left[i] = r.Memory;
        };
        radio.StartFleet(plan);
        pty = std::make_unique<sim::PtyRadio>(radio);
        std::string error;
        ASSERT_TRUE(pty->Start(error)) << error;
    }
    // Every radio's memory, the one still on the cable included.
    std::map<int, Memory> Radios() {
        std::map<int, Memory> all;
        pty->WithRadio([&](sim::RadioSim& r) {
            std::lock_guard<std::mutex> lock(mutex);
            all = left;
            if (r.FleetRadio() >= 0) all[r.FleetRadio()] = r.Memory;
        });
        return all;
    }
    template <class F> auto With(F f) {
        decltype(f(radio)) result{};
        pty->WithRadio([&](sim::RadioSim& r) { result = f(r); });
        return result;
    }
    std::string Dev() const { return pty->DevicePath(); }
};

// A fleet with --count runs until enough radios are verified; should one
// fail, the test would wait for ever. Ctrl+C ends such a run (exit 130).
struct Watchdog {
    explicit Watchdog(int seconds) {
        thread = std::thread([this, seconds] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!done.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished; }))
                ::kill(::getpid(), SIGINT);
        });
    }
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        done.notify_all();
        thread.join();
    }
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread thread;
};

struct FleetCliTest : ::testing::Test {
    test::TempInstall install;
    test::CliRunner cli{install.AppDir()};
    // Runs a fleet that is expected to end by itself.
    int RunFleet(const std::vector<std::string>& args) {
        Watchdog watchdog(90);
        return cli.Run(args);
    }
    std::string file = install.File("fleet.dat").string();
    std::string log = install.File("fleet.csv").string();

    void SetUp() override {
        ASSERT_EQ(cli.Run({"new", "--model", "PZ-R915", "-o", file}), 0) << cli.err;
        ASSERT_EQ(cli.Run({"set", file, "3", "RxFreq", "245.375"}), 0) << cli.err;
    }
    std::vector<fleet::LogRow> LogRows() {
        fleet::FleetLog l;
        std::string error;
        EXPECT_TRUE(l.Open(log, error)) << error;
        return l.Rows();
    }
    // The image the file makes with this identity, as the radio holds it
    // below its identity bytes.
    RadioImage Expected(const fleet::Identity& id) {
        test::ScriptedPrompter p;
        Session s(p);
        s.versions.VersionPairs = {{"V200", "V200"}};
        EXPECT_EQ(LoadDocumentFile(s, file), LoadOutcome::Loaded);
        fleet::ApplyIdentity(s.doc, id);
        RadioImage image;
        EncodeDocument(s, image);
        return image;
    }
};

sim::FleetPlan Plan(int count, int serialBase, int stayMs = 100, int swapMs = 300) {
    return {count, serialBase, stayMs, swapMs, /*AfterReadBack=*/true};
}

} // namespace

TEST_F(FleetCliTest, TwoPortsThreeRadiosEachAllVerifiedWithTheirOwnIdentity) {
    Cable a, b;
    a.Start(Plan(3, 1));
    b.Start(Plan(3, 101));
    // A port recorded with its number is taken by that number, as read and write take it.
    ASSERT_EQ(cli.Run({"port", "2", b.Dev()}), 0) << cli.err;
    ASSERT_EQ(RunFleet({"fleet", file, "--port", a.Dev(), "--port", "COM2", "--count", "6", "--ptt-id", "0101",
                        "--id-code", "500", "--log", log}),
              0)
        << cli.err << cli.out;
    EXPECT_NE(cli.out.find("fleet: 6 verified, 0 failed, 0 refused"), std::string::npos) << cli.out;
    const auto rows = LogRows();
    ASSERT_EQ(rows.size(), 6u);
    std::set<std::string> ptt, id;
    std::map<std::string, fleet::Identity> bySerial;
    for (const auto& r : rows) {
        EXPECT_EQ(r.Outcome, fleet::Result::Verified) << r.Reason;
        ptt.insert(r.Given.PttId);
        id.insert(r.Given.IdCode);
        bySerial[r.Serial] = r.Given;
    }
    EXPECT_EQ(ptt, (std::set<std::string>{"0101", "0102", "0103", "0104", "0105", "0106"}));
    EXPECT_EQ(id, (std::set<std::string>{"500", "501", "502", "503", "504", "505"}));
    // Each radio holds the file with the identity the log gives its serial number.
    for (auto* cable : {&a, &b}) {
        const int base = cable == &a ? 1 : 101;
        const auto radios = cable->Radios();
        ASSERT_EQ(radios.size(), 3u);
        for (const auto& [i, memory] : radios) {
            const std::string serial = sim::RadioSim::FleetSerial(base + i);
            ASSERT_TRUE(bySerial.count(serial)) << serial;
            const RadioImage expected = Expected(bySerial[serial]);
            // The factory test frequencies (0x1220..0x129F) are the program's, not the file's.
            EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 0x1220, memory.begin())) << serial;
            EXPECT_TRUE(std::equal(expected.begin() + 0x12A0, expected.begin() + 0x12F0, memory.begin() + 0x12A0))
                << serial;
        }
    }
}

TEST_F(FleetCliTest, ARadioOfAnotherBandIsRefusedAndTheNextOneProgrammed) {
    // Refused when identified (another band) or when the write is turned
    // down (a password the fleet was not given).
    const std::pair<std::function<void(sim::RadioSim&)>, std::string> cases[] = {
        {[](sim::RadioSim& r) { r.BandCode = 0; }, "400 - 470 MHz"},
        {[](sim::RadioSim& r) { r.SetPassword("1234"); }, "password"},
    };
    for (const auto& c : cases) {
        const auto& refuse = c.first;
        const std::string& why = c.second;
        std::filesystem::remove(log);
        Cable a;
        a.radio.OnArrive = [&refuse](int i, sim::RadioSim& r) {
            if (i == 0) {
                refuse(r);
                r.LeaveAfterAnySession = true;
            }
        };
        a.Start(Plan(2, 1));
        EXPECT_EQ(RunFleet({"fleet", file, "--port", a.Dev(), "--count", "1", "--ptt-id", "11", "--id-code", "500",
                            "--log", log}),
                  1)
            << cli.err;
        const auto rows = LogRows();
        ASSERT_EQ(rows.size(), 2u) << why;
        EXPECT_EQ(rows[0].Outcome, fleet::Result::Refused);
        EXPECT_NE(rows[0].Reason.find(why), std::string::npos) << rows[0].Reason;
        EXPECT_TRUE(rows[0].Given.Empty()) << why << ": a refused radio holds and uses up no number";
        EXPECT_EQ(rows[1].Outcome, fleet::Result::Verified);
        EXPECT_EQ(rows[1].Given.PttId, "11") << why;
        EXPECT_EQ(rows[1].Given.IdCode, "500") << why;
        // Nothing was written into the refused radio.
        EXPECT_EQ(a.With([](sim::RadioSim& r) { return r.WritesStored(); }), 304);
        EXPECT_NE(cli.out.find("refused"), std::string::npos);
    }
}

TEST_F(FleetCliTest, ARadioThatLosesABlockFailsAndTheFleetGoesOn) {
    Cable a;
    a.radio.OnArrive = [](int i, sim::RadioSim& r) {
        if (i == 0) r.faults.LoseWriteAt = 0x0100;
    };
    a.Start(Plan(2, 1));
    EXPECT_EQ(RunFleet({"fleet", file, "--port", a.Dev(), "--count", "1", "--log", log}), 1) << cli.err;
    const auto rows = LogRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Outcome, fleet::Result::Failed);
    EXPECT_NE(rows[0].Reason.find("0x0100"), std::string::npos) << rows[0].Reason;
    EXPECT_EQ(rows[1].Outcome, fleet::Result::Verified);
    EXPECT_NE(cli.out.find("1 verified, 1 failed"), std::string::npos) << cli.out;
}

TEST_F(FleetCliTest, ARadioSeenBeforeKeepsItsIdentityAndARunResumes) {
    {
        Cable a;
        a.Start(Plan(2, 1));
        ASSERT_EQ(RunFleet({"fleet", file, "--port", a.Dev(), "--count", "2", "--ptt-id", "0101", "--log", log}), 0)
            << cli.err;
    }
    // Later: radio SN000002 comes again, then a new one.
    Cable b;
    b.Start(Plan(2, 2));
    ASSERT_EQ(RunFleet({"fleet", file, "--port", b.Dev(), "--count", "2", "--ptt-id", "0101", "--log", log}), 0)
        << cli.err;
    std::vector<std::string> got;
    for (const auto& r : LogRows())
        got.push_back(r.Serial + "=" + r.Given.PttId);
    EXPECT_EQ(got, (std::vector<std::string>{"SN000001=0101", "SN000002=0102", "SN000002=0102", "SN000003=0103"}));
}

TEST_F(FleetCliTest, CtrlCEndsBothRunningWritesWithEnd) {
    Cable a, b;
    for (auto* c : {&a, &b})
        c->radio.faults.ReplyDelayMs = 4; // a write then takes over a second
    a.Start(Plan(2, 1));
    b.Start(Plan(2, 101));
    bool bothWriting = false;
    std::thread interrupter([&] {
        auto writing = [](Cable& c) { return c.With([](sim::RadioSim& r) { return r.WritesStored(); }) > 20; };
        // Ctrl+C once both radios are being written. However late one of
        // them starts (a loaded machine), the other cannot finish first: once
        // it is writing it answers slowly (well within the reply time-out)
        // until the other one is writing too.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(bothWriting = writing(a) && writing(b)) && std::chrono::steady_clock::now() < giveUp) {
            for (auto* c : {&a, &b})
                if (writing(*c)) c->With([](sim::RadioSim& r) { return r.faults.ReplyDelayMs = 20; });
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::kill(::getpid(), SIGINT);
    });
    const int rc = cli.Run({"fleet", file, "--port", a.Dev(), "--port", b.Dev(), "--log", log});
    interrupter.join();
    ASSERT_TRUE(bothWriting) << "the radios were not both written within a minute:\n" << cli.err;
    EXPECT_EQ(rc, 130) << cli.err;
    for (auto* c : {&a, &b}) {
        // One END after the radio was identified, one that ended the write;
        // the last reaches the radio after the command has ended.
        auto ends = [c] { return c->With([](sim::RadioSim& r) { return r.EndsReceived(); }); };
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (ends() < 2 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(ends(), 2);
        EXPECT_LT(c->With([](sim::RadioSim& r) { return r.WritesStored(); }), 304);
    }
    const auto rows = LogRows();
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& r : rows)
        EXPECT_EQ(r.Outcome, fleet::Result::Aborted);
}

TEST_F(FleetCliTest, ARunThatEndsLeavesNoRadioInProgrammingMode) {
    // The run ends by --count while it asks whether its radio is gone: that
    // question, answered, is ended with END as every session is (a radio left
    // in programming mode made the next run on the cable log a failed radio).
    Cable c;
    c.Start(Plan(1, 1, /*stayMs=*/600000));
    ASSERT_EQ(RunFleet({"fleet", file, "--port", c.Dev(), "--count", "1"}), 0) << cli.err;
    auto sessions = [&c] {
        return c.With([](sim::RadioSim& r) { return std::pair{r.ProgramRequests(), r.EndsReceived()}; });
    };
    // The last END reaches the radio after the command has ended.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sessions().first != sessions().second && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto [handshakes, ends] = sessions();
    EXPECT_GE(handshakes, 4); // read, write, read-back, is it gone?
    EXPECT_EQ(ends, handshakes);
}

TEST_F(FleetCliTest, ARadioThatIsNeverTakenOffIsProgrammedOnce) {
    Cable stays, moves;
    stays.Start(Plan(1, 1, /*stayMs=*/600000));
    moves.Start(Plan(2, 101, 100, 1200));
    ASSERT_EQ(RunFleet({"fleet", file, "--port", stays.Dev(), "--port", moves.Dev(), "--count", "3"}), 0) << cli.err;
    // It was asked again and again whether it is still there, never written again.
    const auto [writes, asked] = stays.With([](sim::RadioSim& r) {
        return std::pair{r.WritesStored(), r.ProgramRequests()};
    });
    EXPECT_EQ(writes, 304);
    EXPECT_GT(asked, 4);
}

TEST_F(FleetCliTest, APortThatGoesAwayIsReportedAndTheOthersGoOn) {
    Cable gone, stays;
    gone.radio.faults.ReplyDelayMs = 4;
    gone.Start(Plan(1, 1));
    stays.Start(Plan(2, 101, 100, 300));
    std::thread unplug([&] {
        for (int i = 0; i < 3000 && gone.With([](sim::RadioSim& r) { return r.WritesStored(); }) < 20; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        gone.pty->Stop();
    });
    const std::string lost = gone.Dev();
    const int rc = RunFleet({"fleet", file, "--port", lost, "--port", stays.Dev(), "--count", "2", "--log", log});
    unplug.join();
    EXPECT_EQ(rc, 1);
    EXPECT_NE(cli.err.find(lost + ": port lost"), std::string::npos) << cli.err;
    int verified = 0;
    for (const auto& r : LogRows()) {
        if (r.Port == lost) {
            EXPECT_EQ(r.Outcome, fleet::Result::Failed);
            EXPECT_NE(r.Reason.find("port lost"), std::string::npos);
        } else {
            verified += r.Outcome == fleet::Result::Verified;
        }
    }
    EXPECT_EQ(verified, 2);
}

TEST_F(FleetCliTest, UsageErrorsEndBeforeAnyRadio) {
    install.WriteText(install.File("junk.dat"), "not a code-plug");
    const std::string foreign = install.File("foreign.csv").string();
    install.WriteText(foreign, "name,phone\n");
    struct Case {
        std::vector<std::string> args;
        std::string says;
        bool usage = true; // a file refused is not a mistake of the command line: no pointer to the help
    } cases[] = {
        {{"fleet", file, "--port", "/dev/null", "--port", "/dev/null"}, "given twice"},
        {{"fleet", file, "--port", "/dev/null", "--port", "3"}, "given twice"},
        {{"fleet", file, "--port", "9"}, "port 9 names no device"},
        {{"fleet", install.File("junk.dat").string(), "--port", "/dev/null"}, "junk.dat", false},
        {{"fleet", install.File("none.dat").string(), "--port", "/dev/null"}, "cannot open", false},
        {{"fleet", file, "--port", "/dev/null", "--log", foreign}, "not a fleet log", false},
        {{"fleet", file, "--port", "/dev/null", "--log", install.File("gone/log.csv").string()},
         "cannot be written",
         false},
        {{"fleet", file, "--port", "/dev/null", "--ptt-id", "98", "--count", "3"}, "more than 2 digits"},
        {{"fleet", file, "--port", "/dev/null", "--id-code", "12345678901"}, "10-digit ID codes"},
        {{"fleet", file}, "--port"},
    };
    ASSERT_EQ(cli.Run({"port", "3", "/dev/null"}), 0) << cli.err;
    for (const auto& c : cases) {
        EXPECT_EQ(cli.Run(c.args), 2) << c.args.back();
        EXPECT_NE(cli.err.find(c.says), std::string::npos) << cli.err;
        EXPECT_EQ(cli.err.find("see: pzcps-cli fleet --help") != std::string::npos, c.usage) << cli.err;
    }
    const auto bytes = install.ReadBytes(foreign);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "name,phone\n");
}
