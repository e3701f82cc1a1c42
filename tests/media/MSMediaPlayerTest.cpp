// The player with the real libmpv core (no picture, no sound) on short clips that ffmpeg writes
// for the test.
#include "platform/media/MSMediaPlayer.h"
#include "platform/media/MediaControlBar.h"
#include "platform/media/MpvGLView.h"

#include "tests/media/MediaTestSupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Writes a test-pattern video with a sine tone of the given size and length at 25 frames a second;
// it returns true only when ffmpeg exits with 0, and ffmpeg's output is discarded.
bool MakeClip(const std::string& path, const char* size, int seconds) {
  const std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=duration=" +
                              std::to_string(seconds) + ":size=" + size + ":rate=25 -f lavfi -i sine=duration=" +
                              std::to_string(seconds) + " -c:v mpeg4 -q:v 5 -c:a aac -shortest '" + path +
                              "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary stream is flushed and closed at the end of the statement.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Records every event of one player, checking that each comes from it.
struct Recorder {
  explicit Recorder(TMSMediaPlayer& player) {
    // Each handler checks that the sender is the player it was installed on before it records the
    // (old, new) pair.
    player.OnPlayStateChange = [this, &player](TMSMediaPlayer* sender, int oldState, int newState) {
      EXPECT_EQ(sender, &player);
      play.emplace_back(oldState, newState);
    };
    player.OnOpenStateChange = [this, &player](TMSMediaPlayer* sender, int oldState, int newState) {
      EXPECT_EQ(sender, &player);
      open.emplace_back(oldState, newState);
      // The picture size is sampled when the open state becomes nsOpen, to show it is known by
      // then; it stays (-1, -1) if that never happens.
      if (newState == nsOpen) sizeWhenOpen = {player.SourceWidth(), player.SourceHeight()};
    };
    player.OnPositionChange = [this, &player](TMSMediaPlayer* sender, double from, double to) {
      EXPECT_EQ(sender, &player);
      positions.emplace_back(from, to);
    };
    player.OnError = [this, &player](TMSMediaPlayer* sender) {
      EXPECT_EQ(sender, &player);
      ++errors;
    };
  }
  // -1 when no play-state event has arrived yet.
  int LastPlay() const { return play.empty() ? -1 : play.back().second; }
  // Each event's old state is the state the previous event reported.
  void ExpectChained(int first) const {
    int state = first;
    for (const auto& [from, to] : play) {
      EXPECT_EQ(from, state);
      // No event may report a change to the state it already had.
      EXPECT_NE(from, to);
      state = to;
    }
  }

  // Events are kept in arrival order, as (old, new) pairs for states and (from, to) pairs for
  // positions.
  std::vector<std::pair<int, int>> play, open;
  std::vector<std::pair<double, double>> positions;
  std::pair<int, int> sizeWhenOpen{-1, -1};
  int errors = 0;
};

class MediaPlayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TestApp();
    // The players that render a picture stay silent too.
    qputenv("MORVANE_MPV_AO", "null");
    // Without ffmpeg the clip paths stay empty and SetUp skips every test.
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) return;
    // The suite owns the directory on the heap so the clips last for all tests; deleting it in
    // TearDownTestSuite removes it with its files.
    dir_ = new QTemporaryDir();
    const std::string base = dir_->path().toStdString();
    if (MakeClip(base + "/clip.mp4", "320x240", 4)) clip_ = base + "/clip.mp4";
    if (MakeClip(base + "/small.avi", "176x144", 2)) small_ = base + "/small.avi";
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    // If either clip is missing, the test is skipped before a player is made.
    if (clip_.empty() || small_.empty()) GTEST_SKIP() << "ffmpeg is not installed or cannot write the test clips";
    // The fixture's player renders no picture; tests that need pixels make their own player.
    player_ = std::make_unique<TMSMediaPlayer>(nullptr, TMediaOutput::Null);
    player_->resize(320, 280);
    recorder_ = std::make_unique<Recorder>(*player_);
  }
  // Paths for files that a test writes itself, inside the suite's directory.
  std::string Temp(const char* name) const { return dir_->path().toStdString() + "/" + name; }
  void OpenAndWaitPlaying(const std::string& path) {
    player_->Open(path);
    // Waiting on the recorded event, not on PlayState, makes sure the event has been delivered;
    // the error text explains a failure.
    ASSERT_TRUE(WaitFor([&] { return recorder_->LastPlay() == mpPlaying; })) << player_->ErrorDescription();
  }

  static QTemporaryDir* dir_;
  static std::string clip_, small_;
  std::unique_ptr<TMSMediaPlayer> player_;
  std::unique_ptr<Recorder> recorder_;
};

QTemporaryDir* MediaPlayerTest::dir_ = nullptr;
std::string MediaPlayerTest::clip_, MediaPlayerTest::small_;

TEST_F(MediaPlayerTest, OpenStartsPlaybackAndReportsTheMovie) {
  // Before any Open there is no size and the position is 0.
  EXPECT_EQ(player_->SourceWidth(), 0);
  EXPECT_EQ(player_->SourceHeight(), 0);
  EXPECT_EQ(player_->CurrentPosition(), 0);

  player_->Open(clip_);
  EXPECT_EQ(player_->FileName(), clip_);
  ASSERT_TRUE(WaitFor([&] { return recorder_->LastPlay() == mpPlaying; })) << player_->ErrorDescription();

  // Opening, then open with the picture's size known to the open-state handler.
  ASSERT_EQ(recorder_->open.size(), 2u);
  EXPECT_EQ(recorder_->open[0], std::make_pair(int(nsClosed), int(nsOpening)));
  EXPECT_EQ(recorder_->open[1], std::make_pair(int(nsOpening), int(nsOpen)));
  EXPECT_EQ(recorder_->sizeWhenOpen, std::make_pair(320, 240));
  // Two play events: from stopped to waiting, then from waiting to playing.
  ASSERT_EQ(recorder_->play.size(), 2u);
  EXPECT_EQ(recorder_->play[0].second, mpWaiting);
  recorder_->ExpectChained(mpStopped);
  EXPECT_EQ(player_->PlayState(), mpPlaying);
  // The clip is 4 seconds long; the tolerance allows for the encoded length differing slightly.
  EXPECT_NEAR(player_->Duration(), 4.0, 0.2);
  EXPECT_EQ(recorder_->errors, 0);

  // Real-time playback moves the position on.
  EXPECT_TRUE(WaitFor([&] { return player_->CurrentPosition() > 0.5; }));
}

TEST_F(MediaPlayerTest, PauseHoldsThePositionAndAWrittenPositionReadsBack) {
  OpenAndWaitPlaying(clip_);
  ASSERT_TRUE(WaitFor([&] { return player_->CurrentPosition() > 0.3; }));

  player_->Pause();
  // PlayState changes at once, but the matching event comes later, hence the wait.
  EXPECT_EQ(player_->PlayState(), mpPaused);
  ASSERT_TRUE(WaitFor([&] { return recorder_->LastPlay() == mpPaused; }));
  // Once the pause has settled, two samples 700 ms apart must be equal.
  Pump(400);
  const double paused = player_->CurrentPosition();
  Pump(700);
  EXPECT_EQ(player_->CurrentPosition(), paused);

  // The value written reads back exactly, at once and after the seek is done.
  player_->SetCurrentPosition(2.5);
  EXPECT_EQ(player_->CurrentPosition(), 2.5);
  ASSERT_TRUE(WaitFor([&] { return !recorder_->positions.empty(); }));
  // The position event reports the paused position as from and 2.5 as to.
  EXPECT_EQ(recorder_->positions.back(), std::make_pair(paused, 2.5));
  Pump(400);
  EXPECT_EQ(player_->CurrentPosition(), 2.5);
  EXPECT_EQ(player_->PlayState(), mpPaused);

  // Playing goes on from there.
  player_->Play();
  ASSERT_TRUE(WaitFor([&] { return recorder_->LastPlay() == mpPlaying; }));
  // 2.8 is above the written 2.5, so playback resumed from there and not from the start.
  EXPECT_TRUE(WaitFor([&] { return player_->CurrentPosition() > 2.8; }));
  recorder_->ExpectChained(mpStopped);
}

TEST_F(MediaPlayerTest, PositionsOutsideTheMovieAreClamped) {
  OpenAndWaitPlaying(clip_);
  player_->Pause();
  player_->SetCurrentPosition(-5);
  // -5 reads as 0 and 1e9 reads as the duration; the duration check below keeps the upper case
  // from passing on a zero-length movie.
  EXPECT_EQ(player_->CurrentPosition(), 0);
  player_->SetCurrentPosition(1e9);
  EXPECT_EQ(player_->CurrentPosition(), player_->Duration());
  EXPECT_GT(player_->Duration(), 3.5);
}

TEST_F(MediaPlayerTest, StopReturnsToTheStartAndKeepsTheMovie) {
  OpenAndWaitPlaying(clip_);
  ASSERT_TRUE(WaitFor([&] { return player_->CurrentPosition() > 0.5; }));

  player_->Stop();
  ASSERT_TRUE(WaitFor([&] { return recorder_->LastPlay() == mpStopped; }));
  // Stop rewinds to 0 but keeps the file name and the picture size.
  EXPECT_EQ(player_->CurrentPosition(), 0);
  EXPECT_EQ(player_->FileName(), clip_);
  EXPECT_EQ(player_->SourceWidth(), 320);
  Pump(600);
  // The position is still 0 after 600 ms, so a stopped movie does not move on.
  EXPECT_EQ(player_->CurrentPosition(), 0);

  player_->Play();
  ASSERT_TRUE(WaitFor([&] { return recorder_->LastPlay() == mpPlaying; }));
  ASSERT_TRUE(WaitFor([&] { return player_->CurrentPosition() > 0.2; }));
  // Staying below 2.0 shows that Play started from the start, not from where it stopped.
  EXPECT_LT(player_->CurrentPosition(), 2.0);
  recorder_->ExpectChained(mpStopped);
}

TEST_F(MediaPlayerTest, TheEndIsReportedAndPlayStartsOver) {
  OpenAndWaitPlaying(clip_);
  // Seeking 0.3 seconds before the end makes the end arrive soon while playing.
  player_->SetCurrentPosition(player_->Duration() - 0.3);
  ASSERT_TRUE(WaitFor([&] { return recorder_->LastPlay() == mpMediaEnded; }));
  EXPECT_EQ(player_->FileName(), clip_);

  // Play after the end starts from the beginning, again checked by staying under 2.0.
  player_->Play();
  ASSERT_TRUE(WaitFor([&] { return recorder_->LastPlay() == mpPlaying; }));
  ASSERT_TRUE(WaitFor([&] { return player_->CurrentPosition() > 0.1; }));
  EXPECT_LT(player_->CurrentPosition(), 2.0);
}

TEST_F(MediaPlayerTest, FilesThatDoNotPlayReportAnErrorAndHaveNoSize) {
  const std::string junk = Temp("junk.avi");
  // 20000 bytes from a fixed arithmetic sequence, the same on each run, are written as an .avi
  // that must not play.
  std::string bytes(20000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
  WriteFile(junk, bytes);
  // A playlist would make the player go on to the files it names.
  const std::string list = Temp("list.m3u");
  WriteFile(list, "#EXTM3U\n" + clip_ + "\n");
  // This file is never written, so opening it fails.
  const std::string missing = Temp("missing.mp4");

  int expectedErrors = 0;
  // Each path must raise the error count by exactly one, so the count is checked cumulatively.
  for (const std::string& path : {junk, missing, list}) {
    SCOPED_TRACE(path);
    player_->Open(path);
    ++expectedErrors;
    ASSERT_TRUE(WaitFor([&] { return recorder_->errors == expectedErrors; }));
    EXPECT_FALSE(player_->ErrorDescription().empty());
    // A failed open keeps the name asked for but leaves the player closed and stopped.
    EXPECT_EQ(player_->FileName(), path);
    EXPECT_EQ(player_->OpenState(), nsClosed);
    EXPECT_EQ(player_->PlayState(), mpStopped);
    // Late reports must not bring a size or a position after the failure.
    Pump(800);
    EXPECT_LT(player_->SourceWidth(), 1);
    EXPECT_LT(player_->SourceHeight(), 1);
    EXPECT_EQ(player_->PlayState(), mpStopped);
    EXPECT_EQ(player_->CurrentPosition(), 0);
    // Nothing to act on: these do nothing.
    player_->Play();
    player_->SetCurrentPosition(1);
    EXPECT_EQ(player_->PlayState(), mpStopped);
    EXPECT_EQ(player_->CurrentPosition(), 0);
  }
  // No path, the playlist included, may ever have reached mpPlaying.
  for (const auto& [from, to] : recorder_->play) EXPECT_NE(to, mpPlaying);

  // The player recovers with a good file.
  OpenAndWaitPlaying(clip_);
  // A successful open clears the earlier error text.
  EXPECT_TRUE(player_->ErrorDescription().empty());
  EXPECT_EQ(player_->SourceWidth(), 320);
}

TEST_F(MediaPlayerTest, ClosingByAnEmptyFileNameForgetsTheMovie) {
  OpenAndWaitPlaying(clip_);
  // An empty name closes the movie at once: the name, the states and the size read as closed
  // before any event arrives.
  player_->SetFileName("");
  EXPECT_EQ(player_->FileName(), "");
  EXPECT_EQ(player_->OpenState(), nsClosed);
  EXPECT_EQ(player_->PlayState(), mpStopped);
  EXPECT_EQ(player_->SourceWidth(), 0);
  ASSERT_TRUE(WaitFor([&] { return recorder_->LastPlay() == mpStopped && recorder_->open.back().second == nsClosed; }));
  // The count after the closing events; nothing may be added while the closed movie's remaining
  // reports arrive.
  const size_t events = recorder_->play.size();
  // Late reports of the closed movie change nothing.
  Pump(800);
  EXPECT_EQ(recorder_->play.size(), events);
  EXPECT_EQ(player_->CurrentPosition(), 0);
  EXPECT_EQ(player_->SourceWidth(), 0);
  player_->Play();
  // Play with nothing open leaves the player stopped, and closing raised no error.
  EXPECT_EQ(player_->PlayState(), mpStopped);
  EXPECT_EQ(recorder_->errors, 0);
}

TEST_F(MediaPlayerTest, OpeningAnotherMovieReplacesTheOneLoading) {
  // The second Open comes before the first movie has loaded; only the second movie's size and
  // length may show.
  player_->Open(clip_);
  player_->Open(small_);
  ASSERT_TRUE(WaitFor([&] { return recorder_->LastPlay() == mpPlaying; })) << player_->ErrorDescription();
  EXPECT_EQ(player_->FileName(), small_);
  EXPECT_EQ(player_->SourceWidth(), 176);
  EXPECT_EQ(player_->SourceHeight(), 144);
  EXPECT_NEAR(player_->Duration(), 2.0, 0.2);
  EXPECT_EQ(recorder_->errors, 0);

  // And one that is playing.
  player_->Open(clip_);
  // Opening while playing must get back to open and playing, with the new movie's size and length.
  ASSERT_TRUE(WaitFor([&] { return player_->OpenState() == nsOpen && player_->PlayState() == mpPlaying; }));
  EXPECT_EQ(player_->SourceWidth(), 320);
  EXPECT_NEAR(player_->Duration(), 4.0, 0.2);
  // All transitions across the three opens still chain from mpStopped.
  recorder_->ExpectChained(mpStopped);
}

TEST_F(MediaPlayerTest, PauseOrStopWhileOpeningIsKept) {
  player_->Open(clip_);
  // A pause before the movie has opened must hold once it opens, with the position still near the
  // start.
  player_->Pause();
  ASSERT_TRUE(WaitFor([&] { return player_->OpenState() == nsOpen; }));
  ASSERT_TRUE(WaitFor([&] { return recorder_->LastPlay() == mpPaused; }));
  Pump(700);
  EXPECT_EQ(player_->PlayState(), mpPaused);
  EXPECT_LT(player_->CurrentPosition(), 0.2);

  player_->Open(small_);
  // A stop right after opening another movie also holds: stopped at 0 and never playing.
  player_->Stop();
  ASSERT_TRUE(WaitFor([&] { return player_->OpenState() == nsOpen && recorder_->LastPlay() == mpStopped; }));
  Pump(700);
  EXPECT_EQ(player_->PlayState(), mpStopped);
  EXPECT_EQ(player_->CurrentPosition(), 0);
  for (const auto& [from, to] : recorder_->play) EXPECT_NE(to, mpPlaying);
}

TEST_F(MediaPlayerTest, AHandlerMayDeleteThePlayer) {
  // The player without a picture, and an automatic one shown that chose its output for its first
  // movie and renders it: OpenGL where a window can show it (its view's render context is freed
  // once, while the view still exists), software elsewhere. Either way the view it started with was
  // replaced; that view and the layout's item that held it go too (the sanitizer build checks all
  // of it, leaks included).
  std::string skipped;
  for (const TMediaOutput output : {TMediaOutput::Null, TMediaOutput::Auto}) {
    SCOPED_TRACE(static_cast<int>(output));
    TMSMediaPlayer* player = nullptr;
    if (output == TMediaOutput::Null) {
      // The test takes the fixture's player so the fixture does not delete it again; the handlers
      // that capture the recorder are cleared before the recorder is destroyed.
      player = player_.release();
      player->OnOpenStateChange = nullptr;
      player->OnPositionChange = nullptr;
      player->OnError = nullptr;
      recorder_.reset();
    } else {
      const QString platform = QGuiApplication::platformName();
      // OpenGL is expected only on a platform with real windows where OpenGL is available.
      const bool openGL = platform != "offscreen" && platform != "minimal" && OpenGLAvailable();
      // Where no window can show, the choice waits for the first movie only when asked to.
      const QByteArray vo = qgetenv("MORVANE_MPV_VO");
      // The variable is forced to auto only while the player is constructed, then restored, or
      // unset if it was not set before.
      qputenv("MORVANE_MPV_VO", "auto");
      player = new TMSMediaPlayer(nullptr, output);
      if (vo.isNull()) qunsetenv("MORVANE_MPV_VO");
      else qputenv("MORVANE_MPV_VO", vo);
      player->resize(320, 240);
      player->show();
      player->Open(clip_);
      const auto rendering = [player] {
        auto* view = player->findChild<TMpvGLView*>();
        return view && view->Ready();
      };
      // The automatic output settles either on a ready OpenGL view or on software.
      ASSERT_TRUE(WaitFor([&] { return rendering() || player->Output() == TMediaOutput::Software; }));
      if (!openGL) {
        EXPECT_EQ(player->Output(), TMediaOutput::Software);
      } else if (!rendering()) {
        // OpenGL should work here but libmpv renders nothing, so this row is dropped and reported
        // as a skip at the end.
        skipped = "the OpenGL row: libmpv renders nothing through this display's OpenGL";
        delete player;
        continue;
      }
      ASSERT_TRUE(WaitFor([&] { return player->PlayState() == mpPlaying; }));
      // Deleted below when it plays again.
      player->Pause();
      ASSERT_TRUE(WaitFor([&] { return player->PlayState() == mpPaused; }));
    }
    bool deleted = false;
    // The handler deletes its own sender from inside the play-state callback, on the first change
    // to mpPlaying.
    player->OnPlayStateChange = [&](TMSMediaPlayer* sender, int, int newState) {
      if (newState != mpPlaying) return;
      delete sender;
      deleted = true;
    };
    // The Null row reaches mpPlaying by opening a movie, the shown row by resuming.
    if (output == TMediaOutput::Null) player->Open(clip_);
    else player->Play();
    ASSERT_TRUE(WaitFor([&] { return deleted; }));
    // Events still queued for the deleted player get time to run.
    Pump(500);
  }
  // The skip is reported only after both rows have run.
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

TEST_F(MediaPlayerTest, ControlBarAndMouseActions) {
  player_->SetShowControls(true);
  player_->show();
  ASSERT_TRUE(player_->ControlBar()->isVisible());
  OpenAndWaitPlaying(clip_);

  // The bar's button pauses and plays.
  player_->ControlBar()->PlayButton()->click();
  // The button click pauses at once, and the bar shows that it is not playing.
  EXPECT_EQ(player_->PlayState(), mpPaused);
  EXPECT_FALSE(player_->ControlBar()->Playing());
  player_->ControlBar()->PlayButton()->click();
  EXPECT_EQ(player_->PlayState(), mpPlaying);
  // The text after the slash is the duration, 4 seconds shown as "0:04".
  EXPECT_EQ(player_->ControlBar()->TimeText().substr(player_->ControlBar()->TimeText().find('/')), "/ 0:04");

  int doubleClicks = 0;
  std::vector<std::tuple<Qt::MouseButton, int, int>> ups;
  player_->OnDblClick = [&](TMSMediaPlayer* sender) {
    EXPECT_EQ(sender, player_.get());
    ++doubleClicks;
  };
  player_->OnMouseUp = [&](TMSMediaPlayer* sender, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    EXPECT_EQ(sender, player_.get());
    ups.emplace_back(button, x, y);
  };
  QTest::mouseDClick(player_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 60));
  // Allows up to 5 seconds for the double click to be delivered.
  EXPECT_TRUE(WaitFor([&] { return doubleClicks == 1; }, 5000));
  QTest::mouseClick(player_.get(), Qt::RightButton, Qt::NoModifier, QPoint(10, 20));
  ASSERT_TRUE(WaitFor([&] { return !ups.empty() && std::get<0>(ups.back()) == Qt::RightButton; }, 5000));
  // The mouse-up reports the button and the point in the player's coordinates.
  EXPECT_EQ(ups.back(), std::make_tuple(Qt::RightButton, 10, 20));

  // Clicks on the bar are not clicks on the picture.
  const size_t upsBefore = ups.size();
  QTest::mouseDClick(player_->ControlBar(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 5));
  Pump(300);
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(ups.size(), upsBefore);

  player_->SetShowControls(false);
  EXPECT_FALSE(player_->ControlBar()->isVisible());
}

TEST_F(MediaPlayerTest, SoftwareRendererPaintsThePictureAtTheDisplaySize) {
  TMSMediaPlayer player(nullptr, TMediaOutput::Software);
  ASSERT_EQ(player.Output(), TMediaOutput::Software);
  player.resize(320, 240);
  player.show();
  player.Open(clip_);
  ASSERT_TRUE(WaitFor([&] { return player.OpenState() == nsOpen; })) << player.ErrorDescription();
  player.Pause();
  // The test pattern is colourful; black (unrendered or outside the picture) has no saturation.
  auto saturatedIn = [&](const QRect& area) {
    const QImage image = player.grab().toImage();
    int saturated = 0;
    for (int y = area.top(); y <= area.bottom(); y += 8)
      for (int x = area.left(); x <= area.right(); x += 8)
        if (QColor(image.pixel(x, y)).saturation() > 128) ++saturated;
    return saturated;
  };
  // Sample counts: 40x30 = 1200 for all, 8x30 = 240 for the left 60 pixels, 15x10 = 150 for the
  // centre.
  const QRect all(0, 0, 320, 240), leftEdge(0, 0, 60, 240), centre(100, 80, 120, 80);
  EXPECT_TRUE(WaitFor([&] { return saturatedIn(all) > 50 && saturatedIn(leftEdge) > 10; }, 10000));

  // Half size: the 320x240 picture shrinks to 160x120 in the middle of the control.
  player.SetDisplaySize(1);
  EXPECT_EQ(player.DisplaySize(), 1);
  EXPECT_TRUE(WaitFor([&] { return saturatedIn(leftEdge) == 0 && saturatedIn(centre) > 20; }, 10000));
  // Fit to the control again.
  player.SetDisplaySize(4);
  EXPECT_TRUE(WaitFor([&] { return saturatedIn(leftEdge) > 10; }, 10000));
}

TEST_F(MediaPlayerTest, NoPictureOfAnEarlierMovieStaysWhenTheNextFailsOrTheMovieCloses) {
  // The same byte sequence as the other junk file, under another name.
  const std::string junk = Temp("junk2.avi");
  std::string bytes(20000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
  WriteFile(junk, bytes);
  TMSMediaPlayer player(nullptr, TMediaOutput::Software);
  int errors = 0;
  player.OnError = [&errors](TMSMediaPlayer*) { ++errors; };
  player.resize(320, 240);
  player.show();
  const auto colourful = [&] {
    const QImage image = player.grab().toImage();
    int saturated = 0;
    for (int y = 0; y < 240; y += 8)
      for (int x = 0; x < 320; x += 8)
        if (QColor(image.pixel(x, y)).saturation() > 128) ++saturated;
    return saturated > 50;
  };
  // The second pass opens an empty name, which closes the movie.
  for (const std::string& next : {junk, std::string()}) {
    SCOPED_TRACE(next);
    player.Open(clip_);
    // Each pass reopens the good clip and waits for its colourful picture before opening the next
    // one.
    ASSERT_TRUE(WaitFor([&] { return player.OpenState() == nsOpen; })) << player.ErrorDescription();
    player.Pause();
    ASSERT_TRUE(WaitFor(colourful, 10000));
    const int before = errors;
    player.Open(next);
    if (!next.empty()) {
      // An error is waited for only with the junk file.
      ASSERT_TRUE(WaitFor([&] { return errors > before; }));
    }
    Pump(500);
    // After the failure or the close, the earlier picture must be gone.
    EXPECT_FALSE(colourful());
  }
}

TEST_F(MediaPlayerTest, AHiddenPictureDoesNotHoldPlaybackBack) {
  // The player is never shown, so its picture is not on screen.
  TMSMediaPlayer player(nullptr, TMediaOutput::Software);
  player.resize(320, 240);
  player.Open(clip_);
  ASSERT_TRUE(WaitFor([&] { return player.PlayState() == mpPlaying; })) << player.ErrorDescription();
  const double start = player.CurrentPosition();
  Pump(2000);
  // More than 1 second of the movie must play in 2 seconds of wall time.
  EXPECT_GT(player.CurrentPosition() - start, 1.0);
}

}  // namespace
