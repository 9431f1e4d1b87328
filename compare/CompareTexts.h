// Numbers of the texts the file comparison shows (section titles, kinds of change, field
// captions the other windows do not already have). Their wording lives in lang/.
#pragma once

namespace merlux::compare {

// Each constant is a text number passed to LangText. The run from 1243 to 1287 has no gaps, so a
// new text added to the run takes 1288 unless another number is freed.
inline constexpr int kTextCompareTitle = 1243;  // "Dateivergleich"
inline constexpr int kTextFileA = 1244;
inline constexpr int kTextFileB = 1245;
inline constexpr int kTextEqual = 1246;
inline constexpr int kTextChangeCount = 1247;
// KindText lists kTextAdded through kTextReaddressed in ChangeKind order and indexes that list by
// the kind's value. Reordering the kinds without reordering the list would give every change the
// wrong word.
inline constexpr int kTextAdded = 1248;
inline constexpr int kTextRemoved = 1249;
inline constexpr int kTextChanged = 1250;
inline constexpr int kTextMoved = 1251;
inline constexpr int kTextRetyped = 1252;
inline constexpr int kTextRenamed = 1253;
inline constexpr int kTextReaddressed = 1254;
inline constexpr int kTextFile = 1255;
// SectionTitle takes kTextFile, kTextLinesSection, kTextElements, kTextGroups, kTextControls,
// kTextAlarms and kTextBytes as section titles. The other sections use text numbers written
// directly into its table.
inline constexpr int kTextLinesSection = 1256;
inline constexpr int kTextElements = 1257;
inline constexpr int kTextGroups = 1258;
inline constexpr int kTextControls = 1259;
inline constexpr int kTextAlarms = 1260;
inline constexpr int kTextBytes = 1261;
inline constexpr int kTextPlace = 1262;
inline constexpr int kTextLine = 1263;
inline constexpr int kTextPos = 1264;
inline constexpr int kTextType = 1265;
inline constexpr int kTextText = 1266;
inline constexpr int kTextAddress = 1267;
inline constexpr int kTextParamA = 1268;
inline constexpr int kTextParamB = 1269;
inline constexpr int kTextLineKind = 1270;
inline constexpr int kTextModule = 1271;
inline constexpr int kTextFileVersion = 1272;
inline constexpr int kTextPanelType = 1273;
inline constexpr int kTextProjectName = 1274;
inline constexpr int kTextNumber = 1275;
inline constexpr int kTextEntry = 1276;
inline constexpr int kTextBuildUp = 1277;
inline constexpr int kTextSupply = 1278;
inline constexpr int kTextOperatingPanel = 1279;
inline constexpr int kTextSlots = 1280;
inline constexpr int kTextRingPositions = 1281;
inline constexpr int kTextBattery = 1282;
inline constexpr int kTextBusTable = 1283;
// Item caption for byte ranges that differ and that no table of the comparison has read.
inline constexpr int kTextUnread = 1284;
// Field caption written before a byte offset in the Bytes section.
inline constexpr int kTextOffset = 1285;
inline constexpr int kTextBefore = 1286;
inline constexpr int kTextAfter = 1287;
// Lies outside the 1243 to 1287 run.
inline constexpr int kTextPage = 1131;  // "Seite"

}  // namespace merlux::compare
