/*
 * Tests for how the main controller opens, saves, reloads, inserts and closes caption files,
 * driven through a fake view and a fake movie player. Each test writes SAMI text into a fresh
 * temporary folder and opens it. It then acts through the view's fields: Sync and Entry for typed
 * values, and Answers, SaveChoices, OpenChoices and InsertModes as queued replies to prompts and
 * dialogs. The checks cover the list's sync times, the saved bytes, the window title and the
 * modified flag. Cases that change the user or mount a filesystem run the work in a child process,
 * so the test process keeps its identity and mounts.
 */
#include <gtest/gtest.h>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/model/MainController.h"
#include "platform/core/Cp949.h"
#include "platform/core/FileUtils.h"
#include "tests/ChildRun.h"
#include "tests/app/FakeMainView.h"

namespace {

// Two captions at 1000 and 2000 ms with CRLF line ends, the second holding a lower-case <br>.
// Failed-save checks compare the file to these exact bytes to prove it was left untouched.
const char* const kTwoCaptions =
    "<SAMI>\r\n<BODY>\r\n<SYNC Start=1000><P Class=KRCC>one\r\n<SYNC Start=2000><P Class=KRCC>two<br>lines\r\n"
    "</BODY>\r\n</SAMI>\r\n";

// The members are built in declaration order, so view must stay above main, whose constructor
// takes a reference to it.
class Files : public ::testing::Test {
protected:
    TFakeMainView view;
    TFakeMovie movie;
    TMainController main{view};
    // File names are appended to dir with no separator, so every path here relies on dir ending in
    // one.
    std::string dir = MakeTempDir();

    // The movie is attached before any test body runs, so opens and drops can hand movies to it
    // and the tests can read back what it recorded.
    void SetUp() override { main.SetMovie(&movie); }
    // Lists every row's sync, row 0 included; that row reads 0 in every expectation here, ahead of
    // the file's captions.
    std::vector<int> Syncs() const {
        std::vector<int> r;
        for (int i = 0; i < main.Rows().Count(); ++i) r.push_back(main.Rows().Sync(i));
        return r;
    }
};

}  // namespace

TEST_F(Files, OpenEditSaveReopenKeepsEveryCaption) {
    WriteFile(dir + "a.smi", kTwoCaptions);
    ASSERT_TRUE(main.OpenCaptionFile(dir + "a.smi"));
    EXPECT_EQ(Syncs(), (std::vector<int>{0, 1000, 2000}));
    // The lower-case <br> from the file is shown upper-cased.
    EXPECT_EQ(main.Rows()[2].Text, "two<BR>lines");
    EXPECT_EQ(view.Title, "a.smi - Morvane 1.22 p1");
    EXPECT_TRUE(view.ListEnabled);

    main.SelectRow(1);
    view.Entry = Cp949("하나\n둘");
    main.EditCommand();
    view.Sync = "3000";
    view.Entry = "three";
    main.AddCommand();
    EXPECT_TRUE(main.IsModified());
    ASSERT_TRUE(main.SaveCaption(false));
    EXPECT_FALSE(main.IsModified());

    std::string bytes = ReadFile(dir + "a.smi");
    // The save writes upper-case tags and class KALO_KRCC even though the file was read with KRCC,
    // and each newline typed in the entry becomes CRLF in the file.
    EXPECT_NE(bytes.find("<SYNC START=1000><P CLASS=KALO_KRCC>\r\n" + Cp949("하나\r\n둘") + "\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("<SYNC START=3000><P CLASS=KALO_KRCC>\r\nthree\r\n"), std::string::npos);

    TFakeMainView view2;
    // A second controller and view read the file from disk, so nothing cached in the first one can
    // make this pass.
    TMainController again(view2);
    TFakeMovie movie2;
    again.SetMovie(&movie2);
    ASSERT_TRUE(again.OpenCaptionFile(dir + "a.smi"));
    ASSERT_EQ(again.Rows().Count(), 4);
    // On reading back, the CRLF inside a caption returns as <BR>.
    EXPECT_EQ(again.Rows()[1].Text, Cp949("하나<BR>둘"));
    EXPECT_EQ(again.Rows()[3].Text, "three");
    EXPECT_EQ(again.CurrentCaption.ModifyTime.size(), 16u);  // the header's time came back
}

TEST_F(Files, ReloadReadsTheNamedFileAgain) {
    WriteFile(dir + "a.smi", kTwoCaptions);
    ASSERT_TRUE(main.OpenCaptionFile(dir + "a.smi"));
    // Times out of order, one of ten digits: the list shows them in time order.
    WriteFile(dir + "a.smi", "<SAMI>\r\n<BODY>\r\n<SYNC Start=1000000000><P Class=KRCC>late\r\n"
                             "<SYNC Start=4000><P Class=KRCC>four\r\n</BODY>\r\n</SAMI>\r\n");
    // 1000000000 still fits in an int (limit 2147483647), so it is read, and the rows come back
    // sorted: 4000 before it.
    main.ReloadCommand();
    EXPECT_EQ(Syncs(), (std::vector<int>{0, 4000, 1000000000}));
    EXPECT_EQ(main.CurrentCaption.FileName, dir + "a.smi");
    EXPECT_EQ(view.Title, "a.smi - Morvane 1.22 p1");
}

TEST_F(Files, AReloadThatSavesFirstShowsWhatWasSaved) {
    WriteFile(dir + "a.smi", kTwoCaptions);
    ASSERT_TRUE(main.OpenCaptionFile(dir + "a.smi"));
    view.Sync = "5000";
    view.Entry = "added";
    main.AddCommand();
    // Both replies are queued before the reload, so the fake view can answer whichever prompt the
    // reload shows.
    view.Answers = {mrYes};        // save the change to a.smi before it is read again
    view.SaveChoices = {dir + "a.smi"};
    main.ReloadCommand();
    EXPECT_EQ(Syncs(), (std::vector<int>{0, 1000, 2000, 5000}));
    EXPECT_EQ(main.CurrentCaption.Modified, 0);
}

TEST_F(Files, AFailedSaveKeepsTheNameTheFlagAndTheOldFile) {
    WriteFile(dir + "a.smi", kTwoCaptions);
    ASSERT_TRUE(main.OpenCaptionFile(dir + "a.smi"));
    view.Sync = "5000";
    main.AddCommand();
    // Saved as a file in a folder that does not exist, or over the open file made read-only, by an
    // ordinary user (root may write any file): root saves that row as user 1234.
    const struct {
        const char* name;
        std::string saveAs;  // empty: saved under the open file's name
    } cases[] = {{"b.smi", "/nonexistent-dir/b.smi"}, {"a.smi", ""}};
    // Root bypasses file modes, so for the read-only case root first hands the folder and file to
    // user 1234 and the child then becomes that user.
    const bool root = geteuid() == 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool readOnly = c.saveAs.empty();
        if (readOnly) {
            // In a folder the saver owns, so that only the file's mode stands in the way.
            if (root) {
                ASSERT_EQ(chown(dir.c_str(), 1234, 1234), 0);
                ASSERT_EQ(chown((dir + "a.smi").c_str(), 1234, 1234), 0);
            }
            // The mode change is made in the parent, so it lasts across both cases until it is
            // undone below.
            ASSERT_EQ(chmod((dir + "a.smi").c_str(), 0444), 0);
        }
        // The child carries the identity change and every expectation, so the parent's controller
        // still holds the unsaved row afterwards.
        EXPECT_TRUE(RunInChild(
            [&] {
                if (readOnly && root) {
                    // Groups and gid must be dropped before the uid, since after setuid the
                    // process no longer has the right to change them.
                    ASSERT_TRUE(setgroups(0, nullptr) == 0 && setgid(1234) == 0 && setuid(1234) == 0)
                        << "root cannot act as user 1234 here";
                }
                view.Messages.clear();
                view.SaveChoices = {c.saveAs};
                // The nonexistent-folder case passes true and the read-only case false. The fake
                // dialog answers with c.saveAs, which is empty for the read-only case.
                EXPECT_FALSE(main.SaveCaption(!readOnly));
                ASSERT_EQ(view.Messages.size(), 1u);
                // The message names the file by its bare name, without the folder.
                EXPECT_EQ(view.Messages[0], c.name + Cp949(" 파일을 저장할 수 없습니다."));
                EXPECT_EQ(main.CurrentCaption.FileName, dir + "a.smi");
                EXPECT_EQ(main.CurrentCaption.Modified, 1);
                EXPECT_EQ(view.Title, "a.smi - Morvane 1.22 p1");
                EXPECT_EQ(ReadFile(dir + "a.smi"), kTwoCaptions);
            },
            10000));
    }
    // Checked again in the parent: no write from the child reached the real file.
    EXPECT_EQ(ReadFile(dir + "a.smi"), kTwoCaptions);
    ASSERT_EQ(chmod((dir + "a.smi").c_str(), 0644), 0);
    view.SaveChoices.clear();

    // The close that asked for the save stops.
    view.Answers = {mrYes};
    view.SaveChoices = {"/nonexistent-dir/b.smi"};
    // Yes to the save prompt runs a save into the missing folder; its failure makes CloseQuery
    // answer false.
    EXPECT_FALSE(main.CloseQuery());

    // Saved by user 1234, who may write the file through its group but cannot keep its owner, the
    // file is written in place once the new text stands whole beside it. A disk that is full by
    // then (a filesystem of one page, mounted in the child's own mount namespace, which the new
    // text fills beside an empty a.smi) fails the write in place: the message says that the file
    // may be damaged and names the file that holds the whole new text.
    const auto smallDisk = [&] {
        ASSERT_EQ(unshare(CLONE_NEWNS), 0);
        ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
        ASSERT_EQ(mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=4k,mode=0777"), 0);
    };
    // Non-root short-circuits to the skip without starting a child; for root, a throwaway child
    // first tests that the mount can be made at all.
    if (!root || !RunInChild(smallDisk, 10000))
        GTEST_SKIP() << "the full disk case needs root, to mount a small filesystem and act as user 1234";
    EXPECT_TRUE(RunInChild(
        [&] {
            smallDisk();
            // The fresh tmpfs is empty, so a.smi is created empty, leaving the room for the new
            // text to be written beside it.
            WriteFile(dir + "a.smi", "");
            // Owner 4321 and group 5678 with mode 0660 let user 1234, through supplementary group
            // 5678, write the file but not keep its owner.
            ASSERT_EQ(chown((dir + "a.smi").c_str(), 4321, 5678), 0);
            ASSERT_EQ(chmod((dir + "a.smi").c_str(), 0660), 0);
            const gid_t groups[] = {5678};
            ASSERT_TRUE(setgroups(1, groups) == 0 && setgid(1234) == 0 && setuid(1234) == 0);
            view.Messages.clear();
            EXPECT_FALSE(main.SaveCaption(false));
            std::string kept;
            // Whatever else is in the folder is the file that holds the full new text; its name is
            // not fixed, so it is found by elimination.
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                if (entry.path().filename() != "a.smi") kept = entry.path().filename().string();
            ASSERT_FALSE(kept.empty());
            ASSERT_EQ(view.Messages.size(), 1u);
            EXPECT_EQ(view.Messages[0], Cp949("a.smi 파일을 저장할 수 없습니다.\n파일에 직접 덮어쓰다가 실패하여 a.smi 파일의 "
                                              "내용이 손상되었을 수 있습니다.\n저장하려던 내용 전체는 같은 폴더의 ") +
                                            kept + Cp949(" 파일에 남아 있습니다."));
            const std::string text = ReadFile(dir + kept);
            EXPECT_NE(text.find("<SYNC START=5000>"), std::string::npos) << text;
            // The last 9 bytes, "</SAMI>\r\n", show the kept file holds the text through to its
            // end.
            EXPECT_EQ(text.substr(text.size() - 9), "</SAMI>\r\n");
            EXPECT_EQ(main.CurrentCaption.Modified, 1);
            struct stat st;
            ASSERT_EQ(stat((dir + "a.smi").c_str(), &st), 0);
            // The in-place write kept the original owner, 4321.
            EXPECT_EQ(st.st_uid, 4321u);
        },
        10000));
}

TEST_F(Files, SavePromptAndDialogs) {
    // With nothing modified, no question is asked and the answer is true.
    EXPECT_TRUE(main.QuerySaveModified());
    EXPECT_TRUE(view.Questions.empty());
    view.Sync = "1000";
    main.AddCommand();
    view.Answers = {mrCancel};
    EXPECT_FALSE(main.QuerySaveModified());
    view.Answers = {mrNo};
    EXPECT_TRUE(main.QuerySaveModified());
    view.Answers = {mrYes};
    // Yes leads to the save dialog, and with SaveChoices empty that dialog gives no file.
    EXPECT_FALSE(main.QuerySaveModified());  // the save dialog was cancelled
    EXPECT_EQ(main.CurrentCaption.Modified, 1);

    WriteFile(dir + "a.s2k", ";Set.Time.Start=1000\r\nhello\r\n");
    // mrNo discards the pending added row so the open can go ahead.
    view.Answers = {mrNo};
    ASSERT_TRUE(main.OpenCaptionFile(dir + "a.s2k"));
    view.SaveChoices = {dir + "a.smi"};
    EXPECT_TRUE(main.SaveCaption(false));
    // The dialog offers the open .s2k file's name with the .smi extension.
    EXPECT_EQ(view.SaveProposals.back(), dir + "a.smi");
    EXPECT_TRUE(FileExists(dir + "a.smi"));
}

TEST_F(Files, AMovieOpensTheCaptionFileBesideItFirst) {
    // The caption file differs from the movie's name only in case and is still matched.
    WriteFile(dir + "Movie.SMI", kTwoCaptions);
    // A 12-byte RIFF/AVI header, enough for the file to be taken as a movie.
    WriteFile(dir + "movie.avi", std::string("RIFF\0\0\0\0AVI ", 12));
    main.OpenPath(dir + "movie.avi");
    EXPECT_EQ(main.Rows().Count(), 3);
    EXPECT_EQ(main.CurrentCaption.FileName, dir + "Movie.SMI");
    EXPECT_EQ(movie.Opened, (std::vector<std::string>{dir + "movie.avi"}));
    EXPECT_EQ(movie.Caption, "movie.avi - Preview");
    EXPECT_EQ(main.CurrentCaption.MovieFile, dir + "movie.avi");

    WriteFile(dir + "notes.doc", std::string("x\0y", 3));
    // Only the first dropped path is acted on: the later movie.avi is not opened again, and the
    // captions are cleared because notes.smi is missing.
    main.DropFiles({dir + "notes.doc", dir + "movie.avi", dir + "other"});
    EXPECT_EQ(movie.Opened.size(), 1u);  // a .doc is not handed to the player
    EXPECT_EQ(main.Rows().Count(), 1);   // notes.smi does not exist: an empty list
    EXPECT_EQ(main.Caption().List().Count(), 0);
    EXPECT_EQ(view.Title, "Morvane 1.22 p1");

    // A caption file on the movie's road, from the main window or dropped on the movie window,
    // read or refused, leaves the player with its movie: the title and the header still name it.
    ASSERT_EQ(mkfifo((dir + "x.smi").c_str(), 0600), 0);
    const struct {
        const char* name;
        bool viaMovieWindow;
    } roads[] = {{"notes.doc", false}, {"Movie.SMI", true}, {"x.smi", true}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        view.Messages.clear();
        if (road.viaMovieWindow) main.OpenMovie(dir + road.name);
        else main.DropFiles({dir + road.name});
        EXPECT_EQ(movie.Opened.size(), 1u);
        EXPECT_EQ(movie.File, dir + "movie.avi");
        EXPECT_EQ(movie.Caption, "movie.avi - Preview");
        EXPECT_EQ(main.CurrentCaption.MovieFile, dir + "movie.avi");
        EXPECT_EQ(view.Messages.size(), road.name[0] == 'x' ? 1u : 0u);  // the FIFO is refused
    }
    view.SaveChoices = {dir + "saved.smi"};
    ASSERT_TRUE(main.SaveCaption(true));
    // The header still names the movie, with its 12 bytes shown as 0.00MB(0KB).
    EXPECT_NE(ReadFile(dir + "saved.smi").find(" *     Movie   File : movie.avi 0.00MB(0KB)\r\n"), std::string::npos);
}

TEST_F(Files, ABadSyncTimeKeepsThePreviousCaptionsAndTellsTheUser) {
    WriteFile(dir + "a.smi", kTwoCaptions);
    ASSERT_TRUE(main.OpenCaptionFile(dir + "a.smi"));
    // 99999999999 is beyond the int range, so this time cannot be read.
    WriteFile(dir + "bad.smi", "<SAMI><BODY>\r\n<SYNC START=99999999999><P>x\r\n</BODY></SAMI>");
    // The open returns true even though it is rejected: the failure shows up as a message, and the
    // previous rows and name stay.
    EXPECT_TRUE(main.OpenCaptionFile(dir + "bad.smi"));
    EXPECT_EQ(view.Messages.size(), 1u);
    EXPECT_EQ(Syncs(), (std::vector<int>{0, 1000, 2000}));
    EXPECT_EQ(main.Caption().List().Count(), 2);
    EXPECT_EQ(main.CurrentCaption.FileName, dir + "a.smi");
    EXPECT_TRUE(view.ListEnabled);
}

TEST_F(Files, AdvancedModeEditsCountAndBadTextKeepsTheMode) {
    WriteFile(dir + "a.smi", kTwoCaptions);
    ASSERT_TRUE(main.OpenCaptionFile(dir + "a.smi"));
    main.ToggleAdvancedMode();
    EXPECT_TRUE(view.Advanced);
    // Advanced mode shows the body with plain \n line ends, and each <BR> becomes a line break of
    // its own.
    EXPECT_NE(view.Memo.find("<SYNC START=2000><P CLASS=KALO_KRCC>\ntwo\nlines"), std::string::npos);
    // Entering the mode alone does not count as a change.
    EXPECT_TRUE(main.QuerySaveModified());

    view.Memo += "\n<SYNC START=99999999999><P>bad";
    view.MemoDirty = true;
    // A bad time in the memo keeps the mode, shows one message and leaves the rows as they were.
    main.ToggleAdvancedMode();
    EXPECT_TRUE(main.AdvancedMode());
    EXPECT_EQ(view.Messages.size(), 1u);
    EXPECT_EQ(Syncs(), (std::vector<int>{0, 1000, 2000}));

    view.Memo = "<SYNC START=500><P CLASS=KALO_KRCC>only";
    view.MemoDirty = true;
    EXPECT_TRUE(main.IsModified());
    // A valid memo replaces every caption: only 500 is left after the banner row, and the document
    // is marked modified.
    main.ToggleAdvancedMode();
    EXPECT_FALSE(main.AdvancedMode());
    EXPECT_EQ(Syncs(), (std::vector<int>{0, 500}));
    EXPECT_EQ(main.CurrentCaption.Modified, 1);
    EXPECT_EQ(main.LabelCode(), "0");
}

TEST_F(Files, CloseAllAsksFirstAndNewEmptiesEverything) {
    WriteFile(dir + "a.smi", kTwoCaptions);
    ASSERT_TRUE(main.OpenCaptionFile(dir + "a.smi"));
    view.Sync = "3000";
    main.AddCommand();
    view.Answers = {mrCancel};
    main.CloseAllCommand();
    // Cancel leaves the document and the added 3000 row in place.
    EXPECT_EQ(main.Rows().Count(), 4);
    view.Answers = {mrNo};
    main.CloseAllCommand();
    // No drops the changes: only the banner row is left, and the file name is cleared.
    EXPECT_EQ(main.Rows().Count(), 1);
    EXPECT_EQ(main.CurrentCaption.FileName, "");

    ASSERT_TRUE(main.OpenCaptionFile(dir + "a.smi"));
    main.SelectRow(2);
    main.NewCommand();
    // New clears the rows, the caption list, the selection label and the entry field.
    EXPECT_EQ(main.Rows().Count(), 1);
    EXPECT_EQ(main.Caption().List().Count(), 0);
    EXPECT_EQ(main.LabelCode(), "0");
    EXPECT_EQ(view.Entry, "");
}

TEST_F(Files, InsertInFrontMovesTheOldRowsBehindTheInsertedOnes) {
    WriteFile(dir + "a.smi", kTwoCaptions);
    WriteFile(dir + "ins.smi", "<SAMI><BODY>\r\n<SYNC START=3000><P Class=KRCC>x\r\n<SYNC START=5000><P Class=KRCC>y\r\n</BODY></SAMI>");
    ASSERT_TRUE(main.OpenCaptionFile(dir + "a.smi"));
    view.OpenChoices = {dir + "ins.smi"};
    view.InsertModes = {1};
    main.InsertCommand();
    // Mode 1 puts the inserted captions in front with their own times. The old rows move back by
    // the last inserted time: 1000+5000=6000 and 2000+5000=7000.
    EXPECT_EQ(Syncs(), (std::vector<int>{0, 3000, 5000, 6000, 7000}));
    EXPECT_EQ(main.Rows()[3].Text, "one");
    EXPECT_EQ(main.CurrentCaption.Modified, 1);
    EXPECT_EQ(main.Caption().List().Count(), 4);
}

TEST_F(Files, InsertBehindAndAfterTheChosenCaptionFollowTheDocument) {
    WriteFile(dir + "a.smi", kTwoCaptions);
    WriteFile(dir + "ins.smi", "<SAMI><BODY>\r\n<SYNC START=100><P Class=KRCC>x\r\n<SYNC START=200><P Class=KRCC>y\r\n</BODY></SAMI>");
    ASSERT_TRUE(main.OpenCaptionFile(dir + "a.smi"));
    view.OpenChoices = {dir + "ins.smi"};
    view.InsertModes = {2};
    main.InsertCommand();
    ASSERT_EQ(main.Rows().Count(), 5);
    EXPECT_GT(main.Rows().Sync(3), 2000);
    EXPECT_EQ(main.Rows()[3].Text, "x");
    // Mode 2 places the inserted rows after 2000, keeping every sync strictly increasing.
    for (int i = 2; i < main.Rows().Count(); ++i) EXPECT_LT(main.Rows().Sync(i - 1), main.Rows().Sync(i));

    // After the first caption: the first caption row behaves as "in front".
    view.Answers = {mrNo};
    ASSERT_TRUE(main.OpenCaptionFile(dir + "a.smi"));
    main.SelectRow(1);
    view.OpenChoices = {dir + "ins.smi"};
    view.InsertModes = {0};
    main.InsertCommand();
    EXPECT_EQ(main.Rows()[1].Text, "x");
    // Mode 0 after row 1 acts as in front: x comes first and "one" moves to row 3.
    EXPECT_EQ(main.Rows()[3].Text, "one");
    EXPECT_EQ(main.Caption().List().Count(), 4);
}

TEST_F(Files, OpeningTheOpenFileOrMovieByItsOwnNameWorks) {
    WriteFile(dir + "a.smi", kTwoCaptions);
    WriteFile(dir + "movie.avi", std::string("RIFF\0\0\0\0AVI ", 12));
    ASSERT_TRUE(main.OpenCaptionFile(dir + "a.smi"));
    WriteFile(dir + "a.smi", "<SAMI>\r\n<BODY>\r\n<SYNC Start=4000><P Class=KRCC>four\r\n</BODY>\r\n</SAMI>\r\n");
    // Opening the already open name reads the rewritten file again instead of keeping the old
    // rows.
    ASSERT_TRUE(main.OpenCaptionFile(main.CurrentCaption.FileName));
    EXPECT_EQ(Syncs(), (std::vector<int>{0, 4000}));
    EXPECT_EQ(main.CurrentCaption.FileName, dir + "a.smi");

    main.OpenMovie(dir + "movie.avi");
    ASSERT_EQ(main.CurrentCaption.MovieFile, dir + "movie.avi");
    main.OpenMovie(main.CurrentCaption.MovieFile);
    // Opening the same movie again still reaches the player, so it appears twice in Opened.
    EXPECT_EQ(movie.Opened, (std::vector<std::string>{dir + "movie.avi", dir + "movie.avi"}));
    EXPECT_EQ(main.CurrentCaption.MovieFile, dir + "movie.avi");
    EXPECT_EQ(movie.Caption, "movie.avi - Preview");
}

TEST_F(Files, InsertInFrontOfUnsortedRowsKeepsEveryCaptionAfterTheInsertedOnes) {
    WriteFile(dir + "a.smi", "<SAMI><BODY>\r\n<SYNC START=5000><P Class=KRCC>five\r\n</BODY></SAMI>");
    WriteFile(dir + "ins.smi", "<SAMI><BODY>\r\n<SYNC START=1000><P Class=KRCC>x\r\n<SYNC START=2000><P Class=KRCC>y\r\n</BODY></SAMI>");
    ASSERT_TRUE(main.OpenCaptionFile(dir + "a.smi"));
    view.Sync = "1000";
    view.Entry = "one";
    main.AddCommand();  // stands behind the 5000 row until the next sort
    view.OpenChoices = {dir + "ins.smi"};
    view.InsertModes = {1};
    main.InsertCommand();
    // The rows are 5000 then 1000 before the insert. The old captions are still shifted by the
    // last inserted time, 2000, in time order: "one" 1000→3000 and "five" 5000→7000.
    EXPECT_EQ(Syncs(), (std::vector<int>{0, 1000, 2000, 3000, 7000}));
    std::vector<std::string> texts;
    for (int i = 1; i < main.Rows().Count(); ++i) texts.push_back(main.Rows()[i].Text);
    EXPECT_EQ(texts, (std::vector<std::string>{"x", "y", "one", "five"}));
    EXPECT_EQ(main.Caption().List().Count(), 4);
    EXPECT_EQ(main.Caption().Get(3000), "one");
}

TEST_F(Files, InsertingABlankCaptionBehindChangesNothing) {
    WriteFile(dir + "a.smi", kTwoCaptions);
    WriteFile(dir + "blank.smi", "<SAMI><BODY>\r\n<SYNC START=100><P Class=KRCC>&nbsp;\r\n</BODY></SAMI>");
    ASSERT_TRUE(main.OpenCaptionFile(dir + "a.smi"));
    view.OpenChoices = {dir + "blank.smi"};
    view.InsertModes = {2};
    main.InsertCommand();
    // A caption that is only &nbsp; adds no row and leaves the modified flag at 0.
    EXPECT_EQ(Syncs(), (std::vector<int>{0, 1000, 2000}));
    EXPECT_EQ(main.CurrentCaption.Modified, 0);
    EXPECT_TRUE(view.ListEnabled);
}

TEST_F(Files, TheHeaderNamesKoreanFilesInTheCaptionFilesCodePage) {
    // A folder path whose file names are UTF-8 bytes.
    std::string name = dir + "\xEC\x98\x81\xED\x99\x94";  // "영화" in UTF-8
    WriteFile(name + ".avi", std::string("RIFF\0\0\0\0AVI ", 12));
    main.OpenMovie(name + ".avi");
    view.Sync = "1000";
    main.AddCommand();
    view.SaveChoices = {name + ".smi"};
    ASSERT_TRUE(main.SaveCaption(false));
    std::string bytes = ReadFile(name + ".smi");
    // Inside the saved file the names are written in code page 949.
    EXPECT_NE(bytes.find(" *     Caption File : " + Cp949("영화.smi") + "\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("<TITLE>" + Cp949("영화") + "</TITLE>"), std::string::npos);
    EXPECT_NE(bytes.find(" *     Movie   File : " + Cp949("영화.avi") + " 0.00MB(0KB)"), std::string::npos);
    // The title converts the code-page 949 name back to UTF-8.
    EXPECT_EQ(view.Title, Cp949ToUtf8(Cp949("영화.smi")) + " - Morvane 1.22 p1");
}
