/*
 * Exercises the shell-style delete, rename, copy and move helpers on a small temporary tree,
 * together with the check that refuses roots and blank paths. The fixture snapshots the tree when
 * it is built. Each test then compares the tree against that snapshot, as sets of entries gained
 * and lost, and checks the boxes the recording messenger kept. Build can run again inside a test
 * to reset the tree between cases.
 */
#include "controls/FileOps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/TestSupport.h"

namespace rendo {
namespace {
namespace fs = std::filesystem;

// A small tree of files; Snapshot lists it as "dir/" and "file=content".
class FileOpsTest : public ::testing::Test {
protected:
    FileOpsTest() { Build(); }

    // (Re)makes the tree from scratch.
    void Build() {
        // Every entry is removed first, so each rebuild starts from the same seven files,
        // including the old dst/a.txt that a copy must replace.
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        for (auto [name, content] : {std::pair{"src/a.txt", "A"},
                                     {"src/sub/b.txt", "B"},
                                     {"DATA.FDB", "F"},
                                     {"data.log", "L"},
                                     {"DATA", "N"},
                                     {"DATA2.FDB", "2"},
                                     {"dst/a.txt", "old"}})
            test::WriteFileBytes(dir / name, content);
        // Changes compares against the baseline taken here, so anything written after this call
        // shows as gained, such as the drive-named folder in the root test.
        before = Snapshot();
    }

    std::string P(const std::string& rel) const { return dir.str() + "/" + rel; }

    std::set<std::string> Snapshot() const {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
            // Paths are made relative, with forward slashes, so the expected sets read the same on
            // any platform. File entries carry their content, so a replaced file shows as one
            // entry lost and one gained.
            const std::string rel = e.path().lexically_relative(dir.path()).generic_string();
            out.insert(e.is_directory() ? rel + "/" : rel + "=" + test::ReadFileBytes(e.path()));
        }
        return out;
    }

    // What changed since the fixture was made: entries gained and lost.
    std::pair<std::set<std::string>, std::set<std::string>> Changes() const {
        std::set<std::string> now = Snapshot(), gained, lost;
        for (const auto& s : now)
            if (!before.count(s)) gained.insert(s);
        for (const auto& s : before)
            if (!now.count(s)) lost.insert(s);
        return {gained, lost};
    }

    test::TempDir dir;
    std::set<std::string> before;
    test::RecordingMessenger rec;
};

using Set = std::set<std::string>;

TEST(IsSafeFolderTest, RootsBlanksAndRootWildcardsAreUnsafe) {
    struct Case {
        const char* path;
        bool safe;
    };
    // A path is unsafe when it is blank, a root in either slash style, a path that reaches a root
    // through "..", or a wildcard directly under a root. A wildcard one level deeper, or a
    // relative name, passes.
    const Case cases[] = {
        {"", false},
        {"   ", false},
        {"/", false},
        {"//", false},
        {"/tmp/..", false},
        {"C:", false},
        {"C:\\", false},
        {"c:/", false},
        {"C:\\tmp\\..", false},
        {"/*", false},
        {"C:\\*.*", false},
        {"/tmp", true},
        {"C:\\data", true},
        {"relative", true},
        {"/tmp/*", true},
        {"C:\\data\\*.*", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeFolder(c.path), c.safe) << c.path;
}

TEST_F(FileOpsTest, DriveRootsAreRefusedWithoutTouchingThem) {
    // Folders literally named like drives, so that a slip would show.
    test::WriteFileBytes(dir / "C:" / "keep", "k");
    const fs::path old = fs::current_path();
    // Moving into the temporary folder makes the relative "C:" names resolve to the folder created
    // above, so a refusal that still touched the disk would show up as a change.
    fs::current_path(dir.path());
    EXPECT_FALSE(ShellDelete("C:\\", soDelete, true, true));
    EXPECT_FALSE(ShellDelete("C:", soDelete, false, false));
    EXPECT_FALSE(ShellDelete("C:\\*", soDelete, false, false));
    EXPECT_FALSE(ShellDelete("C:\\", soRename, false, true, "D:"));
    EXPECT_FALSE(ShellCopy("C:\\", "dst", soMove));
    EXPECT_FALSE(ShellCopy("src", "C:", soCopy));
    fs::current_path(old);

    EXPECT_EQ(test::ReadFileBytes(dir / "C:" / "keep"), "k");
    EXPECT_EQ(Changes(), (std::pair<Set, Set>{{"C:/", "C:/keep=k"}, {}}));
    // Each refusal shows one error box naming its path, and rename has its own wording. The copy
    // and move refusals name the source and target joined by "->", and every text ends in a space.
    const std::vector<std::string> shown = {
        "ルート・システムディレクトリは、削除できません。<C:\\> ",
        "ルート・システムディレクトリは、削除できません。<C:> ",
        "ルート・システムディレクトリは、削除できません。<C:\\*> ",
        "ルート・システムディレクトリは、変更できません。<C:\\> ",
        "指定ディレクトリ[C:\\->dst]の複写・移動はできません。 ",
        "指定ディレクトリ[src->C:]の複写・移動はできません。 ",
    };
    EXPECT_EQ(rec.texts(), shown);
    for (const auto& m : rec.messages()) EXPECT_EQ(m.type, MsgType::Error);
}

TEST_F(FileOpsTest, OtherOperationsAreNotDone) {
    // ShellDelete given soCopy or 0, and ShellCopy given soDelete, fail without touching the tree
    // or showing a box.
    EXPECT_FALSE(ShellDelete(P("src"), soCopy, false, true));
    EXPECT_FALSE(ShellDelete(P("src"), 0, false, true));
    EXPECT_FALSE(ShellCopy(P("src"), P("x"), soDelete));
    EXPECT_EQ(Changes(), (std::pair<Set, Set>{}));
    EXPECT_TRUE(rec.messages().empty());
}

TEST_F(FileOpsTest, DeleteRemovesFoldersAndWildcardMatches) {
    // A backslash separator is accepted. "DATA.*" matches DATA.FDB, data.log and the bare DATA
    // regardless of case, but not DATA2.FDB.
    EXPECT_TRUE(ShellDelete(dir.str() + "\\src", soDelete, true, true));
    EXPECT_TRUE(ShellDelete(P("DATA.*"), soDelete, false, true));
    EXPECT_EQ(Changes(), (std::pair<Set, Set>{{},
                                              {"src/", "src/a.txt=A", "src/sub/", "src/sub/b.txt=B",
                                               "DATA.FDB=F", "data.log=L", "DATA=N"}}));
    EXPECT_TRUE(rec.messages().empty());
}

TEST_F(FileOpsTest, DeletingNothingFailsAndSaysSoOnlyWhenAsked) {
    // The last argument decides whether a failed delete shows an error box. With it false, nothing
    // is shown for a missing name or for a wildcard that matches nothing.
    EXPECT_FALSE(ShellDelete(P("none"), soDelete, false, false));
    EXPECT_FALSE(ShellDelete(P("*.none"), soDelete, false, false));
    EXPECT_TRUE(rec.messages().empty());
    EXPECT_FALSE(ShellDelete(P("none"), soDelete, false, true));
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(rec.messages()[0].type, MsgType::Error);
}

TEST_F(FileOpsTest, RenameNeverReplacesAnExistingName) {
    // A bare new name stays in the source's folder, so a.txt becomes src/c.txt, while a full path
    // moves the file elsewhere. An existing name or an empty one is refused.
    EXPECT_TRUE(ShellDelete(P("src/a.txt"), soRename, false, true, "c.txt"));
    EXPECT_TRUE(ShellDelete(P("DATA2.FDB"), soRename, false, true, P("dst/moved.fdb")));
    EXPECT_FALSE(ShellDelete(P("DATA.FDB"), soRename, false, false, "data.log"));
    EXPECT_FALSE(ShellDelete(P("DATA.FDB"), soRename, false, false, ""));
    EXPECT_EQ(Changes(), (std::pair<Set, Set>{{"src/c.txt=A", "dst/moved.fdb=2"},
                                              {"src/a.txt=A", "DATA2.FDB=2"}}));
}

TEST_F(FileOpsTest, CopyAndMove) {
    struct Case {
        const char* name;
        std::string source, target;
        int op;
        Set gained, lost;
    };
    const Case cases[] = {
        {"file to a new name", "src/a.txt", "new.txt", soCopy, {"new.txt=A"}, {}},
        {"file into a folder, replacing",
         "src/a.txt",
         "dst",
         soCopy,
         {"dst/a.txt=A"},
         {"dst/a.txt=old"}},
        {"folder to a new name",
         "src",
         "out\\x",
         soCopy,
         {"out/", "out/x/", "out/x/a.txt=A", "out/x/sub/", "out/x/sub/b.txt=B"},
         {}},
        {"folder into a folder",
         "src",
         "dst",
         soCopy,
         {"dst/src/", "dst/src/a.txt=A", "dst/src/sub/", "dst/src/sub/b.txt=B"},
         {}},
        {"wildcard into a missing folder",
         "DATA.*",
         "deep/x",
         soCopy,
         {"deep/", "deep/x/", "deep/x/DATA.FDB=F", "deep/x/data.log=L", "deep/x/DATA=N"},
         {}},
        {"folder moved",
         "src",
         "moved",
         soMove,
         {"moved/", "moved/a.txt=A", "moved/sub/", "moved/sub/b.txt=B"},
         {"src/", "src/a.txt=A", "src/sub/", "src/sub/b.txt=B"}},
        {"contents merged into a folder",
         "src/*",
         "dst",
         soMove,
         {"dst/a.txt=A", "dst/sub/", "dst/sub/b.txt=B"},
         {"dst/a.txt=old", "src/a.txt=A", "src/sub/", "src/sub/b.txt=B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        EXPECT_TRUE(ShellCopy(P(c.source), P(c.target), c.op));
        EXPECT_EQ(Changes(), (std::pair<Set, Set>{c.gained, c.lost}));
    }
    EXPECT_TRUE(rec.messages().empty());
}

TEST_F(FileOpsTest, FolderIsNotCopiedIntoItself) {
    // The third case copies every entry of the tree, src among them, into src/sub. It is refused
    // like the direct cases, and each refusal shows one box.
    EXPECT_FALSE(ShellCopy(P("src"), P("src/sub/x"), soCopy));
    EXPECT_FALSE(ShellCopy(P("src"), P("src/sub"), soMove));
    EXPECT_FALSE(ShellCopy(P("*"), P("src/sub"), soCopy));
    EXPECT_EQ(Changes(), (std::pair<Set, Set>{}));
    EXPECT_EQ(rec.messages().size(), 3u);
}

TEST_F(FileOpsTest, MissingSourceIsAFailureShown) {
    // Unlike a delete, a copy or move from a missing source or from an empty wildcard match shows
    // a box in both cases here.
    EXPECT_FALSE(ShellCopy(P("none"), P("dst"), soCopy));
    EXPECT_FALSE(ShellCopy(P("*.none"), P("dst"), soMove));
    EXPECT_EQ(Changes(), (std::pair<Set, Set>{}));
    EXPECT_EQ(rec.messages().size(), 2u);
}

TEST_F(FileOpsTest, CopyFileOverReplacesOneFile) {
    // CopyFileOver replaces one existing file. Without showing a box, it fails for a missing
    // source, a folder as source, or a target whose folder does not exist.
    EXPECT_TRUE(CopyFileOver(P("src/a.txt"), P("dst/a.txt")));
    EXPECT_FALSE(CopyFileOver(P("none"), P("dst/b.txt")));
    EXPECT_FALSE(CopyFileOver(P("src"), P("dst/src")));
    EXPECT_FALSE(CopyFileOver(P("DATA"), P("missing/DATA")));
    EXPECT_EQ(Changes(), (std::pair<Set, Set>{{"dst/a.txt=A"}, {"dst/a.txt=old"}}));
    EXPECT_TRUE(rec.messages().empty());
}

}  // namespace
}  // namespace rendo
