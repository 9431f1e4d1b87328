// merlux-cli dump FILE: the installation model of a programming file as one JSON object,
// written from the model's record tables (model/Records.h; keys in README.md, "Programming
// files and examples"). A rejected file prints the
// program's file error on stderr, exits 2 and prints nothing on stdout.
#include <charconv>
#include <concepts>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "Command.h"
#include "base/CodePage.h"
#include "model/ProgrammingFile.h"
#include "model/Records.h"

namespace merlux::cli {
namespace {

// JSON written as it goes, to stdout in pieces: no tree of the model and no whole text of
// it in memory. The layout is that of a pretty-printed JSON tree with one blank an indent
// level: members one a line, ": " after keys, "{}" and "[]" for empty ones.
class JsonOut {
  public:
    ~JsonOut() { Flush(); }

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    void Key(std::string_view key) {
        Next();
        String(key);
        out_ += ": ";
        afterKey_ = true;
    }

    void Value(std::string_view s) {
        Next();
        String(s);
    }
    void Value(const std::string& s) { Value(std::string_view(s)); }
    void Value(const char* s) { Value(std::string_view(s)); }
    void Value(bool b) {
        Next();
        out_ += b ? "true" : "false";
    }
    template <std::integral T>
    void Value(T n) {
        Next();
        char buf[24];
        out_.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
    }
    template <typename Range>
    requires requires(const Range& r) {
        r.begin();
        r.end();
    }
    void Value(const Range& items) {
        BeginArray();
        for (const auto& item : items) Value(item);
        EndArray();
    }
    template <typename T>
    void Member(std::string_view key, const T& value) {
        Key(key);
        Value(value);
    }

  private:
    void Open(char bracket) {
        Next();
        out_ += bracket;
        empty_.push_back(true);
    }
    void Close(char bracket) {
        const bool wasEmpty = empty_.back();
        empty_.pop_back();
        if (!wasEmpty) {
            out_ += '\n';
            out_.append(empty_.size(), ' ');
        }
        out_ += bracket;
        if (empty_.empty()) out_ += '\n';
        if (out_.size() >= kFlushAt) Flush();
    }
    // Before a value: the separator and indent of a new member, unless it follows its key.
    void Next() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (empty_.empty()) return;
        out_ += empty_.back() ? "\n" : ",\n";
        empty_.back() = false;
        out_.append(empty_.size(), ' ');
    }
    // Escaped as JSON escapes strings; a malformed UTF-8 byte becomes U+FFFD.
    void String(std::string_view utf8) {
        out_ += '"';
        for (size_t i = 0; i < utf8.size();) {
            const char32_t c = NextUtf8(utf8, i);
            switch (c) {
                case '"':
                    out_ += "\\\"";
                    break;
                case '\\':
                    out_ += "\\\\";
                    break;
                case '\b':
                    out_ += "\\b";
                    break;
                case '\f':
                    out_ += "\\f";
                    break;
                case '\n':
                    out_ += "\\n";
                    break;
                case '\r':
                    out_ += "\\r";
                    break;
                case '\t':
                    out_ += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        static constexpr char kHex[] = "0123456789abcdef";
                        out_ += "\\u00";
                        out_ += kHex[c >> 4];
                        out_ += kHex[c & 0xF];
                    } else {
                        AppendUtf8(out_, c);
                    }
            }
        }
        out_ += '"';
    }
    void Flush() {
        std::fwrite(out_.data(), 1, out_.size(), stdout);
        out_.clear();
    }

    static constexpr size_t kFlushAt = 64 * 1024;
    std::string out_;
    std::vector<bool> empty_;  // per open object or array: nothing in it yet
    bool afterKey_ = false;
};

// The model's record tables (model/Records.h) as JSON members.
class JsonFields {
  public:
    explicit JsonFields(JsonOut& j) : j_(j) {}

    template <typename T>
    void Field(std::string_view key, const T& value) {
        j_.Member(key, value);
    }
    template <typename R>
    void Record(std::string_view key, const R& record) {
        j_.Key(key);
        Object(record);
    }
    template <typename Rows>
    void Records(std::string_view key, Rows&& rows) {
        j_.Key(key);
        j_.BeginArray();
        for (const auto& row : rows) Object(row);
        j_.EndArray();
    }
    template <typename R>
    void Object(const R& record) {
        j_.BeginObject();
        records::Fields(*this, record);
        j_.EndObject();
    }

  private:
    JsonOut& j_;
};

int RunDump(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty()) {
        std::cerr << "usage: merlux-cli dump FILE\n";
        return kExitUsage;
    }
    const LoadResult r = OpenForCommand(args[0]);
    if (!r.Ok()) {
        std::cerr << r.failure->Message() << "\n"
                  << "merlux-cli dump: " << args[0] << ": " << r.failure->reason << "\n";
        return kExitFailed;
    }
    JsonOut out;
    JsonFields(out).Object(*r.installation);
    return kExitOk;
}

Register reg{
    {"dump", "dump FILE      print the installation model of a programming file as JSON", RunDump}};

}  // namespace
}  // namespace merlux::cli
