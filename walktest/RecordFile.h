// The walk-test record on disk: an SQLite file beside the programming file
// ("NAME.walktest.db"), with the installation it belongs to, the visits and the tests.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "walktest/WalkRecord.h"

namespace merlux::store {
class Database;
}

namespace merlux::walktest {

// "anlage.big" -> "anlage.walktest.db" in the same folder.
std::filesystem::path RecordPathFor(const std::filesystem::path& programmingFile);

class RecordFile : public RecordStore {
  public:
    enum class Mode {
        Record,  // created when missing; held for this program alone while open
        Read,    // a report: never created or changed; a missing file is an empty record
    };
    RecordFile(std::filesystem::path path, Mode mode);
    ~RecordFile() override;

    Opened Open(const Identity& id, RecordData& data, std::string& why) override;
    std::string AddVisit(Visit& visit) override;
    std::string AddTest(const TestRecord& test) override;
    std::string Describe() const override { return path_.string(); }

  private:
    std::filesystem::path path_;
    Mode mode_;
    std::unique_ptr<store::Database> db_;
};

}  // namespace merlux::walktest
