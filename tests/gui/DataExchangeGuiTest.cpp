// The desktop program's File and Program commands that bring data in and
// out: CSV channels, comparison, PDF, backups, and verifying the radio.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <fstream>

#include "GuiSupport.h"
#include "app/DocumentFile.h"
#include "channels/ChannelTable.h"
#include "codec/MessageIds.h"
#include "exchange/Backups.h"
#include "features/FeatureSettings.h"
#include "gui/app/ListReportWindow.h"
#include "gui/channels/ChannelGrid.h"
#include "session/IniFile.h"
#include "sim/PtyRadio.h"

using namespace pz;

namespace {

// If the file cannot be opened, the stream yields no characters, so a missing file reads as an
// empty string and the starts-with checks simply fail.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ListReportWindow* Report(MainWindow& main) {
    // qobject_cast returns nullptr when no report window is open, and the tests use that to see
    // that a report has closed.
    return qobject_cast<ListReportWindow*>(main.ReportWindow());
}

std::string Summary(MainWindow& main) {
    auto* label = Report(main)->findChild<QLabel*>("lblSummary");
    // Returns an empty string when the report has no label named lblSummary.
    return label ? label->text().toStdString() : "";
}

// Answers Import Channels' question with keys, as a person does: Down
// picks merging, Tab and Space tick the renumbering, Return is OK.
void AnswerImport(bool merge = false, bool renumber = false) {
    test::WhenModal(
        [merge, renumber](QWidget* dialog) {
            // Keys go where the focus is, once the dialog has it.
            dialog->activateWindow();
            // The keys below go to whatever has focus, so the handler first waits until that
            // widget is inside the dialog.
            test::WaitFor([dialog] {
                QWidget* w = QApplication::focusWidget();
                return w && dialog->isAncestorOf(w);
            });
            auto key = [dialog](Qt::Key k) {
                QWidget* w = QApplication::focusWidget();
                // If nothing has focus, the dialog itself gets the key.
                QTest::keyClick(w ? w : dialog, k);
            };
            if (merge) key(Qt::Key_Down);
            if (renumber) {
                key(Qt::Key_Tab);
                key(Qt::Key_Space);
            }
            key(Qt::Key_Return);
        },
        "ImportChannelsDialog");
}

std::vector<std::string> Column(MainWindow& main, int column) {
    std::vector<std::string> out;
    // Reads one column from top to bottom; a report window must be open.
    QTableWidget* t = Report(main)->Table();
    for (int r = 0; r < t->rowCount(); ++r)
        out.push_back(t->item(r, column)->text().toStdString());
    return out;
}

} // namespace

TEST(DataExchangeGui, CsvInAndOutCompareAndPdf) {
    test::GuiFixture f;
    SetChannelCell(f.s, 2, kColRxFreq, "245.5");
    SetChannelCell(f.s, 2, kColName, "CSV");
    QTest::qWait(150); // recorded for undo, as between two user actions

    // Export: the extension is added to a name typed without one.
    f.chooser.savePath = f.install.File("list").string();
    f.main->Menu("mnuFileExportCh")->trigger();
    const std::string csv = ReadText(f.install.File("list.csv"));
    // rfind from position 0 returns 0 only when the text starts with the header, so this is a
    // starts-with check.
    EXPECT_EQ(csv.rfind("Location,Name,Frequency,", 0), 0u);
    EXPECT_NE(csv.find("\n2,CSV,245.500000,"), std::string::npos) << csv;

    // Import with one row the radio cannot hold: the rest is taken, the row reported.
    // A changed value is listed beside the skipped row, each headed by what it is.
    f.install.WriteText(f.install.File("in.csv"), "Location,Frequency,Name\n7,245.25,seven\n8,999,FAR\n");
    f.chooser.openPath = f.install.File("in.csv").string();
    AnswerImport();
    f.main->Menu("mnuFileImportCh")->trigger();
    ASSERT_NE(Report(*f.main), nullptr);
    EXPECT_EQ(Column(*f.main, 0), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(Column(*f.main, 1), (std::vector<std::string>{"Changed", "Skipped"}));
    EXPECT_EQ(Column(*f.main, 2).at(0), "Name \"seven\" -> \"SEVEN\" (the radio takes A-Z and 0-9)");
    EXPECT_NE(Summary(*f.main).find("Channels taken: 1"), std::string::npos) << Summary(*f.main);
    EXPECT_NE(Summary(*f.main).find("Rows skipped: 1"), std::string::npos) << Summary(*f.main);
    EXPECT_EQ(Summary(*f.main).find("cannot hold"), std::string::npos) << Summary(*f.main);
    EXPECT_EQ(f.main->ChannelWindow()->CellText(7, 3), "SEVEN");
    // The default answer replaces the channels, so channel 2, which the file does not name, is
    // gone.
    EXPECT_EQ(f.main->ChannelWindow()->CellText(2, 1), "");
    // The report is closed with Escape; editing goes on, and the import can be undone.
    QTest::keyClick(Report(*f.main), Qt::Key_Escape);
    EXPECT_TRUE(test::WaitFor([&] { return Report(*f.main) == nullptr; }));
    QTest::qWait(150);
    // The '&' of the mnemonic is stripped before the undo label is compared.
    EXPECT_EQ(f.main->Menu("mnuUndo")->text().remove('&').toStdString(), "Undo Import Channels");
    f.main->UndoCommand();
    // One undo brings back channel 2 as it was before the import.
    EXPECT_EQ(f.main->ChannelWindow()->CellText(2, 3), "CSV");
    SetChannelCell(f.s, 9, kColRxFreq, "245.75");

    // A file that is no channel list changes nothing.
    f.install.WriteText(f.install.File("bad.csv"), "\x01\x02 not a list");
    f.chooser.openPath = f.install.File("bad.csv").string();
    // The whole code plug is copied so the refused import can be shown to change nothing.
    const auto before = f.s.doc.CodePlug;
    AnswerImport();
    f.main->Menu("mnuFileImportCh")->trigger();
    EXPECT_TRUE(f.s.doc.CodePlug == before);

    // Compare with a file that differs in one name.
    const std::string other = f.install.File("other.dat").string();
    // The current document is saved as other.dat, and then channel 9's name is changed, so the two
    // differ only in that name.
    f.s.doc.DocPath = other;
    ASSERT_TRUE(SaveDocumentFile(f.s));
    SetChannelCell(f.s, 9, kColName, "NEW");
    f.chooser.openPath = other;
    f.main->Menu("mnuFileCompare")->trigger();
    ASSERT_NE(Report(*f.main), nullptr);
    EXPECT_EQ(Column(*f.main, 0), std::vector<std::string>{"Channel 9 Name"});
    EXPECT_EQ(Column(*f.main, 1), std::vector<std::string>{"NEW"});
    // The saved file's channel 9 had no name, so the file's column is empty.
    EXPECT_EQ(Column(*f.main, 2), std::vector<std::string>{""});
    Report(*f.main)->Table()->selectAll();
    QTest::keyClick(Report(*f.main)->Table(), Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C copies the selected rows with tab-separated cells, each row ending in a newline.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Channel 9 Name\tNEW\t\n");
    f.chooser.openPath = f.install.File("in.csv").string(); // not a code-plug: refused with its message
    f.main->Menu("mnuFileCompare")->trigger();
    EXPECT_EQ(f.prompter.shown.back().TextId, kMsgBadFile) << f.prompter.shown.back().Text;

    // PDF.
    f.chooser.savePath = f.install.File("report.pdf").string();
    f.main->Menu("mnuFileExportPdf")->trigger();
    // The output starts with the %PDF signature.
    EXPECT_EQ(ReadText(f.install.File("report.pdf")).rfind("%PDF", 0), 0u);
    // No file with a .part suffix is left next to the finished PDF.
    EXPECT_FALSE(std::filesystem::exists(f.install.File("report.pdf.part")));

    // Print: the print dialog cancelled prints nothing and breaks nothing.
    test::WhenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    f.main->Menu("mnuFilePrint")->trigger();
    // Cancelling the print dialog leaves the Print button enabled, and grid edits still take
    // effect.
    EXPECT_TRUE(f.main->ToolButton("Print")->isEnabled());
    SetChannelCell(f.s, 10, kColRxFreq, "245.5");
    EXPECT_EQ(f.main->ChannelWindow()->CellText(10, 1), "245.50000");
}

TEST(DataExchangeGui, ImportAsksReplaceOrMergeAndUndoesInOneStep) {
    test::GuiFixture f;
    SetChannelCell(f.s, 2, kColRxFreq, "245.5");
    SetChannelCell(f.s, 9, kColRxFreq, "245.75");
    QTest::qWait(150);
    const auto before = f.s.doc.CodePlug;
    // The file numbers its rows 0 and 1.
    f.install.WriteText(f.install.File("in.csv"), "Location,Frequency\n0,245.25\n1,245.3\n");
    f.chooser.openPath = f.install.File("in.csv").string();

    // Cancelled: nothing changes.
    test::WhenModal(
        [](QWidget* dialog) {
            dialog->activateWindow();
            test::WaitFor(
                [dialog] { return QApplication::focusWidget() && dialog->isAncestorOf(QApplication::focusWidget()); });
            QWidget* w = QApplication::focusWidget();
            QTest::keyClick(w ? w : dialog, Qt::Key_Escape);
        },
        "ImportChannelsDialog");
    f.main->Menu("mnuFileImportCh")->trigger();
    EXPECT_TRUE(f.s.doc.CodePlug == before);

    // Merged and renumbered: rows 0 and 1 become channels 1 and 2; 9 stays.
    AnswerImport(/*merge=*/true, /*renumber=*/true);
    f.main->Menu("mnuFileImportCh")->trigger();
    EXPECT_EQ(AllChannelPicker(f.s.doc.CodePlug), (std::vector<std::string>{"1", "2", "9"}));
    EXPECT_EQ(f.main->ChannelWindow()->CellText(2, 1), "245.30000");
    QTest::qWait(150);
    f.main->UndoCommand();
    EXPECT_TRUE(f.s.doc.CodePlug == before) << "one step undoes the whole import";

    // Replaced: the channels the file does not name go.
    AnswerImport(/*merge=*/false, /*renumber=*/true);
    f.main->Menu("mnuFileImportCh")->trigger();
    // Replacing keeps only what the file names, so channel 9 goes as well.
    EXPECT_EQ(AllChannelPicker(f.s.doc.CodePlug), (std::vector<std::string>{"1", "2"}));
    QTest::qWait(150);
    f.main->UndoCommand();
    EXPECT_TRUE(f.s.doc.CodePlug == before);
}

namespace {

// Sets the language, applies it to the open windows, then lets pending events run before the test
// reads any text.
void InLanguage(test::GuiFixture& f, int language) {
    ChooseLanguage(f.s, language);
    f.main->ApplyLanguageIfChanged();
    test::Idle();
}

} // namespace

// In Chinese the comparison names where each difference is as the windows
// do; in English it keeps the names the command line takes.
TEST(DataExchangeGui, ComparisonSaysWhereInTheWindowsLanguage) {
    test::GuiFixture f;
    SetChannelCell(f.s, 9, kColRxFreq, "245.75");
    const std::string other = f.install.File("other.dat").string();
    f.s.doc.DocPath = other;
    ASSERT_TRUE(SaveDocumentFile(f.s));
    SetChannelCell(f.s, 9, kColName, "NEW");
    // Channel 10 exists only in the edited document, so its row names the channel with no field
    // after it.
    SetChannelCell(f.s, 10, kColRxFreq, "245.5");
    // Setting the VFO power to 0 gives Low here against High in the saved file.
    SetChannelCell(f.s, kVfoNumber, kColTxPower, "0");
    ASSERT_FALSE(SetFeatureValue(f.s, "Dtmf.Codes.3", "123"));
    ASSERT_FALSE(SetFeatureValue(f.s, "Dtmf.SideTone", "1"));
    f.chooser.openPath = other;

    InLanguage(f, kLanguageChinese);
    f.main->Menu("mnuFileCompare")->trigger();
    ASSERT_NE(Report(*f.main), nullptr);
    // Differences are listed as channel fields first, then the VFO, then feature settings, which
    // in Chinese carry their window labels.
    EXPECT_EQ(Column(*f.main, 0), (std::vector<std::string>{"信道 9 名称", "信道 10", "VFO 发射功率",
                                                            "DTMF设置：DTMF侧音", "自动拨号存储：3"}));
    // Texts of the language file are shown as they are, not taken for the radio's code page.
    EXPECT_EQ(Column(*f.main, 1).at(2), "低");
    EXPECT_EQ(Column(*f.main, 2).at(2), "高");
    EXPECT_EQ(Column(*f.main, 1).at(3), "开");
    EXPECT_EQ(Column(*f.main, 2).at(3), "关");
    EXPECT_EQ(Report(*f.main)->Table()->horizontalHeaderItem(0)->text().toStdString(), "位置");

    InLanguage(f, kLanguageEnglish);
    f.main->Menu("mnuFileCompare")->trigger();
    ASSERT_NE(Report(*f.main), nullptr);
    EXPECT_EQ(Column(*f.main, 0), (std::vector<std::string>{"Channel 9 Name", "Channel 10", "VFO TxPower",
                                                            "Dtmf.SideTone", "Dtmf.Codes.3"}));
    // The same side-tone difference is shown as On in English.
    EXPECT_EQ(Column(*f.main, 1).at(3), "On");
}

// The reasons of the import report, and of a file refused, in Chinese.
TEST(DataExchangeGui, ImportReasonsInTheWindowsLanguage) {
    test::GuiFixture f;
    InLanguage(f, kLanguageChinese);
    f.install.WriteText(f.install.File("in.csv"),
                        "Location,Frequency,Name,Power\n7,245.25,seven,H\n8,999,FAR,\n7,245.5,,\n9,245.5,,Max\n");
    f.chooser.openPath = f.install.File("in.csv").string();
    AnswerImport();
    f.main->Menu("mnuFileImportCh")->trigger();
    ASSERT_NE(Report(*f.main), nullptr);
    EXPECT_EQ(Column(*f.main, 0), (std::vector<std::string>{"2", "2", "3", "4", "5"}));
    EXPECT_EQ(Column(*f.main, 1), (std::vector<std::string>{"已更改", "已更改", "已跳过", "已跳过", "已跳过"}));
    EXPECT_EQ(Column(*f.main, 2), (std::vector<std::string>{
                                      "Power \"H\" -> \"High\"（对讲机对该功率档的叫法）",
                                      "Name \"seven\" -> \"SEVEN\"（对讲机只接受 A-Z 和 0-9）",
                                      "Frequency 999.000000 MHz 超出频段 245 - 245.9875 MHz", "信道 7 已在第 2 行给出",
                                      "Power \"Max\" 不是 Low, Middle, High 之一，也不是 5W 这样的功率值"}));
    EXPECT_NE(Summary(*f.main).find("已导入的信道： 1"), std::string::npos) << Summary(*f.main);

    // A file refused says why in Chinese too.
    f.install.WriteText(f.install.File("semicolons.csv"), "Location;Frequency\n1;245.5\n");
    f.chooser.openPath = f.install.File("semicolons.csv").string();
    AnswerImport();
    f.main->Menu("mnuFileImportCh")->trigger();
    // A file separated by semicolons has no Location column, and the refusal names the separator
    // it found.
    EXPECT_NE(f.prompter.shown.back().Text.find("表头中没有 Location 列（其字段以“;”而不是逗号分隔）"),
              std::string::npos)
        << f.prompter.shown.back().Text;
}

// The printed report: headings, captions, page numbers and values of boxes.
TEST(DataExchangeGui, PrintedReportInTheWindowsLanguage) {
    test::GuiFixture f;
    SetChannelCell(f.s, 2, kColRxFreq, "245.5"); // beside channel 1 of a new document
    ASSERT_FALSE(SetFeatureValue(f.s, "Dtmf.SideTone", "1"));
    InLanguage(f, kLanguageChinese);
    // ReportText is the HTML of the printed report, including its page-number CSS.
    const std::string chinese = f.main->ReportText();
    for (const char* text :
         {" 写频数据</h1>", "<th>机型</th>", "<th>频段</th>", "<th>文件</th>", "<th>日期</th>", "<h2>信道（2）</h2>",
          "<th>编号</th>", "<h2>信道设置</h2>", "<th>遇忙禁发</th>",
          "content: \"第 \" counter(page) \" 页，共 \" counter(pages) \" 页\";", "<th>DTMF侧音</th><td>开</td>"})
        EXPECT_NE(chinese.find(text), std::string::npos) << text;
    // No English heading or value may appear in the Chinese report.
    for (const char* english : {"code-plug", "Channels (", "Channel settings", "Page ", ">On<", ">Model<", "No."})
        EXPECT_EQ(chinese.find(english), std::string::npos) << english;

    InLanguage(f, kLanguageEnglish);
    const std::string english = f.main->ReportText();
    for (const char* text : {" code-plug</h1>", "<th>Model</th>", "<h2>Channels (2)</h2>", "<th>No.</th>",
                             "<th>Busy Lockout</th>", "content: \"Page \" counter(page) \" of \" counter(pages);"})
        EXPECT_NE(english.find(text), std::string::npos) << text;
}

TEST(DataExchangeGui, OpenBackupStartsInTheBackupFolder) {
    test::GuiFixture f;
    SetChannelCell(f.s, 5, kColRxFreq, "245.5");
    const BackupResult backup = SaveBackup(f.s, BackupDirectory(), std::time(nullptr));
    ASSERT_TRUE(backup.Saved) << backup.Error;
    // Clearing channel 5 after the backup lets the reopened backup prove that its data was loaded.
    SetChannelCell(f.s, 5, kColRxFreq, "");
    f.chooser.openPath = backup.Path.string();
    f.main->Menu("mnuFileOpenBackup")->trigger();
    // The file chooser was opened in the backup folder.
    EXPECT_EQ(f.chooser.lastFolder, BackupDirectory().string());
    EXPECT_EQ(f.s.doc.DocPath, backup.Path.string());
    EXPECT_GE(FindChannel(f.s.doc.CodePlug, 5), 0);
}

namespace {

struct VerifyGuiTest : ::testing::Test {
    // A simulated radio reached through a pseudo-terminal.
    sim::RadioSim radio;
    std::unique_ptr<sim::PtyRadio> pty;
    std::unique_ptr<test::GuiFixture> f;
    void SetUp() override {
        // The pseudo-terminal is started before the fixture so that its device path can be written
        // to MySetupIni as the COM3 port, which ComPort 3 then selects.
        pty = std::make_unique<sim::PtyRadio>(radio);
        std::string error;
        ASSERT_TRUE(pty->Start(error)) << error;
        f = std::make_unique<test::GuiFixture>();
        WriteProfileString(f->s.paths.MySetupIni(), "ports", "COM3", pty->DevicePath());
        f->s.settings.ComPort = 3;
        // Channel 33 gets a frequency so that the writes and reads carry a channel beyond the
        // defaults.
        SetChannelCell(f->s, 33, kColRxFreq, "245.8");
    }
    void TearDown() override {
        // The fixture is destroyed first, and only then is the pseudo-terminal stopped.
        f.reset();
        pty->Stop();
    }
    bool Shown(int id) const {
        // True when any prompt shown so far carries this message id.
        for (const auto& m : f->prompter.shown)
            if (m.TextId == id) return true;
        return false;
    }
};

} // namespace

TEST_F(VerifyGuiTest, WriteVerifiedThenVerifyRadioThenBackupOfARead) {
    f->main->Menu("mnuVerifyAfterWrite")->trigger();
    EXPECT_TRUE(f->main->VerifyAfterWrite());
    // The choice is saved to MySetupIni as "1".
    EXPECT_EQ(ReadProfileString(f->s.paths.MySetupIni(), "pzcps", "VerifyAfterWrite", ""), "1");
    f->main->Menu("mnuWriteToRadio")->trigger();
    // The second argument to WaitFor is the timeout in milliseconds.
    ASSERT_TRUE(test::WaitFor([&] { return Shown(kMsgWriteDone); }, 8000));
    // A write that verifies cleanly shows only its done message and opens no report.
    EXPECT_EQ(Report(*f->main), nullptr);

    f->main->Menu("mnuVerifyRadio")->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return Report(*f->main) != nullptr; }, 8000));
    EXPECT_EQ(Summary(*f->main), "The radio holds exactly this document.");
    // When nothing differs, the report gives its summary and hides the table.
    EXPECT_FALSE(Report(*f->main)->Table()->isVisible());

    // Changing the name after the write makes the radio and the document differ in exactly one
    // field.
    SetChannelCell(f->s, 33, kColName, "EDIT");
    f->main->Menu("mnuVerifyRadio")->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return Report(*f->main) && Report(*f->main)->Table()->rowCount() == 1; }, 8000));
    // Byte for byte: the field, the bytes this document sends, the bytes the radio holds.
    EXPECT_EQ(Column(*f->main, 0), std::vector<std::string>{"Channels[33].Name (0x020B..0x020F)"});
    EXPECT_EQ(Column(*f->main, 1), std::vector<std::string>{"45 44 49 54 00"});
    EXPECT_EQ(Column(*f->main, 2), std::vector<std::string>{"00 00 00 00 00"});
    // Verifying compares only: the document is neither saved nor replaced by the radio's data.
    EXPECT_EQ(f->s.doc.DocPath, "new.dat");
    EXPECT_EQ(f->main->ChannelWindow()->CellText(33, 3), "EDIT"); // the document is only compared

    const auto folder = BackupDirectory();
    std::error_code error;
    // The backup folder is removed so the read has to create it again.
    std::filesystem::remove_all(folder, error);
    f->main->Menu("mnuReadFromRadio")->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return Shown(kMsgReadDone) && std::filesystem::exists(folder); }, 8000));
    // The wait lets any further backup writing finish before the files are counted, and exactly
    // one .dat backup is expected.
    QTest::qWait(600);
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        kept += e.path().extension() == ".dat";
    EXPECT_EQ(kept, 1);
}

TEST_F(VerifyGuiTest, AWriteTheRadioDidNotKeepIsReportedAsFailed) {
    // 16 * (33 - 1) = 512 = 0x200, just below the 0x020B..0x020F range reported for channel 33's
    // Name in the test above; the first difference expected here is Channels[33].RxFreq.
    pty->WithRadio([](sim::RadioSim& r) { r.faults.LoseWriteAt = 16 * (33 - 1); });
    f->main->SetVerifyAfterWrite(true);
    f->main->Menu("mnuWriteToRadio")->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return Report(*f->main) != nullptr; }, 8000));
    EXPECT_NE(Summary(*f->main).find("The write failed"), std::string::npos);
    EXPECT_EQ(Column(*f->main, 0).at(0).rfind("Channels[33].RxFreq", 0), 0u);
    // With verification on, the lost write is reported as failed and the done message is never
    // shown.
    EXPECT_FALSE(Shown(kMsgWriteDone));
}
