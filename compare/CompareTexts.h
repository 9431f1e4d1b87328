// Numbers of the texts the file comparison shows (section titles, kinds of change, field
// captions the other windows do not already have). Their wording lives in lang/.
#pragma once

namespace merlux::compare {

inline constexpr int kTextCompareTitle = 1216;  // "Dateivergleich"
inline constexpr int kTextFileA = 1217;
inline constexpr int kTextFileB = 1218;
inline constexpr int kTextEqual = 1219;
inline constexpr int kTextChangeCount = 1220;
inline constexpr int kTextAdded = 1221;
inline constexpr int kTextRemoved = 1222;
inline constexpr int kTextChanged = 1223;
inline constexpr int kTextMoved = 1224;
inline constexpr int kTextRetyped = 1225;
inline constexpr int kTextRenamed = 1226;
inline constexpr int kTextReaddressed = 1227;
inline constexpr int kTextFile = 1228;
inline constexpr int kTextLinesSection = 1229;
inline constexpr int kTextElements = 1230;
inline constexpr int kTextGroups = 1231;
inline constexpr int kTextControls = 1232;
inline constexpr int kTextAlarms = 1233;
inline constexpr int kTextBytes = 1234;
inline constexpr int kTextPlace = 1235;
inline constexpr int kTextLine = 1236;
inline constexpr int kTextPos = 1237;
inline constexpr int kTextType = 1238;
inline constexpr int kTextText = 1239;
inline constexpr int kTextAddress = 1240;
inline constexpr int kTextParamA = 1241;
inline constexpr int kTextParamB = 1242;
inline constexpr int kTextLineKind = 1243;
inline constexpr int kTextModule = 1244;
inline constexpr int kTextFileVersion = 1245;
inline constexpr int kTextPanelType = 1246;
inline constexpr int kTextProjectName = 1247;
inline constexpr int kTextNumber = 1248;
inline constexpr int kTextEntry = 1249;
inline constexpr int kTextBuildUp = 1250;
inline constexpr int kTextSupply = 1251;
inline constexpr int kTextOperatingPanel = 1252;
inline constexpr int kTextSlots = 1253;
inline constexpr int kTextRingPositions = 1254;
inline constexpr int kTextBattery = 1255;
inline constexpr int kTextBusTable = 1256;
inline constexpr int kTextUnread = 1257;
inline constexpr int kTextOffset = 1258;
inline constexpr int kTextBefore = 1259;
inline constexpr int kTextAfter = 1260;
inline constexpr int kTextPage = 1131;  // "Seite"

}  // namespace merlux::compare
