// The language texts of the program's messages and common captions, by
// name (the texts themselves are in language/english.ini and chinese.ini).
#pragma once

namespace pz {

inline constexpr int kMsgFileFilter = 9001;    // "Code-plug files"
inline constexpr int kMsgFileError = 9002;     // the file could not be read or written
inline constexpr int kTxtNoSuchFile = 27031;   // "cannot open %1: no such file"
inline constexpr int kMsgPortError = 9003;     // the serial port could not be opened
inline constexpr int kMsgConfirmRead = 9004;   // read the radio? the document is replaced
inline constexpr int kMsgConfirmWrite = 9005;  // write the document to the radio?
inline constexpr int kMsgAskSave = 9006;       // save the changes?
inline constexpr int kMsgConfirmSave = 9007;   // ": save the current data to this file?"
inline constexpr int kMsgLinkFailed = 9008;    // communication with the radio failed
inline constexpr int kMsgReadDone = 9009;      // reading completed
inline constexpr int kMsgWriteDone = 9010;     // writing completed
inline constexpr int kMsgModelMismatch = 9012; // the radio's model differs
inline constexpr int kMsgBandDiffers = 9014;   // the radio's band differs: continue?
inline constexpr int kMsgConfirmModelChange = 9016;
inline constexpr int kCaptionOk = 9017;
inline constexpr int kCaptionCancel = 9018;
inline constexpr int kCaptionChangeModel = 9019;
inline constexpr int kMsgOutOfBand = 9021; // the nearest band edge is used
inline constexpr int kCaptionClose = 9023;
inline constexpr int kCaptionHelp = 9025;
inline constexpr int kMsgConfirmNew = 9026; // create a new document?
inline constexpr int kCaptionReading = 9027;
inline constexpr int kCaptionWriting = 9028;
inline constexpr int kCaptionProgress = 9029;
inline constexpr int kMsgBandUnusable = 9030; // the radio's band cannot be used
inline constexpr int kMsgWriteProtected = 9031;
inline constexpr int kMsgWriteRefused = 9032;
inline constexpr int kMsgBandUnknown = 9033; // a read: the radio's band is not one this program knows
inline constexpr int kCaptionRadioVersion = 9060;
inline constexpr int kCaptionProgramVersion = 9061;
inline constexpr int kMsgStartOtherVersion = 9062;
inline constexpr int kMsgNoProgramVersion = 9063;
inline constexpr int kCaptionFileVersion = 9064;
inline constexpr int kMsgBadFile = 9065; // not a valid code-plug file

// Where a difference between two code-plugs is: %1 the channel number or
// the setting's name, %2 the field's name, %3 its caption (a language
// shows the name or the caption); for a setting %2 is its window's title.
inline constexpr int kTxtWhereChannel = 27100;      // "Channel %1"
inline constexpr int kTxtWhereChannelField = 27101; // "Channel %1 %2"
inline constexpr int kTxtWhereVfo = 27102;          // "VFO"
inline constexpr int kTxtWhereVfoField = 27103;     // "VFO %2"
inline constexpr int kTxtWhereSetting = 27104;      // "%1"
inline constexpr int kTxtWhereIdentity = 27105;     // "%1"
// A box of a settings window, ticked or not.
inline constexpr int kTxtOn = 27106;
inline constexpr int kTxtOff = 27107;

// Channel rows read from a comma-separated file: what was changed in a
// value, why a row was refused, why the file was refused.
inline constexpr int kTxtNoteChanged = 27110; // %1 %2 -> %3 (%4)
inline constexpr int kTxtTheTransmitFrequency = 27111;
inline constexpr int kTxtWhyToneRounded = 27112;
inline constexpr int kTxtWhyPowerName = 27113;
inline constexpr int kTxtWhyHighestWatts = 27114;
inline constexpr int kTxtWhyLowestWatts = 27115;
inline constexpr int kTxtWhyMiddleWatts = 27116;
inline constexpr int kTxtWhyNoPriorityScan = 27117;
inline constexpr int kTxtWhyOnRaster = 27118;
inline constexpr int kTxtWhyOffsetOnRaster = 27119;
inline constexpr int kTxtWhyFmWide = 27120;
inline constexpr int kTxtWhyNameLength = 27121;
inline constexpr int kTxtWhyNameLetters = 27122;
inline constexpr int kTxtWhyNameLengthAndLetters = 27123;
inline constexpr int kTxtRefuseEmpty = 27124;        // %1 is empty
inline constexpr int kTxtRefuseCtcss = 27125;        // %1 %2 is not a CTCSS tone
inline constexpr int kTxtRefusePolarity = 27126;     // DtcsPolarity %1 is not N or R
inline constexpr int kTxtRefuseDcs = 27127;          // %1 %2 is not a DCS code
inline constexpr int kTxtRefusePolarityPair = 27128; // DtcsPolarity %1 is not two letters
inline constexpr int kTxtRefuseToneMode = 27129;
inline constexpr int kTxtRefuseCrossMode = 27130;
inline constexpr int kTxtRefuseFrequency = 27131;   // %1 %2 is not a frequency in MHz
inline constexpr int kTxtRefuseOutsideBand = 27132; // %1 %2 MHz is outside the band %3
inline constexpr int kTxtRefusePower = 27133;       // Power %1 is not one of %2 ...
inline constexpr int kTxtRefuseLocation = 27134;
inline constexpr int kTxtRefuseLocationZero = 27135;
inline constexpr int kTxtRefuseDuplex = 27136;
inline constexpr int kTxtRefuseMode = 27137;
inline constexpr int kTxtRefuseSkip = 27138;
inline constexpr int kTxtRefuseRowPast128 = 27139;
inline constexpr int kTxtRefuseChannelTwice = 27140; // channel %1 is already given on line %2
inline constexpr int kTxtErrorAtLine = 27141;        // line %1: %2
inline constexpr int kTxtErrorOpenQuote = 27142;
inline constexpr int kTxtErrorEmptyFile = 27143;
inline constexpr int kTxtErrorNoColumn = 27144;           // the header line has no %1 column
inline constexpr int kTxtErrorNoColumnSemicolons = 27145; // ... separated by ";"
inline constexpr int kTxtErrorNoRows = 27146;
inline constexpr int kTxtErrorNoRowTaken = 27147;
inline constexpr int kTxtTheTransmitFrequencyKept = 27148; // ... (the channel's offset kept)
inline constexpr int kTxtErrorColumnTwice = 27149;  // the header line has the %1 column twice (columns %2 and %3)
inline constexpr int kTxtErrorNoColumnTabs = 27150; // ... separated by tabs
inline constexpr int kTxtErrorUtf16 = 27151;        // the file is UTF-16 text

// The printed report.
inline constexpr int kTxtReportPage = 27160;    // Page %1 of %2
inline constexpr int kTxtReportHeading = 27161; // %1 code-plug
inline constexpr int kTxtReportFile = 27162;
inline constexpr int kTxtReportDate = 27163;
inline constexpr int kTxtReportChannels = 27164; // Channels (%1)
inline constexpr int kTxtReportNumber = 27165;   // No.
inline constexpr int kTxtReportChannelSettings = 27166;
inline constexpr int kTxtReportNone = 27167;   // (none)
inline constexpr int kTxtReportMemory = 27168; // Memory %1
inline constexpr int kTxtModelCaption = 13001; // Model:
inline constexpr int kTxtBandCaption = 13002;  // Band:

} // namespace pz
