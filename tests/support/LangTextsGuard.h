// The program's text table is one global: a test that fills in texts gets the table back as
// it found it when it ends, however it ends (a failed ASSERT returns early).
#pragma once

#include <gtest/gtest.h>

#include "base/LangText.h"

namespace merlux::testing {

// Keeps a copy of the table and puts it back when it goes out of scope.
class SavedLangTexts {
  public:
    SavedLangTexts() : saved_(LangTexts()) {}
    ~SavedLangTexts() { LangTexts() = saved_; }
    SavedLangTexts(const SavedLangTexts&) = delete;
    SavedLangTexts& operator=(const SavedLangTexts&) = delete;

  private:
    LangTable saved_;
};

// The base of a fixture whose tests set texts.
class LangTextsTest : public ::testing::Test {
  private:
    SavedLangTexts saved_;
};

}  // namespace merlux::testing
