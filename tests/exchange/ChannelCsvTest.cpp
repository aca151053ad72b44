// The channel list as CSV: every tone and duplex kind written as other
// programmers read it, read back into the same channels, and rows the radio
// cannot hold skipped with their line and reason.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TestSupport.h"
#include "channels/ChannelTable.h"
#include "channels/GridText.h"
#include "codec/Tone.h"
#include "exchange/ChannelCsv.h"
#include "exchange/Compare.h"
#include "exchange/Csv.h"

using namespace pz;

namespace {

int Tone(const char* text) {
    return ToneIndexFromText(text, "");
}

// Every kind of tone pair: receive (decode), transmit (encode), and the
// columns Tone, rToneFreq, cToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode,
// CrossMode it is written as.
const struct ToneCase {
    // Rx is the decode tone and Tx the encode tone, each written as Tone() reads it: a frequency,
    // OFF, or a three-digit DTCS code followed by N or I.
    const char *Rx, *Tx;
    // These are fields 5 to 11 of the exported line. rToneFreq carries the encode tone and
    // cToneFreq the decode tone; DtcsCode is the transmit code and RxDtcsCode the receive one.
    // DtcsPolarity gives the transmit letter first, so receiving 023I while sending 023N reads NR.
    // CrossMode reads transmit->receive, so sending 67.0 while receiving 047N is Tone->DTCS.
    // Unused columns still read 88.5, 023 and NN.
    std::vector<std::string> Columns;
} kToneCases[] = {
    {"OFF", "OFF", {"", "88.5", "88.5", "023", "NN", "023", "Tone->Tone"}},
    {"OFF", "67.0", {"Tone", "67.0", "88.5", "023", "NN", "023", "Tone->Tone"}},
    {"67.0", "67.0", {"TSQL", "88.5", "67.0", "023", "NN", "023", "Tone->Tone"}},
    {"023I", "023N", {"DTCS", "88.5", "88.5", "023", "NR", "023", "Tone->Tone"}},
    {"71.9", "67.0", {"Cross", "67.0", "71.9", "023", "NN", "023", "Tone->Tone"}},
    {"047N", "67.0", {"Cross", "67.0", "88.5", "023", "NN", "047", "Tone->DTCS"}},
    {"67.0", "047I", {"Cross", "88.5", "67.0", "047", "RN", "023", "DTCS->Tone"}},
    {"67.0", "OFF", {"Cross", "88.5", "67.0", "023", "NN", "023", "->Tone"}},
    {"047I", "OFF", {"Cross", "88.5", "88.5", "023", "NR", "047", "->DTCS"}},
    {"OFF", "047N", {"Cross", "88.5", "88.5", "047", "NN", "023", "DTCS->"}},
    {"023N", "754I", {"Cross", "88.5", "88.5", "754", "RN", "023", "DTCS->DTCS"}},
};

// A file of the fixture folder: lists as other programs write them.
std::string Fixture(const std::string& name) {
    // The file is opened in binary so its own line ends, CR or CRLF, reach ParseCsv untranslated.
    // A missing file fails the check and yields an empty string.
    std::ifstream in(std::string(PZ_SOURCE_DIR) + "/tests/fixtures/csv/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Import notes become "line: reason" strings, so a whole Changed or Skipped list can be compared
// in one check and printed readably when it differs.
std::vector<std::string> Lines(const std::vector<ImportNote>& notes) {
    std::vector<std::string> out;
    for (const auto& n : notes)
        out.push_back(std::to_string(n.Line) + ": " + n.Reason);
    return out;
}

struct CsvFixture : ::testing::Test {
    test::SessionFixture f; // 400 - 470 MHz
    Session& s = f.s;

    // The receive frequency is set through the same cell path the grid uses, which creates the
    // channel if it is absent. The record is looked up only afterwards, so the caller can write
    // fields the grid does not set here, such as RxTone.
    ChannelRecord& Channel(int n, const char* rx) {
        SetChannelCell(s, n, kColRxFreq, rx);
        return s.doc.CodePlug.Channels[FindChannel(s.doc.CodePlug, n)];
    }
    // The exported line of channel n, split into fields.
    std::vector<std::string> Line(int n) {
        // Each call exports the whole list and returns the first row whose Location field is n. An
        // empty vector means the channel was not written, which is what the VFO check relies on.
        for (const auto& r : ParseCsv(ExportChannelsCsv(s).Text))
            if (!r.Fields.empty() && r.Fields[0] == std::to_string(n)) return r.Fields;
        return {};
    }
};

} // namespace

TEST(Csv, QuotedFieldsLineEndsAndLineNumbers) {
    const auto r = ParseCsv("\xEF\xBB\xBF"
                            "a,b\r\n\r\n\"x,1\",\"say \"\"hi\"\"\"\n\"two\nlines\",\n,");
    // The four rows are a,b; the quoted pair; the two-line field; and the line holding just a
    // comma.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].Fields, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r[1].Line, 3);
    EXPECT_EQ(r[1].Fields, (std::vector<std::string>{"x,1", "say \"hi\""}));
    EXPECT_EQ(r[2].Line, 4);
    EXPECT_EQ(r[2].Fields, (std::vector<std::string>{"two\nlines", ""}));
    EXPECT_EQ(r[3].Line, 6);
    EXPECT_EQ(CsvField("a,\"b\""), "\"a,\"\"b\"\"\"");
    EXPECT_EQ(CsvField("plain"), "plain");
}

TEST(Csv, QuotesInsideFieldsAndLineEndsAsOtherProgramsWriteThem) {
    // As a standard CSV reader reads it: six rows, the inch marks kept.
    const auto rows = ParseCsv(Fixture("stray-quote.csv"));
    // The header is row 0, hence seven rows. A quote in the middle of an unquoted field stays a
    // literal character, as rows 1 and 5 show.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[1].Fields[8], "Antenna 5\" whip");
    EXPECT_EQ(rows[3].Fields[8], "quoted, with comma");
    EXPECT_EQ(rows[5].Fields[8], "Mast 10\" pole");
    EXPECT_EQ(rows[6].Line, 7);
    // An unclosed quote is not read on to the end of the file: ParseCsv throws CsvSyntaxError
    // carrying the line where the quoted field began.
    try {
        ParseCsv(Fixture("unclosed-quote.csv"));
        ADD_FAILURE() << "an unclosed quote was taken";
    } catch (const CsvSyntaxError& e) {
        EXPECT_EQ(e.Line, 3);
    }
    // CR alone ends a line too; inside quotes it is part of the field.
    const auto cr = ParseCsv("a,b\rc,\"d\re\"\rf,g");
    ASSERT_EQ(cr.size(), 3u);
    EXPECT_EQ(cr[1].Fields[1], "d\re");
    EXPECT_EQ(cr[2].Line, 4);
}

// Each case gets its own channel, 1 to 11, all receiving 438.5. The tone indices are written
// straight into the record, and every exported line must keep 21 fields with the pair in the
// expected seven.
TEST_F(CsvFixture, EveryToneCombinationIsWrittenAsItsKind) {
    int n = 1;
    for (const auto& c : kToneCases) {
        ChannelRecord& ch = Channel(n, "438.5");
        ch.RxTone = static_cast<int16_t>(Tone(c.Rx));
        ch.TxTone = static_cast<int16_t>(Tone(c.Tx));
        const auto line = Line(n);
        ASSERT_EQ(line.size(), 21u);
        EXPECT_EQ(std::vector<std::string>(line.begin() + 5, line.begin() + 12), c.Columns) << c.Rx << " " << c.Tx;
        ++n;
    }
}

TEST_F(CsvFixture, DuplexModeStepSkipAndPowerColumns) {
    Channel(1, "438.5");
    SetChannelCell(s, 1, kColTx, "433.5");
    SetChannelCell(s, 1, kColName, "RPT1");
    SetChannelCell(s, 1, kColTxPower, "0");
    SetChannelCell(s, 1, kColScanSkip, "1");
    Channel(2, "446.00625");
    SetChannelCell(s, 2, kColTx, "451.00625");
    SetChannelCell(s, 2, kColSpacing, "2");
    Channel(3, "439");
    SetChannelCell(s, 3, kColTxInhibit, "1");
    Channel(kVfoNumber, "430");
    const std::string text = ExportChannelsCsv(s).Text;
    // Export lines end with a carriage return, so the text before the first one is the header.
    EXPECT_EQ(text.substr(0, text.find('\r')), kChannelCsvHeader);
    // Fields in order: Location, Name, Frequency, Duplex, Offset, the seven tone fields, Mode,
    // field 13, Skip, Power, then five empty fields. Sending 433.5 against receiving 438.5 gives
    // Duplex - with Offset 5.000000. TxPower 0 writes Low and ScanSkip 1 writes S.
    EXPECT_EQ(Line(1), (std::vector<std::string>{"1",    "RPT1", "438.500000", "-",   "5.000000",   "",    "88.5",
                                                 "88.5", "023",  "NN",         "023", "Tone->Tone", "NFM", "5.00",
                                                 "S",    "Low",  "",           "",    "",           "",    ""}));
    // Sending 451.00625 against 446.00625 is Duplex + with a 5 MHz offset. Spacing 2 writes Mode
    // FM where the default wrote NFM, field 13 reads 6.25 here against 5.00 for 438.5, and an
    // unset power writes High.
    const auto two = Line(2);
    EXPECT_EQ(std::vector<std::string>(two.begin() + 2, two.begin() + 5),
              (std::vector<std::string>{"446.006250", "+", "5.000000"}));
    EXPECT_EQ(two[12], "FM");
    EXPECT_EQ(two[13], "6.25");
    EXPECT_EQ(two[15], "High");
    // A channel with TxInhibit writes Duplex off instead of a direction.
    EXPECT_EQ(Line(3)[3], "off");
    EXPECT_TRUE(Line(kVfoNumber).empty()); // the VFO is not a memory channel
}

TEST_F(CsvFixture, ExportThenImportGivesTheSameChannels) {
    // One channel per tone case, numbered 11, 22 up to 121, alternating between two receive
    // frequencies. Transmit cycles through 430.1, 445 and empty, and power, skip and spacing cycle
    // as well, so many combinations pass through the file.
    for (int n = 1; n <= static_cast<int>(std::size(kToneCases)); ++n) {
        const int number = n * 11; // not in a row: the numbers themselves must come back
        ChannelRecord& ch = Channel(number, n % 2 ? "438.12500" : "446.00625");
        ch.RxTone = static_cast<int16_t>(Tone(kToneCases[n - 1].Rx));
        ch.TxTone = static_cast<int16_t>(Tone(kToneCases[n - 1].Tx));
        SetChannelCell(s, number, kColTx, n % 3 == 0 ? "430.1" : (n % 3 == 1 ? "445" : ""));
        SetChannelCell(s, number, kColName, "C" + std::to_string(n));
        SetChannelCell(s, number, kColTxPower, std::to_string(n % 3));
        SetChannelCell(s, number, kColScanSkip, std::to_string(n % 2));
        SetChannelCell(s, number, kColSpacing, n % 2 ? "0" : "2");
    }
    // 470 is the band's upper edge, so the edge itself must survive the round trip, and this
    // channel transmits nothing.
    SetChannelCell(s, 128, kColRxFreq, "470");
    SetChannelCell(s, 128, kColTxInhibit, "1");
    Channel(kVfoNumber, "430");
    const Document before = s.doc;
    const std::string text = ExportChannelsCsv(s).Text;

    const CsvImport result = ImportChannelsCsv(s, text);
    EXPECT_EQ(result.Error, "");
    // Twelve rows are taken: the eleven tone channels and channel 128. The VFO is not written, yet
    // the documents must still match afterwards.
    EXPECT_EQ(result.Taken, 12);
    EXPECT_TRUE(result.Skipped.empty());
    EXPECT_EQ(CompareDocuments(s, before, s.doc), std::vector<Difference>{})
        << DifferencesText(CompareDocuments(s, before, s.doc));
    // Exporting the imported document must reproduce the text byte for byte.
    EXPECT_EQ(ExportChannelsCsv(s).Text, text);
}

TEST_F(CsvFixture, RowsTheRadioCannotHoldAreSkippedWithLineAndReason) {
    // Channel 5 exists beforehand and the file does not name it, so the replacing import removes
    // it; the VFO stays.
    Channel(5, "440");
    Channel(kVfoNumber, "430");
    const std::string text =
        "Power,Frequency,Location,Name,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
        "CrossMode,Mode,Skip,Extra\n"
        "Low,438.5,1,\"A,B\",+,5,TSQL,88.5,100.0,023,NN,023,,NFM,S,whatever\n" // 2: taken
        "High,500,2,,,,,,,,,,,,,\n"                                            // 3
        "High,438,3,,x,5,,,,,,,,,,\n"                                          // 4
        "High,460,4,,+,80,,,,,,,,,,\n"                                         // 5
        "High,438,6,,,,Tone,66.0,,,,,,,,\n"                                    // 6
        "High,438,7,,,,DTCS,,,999,NN,,,,,\n"                                   // 7
        "High,438,8,,,,Cross,,,,,,Tone->XYZ,,,\n"                              // 8
        "High,438,9,,,,,,,,,,,AM,,\n"                                          // 9
        "5W,438,10,,,,,,,,,,,,,\n"                                             // 10
        "High,438,1,,,,,,,,,,,,,\n"                                            // 11
        "High,abc,11,,,,,,,,,,,,,\n"                                           // 12
        "High,438,129,,,,,,,,,,,,,\n"                                          // 13
        "\n"
        "Middle,450,12,,split,455,Cross,,,047,RN,,DTCS->,FM,,\n"; // 15: taken
    const CsvImport result = ImportChannelsCsv(s, text);
    ASSERT_EQ(result.Error, "");
    EXPECT_EQ(result.Taken, 3); // 5W is the only wattage: High
    const std::vector<std::pair<int, std::string>> expected = {
        {3, "outside the band"},
        {4, "Duplex \"x\""},
        {5, "transmit frequency 540"},
        {6, "rToneFreq \"66.0\""},
        {7, "DtcsCode \"999\""},
        {8, "CrossMode \"Tone->XYZ\""},
        {9, "Mode \"AM\""},
        {11, "already given on line 2"},
        {12, "Frequency \"abc\""},
        {13, "Location \"129\""},
    };
    ASSERT_EQ(result.Skipped.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.Skipped[i].Line, expected[i].first);
        EXPECT_NE(result.Skipped[i].Reason.find(expected[i].second), std::string::npos) << result.Skipped[i].Reason;
    }
    const auto& plug = s.doc.CodePlug;
    EXPECT_EQ(UsedChannels(plug), 4); // 1, 10, 12 and the VFO; channel 5 was replaced
    EXPECT_EQ(plug.Channels[FindChannel(plug, 10)].TxPower, 2);
    EXPECT_LT(FindChannel(plug, 5), 0);
    EXPECT_LT(FindChannel(plug, 2), 0); // never clamped to the band edge
    const ChannelRecord& one = plug.Channels[FindChannel(plug, 1)];
    EXPECT_EQ(FieldValue(one.Name), "AB");
    EXPECT_EQ(one.RxTone, Tone("100.0"));
    EXPECT_EQ(one.TxTone, Tone("100.0"));
    EXPECT_EQ(one.TxPower, 0);
    EXPECT_EQ(one.ScanSkip, 1);
    const ChannelRecord& twelve = plug.Channels[FindChannel(plug, 12)];
    EXPECT_EQ(twelve.TxTone, Tone("047I"));
    EXPECT_EQ(twelve.RxTone, 0);
    EXPECT_EQ(twelve.Spacing, 2);
    EXPECT_EQ(twelve.TxOffsetDir, kOffsetPlus);
    // With three memory channels held, the VFO sits in slot 3, after them.
    EXPECT_EQ(plug.Channels[3].Number, kVfoNumber);
}

TEST_F(CsvFixture, HeaderNamesInAnyCase) {
    // Header names match with surrounding spaces trimmed and in any case, and a lower-case channel
    // name is stored in capitals.
    const CsvImport result = ImportChannelsCsv(s, " location , FREQUENCY,name\n4,438.5,lower\n");
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(result.Taken, 1);
    EXPECT_EQ(FieldValue(s.doc.CodePlug.Channels[FindChannel(s.doc.CodePlug, 4)].Name), "LOWER");
}

// A file that is not comma-separated UTF-8 is named for what it is; the
// hint is given only where it is true.
TEST_F(CsvFixture, AFileInAnotherFormIsSaidToBeSo) {
    // The separator hint appears only when that separator would have given a Location column.
    // Location;Frequency gets it, while Channel;Freq does not, and neither do the bytes that are
    // not text. A UTF-16 file gets its own message instead of the header one.
    const struct {
        std::string Text;
        const char* Error;
    } cases[] = {
        {"Location;Frequency\n1;438\n",
         "the header line has no Location column (its fields are separated by \";\", not by commas)"},
        {"location\tname\tFrequency\n1\tA\t438\n",
         "the header line has no Location column (its fields are separated by tabs, not by commas)"},
        {"Channel;Freq\n1;438\n", "the header line has no Location column"},
        {std::string("\x9C;\x01\t\x7F\n\x02", 7), "the header line has no Location column"},
        {std::string("\xFF\xFEL\0o\0c\0", 8),
         "the file is UTF-16 text (a spreadsheet's \"Unicode text\"): save it as CSV in UTF-8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImportChannelsCsv(s, c.Text).Error, c.Error);
}

// A column the import reads, named twice (a spreadsheet column added under
// a name the list already has): an error, since which one counts is a
// guess. Columns it does not read may repeat.
TEST_F(CsvFixture, AColumnTheImportReadsIsNamedOnce) {
    // Header names clash regardless of case. The message quotes the later spelling and counts
    // columns from 1. After each refusal the code-plug must equal the earlier one, channel 5
    // included.
    Channel(5, "440");
    const Document before = s.doc;
    const struct {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"Location,Frequency,Name,name\n1,438,A,B\n", "the header line has the name column twice (columns 3 and 4)"},
        {"Frequency,Location,FREQUENCY\n438,1,439\n",
         "the header line has the FREQUENCY column twice (columns 1 and 3)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImportChannelsCsv(s, c.Text).Error, c.Error);
        EXPECT_TRUE(s.doc.CodePlug == before.CodePlug) << c.Text;
    }
    // Comment and the empty name are not read, so repeating them is accepted.
    const CsvImport result = ImportChannelsCsv(s, "Location,Frequency,Comment,Comment,,\n1,438,a,b,,\n");
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(result.Taken, 1);
    // Numbered by file order, the Location columns are not read.
    EXPECT_EQ(ImportChannelsCsv(s, "Location,Frequency,Location\n0,438,x\n", {false, true}).Error, "");
}

TEST_F(CsvFixture, NumbersFarBeyondAnyBandAreRefusedNotOverflowed) {
    // Overflowing numbers must be refused as out of range. The huge offset makes row 1's transmit
    // frequency fail, and the huge receive frequency puts row 2 outside the band. Row 3 is taken.
    const CsvImport result = ImportChannelsCsv(
        s,
        "Location,Frequency,Duplex,Offset\n1,438,+,99999999999999999999999999\n2,99999999999999999999999,,\n3,438,,\n");
    EXPECT_EQ(result.Taken, 1);
    ASSERT_EQ(result.Skipped.size(), 2u);
    EXPECT_NE(result.Skipped[0].Reason.find("transmit frequency"), std::string::npos);
    EXPECT_NE(result.Skipped[1].Reason.find("outside the band"), std::string::npos);
}

TEST_F(CsvFixture, ATextThatCannotBeTakenLeavesTheDocument) {
    Channel(5, "440");
    const Document before = s.doc;
    // Four texts all end in Error: empty text, a header without Frequency, a header with no rows,
    // and a file whose only row is out of band. With nothing taken, channel 5 and the rest of the
    // code-plug stay as they were rather than being replaced.
    for (const char* text : {"", "Location,Name\n1,A\n", "Location,Frequency\n", "Location,Frequency\n1,600\n"}) {
        const CsvImport result = ImportChannelsCsv(s, text);
        EXPECT_NE(result.Error, "") << text;
        EXPECT_TRUE(s.doc.CodePlug == before.CodePlug) << text;
    }
}

TEST_F(CsvFixture, AStrayQuoteLosesNoRowAndAnUnclosedOneIsAnError) {
    // All six data rows of the stray-quote fixture are taken. The unclosed quote then fails the
    // whole import, giving the line where the quote opened, and leaves the first import's document
    // alone.
    CsvImport result = ImportChannelsCsv(s, Fixture("stray-quote.csv"));
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(result.Taken, 6);
    EXPECT_TRUE(result.Skipped.empty());
    const Document before = s.doc;
    result = ImportChannelsCsv(s, Fixture("unclosed-quote.csv"));
    EXPECT_EQ(result.Error, "line 3: a quoted field begins here and is never closed");
    EXPECT_TRUE(s.doc.CodePlug == before.CodePlug);
}

// Export, then import into the same document: nothing changes, for channels
// that use every field, including those the CSV has no column for.
TEST_F(CsvFixture, ImportIntoTheSameDocumentKeepsEveryField) {
    s.doc.CodePlug.Features.Dtmf.Codes[0].Length = 3;
    // Channels 3, 6 up to 18 set fields the CSV has no column for: signalling, PTT ID, busy lock,
    // scramble and the rest, plus ID codes 10001 to 10006. These come back unchanged only because
    // the import updates the existing records.
    for (int n = 1; n <= 6; ++n) {
        ChannelRecord& ch = Channel(n * 3, n % 2 ? "438.5" : "446.00625");
        SetChannelCell(s, n * 3, kColTx, n % 3 ? "433.5" : "445.1");
        SetChannelCell(s, n * 3, kColRxTone, std::to_string(n * 40));
        SetChannelCell(s, n * 3, kColTxTone, std::to_string(n * 7));
        ch.OptSignal = static_cast<int16_t>(n % 2);
        ch.PttId = static_cast<int16_t>(n % 4);
        ch.BusyLock = static_cast<int16_t>(n % 3);
        ch.Scramble = ch.Talkaround = ch.Compander = static_cast<int16_t>(n % 2);
        ch.Whisper = ch.Reverse = ch.RevTalkMode = ch.SignalLogic = static_cast<int16_t>((n + 1) % 2);
        ch.AutoDialMem = static_cast<int16_t>(n % 2);
        ch.Spacing = static_cast<int16_t>(n % 3); // 20 kHz too, which the file calls FM
        ch.TxPower = static_cast<int16_t>(n % 3);
        SetField(ch.IdCode, std::to_string(10000 + n));
    }
    Channel(20, "440.1").TxInhibit = 1; // its transmit frequency is not in the file
    SetChannelCell(s, 20, kColTx, "445.2");
    SetField(Channel(21, "440.2").Name, "\xD6\xD0\xCE\xC4"); // GBK text, written as UTF-8
    Channel(kVfoNumber, "430");
    const CodePlugRecord before = s.doc.CodePlug;
    const std::string text = ExportChannelsCsv(s).Text;
    EXPECT_NE(text.find(",\xE4\xB8\xAD\xE6\x96\x87,"), std::string::npos) << "the name as UTF-8";
    const CsvImport result = ImportChannelsCsv(s, text);
    EXPECT_EQ(result.Error, "");
    EXPECT_TRUE(result.Skipped.empty());
    // Changed must be empty too: every value the export writes must be one the import accepts
    // without alteration.
    EXPECT_EQ(Lines(result.Changed), std::vector<std::string>{});
    // On failure the message lists the differences against an empty document, that is, every field
    // that is set.
    EXPECT_TRUE(s.doc.CodePlug == before) << DifferencesText(CompareDocuments(s, Document{}, s.doc));
}

TEST_F(CsvFixture, ReplaceOrMergeTheChannelsTheFileDoesNotName) {
    // Channels 1 to 3 get PttId 2, a field the file has no column for.
    for (int n : {1, 2, 3})
        Channel(n, "440").PttId = 2;
    const std::string text = "Location,Frequency\n2,441\n5,442\n";
    const Document base = s.doc;
    // Replacing is the default: channels the file does not name, 1 and 3, are removed.
    ImportChannelsCsv(s, text);
    EXPECT_EQ(AllChannelPicker(s.doc.CodePlug), (std::vector<std::string>{"2", "5"}));
    s.doc = base;
    // Merging keeps those channels and still adds 5.
    ImportChannelsCsv(s, text, {.Merge = true});
    EXPECT_EQ(AllChannelPicker(s.doc.CodePlug), (std::vector<std::string>{"1", "2", "3", "5"}));
    const ChannelRecord& two = s.doc.CodePlug.Channels[FindChannel(s.doc.CodePlug, 2)];
    // 441 MHz is stored in 10 Hz units as 44100000. Channel 2 is updated in place, so its PttId 2
    // remains.
    EXPECT_EQ(FieldValue(two.RxFreq), "44100000");
    EXPECT_EQ(two.PttId, 2) << "what the file does not carry stays";

    // A row that is skipped changes nothing: the channel it names stays as
    // it was, where replacing would otherwise have deleted it.
    s.doc = base;
    const CsvImport result = ImportChannelsCsv(s, "Location,Frequency\n1,44x\n2,441\n3,999\nabc,442\n");
    EXPECT_EQ(result.Skipped.size(), 3u);
    EXPECT_EQ(AllChannelPicker(s.doc.CodePlug), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(FieldValue(s.doc.CodePlug.Channels[FindChannel(s.doc.CodePlug, 3)].RxFreq), "44000000");
    // Numbered by file order, a skipped row's number is left empty.
    s.doc = base;
    // With renumbering, the row 0,441 becomes channel 1. The skipped second row would have been
    // channel 2, which stays empty.
    ImportChannelsCsv(s, "Location,Frequency\n0,441\n1,44x\n", {.Renumber = true});
    EXPECT_EQ(AllChannelPicker(s.doc.CodePlug), (std::vector<std::string>{"1"}));
}

TEST_F(CsvFixture, RowsAsOtherProgramsWriteThemAndWhatChanged) {
    // Every adjustment the import makes to a taken row is reported in Changed with the file line,
    // the value read, the value stored and the reason.
    CsvImport result = ImportChannelsCsv(s, Fixture("spreadsheet-cr.csv"));
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(result.Taken, 3);
    EXPECT_EQ(Lines(result.Changed),
              (std::vector<std::string>{
                  "2: Power \"H\" -> \"High\" (the radio's name for the level)",
                  "2: Mode \"fm\" -> \"25K\" (FM is taken as 25 kHz wide)",
                  "2: Name \"Home\" -> \"HOME\" (the radio takes A-Z and 0-9)",
                  "3: Power \"mid\" -> \"Middle\" (the radio's name for the level)",
                  "3: Name \"Club\" -> \"CLUB\" (the radio takes A-Z and 0-9)",
                  "4: Skip \"P\" -> \"\" (the radio has no priority scan list: not skipped)",
                  "4: Power \"l\" -> \"Low\" (the radio's name for the level)",
                  "4: Name \"Simplex\" -> \"SIMPL\" (the radio takes up to 5 characters, A-Z and 0-9)",
              }));
    const auto& plug = s.doc.CodePlug;
    const ChannelRecord& one = plug.Channels[FindChannel(plug, 1)];
    EXPECT_EQ(one.TxInhibit, 1);
    EXPECT_EQ(one.TxTone, Tone("88.5"));
    EXPECT_EQ(one.RxTone, 0);
    EXPECT_EQ(one.ScanSkip, 1);
    EXPECT_EQ(plug.Channels[FindChannel(plug, 2)].RxTone, Tone("100.0"));
    EXPECT_EQ(plug.Channels[FindChannel(plug, 2)].TxPower, 1);

    // Numbered from 0: refused without --renumber, with a hint.
    result = ImportChannelsCsv(s, Fixture("zero-based-watts.csv"));
    ASSERT_FALSE(result.Skipped.empty());
    EXPECT_NE(result.Skipped[0].Reason.find("--renumber"), std::string::npos) << result.Skipped[0].Reason;
    // With renumbering, the four rows become channels 1 to 4 and replace the earlier three.
    // Wattages are ranked within the file: 5.0W, the highest, is High; 0.5W, the lowest, is Low;
    // 2.5W is Middle. 446.003 moves to 446.00000 and 67.04 to the 67.0 tone.
    result = ImportChannelsCsv(s, Fixture("zero-based-watts.csv"), {.Renumber = true});
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(result.Taken, 4);
    EXPECT_TRUE(result.Skipped.empty()) << Lines(result.Skipped)[0];
    EXPECT_EQ(Lines(result.Changed),
              (std::vector<std::string>{
                  "2: Power \"5.0W\" -> \"High\" (the highest wattage in the file)",
                  "2: Mode \"FM\" -> \"25K\" (FM is taken as 25 kHz wide)",
                  "2: Name \"W1AW-R\" -> \"W1AWR\" (the radio takes A-Z and 0-9)",
                  "3: Power \"0.5W\" -> \"Low\" (the lowest wattage in the file)",
                  "3: Frequency \"446.003000\" -> \"446.00000\" (moved onto the radio's raster)",
                  "4: cToneFreq \"67.04\" -> \"67.0\" (rounded to the radio's tone list)",
                  "4: Power \"2.5W\" -> \"Middle\" (a wattage between the lowest and the highest)",
                  "4: the transmit frequency \"439.601500\" -> \"439.60000\" (the offset moved onto the radio's "
                  "raster)",
                  "4: Name \"Middle\" -> \"MIDDL\" (the radio takes up to 5 characters, A-Z and 0-9)",
                  "5: Power \"0.5W\" -> \"Low\" (the lowest wattage in the file)",
              }));
    EXPECT_EQ(AllChannelPicker(s.doc.CodePlug), (std::vector<std::string>{"1", "2", "3", "4"}));
}

// A list without the Duplex column says nothing about transmitting: a
// channel keeps how it transmits (simplex stays simplex, a repeater offset
// stays the offset) when its receive frequency moves, and a kept offset that
// would leave the band skips the row instead of moving it to the edge.
TEST_F(CsvFixture, AListWithoutDuplexKeepsEachChannelsOffset) {
    // Before the import: channel 1 is simplex, channel 2 receives 438.5 and sends 5 MHz lower,
    // channel 3 has transmit inhibited, and channel 4 receives 410 and sends 8 MHz lower.
    Channel(1, "446.00625");
    SetChannelCell(s, 2, kColRxFreq, "438.5");
    SetChannelCell(s, 2, kColTx, "433.5"); // 5 MHz below
    Channel(3, "440").TxInhibit = 1;
    SetChannelCell(s, 4, kColRxFreq, "410");
    SetChannelCell(s, 4, kColTx, "402");
    const CsvImport result =
        ImportChannelsCsv(s, "Location,Frequency,Name\n1,446.1,A\n2,439.5,B\n3,441,C\n4,405,D\n5,450,E\n");
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(
        Lines(result.Skipped),
        std::vector<std::string>{"5: the transmit frequency (the channel's offset kept) 397.000000 MHz is outside "
                                 "the band 400 - 470 MHz"});
    struct Expected {
        int N;
        const char *Rx, *Tx;
    };
    for (const Expected& e : {Expected{1, "446.10000", "446.10000"}, Expected{2, "439.50000", "434.50000"},
                              Expected{5, "450.00000", "450.00000"}}) {
        SCOPED_TRACE(e.N);
        ASSERT_GE(FindChannel(s.doc.CodePlug, e.N), 0);
        // cells[1] and cells[2] are the receive and transmit texts of the grid row.
        const auto cells = GridRowTexts(s, e.N, false);
        EXPECT_EQ(cells[1], e.Rx);
        EXPECT_EQ(cells[2], e.Tx);
    }
    // Channel 3 moves to 441 but stays inhibited.
    const ChannelRecord& three = s.doc.CodePlug.Channels[FindChannel(s.doc.CodePlug, 3)];
    EXPECT_EQ(three.TxInhibit, 1);
    EXPECT_EQ(FieldValue(three.RxFreq), "44100000");
}
