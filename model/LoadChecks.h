// Checks on a loaded installation that the loader does not refuse on: what is odd about
// the file, and the one element count of the detector list.
#pragma once

#include <string>
#include <vector>

#include "model/Installation.h"

namespace merlux {

// What is odd about a file the loader opened anyway, for the information panel, the status
// line and the command line: a file (on disk) shorter or longer than 250000 bytes, or a
// panel type byte that names no known panel. "" when nothing is odd. Such files still
// open, so a damaged file can be looked at, but nobody must take it for a sound one.
std::string FileOddity(const Installation& m);

// Why an opened file is no programming file of a panel (a text, a picture, random bytes
// whose version byte happens not to be 0): a number base out of range, an unknown panel
// type, elements mostly of unknown types, text fields holding control or frame characters.
// Empty for a plausible file. The loader decodes such a file anyway (a short file is read
// with the rest as zeros); the window asks and the command line wants --force before
// either takes it.
std::vector<std::string> PlausibilityFaults(const Installation& m);
// "keine Programmierdatei: " and the faults, one after the other; "" for a plausible file.
std::string PlausibilityText(const Installation& m);

// The element count wherever the detector list is written (PDF, printout, XML, detector
// sheet): the detector-list entries that stand in a group. Not `elementTotal`, which
// counts type classes only and leaves out elements of uncounted types that stand in groups.
int DetectorPointCount(const Installation& m);

}  // namespace merlux
