// The committed example files are what their descriptions build, byte for byte, and load.
#include <gtest/gtest.h>

#include "base/Files.h"
#include "model/ProgrammingFile.h"
#include "tools/mkbig/BigBuilder.h"

namespace merlux {
namespace {

// The path is built from MERLUX_SOURCE_DIR, so the tests read the examples from the source tree
// whatever the working directory.
const std::filesystem::path kExamples = std::filesystem::path(MERLUX_SOURCE_DIR) / "examples";

// Each example's JSON description is built in memory and compared with the committed .big file.
// The size check comes first, so a length mismatch fails with both counts before the byte
// comparison runs.
TEST(ExamplesTest, DescriptionsRebuildTheCommittedFiles) {
    for (const char* name : {"volmar3000", "volmar1000", "maximal"}) {
        SCOPED_TRACE(name);
        const auto built =
            bigbuilder::BuildImageFromFile((kExamples / (std::string(name) + ".json")).string());
        const auto committed = ReadWholeFile(kExamples / (std::string(name) + ".big"));
        ASSERT_TRUE(committed);
        ASSERT_EQ(built.size(), committed->size());
        EXPECT_TRUE(built == *committed);
    }
}

TEST(ExamplesTest, ExamplesLoad) {
    struct Case {
        const char* file;
        const char* panelType;
        size_t places, elements;
        int groups, links;
        size_t outputs;
    };
    // The expected counts per example. maximal fills 3048 elements (every element slot) and 255
    // groups.
    const Case cases[] = {
        {"volmar3000.big", "Volmar 3000", 12, 136, 17, 38, 23},
        {"volmar1000.big", "Volmar 1000", 4, 24, 4, 2, 2},
        {"maximal.big", "Volmar 3000", 12, 3048, 255, 2000, 801},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const LoadResult r = OpenProgrammingFile(kExamples / c.file);
        ASSERT_TRUE(r.Ok());
        const Installation& m = *r.installation;
        EXPECT_EQ(m.header.panelType, c.panelType);
        EXPECT_EQ(m.places.size(), c.places);
        EXPECT_EQ(m.elements.size(), c.elements);
        EXPECT_EQ(m.usedGroups, c.groups);
        EXPECT_EQ(m.linkCount, c.links);
        EXPECT_EQ(m.outputs.size(), c.outputs);
    }
}

// Each description breaks something the image cannot hold: a version above one byte, place 13, a
// name longer than the 64-byte field, an output numbered 0, and text that is not JSON. All must
// throw BuildError.
TEST(ExamplesTest, BuilderRefusesWhatCannotBeWritten) {
    const char* bad[] = {
        R"({"version": 256})",
        R"({"places": [{"place": 13}]})",
        R"({"installationName": "Dieser Name ist viel zu lang für die vierundsechzig Bytes des Feldes!"})",
        R"({"outputs": [{"type": 0, "number": 0}]})",
        R"(not json)",
    };
    for (const char* d : bad) {
        SCOPED_TRACE(d);
        EXPECT_THROW(bigbuilder::BuildImageFromText(d), bigbuilder::BuildError);
    }
}

}  // namespace
}  // namespace merlux
