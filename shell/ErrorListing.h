// The error-listing panel's decoder: the codes of its list, its entries, and how one line
// of the panel's error listing names the element it concerns.
#pragma once

#include <string>
#include <vector>

namespace merlux::shell {

// One row of the error-listing panel's code list (values 1 to 10); the full catalogue of
// the codes is ReferenceTables.h.
struct ErrorListingCode {
    int value;
    const char* code;  // "00209" ...
    int descriptionText;
    int header1Text, header2Text;
    int label1Text, label2Text;
};
const std::vector<ErrorListingCode>& ErrorListingCodes();
const ErrorListingCode* FindErrorListingCode(int value);

// The list entries of the error-listing panel.
std::vector<std::string> LineComputerEntries();  // "01h" .. "0Ch" (values 1 to 12)
std::vector<std::string> SpezEntries();          // "00h" .. "FFh"

// The connection decoded from the first "Spez1." byte for an error code value:
// 00220 maps 81h/82h to 1 and 83h/84h to 3, 00219 maps 01h..04h to 1..4, every other case
// gives the byte's value.
int DecodeConnection(int errorCodeValue, int spec1);

// The key of the element node that "Anzeigen" marks: "Platz" + line computer + "AS" +
// connection + "EL" + the "Spez2." byte.
std::string ErrorListingNodeKey(int lineComputer, int connection, int spec2);

}  // namespace merlux::shell
