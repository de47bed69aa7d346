/*
 * Checks the pure string functions that split file names into path, directory, name and extension,
 * and the file operations FileExists, DirectoryExists, RenameFile and DeleteFile over a temporary
 * directory.
 */
#include "kro/runtime/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

using namespace kro::platform;

TEST(FileUtils, NameParts) {
    struct Case {
        const char* name;
        const char* path;
        const char* dir;
        const char* file;
        const char* ext;
        const char* bmp;
    } cases[] = {
        {"/data/run.1/chart.dat", "/data/run.1/", "/data/run.1", "chart.dat", ".dat",
         "/data/run.1/chart.bmp"},
        {"/data/run.1/chart", "/data/run.1/", "/data/run.1", "chart", "", "/data/run.1/chart.bmp"},
        {"C:\\work\\a.b.c", "C:\\work\\", "C:\\work", "a.b.c", ".c", "C:\\work\\a.b.bmp"},
        {"plain", "", "", "plain", "", "plain.bmp"},
        {"/top", "/", "/", "top", "", "/top.bmp"},
        {"dir/", "dir/", "dir", "", "", "dir/.bmp"},
        {".profile", "", "", ".profile", ".profile", ".bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtractFilePath(c.name), c.path);
        EXPECT_EQ(ExtractFileDir(c.name), c.dir);
        EXPECT_EQ(ExtractFileName(c.name), c.file);
        EXPECT_EQ(ExtractFileExt(c.name), c.ext);
        EXPECT_EQ(ChangeFileExt(c.name, ".bmp"), c.bmp);
    }
    EXPECT_EQ(ChangeFileExt("a/b.txt", ""), "a/b");
    EXPECT_EQ(IncludeTrailingPathDelimiter("a"), "a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("a/"), "a/");
    // All trailing delimiters are removed, but a lone root "/" is kept.
    EXPECT_EQ(ExcludeTrailingPathDelimiter("a//"), "a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
}

TEST(FileUtils, ExistenceDeleteRename) {
    kro::test::TempDir dir;
    std::string f = dir.Write("f.txt", "x");
    EXPECT_TRUE(FileExists(f));
    // FileExists is false for a directory, so it tells files from folders.
    EXPECT_FALSE(FileExists(dir.Path().string()));  // a directory is not a file
    EXPECT_TRUE(DirectoryExists(dir.Path().string()));
    EXPECT_FALSE(FileExists(dir.File("nope")));

    std::string g = dir.Write("g.txt", "y");
    // Renaming onto an existing file fails and leaves the target's content unchanged.
    EXPECT_FALSE(RenameFile(f, g));  // never overwrites
    EXPECT_EQ(dir.Read("g.txt"), "y");
    EXPECT_TRUE(RenameFile(f, dir.File("h.txt")));
    EXPECT_TRUE(DeleteFile(dir.File("h.txt")));
    // Deleting a file already gone, or a directory, returns false.
    EXPECT_FALSE(DeleteFile(dir.File("h.txt")));
    EXPECT_FALSE(DeleteFile(dir.Path().string()));
}
