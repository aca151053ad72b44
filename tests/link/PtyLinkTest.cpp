// The real program code against the simulated radio over a pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "TestSupport.h"
#include "app/Defaults.h"
#include "cli/CliRunner.h"
#include "codeplug/Catalogue.h"
#include "codeplug/ModelBand.h"
#include "link/MemoryMap.h"
#include "link/PosixSerial.h"
#include "link/Transfer.h"
#include "sim/PtyRadio.h"
#include "sim/RadioSim.h"

using namespace pz;

namespace {

// Each test gets its own install folder and a simulated radio held by value, so a test can set
// faults, a password or memory on radio before StartRadio exposes it through a pseudo-terminal;
// out and err refer to the runner's buffers and hold the output of the latest Run.
struct PtyLinkTest : ::testing::Test {
    pz::test::TempInstall install;
    sim::RadioSim radio;
    std::unique_ptr<sim::PtyRadio> pty;
    pz::test::CliRunner cli{install.AppDir()};
    std::string& out = cli.out;
    std::string& err = cli.err;
    std::string file = install.File("radio.dat").string();

    // Backups of reads go into the test's own folder.
    PtyLinkTest() { setenv("XDG_DATA_HOME", install.File("data").c_str(), 1); }
    // Replaces any earlier pseudo-terminal; a failed ASSERT here leaves only this helper, and the
    // test goes on.
    void StartRadio() {
        pty = std::make_unique<sim::PtyRadio>(radio);
        std::string error;
        ASSERT_TRUE(pty->Start(error)) << error;
    }
    // Tests may leave a radio running; stopping it here ends the pseudo-terminal even after a
    // failed assertion.
    void TearDown() override {
        if (pty) pty->Stop();
    }
    int Run(const std::vector<std::string>& args) { return cli.Run(args); }
    std::string Dev() const { return pty->DevicePath(); }
};

} // namespace

TEST_F(PtyLinkTest, WriteReadAndInformation) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R915", "-o", file}), 0);
    ASSERT_EQ(Run({"set", file, "12", "RxFreq", "245.375"}), 0);
    ASSERT_EQ(Run({"set", file, "12", "Name", "PTY"}), 0);
    StartRadio();
    ASSERT_EQ(Run({"write", "--port", Dev(), file}), 0) << err;
    // With stderr not a terminal, progress comes as whole lines such as "pzcps-cli: 50%", and all
    // output fits within 13 lines.
    EXPECT_NE(err.find("100%"), std::string::npos);
    // Not a terminal: the progress is a few whole lines, not a line rewritten.
    EXPECT_NE(err.find("pzcps-cli: 50%\n"), std::string::npos) << err;
    EXPECT_EQ(err.find('\r'), std::string::npos) << err;
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 13) << err;
    EXPECT_NE(err.find("Writing to the radio completed."), std::string::npos);

    auto copy = install.File("copy.dat").string();
    ASSERT_EQ(Run({"read", "--port", Dev(), "-o", copy}), 0) << err;
    ASSERT_EQ(Run({"show", "--json", copy}), 0);
    EXPECT_NE(out.find("\"Number\":12,"), std::string::npos);
    EXPECT_NE(out.find("\"Name\":\"PTY\""), std::string::npos);
    EXPECT_NE(out.find("\"RxText\":\"245.37500\""), std::string::npos);

    ASSERT_EQ(Run({"info", "--port", Dev(), "--json"}), 0) << err;
    // SIM0000001 is the serial number the simulator reports when a test does not change it.
    EXPECT_NE(out.find("\"SerialNo\":\"SIM0000001\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"Model\":\"PZ-R915\""), std::string::npos) << out;
}

TEST_F(PtyLinkTest, VerifyComparesTheRadioWithAFileAndEveryReadIsKept) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R915", "-o", file}), 0);
    ASSERT_EQ(Run({"set", file, "12", "RxFreq", "245.375"}), 0);
    ASSERT_EQ(Run({"set", file, "12", "Name", "PTY"}), 0);
    StartRadio();
    ASSERT_EQ(Run({"write", "--verify", "--port", Dev(), file}), 0) << err;
    EXPECT_NE(err.find("Writing to the radio completed."), std::string::npos) << err;
    ASSERT_EQ(Run({"verify", "--port", Dev(), file}), 0) << err << out;
    EXPECT_EQ(out, "");
    // A verify read prints no completion message, and matching contents print nothing on stdout.
    EXPECT_EQ(err.find("completed"), std::string::npos) << err; // a verify read is quiet

    ASSERT_EQ(Run({"set", file, "12", "Name", "OTHER"}), 0);
    const std::vector<uint8_t> before = install.ReadBytes(file);
    // A difference exits with 1; the range 0x00BB..0x00BF is channel 12's record at 16 × 11 =
    // 0x00B0 plus the name's offset 0x0B, five bytes long.
    EXPECT_EQ(Run({"verify", "--port", Dev(), file}), 1);
    // What a write of the file would send against what the radio holds, byte for byte.
    EXPECT_EQ(out, "Channels[12].Name (0x00BB..0x00BF): \"4F 54 48 45 52\" -> \"50 54 59 00 00\"\n");
    EXPECT_EQ(before, install.ReadBytes(file)); // the file is only looked at
    // A file that cannot be read exits with 2, not 1.
    EXPECT_EQ(Run({"verify", "--port", Dev(), install.File("none.dat").string()}), 2);

    // The constructor points XDG_DATA_HOME into the install, so backups land under
    // data/pzcps/backups; the two reads to the same output keep two files, while the verify runs
    // above leave none.
    const auto backups = install.File("data") / "pzcps" / "backups";
    ASSERT_EQ(Run({"read", "--port", Dev(), "-o", install.File("copy.dat").string()}), 0) << err;
    ASSERT_EQ(Run({"read", "--port", Dev(), "-o", install.File("copy.dat").string()}), 0) << err;
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(backups)) {
        EXPECT_EQ(e.path().filename().string().rfind("PZ-R915-", 0), 0u) << e.path();
        ++kept;
    }
    EXPECT_EQ(kept, 2);
}

// A port recorded with "port" is named by its number, as the desktop
// program names it.
TEST_F(PtyLinkTest, APortIsNamedByItsNumber) {
    StartRadio();
    // Records device Dev() as port 5, which later commands can name by number or as COM5 in either
    // case.
    ASSERT_EQ(Run({"port", "5", Dev()}), 0) << err;
    for (const char* name : {"5", "COM5", "com5"})
        EXPECT_EQ(Run({"info", "--port", name}), 0) << name << ": " << err;
    EXPECT_EQ(Run({"info", "--port", "COM7"}), 1);
    // An unrecorded port fails with 1, and the message gives the command that would record it.
    EXPECT_NE(err.find("pzcps-cli port 7 DEVICE"), std::string::npos) << err;
    // Recording a port with an empty device is refused with 2, so port 6 stays unknown.
    EXPECT_EQ(Run({"port", "6", ""}), 2) << "a port without a device";
    EXPECT_EQ(Run({"info", "--port", "6"}), 1);
}

// A radio this program never wrote (a new radio's code-plug, every other
// byte blank): the file read from it verifies against it.
TEST_F(PtyLinkTest, AFileJustReadVerifiesAgainstItsRadio) {
    {
        pz::test::ScriptedPrompter prompter;
        Session s(prompter);
        // Fills the simulator with a freshly encoded document of its own model and band before it
        // starts, so every byte outside that document stays as a new document leaves it.
        SetModelBand(s.doc, radio.Model, BandTextOf(radio.BandCode));
        NewDocument(s);
        RadioImage image;
        EncodeDocument(s, image);
        std::copy(image.begin(), image.end(), radio.Memory.begin());
    }
    StartRadio();
    const std::string copy = install.File("copy.dat").string();
    ASSERT_EQ(Run({"read", "--port", Dev(), "-o", copy}), 0) << err;
    EXPECT_EQ(Run({"verify", "--port", Dev(), copy}), 0) << out;
    EXPECT_EQ(out, "");
}

// A radio started from a file (pzradio-sim --from-dat) holds what a write
// of that file leaves, test frequencies of the program's own included: the
// file verifies against it, in another band than the program starts with too.
TEST_F(PtyLinkTest, ARadioStartedFromAFileHoldsWhatAWriteOfItLeaves) {
    for (const char* model : {"PZ-R70", "PZ640"}) {
        ASSERT_EQ(Run({"new", "--model", model, "-o", file}), 0) << err;
        ASSERT_EQ(Run({"set", file, "1", "Name", "SIM"}), 0) << err;
        // The radio's memory is loaded from the file written just before, and a new
        // pseudo-terminal is started for each model.
        ASSERT_TRUE(sim::LoadCodePlugFile(radio, file));
        StartRadio();
        EXPECT_EQ(Run({"verify", "--port", Dev(), file}), 0) << model << ": " << out << err;
        EXPECT_EQ(out, "");
        pty->Stop();
    }
    // Loading a file that does not exist reports failure.
    EXPECT_FALSE(sim::LoadCodePlugFile(radio, install.File("none.dat").string()));
}

TEST_F(PtyLinkTest, AWriteTheRadioDidNotKeepFailsTheVerify) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R915", "-o", file}), 0);
    ASSERT_EQ(Run({"set", file, "12", "RxFreq", "245.375"}), 0);
    ASSERT_EQ(Run({"set", file, "12", "Name", "PTY"}), 0);
    // Lost blocks: channel 12's record, and the test frequencies no window shows.
    for (auto [lost, named] : {std::pair{16 * (12 - 1), "Channels[12].RxFreq (0x00B0..0x00B2)"},
                               std::pair{0x1220, "TestFreqs.1 (0x1220..0x1227)"}}) {
        radio = sim::RadioSim{};
        radio.faults.LoseWriteAt = lost;
        StartRadio();
        // With --verify, the lost block is found after the write, exits with 1 and is named by
        // field and address range.
        EXPECT_EQ(Run({"write", "--verify", "--port", Dev(), file}), 1);
        EXPECT_NE(err.find("the write failed"), std::string::npos) << err;
        EXPECT_NE(err.find(named), std::string::npos) << err;
        EXPECT_EQ(err.find("Writing to the radio completed."), std::string::npos) << err;
        EXPECT_EQ(Run({"verify", "--port", Dev(), file}), 1);
        EXPECT_NE(out.find(named), std::string::npos) << out;
        // Without --verify the lost block goes unnoticed, as it always did.
        EXPECT_EQ(Run({"write", "--port", Dev(), file}), 0);
        pty->Stop();
    }
}

// Each case starts a fresh radio with one fault, and the read must still succeed and write the
// file.
TEST_F(PtyLinkTest, FaultsThatARetryMends) {
    struct Case {
        const char* name;
        std::function<void(sim::Faults&)> set;
    } cases[] = {
        {"corrupt checksum", [](sim::Faults& f) { f.CorruptChecksumAt = 12; }},
        {"wrong address", [](sim::Faults& f) { f.WrongAddressAt = 30; }},
        {"split replies", [](sim::Faults& f) { f.SplitReplies = true; }},
        {"late reply", [](sim::Faults& f) { f.DelayReplyAt = 40; }},
        {"dropped reply", [](sim::Faults& f) { f.DropReplyAt = 2; }},
        {"silent after END", [](sim::Faults& f) { f.SilentAfterEnd = true; }},
    };
    for (const auto& c : cases) {
        radio = sim::RadioSim{};
        c.set(radio.faults);
        StartRadio();
        EXPECT_EQ(Run({"read", "--port", Dev(), "-o", file}), 0) << c.name << "\n" << err;
        EXPECT_TRUE(std::filesystem::exists(file)) << c.name;
        pty->Stop();
        // The file is removed so the next case's existence check proves a new write.
        std::filesystem::remove(file);
    }
}

// The radio-information read asks at the first reply that does not come;
// the command retries as a user would press Retry.
TEST_F(PtyLinkTest, FaultsThatARetryMendsInTheInformationRead) {
    // Each case starts a fresh radio with one fault, and the info command must still print the
    // serial number.
    const std::function<void(sim::Faults&)> cases[] = {
        [](sim::Faults& f) { f.CorruptChecksumAt = 5; }, [](sim::Faults& f) { f.WrongAddressAt = 5; },
        [](sim::Faults& f) { f.DelayReplyAt = 5; },      [](sim::Faults& f) { f.DropReplyAt = 3; },
        [](sim::Faults& f) { f.DropReplyAt = 2; },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        radio = sim::RadioSim{};
        cases[i](radio.faults);
        StartRadio();
        EXPECT_EQ(Run({"info", "--port", Dev()}), 0) << "case " << i << "\n" << err;
        EXPECT_NE(out.find("SIM0000001"), std::string::npos) << "case " << i << "\n" << out;
        pty->Stop();
    }
    // A radio that stops answering still ends the command, after the retries.
    radio = sim::RadioSim{};
    // The radio stops answering during the exchange, so the command must give up with 1 and
    // exactly this message.
    radio.faults.HangUpAt = 6;
    StartRadio();
    EXPECT_EQ(Run({"info", "--port", Dev()}), 1);
    EXPECT_EQ(err, "pzcps-cli: Communication with the radio failed. Check the radio and the cable, then try again.\n");
}

TEST_F(PtyLinkTest, FailuresEndTheCommandAndWriteNoFile) {
    struct Case {
        const char* name;
        std::function<void(sim::Faults&)> set;
        const char* expect;
    } cases[] = {
        {"silent radio", [](sim::Faults& f) { f.Silent = true; }, "Communication with the radio failed"},
        {"cable pulled", [](sim::Faults& f) { f.HangUpAt = 50; }, "Communication with the radio failed"},
    };
    for (const auto& c : cases) {
        radio = sim::RadioSim{};
        c.set(radio.faults);
        StartRadio();
        EXPECT_NE(Run({"read", "--port", Dev(), "-o", file}), 0) << c.name;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.name << "\n" << err;
        EXPECT_FALSE(std::filesystem::exists(file)) << c.name;
        pty->Stop();
    }
    // A path that does not exist fails at opening, and the system's error text is passed on.
    EXPECT_NE(Run({"read", "--port", install.File("no-such-port").string(), "-o", file}), 0);
    EXPECT_NE(err.find("serial port could not be opened"), std::string::npos) << err;
    EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
}

TEST_F(PtyLinkTest, PasswordAndBandQuestion) {
    radio.SetPassword("4321");
    StartRadio();
    // Without --password the read of a protected radio fails and points to the option; a wrong
    // password gives the radio's failure text and no file.
    EXPECT_NE(Run({"read", "--port", Dev(), "-o", file}), 0);
    EXPECT_NE(err.find("--password"), std::string::npos) << err;
    EXPECT_NE(Run({"read", "--port", Dev(), "--password", "1111", "-o", file}), 0);
    EXPECT_NE(err.find("PassWord Failure!"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(Run({"read", "--port", Dev(), "--password", "4321", "-o", file}), 0) << err;

    // The radio is on the other 24x band: a write asks, and goes on only with --yes.
    pty->WithRadio([](sim::RadioSim& r) { r.BandCode = 25; });
    ASSERT_EQ(Run({"new", "--model", "PZ-R915", "-o", file}), 0);
    EXPECT_NE(Run({"write", "--port", Dev(), "--password", "4321", file}), 0);
    EXPECT_NE(err.find("band"), std::string::npos) << err;
    EXPECT_EQ(Run({"write", "--port", Dev(), "--password", "4321", "--yes", file}), 0) << err;
}

TEST_F(PtyLinkTest, ResendRequestDuringAWrite) {
    radio.faults.ResendAt = 100;
    StartRadio();
    ASSERT_EQ(Run({"new", "--model", "PZ-R915", "-o", file}), 0);
    EXPECT_EQ(Run({"write", "--port", Dev(), file}), 0) << err;
    // 304 blocks of 16 bytes are 0x1300 bytes, the span the late-Ack test compares, so the block
    // asked for again was stored once more.
    pty->WithRadio([](sim::RadioSim& r) { EXPECT_EQ(r.WritesStored(), 304); });
}

TEST_F(PtyLinkTest, ARadioThatAsksForABlockForeverEndsTheWrite) {
    radio.faults.ResendAlways = 0x0300;
    StartRadio();
    ASSERT_EQ(Run({"new", "--model", "PZ-R915", "-o", file}), 0);
    EXPECT_EQ(Run({"write", "--port", Dev(), file}), 1);
    EXPECT_NE(err.find("Communication with the radio failed"), std::string::npos) << err;
    // 0x0300 / 16 = 48 blocks were stored before the refused one, and the failure message is
    // followed by the partly-written notice.
    EXPECT_NE(err.find("pzcps-cli: the radio is partly written: write it again\n"), std::string::npos) << err;
    // END reaches the radio once the pseudo-terminal has passed it on.
    for (int ends = 0; ends == 0; std::this_thread::sleep_for(std::chrono::milliseconds(10)))
        pty->WithRadio([&](sim::RadioSim& r) { ends = r.EndsReceived(); });
    pty->WithRadio([](sim::RadioSim& r) {
        EXPECT_EQ(r.EndsReceived(), 1);
        EXPECT_EQ(r.WritesStored(), 0x0300 / 16) << "every block before the refused one";
        // Handshake, identity, password block, the blocks, the refused block's copies, END.
        EXPECT_EQ(r.Replies(), 3 + 0x0300 / 16 + 1 + kResendTries + 1) << "no copy beyond the limit";
    });
}

TEST_F(PtyLinkTest, InformationNamesTheRadioThatAnswered) {
    // Only the band code is set, and the info output names PZ-R70 as the model for 136 - 174 MHz.
    radio.BandCode = BandCodeOf("136 - 174 MHz");
    radio.Version = "V230";
    StartRadio();
    ASSERT_EQ(Run({"info", "--port", Dev()}), 0) << err;
    EXPECT_NE(out.find("Model:                PZ-R70\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Band:                 136 - 174 MHz\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Version:              V230\n"), std::string::npos) << out;
    pty->WithRadio([](sim::RadioSim& r) {
        r.Model = "PZ640K";
        r.BandCode = 99;
    });
    ASSERT_EQ(Run({"info", "--port", Dev(), "--json"}), 0) << err;
    EXPECT_NE(out.find("\"Model\":\"PZ640K\""), std::string::npos) << out;
    // A band code outside the known table is shown with its raw number.
    EXPECT_NE(out.find("\"Band\":\"unknown (band code 99)\""), std::string::npos) << out;
}

TEST_F(PtyLinkTest, FailuresSayWhatToDo) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R915", "-o", file}), 0);
    // A verify that cannot reach the radio is a failure of the link: exit 1, its message once, no usage.
    radio.faults.Silent = true;
    StartRadio();
    // A verify that gets no answer exits with 1 and prints only the link failure line.
    EXPECT_EQ(Run({"verify", "--port", Dev(), file}), 1);
    EXPECT_EQ(err, "pzcps-cli: Communication with the radio failed. Check the radio and the cable, then try again.\n");
    pty->Stop();

    // A write that breaks off part-way says what it left.
    radio = sim::RadioSim{};
    // Hanging up part-way through a write adds the partly-written notice on its own line after the
    // failure.
    radio.faults.HangUpAt = 100;
    StartRadio();
    EXPECT_EQ(Run({"write", "--port", Dev(), file}), 1);
    EXPECT_NE(err.find("Communication with the radio failed"), std::string::npos) << err;
    EXPECT_NE(err.find("\npzcps-cli: the radio is partly written: write it again\n"), std::string::npos) << err;
    pty->Stop();

    // The password is cleaned as the password dialog cleans it.
    radio = sim::RadioSim{};
    radio.SetPassword("4321");
    StartRadio();
    // Trailing spaces are trimmed, so "4321  " succeeds; "432  " is a wrong password and exits
    // with 1, while "43210" exits with 2.
    EXPECT_EQ(Run({"read", "--port", Dev(), "--password", "4321  ", "-o", file}), 0) << err;
    EXPECT_EQ(Run({"read", "--port", Dev(), "--password", "432  ", "-o", file}), 1) << err;
    EXPECT_EQ(Run({"read", "--port", Dev(), "--password", "43210", "-o", file}), 2) << err;

    // Refused for want of --yes: the message names it.
    ASSERT_EQ(Run({"new", "--model", "PZ-R915", "-o", file}), 0);
    pty->WithRadio([](sim::RadioSim& r) { r.BandCode = 25; });
    // The band mismatch refuses the write before any block is sent, so no partly-written notice
    // appears.
    EXPECT_EQ(Run({"write", "--port", Dev(), "--password", "4321", file}), 1);
    EXPECT_NE(err.find("give --yes"), std::string::npos) << err;
    EXPECT_EQ(err.find("partly written"), std::string::npos) << "nothing was written: " << err;

    // A radio of a band the program does not know: the read speaks of the radio alone.
    pty->WithRadio([](sim::RadioSim& r) { r.BandCode = 99; });
    // Band code 99 is unknown, and the message speaks of the radio without mentioning the
    // document.
    EXPECT_EQ(Run({"read", "--port", Dev(), "--password", "4321", "-o", install.File("x.dat").string()}), 1);
    EXPECT_NE(err.find("a band that this program does not know"), std::string::npos) << err;
    EXPECT_EQ(err.find("document"), std::string::npos) << err;
}

TEST_F(PtyLinkTest, ALateAckThenAResendRequestLosesNoBlock) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R915", "-o", file}), 0);
    for (int n = 1; n <= 40; ++n)
        ASSERT_EQ(Run({"set", file, std::to_string(n), "RxFreq", "245." + std::to_string(100 + n * 5)}), 0);
    // The same file written to a radio without faults.
    StartRadio();
    ASSERT_EQ(Run({"write", "--port", Dev(), file}), 0) << err;
    std::array<uint8_t, 0x2000> clean{};
    // Copies the memory a fault-free write leaves, to compare against the faulty write.
    pty->WithRadio([&](sim::RadioSim& r) { clean = r.Memory; });
    pty->Stop();

    sim::RadioSim faulty;
    faulty.faults.ReplyDelayMs = 5;
    faulty.faults.DelayReplyAt = 40; // this Ack comes after the program has resent the block
    faulty.faults.DelayMs = 300;
    faulty.faults.ResendAt = 60; // later, the radio asks for a block again
    // A second pseudo-terminal is started on its own radio; the fixture's one was stopped above.
    sim::PtyRadio link(faulty);
    std::string error;
    ASSERT_TRUE(link.Start(error)) << error;
    ASSERT_EQ(Run({"write", "--port", link.DevicePath(), file}), 0) << err;
    link.WithRadio([&](sim::RadioSim& r) {
        // Only 0x0000..0x12FF is compared, the span that 304 written blocks cover.
        for (int a = 0; a < 0x1300; ++a)
            ASSERT_EQ(r.Memory[a], clean[a]) << "address " << a;
    });
    // Reads get the same care: a late data reply changes nothing read.
    const auto cleanRead = install.File("clean.dat").string();
    const auto lateRead = install.File("late.dat").string();
    link.WithRadio([](sim::RadioSim& r) { r.faults = {}; });
    ASSERT_EQ(Run({"read", "--port", link.DevicePath(), "-o", cleanRead}), 0) << err;
    link.WithRadio([](sim::RadioSim& r) {
        r.faults.ReplyDelayMs = 5;
        // The delay is set relative to the replies already counted, so it hits the 50th reply of
        // the next read.
        r.faults.DelayReplyAt = r.Replies() + 50;
        r.faults.DelayMs = 300;
    });
    ASSERT_EQ(Run({"read", "--port", link.DevicePath(), "-o", lateRead}), 0) << err;
    EXPECT_EQ(install.ReadBytes(lateRead), install.ReadBytes(cleanRead));
    link.Stop();
}

TEST_F(PtyLinkTest, OnlyAFreeTerminalDeviceIsOpened) {
    ASSERT_EQ(Run({"new", "--model", "PZ-R915", "-o", file}), 0);
    const auto before = install.ReadBytes(file);
    // A regular file given as the port is refused once with "not a serial port" and left
    // unchanged; a directory is refused too.
    EXPECT_NE(Run({"read", "--port", file, "-o", install.File("out.dat").string()}), 0);
    EXPECT_NE(err.find("not a serial port"), std::string::npos) << err;
    EXPECT_EQ(err.find("not a serial port"), err.rfind("not a serial port")) << "said once: " << err;
    EXPECT_EQ(install.ReadBytes(file), before) << "the file is untouched";
    EXPECT_FALSE(std::filesystem::exists(install.File("out.dat")));
    EXPECT_NE(Run({"info", "--port", install.Root().string()}), 0);

    // A port that another program holds is refused, and that program's
    // transfer goes on undisturbed.
    StartRadio();
    // Opening the pseudo-terminal here first makes the next read find the port held; after Close
    // the same device opens.
    PosixSerialPort holder(Dev());
    std::string error;
    ASSERT_TRUE(holder.Open(1, error)) << error;
    EXPECT_NE(Run({"read", "--port", Dev(), "-o", install.File("second.dat").string()}), 0);
    EXPECT_NE(err.find("Another program holds the port"), std::string::npos) << err;
    holder.Close();
    EXPECT_EQ(Run({"read", "--port", Dev(), "-o", install.File("third.dat").string()}), 0) << err;
}

TEST_F(PtyLinkTest, ServiceModeCarriesTheTestDataBlock) {
    // This file's text in the app folder turns on service mode, in which the .ted file beside the
    // .dat is written to the block at 0x1FF0.
    install.WriteText(install.AppDir() / "TestData.ini", "PZCPS SERVICE MODE");
    ASSERT_EQ(Run({"new", "--model", "PZ-R915", "-o", file}), 0) << err;
    std::vector<uint8_t> block(16);
    for (int i = 0; i < 16; ++i)
        block[i] = static_cast<uint8_t>(i + 1);
    install.WriteBytes(install.File("radio.ted"), block);
    StartRadio();
    ASSERT_EQ(Run({"write", "--port", Dev(), file}), 0) << err;
    pty->WithRadio([](sim::RadioSim& r) {
        EXPECT_EQ(r.Memory[0x1FF0], 1);
        EXPECT_EQ(r.Memory[0x1FF0 + 14], 15);
        // The write replaces the 16th byte with 0xA5, so the read's companion shows 0xA5 rather
        // than the file's 16.
        EXPECT_EQ(r.Memory[0x1FF0 + 15], 0xA5) << "the write marks the block";
    });
    const auto copy = install.File("copy.dat");
    ASSERT_EQ(Run({"read", "--port", Dev(), "-o", copy.string()}), 0) << err;
    const auto ted = install.ReadBytes(install.File("copy.ted"));
    // The read writes copy.ted beside copy.dat, taking its name from the output file.
    ASSERT_EQ(ted.size(), 16u) << "the read writes the companion beside its output";
    EXPECT_EQ(ted[0], 1);
    EXPECT_EQ(ted[15], 0xA5);
}
