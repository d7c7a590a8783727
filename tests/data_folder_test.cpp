// The shipped data is found by its relative path from any working folder; a path that names
// a file, an absolute path and a missing path are handed back as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data_folder.h"

namespace fs = std::filesystem;

namespace {

struct InFolder {
    fs::path before = fs::current_path();
    explicit InFolder(const fs::path& p) { fs::current_path(p); }
    ~InFolder() { fs::current_path(before); }
};

}  // namespace

TEST(DataFolder, ShippedTextureScriptsAreFoundFromAnyFolder) {
    const InFolder away(fs::temp_directory_path());
    ASSERT_FALSE(orv::dataFolders().empty());
    const std::string rel = "textures/nature/clouds.imgscript";
    const std::string found = orv::findDataFile(rel);
    EXPECT_NE(found, rel);
    EXPECT_TRUE(fs::is_regular_file(found)) << found;
    EXPECT_EQ(fs::path(found).filename(), "clouds.imgscript");
    EXPECT_EQ(orv::findDataFile("textures/none_such.imgscript"), "textures/none_such.imgscript");
    EXPECT_EQ(orv::findDataFile("/no/such/file"), "/no/such/file");
    EXPECT_EQ(orv::findDataFile(""), "");
}

TEST(DataFolder, AFileInTheWorkingFolderWins) {
    const fs::path dir = fs::temp_directory_path() / "orv_data_folder_test";
    fs::create_directories(dir / "textures" / "nature");
    { std::ofstream(dir / "textures" / "nature" / "clouds.imgscript") << "x"; }
    {
        const InFolder here(dir);
        EXPECT_EQ(orv::findDataFile("textures/nature/clouds.imgscript"), "textures/nature/clouds.imgscript");
    }
    fs::remove_all(dir);
}
