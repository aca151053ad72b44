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

} // namespace pz
