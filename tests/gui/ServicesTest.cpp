/*
 * Tests the platform service layer: message boxes, file dialogs, clipboard and shell open through
 * recording services that a test installs and answers from queues, plus the real Qt services for
 * clipboard text and modal windows. It also covers an injectable screen layout, posting work to
 * the UI thread and the hourglass cursor. Each recorded call is inspected through the vectors of
 * TRecordingServices, and queued answers are used one per call, with a default answer when the
 * queue is empty. Tests that use Qt's modal windows answer them from a single-shot timer that
 * fires inside the modal event loop.
 */
#include <gtest/gtest.h>

#include "platform/core/Cp949.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Screens.h"
#include "platform/gui/Services.h"
#include "platform/gui/UiThread.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <thread>

namespace {

// Installs recording services for one test and restores the previous ones.
struct Recording {
    std::shared_ptr<TRecordingServices> rec = std::make_shared<TRecordingServices>();
    std::shared_ptr<TPlatformServices> previous;
    // InstallServices returns the services it replaced, so the destructor can put them back even
    // when an ASSERT ends the test early.
    Recording() { previous = InstallServices(rec); }
    ~Recording() { InstallServices(previous); }
};

}  // namespace

TEST(Services, MessageBoxesAreRecordedAndAnsweredFromTheQueue)
{
    Recording r;
    // The caption of ShowMessage comes from the application title, which is checked below.
    Application()->Title = "Morvane 1.22 p1";
    ShowMessage(Cp949("저장했습니다."));
    ASSERT_EQ(r.rec->Messages.size(), 1u);
    EXPECT_EQ(r.rec->Messages[0].Caption, "Morvane 1.22 p1");
    EXPECT_EQ(r.rec->Messages[0].Flags, unsigned(MB_OK));
    // With MB_YESNOCANCEL and nothing queued, the answer is the first button, Yes; this call is
    // the second recorded message.
    EXPECT_EQ(MessageBox("q", Cp949("메시지"), MB_YESNOCANCEL), IDYES);  // empty queue: first button
    // The next box takes this queued answer, so Cancel belongs to the third message, whose caption
    // (the second argument) is checked as Messages[2].
    r.rec->MessageAnswers.push_back(IDCANCEL);
    EXPECT_EQ(MessageBox("q", Cp949("메시지"), MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(r.rec->Messages[2].Caption, Cp949("메시지"));
}

TEST(Services, FileDialogsClipboardAndShellOpen)
{
    Recording r;
    TOpenDialog open;
    open.Filter = "Captions|*.smi|All|*.*";
    open.FilterIndex = 2;
    // Every Execute is recorded whether or not it is cancelled, which gives two entries after the
    // next call.
    EXPECT_FALSE(open.Execute());  // no answer queued: cancelled
    r.rec->FileAnswers.push_back("/tmp/a.smi");
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, "/tmp/a.smi");
    ASSERT_EQ(r.rec->FileDialogs.size(), 2u);
    EXPECT_EQ(r.rec->FileDialogs[0].FilterIndex, 2);
    EXPECT_FALSE(r.rec->FileDialogs[0].Save);
    TSaveDialog save;
    save.Options |= ofOverwritePrompt;
    // An empty file name from the queue counts as a cancel, so Execute returns false while the
    // request, the third overall, is still recorded with Save and the overwrite prompt.
    r.rec->FileAnswers.push_back("");
    EXPECT_FALSE(save.Execute());
    EXPECT_TRUE(r.rec->FileDialogs[2].Save);
    EXPECT_TRUE(r.rec->FileDialogs[2].OverwritePrompt);

    // The recording services keep the plain text and the RTF separately; ClipboardText gives back
    // only the text.
    Services().SetClipboard(Cp949("가나"), "{\\rtf1}");
    EXPECT_EQ(Services().ClipboardText(), Cp949("가나"));
    EXPECT_EQ(r.rec->ClipboardRtf, "{\\rtf1}");
    // ShellOpen succeeds here, and its parameters are recorded verbatim.
    EXPECT_TRUE(Services().ShellOpen("/opt/Kelvoran", "Morvane 123"));
    ASSERT_EQ(r.rec->ShellOpens.size(), 1u);
    EXPECT_EQ(r.rec->ShellOpens[0].Params, "Morvane 123");
}

TEST(Services, QtClipboardCarriesCodePage949Text)
{
    TQtServices qt;
    // An empty RTF string sets plain text only; the CP949 text must come back through Qt's
    // clipboard byte for byte.
    qt.SetClipboard(Cp949("한글 text"), std::string());
    EXPECT_EQ(qt.ClipboardText(), Cp949("한글 text"));
    EXPECT_TRUE(qt.ClipboardHasText());
}

TEST(Screens, AnInjectedLayoutReplacesQtsAndCanBeRemoved)
{
    // One 1024x768 monitor with a task bar whose top is at 738; ScreenWidth and ScreenHeight come
    // from this provider while it is set.
    SetScreenProvider(std::make_shared<TFixedScreenProvider>(std::vector<TRect>{Rect(0, 0, 1024, 768)}, true,
                                                             Rect(0, 738, 1024, 768)));
    EXPECT_EQ(ScreenWidth(), 1024);
    EXPECT_EQ(ScreenHeight(), 768);
    TRect bar;
    EXPECT_TRUE(Screens().TaskBar(bar));
    EXPECT_EQ(bar.Top, 738);
    // A null provider goes back to Qt's own layout, which must report at least one monitor.
    SetScreenProvider(nullptr);
    EXPECT_FALSE(Screens().Monitors().empty());
}

TEST(UiThread, WorkPostedFromAnotherThreadRunsOnTheUiThread)
{
    // The test body runs on the UI thread, and the worker thread must not count as one.
    EXPECT_TRUE(IsUiThread());
    bool ranOnUi = false;
    bool done = false;
    std::thread t([&]() {
        EXPECT_FALSE(IsUiThread());
        PostToUiThread([&]() { ranOnUi = IsUiThread(); done = true; });
    });
    // Joining does not run the posted work; qWait below pumps events every 10 ms, for about one
    // second at most, until it has run.
    t.join();
    for (int i = 0; i < 100 && !done; ++i)
        QTest::qWait(10);
    EXPECT_TRUE(done);
    EXPECT_TRUE(ranOnUi);
}

TEST(Services, QtMessageBoxShowsKoreanButtonsAndDialogsStandInFront)
{
    TQtServices qt;
    QStringList captions;
    // The timer fires inside the message box's modal loop, records every button text and clicks
    // the No button, so MessageBox must return IDNO.
    QTimer::singleShot(50, [&]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QString::fromUtf8("아니요"))
                b->click();
    });
    EXPECT_EQ(qt.MessageBox(nullptr, Cp949("저장할까요?"), Cp949("메시지"), MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_TRUE(captions.contains(QString::fromUtf8("예")));
    EXPECT_TRUE(captions.contains(QString::fromUtf8("취소")));

    // The box, the file and print dialogs and a form shown modally stand above the window they
    // are given, and stay on top while another window of the program does (which would cover them
    // otherwise); a form stays where it was placed and takes its own style back once it is hidden.
    QWidget parent;
    parent.show();
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    TForm form(&parent);
    form.SetBounds(123, 45, 200, 100);
    struct TRow {
        const char* Name;
        std::function<void()> Show;  // shows the window modally over `parent`
        bool Placed = false;         // shown at (123, 45)
    };
    // Each row opens one modal window over parent; only the form has a position to check.
    const TRow rows[] = {
        {"message box", [&] { EXPECT_EQ(qt.MessageBox(&parent, "text", "caption", MB_OK), IDOK); }},
        {"file dialog",
         [&] {
             TFileDialogRequest req;
             EXPECT_FALSE(qt.FileDialog(&parent, req));
         }},
        {"print dialog",
         [&] {
             TPrintRangeRequest req;
             EXPECT_FALSE(qt.PrintDialog(&parent, req));
         }},
        {"form", [&] { EXPECT_EQ(form.ShowModal(), mrCancel); }, true},
    };
    for (const TRow& row : rows)
        for (const bool topmost : {false, true}) {
            SCOPED_TRACE(std::string(row.Name) + (topmost ? " beside a window on top" : ""));
            onTop.setVisible(topmost);
            QWidget* shownParent = nullptr;
            // Both values start out wrong, so the checks fail if the timer finds no modal window.
            bool shownOnTop = !topmost;
            QPoint shownAt;
            // The timer reads the modal window while its loop runs and then closes it: a QDialog
            // by reject, a TForm by setting mrCancel.
            QTimer::singleShot(50, [&]() {
                if (QWidget* modal = QApplication::activeModalWidget())
                    shownAt = modal->pos();
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    shownParent = dialog->parentWidget();
                    shownOnTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                    dialog->reject();
                } else if (auto* modal = dynamic_cast<TForm*>(QApplication::activeModalWidget())) {
                    shownParent = modal->parentWidget();
                    shownOnTop = modal->FormStyle() == fsStayOnTop;
                    modal->SetModalResult(mrCancel);
                }
            });
            row.Show();
            EXPECT_EQ(shownParent, &parent);
            EXPECT_EQ(shownOnTop, topmost);
            if (row.Placed) {
                EXPECT_EQ(shownAt, QPoint(123, 45));
            }
            // After being shown on top, the form must have its normal style and window flags back.
            EXPECT_EQ(form.FormStyle(), fsNormal);
            EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        }
}

TEST(Screens, TheHourglassCoversEveryWindowUntilReset)
{
    SetScreenCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // A second hourglass must not push another override cursor, so the single crDefault below
    // clears it.
    SetScreenCursor(crHourGlass);  // no second layer
    SetScreenCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ScreenCursor(), crDefault);
}
