// A small XML writer: elements and attributes come out in the order they are written,
// texts are escaped, characters XML 1.0 cannot carry are left out, output is UTF-8 with
// two-space indentation. Enough for the XML export; no namespaces beyond a plain xmlns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace merlux {

class XmlWriter {
  public:
    XmlWriter();  // starts with the declaration: version "1.0", encoding "UTF-8"
    void Start(std::string_view name);
    // Only between Start() and the element's first child or text.
    void Attribute(std::string_view name, std::string_view value);
    // An element holding only text (empty text gives <name/>).
    void TextElement(std::string_view name, std::string_view text);
    void End();
    // Closes what is open and returns the document.
    const std::string& Finish();

    static std::string EscapeText(std::string_view utf8);
    static std::string EscapeAttribute(std::string_view utf8);

  private:
    void CloseStartTag();
    std::string out_;
    std::vector<std::string> open_;
    bool startTagOpen_ = false;
};

}  // namespace merlux
